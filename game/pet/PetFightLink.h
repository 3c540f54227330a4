#pragma once
// The pet manager's one call into the fight manager, in a file of its own: the fight layer keeps a pet
// record of its own under the same name, so the two headers do not meet in one source file.

#include <cstdint>

namespace CorvaGame::PetFightLink
{

// The fight manager's OnSetAutoFightSkill for the pet: the player's own auto skill and switch stay.
void SetPetAutoFightSkill(uint16_t skillId);

} // namespace CorvaGame::PetFightLink
