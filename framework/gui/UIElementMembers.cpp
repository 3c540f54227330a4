// How an element's member writes reach its scene objects: the write filter and the change hook.
#include "framework/gui/UIElement.h"

#include "framework/gui/UIElementParts.h"
#include "framework/kernel/Modules.h"
#include "framework/lua/LuaModule.h"
#include "framework/model/CGameObject.h"

#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Shadow.h"

#include <algorithm>
#include <typeinfo>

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
        // GetComponents also yields derived classes, and typeid of the dereferenced pointer gives
        // the real one. Asking for a Shadow on an object that carries only an Outline therefore
        // gives null.
        if (typeid(*component) == typeid(T))
        {
            return component;
        }
    }
    return nullptr;
}

// Reuses an exact match, so switching an effect on twice does not stack two components. An object
// with only an Outline still gets its own Shadow beside it.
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
        // Destroyed at once, so that switching the effect on again right afterwards adds a new
        // component and does not find the old one.
        Platform::Engine::Object::DestroyImmediate(component);
    }
}

bool IsTrue(const SValue& value)
{
    return value == SValue(true);
}
} // namespace

// --- member hooks ---

bool UIElement::OnSetMember(int32_t key, SValue& value)
{
    if (key == Id(eUIMember::depth))
    {
        // The limits apply only under a parent; without one, any depth is stored as given.
        if (ParentElement())
        {
            const int32_t depth = value.ToInt32();
            // With limits 10 and 20, a write of 25 becomes 20 and a write of 3 becomes 10. The
            // changed value is what the caller gets back through the reference.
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
            // Until the check passes, a first write of true is turned into false, so
            // OnChangedMember does not announce the creation. Once the element is initialized, the
            // check no longer blocks it.
            if (!isInitializeCheck() && !IsInitialize())
            {
                value = SValue(false);
            }
            // Kept beside the member so that the last state is still known after destruction.
            m_IsInitialize = value.ToBoolean();
        }
        else
        {
            // A destroyed element ignores the written value and keeps the state it had.
            value = SValue(m_IsInitialize);
        }
    }
    // The result is the same for every key; the filter acts only by changing value.
    return true;
}

void UIElement::OnChangedMember(int32_t key, const SValue& value)
{
    // Held for the whole call, because object is a raw pointer obtained from it. Both may be null,
    // and then the cases skip the scene work.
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
            // Applies the visibility asked for before initialization, which Visible(bool) recorded
            // but could not show yet. It relies on IsInitialize() already reading true.
            Visible(ExpectVisible());
            InitializeCallBack();
            // Comes last, so handlers and script functions of this event meet an element whose
            // visibility and InitializeCallBack are done.
            OnEvent(ULE::CreateFinsh, Boxed(true));
        }
        break;
    case eUIMember::parent:
        if (go)
        {
            // SharedIn gives null for a value that holds no element, so clearing the parent moves
            // nothing in the scene here.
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
        // The other axis is read from the member bag, so the hook gets a full position. It runs
        // even without a scene object, as the size hooks below do.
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
            // The value has been through OnSetMember, so under a parent it is already within the
            // limits.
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
            // Starts from the current anchors, so whatever GetAnchor leaves unset keeps its
            // present value.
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
            // Adds a CanvasGroup when there is none, whereas color and raycast target below change
            // only a Graphic that already exists.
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
            // Marking twice keeps one entry, so a single erase is enough to unmark the element.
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
            // A newly added outline does not know the stored color and distance, so they are
            // applied right after.
            EnableOutLine();
        }
        return;
    }
    auto* outline = object != nullptr ? ExactComponent<Platform::Engine::Outline>(*object) : nullptr;
    // With the outline off, a color or distance has nowhere to go; it is applied from the member
    // bag when the outline is switched on.
    if (outline == nullptr)
    {
        return;
    }
    if (key == Id(eUIMember::outLine_Distance))
    {
        const float distance = value.ToSingle();
        // One number serves both axes: a distance of 2 becomes the offset (2, 2).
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
            // Only a plain Shadow is removed; an Outline on the same object stays.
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
        // The shadow stores a separate offset per axis, unlike the outline's single number.
        shadow->SetEffectDistance(value.ToVector2());
    }
    else
    {
        shadow->SetEffectColor(value.ToColor());
    }
}

void UIElement::EnableOutLine()
{
    // Calls the change hook directly with the stored values, so the component is updated without
    // another write to the members. The calls return through ApplyOutline, which needs the
    // component to exist by now.
    OnChangedMember(Id(eUIMember::outLine_Color), SValue(OutLine_Color()));
    OnChangedMember(Id(eUIMember::outLine_Distance), SValue(OutLine_Distance()));
}

void UIElement::EnableShadow()
{
    // Requires the Shadow to be in place already, as ApplyShadow drops both values without it.
    OnChangedMember(Id(eUIMember::shadow_Color), SValue(Shadow_Color()));
    OnChangedMember(Id(eUIMember::shadow_Distance), SValue(Shadow_Distance()));
}} // namespace CorvaFramework
