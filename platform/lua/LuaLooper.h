#pragma once
// The per-frame driver of a Lua state: an engine behaviour that forwards the frame's ticks to the
// state's globals and hosts the frame routines scripts start.
//
// Each frame, while the behaviour is active and enabled, it calls the globals that exist:
//   Update(deltaTime, unscaledDeltaTime)   in the engine's update pass (game and real seconds)
//   LateUpdate()                           in the late-update pass
// The engine stand-in has no fixed-step pass, so FixedUpdate is never called. Each call is protected:
// an error goes to the state's error sink (once, for that call of that frame) and the frame goes on.
//
// Scripts get two globals while a looper drives their state:
//   StartCoroutine(f, ...) -> id   runs f(...) as a Lua coroutine and a frame routine of the looper;
//                                  the first step runs at once. coroutine.yield() waits for the next
//                                  frame, coroutine.yield(seconds) for that much game time (at least
//                                  one frame). An error ends that routine alone and is reported.
//   StopCoroutine(id)              stops it for good; an unknown or ended id does nothing.
// The routines end with the looper, and do nothing once its state is disposed or replaced.
#include <cstdint>
#include <map>
#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/lua/LuaCore.h"

namespace Platform::Lua
{

class LuaState;

class LuaLooper : public Engine::Behaviour
{
public:
    // Drives `state` from now on and gives its scripts StartCoroutine and StopCoroutine.
    void SetLuaState(LuaState* state);
    // The state it drives while that state is live; null otherwise.
    LuaState* GetLuaState() const;

    // Starts the function at `functionIndex` of L (with the `nargs` values above it) as a routine;
    // answers its id, or 0 when it is refused (no live state, not a function, host inactive).
    int StartLuaRoutine(lua_State* L, int functionIndex, int nargs);
    void StopLuaRoutine(int id);
    // Started and still running.
    bool IsLuaRoutineRunning(int id) const;

protected:
    void Update() override;
    void LateUpdate() override;

private:
    bool IsLive() const;
    // Calls the global `name` with the numbers given, when it is a function.
    void CallGlobal(const char* name, int nargs, const double* args);

    LuaState* m_State = nullptr;
    std::weak_ptr<Detail::StateCore> m_Core;
    std::uint64_t m_Generation = 0;
    int m_NextRoutineId = 1;
    std::map<int, RoutineHandle> m_Routines;
};

} // namespace Platform::Lua
