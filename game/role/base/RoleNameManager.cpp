/*
 * Serves name plates with mark texts and name offsets taken from the plate script, and with pooled
 * records for deferred plate changes. Each script answer is fetched on first request and then kept
 * in the manager, so later plates cost no script call. A script reload message drops the offset
 * map, and the next lookup reads it again. Initialization has to run first, since it names the
 * script and subscribes to that message.
 */
#include "game/role/base/RoleNameManager.h"

#include "framework/base/ClassStatic.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/lua/LuaModule.h"
#include "framework/message/GameMessageIds.h"
#include "game/app/FeatureSupport.h"
#include "platform/lua/LuaRef.h"
#include "platform/lua/LuaState.h"
#include "platform/lua/ScriptNumbers.h"

#include <lua.hpp>

namespace CorvaGame
{
namespace
{

struct RoleNameDataPool
{
    // Both pool callbacks clear only the type, so texts and numbers of the last use survive in a
    // reused record.
    CorvaFramework::ObjectPool<RoleNameData> pool{[](RoleNameData& r) { r.type = RoleNameDataType::None; },
                                                  [](RoleNameData& r) { r.type = RoleNameDataType::None; },
                                                  RoleNameData::PoolMax};
};

CorvaFramework::ObjectPool<RoleNameData>& Pool()
{
    return CorvaFramework::ClassStatic<RoleNameDataPool>().pool;
}

using FeatureSupport::Bus;

// Indexed by the TopName value, so the order has to follow the enum; the empty first entry fills
// index 0, which no item uses.
constexpr const char* kTopNames[] = {"",      "Buff",  "HeadTitle", "Team",    "Dance", "Fight",    "Npc",
                                     "Chat1", "Chat2", "Chat3",     "InFight", "Stall", "CountDown"};

// Entries with an integer key and a number value; others are skipped.
void ReadOffsets(const Platform::Lua::LuaTable& table, std::map<int, float>& offsets)
{
    lua_State* L = table.State();
    if (L == nullptr)
    {
        return;
    }
    // The height is remembered so that the final settop removes the table and whatever the walk
    // left behind.
    const int top = lua_gettop(L);
    table.Push(L);
    lua_pushnil(L);
    while (lua_next(L, -2) != 0)
    {
        // Testing the exact type keeps out strings that merely look like numbers.
        if (lua_type(L, -2) == LUA_TNUMBER && lua_type(L, -1) == LUA_TNUMBER)
        {
            const lua_Number key = lua_tonumber(L, -2);
            const std::optional<int32_t> id = Platform::Lua::TryTruncateToInt32(key);
            // Comparing back rejects fractional keys: 2.5 truncates to 2, which differs from 2.5,
            // so the entry is skipped.
            if (id && static_cast<lua_Number>(*id) == key)
            {
                offsets[*id] = static_cast<float>(lua_tonumber(L, -1));
            }
        }
        // Pops the value only; lua_next needs the key on the stack to find the next entry.
        lua_pop(L, 1);
    }
    lua_settop(L, top);
}

} // namespace

const char* TopNameText(TopName type)
{
    const auto index = static_cast<int32_t>(type);
    // Team (3) gives "Team", while 0 and Total (13) fall outside the range and give an empty text.
    return index >= 1 && index < static_cast<int32_t>(TopName::Total) ? kTopNames[index] : "";
}

std::shared_ptr<RoleNameData> RoleNameData::Create()
{
    return Pool().New();
}

void RoleNameData::Delete(std::shared_ptr<RoleNameData> record)
{
    Pool().Delete(std::move(record));
}

int RoleNameData::PooledCount()
{
    return Pool().GetCurCount();
}

void RoleNameManager::Initialization()
{
    SetLogicScript(Script);
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        const auto call = CorvaFramework::OnMessage(this, &RoleNameManager::OnReloadScript);
        // Removing the handler first keeps a repeated Initialization from subscribing twice.
        bus->UnRegister(GM::ReloadScript, call);
        bus->Register(GM::ReloadScript, call);
    }
}

void RoleNameManager::Clear()
{
    RoleNameOffByModel.reset();
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        bus->UnRegister(GM::ReloadScript, CorvaFramework::OnMessage(this, &RoleNameManager::OnReloadScript));
    }
}

void RoleNameManager::OnReloadScript(const CorvaFramework::BaseMessage&)
{
    RoleNameOffByModel.reset();
}

const std::string& RoleNameManager::Cached(std::string& cache, const char* function)
{
    // An empty answer is not remembered, so the script is asked again next time. A cache that
    // starts with text, as DanceName does, is returned without asking.
    if (cache.empty())
    {
        cache = CallFunctionAndReturn<std::string>(function, {});
    }
    return cache;
}

const std::string& RoleNameManager::GetTeamSpName()
{
    return Cached(TeamSpName, "GetTeamSpName");
}

const std::string& RoleNameManager::GetFightName()
{
    return Cached(FightName, "GetFightName");
}

const std::string& RoleNameManager::GetDanceSpName()
{
    return Cached(DanceName, "GetDanceSpName");
}

bool RoleNameManager::GetRoleNameOffByModel(int modelId, float& off)
{
    if (!RoleNameOffByModel.has_value())
    {
        // The map is made before the script is looked for, so a missing state or table also counts
        // as read and is not retried until a reload or Clear.
        RoleNameOffByModel.emplace();
        CorvaFramework::LuaModule* script = CorvaFramework::Modules::Script();
        Platform::Lua::LuaState* state = script != nullptr ? script->GetMainState() : nullptr;
        if (state != nullptr)
        {
            const Platform::Lua::LuaTable table = state->GetTable(LogicScript() + ".RoleNameOffSet");
            if (table.IsValid())
            {
                ReadOffsets(table, *RoleNameOffByModel);
            }
        }
    }
    const auto found = RoleNameOffByModel->find(modelId);
    if (found == RoleNameOffByModel->end())
    {
        // The caller's offset stays untouched when the model has no entry.
        return false;
    }
    off = found->second;
    return true;
}

void RoleNameManager::DoNameAlpha(const std::string& id)
{
    CallFunctionForParameter("DoNameAlpha", {Platform::Runtime::Boxed(id)});
}

} // namespace CorvaGame
