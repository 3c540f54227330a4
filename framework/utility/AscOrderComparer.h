#pragma once

#include <any>

namespace CorvaGame
{

// Ascending comparison of untyped values that hold 32-bit integers.
class AscOrderComparer
{
public:
    // 1, -1 or 0; throws std::bad_any_cast when a value holds no 32-bit integer.
    int Compare(const std::any& x, const std::any& y) const;
};

} // namespace CorvaGame
