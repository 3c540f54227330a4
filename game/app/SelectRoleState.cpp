/*
 * Turns the window script's notices into requests and transitions. OnEnter registers the handlers
 * and then opens the window. An enter-game notice leads through OnEnterGame to a request with the
 * role's GUID, and the accepted reply comes back through OnEnterGameSuccess, which archives the
 * choice and then announces it. The role passes between these steps as the name in
 * GameDataManager's CurrentEnterPlayer, so request and archiving each look it up.
 */
#include "game/app/SelectRoleState.h"

#include <string>

#include "framework/kernel/FSMSystem.h"
#include "framework/kernel/MessageModule.h"
#include "framework/log/CDebug.h"
#include "game/app/FeatureSupport.h"
#include "game/app/GameDataManager.h"
#include "game/app/GameStateHooks.h"
#include "game/app/GameStateSupport.h"
#include "game/app/UserArchiveHooks.h"

namespace CorvaGame
{

using CorvaFramework::BaseMessage;
using CorvaFramework::CDebug;
using CorvaFramework::OnMessage;

// OnExit drops just the enter-game handler, so the two ways back can still be registered here.
// They must go before the object does, since each handler is bound to this.
SelectRoleState::~SelectRoleState()
{
    GameStateSupport::StopListening(NOTIFY::EnterGame, OnMessage(this, &SelectRoleState::OnEnterGame));
    GameStateSupport::StopListening(NOTIFY::BackToSelectServer,
                                    OnMessage(this, &SelectRoleState::OnBackToSelectServer));
    GameStateSupport::StopListening(NOTIFY::BackToCreatRole,
                                    OnMessage(this, &SelectRoleState::OnBackToCreatRole));
}

void SelectRoleState::OnInitialization()
{
    for (GameState key : {GameState::CreateRole, GameState::SelectRole, GameState::SelectServer,
                          GameState::Login, GameState::InGame, GameState::ExitClient})
    {
        AddTransition(key, ActionOf(key));
    }
}

void SelectRoleState::OnEnter(GlobalAction /*lastStateID*/)
{
    // Registered before the window opens, so that a notice sent while it opens already finds its
    // handler.
    GameStateSupport::Listen(NOTIFY::EnterGame, OnMessage(this, &SelectRoleState::OnEnterGame));
    GameStateSupport::Listen(NOTIFY::BackToSelectServer,
                             OnMessage(this, &SelectRoleState::OnBackToSelectServer));
    GameStateSupport::Listen(NOTIFY::BackToCreatRole, OnMessage(this, &SelectRoleState::OnBackToCreatRole));
    GameStateSupport::OpenWnd(SelectRoleWnd);
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        bus->Send(NOTIFY::ScriptRefresh, std::string("Loading"), std::string("2,100,100,"));
    }
}

void SelectRoleState::OnExit()
{
    GameStateSupport::StopListening(NOTIFY::EnterGame, OnMessage(this, &SelectRoleState::OnEnterGame));
}

void SelectRoleState::OnEnterGame(const BaseMessage& /*msg*/)
{
    GameDataManager& data = GameDataManager::Instance();
    if (data.CurrentEnterPlayer.empty())
    {
        CDebug::Test("No choice of role.");
        return;
    }
    // A name that matches no role gives an empty brief: nothing is stored and no request goes out.
    if (GameDataManager::RoleBrief chosen = data.FindRoleBriefInfoByName(data.CurrentEnterPlayer))
    {
        // The brief is current before the request leaves, so code run by the reply can already
        // read it.
        data.SetCurrentBriefInfo(chosen);
        GameStateSupport::RequestEnterGame(chosen->guid);
    }
}

void SelectRoleState::OnEnterGameSuccess()
{
    // Runs before the notice goes out, so whatever listens for it finds the role texts already
    // set.
    OnSavePlayerInfo();
    CDebug::Test("登陆成功");
    GameStateSupport::SendGM(GM::EnterGameSucessed);
}

void SelectRoleState::OnSavePlayerInfo()
{
    const GameDataManager& data = GameDataManager::Instance();
    if (data.ServerName.empty())
    {
        CDebug::Test("No choice of server.");
        return;
    }
    // The server is kept even when no role is named or no SetArchiver hook is installed; the role
    // texts need both.
    GameStateSupport::SaveServerArchiver();
    const auto& set = UserArchiveHooks::Current().SetArchiver;
    if (data.CurrentEnterPlayer.empty() || !set)
    {
        return;
    }
    if (const GameDataManager::RoleBrief role = data.FindRoleBriefInfoByName(data.CurrentEnterPlayer))
    {
        set("roleName", role->name);
        set("roleSchool", std::to_string(role->job));
        set("roleGuid", std::to_string(role->guid));
    }
}

void SelectRoleState::OnBackToSelectServer(const BaseMessage& /*msg*/)
{
    // The hook is optional and runs before the transition is fired.
    if (const auto& back = GameStateHooks::Current().BackServer)
    {
        back();
    }
    GameStateSupport::Fire(*this, GameState::SelectServer);
}

void SelectRoleState::OnBackToCreatRole(const BaseMessage& /*msg*/)
{
    CDebug::Test("OnBackToCreatRole {0}",
                 CorvaFramework::EnumText<GlobalAction>::Name(FSM() != nullptr ? FSM()->CurrentStateID()
                                                                               : GlobalAction::None));
    GameStateSupport::Fire(*this, GameState::CreateRole);
}

} // namespace CorvaGame
