/*
 * Passes script messages from game code to the Lua module, turning enumeration ids into the
 * int32_t the module takes. The module is looked up on every call; while there is none, a
 * registration or message is dropped, not kept for later. The two SendNotify overloads take
 * another path and hand their converted id to an overload that accepts an integer.
 */
#include "framework/kernel/Modules.h"
#include "framework/lua/LuaModule.h"
#include "game/gui/GameGeneralScriptUtility.h"

namespace CorvaGame
{

namespace
{

// Takes GM, UM and NOTIFY values alike, so one helper serves all the callers below.
int32_t Id(auto value)
{
    return static_cast<int32_t>(value);
}

} // namespace

void GameGeneralScriptUtility::RegisterMessage(GM msgType, const std::string& script,
                                               const std::string& method)
{
    if (CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script())
    {
        lua->RegisterScriptMessage(Id(msgType), script, method);
    }
}

void GameGeneralScriptUtility::UnRegisterMessage(GM msgType, const std::string& script,
                                                 const std::string& method)
{
    if (CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script())
    {
        lua->UnRegisterScriptMessage(Id(msgType), script, method);
    }
}

void GameGeneralScriptUtility::SendMessage(CorvaFramework::UM msgType, const std::vector<Boxed>& parameter)
{
    if (CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script())
    {
        // The module is given the address of the caller's vector, which no code here copies.
        lua->SendScriptMessage(Id(msgType), &parameter);
    }
}

void GameGeneralScriptUtility::SendMessageToScript(CorvaFramework::UM msgType, const std::string& scriptName,
                                                   const std::vector<Boxed>& parameter)
{
    if (CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script())
    {
        lua->SendScriptMessageToScript(Id(msgType), scriptName, &parameter);
    }
}

void GameGeneralScriptUtility::SendMessageToScriptEx(CorvaFramework::UM msgType,
                                                     const std::string& scriptName,
                                                     const std::string& methodName,
                                                     const std::vector<Boxed>& parameter)
{
    if (CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script())
    {
        lua->SendScriptMessageToMethod(Id(msgType), scriptName, methodName, &parameter);
    }
}

void GameGeneralScriptUtility::SendNotify(NOTIFY notifyType)
{
    // The converted id selects the integer overload, with an empty parameter list.
    SendNotify(Id(notifyType), {});
}

void GameGeneralScriptUtility::SendNotify(NOTIFY notifyType, const std::vector<Boxed>& parameter)
{
    // Without the conversion this function would call itself without end.
    SendNotify(Id(notifyType), parameter);
}

} // namespace CorvaGame
