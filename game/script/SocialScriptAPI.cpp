/*
 * Carries script calls to the faction, chat and friend managers and adapts only the types at the
 * border. Enumeration values go in as int32 numbers, and a position or a fixed array comes back as
 * a vector or list. The functions keep no state of their own.
 */
#include "game/script/SocialScriptAPI.h"

#include <array>

#include "game/chat/ChatDataManager.h"
#include "game/friend/FriendDataManager.h"
#include "game/guild/FactionDataManager.h"

namespace CorvaGame::SocialScriptAPI
{

// The flag word is read as int32, so bit 31 (a negative word) gives 0 as the manager does.
int32_t PermissionEnumToInt(NetworkProtocol::Logic_define::guild_permission permission)
{
    return FactionDataManager::PermissionEnumToInt(static_cast<int32_t>(permission));
}

int32_t StatusEnumToInt(NetworkProtocol::Logic_define::guild_member_status status)
{
    // The highest set bit decides: 12 has bits 2 and 3 set and gives 3.
    return FactionDataManager::StatusEnumToInt(static_cast<int32_t>(status));
}

int32_t GetMemberPosition(NetworkProtocol::Logic_define::guild_member_job job)
{
    return static_cast<int32_t>(job);
}

Platform::Engine::Vector2 GetSystemBroadCastPos()
{
    const auto [x, y] = ChatDataManager::Instance().GetSystemBroadCastPos();
    return Platform::Engine::Vector2(x, y);
}

ContactMessages GetMsgDataByGuid(const std::string& guidStr)
{
    return FriendDataManager::Instance().GetMsgDataByGuid(guidStr);
}

std::vector<bool> GetFriendChatSystemConfig()
{
    // The array type fixes the length, so the list has five entries in the manager's order.
    const std::array<bool, 5> config = FriendDataManager::Instance().GetFriendChatSystemConfig();
    return std::vector<bool>(config.begin(), config.end());
}

void SaveFriendChatRecord()
{
    // Calls no operation on the manager, so nothing is written from here.
    FriendDataManager::Instance();
}

} // namespace CorvaGame::SocialScriptAPI
