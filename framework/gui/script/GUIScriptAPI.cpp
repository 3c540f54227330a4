#include "framework/gui/script/GUIScriptAPI.h"

#include "framework/gui/GUIPanel.h"
#include "framework/gui/GUIScript.h"

namespace CorvaFramework
{

// ---- windows, messages and screen points ----------------------------------------------------------

GUIScriptAPI::ElementPtr GUIScriptAPI::GetByGuid(const std::optional<std::string>& guid)
{
    return GUIScript::GetByGuid(guid);
}

void GUIScriptAPI::Destroy(const std::string& path)
{
    GUIScript::Destroy(path);
}

void GUIScriptAPI::DestroyWnd(const std::string& key)
{
    GUIScript::DestroyWnd(key);
}

void GUIScriptAPI::CloseWnd(const std::string& key)
{
    GUIScript::CloseWnd(key);
}

void GUIScriptAPI::OpenWnd(const std::string& scriptName, const ScriptValue& parameter, bool isTop)
{
    GUIScript::OpenWnd(scriptName, parameter.value, isTop);
}

void GUIScriptAPI::OpenWndInTop(const std::string& scriptName, const ScriptValue& parameter)
{
    GUIScript::OpenWndInTop(scriptName, parameter.value);
}

void GUIScriptAPI::LoadScript(const std::string& callscriptName, const std::string& callFun,
                              const std::string& scriptName, const ScriptValue& parameter)
{
    GUIScript::LoadScript(callscriptName, callFun, scriptName, parameter.value);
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

void GUIScriptAPI::SendUIMessage(UM msgType, const std::optional<Args>& parameter)
{
    SendUIMessage(msgType, parameter ? &*parameter : nullptr);
}

void GUIScriptAPI::SendUIMessageToScript(UM msgType, const std::string& scriptName,
                                         const std::optional<Args>& parameter)
{
    SendUIMessageToScript(msgType, scriptName, parameter ? &*parameter : nullptr);
}

void GUIScriptAPI::SendUIMessageToMethod(UM msgType, const std::string& scriptName,
                                         const std::string& methodName, const std::optional<Args>& parameter)
{
    SendUIMessageToMethod(msgType, scriptName, methodName, parameter ? &*parameter : nullptr);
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
    return obj ? obj->IsChild(child.get()) : false;
}

GUIScriptAPI::ElementPtr GUIScriptAPI::GetChild(const ElementPtr& obj, const std::string& key, bool recursive)
{
    return obj ? obj->FindChild(key, recursive) : nullptr;
}

GUIScriptAPI::ElementPtr GUIScriptAPI::GetChildByPath(const ElementPtr& obj, const std::string& path,
                                                      char separator)
{
    return obj ? obj->FindChildByPath(path, separator) : nullptr;
}

} // namespace CorvaFramework
