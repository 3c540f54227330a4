// The game's registration of the voice module and what the module reads of the game through it.

#include "game/chat/RecordServices.h"

#include <gtest/gtest.h>

#include "framework/base/ClassState.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/record/IRecordServices.h"
#include "game/app/GameDataManager.h"
#include "tests/fixtures/EngineHarness.h"

namespace
{

// Registers the game's record services, makes the module from its factory name and then reads the
// game's state through the interface that is current afterwards. The factory entry and that
// interface are shared by the whole process, so TearDown takes both back before the engine fixture
// goes down.
class RecordServicesTest : public CorvaTest::EngineTest
{
protected:
    void TearDown() override
    {
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.RecordModule");
        CorvaFramework::IRecordServices::Install(nullptr);
        CorvaFramework::ClassState::ResetAll();
        EngineTest::TearDown();
    }
};

TEST_F(RecordServicesTest, TheModuleIsMadeByItsNameAndReadsTheAreaAndNoRoleBeforeTheGame)
{
    CorvaGame::RegisterRecordServices();
    const auto module = CorvaFramework::FrameworkFactory::CreateModule("CorvaFramework.RecordModule");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->Type(), CorvaFramework::ModuleType::RecordModule);

    CorvaFramework::IRecordServices* game = CorvaFramework::IRecordServices::Current();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->NickName(), "");
    EXPECT_EQ(game->RoleGuid(), 0u);
    // Set after the interface was fetched, so the 9 shows that the area is read at the call and
    // not kept from registration.
    CorvaGame::GameDataManager::Instance().SetAreaID(9);
    EXPECT_EQ(game->AreaId(), 9u);
}

} // namespace
