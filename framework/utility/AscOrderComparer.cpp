/*
 * Orders two boxed 32-bit integers by comparing them, since subtracting could overflow for distant
 * values.
 */
#include "framework/utility/AscOrderComparer.h"

#include <cstdint>

namespace CorvaGame
{

int AscOrderComparer::Compare(const std::any& x, const std::any& y) const
{
    const auto a = std::any_cast<std::int32_t>(x);
    const auto b = std::any_cast<std::int32_t>(y);
    return a > b ? 1 : (a < b ? -1 : 0);
}

} // namespace CorvaGame
