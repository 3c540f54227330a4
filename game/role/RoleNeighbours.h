#pragma once
// What role elements ask of managers that are not built yet (system settings, pets, teams); an empty
// hook answers as that manager does with nothing set: nobody shielded, no pet shown, no team.

#include "game/role/RoleTypes.h"

#include <cstdint>
#include <functional>

namespace CorvaGame
{

struct RoleNeighbours
{
    // SystemSettingManager.ShieldOtherPlayer, ShieldOtherPlayerPet.
    std::function<bool()> ShieldOtherPlayer;
    std::function<bool()> ShieldOtherPlayerPet;
    // PetDataManager.GetPetDisplayGUID: the player's pet shown in the world, 0 none.
    std::function<uint64_t()> GetPetDisplayGUID;
    // TeamDataManager.IsMyTeamMember.
    std::function<bool(uint64_t guid)> IsMyTeamMember;

    // SystemSettingManager.SHIELD_ROLE_TYPE: the role type the first setting hides.
    static constexpr eRoleType ShieldRoleType = eRoleType::Player;

    bool ShieldsOtherPlayer() const { return ShieldOtherPlayer && ShieldOtherPlayer(); }
    bool ShieldsOtherPlayerPet() const { return ShieldOtherPlayerPet && ShieldOtherPlayerPet(); }
    uint64_t PetDisplayGUID() const { return GetPetDisplayGUID ? GetPetDisplayGUID() : 0; }
    bool IsTeamMember(uint64_t guid) const { return IsMyTeamMember && IsMyTeamMember(guid); }

    // Class-wide; reset with the class-wide state.
    static RoleNeighbours& Current();
};

} // namespace CorvaGame
