// The chat layer's registration: the manager in the feature registry, the rows of the chat and social
// module and of the game server module it acts on, the global module's notices and the fight texts'
// chat hooks.

#include "game/app/GlobalImpl.h"
#include "game/app/LogicDataManager.h"
#include "game/chat/ChatDataManager.h"
#include "game/fight/FightChatHooks.h"
#include "game/net/ClientCSRouting.h"
#include "game/net/ClientCSRoutingTable.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/net/ManagerRoutes.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientGSMessages.h"
#include "protocol/messages/GlobalMessages.h"

namespace CorvaGame
{

using namespace NetworkProtocol;

void RegisterChatServices()
{
    LogicDataManager::RegisterFeature("ChatDataManager", 10,
                                      []() -> IBaseDataManager& { return ChatDataManager::Instance(); });
    ManagerRoutes::InstallChatDataManager<ChatDataManager>();

    GlobalNoticeHooks& notices = GlobalNoticeHooks::Current();
    notices.OnRecvErrorAck = [](ErrorAck& ack) { ChatDataManager::Instance().OnRecvErrorAck(ack); };
    notices.OnRecv_TopMsgNtf = [](TopMsgNtf& notice)
    { ChatDataManager::Instance().OnRecv_TopMsgNtf(notice); };
    notices.OnRecv_BottomMsgNtf = [](BottomMsgNtf& notice)
    { ChatDataManager::Instance().OnRecv_BottomMsgNtf(notice); };
    notices.OnRecvTipsMsgNtf_Global = [](TipsMsgNtf& notice)
    { ChatDataManager::Instance().OnRecvTipsMsgNtf_Global(notice); };

    FightChatHooks& fight = FightChatHooks::Current();
    fight.ExchangeEmoij = [](const std::string& msg)
    { return *ChatDataManager::Instance().ExchangeEmoij(msg); };
    fight.AddSysMsg = [](const std::string& msg, const std::string& name, uint8_t type)
    { ChatDataManager::Instance().AddSysMsg(msg, name, type); };
}

} // namespace CorvaGame
