#pragma once

#include "platform/engine/ObjectRef.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/detail/SiblingList.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Engine
{
class Behaviour;
class Component;
class SceneObject;
} // namespace Platform::Engine

namespace Platform::Engine::detail
{

struct EngineState;

// The hierarchy hooks of behaviours.
enum class HierarchyNotice
{
    ParentChanged,
    ChildrenChanged,
    DimensionsChanged,
};

// Engine classes a component can be one of, as bits; set when it is attached. Graphics and canvases
// make up the draw order; the stage Animation advances the live components of the next four classes.
// Behaviours are told apart by their bit, without a cast on every hook and destroy.
enum ComponentKind : std::uint8_t
{
    KindGraphic = 1,
    KindCanvas = 2,
    KindAnimation = 4,
    KindParticleSystem = 8,
    KindTweener = 16,
    KindAudioSource = 32,
    KindBehaviour = 64,
};

// The scene's objects, components and behaviours in creation order, their hooks and their destruction.
// Lists keep a slot per entry that destruction empties, so phases iterate by index while hooks create
// and destroy; empty slots are squeezed out only when no phase iterates.
class ObjectRegistry
{
public:
    explicit ObjectRegistry(EngineState& state) : m_state(state) {}
    ~ObjectRegistry();
    ObjectRegistry(const ObjectRegistry&) = delete;
    ObjectRegistry& operator=(const ObjectRegistry&) = delete;

    SceneObject* Create(std::string name);
    bool Attach(SceneObject& owner, std::unique_ptr<Component> component);
    // As Attach, for a copy made by Instantiate: a behaviour keeps the original's enabled flag.
    bool AttachCopy(SceneObject& owner, std::unique_ptr<Component> component, bool enabled);

    void Destroy(Object& object);
    void DestroyImmediate(Object& object);
    void SetActive(SceneObject& object, bool active);
    void SetParent(SceneObject& child, SceneObject* parent);
    int SiblingIndex(const SceneObject& object) const;
    void SetSiblingIndex(SceneObject& object, int index);
    // Calls the notice's hook of the active and enabled behaviours of each object still alive, in order.
    void Notify(const std::vector<ObjectRef<SceneObject>>& objects, HierarchyNotice notice);
    void SetEnabled(Behaviour& behaviour, bool enabled);
    void KeepAcrossLoads(Object& object);

    void RunStartAndUpdate();
    void RunLateUpdate();
    void RunOnGUI();
    void SendApplicationFocus(bool focused);
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    void ProcessDeferredDestroys();
    void DestroyNonSurvivors();
    void DestroyAll();
    // Frees destroyed objects once no engine-called code runs, and squeezes the lists.
    void Reclaim();

    std::vector<SceneObject*> Roots() const;
    std::vector<Component*> LoadedComponents(bool includeInactive) const;
    // The components of one kind from KindAnimation to KindAudioSource that are attached and not yet
    // destroyed, in creation order (what FindObjectsOfType walks, without the walk over every component).
    const std::vector<Component*>& Live(ComponentKind kind) const;
    bool IsEmpty() const;

private:
    // The behaviour a registered component is, or nullptr: its kind bits answer without a cast.
    static Behaviour* AsBehaviour(Component& component);
    // The object's behaviours in component order, appended to `out` as T (a pointer or a handle).
    template <class T> static void BehavioursOf(const SceneObject& object, std::vector<T>& out);
    template <class Hook> void CallHook(Behaviour& behaviour, const char* name, Hook&& hook);
    template <class Wanted, class Call>
    void SendToBehaviours(const std::vector<Behaviour*>& list, const char* hook, Wanted&& wanted,
                          Call&& call);
    void Refresh(Behaviour& behaviour);
    void UpdateActiveInHierarchy(SceneObject& top);
    void DestroyObjectNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void DisableForDestroy(Component& component);
    void Unregister(Component& component);
    void Detach(SceneObject& child);
    void Compact();

    EngineState& m_state;
    std::vector<std::unique_ptr<SceneObject>> m_objects;
    // Root objects in sibling order.
    SiblingList m_roots{true};
    std::vector<Component*> m_components;
    std::vector<Behaviour*> m_behaviours;
    // Subsets of m_behaviours in the same order: those not started yet, and those whose class has an
    // Update, LateUpdate or OnGUI of its own. The frame's phases walk only these.
    std::vector<Behaviour*> m_unstarted;
    std::vector<Behaviour*> m_updating;
    std::vector<Behaviour*> m_lateUpdating;
    std::vector<Behaviour*> m_drawing;
    std::array<std::vector<Component*>, 4> m_live;
    std::vector<ObjectRef<Object>> m_deferred;
    std::vector<std::unique_ptr<Object>> m_graveyard;
    int m_iterating = 0;
    // Slots emptied in each list since it was last squeezed.
    struct EmptySlots
    {
        std::size_t objects = 0;
        std::size_t components = 0;
        std::size_t behaviours = 0;
        std::size_t unstarted = 0;
        std::size_t updating = 0;
        std::size_t lateUpdating = 0;
        std::size_t drawing = 0;
    } m_empty;
};

} // namespace Platform::Engine::detail
