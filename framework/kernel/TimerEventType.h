#pragma once

#include <cstdint>

namespace CorvaFramework
{

// How often a timer fires.
enum class TimerEventType : int32_t
{
    None = 0,
    Once = 1,
    Repeat = 2,
};

} // namespace CorvaFramework
