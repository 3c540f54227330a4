#include "game/script/ActivitiesScriptAPI.h"

#include "game/shop/CommerceDataManager.h"

namespace CorvaGame::ActivitiesScriptAPI
{

std::vector<uint16_t> GetShowExchangeItems(uint16_t mainType, uint16_t subtype,
                                           const std::optional<std::string>& searchContent)
{
    const CommerceDataManager::GoodListPtr goods =
        CommerceDataManager::Instance().GetShowExchangeItems(mainType, subtype, searchContent);
    return goods ? *goods : std::vector<uint16_t>{};
}

} // namespace CorvaGame::ActivitiesScriptAPI
