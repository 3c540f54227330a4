#pragma once

#include "platform/engine/Touch.h"
#include "platform/engine/math/Vector3.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::Engine
{

// The keys the client reads, with the engine's key codes. On a phone the device's back key arrives as
// Escape.
enum class KeyCode : int
{
    None = 0,
    Escape = 27,
    Space = 32,
    A = 97,
    I = 105,
    J = 106,
    K = 107,
    Delete = 127,
    Insert = 277,
    F1 = 282,
    LeftShift = 304,
    LeftControl = 306,
    LeftAlt = 308,
};

// Keyboard and touch input of the current engine. Key presses and releases, typed text and touches are
// queued (by the harness, a tool or the device) and become visible in the input phase of the next frame
// (a press and typed text for that frame only). Main thread.
class Input
{
public:
    // True during the frame whose input phase took a queued press of the key.
    static bool GetKeyDown(KeyCode key);
    // The press is seen by the next frame that begins (also when queued inside a frame).
    static void QueueKeyDown(KeyCode key);
    // The text (UTF-8) typed during this frame: what was queued since the previous frame began.
    static const std::string& InputString();
    // Typed text, seen like a key press by the next frame that begins.
    static void QueueText(std::string_view text);

    // Held from the frame that takes a queued press until a frame takes its release (false from then
    // on); also true in the frame of a press whose release that same frame takes.
    static bool GetKey(KeyCode key);
    // A release, seen like a press by the next frame that begins; presses and releases apply in order.
    static void QueueKeyUp(KeyCode key);

    // The fingers on the screen this frame, in the order they began.
    static int TouchCount();
    // Throws std::out_of_range outside 0..TouchCount()-1.
    static Touch GetTouch(int index);
    // A finger's phase, seen by the next frame that begins; a negative finger id is refused (logged).
    static void QueueTouch(int fingerId, Vector2 position, TouchPhase phase);
    // Where the mouse pointer is (z 0): the first finger's position while one is on the screen (a touch
    // screen simulates the mouse); otherwise the mouse pointer's position as the event system last took
    // it, or, on a screen that only fingers have reached, where the first finger was last.
    static Vector3 MousePosition();

    Input() = delete;
};

namespace detail
{
// One engine's input queue and the presses of the running frame.
struct InputState
{
    std::vector<KeyCode> queued;
    std::vector<KeyCode> down;
    std::string queuedText;
    std::string text;
    // Presses (true) and releases in queue order, and the keys held in the running frame.
    std::vector<std::pair<KeyCode, bool>> queuedKeys;
    std::vector<KeyCode> held;
    TouchState touch;

    // Frame phase 2: this frame's presses are the ones queued since the previous frame began.
    void BeginFrame();
};
} // namespace detail

} // namespace Platform::Engine
