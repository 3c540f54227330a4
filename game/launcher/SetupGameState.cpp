/*
 * Brings up the framework, then the client, then the operator's server list, and finally starts
 * the game. Each stage starts the next only when its own creation has been awaited, so the client
 * can rely on a created framework. The routines and the result callback are static and use no
 * state object. A failed list download ends in a message and the application quits.
 */
#include "game/launcher/SetupGameState.h"

#include <string>

#include "framework/app/GameApp.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/gui/BaseSystemMessageBox.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/Framework.h"
#include "framework/kernel/ProfilerModule.h"
#include "framework/log/CDebug.h"
#include "game/app/Client.h"
#include "game/app/LauncherProgress.h"
#include "platform/engine/Application.h"
#include "platform/runtime/NumberText.h"
#include "tables/members/OEMServerList.h"

namespace CorvaGame
{

namespace
{

using CorvaFramework::CDebug;

void MarkUsing()
{
    CorvaFramework::ProfilerModule::Instance().MarkUsing();
}

void StartOnHost(Platform::Routine routine)
{
    // With no host present the routine is dropped without a message.
    if (CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance())
    {
        host->StartRoutine(std::move(routine));
    }
}

// A whole 32-bit decimal number, or none.
std::optional<int32_t> ParseInt32(const std::string& text)
{
    int32_t value = 0;
    if (!Platform::Runtime::TryParse(text, value))
    {
        return std::nullopt;
    }
    return value;
}

} // namespace

void SetupGameState::OnEnter(LauncherAction /*lastStateID*/)
{
    CDebug::Log("SetupGameState");
    MarkUsing();
    // Entry only starts the work and returns; the routines carry it on over later frames.
    StartOnHost(SetupFramework());
}

Platform::Routine SetupGameState::SetupFramework()
{
    // Creation goes on whatever the initialisation answers.
    (void)CorvaFramework::Framework::Instance().OnInitialization();
    co_await CorvaFramework::Framework::Instance().OnCreate();
    LauncherProgress::Report(LauncherProgress::FrameworkCreated);
    MarkUsing();
    StartOnHost(SetupGame());
}

Platform::Routine SetupGameState::SetupGame()
{
    (void)Client::Instance().OnInitialization();
    co_await Client::Instance().OnCreate();
    LauncherProgress::Report(LauncherProgress::ClientCreated);
    MarkUsing();
    CorvaFramework::AppServices::UpdateManager().StartOEMServerList(&SetupGameState::OnOEMResult);
}

void SetupGameState::OnOEMResult(bool succeeded)
{
    // The answer to the message is ignored: either button quits, and StartUpGame is not reached.
    if (!succeeded)
    {
        CorvaFramework::BaseSystemMessageBox::Instance().Display(
            "所有OEM均下载失败，无法进入游戏，请重试！", [](bool) { Platform::Engine::Application::Quit(); });
        return;
    }
    const auto oem = OEMServerListDataPool::Instance().Oem();
    // A missing entry is only logged; the game still starts below, with the log level unchanged.
    if (!oem)
    {
        CDebug::Log("无法获得OEM, 无法执行更新流程...");
    }
    // Without an entry a release run has no level to apply and starts as a debug run does.
    if (oem && !CorvaFramework::GameApp::IsDebugMode())
    {
        // A debug run keeps the level set at launcher set-up. In a release run a value such as "2"
        // replaces OnlyError, while an absent or non-numeric one leaves it.
        const auto found = oem->NormalValues.find(OEMServerList::BaseKey::config_loglevel);
        if (found != oem->NormalValues.end())
        {
            if (const std::optional<int32_t> level = ParseInt32(found->second))
            {
                CDebug::Log("OEM设置日志等级：" + std::to_string(*level));
                CDebug::LogLv = static_cast<CorvaFramework::LogLevel>(*level);
            }
        }
    }
    CorvaFramework::GameApp::Instance().StartUpGame();
}

} // namespace CorvaGame
