#pragma once
// The kinds of roles and the ids of the per-role bus between elements.

#include <cstdint>

namespace CorvaGame
{

enum class eRoleType : int32_t
{
    Player = 0,
    Npc = 1,
    Pet = 2,
    // A fighter shown in a fight.
    Actor = 3,
    // A figure of a scripted scene.
    Puppet = 4,
    // No type; a cleared role has it.
    Count = 5,
};

// Delivered synchronously to the subscribed elements of one role, in subscription order, with a text.
enum class eRoleEleInternalMessage : int32_t
{
    ModelLoadCompleted = 0,
    Loading = 1,
    PlayAnimation = 2,
    MaterialAlphaChange = 3,
    DestroyModel = 4,
    RoleVisible = 5,
    SystemSettingRoleVisible = 6,
    RoleLimitVisible = 7,
};

} // namespace CorvaGame
