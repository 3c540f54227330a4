#pragma once

#include <cstdint>

namespace CorvaFramework
{

// Control events: what the player does with an element, reported by trigger components.
enum class UCE : int32_t
{
    None = 0,
    PointerEnter = 1,
    PointerExit = 2,
    PointerDown = 3,
    PointerUp = 4,
    PointerClick = 5,
    Drag = 6,
    Drop = 7,
    Scroll = 8,
    UpdateSelected = 9,
    Select = 10,
    Deselect = 11,
    Move = 12,
    InitializePotentialDrag = 13,
    BeginDrag = 14,
    EndDrag = 15,
    Submit = 16,
    Cancel = 17,
    EndEdit = 18,
    Count = 19,
};

// Logic events: what element classes report by themselves, numbered after the control events.
enum class ULE : int32_t
{
    None = 19,
    ValueChange = 20,
    CreateFinsh = 21,
    InputStrLengthLimit = 22,
    AnimationCallBack = 23,
    TweenCallBack = 24,
    SliderUnlock = 25,
    Count = 26,
};

} // namespace CorvaFramework
