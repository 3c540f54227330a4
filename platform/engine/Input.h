#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Platform::Engine
{

// The keys the client reads, with the engine's key codes. On a phone the device's back key arrives as
// Escape.
enum class KeyCode : int
{
    None = 0,
    Escape = 27,
    A = 97,
};

// Keyboard input of the current engine. Key presses and typed text are queued (by the harness or a
// tool) and become visible in the input phase of the next frame, for that frame only. Main thread.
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

    // Frame phase 2: this frame's presses are the ones queued since the previous frame began.
    void BeginFrame();
};
} // namespace detail

} // namespace Platform::Engine
