#pragma once
// Shows the role creation window (the window script sends the creation request); a created role is
// reported to the channel SDK and the role list is asked for again. Main thread.

#include <cstdint>

#include "framework/message/BaseMessage.h"
#include "game/app/GameDataManager.h"
#include "game/app/GameStateBase.h"
#include "game/app/RoleListReply.h"

namespace CorvaGame
{

class CreateRoleState : public GameStateBase
{
public:
    static constexpr const char* CreateRoleWnd = "CreateRole";

    CreateRoleState() = default;
    // Its message handler goes with it.
    ~CreateRoleState() override;

    GlobalAction ID() const override { return GlobalAction::CreateRole; }

    // Back to role selection: asks for the role list, whose reply arrives at OnRefreshRoleList.
    void OnBack(const CorvaFramework::BaseMessage& msg);
    // The role-list reply with result 0 while this state is current.
    void OnRefreshRoleList(uint8_t rolenum, uint64_t last_role, const RoleListReply::Records& rolelist);
    // The role creation reply with result 0 while this state is current.
    void OnCreateRoleSuccess(const GameDataManager::RoleBrief& briefInfo);
    void OnCreateRole();
    void OnGetRoleList() {}

protected:
    void OnInitialization() override;
    void OnEnter(GlobalAction lastStateID) override;
    // The way back stays registered.
    void OnExit() override {}
};

} // namespace CorvaGame
