#pragma once
// What the two pools of scene objects share: idle objects hang inactive under a root instead of being
// destroyed, the pool knows every object it took in by instance id, and counts those handed out. Main
// thread.

#include "platform/engine/ObjectRef.h"
#include "platform/engine/SceneObject.h"

#include <cstddef>
#include <unordered_set>
#include <vector>

namespace CorvaFramework
{

class GameObjectPoolBase
{
public:
    using SceneObject = Platform::Engine::SceneObject;
    using Transform = Platform::Engine::Transform;

    GameObjectPoolBase(const GameObjectPoolBase&) = delete;
    GameObjectPoolBase& operator=(const GameObjectPoolBase&) = delete;

    // Takes `go` in as idle: inactive, under the root with its local placement, known from now on. A
    // null or dead one is ignored, and one already idle is not stacked twice, so it cannot go to two users.
    void AddObjectToPool(SceneObject* go);

    // Handed out and not returned.
    int Count() const noexcept { return m_Count; }
    std::size_t IdleCount() const noexcept { return m_AvailableObjStack.size(); }

protected:
    GameObjectPoolBase(int maxCount, int initCount, Transform* root);
    ~GameObjectPoolBase() = default;

    bool Owns(const SceneObject& go) const { return m_AvailableObjIDStack.contains(go.GetInstanceID()); }
    bool IsIdle(const SceneObject& go) const;
    // Idle objects destroyed by someone else (a scene load, a caller) are forgotten.
    void DropDeadIdle();
    // The last idle object, activated and counted as handed out; at least one must be idle.
    SceneObject* TakeIdle();
    // Whether a handed-back object may go idle again: a null or dead one may not; a foreign one is
    // destroyed (after `foreignWarning` when one is given, with the object's name); a second hand-back
    // of an idle one is ignored with a warning.
    bool AcceptsBack(SceneObject* go, const char* foreignWarning);
    // An accepted object goes idle again and no longer counts as handed out.
    void PutBack(SceneObject* go);

    int m_MaxCount = 0;
    int m_InitCount = 0;
    int m_Count = 0;

private:
    Platform::Engine::ObjectRef<SceneObject> m_PoolRoot;
    struct IdleEntry
    {
        Platform::Engine::ObjectRef<SceneObject> object;
        int id = 0;
    };
    std::vector<IdleEntry> m_AvailableObjStack;
    // The instance ids of m_AvailableObjStack, so a hand-back is checked without a walk of every idle one.
    std::unordered_set<int> m_IdleIds;
    // Every object ever taken in; a set, so taking one in again does not grow it.
    std::unordered_set<int> m_AvailableObjIDStack;
};

} // namespace CorvaFramework
