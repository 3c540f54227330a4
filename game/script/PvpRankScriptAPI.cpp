/*
 * Hands scripts the battle manager's own shared brief report, and passes rank list requests to the
 * rank manager with the rank kind cast to a byte.
 */
#include "game/script/PvpRankScriptAPI.h"

#include "game/activity/RankDataManager.h"

namespace CorvaGame
{

std::shared_ptr<const PVPBattleBriefReport> PvpRankScriptAPI::GetPVPBattleBriefReport()
{
    return PVPDataManager::Instance().SharedPVPBattleBriefReport();
}

void PvpRankScriptAPI::SendRankListReq(NetworkProtocol::Logic_define::rank_list_type rankType, int32_t param)
{
    RankDataManager::Instance().SendRankListReq(static_cast<uint8_t>(rankType), param);
}

} // namespace CorvaGame
