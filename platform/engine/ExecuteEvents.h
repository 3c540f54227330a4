#pragma once

#include "platform/engine/EventHandlers.h"

namespace Platform::Engine
{

class SceneObject;

// The kinds of event the event system sends, one per handler interface (the engine's numbering).
enum class EventTriggerType : int
{
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16,
};

inline constexpr int EventTriggerTypeCount = 17;

const char* ToString(EventTriggerType kind) noexcept;

// Sends one event to an object as the event stage does (defined with the event system, whose dispatch
// it is). Main thread.
class ExecuteEvents
{
public:
    // Runs the kind's handlers on the object itself (no bubbling): its components implementing the
    // kind's interface that are there when the call begins, behaviours only while active and enabled;
    // an exception from one is logged and the others still run. False when none ran. The pointer kinds
    // (enter to scroll, potential drag, begin and end drag) take a PointerEventData and Move an
    // AxisEventData: the base data for one of them is refused (logged, false).
    static bool Execute(SceneObject* target, PointerEventData& data, EventTriggerType kind);
    static bool Execute(SceneObject* target, AxisEventData& data, EventTriggerType kind);
    static bool Execute(SceneObject* target, BaseEventData& data, EventTriggerType kind);

    ExecuteEvents() = delete;
};

} // namespace Platform::Engine
