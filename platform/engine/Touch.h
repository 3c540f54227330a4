#pragma once

#include "platform/engine/math/Vector2.h"

#include <cstddef>
#include <vector>

namespace Platform::Engine
{

// The engine's touch phases, with its values.
enum class TouchPhase : int
{
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
    Canceled = 4,
};

const char* ToString(TouchPhase phase) noexcept;

// One finger on the screen during the current frame (Input::GetTouch).
struct Touch
{
    // Stays the same for the finger from Began to Ended or Canceled; 0 and up.
    int fingerId = 0;
    // Screen pixels, origin at the bottom left.
    Vector2 position;
    // Moved since the previous frame.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

namespace detail
{

// One engine's touch screen: the fingers of the running frame and what was queued for the next one.
struct TouchState
{
    // Fingers a frame shows at most; more are dropped (logged once a frame).
    static constexpr std::size_t MaxTouches = 10;
    // Phase changes waiting at most; more are dropped (logged once until the next frame).
    static constexpr std::size_t MaxQueued = 1024;

    struct Queued
    {
        int fingerId;
        Vector2 position;
        TouchPhase phase;
    };

    std::vector<Touch> touches;
    std::vector<Queued> queued;
    // Fingers whose Began was dropped at the cap: their later phases are dropped with them.
    std::vector<int> droppedFingers;
    // Where the first finger was last (the mouse position a touch screen simulates).
    Vector2 lastPosition;
    bool queueFullLogged = false;

    void Queue(int fingerId, Vector2 position, TouchPhase phase);
    // Frame phase 2: fingers lifted in the previous frame leave, the others stand still unless a queued
    // phase moves them (one phase per finger a frame; further ones wait for the next frame, in order).
    // Each change goes to the event system as a press, move or release of pointer fingerId (Canceled
    // releases like Ended, as the engine's touch input does).
    void BeginFrame();
};

} // namespace detail

} // namespace Platform::Engine
