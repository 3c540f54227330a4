#include "framework/gui/script/GUIScriptAPIData.h"

#include "framework/gui/UIElement.h"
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

} // namespace CorvaFramework
