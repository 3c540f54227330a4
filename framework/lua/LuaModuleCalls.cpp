// The script module's services, calls into scripts and the script message registry.
#include "framework/lua/LuaModule.h"

#include <algorithm>

#include "framework/log/CDebug.h"
#include "framework/lua/LuaFileManager.h"
#include "framework/lua/LuaModuleShared.h"
#include "platform/lua/LuaBoxed.h"
#include "platform/runtime/BoxedList.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

using namespace LuaModuleShared;

// ---- services -------------------------------------------------------------------------------------

void LuaModule::RunCached(const std::string& scriptName, bool require)
{
    // Captures the flag by value, because the load callback below keeps a copy of this lambda and
    // may run it after this call has returned.
    const auto run = [require](Platform::Lua::LuaState& state, const std::string& name)
    {
        if (require)
        {
            state.Require(name);
        }
        else
        {
            state.DoFile(name);
        }
    };
    // A cached script is run at once, within this call. Without a state nothing runs, and the
    // return below still prevents a load.
    if (LuaFileManager::Instance().HasFile(scriptName))
    {
        if (luaState)
        {
            run(*luaState, scriptName);
        }
        return;
    }
    // The load may complete after the module is destroyed, so the callback holds a weak guard and
    // locks it before touching any member.
    const std::weak_ptr<LuaModule*> alive = Alive();
    LuaFileManager::Instance().Load(
        scriptName,
        [alive, run](const std::string& script, const std::string& error)
        {
            auto self = alive.lock();
            // Three conditions must hold on completion: the module still exists, the load reported
            // no error, and there is a state at that moment. The state is looked up here and not
            // captured, since ReloadAll may have replaced it in the meantime.
            if (self && error.empty() && (*self)->luaState)
            {
                run(*(*self)->luaState, script);
            }
        },
        PathType::UnKnown, true);
}

// Goes through DoFile, so each call executes the script again; RequireScript takes the module
// route instead, with the name stripped by WithoutLua.
void LuaModule::LoadScript(std::string scriptName)
{
    RunCached(WithLua(std::move(scriptName)), false);
}

void LuaModule::RequireScript(std::string scriptName)
{
    RunCached(WithoutLua(std::move(scriptName)), true);
}

// False covers both cases: there is no state, or the chunk did not run.
bool LuaModule::LoadString(std::string_view chunk, std::string_view chunkName)
{
    return luaState && luaState->DoString(chunk, chunkName);
}

// Works on the file cache alone; this method does not touch the Lua state or what a script has
// already defined there.
void LuaModule::UnLoadFile(const std::string& scriptName)
{
    LuaFileManager::Instance().ClearFile(scriptName);
}

void LuaModule::GC()
{
    if (luaState)
    {
        luaState->Collect();
    }
}

// The profiler member doubles as the attached flag: while it holds a table, a second attach
// returns before requiring anything. The module's table is passed as the first argument of start,
// which is what profiler:start() does in Lua.
void LuaModule::AttachProfiler()
{
    if (profiler || !luaState || !luaState->Require("profiler"))
    {
        return;
    }
    profiler = luaState->GetTable("package.loaded.profiler");
    if (Platform::Lua::LuaFunction start = profiler.GetFunction("start"))
    {
        start.Call(profiler);
    }
}

// Stops before releasing, as the stop function is looked up in the table and gets it as self. The
// release empties the member, which lets AttachProfiler work again.
void LuaModule::DetachProfiler()
{
    if (!profiler)
    {
        return;
    }
    if (Platform::Lua::LuaFunction stop = profiler.GetFunction("stop"))
    {
        stop.Call(profiler);
    }
    profiler.Release();
}

void LuaModule::OnLevelLoaded(int32_t level)
{
    // The reference is empty when the scripts define no OnLevelWasLoaded, and the event is then
    // ignored. ReloadAll fetches it anew for each rebuilt state.
    if (levelLoaded)
    {
        levelLoaded.Call(level);
    }
}

void LuaModule::OnSceneLoaded(const std::string& /*sceneName*/, int32_t buildIndex)
{
    OnLevelLoaded(buildIndex);
}

// ---- calls ----------------------------------------------------------------------------------------

bool LuaModule::PushCall(const std::string& funName, bool logMissing, int32_t& count)
{
    // Needs a live state, which the callers check first. The count is reset here and then grows in
    // PushArgs, so PushCall has to come first. The callers restore the stack top themselves, on
    // failure too.
    count = 0;
    const size_t colon = funName.rfind(':');
    if (colon == std::string::npos)
    {
        return luaState->PushFunction(funName, logMissing);
    }
    // "a:b" is the method b of the table a, called with the table as self: the function itself as self
    // would leave the method without its table.
    std::string dotted = funName;
    // Replacing one character by another keeps the length, so the colon index found above still
    // marks the end of the table part. For "a:b" the index is 1: the function is looked up as
    // "a.b", the table as "a", and the count starts at 1 for self.
    std::replace(dotted.begin(), dotted.end(), ':', '.');
    if (!luaState->PushFunction(dotted, logMissing))
    {
        return false;
    }
    luaState->PushGlobal(std::string_view(dotted).substr(0, colon));
    count = 1;
    return true;
}

// Adds to the count begun by PushCall, so self is included. The value types are tried in turn and
// the first match is pushed. Values that are left out close the gap: the list 1, null, "x" reaches
// Lua as two arguments, 1 and "x", and for an "a:b" call the count ends at 3.
void LuaModule::PushArgs(const Args* pars, bool arraysAsText, int32_t& count)
{
    if (pars == nullptr)
    {
        return;
    }
    lua_State* L = luaState->L();
    for (const Boxed& value : *pars)
    {
        if (value.IsNull())
        {
            continue;
        }
        if (const bool* b = value.PlainIf<bool>())
        {
            lua_pushboolean(L, *b ? 1 : 0);
        }
        else if (const int32_t* i = value.PlainIf<int32_t>())
        {
            lua_pushnumber(L, static_cast<lua_Number>(*i));
        }
        else if (const int64_t* l = value.PlainIf<int64_t>())
        {
            Platform::Lua::Push(L, *l);
        }
        else if (const uint64_t* u = value.PlainIf<uint64_t>())
        {
            Platform::Lua::Push(L, *u);
        }
        else if (const float* f = value.PlainIf<float>())
        {
            lua_pushnumber(L, static_cast<lua_Number>(*f));
        }
        else if (const double* d = value.PlainIf<double>())
        {
            lua_pushnumber(L, *d);
        }
        else if (const std::string* s = value.AsString())
        {
            lua_pushlstring(L, s->data(), s->size());
        }
        else if (Platform::Lua::PushHeldScriptValue(L, value))
        {
            // A script value passed through native code (a window's open parameter) goes back as itself.
        }
        else if (const auto list = value.AsList(); list && list->IsArray() && arraysAsText)
        {
            // Only arrays are joined; another collection is an object like any other and is skipped.
            std::string text;
            // The separator goes before each element except the first, so 3, 5, 8 becomes "3#5#8".
            // An empty array still pushes an empty text and takes up its argument position.
            for (size_t at = 0; at < list->Count(); ++at)
            {
                text += (at == 0 ? "" : "#") + list->At(at).ToString();
            }
            lua_pushlstring(L, text.data(), text.size());
        }
        else if (const std::vector<uint8_t>* bytes = value.AsBytes(); bytes != nullptr && arraysAsText)
        {
            // Byte arrays come through AsBytes and not as a list, so they need their own branch to
            // be joined in the same way.
            std::string text;
            for (size_t at = 0; at < bytes->size(); ++at)
            {
                text += (at == 0 ? "" : "#") + Platform::Runtime::ToString((*bytes)[at]);
            }
            lua_pushlstring(L, text.data(), text.size());
        }
        else
        {
            // Nothing was pushed for this value, so the increment below must be skipped. The
            // protected call takes exactly this many values off the stack, and a count that is too
            // high would take the function itself for an argument.
            continue;
        }
        ++count;
    }
}

void LuaModule::CallFunction(const std::string& funName)
{
    CallFunction(true, funName);
}

void LuaModule::CallFunction(bool beLogMiss, const std::string& funName)
{
    if (!luaState)
    {
        return;
    }
    lua_State* L = luaState->L();
    // The top is remembered before anything is pushed and restored at the end, so a missing
    // function, a failed call and a finished one all leave the stack at the same height.
    const int top = lua_gettop(L);
    int32_t count = 0;
    if (PushCall(funName, beLogMiss, count))
    {
        luaState->PCall(count, 0);
    }
    lua_settop(L, top);
}

// Shared by both overloads with arguments. A missing state is reported as Missing too, and the
// caller that wants a reason tells the two apart by looking at luaState.
LuaModule::CallResult LuaModule::CallWithArgs(const std::string& funName, const Args* pars)
{
    if (!luaState)
    {
        return CallResult::Missing;
    }
    lua_State* L = luaState->L();
    const int top = lua_gettop(L);
    int32_t count = 0;
    if (!PushCall(funName, true, count))
    {
        lua_settop(L, top);
        return CallResult::Missing;
    }
    PushArgs(pars, true, count);
    const bool called = luaState->PCall(count, 0);
    lua_settop(L, top);
    return called ? CallResult::Done : CallResult::Failed;
}

bool LuaModule::CallFunction(const std::string& funName, const Args* pars)
{
    // A call that raised an error still answers true here, because the function was found; the
    // overload with an error text separates the two.
    return CallWithArgs(funName, pars) != CallResult::Missing;
}

bool LuaModule::CallFunction(const std::string& funName, const Args* pars, std::string& error)
{
    const CallResult result = CallWithArgs(funName, pars);
    error.clear();
    if (result == CallResult::Missing)
    {
        error = luaState ? "no function " + funName : std::string("no script state");
    }
    else if (result == CallResult::Failed)
    {
        const std::string& report = luaState->LastError();
        // Keeps the first line: "x.lua:3: bad" followed by a newline and a traceback becomes
        // "x.lua:3: bad". With no newline, find gives npos and substr returns the whole text.
        error = report.substr(0, report.find('\n'));
    }
    return result == CallResult::Done;
}

void LuaModule::ClearScriptFunction(const std::string& /*scriptName*/, bool /*clearAll*/)
{
    // The binding layer caches no function references of its own.
}

// ---- script messages ------------------------------------------------------------------------------

void LuaModule::RegisterScriptMessage(int32_t eventType, const std::string& script, const std::string& method)
{
    // Creates the list for an id that is seen for the first time. A pair that is already
    // registered is not added again, so it is called once per message however often it registers.
    auto& list = m_ScriptEvents[eventType];
    const std::pair<std::string, std::string> pair{script, method};
    if (std::find(list.begin(), list.end(), pair) == list.end())
    {
        list.push_back(pair);
    }
}

void LuaModule::UnRegisterScriptMessage(int32_t eventType, const std::string& script,
                                        const std::string& method)
{
    const auto it = m_ScriptEvents.find(eventType);
    if (it != m_ScriptEvents.end())
    {
        // The id keeps its entry even when its list becomes empty; SendTo then simply finds
        // nothing to call.
        std::erase(it->second, std::pair<std::string, std::string>{script, method});
    }
}

void LuaModule::UnRegisterScriptAllMessage(const std::string& script)
{
    if (m_ScriptEvents.empty())
    {
        return;
    }
    // The member map is scratch space: first the ids that mention the script are collected, then
    // their lists are edited, so the registry is not changed while it is being searched.
    m_TempScriptEvents.clear();
    for (const auto& [id, list] : m_ScriptEvents)
    {
        for (const auto& pair : list)
        {
            if (pair.first == script)
            {
                m_TempScriptEvents[id].push_back(pair.first);
            }
        }
    }
    for (const auto& [id, names] : m_TempScriptEvents)
    {
        const auto it = m_ScriptEvents.find(id);
        if (it == m_ScriptEvents.end())
        {
            continue;
        }
        for (const std::string& name : names)
        {
            // Removes every method of the script under this id at once. A script with two methods
            // under id 7 is collected twice; the first round erases both pairs and the second
            // finds none.
            std::erase_if(it->second, [&](const auto& pair) { return pair.first == name; });
        }
    }
    m_TempScriptEvents.clear();
}

template <class Filter>
void LuaModule::SendTo(int32_t eventType, const Args* parameter, Filter filter, bool filterUI)
{
    // Looks the id up with find first, since the indexing below would add an empty list for an id
    // nobody registered.
    const auto it = m_ScriptEvents.find(eventType);
    if (it == m_ScriptEvents.end())
    {
        return;
    }
    // By index, reading the length again each step: handlers may register and unregister.
    for (size_t i = 0; i < m_ScriptEvents[eventType].size(); ++i)
    {
        // Copies the pair, because the handler called below may register or unregister, and a
        // reference into the list could then dangle.
        const std::pair<std::string, std::string> pair = m_ScriptEvents[eventType][i];
        if (!filter(pair))
        {
            continue;
        }
        if (filterUI)
        {
            // Passes false for checkHas, here and below, so a message does not load a script that
            // is not cached; that receiver is skipped.
            CallFunctionExFilterUI(pair.first, pair.second, false, parameter);
        }
        else
        {
            CallFunctionEx(pair.first, pair.second, false, parameter);
        }
    }
}

void LuaModule::SendScriptMessage(int32_t eventType, const Args* parameter)
{
    SendTo(
        eventType, parameter, [](const auto&) { return true; }, false);
}

void LuaModule::SendScriptMessageFilterUI(int32_t eventType, const Args* parameter)
{
    SendTo(
        eventType, parameter, [](const auto&) { return true; }, true);
}

void LuaModule::SendScriptMessageToScript(int32_t eventType, const std::string& scriptName,
                                          const Args* parameter)
{
    // Compares with the name exactly as it was registered; neither side is given or stripped of
    // ".lua" here. The script may receive the message in several methods.
    SendTo(
        eventType, parameter, [&](const auto& pair) { return pair.first == scriptName; }, false);
}

void LuaModule::SendScriptMessageToMethod(int32_t eventType, const std::string& scriptName,
                                          const std::string& methodName, const Args* parameter)
{
    SendTo(
        eventType, parameter,
        [&](const auto& pair) { return pair.first == scriptName && pair.second == methodName; }, false);
}

void LuaModule::CallFunctionEx(std::string scriptName, const std::string& methodName, bool checkHas,
                               const Args* parameter)
{
    // The file cache is asked with the ".lua" name, while the Lua function is addressed through
    // the bare name: script "Shop" with method "OnOpen" is looked up as "Shop.lua" and called as
    // "Shop.OnOpen".
    scriptName = WithLua(std::move(scriptName));
    const std::string bare = LuaFileManager::BareName(scriptName);
    const std::string funName = bare + "." + methodName;
    if (LuaFileManager::Instance().HasFile(scriptName))
    {
        if (parameter == nullptr)
        {
            CallFunction(funName);
        }
        else
        {
            CallFunction(funName, parameter);
        }
        return;
    }
    if (!checkHas)
    {
        return;
    }
    const std::weak_ptr<LuaModule*> alive = Alive();
    // The caller's argument list may be gone when the load completes, so the callback owns a copy.
    // An empty optional keeps a null pointer distinct from an empty list.
    std::optional<Args> copy = parameter ? std::optional<Args>(*parameter) : std::nullopt;
    // On completion the script is run before the function is called, since running it is what
    // defines the table the dotted name refers to.
    LuaFileManager::Instance().Load(
        scriptName,
        [alive, bare, funName, copy](const std::string&, const std::string&)
        {
            auto self = alive.lock();
            if (!self)
            {
                return;
            }
            (*self)->LoadScript(bare);
            if (copy)
            {
                (*self)->CallFunction(funName, &*copy);
            }
            else
            {
                (*self)->CallFunction(funName);
            }
        },
        PathType::UnKnown, true);
}

void LuaModule::CallFunctionExFilterUI(std::string scriptName, const std::string& methodName, bool checkHas,
                                       const Args* parameter)
{
    scriptName = WithLua(std::move(scriptName));
    if (const WindowVisibility& windows = TheHooks().windows)
    {
        const std::optional<bool> visible = windows(WithoutLua(scriptName));
        // Stops the call only for a script that has a window and whose window is hidden. An empty
        // answer means there is no window and lets the call through, as does a hook that was not
        // set.
        if (visible && !*visible)
        {
            return;
        }
    }
    CallFunctionEx(scriptName, methodName, checkHas, parameter);
}

} // namespace CorvaFramework
