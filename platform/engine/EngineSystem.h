#pragma once

namespace Platform::Engine
{

// The frame's extension points, in frame order (see EngineInstance for the whole frame).
enum class FrameStage : unsigned char
{
    EventSystem,      // 3: after queued input, before the behaviours' Start and Update
    Animation,        // 6: animation, particles, tweens and audio time, after the routines
    Layout,           // 8: layout and text rebuild, after LateUpdate
    ImmediateDrawing, // 9: immediate-mode drawing
    EndOfFrame,       // 10: after deferred destroys, a scene load and due async operations
};

inline constexpr int FrameStageCount = 5;

const char* ToString(FrameStage stage) noexcept;

// A part of the engine that works at fixed points of every frame (the event system, later animation,
// layout, drawing). Owned by one engine (EngineInstance::AddSystem), so its state starts afresh with
// every engine; main thread only. An exception that leaves a call is logged and the frame goes on.
class EngineSystem
{
public:
    virtual ~EngineSystem() = default;

    // Once a frame at each stage the system was added for, other than EndOfFrame.
    virtual void RunStage(FrameStage stage) = 0;
    // Once a frame, when the system was added for FrameStage::EndOfFrame.
    virtual void EndOfFrame() {}
    // Once, when the engine shuts down, after every object has been destroyed and every routine stopped;
    // in reverse order of addition. No stage runs afterwards.
    virtual void Shutdown() {}

protected:
    EngineSystem() = default;
    EngineSystem(const EngineSystem&) = delete;
    EngineSystem& operator=(const EngineSystem&) = delete;
};

} // namespace Platform::Engine
