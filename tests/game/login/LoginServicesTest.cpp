// What the login layer installs when the game layer registers: its three states in the game state
// machine and its handlers in the network manager's place of the generated dispatcher.

#include <typeinfo>

#include "game/GameServices.h"
#include "game/app/GlobalFSM.h"
#include "game/login/ClientDBImpl.h"
#include "game/login/LoginState.h"
#include "game/login/MobileLoginState.h"
#include "game/login/SelectLoginState.h"
#include "game/net/NetManager.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;

class LoginServicesTest : public CorvaTest::EngineTest
{
};

TEST_F(LoginServicesTest, TheGameLayerRegistrationSuppliesTheLoginStatesAndHandlers)
{
    {
        GlobalFSM bare;
        bare.Initialization();
        EXPECT_NE(bare.GetState<RecordingGameState>(GlobalAction::Login), nullptr);
    }
    RegisterGameServices();
    GlobalFSM fsm;
    fsm.Initialization();
    EXPECT_NE(fsm.GetState<LoginState>(GlobalAction::Login), nullptr);
    EXPECT_NE(fsm.GetState<SelectLoginState>(GlobalAction::SelectLoginType), nullptr);
    EXPECT_NE(fsm.GetState<MobileLoginState>(GlobalAction::MobileLogin), nullptr);
    ASSERT_TRUE(NetManagerHooks::Current().MakeClientDB);
    const std::unique_ptr<ClientDB> handlers = NetManagerHooks::Current().MakeClientDB();
    EXPECT_NE(dynamic_cast<ClientDBImpl*>(handlers.get()), nullptr);
}

} // namespace
