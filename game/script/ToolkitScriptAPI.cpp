/*
 * Passes script calls through to the device and conversion utilities, with results handed back as
 * they come. The one rule kept here is the typed form of the enumeration conversion, which builds
 * its result itself.
 */
#include "game/script/ToolkitScriptAPI.h"

#include "framework/serialization/ConvertUtility.h"

namespace CorvaGame
{

using CorvaFramework::ConvertUtility;
using CorvaFramework::DeviceUtility;

ToolkitScriptAPI::Boxed ToolkitScriptAPI::IntToEnum(const Boxed& enumObj, int32_t value)
{
    return ConvertUtility::IntToEnum(enumObj, value);
}

// The first argument only tells which enumeration is meant; its own number is ignored. A sample
// holding 2 with value 5 gives the same key holding 5, and the value is not checked against the
// enumeration's names.
Platform::Lua::AnyEnum ToolkitScriptAPI::IntToEnum(const Platform::Lua::AnyEnum& enumObj, int32_t value)
{
    // An empty sample names no enumeration, so the result is empty too, whatever the value.
    if (!enumObj)
    {
        return {};
    }
    return {enumObj.key, value};
}

std::string ToolkitScriptAPI::ObjectToString(const Boxed& obj)
{
    return obj.ToString();
}

bool ToolkitScriptAPI::CopyTextToClipboard(const std::string& copyStr)
{
    return DeviceUtility::CopyTextToClipboard(copyStr);
}

float ToolkitScriptAPI::GetBatteryLevel()
{
    return DeviceUtility::GetBatteryLevel();
}

std::string ToolkitScriptAPI::GetPersistentDataPath()
{
    return DeviceUtility::GetPersistentDataPath();
}

int32_t ToolkitScriptAPI::GetBatteryState()
{
    return DeviceUtility::GetBatteryState();
}

std::string ToolkitScriptAPI::GetNowTime(const std::string& format)
{
    return DeviceUtility::GetNowTime(format);
}

void ToolkitScriptAPI::SetQualityLevel(QualityLv lv)
{
    DeviceUtility::SetQualityLevel(lv);
}

ToolkitScriptAPI::QualityLv ToolkitScriptAPI::GetQualityLevel()
{
    return DeviceUtility::GetQualityLevel();
}

std::string ToolkitScriptAPI::GetPlatformName()
{
    return DeviceUtility::GetPlatformName();
}

} // namespace CorvaGame
