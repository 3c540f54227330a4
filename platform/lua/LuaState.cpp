#include "platform/lua/LuaState.h"

#include <algorithm>
#include <atomic>

#include "platform/lua/LuaArrayViews.h"
#include "platform/lua/LuaModules.h"
#include "platform/lua/LuaObject.h"

namespace Platform::Lua
{
namespace
{

const char kCoreKey = 0;
std::atomic<std::uint64_t> g_NextGeneration{1};


// Loads Lua text; precompiled chunks are refused, since the loader does not check bytecode.
int LoadText(lua_State* L, std::string_view text, const char* chunkName)
{
    if (!text.empty() && text.front() == LUA_SIGNATURE[0])
    {
        lua_pushfstring(L, "%s: precompiled chunks are not loaded", chunkName);
        return LUA_ERRSYNTAX;
    }
    return luaL_loadbufferx(L, text.data(), text.size(), chunkName, "t");
}

// Loads the cached script of a bare name as a chunk; pushes the chunk or an error message.
int LoadCached(lua_State* L, const std::string& bare)
{
    Detail::StateCore* core = Detail::CoreOf(L);
    std::optional<std::string_view> bytes;
    if (core != nullptr && core->loader)
        bytes = core->loader(bare);
    if (!bytes)
    {
        lua_pushfstring(L, "no script '%s' in the script cache", bare.c_str());
        return LUA_ERRFILE;
    }
    std::string chunkName = "@" + bare + ".lua";
    return LoadText(L, *bytes, chunkName.c_str());
}

// package.loaders entry: modules come from the script cache only.
int CacheSearcher(lua_State* L)
{
    std::string bare = BareScriptName(luaL_checkstring(L, 1));
    std::string copy = bare;
    int status = LoadCached(L, copy);
    if (status == LUA_ERRFILE)
    {
        lua_pushfstring(L, "\n\tno script '%s' in the script cache", copy.c_str());
        return 1;
    }
    if (status != 0)
        return lua_error(L);
    return 1;
}

// load and loadstring of scripts: the base library's load (upvalue 1) with the mode held to text,
// whether the chunk is a string or comes from a reader function.
int TextLoad(lua_State* L)
{
    lua_settop(L, 2);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_pushliteral(L, "t");
    lua_call(L, 3, LUA_MULTRET);
    return lua_gettop(L);
}

// What scripts get: base (with coroutine), package, table, string, math, bit and os's clock
// readings. No io, ffi, jit or debug; no way to load bytecode or to reach a file or a native library.
void OpenLibraries(lua_State* L)
{
    const luaL_Reg libraries[] = {{"", luaopen_base},
                                  {LUA_LOADLIBNAME, luaopen_package},
                                  {LUA_TABLIBNAME, luaopen_table},
                                  {LUA_STRLIBNAME, luaopen_string},
                                  {LUA_MATHLIBNAME, luaopen_math},
                                  {LUA_BITLIBNAME, luaopen_bit},
                                  {LUA_OSLIBNAME, luaopen_os}};
    for (const luaL_Reg& library : libraries)
    {
        lua_pushcfunction(L, library.func);
        lua_pushstring(L, library.name);
        lua_call(L, 1, 0);
    }

    lua_createtable(L, 0, 4);
    lua_getglobal(L, LUA_OSLIBNAME);
    for (const char* name : {"time", "clock", "date", "difftime"})
    {
        lua_getfield(L, -1, name);
        lua_setfield(L, -3, name);
    }
    lua_pop(L, 1);
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    lua_pushvalue(L, -2);
    lua_setfield(L, -2, LUA_OSLIBNAME);
    lua_pop(L, 1);
    lua_setglobal(L, LUA_OSLIBNAME);

    lua_getglobal(L, LUA_STRLIBNAME);
    lua_pushnil(L);
    lua_setfield(L, -2, "dump");
    lua_pop(L, 1);

    lua_getglobal(L, "load");
    lua_pushcclosure(L, TextLoad, 1);
    lua_pushvalue(L, -1);
    lua_setglobal(L, "load");
    lua_setglobal(L, "loadstring");
    lua_pushnil(L);
    lua_setglobal(L, "loadfile");
    lua_pushnil(L);
    lua_setglobal(L, "dofile");
    Detail::OpenArrayIpairs(L);

    lua_getglobal(L, LUA_LOADLIBNAME);
    lua_pushnil(L);
    lua_setfield(L, -2, "loadlib");
    lua_pushstring(L, "");
    lua_setfield(L, -2, "path");
    lua_pushstring(L, "");
    lua_setfield(L, -2, "cpath");
    // Keep the preload searcher (registered C modules), drop the file-system ones.
    lua_getfield(L, -1, "loaders");
    lua_rawgeti(L, -1, 1);
    lua_createtable(L, 2, 0);
    lua_insert(L, -2);
    lua_rawseti(L, -2, 1);
    lua_pushcfunction(L, CacheSearcher);
    lua_rawseti(L, -2, 2);
    lua_setfield(L, -3, "loaders");
    lua_pop(L, 2);
}

// The hook counts in steps, so that one call of it covers many instructions; setting the hook anew
// restarts the step.
constexpr std::int32_t kBudgetStep = 1000;

std::int32_t StepOf(const Detail::StateCore& core)
{
    return core.budgetSpent ? 1 : std::min(core.callInstructions, kBudgetStep);
}

// Counts one step into the call under way; past its budget the call is spent.
void Charge(Detail::StateCore& core)
{
    core.instructionsRun += StepOf(core);
    if (core.instructionsRun >= core.callInstructions)
        core.budgetSpent = true;
}

void StateHook(lua_State* L, lua_Debug* ar);

void ArmHook(lua_State* L, const Detail::StateCore& core)
{
    lua_sethook(L, StateHook, LUA_MASKCOUNT | (core.callHook != nullptr ? LUA_MASKCALL : 0), StepOf(core));
}

// Past the budget of the outermost call from C++: from then on every instruction raises the error.
// Code that runs outside any such call (a collection's finalizers between calls) is left alone.
void StateHook(lua_State* L, lua_Debug* ar)
{
    Detail::StateCore* core = Detail::CoreOf(L);
    if (core == nullptr)
        return;
    if (ar->event != LUA_HOOKCOUNT)
    {
        if (core->callHook != nullptr)
            core->callHook(L, ar);
        return;
    }
    if (core->callDepth == 0)
        return;
    if (!core->budgetSpent)
    {
        Charge(*core);
        if (!core->budgetSpent)
            return;
        ArmHook(L, *core);
    }
    luaL_where(L, 0);
    lua_pushfstring(L, "the script ran past its budget of %d instructions",
                    static_cast<int>(core->callInstructions));
    lua_concat(L, 2);
    lua_error(L);
}

} // namespace

namespace Detail
{

void StateCore::Report(std::string message)
{
    lastError = std::move(message);
    if (sink)
        sink(lastError);
}

void StateCore::PushDotted(std::string_view dottedName)
{
    auto found = keysByName.find(dottedName);
    if (found == keysByName.end())
    {
        // Names may come from content; a bounded cache cannot grow with them.
        constexpr std::size_t kMostNames = 512;
        if (keysByName.size() >= kMostNames)
            ForgetNames();
        DottedKeys keys;
        lua_newtable(L);
        for (size_t start = 0;;)
        {
            const size_t dot = dottedName.find('.', start);
            const std::string_view part = dottedName.substr(start, dot == std::string_view::npos ? dot : dot - start);
            lua_pushlstring(L, part.data(), part.size());
            lua_rawseti(L, -2, ++keys.count);
            if (dot == std::string_view::npos)
                break;
            start = dot + 1;
        }
        keys.ref = luaL_ref(L, LUA_REGISTRYINDEX);
        found = keysByName.emplace(dottedName, keys).first;
    }
    const DottedKeys keys = found->second;
    lua_rawgeti(L, LUA_REGISTRYINDEX, keys.ref);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    for (int i = 1; i <= keys.count; ++i)
    {
        // Raw reads: a look-up never runs script code outside a protected call. A class's global is
        // read in the class's own table of functions.
        if (!lua_istable(L, -1) && !ToClassMembers(L, -1))
        {
            lua_pop(L, 1);
            lua_pushnil(L);
            break;
        }
        lua_rawgeti(L, -2, i);
        lua_rawget(L, -2);
        // A class or static table whose rows wait: made now, then read again.
        if (lua_isnil(L, -1) && !deferred.empty() && MakeDeferredTable(L, -2))
        {
            lua_pop(L, 1);
            lua_rawgeti(L, -2, i);
            lua_rawget(L, -2);
        }
        lua_remove(L, -2);
    }
    lua_remove(L, -2);
}

void StateCore::ForgetNames() noexcept
{
    if (L != nullptr)
    {
        for (const auto& [name, keys] : keysByName)
            luaL_unref(L, LUA_REGISTRYINDEX, keys.ref);
    }
    keysByName.clear();
}

void StateCore::ReportCallError(std::string message)
{
    if (budgetSpent && budgetReported)
        return;
    budgetReported = budgetSpent;
    Report(std::move(message));
}

void SetCallHook(lua_State* L, void (*hook)(lua_State* L, lua_Debug* ar))
{
    StateCore* core = CoreOf(L);
    if (core == nullptr)
        return;
    core->callHook = hook;
    // Setting the hook restarts the step: the call under way is charged a whole one, so that
    // switching the hook in a loop cannot keep the count from ever running out.
    if (core->callDepth > 0 && !core->budgetSpent)
        Charge(*core);
    ArmHook(L, *core);
}

void CallBudget::Rearm(lua_State* L, StateCore& core)
{
    core.budgetSpent = false;
    ArmHook(L, core);
}

StateCore* CoreOf(lua_State* L)
{
    lua_pushlightuserdata(L, const_cast<char*>(&kCoreKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* core = static_cast<StateCore*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return core;
}

} // namespace Detail

std::string BareScriptName(std::string_view name)
{
    size_t slash = name.find_last_of("/\\");
    if (slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    if (name.size() >= 4 && name.substr(name.size() - 4) == ".lua")
        name.remove_suffix(4);
    // A module name "a.b.c" names the script "c".
    size_t dot = name.find_last_of('.');
    if (dot != std::string_view::npos)
        name.remove_prefix(dot + 1);
    return std::string(name);
}

namespace
{
// References are integer keys of the registry. Made densely from 1 at once, the first ones sit in the
// table's array part, so that pushing a held function or the traceback handler, on every call from
// C++, reads a slot instead of hashing its number; freed again, they are handed out from 1 on.
void ReserveReferences(lua_State* L)
{
    constexpr int kReserved = 64;
    int refs[kReserved];
    for (int& ref : refs)
    {
        lua_pushboolean(L, 1);
        ref = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    for (int i = kReserved - 1; i >= 0; --i)
        luaL_unref(L, LUA_REGISTRYINDEX, refs[i]);
}
} // namespace

LuaState::LuaState() : m_Core(std::make_shared<Detail::StateCore>())
{
    lua_State* L = luaL_newstate();
    if (L == nullptr)
        throw LuaException("cannot create a Lua state");
    m_Core->L = L;
    m_Core->generation = g_NextGeneration.fetch_add(1);
    lua_pushlightuserdata(L, const_cast<char*>(&kCoreKey));
    lua_pushlightuserdata(L, m_Core.get());
    lua_rawset(L, LUA_REGISTRYINDEX);
    ReserveReferences(L);
    lua_pushcfunction(L, Detail::Traceback);
    m_Core->tracebackRef = luaL_ref(L, LUA_REGISTRYINDEX);
    OpenLibraries(L);
    Detail::OpenModules(L);
    // Count hooks do not run inside compiled traces, so a compiled endless loop would outlive its
    // budget: the state runs interpreted only.
    luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
    ArmHook(L, *m_Core);
    lua_settop(L, 0);
}

void LuaState::SetCallBudget(std::int32_t instructions)
{
    if (instructions <= 0)
        return;
    m_Core->callInstructions = instructions;
    // The step may change with the budget.
    if (IsOpen())
        ArmHook(L(), *m_Core);
}

void LuaState::OpenSockets()
{
    if (IsOpen())
        Detail::OpenSockets(L());
}

void LuaState::OpenCJson()
{
    if (IsOpen())
        Detail::OpenCJson(L());
}

LuaState::~LuaState()
{
    Dispose();
}

void LuaState::Dispose()
{
    lua_State* L = m_Core->L;
    if (L == nullptr)
        return;
    m_Core->keysByName.clear();
    m_Core->deferred.clear();
    m_Core->L = nullptr;
    lua_close(L);
}

bool LuaState::DoString(std::string_view chunk, std::string_view chunkName, int results)
{
    if (!IsOpen())
        return false;
    int top = lua_gettop(L());
    Detail::PushTraceback(L(), *m_Core);
    std::string name(chunkName);
    return RunLoaded(LoadText(L(), chunk, name.c_str()), top, results);
}

bool LuaState::DoFile(std::string_view name, int results)
{
    if (!IsOpen())
        return false;
    int top = lua_gettop(L());
    Detail::PushTraceback(L(), *m_Core);
    return RunLoaded(LoadCached(L(), BareScriptName(name)), top, results);
}

bool LuaState::RunLoaded(int loadStatus, int top, int results)
{
    lua_State* L = this->L();
    if (loadStatus != 0)
    {
        m_Core->Report(lua_tostring(L, -1));
        lua_settop(L, top);
        return false;
    }
    if (!Detail::ProtectedCall(L, *m_Core, 0, results, top + 1))
    {
        lua_settop(L, top);
        return false;
    }
    lua_remove(L, top + 1);
    return true;
}

bool LuaState::Require(std::string_view name)
{
    if (!IsOpen())
        return false;
    lua_State* L = this->L();
    Detail::StackGuard guard(L);
    Detail::PushTraceback(L);
    lua_getglobal(L, "require");
    lua_pushlstring(L, name.data(), name.size());
    return Detail::ProtectedCall(L, *m_Core, 1, 0, guard.Top() + 1);
}

void LuaState::ForgetModule(std::string_view name)
{
    if (!IsOpen())
        return;
    lua_State* L = this->L();
    Detail::StackGuard guard(L);
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    lua_pushlstring(L, name.data(), name.size());
    lua_pushnil(L);
    lua_settable(L, -3);
}

bool LuaState::IsModuleLoaded(std::string_view name) const
{
    if (!IsOpen())
        return false;
    lua_State* L = this->L();
    Detail::StackGuard guard(L);
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    lua_pushlstring(L, name.data(), name.size());
    lua_rawget(L, -2);
    return !lua_isnil(L, -1);
}

bool LuaState::PushGlobal(std::string_view dottedName) const
{
    if (!IsOpen())
        return false;
    m_Core->PushDotted(dottedName);
    return !lua_isnil(L(), -1);
}

bool LuaState::PushFunction(std::string_view dottedName, bool logMissing) const
{
    if (!IsOpen())
        return false;
    m_Core->PushDotted(dottedName);
    if (lua_isfunction(L(), -1))
        return true;
    lua_pop(L(), 1);
    if (logMissing)
        m_Core->Report("Lua function " + std::string(dottedName) + " does not exist");
    return false;
}

LuaFunction LuaState::GetFunction(std::string_view dottedName, bool logMissing) const
{
    if (!PushFunction(dottedName, logMissing))
        return {};
    LuaFunction function(L(), -1);
    lua_pop(L(), 1);
    return function;
}

LuaTable LuaState::GetTable(std::string_view dottedName) const
{
    if (!IsOpen())
        return {};
    m_Core->PushDotted(dottedName);
    LuaTable table;
    if (lua_istable(L(), -1))
        table = LuaTable(L(), -1);
    lua_pop(L(), 1);
    return table;
}

void Detail::SetDottedGlobal(lua_State* L, std::string_view dottedName)
{
    int value = lua_gettop(L);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    size_t start = 0;
    while (true)
    {
        size_t dot = dottedName.find('.', start);
        std::string_view part =
            dottedName.substr(start, dot == std::string_view::npos ? dottedName.size() - start : dot - start);
        lua_pushlstring(L, part.data(), part.size());
        if (dot == std::string_view::npos)
        {
            lua_pushvalue(L, value);
            lua_rawset(L, -3);
            lua_settop(L, value - 1);
            return;
        }
        lua_pushvalue(L, -1);
        lua_rawget(L, -3);
        if (!lua_istable(L, -1))
        {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushvalue(L, -2);
            lua_pushvalue(L, -2);
            lua_rawset(L, -5);
        }
        lua_remove(L, -2);
        lua_remove(L, -2);
        start = dot + 1;
    }
}

bool LuaState::PCall(int nargs, int nresults)
{
    if (!IsOpen())
        return false;
    lua_State* L = this->L();
    int function = lua_gettop(L) - nargs;
    Detail::PushTraceback(L);
    lua_insert(L, function);
    bool ok = Detail::ProtectedCall(L, *m_Core, nargs, nresults, function);
    lua_remove(L, function);
    return ok;
}

void LuaState::Collect()
{
    if (IsOpen())
        lua_gc(L(), LUA_GCCOLLECT, 0);
}

bool LuaState::Step(int kilobytes)
{
    return IsOpen() && lua_gc(L(), LUA_GCSTEP, kilobytes) != 0;
}

int LuaState::MemoryKilobytes() const
{
    return IsOpen() ? lua_gc(L(), LUA_GCCOUNT, 0) : 0;
}

} // namespace Platform::Lua
