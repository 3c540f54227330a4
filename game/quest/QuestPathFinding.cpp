#include "game/quest/QuestDataManager.h"

namespace CorvaGame
{

void QuestDataManager::OnRecv_TeloportationAck(const NetworkProtocol::TeloportationAck&) {}

void QuestDataManager::OnSelfFinishEnterScene(const CorvaFramework::BaseMessage&) {}

} // namespace CorvaGame
