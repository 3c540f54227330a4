/*
 * Thin static entry points that pass script calls on to GUIScript or to an element, and turn nil
 * arguments into a quiet no-op or an empty result before anything is dereferenced. Optional names
 * are unwrapped here, so GUIScript receives plain strings for them. Message arguments travel as a
 * pointer, where null stands for none, and the overloads taking ScriptArgs reduce to the pointer
 * overloads. The class keeps no state of its own.
 */
#include "framework/gui/script/GUIScriptAPI.h"

#include "framework/gui/GUIPanel.h"
#include "framework/gui/GUIScript.h"
#include "framework/gui/controls/GUILoopScrollRect.h"

namespace CorvaFramework
{

// ---- windows, messages and screen points ----------------------------------------------------------

GUIScriptAPI::ElementPtr GUIScriptAPI::GetByGuid(const std::optional<std::string>& guid)
{
    // The optional is handed on as it is, so a missing guid is left to GUIScript, unlike the
    // window names below.
    return GUIScript::GetByGuid(guid);
}

void GUIScriptAPI::Destroy(const std::string& path)
{
    GUIScript::Destroy(path);
}

GUIScriptAPI::PanelPtr GUIScriptAPI::GetWnd(const Text& name)
{
    // A null result stands both for a nil name and for whatever GetWnd itself reports as null.
    return name ? GUIScript::GetWnd(*name) : nullptr;
}

bool GUIScriptAPI::HasWnd(const Text& name)
{
    return name && GUIScript::HasWnd(*name);
}

void GUIScriptAPI::DestroyWnd(const Text& key)
{
    if (key)
    {
        GUIScript::DestroyWnd(*key);
    }
}

void GUIScriptAPI::CloseWnd(const Text& key)
{
    if (key)
    {
        GUIScript::CloseWnd(*key);
    }
}

void GUIScriptAPI::OpenWnd(const Text& scriptName, const ScriptValue& parameter, bool isTop)
{
    // A nil name ends the call without a sign to the script, and the parameter is dropped with it.
    if (scriptName)
    {
        GUIScript::OpenWnd(*scriptName, parameter.value, isTop);
    }
}

void GUIScriptAPI::OpenWndInTop(const Text& scriptName, const ScriptValue& parameter)
{
    if (scriptName)
    {
        GUIScript::OpenWndInTop(*scriptName, parameter.value);
    }
}

void GUIScriptAPI::LoadScript(const std::string& callscriptName, const std::string& callFun,
                              const Text& scriptName, const ScriptValue& parameter)
{
    // Only the name of the script to load is tested; the calling script and function are plain
    // strings and are passed on unchecked.
    if (scriptName)
    {
        GUIScript::LoadScript(callscriptName, callFun, *scriptName, parameter.value);
    }
}

void GUIScriptAPI::RegisterUIMessage(UM msgType, const std::string& script, const std::string& method)
{
    GUIScript::RegisterUIMessage(msgType, script, method);
}

void GUIScriptAPI::UnRegisterUIMessage(UM msgType, const std::string& script, const std::string& method)
{
    GUIScript::UnRegisterUIMessage(msgType, script, method);
}

void GUIScriptAPI::SendUIMessage(UM msgType, const Args* parameter)
{
    GUIScript::SendUIMessage(msgType, parameter);
}

void GUIScriptAPI::SendUIMessageToScript(UM msgType, const std::string& scriptName, const Args* parameter)
{
    GUIScript::SendUIMessageToScript(msgType, scriptName, parameter);
}

void GUIScriptAPI::SendUIMessageToMethod(UM msgType, const std::string& scriptName,
                                         const std::string& methodName, const Args* parameter)
{
    GUIScript::SendUIMessageToMethod(msgType, scriptName, methodName, parameter);
}

void GUIScriptAPI::SendUIMessage(UM msgType, const ScriptArgs& parameter)
{
    // The argument is a pointer, so this picks the Args overload and doesn't call itself. Nil
    // becomes null, while an empty table becomes a pointer to an empty list. The pointer reaches
    // into the caller's optional and is good only as long as that lives.
    SendUIMessage(msgType, parameter ? &parameter->values : nullptr);
}

void GUIScriptAPI::SendUIMessageToScript(UM msgType, const std::string& scriptName,
                                         const ScriptArgs& parameter)
{
    // The same reduction to a pointer as in SendUIMessage, with the target script added.
    SendUIMessageToScript(msgType, scriptName, parameter ? &parameter->values : nullptr);
}

void GUIScriptAPI::SendUIMessageToMethod(UM msgType, const std::string& scriptName,
                                         const std::string& methodName, const ScriptArgs& parameter)
{
    SendUIMessageToMethod(msgType, scriptName, methodName, parameter ? &parameter->values : nullptr);
}

void GUIScriptAPI::EnableEvent(bool bIsEnable)
{
    GUIScript::EnableEvent(bIsEnable);
}

void GUIScriptAPI::SetCameraLayer(eLayer layer)
{
    GUIScript::SetCameraLayer(layer);
}

// ---- element queries and actions ------------------------------------------------------------------

bool GUIScriptAPI::IsChildren(const ElementPtr& obj, const ElementPtr& child)
{
    // Only obj is tested; a null child reaches IsChild as a null pointer.
    return obj ? obj->IsChild(child.get()) : false;
}

GUIScriptAPI::ElementPtr GUIScriptAPI::GetChild(const ElementPtr& obj, const Text& key, bool recursive)
{
    // && binds tighter than ?:, so both the element and the key must be present before either is
    // dereferenced.
    return obj && key ? obj->FindChild(*key, recursive) : nullptr;
}

GUIScriptAPI::ElementPtr GUIScriptAPI::GetChildByPath(const ElementPtr& obj, const Text& path, char separator)
{
    return obj && path ? obj->FindChildByPath(*path, separator) : nullptr;
}

GUIScriptAPI::ElementPtr
GUIScriptAPI::LoopScrollRectGetChildInPool(const std::shared_ptr<GUILoopScrollRect>& obj, const Text& key)
{
    // Takes the loop scroll rect type itself, since GetChildInPool is called on it directly and
    // not through UIElement.
    return obj && key ? obj->GetChildInPool(*key) : nullptr;
}

} // namespace CorvaFramework
