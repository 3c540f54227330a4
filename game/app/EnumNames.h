#pragma once
// Member names of the game's enumerations, kept beside them where the type registry lists none.

#include <array>
#include <string>
#include <string_view>

#include "platform/runtime/NumberText.h"

namespace CorvaGame
{

// Member names indexed by value - first; a value outside the table is written as its number.
template <std::size_t N>
inline std::string NameIn(const std::array<std::string_view, N>& names, int first, int value)
{
    const int index = value - first;
    if (index >= 0 && index < static_cast<int>(N))
    {
        return std::string(names[static_cast<std::size_t>(index)]);
    }
    return Platform::Runtime::ToString(value);
}

} // namespace CorvaGame
