#pragma once
// The preview child's protected model name writer and tear-down, for the cases that drive them directly.

#include <string>

#include "framework/gui/controls/GUIRawImageChild.h"

namespace CorvaFramework
{

struct GUIRawImageChildTestAccess
{
    static void PrefabName(GUIRawImageChild& child, const std::string& value) { child.PrefabName(value); }
    static void Clear(GUIRawImageChild& child) { child.Clear(); }
};

} // namespace CorvaFramework
