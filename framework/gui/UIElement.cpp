#include "framework/gui/UIElement.h"

#include "framework/base/ClassStatic.h"
#include "framework/base/CoroutineUtility.h"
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

namespace
{

// The UI message that tells scripts an element finished its creation.
constexpr int32_t kOnElementCreateFinsh = 1000000;
// Tries for a guid that is neither 0 (the "none" of guid fields) nor taken, before creation fails.
constexpr int kGuidAttempts = 64;

constexpr int32_t Id(eUIMember member)
{
    return static_cast<int32_t>(member);
}

const Platform::Runtime::TypeInfo& RegisterClass(std::type_index type, const char* fullName)
{
    auto& registry = Platform::Runtime::TypeRegistry::Instance();
    if (const Platform::Runtime::TypeInfo* found = registry.Find(type))
    {
        return *found;
    }
    Platform::Runtime::TypeInfoData data;
    data.kind = Platform::Runtime::TypeKind::ClassRecord;
    data.fullName = fullName;
    data.cppType = type;
    return registry.Add(std::move(data));
}

// Elements and scene-object wrappers are held in the member bag as object values.
void RegisterBagTypes()
{
    static const bool registered = []
    {
        RegisterClass(typeid(UIElement), "CorvaFramework.UIElement");
        RegisterClass(typeid(CGameObject), "CorvaFramework.CGameObject");
        return true;
    }();
    (void)registered;
}

int ChildOrder(const UIElement::ElementPtr& x, const UIElement::ElementPtr& y)
{
    const int32_t a = x->Depth();
    const int32_t b = y->Depth();
    return a < b ? -1 : (a > b ? 1 : 0);
}

template <class T> std::shared_ptr<T> SharedIn(const SValue& value)
{
    if (value.type != SValue::Type::Object || !value.obj)
    {
        return nullptr;
    }
    try
    {
        return value.obj->Get<std::shared_ptr<T>>();
    }
    catch (const Platform::Runtime::BoxedCastError&)
    {
        return nullptr;
    }
}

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

// Clears a walk mark however the walked call ends.
struct WalkMark
{
    bool& mark;
    explicit WalkMark(bool& flag) : mark(flag) { mark = true; }
    ~WalkMark() { mark = false; }
    WalkMark(const WalkMark&) = delete;
    WalkMark& operator=(const WalkMark&) = delete;
};

} // namespace

struct UIElement::State
{
    ElementTable elements;
    std::vector<uint64_t> removeWhenClick;
    std::function<uint64_t()> guidSource;
    std::function<Platform::Engine::Camera*()> uiCamera;
};

UIElement::State& UIElement::Shared()
{
    return ClassStatic<State>(&UIElement::ResetShared);
}

void UIElement::ResetShared(State& state)
{
    ElementTable elements = std::move(state.elements);
    state = State{};
    // Children and parents hold each other: every link of every tree goes first, so that nothing is
    // kept alive and no tree is freed one destructor per level.
    std::vector<ElementPtr> reachable;
    for (auto& entry : elements)
    {
        entry.second->WalkPreOrder(
            [&reachable](UIElement& element)
            {
                reachable.push_back(element.shared_from_this());
                return true;
            });
    }
    for (const ElementPtr& element : reachable)
    {
        element->Forget();
    }
}

void UIElement::Forget()
{
    m_Childrens = SortedArray<ElementPtr>(&ChildOrder);
    m_WillDeletedChilds.clear();
    ClearMembersWithoutHooks();
}

UIElement::UIElement() : m_Childrens(&ChildOrder)
{
    RegisterBagTypes();
}

UIElement::~UIElement() = default;

const UIElement::ElementTable& UIElement::Elements()
{
    return Shared().elements;
}

const std::vector<uint64_t>& UIElement::RemoveWhenClickElements()
{
    return Shared().removeWhenClick;
}

std::vector<uint64_t>& UIElement::RemoveWhenClickList()
{
    return Shared().removeWhenClick;
}

void UIElement::SetGuidSource(std::function<uint64_t()> source)
{
    Shared().guidSource = std::move(source);
}

void UIElement::SetUICameraSource(std::function<Platform::Engine::Camera*()> source)
{
    Shared().uiCamera = std::move(source);
}

Platform::Engine::Camera* UIElement::UICamera()
{
    const auto& source = Shared().uiCamera;
    return source ? source() : nullptr;
}

SObject UIElement::AsObject(const ElementPtr& element)
{
    RegisterBagTypes();
    return element ? std::make_shared<const Boxed>(Boxed::From(element)) : nullptr;
}

SObject UIElement::AsObject(const std::shared_ptr<CGameObject>& wrapper)
{
    RegisterBagTypes();
    return wrapper ? std::make_shared<const Boxed>(Boxed::From(wrapper)) : nullptr;
}

// --- creation and identity ---

uint64_t UIElement::NewGuid() const
{
    State& state = Shared();
    for (int attempt = 0; attempt < kGuidAttempts; ++attempt)
    {
        const uint64_t guid = state.guidSource ? state.guidSource() : GUIDUtility::Generate_uInt64();
        if (guid != 0 && state.elements.find(guid) == state.elements.end())
        {
            return guid;
        }
    }
    throw std::runtime_error("no free element guid after " + std::to_string(kGuidAttempts) + " tries");
}

void UIElement::Initialize(const std::string& key, const ElementPtr& parent, int32_t x, int32_t y, int32_t w,
                           int32_t h, bool autoDepth)
{
    Key(key);
    Guid(NewGuid());
    IsInitialize(true);
    Auto_Depth_Order(autoDepth);
    IsRemoveWhenClick(false);
    if (!Shared().elements.emplace(Guid(), shared_from_this()).second)
    {
        throw std::invalid_argument("An item with the same key has already been added. Key: " + GetGuid());
    }
    OnCreate(x, y, w, h);
    if (parent)
    {
        parent->AddChild(shared_from_this());
        Pivot(parent->Pivot());
        Anchor(parent->Anchor());
    }
    else
    {
        Pivot(UIAroundPivot::TopLeft);
        Anchor(UIAnchor::TopLeft);
    }
    Layer(eLayer::UI);
    EulerAngles(Vector3::zero());
    Rotation(Quaternion::identity());
    Scale(Vector3::one());
    X(x);
    Y(y);
    Width(w);
    Height(h);
    CollectEventMethods();
    if (!IsInitialize())
    {
        Visible(false);
        ExpectVisible(true);
    }
}

std::string UIElement::GetGuid() const
{
    return std::to_string(Guid());
}

std::string UIElement::Path() const
{
    std::vector<const UIElement*> chain;
    std::unordered_set<const UIElement*> seen;
    ElementPtr parent;
    for (const UIElement* element = this; element != nullptr && seen.insert(element).second;)
    {
        chain.push_back(element);
        parent = element->ParentElement();
        element = parent.get();
    }
    std::string path;
    for (auto element = chain.rbegin(); element != chain.rend(); ++element)
    {
        if (!path.empty() || element != chain.rbegin())
        {
            path += '/';
        }
        path += (*element)->Key();
    }
    return path;
}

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

// --- tree ---

void UIElement::AddChild(const ElementPtr& child)
{
    if (!child || IsChild(child.get()))
    {
        return;
    }
    child->ParentElement(shared_from_this());
    const eCanvasGroup group = child->PanelGroup();
    child->Min_Depth(CanvasGroupDefine::GetMinDepth(group));
    child->Max_Depth(CanvasGroupDefine::GetMaxDepth(group));
    if (child->Auto_Depth_Order())
    {
        child->Depth(m_Childrens.Count() + child->Min_Depth());
    }
    if (ListsAddedChildren())
    {
        m_Childrens.Add(child);
    }
}

void UIElement::RemoveChild(const ElementPtr& child)
{
    if (child)
    {
        child->Release();
    }
}

void UIElement::RemoveAllChilds()
{
    const std::vector<ElementPtr> children = m_Childrens.Items();
    for (const ElementPtr& child : children)
    {
        child->Release();
    }
}

void UIElement::SetParent(const ElementPtr& /*parent*/, const std::shared_ptr<CGameObject>& parentGo)
{
    if (!parentGo)
    {
        return;
    }
    if (const auto go = MainGo())
    {
        go->SetParent(parentGo);
    }
}

bool UIElement::IsChild(const UIElement* child) const
{
    const auto& items = m_Childrens.Items();
    return std::any_of(items.begin(), items.end(),
                       [child](const ElementPtr& item) { return item.get() == child; });
}

int32_t UIElement::GetChildCount() const
{
    return m_Childrens.Count();
}

UIElement::ElementPtr UIElement::GetChild(int32_t index) const
{
    if (index < 0 || index >= m_Childrens.Count())
    {
        return nullptr;
    }
    const ElementPtr& child = m_Childrens.Items()[static_cast<std::size_t>(index)];
    return child->IsDestroy() ? nullptr : child;
}

void UIElement::WalkPreOrder(const std::function<bool(UIElement&)>& visit)
{
    std::vector<UIElement*> stack{this};
    std::unordered_set<const UIElement*> seen{this};
    while (!stack.empty())
    {
        UIElement* element = stack.back();
        stack.pop_back();
        if (!visit(*element))
        {
            return;
        }
        const auto& items = element->m_Childrens.Items();
        for (auto child = items.rbegin(); child != items.rend(); ++child)
        {
            if (seen.insert(child->get()).second)
            {
                stack.push_back(child->get());
            }
        }
    }
}

UIElement::ElementPtr UIElement::FindChild(const std::string& key, bool recursive) const
{
    // Each element's own children are matched before its subtrees are searched, so the walk visits
    // elements in pre-order and matches among their direct children.
    ElementPtr found;
    const auto matchChildren = [&key, &found](UIElement& element)
    {
        for (const ElementPtr& child : element.m_Childrens.Items())
        {
            if (!child->IsDestroy() && child->Key() == key)
            {
                found = child;
                return false;
            }
        }
        return true;
    };
    auto& self = const_cast<UIElement&>(*this);
    if (!recursive)
    {
        matchChildren(self);
        return found;
    }
    self.WalkPreOrder(matchChildren);
    return found;
}

UIElement::ElementPtr UIElement::FindChildByPath(const std::string& path, char separator) const
{
    if (path.empty())
    {
        return nullptr;
    }
    ElementPtr current = std::const_pointer_cast<UIElement>(shared_from_this());
    std::size_t start = 0;
    while (true)
    {
        const std::size_t end = path.find(separator, start);
        const std::string part =
            path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        current = current->FindChild(part, false);
        if (!current)
        {
            return nullptr;
        }
        if (end == std::string::npos)
        {
            return current;
        }
        start = end + 1;
    }
}

// --- per frame and visibility ---

void UIElement::Rebuild()
{
    const auto go = MainGo();
    SceneObject* object = go ? go->Go() : nullptr;
    if (object == nullptr || object->GetRectTransform() == nullptr)
    {
        return;
    }
    // The stand-in lays out nothing beyond graphics: bring every graphic below the object up to date.
    std::vector<SceneObject*> stack{object};
    while (!stack.empty())
    {
        SceneObject* current = stack.back();
        stack.pop_back();
        for (auto* graphic : current->GetComponents<Platform::Engine::Graphic>())
        {
            graphic->Rebuild();
        }
        for (std::size_t index = current->ChildCount(); index > 0; --index)
        {
            stack.push_back(current->Child(index - 1));
        }
    }
}

void UIElement::Update()
{
    OnUpdate();
    const int32_t count = m_Childrens.Count();
    for (int32_t index = 0; index < count && index < m_Childrens.Count(); ++index)
    {
        const ElementPtr child = m_Childrens.Items()[static_cast<std::size_t>(index)];
        if (child->IsDestroy())
        {
            m_WillDeletedChilds.push_back(child);
        }
        else
        {
            child->Update();
        }
    }
    std::vector<ElementPtr> collected = std::move(m_WillDeletedChilds);
    m_WillDeletedChilds.clear();
    for (auto child = collected.rbegin(); child != collected.rend(); ++child)
    {
        m_Childrens.Remove(*child);
        (*child)->Destroy();
    }
}

void UIElement::OnVisible(bool value)
{
    const auto go = MainGo();
    if (go)
    {
        go->Active(value);
    }
    const std::vector<ElementPtr> children = m_Childrens.Items();
    for (const ElementPtr& child : children)
    {
        child->OnVisible(value && child->m_IsVisable);
    }
}

// --- release and destruction ---

std::vector<UIElement::ElementPtr> UIElement::ReleaseOrder() const
{
    // Post-order with the children taken from the last to the first; released subtrees are skipped,
    // as releasing them again would stop at once.
    struct Frame
    {
        const UIElement* element;
        std::size_t remaining;
    };
    std::vector<ElementPtr> order;
    std::unordered_set<const UIElement*> seen{this};
    std::vector<Frame> stack{{this, m_Childrens.Items().size()}};
    while (!stack.empty())
    {
        Frame& top = stack.back();
        if (top.remaining == 0)
        {
            if (top.element != this)
            {
                order.push_back(std::const_pointer_cast<UIElement>(top.element->shared_from_this()));
            }
            stack.pop_back();
            continue;
        }
        const ElementPtr& child = top.element->m_Childrens.Items()[--top.remaining];
        if (!child->IsDestroy() && seen.insert(child.get()).second)
        {
            stack.push_back({child.get(), child->m_Childrens.Items().size()});
        }
    }
    return order;
}

std::vector<UIElement::ElementPtr> UIElement::DestroyOrder() const
{
    // Post-order with the children in list order, released or not.
    struct Frame
    {
        const UIElement* element;
        std::size_t next;
    };
    std::vector<ElementPtr> order;
    std::unordered_set<const UIElement*> seen{this};
    std::vector<Frame> stack{{this, 0}};
    while (!stack.empty())
    {
        Frame& top = stack.back();
        const auto& items = top.element->m_Childrens.Items();
        if (top.next == items.size())
        {
            if (top.element != this)
            {
                order.push_back(std::const_pointer_cast<UIElement>(top.element->shared_from_this()));
            }
            stack.pop_back();
            continue;
        }
        const ElementPtr& child = items[top.next++];
        if (seen.insert(child.get()).second)
        {
            stack.push_back({child.get(), 0});
        }
    }
    return order;
}

void UIElement::Release()
{
    if (m_IsDestroy)
    {
        return;
    }
    if (!m_InReleaseWalk)
    {
        for (const ElementPtr& element : ReleaseOrder())
        {
            if (!element->m_IsDestroy)
            {
                WalkMark mark(element->m_InReleaseWalk);
                element->Release();
            }
        }
    }
    ReleaseOwnParts();
}

void UIElement::ReleaseOwnParts()
{
    m_IsDestroy = true;
    OnRelease();
    m_UserData.clear();
}

void UIElement::Destroy()
{
    // The element table may hold the last reference; it goes in the last step.
    const ElementPtr self = weak_from_this().lock();
    if (!m_IsDestroy)
    {
        Release();
    }
    if (!m_InDestroyWalk)
    {
        for (const ElementPtr& element : DestroyOrder())
        {
            WalkMark mark(element->m_InDestroyWalk);
            element->Destroy();
        }
    }
    m_Childrens = SortedArray<ElementPtr>(&ChildOrder);
    DestroyOwnParts();
}

void UIElement::DestroyOwnParts()
{
    ParentElement(nullptr);
    for (auto slot = cur_CoroutineList.rbegin(); slot != cur_CoroutineList.rend(); ++slot)
    {
        if (*slot && (*slot)->second.IsRunning())
        {
            if (CoroutineUtility* host = CoroutineUtility::Instance())
            {
                host->StopRoutine((*slot)->second);
            }
        }
    }
    cur_CoroutineList.clear();
    OnDestroy();
    for (const auto& [instanceId, resourceKey] : m_ResoureNames)
    {
        (void)instanceId;
        CDebug::LogError("Resoure leak : {0} , at {1}", resourceKey, Key());
    }
    const std::vector<std::string> sprites = m_SpriteNames;
    for (auto name = sprites.rbegin(); name != sprites.rend(); ++name)
    {
        UnLoadSprite(*name);
    }
    m_SpriteNames.clear();
    // Only the members present are visited, highest first, as a walk down the whole range would.
    for (const int32_t id : MemberKeysDescending(Id(eUIMember::go), Id(eUIMember::go_max) - 1))
    {
        if (const auto wrapper = SharedIn<CGameObject>(GetMember(id)))
        {
            wrapper->Destroy();
            SetMember(id, SValue::Nil);
        }
    }
    OnUnregisterWindow();
    auto& elements = Shared().elements;
    const auto found = elements.find(m_Guid);
    if (found != elements.end() && found->second.get() == this)
    {
        elements.erase(found);
        // The guid may be given out again: a later element must not inherit the click removal.
        std::erase(Shared().removeWhenClick, m_Guid);
    }
}

void UIElement::UnLoadSprite(const std::string& name)
{
    const auto found = std::find(m_SpriteNames.begin(), m_SpriteNames.end(), name);
    if (found != m_SpriteNames.end())
    {
        m_SpriteNames.erase(found);
        GUISpriteManager::Instance().UnLoadSprite(name, this);
    }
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

// --- class hooks that do nothing in the base element ---

void UIElement::OnCreate(int32_t, int32_t, int32_t, int32_t) {}
void UIElement::OnRelease() {}
void UIElement::OnDestroy() {}
void UIElement::OnUpdate() {}
bool UIElement::OnCreateFinsh(const Boxed&)
{
    return true;
}
bool UIElement::OnTweenCallBack(const Boxed&)
{
    return true;
}
void UIElement::TweenEndFuc(const std::string& tweenKey)
{
    OnEvent(ULE::TweenCallBack, Boxed(tweenKey));
}
void UIElement::Identity() {}
void UIElement::OnLayerChange() {}
void UIElement::OnSize(int32_t, int32_t) {}
void UIElement::OnSetPosition(int32_t, int32_t) {}
void UIElement::OnParentHasChanged(const ElementPtr&) {}
void UIElement::OnDepthChanged() {}
void UIElement::OnPivotChanged(UIAroundPivot) {}
void UIElement::OnResoureSprite(const std::string&, const std::shared_ptr<Platform::Engine::Sprite>&) {}
void UIElement::OnResoure(const std::string&, const EngineAsset&) {}
void UIElement::OnResoure(const std::string&, const std::shared_ptr<Platform::Engine::Texture2D>&) {}
void UIElement::InitializeCallBack() {}

} // namespace CorvaFramework
