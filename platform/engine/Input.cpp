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

void detail::InputState::BeginFrame()
{
    down.swap(queued);
    queued.clear();
}

} // namespace Platform::Engine
