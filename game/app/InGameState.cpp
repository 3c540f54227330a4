/*
 * Runs the switch into and out of play as two ordered sequences, reaching the network and scene
 * layers through optional hooks. A hook that is not installed is skipped and the rest of the
 * sequence still runs. Entry marks the net module before it raises EnterGame; exit raises ExitGame
 * first, then takes down windows, roles, scene and feature data, and clears the mark last. The
 * back-to-server notice is subscribed on entry and unsubscribed in the destructor, so both places
 * must name the same object and method.
 */
#include "game/app/InGameState.h"

#include "framework/base/ClassStatic.h"
#include "framework/gui/GUIScript.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetModule.h"
#include "game/app/FeatureSupport.h"
#include "game/app/GameStateHooks.h"
#include "game/app/GameStateSupport.h"
#include "game/app/Managers.h"

namespace CorvaGame
{

namespace
{

// Does nothing without a net module, so entry and exit need no check of their own.
void SetNetInGame(bool inGame)
{
    if (CorvaFramework::NetModule* net = CorvaFramework::Modules::Net())
    {
        net->SetInGame(inGame);
    }
}

using FeatureSupport::Raise;

} // namespace

InGameStateHooks& InGameStateHooks::Current()
{
    return CorvaFramework::ClassStatic<InGameStateHooks>();
}

InGameState::InGameState()
    : RecordingGameState(GlobalAction::InGame,
                         {GameState::SelectServer, GameState::ExitClient, GameState::GetRoleList,
                          GameState::QuickLogin, GameState::SdkLogin, GameState::SelectLoginType})
{
}

InGameState::~InGameState()
{
    GameStateSupport::StopListening(NOTIFY::BackToSelectServer,
                                    CorvaFramework::OnMessage(this, &InGameState::OnBackToSelectServer));
}

void InGameState::OnInitialization()
{
    // The constructor's list holds keys only; a row that leads to InGame itself is added here with
    // its action spelled out.
    AddTransition(GameState::SelectRole, GlobalAction::InGame);
    RecordingGameState::OnInitialization();
}

void InGameState::OnEnter(GlobalAction lastStateID)
{
    RecordingGameState::OnEnter(lastStateID);
    CorvaFramework::CDebug::Log("EnterGame.");
    if (CorvaFramework::GUIScript::HasWnd(LoginWnd))
    {
        CorvaFramework::GUIScript::DestroyWnd(LoginWnd);
    }
    GameStateSupport::Listen(NOTIFY::BackToSelectServer,
                             CorvaFramework::OnMessage(this, &InGameState::OnBackToSelectServer));
    if (const auto& keepAliveRet = InGameStateHooks::Current().OnKeepAliveRet)
    {
        keepAliveRet();
    }
    SetNetInGame(true);
    Raise(GM::EnterGame);
}

void InGameState::OnExit()
{
    RecordingGameState::OnExit();
    CorvaFramework::CDebug::Log("退出InGameState");
    // Goes out while the windows, roles and feature data are still in place for whoever handles
    // it.
    Raise(GM::ExitGame);
    // The window driver closes them: the GUI layer's own close would only hide the panels.
    for (const char* wnd : GameWnds)
    {
        GameStateSupport::CloseWnd(wnd);
    }
    if (const auto& deleteAllRoles = InGameStateHooks::Current().DeleteAllRoles)
    {
        deleteAllRoles();
    }
    // Before the unload, which forgets the scene's key name.
    if (Client::Exists())
    {
        const auto& sceneKey = ClientResourceHooks::Current().SceneKeyName;
        // Without the hook the clean-up still runs, with an empty key name.
        Client::Instance().CleanResBySceneKeyName(sceneKey ? sceneKey() : std::string());
    }
    if (const auto& unloadScene = InGameStateHooks::Current().UnloadScene)
    {
        unloadScene();
    }
    if (Client::Exists())
    {
        if (LogicDataManager* logicData = Managers::LogicData())
        {
            logicData->Clear();
        }
    }
    // Sent before the mark is cleared, so the net module still counts as in game at this point.
    if (const auto& sendExitGame = InGameStateHooks::Current().SendExitGame)
    {
        sendExitGame();
    }
    SetNetInGame(false);
}

void InGameState::OnBackToSelectServer(const CorvaFramework::BaseMessage& /*msg*/)
{
    // The hook runs before the transition is fired, while the current state has not yet been left.
    if (const auto& back = GameStateHooks::Current().BackServer)
    {
        back();
    }
    GameStateSupport::Fire(*this, GameState::SelectServer);
}

} // namespace CorvaGame
