#pragma once

#include "platform/engine/Renderer.h"

namespace Platform::Engine
{

// A trail left behind a moving object: its settings only, no trail points are kept. Its bounds are a
// box of the start width around the object's position.
class TrailRenderer final : public Renderer
{
public:
    // Seconds a trail point lives.
    float Time() const noexcept { return m_time; }
    void SetTime(float seconds) noexcept { m_time = seconds; }
    float StartWidth() const noexcept { return m_startWidth; }
    void SetStartWidth(float width) noexcept { m_startWidth = width; }
    float EndWidth() const noexcept { return m_endWidth; }
    void SetEndWidth(float width) noexcept { m_endWidth = width; }
    // Whether new points are added while the object moves.
    bool Emitting() const noexcept { return m_emitting; }
    void SetEmitting(bool emitting) noexcept { m_emitting = emitting; }
    // Drops the trail drawn so far. No points are kept, so only the number of clears shows it.
    void Clear() noexcept { ++m_clears; }
    int ClearCount() const noexcept { return m_clears; }

    Bounds GetBounds() const override;
    void DumpState(ComponentDump& out) const override;

private:
    float m_time = 5.0F;
    float m_startWidth = 1.0F;
    float m_endWidth = 1.0F;
    bool m_emitting = true;
    int m_clears = 0;
};

} // namespace Platform::Engine
