#include "game/quest/QuestDataManager.h"

namespace CorvaGame
{

// Placeholders are left as they came until the expansion lands.
std::string QuestDataManager::ParseDailogueSpecialSymbol(const std::string& _Info,
                                                         const Platform::Runtime::Boxed&, int32_t, uint32_t)
{
    return _Info;
}

} // namespace CorvaGame
