/*
 * Ties script functions to element events by passing an event type, a script name and a method
 * name on to the element. Registering and unregistering each have one overload for ULE and one for
 * UCE, and the enumeration type selects the matching element call. Register publishes both
 * overloads under a single script name, which leaves the choice between them to the binder.
 */
#include "framework/gui/script/GUIScriptAPIEvents.h"

#include "framework/gui/UIElement.h"
#include "platform/lua/LuaBinder.h"

namespace CorvaFramework
{

void GUIScriptAPIEvents::RegisterUIEvent(const ElementPtr& obj, ULE eventType, const std::string& script,
                                         const std::string& method)
{
    if (obj)
    {
        obj->RegisterScriptUIEvent(eventType, script, method);
    }
}

void GUIScriptAPIEvents::RegisterUIEvent(const ElementPtr& obj, UCE eventType, const std::string& script,
                                         const std::string& method)
{
    if (obj)
    {
        obj->RegisterScriptUIEvent(eventType, script, method);
    }
}

// Identifies the handler by the same event type, script and method as registration, which returns
// no handle to keep.
void GUIScriptAPIEvents::UnRegisterUIEvent(const ElementPtr& obj, ULE eventType, const std::string& script,
                                           const std::string& method)
{
    if (obj)
    {
        obj->UnRegisterScriptUIEvent(eventType, script, method);
    }
}

void GUIScriptAPIEvents::UnRegisterUIEvent(const ElementPtr& obj, UCE eventType, const std::string& script,
                                           const std::string& method)
{
    if (obj)
    {
        obj->UnRegisterScriptUIEvent(eventType, script, method);
    }
}

void GUIScriptAPIEvents::AddWhiteName(const ElementPtr& obj, const std::string& guid)
{
    if (obj)
    {
        obj->AddWhiteName(guid);
    }
}

void GUIScriptAPIEvents::Register(Platform::Lua::LuaTableBinder& gui)
{
    using Logic = void (*)(const ElementPtr&, ULE, const std::string&, const std::string&);
    using Control = void (*)(const ElementPtr&, UCE, const std::string&, const std::string&);
    // The casts are needed because the address of an overloaded name is ambiguous on its own. Keep
    // the ULE form as the first argument, since the binder tries the forms in that order.
    gui.Function("RegisterUIEvent", static_cast<Logic>(&RegisterUIEvent),
                 static_cast<Control>(&RegisterUIEvent))
        .Function("UnRegisterUIEvent", static_cast<Logic>(&UnRegisterUIEvent),
                  static_cast<Control>(&UnRegisterUIEvent))
        .Function("AddWhiteName", &AddWhiteName);
}

} // namespace CorvaFramework
