#include "game/quest/QuestDataManager.h"

namespace CorvaGame
{

std::string QuestDataManager::ParseQuestTalkIterm(const std::vector<const NetworkProtocol::QUEST_SEL_INFO*>&)
{
    return {};
}

std::string QuestDataManager::ParseQuestStates(const NetworkProtocol::QUEST_STATES_INFO&)
{
    return {};
}

std::optional<std::vector<std::array<std::string, 4>>> QuestDataManager::SplitText(const std::string&)
{
    return std::nullopt;
}

} // namespace CorvaGame
