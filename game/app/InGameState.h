#pragma once
// The state of playing on the game server. Entering it destroys the login window, listens for the way
// back to the server list, arms the network manager's watchdog as if a keep-alive return had just come
// and marks the net module in game; leaving it closes the game's windows, clears the feature managers,
// tells the server the game ends and clears the mark. SelectRole in game leads back to the state itself,
// so it changes nothing. The way back stays heard after the state is left: a later notice still goes
// back to the server list from whichever state is current.

#include <functional>

#include "framework/message/BaseMessage.h"
#include "game/app/GameStateBase.h"

namespace CorvaGame
{

// The network manager's part, installed by the network layer.
struct InGameStateHooks
{
    std::function<void()> OnKeepAliveRet;
    std::function<void()> SendExitGame;
    // RoleManager.DeleteAllRole(false): every role of the scene goes, the own role included.
    std::function<void()> DeleteAllRoles;
    // GameSceneManager.UnLoadScene: the shown map unloads and no load follows.
    std::function<void()> UnloadScene;

    // Class-wide; reset with the class-wide state.
    static InGameStateHooks& Current();
};

class InGameState : public RecordingGameState
{
public:
    static constexpr const char* LoginWnd = "LoginUI";
    // Closed on the way out, in this order.
    static constexpr const char* GameWnds[] = {"FightUI", "NpcDialogBox", "MainUI"};

    InGameState();
    ~InGameState() override;

protected:
    void OnInitialization() override;
    void OnEnter(GlobalAction lastStateID) override;
    void OnExit() override;

private:
    void OnBackToSelectServer(const CorvaFramework::BaseMessage& msg);
};

} // namespace CorvaGame
