// The userdata of objects scripts hold (a shared owner and its class) and of enumeration values.
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "platform/lua/LuaObject.h"
#include "platform/lua/ScriptNumbers.h"

namespace Platform::Lua::Detail
{
namespace
{

// Unlike the low word of every other 24-byte box's tag (enumeration values, 64-bit integers).
constexpr std::uint32_t kObjectMagic = 0x4a424f55u;
// Enumeration boxes are as long as object boxes and 64-bit integer boxes, so EnumAt needs this tag
// after its length check.
constexpr std::uint64_t kEnumMagic = 0x454e554d56414c55ull;

// The class goes by its slot rather than its address, so that a box is 24 bytes: every push adds a box
// to the collector's count, and the collector's work grows with the bytes.
struct ObjectBox
{
    std::uint32_t magic;
    // Index into g_SlotClasses; the same number, negated, is the registry key of the class's
    // metatable.
    std::uint32_t slot;
    std::shared_ptr<void> object;
};
// 4 + 4 bytes and a shared_ptr of two pointers. A change of layout stops the build here.
static_assert(sizeof(ObjectBox) == 24);

// The class of each slot, filled before the slot is handed out and never changed; slots start at 1.
constexpr int kClassSlots = 1 << 16;
// Static storage starts as null pointers. The slots are shared by all states of the process, hence
// the atomics.
std::atomic<const ClassInfo*> g_SlotClasses[kClassSlots];

const ClassInfo* ClassOfBox(const ObjectBox& box)
{
    return g_SlotClasses[box.slot].load(std::memory_order_acquire);
}

struct EnumBox
{
    std::uint64_t magic;
    // Identifies the enumeration by address, and is also the registry key of its metatable.
    const void* key;
    std::int64_t value;
};

std::unordered_map<std::type_index, const ClassInfo*>& DynamicClasses()
{
    // Built on first use, so classes can be remembered even during static initialisation. Callers
    // take DynamicClassesLock before using the map.
    static std::unordered_map<std::type_index, const ClassInfo*> classes;
    return classes;
}

std::unordered_map<std::type_index, const ClassInfo*>& AllClasses()
{
    static std::unordered_map<std::type_index, const ClassInfo*> classes;
    return classes;
}

// One lock guards both class maps; the accessors do not take it themselves.
std::mutex& DynamicClassesLock()
{
    static std::mutex lock;
    return lock;
}

ObjectBox* ObjectAt(lua_State* L, int index)
{
    // A light userdata has no length, so the size check turns it away too.
    auto* box = static_cast<ObjectBox*>(lua_touserdata(L, index));
    if (box == nullptr || lua_objlen(L, index) != sizeof(ObjectBox))
        return nullptr;
    return box->magic == kObjectMagic ? box : nullptr;
}

EnumBox* EnumAt(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) != sizeof(EnumBox))
        return nullptr;
    auto* box = static_cast<EnumBox*>(lua_touserdata(L, index));
    return box->magic == kEnumMagic ? box : nullptr;
}

} // namespace

const char* TypeNameAt(lua_State* L, int index)
{
    if (ObjectBox* box = ObjectAt(L, index))
        return ClassOfBox(*box)->name.c_str();
    // lua_getmetatable comes last in the test because it pushes only on success, so the early
    // return leaves the stack as it was.
    if (EnumAt(L, index) != nullptr || lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index))
        return luaL_typename(L, index);
    lua_getfield(L, -1, "__name");
    const char* name = lua_isstring(L, -1) ? lua_tostring(L, -1) : luaL_typename(L, index);
    lua_pop(L, 2); // the name stays alive in the metatable
    return name;
}

// Builds a text such as "Hero expected, got string (argument 2)".
void ThrowExpected(lua_State* L, int index, const char* expected)
{
    throw ArgumentMismatch(std::string(expected) + " expected, got " + TypeNameAt(L, index) + " (argument " +
                       std::to_string(index) + ")");
}

const ClassInfo* DynamicClass(const std::type_info& type)
{
    std::lock_guard lock(DynamicClassesLock());
    auto found = DynamicClasses().find(type);
    return found == DynamicClasses().end() ? nullptr : found->second;
}

void RememberDynamicClass(const std::type_info& type, const ClassInfo* info)
{
    std::lock_guard lock(DynamicClassesLock());
    DynamicClasses()[type] = info;
}

const ClassInfo* RegisteredClass(std::type_index type)
{
    std::lock_guard lock(DynamicClassesLock());
    auto found = AllClasses().find(type);
    return found == AllClasses().end() ? nullptr : found->second;
}

void RememberClass(const std::type_info& type, const ClassInfo* info)
{
    std::lock_guard lock(DynamicClassesLock());
    AllClasses()[type] = info;
}

const ClassInfo* ObjectClassAt(lua_State* L, int index, const std::shared_ptr<void>** owner)
{
    ObjectBox* box = ObjectAt(L, index);
    if (box == nullptr)
        return nullptr;
    // Points into the box itself and adds no share, so it is valid only while the userdata is
    // alive; copy the shared_ptr to keep the object longer.
    if (owner != nullptr)
        *owner = &box->object;
    return ClassOfBox(*box);
}

// Always leaves one value: the metatable, or nil if the key is unknown. When MakeDeferred answers
// true, the nil is dropped and the lookup repeated.
void PushTypeMetatable(lua_State* L, const void* key)
{
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_isnil(L, -1) && MakeDeferred(L, key)) [[unlikely]]
    {
        lua_pop(L, 1);
        lua_pushlightuserdata(L, const_cast<void*>(key));
        lua_rawget(L, LUA_REGISTRYINDEX);
    }
}

// Gives a class its slot on first use and the same one ever after, across threads and states.
int ClassSlot(const ClassInfo* info)
{
    static std::atomic<int> next{0};
    int slot = info->slot.load(std::memory_order_acquire);
    if (slot == 0) [[unlikely]]
    {
        // The counter starts at 0, so the first class gets slot 1 and 0 can go on meaning "none
        // yet".
        const int fresh = next.fetch_add(1, std::memory_order_relaxed) + 1;
        if (fresh >= kClassSlots)
            throw LuaException("more script classes than " + std::to_string(kClassSlots - 1));
        // The class must be in the table before its slot number is published, or another thread
        // could read the slot and find null there. The loser of a race has merely spent a number.
        g_SlotClasses[fresh].store(info, std::memory_order_release);
        // A lost race leaves the winner's slot in `slot`.
        slot = info->slot.compare_exchange_strong(slot, fresh, std::memory_order_acq_rel) ? fresh : slot;
    }
    return slot;
}

// Expects the metatable on top and pops it. It is stored under the class address, for
// PushTypeMetatable, and under the negated slot, for the quick lookup in PushObject; luaL_ref
// hands out positive numbers, so the two cannot collide.
void SetClassMetatable(lua_State* L, const ClassInfo* info)
{
    lua_pushlightuserdata(L, const_cast<ClassInfo*>(info));
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
    lua_rawseti(L, LUA_REGISTRYINDEX, -ClassSlot(info));
}

int ObjectGc(lua_State* L)
{
    if (ObjectBox* box = ObjectAt(L, 1))
    {
        box->~ObjectBox();
        // With the tag cleared, ObjectAt no longer accepts the box, so a second call cannot
        // release the share twice.
        box->magic = 0;
    }
    return 0;
}

// Each push makes a new userdata, so two boxes of one object are equal only through this
// comparison of addresses.
int ObjectEq(lua_State* L)
{
    ObjectBox* a = ObjectAt(L, 1);
    ObjectBox* b = ObjectAt(L, 2);
    lua_pushboolean(L, a != nullptr && b != nullptr && a->object.get() == b->object.get());
    return 1;
}

int ObjectToString(lua_State* L)
{
    ObjectBox* box = ObjectAt(L, 1);
    if (box == nullptr)
        return 0;
    // A class with a "__tostring" function among its members (or its bases') answers its own text.
    if (luaL_getmetafield(L, 1, "__members") != 0)
    {
        // An ordinary lookup rather than a raw one, so a function reached through the member
        // table's __index is found too.
        lua_getfield(L, -1, "__tostring");
        if (lua_isfunction(L, -1))
        {
            lua_pushvalue(L, 1);
            lua_call(L, 1, 1);
            return 1;
        }
        lua_pop(L, 2);
    }
    lua_pushfstring(L, "%s: %p", ClassOfBox(*box)->name.c_str(), box->object.get());
    return 1;
}

// May itself make a deferred metatable, as the lookup goes through PushTypeMetatable.
bool HasClass(lua_State* L, const ClassInfo* info)
{
    PushTypeMetatable(L, info);
    bool known = !lua_isnil(L, -1);
    lua_pop(L, 1);
    return known;
}

void PushObject(lua_State* L, std::shared_ptr<void> object, const ClassInfo* info)
{
    // Done before the userdata exists, since it can throw when the slots run out.
    const int slot = ClassSlot(info);
    auto* box = static_cast<ObjectBox*>(lua_newuserdata(L, sizeof(ObjectBox)));
    new (box) ObjectBox{kObjectMagic, static_cast<std::uint32_t>(slot), std::move(object)};
    lua_rawgeti(L, LUA_REGISTRYINDEX, -slot);
    if (lua_isnil(L, -1)) [[unlikely]]
    {
        // Not made yet in this state: its rows may wait.
        lua_pop(L, 1);
        PushTypeMetatable(L, info);
        if (lua_isnil(L, -1))
        {
            // The box has no metatable, so no collector would release its share.
            box->~ObjectBox();
            box->magic = 0;
            // Removes the nil and the box, so the stack is as the caller left it when the
            // exception goes out.
            lua_pop(L, 2);
            throw LuaException("class " + (info->name.empty() ? std::string("?") : info->name) +
                               " is not registered with this state");
        }
    }
    lua_setmetatable(L, -2);
}

void* ToObject(lua_State* L, int index, const ClassInfo* want, const std::shared_ptr<void>** owner)
{
    ObjectBox* box = ObjectAt(L, index);
    if (box == nullptr)
        return nullptr;
    // Walks from the box's own class toward its bases, adjusting the address at each step, as a
    // base part may lie at another offset. For C derived from B derived from A, asking for A
    // applies C's toBase, then B's.
    void* address = box->object.get();
    for (const ClassInfo* info = ClassOfBox(*box); info != nullptr; info = info->base)
    {
        if (info == want)
        {
            // The owner is the whole object's share, even when the returned address is that of a
            // base part.
            if (owner != nullptr)
                *owner = &box->object;
            return address;
        }
        // Without a conversion the address of the base part is unknown, so the search ends as a
        // mismatch.
        if (info->toBase == nullptr)
            return nullptr;
        address = info->toBase(address);
    }
    return nullptr;
}

void PushEnum(lua_State* L, const void* key, std::int64_t value)
{
    PushTypeMetatable(L, key);
    if (lua_isnil(L, -1))
    {
        lua_pop(L, 1);
        throw LuaException("enumeration is not registered with this state");
    }
    // One userdata per value, so raw equality holds too.
    lua_getfield(L, -1, "__values");
    lua_pushnumber(L, static_cast<lua_Number>(value));
    lua_rawget(L, -2);
    if (!lua_isnil(L, -1))
    {
        // The stack is metatable, value table, cached box; the box takes the metatable's place and
        // the pop drops the table, leaving one value.
        lua_replace(L, -3);
        lua_pop(L, 1);
        return;
    }
    lua_pop(L, 1);
    auto* box = static_cast<EnumBox*>(lua_newuserdata(L, sizeof(EnumBox)));
    *box = EnumBox{kEnumMagic, key, value};
    // Index -3 is the metatable, below the value table and the new box.
    lua_pushvalue(L, -3);
    lua_setmetatable(L, -2);
    lua_pushnumber(L, static_cast<lua_Number>(value));
    lua_pushvalue(L, -2);
    // The number and a second copy of the box go into the value table, at -4 beneath them, so the
    // next push of this value finds the same userdata.
    lua_rawset(L, -4);
    lua_replace(L, -3);
    lua_pop(L, 1);
}

bool ToEnum(lua_State* L, int index, const void* key, std::int64_t& value)
{
    EnumBox* box = EnumAt(L, index);
    // The key must match too, so value 1 of one enumeration is not taken for value 1 of another;
    // `value` is then left untouched.
    if (box == nullptr || box->key != key)
        return false;
    value = box->value;
    return true;
}

// Accepts a value of any enumeration and drops its key.
bool ToAnyEnum(lua_State* L, int index, std::int64_t& value)
{
    const void* key = nullptr;
    return ToAnyEnum(L, index, key, value);
}

bool ToAnyEnum(lua_State* L, int index, const void*& key, std::int64_t& value)
{
    EnumBox* box = EnumAt(L, index);
    if (box == nullptr)
        return false;
    key = box->key;
    value = box->value;
    return true;
}

int EnumToString(lua_State* L)
{
    EnumBox* box = EnumAt(L, 1);
    if (box == nullptr)
        return 0;
    lua_getmetatable(L, 1);
    lua_getfield(L, -1, "__names");
    lua_pushnumber(L, static_cast<lua_Number>(box->value));
    lua_rawget(L, -2);
    // A value without a name is shown as its number.
    if (lua_isnil(L, -1))
        lua_pushfstring(L, "%d", static_cast<int>(box->value));
    return 1;
}

int EnumToInt(lua_State* L)
{
    EnumBox* box = EnumAt(L, 1);
    if (box == nullptr)
        return luaL_error(L, "enumeration value expected");
    lua_pushnumber(L, static_cast<lua_Number>(box->value));
    return 1;
}

int EnumEq(lua_State* L)
{
    EnumBox* a = EnumAt(L, 1);
    EnumBox* b = EnumAt(L, 2);
    // Both the enumeration and the number must agree; equal numbers of different enumerations are
    // unequal.
    lua_pushboolean(L, a != nullptr && b != nullptr && a->key == b->key && a->value == b->value);
    return 1;
}

// Enum.IntToEnum(n): the typed value of a number (upvalue 1: the enumeration's key).
int EnumFromInt(lua_State* L)
{
    const void* key = lua_touserdata(L, lua_upvalueindex(1));
    const lua_Number number = luaL_checknumber(L, 1);
    const std::optional<std::int64_t> value = TryTruncateToInt64(number);
    if (!value)
        return RaiseNoInteger(L, number, 64, false, true);
    // PushEnum reports an unregistered enumeration by a C++ exception, which is turned into a Lua
    // error here instead of passing through the interpreter's frames.
    try
    {
        PushEnum(L, key, *value);
    }
    catch (const std::exception&)
    {
        return luaL_error(L, "enumeration is not registered with this state");
    }
    return 1;
}

} // namespace Platform::Lua::Detail
