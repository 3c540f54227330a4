/*
 * Handles the notices that objects have come into or left the player's sight. Players and NPCs
 * become roles in the role manager, which are then filled from the notice; items are passed to the
 * scene manager and never become roles here. After a role has taken in its notice, the other
 * parties are told through hooks, messages and script calls, so they can already look the role up.
 * Managers, message bus and hooks may each be absent, and the step that needs them is then
 * skipped. The NPCs' idle action settings are read from the configuration on demand and kept in
 * the role manager.
 */
#include "game/role/RoleSight.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/lua/LuaModule.h"
#include "framework/message/GameMessageIds.h"
#include "framework/text/LogText.h"
#include "game/app/FeatureSupport.h"
#include "game/app/GameDataManager.h"
#include "game/app/Managers.h"
#include "game/role/core/FightState.h"
#include "game/role/core/RoleAnimation.h"
#include "game/role/core/RoleCustomNotices.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleNeighbours.h"
#include "game/role/base/ShareObjectUtility.h"
#include "game/world/GameSceneManager.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/settings_game.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

namespace
{

using FeatureSupport::Bus;

// The own player's notices to the scripts: the window messages and the script's own function.
void TellScriptsSelfAppeared(const NetworkProtocol::PlayerAppearNtf& protocol)
{
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        // The message carries role_id as decimal text, while the script function below gets the
        // boxed player_guid; the two are not interchangeable.
        bus->Send(GM::SelfAppear, std::to_string(protocol.role_id));
    }
    if (CorvaFramework::LuaModule* script = CorvaFramework::Modules::Script())
    {
        const CorvaFramework::LuaModule::Args args{Platform::Runtime::Boxed(protocol.player_guid)};
        script->CallFunction("OnPlayerAppear", &args);
    }
    // The bus is fetched again because the script call in between can run any code; the earlier
    // pointer is not relied on.
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        bus->Send(GM::NormalBuffUpdata);
    }
}

// GUID 0 names nothing everywhere else in the client (no own role yet, no followed role, no pet shown): a
// role kept under it would answer those lookups, so a notice names no role by it. The own player's notice
// is the exception while the own role does not exist: 0 is then the own GUID and makes the own role.
bool AcceptedGuid(uint64_t guid, const char* notice)
{
    if (guid == 0)
    {
        static CorvaFramework::ReceivedValueLine s_noObject;
        s_noObject.Error("{0}: GUID {1} names no object; dropped", notice, guid);
        return false;
    }
    return true;
}

// A missing row and an empty value look the same to the caller, which takes both as not
// configured.
std::string ConfigValue(const char* key)
{
    const auto row = GameGlobalConfigDataPool::Instance().Get(key);
    if (row == nullptr)
    {
        return {};
    }
    return row->Value;
}

// Throws on text that is not a number, so that one catch in ReadNpcAutoAnimation covers both ends
// of the range and the action.
int32_t IntOf(const std::string& text)
{
    int32_t value = 0;
    if (!Platform::Runtime::TryParse(text, value))
    {
        throw std::invalid_argument(text);
    }
    return value;
}

// The NPCs' idle action, read while the range is still unset.
void ReadNpcAutoAnimation(RoleManager& roles)
{
    try
    {
        const std::string range = ConfigValue("NPCAutoAnimationTimeRange");
        if (!range.empty())
        {
            const size_t comma = range.find(',');
            // Exactly one comma is accepted. "5,10" gives the range 5 to 10, while "5" or
            // "5,10,15" leaves the range as it was without an error.
            if (comma != std::string::npos && range.find(',', comma + 1) == std::string::npos)
            {
                const int32_t from = IntOf(range.substr(0, comma));
                const int32_t to = IntOf(range.substr(comma + 1));
                // Stored only after both numbers have parsed, so a bad second number cannot leave
                // half a range. The exception also skips the action below.
                roles.m_NPCAutoAnimationRangeTime = {static_cast<float>(from), static_cast<float>(to)};
            }
        }
        const std::string action = ConfigValue("NPCAutoAnimationID");
        if (!action.empty())
        {
            roles.m_NPCAutoAnimationID = IntOf(action);
        }
    }
    catch (const std::invalid_argument&)
    {
        CDebug::LogError("NPC自由播放动作配置出错！");
    }
}

} // namespace

void RoleSight::OnRecv_PlayerAppearNtf(NetworkProtocol::PlayerAppearNtf& protocol)
{
    RoleManager* roles = Managers::Role();
    if (roles == nullptr)
    {
        return;
    }
    const uint64_t lastEnterRole = GameDataManager::Instance().LastEnterRole;
    // The second test lets a notice for the last entered role reach the creation branch even if
    // IsSelf does not recognise its GUID.
    const bool own =
        ShareObjectUtility::IsSelf(protocol.player_guid) || protocol.player_guid == lastEnterRole;
    // The GUID a role is made or found under.
    if (!AcceptedGuid(own && roles->Self() == nullptr ? lastEnterRole : protocol.player_guid,
                      "PlayerAppearNtf"))
    {
        // While no own role exists, the GUID tested is lastEnterRole, since that is the one
        // CreateSelf is given; otherwise it is the notice's own.
        return;
    }
    Role* role = nullptr;
    if (own)
    {
        role = roles->Self();
        if (role != nullptr)
        {
            if (GameSceneManager* scene = Managers::Scene())
            {
                // An own role that already exists is kept, and the scene is told the new position;
                // a newly created one takes the other branch without this call.
                scene->OnPlayerSelfAppear(protocol.dst_x, protocol.dst_y);
            }
        }
        else
        {
            role = roles->CreateSelf(eRoleType::Player, lastEnterRole);
        }
        if (CorvaFramework::MessageModule* bus = Bus())
        {
            bus->Send(NOTIFY::QueryGuildInfo);
        }
        // The container sizes are the own player's whether or not its role could be made.
        if (const auto& items = RoleCustomHooks::Current().OnSelfPlayerAppearNtf)
        {
            items(protocol);
        }
    }
    else
    {
        role = roles->GetOrCreateRole(eRoleType::Player, protocol.player_guid);
    }
    // Creation can fail for the own player and for others. Nothing below can work without a role,
    // so the notice ends here, after the own player's guild query and item hook have run.
    if (role == nullptr)
    {
        static CorvaFramework::ReceivedValueLine s_noRole;
        s_noRole.Error("Role creation failure= {0} , {1} , {2}", CorvaFramework::LogSafeText(protocol.name),
                       protocol.dst_x, protocol.dst_y);
        return;
    }
    // The buffs go in first, so OnAppear runs with the notice's buffs already in the role data.
    role->Data()->RefillBuffs(protocol);
    role->OnAppear(protocol);
    // This test is narrower than own and is made after the role exists: a match on lastEnterRole
    // alone neither tells the scripts nor refreshes the fight state.
    if (ShareObjectUtility::IsSelf(protocol.player_guid))
    {
        TellScriptsSelfAppeared(protocol);
        FightState::RefreshFightState(protocol.fight_flag != 0);
    }
    // The team and the system settings first, then the role manager's watchers.
    if (const auto& appeared = RoleNeighbours::Current().OnPlayerAppear)
    {
        appeared(protocol.player_guid);
    }
    roles->OnRecv_PlayerAppearNtf(protocol.player_guid);
}

void RoleSight::OnRecv_ItemAppearNtf(NetworkProtocol::ItemAppearNtf& protocol)
{
    if (GameSceneManager* scene = Managers::Scene())
    {
        scene->OnRecv_ItemAppearNtf(protocol);
    }
}

void RoleSight::OnRecv_NPCAppearNtf(NetworkProtocol::NPCAppearNtf& protocol)
{
    RoleManager* roles = Managers::Role();
    if (roles == nullptr || !AcceptedGuid(protocol.npc_guid, "NPCAppearNtf"))
    {
        return;
    }
    Role* role = roles->GetOrCreateRole(eRoleType::Npc, protocol.npc_guid);
    if (role == nullptr)
    {
        return;
    }
    role->OnAppear(protocol);
    // A reference, not a copy: what ReadNpcAutoAnimation stores in the manager shows up in range
    // for the test further down.
    const auto& range = roles->m_NPCAutoAnimationRangeTime;
    // Two zeros mean the range is not set yet. Once a range such as 5 to 10 is stored, later NPCs
    // skip the reading; if it stays unset, the next NPC tries again.
    if (range[0] == 0.0f && range[1] == 0.0f)
    {
        ReadNpcAutoAnimation(*roles);
    }
    // One end other than zero is enough, so a range of 0 to 10 counts as set. An action of -1
    // means none, and the NPC then gets no idle action.
    if ((range[0] != 0.0f || range[1] != 0.0f) && roles->m_NPCAutoAnimationID != -1)
    {
        if (RoleAnimation* animation = role->Animation())
        {
            animation->PlayRoleAutoAction(static_cast<eRoleMovement>(roles->m_NPCAutoAnimationID), range);
        }
    }
    if (const auto& questMark = RoleCustomHooks::Current().OnInitNpcState)
    {
        questMark(protocol.npc_guid, protocol.template_id);
    }
}

void RoleSight::OnRecv_ObjDisappearNtf(NetworkProtocol::ObjDisappearNtf& protocol)
{
    const uint64_t guid = protocol.obj_guid;
    if (RoleManager* roles = Managers::Role())
    {
        // The own role is kept even when the server reports its GUID gone; it is removed by the
        // role clean-up instead. An unknown GUID is passed over.
        if (roles->HasRole(guid) && guid != roles->SelfID())
        {
            roles->DeleteRole(guid);
        }
    }
    // The pet and item tests do not depend on whether a role was deleted above: they go by the
    // GUID alone, so the hook or the scene still hears of objects that never had a role.
    if (ShareObjectUtility::IsPet(guid))
    {
        if (const auto& pet = RoleCustomHooks::Current().OnRecv_PetDisappearNtf)
        {
            pet(guid);
        }
    }
    if (ShareObjectUtility::IsItem(guid))
    {
        if (GameSceneManager* scene = Managers::Scene())
        {
            scene->OnRecv_SceneItemDisappearNtf(protocol);
        }
    }
}

} // namespace CorvaGame
