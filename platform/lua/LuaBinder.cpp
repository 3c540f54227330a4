#include "platform/lua/LuaBinder.h"

namespace Platform::Lua::Detail
{
namespace
{

const std::string kStaticPrefix = "corva.static.";
// Registry table: the name of every class, static table and enumeration -> its table of names.
const char kOwners[] = "corva.owners";

// Remembers the tables holding the names of an owner (the value on top, then the ones below it).
void RememberOwner(lua_State* L, const std::string& name, std::initializer_list<int> tables)
{
    lua_getfield(L, LUA_REGISTRYINDEX, kOwners);
    if (lua_isnil(L, -1))
    {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, kOwners);
    }
    lua_createtable(L, static_cast<int>(tables.size()), 0);
    int slot = 1;
    for (int table : tables)
    {
        lua_pushvalue(L, table);
        lua_rawseti(L, -2, slot++);
    }
    lua_setfield(L, -2, name.c_str());
    lua_pop(L, 1);
}

// Runs the first matching form; on failure leaves the error text on the stack and answers -1, so the
// Lua error is raised only after every C++ object of the call is gone.
int Dispatch(lua_State* L, const FunctionSet& set)
{
    int argc = lua_gettop(L);
    try
    {
        for (const auto& form : set.forms)
            if (form->Matches(L, argc))
                return form->Call(L, argc);
        return PushMismatch(L, set);
    }
    catch (const ArgumentMismatch&)
    {
        return PushMismatch(L, set);
    }
    catch (const std::exception& error)
    {
        return PushFailure(L, error);
    }
}

int Thunk(lua_State* L)
{
    auto* set = static_cast<const FunctionSet*>(lua_touserdata(L, lua_upvalueindex(1)));
    int results = Dispatch(L, *set);
    if (results >= 0)
        return results;
    return RaiseCallError(L);
}

int FunctionSetGc(lua_State* L)
{
    auto** set = static_cast<FunctionSet**>(lua_touserdata(L, 1));
    delete *set;
    *set = nullptr;
    return 0;
}

const char kFunctionSetMeta[] = "corva.functionset";

int AbsoluteIndex(lua_State* L, int index)
{
    return index < 0 ? lua_gettop(L) + index + 1 : index;
}

// What getmetatable answers for the binder's metatables.
const char kProtectedMetatable[] = "protected";

// A write to a class table (upvalue 1: the class's name). The objects of the class read the same
// functions, so a script that could change them would change every other script's objects.
int RefuseClassWrite(lua_State* L)
{
    return luaL_error(L, "class %s is read-only", lua_tostring(L, lua_upvalueindex(1)));
}

// Pushes what a class's global holds: a userdata whose reads go to the class's functions at members and
// whose writes fail; rawset refuses a userdata, so no script can shadow them either. The functions'
// table itself stays out of reach, and the objects' look-ups go to it with no extra step.
void PushClassView(lua_State* L, int members, const std::string& name)
{
    members = AbsoluteIndex(L, members);
    lua_newuserdata(L, 0);
    lua_createtable(L, 0, 3);
    lua_pushvalue(L, members);
    lua_setfield(L, -2, "__index");
    lua_pushstring(L, name.c_str());
    lua_pushcclosure(L, RefuseClassWrite, 1);
    lua_setfield(L, -2, "__newindex");
    ProtectMetatable(L, -1);
    lua_setmetatable(L, -2);
}

// obj.key: a member function first, then a property getter called with the object.
int ObjectIndex(lua_State* L)
{
    lua_pushvalue(L, 2);
    lua_gettable(L, lua_upvalueindex(1));
    if (!lua_isnil(L, -1))
        return 1;
    lua_pop(L, 1);
    lua_pushvalue(L, 2);
    lua_gettable(L, lua_upvalueindex(2));
    if (!lua_isfunction(L, -1))
        return 0;
    lua_pushvalue(L, 1);
    lua_call(L, 1, 1);
    return 1;
}

int ObjectNewIndex(lua_State* L)
{
    lua_pushvalue(L, 2);
    lua_gettable(L, lua_upvalueindex(1));
    if (!lua_isfunction(L, -1))
        return luaL_error(L, "field or property '%s' does not exist", luaL_optstring(L, 2, "?"));
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 3);
    lua_call(L, 2, 0);
    return 0;
}

// Static tables: a getter is called with nothing, a setter with the value; other keys stay raw.
int StaticIndex(lua_State* L)
{
    lua_pushvalue(L, 2);
    lua_gettable(L, lua_upvalueindex(1));
    if (!lua_isfunction(L, -1))
        return 0;
    lua_call(L, 0, 1);
    return 1;
}

int StaticNewIndex(lua_State* L)
{
    lua_pushvalue(L, 2);
    lua_gettable(L, lua_upvalueindex(1));
    if (!lua_isfunction(L, -1))
    {
        lua_pop(L, 1);
        lua_rawset(L, 1);
        return 0;
    }
    lua_pushvalue(L, 3);
    lua_call(L, 1, 0);
    return 0;
}

// A new table whose look-ups fall back to the same table of the base metatable (when there is one).
void NewChainedTable(lua_State* L, int baseMetatable, const char* which)
{
    lua_newtable(L);
    if (baseMetatable == 0)
        return;
    lua_newtable(L);
    lua_getfield(L, baseMetatable, which);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
}

// Registry table of the classes whose rows wait: class key -> class table and class table -> key.
const char kDeferred[] = "corva.deferred";
// The metatable of a waiting class table.
const char kDeferredMeta[] = "corva.deferredmeta";

void PushDeferredTable(lua_State* L)
{
    lua_getfield(L, LUA_REGISTRYINDEX, kDeferred);
    if (!lua_isnil(L, -1))
        return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, kDeferred);
}

// Makes what waits under key from inside a metamethod: a C++ failure becomes a Lua error, raised once
// no C++ object of the call is left. False when nothing waited there.
bool MakeDeferredOrRaise(lua_State* L, const void* key)
{
    bool made = false;
    bool failed = false;
    try
    {
        made = MakeDeferred(L, key);
    }
    catch (const std::exception& error)
    {
        lua_pushstring(L, error.what());
        failed = true;
    }
    if (failed)
        lua_error(L);
    return made;
}

// The class key of the waiting class table at index 1, or null.
const void* DeferredClassKey(lua_State* L)
{
    PushDeferredTable(L);
    lua_pushvalue(L, 1);
    lua_rawget(L, -2);
    const void* key = lua_islightuserdata(L, -1) ? lua_touserdata(L, -1) : nullptr;
    lua_pop(L, 2);
    return key;
}

// A waiting class table read or written: the class is made, then the access runs as it would have.
// Nothing waiting (a class whose making failed) leaves the table plain.
int DeferredClassIndex(lua_State* L)
{
    const void* key = DeferredClassKey(L);
    lua_settop(L, 2);
    if (key == nullptr || !MakeDeferredOrRaise(L, key))
    {
        lua_rawget(L, 1);
        return 1;
    }
    lua_gettable(L, 1);
    return 1;
}

int DeferredClassNewIndex(lua_State* L)
{
    const void* key = DeferredClassKey(L);
    lua_settop(L, 3);
    if (key == nullptr || !MakeDeferredOrRaise(L, key))
        lua_rawset(L, 1);
    else
        lua_settable(L, 1);
    return 0;
}

void SetStaticIndexers(lua_State* L, int table, bool deferred);

// The same for a static table whose rows wait (its own metatable's entries until they are made).
int DeferredStaticIndex(lua_State* L)
{
    lua_settop(L, 2);
    if (!MakeDeferredOrRaise(L, lua_topointer(L, 1)))
        SetStaticIndexers(L, 1, false);
    lua_gettable(L, 1);
    return 1;
}

int DeferredStaticNewIndex(lua_State* L)
{
    lua_settop(L, 3);
    if (!MakeDeferredOrRaise(L, lua_topointer(L, 1)))
        SetStaticIndexers(L, 1, false);
    lua_settable(L, 1);
    return 0;
}

// Sets the index entries of the static table at index: the deferred ones, or the getters' and setters'.
void SetStaticIndexers(lua_State* L, int table, bool deferred)
{
    StackGuard guard(L);
    lua_getmetatable(L, table);
    const int meta = lua_gettop(L);
    if (deferred)
    {
        lua_pushcfunction(L, DeferredStaticIndex);
        lua_setfield(L, meta, "__index");
        lua_pushcfunction(L, DeferredStaticNewIndex);
        lua_setfield(L, meta, "__newindex");
        return;
    }
    lua_getfield(L, meta, "__getters");
    lua_pushcclosure(L, StaticIndex, 1);
    lua_setfield(L, meta, "__index");
    lua_getfield(L, meta, "__setters");
    lua_pushcclosure(L, StaticNewIndex, 1);
    lua_setfield(L, meta, "__newindex");
}

void PushStaticByName(lua_State* L, const std::string& name)
{
    lua_getfield(L, LUA_REGISTRYINDEX, (kStaticPrefix + name).c_str());
}

} // namespace

void DeferClass(lua_State* L, const ClassInfo* info, const ClassInfo* base, BindRows rows)
{
    StateCore* core = CoreOf(L);
    if (core == nullptr)
    {
        NewClassMetatable(L, info, base);
        LuaTableBinder table(L, info, info->name);
        rows(table);
        return;
    }
    StackGuard guard(L);
    // Deferred again in the same state: the class made then replaces the one before, as a second
    // registration at once would.
    MakeDeferred(L, info);
    lua_pushnil(L);
    SetClassMetatable(L, info);
    lua_newtable(L);
    const int members = lua_gettop(L);
    lua_getfield(L, LUA_REGISTRYINDEX, kDeferredMeta);
    if (lua_isnil(L, -1))
    {
        lua_pop(L, 1);
        lua_createtable(L, 0, 2);
        lua_pushcfunction(L, DeferredClassIndex);
        lua_setfield(L, -2, "__index");
        lua_pushcfunction(L, DeferredClassNewIndex);
        lua_setfield(L, -2, "__newindex");
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, kDeferredMeta);
    }
    lua_setmetatable(L, members);
    PushDeferredTable(L);
    lua_pushlightuserdata(L, const_cast<ClassInfo*>(info));
    lua_pushvalue(L, members);
    lua_rawset(L, -3);
    lua_pushvalue(L, members);
    lua_pushlightuserdata(L, const_cast<ClassInfo*>(info));
    lua_rawset(L, -3);
    PushClassView(L, members, info->name);
    SetDottedGlobal(L, info->name);
    core->deferred.push_back({info, base, info->name, {}, rows, true});
}

void DeferStatic(lua_State* L, const std::string& name, const std::string& shown, BindRows rows)
{
    StateCore* core = CoreOf(L);
    if (core == nullptr)
    {
        LuaTableBinder table(L, nullptr, shown.empty() ? name : shown, shown.empty() ? std::string() : name);
        rows(table);
        return;
    }
    StackGuard guard(L);
    PushStaticByName(L, name);
    const void* key = lua_topointer(L, -1);
    bool waiting = false;
    for (const DeferredOwner& owner : core->deferred)
        waiting = waiting || owner.key == key;
    if (!waiting)
        SetStaticIndexers(L, lua_gettop(L), true);
    core->deferred.push_back(
        {key, nullptr, shown.empty() ? name : shown, shown.empty() ? std::string() : name, rows, false});
}

void MakeDeferredStatic(lua_State* L, const std::string& name)
{
    StackGuard guard(L);
    PushStaticByName(L, name);
    if (lua_istable(L, -1))
        MakeDeferred(L, lua_topointer(L, -1));
}

void MakeAllDeferred(lua_State* L)
{
    StateCore* core = CoreOf(L);
    while (core != nullptr && !core->deferred.empty())
        MakeDeferred(L, core->deferred.front().key);
}

bool MakeDeferred(lua_State* L, const void* key)
{
    StateCore* core = CoreOf(L);
    if (core == nullptr)
        return false;
    // Taken out first: the rows may reach other waiting owners (a base class), never these again.
    std::vector<DeferredOwner> owners;
    for (auto it = core->deferred.begin(); it != core->deferred.end();)
    {
        if (it->key == key)
        {
            owners.push_back(std::move(*it));
            it = core->deferred.erase(it);
        }
        else
            ++it;
    }
    if (owners.empty())
        return false;
    StackGuard guard(L);
    if (owners.front().isClass)
    {
        const auto* info = static_cast<const ClassInfo*>(key);
        PushDeferredTable(L);
        const int deferred = lua_gettop(L);
        lua_pushlightuserdata(L, const_cast<void*>(key));
        lua_rawget(L, deferred);
        const int members = lua_gettop(L);
        lua_pushlightuserdata(L, const_cast<void*>(key));
        lua_pushnil(L);
        lua_rawset(L, deferred);
        lua_pushvalue(L, members);
        lua_pushnil(L);
        lua_rawset(L, deferred);
        NewClassMetatable(L, info, static_cast<const ClassInfo*>(owners.front().base), members);
    }
    else
    {
        PushStaticByName(L, owners.front().global.empty() ? owners.front().name : owners.front().global);
        SetStaticIndexers(L, lua_gettop(L), false);
    }
    for (const DeferredOwner& owner : owners)
    {
        LuaTableBinder table(L, owner.isClass ? key : nullptr, owner.name, owner.global);
        owner.rows(table);
    }
    return true;
}

bool MakeDeferredTable(lua_State* L, int index)
{
    StateCore* core = CoreOf(L);
    if (core == nullptr || core->deferred.empty() || !lua_istable(L, index))
        return false;
    index = index < 0 ? lua_gettop(L) + index + 1 : index;
    try
    {
        PushDeferredTable(L);
        lua_pushvalue(L, index);
        lua_rawget(L, -2);
        const void* key = lua_islightuserdata(L, -1) ? lua_touserdata(L, -1) : lua_topointer(L, index);
        lua_pop(L, 2);
        return MakeDeferred(L, key);
    }
    catch (const std::exception&)
    {
        return false;
    }
}

void ProtectMetatable(lua_State* L, int index)
{
    index = AbsoluteIndex(L, index);
    lua_pushstring(L, kProtectedMetatable);
    lua_setfield(L, index, "__metatable");
}

bool ToClassMembers(lua_State* L, int index)
{
    index = AbsoluteIndex(L, index);
    if (lua_type(L, index) != LUA_TUSERDATA || lua_getmetatable(L, index) == 0)
        return false;
    lua_pushliteral(L, "__newindex");
    lua_rawget(L, -2);
    const bool view = lua_tocfunction(L, -1) == &RefuseClassWrite;
    lua_pop(L, 1);
    if (view)
    {
        lua_pushliteral(L, "__index");
        lua_rawget(L, -2);
        lua_replace(L, index);
    }
    lua_pop(L, 1);
    return view;
}

int RaiseCallError(lua_State* L)
{
    luaL_where(L, 1);
    lua_insert(L, -2);
    lua_concat(L, 2);
    return lua_error(L);
}

int PushMismatch(lua_State* L, const FunctionSet& set)
{
    lua_pushfstring(L, "invalid arguments to method: %s", set.name.c_str());
    return -1;
}

int PushFailure(lua_State* L, const std::exception& error)
{
    lua_pushstring(L, error.what());
    return -1;
}

void RequireSelf(const void* self)
{
    if (self == nullptr)
        throw LuaException("attempt to use a property of a nil object");
}

void PushFunctionSet(lua_State* L, std::unique_ptr<FunctionSet> set, lua_CFunction direct)
{
    set->single = set->forms.size() == 1 ? set->forms.front().get() : nullptr;
    const Form* single = set->single;
    // Upvalue 1 is the set itself (one look-up per call); upvalue 2 owns it.
    lua_pushlightuserdata(L, set.get());
    auto** slot = static_cast<FunctionSet**>(lua_newuserdata(L, sizeof(FunctionSet*)));
    *slot = set.release();
    if (luaL_newmetatable(L, kFunctionSetMeta))
    {
        lua_pushcfunction(L, FunctionSetGc);
        lua_setfield(L, -2, "__gc");
    }
    lua_setmetatable(L, -2);
    if (single != nullptr && direct == nullptr)
        direct = single->Direct();
    lua_pushcclosure(L, direct != nullptr ? direct : Thunk, 2);
}

void NewClassMetatable(lua_State* L, const ClassInfo* info, const ClassInfo* base, int existing)
{
    StackGuard guard(L);
    // Registered at once over waiting rows: those come first, as their registration did.
    if (existing == 0)
        MakeDeferred(L, info);
    int baseMetatable = 0;
    if (base != nullptr)
    {
        PushTypeMetatable(L, base);
        if (lua_isnil(L, -1))
            throw LuaException("base class of " + info->name + " is not registered");
        baseMetatable = lua_gettop(L);
    }
    lua_newtable(L);
    int meta = lua_gettop(L);
    if (existing == 0)
        NewChainedTable(L, baseMetatable, "__members");
    else
    {
        // The class table scripts already see: it now chains to its base as a new one would.
        lua_pushvalue(L, existing);
        if (baseMetatable == 0)
            lua_pushnil(L);
        else
        {
            lua_newtable(L);
            lua_getfield(L, baseMetatable, "__members");
            lua_setfield(L, -2, "__index");
        }
        lua_setmetatable(L, -2);
    }
    int members = lua_gettop(L);
    NewChainedTable(L, baseMetatable, "__getters");
    int getters = lua_gettop(L);
    NewChainedTable(L, baseMetatable, "__setters");
    int setters = lua_gettop(L);
    lua_pushvalue(L, members);
    lua_setfield(L, meta, "__members");
    lua_pushvalue(L, getters);
    lua_setfield(L, meta, "__getters");
    lua_pushvalue(L, setters);
    lua_setfield(L, meta, "__setters");
    lua_pushvalue(L, members);
    lua_pushvalue(L, getters);
    lua_pushcclosure(L, ObjectIndex, 2);
    lua_setfield(L, meta, "__index");
    lua_pushvalue(L, setters);
    lua_pushcclosure(L, ObjectNewIndex, 1);
    lua_setfield(L, meta, "__newindex");
    lua_pushcfunction(L, ObjectGc);
    lua_setfield(L, meta, "__gc");
    // One __eq function for every class: Lua compares two objects only when their __eq is the same.
    lua_getfield(L, LUA_REGISTRYINDEX, "corva.objecteq");
    if (lua_isnil(L, -1))
    {
        lua_pop(L, 1);
        lua_pushcfunction(L, ObjectEq);
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, "corva.objecteq");
    }
    lua_setfield(L, meta, "__eq");
    lua_pushcfunction(L, ObjectToString);
    lua_setfield(L, meta, "__tostring");
    lua_pushstring(L, info->name.c_str());
    lua_setfield(L, meta, "__name");
    ProtectMetatable(L, meta);
    lua_pushvalue(L, meta);
    SetClassMetatable(L, info);
    // The class table scripts see: its functions (static ones called with a dot).
    RememberOwner(L, info->name, {members, getters, setters});
    // A deferred class's global was set when it was registered (a script may have replaced it since).
    if (existing != 0)
        return;
    PushClassView(L, members, info->name);
    SetDottedGlobal(L, info->name);
}

void NewStaticTable(lua_State* L, const std::string& name)
{
    StackGuard guard(L);
    // Several registrations (one per area or feature) add to the same table.
    lua_getfield(L, LUA_REGISTRYINDEX, (kStaticPrefix + name).c_str());
    if (!lua_isnil(L, -1))
        return;
    lua_newtable(L);
    int table = lua_gettop(L);
    lua_newtable(L);
    int meta = lua_gettop(L);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, meta, "__getters");
    lua_pushcclosure(L, StaticIndex, 1);
    lua_setfield(L, meta, "__index");
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, meta, "__setters");
    lua_pushcclosure(L, StaticNewIndex, 1);
    lua_setfield(L, meta, "__newindex");
    ProtectMetatable(L, meta);
    lua_pushvalue(L, meta);
    lua_setmetatable(L, table);
    lua_pushvalue(L, table);
    lua_setfield(L, LUA_REGISTRYINDEX, (kStaticPrefix + name).c_str());
    lua_getfield(L, meta, "__getters");
    lua_getfield(L, meta, "__setters");
    RememberOwner(L, name, {table, lua_gettop(L) - 1, lua_gettop(L)});
    lua_pop(L, 2);
    lua_pushvalue(L, table);
    SetDottedGlobal(L, name);
}

void PushClassTable(lua_State* L, const void* key, const char* which)
{
    PushTypeMetatable(L, key);
    if (lua_isnil(L, -1))
        throw LuaException("class is not registered with this state");
    lua_getfield(L, -1, which);
    lua_remove(L, -2);
}

void PushStaticTable(lua_State* L, const std::string& name, const char* which)
{
    lua_getfield(L, LUA_REGISTRYINDEX, (kStaticPrefix + name).c_str());
    if (std::string_view(which) == "__members")
        return;
    lua_getmetatable(L, -1);
    lua_getfield(L, -1, which);
    lua_replace(L, -3);
    lua_pop(L, 1);
}

void NewEnum(lua_State* L, const void* key, const std::string& name,
             const std::vector<std::pair<std::string, std::int64_t>>& members)
{
    StackGuard guard(L);
    lua_newtable(L);
    int meta = lua_gettop(L);
    lua_newtable(L);
    lua_setfield(L, meta, "__values");
    lua_newtable(L);
    for (const auto& [memberName, value] : members)
    {
        lua_pushnumber(L, static_cast<lua_Number>(value));
        lua_pushstring(L, memberName.c_str());
        lua_rawset(L, -3);
    }
    lua_setfield(L, meta, "__names");
    lua_newtable(L);
    lua_pushcfunction(L, EnumToInt);
    lua_setfield(L, -2, "ToInt");
    lua_setfield(L, meta, "__index");
    lua_pushcfunction(L, EnumToString);
    lua_setfield(L, meta, "__tostring");
    lua_pushcfunction(L, EnumEq);
    lua_setfield(L, meta, "__eq");
    lua_pushstring(L, name.c_str());
    lua_setfield(L, meta, "__name");
    ProtectMetatable(L, meta);
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_pushvalue(L, meta);
    lua_rawset(L, LUA_REGISTRYINDEX);

    lua_newtable(L);
    int table = lua_gettop(L);
    for (const auto& [memberName, value] : members)
    {
        PushEnum(L, key, value);
        lua_setfield(L, table, memberName.c_str());
    }
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_pushcclosure(L, EnumFromInt, 1);
    lua_setfield(L, table, "IntToEnum");
    RememberOwner(L, name, {table});
    lua_pushvalue(L, table);
    SetDottedGlobal(L, name);
}

} // namespace Platform::Lua::Detail

namespace Platform::Lua
{

namespace
{

// Called with the probed arguments: true when one form of the set in upvalue 1 takes them.
int AnyFormMatches(lua_State* L)
{
    const auto* set = static_cast<const Detail::FunctionSet*>(lua_touserdata(L, lua_upvalueindex(1)));
    const int argc = lua_gettop(L);
    bool matches = false;
    for (const auto& form : set->forms)
    {
        try
        {
            matches = form->Matches(L, argc);
        }
        catch (const std::exception&)
        {
            matches = false;
        }
        if (matches)
            break;
    }
    lua_pushboolean(L, matches ? 1 : 0);
    return 1;
}

} // namespace

bool AcceptsArguments(LuaState& state, const std::string& table, const std::string& name,
                      const std::string& arguments)
{
    lua_State* L = state.L();
    Detail::StackGuard guard(L);
    Detail::MakeDeferredStatic(L, table);
    lua_getfield(L, LUA_REGISTRYINDEX, (Detail::kStaticPrefix + table).c_str());
    if (!lua_istable(L, -1))
        return false;
    lua_getfield(L, -1, name.c_str());
    if (!lua_iscfunction(L, -1) || lua_getupvalue(L, -1, 1) == nullptr)
        return false;
    if (!lua_islightuserdata(L, -1))
        return false;
    lua_pushcclosure(L, &AnyFormMatches, 1);
    const int probe = lua_gettop(L);
    const std::string chunk = "return " + arguments;
    if (luaL_loadbuffer(L, chunk.data(), chunk.size(), "=arguments") != 0 ||
        lua_pcall(L, 0, LUA_MULTRET, 0) != 0)
        return false;
    if (lua_pcall(L, lua_gettop(L) - probe, 1, 0) != 0)
        return false;
    return lua_toboolean(L, -1) != 0;
}

std::vector<std::pair<std::string, std::string>> ListBoundNames(LuaState& state)
{
    lua_State* L = state.L();
    Detail::StackGuard guard(L);
    std::vector<std::pair<std::string, std::string>> names;
    Detail::MakeAllDeferred(L);
    lua_getfield(L, LUA_REGISTRYINDEX, Detail::kOwners);
    if (!lua_istable(L, -1))
        return names;
    int owners = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, owners) != 0)
    {
        std::string owner = lua_tostring(L, -2);
        names.emplace_back(owner, std::string());
        size_t first = names.size();
        for (int slot = 1; slot <= static_cast<int>(lua_objlen(L, -1)); ++slot)
        {
            lua_rawgeti(L, -1, slot);
            lua_pushnil(L);
            while (lua_next(L, -2) != 0)
            {
                // The binder's own: an enumeration's IntToEnum (a table's function of that name counts).
                bool seen = lua_tocfunction(L, -1) == &Detail::EnumFromInt;
                lua_pop(L, 1);
                if (lua_type(L, -1) != LUA_TSTRING)
                    continue;
                std::string name = lua_tostring(L, -1);
                for (size_t i = first; i < names.size() && !seen; ++i)
                    seen = names[i].second == name;
                if (!seen)
                    names.emplace_back(owner, name);
            }
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
    return names;
}

} // namespace Platform::Lua
