#include "game/guild/FactionDataManager.h"

#include "game/guild/GuildPinYin.h"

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

std::optional<std::string> FactionDataManager::GetPY_ByChinese(std::string_view str) const
{
    return GuildPinYin::GetPY_ByChinese(str);
}

} // namespace CorvaGame
