/*
 * Connects the fight session and the battle manager to the layers that must not call them
 * directly: the role layer, the resource hooks, the message routes and the dispatch guard.
 * RegisterFightServices does all the installing, and the rest are the functions it installs, plus
 * the accessor for the battle manager. The handlers hold no state of their own; they fetch the
 * singletons or the own role when called, so they act on whatever the fight holds at that moment.
 */
#include "game/fight/FightServices.h"

#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/DispatchGuard.h"
#include "game/app/Client.h"
#include "game/app/LogicDataManager.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/fight/BattleManager.h"
#include "game/fight/FightDataManager.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/net/ManagerRoutes.h"
#include "game/role/core/FeatureSupport.h"
#include "game/role/core/FightState.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/base/RoleOutbox.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

// Null until the client exists and its battle manager slot is filled. The client is tested first,
// so the slot is not asked for without one. Callers get the singleton itself, not the slot.
BattleManager* Managers::BattleMgr()
{
    return Client::Exists() && Get<BattleManagerSlot>(ManagerType::BattleManager) != nullptr
               ? &BattleManager::Instance()
               : nullptr;
}

// ---- the fighters the role layer reaches ---------------------------------------------------------------
namespace
{

// Reverse lookup by scanning, because the fighter table is keyed by fighter id and not by guid.
// The first match wins; none is returned when no fighter carries the guid, as when the table is
// empty.
std::optional<uint16_t> FighterIdOf(uint64_t guid)
{
    for (const auto& [fighterId, record] : FightDataManager::Instance().FightersData())
    {
        if (record != nullptr && record->guid == guid)
        {
            return record->fighter_id;
        }
    }
    return std::nullopt;
}

// Gives the role layer its way to fighter ids and to the two effect caches. Caching again for the
// same guid replaces the earlier table.
void InstallFighterHandlers()
{
    FightState::SetFighterHandlers(
        {.FighterIdOf = &FighterIdOf,
         .CachePetEffect = [](uint64_t guid, const FightState::FighterEffects& table)
         { BattleManager::Instance().PetEffectCache[guid] = table; },
         .CacheGuardQualityEffect = [](uint64_t guid, const FightState::FighterEffects& table)
         { BattleManager::Instance().GuardQualityEffectCache[guid] = table; }});
}

} // namespace
// ---- end of the fighters -------------------------------------------------------------------------------

using CorvaFramework::CDebug;
namespace
{

using namespace NetworkProtocol;

// Passes the answer to the bus as two values whose order listeners depend on: the target's guid as
// decimal text, then whether attacking is allowed. Only a result of 1 gives true.
void OnQuickFightPVPAck(QuickFightPVPAck& ack)
{
    RoleOutbox::ToBus(GM::WhetherCanAttackNtf,
                      std::vector<CorvaFramework::Boxed>{CorvaFramework::Boxed(std::to_string(ack.target_guid)),
                                                         CorvaFramework::Boxed(ack.result == 1)});
}

// Copies the server's auto-fight settings into the own role's data. They are not kept anywhere
// here, so a notice that arrives before that role has data is dropped. The two flags count as set
// only at exactly 1.
void OnAutoFightConfigNtf(AutoFightConfigNtf& notice)
{
    CDebug::Test("[{0}] OnAutoFightConfigNtf skill_set_result = {1} IsAuto_switch = %d", std::string("玩家名字"),
                 static_cast<int>(notice.skill_set_result));
    Role* self = FeatureSupport::Self();
    RoleData* data = self != nullptr ? self->Data() : nullptr;
    if (data == nullptr)
    {
        return;
    }
    data->SetAutoFightData_Switch(notice.auto_switch == 1);
    data->SetAutoFightData_SkillID(notice.skill_id);
    data->SetAutoFightData_PetSkillID(notice.pet_skill_id);
    data->SetAutoFightData_RemainCount(notice.remain_count);
    data->SetAutoFightData_RemainCountTime(notice.remain_count_time);
    data->SetAutoFightData_SkillSetResult(notice.skill_set_result == 1);
}

} // namespace

// Installs every hook and route of the fight feature; until it has run, the role layer has no
// fighter handlers from here.
void RegisterFightServices()
{
    ManagerFactory::Register<BattleManagerSlot>("CorvaGame.BattleManager");
    LogicDataManager::RegisterFeature("FightDataManager", 3,
                                      []() -> IBaseDataManager& { return FightDataManager::Instance(); });
    FightState::SetRefreshHandler([](bool inFight) { FightDataManager::Instance().RefreshFightState(inFight); });
    InstallFighterHandlers();
    // What the fight view of a role reads of the session and the battle manager.
    FightState::SetSessionValues({
        [] { return FightDataManager::Instance().IsPerforming; },
        [] { return BattleManager::Instance().PlayerSelfId; },
        [] { return FightDataManager::Instance().FightType; },
        [] { return FightDataManager::Instance().IsWorldBossFight(); },
        [] { return FightDataManager::Instance().BossFighterID(); },
    });
    // Adapts the hook's signature to the battle manager's: the list goes on by pointer and is
    // filled in place, and the role id is narrowed to 16 bits.
    ClientResourceHooks::Current().GetRoleAllEffectIds = [](std::vector<int>& list, int job, int roleId, int weapon)
    { BattleManager::GetRoleAllEffectIds(&list, job, static_cast<uint16_t>(roleId), weapon); };
    ManagerRoutes::InstallFightDataManager<FightDataManager>();
    // A bout whose script frame is dropped still ends: the server waits on its round end.
    CorvaFramework::DispatchGuard::SetMalformedObserver(
        [](uint16_t moudleid, uint16_t protocolid)
        {
            // The observer is told the ids of a malformed message, so both module and protocol
            // must match the bout script's before the bout is ended. Any other malformed message
            // leaves the bout playing.
            if (moudleid == FightDataNtf::moudleid && protocolid == FightDataNtf::protocolid)
            {
                FightDataManager::Instance().OnBoutScriptDropped();
            }
        });
    GameServerRouting::Install<QuickFightPVPAck::protocolid>("fight", &OnQuickFightPVPAck);
    GameServerRouting::Install<AutoFightConfigNtf::protocolid>("fight", &OnAutoFightConfigNtf);
}

} // namespace CorvaGame
