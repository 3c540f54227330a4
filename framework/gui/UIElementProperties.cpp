// An element's properties, read from and written to its member bag, and its geometry.
#include "framework/gui/UIElement.h"

#include "framework/gui/UIElementParts.h"
#include "framework/log/CDebug.h"
#include "framework/model/CGameObject.h"

#include "platform/engine/Camera.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/RectTransformUtility.h"
#include "platform/engine/SceneObject.h"

#include <cmath>

namespace CorvaFramework
{

using Platform::Engine::SceneObject;
using namespace UIElementParts;

namespace
{

// Pivots on the right-hand side measure x the other way, so callers can give a positive distance
// inward from that edge.
bool NegatesX(UIAroundPivot pivot)
{
    return pivot == UIAroundPivot::TopRight || pivot == UIAroundPivot::Right ||
           pivot == UIAroundPivot::BottomRight;
}

bool NegatesY(UIAroundPivot pivot)
{
    // Compares enumerator numbers, so the result depends on their order in UIAroundPivot: every
    // pivot numbered below BottomLeft negates y. Reordering or inserting enumerators would change
    // the signs.
    return static_cast<int32_t>(pivot) < static_cast<int32_t>(UIAroundPivot::BottomLeft);
}

} // namespace

// --- properties ---

bool UIElement::IsRemoveWhenClick() const
{
    return GetMember(eUIMember::isRemoveWhenClick).ToBoolean();
}
void UIElement::IsRemoveWhenClick(bool value)
{
    // The change hook adds the guid to the list of elements closed by a click, or takes it out.
    SetMember(eUIMember::isRemoveWhenClick, SValue(value));
}
std::string UIElement::ScriptName() const
{
    // An absent name reads as an empty string.
    return GetMemberString(eUIMember::wndScriptName).value_or("");
}
void UIElement::ScriptName(const std::string& value)
{
    SetMember(eUIMember::wndScriptName, SValue(value));
}
bool UIElement::IsInitialize() const
{
    return GetMember(eUIMember::isInitialize).ToBoolean();
}
void UIElement::IsInitialize(bool value)
{
    // OnSetMember may turn true into false while the element is not ready, or keep the old state
    // after destruction, so read the property back instead of assuming the write took.
    SetMember(eUIMember::isInitialize, SValue(value));
}
UIElement::Vector3 UIElement::EulerAngles() const
{
    return GetMember(eUIMember::eulerAngles).ToVector3();
}
void UIElement::EulerAngles(Vector3 value)
{
    SetMember(eUIMember::eulerAngles, SValue(value));
}

bool UIElement::Visible() const
{
    // Before initialization this reports the wanted state, as nothing is shown yet. Pointer events
    // in OnEvent are filtered by this value.
    return IsInitialize() ? m_IsVisable : ExpectVisible();
}

void UIElement::Visible(bool value)
{
    // Recorded before the early return, so the wish survives even when the shown state does not
    // change.
    ExpectVisible(value);
    if (value == m_IsVisable)
    {
        return;
    }
    // Asked for true before initialization, OnVisible gets false and m_IsVisable stays false. When
    // initialization finishes, OnChangedMember repeats the request, and the comparison above then
    // lets it through.
    const bool shown = IsInitialize() && value;
    OnVisible(shown);
    m_IsVisable = shown;
    if (m_EventTriggerSwitch)
    {
        m_EventTriggerSwitch(value);
    }
}

int32_t UIElement::X() const
{
    return GetMember(eUIMember::x).ToInt32();
}
void UIElement::X(int32_t value)
{
    // With pivot Right, X(30) stores -30, and X() then returns -30, the stored number. The pivot
    // is read at the moment of the write, so set it before the position.
    SetMember(eUIMember::x, SValue(NegatesX(Pivot()) ? -value : value));
}
int32_t UIElement::Y() const
{
    return GetMember(eUIMember::y).ToInt32();
}
void UIElement::Y(int32_t value)
{
    // Follows the same rule as X with its own pivot test: under BottomLeft, Y(40) stores 40, while
    // a pivot numbered below it stores -40.
    SetMember(eUIMember::y, SValue(NegatesY(Pivot()) ? -value : value));
}
UIElement::Quaternion UIElement::Rotation() const
{
    return GetMember(eUIMember::rotation).ToQuaternion();
}
void UIElement::Rotation(Quaternion value)
{
    // Stored apart from EulerAngles: writing one leaves the stored value of the other as it was,
    // though both turn the scene object.
    SetMember(eUIMember::rotation, SValue(value));
}
UIElement::Vector3 UIElement::Scale() const
{
    return GetMember(eUIMember::scale).ToVector3();
}
void UIElement::Scale(Vector3 value)
{
    SetMember(eUIMember::scale, SValue(value));
}
int32_t UIElement::Width() const
{
    return GetMember(eUIMember::width).ToInt32();
}
void UIElement::Width(int32_t value)
{
    // The change hook resizes the scene object and then calls OnSize with the new width and the
    // stored height.
    SetMember(eUIMember::width, SValue(value));
}
int32_t UIElement::Height() const
{
    return GetMember(eUIMember::height).ToInt32();
}
void UIElement::Height(int32_t value)
{
    SetMember(eUIMember::height, SValue(value));
}
int32_t UIElement::Depth() const
{
    return GetMember(eUIMember::depth).ToInt32();
}
void UIElement::Depth(int32_t value)
{
    // Under a parent the stored value may differ from the given one, as OnSetMember holds it
    // between Min_Depth and Max_Depth.
    SetMember(eUIMember::depth, SValue(value));
}
eLayer UIElement::Layer() const
{
    return static_cast<eLayer>(GetMemberEnum(eUIMember::layer));
}
void UIElement::Layer(eLayer value)
{
    SetMemberEnum(eUIMember::layer, static_cast<int32_t>(value));
}

UIElement::ElementPtr UIElement::ParentElement() const
{
    // Null when there is no parent; OnSetMember uses that to decide whether depth limits apply.
    return GetMemberObject<UIElement>(eUIMember::parent);
}
void UIElement::ParentElement(const ElementPtr& value)
{
    SetMemberObject(eUIMember::parent, AsObject(value));
}

std::shared_ptr<CGameObject> UIElement::MainGo() const
{
    return GetMemberObject<CGameObject>(eUIMember::go);
}
void UIElement::MainGo(const std::shared_ptr<CGameObject>& value)
{
    // OnChangedMember has no case for this member, so this write does not carry earlier sizes,
    // positions or colors over to the new object.
    SetMemberObject(eUIMember::go, AsObject(value));
}

eCanvasGroup UIElement::PanelGroup() const
{
    return static_cast<eCanvasGroup>(GetMemberEnum(eUIMember::canvasGroup));
}
void UIElement::PanelGroup(eCanvasGroup value)
{
    SetMemberEnum(eUIMember::canvasGroup, static_cast<int32_t>(value));
}

UIElement::Vector3 UIElement::Position() const
{
    const auto go = MainGo();
    const SceneObject* object = go ? go->Go() : nullptr;
    // Read from the scene transform, not from the members, so X() and Y() need not match it.
    // Without a scene object the result is zero, which looks the same as a real position at the
    // origin.
    return object != nullptr ? object->GetTransform().Position() : Vector3::zero();
}

UIAroundPivot UIElement::Pivot() const
{
    return static_cast<UIAroundPivot>(GetMemberEnum(eUIMember::pivot));
}
void UIElement::Pivot(UIAroundPivot value)
{
    // Moves the scene object's pivot through the change hook and also decides the sign of later X
    // and Y writes.
    SetMemberEnum(eUIMember::pivot, static_cast<int32_t>(value));
}
UIAnchor UIElement::Anchor() const
{
    return static_cast<UIAnchor>(GetMemberEnum(eUIMember::anchor));
}
void UIElement::Anchor(UIAnchor value)
{
    SetMemberEnum(eUIMember::anchor, static_cast<int32_t>(value));
}
float UIElement::GroupAlpha() const
{
    return GetMember(eUIMember::groupAlpha).ToSingle();
}
void UIElement::GroupAlpha(float value)
{
    // Goes to a CanvasGroup, which the change hook adds if needed, and leaves the alpha stored in
    // Color alone.
    SetMember(eUIMember::groupAlpha, SValue(value));
}
Platform::Engine::Color UIElement::Color() const
{
    return GetMember(eUIMember::color).ToColor();
}
void UIElement::Color(Platform::Engine::Color value)
{
    SetMember(eUIMember::color, SValue(value));
}
bool UIElement::IsRaycastTarget() const
{
    return GetMember(eUIMember::is_raycastTarget).ToBoolean();
}
void UIElement::IsRaycastTarget(bool value)
{
    SetMember(eUIMember::is_raycastTarget, SValue(value));
}
bool UIElement::IsOutLine() const
{
    return GetMember(eUIMember::is_outLine).ToBoolean();
}
void UIElement::IsOutLine(bool value)
{
    // Switching on adds the component and applies the stored color and distance; switching off
    // removes it but keeps both values for the next time.
    SetMember(eUIMember::is_outLine, SValue(value));
}
float UIElement::OutLine_Distance() const
{
    return GetMember(eUIMember::outLine_Distance).ToSingle();
}
void UIElement::OutLine_Distance(float value)
{
    SetMember(eUIMember::outLine_Distance, SValue(value));
}
Platform::Engine::Color UIElement::OutLine_Color() const
{
    return GetMember(eUIMember::outLine_Color).ToColor();
}
void UIElement::OutLine_Color(Platform::Engine::Color value)
{
    SetMember(eUIMember::outLine_Color, SValue(value));
}
bool UIElement::IsShadow() const
{
    return GetMember(eUIMember::is_shadow).ToBoolean();
}
void UIElement::IsShadow(bool value)
{
    SetMember(eUIMember::is_shadow, SValue(value));
}
UIElement::Vector2 UIElement::Shadow_Distance() const
{
    return GetMember(eUIMember::shadow_Distance).ToVector2();
}
void UIElement::Shadow_Distance(Vector2 value)
{
    // Can be set while the shadow is off: the value waits in the member and EnableShadow applies
    // it.
    SetMember(eUIMember::shadow_Distance, SValue(value));
}
Platform::Engine::Color UIElement::Shadow_Color() const
{
    return GetMember(eUIMember::shadow_Color).ToColor();
}
void UIElement::Shadow_Color(Platform::Engine::Color value)
{
    SetMember(eUIMember::shadow_Color, SValue(value));
}

int32_t UIElement::Min_Depth() const
{
    return GetMember(eUIMember::min_depth).ToInt32();
}
void UIElement::Min_Depth(int32_t value)
{
    // Neither hook reacts to a changed limit, so the current depth stays until Depth is written
    // again. The same holds for Max_Depth.
    SetMember(eUIMember::min_depth, SValue(value));
}
int32_t UIElement::Max_Depth() const
{
    return GetMember(eUIMember::max_depth).ToInt32();
}
void UIElement::Max_Depth(int32_t value)
{
    SetMember(eUIMember::max_depth, SValue(value));
}
bool UIElement::Auto_Depth_Order() const
{
    return GetMember(eUIMember::auto_depth_set).ToBoolean();
}
void UIElement::Auto_Depth_Order(bool value)
{
    SetMember(eUIMember::auto_depth_set, SValue(value));
}
UIElement::Vector2 UIElement::PaddingHorizontal() const
{
    return GetMember(eUIMember::scrollRect_PaddingHorizontal).ToVector2();
}
void UIElement::PaddingHorizontal(Vector2 value)
{
    SetMember(eUIMember::scrollRect_PaddingHorizontal, SValue(value));
}
UIElement::Vector2 UIElement::PaddingVertical() const
{
    return GetMember(eUIMember::crollRect_PaddingVertical).ToVector2();
}
void UIElement::PaddingVertical(Vector2 value)
{
    SetMember(eUIMember::crollRect_PaddingVertical, SValue(value));
}
// --- geometry ---

UIElement::Vector3 UIElement::GetLocalPoint(Vector3 point) const
{
    const UIAroundPivot pivot = Pivot();
    // Applies the sign rule of the X and Y setters to a whole point, with z untouched. Under
    // Right, x 30 becomes -30; under BottomLeft, (30, 40, 5) comes back unchanged.
    return {NegatesX(pivot) ? -point.x : point.x, NegatesY(pivot) ? -point.y : point.y, point.z};
}

Platform::Engine::Ray UIElement::ScreenRay(const Platform::Engine::Camera& camera, Vector2 screenPoint)
{
    // The engine's ray, begun on the camera's own plane rather than its near plane, so that an element
    // between the two is still met.
    const Platform::Engine::Ray ray = camera.ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f));
    // Only the origin is replaced; the direction remains that of the engine's ray.
    return Platform::Engine::Ray(camera.ScreenToWorldPoint(Vector3(screenPoint.x, screenPoint.y, 0.0f)),
                                 ray.direction);
}

UIElement::Vector3 UIElement::GetPointByScreenPoint(Vector3 screenPoint) const
{
    const auto& source = Shared().uiCamera;
    // The source is a callback asked on each call, so a camera that changes is picked up. An unset
    // callback and a null camera end the same way, with an error in the log.
    Platform::Engine::Camera* camera = source ? source() : nullptr;
    if (camera == nullptr)
    {
        CDebug::LogError("GetPointByScreenPoint: no UI camera");
        return Vector3::zero();
    }
    const auto go = MainGo();
    SceneObject* object = go ? go->Go() : nullptr;
    // The point is computed in the element's rectangle, so an object without a RectTransform gives
    // zero, this time without a log entry.
    if (object == nullptr || object->GetRectTransform() == nullptr)
    {
        return Vector3::zero();
    }
    // Where the pointer's ray meets the element's plane: the perspective UI camera sees a whole line of
    // world points behind one screen point, and the depth the screen point carries is not the plane's.
    const Platform::Engine::Ray ray = ScreenRay(*camera, Vector2(screenPoint.x, screenPoint.y));
    Vector3 local;
    // A negative result counts as no hit. The finite checks keep infinity or NaN, which a ray
    // nearly parallel to the plane can produce, from reaching callers. Zero is also a valid hit at
    // the element's origin, so it cannot serve as a sure sign of failure.
    if (Platform::Engine::RectTransformUtility::RayToPlane(*object->GetRectTransform(), ray, local) < 0.0f ||
        !std::isfinite(local.x) || !std::isfinite(local.y))
    {
        return Vector3::zero();
    }
    // The hit lies on the element's plane, so z is set to exactly zero and rounding leftovers are
    // dropped. The signs are not adjusted for the pivot; GetLocalPoint does that.
    return Vector3(local.x, local.y, 0.0f);
}

UIElement::Vector3 UIElement::GetPointByWorldPoint(Vector3 worldPoint) const
{
    const auto go = MainGo();
    SceneObject* object = go ? go->Go() : nullptr;
    if (object == nullptr || object->GetRectTransform() == nullptr)
    {
        return Vector3::zero();
    }
    // A plain change of space with no projection onto the plane: a world point in front of or
    // behind the element keeps a non-zero z, unlike the result of GetPointByScreenPoint.
    return object->GetRectTransform()->GetTransform().InverseTransformPoint(worldPoint);
}
} // namespace CorvaFramework
