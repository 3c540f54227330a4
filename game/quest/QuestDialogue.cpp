#include "game/quest/QuestDataManager.h"

namespace CorvaGame
{

void QuestDataManager::OnRecv_NpcQuestTalkAck(const NetworkProtocol::NpcQuestTalkAck&) {}

void QuestDataManager::OnRecv_CommitTaskItemNtf(const NetworkProtocol::CommitTaskItemNtf&) {}

void QuestDataManager::OnSubmitItem(const CorvaFramework::BaseMessage&) {}

void QuestDataManager::OnRecv_TeamLeaderOprNtf(const NetworkProtocol::TeamLeaderOprNtf&) {}

void QuestDataManager::OnTeamLearderOpr(const CorvaFramework::BaseMessage&) {}

} // namespace CorvaGame
