/*
 * Runs a GUI element whose scene object carries a CanvasGroup and can be dragged by the pointer.
 * StartGroupDrag puts three triggers on the object, which call back into the begin, drag and end
 * handlers. The begin handler records the gap between the group's anchored position and the
 * pointer in the parent's plane, and each drag event adds that gap to the new pointer position.
 * The drag handler moves only the scene object; the element's X and Y are written once, by the end
 * handler.
 */
#include "framework/gui/GUIGroup.h"

#include "framework/gui/UIEventTrigger.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/Camera.h"
#include "platform/engine/RectTransformUtility.h"
#include "platform/engine/SceneObject.h"

#include <cmath>

namespace CorvaFramework
{

using Platform::Engine::BaseEventData;
using Platform::Engine::PointerEventData;
using Platform::Engine::SceneObject;
using Platform::Runtime::Boxed;

namespace
{
// Element positions count inwards from the anchored side; the scene counts right and up.
bool RightColumn(UIAroundPivot pivot)
{
    return pivot == UIAroundPivot::TopRight || pivot == UIAroundPivot::Right ||
           pivot == UIAroundPivot::BottomRight;
}
bool UpperRows(UIAroundPivot pivot)
{
    // Relies on the order of the enum: pivots declared before BottomLeft count Y downwards.
    // Reordering UIAroundPivot would flip signs in OnGroupEndDrag.
    return static_cast<int32_t>(pivot) < static_cast<int32_t>(UIAroundPivot::BottomLeft);
}

// Finds the trigger or creates it. An existing one is only enabled and keeps its key and listener,
// so starting the drag again does not add the handler a second time.
template <class Trigger>
void StartTrigger(SceneObject& object, UCE evt, const Boxed& key, GUIGroup& group,
                  void (GUIGroup::*handler)(UCE, const Boxed&, const BaseEventData*))
{
    if (Trigger* trigger = object.GetComponent<Trigger>())
    {
        trigger->OnEnableSwitch(true);
        return;
    }
    Trigger* trigger = object.AddComponent<Trigger>();
    trigger->Initialization(evt, key);
    trigger->AddListener(&group, handler);
}
} // namespace

std::shared_ptr<GUIGroup> GUIGroup::CreateGroup(const std::string& key, int32_t x, int32_t y,
                                                const ElementPtr& parent, int32_t width, int32_t height,
                                                bool autoDepth)
{
    return UIElement::Create<GUIGroup>(key, parent, x, y, width, height, autoDepth);
}

bool GUIGroup::IgnoreChild_OnVisible() const
{
    return GetMember(eUIMember::ignoreChild_OnVisible).ToBoolean();
}
void GUIGroup::IgnoreChild_OnVisible(bool value)
{
    SetMember(eUIMember::ignoreChild_OnVisible, SValue(value));
}

Platform::Engine::CanvasGroup* GUIGroup::Group() const
{
    const auto go = MainGo();
    SceneObject* object = go ? go->Go() : nullptr;
    return object != nullptr ? object->GetComponent<Platform::Engine::CanvasGroup>() : nullptr;
}

void GUIGroup::OnCreate(int32_t, int32_t, int32_t, int32_t)
{
    MainGo(CGameObject::Create(Key(), nullptr, true));
    MainGo()->Go()->AddComponent<Platform::Engine::CanvasGroup>();
}

void GUIGroup::OnLayerChange()
{
    UIElement::OnLayerChange();
    if (const auto go = MainGo())
    {
        go->Layer(static_cast<int32_t>(Layer()));
    }
}

void GUIGroup::OnVisible(bool value)
{
    // With the flag set, only the group's own object is switched. The children still vanish with
    // it through the scene hierarchy, but keep their own active state for when it returns.
    if (!IgnoreChild_OnVisible())
    {
        UIElement::OnVisible(value);
    }
    else if (const auto go = MainGo())
    {
        go->Active(value);
    }
}

void GUIGroup::StartGroupDrag()
{
    const auto go = MainGo();
    SceneObject* object = go ? go->Go() : nullptr;
    if (object == nullptr)
    {
        return;
    }
    // The three triggers share the begin-drag trigger's instance id as their key.
    auto* begin = object->GetComponent<BeginDragTrigger>();
    // On the first call there is no begin trigger yet and the key is empty, because an instance id
    // exists only once the component does.
    const Boxed key = begin != nullptr ? begin->Key() : Boxed();
    StartTrigger<BeginDragTrigger>(*object, UCE::BeginDrag, key, *this, &GUIGroup::OnGroupBeginDrag);
    if (begin == nullptr)
    {
        begin = object->GetComponent<BeginDragTrigger>();
        // Replaces the empty key from the creation above with the real one, before the other two
        // triggers are given it.
        begin->Initialization(UCE::BeginDrag, Boxed(static_cast<int32_t>(begin->GetInstanceID())));
    }
    StartTrigger<DragTrigger>(*object, UCE::Drag, begin->Key(), *this, &GUIGroup::OnGroupDrag);
    StartTrigger<EndDragTrigger>(*object, UCE::EndDrag, begin->Key(), *this, &GUIGroup::OnGroupEndDrag);
}

void GUIGroup::StopGroupDrag()
{
    const auto go = MainGo();
    SceneObject* object = go ? go->Go() : nullptr;
    if (object == nullptr)
    {
        return;
    }
    if (auto* trigger = object->GetComponent<BeginDragTrigger>())
    {
        trigger->OnEnableSwitch(false);
    }
    if (auto* trigger = object->GetComponent<DragTrigger>())
    {
        trigger->OnEnableSwitch(false);
    }
    if (auto* trigger = object->GetComponent<EndDragTrigger>())
    {
        trigger->OnEnableSwitch(false);
    }
}

std::optional<UIElement::Vector2> GUIGroup::ParentLocalPoint(const PointerEventData& pointer) const
{
    const auto go = MainGo();
    SceneObject* object = go ? go->Go() : nullptr;
    SceneObject* parent = object != nullptr ? object->Parent() : nullptr;
    Platform::Engine::Camera* camera = pointer.pressEventCamera();
    if (camera == nullptr)
    {
        camera = UICamera();
    }
    if (parent == nullptr || parent->GetRectTransform() == nullptr || camera == nullptr)
    {
        return std::nullopt;
    }
    // Where the pointer's ray meets the parent's plane: a perspective camera sees a whole line of points
    // behind one screen point.
    Vector3 local;
    const auto ray = ScreenRay(*camera, pointer.position);
    // A negative result counts as no hit. A ray almost parallel to the plane can give infinite or
    // NaN coordinates, which must not reach the group's position, so they are refused too.
    if (Platform::Engine::RectTransformUtility::RayToPlane(*parent->GetRectTransform(), ray, local) < 0.0f ||
        !std::isfinite(local.x) || !std::isfinite(local.y))
    {
        return std::nullopt;
    }
    return Vector2(local.x, local.y);
}

void GUIGroup::OnGroupBeginDrag(UCE, const Boxed&, const BaseEventData* data)
{
    const auto go = MainGo();
    if (!go || data == nullptr)
    {
        return;
    }
    // Drag triggers hand over pointer data.
    const auto& pointer = *static_cast<const PointerEventData*>(data);
    if (const auto local = ParentLocalPoint(pointer))
    {
        // A group at (100, 50) pressed at (110, 45) stores (-10, 5). A drag to (210, 145) then
        // puts it at (200, 150), so the grabbed spot stays under the pointer.
        m_DragOffset = go->AnchoredPosition() - *local;
    }
}

void GUIGroup::OnGroupDrag(UCE, const Boxed&, const BaseEventData* data)
{
    const auto go = MainGo();
    if (!go || data == nullptr)
    {
        return;
    }
    const auto& pointer = *static_cast<const PointerEventData*>(data);
    if (const auto local = ParentLocalPoint(pointer))
    {
        // When the pointer gives no usable point, the group stays where it is for this event.
        go->AnchoredPosition(*local + m_DragOffset);
    }
}

void GUIGroup::OnGroupEndDrag(UCE, const Boxed&, const BaseEventData*)
{
    // Cleared before the object is checked, so that the next drag cannot inherit the offset even
    // if the object is gone.
    m_DragOffset = Vector2();
    const auto go = MainGo();
    if (!go)
    {
        return;
    }
    // Read once before X and Y are written, so both come from the same position whatever the
    // setters do to the object.
    const Vector2 at = go->AnchoredPosition();
    const auto x = static_cast<int32_t>(std::trunc(at.x));
    const auto y = static_cast<int32_t>(std::trunc(at.y));
    const UIAroundPivot pivot = Pivot();
    // A drop at (-30.7, -12.4) is cut to -30 and -12. With TopRight this is stored as X 30 and Y
    // 12, with BottomLeft as X -30 and Y -12.
    X(RightColumn(pivot) ? -x : x);
    Y(UpperRows(pivot) ? -y : y);
}

} // namespace CorvaFramework
