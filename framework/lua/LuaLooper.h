#pragma once
// The per-frame driver of the Lua state, on the script module's own object. It holds the state it
// was given; the state's own frame work (delegates, routines) runs through the binding layer.

#include "platform/engine/Behaviour.h"

namespace Platform::Lua
{
class LuaState;
}

namespace CorvaFramework
{

class LuaLooper : public Platform::Engine::Behaviour
{
public:
    void SetLuaState(Platform::Lua::LuaState* state) { m_State = state; }
    Platform::Lua::LuaState* LuaState() const { return m_State; }

private:
    Platform::Lua::LuaState* m_State = nullptr;
};

} // namespace CorvaFramework
