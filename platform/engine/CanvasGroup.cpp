/*
 * Stores a UI subtree's group settings and combines them for an object by walking up its parents.
 * AllowsInteraction and EffectiveAlpha share the walk in ForEachGroup and start from neutral
 * values, so an object under no group is interactable and has alpha 1.
 */
#include "platform/engine/CanvasGroup.h"

#include "platform/engine/ComponentDump.h"

#include <algorithm>

namespace Platform::Engine
{

namespace
{

// Calls `visit` with each active and enabled group from `object` up, until one ignores its parents.
template <class Visit> void ForEachGroup(const SceneObject& object, Visit&& visit)
{
    for (const SceneObject* at = &object; at != nullptr; at = at->Parent())
    {
        bool last = false;
        for (const CanvasGroup* group : at->GetComponents<CanvasGroup>())
        {
            if (group->IsActiveAndEnabled())
            {
                visit(*group);
                // Acted on only after the object's other groups are visited, so they and the
                // ignoring group itself still count.
                last = last || group->IgnoreParentGroups();
            }
        }
        if (last)
        {
            return;
        }
    }
}

} // namespace

void CanvasGroup::SetAlpha(float alpha) noexcept
{
    m_alpha = std::clamp(alpha, 0.0f, 1.0f);
}

bool CanvasGroup::IsRaycastLocationValid(Vector2 /*screenPoint*/) const
{
    return m_blocksRaycasts;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object)
{
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& group) { allowed = allowed && group.Interactable(); });
    return allowed;
}

float CanvasGroup::EffectiveAlpha(const SceneObject& object)
{
    float alpha = 1.0f;
    // A group of alpha 0.5 inside another of 0.5 gives 0.25.
    ForEachGroup(object, [&](const CanvasGroup& group) { alpha *= group.Alpha(); });
    return alpha;
}

void CanvasGroup::DumpState(ComponentDump& out) const
{
    out.Value("alpha", m_alpha);
    if (!m_interactable)
    {
        out.Value("interactable", false);
    }
    if (!m_blocksRaycasts)
    {
        out.Value("blocksRaycasts", false);
    }
    if (m_ignoreParentGroups)
    {
        out.Value("ignoreParentGroups", true);
    }
}

} // namespace Platform::Engine
