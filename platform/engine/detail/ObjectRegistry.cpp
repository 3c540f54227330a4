/*
 * Owns the scene objects and runs their whole life: creation, attaching components, parenting,
 * activation, frame hooks and destruction. Entries store their own slot index, so removal just
 * empties a slot, and Compact closes the gaps later. Destroyed objects move to m_graveyard and are
 * freed by Reclaim once m_state.callDepth is zero. Client hooks go through CallHook and may
 * re-enter the registry, so loops here work on indices, copies or handles and check the state
 * again before each call.
 */
#include "platform/engine/detail/ObjectRegistry.h"

#include "platform/engine/Animation.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UITweener.h"
#include "platform/engine/detail/EngineState.h"
#include "platform/engine/detail/TypeName.h"

#include <algorithm>
#include <stdexcept>

namespace Platform::Engine::detail
{

namespace
{

// Passes of the shut-down sweep: objects made by destroy hooks are destroyed in the next pass.
constexpr int MaxShutdownPasses = 16;

// Run once, when a component is attached; later checks read the stored bits instead of casting
// again. The tests are independent, so one component can carry several kinds, such as a graphic
// that is also a behaviour.
std::uint8_t KindsOf(const Component& component)
{
    std::uint8_t kinds = 0;
    kinds |= dynamic_cast<const Graphic*>(&component) != nullptr ? KindGraphic : 0;
    kinds |= dynamic_cast<const Canvas*>(&component) != nullptr ? KindCanvas : 0;
    kinds |= dynamic_cast<const Animation*>(&component) != nullptr ? KindAnimation : 0;
    kinds |= dynamic_cast<const ParticleSystem*>(&component) != nullptr ? KindParticleSystem : 0;
    kinds |= dynamic_cast<const UITweener*>(&component) != nullptr ? KindTweener : 0;
    kinds |= dynamic_cast<const AudioSource*>(&component) != nullptr ? KindAudioSource : 0;
    kinds |= dynamic_cast<const Behaviour*>(&component) != nullptr ? KindBehaviour : 0;
    return kinds;
}

// Attaching or removing one of these, or switching one that is a behaviour on or off, invalidates
// the draw order.
constexpr std::uint8_t DrawnKinds = KindGraphic | KindCanvas;
// The position in this array is also the index into m_live, so Attach, Unregister and Live have to
// walk it the same way.
constexpr std::array<ComponentKind, 4> LiveKinds{KindAnimation, KindParticleSystem, KindTweener,
                                                 KindAudioSource};

// Squeezes a list once at least half its slots are empty (or, with always, once any is), so that
// destroying n entries one by one costs O(n) in all rather than a pass over every list each time.
template <class T> void Squeeze(std::vector<T*>& list, std::size_t T::*index, std::size_t& empty, bool always)
{
    // With 8 slots, 3 empty ones give 6 < 8 and the list stays as it is; 4 give 8 and it is
    // squeezed.
    if (empty == 0 || (!always && empty * 2 < list.size()))
    {
        return;
    }
    std::erase(list, nullptr);
    // Unlist and Unregister go straight to the stored index, so it has to follow each move. The
    // erase keeps the order, which the search in Unregister needs.
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        list[i]->*index = i;
    }
    empty = 0;
}

void List(std::vector<Behaviour*>& list, Behaviour& behaviour, std::size_t Behaviour::*index)
{
    behaviour.*index = list.size();
    list.push_back(&behaviour);
}

// Empties the slot rather than erasing it, so the indices of other entries and any loop over the
// list stay valid. A second call does nothing, which matters because a behaviour leaves
// m_unstarted when it starts and Unregister tries again later.
void Unlist(std::vector<Behaviour*>& list, Behaviour& behaviour, std::size_t Behaviour::*index, std::size_t& empty)
{
    if (behaviour.*index != NotListed)
    {
        list[behaviour.*index] = nullptr;
        behaviour.*index = NotListed;
        ++empty;
    }
}

} // namespace

ObjectRegistry::~ObjectRegistry() = default;

// Relies on m_kinds, which Attach fills in. Before that the result is not meaningful, which is why
// AttachCopy uses a dynamic_cast instead.
Behaviour* ObjectRegistry::AsBehaviour(Component& component)
{
    return (component.m_kinds & KindBehaviour) != 0 ? static_cast<Behaviour*>(&component) : nullptr;
}

// T is either a plain pointer or a handle; callers whose hooks may destroy later entries can ask
// for handles.
template <class T> void ObjectRegistry::BehavioursOf(const SceneObject& object, std::vector<T>& out)
{
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
    {
        if (Behaviour* behaviour = AsBehaviour(*object.ComponentAt(i)))
        {
            out.emplace_back(behaviour);
        }
    }
}

template <class Hook> void ObjectRegistry::CallHook(Behaviour& behaviour, const char* name, Hook&& hook)
{
    RunGuarded(m_state, hook, [&] { return std::string("in ") + name + " of " + Describe(behaviour); });
}

// Adds the new object as a root, placed by creation order, and throws once the engine has shut
// down. The registry keeps ownership; the caller gets a plain pointer.
SceneObject* ObjectRegistry::Create(std::string name)
{
    if (m_state.shutDown)
    {
        throw std::logic_error("scene objects cannot be created after the engine has shut down");
    }
    std::unique_ptr<SceneObject> object(new SceneObject(std::move(name)));
    object->m_registryIndex = m_objects.size();
    SceneObject* created = object.get();
    m_objects.push_back(std::move(object));
    m_roots.InsertByCreation(*created);
    return created;
}

// Registers the component in every list its kinds and hooks call for, hands it to its owner and
// then runs Awake and perhaps OnEnable. On a refused attach the component is destroyed with the
// parameter, so the caller must not use it after false.
bool ObjectRegistry::Attach(SceneObject& owner, std::unique_ptr<Component> component)
{
    if (owner.IsDestroying())
    {
        EngineLog::LogError("Cannot add " + TypeNameOf(*component) + " to scene object '" + owner.Name() +
                            "': it is destroyed or being destroyed");
        return false;
    }
    Component& added = *component;
    if (added.UsesRectTransform())
    {
        owner.AddRectTransform();
    }
    added.m_owner = &owner;
    // Indices grow with each attach, so the live lists filled below are sorted by this value.
    added.m_registryIndex = m_components.size();
    added.m_kinds = KindsOf(added);
    m_components.push_back(&added);
    if ((added.m_kinds & KindCanvas) != 0)
    {
        ++owner.m_canvasCount;
    }
    for (std::size_t k = 0; k < LiveKinds.size(); ++k)
    {
        if ((added.m_kinds & LiveKinds[k]) != 0)
        {
            m_live[k].push_back(&added);
        }
    }
    if ((added.m_kinds & DrawnKinds) != 0)
    {
        DrawOrderChanged();
    }
    // Ownership passes before any hook runs, so Awake already finds the component among those of
    // its owner.
    owner.m_components.push_back(std::move(component));
    Behaviour* behaviour = AsBehaviour(added);
    if (behaviour == nullptr)
    {
        return true;
    }
    behaviour->m_behaviourIndex = m_behaviours.size();
    m_behaviours.push_back(behaviour);
    List(m_unstarted, *behaviour, &Behaviour::m_unstartedIndex);
    // Behaviours without the hook bit stay off the list, so the frame phases do not have to visit
    // them.
    if ((behaviour->m_frameHooks & HookUpdate) != 0)
    {
        List(m_updating, *behaviour, &Behaviour::m_updateIndex);
    }
    if ((behaviour->m_frameHooks & HookLateUpdate) != 0)
    {
        List(m_lateUpdating, *behaviour, &Behaviour::m_lateUpdateIndex);
    }
    if ((behaviour->m_frameHooks & HookOnGUI) != 0)
    {
        List(m_drawing, *behaviour, &Behaviour::m_onGUIIndex);
    }
    // Awake runs even if the behaviour is disabled or its object inactive. Refresh then sends
    // OnEnable if both allow it, while Start waits for RunStartAndUpdate.
    CallHook(*behaviour, "Awake", [&] { behaviour->Awake(); });
    Refresh(*behaviour);
    // Awake or OnEnable may have destroyed the behaviour again, so false can also mean that it did
    // not outlive its own hooks.
    return behaviour->IsAlive();
}

bool ObjectRegistry::AttachCopy(SceneObject& owner, std::unique_ptr<Component> component, bool enabled)
{
    if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()))
    {
        // Has to be set before Attach, or a copy of a disabled behaviour would receive OnEnable.
        behaviour->m_enabled = enabled;
    }
    return Attach(owner, std::move(component));
}

// Only queues the object; it stays alive until ProcessDeferredDestroys. The flag keeps a second
// request from queueing it twice, and the queue holds handles, so an object destroyed by other
// means in the meantime is skipped.
void ObjectRegistry::Destroy(Object& object)
{
    if (object.IsDestroying() || object.m_destroyQueued)
    {
        return;
    }
    object.m_destroyQueued = true;
    m_deferred.emplace_back(&object);
}

// Runs the destroy hooks before returning. The memory goes at once only if m_state.callDepth is
// zero; otherwise it stays in the graveyard until a later Reclaim.
void ObjectRegistry::DestroyImmediate(Object& object)
{
    if (auto* sceneObject = dynamic_cast<SceneObject*>(&object))
    {
        DestroyObjectNow(*sceneObject);
    }
    else if (auto* component = dynamic_cast<Component*>(&object))
    {
        DestroyComponentNow(*component);
    }
    Reclaim();
}

void ObjectRegistry::SetActive(SceneObject& object, bool active)
{
    if (!object.IsAlive() || object.m_activeSelf == active)
    {
        return;
    }
    object.m_activeSelf = active;
    // Under an inactive parent the object's own flag changes but its state in the hierarchy does
    // not, so no hooks run until the parent becomes active.
    UpdateActiveInHierarchy(object);
}

// Checks the move first, then relinks the child, brings the active state up to date and lastly
// sends the notices. A refused move changes nothing.
void ObjectRegistry::SetParent(SceneObject& child, SceneObject* parent)
{
    if (child.IsDestroying() || parent == child.m_parent)
    {
        return;
    }
    if (parent != nullptr)
    {
        if (parent->IsDestroying())
        {
            EngineLog::LogError("Cannot move scene object '" + child.Name() + "' under '" + parent->Name() +
                                "': it is destroyed or being destroyed");
            return;
        }
        // A cycle would make the recursive walks over children endless. The walk starts at the
        // parent itself, so moving an object under itself is caught as well.
        for (const SceneObject* ancestor = parent; ancestor != nullptr; ancestor = ancestor->m_parent)
        {
            if (ancestor == &child)
            {
                EngineLog::LogError("Cannot move scene object '" + child.Name() +
                                    "' under its own descendant '" + parent->Name() + "'");
                return;
            }
        }
    }
    // Detach clears m_parent, so the old parent has to be remembered first, as a handle because
    // the hooks below may destroy it.
    const ObjectRef<SceneObject> oldParent(child.m_parent);
    Detach(child);
    child.m_parent = parent;
    if (parent != nullptr)
    {
        parent->m_children.Append(child);
    }
    else
    {
        // Back among the roots at its place by creation order.
        m_roots.InsertByCreation(child);
    }
    DrawOrderChanged();
    GeometryChanged();
    const ObjectRef<SceneObject> moved(&child);
    const ObjectRef<SceneObject> newParent(parent);
    UpdateActiveInHierarchy(child);
    // An OnEnable or OnDisable hook destroyed the child, so there is nothing left to place or
    // report.
    if (!moved)
    {
        return;
    }
    std::vector<ObjectRef<SceneObject>> resized;
    if (RectTransform* rect = child.GetRectTransform())
    {
        resized = rect->Place();
    }
    std::vector<ObjectRef<SceneObject>> below;
    // Gathers the whole subtree before the first notice, so hooks that move or destroy objects
    // cannot upset the walk. The lambda gets itself as an argument in order to recurse.
    auto collect = [&below](auto& self, SceneObject& object) -> void
    {
        below.emplace_back(&object);
        for (SceneObject* grandChild : object.m_children.Items())
        {
            self(self, *grandChild);
        }
    };
    collect(collect, child);
    Notify(below, HierarchyNotice::ParentChanged);
    // Either handle is empty if the child came from or went to the roots; Notify skips those.
    Notify({oldParent, newParent}, HierarchyNotice::ChildrenChanged);
    Notify(resized, HierarchyNotice::DimensionsChanged);
}

int ObjectRegistry::SiblingIndex(const SceneObject& object) const
{
    const SiblingList& siblings = object.m_parent != nullptr ? object.m_parent->m_children : m_roots;
    const std::size_t index = siblings.IndexOf(object);
    // Zero also stands for an object that is in no sibling list.
    return index != SiblingList::NotFound ? static_cast<int>(index) : 0;
}

void ObjectRegistry::SetSiblingIndex(SceneObject& object, int index)
{
    if (object.IsDestroying())
    {
        return;
    }
    SiblingList& siblings = object.m_parent != nullptr ? object.m_parent->m_children : m_roots;
    const std::size_t from = siblings.IndexOf(object);
    if (from == SiblingList::NotFound)
    {
        return;
    }
    // Clamped to the list: with 4 siblings, -1 becomes 0 and 9 becomes 3. The object was found
    // above, so the count is at least 1 and the subtraction cannot wrap.
    const std::size_t to = index < 0 ? 0 : std::min(static_cast<std::size_t>(index), siblings.Count() - 1);
    if (from == to)
    {
        return;
    }
    siblings.Move(object, to);
    DrawOrderChanged();
    if (object.m_parent != nullptr)
    {
        Notify({ObjectRef<SceneObject>(object.m_parent)}, HierarchyNotice::ChildrenChanged);
    }
}

void ObjectRegistry::Notify(const std::vector<ObjectRef<SceneObject>>& objects, HierarchyNotice notice)
{
    const char* hook = notice == HierarchyNotice::ParentChanged     ? "OnTransformParentChanged"
                       : notice == HierarchyNotice::ChildrenChanged ? "OnTransformChildrenChanged"
                                                                    : "OnRectTransformDimensionsChange";
    for (const auto& entry : objects)
    {
        SceneObject* object = entry.Get();
        if (object == nullptr)
        {
            continue;
        }
        // Held as handles: a hook may destroy the ones after it.
        std::vector<ObjectRef<Behaviour>> behaviours;
        BehavioursOf(*object, behaviours);
        for (const auto& held : behaviours)
        {
            Behaviour* behaviour = held.Get();
            // Tested right before the call, since an earlier hook may have destroyed or disabled
            // this one. Behaviours that are not enabled miss the notice; it is not sent later.
            if (behaviour == nullptr || !behaviour->m_enableNotified)
            {
                continue;
            }
            CallHook(*behaviour, hook,
                     [&]
                     {
                         switch (notice)
                         {
                         case HierarchyNotice::ParentChanged:
                             behaviour->OnTransformParentChanged();
                             break;
                         case HierarchyNotice::ChildrenChanged:
                             behaviour->OnTransformChildrenChanged();
                             break;
                         case HierarchyNotice::DimensionsChanged:
                             behaviour->OnRectTransformDimensionsChange();
                             break;
                         }
                     });
        }
    }
}

void ObjectRegistry::SetEnabled(Behaviour& behaviour, bool enabled)
{
    if (!behaviour.IsAlive())
    {
        return;
    }
    // Stores the wish even on an inactive object; Refresh decides whether a hook is due now, and
    // is run again when the object's active state changes.
    behaviour.m_enabled = enabled;
    Refresh(behaviour);
}

void ObjectRegistry::KeepAcrossLoads(Object& object)
{
    SceneObject* sceneObject = dynamic_cast<SceneObject*>(&object);
    if (sceneObject == nullptr)
    {
        if (auto* component = dynamic_cast<Component*>(&object))
        {
            sceneObject = &component->GetSceneObject();
        }
    }
    if (sceneObject != nullptr)
    {
        // Scene loads look at the flag on roots alone, so the whole tree is kept. If this root is
        // later moved under an unmarked one, it is destroyed along with that one.
        sceneObject->Root().m_survivesSceneLoad = true;
    }
}

// Walks by index because a hook may add entries and make the list reallocate. While m_iterating is
// above zero Compact does nothing, so entries keep their slots; it is a count because a hook may
// start another send. The condition is tested just before each call, so one hook can switch off a
// later behaviour in the same phase.
template <class Wanted, class Call>
void ObjectRegistry::SendToBehaviours(const std::vector<Behaviour*>& list, const char* hook, Wanted&& wanted,
                                      Call&& call)
{
    // Only those that existed when the phase began; slots of destroyed ones read as empty.
    ++m_iterating;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        Behaviour* behaviour = list[i];
        if (behaviour != nullptr && wanted(*behaviour))
        {
            CallHook(*behaviour, hook, [&] { call(*behaviour); });
        }
    }
    --m_iterating;
}

// Starts come first, so a behaviour started here gets its first Update in the same frame. One
// attached during the start phase lies past the fixed count and waits for a later call, and its
// m_started flag keeps it out of Update until then.
void ObjectRegistry::RunStartAndUpdate()
{
    SendToBehaviours(
        m_unstarted, "Start", [](const Behaviour& b) { return !b.m_started && b.m_enableNotified; },
        [this](Behaviour& b)
        {
            // Marked and unlisted before the hook runs, so Start is not called a second time, even
            // if it fails or re-enters this phase.
            b.m_started = true;
            Unlist(m_unstarted, b, &Behaviour::m_unstartedIndex, m_empty.unstarted);
            b.Start();
        });
    SendToBehaviours(
        m_updating, "Update", [](const Behaviour& b) { return b.m_started && b.m_enableNotified; },
        [](Behaviour& b) { b.Update(); });
}

void ObjectRegistry::RunLateUpdate()
{
    SendToBehaviours(
        m_lateUpdating, "LateUpdate", [](const Behaviour& b) { return b.m_started && b.m_enableNotified; },
        [](Behaviour& b) { b.LateUpdate(); });
}

void ObjectRegistry::RunOnGUI()
{
    SendToBehaviours(
        m_drawing, "OnGUI", [](const Behaviour& b) { return b.m_started && b.m_enableNotified; },
        [](Behaviour& b) { b.OnGUI(); });
}

void ObjectRegistry::SendApplicationFocus(bool focused)
{
    // Unlike the frame phases, this does not ask for m_started, so an enabled behaviour hears of
    // focus changes before its Start.
    SendToBehaviours(
        m_behaviours, "OnApplicationFocus", [](const Behaviour& b) { return b.m_enableNotified; },
        [focused](Behaviour& b) { b.OnApplicationFocus(focused); });
}

void ObjectRegistry::SendApplicationPause(bool paused)
{
    SendToBehaviours(
        m_behaviours, "OnApplicationPause", [](const Behaviour& b) { return b.m_enableNotified; },
        [paused](Behaviour& b) { b.OnApplicationPause(paused); });
}

void ObjectRegistry::SendApplicationQuit()
{
    // Disabled and inactive behaviours are told too; just those being destroyed are left out.
    SendToBehaviours(
        m_behaviours, "OnApplicationQuit", [](const Behaviour& b) { return !b.IsDestroying(); },
        [](Behaviour& b) { b.OnApplicationQuit(); });
}

void ObjectRegistry::ProcessDeferredDestroys()
{
    // Destroy hooks may queue more; those are handled in the same pass.
    for (std::size_t i = 0; i < m_deferred.size(); ++i)
    {
        // The size is read anew on each turn and the entry fetched by index, because hooks may
        // append and move the vector's storage. A handle whose object is already gone gives null.
        if (Object* object = m_deferred[i].Get())
        {
            object->m_destroyQueued = false;
            if (auto* sceneObject = dynamic_cast<SceneObject*>(object))
            {
                DestroyObjectNow(*sceneObject);
            }
            else if (auto* component = dynamic_cast<Component*>(object))
            {
                DestroyComponentNow(*component);
            }
        }
    }
    m_deferred.clear();
}

void ObjectRegistry::DestroyNonSurvivors()
{
    for (SceneObject* root : Roots())
    {
        // Roots returns a copy, so hooks of an earlier root may since have destroyed this one or
        // moved it under a parent.
        if (root->IsAlive() && root->m_parent == nullptr && !root->m_survivesSceneLoad)
        {
            DestroyObjectNow(*root);
        }
    }
}

// Unlike DestroyNonSurvivors, this ignores the survive flag. The pass limit ends the sweep even if
// a destroy hook makes a new object every time.
void ObjectRegistry::DestroyAll()
{
    for (int pass = 0; pass < MaxShutdownPasses && !IsEmpty(); ++pass)
    {
        for (SceneObject* root : Roots())
        {
            DestroyObjectNow(*root);
        }
    }
    if (!IsEmpty())
    {
        EngineLog::LogError("Scene objects kept being created while the engine shut down");
    }
}

void ObjectRegistry::Reclaim()
{
    // Client code further up the stack may still be using a destroyed object, so freeing waits for
    // a call made at depth zero.
    if (m_state.callDepth > 0)
    {
        return;
    }
    // Destructors are client code too and may destroy more.
    while (!m_graveyard.empty())
    {
        // The list is moved out first because destructors may add to m_graveyard while it is being
        // cleared; the loop then takes the new ones. The raised depth makes a nested Reclaim
        // return at once instead of freeing inside the clear.
        auto dead = std::move(m_graveyard);
        m_graveyard.clear();
        ++m_state.callDepth;
        dead.clear();
        --m_state.callDepth;
    }
    Compact();
}

std::vector<SceneObject*> ObjectRegistry::Roots() const
{
    std::vector<SceneObject*> roots;
    for (SceneObject* object : m_roots.Items())
    {
        if (object->IsAlive())
        {
            roots.push_back(object);
        }
    }
    return roots;
}

// Returns the list itself, not a copy. Unregister erases from it directly, so a caller that runs
// hooks while walking it would see entries shift. Kinds without a list, such as KindCanvas, throw.
const std::vector<Component*>& ObjectRegistry::Live(ComponentKind kind) const
{
    for (std::size_t k = 0; k < LiveKinds.size(); ++k)
    {
        if (LiveKinds[k] == kind)
        {
            return m_live[k];
        }
    }
    throw std::invalid_argument("no live list for this component kind");
}

std::vector<Component*> ObjectRegistry::LoadedComponents(bool includeInactive) const
{
    std::vector<Component*> components;
    for (Component* component : m_components)
    {
        // Inactive refers to the scene object: a disabled behaviour on an active object is still
        // included.
        if (component != nullptr && (includeInactive || component->m_owner->m_activeInHierarchy))
        {
            components.push_back(component);
        }
    }
    return components;
}

bool ObjectRegistry::IsEmpty() const
{
    // Destroyed objects leave empty slots until Compact, so the size of the list does not tell.
    return std::none_of(m_objects.begin(), m_objects.end(),
                        [](const auto& object) { return object != nullptr; });
}

// Compares the state a behaviour should have with the last one it was told, and sends OnEnable or
// OnDisable only on a difference. Repeated calls are therefore harmless, and the two hooks
// alternate.
void ObjectRegistry::Refresh(Behaviour& behaviour)
{
    const SceneObject& owner = behaviour.GetSceneObject();
    const bool wanted = !behaviour.IsDestroying() && behaviour.m_enabled && owner.m_activeInHierarchy &&
                        !owner.IsDestroying();
    if (wanted == behaviour.m_enableNotified)
    {
        return;
    }
    // Set before the hook runs: if OnEnable disables its own behaviour, the nested Refresh sees
    // true against false and sends OnDisable.
    behaviour.m_enableNotified = wanted;
    if ((behaviour.m_kinds & DrawnKinds) != 0)
    {
        DrawOrderChanged();
    }
    if (wanted)
    {
        CallHook(behaviour, "OnEnable", [&] { behaviour.OnEnable(); });
    }
    else
    {
        CallHook(behaviour, "OnDisable", [&] { behaviour.OnDisable(); });
    }
}

// Updates the flags of the whole subtree first and runs hooks afterwards, so no hook sees a
// half-changed tree.
void ObjectRegistry::UpdateActiveInHierarchy(SceneObject& top)
{
    std::vector<ObjectRef<SceneObject>> changed;
    auto visit = [&changed](auto& self, SceneObject& object, bool parentActive) -> void
    {
        const bool active = parentActive && object.m_activeSelf;
        // The state below depends on this one and on flags that did not change, so an unchanged
        // object ends the descent. A child with its own flag off stays inactive when its parent is
        // activated, and its subtree is skipped.
        if (active == object.m_activeInHierarchy)
        {
            return;
        }
        object.m_activeInHierarchy = active;
        changed.emplace_back(&object);
        for (SceneObject* child : object.m_children.Items())
        {
            self(self, *child, active);
        }
    };
    visit(visit, top, top.m_parent == nullptr || top.m_parent->m_activeInHierarchy);
    if (!changed.empty())
    {
        DrawOrderChanged();
    }
    // Hooks may change the hierarchy again; each step reads the state as it is by then.
    for (const auto& entry : changed)
    {
        SceneObject* object = entry.Get();
        if (object == nullptr)
        {
            continue;
        }
        std::vector<Behaviour*> behaviours;
        BehavioursOf(*object, behaviours);
        for (Behaviour* behaviour : behaviours)
        {
            if (!behaviour->IsAlive())
            {
                continue;
            }
            Refresh(*behaviour);
            // Routines stop when the object goes inactive, not when just the behaviour is
            // disabled. Invokes are not cancelled here, as they are in DisableForDestroy.
            if (!object->m_activeInHierarchy)
            {
                m_state.routines.StopHost(*behaviour);
            }
        }
    }
}

void ObjectRegistry::DisableForDestroy(Component& component)
{
    // Has to come first: it makes Refresh want the disabled state, so an enabled behaviour gets
    // its OnDisable. Routines and invokes are stopped after that hook and so include those it
    // started.
    component.m_destroying = true;
    if (Behaviour* behaviour = AsBehaviour(component))
    {
        Refresh(*behaviour);
        m_state.routines.StopHost(*behaviour);
        m_state.invokes.Cancel(*behaviour);
    }
}

// Must run once per component, as it empties slots by stored index and counts them. Slots are
// emptied instead of erased so that a send in progress keeps its place.
void ObjectRegistry::Unregister(Component& component)
{
    component.m_life->alive = false;
    m_components[component.m_registryIndex] = nullptr;
    ++m_empty.components;
    for (std::size_t k = 0; k < LiveKinds.size(); ++k)
    {
        if ((component.m_kinds & LiveKinds[k]) != 0)
        {
            // A live list stands in creation order, as the registry indices do: found by halving
            // rather than by a walk over every live component.
            auto& live = m_live[k];
            // The component's slot is already empty but its index is still set, so it serves as
            // the search key: among indices 2, 5 and 9, a search for 5 stops at the second entry.
            const auto at = std::lower_bound(live.begin(), live.end(), component.m_registryIndex,
                                             [](const Component* entry, std::size_t index)
                                             { return entry->m_registryIndex < index; });
            if (at != live.end() && *at == &component)
            {
                live.erase(at);
            }
        }
    }
    if ((component.m_kinds & DrawnKinds) != 0)
    {
        DrawOrderChanged();
    }
    if (Behaviour* behaviour = AsBehaviour(component))
    {
        m_behaviours[behaviour->m_behaviourIndex] = nullptr;
        ++m_empty.behaviours;
        Unlist(m_unstarted, *behaviour, &Behaviour::m_unstartedIndex, m_empty.unstarted);
        Unlist(m_updating, *behaviour, &Behaviour::m_updateIndex, m_empty.updating);
        Unlist(m_lateUpdating, *behaviour, &Behaviour::m_lateUpdateIndex, m_empty.lateUpdating);
        Unlist(m_drawing, *behaviour, &Behaviour::m_onGUIIndex, m_empty.drawing);
    }
}

void ObjectRegistry::DestroyComponentNow(Component& component)
{
    // Also stops re-entry when a component's own OnDisable or OnDestroy asks for its destruction
    // again.
    if (component.IsDestroying())
    {
        return;
    }
    DisableForDestroy(component);
    if (Behaviour* behaviour = AsBehaviour(component))
    {
        CallHook(*behaviour, "OnDestroy", [&] { behaviour->OnDestroy(); });
    }
    Unregister(component);
    auto& owned = component.m_owner->m_components;
    const auto it = std::find_if(owned.begin(), owned.end(),
                                 [&](const auto& entry) { return entry.get() == &component; });
    if (it != owned.end())
    {
        // The owner's count follows its component list, which its lookups search.
        if ((component.m_kinds & KindCanvas) != 0)
        {
            --component.m_owner->m_canvasCount;
        }
        // Kept rather than freed, because the call may come from one of the component's own
        // methods.
        m_graveyard.push_back(std::move(*it));
        owned.erase(it);
    }
}

// Destroys an object with its components and its subtree, the object's own hooks running before
// those of its children. The components stay in the object's list and are freed together with it.
void ObjectRegistry::DestroyObjectNow(SceneObject& object)
{
    if (object.IsDestroying())
    {
        return;
    }
    // From here on Attach and SetParent refuse this object, so hooks cannot give it new components
    // or children.
    object.m_destroying = true;
    DrawOrderChanged();
    // Components already being destroyed on their own finish that themselves.
    std::vector<Component*> components;
    for (const auto& component : object.m_components)
    {
        if (!component->IsDestroying())
        {
            components.push_back(component.get());
        }
    }
    // Separate loops, so that each of these components is disabled before the first OnDestroy, and
    // none is unregistered until the last OnDestroy has run.
    for (Component* component : components)
    {
        DisableForDestroy(*component);
    }
    for (Component* component : components)
    {
        if (Behaviour* behaviour = AsBehaviour(*component))
        {
            CallHook(*behaviour, "OnDestroy", [&] { behaviour->OnDestroy(); });
        }
    }
    for (Component* component : components)
    {
        Unregister(*component);
    }
    // A copy, since each destroyed child removes itself from the list through Detach.
    const std::vector<SceneObject*> children = object.m_children.Items();
    for (SceneObject* child : children)
    {
        DestroyObjectNow(*child);
    }
    object.m_life->alive = false;
    if (object.GetRectTransform() != nullptr)
    {
        --m_state.rectTransforms;
    }
    // Taken before Detach, which clears m_parent.
    const ObjectRef<SceneObject> parent(object.m_parent);
    Detach(object);
    // Moving the pointer out leaves the null slot that m_empty.objects counts.
    m_graveyard.push_back(std::move(m_objects[object.m_registryIndex]));
    ++m_empty.objects;
    // A parent that is itself going away is not told, so destroying a tree notifies just the
    // parent of its top object.
    if (parent && !parent->IsDestroying())
    {
        Notify({parent}, HierarchyNotice::ChildrenChanged);
    }
}

// Leaves the child in no sibling list and without a parent; the caller has to link it again or
// bury it.
void ObjectRegistry::Detach(SceneObject& child)
{
    if (child.m_parent != nullptr)
    {
        child.m_parent->m_children.Remove(child);
        child.m_parent = nullptr;
    }
    else
    {
        m_roots.Remove(child);
    }
}

void ObjectRegistry::Compact()
{
    // Closing gaps would shift entries under a running SendToBehaviours, which could then skip a
    // behaviour or call one twice.
    if (m_iterating > 0)
    {
        return;
    }
    // The half-empty rule of Squeeze, written out because this list holds owning pointers: 4 empty
    // of 10 waits, 5 of 10 is squeezed.
    if (m_empty.objects > 0 && m_empty.objects * 2 >= m_objects.size())
    {
        std::erase(m_objects, nullptr);
        for (std::size_t i = 0; i < m_objects.size(); ++i)
        {
            m_objects[i]->m_registryIndex = i;
        }
        m_empty.objects = 0;
    }
    Squeeze(m_components, &Component::m_registryIndex, m_empty.components, false);
    Squeeze(m_behaviours, &Behaviour::m_behaviourIndex, m_empty.behaviours, false);
    // Every entry leaves the not-started list as it starts, and the list is walked each frame: kept tight.
    Squeeze(m_unstarted, &Behaviour::m_unstartedIndex, m_empty.unstarted, true);
    Squeeze(m_updating, &Behaviour::m_updateIndex, m_empty.updating, false);
    Squeeze(m_lateUpdating, &Behaviour::m_lateUpdateIndex, m_empty.lateUpdating, false);
    Squeeze(m_drawing, &Behaviour::m_onGUIIndex, m_empty.drawing, false);
}

} // namespace Platform::Engine::detail
