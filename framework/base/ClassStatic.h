#pragma once
// A class-wide value kept in a static: made on first use, and put back by ClassState::ResetAll (to a
// fresh T unless the first caller gives its own reset). Each owner uses its own T or Tag.

#include "framework/base/ClassState.h"

namespace CorvaFramework
{

template <class T> void ResetToFresh(T& value)
{
    value = T{};
}

template <class T, class Tag = T> T& ClassStatic(void (*reset)(T&) = &ResetToFresh<T>)
{
    static T* value = [reset]
    {
        static T v{};
        ClassState::Register([reset] { reset(v); });
        return &v;
    }();
    return *value;
}

} // namespace CorvaFramework
