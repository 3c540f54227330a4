#include "game/script/GameScriptEnums.h"

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "framework/message/GameMessageIds.h"
#include "platform/lua/LuaBinder.h"

namespace CorvaGame
{

namespace
{

// The members as the generated table lists them, so the scripts see every member of the data file.
template <class E>
void BindMembers(lua_State* L, const std::string& name, std::span<const MessageIdMember<E>> members)
{
    std::vector<std::pair<std::string, std::int64_t>> values;
    values.reserve(members.size());
    for (const MessageIdMember<E>& member : members)
    {
        values.emplace_back(member.name, static_cast<std::int64_t>(member.value));
    }
    Platform::Lua::Detail::NewEnum(L, Platform::Lua::Detail::EnumKey<E>(), name, values);
}

} // namespace

void BindGameScriptEnums(Platform::Lua::LuaState& state)
{
    BindMembers(state.L(), "GM", GameMessageIdTable::GMMembers());
    BindMembers(state.L(), "NOTIFY", GameMessageIdTable::NOTIFYMembers());
}

} // namespace CorvaGame
