/*
 * Runs the server choice as a chain of callbacks. OnEnter starts the server list fetch, its result
 * goes through OnServerListResult to OnExcute, and OnExcute either hands over to the agency list
 * or registers the handlers and opens the window. SelectEnd then runs the update and moves on to
 * LoadConfig. The fetch, the update and the file list routine can finish after the state is gone,
 * so each holds a weak reference to m_Alive and tests it before going on.
 */
#include "game/app/SelectServerState.h"

#include <filesystem>
#include <fstream>
#include <optional>

#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/DebugMode.h"
#include "framework/kernel/FSMSystem.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/kernel/ProfilerModule.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "game/app/FeatureSupport.h"
#include "game/app/GameDataManager.h"
#include "game/app/GameStateHooks.h"
#include "game/app/Managers.h"
#include "game/app/UserArchiveHooks.h"
#include "platform/engine/Application.h"
#include "platform/runtime/NumberText.h"
#include "tables/launcher.h"
#include "tables/members/OEMServerList.h"

namespace CorvaGame
{

using CorvaFramework::BaseMessage;
using CorvaFramework::CDebug;

namespace
{
using FeatureSupport::Bus;

// Gives none for text that does not parse, so that the caller keeps the level it has instead of
// taking 0 for an answer.
std::optional<int32_t> ParseLogLevel(const std::string& text)
{
    int32_t value = 0;
    if (!Platform::Runtime::TryParse(text, value))
    {
        return std::nullopt;
    }
    return value;
}
} // namespace

// Exit takes away just the debug handler, so the other three can still be registered here. Without
// a bus there is nothing to remove.
SelectServerState::~SelectServerState()
{
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        bus->UnRegister(NOTIFY::OpenDebugMode, {this, &SelectServerState::OpenDebugMode});
        bus->UnRegister(NOTIFY::SelectServerEnd, {this, &SelectServerState::SelectEnd});
        bus->UnRegister(NOTIFY::ReturnSelectAgency, {this, &SelectServerState::OnReturnSelectAgency});
        bus->UnRegister(GM::SelectServer, {this, &SelectServerState::SelectServer});
    }
}

void SelectServerState::OnInitialization()
{
    for (GameState key :
         {GameState::InGame, GameState::Login, GameState::SelectServer, GameState::SelectLoginType,
          GameState::QuickLogin, GameState::GetRoleList, GameState::ExitClient, GameState::SelectAgency,
          GameState::LoadConfig, GameState::SdkLogin})
    {
        AddTransition(key, ActionOf(key));
    }
}

void SelectServerState::OnEnter(GlobalAction /*lastStateID*/)
{
    CDebug::Log("SelectServerState OnEnter");
    // The weak reference expires with the state, and the lambda must test it before it touches
    // this, which would dangle by then. Capturing the shared pointer instead would keep the count
    // up, and the test would pass even after the state's end.
    const std::weak_ptr<int> alive = m_Alive;
    CorvaFramework::AppServices::UpdateManager().StartOEMServerList(
        [this, alive](bool result)
        {
            if (alive.lock())
            {
                OnServerListResult(result);
            }
        });
}

void SelectServerState::OnServerListResult(bool result)
{
    CDebug::Log("OEM 下载返回：{0}", result);
    // A failed fetch skips the log level and still goes on to OnExcute, so the visit does not stop
    // here.
    if (result)
    {
        OEMServerListDataPool::Row oem = OEMServerListDataPool::Instance().Oem();
        if (!oem)
        {
            CDebug::Log("无法重新获得OEM...");
        }
        else if (!CorvaFramework::DebugMode::IsOn())
        {
            // Reached with debug mode off; debug mode leaves the level as it is. A missing or
            // unparsable entry changes nothing, while the text "2" sets the level whose number is
            // 2.
            if (const std::string* level = oem->Value(OEMServerList::BaseKey::config_loglevel))
            {
                if (const std::optional<int32_t> number = ParseLogLevel(*level))
                {
                    CDebug::Log("OEM重新设置日志等级：{0}", *number);
                    CDebug::LogLv = static_cast<CorvaFramework::LogLevel>(*number);
                }
            }
        }
    }
    OnExcute();
}

bool SelectServerState::SelectAgency()
{
    return BootConfigDataPool::Instance().GetAreaID() == 0;
}

void SelectServerState::OnExcute()
{
    // Area 0 means that no area is named. The test comes before the registrations and the window,
    // so a handover to the agency list adds neither on this visit.
    if (SelectAgency())
    {
        if (FSM() != nullptr)
        {
            FSM()->Transition(GameState::SelectAgency);
        }
        return;
    }
    CDebug::Log("SelectServerState");
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        // These are the same pairs of object and method on each visit. Exit leaves three of them
        // registered, so each is removed before it is added; otherwise a second visit could have
        // one notice handled twice.
        const CorvaFramework::OnMessage debugMode(this, &SelectServerState::OpenDebugMode);
        const CorvaFramework::OnMessage selectEnd(this, &SelectServerState::SelectEnd);
        const CorvaFramework::OnMessage returnAgency(this, &SelectServerState::OnReturnSelectAgency);
        const CorvaFramework::OnMessage selectServer(this, &SelectServerState::SelectServer);
        bus->UnRegister(NOTIFY::OpenDebugMode, debugMode);
        bus->Register(NOTIFY::OpenDebugMode, debugMode);
        bus->UnRegister(NOTIFY::SelectServerEnd, selectEnd);
        bus->Register(NOTIFY::SelectServerEnd, selectEnd);
        bus->UnRegister(NOTIFY::ReturnSelectAgency, returnAgency);
        bus->Register(NOTIFY::ReturnSelectAgency, returnAgency);
        bus->UnRegister(GM::SelectServer, selectServer);
        bus->Register(GM::SelectServer, selectServer);
    }
    CorvaFramework::ProfilerModule::Instance().MarkUsing();
    GameDataManager::Instance().IsLogicEnterGS = false;
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        bus->Send(NOTIFY::OpenWnd, std::string(SelectServerWnd));
    }
    const GameStateHooks& hooks = GameStateHooks::Current();
    if (hooks.SetConnectServerSuccess)
    {
        hooks.SetConnectServerSuccess(false);
    }
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        // Sent after the registrations above, so this state's own handler is already in place.
        bus->Send(GM::SelectServer);
    }
    if (hooks.DestroyJumpPointBundles)
    {
        hooks.DestroyJumpPointBundles();
    }
    if (CorvaFramework::CoroutineUtility* routines = CorvaFramework::CoroutineUtility::Instance())
    {
        routines->StartRoutine(StartDownloadClientFileList());
    }
}

Platform::Routine SelectServerState::StartDownloadClientFileList()
{
    CDebug::Log("回到选择服务器界面");
    const std::weak_ptr<int> alive = m_Alive;
    // Four frames pass before the download information is saved. The state can be destroyed
    // between frames, so the weak reference is tested after the wait and not before it.
    for (int i = 0; i < 4; ++i)
    {
        co_await Platform::NextFrame{};
    }
    if (!alive.lock())
    {
        co_return;
    }
    CorvaFramework::AppServices::UpdateManager().SaveHasDownloadResourceInfo(true);
}

void SelectServerState::SelectEnd(const BaseMessage& /*msg*/)
{
    CDebug::Log("SelectEnd");
    // The chain runs once per choice: a second choice while it runs is ignored.
    if (m_Updating)
    {
        return;
    }
    // Set before Start, so that a callback run inside Start would still leave the flag false at
    // the end.
    m_Updating = true;
    const std::weak_ptr<int> alive = m_Alive;
    CorvaFramework::AppServices::UpdateManager().Start(
        [this, alive]
        {
            if (!alive.lock())
            {
                return;
            }
            // Cleared before the transition, so that a later visit to this state accepts a choice
            // again.
            m_Updating = false;
            SaveServerInfo();
            if (FSM() != nullptr)
            {
                FSM()->Transition(GameState::LoadConfig);
            }
        });
}

void SelectServerState::SaveServerInfo()
{
    const GameDataManager& data = GameDataManager::Instance();
    if (const auto& save = UserArchiveHooks::Current().SaveLastLoginServer)
    {
        save(data.ServerName, std::to_string(data.GroupID));
    }
}

void SelectServerState::OpenDebugMode(const BaseMessage& /*msg*/)
{
    const std::filesystem::path mark =
        std::filesystem::path(Platform::Engine::Application::PersistentDataPath()) / DebugMarkFile;
    std::error_code error;
    // An existing mark is left alone, since opening the stream would empty it. An error from
    // exists reads as "not there"; the creation is then tried, and its failure is logged.
    if (std::filesystem::exists(mark, error))
    {
        return;
    }
    std::ofstream created(mark, std::ios::binary);
    if (!created)
    {
        CDebug::LogError("SelectServerState: cannot create {0}", mark.string());
    }
}

void SelectServerState::OnLoginSuccessed(uint32_t objID)
{
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        bus->Send(GM::LoginSuccessed);
    }
    // Stored before the transition, so that the role list state can read the user's ID on entry.
    GameDataManager::Instance().LoginUserID = objID;
    if (FSM() != nullptr)
    {
        FSM()->Transition(GameState::GetRoleList);
    }
}

void SelectServerState::OnConnectSuccess()
{
    if (FSM() != nullptr)
    {
        FSM()->Transition(GameState::LoadConfig);
    }
}

// Stands in for the base's exit, so it must clear the running flag itself. The handlers other than
// the debug one stay registered until the destructor, or until the next OnExcute renews them.
void SelectServerState::Exit()
{
    SetIsRunning(false);
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        bus->Send(NOTIFY::CloseWnd, std::string(SelectServerWnd));
        bus->UnRegister(NOTIFY::OpenDebugMode, {this, &SelectServerState::OpenDebugMode});
    }
}

} // namespace CorvaGame
