#pragma once
// The scripts' global "TOOLKIT" (described in Game.bind): enumeration and text conversion, the
// clipboard, the battery, the persistent folder, the local time, the quality level and the platform
// name. Each forwards to ConvertUtility or DeviceUtility and keeps nothing. Main thread only.

#include <cstdint>
#include <string>

#include "framework/device/DeviceUtility.h"
#include "platform/lua/LuaStack.h"
#include "platform/runtime/Boxed.h"

namespace CorvaGame
{

class ToolkitScriptAPI
{
public:
    using Boxed = Platform::Runtime::Boxed;
    using QualityLv = CorvaFramework::DeviceUtility::QualityLv;

    // A value of enumObj's enumeration carrying value, member or not; null for any other enumObj.
    static Boxed IntToEnum(const Boxed& enumObj, int32_t value);
    // The same for a script's value, which keeps its enumeration type only outside a box.
    static Platform::Lua::AnyEnum IntToEnum(const Platform::Lua::AnyEnum& enumObj, int32_t value);
    // The object's own text; "" for null.
    static std::string ObjectToString(const Boxed& obj);
    static bool CopyTextToClipboard(const std::string& copyStr);
    static float GetBatteryLevel();
    static std::string GetPersistentDataPath();
    static int32_t GetBatteryState();
    static std::string GetNowTime(const std::string& format);
    static void SetQualityLevel(QualityLv lv);
    static QualityLv GetQualityLevel();
    static std::string GetPlatformName();

    ToolkitScriptAPI() = delete;
};

} // namespace CorvaGame
