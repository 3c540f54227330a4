#pragma once
// A pool of copies of one object template. Idle objects hang inactive under a root instead of being
// destroyed; copies are made on demand up to a limit, beyond which untracked copies are handed out.
// The pool knows its objects by instance id, so a foreign object handed back is destroyed. Main thread.

#include "framework/resource/GameObjectPoolBase.h"

namespace CorvaFramework
{

class GameObjectPool : public GameObjectPoolBase
{
public:
    // Makes `initCount` idle copies of `prefab` at once.
    GameObjectPool(SceneObject* prefab, int initCount, Transform* root, int maxCount);

    // An active object: the last idle one, a new pooled copy while the count allows, else an untracked
    // copy; null without a template.
    SceneObject* Instantiate();
    // An object of this pool goes idle again; a foreign one is destroyed. Handing back an object that is
    // already idle is ignored with a warning, so it cannot go to two users.
    void Recovery(SceneObject* go);
    SceneObject* InstantiateNewObject() const;

    using GameObjectPoolBase::Owns;

private:
    Platform::Engine::ObjectRef<SceneObject> m_PoolObjectPrefab;
};

} // namespace CorvaFramework
