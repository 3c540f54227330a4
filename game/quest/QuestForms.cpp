// The server's text-driven windows: named forms, the NPC dialogue and the server message boxes.

#include "game/quest/QuestDataManager.h"

namespace CorvaGame
{

void RegisterQuestForms() {}

} // namespace CorvaGame
