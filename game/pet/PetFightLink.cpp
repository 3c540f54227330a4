/*
 * Hands skillId to the fight manager, with true to mean the pet.
 */
#include "game/pet/PetFightLink.h"

#include "game/fight/FightDataManager.h"

namespace CorvaGame::PetFightLink
{

void SetPetAutoFightSkill(uint16_t skillId)
{
    FightDataManager::Instance().OnSetAutoFightSkill(skillId, true);
}

} // namespace CorvaGame::PetFightLink
