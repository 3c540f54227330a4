#pragma once
// References to Lua values: a registry slot that is released with the reference, and that turns
// inert (pushes nil, calls nothing) once its state is disposed or replaced by a reload.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/lua/LuaCore.h"

namespace Platform::Lua
{

class LuaRef
{
public:
    LuaRef() = default;
    // References the value at index of L (nil gives an empty reference).
    LuaRef(lua_State* L, int index);
    LuaRef(const LuaRef& other);
    LuaRef(LuaRef&& other) noexcept;
    LuaRef& operator=(const LuaRef& other);
    LuaRef& operator=(LuaRef&& other) noexcept;
    ~LuaRef();

    // Whether the value is held and its state is still the one it came from.
    bool IsValid() const { return m_Core != nullptr && m_Ref >= 0 && m_Core->IsLive(m_Generation); }
    explicit operator bool() const { return IsValid(); }
    void Release();
    // Pushes the value onto L (nil when not valid).
    void Push(lua_State* L) const;
    // The Lua type of the value (LUA_TNIL when not valid).
    int Type() const;
    // The main state of the value; null when not valid.
    lua_State* State() const;

protected:
    std::shared_ptr<Detail::StateCore> m_Core;
    std::uint64_t m_Generation = 0;
    int m_Ref = -1;
};

// A reference to a Lua function, called in protected mode with a traceback in the report.
class LuaFunction : public LuaRef
{
public:
    using LuaRef::LuaRef;

    // Calls with the arguments and drops the results; false when not valid or on a Lua error.
    template <class... A> bool Call(const A&... args) const;
    // Calls and reads the first result as R; none when not valid, on an error or a wrong type.
    template <class R, class... A> std::optional<R> Invoke(const A&... args) const;
};

// A reference to a Lua table with typed access to its fields.
class LuaTable : public LuaRef
{
public:
    using LuaRef::LuaRef;

    template <class T> std::optional<T> Get(std::string_view key) const;
    template <class T> std::optional<T> Get(int index) const;
    template <class T> void Set(std::string_view key, const T& value) const;
    // The field as a function (empty when it is not one).
    LuaFunction GetFunction(std::string_view key) const;
};

} // namespace Platform::Lua
