#pragma once
// Shows the role selection window and sends the enter-game request for the role the window script
// named; after the server's acceptance keeps the server and role in the user archive for the next
// quick login. Main thread.

#include "framework/message/BaseMessage.h"
#include "game/app/GameStateBase.h"
#include "game/app/GameStateRequests.h"

namespace CorvaGame
{

class SelectRoleState : public GameStateBase, public IEnterGameSuccessState
{
public:
    static constexpr const char* SelectRoleWnd = "SelectRole";

    SelectRoleState() = default;
    // Its message handlers go with it.
    ~SelectRoleState() override;

    GlobalAction ID() const override { return GlobalAction::SelectRole; }

    void OnEnterGame(const CorvaFramework::BaseMessage& msg);
    // The enter-game reply with result 0 while this state is current.
    void OnEnterGameSuccess();
    void OnEnterGameSuccess(uint64_t /*roleguid*/) override { OnEnterGameSuccess(); }
    void OnSavePlayerInfo();
    void OnBackToSelectServer(const CorvaFramework::BaseMessage& msg);
    void OnBackToCreatRole(const CorvaFramework::BaseMessage& msg);

protected:
    void OnInitialization() override;
    void OnEnter(GlobalAction lastStateID) override;
    // Only the enter-game notice is dropped; the two ways back stay registered.
    void OnExit() override;
};

} // namespace CorvaGame
