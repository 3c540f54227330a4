#pragma once
// The framework's message ids on the bus: connection events (FM) and UI element events (UM). The
// game's ranges (CorvaGame::GM, CorvaGame::NOTIFY) follow in GameMessageIds.h.

#include <cstdint>

namespace CorvaFramework
{

enum class FM : int32_t
{
    None = 0,
    Connected = 1,
    Disconnected = 2,
    NoNet = 3,
    Fault = 4,
    Count = 999999,
};

enum class UM : int32_t
{
    None = 999999,
    OnElementCreateFinsh = 1000000,
    OnScriptRefresh = 1000001,
    OnEnhanceScrollViewSelectStateChange = 1000002,
    TipsClosed = 1000003,
    OnCloseNpcDialogUI = 1000004,
    Count = 9999999,
};

// Whether the number is a member of the enumeration, its None and Count included.
constexpr bool IsDefined(FM, int32_t value)
{
    return (value >= 0 && value <= 4) || value == static_cast<int32_t>(FM::Count);
}
constexpr bool IsDefined(UM, int32_t value)
{
    return value == static_cast<int32_t>(UM::None) || (value >= 1000000 && value <= 1000004) ||
           value == static_cast<int32_t>(UM::Count);
}

} // namespace CorvaFramework
