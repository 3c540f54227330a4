#pragma once

#include "framework/utility/Logic_define.h"
#include "framework/utility/detail/IdEqualityComparer.h"

#include <cstdint>

namespace CorvaGame
{

// A role's 64-bit attributes by id, telling listeners of single attributes, then of the whole map, about
// every real change; an attribute never set reads 0 and its first Set always notifies.
class DataChangeDetectionAttributeEx final
    : public CorvaFramework::detail::IdChangeDetectionMap<Logic_define::role_attr_ext, std::int64_t>
{
public:
    using RoleAttrExtEqualityComparer =
        CorvaFramework::detail::IdEqualityComparer<Logic_define::role_attr_ext>;
    using OnDataChanged = void(Logic_define::role_attr_ext key, std::int64_t oldValue, std::int64_t newValue);

    static constexpr RoleAttrExtEqualityComparer equalityComparer{};

    explicit DataChangeDetectionAttributeEx(int maxPoolCount)
        : ChangeDetectionMap("DataChangeDetection_", maxPoolCount)
    {
    }
};

} // namespace CorvaGame
