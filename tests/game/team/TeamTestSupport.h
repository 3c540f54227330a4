/*
 * Drives the team manager through a real connection and reads back what it does. SetUp resets the
 * singletons and hooks, registers the services, opens the map with the own role, and then forgets
 * everything raised or sent so far. Tests push server frames with Receive or ReceiveTeam, which
 * return once a trailing marker notice has been applied. Effects are then read from two sides:
 * TakeRaised gives the bus messages, NextTeamRequest the next client request as one line of text.
 * The cursor seen and the list raised carry the position between those calls.
 */
#pragma once
// A fresh team manager on a client connected to a loopback game server, with the own role on an open
// map, the message boxes, and the bus messages it raises recorded as (id, text arguments).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/gui/script/GUIServices.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/net/WireReader.h"
#include "framework/utility/Logic_define.h"
#include "game/archive/ArchiveServices.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/SaveRecordArchiver.h"
#include "game/chat/ChatDataManager.h"
#include "game/gui/MessageBoxManger.h"
#include "game/gui/MessageBoxServices.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/TeamWalkStore.h"
#include "game/team/TeamDataManager.h"
#include "game/team/TeamHooks.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/activities.h"
#include "tables/settings_game.h"
#include "tests/game/gui/MessageBoxRecords.h"
#include "tests/game/role/RoleServerTestSupport.h"

namespace TeamTest
{

using namespace NetworkProtocol;
using CorvaGame::GM;
using CorvaGame::NOTIFY;
using CorvaGame::TeamDataManager;

// The ids lie just above 2^32 (4294967296 + 5, 6 and 7), so an id cut to 32 bits anywhere on the
// way would come out as 5, 6 or 7 and fail the comparison.
constexpr uint64_t SelfId = 4294967301;
constexpr uint64_t OtherId = 4294967302;
constexpr uint64_t ThirdId = 4294967303;

using NetManagerSupport::Id;
using NetManagerSupport::Raised;
// The expected form of a team update whose single argument is a number: Update(3) equals a
// recorded message with the arguments {"3"}.
inline Raised Update(int kind)
{
    return {Id(GM::TeamInfoUpdate), {std::to_string(kind)}};
}
inline Raised BubbleOf(const std::string& text)
{
    return {Id(NOTIFY::ShowMessageBubble), {text}};
}

// Describes one member for TeamNotice. The defaults repeat those of Member, so the two have to be
// changed together.
struct MemberSpec
{
    uint64_t guid = 0;
    std::string name;
    uint16_t job = 1;
    uint8_t online = 1;
    uint8_t away = 0;
    uint32_t level = 30;
};

// The three nested records are created with their default contents instead of being left unset,
// since the member is written to the wire as a whole.
inline TEAM_MEMBER::Ptr Member(uint64_t guid, const std::string& name, uint16_t job = 1, uint8_t online = 1,
                               uint8_t away = 0, uint32_t level = 30)
{
    auto member = TEAM_MEMBER::Create();
    member->guid = guid;
    member->name = name;
    member->job = job;
    member->level = level;
    member->is_online = online;
    member->is_temp_leave = away;
    member->dye = DYE_INFO::Create();
    member->title_info = TITLE_INFO::Create();
    member->seat_info = SEAT_INFO::Create();
    return member;
}

// The own team's notice, the leader first; no members: no team.
inline TeamNtf::Ptr TeamNotice(const std::vector<MemberSpec>& members, uint64_t guid = 77, uint16_t target = 0)
{
    auto notice = TeamNtf::Create();
    notice->info = TEAM_INFO::Create();
    notice->info->guid = guid;
    // The first entry supplies both the leader's guid and name; with an empty list they become 0
    // and "", so members[0] is not touched.
    notice->info->leader_guid = members.empty() ? 0 : members[0].guid;
    notice->info->leader_name = members.empty() ? "" : members[0].name;
    notice->info->target_id = target;
    // The count is taken from the same list that fills members below, which keeps the two in step
    // on the wire.
    notice->info->member_num = static_cast<int32_t>(members.size());
    for (const MemberSpec& m : members)
    {
        notice->info->members.push_back(Member(m.guid, m.name, m.job, m.online, m.away, m.level));
    }
    notice->info->leader_guards = {0, 0, 0, 0};
    return notice;
}

// Fixture for team tests on top of the role server fixture, which supplies the server, the frames
// and the network pump. The singletons and hooks are reset both before and after a test, so
// neither an earlier test nor a later one shares their state.
class TeamFixture : public CorvaTest::RoleServerFixture
{
protected:
    void RegisterManagers() override
    {
        CorvaFramework::InstallGUIServices();
        CorvaGame::RegisterArchiveServices();
        CorvaGame::RegisterMessageBoxServices();
    }
    void SetUp() override
    {
        RoleServerFixture::SetUp();
        // These instances and hook sets are global; they are reset before the services are
        // registered and the manager is initialised, so both start from empty state.
        TeamDataManager::ResetInstanceForTests();
        CorvaGame::ChatDataManager::ResetInstanceForTests();
        CorvaGame::TeamHooks::Current() = {};
        CorvaGame::TeamWalkStore::Current() = {};
        CorvaGame::RegisterTeamServices();
        Team().Initialization();
        // Listening starts before the map is opened, so messages raised by that step also land in
        // raised; they are cleared at the end of SetUp.
        for (int32_t id : {Id(GM::TeamInfoUpdate), Id(GM::TeamSeatInfoUpdate), Id(NOTIFY::ShowMessageBubble),
                           Id(NOTIFY::SendChatMsgWithoutSave)})
        {
            Bus().Register(id, CorvaFramework::OnMessage(this, &TeamFixture::OnRaised));
        }
        self = OpenMapWithSelf(SelfId);
        ASSERT_NE(self, nullptr);
        self->Data()->SetNickName("Me");
        SetAttr(self, CorvaGame::Logic_define::role_attr::role_level, 30);
        // Bus messages arrive one frame late. This frame delivers those left over from the setup,
        // so that clearing raised afterwards really drops them instead of letting them reach the
        // test.
        Step();
        // Frames sent during the setup lie before this index, so request reading begins with what
        // the test itself causes.
        seen = server.Frames().size();
        raised.clear();
    }
    void TearDown() override
    {
        GameGlobalConfigDataPool::Instance().Clear(); // what SetGlobal added
        TeamDataManager::ResetInstanceForTests();
        CorvaGame::ChatDataManager::ResetInstanceForTests();
        CorvaGame::TeamHooks::Current() = {};
        CorvaGame::TeamWalkStore::Current() = {};
        RoleServerFixture::TearDown();
        // The manager names leave the factory last, after the base fixture has torn down the
        // client that may still look them up.
        CorvaGame::ManagerFactory::Unregister("CorvaGame.ArchiverManager");
        CorvaGame::ManagerFactory::Unregister("CorvaGame.MessageBoxManger");
        CorvaGame::ManagerFactory::Unregister("CorvaGame.MessageBubbleManager");
    }

    static TeamDataManager& Team() { return TeamDataManager::Instance(); }
    static CorvaFramework::MessageModule& Bus() { return *CorvaFramework::Modules::Message(); }
    static void SetAttr(CorvaGame::Role* role, CorvaGame::Logic_define::role_attr attr, int32_t value)
    {
        role->Attribute()->Set(attr, value);
    }
    // Adds a row with just its Value set. The pool is global, so the row stays until TearDown
    // clears it.
    static void SetGlobal(const std::string& key, const std::string& value)
    {
        auto row = std::make_shared<GameGlobalConfig>();
        row->Value = value;
        GameGlobalConfigDataPool::Instance().Add(key, row);
    }

    void OnRaised(const CorvaFramework::BaseMessage& message)
    {
        Raised entry{message.ID(), {}};
        // Looks at the first three arguments and keeps the non-null ones as text, so the number of
        // recorded arguments tells how many were set.
        for (int32_t i = 0; i < 3; ++i)
        {
            if (!message.Get(i).IsNull())
            {
                entry.args.push_back(message.Get<std::string>(i));
            }
        }
        raised.push_back(entry);
    }
    // The messages raised so far (delivered by one more frame), then forgotten.
    std::vector<Raised> TakeRaised()
    {
        Step();
        std::vector<Raised> taken;
        // The swap hands over the collected messages and leaves raised empty, so a second call
        // returns just what came in between.
        taken.swap(raised);
        return taken;
    }

    // Sends the frames from the server, then a marker it waits for: everything before it was handled.
    void Receive(const std::vector<std::pair<uint16_t, CorvaTest::Bytes>>& frames, uint16_t moduleId = 2)
    {
        for (const auto& [id, body] : frames)
        {
            ASSERT_TRUE(server.SendFrame(moduleId, id, body));
        }
        // Every call uses a new value, 1001 for the first and 1002 for the second, so the list
        // left by an earlier call cannot satisfy the wait below.
        const uint64_t marker = ++markers;
        auto applied = TeamAppliedListNtf::Create();
        applied->team_num = 1;
        applied->team_guid = {marker};
        ASSERT_TRUE(server.SendFrame(2, TeamAppliedListNtf::protocolid, NetManagerSupport::Body(*applied)));
        // Frames are handled in the order sent, so seeing this marker means the earlier ones are
        // done. As a side effect the applied list afterwards holds the marker, and a test of that
        // list has to allow for it.
        ASSERT_TRUE(
            PumpNetwork([&] { return !Team().AppliedList().empty() && Team().AppliedList()[0] == marker; }));
    }
    void ReceiveTeam(const std::vector<MemberSpec>& members, uint64_t guid = 77, uint16_t target = 0)
    {
        // An empty member list sends a notice with leader 0 and member_num 0, the way to tell the
        // manager that it has no team.
        Receive({{TeamNtf::protocolid, NetManagerSupport::Body(*TeamNotice(members, guid, target))}});
    }

    // The next team request the server takes, as text; "nothing" when the marker request sent after the
    // call comes first.
    std::string NextTeamRequest()
    {
        // This call makes the manager send a real request that acts as the end mark, so waiting
        // for a request that was not sent ends quickly instead of running into a timeout.
        Team().OnReqChangeMemberSite(0, UINT64_MAX);
        // The marker text must match what the TeamMemberChange case below prints for (0,
        // UINT64_MAX); a change to that format has to be made here too.
        return FirstBeforeMarker("change 0 18446744073709551615", [this] { return NextRequestText(); });
    }
    std::string NextRequestText()
    {
        for (;;)
        {
            // The cursor seen is shared by all calls, so a frame that was read once is not
            // reported again.
            const std::optional<CorvaTest::ClientFrame> frame = NextFrameOf(3, seen);
            if (!frame)
            {
                // An empty text means that no further frame came, which differs from "nothing",
                // where the marker was found.
                return "";
            }
            CorvaFramework::WireReader reader(frame->body);
            switch (frame->protocolId)
            {
            case TeamOperation::protocolid:
            {
                const auto r = TeamOperation::FromStream(reader);
                // The fields are joined by single spaces in a fixed order: operation, content,
                // target, lowest level, highest level, auto match. An empty content therefore
                // shows as two spaces in a row.
                return "op " + std::to_string(r->operation) + " " + r->content + " " +
                       std::to_string(r->target_id) + " " + std::to_string(r->min_require_level) + " " +
                       std::to_string(r->max_require_level) + " " + std::to_string(r->auto_match);
            }
            case TeamJoinResponse::protocolid:
            {
                const auto r = TeamJoinResponse::FromStream(reader);
                return "join-rsp " + r->joiner + " " + std::to_string(r->accepted);
            }
            case TeamInviteResponse::protocolid:
            {
                const auto r = TeamInviteResponse::FromStream(reader);
                return "invite-rsp " + r->inviter_name + " " + std::to_string(r->accepted);
            }
            case TeamApplyLeaderResponse::protocolid:
            {
                const auto r = TeamApplyLeaderResponse::FromStream(reader);
                return "leader-rsp " + r->proposer + " " + std::to_string(r->accepted);
            }
            case TeamCallMemberRsp::protocolid:
            {
                const auto r = TeamCallMemberRsp::FromStream(reader);
                return "call-rsp " + std::to_string(r->accepted);
            }
            case TeamMemberChange::protocolid:
            {
                const auto r = TeamMemberChange::FromStream(reader);
                return "change " + std::to_string(r->src_member) + " " + std::to_string(r->dst_member);
            }
            case LineupSetReq::protocolid:
            {
                const auto r = LineupSetReq::FromStream(reader);
                return "lineup " + std::to_string(r->operation_type) + " " + std::to_string(r->lineup_index) +
                       " " + std::to_string(r->guid) + " " + std::to_string(r->guid2);
            }
            default:
                // Leaves the switch but not the loop, so a frame with another protocol id is
                // passed over and the next one is read.
                break;
            }
        }
    }

    // The box records handed to the box manager so far.
    static std::vector<std::string> Boxes() { return CorvaTest::MessageBoxRecords(); }
    static void SetReceiveTeam(uint8_t value)
    {
        // Goes through the save record archiver, the same store the game's settings use, so code
        // that reads the setting there finds this value.
        CorvaGame::Managers::Archiver()->Get<CorvaGame::SaveRecordArchiver>()->SaveSyatemSetting(
            static_cast<int32_t>(CorvaGame::SystemSetting::GameSetting), 1, value, false);
    }

    CorvaGame::Role* self = nullptr;
    size_t seen = 0;
    // Starts at 1000 and counts up once per Receive.
    uint64_t markers = 1000;
    std::vector<Raised> raised;
};

} // namespace TeamTest
