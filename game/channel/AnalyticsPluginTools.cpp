/*
 * Looks up enum names in tables indexed by the member's number, so table order and the literal
 * bounds must follow the enums.
 */
#include "game/channel/AnalyticsPluginTools.h"

namespace CorvaGame
{

std::string PayTypeName(PayType type)
{
    static constexpr const char* kNames[] = {"None",  "AliPay",  "WeChat",   "Wft",
                                             "QQPay", "NetBank", "AppStore", "OtherType"};
    const auto index = static_cast<int32_t>(type);
    // For example 2 gives "WeChat", while 9 gives "9" and -1 gives "-1".
    return index >= 0 && index < 8 ? kNames[index] : std::to_string(index);
}

std::string GetBonusTypeName(GetBonusType type)
{
    static constexpr const char* kNames[] = {"None", "System", "PlayerGift", "TaskGift"};
    const auto index = static_cast<int32_t>(type);
    return index >= 0 && index < 4 ? kNames[index] : std::to_string(index);
}

} // namespace CorvaGame
