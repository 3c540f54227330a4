#include "framework/gui/script/GUIScriptAPIData.h"

#include "framework/gui/UIElement.h"
#include "framework/gui/controls/GUIRedPoint.h"
#include "platform/lua/LuaStack.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

void GUIScriptAPIData::SetNumber(const ElementPtr& obj, const std::string& key, double number)
{
    if (!obj)
    {
        return;
    }
    if (number >= -2147483648.0 && number <= 2147483647.0)
    {
        obj->SetData(key, static_cast<int32_t>(number));
    }
    else
    {
        obj->SetData(key, Platform::Lua::Detail::NumberToUInt64(number));
    }
}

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
