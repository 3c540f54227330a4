// An element's life: the class-wide element table, creation and identity, release and destruction.
#include "framework/gui/UIElement.h"

#include "framework/base/ClassStatic.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/gui/UIElementParts.h"
#include "framework/log/CDebug.h"
#include "framework/model/CGameObject.h"
#include "framework/utility/GUIDUtility.h"

#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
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

// Tries for a guid that is neither 0 (the "none" of guid fields) nor taken, before creation fails.
constexpr int kGuidAttempts = 64;

// Looks the type up before adding it, so a type registered elsewhere is reused rather than added
// twice.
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
    // The static local runs this once however often it is asked. The constructor and both AsObject
    // functions ask, because AsObject can be called before the first element exists.
    static const bool registered = []
    {
        RegisterClass(typeid(UIElement), "CorvaFramework.UIElement");
        RegisterClass(typeid(CGameObject), "CorvaFramework.CGameObject");
        return true;
    }();
    (void)registered;
}

// Orders by depth: 3 before 7 gives -1, equal depths give 0. Comparing instead of subtracting
// avoids overflow between a very low and a very high depth.
int ChildOrder(const UIElement::ElementPtr& x, const UIElement::ElementPtr& y)
{
    const int32_t a = x->Depth();
    const int32_t b = y->Depth();
    return a < b ? -1 : (a > b ? 1 : 0);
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

// All class-wide data sits in this one object, so ResetShared can put everything back at once.
UIElement::State& UIElement::Shared()
{
    return ClassStatic<State>(&UIElement::ResetShared);
}

void UIElement::ResetShared(State& state)
{
    // The table is moved out first, so whatever runs during the teardown already sees the fresh,
    // empty state.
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
                // These references keep each element alive while the links are cut. An element
                // reached from its own table entry and from its parent's appears twice, which is
                // harmless, as Forget can be repeated.
                reachable.push_back(element.shared_from_this());
                return true;
            });
    }
    for (const ElementPtr& element : reachable)
    {
        element->Forget();
    }
}

// Cuts the links without calling OnRelease, OnDestroy or the member hooks: this is a reset of the
// class, not an orderly destruction.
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
    // A null pointer gives a null object, not a box holding null, so callers can test the object
    // itself.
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
    // Draws from the installed source, or from the generator when there is none, until the number
    // is usable. A source that keeps returning 0 or a taken guid ends in the exception after 64
    // tries instead of an endless loop.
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
    // The element enters the table before OnCreate, so hooks can already find it by its guid. The
    // entry is a strong reference, which keeps the element alive until DestroyOwnParts removes it.
    // shared_from_this requires that a shared pointer already owns the element.
    if (!Shared().elements.emplace(Guid(), shared_from_this()).second)
    {
        throw std::invalid_argument("An item with the same key has already been added. Key: " + GetGuid());
    }
    // Runs before the setters below, since this hook makes the scene objects they work on.
    OnCreate(x, y, w, h);
    if (parent)
    {
        // A child takes over its parent's pivot and anchor; a root starts at the top left.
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
    // The flag was set to true above, so it is false only when something called since then, such
    // as OnCreate, cleared it. Such an element is hidden for now and ExpectVisible remembers that
    // it should be shown.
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
    // Remembering the visited elements ends the walk if the parent links ever form a circle.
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
        // The second condition keeps the slash after a root with an empty key: keys a, b, c give
        // "a/b/c", while an empty root key and b give "/b".
        if (!path.empty() || element != chain.rbegin())
        {
            path += '/';
        }
        path += (*element)->Key();
    }
    return path;
}
// --- release and destruction ---

std::vector<UIElement::ElementPtr> UIElement::ReleaseOrder() const
{
    // Post-order with the children taken from the last to the first; released subtrees are skipped,
    // as releasing them again would stop at once.
    struct Frame
    {
        const UIElement* element;
        // Counts the children not yet taken, so decrementing it yields the next index: three
        // children are taken as 2, 1, 0.
        std::size_t remaining;
    };
    // For a root with children A (holding A1 and A2) and B, the result is B, A2, A1, A. The root
    // is left out, as the caller handles it itself. The explicit stack keeps a deep tree from
    // using up the call stack.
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
            // The push may move the frames, so top must not be used after it.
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
    // The same tree as above gives A1, A2, A, B here.
    std::vector<ElementPtr> order;
    std::unordered_set<const UIElement*> seen{this};
    // A frame holds the index of the next child, and an element is added to the order once that
    // index reaches the end of its list.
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
    // Only the call that starts the release walks the tree. The descendants are marked, so their
    // own Release skips the walk and handles just their own parts.
    if (!m_InReleaseWalk)
    {
        for (const ElementPtr& element : ReleaseOrder())
        {
            // Checked again, because the hook of an element released earlier in this walk may have
            // released this one too.
            if (!element->m_IsDestroy)
            {
                WalkMark mark(element->m_InReleaseWalk);
                element->Release();
            }
        }
    }
    ReleaseOwnParts();
    // An element a script made under no window: nothing else would ever destroy it.
    if (!m_InReleaseWalk && !ParentElement())
    {
        // lock gives null instead of throwing when no shared pointer owns the element. The queued
        // reference waits for DestroyReleasedWithoutParent; if Destroy made this call,
        // DestroyOwnParts takes it out again.
        if (ElementPtr self = weak_from_this().lock())
        {
            Shared().releasedWithoutParent.push_back(std::move(self));
        }
    }
}

void UIElement::DestroyReleasedWithoutParent()
{
    // Destroying one may release others (its hooks, the scripts it calls): they wait for the next call.
    const std::vector<ElementPtr> released = std::move(Shared().releasedWithoutParent);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before hooks add
    // to it.
    Shared().releasedWithoutParent.clear();
    for (const ElementPtr& element : released)
    {
        // Destroyed meanwhile by its owner, or given a parent whose pass destroys it.
        const auto found = Shared().elements.find(element->m_Guid);
        // The pointer is compared as well as the guid, since a freed guid may by now belong to
        // another element.
        if (found != Shared().elements.end() && found->second == element && !element->ParentElement())
        {
            element->Destroy();
        }
    }
}

void UIElement::DestroyLoose(const std::function<bool(const UIElement&)>& kept)
{
    // Destroy hooks may make elements again (a script's close handler): a few passes, then give up on them.
    for (int pass = 0; pass < 4; ++pass)
    {
        // The roots are collected before any is destroyed, because Destroy erases from the table
        // this loop walks. Children are not listed; they go with their root.
        std::vector<ElementPtr> roots;
        for (const auto& [guid, element] : Shared().elements)
        {
            if (!element->ParentElement() && !kept(*element))
            {
                roots.push_back(element);
            }
        }
        if (roots.empty())
        {
            break;
        }
        for (const ElementPtr& element : roots)
        {
            // Destroying an earlier root may already have destroyed this one.
            const auto found = Shared().elements.find(element->m_Guid);
            if (found != Shared().elements.end() && found->second == element)
            {
                element->Destroy();
            }
        }
    }
    Shared().releasedWithoutParent.clear();
}

void UIElement::ReleaseOwnParts()
{
    // Set before the hook, so a Release called from inside OnRelease returns at once. The user
    // data goes after the hook, which can still read it.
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
        // Releases the whole subtree first, so OnRelease has run for the descendants before the
        // first of them is destroyed.
        Release();
    }
    if (!m_InDestroyWalk)
    {
        // The returned list holds strong references, so an element outlives its removal from the
        // table until the walk ends. The mark limits each nested Destroy to the element's own
        // parts.
        for (const ElementPtr& element : DestroyOrder())
        {
            WalkMark mark(element->m_InDestroyWalk);
            element->Destroy();
        }
    }
    // Parent and children hold each other, so the list must be emptied as well for them to be
    // freed.
    m_Childrens = SortedArray<ElementPtr>(&ChildOrder);
    DestroyOwnParts();
}

void UIElement::DestroyOwnParts()
{
    ParentElement(nullptr);
    // Running coroutines are stopped before OnDestroy, newest first, so none resumes on an element
    // that is half taken apart.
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
    // The last chance for a derived class to give its resources back. What is still booked
    // afterwards is reported as a leak but not released here.
    OnDestroy();
    for (const auto& [instanceId, resourceKey] : m_ResoureNames)
    {
        (void)instanceId;
        CDebug::LogError("Resoure leak : {0} , at {1}", resourceKey, Key());
    }
    // A copy, because UnLoadSprite erases from m_SpriteNames; walking the member itself would
    // break the iterators and the name passed by reference.
    const std::vector<std::string> sprites = m_SpriteNames;
    for (auto name = sprites.rbegin(); name != sprites.rend(); ++name)
    {
        UnLoadSprite(*name);
    }
    m_SpriteNames.clear();
    // Only the members present are visited, highest first, as a walk down the whole range would.
    for (const int32_t id : MemberKeysDescending(Id(eUIMember::go), Id(eUIMember::go_max) - 1))
    {
        // Members in this range that hold something other than a wrapper are left as they are.
        if (const auto wrapper = SharedIn<CGameObject>(GetMember(id)))
        {
            wrapper->Destroy();
            // Cleared so that later lookups find no member instead of a destroyed object.
            SetMember(id, SValue::Nil);
        }
    }
    OnUnregisterWindow();
    // The queue holds strong references and would otherwise keep the destroyed element alive.
    std::erase_if(Shared().releasedWithoutParent,
                  [this](const ElementPtr& element) { return element.get() == this; });
    auto& elements = Shared().elements;
    const auto found = elements.find(m_Guid);
    // Removes the entry only if it is this element's own. Erasing it may drop the table's last
    // reference, so Destroy keeps one of its own for the lines that follow.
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
        // Removes one entry only: a name booked twice needs two calls. A name that is not booked
        // never reaches the sprite manager.
        m_SpriteNames.erase(found);
        GUISpriteManager::Instance().UnLoadSprite(name, this);
    }
}
// --- class hooks that do nothing in the base element ---

void UIElement::OnCreate(int32_t, int32_t, int32_t, int32_t) {}
void UIElement::OnRelease() {}
void UIElement::OnDestroy() {}
void UIElement::OnUpdate() {}
// The default result is true, so an element without its own handler reports success.
bool UIElement::OnCreateFinsh(const Boxed&)
{
    return true;
}
bool UIElement::OnTweenCallBack(const Boxed&)
{
    return true;
}
// Unlike the hooks around it this one acts: it raises the TweenCallBack event with the tween's key
// as the boxed argument.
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
// A class that overrides one overload hides the others unless it brings them in with a using
// declaration, as GUIUrlText does.
void UIElement::OnResoure(const std::string&, const EngineAsset&) {}
void UIElement::OnResoure(const std::string&, const std::shared_ptr<Platform::Engine::Texture2D>&) {}
void UIElement::InitializeCallBack() {}

} // namespace CorvaFramework
