// The friend layer's registration: the manager in the feature registry, its rows of the chat and social
// module and of the game server module, what the team, the chat, the system settings and the friend
// chat-record archiver ask of it, and the mail manager's base-info cache it asks.

#include "game/friend/FriendServices.h"

#include <optional>

#include "game/app/LogicDataManager.h"
#include "game/archive/ArchiverHooks.h"
#include "game/chat/ChatHooks.h"
#include "game/friend/FriendDataManager.h"
#include "game/friend/FriendHooks.h"
#include "game/mail/MailDataManager.h"
#include "game/net/ClientCSRouting.h"
#include "game/net/ClientCSRoutingTable.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/net/ManagerRoutes.h"
#include "game/settings/SystemSettingManager.h"
#include "game/team/TeamHooks.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

namespace
{

using namespace NetworkProtocol;

FriendDataManager& Friends()
{
    return FriendDataManager::Instance();
}

void AnswerNeighbours()
{
    TeamHooks::Current().FriendOnline = [](uint64_t guid) -> std::optional<bool>
    {
        const auto detail = Friends().GetContactDeatilInfoByGuid(guid);
        if (detail == nullptr || detail->brief == nullptr)
        {
            return std::nullopt;
        }
        return detail->brief->last_logout_time == 0;
    };
    ChatHooks& chat = ChatHooks::Current();
    chat.SetFriendCopyedName = [](const std::string& name) { Friends().SetCopyedName(name); };
    chat.SetFriendCopyedGuid = [](const std::string& guid) { Friends().SetCopyedGuid(guid); };
    chat.SendContactMessageReq = [](const std::string& message) { Friends().SendContactMessageReq(message); };
    SystemSettingHooks::Current().GetFriendChatSystemConfig = []
    { return Friends().GetFriendChatSystemConfig(); };
    FriendHooks& baseInfo = FriendHooks::Current();
    baseInfo.QueryRoleBaseInfo = [](const std::string& name, int32_t sn, uint64_t guid)
    { MailDataManager::Instance().SendRoleBaseInfoQueryReq(name, sn, guid); };
    baseInfo.HasRoleBaseInfo = [](const std::string& name)
    { return MailDataManager::Instance().GetPlayerBaseInfoByName(name) != nullptr; };
    ArchiverHooks& archives = ArchiverHooks::Current();
    archives.GetAutoReply = [] { return Friends().RecordStore().GetAutoReplyContent(); };
    archives.SetAutoReply = [](const std::string& text)
    { Friends().RecordStore().SetAutoReplyContent(text); };
}

} // namespace

void RegisterFriendServices()
{
    LogicDataManager::RegisterFeature("FriendDataManager", 23, []() -> IBaseDataManager& { return Friends(); });
    ManagerRoutes::InstallFriendDataManager<FriendDataManager>();
    AnswerNeighbours();
}

} // namespace CorvaGame
