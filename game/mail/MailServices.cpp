// The mail layer's registration: the manager in the feature registry and its rows of the chat and social
// module (the mailbox answers and notices and the base-info answer).

#include "game/mail/MailServices.h"

#include "game/app/LogicDataManager.h"
#include "game/mail/MailDataManager.h"
#include "game/net/ClientCSRouting.h"
#include "game/net/ClientCSRoutingTable.h"
#include "protocol/messages/ClientCSMessages.h"

namespace CorvaGame
{

namespace
{

using namespace NetworkProtocol;

template <uint16_t Id, class Message>
void Forward(std::string_view slot, void (MailDataManager::*operation)(const Message&))
{
    InstallManagerOperation<ClientCSRouting, Id>(slot, operation);
}

} // namespace

void RegisterMailServices()
{
    LogicDataManager::RegisterFeature("MailDataManager",
                                      []() -> IBaseDataManager& { return MailDataManager::Instance(); });
    Forward<MaillistAck::protocolid>("MailDataManager.OnRecv_MaillistAck",
                                     &MailDataManager::OnRecv_MaillistAck);
    Forward<MailOpenAck::protocolid>("MailDataManager.OnRecv_MailOpenAck",
                                     &MailDataManager::OnRecv_MailOpenAck);
    Forward<MailAttachmentGetAck::protocolid>("MailDataManager.OnRecv_MailAttachmentGetAck",
                                              &MailDataManager::OnRecv_MailAttachmentGetAck);
    Forward<MailDeleteAck::protocolid>("MailDataManager.OnRecv_MailDeleteAck",
                                       &MailDataManager::OnRecv_MailDeleteAck);
    Forward<NewMailNtf::protocolid>("MailDataManager.OnRecv_NewMailNtf", &MailDataManager::OnRecv_NewMailNtf);
    Forward<FullMailNtf::protocolid>("MailDataManager.OnRecv_FullMailNtf",
                                     &MailDataManager::OnRecv_FullMailNtf);
    Forward<RoleBaseInfoQueryAck::protocolid>("MailDataManager.OnRecv_RoleBaseInfoQueryAck",
                                              &MailDataManager::OnRecv_RoleBaseInfoQueryAck);
}

} // namespace CorvaGame
