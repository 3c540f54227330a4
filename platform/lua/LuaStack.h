#pragma once
// Value conversions between C++ and Lua, one Stack<T> per C++ type:
//   Push(L, value)  pushes the value;
//   Is(L, index)    whether the Lua value can become a T (used to choose overloads);
//   Get(L, index)   the value as T, throwing LuaException when it cannot be one.
// Numbers convert to the declared width (fractions cut off); 64-bit integers are userdata with
// arithmetic, never Lua numbers (a Lua number is accepted as an argument); enumerations are typed
// values that compare with ==; objects scripts hold are shared-owned; null and nil map to each other.
#include <atomic>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include <lua.hpp>

#include "platform/lua/LuaException.h"
#include "platform/lua/LuaRef.h"
#include "platform/lua/ScriptNumbers.h"

namespace Platform::Lua
{

template <class T> struct Stack;

// Takes every remaining argument of a call (a trailing list of values); scripts pass them one by one.
template <class T> struct LuaVarargs
{
    std::vector<T> values;
};

namespace Detail
{

// 64-bit integers.
void PushInt64(lua_State* L, std::int64_t value);
void PushUInt64(lua_State* L, std::uint64_t value);
// The userdata's bits and whether it is unsigned; false when index holds no 64-bit value.
bool ToInt64Box(lua_State* L, int index, std::uint64_t& bits, bool& isUnsigned);

// Enumerations: one typed value per (type, value), registered per state.
template <class E> const void* EnumKey()
{
    static const char key = 0;
    return &key;
}
void PushEnum(lua_State* L, const void* key, std::int64_t value);
bool ToEnum(lua_State* L, int index, const void* key, std::int64_t& value);
// The value of an enumeration value of any registered enumeration.
bool ToAnyEnum(lua_State* L, int index, std::int64_t& value);
// The same with the enumeration's key.
bool ToAnyEnum(lua_State* L, int index, const void*& key, std::int64_t& value);

// Classes scripts can hold: a static description per C++ type, linked to its registered base.
struct ClassInfo
{
    const ClassInfo* base = nullptr;
    void* (*toBase)(void*) = nullptr;
    std::string name;
    bool registered = false;
    const std::type_info* cppType = nullptr;
    // The class's number, the same in every state; 0 until first made. Its negative is the registry key
    // of the class's metatable, and its objects' boxes name the class by it.
    mutable std::atomic<int> slot{0};
};
template <class T> ClassInfo& ClassOf()
{
    static ClassInfo info;
    return info;
}
// The registered class of a polymorphic object's dynamic type, or null.
const ClassInfo* DynamicClass(const std::type_info& type);
void RememberDynamicClass(const std::type_info& type, const ClassInfo* info);
// The registered class of exactly this C++ type (polymorphic or not), or null.
const ClassInfo* RegisteredClass(std::type_index type);
void RememberClass(const std::type_info& type, const ClassInfo* info);
// The class of the object at index (null when it is no object) and its address as that class.
const ClassInfo* ObjectClassAt(lua_State* L, int index, const std::shared_ptr<void>** owner);
// Whether this state registered the class.
bool HasClass(lua_State* L, const ClassInfo* info);
// Pushes a shared object of class info (object points at an instance of exactly that class).
void PushObject(lua_State* L, std::shared_ptr<void> object, const ClassInfo* info);
// The object at index seen as class want (its address, owner shared); null when it is not one.
void* ToObject(lua_State* L, int index, const ClassInfo* want, const std::shared_ptr<void>** owner);

// A Lua value that cannot become the wanted C++ type; the binder reports it as arguments that fit
// no form of the function.
class ArgumentMismatch : public LuaException
{
public:
    using LuaException::LuaException;
};

[[noreturn]] void ThrowExpected(lua_State* L, int index, const char* expected);
const char* TypeNameAt(lua_State* L, int index);
// Reports (when core is set) and pops the error a failed protected call left on the stack.
void ReportCallFailure(lua_State* L, StateCore* core);
inline bool ProtectedCallWith(lua_State* L, StateCore* core, int nargs, int nresults, int handler)
{
    // Alive while the error is reported, so that a spent budget is reported once.
    const CallBudget budget(L, core);
    if (lua_pcall(L, nargs, nresults, handler) == 0) [[likely]]
        return true;
    ReportCallFailure(L, core);
    return false;
}
// Runs the function below nargs arguments in protected mode with the state's traceback handler at
// handler; reports and pops the error. True on success.
bool ProtectedCall(lua_State* L, int nargs, int nresults, int handler);
// As above, for a caller that holds the core of L's state (no look-up); inline, as the calls of held
// references and by name are.
inline bool ProtectedCall(lua_State* L, StateCore& core, int nargs, int nresults, int handler)
{
    return ProtectedCallWith(L, &core, nargs, nresults, handler);
}
void PushTraceback(lua_State* L);
inline void PushTraceback(lua_State* L, const StateCore& core)
{
    lua_rawgeti(L, LUA_REGISTRYINDEX, core.tracebackRef);
}
void ReportWrongResult(lua_State* L, const char* expected);

// A number, or a text that reads as one (the C API's own coercion, as luaL_checknumber); overloads
// are chosen by the strict Lua type, so this only widens what a one-form function accepts.
inline lua_Number ToNumber(lua_State* L, int index)
{
    int isNumber = 0;
    lua_Number value = lua_tonumberx(L, index, &isNumber);
    if (isNumber == 0)
        ThrowExpected(L, index, "number");
    return value;
}

// Restores the stack top when a conversion throws.
class StackGuard
{
public:
    explicit StackGuard(lua_State* L) : m_L(L), m_Top(lua_gettop(L)) {}
    ~StackGuard() { lua_settop(m_L, m_Top); }
    int Top() const { return m_Top; }
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;

private:
    lua_State* m_L;
    int m_Top;
};

template <class T> struct IsSharedPtr : std::false_type
{
};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type
{
};

} // namespace Detail

template <> struct Stack<bool>
{
    static void Push(lua_State* L, bool value) { lua_pushboolean(L, value ? 1 : 0); }
    static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TBOOLEAN; }
    static bool Get(lua_State* L, int index)
    {
        if (!Is(L, index))
            Detail::ThrowExpected(L, index, "boolean");
        return lua_toboolean(L, index) != 0;
    }
};

// Integers up to 32 bits: Lua numbers, fractions cut off. A number outside the width (NaN and the
// infinities included) is an error naming it, not a wrapped key that would find another row.
template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && sizeof(T) <= 4) struct Stack<T>
{
    static void Push(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
    static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TNUMBER; }
    static T Get(lua_State* L, int index) { return CheckedInteger<T>(Detail::ToNumber(L, index)); }
};

// 64-bit integers: userdata values; a Lua number is accepted as an argument.
template <class T>
requires(std::is_integral_v<T> && sizeof(T) == 8) struct Stack<T>
{
    static constexpr bool kUnsigned = std::is_unsigned_v<T>;
    static void Push(lua_State* L, T value)
    {
        if constexpr (kUnsigned)
            Detail::PushUInt64(L, value);
        else
            Detail::PushInt64(L, value);
    }
    static bool Is(lua_State* L, int index)
    {
        std::uint64_t bits;
        bool isUnsigned;
        return lua_type(L, index) == LUA_TNUMBER || Detail::ToInt64Box(L, index, bits, isUnsigned);
    }
    static T Get(lua_State* L, int index)
    {
        std::uint64_t bits;
        bool isUnsigned;
        if (Detail::ToInt64Box(L, index, bits, isUnsigned))
            return static_cast<T>(bits);
        if (lua_type(L, index) != LUA_TNUMBER)
            Detail::ThrowExpected(L, index, kUnsigned ? "uint64" : "int64");
        return CheckedInteger<T>(lua_tonumber(L, index));
    }
};

template <std::floating_point T> struct Stack<T>
{
    static void Push(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
    static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TNUMBER; }
    static T Get(lua_State* L, int index) { return static_cast<T>(Detail::ToNumber(L, index)); }
};

// A view into the Lua string, valid while the call that received it runs; nil is the empty text.
template <> struct Stack<std::string_view>
{
    static void Push(lua_State* L, std::string_view value) { lua_pushlstring(L, value.data(), value.size()); }
    static bool Is(lua_State* L, int index)
    {
        int type = lua_type(L, index);
        return type == LUA_TSTRING || type == LUA_TNIL;
    }
    static std::string_view Get(lua_State* L, int index)
    {
        int type = lua_type(L, index);
        if (type == LUA_TNIL)
            return {};
        if (type != LUA_TSTRING)
            Detail::ThrowExpected(L, index, "string");
        size_t size = 0;
        const char* text = lua_tolstring(L, index, &size);
        return std::string_view(text, size);
    }
};

// Texts: nil arrives as the empty text (std::optional<std::string> keeps null apart).
template <> struct Stack<std::string>
{
    static void Push(lua_State* L, const std::string& value) { lua_pushlstring(L, value.data(), value.size()); }
    static bool Is(lua_State* L, int index) { return Stack<std::string_view>::Is(L, index); }
    static std::string Get(lua_State* L, int index) { return std::string(Stack<std::string_view>::Get(L, index)); }
};

template <> struct Stack<const char*>
{
    static void Push(lua_State* L, const char* value)
    {
        if (value == nullptr)
            lua_pushnil(L);
        else
            lua_pushstring(L, value);
    }
};

template <std::size_t N> struct Stack<char[N]>
{
    static void Push(lua_State* L, const char (&value)[N]) { lua_pushstring(L, value); }
};

template <> struct Stack<std::nullptr_t>
{
    static void Push(lua_State* L, std::nullptr_t) { lua_pushnil(L); }
    static bool Is(lua_State* L, int index) { return lua_isnil(L, index); }
    static std::nullptr_t Get(lua_State*, int) { return nullptr; }
};

template <class T> struct Stack<std::optional<T>>
{
    static void Push(lua_State* L, const std::optional<T>& value)
    {
        if (value)
            Stack<T>::Push(L, *value);
        else
            lua_pushnil(L);
    }
    static bool Is(lua_State* L, int index) { return lua_isnil(L, index) || Stack<T>::Is(L, index); }
    static std::optional<T> Get(lua_State* L, int index)
    {
        if (lua_isnil(L, index))
            return std::nullopt;
        return Stack<T>::Get(L, index);
    }
};

// Enumerations: typed values of the registered enumeration only.
template <class E>
requires std::is_enum_v<E> struct Stack<E>
{
    static void Push(lua_State* L, E value) { Detail::PushEnum(L, Detail::EnumKey<E>(), static_cast<std::int64_t>(value)); }
    static bool Is(lua_State* L, int index)
    {
        std::int64_t value;
        return Detail::ToEnum(L, index, Detail::EnumKey<E>(), value);
    }
    static E Get(lua_State* L, int index)
    {
        std::int64_t value;
        if (!Detail::ToEnum(L, index, Detail::EnumKey<E>(), value))
            Detail::ThrowExpected(L, index, "enum value");
        return static_cast<E>(value);
    }
};

// A script value that may be a value of any registered enumeration, read with its type: for a
// parameter of any value whose answer is an enumeration value of the same type. Every other script
// value reads as an empty one; an empty one reaches scripts as nil.
struct AnyEnum
{
    const void* key = nullptr; // the enumeration's key; null for no enumeration value
    std::int64_t value = 0;
    explicit operator bool() const { return key != nullptr; }
};

template <> struct Stack<AnyEnum>
{
    static void Push(lua_State* L, const AnyEnum& value)
    {
        if (value)
            Detail::PushEnum(L, value.key, value.value);
        else
            lua_pushnil(L);
    }
    static bool Is(lua_State*, int) { return true; }
    static AnyEnum Get(lua_State* L, int index)
    {
        AnyEnum read;
        if (!Detail::ToAnyEnum(L, index, read.key, read.value))
            read = {};
        return read;
    }
};

// Objects of registered classes, shared with the script; null is nil.
template <class T>
requires std::is_class_v<T> struct Stack<std::shared_ptr<T>>
{
    using Plain = std::remove_const_t<T>;
    // By value: a result handed over as a temporary moves its share into the script's box.
    static void Push(lua_State* L, std::shared_ptr<T> value)
    {
        if (!value)
        {
            lua_pushnil(L);
            return;
        }
        Plain* object = const_cast<Plain*>(value.get());
        if constexpr (std::is_polymorphic_v<Plain>)
        {
            // Most objects are of exactly their declared class; only others need the lookup by type.
            const std::type_info& type = typeid(*object);
            if (type != typeid(Plain))
            {
                const Detail::ClassInfo* dynamic = Detail::DynamicClass(type);
                // Its own class when this state knows it, else the class it was declared as.
                if (dynamic != nullptr && dynamic != &Detail::ClassOf<Plain>() && Detail::HasClass(L, dynamic))
                {
                    void* most = dynamic_cast<void*>(object);
                    Detail::PushObject(L, std::shared_ptr<void>(std::move(value), most), dynamic);
                    return;
                }
            }
        }
        Detail::PushObject(L, std::shared_ptr<void>(std::move(value), static_cast<void*>(object)),
                           &Detail::ClassOf<Plain>());
    }
    static bool Is(lua_State* L, int index)
    {
        return lua_isnil(L, index) || Detail::ToObject(L, index, &Detail::ClassOf<Plain>(), nullptr) != nullptr;
    }
    static std::shared_ptr<T> Get(lua_State* L, int index)
    {
        if (lua_isnil(L, index))
            return nullptr;
        const std::shared_ptr<void>* owner = nullptr;
        void* object = Detail::ToObject(L, index, &Detail::ClassOf<Plain>(), &owner);
        if (object == nullptr)
            Detail::ThrowExpected(L, index, Detail::ClassOf<Plain>().name.c_str());
        return std::shared_ptr<T>(*owner, static_cast<T*>(object));
    }
};

template <> struct Stack<LuaRef>
{
    static void Push(lua_State* L, const LuaRef& value) { value.Push(L); }
    static bool Is(lua_State*, int) { return true; }
    static LuaRef Get(lua_State* L, int index) { return LuaRef(L, index); }
};

template <> struct Stack<LuaFunction>
{
    static void Push(lua_State* L, const LuaFunction& value) { value.Push(L); }
    static bool Is(lua_State* L, int index) { return lua_isnil(L, index) || lua_isfunction(L, index); }
    static LuaFunction Get(lua_State* L, int index)
    {
        if (!Is(L, index))
            Detail::ThrowExpected(L, index, "function");
        return LuaFunction(L, index);
    }
};

template <> struct Stack<LuaTable>
{
    static void Push(lua_State* L, const LuaTable& value) { value.Push(L); }
    static bool Is(lua_State* L, int index) { return lua_isnil(L, index) || lua_istable(L, index); }
    static LuaTable Get(lua_State* L, int index)
    {
        if (!Is(L, index))
            Detail::ThrowExpected(L, index, "table");
        return LuaTable(L, index);
    }
};

// Delegates from Lua functions: calls go through a reference, so once the state is disposed or
// reloaded the delegate does nothing (and answers the default of its result).
template <class R, class... A> struct Stack<std::function<R(A...)>>
{
    static bool Is(lua_State* L, int index) { return lua_isnil(L, index) || lua_isfunction(L, index); }
    static std::function<R(A...)> Get(lua_State* L, int index)
    {
        if (lua_isnil(L, index))
            return {};
        if (!lua_isfunction(L, index))
            Detail::ThrowExpected(L, index, "function");
        return [function = LuaFunction(L, index)](A... args) -> R {
            if constexpr (std::is_void_v<R>)
                function.Call(args...);
            else
                return function.template Invoke<R>(args...).value_or(R{});
        };
    }
};

// Lists as Lua arrays (1-based).
template <class T> struct Stack<std::vector<T>>
{
    static void Push(lua_State* L, const std::vector<T>& values)
    {
        lua_createtable(L, static_cast<int>(values.size()), 0);
        for (size_t i = 0; i < values.size(); ++i)
        {
            Stack<T>::Push(L, values[i]);
            lua_rawseti(L, -2, static_cast<int>(i + 1));
        }
    }
    static bool Is(lua_State* L, int index) { return lua_istable(L, index); }
    static std::vector<T> Get(lua_State* L, int index)
    {
        if (!Is(L, index))
            Detail::ThrowExpected(L, index, "table");
        if (index < 0)
            index = lua_gettop(L) + index + 1;
        std::vector<T> values;
        size_t size = lua_objlen(L, index);
        values.reserve(size);
        for (size_t i = 1; i <= size; ++i)
        {
            lua_rawgeti(L, index, static_cast<int>(i));
            values.push_back(Stack<T>::Get(L, -1));
            lua_pop(L, 1);
        }
        return values;
    }
};

template <class T> void Push(lua_State* L, const T& value)
{
    Stack<std::decay_t<T>>::Push(L, value);
}

// LuaFunction and LuaTable templates, which need the conversions above.

template <class... A> bool LuaFunction::Call(const A&... args) const
{
    if (!IsValid())
        return false;
    lua_State* L = m_Core->L;
    Detail::StackGuard guard(L);
    Detail::PushTraceback(L, *m_Core);
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_Ref);
    (Lua::Push(L, args), ...);
    return Detail::ProtectedCall(L, *m_Core, static_cast<int>(sizeof...(A)), 0, guard.Top() + 1);
}

template <class R, class... A> std::optional<R> LuaFunction::Invoke(const A&... args) const
{
    if (!IsValid())
        return std::nullopt;
    lua_State* L = m_Core->L;
    Detail::StackGuard guard(L);
    Detail::PushTraceback(L, *m_Core);
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_Ref);
    (Lua::Push(L, args), ...);
    if (!Detail::ProtectedCall(L, *m_Core, static_cast<int>(sizeof...(A)), 1, guard.Top() + 1))
        return std::nullopt;
    if (!Stack<R>::Is(L, -1))
    {
        Detail::ReportWrongResult(L, typeid(R).name());
        return std::nullopt;
    }
    return Stack<R>::Get(L, -1);
}

template <class T> std::optional<T> LuaTable::Get(std::string_view key) const
{
    lua_State* L = State();
    if (L == nullptr)
        return std::nullopt;
    Detail::StackGuard guard(L);
    Push(L);
    lua_pushlstring(L, key.data(), key.size());
    lua_gettable(L, -2);
    if (lua_isnil(L, -1) || !Stack<T>::Is(L, -1))
        return std::nullopt;
    return Stack<T>::Get(L, -1);
}

template <class T> std::optional<T> LuaTable::Get(int index) const
{
    lua_State* L = State();
    if (L == nullptr)
        return std::nullopt;
    Detail::StackGuard guard(L);
    Push(L);
    lua_rawgeti(L, -1, index);
    if (lua_isnil(L, -1) || !Stack<T>::Is(L, -1))
        return std::nullopt;
    return Stack<T>::Get(L, -1);
}

template <class T> void LuaTable::Set(std::string_view key, const T& value) const
{
    lua_State* L = State();
    if (L == nullptr)
        return;
    Detail::StackGuard guard(L);
    Push(L);
    lua_pushlstring(L, key.data(), key.size());
    Lua::Push(L, value);
    lua_settable(L, -3);
}

} // namespace Platform::Lua
