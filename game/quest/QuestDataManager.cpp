#include "game/quest/QuestDataManager.h"

namespace CorvaGame
{

// ---- lifecycle ---------------------------------------------------------------------------------------

void QuestDataManager::Initialization()
{
    SetLogicScript("QuestLogic");
    ClearData();
    BaseDataManager::Initialization();
}

void QuestDataManager::Clear()
{
    ClearData();
}

// The NPC-logo cache, the distance threshold and a pending update survive a reset.
void QuestDataManager::ClearData()
{
    m_Quests.Clear();
    m_TrackNums.Clear();
    m_NPCQuestState.Clear();
    m_QuestExts.clear();
    m_IsDirectTransfer = false;
    m_PreQstCount = 0;
    m_PreFirstQuestID = 0;
    m_InitPos = true;
    m_TeloportationAck.reset();
}

} // namespace CorvaGame
