// The skill layer's registration: the manager in the feature registry, its five notice rows of the
// game server module and the fight end's reset of the in-fight cool-downs.

#include "game/app/LogicDataManager.h"
#include "game/fight/FightSkillHooks.h"
#include "game/growth/SkillDataManager.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/net/ManagerRoutes.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

SkillHooks& SkillHooks::Current()
{
    static SkillHooks hooks;
    return hooks;
}

void RegisterSkillServices()
{
    LogicDataManager::RegisterFeature("SkillDataManager", 11,
                                      []() -> IBaseDataManager& { return SkillDataManager::Instance(); });
    // A fight's round cool-downs end with the fight.
    FightSkillHooks::Current().ResetInFightSkillCd = []
    {
        for (const auto& [id, info] : SkillDataManager::Instance().InFightSkills())
        {
            if (info != nullptr)
            {
                info->bout_cd = 0;
            }
        }
    };
    ManagerRoutes::InstallSkillDataManager<SkillDataManager>();
}

} // namespace CorvaGame
