#include "platform/engine/Touch.h"

#include "platform/engine/EngineLog.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Input.h"
#include "platform/engine/detail/EngineState.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Platform::Engine
{

namespace
{

bool Lifted(TouchPhase phase)
{
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

bool Holds(const std::vector<int>& fingers, int fingerId)
{
    return std::find(fingers.begin(), fingers.end(), fingerId) != fingers.end();
}

// The finger's press, move or release for the event system; a finger standing still sends nothing.
void SendToEventSystem(EventSystem& events, const Touch& touch)
{
    switch (touch.phase)
    {
    case TouchPhase::Began:
        events.QueuePointerDown(touch.position, touch.fingerId);
        break;
    case TouchPhase::Moved:
        events.QueuePointerMove(touch.position, touch.fingerId);
        break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        events.QueuePointerUp(touch.position, touch.fingerId);
        break;
    case TouchPhase::Stationary:
        break;
    }
}

} // namespace

const char* ToString(TouchPhase phase) noexcept
{
    switch (phase)
    {
    case TouchPhase::Began:
        return "Began";
    case TouchPhase::Moved:
        return "Moved";
    case TouchPhase::Stationary:
        return "Stationary";
    case TouchPhase::Ended:
        return "Ended";
    case TouchPhase::Canceled:
        return "Canceled";
    }
    return "Unknown";
}

int Input::TouchCount()
{
    return static_cast<int>(detail::State().input.touch.touches.size());
}

Touch Input::GetTouch(int index)
{
    const auto& touches = detail::State().input.touch.touches;
    if (index < 0 || static_cast<std::size_t>(index) >= touches.size())
    {
        throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) + " outside the " +
                                std::to_string(touches.size()) + " touches of the frame");
    }
    return touches[static_cast<std::size_t>(index)];
}

void Input::QueueTouch(int fingerId, Vector2 position, TouchPhase phase)
{
    detail::State().input.touch.Queue(fingerId, position, phase);
}

Vector3 Input::MousePosition()
{
    auto& state = detail::State();
    const auto& touch = state.input.touch;
    if (!touch.touches.empty())
    {
        return Vector3(touch.touches.front().position);
    }
    if (state.eventSystem != nullptr)
    {
        if (const auto mouse = state.eventSystem->PointerPosition(-1))
        {
            return Vector3(*mouse);
        }
    }
    return Vector3(touch.lastPosition);
}

void detail::TouchState::Queue(int fingerId, Vector2 position, TouchPhase phase)
{
    if (fingerId < 0)
    {
        EngineLog::LogError("Input: touch finger id " + std::to_string(fingerId) + " refused (0 and up)");
        return;
    }
    if (queued.size() >= MaxQueued)
    {
        if (!queueFullLogged)
        {
            EngineLog::LogWarning("Input: more than " + std::to_string(MaxQueued) +
                                  " touch phases wait; further ones are dropped until the next frame");
            queueFullLogged = true;
        }
        return;
    }
    queued.push_back({fingerId, position, phase});
}

void detail::TouchState::BeginFrame()
{
    std::erase_if(touches, [](const Touch& touch) { return Lifted(touch.phase); });
    for (Touch& touch : touches)
    {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
    }
    std::vector<Queued> waiting;
    std::vector<int> changed;
    std::vector<Touch> sent;
    std::size_t overCap = 0;
    for (const Queued& next : queued)
    {
        if (Holds(changed, next.fingerId))
        {
            waiting.push_back(next);
            continue;
        }
        if (Holds(droppedFingers, next.fingerId))
        {
            ++overCap;
            if (Lifted(next.phase))
            {
                std::erase(droppedFingers, next.fingerId);
            }
            continue;
        }
        auto found = std::find_if(touches.begin(), touches.end(),
                                  [&](const Touch& touch) { return touch.fingerId == next.fingerId; });
        if (next.phase == TouchPhase::Began)
        {
            if (found != touches.end())
            {
                EngineLog::LogWarning("Input: touch " + std::to_string(next.fingerId) +
                                      " began while it was down; dropped");
                continue;
            }
            if (touches.size() >= MaxTouches)
            {
                ++overCap;
                droppedFingers.push_back(next.fingerId);
                continue;
            }
            touches.push_back({next.fingerId, next.position, {}, TouchPhase::Began});
            sent.push_back(touches.back());
        }
        else
        {
            if (found == touches.end())
            {
                EngineLog::LogWarning("Input: touch " + std::to_string(next.fingerId) + " " +
                                      ToString(next.phase) + " while it was not down; dropped");
                continue;
            }
            found->deltaPosition = next.position - found->position;
            found->position = next.position;
            found->phase = next.phase;
            sent.push_back(*found);
        }
        changed.push_back(next.fingerId);
    }
    queued = std::move(waiting);
    queueFullLogged = false;
    if (overCap > 0)
    {
        EngineLog::LogWarning("Input: " + std::to_string(overCap) + " touch phase(s) dropped: at most " +
                              std::to_string(MaxTouches) + " fingers a frame");
    }
    if (!touches.empty())
    {
        lastPosition = touches.front().position;
    }
    if (EventSystem* events = State().eventSystem)
    {
        for (const Touch& touch : sent)
        {
            SendToEventSystem(*events, touch);
        }
    }
}

} // namespace Platform::Engine
