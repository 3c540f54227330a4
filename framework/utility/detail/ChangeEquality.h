#pragma once

#include "platform/engine/math/Vector3.h"

#include <cmath>
#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>

namespace CorvaFramework::detail
{

template <class T> struct IsSharedPointer : std::false_type
{
};
template <class T> struct IsSharedPointer<std::shared_ptr<T>> : std::true_type
{
};
template <class T> struct IsOptional : std::false_type
{
};
template <class T> struct IsOptional<std::optional<T>> : std::true_type
{
};

// A held value that is none (an object reference or an optional without a value) is never compared:
// replacing it always counts as a change.
template <class T> bool IsEmptyValue(const T& value)
{
    if constexpr (IsSharedPointer<T>::value || IsOptional<T>::value || std::is_pointer_v<T>)
    {
        return !value;
    }
    else
    {
        return false;
    }
}

// A value's own equality: exact for numbers, where not-a-number equals itself and +0 equals -0; for an
// object, its own == when its class has one, else identity.
template <class T> bool SameValue(const T& a, const T& b)
{
    if constexpr (std::is_floating_point_v<T>)
    {
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    else if constexpr (std::is_same_v<T, Platform::Engine::Vector3>)
    {
        // Component by component, not the engine's approximate ==.
        return SameValue(a.x, b.x) && SameValue(a.y, b.y) && SameValue(a.z, b.z);
    }
    else if constexpr (IsSharedPointer<T>::value)
    {
        using Object = typename T::element_type;
        if constexpr (std::equality_comparable<Object>)
        {
            return a == b || (a && b && *a == *b);
        }
        else
        {
            return a == b;
        }
    }
    else
    {
        return a == b;
    }
}

} // namespace CorvaFramework::detail
