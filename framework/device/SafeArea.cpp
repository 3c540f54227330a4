/*
 * Keeps the current orientation, a landscape flag derived from it and the listeners, all in one
 * shared state. The three steps are separate: SetOrientation neither refreshes the flag nor calls
 * a listener, so a caller follows it with UpdateLandscape and NotifyOrientation as needed.
 * SideTrimmed is pure arithmetic on its arguments and reads none of that state.
 */
#include "framework/device/SafeArea.h"

#include <map>
#include <vector>

#include "framework/base/ClassStatic.h"
#include "platform/engine/Screen.h"

namespace CorvaFramework
{

namespace
{

struct SafeAreaState
{
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    bool landscape = true;
    int nextToken = 1;
    std::map<int, SafeArea::OrientationListener> listeners;
};

SafeAreaState& State()
{
    return ClassStatic<SafeAreaState>();
}

} // namespace

ScreenOrientation SafeArea::Orientation()
{
    return State().orientation;
}

void SafeArea::SetOrientation(ScreenOrientation orientation)
{
    State().orientation = orientation;
}

bool SafeArea::IsLandscape()
{
    return State().landscape;
}

void SafeArea::UpdateLandscape()
{
    SafeAreaState& state = State();
    switch (state.orientation)
    {
    case ScreenOrientation::LandscapeLeft:
    case ScreenOrientation::LandscapeRight:
        state.landscape = true;
        break;
    case ScreenOrientation::Portrait:
    case ScreenOrientation::PortraitUpsideDown:
        state.landscape = false;
        break;
    default:
        // Unknown and AutoRotation land here; a square screen counts as landscape.
        state.landscape = Platform::Engine::Screen::Width() >= Platform::Engine::Screen::Height();
        break;
    }
}

Platform::Engine::Rect SafeArea::SideTrimmed(Platform::Engine::Rect deviceArea, int screenWidth,
                                             int screenHeight, ScreenOrientation orientation)
{
    // On a 2340 x 1080 screen with x 90 and width 2160, landscape-left gives x 90 and
    // landscape-right x 0, both with width 2250. Other orientations keep x and width.
    Platform::Engine::Rect area = deviceArea;
    area.y = 0.0f;
    area.height = static_cast<float>(screenHeight);
    if (orientation == ScreenOrientation::LandscapeRight)
    {
        area.width = static_cast<float>(screenWidth) - area.x;
        area.x = 0.0f;
    }
    else if (orientation == ScreenOrientation::LandscapeLeft)
    {
        area.width = static_cast<float>(screenWidth) - area.x;
    }
    return area;
}

int SafeArea::AddOrientationListener(OrientationListener listener)
{
    SafeAreaState& state = State();
    const int token = state.nextToken++;
    state.listeners.emplace(token, std::move(listener));
    return token;
}

void SafeArea::RemoveOrientationListener(int token)
{
    State().listeners.erase(token);
}

void SafeArea::NotifyOrientation(ScreenOrientation orientation)
{
    // A listener may remove itself or others while being called.
    std::vector<int> tokens;
    for (const auto& [token, listener] : State().listeners)
    {
        tokens.push_back(token);
    }
    // Tokens rise, so listeners run in the order they were added; one added during the round waits
    // for the next.
    for (const int token : tokens)
    {
        const auto found = State().listeners.find(token);
        if (found != State().listeners.end())
        {
            // The copy keeps the callable alive when the listener erases its own entry while
            // running.
            const OrientationListener listener = found->second;
            listener(orientation);
        }
    }
}

} // namespace CorvaFramework
