#pragma once

#include "platform/engine/Input.h"
#include "platform/engine/Touch.h"
#include "platform/engine/math/Vector2.h"
#include "platform/testkit/UiDriver.h"

#include <string_view>

namespace Platform::Testkit
{

// Drives the current engine's touch screen, keys, immediate-mode buttons and object messages the way the
// device and the platform do, for tests and the client's own tools: input is queued where the device's
// would arrive and frames are run (EngineInstance::Step) until it has been taken. Main thread, between
// frames.
class InputDriver
{
public:
    // A finger's phase at a screen point, taken by the next frame (no frame is run).
    static void QueueTouch(int fingerId, Engine::Vector2 point, Engine::TouchPhase phase);
    // The same, then one frame.
    static void Touch(int fingerId, Engine::Vector2 point, Engine::TouchPhase phase);
    // Finger 0 on the centre of a UI element (UiDriver's paths): down in one frame, lifted in the next;
    // Hold keeps it still for `frames` frames in between.
    static UiHit TapElement(std::string_view path);
    static UiHit HoldElement(std::string_view path, int frames);

    // Down in one frame, released in the next; HoldKey keeps it held for `frames` frames in between.
    static void PressKey(Engine::KeyCode key);
    static void HoldKey(Engine::KeyCode key, int frames);

    // Clicks the immediate-mode button with that label in the next frame; false when none drawn there
    // took the click.
    static bool ClickButton(std::string_view label);

    // Posts a message to a named object as platform code does, then runs the frame that delivers it;
    // false when the post was refused (logged).
    static bool PostObjectMessage(std::string_view objectName, std::string_view method,
                                  std::string_view text);

    InputDriver() = delete;
};

} // namespace Platform::Testkit
