/*
 * Wraps the commerce manager's list of exchange goods in a read-only view, passing the types and
 * the optional search text on unchanged.
 */
#include "game/script/ActivitiesScriptAPI.h"

#include "game/shop/CommerceDataManager.h"

namespace CorvaGame::ActivitiesScriptAPI
{

ExchangeGoods GetShowExchangeItems(uint16_t mainType, uint16_t subtype,
                                   const std::optional<std::string>& searchContent)
{
    return ExchangeGoods(
        CommerceDataManager::Instance().GetShowExchangeItems(mainType, subtype, searchContent));
}

} // namespace CorvaGame::ActivitiesScriptAPI
