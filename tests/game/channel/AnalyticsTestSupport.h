#pragma once
// The analytics tests' world: an engine on a manual wall clock (so time stamps are exact), the client
// with its real user archive, and the SDK stand-ins' call log cleared.

#include <string>
#include <vector>

#include "game/app/Client.h"
#include "game/app/GameDataManager.h"
#include "game/app/Managers.h"
#include "game/archive/ArchiveServices.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/UserArchiver.h"
#include "platform/sdk/SdkCallLog.h"
#include "platform/sdk/ShareSdk.h"
#include "tables/engine/TableRegistry.h"
#include "tables/launcher.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

namespace CorvaTest
{

inline EngineHarnessOptions AnalyticsClock()
{
    EngineHarnessOptions options;
    options.start = {2025, 3, 4, 5, 6, 7, 0};
    return options;
}

class AnalyticsTest : public EngineTest
{
protected:
    static constexpr const char* kStamp = "20250304050607";

    AnalyticsTest() : EngineTest(AnalyticsClock()) {}

    void SetUp() override
    {
        CorvaTables::RegisterTables();
        BootConfigDataPool::Instance().Clear();
        BootConfigDataPool::Instance().GetBoot(0, true);
        ClientVersionDataPool::Instance().Clear();
        CorvaGame::RegisterArchiveServices();
        CorvaGame::Client::Instance().OnInitialization();
        ASSERT_NE(CorvaGame::Managers::Archiver(), nullptr);
        user = CorvaGame::Managers::Archiver()->Get<CorvaGame::UserArchiver>();
        ASSERT_NE(user, nullptr);
        CorvaGame::GameDataManager& data = CorvaGame::GameDataManager::Instance();
        data.ServerName = "East";
        data.LoginUserID = 4321;
        data.SetAreaID(3);
        Platform::Sdk::SdkCallLog::Clear();
        Platform::Sdk::ShareSdk::Reset();
    }

    void TearDown() override
    {
        Platform::Sdk::SdkCallLog::Clear();
        Platform::Sdk::ShareSdk::Reset();
        ClientVersionDataPool::Instance().Clear();
        BootConfigDataPool::Instance().Clear(); // the entry made above carries the area set above
        if (CorvaGame::Client::Exists())
        {
            CorvaGame::Client::Instance().Release();
        }
        EngineTest::TearDown();
    }

    // Selects `account` in the user archive; an empty text leaves none selected.
    void SaveAccount(const std::string& account)
    {
        using Boxed = CorvaGame::UserArchiver::Boxed;
        if (!account.empty())
        {
            user->SetData("account", Boxed(account));
            user->SetData("current", Boxed(account));
        }
        else
        {
            user->SetData("current", Boxed());
        }
    }

    // The calls recorded since the last look.
    static std::vector<std::string> Calls()
    {
        std::vector<std::string> lines = Platform::Sdk::SdkCallLog::Lines();
        Platform::Sdk::SdkCallLog::Clear();
        return lines;
    }

    CorvaGame::UserArchiver* user = nullptr;
};

} // namespace CorvaTest
