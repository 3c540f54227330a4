#pragma once
// The client's Lua state, closed to the operating system: base, coroutine, package, table, string
// (without dump), math and bit are open, of os only time, clock, date and difftime; no io, ffi, jit
// or debug. `load` and `loadstring` take Lua text only, never bytecode; `require` reads only the
// script cache its owner fills, and `loadfile` and `dofile` do not exist. The C modules lpeg, struct
// and pb are open; cjson only on request (OpenCJson), LuaSocket likewise (OpenSockets). Calls by
// dotted global names ("A.B.C") are protected and report Lua errors with a traceback through the
// error sink. Main thread only.
//
// Every call from C++ into the scripts has an instruction budget (SetCallBudget): past it the call
// ends with a reported error. Calls nested in it share its budget; each resume of a looper routine
// has its own. The state runs interpreted (no JIT), so every loop is counted.
//
// In scripts, "int64" and "uint64" make 64-bit values from numbers or decimal texts (int64.new("-5"));
// they add, subtract, multiply, divide, take remainders, negate, compare (<, <=, == between two
// 64-bit values: Lua 5.1 compares a userdata with a number as unequal and refuses < between them),
// concatenate and print without ever becoming a Lua number; v:tonumber() converts on request.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/lua/LuaCore.h"
#include "platform/lua/LuaStack.h"

namespace Platform::Lua
{

class LuaState
{
public:
    LuaState();
    ~LuaState();
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    lua_State* L() const { return m_Core->L; }
    bool IsOpen() const { return m_Core->L != nullptr; }
    // Differs for every state opened in this process; references and delegates keep theirs.
    std::uint64_t Generation() const { return m_Core->generation; }
    const std::shared_ptr<Detail::StateCore>& Core() const { return m_Core; }

    void SetScriptLoader(ScriptLoader loader) { m_Core->loader = std::move(loader); }
    // Reports go here; without a sink they are only kept as LastError.
    void SetErrorSink(ErrorSink sink) { m_Core->sink = std::move(sink); }
    const std::string& LastError() const { return m_Core->lastError; }
    static constexpr std::int32_t DefaultCallBudget = Detail::kDefaultCallInstructions;
    // Instructions each outermost call from C++ may run; a count below 1 is ignored.
    void SetCallBudget(std::int32_t instructions);
    std::int32_t CallBudget() const { return m_Core->callInstructions; }
    // Lets scripts require LuaSocket (socket.core, mime.core), for the remote debugger.
    void OpenSockets();
    // Lets scripts require cjson and cjson.safe.
    void OpenCJson();

    // Runs a chunk of Lua text under a chunk name; with results > 0 (or LUA_MULTRET) the results are
    // left on the stack when it succeeds. False (reported) on a syntax or run-time error.
    bool DoString(std::string_view chunk, std::string_view chunkName, int results = 0);
    // Runs a cached script by name ("Main.lua", "Main" or "Script/Main.lua": the bare name counts).
    bool DoFile(std::string_view name, int results = 0);
    // Runs a cached script and reads its first result as R.
    template <class R> std::optional<R> DoFileAndReturn(std::string_view name);
    template <class R> std::optional<R> DoStringAndReturn(std::string_view chunk, std::string_view chunkName);
    // `require` of a module by name, in protected mode.
    bool Require(std::string_view name);
    // Drops a module from package.loaded, so the next require loads its current cached file.
    void ForgetModule(std::string_view name);
    bool IsModuleLoaded(std::string_view name) const;

    // Pushes the value of a dotted global name (nil when any part is missing); true when not nil.
    bool PushGlobal(std::string_view dottedName) const;
    // The function of a dotted global name; empty (and reported when logMissing) when there is none.
    LuaFunction GetFunction(std::string_view dottedName, bool logMissing = true) const;
    LuaTable GetTable(std::string_view dottedName) const;
    // Sets a dotted global name, creating the tables on the way.
    template <class T> void SetGlobal(std::string_view dottedName, const T& value);

    // Protected calls of dotted global names; a missing function is reported and gives false / none.
    template <class... A> bool Call(std::string_view dottedName, const A&... args);
    template <class R, class... A>
    std::optional<R> CallAndReturn(std::string_view dottedName, const A&... args);
    // A protected call of the function below nargs arguments on the stack, with the traceback
    // handler; reported on error. The results stay on the stack when it succeeds.
    bool PCall(int nargs, int nresults);

    void Collect();
    // One incremental collection step; true when a cycle ended.
    bool Step(int kilobytes = 0);
    int MemoryKilobytes() const;

    // Closes the state; every reference and delegate of it becomes inert. Safe to call twice.
    void Dispose();

    // Pushes the function of a dotted global name; on a miss pushes nothing, reports when logMissing.
    bool PushFunction(std::string_view dottedName, bool logMissing) const;

private:
    // Runs the chunk a load left above the traceback handler at top + 1.
    bool RunLoaded(int loadStatus, int top, int results);

    std::shared_ptr<Detail::StateCore> m_Core;
};

namespace Detail
{
// Pops the value on top into a dotted global name, creating the tables on the way.
void SetDottedGlobal(lua_State* L, std::string_view dottedName);
} // namespace Detail

// The bare script name of a path or module name: no folder and no ".lua".
std::string BareScriptName(std::string_view name);

template <class R> std::optional<R> LuaState::DoFileAndReturn(std::string_view name)
{
    if (!IsOpen())
        return std::nullopt;
    Detail::StackGuard guard(L());
    if (!DoFile(name, 1))
        return std::nullopt;
    if (!Stack<R>::Is(L(), -1))
    {
        Detail::ReportWrongResult(L(), typeid(R).name());
        return std::nullopt;
    }
    return Stack<R>::Get(L(), -1);
}

template <class R>
std::optional<R> LuaState::DoStringAndReturn(std::string_view chunk, std::string_view chunkName)
{
    if (!IsOpen())
        return std::nullopt;
    Detail::StackGuard guard(L());
    if (!DoString(chunk, chunkName, 1))
        return std::nullopt;
    if (!Stack<R>::Is(L(), -1))
    {
        Detail::ReportWrongResult(L(), typeid(R).name());
        return std::nullopt;
    }
    return Stack<R>::Get(L(), -1);
}

template <class T> void LuaState::SetGlobal(std::string_view dottedName, const T& value)
{
    if (!IsOpen())
        return;
    Detail::StackGuard guard(L());
    Lua::Push(L(), value);
    Detail::SetDottedGlobal(L(), dottedName);
}

template <class... A> bool LuaState::Call(std::string_view dottedName, const A&... args)
{
    if (!IsOpen())
        return false;
    Detail::StackGuard guard(L());
    Detail::PushTraceback(L(), *m_Core);
    if (!PushFunction(dottedName, true))
        return false;
    (Lua::Push(L(), args), ...);
    return Detail::ProtectedCall(L(), *m_Core, static_cast<int>(sizeof...(A)), 0, guard.Top() + 1);
}

template <class R, class... A>
std::optional<R> LuaState::CallAndReturn(std::string_view dottedName, const A&... args)
{
    if (!IsOpen())
        return std::nullopt;
    Detail::StackGuard guard(L());
    Detail::PushTraceback(L(), *m_Core);
    if (!PushFunction(dottedName, true))
        return std::nullopt;
    (Lua::Push(L(), args), ...);
    if (!Detail::ProtectedCall(L(), *m_Core, static_cast<int>(sizeof...(A)), 1, guard.Top() + 1))
        return std::nullopt;
    if (!Stack<R>::Is(L(), -1))
    {
        Detail::ReportWrongResult(L(), typeid(R).name());
        return std::nullopt;
    }
    return Stack<R>::Get(L(), -1);
}

} // namespace Platform::Lua
