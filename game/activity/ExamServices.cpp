// The exam's registration: the manager in the feature registry and its rows of the game server module.

#include "game/activity/ExamServices.h"

#include "game/activity/ExamDataManager.h"
#include "game/app/LogicDataManager.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

namespace
{

using namespace NetworkProtocol;

template <uint16_t Id, class Message>
void Forward(std::string_view slot, void (ExamDataManager::*operation)(const Message&))
{
    InstallManagerOperation<GameServerRouting, Id>(slot, operation);
}

} // namespace

void RegisterExamServices()
{
    LogicDataManager::RegisterFeature("ExamDataManager",
                                      []() -> IBaseDataManager& { return ExamDataManager::Instance(); });
    Forward<ExamBeginNtf::protocolid>("ExamDataManager.OnRecv_ExamBeginNtf",
                                      &ExamDataManager::OnRecv_ExamBeginNtf);
    Forward<ExamQuestionInfoNtf::protocolid>("ExamDataManager.OnRecv_ExamQuestionInfoNtf",
                                             &ExamDataManager::OnRecv_ExamQuestionInfoNtf);
    Forward<ExamAnswerAck::protocolid>("ExamDataManager.OnRecv_ExamAnswerAck",
                                       &ExamDataManager::OnRecv_ExamAnswerAck);
    Forward<ExamAnswerItemApplyAck::protocolid>("ExamDataManager.OnRecv_ExamAnswerItemApplyAck",
                                                &ExamDataManager::OnRecv_ExamAnswerItemApplyAck);
    Forward<ExamEndNtf::protocolid>("ExamDataManager.OnRecv_ExamEndNtf", &ExamDataManager::OnRecv_ExamEndNtf);
}

} // namespace CorvaGame
