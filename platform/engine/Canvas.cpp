/*
 * Finds the root canvas of a UI tree and fits its rect transform to the screen. Fit runs on
 * enabling and on a change of parent, and CanvasScaler calls it when its settings change; nested
 * and world-space canvases are left alone. Root lookups walk the parents afresh on each call and
 * pass over inactive or disabled canvases. Changes of sorting or render mode are reported through
 * detail::DrawOrderChanged.
 */
#include "platform/engine/Canvas.h"

#include "platform/engine/CanvasScaler.h"

#include "platform/engine/Camera.h"
#include "platform/engine/ComponentDump.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/detail/EngineState.h"

#include <utility>

namespace Platform::Engine
{

void Canvas::SetSortingOrder(int order) noexcept
{
    // Setting the value it already has reports nothing, so repeating the call does not count as a
    // change of draw order.
    if (m_sortingOrder != order)
    {
        m_sortingOrder = order;
        detail::DrawOrderChanged();
    }
}

void Canvas::SetOverrideSorting(bool override) noexcept
{
    if (m_overrideSorting != override)
    {
        m_overrideSorting = override;
        detail::DrawOrderChanged();
    }
}

bool Canvas::IsRootCanvas() const
{
    for (const SceneObject* object = GetSceneObject().Parent(); object != nullptr; object = object->Parent())
    {
        if (!object->HasCanvas())
        {
            continue;
        }
        const auto* canvas = object->GetComponent<Canvas>();
        if (canvas != nullptr && canvas->IsActiveAndEnabled())
        {
            return false;
        }
    }
    return true;
}

float Canvas::ScaleFactor() const
{
    const auto* scaler = GetSceneObject().GetComponent<CanvasScaler>();
    // A scaler on a nested canvas has no effect, since the root's scale already reaches it through
    // the transforms.
    return scaler != nullptr && scaler->IsActiveAndEnabled() && IsRootCanvas() ? scaler->ComputeScaleFactor()
                                                                               : 1.0f;
}

void Canvas::DumpState(ComponentDump& out) const
{
    if (m_sortingOrder != 0)
    {
        out.Value("sortingOrder", m_sortingOrder);
    }
    if (m_overrideSorting)
    {
        out.Value("overrideSorting", true);
    }
    if (m_renderMode != RenderMode::ScreenSpaceOverlay)
    {
        out.Value("renderMode", m_renderMode == RenderMode::WorldSpace ? "WorldSpace" : "ScreenSpaceCamera");
    }
    if (const Camera* camera = m_worldCamera.Get())
    {
        out.Text("worldCamera", camera->Name());
    }
}

void Canvas::OnEnable()
{
    Fit();
}

void Canvas::OnTransformParentChanged()
{
    Fit();
}

void Canvas::Fit()
{
    if (!IsRootCanvas() || m_renderMode == RenderMode::WorldSpace)
    {
        return;
    }
    // The screen's rectangle (in scaled units): pivot in the middle, sitting at the middle of the screen.
    RectTransform& rect = GetSceneObject().AddRectTransform();
    const float scale = ScaleFactor();
    const Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    // On a 1920x1080 screen with scale 2 the size is 960x540, which the local scale of 2 set below
    // stretches back over all the pixels. The centre stays at (960, 540), undivided, because the
    // canvas's own scale does not apply to its position.
    const Vector2 size = screen / scale;
    const Vector2 centre = screen * 0.5f;
    const Vector2 half{0.5f, 0.5f};
    // Each property is written only when it differs. The negated equality also holds for NaN, so a
    // broken value is replaced.
    if (!(rect.Pivot().x == half.x && rect.Pivot().y == half.y))
    {
        rect.SetPivot(half);
    }
    if (!(rect.SizeDelta().x == size.x && rect.SizeDelta().y == size.y))
    {
        rect.SetSizeDelta(size);
    }
    if (!(rect.AnchoredPosition().x == centre.x && rect.AnchoredPosition().y == centre.y))
    {
        rect.SetAnchoredPosition(centre);
    }
    Transform& transform = GetSceneObject().GetTransform();
    transform.SetLocalRotation(Quaternion::identity());
    transform.SetLocalScale(Vector3(scale, scale, scale));
}

void Canvas::SetRenderMode(RenderMode mode) noexcept
{
    if (m_renderMode != mode)
    {
        m_renderMode = mode;
        detail::DrawOrderChanged();
    }
}

void Canvas::SetWorldCamera(Camera* camera)
{
    m_worldCamera = camera;
}

const Canvas* Canvas::RootCanvas() const
{
    const Canvas* root = this;
    for (const SceneObject* object = GetSceneObject().Parent(); object != nullptr; object = object->Parent())
    {
        if (!object->HasCanvas())
        {
            continue;
        }
        for (const Canvas* canvas : object->GetComponents<Canvas>())
        {
            if (canvas->IsActiveAndEnabled())
            {
                // Later finds overwrite earlier ones, so the topmost canvas wins. The break leaves
                // only this object's list; the walk up goes on.
                root = canvas;
                break;
            }
        }
    }
    return root;
}

Canvas* Canvas::RootCanvas()
{
    // std::as_const selects the const overload; without it this method would call itself forever.
    return const_cast<Canvas*>(std::as_const(*this).RootCanvas());
}

bool Canvas::InWorldSpace() const
{
    // The root's mode decides; a nested canvas's own render mode is not consulted.
    return RootCanvas()->GetRenderMode() == RenderMode::WorldSpace;
}

} // namespace Platform::Engine
