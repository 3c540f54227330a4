/*
 * Connects an engine behaviour to a Lua state: it calls the state's frame globals and runs script
 * coroutines as engine routines. SetLuaState installs two closures that find the looper through a
 * weak-style reference in their upvalue. A started function gets its own Lua thread, anchored in
 * the registry, and RunThread resumes it until it ends or fails. Looper and routines keep only a
 * weak core and a generation number, and check both before they touch Lua. The map of routine
 * handles links the ids scripts hold to the running routines.
 */
#include "platform/lua/LuaLooper.h"

#include <new>
#include <optional>
#include <string>

#include "platform/engine/ObjectRef.h"
#include "platform/engine/Time.h"
#include "platform/lua/LuaState.h"
#include "platform/lua/ScriptNumbers.h"

namespace Platform::Lua
{

namespace
{

using LooperRef = Engine::ObjectRef<LuaLooper>;
const char* const kLooperRefMeta = "corva.LooperRef";

// The reference was built by placement new in Lua's memory, which Lua frees without running
// destructors, so the collector has to run it here.
int CollectLooperRef(lua_State* L)
{
    static_cast<LooperRef*>(lua_touserdata(L, 1))->~LooperRef();
    return 0;
}

// Null once the looper is gone; the closures can outlive it, so callers test the result.
LuaLooper* LooperOf(lua_State* L)
{
    return static_cast<LooperRef*>(lua_touserdata(L, lua_upvalueindex(1)))->Get();
}

int StartCoroutine(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TFUNCTION);
    LuaLooper* looper = LooperOf(L);
    if (looper == nullptr)
    {
        return luaL_error(L, "StartCoroutine: the looper of this state is gone");
    }
    // Everything above the function counts as its arguments: StartCoroutine(f, 1, 2) has a top of
    // 3 and passes 2. A refused start gives the script 0.
    lua_pushinteger(L, looper->StartLuaRoutine(L, 1, lua_gettop(L) - 1));
    return 1;
}

int StopCoroutine(lua_State* L)
{
    const lua_Number number = luaL_checknumber(L, 1);
    const std::optional<int32_t> id = TryCheckedInteger<int32_t>(number);
    if (!id)
        return RaiseNoInteger(L, number, 32, false, true);
    if (LuaLooper* looper = LooperOf(L))
    {
        looper->StopLuaRoutine(*id);
    }
    return 0;
}

// The registry reference of a routine's Lua thread, dropped with the routine (ended, failed, stopped
// or its host gone) while the state still lives.
struct ThreadRef
{
    std::weak_ptr<Detail::StateCore> core;
    // Recorded at the start, because in a state that has replaced the old one the same reference
    // number could belong to something else.
    std::uint64_t generation;
    int ref;

    ~ThreadRef()
    {
        if (auto live = core.lock(); live && live->IsLive(generation))
        {
            luaL_unref(live->L, LUA_REGISTRYINDEX, ref);
        }
    }
};

// Resumes the thread once a step; what it yields picks the wait. Holds no state pointer across a wait,
// so a disposed or replaced state only makes the next step end the routine.
Routine RunThread(std::weak_ptr<Detail::StateCore> weak, std::uint64_t generation, int threadRef, int nargs)
{
    // Lives in the coroutine's frame, so the reference is dropped however the routine finishes,
    // including when its frame is destroyed during a wait.
    const ThreadRef guard{weak, generation, threadRef};
    for (;;)
    {
        double seconds = 0;
        {
            // The strong pointer lasts for this block only and is released before the co_await
            // below, so a waiting routine does not keep the state alive.
            const auto core = weak.lock();
            if (!core || !core->IsLive(generation))
            {
                co_return;
            }
            lua_State* L = core->L;
            lua_rawgeti(L, LUA_REGISTRYINDEX, threadRef);
            lua_State* thread = lua_tothread(L, -1);
            // Popping the thread is harmless, as the registry reference still keeps it from the
            // collector.
            lua_pop(L, 1);
            int status = 0;
            {
                const Detail::CallBudget budget(thread, core.get());
                status = lua_resume(thread, nargs);
            }
            // The arguments belong to the first resume alone; after it, coroutine.yield returns
            // nothing to the script.
            nargs = 0;
            if (status != LUA_YIELD)
            {
                if (status != 0)
                {
                    const char* message = lua_tostring(thread, -1);
                    // A failed lua_resume leaves the thread's stack unwound by nobody, so the
                    // traceback can still be taken from it afterwards.
                    luaL_traceback(L, thread, message != nullptr ? message : "(error object is not a string)",
                                   0);
                    std::string report = "coroutine error: ";
                    report += lua_tostring(L, -1);
                    lua_pop(L, 1);
                    core->Report(std::move(report));
                }
                co_return;
            }
            // The type test is strict: yielding the text "2" counts as no number and waits one
            // frame.
            if (lua_gettop(thread) >= 1 && lua_type(thread, 1) == LUA_TNUMBER)
            {
                seconds = lua_tonumber(thread, 1);
            }
            lua_settop(thread, 0);
        }
        // Zero, negative and NaN waits all fail this test and go to the next frame, so the loop
        // cannot resume twice without a wait.
        if (seconds > 0)
        {
            co_await WaitForSeconds{static_cast<float>(seconds)};
        }
        else
        {
            co_await NextFrame{};
        }
    }
}

} // namespace

void LuaLooper::SetLuaState(LuaState* state)
{
    // The raw pointer may outlast its state, so GetLuaState hands it out only while the core and
    // generation recorded beside it are live.
    m_State = state;
    m_Core = state != nullptr ? state->Core() : nullptr;
    m_Generation = state != nullptr ? state->Generation() : 0;
    if (!IsLive())
    {
        return;
    }
    lua_State* L = state->L();
    const Detail::StackGuard guard(L);
    const std::pair<const char*, lua_CFunction> functions[] = {{"StartCoroutine", StartCoroutine},
                                                               {"StopCoroutine", StopCoroutine}};
    for (const auto& [name, function] : functions)
    {
        new (lua_newuserdata(L, sizeof(LooperRef))) LooperRef(this);
        // Non-zero only the first time in a state; the second closure finds the metatable already
        // made and reuses it.
        if (luaL_newmetatable(L, kLooperRefMeta) != 0)
        {
            lua_pushcfunction(L, CollectLooperRef);
            lua_setfield(L, -2, "__gc");
        }
        lua_setmetatable(L, -2);
        // Takes the userdata off the stack as upvalue 1, where LooperOf looks for it.
        lua_pushcclosure(L, function, 1);
        lua_setglobal(L, name);
    }
}

bool LuaLooper::IsLive() const
{
    const auto core = m_Core.lock();
    return core && core->IsLive(m_Generation);
}

LuaState* LuaLooper::GetLuaState() const
{
    return IsLive() ? m_State : nullptr;
}

int LuaLooper::StartLuaRoutine(lua_State* L, int functionIndex, int nargs)
{
    // The core comparison refuses a stack of another state, as the thread's reference would then
    // sit in a registry that RunThread never reads.
    if (!IsLive() || Detail::CoreOf(L) != m_Core.lock().get() || lua_type(L, functionIndex) != LUA_TFUNCTION)
    {
        return 0;
    }
    // A routine that ends by itself leaves its entry behind; such entries are cleared at the next
    // start.
    std::erase_if(m_Routines, [](const auto& entry) { return !entry.second.IsRunning(); });
    // Made absolute before the pushes below move the top: with 3 values, index -2 becomes 2.
    functionIndex = functionIndex > 0 ? functionIndex : lua_gettop(L) + functionIndex + 1;
    lua_State* thread = lua_newthread(L);
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    // Copies the function and its arguments, nargs + 1 values, so the caller's stack is unchanged
    // once lua_xmove has taken the copies.
    for (int i = 0; i <= nargs; ++i)
    {
        lua_pushvalue(L, functionIndex + i);
    }
    lua_xmove(L, thread, nargs + 1);
    // Taken before the start, because the first step runs at once and may start routines of its
    // own, which then get later ids.
    const int id = m_NextRoutineId++;
    RoutineHandle handle = StartRoutine(RunThread(m_Core, m_Generation, ref, nargs));
    if (handle == RoutineHandle{})
    {
        return 0;
    }
    // A routine that finished in its first step is not stored, yet its id is still returned;
    // stopping that id does nothing.
    if (handle.IsRunning())
    {
        m_Routines.emplace(id, std::move(handle));
    }
    return id;
}

void LuaLooper::StopLuaRoutine(int id)
{
    const auto it = m_Routines.find(id);
    if (it == m_Routines.end())
    {
        return;
    }
    // The handle is copied and the entry erased before the stop, so nothing that runs during it
    // meets the entry or invalidates the iterator.
    const RoutineHandle handle = it->second;
    m_Routines.erase(it);
    StopRoutine(handle);
}

bool LuaLooper::IsLuaRoutineRunning(int id) const
{
    const auto it = m_Routines.find(id);
    return it != m_Routines.end() && it->second.IsRunning();
}

void LuaLooper::CallGlobal(const char* name, int nargs, const double* args)
{
    // Held for the whole call, so the core outlives a script that lets go of its state.
    const auto core = m_Core.lock();
    if (!core || !core->IsLive(m_Generation))
    {
        return;
    }
    lua_State* L = core->L;
    const Detail::StackGuard guard(L);
    lua_getglobal(L, name);
    if (!lua_isfunction(L, -1))
    {
        return;
    }
    // The handler goes below the function only when there is one to call, as most frames have none.
    Detail::PushTraceback(L, *core);
    // Order on the stack is handler, function, arguments: with a guard top of 0 the handler is at
    // 1, the function at 2 and the numbers from 3, which is why the handler index passed below is
    // Top() + 1.
    lua_insert(L, -2);
    for (int i = 0; i < nargs; ++i)
    {
        lua_pushnumber(L, args[i]);
    }
    Detail::ProtectedCall(L, *core, nargs, 0, guard.Top() + 1);
}

void LuaLooper::Update()
{
    const double args[] = {Engine::Time::DeltaTime(), Engine::Time::UnscaledDeltaTime()};
    CallGlobal("Update", 2, args);
}

void LuaLooper::LateUpdate()
{
    CallGlobal("LateUpdate", 0, nullptr);
}

} // namespace Platform::Lua
