#pragma once

#include <vector>

namespace Platform::Engine
{

// The keys the client reads, with the engine's key codes. On a phone the device's back key arrives as
// Escape.
enum class KeyCode : int
{
    None = 0,
    Escape = 27,
};

// Keyboard input of the current engine. Key presses are queued (by the harness or a tool) and become
// visible in the input phase of the next frame, for that frame only. Main thread.
class Input
{
public:
    // True during the frame whose input phase took a queued press of the key.
    static bool GetKeyDown(KeyCode key);
    // The press is seen by the next frame that begins (also when queued inside a frame).
    static void QueueKeyDown(KeyCode key);

    Input() = delete;
};

namespace detail
{
// One engine's input queue and the presses of the running frame.
struct InputState
{
    std::vector<KeyCode> queued;
    std::vector<KeyCode> down;

    // Frame phase 2: this frame's presses are the ones queued since the previous frame began.
    void BeginFrame();
};
} // namespace detail

} // namespace Platform::Engine
