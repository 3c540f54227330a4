// The guild's registration: the manager in the feature registry and the server clock offset.

#include "game/guild/GuildServices.h"

#include "game/app/LogicDataManager.h"
#include "game/guild/FactionDataManager.h"
#include "game/net/GameServerHooks.h"

namespace CorvaGame
{

void RegisterGuildServices()
{
    LogicDataManager::RegisterFeature("FactionDataManager",
                                      []() -> IBaseDataManager& { return FactionDataManager::Instance(); });
    GameServerHooks::Current().SetServerTimeOffset = [](int32_t offset)
    { FactionDataManager::Instance().m_timeInternal = offset; };
}

} // namespace CorvaGame
