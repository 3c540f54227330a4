#pragma once

#include "platform/engine/EngineSystem.h"

#include <cstdint>

namespace Platform::Engine
{

// The canvases' part of the layout stage, built into every engine: every active and enabled graphic of
// the root canvases that is marked dirty, or whose rectangle changed this frame, is rebuilt (texts laid
// out again), in draw order. An exception from one graphic is logged and the others go on.
class CanvasUpdateRegistry final : public EngineSystem
{
public:
    void RunStage(FrameStage stage) override;

private:
    // The change counts as the last pass began.
    std::uint64_t m_orderChanges = 0;
    std::uint64_t m_marks = 0;
    bool m_passed = false;
};

} // namespace Platform::Engine
