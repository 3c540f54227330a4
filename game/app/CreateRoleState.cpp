/*
 * Opens the role creation window on entry and turns later events into a role-list request or a
 * transition. A back notice asks the server for the list, and the reply is stored in
 * GameDataManager before the move to role selection. A successful creation is announced and then
 * leads to GetRoleList.
 */
#include "game/app/CreateRoleState.h"

#include <string>

#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/net/NetworkUtility.h"
#include "game/app/GameStateHooks.h"
#include "game/app/GameStateSupport.h"

namespace CorvaGame
{

using CorvaFramework::BaseMessage;
using CorvaFramework::CDebug;
using CorvaFramework::OnMessage;

CreateRoleState::~CreateRoleState()
{
    GameStateSupport::StopListening(NOTIFY::CreateRoleToSelectRole,
                                    OnMessage(this, &CreateRoleState::OnBack));
}

void CreateRoleState::OnInitialization()
{
    // Each key leads to the action of the same name; a GameState left out of this list gets no
    // transition here.
    for (GameState key : {GameState::GetRoleList, GameState::SelectRole, GameState::CreateRole,
                          GameState::SelectServer, GameState::ExitClient})
    {
        AddTransition(key, ActionOf(key));
    }
}

void CreateRoleState::OnEnter(GlobalAction /*lastStateID*/)
{
    CDebug::Test("CreateRole");
    GameStateSupport::OpenWnd(CreateRoleWnd);
    GameStateSupport::Listen(NOTIFY::CreateRoleToSelectRole, OnMessage(this, &CreateRoleState::OnBack));
}

void CreateRoleState::OnBack(const BaseMessage& /*msg*/)
{
    GameStateSupport::SendGetRoleListReq();
}

void CreateRoleState::OnRefreshRoleList(uint8_t rolenum, uint64_t last_role,
                                        const RoleListReply::Records& rolelist)
{
    GameDataManager& data = GameDataManager::Instance();
    // Dropping the array and installing a new one leaves scripts that hold the old one unaffected.
    // With no roles listed the array stays absent and the last selected role is 0.
    data.RoleBriefInfos.reset();
    std::vector<GameDataManager::RoleBrief> listed = RoleListReply::Listed(rolenum, rolelist);
    if (listed.empty())
    {
        data.LastSelectRole = 0;
    }
    else
    {
        data.RoleBriefInfos = std::move(listed);
        data.LastSelectRole = last_role;
    }
    GameStateSupport::Fire(*this, GameState::SelectRole);
}

void CreateRoleState::OnCreateRoleSuccess(const GameDataManager::RoleBrief& briefInfo)
{
    // Only the channel report needs the summary: without it an error is logged, and the message
    // and the transition below still happen.
    if (!briefInfo)
    {
        static CorvaFramework::ReceivedValueLine s_noSummary;
        s_noSummary.Error("CreateRoleState: a created role without its summary");
    }
    else if (const auto& report = GameStateHooks::Current().UpdateRoleInfo_CreateRole)
    {
        report(*briefInfo, "0", std::to_string(CorvaFramework::NetworkUtility::GetTickCount()));
    }
    GameStateSupport::SendGM(GM::CreateRoleSucessed);
    GameStateSupport::Fire(*this, GameState::GetRoleList);
}

void CreateRoleState::OnCreateRole()
{
    GameStateSupport::Fire(*this, GameState::GetRoleList);
}

} // namespace CorvaGame
