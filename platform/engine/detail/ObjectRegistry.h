#pragma once

#include "platform/engine/ObjectRef.h"
#include "platform/engine/SceneObject.h"

#include <cstddef>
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
    void SendApplicationQuit();

    void ProcessDeferredDestroys();
    void DestroyNonSurvivors();
    void DestroyAll();
    // Frees destroyed objects once no engine-called code runs, and squeezes the lists.
    void Reclaim();

    std::vector<SceneObject*> Roots() const;
    std::vector<Component*> LoadedComponents(bool includeInactive) const;
    bool IsEmpty() const;

private:
    template <class Hook> void CallHook(Behaviour& behaviour, const char* name, Hook&& hook);
    template <class Wanted, class Call> void SendToBehaviours(const char* hook, Wanted&& wanted, Call&& call);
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
    std::vector<SceneObject*> m_roots;
    std::vector<Component*> m_components;
    std::vector<Behaviour*> m_behaviours;
    std::vector<ObjectRef<Object>> m_deferred;
    std::vector<std::unique_ptr<Object>> m_graveyard;
    int m_iterating = 0;
    bool m_hasEmptySlots = false;
};

} // namespace Platform::Engine::detail
