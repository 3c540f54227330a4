// What the game shell installs for the lower layers, and the update manager's default.

#include <memory>
#include <string>
#include <vector>

#include "framework/gui/controls/GUISliderHooks.h"
#include "framework/kernel/AppServices.h"
#include "framework/loading/LoadingServices.h"
#include "framework/net/NetHooks.h"
#include "framework/resource/UpdateResourceQueries.h"
#include "game/app/Client.h"
#include "game/app/GameStateHooks.h"
#include "game/app/UserArchiveHooks.h"
#include "game/fight/BattleManager.h"
#include "game/GameServices.h"
#include "game/app/GlobalImpl.h"
#include "game/app/LauncherMaskBack.h"
#include "game/app/LogicDataManager.h"
#include "game/app/Managers.h"
#include "game/net/MessageTransferManager.h"
#include "game/net/NetManager.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/game/app/PendingServerList.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using CorvaFramework::AppServices;

class GameServicesTest : public CorvaTest::EngineTest
{
};

using CorvaTest::PendingServerList;

// Without an update layer nothing is to update, and every call is recorded in order.
TEST_F(GameServicesTest, DefaultUpdateManagerRecordsAndAnswersNothingToUpdate)
{
    auto& update = AppServices::UpdateManager();
    bool listed = false;
    int ended = 0;
    update.StartOEMServerList([&](bool ok) { listed = ok; });
    update.Start([&] { ++ended; });
    EXPECT_FALSE(update.HasDBUpdate());
    EXPECT_FALSE(update.IsUnupdateResourceHas("a.unity3d"));
    EXPECT_FALSE(update.ConfirmUnupdateResource("a.unity3d"));
    update.RemoveUnupdateResource("a.unity3d");
    update.SaveHasDownloadResourceInfo(true);
    EXPECT_TRUE(listed);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(
        AppServices::UpdateCalls(),
        (std::vector<std::string>{"StartOEMServerList", "Start", "HasDBUpdate",
                                  "IsUnupdateResourceHas a.unity3d", "ConfirmUnupdateResource a.unity3d",
                                  "RemoveUnupdateResource a.unity3d", "SaveHasDownloadResourceInfo True"}));
}

TEST_F(GameServicesTest, LowerLayersReachTheGameShell)
{
    RegisterGameServices();
    // The bundles' on-demand queries go to the update manager.
    CorvaFramework::IUpdateResourceQueries::Current().IsUnupdateResourceHas("b.unity3d");
    EXPECT_EQ(AppServices::UpdateCalls(), std::vector<std::string>{"IsUnupdateResourceHas b.unity3d"});

    // The client service, the in-game query and the network's way back to the server list all reach
    // the one client kernel and its machine.
    EXPECT_FALSE(CorvaFramework::LoadingServices::Current().IsInGame());
    AppServices::Install(
        std::shared_ptr<CorvaFramework::IUpdateManager>(std::make_shared<PendingServerList>()));
    Client& client = Client::Instance();
    client.OnInitialization();
    EXPECT_NE(Managers::LogicData(), nullptr);
    // The network manager and the message transfer fill their slots; the network manager registers
    // the module handlers, and the receive thread's check takes the keep-alive return.
    EXPECT_NE(Managers::Net(), nullptr);
    EXPECT_NE(Managers::MessageTransfer(), nullptr);
    EXPECT_EQ(Managers::MessageTransfer(),
              Managers::Get<MessageTransferManager>(ManagerType::MessageTransferManager));
    EXPECT_EQ(Managers::BattleMgr(), &CorvaGame::BattleManager::Instance()) << "the battle manager, not its slot";
    EXPECT_NE(GlobalImpl::Registered(), nullptr);
    ASSERT_TRUE(CorvaFramework::NetHooks::Current().RecvFrameCheck);
    EXPECT_TRUE(CorvaFramework::NetHooks::Current().RecvFrameCheck(3, 154));
    // The role states' enter-game request and their archive writes reach the managers.
    EXPECT_TRUE(GameStateHooks::Current().RequestEnterGame);
    EXPECT_TRUE(UserArchiveHooks::Current().SetArchiver);
    client.FSM().EnterCurrent(GlobalAction::None);
    client.FSM().Transition(GameState::GetRoleList);
    client.FSM().Transition(GameState::InGame);
    EXPECT_TRUE(CorvaFramework::LoadingServices::Current().IsInGame());
    EXPECT_TRUE(AppServices::Client().IsInGame());
    EXPECT_FALSE(CorvaFramework::GUISliderHooks::Current().IsInSelectServer());
    CorvaFramework::NetHooks::Current().GoToSelectServer();
    EXPECT_EQ(client.FSM().CurrentStateID(), GlobalAction::SelectServer);
    EXPECT_TRUE(CorvaFramework::GUISliderHooks::Current().IsInSelectServer());
    AppServices::Client().ExitClient();
    EXPECT_EQ(client.FSM().CurrentStateID(), GlobalAction::ExitClient);

    // The launcher opens the mask once and runs the preload (no scripts: it ends at once).
    AppServices::Launcher().OpenMaskBack("tip");
    AppServices::Launcher().OpenMaskBack("other");
    EXPECT_TRUE(LauncherMaskBack::Instance().IsWork());
    EXPECT_EQ(LauncherMaskBack::Instance().Text(), "tip");
    bool preloaded = false;
    AppServices::Launcher().PreLoad([&] { preloaded = true; });
    EXPECT_TRUE(preloaded);
}

// Each feature folder's registration names its manager's start place; together they give the registry
// its fixed order of 25.
TEST_F(GameServicesTest, TheFeatureFoldersPlacesGiveTheRegistrysFixedOrder)
{
    RegisterGameServices();
    EXPECT_EQ(LogicDataManager::FeatureOrder(),
              (std::vector<std::string>{
                  "QuestDataManager",     "ItemDataManager",     "FightDataManager",    "PetDataManager",
                  "TeamDataManager",      "GuardDataManager",    "RoleNameManager",     "FunctionOpenDataManager",
                  "ShopDataManager",      "ChatDataManager",     "SkillDataManager",    "FactionDataManager",
                  "EnhanceDataManager",   "MailDataManager",     "ActivityDataManager", "CommerceDataManager",
                  "MarryDataManager",     "MallDataManager",     "StallDataManager",    "ExamDataManager",
                  "SystemSettingManager", "LadderDataManager",   "FriendDataManager",   "TradeP2PDataManager",
                  "PaymentDataManager"}));
}

} // namespace
