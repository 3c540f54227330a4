// An element's properties and how member writes reach its scene objects; its geometry.
#include "framework/gui/UIElement.h"

#include "framework/base/ClassStatic.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/gui/UIElementParts.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/lua/LuaModule.h"
#include "framework/model/CGameObject.h"
#include "framework/utility/GUIDUtility.h"

#include "platform/engine/Camera.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Shadow.h"
#include "platform/runtime/TypeRegistry.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>
#include <unordered_set>

namespace CorvaFramework
{

using Platform::Engine::SceneObject;
using namespace UIElementParts;

namespace
{

// The UI message that tells scripts an element finished its creation.
constexpr int32_t kOnElementCreateFinsh = 1000000;

// The effect component of exactly this class: an outline is a kind of shadow, and the two must not
// stand in for each other.
template <class T> T* ExactComponent(const SceneObject& object)
{
    for (T* component : object.GetComponents<T>())
    {
        if (typeid(*component) == typeid(T))
        {
            return component;
        }
    }
    return nullptr;
}

template <class T> T* AddExactComponent(SceneObject& object)
{
    T* existing = ExactComponent<T>(object);
    return existing != nullptr ? existing : object.AddComponent<T>();
}

template <class T> void RemoveExactComponent(SceneObject* object)
{
    if (object == nullptr)
    {
        return;
    }
    if (T* component = ExactComponent<T>(*object))
    {
        Platform::Engine::Object::DestroyImmediate(component);
    }
}

bool IsTrue(const SValue& value)
{
    return value == SValue(true);
}

bool NegatesX(UIAroundPivot pivot)
{
    return pivot == UIAroundPivot::TopRight || pivot == UIAroundPivot::Right ||
           pivot == UIAroundPivot::BottomRight;
}

bool NegatesY(UIAroundPivot pivot)
{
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
    SetMember(eUIMember::isRemoveWhenClick, SValue(value));
}
std::string UIElement::ScriptName() const
{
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
    return IsInitialize() ? m_IsVisable : ExpectVisible();
}

void UIElement::Visible(bool value)
{
    ExpectVisible(value);
    if (value == m_IsVisable)
    {
        return;
    }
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
    SetMember(eUIMember::x, SValue(NegatesX(Pivot()) ? -value : value));
}
int32_t UIElement::Y() const
{
    return GetMember(eUIMember::y).ToInt32();
}
void UIElement::Y(int32_t value)
{
    SetMember(eUIMember::y, SValue(NegatesY(Pivot()) ? -value : value));
}
UIElement::Quaternion UIElement::Rotation() const
{
    return GetMember(eUIMember::rotation).ToQuaternion();
}
void UIElement::Rotation(Quaternion value)
{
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
    return object != nullptr ? object->GetTransform().Position() : Vector3::zero();
}

UIAroundPivot UIElement::Pivot() const
{
    return static_cast<UIAroundPivot>(GetMemberEnum(eUIMember::pivot));
}
void UIElement::Pivot(UIAroundPivot value)
{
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

// --- member hooks ---

bool UIElement::OnSetMember(int32_t key, SValue& value)
{
    if (key == Id(eUIMember::depth))
    {
        if (ParentElement())
        {
            const int32_t depth = value.ToInt32();
            if (depth < Min_Depth())
            {
                value = SValue(Min_Depth());
            }
            else if (depth > Max_Depth())
            {
                value = SValue(Max_Depth());
            }
        }
    }
    else if (key == Id(eUIMember::isInitialize))
    {
        if (!m_IsDestroy)
        {
            if (!isInitializeCheck() && !IsInitialize())
            {
                value = SValue(false);
            }
            m_IsInitialize = value.ToBoolean();
        }
        else
        {
            value = SValue(m_IsInitialize);
        }
    }
    return true;
}

void UIElement::OnChangedMember(int32_t key, const SValue& value)
{
    const std::shared_ptr<CGameObject> go = MainGo();
    SceneObject* object = go ? go->Go() : nullptr;
    switch (static_cast<eUIMember>(key))
    {
    case eUIMember::isInitialize:
        if (IsTrue(value))
        {
            if (LuaModule* script = Modules::Script())
            {
                const LuaModule::Args args{Boxed(GetGuid())};
                script->SendScriptMessage(kOnElementCreateFinsh, &args);
            }
            Visible(ExpectVisible());
            InitializeCallBack();
            OnEvent(ULE::CreateFinsh, Boxed(true));
        }
        break;
    case eUIMember::parent:
        if (go)
        {
            if (ElementPtr parent = SharedIn<UIElement>(value))
            {
                SetParent(parent, parent->MainGo());
                OnParentHasChanged(parent);
            }
        }
        break;
    case eUIMember::x:
        if (go)
        {
            go->AnchoredPositionX(static_cast<float>(value.ToInt32()));
        }
        OnSetPosition(value.ToInt32(), Y());
        break;
    case eUIMember::y:
        if (go)
        {
            go->AnchoredPositionY(static_cast<float>(value.ToInt32()));
        }
        OnSetPosition(X(), value.ToInt32());
        break;
    case eUIMember::width:
        if (go)
        {
            go->SizeDeltaX(static_cast<float>(value.ToInt32()));
        }
        OnSize(value.ToInt32(), Height());
        break;
    case eUIMember::height:
        if (go)
        {
            go->SizeDeltaY(static_cast<float>(value.ToInt32()));
        }
        OnSize(Width(), value.ToInt32());
        break;
    case eUIMember::eulerAngles:
        if (go)
        {
            go->SetMember(CGameObject::eMember::eulerAngles, SValue(value.ToVector3()));
        }
        break;
    case eUIMember::depth:
        if (go)
        {
            go->Sibling(value.ToInt32());
        }
        OnDepthChanged();
        break;
    case eUIMember::pivot:
        if (go)
        {
            const auto pivot = static_cast<UIAroundPivot>(SValueHelp::ToEnum(value));
            go->Pivot(UIUtility::GetPivot(pivot));
            OnPivotChanged(pivot);
        }
        break;
    case eUIMember::anchor:
        if (go)
        {
            Vector2 min = go->AnchorMin();
            Vector2 max = go->AnchorMax();
            UIUtility::GetAnchor(static_cast<UIAnchor>(SValueHelp::ToEnum(value)), min, max);
            go->AnchorMin(min);
            go->AnchorMax(max);
        }
        break;
    case eUIMember::layer:
        if (go)
        {
            go->Layer(SValueHelp::ToEnum(value));
        }
        OnLayerChange();
        break;
    case eUIMember::groupAlpha:
        if (object != nullptr)
        {
            object->GetOrAddComponent<Platform::Engine::CanvasGroup>()->SetAlpha(value.ToSingle());
        }
        break;
    case eUIMember::color:
        if (object != nullptr)
        {
            if (auto* graphic = object->GetComponent<Platform::Engine::Graphic>())
            {
                graphic->SetColor(value.ToColor());
            }
        }
        break;
    case eUIMember::is_raycastTarget:
        if (object != nullptr)
        {
            if (auto* graphic = object->GetComponent<Platform::Engine::Graphic>())
            {
                graphic->SetRaycastTarget(value.ToBoolean());
            }
        }
        break;
    case eUIMember::scale:
        if (go)
        {
            go->LocalScale(value.ToVector3());
        }
        break;
    case eUIMember::rotation:
        if (go)
        {
            go->Rotation(value.ToQuaternion());
        }
        break;
    case eUIMember::is_outLine:
    case eUIMember::outLine_Distance:
    case eUIMember::outLine_Color:
        ApplyOutline(key, value);
        break;
    case eUIMember::is_shadow:
    case eUIMember::shadow_Distance:
    case eUIMember::shadow_Color:
        ApplyShadow(key, value);
        break;
    case eUIMember::isRemoveWhenClick:
    {
        auto& list = Shared().removeWhenClick;
        const auto found = std::find(list.begin(), list.end(), Guid());
        if (IsTrue(value))
        {
            if (found == list.end())
            {
                list.push_back(Guid());
            }
        }
        else if (found != list.end())
        {
            list.erase(found);
        }
        break;
    }
    default:
        break;
    }
}

void UIElement::ApplyOutline(int32_t key, const SValue& value)
{
    const auto go = MainGo();
    SceneObject* object = go ? go->Go() : nullptr;
    if (key == Id(eUIMember::is_outLine))
    {
        if (!IsTrue(value))
        {
            RemoveExactComponent<Platform::Engine::Outline>(object);
        }
        else if (object != nullptr)
        {
            AddExactComponent<Platform::Engine::Outline>(*object);
            EnableOutLine();
        }
        return;
    }
    auto* outline = object != nullptr ? ExactComponent<Platform::Engine::Outline>(*object) : nullptr;
    if (outline == nullptr)
    {
        return;
    }
    if (key == Id(eUIMember::outLine_Distance))
    {
        const float distance = value.ToSingle();
        outline->SetEffectDistance({distance, distance});
    }
    else
    {
        outline->SetEffectColor(value.ToColor());
    }
}

void UIElement::ApplyShadow(int32_t key, const SValue& value)
{
    const auto go = MainGo();
    SceneObject* object = go ? go->Go() : nullptr;
    if (key == Id(eUIMember::is_shadow))
    {
        if (!IsTrue(value))
        {
            RemoveExactComponent<Platform::Engine::Shadow>(object);
        }
        else if (object != nullptr)
        {
            AddExactComponent<Platform::Engine::Shadow>(*object);
            EnableShadow();
        }
        return;
    }
    auto* shadow = object != nullptr ? ExactComponent<Platform::Engine::Shadow>(*object) : nullptr;
    if (shadow == nullptr)
    {
        return;
    }
    if (key == Id(eUIMember::shadow_Distance))
    {
        shadow->SetEffectDistance(value.ToVector2());
    }
    else
    {
        shadow->SetEffectColor(value.ToColor());
    }
}

void UIElement::EnableOutLine()
{
    OnChangedMember(Id(eUIMember::outLine_Color), SValue(OutLine_Color()));
    OnChangedMember(Id(eUIMember::outLine_Distance), SValue(OutLine_Distance()));
}

void UIElement::EnableShadow()
{
    OnChangedMember(Id(eUIMember::shadow_Color), SValue(Shadow_Color()));
    OnChangedMember(Id(eUIMember::shadow_Distance), SValue(Shadow_Distance()));
}
// --- geometry ---

UIElement::Vector3 UIElement::GetLocalPoint(Vector3 point) const
{
    const UIAroundPivot pivot = Pivot();
    return {NegatesX(pivot) ? -point.x : point.x, NegatesY(pivot) ? -point.y : point.y, point.z};
}

UIElement::Vector3 UIElement::GetPointByScreenPoint(Vector3 screenPoint) const
{
    const auto& source = Shared().uiCamera;
    Platform::Engine::Camera* camera = source ? source() : nullptr;
    if (camera == nullptr)
    {
        CDebug::LogError("GetPointByScreenPoint: no UI camera");
        return Vector3::zero();
    }
    return GetPointByWorldPoint(camera->ScreenToWorldPoint(screenPoint));
}

UIElement::Vector3 UIElement::GetPointByWorldPoint(Vector3 worldPoint) const
{
    const auto go = MainGo();
    SceneObject* object = go ? go->Go() : nullptr;
    if (object == nullptr || object->GetRectTransform() == nullptr)
    {
        return Vector3::zero();
    }
    return object->GetRectTransform()->GetTransform().InverseTransformPoint(worldPoint);
}
} // namespace CorvaFramework
