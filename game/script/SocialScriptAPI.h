#pragma once
// What "LD" (described in Game.bind) adds of its own over the guild, chat and friend managers: the bit
// number of a guild permission or member status flag, the numeric value of a guild job, the broadcast
// bar's position as a vector, a contact's messages as shared read-only records and the contact
// switches as a list. Every other face of those managers is a row over the manager. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math/Vector2.h"
#include "protocol/messages/guild.h"

namespace CorvaGame
{
struct ClientContactMsg;
}

namespace CorvaGame::SocialScriptAPI
{

using ContactMessages = std::vector<std::shared_ptr<ClientContactMsg>>;

// The number of the highest bit set; 0 for 0, 1 and negative words.
int32_t PermissionEnumToInt(NetworkProtocol::Logic_define::guild_permission permission);
int32_t StatusEnumToInt(NetworkProtocol::Logic_define::guild_member_status status);
// The job's own value; the byte form gives its title.
int32_t GetMemberPosition(NetworkProtocol::Logic_define::guild_member_job job);

Platform::Engine::Vector2 GetSystemBroadCastPos();

// A new list of the friend manager's own message records (a kept one sees later changes, a write to one
// is the manager's); text that is no decimal id gives the list of no contact.
ContactMessages GetMsgDataByGuid(const std::string& guidStr);
// The switches 1, 2, 4, 8 and 16 of the own role's contact configuration.
std::vector<bool> GetFriendChatSystemConfig();
// The records are written as they change; nothing is left to save.
void SaveFriendChatRecord();

} // namespace CorvaGame::SocialScriptAPI
