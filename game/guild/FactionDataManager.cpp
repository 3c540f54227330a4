#include "game/guild/FactionDataManager.h"

namespace CorvaGame
{

void FactionDataManager::Initialization()
{
    BaseDataManager::Initialization();
}

void FactionDataManager::Clear() {}

std::shared_ptr<const Guild_Info> FactionDataManager::GetSelfGuildInfo() const
{
    return nullptr;
}

} // namespace CorvaGame
