/*
 * Reads and sets the screen size held in the engine state, rejecting sizes below 1 before anything
 * changes.
 */
#include "platform/engine/Screen.h"

#include "platform/engine/EngineLog.h"
#include "platform/engine/detail/EngineState.h"

#include <string>

namespace Platform::Engine
{

int Screen::Width()
{
    return detail::State().screen.width;
}

int Screen::Height()
{
    return detail::State().screen.height;
}

void Screen::SetResolution(int width, int height)
{
    auto& state = detail::State();
    if (width < 1 || height < 1)
    {
        EngineLog::LogError("A screen resolution must be at least 1 x 1, not " + std::to_string(width) +
                            " x " + std::to_string(height));
        return;
    }
    state.screen.width = width;
    state.screen.height = height;
    // Called after both fields are written, so that it works from the new width and height
    // together.
    state.ScreenResized();
}

} // namespace Platform::Engine
