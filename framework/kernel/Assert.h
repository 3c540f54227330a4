#pragma once
// Checks kept for the places that call them; they check nothing and report nothing.

#include "framework/kernel/Kernel.h"

namespace CorvaFramework
{

class Assert
{
public:
    static void Succeed(HRESULT /*result*/) {}
    static void NotNull(const void* /*object*/) {}

    Assert() = delete;
};

} // namespace CorvaFramework
