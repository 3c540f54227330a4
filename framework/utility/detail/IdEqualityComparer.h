#pragma once

#include "framework/utility/detail/ChangeDetectionMap.h"

#include <cstddef>
#include <cstdint>

namespace CorvaFramework::detail
{

// Compares and hashes enumeration ids as the plain integers they are, for maps keyed by them.
template <class Id> struct IdEqualityComparer
{
    constexpr bool Equals(Id type1, Id type2) const noexcept
    {
        return static_cast<std::int32_t>(type1) == static_cast<std::int32_t>(type2);
    }
    constexpr int GetHashCode(Id type) const noexcept { return static_cast<std::int32_t>(type); }

    // The map's hasher and key equality.
    constexpr std::size_t operator()(Id type) const noexcept
    {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(GetHashCode(type)));
    }
    constexpr bool operator()(Id type1, Id type2) const noexcept { return Equals(type1, type2); }
};

// A change-detecting map keyed by ids through their integer comparer.
template <class Id, class VALUE>
using IdChangeDetectionMap = ChangeDetectionMap<Id, VALUE, IdEqualityComparer<Id>, IdEqualityComparer<Id>>;

} // namespace CorvaFramework::detail
