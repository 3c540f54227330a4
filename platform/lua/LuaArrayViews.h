#pragma once
// Userdata that read as 1-based arrays (list[i], #list) and that ipairs walks. Lua 5.1 gives ipairs no
// metamethod, so the state's ipairs knows these views by their metatable, looked up from C (a script
// cannot hand out another value's metatable as its own), and walks them with the view's own walker;
// every other value goes to the base library's ipairs as it is.

#include <lua.hpp>

namespace Platform::Lua
{

// Lets ipairs walk the userdata whose metatable is at `metatable` with `walker`, an ipairs iterator:
// called with (view, position), it answers (position + 1, the value there), or nothing past the end.
void SetArrayWalker(lua_State* L, int metatable, lua_CFunction walker);

namespace Detail
{
// Puts the view-aware ipairs in place of the base library's; part of every state's set-up.
void OpenArrayIpairs(lua_State* L);
} // namespace Detail

} // namespace Platform::Lua
