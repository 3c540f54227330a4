/*
 * Holds keyboard input in queues until BeginFrame publishes it, so what the getters return changes
 * only between frames.
 */
#include "platform/engine/Input.h"

#include "platform/engine/detail/EngineState.h"

#include <algorithm>

namespace Platform::Engine
{

bool Input::GetKeyDown(KeyCode key)
{
    const auto& down = detail::State().input.down;
    return std::find(down.begin(), down.end(), key) != down.end();
}

void Input::QueueKeyDown(KeyCode key)
{
    auto& input = detail::State().input;
    input.queued.push_back(key);
    input.queuedKeys.emplace_back(key, true);
}

const std::string& Input::InputString()
{
    return detail::State().input.text;
}

void Input::QueueText(std::string_view text)
{
    detail::State().input.queuedText.append(text);
}

bool Input::GetKey(KeyCode key)
{
    const auto& input = detail::State().input;
    // A key pressed and released within one frame is no longer in held, but still counts as down
    // for that frame.
    return std::find(input.held.begin(), input.held.end(), key) != input.held.end() || GetKeyDown(key);
}

void Input::QueueKeyUp(KeyCode key)
{
    detail::State().input.queuedKeys.emplace_back(key, false);
}

void detail::InputState::BeginFrame()
{
    // The swap publishes the queue and the clear drops last frame's keys.
    down.swap(queued);
    queued.clear();
    text.swap(queuedText);
    queuedText.clear();
    for (const auto& [key, pressed] : queuedKeys)
    {
        // Erasing first keeps a repeated press from being listed twice. Events apply in queue
        // order, so the last one decides.
        std::erase(held, key);
        if (pressed)
        {
            held.push_back(key);
        }
    }
    queuedKeys.clear();
    touch.BeginFrame();
}

} // namespace Platform::Engine
