// The joins between features, as the client's own registrations and the game client's start fill them:
// every required slot of every join struct, and a factory for every manager slot of the kernel.

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "apps/client/ClientRegistration.h"
#include "apps/client/JoinCheck.h"
#include "framework/base/EnumText.h"
#include "framework/utility/Tile.h"
#include "game/app/Client.h"
#include "game/app/ManagerFactory.h"
#include "game/app/ManagerType.h"
#include "game/chat/ChatHooks.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

namespace
{

using Platform::Engine::LogType;

class ProductionJoinsTest : public CorvaTest::EngineTest
{
protected:
    // What the client does before its first game state: every registration, then the kernel's managers.
    void StartClient()
    {
        CorvaClient::RegisterClientClasses();
        CorvaGame::Client::Instance().OnInitialization();
    }
    void TearDown() override
    {
        if (CorvaGame::Client::Exists())
        {
            CorvaGame::Client::Instance().Release();
        }
        EngineTest::TearDown();
    }
};

TEST_F(ProductionJoinsTest, ProductionJoinsLeaveNoRequiredSlotEmpty)
{
    StartClient();
    EXPECT_EQ(CorvaClient::EmptyJoins(), std::vector<std::string>{});
    EXPECT_EQ(CorvaClient::ReportEmptyJoins(), std::vector<std::string>{});
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "was left empty"), 0u) << harness.Logs().Text();
}

// A join that production forgot: the slot left empty, or left at the default its struct's constructor
// gives unit tests.
struct ForgottenJoin
{
    const char* how;
    const char* slot;
    void (*plant)();
};

const ForgottenJoin kForgottenJoins[] = {
    {"Cleared", "ChatHooks.IsItemInBag", [] { CorvaGame::ChatHooks::Current().IsItemInBag = nullptr; }},
    {"ResetToItsDefault", "TileServices.ChangeLogicPosZ",
     []
     {
         CorvaFramework::TileServices::Current().ChangeLogicPosZ =
             CorvaFramework::TileServices{}.ChangeLogicPosZ;
     }},
};

void PrintTo(const ForgottenJoin& join, std::ostream* out)
{
    *out << join.how << " " << join.slot;
}

class ProductionJoinsForgottenTest : public ProductionJoinsTest,
                                     public ::testing::WithParamInterface<ForgottenJoin>
{
};

TEST_P(ProductionJoinsForgottenTest, AForgottenJoinIsNamedWithItsStructInOneErrorLine)
{
    StartClient();
    GetParam().plant();
    EXPECT_EQ(CorvaClient::ReportEmptyJoins(), std::vector<std::string>{GetParam().slot});
    EXPECT_EQ(
        harness.Logs().Count(LogType::Error, std::string("the join ") + GetParam().slot + " was left empty"),
        1u)
        << harness.Logs().Text();
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "was left empty"), 1u) << harness.Logs().Text();
}

INSTANTIATE_TEST_SUITE_P(Plants, ProductionJoinsForgottenTest, ::testing::ValuesIn(kForgottenJoins),
                         [](const ::testing::TestParamInfo<ForgottenJoin>& info)
                         { return std::string(info.param.how); });

TEST_F(ProductionJoinsTest, ProductionJoinsListEverySlotOnceAndGiveEachFallbackItsReason)
{
    std::vector<std::string> names;
    size_t fallbacks = 0;
    for (const CorvaClient::JoinSlot& slot : CorvaClient::JoinSlots())
    {
        const std::string name = std::string(slot.owner) + "." + slot.name;
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << name;
        names.push_back(name);
        if (slot.fallback != nullptr)
        {
            ++fallbacks;
            EXPECT_GT(std::string(slot.fallback).size(), 10u) << name;
        }
    }
    // The structs of every layer are read: the framework's, the game's.
    EXPECT_NE(std::count(names.begin(), names.end(), "ParticleSceneServices.MapID"), 0);
    EXPECT_NE(std::count(names.begin(), names.end(), "SkillHooks.SelfAcademyLevel"), 0);
    EXPECT_NE(std::count(names.begin(), names.end(), "NetHooks.SystemConnect"), 0); // an aliased slot
    // The crash report's join to the frame routine, and the share pictures' state check.
    EXPECT_NE(std::count(names.begin(), names.end(), "GameAppHooks.UnhandledException"), 0);
    EXPECT_NE(std::count(names.begin(), names.end(), "SDKPluginsHooks.IsClientState"), 0);
    EXPECT_LT(fallbacks, names.size());
}

TEST_F(ProductionJoinsTest, ProductionJoinsGiveEveryManagerSlotItsFactory)
{
    CorvaClient::RegisterClientClasses();
    for (int slot = 0; slot < CorvaGame::ManagerSlotCount; ++slot)
    {
        const std::string name = "CorvaGame." + CorvaFramework::EnumText<CorvaGame::ManagerType>::Name(
                                                    static_cast<CorvaGame::ManagerType>(slot));
        EXPECT_NE(CorvaGame::ManagerFactory::Create(name), nullptr) << name;
    }
    StartClient();
    for (int slot = 0; slot < CorvaGame::ManagerSlotCount; ++slot)
    {
        EXPECT_NE(CorvaGame::Client::Instance().Manager(static_cast<CorvaGame::ManagerType>(slot)), nullptr)
            << slot;
    }
}

} // namespace
