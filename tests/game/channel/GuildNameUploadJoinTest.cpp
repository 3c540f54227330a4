// The guild's name in what the channel plugins hand their SDKs, as the game's registration joins the
// channel SDK manager to the guild manager: the build's channel row names the aggregation plugin, the
// own role enters from the loopback game server, and the own guild's record arrives through the guild
// manager's handler.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/GameServices.h"
#include "game/app/GameDataManager.h"
#include "game/app/GameStateHooks.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/ChannelDataArchiver.h"
#include "game/archive/UserArchiver.h"
#include "game/channel/SDKPluginsManager.h"
#include "game/channel/SmallSevenSDKPlugin.h"
#include "game/chat/ChatHooks.h"
#include "game/growth/SkillDataManager.h"
#include "game/guild/FactionDataManager.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "platform/sdk/AggregatorSdk.h"
#include "platform/sdk/SdkCallLog.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/launcher.h"
#include "tests/game/role/RoleServerTestSupport.h"

#include <gtest/gtest.h>

namespace CorvaTest
{
namespace
{

using namespace CorvaGame;
using NetManagerSupport::Body;
using Platform::Sdk::AggregatorSdk;
using role_attr = Logic_define::role_attr;

constexpr uint64_t SelfId = 4294967301;
constexpr int32_t GuildId = 8;

class GuildNameUploadJoinTest : public RoleServerFixture
{
protected:
    void RegisterManagers() override
    {
        CorvaGame::RegisterGameServices();
        // The build's channel: row 3 names the aggregation plugin. Other suites leave boot rows behind,
        // and the first one counts.
        BootConfigDataPool::Instance().Clear();
        ChannelConfigDataPool::Instance().Clear();
        auto boot = std::make_shared<BootConfig>();
        boot->Boot.push_back(std::make_shared<BootData>());
        boot->Boot.back()->Channel = "3";
        BootConfigDataPool::Instance().Add(boot);
        auto row = std::make_shared<ChannelConfig>();
        row->Index = 3;
        row->ChannelID = "1001";
        row->Param = "CorvaGame.AggregatorSDKPlugin";
        ChannelConfigDataPool::Instance().Add(row);
    }
    void SetUp() override
    {
        AggregatorSdk::Reset();
        ASSERT_NO_FATAL_FAILURE(RoleServerFixture::SetUp());
        ASSERT_NE(Managers::ChannelSDK(), nullptr);
        GameStateHooks::Current().ConfirmSDKPlatform();
        ASSERT_NE(Managers::ChannelSDK()->CurrentChannelPlugin(), nullptr);

        auto brief = std::make_shared<Role_Brief_Info>();
        brief->guid = SelfId;
        brief->name = "Hero";
        brief->level = 29;
        brief->sn = 12;
        GameDataManager::Instance().SetCurrentBriefInfo(brief);
        auto enter = NetworkProtocol::EnterGSAck::Create();
        enter->roleguid = SelfId;
        ASSERT_TRUE(server.SendFrame(3, NetworkProtocol::EnterGSAck::protocolid, Body(*enter)));
        ASSERT_TRUE(PumpNetwork([] { return Roles().Self() != nullptr; }));
        ASSERT_TRUE(Managers::ChannelSDK()->EnterGameRoleInfo().has_value());
        self = Roles().Self();
        self->Data()->SetNickName("Hero");
        Step();
        Platform::Sdk::SdkCallLog::Clear();
    }
    void TearDown() override
    {
        AggregatorSdk::Reset();
        Platform::Sdk::SdkCallLog::Clear();
        GameDataManager::Instance().SetCurrentBriefInfo(nullptr);
        RoleServerFixture::TearDown();
        BootConfigDataPool::Instance().Clear();
        ChannelConfigDataPool::Instance().Clear();
        // The registration fills these class-wide hooks, which no harness reset puts back.
        ChatHooks::Current() = {};
        SkillHooks::Current() = {};
    }

    void GuildArrives(const std::string& name)
    {
        auto ack = NetworkProtocol::GuildAck::Create();
        ack->guild_info = NetworkProtocol::GUILD_INFO::Create();
        ack->guild_info->name = name;
        ASSERT_TRUE(server.SendFrame(2, NetworkProtocol::GuildAck::protocolid, Body(*ack)));
        ASSERT_TRUE(PumpNetwork(
            [&name]
            {
                const auto guild = FactionDataManager::Instance().GetSelfGuildInfo();
                return guild && guild->name == name;
            }));
    }
    void Set(role_attr att, int32_t value)
    {
        self->Attribute()->Set(att, value);
        Step();
    }
    // The guild's name of the level-up upload the next level makes, or what reached the SDK instead.
    std::string LevelUpPartyName()
    {
        Platform::Sdk::SdkCallLog::Clear();
        Set(role_attr::role_level, self->Attribute()->Get(role_attr::role_level) + 1);
        const std::vector<std::string> calls = Platform::Sdk::SdkCallLog::Lines();
        const auto role = AggregatorSdk::LastRole();
        if (calls.size() != 1 || !calls[0].starts_with("AggregatorSdk.UpdateRole(") || !role)
        {
            return "calls: " + testing::PrintToString(calls);
        }
        return role->partyName;
    }
    // The guild's name of the role record of a payment through the aggregation plugin, and of the
    // record the second channel's plugin would send.
    std::pair<std::string, std::string> PaymentPartyNames()
    {
        Platform::Sdk::SdkCallLog::Clear();
        Managers::ChannelSDK()->RequestPay("g1", "元宝", 6, 1, "x");
        const std::vector<std::string> calls = Platform::Sdk::SdkCallLog::Lines();
        const auto role = AggregatorSdk::LastRole();
        const bool paid = calls.size() == 1 && calls[0].starts_with("AggregatorSdk.Pay(") && role;
        return {paid ? role->partyName : std::string("no payment"),
                SmallSevenHost::Defaults().PayRole().partyName};
    }
    // The channel login a payment needs, as the plugin and the login screen store it.
    static void StoreChannelLogin()
    {
        ArchiverManager& archives = *Managers::Archiver();
        archives.Get<ChannelDataArchiver>()->SetData(ChannelDataArchiver::ProviderIdKey,
                                                     ChannelDataArchiver::Boxed(std::string("P7")));
        UserArchiver& user = *archives.Get<UserArchiver>();
        user.SetData("account", UserArchiver::Boxed(std::string("u42")));
        user.SetData("current", UserArchiver::Boxed(std::string("u42")));
    }

    Role* self = nullptr;
};

TEST_F(GuildNameUploadJoinTest, ALevelUpUploadCarriesTheCurrentGuildsName)
{
    Set(role_attr::role_level, 30); // the first level goes to the enter-game record
    Set(role_attr::role_has_guild_id, GuildId);
    EXPECT_EQ(LevelUpPartyName(), "无") << "in a guild whose record has not arrived";

    ASSERT_NO_FATAL_FAILURE(GuildArrives("龙门"));
    EXPECT_EQ(LevelUpPartyName(), "龙门");
    // The enter-game record keeps the first name it was told; the upload reads the record of now.
    ASSERT_NO_FATAL_FAILURE(GuildArrives("凤凰"));
    EXPECT_EQ(LevelUpPartyName(), "凤凰");

    Set(role_attr::role_has_guild_id, 0);
    EXPECT_EQ(LevelUpPartyName(), "无") << "left the guild";
}

TEST_F(GuildNameUploadJoinTest, APaymentsRoleRecordCarriesTheGuildsNameOnlyInAGuild)
{
    StoreChannelLogin();
    ASSERT_NO_FATAL_FAILURE(GuildArrives("龙门"));
    EXPECT_EQ(PaymentPartyNames(), (std::pair<std::string, std::string>{"无", "无"}))
        << "the role belongs to no guild";

    Set(role_attr::role_has_guild_id, GuildId);
    EXPECT_EQ(PaymentPartyNames(), (std::pair<std::string, std::string>{"龙门", "龙门"}));
}

} // namespace
} // namespace CorvaTest
