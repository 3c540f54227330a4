/*
 * Sends the role-list request on entry and then waits: OnRoleList, called with the reply, decides
 * where the flow goes. It turns the counted records into briefs, and a role to resume takes
 * precedence over listed ones. The outcome is stored in GameDataManager before a key is fired, so
 * the next state can find it there.
 */
#include "game/app/GetRoleListState.h"

#include <vector>

#include "game/app/GameDataManager.h"
#include "game/app/GameStateSupport.h"
#include "protocol/messages/ClientDBMessages.h"

namespace CorvaGame
{

void GetRoleListState::OnInitialization()
{
    for (GameState key : {GameState::CreateRole, GameState::SelectRole, GameState::SelectServer,
                          GameState::SdkLogin, GameState::ExitClient, GameState::InGame})
    {
        AddTransition(key, ActionOf(key));
    }
}

void GetRoleListState::OnEnter(GlobalAction /*lastStateID*/)
{
    GameStateSupport::SendGetRoleListReq();
}

void GetRoleListState::OnRoleList(uint8_t rolenum, uint64_t last_role, const RoleListReply::Records& rolelist)
{
    GameDataManager& data = GameDataManager::Instance();
    // Cleared first, so the resume and create-role paths leave no list from an earlier reply
    // behind.
    data.RoleBriefInfos.reset();
    std::vector<GameDataManager::RoleBrief> listed;
    GameDataManager::RoleBrief resume;
    const size_t count = RoleListReply::CountedRecords(rolenum, rolelist);
    for (size_t i = 0; i < count; ++i)
    {
        if (!rolelist[i])
        {
            continue;
        }
        GameDataManager::RoleBrief brief = GameDataManager::GetRole_Brief_Info(*rolelist[i]);
        if (RoleListReply::IsListed(brief->status))
        {
            listed.push_back(brief);
        }
        else if (brief->status == 5)
        {
            // The loop runs on, so with several such roles the last one is entered.
            resume = brief;
        }
    }
    if (resume)
    {
        // The enter-game reply moves the machine on.
        data.CurrentEnterPlayer = resume->name;
        data.LastSelectRole = resume->guid;
        data.SetCurrentBriefInfo(resume);
        GameStateSupport::RequestEnterGame(resume->guid);
        return;
    }
    if (listed.empty())
    {
        // Zero replaces the id of an earlier choice, since this account has no role to preselect.
        data.LastSelectRole = 0;
        GameStateSupport::Fire(*this, GameState::CreateRole);
        return;
    }
    RoleListReply::SortByDeleteTime(listed);
    data.RoleBriefInfos = std::move(listed);
    data.LastSelectRole = last_role;
    GameStateSupport::Fire(*this, GameState::SelectRole);
}

} // namespace CorvaGame
