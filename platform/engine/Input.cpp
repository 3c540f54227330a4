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
    detail::State().input.queued.push_back(key);
}

const std::string& Input::InputString()
{
    return detail::State().input.text;
}

void Input::QueueText(std::string_view text)
{
    detail::State().input.queuedText.append(text);
}

void detail::InputState::BeginFrame()
{
    down.swap(queued);
    queued.clear();
    text.swap(queuedText);
    queuedText.clear();
}

} // namespace Platform::Engine
