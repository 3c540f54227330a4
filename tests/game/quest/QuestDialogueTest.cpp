// The quest dialogue, the item commit and the leader's relays, over a loopback game server.

#include "tests/game/quest/QuestTestSupport.h"

#include "framework/gui/GUIPanel.h"
#include "framework/gui/GUIScript.h"
#include "framework/gui/script/GUIServices.h"
#include "framework/log/CDebug.h"
#include "game/item/ItemData.h"
#include "game/role/core/RoleData.h"
#include "protocol/messages/LogicDefine.h"
#include "protocol/messages/NpcDialogText.h"
#include "tables/items.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/game/item/ItemTestSupport.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

#include <gtest/gtest.h>

namespace QuestTest
{
namespace
{

using CorvaFramework::Boxed;
using container_type = CorvaGame::ItemDataManager::container_type;

// ASCII characters have the same bytes in GB2312, so a plain copy is enough. Text with Chinese
// characters has to be given as encoded bytes instead.
std::vector<int8_t> Gb(const std::string& ascii)
{
    return std::vector<int8_t>(ascii.begin(), ascii.end());
}

// Tests send a notice with Receive, call Step to deliver the bus messages it raised, and read them
// from raisedMessages through the helpers below. Submit goes the other way: it raises a client
// message whose request the server then records.
class QuestDialogueTest : public QuestFixture
{
protected:
    // The window layer with the dialogue windows made, so that an opening the window layer does itself
    // is seen as the show notice it sends.
    void RegisterManagers() override { CorvaFramework::InstallGUIServices(); }
    void SetUp() override
    {
        QuestFixture::SetUp();
        for (const char* window : {"NpcDialogBoxUI"})
        {
            CorvaFramework::GUIPanel::CreateWnd(window, window, 0, 0, CorvaFramework::eCanvasGroup::Normal,
                                                true, 0, 0);
        }
        // ShowWnd is recorded for this fixture's Shown helper. The step and the clear after it
        // drop whatever making the window raised, so later counts start at zero.
        Bus().Register(Id(GM::ShowWnd), CorvaFramework::OnMessage(this, &QuestDialogueTest::OnRaised));
        Step();
        raisedMessages.clear();
    }
    void TearDown() override
    {
        // The item rows come from this fixture's AddItemRow, so they are removed here, before the
        // base fixture goes down.
        itemDataPool::Instance().Clear();
        QuestFixture::TearDown();
    }

    static void AddItemRow(uint16_t id, const std::string& name)
    {
        auto row = std::make_shared<item>();
        row->Id = id;
        row->Name = name;
        itemDataPool::Instance().Add(id, row);
    }
    static void PutItem(container_type type, uint16_t site, uint64_t guid, uint16_t id)
    {
        auto& items = CorvaGame::ItemDataManager::Instance();
        // The bag is made on the first item put into it and reused afterwards, so a test can fill
        // the bag and the quest bag in any order.
        if (items.GetBag(type) == nullptr)
        {
            items.AddBag(type)->limitIndex = 20;
        }
        items.AddItemInfoInBag(site, CorvaGame::ItemData::Create(type, ItemTest::Info(guid, id, site)), type);
    }
    // The openings asked of the window driver (its notice), and those the window layer did itself.
    std::vector<std::vector<std::string>> Windows(const std::string& name) const
    {
        return Heard(NOTIFY::OpenWnd, name);
    }
    std::vector<std::vector<std::string>> Shown(const std::string& name) const
    {
        return Heard(GM::ShowWnd, name);
    }
    // A template because the ids come from two enumerations, GM and NOTIFY; Id turns either into
    // the recorded number. The result holds the argument lists in the order raised, so its size is
    // the number of openings of that window.
    template <class Id_> std::vector<std::vector<std::string>> Heard(Id_ id, const std::string& name) const
    {
        std::vector<std::vector<std::string>> shown;
        for (const Raised& raised : raisedMessages)
        {
            // The check for empty arguments has to come before args[0] is read, since a recorded
            // message may carry none.
            if (raised.id == Id(id) && !raised.args.empty() && raised.args[0] == name)
            {
                shown.push_back(raised.args);
            }
        }
        return shown;
    }
    const Raised* Last(GM id) const
    {
        // Searches from the newest message back. The pointer leads into raisedMessages, so it is
        // good until the record is cleared or grows with the next delivery.
        for (auto it = raisedMessages.rbegin(); it != raisedMessages.rend(); ++it)
        {
            if (it->id == Id(id))
            {
                return &*it;
            }
        }
        return nullptr;
    }
    // Lengths count bytes, and sel_num counts all options, empty ones included. A test that needs
    // a count or text that disagrees changes the notice afterwards.
    static NpcQuestTalkAck::Ptr Talk(const std::string& text, const std::vector<std::string>& options,
                                     uint8_t effect = 0)
    {
        auto ack = NpcQuestTalkAck::Create();
        ack->npc_guid = 0x3000000000000001ull;
        ack->talk_node_id = 4;
        ack->talk_npc_id = 1;
        ack->talk_effect = effect;
        ack->talk_text = Gb(text);
        ack->talk_len = static_cast<uint32_t>(text.size());
        ack->task_id = 1001;
        for (size_t i = 0; i < options.size(); ++i)
        {
            auto option = QUEST_SEL_INFO::Create();
            // Numbered from 1, and an empty option uses up a number too: in {"one", "", "three"}
            // the last is option 3.
            option->talk_sel_id = static_cast<uint16_t>(i + 1);
            option->talk_sel_text = Gb(options[i]);
            option->talk_sel_len = static_cast<uint16_t>(options[i].size());
            ack->sel_options.push_back(std::move(option));
        }
        ack->sel_num = static_cast<uint16_t>(options.size());
        return ack;
    }
    // The arguments go by position: 0 is the comma-separated GUID list, 2 the task id and 3 the
    // commit type, as the answers read back in the tests show.
    void Submit(std::vector<Boxed> args)
    {
        Bus().Send(static_cast<int32_t>(NOTIFY::SubmitItem), std::move(args));
        Step();
    }
    // Membership is a role attribute while leadership is a flag in the role data. Both are written
    // on every call, so a case does not inherit half of its state from the one before.
    void SetTeam(bool hasTeam, bool leader)
    {
        self->Attribute()->Set(CorvaGame::Logic_define::role_attr::role_has_team, hasTeam ? 1 : 0);
        self->Data()->SetIsTeamLeader(leader);
    }
};

TEST_F(QuestDialogueTest, AQuestTalkLowersTheOptionCountByItsEmptyOptionsAndStopsTheTextAtTheFirst)
{
    auto ack = Talk("hello", {"one", "", "three", "", "five"});
    Receive(*ack);
    Step();
    const Raised* box = Last(GM::NpcDialogBox);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->args, (std::vector<std::string>{"NpcQuestTalkAck", std::to_string(ack->npc_guid), "4"}))
        << "the recorder keeps the first three";
    // The window layer opens the dialogue window itself; the driver is not asked.
    EXPECT_EQ(Shown("NpcDialogBoxUI").size(), 1u);
    EXPECT_TRUE(Windows("NpcDialogBoxUI").empty());
    // The twelve arguments, read on the bus directly.
    std::vector<std::string> args;
    Bus().Register(Id(GM::NpcDialogBox),
                   CorvaFramework::OnMessage(this,
                                             [&args](const CorvaFramework::BaseMessage& message)
                                             {
                                                 args.clear();
                                                 // Reads positions 0 to 11, since the recorder's own
                                                 // copy stops at three. The checks below use position
                                                 // 8, the talk text, and position 10, the option
                                                 // count.
                                                 for (int32_t i = 0; i < 12; ++i)
                                                 {
                                                     args.push_back(message.Get<std::string>(i));
                                                 }
                                             }));
    Receive(*ack);
    Step();
    ASSERT_EQ(args.size(), 12u);
    EXPECT_EQ(args[8], "hello");
    EXPECT_EQ(args[10], "3") << "five options, two of them empty";

    auto none = Talk("", {"", ""});
    none->sel_num = 1; // fewer than its empty options: held at 0
    Receive(*none);
    Step();
    // An empty talk text goes out as the word "nil", not as an empty string.
    EXPECT_EQ(args[8], "nil");
    EXPECT_EQ(args[10], "0");
}

// The dialogue opens on top: above a window already shown higher in its canvas group.
TEST_F(QuestDialogueTest, TheDialogueWindowOpensAboveTheShownWindowsOfItsGroup)
{
    const auto other =
        CorvaFramework::GUIPanel::CreateWnd("BagUI", "BagUI", 0, 0, CorvaFramework::eCanvasGroup::Normal, false, 0, 0);
    ASSERT_NE(other, nullptr);
    other->Visible(true);
    const auto dialogue = CorvaFramework::GUIScript::GetWnd("NpcDialogBoxUI");
    ASSERT_NE(dialogue, nullptr);
    // Puts the other window 5 above the dialogue. If opening merely showed the dialogue without
    // raising it, it would stay below and the last check would fail.
    other->Depth(dialogue->Depth() + 5);
    Receive(*Talk("hello", {"one"}));
    Step();
    ASSERT_EQ(Shown("NpcDialogBoxUI").size(), 1u);
    EXPECT_GT(dialogue->Depth(), other->Depth());
}

TEST_F(QuestDialogueTest, TheDialogueBoxGetsTheOptionTextUpToTheFirstEmptyOption)
{
    std::string options;
    Bus().Register(Id(GM::NpcDialogBox),
                   CorvaFramework::OnMessage(this, [&options](const CorvaFramework::BaseMessage& message)
                                             { options = message.Get<std::string>(11); }));
    auto ack = Talk("hello", {"one", "", "three"});
    Receive(*ack);
    Step();
    // Option 3 has text but is dropped as well, because the list ends at the empty option before
    // it. The option count is lowered by the empty options alone, so count and text can disagree.
    EXPECT_EQ(options, "1|3|one:");
}

TEST_F(QuestDialogueTest, AnAcceptedQuestOnlyShowsTheBubbleEvenInAFightAndAFightHidesOtherTalk)
{
    // "任务已经接过了" in GB2312.
    const std::vector<int8_t> accepted = {-56, -50, -50, -15, -46, -47, -66,
                                          -83, -67, -45, -71, -3,  -63, -53};
    // Both talks below arrive during the fight, so the bubble proves that the accepted-quest text
    // is handled ahead of the fight check that drops the plain talk.
    CorvaGame::FightDataManager::Instance().SetIsFighting(true);
    auto ack = Talk("", {});
    ack->talk_text = accepted;
    // Counts bytes, not characters: 14 for the seven characters, at two bytes each in GB2312.
    ack->talk_len = static_cast<uint32_t>(accepted.size());
    // Checks the decoding by itself first, so a failure further down points at the routing and not
    // at the text.
    EXPECT_EQ(NetworkProtocol::NpcDialogText::QuestTalkText(*ack), "任务已经接过了");
    Receive(*ack);
    Receive(*Talk("plain", {"a"}));
    Step();
    EXPECT_EQ(RaisedCount(Id(NOTIFY::ShowMessageBubble), {"任务已经接过了"}), 1u);
    EXPECT_EQ(RaisedOf(GM::NpcDialogBox), 0u);
    EXPECT_TRUE(Windows("NpcDialogBoxUI").empty());
    EXPECT_TRUE(Shown("NpcDialogBoxUI").empty());
    EXPECT_TRUE(Windows("NpcDialogMovieUI").empty());
}

TEST_F(QuestDialogueTest, ATalkWithAnEffectOpensTheMovieWindowWithItsText)
{
    auto ack = Talk("scene", {}, 2);
    Receive(*ack);
    Step();
    // The movie window is asked of the window driver through OpenWnd, unlike the dialogue window,
    // which the window layer shows itself. Hence Windows here and not Shown.
    const auto windows = Windows("NpcDialogMovieUI");
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0][1], NetworkProtocol::NpcDialogText::MovieText(*ack, "scene"));
    EXPECT_EQ(RaisedOf(GM::NpcDialogBox), 0u);
}

TEST_F(QuestDialogueTest, TheCommitTextGivesEachAskedIdTheItemsOfItsNameAndNothingForAnotherKind)
{
    // Two ids share the name "Letter", one lying in the bag and one in the quest bag. Asking for
    // 500 therefore also finds GUID 21, whose id is 501, which shows that the match goes by name.
    AddItemRow(500, "Letter");
    AddItemRow(501, "Letter");
    AddItemRow(502, "Stone");
    PutItem(container_type::container_type_bag, 0, 11, 500);
    PutItem(container_type::container_type_bag, 1, 12, 502);
    PutItem(container_type::container_type_quest_bag, 0, 21, 501);
    struct Case
    {
        const char* name;
        uint16_t type;
        std::vector<uint16_t> ids;
        uint16_t num;
        std::optional<std::string> text;
    };
    // The text is the GUID list, then "##0#", the task id, "#" and the commit type. The groups of
    // the asked ids are joined by commas even when a group is empty: 500, 999, 502 gives "11,21",
    // nothing and "12", so "11,21,,12". With num 1 the second id is ignored, although the array
    // holds it.
    const Case cases[] = {
        {"same name in bag and quest bag", 0, {500}, 1, "11,21##0#77#0"},
        {"two ids", 0, {502, 500}, 2, "12,11,21##0#77#0"},
        {"count below the array", 0, {502, 500}, 1, "12##0#77#0"},
        {"no such item", 0, {999}, 1, "##0#77#0"},
        {"an id without items in the middle", 0, {500, 999, 502}, 3, "11,21,,12##0#77#0"},
        {"the last id without items", 0, {500, 999}, 2, "11,21,##0#77#0"},
        {"the first id without items", 0, {999, 502}, 2, ",12##0#77#0"},
        {"no id with items", 0, {999, 998}, 2, ",##0#77#0"},
        {"another kind", 2, {500}, 1, std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        raisedMessages.clear();
        auto notice = CommitTaskItemNtf::Create();
        notice->task_id = 77;
        notice->commit_type = c.type;
        notice->num = c.num;
        notice->item_id = c.ids;
        notice->item_count.assign(c.ids.size(), 1);
        Receive(*notice);
        Step();
        const auto windows = Windows("CommitItemUI");
        // A case without a text expects that no commit window was asked for at all, which is not
        // the same as a window with an empty list.
        if (!c.text)
        {
            EXPECT_TRUE(windows.empty());
            continue;
        }
        ASSERT_EQ(windows.size(), 1u);
        EXPECT_EQ(windows[0][1], *c.text);
    }
}

TEST_F(QuestDialogueTest, ThePetCommitOffersThePetsOfEachTemplateThatHasSome)
{
    auto& pets = CorvaGame::PetDataManager::Instance();
    const auto guid = [](uint64_t n) { return (1ull << 60) | n; };
    for (const auto& [n, templateId] : {std::pair<uint64_t, uint16_t>{1, 40}, {2, 41}, {3, 40}, {4, 42}})
    {
        auto notice = PetInfoNtf::Create();
        notice->info = PET_INFO::Create();
        notice->info->guid = guid(n);
        notice->info->role = SelfId;
        notice->info->custom = CUSTOM_INFO::Create();
        pets.OnRecv_PetInfoNtf(*notice);
        ASSERT_NE(pets.GetPetInfoByGUID(guid(n)), nullptr);
        // The notice built here sets no template id, so it is written on the manager's live record
        // afterwards.
        pets.GetPetInfoByGUID(guid(n))->id = templateId;
    }
    const auto offered = [this](std::vector<uint16_t> ids)
    {
        raisedMessages.clear();
        auto notice = CommitTaskItemNtf::Create();
        notice->task_id = 5;
        notice->commit_type = 1;
        // The count and the item_count list are taken from ids before it is moved into the notice
        // below.
        notice->num = static_cast<uint16_t>(ids.size());
        notice->item_count.assign(ids.size(), 1);
        notice->item_id = std::move(ids);
        Receive(*notice);
        Step();
        const auto windows = Windows("CommitItemUI");
        // Any number of windows other than one yields a text that no case expects, so a missing or
        // doubled opening fails with a readable value.
        return windows.size() == 1 ? windows[0][1] : std::string("no single window");
    };
    const std::string first = std::to_string(guid(1));
    const std::string second = std::to_string(guid(2));
    const std::string third = std::to_string(guid(3));
    const std::string fourth = std::to_string(guid(4));
    const std::string both = offered({40});
    // Pets 1 and 3 share template 40 and their order is not fixed, so either is accepted. The
    // cases below use templates with one pet each and can compare the whole text.
    EXPECT_TRUE(both == first + "," + third + "##0#5#1" || both == third + "," + first + "##0#5#1") << both;
    struct Case
    {
        const char* name;
        std::vector<uint16_t> ids;
        std::string text;
    };
    // Unlike the item list, a template without pets leaves no empty group. The results fit a comma
    // written after a template that has pets unless it is the last one asked: 41, 99, 42 gives
    // "second,fourth", 41, 99 keeps a trailing comma, and 99, 41 has none.
    const Case cases[] = {
        {"every template has pets", {41, 42}, second + "," + fourth + "##0#5#1"},
        {"a template without pets in the middle", {41, 99, 42}, second + "," + fourth + "##0#5#1"},
        {"the last template without pets", {41, 99}, second + ",##0#5#1"},
        {"the first template without pets", {99, 41}, second + "##0#5#1"},
        {"no pets", {99}, "##0#5#1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(offered(c.ids), c.text);
    }
}

TEST_F(QuestDialogueTest, ASubmissionWithABadFieldLogsWhichAndSendsNothing)
{
    struct Case
    {
        const char* name;
        std::vector<Boxed> args;
        const char* line;
    };
    // Joins count ones with commas: ids(1) is "1" and ids(3) is "1,1,1". The repeated GUID does
    // not matter, as these lists test the count.
    const auto ids = [](int count)
    {
        std::string text = "1";
        for (int i = 1; i < count; ++i)
        {
            text += ",1";
        }
        return text;
    };
    // The answer counts its ids in 16 bits.
    const std::string tooMany = ids(65536);
    // The fields are bad one at a time, and the others stay readable, so the logged line names the
    // field under test. The task id "-1" is negative, and the commit type "70000" lies above the
    // 16-bit maximum of 65535.
    const Case cases[] = {
        {"no list", {}, "OnSubmitItem guid error"},
        {"empty list", {Boxed(std::string())}, "OnSubmitItem guid error"},
        {"not a GUID",
         {Boxed(std::string("11,x")), Boxed(0), Boxed(std::string("7")), Boxed(0)},
         "OnSubmitItem guid error"},
        {"too many",
         {Boxed(tooMany), Boxed(0), Boxed(std::string("7")), Boxed(0)},
         "OnSubmitItem guid error"},
        {"task id",
         {Boxed(std::string("11")), Boxed(0), Boxed(std::string("-1")), Boxed(0)},
         "OnSubmitItem task_id error"},
        {"commit type",
         {Boxed(std::string("11")), Boxed(0), Boxed(std::string("7")), Boxed(std::string("70000"))},
         "OnSubmitItem commit_type error"},
    };
    // Marks where the server's record stands before the bad submissions. NextRequest searches from
    // here, so a request sent for one of them would be found before the good one and fail its
    // checks.
    size_t seen = server.Frames().size();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new capture for each case, because several cases expect the same line and an earlier
        // one must not satisfy a later check.
        CorvaTest::CDebugCapture logs;
        Submit(c.args);
        bool logged = false;
        for (const auto& line : logs.Lines())
        {
            logged = logged || line.text == c.line;
        }
        EXPECT_TRUE(logged);
    }
    Submit({Boxed(std::string("11,21")), Boxed(0), Boxed(std::string("77")), Boxed(std::string("0"))});
    const auto sent = NextRequest<CommitTaskItemRsp>(seen);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->task_id, 77u) << "the first submission sent is the good one";
    EXPECT_EQ(sent->commit_type, 0u);
    EXPECT_EQ(sent->num, 2u);
    EXPECT_EQ(sent->item_guid, (std::vector<uint64_t>{11, 21}));

    // 256 is the first count that needs more than 8 bits: held in a byte it would read as 0.
    Submit({Boxed(ids(256)), Boxed(0), Boxed(std::string("77")), Boxed(std::string("0"))});
    const auto longer = NextRequest<CommitTaskItemRsp>(seen);
    ASSERT_NE(longer, nullptr) << "256 ids fit the count";
    EXPECT_EQ(longer->num, 256u);
    EXPECT_EQ(longer->item_guid.size(), 256u);
}

TEST_F(QuestDialogueTest, ALeadersOperationReachesOnlyAMemberOfAnotherRolesTeam)
{
    struct Case
    {
        const char* name;
        bool hasTeam;
        bool leader;
        uint8_t opr;
        bool relayed;
    };
    // An operation is relayed to a member who is not the leader. Operation 9 is not relayed even
    // then, and 10 is not while the movie window is closed. The last two cases use operation 8,
    // which does go through for a member, so it is the team state that stops them.
    const Case cases[] = {
        {"member, a click", true, false, 8, true},
        {"member, opr 9", true, false, 9, false},
        {"member, opr 10 without the movie window", true, false, 10, false},
        {"the leader itself", true, true, 8, false},
        {"no team", false, false, 8, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetTeam(c.hasTeam, c.leader);
        raisedMessages.clear();
        auto notice = TeamLeaderOprNtf::Create();
        notice->opr = c.opr;
        Receive(*notice);
        Step();
        // The first check counts messages with the right argument and the second counts all of
        // them, so an extra relay with a different argument fails too.
        EXPECT_EQ(RaisedCount(Id(GM::TeamLearderOpr), {std::to_string(c.opr)}), c.relayed ? 1u : 0u);
        EXPECT_EQ(RaisedOf(GM::TeamLearderOpr), c.relayed ? 1u : 0u);
    }
}

TEST_F(QuestDialogueTest, TheLeadersOwnOperationGoesToTheServer)
{
    size_t seen = server.Frames().size();
    // Three messages lead to two requests. The text "300" lies above the byte maximum of 255 and
    // is sent as 0, the message without a parameter sends nothing, and the number 5 passes
    // unchanged. The second request being 5 proves that the middle message left none.
    Bus().Send(static_cast<int32_t>(NOTIFY::TeamLearderOprReq),
               std::vector<Boxed>{Boxed(std::string("300"))});
    Bus().Send(static_cast<int32_t>(NOTIFY::TeamLearderOprReq), std::vector<Boxed>{});
    Bus().Send(static_cast<int32_t>(NOTIFY::TeamLearderOprReq), std::vector<Boxed>{Boxed(5)});
    Step();
    const auto first = NextRequest<TeamLeaderOprReq>(seen);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->opr, 0u) << "300 is no byte: it reads as 0";
    const auto second = NextRequest<TeamLeaderOprReq>(seen);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->opr, 5u) << "no parameter sends nothing";
}

// Runs Lua chunks that raise the quest messages the way scripts do, and compares the requests
// reaching the server and the logged lines as plain texts.
class QuestScriptRequestsTest : public CorvaTest::ScriptFaceFixture<QuestFixture>
{
protected:
    // Runs the chunk, then delivers what it raised: the quest requests the server took for it, as texts,
    // and the lines other than plain log lines.
    std::pair<std::vector<std::string>, std::vector<std::string>> Run(const std::string& chunk)
    {
        EXPECT_EQ(Lua("local Send = GameGeneralScriptUtility.SendNotify\n" + chunk + "\nreturn ''"), "");
        // After the chunk: Lua() keeps a capture of its own while it runs.
        CorvaTest::CDebugCapture lines;
        // The chunk's messages wait on the bus until this step, so the lines their handlers log
        // fall into the capture started just above.
        Step();
        // Sent after the chunk's messages, so "opr 255" closes the list of requests and also shows
        // when the server has them all. A chunk must not send operation 255 itself, or its list
        // would end early. Given as a byte, it converts without logging a line.
        Bus().SendImmediate(Id(NOTIFY::TeamLearderOprReq), std::vector<Boxed>{Boxed(uint8_t{255})});
        std::vector<std::string> warnings;
        for (const auto& line : lines.Lines())
        {
            if (line.kind != CorvaFramework::LogKind::Log)
            {
                warnings.push_back(line.text);
            }
        }
        return {RequestsBeforeMarker("opr 255", seen, &RequestText), warnings};
    }
    // The marker is recognised by this text as well, so the "opr " form here and the "opr 255" in
    // Run have to change together. A commit reads as task id, commit type, then the GUIDs: "commit
    // 7 1 5 6".
    static std::string RequestText(const CorvaTest::ClientFrame& frame)
    {
        CorvaFramework::WireReader reader(frame.body);
        switch (frame.protocolId)
        {
        case TeamLeaderOprReq::protocolid:
            return "opr " + std::to_string(TeamLeaderOprReq::FromStream(reader)->opr);
        case QuestAbandonReq::protocolid:
            return "abandon " + std::to_string(QuestAbandonReq::FromStream(reader)->quest_id);
        case CommitTaskItemRsp::protocolid:
        {
            const auto r = CommitTaskItemRsp::FromStream(reader);
            std::string text = "commit " + std::to_string(r->task_id) + " " + std::to_string(r->commit_type);
            for (const uint64_t guid : r->item_guid)
            {
                text += " " + std::to_string(guid);
            }
            return text;
        }
        default:
            return "";
        }
    }
    // Kept between runs within a test, so a case gets the requests sent since the marker of the
    // case before it.
    size_t seen = 0;
};

// The leader's operation and the abandoned quest's id read as the typed read converts them: a text that
// is no number goes out as 0 with one line. The item commit refuses what it cannot read.
TEST_F(QuestScriptRequestsTest, ANumberTextThatDoesNotReadGoesOutAsZeroWhereTheCommitRefusesIt)
{
    // Scripts send by number, so the ids are turned into text and pasted into the chunks.
    const std::string leader = std::to_string(Id(NOTIFY::TeamLearderOprReq));
    const std::string operate = std::to_string(Id(NOTIFY::QuestOpeUpdate));
    const std::string submit = std::to_string(Id(NOTIFY::SubmitItem));
    struct Case
    {
        std::string chunk;
        std::vector<std::string> requests;
        std::vector<std::string> lines;
    };
    // The number 300 and the text '-1' both go out as 0, but only the text logs a line, so the
    // second case expects three requests and one line. For the quest operation the id is parameter
    // 1. The refused commits expect no request at all, just the line that names the bad field.
    const std::vector<Case> cases = {
        {"Send(" + leader + ", 'story')",
         {"opr 0"},
         {"OnTeamLearderOpr: parameter 0 \"story\" is not a number of its field; read as 0"}},
        {"Send(" + leader + ", '7') Send(" + leader + ", '-1') Send(" + leader + ", 300)",
         {"opr 7", "opr 0", "opr 0"},
         {"OnTeamLearderOpr: parameter 0 \"-1\" is not a number of its field; read as 0"}},
        {"Send(" + operate + ", 1, 'q12')",
         {"abandon 0"},
         {"OnQuestOpeUpdate: parameter 1 \"q12\" is not a number of its field; read as 0"}},
        {"Send(" + operate + ", 1, '12')", {"abandon 12"}, {}},
        {"Send(" + submit + ", '5,6', '', '7', '1')", {"commit 7 1 5 6"}, {}},
        {"Send(" + submit + ", '5,x6', '', '7', '1')", {}, {"OnSubmitItem guid error"}},
        {"Send(" + submit + ", '5', '', 't7', '1')", {}, {"OnSubmitItem task_id error"}},
        {"Send(" + submit + ", '5', '', '7', 'items')", {}, {"OnSubmitItem commit_type error"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.chunk);
        const auto [requests, lines] = Run(c.chunk);
        EXPECT_EQ(requests, c.requests);
        EXPECT_EQ(lines, c.lines);
    }
}

} // namespace
} // namespace QuestTest
