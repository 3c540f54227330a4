#pragma once
// Asks the server for the account's roles and sorts out the reply: no role leads to role creation,
// roles to role selection, and a role of status 5 is entered at once. It has no window. Main thread.

#include <cstdint>

#include "game/app/GameStateBase.h"
#include "game/app/RoleListReply.h"

namespace CorvaGame
{

class GetRoleListState : public GameStateBase
{
public:
    GlobalAction ID() const override { return GlobalAction::GetRoleList; }

    // The role-list reply with result 0 while this state is current.
    void OnRoleList(uint8_t rolenum, uint64_t last_role, const RoleListReply::Records& rolelist);

protected:
    void OnInitialization() override;
    // Sends the role-list request.
    void OnEnter(GlobalAction lastStateID) override;
    void OnExit() override {}
};

} // namespace CorvaGame
