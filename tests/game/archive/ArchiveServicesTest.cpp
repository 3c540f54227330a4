// The archive manager as the game layer installs it: the kernel's slot, the start-up's load and the
// config file manager's local archive.

#include "game/archive/ArchiveServices.h"
#include "framework/kernel/AppServices.h"
#include "game/app/Client.h"
#include "game/app/Managers.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/UserArchiver.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;

class ArchiveServicesTest : public CorvaTest::EngineTest
{
};

TEST_F(ArchiveServicesTest, KernelCreatesTheManagerAndTheStartUpLoadsTheArchive)
{
    {
        ArchiverManager earlier;
        earlier.Initialization();
        earlier.SetData("UserArchiver", "roleName", "Alia");
        earlier.Save();
    }
    RegisterArchiveServices();
    EXPECT_EQ(Managers::Archiver(), nullptr);
    Client::Instance().OnInitialization();
    ArchiverManager* archiver = Managers::Archiver();
    ASSERT_NE(archiver, nullptr);
    EXPECT_TRUE(archiver->IsCreated());
    EXPECT_EQ(archiver->Get<UserArchiver>()->GetRoleName(), "nil");
    CorvaFramework::AppServices::Managers().LoadArchives();
    EXPECT_EQ(archiver->Get<UserArchiver>()->GetRoleName(), "Alia");
}

// The table conversion's digests go into the archive once the manager exists; before, they live in
// memory for the run.
TEST_F(ArchiveServicesTest, ConfigDigestsUseTheLocalArchive)
{
    RegisterArchiveServices();
    LocalConfigArchive config;
    config.SetString("early", "1");
    EXPECT_EQ(config.GetString("early"), "1");

    Client::Instance().OnInitialization();
    config.SetString("configtranshandle_1_items", "d1");
    EXPECT_EQ(Managers::Archiver()->LocalData()->GetString("configtranshandle_1_items"), "d1");
    EXPECT_EQ(config.GetString("configtranshandle_1_items"), "d1");
    EXPECT_EQ(config.GetString("absent"), "");
}

} // namespace
