#include "game/pet/PetDataManager.h"

namespace CorvaGame
{

void PetDataManager::RegisterRequestHandlers() {}

} // namespace CorvaGame
