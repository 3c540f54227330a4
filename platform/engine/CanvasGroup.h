#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Graphic.h"

namespace Platform::Engine
{

// Settings for a whole UI subtree: its alpha, whether its selectables can be used and whether ray casts
// hit its graphics. Groups multiply and combine up the hierarchy until one that ignores its parent groups.
class CanvasGroup final : public Behaviour, public ICanvasRaycastFilter
{
public:
    float Alpha() const noexcept { return m_alpha; }
    // Clamped to 0..1.
    void SetAlpha(float alpha) noexcept;
    bool Interactable() const noexcept { return m_interactable; }
    void SetInteractable(bool interactable) noexcept { m_interactable = interactable; }
    bool BlocksRaycasts() const noexcept { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) noexcept { m_blocksRaycasts = blocks; }
    bool IgnoreParentGroups() const noexcept { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) noexcept { m_ignoreParentGroups = ignore; }

    bool IsRaycastLocationValid(Vector2 screenPoint) const override;

    // The active and enabled groups from `object` up allow interaction.
    static bool AllowsInteraction(const SceneObject& object);
    // The product of their alphas.
    static float EffectiveAlpha(const SceneObject& object);

    void DumpState(ComponentDump& out) const override;

protected:
    bool UsesRectTransform() const noexcept override { return true; }

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};

} // namespace Platform::Engine
