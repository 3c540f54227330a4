// The chat layer's registration: the manager in the feature registry, the game server rows it acts on,
// the global module's notices and the fight texts' chat hooks.

#include <algorithm>

#include "game/app/GlobalImpl.h"
#include "game/app/LogicDataManager.h"
#include "game/chat/ChatDataManager.h"
#include "game/fight/FightChatHooks.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
#include "protocol/messages/ClientGSMessages.h"
#include "protocol/messages/GlobalMessages.h"

namespace CorvaGame
{

namespace
{

using namespace NetworkProtocol;

// The module-3 rows are written apart from this layer: a row takes the operation once it names the slot
// and is no longer marked pending, so the two land in either order.
template <uint16_t Id, class Message>
void Forward(std::string_view slot, void (ChatDataManager::*operation)(const Message&))
{
    const GameServerRoute* route = GameServerRouting::Find(Id);
    if (route == nullptr || route->IsPending() ||
        std::find(route->Slots().begin(), route->Slots().end(), slot) == route->Slots().end())
    {
        return;
    }
    GameServerRouting::Install<Id>(slot, [operation](Message& message)
                                   { (ChatDataManager::Instance().*operation)(message); });
}

} // namespace

void RegisterChatServices()
{
    LogicDataManager::RegisterFeature("ChatDataManager",
                                      []() -> IBaseDataManager& { return ChatDataManager::Instance(); });
    Forward<PlayerQueryNtf::protocolid>("ChatDataManager.OnRecv_PlayerQueryNtf",
                                        &ChatDataManager::OnRecv_PlayerQueryNtf);
    Forward<SysMsgNtf::protocolid>("ChatDataManager.OnRecvCSSysMsgNtf_ClientGS",
                                   &ChatDataManager::OnRecvCSSysMsgNtf_ClientGS);
    Forward<RelationChatNtf::protocolid>("ChatDataManager.OnRecvRelationChatNtf_ClientGS",
                                         &ChatDataManager::OnRecvRelationChatNtf_ClientGS);
    Forward<EmojiBagInfoNtf::protocolid>("ChatDataManager.OnRecv_EmojiBagInfoNtf",
                                         &ChatDataManager::OnRecv_EmojiBagInfoNtf);

    GlobalNoticeHooks& notices = GlobalNoticeHooks::Current();
    notices.OnRecvErrorAck = [](ErrorAck& ack) { ChatDataManager::Instance().OnRecvErrorAck(ack); };
    notices.OnRecv_TopMsgNtf = [](TopMsgNtf& notice) { ChatDataManager::Instance().OnRecv_TopMsgNtf(notice); };
    notices.OnRecv_BottomMsgNtf = [](BottomMsgNtf& notice)
    { ChatDataManager::Instance().OnRecv_BottomMsgNtf(notice); };
    notices.OnRecvTipsMsgNtf_Global = [](TipsMsgNtf& notice)
    { ChatDataManager::Instance().OnRecvTipsMsgNtf_Global(notice); };

    FightChatHooks& fight = FightChatHooks::Current();
    fight.ExchangeEmoij = [](const std::string& msg) { return *ChatDataManager::Instance().ExchangeEmoij(msg); };
    fight.AddSysMsg = [](const std::string& msg, const std::string& name, uint8_t type)
    { ChatDataManager::Instance().AddSysMsg(msg, name, type); };
}

} // namespace CorvaGame
