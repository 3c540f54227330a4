#pragma once
// A pool of copies of one object template. Idle objects hang inactive under a root instead of being
// destroyed; copies are made on demand up to a limit, beyond which untracked copies are handed out.
// The pool knows its objects by instance id, so a foreign object handed back is destroyed. Main thread.

#include "platform/engine/ObjectRef.h"
#include "platform/engine/SceneObject.h"

#include <cstddef>
#include <unordered_set>
#include <vector>

namespace CorvaFramework
{

class GameObjectPool
{
public:
    using SceneObject = Platform::Engine::SceneObject;
    using Transform = Platform::Engine::Transform;

    // Makes `initCount` idle copies of `prefab` at once.
    GameObjectPool(SceneObject* prefab, int initCount, Transform* root, int maxCount);
    GameObjectPool(const GameObjectPool&) = delete;
    GameObjectPool& operator=(const GameObjectPool&) = delete;

    // An active object: the last idle one, a new pooled copy while the count allows, else an untracked
    // copy; null without a template.
    SceneObject* Instantiate();
    // An object of this pool goes idle again; a foreign one is destroyed. Handing back an object that is
    // already idle is ignored with a warning, so it cannot go to two users.
    void Recovery(SceneObject* go);
    // Takes `go` in as idle: inactive, under the root with its local placement, known from now on.
    void AddObjectToPool(SceneObject* go);
    SceneObject* InstantiateNewObject() const;

    // Handed out and not returned.
    int Count() const noexcept { return m_Count; }
    std::size_t IdleCount() const noexcept { return m_AvailableObjStack.size(); }
    bool Owns(const SceneObject& go) const { return m_AvailableObjIDStack.contains(go.GetInstanceID()); }

private:
    bool IsIdle(const SceneObject& go) const;
    void DropDeadIdle();

    int m_MaxCount = 0;
    int m_InitCount = 0;
    int m_Count = 0;
    Platform::Engine::ObjectRef<SceneObject> m_PoolRoot;
    Platform::Engine::ObjectRef<SceneObject> m_PoolObjectPrefab;
    std::vector<Platform::Engine::ObjectRef<SceneObject>> m_AvailableObjStack;
    // Every object ever taken in; a set, so taking one in again does not grow it.
    std::unordered_set<int> m_AvailableObjIDStack;
};

} // namespace CorvaFramework
