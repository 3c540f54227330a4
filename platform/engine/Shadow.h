#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector2.h"

namespace Platform::Engine
{

// A drop shadow of the graphic on the same object: a copy in the effect colour, moved by the effect
// distance. Nothing is drawn; the settings are what dumps and tests see.
class Shadow : public Behaviour
{
public:
    Color EffectColor() const noexcept { return m_color; }
    void SetEffectColor(Color color) noexcept { m_color = color; }
    Vector2 EffectDistance() const noexcept { return m_distance; }
    // Each axis kept within -600..600.
    void SetEffectDistance(Vector2 distance) noexcept;
    bool UseGraphicAlpha() const noexcept { return m_useGraphicAlpha; }
    void SetUseGraphicAlpha(bool use) noexcept { m_useGraphicAlpha = use; }

    void DumpState(ComponentDump& out) const override;

protected:
    bool UsesRectTransform() const noexcept override { return true; }

private:
    Color m_color{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 m_distance{1.0f, -1.0f};
    bool m_useGraphicAlpha = true;
};

// An outline: the shadow's copy at the four diagonal offsets.
class Outline final : public Shadow
{
};

} // namespace Platform::Engine
