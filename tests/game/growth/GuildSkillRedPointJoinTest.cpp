// The guild-skill red point as the game's registration joins the skill manager to the guild manager:
// the own guild's academy and the own member record's contribution arrive from the loopback game
// server through the guild manager's handlers, the guild skills through the skill manager's.

#include <cstdint>
#include <memory>

#include "game/GameServices.h"
#include "game/chat/ChatHooks.h"
#include "game/growth/SkillDataManager.h"
#include "game/guild/FactionDataManager.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/world.h"
#include "tests/game/growth/SkillTestSupport.h"
#include "tests/game/guild/GuildTestSupport.h"
#include "tests/game/role/RoleServerTestSupport.h"

namespace SkillTest
{
namespace
{

using namespace NetworkProtocol;
using CorvaGame::FactionDataManager;
using NetManagerSupport::Body;

constexpr uint64_t SelfId = 4294967301;
constexpr uint16_t GuildSkill = 71;
constexpr int32_t GuildId = 8;

class GuildSkillRedPointJoinTest : public CorvaTest::RoleServerFixture
{
protected:
    void RegisterManagers() override { CorvaGame::RegisterGameServices(); }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoleServerFixture::SetUp());
        self = OpenMapWithSelf(SelfId);
        ASSERT_NE(self, nullptr);
        Skills().Initialization();
        // Gold 1 and 10 times, contribution 1 and 10 times; the academy of level 2 teaches up to 10.
        auto config = std::make_shared<global>();
        config->Id = 1;
        config->FactionSkillGold1 = 100;
        config->FactionSkillGold10 = 1000;
        config->FactionSkillFC1 = 10;
        config->FactionSkillFC10 = 50;
        globalDataPool::Instance().Add(1, config);
        auto academy = std::make_shared<faction_building>();
        academy->Id = 40;
        academy->Type = 4;
        academy->Level = 2;
        academy->SkillLevel = 10;
        faction_buildingDataPool::Instance().Add(40, academy);
        self->Attribute()->Set(role_attr_ext::role_bind_gold, 5000);
        Step();
    }
    void TearDown() override
    {
        globalDataPool::Instance().Clear();
        faction_buildingDataPool::Instance().Clear();
        // The registration fills these class-wide hooks, which no harness reset puts back.
        CorvaGame::SkillHooks::Current() = {};
        CorvaGame::ChatHooks::Current() = {};
        RoleServerFixture::TearDown();
    }

    static SkillDataManager& Skills() { return SkillDataManager::Instance(); }
    static FactionDataManager& Guild() { return FactionDataManager::Instance(); }

    void GuildArrives(uint32_t academyLevel)
    {
        auto ack = GuildAck::Create();
        ack->guild_info = GUILD_INFO::Create();
        ack->guild_info->guid = 800;
        ack->guild_info->name = "龙门";
        ack->guild_info->academy_level = academyLevel;
        ASSERT_TRUE(server.SendFrame(2, GuildAck::protocolid, Body(*ack)));
        ASSERT_TRUE(PumpNetwork(
            [academyLevel] {
                return Guild().GetSelfGuildInfo() &&
                       Guild().GetSelfGuildInfo()->academy_level == academyLevel;
            }));
    }
    void OwnMemberArrives(uint32_t contribution)
    {
        auto member = GuildTest::WireMember({SelfId, "Me"});
        member->surplus_contrb = contribution;
        auto ack = GuildMemberListAck::Create();
        ack->member_num = 1;
        ack->member_list.push_back(std::move(member));
        ASSERT_TRUE(server.SendFrame(2, GuildMemberListAck::protocolid, Body(*ack)));
        ASSERT_TRUE(PumpNetwork(
            [contribution] {
                return Guild().m_selfMemberInfo && Guild().m_selfMemberInfo->surplus_contrb == contribution;
            }));
    }
    // The guild skill of level 3 as the game server reports it; its red point is worked out on arrival.
    void GuildSkillArrives()
    {
        auto notice = GuildSkillNtf::Create();
        notice->skill_num = 1;
        notice->guild_skills = Entries<GUILD_SKILL_INFO>({{GuildSkill, 3}});
        ASSERT_TRUE(server.SendFrame(3, GuildSkillNtf::protocolid, Body(*notice)));
        ASSERT_TRUE(PumpNetwork([] { return Skills().GetFactionSkillById(GuildSkill) != nullptr; }));
    }
    // The stored state of the guild skill after the scripts' refresh of every red point.
    static int32_t RefreshedState()
    {
        Skills().RefreshIsShowRedPoint_All();
        return State();
    }
    static int32_t State()
    {
        const int32_t* state = Skills().FactionSkillStates().Find(GuildSkill);
        return state != nullptr ? *state : -1;
    }

    CorvaGame::Role* self = nullptr;
};

TEST_F(GuildSkillRedPointJoinTest, ItLightsOnceTheOwnGuildAndMemberRecordsHaveArrived)
{
    self->Attribute()->Set(role_attr::role_has_guild_id, GuildId);
    ASSERT_NO_FATAL_FAILURE(GuildSkillArrives());
    EXPECT_EQ(State(), 0) << "no guild record, no member record";

    ASSERT_NO_FATAL_FAILURE(OwnMemberArrives(60));
    EXPECT_EQ(RefreshedState(), 0) << "no academy without the guild record";
    // 258 is no building level; cut to a byte it would pass for the level-2 academy.
    ASSERT_NO_FATAL_FAILURE(GuildArrives(258));
    EXPECT_EQ(RefreshedState(), 0);

    ASSERT_NO_FATAL_FAILURE(GuildArrives(2));
    EXPECT_EQ(RefreshedState(), 2) << "gold and contribution ten times over";
    EXPECT_TRUE(Skills().GetIsShowRedPoint(3));
    ASSERT_NO_FATAL_FAILURE(OwnMemberArrives(20));
    EXPECT_EQ(RefreshedState(), 1) << "contribution for one learning only";
    ASSERT_NO_FATAL_FAILURE(OwnMemberArrives(9));
    EXPECT_EQ(RefreshedState(), 0);
    EXPECT_FALSE(Skills().GetIsShowRedPoint(3));
}

TEST_F(GuildSkillRedPointJoinTest, TheSkillNoticeAfterTheRecordsLightsItAndLeavingTheGuildPutsItOut)
{
    self->Attribute()->Set(role_attr::role_has_guild_id, GuildId);
    ASSERT_NO_FATAL_FAILURE(GuildArrives(2));
    ASSERT_NO_FATAL_FAILURE(OwnMemberArrives(20));
    ASSERT_NO_FATAL_FAILURE(GuildSkillArrives());
    EXPECT_EQ(State(), 1);
    EXPECT_TRUE(Skills().GetIsShowRedPoint(3));

    self->Attribute()->Set(role_attr::role_has_guild_id, 0);
    EXPECT_EQ(RefreshedState(), 0);
    EXPECT_FALSE(Skills().GetIsShowRedPoint(3));
}

} // namespace
} // namespace SkillTest
