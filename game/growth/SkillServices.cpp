// The skill layer's registration: the manager in the feature registry, its five notice rows of the
// game server module and the fight end's reset of the in-fight cool-downs.

#include "game/app/LogicDataManager.h"
#include "game/fight/FightSkillHooks.h"
#include "game/growth/SkillDataManager.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

namespace
{

using namespace NetworkProtocol;

template <uint16_t Id, class Message>
void Forward(std::string_view slot, void (SkillDataManager::*operation)(const Message&))
{
    InstallManagerOperation<GameServerRouting, Id>(slot, operation);
}

} // namespace

SkillHooks& SkillHooks::Current()
{
    static SkillHooks hooks;
    return hooks;
}

void RegisterSkillServices()
{
    LogicDataManager::RegisterFeature("SkillDataManager",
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
    Forward<MainSkillUpdateNtf::protocolid>("SkillDataManager.OnRecvMainSkillUpdateNtf",
                                            &SkillDataManager::OnRecvMainSkillUpdateNtf);
    Forward<SkillUpdateNtf::protocolid>("SkillDataManager.OnRecv_SkillUpdateNtf",
                                        &SkillDataManager::OnRecv_SkillUpdateNtf);
    Forward<TalentSkillUpdateNtf::protocolid>("SkillDataManager.OnRecvTalentSkillNtf",
                                              &SkillDataManager::OnRecvTalentSkillNtf);
    Forward<PracticeSkillNtf::protocolid>("SkillDataManager.OnRecvPracticeSkillNtf",
                                          &SkillDataManager::OnRecvPracticeSkillNtf);
    Forward<GuildSkillNtf::protocolid>("SkillDataManager.OnRecvGuildSkillNtf",
                                       &SkillDataManager::OnRecvGuildSkillNtf);
}

} // namespace CorvaGame
