#pragma once
// The functions of "LD" over the battlefield and rank managers that the binding cannot take as the
// managers give them: the battle report kept by value becomes a record of its own, and the rank kind
// arrives as its enumeration. Everything else of these managers is bound directly. Main thread only.

#include <cstdint>
#include <memory>

#include "game/activity/PVPDataManager.h"
#include "protocol/messages/rank.h"

namespace CorvaGame
{

class PvpRankScriptAPI
{
public:
    // The brief report last received: the manager's own, which each brief notice rewrites.
    static std::shared_ptr<const PVPBattleBriefReport> GetPVPBattleBriefReport();
    static void SendRankListReq(NetworkProtocol::Logic_define::rank_list_type rankType, int32_t param);
};

} // namespace CorvaGame
