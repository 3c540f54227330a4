/*
 * Reads and writes element data for scripts, places red points and keeps static resource keys.
 * Calls that take an element test it for null first, then hand over to the element or to
 * GUIRedPoint. AddStaticResKey takes no element and works on the table shared through
 * UIElement::staticRes.
 */
#include "framework/gui/script/GUIScriptAPIData.h"

#include "framework/gui/UIElement.h"
#include "framework/gui/controls/GUIRedPoint.h"
#include "platform/lua/LuaStack.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

std::optional<std::string> GUIScriptAPIData::GetData(const ElementPtr& obj,
                                                     const std::optional<std::string>& key)
{
    if (!obj)
    {
        return std::nullopt;
    }
    return key ? obj->GetData(*key) : std::string();
}

void GUIScriptAPIData::SetNumber(const ElementPtr& obj, const std::string& key, double number)
{
    if (!obj)
    {
        return;
    }
    // The condition tests whether a value came back, not whether it is nonzero, so 0 still takes
    // this branch. 5000000000 is above 2147483647 and goes to the 64-bit overload below.
    if (const std::optional<int32_t> whole = Platform::Lua::TryTruncateToInt32(number))
    {
        obj->SetData(key, *whole);
    }
    else
    {
        obj->SetData(key, Platform::Lua::CheckedInteger<uint64_t>(number));
    }
}

// The key is parsed before try_emplace runs, so a malformed one adds no entry.
void GUIScriptAPIData::AddStaticResKey(const std::string& key)
{
    // The table keeps an entry once; its instance is stored by the first load.
    UIElement::staticRes().try_emplace(Platform::Runtime::Parse<int32_t>(key));
}

void GUIScriptAPIData::AddRedPoint(const ElementPtr& obj, UIAnchor anchor, int32_t x, int32_t y)
{
    if (obj)
    {
        GUIRedPoint::AddRedPoint(*obj, anchor, x, y);
    }
}

void GUIScriptAPIData::SetRedPointVisible(const ElementPtr& obj, bool isVisible)
{
    if (obj)
    {
        GUIRedPoint::SetRedPointVisible(*obj, isVisible);
    }
}

} // namespace CorvaFramework
