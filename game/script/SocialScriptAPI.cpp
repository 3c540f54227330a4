#include "game/script/SocialScriptAPI.h"

#include <array>
#include <bit>

#include "game/chat/ChatDataManager.h"
#include "game/friend/FriendDataManager.h"
#include "game/guild/FactionDataManager.h"

namespace CorvaGame::SocialScriptAPI
{

namespace
{

// Unsigned, so the flags of bit 31 keep their number.
int32_t HighestBit(uint32_t flags)
{
    FactionDataManager::Instance();
    return flags > 1 ? static_cast<int32_t>(std::bit_width(flags)) - 1 : 0;
}

} // namespace

int32_t PermissionEnumToInt(NetworkProtocol::Logic_define::guild_permission permission)
{
    return HighestBit(static_cast<uint32_t>(permission));
}

int32_t StatusEnumToInt(NetworkProtocol::Logic_define::guild_member_status status)
{
    return HighestBit(static_cast<uint32_t>(status));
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
    ContactMessages messages;
    for (ClientContactMsg& message : FriendDataManager::Instance().GetMsgDataByGuid(guidStr))
    {
        messages.push_back(std::make_shared<const ClientContactMsg>(std::move(message)));
    }
    return messages;
}

std::vector<bool> GetFriendChatSystemConfig()
{
    const std::array<bool, 5> config = FriendDataManager::Instance().GetFriendChatSystemConfig();
    return std::vector<bool>(config.begin(), config.end());
}

void SaveFriendChatRecord()
{
    FriendDataManager::Instance();
}

} // namespace CorvaGame::SocialScriptAPI
