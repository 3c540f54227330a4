#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/math/Vector2.h"

namespace Platform::Engine
{

// Scales the root canvas on its object: by a constant factor, or so that a reference resolution fits the
// screen (matching its width, its height or a weighted mean of both in log space; or expanding or
// shrinking to the screen). A change applies at once (Handle), and the canvas follows the screen.
class CanvasScaler final : public Behaviour
{
public:
    enum class ScaleMode : int
    {
        ConstantPixelSize = 0,
        ScaleWithScreenSize = 1,
    };
    enum class ScreenMatchMode : int
    {
        MatchWidthOrHeight = 0,
        Expand = 1,
        Shrink = 2,
    };

    ScaleMode UiScaleMode() const noexcept { return m_mode; }
    void SetUiScaleMode(ScaleMode mode);
    // Constant pixel size: the factor; values not above 0 are refused (kept as they were).
    float ScaleFactor() const noexcept { return m_scaleFactor; }
    void SetScaleFactor(float factor);
    Vector2 ReferenceResolution() const noexcept { return m_referenceResolution; }
    // Each axis at least 0.00001.
    void SetReferenceResolution(Vector2 resolution);
    ScreenMatchMode GetScreenMatchMode() const noexcept { return m_matchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode);
    // 0 matches the width, 1 the height; clamped to 0..1.
    float MatchWidthOrHeight() const noexcept { return m_match; }
    void SetMatchWidthOrHeight(float match);

    // The factor for the current screen.
    float ComputeScaleFactor() const;
    // Applies the settings to the canvas now.
    void Handle();

    void DumpState(ComponentDump& out) const override;

protected:
    bool UsesRectTransform() const noexcept override { return true; }
    void OnEnable() override { Handle(); }
    void OnDisable() override { Handle(); }

private:
    ScaleMode m_mode = ScaleMode::ConstantPixelSize;
    float m_scaleFactor = 1.0f;
    Vector2 m_referenceResolution{800.0f, 600.0f};
    ScreenMatchMode m_matchMode = ScreenMatchMode::MatchWidthOrHeight;
    float m_match = 0.0f;
};

} // namespace Platform::Engine
