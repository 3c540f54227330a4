/*
 * Converts between boxed runtime values and Lua stack values in both directions. Pushing and
 * reading each run through one recursive function that carries a nesting depth, with thin entry
 * points starting it at zero. Reading copies a table into a new list, while the Hold functions
 * copy simple values and wrap the rest in a LuaRef stored as an ordinary boxed object. Pushing
 * recognises that wrapper by its C++ type and puts the referenced value back, so both halves
 * depend on the same registry entry.
 */
#include "platform/lua/LuaBoxed.h"

#include "platform/lua/LuaRef.h"
#include "platform/runtime/BoxedList.h"

namespace Platform::Lua::Detail
{
namespace
{

using Runtime::Boxed;
using Runtime::TypeKind;

// Shared limit of both directions, counted from 0. Reading accepts 16 tables inside one another
// (depths 0 to 15) and throws at the next; scalars in the innermost one still pass, since only
// tables are checked.
constexpr int kMaxDepth = 16;

// The type of script values held by reference.
const Runtime::TypeInfo& HeldValueType()
{
    auto& registry = Runtime::TypeRegistry::Instance();
    if (const Runtime::TypeInfo* found = registry.Find(std::type_index(typeid(LuaRef))))
        return *found;
    Runtime::TypeInfoData data;
    data.kind = TypeKind::ClassRecord;
    data.fullName = "Platform.Lua.LuaRef";
    data.cppType = std::type_index(typeid(LuaRef));
    return registry.Add(std::move(data));
}

// Returns a borrowed pointer, usable only while the box's shared object lives, or null for
// anything that is not a held value. The null test comes first because Type() is dereferenced
// right after it.
const LuaRef* HeldValue(const Boxed& value)
{
    if (value.IsNull() || value.Type()->Kind() != TypeKind::ClassRecord)
        return nullptr;
    const auto& cppType = value.Type()->CppType();
    if (!cppType || *cppType != std::type_index(typeid(LuaRef)))
        return nullptr;
    return static_cast<const LuaRef*>(value.SharedObject().get());
}

void PushObjectOf(lua_State* L, const Boxed& value)
{
    const auto& cppType = value.Type()->CppType();
    const ClassInfo* info = cppType ? RegisteredClass(*cppType) : nullptr;
    if (info == nullptr)
        throw LuaException("type " + value.Type()->FullName() + " is not registered for scripts");
    PushObject(L, value.SharedObject(), info);
}

void Push(lua_State* L, const Boxed& value, int depth)
{
    if (value.IsNull())
    {
        lua_pushnil(L);
        return;
    }
    if (depth > kMaxDepth)
        throw LuaException("boxed value nested too deeply");
    switch (value.Type()->Kind())
    {
    case TypeKind::Boolean:
        lua_pushboolean(L, *value.PlainIf<bool>() ? 1 : 0);
        return;
    case TypeKind::Int64:
        PushInt64(L, *value.PlainIf<std::int64_t>());
        return;
    case TypeKind::UInt64:
        PushUInt64(L, *value.PlainIf<std::uint64_t>());
        return;
    case TypeKind::String:
        Stack<std::string>::Push(L, *value.AsString());
        return;
    case TypeKind::Enum:
        lua_pushnumber(L, static_cast<lua_Number>(value.AsEnum().value_or(0)));
        return;
    case TypeKind::Array:
    case TypeKind::List:
        // Bytes are tried before the general list, otherwise a byte block would arrive as a table
        // of numbers.
        if (const std::vector<std::uint8_t>* bytes = value.AsBytes())
        {
            lua_pushlstring(L, reinterpret_cast<const char*>(bytes->data()), bytes->size());
            return;
        }
        if (auto list = value.AsList())
        {
            lua_createtable(L, static_cast<int>(list->Count()), 0);
            for (size_t i = 0; i < list->Count(); ++i)
            {
                // The element lands above the table, hence -2 below; rawseti pops it and stores
                // element 0 at Lua index 1. A null element stores nil, so the table's Lua length
                // may then differ from Count().
                Push(L, list->At(i), depth + 1);
                lua_rawseti(L, -2, static_cast<int>(i + 1));
            }
            return;
        }
        break;
    case TypeKind::ClassRecord:
        // Must precede PushObjectOf, which would look LuaRef up as a script class instead of
        // unwrapping it.
        if (const LuaRef* held = HeldValue(value))
        {
            held->Push(L);
            return;
        }
        PushObjectOf(L, value);
        return;
    case TypeKind::ValueRecord:
        PushObjectOf(L, value);
        return;
    // The range test depends on the order of the TypeKind enumerators: a kind inserted between
    // Char and Decimal would be pushed as a number.
    default:
        // Characters and every other number up to decimals (64-bit integers are handled above).
        if (value.Type()->Kind() >= TypeKind::Char && value.Type()->Kind() <= TypeKind::Decimal)
        {
            lua_pushnumber(L, value.ConvertTo<double>());
            return;
        }
        break;
    }
    throw LuaException("boxed value of type " + value.Type()->FullName() + " cannot reach a script");
}

Boxed Get(lua_State* L, int index, int depth)
{
    // Made absolute because the table loop pushes elements, after which a relative index would
    // name another slot. With 5 values on the stack, -1 becomes 5.
    if (index < 0)
        index = lua_gettop(L) + index + 1;
    switch (lua_type(L, index))
    {
    case LUA_TNONE:
    case LUA_TNIL:
        return Boxed();
    case LUA_TBOOLEAN:
        return Boxed(lua_toboolean(L, index) != 0);
    case LUA_TNUMBER:
        return Boxed(static_cast<double>(lua_tonumber(L, index)));
    case LUA_TSTRING:
        return Boxed(Stack<std::string>::Get(L, index));
    case LUA_TTABLE:
    {
        if (depth >= kMaxDepth)
            throw ArgumentMismatch("table nested too deeply");
        std::vector<Boxed> items;
        size_t size = lua_objlen(L, index);
        items.reserve(size);
        for (size_t i = 1; i <= size; ++i)
        {
            lua_rawgeti(L, index, static_cast<int>(i));
            items.push_back(Get(L, -1, depth + 1));
            lua_pop(L, 1);
        }
        auto& registry = Runtime::TypeRegistry::Instance();
        const auto& arrayType = registry.ArrayOf(registry.Builtin(TypeKind::Object));
        return Boxed::List(std::make_shared<Runtime::BoxedList>(arrayType, std::move(items)));
    }
    case LUA_TUSERDATA:
    {
        std::uint64_t bits = 0;
        bool isUnsigned = false;
        if (ToInt64Box(L, index, bits, isUnsigned))
            return isUnsigned ? Boxed(bits) : Boxed(static_cast<std::int64_t>(bits));
        const std::shared_ptr<void>* owner = nullptr;
        if (const ClassInfo* info = ObjectClassAt(L, index, &owner))
        {
            const Runtime::TypeInfo* type =
                info->cppType != nullptr ? Runtime::TypeRegistry::Instance().Find(*info->cppType) : nullptr;
            if (type == nullptr)
                throw ArgumentMismatch("class " + info->name + " is not known to the type registry");
            return Boxed::Object(*type, *owner);
        }
        std::int64_t enumValue = 0;
        if (ToAnyEnum(L, index, enumValue))
        {
            // The box type follows the size of the value: 7 becomes a 32-bit integer, 3000000000 a
            // 64-bit one.
            if (enumValue >= INT32_MIN && enumValue <= INT32_MAX)
                return Boxed(static_cast<std::int32_t>(enumValue));
            return Boxed(enumValue);
        }
        break;
    }
    default:
        break;
    }
    // Functions, coroutines, light userdata and unrecognised userdata end here, also when they are
    // elements of a table.
    ThrowExpected(L, index, "value");
}

} // namespace

void PushBoxed(lua_State* L, const Boxed& value)
{
    Push(L, value, 0);
}

// Looks at the outer type only, so ToBoxed can still throw for a table's contents or an
// unregistered class.
bool IsBoxable(lua_State* L, int index)
{
    int type = lua_type(L, index);
    return type != LUA_TFUNCTION && type != LUA_TTHREAD && type != LUA_TLIGHTUSERDATA;
}

Boxed ToBoxed(lua_State* L, int index)
{
    return Get(L, index, 0);
}

Boxed HoldScriptValue(lua_State* L, int index)
{
    switch (lua_type(L, index))
    {
    case LUA_TNONE:
    case LUA_TNIL:
    case LUA_TBOOLEAN:
    case LUA_TNUMBER:
    case LUA_TSTRING:
        return Get(L, index, 0);
    default:
    {
        // Tables are referenced here rather than copied as in Get, so they keep their identity and
        // no depth limit applies.
        auto held = std::make_shared<LuaRef>(L, index);
        return Boxed::Object(HeldValueType(), std::move(held));
    }
    }
}

Boxed HoldMessageValue(lua_State* L, int index)
{
    if (lua_type(L, index) == LUA_TUSERDATA)
    {
        std::uint64_t bits = 0;
        bool isUnsigned = false;
        std::int64_t enumValue = 0;
        // Used only as a test; Get decodes the value again. Class objects match neither check and
        // stay held by reference.
        if (ToInt64Box(L, index, bits, isUnsigned) || ToAnyEnum(L, index, enumValue))
            return Get(L, index, 0);
    }
    return HoldScriptValue(L, index);
}

std::vector<Boxed> HoldMessageValues(lua_State* L, int index)
{
    if (!lua_istable(L, index))
        ThrowExpected(L, index, "table");
    if (index < 0)
        index = lua_gettop(L) + index + 1;
    std::vector<Boxed> values;
    const size_t size = lua_objlen(L, index);
    values.reserve(size);
    for (size_t i = 1; i <= size; ++i)
    {
        // Raw reads bypass metamethods. A nil within the length becomes a null element, so later
        // arguments keep their positions.
        lua_rawgeti(L, index, static_cast<int>(i));
        values.push_back(HoldMessageValue(L, -1));
        lua_pop(L, 1);
    }
    return values;
}

} // namespace Platform::Lua::Detail

namespace Platform::Lua
{

bool PushHeldScriptValue(lua_State* L, const Runtime::Boxed& value)
{
    const LuaRef* held = Detail::HeldValue(value);
    if (held == nullptr)
        return false;
    held->Push(L);
    return true;
}

} // namespace Platform::Lua
