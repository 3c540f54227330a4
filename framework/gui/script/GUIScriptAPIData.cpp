#include "framework/gui/script/GUIScriptAPIData.h"

#include "framework/gui/UIElement.h"
#include "platform/lua/LuaBinder.h"
#include "platform/lua/LuaStack.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

std::optional<std::string> GUIScriptAPIData::GetData(const ElementPtr& obj, const std::string& key)
{
    if (!obj)
    {
        return std::nullopt;
    }
    return obj->GetData(key);
}

void GUIScriptAPIData::SetData(const ElementPtr& obj, const std::string& key, int32_t data)
{
    if (obj)
    {
        obj->SetData(key, data);
    }
}

void GUIScriptAPIData::SetData(const ElementPtr& obj, const std::string& key, uint64_t data)
{
    if (obj)
    {
        obj->SetData(key, data);
    }
}

void GUIScriptAPIData::SetData(const ElementPtr& obj, const std::string& key, const std::string& data)
{
    if (obj)
    {
        obj->SetData(key, data);
    }
}

void GUIScriptAPIData::PlayTween(const ElementPtr& obj, const std::string& key, const std::string& tween)
{
    if (obj)
    {
        obj->PlayTween(key, tween);
    }
}

void GUIScriptAPIData::StopTween(const ElementPtr& obj, const std::string& key)
{
    if (obj)
    {
        obj->StopTween(key);
    }
}

void GUIScriptAPIData::AddStaticResKey(const std::string& key)
{
    // The table keeps an entry once; its instance is stored by the first load.
    UIElement::staticRes().try_emplace(Platform::Runtime::Parse<int32_t>(key));
}

void GUIScriptAPIData::Register(Platform::Lua::LuaTableBinder& gui)
{
    using LongForm = void (*)(const ElementPtr&, const std::string&, uint64_t);
    using TextForm = void (*)(const ElementPtr&, const std::string&, const std::string&);
    gui.Function<&GetData>("GetData");
    // A script number takes the integer form when it fits it and the 64-bit form otherwise, so a large id
    // is not cut to 32 bits; a 64-bit integer object takes the 64-bit form.
    gui.Function(
        "SetData",
        [](const ElementPtr& obj, const std::string& key, double number)
        {
            if (number >= -2147483648.0 && number <= 2147483647.0)
            {
                SetData(obj, key, static_cast<int32_t>(number));
            }
            else
            {
                SetData(obj, key, Platform::Lua::Detail::NumberToUInt64(number));
            }
        },
        static_cast<LongForm>(&SetData), static_cast<TextForm>(&SetData));
    gui.Function(
        "PlayTween", [](const ElementPtr& obj, const std::string& key) { PlayTween(obj, key, std::string()); },
        &PlayTween);
    gui.Function<&StopTween>("StopTween");
    gui.Function<&AddStaticResKey>("AddStaticResKey");
}

} // namespace CorvaFramework
