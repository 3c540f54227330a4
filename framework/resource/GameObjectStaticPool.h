#pragma once
// A pool over a given set of existing objects (the cells of a looping list) that can grow through a
// creation callback. Idle objects hang inactive under a root; objects handed back that the pool never
// took in are destroyed. Main thread.

#include "platform/engine/ObjectRef.h"
#include "platform/engine/SceneObject.h"

#include <cstddef>
#include <functional>
#include <span>
#include <unordered_set>
#include <vector>

namespace CorvaFramework
{

class GameObjectStaticPool
{
public:
    using SceneObject = Platform::Engine::SceneObject;
    using Transform = Platform::Engine::Transform;
    using RecoveryInstantiate = std::function<void(SceneObject*)>;
    using CreateInstantiate = std::function<SceneObject*()>;

    // Told of every owned object handed back, before it goes idle.
    RecoveryInstantiate recovery;
    // Makes one more object when none is idle.
    CreateInstantiate createInstantiate;

    // Each given object is taken in; the maximum and the initial count are their number.
    explicit GameObjectStaticPool(std::span<SceneObject* const> objects = {}, Transform* root = nullptr);
    GameObjectStaticPool(const GameObjectStaticPool&) = delete;
    GameObjectStaticPool& operator=(const GameObjectStaticPool&) = delete;

    // One more object of the pool: the counts grow by one and it is taken in.
    void AddObjToStaticPool(SceneObject* go);
    // Takes `go` in as idle (a null one is ignored).
    void AddObjectToPool(SceneObject* go);
    // The last idle object, activated; null with a warning when none is idle and none can be made.
    SceneObject* Instantiate();
    // An owned object goes idle again (a second hand-back of an idle one is ignored with a warning); a
    // foreign one is destroyed with a warning.
    void Recovery(SceneObject* go);

    int Count() const noexcept { return m_Count; }
    int MaxCount() const noexcept { return m_MaxCount; }
    std::size_t IdleCount() const noexcept { return m_AvailableObjStack.size(); }

private:
    bool Owns(const SceneObject& go) const { return m_AvailableObjIDStack.contains(go.GetInstanceID()); }
    bool IsIdle(const SceneObject& go) const;

    int m_MaxCount = 0;
    int m_InitCount = 0;
    int m_Count = 0;
    Platform::Engine::ObjectRef<SceneObject> m_PoolRoot;
    std::vector<Platform::Engine::ObjectRef<SceneObject>> m_AvailableObjStack;
    std::unordered_set<int> m_AvailableObjIDStack;
};

} // namespace CorvaFramework
