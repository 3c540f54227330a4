#pragma once
// The vocabulary of timed fight actions: their states, the kinds of parameter values, the show action
// kinds and the parameter keys.

#include <cstdint>

#include "tables/settings_game.h"

// The kind code every show action holds (`ShowActionType`) is the action tables' own.

namespace CorvaGame
{

enum class eActionState : int32_t
{
    Idle = 0,
    Running = 1,
    // Logically finished, no more per-frame steps.
    Completed = 2,
    // Logically finished, still stepped every frame while its group runs.
    CompletedStillUpdate = 3,
};

enum class eActionParameterType : int32_t
{
    None = -1,
    FLOAT = 0,
    INT = 1,
    BOOL = 2,
    STRING = 3,
    ENUM_ROLE_MOVEMENT = 4,
    Count = 5,
};

enum class eParameter : int32_t
{
    StartTime = 0,
    LifeTime = 1,
    Target = 2,
    Speed = 3,
    ActionId = 4,
    ActionStartTime = 5,
    ActionEndTime = 6,
    ActionSetSpeed = 7,
    EndToActionID = 8,
    PlayCount = 9,
    Direction = 10,
    EndToDirection = 11,
    PosX = 12,
    PosY = 13,
    OffsetX = 14,
    OffsetY = 15,
    OffsetH = 16,
    AngleOffsetY = 17,
    ReturnSeat = 18,
    MagicId = 19,
    Value = 20,
    MsgContent = 21,
    MsgType = 22,
    SoundPath = 23,
    Alpha = 24,
    AnimationSpeed = 25,
    LockDirection = 26,
    CanBeIgnored = 27,
    IsAdd = 28,
    SkillID = 29,
    BuffID = 30,
    IsHide = 31,
    IsUseCurrentPos = 32,
    ResID = 33,
    IsIgnored = 34,
    CoordType = 35,
    DieType = 36,
};

// The number of parameter keys; an action keeps one slot per key.
inline constexpr int32_t kParameterCount = 37;

} // namespace CorvaGame
