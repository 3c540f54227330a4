#pragma once

#include "framework/utility/Logic_define.h"
#include "framework/utility/detail/IdEqualityComparer.h"

#include <cstdint>

namespace CorvaGame
{

// A role's 32-bit attributes by id, telling listeners of single attributes, then of the whole map, about
// every real change; an attribute never set reads 0 and its first Set always notifies.
class DataChangeDetectionAttribute final
    : public CorvaFramework::detail::IdChangeDetectionMap<Logic_define::role_attr, std::int32_t>
{
public:
    using RoleAttrEqualityComparer = CorvaFramework::detail::IdEqualityComparer<Logic_define::role_attr>;
    using OnDataChanged = void(Logic_define::role_attr key, std::int32_t oldValue, std::int32_t newValue);

    static constexpr RoleAttrEqualityComparer equalityComparer{};

    explicit DataChangeDetectionAttribute(int maxPoolCount)
        : ChangeDetectionMap("DataChangeDetection_", maxPoolCount)
    {
    }
};

} // namespace CorvaGame
