// The role requests of windows and scripts against the loopback game server: each client message
// reaches the server as the frame of its request, byte for byte, and the refused ones send nothing. The
// guards ask the real own role, fight state and team manager, as the production registration has them.

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "framework/net/WireWriter.h"
#include "game/role/base/RoleRequests.h"
#include "protocol/messages/ClientDBMessages.h"
#include "protocol/messages/ClientGSMessages.h"
#include "game/role/core/FightState.h"
#include "tests/game/team/TeamTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using CorvaGame::NOTIFY;
using CorvaTest::Bytes;
using Platform::Runtime::Boxed;

// The wire body of a request as its generated class writes it.
template <class Message> std::function<Bytes()> BodyOf(std::function<void(Message&)> fill)
{
    // Nothing is built yet: the returned function holds a copy of fill and writes the message when
    // the test calls it. The table can therefore list bodies cheaply.
    return [fill]
    {
        auto message = Message::Create();
        fill(*message);
        CorvaFramework::WireWriter writer;
        Message::ToStream(writer, *message);
        // The bytes are copied out because the writer ends with the call.
        return Bytes(writer.Bytes().begin(), writer.Bytes().end());
    };
}

// Builds a filled record for messages that hold other records by pointer, such as the parameter
// and item lists.
template <class Message> CorvaFramework::ProtocolPtr<Message> Record(std::function<void(Message&)> fill)
{
    auto record = Message::Create();
    fill(*record);
    return record;
}

// One row of the table: the message and its arguments go in, and the module id, protocol id and
// body must come out. The name only labels failures.
struct Case
{
    const char* name;
    NOTIFY id;
    std::vector<Boxed> args;
    uint16_t moduleId;
    uint16_t protocolId;
    std::function<Bytes()> body;
};

// The server, the bus, the log and the frame cursor seen come from the team fixture. Tests move
// seen forward themselves before asking, so that frames of the set-up are not taken for answers.
class RoleRequestsTest : public TeamTest::TeamFixture
{
protected:
    void SetUp() override
    {
        TeamFixture::SetUp();
        // The handlers are added once the base fixture stands and removed before it is torn down,
        // so none is left registered while the fixture goes away.
        CorvaGame::RoleRequests::Register();
    }
    void TearDown() override
    {
        CorvaGame::RoleRequests::UnRegister();
        // The fight state is static and outlives the fixture; left at true it would make NPC talk
        // fail in the next test.
        CorvaGame::FightState::SetFighting(false);
        TeamFixture::TearDown();
    }

    void Ask(NOTIFY id, std::vector<Boxed> args)
    {
        // The handlers run before this returns, which lets the refusal test read the log straight
        // after asking.
        Bus().SendImmediate(static_cast<int32_t>(id), std::move(args));
    }

    // The next frame the server takes, after every earlier one.
    std::optional<CorvaTest::ClientFrame> NextFrame()
    {
        // The cursor is copied so the wait compares against a fixed number. With seen at 4 the
        // wait ends when a fifth frame is there; frame 4 is returned and seen becomes 5. If none
        // comes, the answer is empty and the cursor stays.
        const size_t before = seen;
        if (!PumpNetwork([&] { return server.Frames().size() > before; }))
        {
            return std::nullopt;
        }
        return server.Frames()[seen++];
    }

};

TEST_F(RoleRequestsTest, EachRequestReachesTheServerAsItsFrame)
{
    // Skips whatever the set-up already sent, so the first frame taken belongs to the first case.
    seen = server.Frames().size();
    using namespace NetworkProtocol;
    // Where a case leaves a field out, its default is the expectation: a GUID of "x" does not stop
    // AcceptTask, which goes out with npc_guid as Create() left it.
    const std::vector<Case> cases = {
        {"NpcTalkSelect",
         NOTIFY::NpcTalkSelect,
         {Boxed(std::string("4294967297"))},
         3,
         95,
         BodyOf<NpcSelect>([](auto& m) { m.npc_guid = 4294967297; })},
        {"NpcQuestSelect",
         NOTIFY::NpcQuestSelect,
         {Boxed(std::string("5")), Boxed(6), Boxed(7), Boxed(8)},
         3,
         102,
         BodyOf<NpcQuestSelReq>([](auto& m)
                                { m.npc_guid = 5, m.task_id = 6, m.talk_node_id = 7, m.talk_sel_id = 8; })},
        {"AcceptTask with a GUID that does not parse",
         NOTIFY::AcceptTask,
         {Boxed(std::string("x")), Boxed(9)},
         3,
         101,
         BodyOf<NpcQuestTalkReq>([](auto& m) { m.task_id = 9; })},
        {"NpcTalkReq",
         NOTIFY::NpcTalkReq,
         {Boxed(std::string("5")), Boxed(std::string("Talk"))},
         3,
         97,
         BodyOf<NpcTalkReq>([](auto& m) { m.npc_guid = 5, m.func = "Talk", m.check.assign(32, 0); })},
        {"SubmitForm",
         NOTIFY::SubmitForm,
         {Boxed(std::string(" Script ")), Boxed(std::string("Fn ")), Boxed(2), Boxed(true), Boxed(5.5)},
         3,
         25,
         BodyOf<SubmitForm>(
             [](auto& m)
             {
                 // Both names are trimmed: " Script " and "Fn " lose their blanks.
                 m.script_name = "Script", m.function_name = "Fn", m.num = 2;
                 // The extra arguments become text parameters in their given order: true is
                 // written as "1" and 5.5 as "5.5".
                 m.info.push_back(Record<PARAM_INFO>([](auto& p) { p.type = 9, p.value = "1"; }));
                 m.info.push_back(Record<PARAM_INFO>([](auto& p) { p.type = 9, p.value = "5.5"; }));
             })},
        {"SkipTalkMovie",
         NOTIFY::SkipTalkMovie,
         {Boxed(std::string("S")), Boxed(std::string("F")), Boxed(std::string("2")), Boxed(std::string("1")),
          Boxed(std::string("a")), Boxed(std::string("2")), Boxed(std::string("b"))},
         3,
         25,
         BodyOf<SubmitForm>(
             [](auto& m)
             {
                 // Here every argument is text. The third one, "2", counts the entries, and the
                 // rest are read in pairs of type and value: "1" with "a", then "2" with "b".
                 m.script_name = "S", m.function_name = "F", m.num = 2;
                 m.info.push_back(Record<PARAM_INFO>([](auto& p) { p.type = 1, p.value = "a"; }));
                 m.info.push_back(Record<PARAM_INFO>([](auto& p) { p.type = 2, p.value = "b"; }));
             })},
        {"ServerReqMessageBoxBack",
         NOTIFY::ServerReqMessageBoxBack,
         {Boxed(12), Boxed(1)},
         3,
         137,
         BodyOf<MsgDlgAck>([](auto& m) { m.dlg_id = 12, m.key = 1; })},
        {"CreateRole",
         NOTIFY::CreateRole,
         {Boxed(std::string("Ann#2#1"))},
         1,
         3,
         BodyOf<CreateRoleReq>(
             [](auto& m)
             {
                 // The one argument is split at '#' into name, role id and job: "Ann#2#1" gives
                 // Ann, 2 and 1.
                 m.createrole =
                     Record<ROLE_BRIEF_INFO>([](auto& r) { r.name = "Ann", r.roleid = 2, r.job = 1; });
                 // The request carries a dye record with no field set; leaving it out here would
                 // make the expected bytes differ.
                 m.createrole->dye = DYE_INFO::Create();
             })},
        {"KickRole",
         NOTIFY::KickRole,
         {Boxed(std::string("77"))},
         3,
         293,
         BodyOf<ClientKickRoleReq>([](auto& m) { m.roleguid = 77; })},
        {"DeleteRole",
         NOTIFY::DeleteRole,
         {Boxed(std::string("78"))},
         1,
         5,
         BodyOf<DeleteRoleReq>([](auto& m) { m.guid = 78; })},
        {"RecoverRole",
         NOTIFY::RecoverRole,
         {Boxed(std::string("79"))},
         1,
         7,
         BodyOf<RecoverRoleReq>([](auto& m) { m.guid = 79; })},
        {"UpLevelReq", NOTIFY::UpLevelReq, {}, 3, 177, BodyOf<LevelUpReq>([](auto&) {})},
        {"SureToAddPoint truncates",
         NOTIFY::SureToAddPoint,
         {Boxed(1.9), Boxed(2), Boxed(3), Boxed(4), Boxed(-5.5)},
         3,
         85,
         BodyOf<RoleAddPoint>(
             [](auto& m) { m.str_add = 1, m.int_add = 2, m.vit_add = 3, m.end_add = 4, m.agi_add = -5; })},
        {"ChangeTitle",
         NOTIFY::ChangeTitle,
         {Boxed(7.0)},
         3,
         23,
         BodyOf<RoleSetTitleReq>([](auto& m) { m.title_id = 7; })},
        // Truncated to int, then the low 16 bits.
        {"ChangeTitle narrows",
         NOTIFY::ChangeTitle,
         {Boxed(65537.9)},
         3,
         23,
         BodyOf<RoleSetTitleReq>([](auto& m) { m.title_id = 1; })},
        {"ChangeTitle of a negative",
         NOTIFY::ChangeTitle,
         {Boxed(-1.5)},
         3,
         23,
         BodyOf<RoleSetTitleReq>([](auto& m) { m.title_id = 65535; })},
        {"SureToAddPoint at the ends of int",
         NOTIFY::SureToAddPoint,
         {Boxed(2147483647.5), Boxed(-2147483648.5), Boxed(0), Boxed(-0.0), Boxed(1e-300)},
         3,
         85,
         BodyOf<RoleAddPoint>([](auto& m) { m.str_add = 2147483647, m.int_add = -2147483647 - 1; })},
        {"LearnMainSkill",
         NOTIFY::LearnMainSkill,
         {Boxed(1), Boxed(2), Boxed(3)},
         3,
         29,
         BodyOf<LearnMainSkillReq>([](auto& m) { m.type = 1, m.skill_id = 2, m.now_lv = 3; })},
        {"EquipTalentSkill",
         NOTIFY::EquipTalentSkill,
         {Boxed(4)},
         3,
         34,
         BodyOf<EquipTalentSkillReq>([](auto& m) { m.talent_skill_id = 4; })},
        {"LearnPracticeSkill with items",
         NOTIFY::LearnPracticeSkill,
         {Boxed(5), Boxed(3), Boxed(2), Boxed(std::string("10,900:20,901"))},
         3,
         36,
         BodyOf<PracticeSkillReq>(
             [](auto& m)
             {
                 m.skill_id = 5, m.practice_type = 3, m.item_num = 2;
                 // Entries are parted by ':' and each one puts the count before the GUID, so
                 // "10,900" means ten of item 900. Reading them the other way round would still
                 // parse, which is why the numbers differ so clearly.
                 m.item_list.push_back(
                     Record<ITEM_GUID_NUM>([](auto& i) { i.item_count = 10, i.item_guid = 900; }));
                 m.item_list.push_back(
                     Record<ITEM_GUID_NUM>([](auto& i) { i.item_count = 20, i.item_guid = 901; }));
             })},
        {"FightPVPReq",
         NOTIFY::FightPVPReq,
         {Boxed(std::string("11"))},
         3,
         271,
         BodyOf<FightPVPReq>([](auto& m) { m.target_guid = 11; })},
        {"WhetherCanAttackReq",
         NOTIFY::WhetherCanAttackReq,
         {Boxed(std::string("12"))},
         3,
         272,
         BodyOf<QuickFightPVPReq>([](auto& m) { m.target_guid = 12; })},
        {"DoubleExpOperateReq",
         NOTIFY::DoubleExpOperateReq,
         {Boxed(1), Boxed(-2)},
         3,
         334,
         BodyOf<DoubleExpSettingReq>([](auto& m) { m.set_type = 1, m.count = -2; })},
        {"PlayerSwitchReq",
         NOTIFY::PlayerSwitchReq,
         {Boxed(3), Boxed(1)},
         3,
         84,
         BodyOf<PlayerSwitch>([](auto& m) { m.id = 3, m.value = 1; })},
        {"RemoveNormalBuffReq",
         NOTIFY::RemoveNormalBuffReq,
         {Boxed(13)},
         3,
         40,
         BodyOf<RemoveNormalBuffReq>([](auto& m) { m.remove_buff_id = 13; })},
        {"RoleDyeColorReq",
         NOTIFY::RoleDyeColorReq,
         {Boxed(std::string("14")), Boxed(1), Boxed(2)},
         3,
         278,
         BodyOf<RoleColorReq>([](auto& m) { m.pet_guid = 14, m.color_plan1 = 1, m.color_plan2 = 2; })},
        {"MentorRegisterReq",
         NOTIFY::MentorRegisterReq,
         {Boxed(1), Boxed(0)},
         3,
         306,
         BodyOf<MentorRegisterConfirmRsp>([](auto& m) { m.type = 1, m.accept = 0; })},
        {"RelieveMasterRelationship",
         NOTIFY::RelieveMasterRelationship,
         {Boxed(2), Boxed(1)},
         3,
         304,
         BodyOf<ReliverRsp>([](auto& m) { m.reliver_type = 2, m.accepted = 1; })},
        {"SureBeApprentice",
         NOTIFY::SureBeApprentice,
         {Boxed(1)},
         3,
         167,
         BodyOf<ApprenticeRsp>([](auto& m) { m.accepted = 1; })},
    };
    // Each request is awaited before the next is sent, so a frame can be matched to its case by
    // position alone. The assertion on a missing frame ends the test, because the cases after it
    // could no longer be told apart.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ask(c.id, c.args);
        const auto frame = NextFrame();
        ASSERT_TRUE(frame.has_value());
        EXPECT_EQ(frame->moduleId, c.moduleId);
        EXPECT_EQ(frame->protocolId, c.protocolId);
        // The expected body is written only now, from the case's own fill function, and compared
        // as a whole, so an extra field value or a wrong order of list entries fails too.
        EXPECT_EQ(frame->body, c.body());
    }
    // A set is used because some ids appear in several cases, ChangeTitle three times for
    // instance. Comparing its size with the registered count makes the table complete: a newly
    // registered request without a case here fails the test.
    std::set<NOTIFY> ids;
    for (const Case& c : cases)
    {
        ids.insert(c.id);
    }
    EXPECT_EQ(CorvaGame::RoleRequests::Count(), ids.size() + 1) << "the talent skill's message sends nothing";
    // The GUID is 2^32 + 1; if it were cut to 32 bits anywhere on the way, the log would show 1
    // instead.
    EXPECT_TRUE(log.Contains("NpcSelect 4294967297"));
    EXPECT_TRUE(log.Contains("转换错误"));
    EXPECT_TRUE(log.Contains("Ann 2 1"));
    EXPECT_TRUE(log.Contains("我要恢复角色"));
}

TEST_F(RoleRequestsTest, RefusedRequestsSendNothing)
{
    // Moves the cursor to the present end, so the marker sent after the loop is the next frame
    // expected.
    seen = server.Frames().size();
    // A refusal is described by what it logs, since there is no frame to compare.
    struct Refusal
    {
        const char* name;
        NOTIFY id;
        std::vector<Boxed> args;
        const char* logged; // "" for a quiet refusal
    };
    // The number cases lie just outside the range that the first test accepts: 2147483647.5
    // truncates to a valid int there, while 2147483648 is refused here. The same holds at the
    // lower end for -2147483648.5 and -2147483649.
    const std::vector<Refusal> refusals = {
        {"a template id that does not parse", NOTIFY::CreateRole, {Boxed(std::string("Ann#x#1"))}, ""},
        {"two parts", NOTIFY::CreateRole, {Boxed(std::string("Ann#2"))}, "Illegal requests to create role"},
        {"a movie of two entries short of its parameters",
         NOTIFY::SkipTalkMovie,
         {Boxed(std::string("S")), Boxed(std::string("F")), Boxed(std::string("2")), Boxed(std::string("1")),
          Boxed(std::string("a")), Boxed(std::string("2"))},
         ""},
        {"a movie entry whose type does not parse",
         NOTIFY::SkipTalkMovie,
         {Boxed(std::string("S")), Boxed(std::string("F")), Boxed(std::string("1")), Boxed(std::string("t")),
          Boxed(std::string("a"))},
         "跳出动画参数错误"},
        {"an empty GUID to delete",
         NOTIFY::DeleteRole,
         {Boxed(std::string(""))},
         "Illegal requests to delete role"},
        {"no GUID to recover", NOTIFY::RecoverRole, {}, "Illegal requests to recover role"},
        {"a GUID that does not parse fails the handler", NOTIFY::KickRole, {Boxed(std::string("x"))}, ""},
        {"a talent skill has no request", NOTIFY::LearnTalentSkill, {Boxed(1)}, ""},
        // A number without a 32-bit integer fails the read: logged, nothing sent.
        {"points of NaN",
         NOTIFY::SureToAddPoint,
         {Boxed(1), Boxed(std::nan("")), Boxed(3), Boxed(4), Boxed(5)},
         "the number NaN has no 32-bit integer"},
        {"points of infinity",
         NOTIFY::SureToAddPoint,
         {Boxed(1), Boxed(2), Boxed(3), Boxed(4), Boxed(std::numeric_limits<double>::infinity())},
         "the number Infinity has no 32-bit integer"},
        {"points of 2^31",
         NOTIFY::SureToAddPoint,
         {Boxed(2147483648.0), Boxed(2), Boxed(3), Boxed(4), Boxed(5)},
         "the number 2147483648 has no 32-bit integer"},
        {"a title of minus infinity",
         NOTIFY::ChangeTitle,
         {Boxed(-std::numeric_limits<double>::infinity())},
         "the number -Infinity has no 32-bit integer"},
        {"a title of -2^31 - 1",
         NOTIFY::ChangeTitle,
         {Boxed(-2147483649.0)},
         "the number -2147483649 has no 32-bit integer"},
        {"a title of 1e300", NOTIFY::ChangeTitle, {Boxed(1e300)}, "the number 1E+300 has no 32-bit integer"},
    };
    for (const Refusal& refusal : refusals)
    {
        SCOPED_TRACE(refusal.name);
        // Counted before asking, so that lines logged by earlier refusals do not disturb the check
        // for a silent one.
        const size_t lines = log.Lines().size();
        Ask(refusal.id, refusal.args);
        // A text given must appear in the log. With an empty one, only CreateRole is held to
        // complete silence; for the other requests the log is left open and just the missing frame
        // counts.
        if (*refusal.logged != '\0')
        {
            EXPECT_TRUE(log.Contains(refusal.logged));
        }
        else if (refusal.id == NOTIFY::CreateRole)
        {
            EXPECT_EQ(log.Lines().size(), lines) << "nothing logged";
        }
    }
    // The marker is the first frame after them all: none of them sent anything.
    Ask(NOTIFY::NpcTalkSelect, {Boxed(std::string("6"))});
    // Frames arrive in the order they were sent, so anything a refused request had sent would be
    // taken here in place of the marker. One wait therefore covers the whole table, with no
    // timeout for each row.
    const auto frame = NextFrame();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->protocolId, 95);
    // The GUID 6 is used by no refusal above, so the body confirms that this is the marker itself.
    EXPECT_EQ(frame->body, (BodyOf<NetworkProtocol::NpcSelect>([](auto& m) { m.npc_guid = 6; })()));
}

// The guards' states as a player meets them: a fight refuses NPC talk, following the team leader refuses
// quest dialogue, and a level request waits for the own role.
TEST_F(RoleRequestsTest, TheGuardsAnswerFromTheOwnRoleTheFightAndTheTeam)
{
    using TeamTest::MemberSpec;
    using TeamTest::OtherId;
    using TeamTest::SelfId;
    // A row sets the fight, the team and the own role, then says which of three requests must get
    // through. The guards are independent, so the rows also combine them.
    struct GuardCase
    {
        const char* name;
        bool fighting;
        std::vector<MemberSpec> team; // empty: no team
        bool deleteSelf;
        bool npcSent;
        bool questSent;
        bool levelSent;
    };
    // The first member listed leads the team, whatever its name says: in "leading the team" that
    // is SelfId. In the combined row the fight stops the NPC request and following stops the quest
    // request, while the level request still goes out.
    const std::vector<GuardCase> cases = {
        {"alone out of a fight", false, {}, false, true, true, true},
        {"in a fight", true, {}, false, false, true, true},
        {"leading the team", false, {{SelfId, "Me"}, {OtherId, "Lead"}}, false, true, true, true},
        {"following the leader", false, {{OtherId, "Lead"}, {SelfId, "Me"}}, false, true, false, true},
        {"away from the team", false, {{OtherId, "Lead"}, {SelfId, "Me", 1, 1, 1}}, false, true, true, true},
        {"following the leader in a fight", true, {{OtherId, "Lead"}, {SelfId, "Me"}}, false, false, false, true},
        {"no own role", false, {}, true, true, true, false},
    };
    for (const GuardCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The fight state and the team are set anew in every pass, so no row inherits them from
        // the one before.
        CorvaGame::FightState::SetFighting(c.fighting);
        ReceiveTeam(c.team);
        if (c.deleteSelf)
        {
            // Removing the own role is not undone by a later step of this loop, so the row that
            // asks for it stands last. The assertion makes sure the role is really gone before the
            // guards are asked.
            Roles().DeleteAllRole(false);
            ASSERT_EQ(Roles().Self(), nullptr);
        }
        // Set only after the state is in place, so that traffic caused by the team change is not
        // counted as an answer.
        seen = server.Frames().size();
        // The requests go out together without waiting in between. Only their protocol ids are
        // compared later, so the argument values play no part.
        Ask(NOTIFY::NpcTalkSelect, {Boxed(std::string("5"))});
        Ask(NOTIFY::NpcQuestSelect, {Boxed(1), Boxed(2), Boxed(3), Boxed(4)});
        Ask(NOTIFY::UpLevelReq, {});
        // This request has to pass in every row, even in a fight and without an own role, or there
        // would be nothing to end the reading loop.
        Ask(NOTIFY::NpcTalkReq, {Boxed(std::string("5")), Boxed(std::string("Talk"))}); // the marker
        std::vector<uint16_t> sent;
        // Collects protocol ids until the marker turns up; what has not arrived by then was
        // refused. Should the marker be missing, the assertion leaves the test, so the loop cannot
        // run forever.
        for (;;)
        {
            // 3 is the module id shared by all four requests, as the frame table of the first test
            // shows.
            const auto frame = NextFrameOf(3, seen);
            ASSERT_TRUE(frame.has_value());
            if (frame->protocolId == NetworkProtocol::NpcTalkReq::protocolid)
            {
                break;
            }
            sent.push_back(frame->protocolId);
        }
        // Built in the order of asking, because the vectors are compared with their order. For
        // "following the leader" the result is NpcSelect and then LevelUpReq, with the quest
        // request left out.
        std::vector<uint16_t> expected;
        if (c.npcSent)
        {
            expected.push_back(NetworkProtocol::NpcSelect::protocolid);
        }
        if (c.questSent)
        {
            expected.push_back(NetworkProtocol::NpcQuestSelReq::protocolid);
        }
        if (c.levelSent)
        {
            expected.push_back(NetworkProtocol::LevelUpReq::protocolid);
        }
        EXPECT_EQ(sent, expected);
    }
}

} // namespace
