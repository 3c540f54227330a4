/*
 * Drives the guild manager with real frames from the loopback server and shows the outcome as
 * recorded bus messages, as texts of the requests the server took, and as names read from the
 * manager's containers. The Receive helpers build a wire message, pair it with its protocol id
 * through Frame and pass it to the base fixture's Receive. SetUp must run first, because it resets
 * the manager and moves the cursor `seen` past the frames that connecting produced. Sent reads on
 * from that cursor, so two calls in a row never report the same frame twice.
 */
#pragma once
// A fresh guild manager on a client connected to a loopback game server, beside the team manager whose
// applied-team notice marks the end of what the server sent, with the own role "Me", the message boxes,
// the bus messages it raises recorded and the guild requests the server takes read back as texts.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/kernel/MessageModule.h"
#include "framework/message/BaseMessage.h"
#include "game/guild/FactionDataManager.h"
#include "game/guild/GuildServices.h"
#include "game/net/GameServerHooks.h"
#include "tests/game/team/TeamTestSupport.h"

namespace GuildTest
{

using namespace TeamTest;
using CorvaGame::FactionDataManager;
using Platform::Runtime::Boxed;

// One member as a test describes it, turned into a wire record by WireMember. The constructor
// takes the guid first and is not explicit, so a bare {7} in a braced list is a whole member.
struct MemberSpec
{
    MemberSpec(uint64_t id, std::string shown = "", uint32_t loggedIn = 0, uint32_t loggedOut = 0,
               uint8_t job = 0)
        : guid(id), name(std::move(shown)), login(loggedIn), logout(loggedOut), guildJob(job)
    {
    }

    uint64_t guid = 0;
    std::string name;
    uint32_t login = 0;
    uint32_t logout = 0;
    uint8_t guildJob = 0;
    // Has no constructor parameter, so a test that needs another level assigns it after
    // construction.
    uint32_t level = 30;
};

// An empty name is replaced by "M" and the guid, so guid 7 without a name arrives as "M7". A
// member whose name is really empty cannot be built this way.
inline GUILD_MEMBER_INFO::Ptr WireMember(const MemberSpec& spec)
{
    auto member = GUILD_MEMBER_INFO::Create();
    member->player_guid = spec.guid;
    member->player_name = spec.name.empty() ? "M" + std::to_string(spec.guid) : spec.name;
    member->last_login_time = spec.login;
    member->last_logout_time = spec.logout;
    member->guild_job = spec.guildJob;
    member->level = spec.level;
    return member;
}

// An aggregate filled by position: guid, then number, then name. The number travels as guild_id,
// the guid as guid, and swapping the two would still compile.
struct BriefSpec
{
    uint64_t guid = 0;
    uint32_t number = 0;
    std::string name;
};

class GuildFixture : public TeamFixture
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp returns only from that function, so the macro is
        // needed to stop here as well and not go on without a connection.
        ASSERT_NO_FATAL_FAILURE(TeamFixture::SetUp());
        FactionDataManager::ResetInstanceForTests();
        // Cleared here and again in TearDown, so a hook set during one test does not reach the
        // next.
        CorvaGame::GameServerHooks::Current().RegisterMsg = nullptr;
        CorvaGame::RegisterGuildServices();
        Guild().Initialization();
        // These ids are routed to OnRaised, which records them for RaisedOf. A test that asks
        // about another id has to have it registered first, or an empty result proves nothing.
        for (GM id : {GM::FactionInfoRecved, GM::FactionOperateBack, GM::ApplicationListBack,
                      GM::GetFactionList, GM::OneKeyJoinFactionBack, GM::GetApplicationList})
        {
            Bus().Register(Id(id), CorvaFramework::OnMessage(this, &GuildFixture::OnRaised));
        }
        // Lets work queued by the setup run before the baseline is taken. The next three lines
        // then drop its frames, bus messages and log entries, so a test sees only what it caused
        // itself.
        Step();
        seen = server.Frames().size();
        raised.clear();
        log.Clear();
    }
    void TearDown() override
    {
        // The guild manager goes before the base fixture takes down what it was running on, the
        // reverse of the order in SetUp.
        FactionDataManager::ResetInstanceForTests();
        CorvaGame::GameServerHooks::Current().RegisterMsg = nullptr;
        TeamFixture::TearDown();
    }

    static FactionDataManager& Guild() { return FactionDataManager::Instance(); }

    template <class Message> static std::pair<uint16_t, CorvaTest::Bytes> Frame(const Message& message)
    {
        return {Message::protocolid, NetManagerSupport::Body(message)};
    }

    void ReceiveMemberIds(const std::vector<uint64_t>& ids)
    {
        auto notice = GuildMemberListntf::Create();
        // The count is 16 bits wide and must match the list, so a list stays within 65535 entries;
        // 65536 ids would be announced as 0.
        notice->guid_num = static_cast<uint16_t>(ids.size());
        notice->guid_list = ids;
        Receive({Frame(*notice)});
    }
    void ReceiveMembers(const std::vector<MemberSpec>& specs)
    {
        auto ack = GuildMemberListAck::Create();
        ack->member_num = static_cast<uint16_t>(specs.size());
        for (const MemberSpec& spec : specs)
        {
            ack->member_list.push_back(WireMember(spec));
        }
        Receive({Frame(*ack)});
    }
    // Members 1 .. count named M1 ...
    static std::vector<MemberSpec> Numbered(uint64_t first, uint64_t count)
    {
        std::vector<MemberSpec> specs;
        for (uint64_t id = first; id < first + count; ++id)
        {
            // The name stays empty here and is filled in by WireMember: Numbered(5, 3) yields
            // guids 5, 6 and 7, which arrive as M5, M6 and M7.
            specs.push_back({id});
        }
        return specs;
    }
    void ReceiveGuilds(const std::vector<BriefSpec>& guilds, uint8_t isFinish = 1)
    {
        auto ack = GuildListAck::Create();
        // Passed through as given. The default marks the ack as finished, and a test can pass 0 to
        // send a list without that mark.
        ack->is_finish = isFinish;
        ack->guild_num = static_cast<uint16_t>(guilds.size());
        for (const BriefSpec& spec : guilds)
        {
            auto brief = GUILD_BRIEF_INFO::Create();
            brief->guid = spec.guid;
            brief->guild_id = spec.number;
            brief->name = spec.name;
            ack->guild_list.push_back(std::move(brief));
        }
        Receive({Frame(*ack)});
    }
    // Guilds with guid and number 1 .. count, named G1 ...
    void ReceiveDirectory(uint32_t count)
    {
        std::vector<BriefSpec> guilds;
        for (uint32_t i = 1; i <= count; ++i)
        {
            // Guid and number are equal here, so a test that must tell which of the two was used
            // needs ReceiveGuilds with different values.
            guilds.push_back({i, i, "G" + std::to_string(i)});
        }
        ReceiveGuilds(guilds);
    }
    void ReceiveApplied(const std::vector<uint32_t>& numbers)
    {
        auto notice = GuildApplicantGuildListNtf::Create();
        notice->apply_guild_num = static_cast<uint32_t>(numbers.size());
        notice->apply_guild_list = numbers;
        Receive({Frame(*notice)});
    }
    // The text "t", 9 and -4 differ from each other and from zero, so a test can tell which
    // parameter reached the place it checks.
    void ReceiveOperateAck(uint8_t type, uint64_t target, uint32_t result, const std::string& text = "t",
                           uint32_t unsignedParam = 9)
    {
        auto ack = GuildOperateAck::Create();
        ack->operate_info = GUILD_OPERATE::Create();
        ack->operate_info->operate_type = type;
        ack->operate_info->target_guid = target;
        ack->operate_info->string_param = text;
        ack->operate_info->uint_param = unsignedParam;
        ack->operate_info->int_param = -4;
        ack->operate_result = result;
        Receive({Frame(*ack)});
    }

    // A window request on the bus, handled when this returns.
    void Notify(NOTIFY id, std::vector<Boxed> args = {})
    {
        Bus().Send(Id(id), std::move(args));
        Step();
    }

    // The guild requests the server took since the last call, as texts; a team request marks the end.
    std::vector<std::string> Sent()
    {
        // Frames on one connection arrive in the order they were sent, so once this team request
        // shows up, the guild requests sent earlier are in as well. A test must not leave a
        // TeamMemberChange request of its own unread, because the loop would stop at that one and
        // leave the marker for the next call.
        Team().OnReqChangeMemberSite(0, UINT64_MAX);
        std::vector<std::string> texts;
        for (;;)
        {
            const size_t before = seen;
            if (!PumpNetwork([&] { return server.Frames().size() > before; }))
            {
                // The function returns a value, so a fatal ASSERT cannot be used here; the failure
                // is recorded and the texts gathered so far are returned.
                ADD_FAILURE() << "the marker request never came";
                return texts;
            }
            const CorvaTest::ClientFrame frame = server.Frames()[seen++];
            if (frame.moduleId == 3 && frame.protocolId == TeamMemberChange::protocolid)
            {
                return texts;
            }
            if (frame.moduleId == 2)
            {
                std::string text = RequestText(frame);
                // An empty text means RequestText has no case for the protocol, and the frame is
                // skipped without a failure. A new guild request needs a case there before tests
                // can see it.
                if (!text.empty())
                {
                    texts.push_back(std::move(text));
                }
            }
        }
    }

    std::vector<Raised> RaisedOf(GM id)
    {
        std::vector<Raised> of;
        for (const Raised& entry : TakeRaised())
        {
            if (entry.id == Id(id))
            {
                of.push_back(entry);
            }
        }
        return of;
    }

    static std::vector<std::string> Names(const CorvaGame::GuildMemberList& members)
    {
        std::vector<std::string> names;
        for (const auto& member : members)
        {
            names.push_back(member->player_name);
        }
        return names;
    }
    static std::vector<std::string> MapNames()
    {
        std::vector<std::string> names;
        // Follows the map's own iteration order, so a test can check that order apart from the
        // sorted or filtered lists given to Names.
        for (const auto& [id, member] : Guild().m_MemberListInfo)
        {
            names.push_back(member->player_name);
        }
        return names;
    }
    static std::vector<std::string> Names(const std::vector<FactionDataManager::BriefPtr>& guilds)
    {
        std::vector<std::string> names;
        for (const auto& guild : guilds)
        {
            names.push_back(guild->name);
        }
        return names;
    }

private:
    static std::string Ids(const std::vector<uint64_t>& ids)
    {
        std::string text;
        for (uint64_t id : ids)
        {
            // The comma is added only once there is text, so {1, 2, 3} gives "1,2,3" and an empty
            // list gives an empty string.
            text += (text.empty() ? "" : ",") + std::to_string(id);
        }
        return text;
    }
    static std::string RequestText(const CorvaTest::ClientFrame& frame)
    {
        CorvaFramework::WireReader reader(frame.body);
        switch (frame.protocolId)
        {
        case GuildReq::protocolid:
            return "guild";
        case GuildListReq::protocolid:
            return "list";
        case GuildMemberListReq::protocolid:
        {
            const auto r = GuildMemberListReq::FromStream(reader);
            // The announced count is printed beside the ids, so a mismatch between them shows.
            // With no ids the text is "members 0 " and keeps its trailing space, which an expected
            // string must include.
            return "members " + std::to_string(r->query_num) + " " + Ids(r->query_list);
        }
        case GuildApplicantListReq::protocolid:
        {
            const auto r = GuildApplicantListReq::FromStream(reader);
            return "applicants " + std::to_string(r->query_num) + " " + Ids(r->query_list);
        }
        case GuildCreateReq::protocolid:
        {
            const auto r = GuildCreateReq::FromStream(reader);
            return "create " + r->create_name + " " + r->declaration + " " + std::to_string(r->use_gold) +
                   " " + std::to_string(r->use_ingot);
        }
        case GuildJoinReq::protocolid:
        {
            const auto r = GuildJoinReq::FromStream(reader);
            return "join " + std::to_string(r->guild_guid) + " " + std::to_string(r->guild_id) + " " +
                   std::to_string(r->member_guid);
        }
        case GuildOneKeyJoinReq::protocolid:
            return "onekey";
        case GuildInviteAck::protocolid:
        {
            const auto r = GuildInviteAck::FromStream(reader);
            return "invite " + std::to_string(r->inviter_guid) + " " + std::to_string(r->result);
        }
        case GuildOperateReq::protocolid:
        {
            const auto r = GuildOperateReq::FromStream(reader);
            const auto& o = *r->operate_info;
            // Type 3, target 7, text "x", 1 and 0 read as "operate 3 7 x 1 0". An empty text
            // leaves two spaces in a row.
            return "operate " + std::to_string(o.operate_type) + " " + std::to_string(o.target_guid) + " " +
                   o.string_param + " " + std::to_string(o.uint_param) + " " + std::to_string(o.int_param);
        }
        default:
            return "";
        }
    }
};

} // namespace GuildTest
