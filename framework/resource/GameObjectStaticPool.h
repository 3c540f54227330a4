#pragma once
// A pool over a given set of existing objects (the cells of a looping list) that can grow through a
// creation callback. Idle objects hang inactive under a root; objects handed back that the pool never
// took in are destroyed. Main thread.

#include "framework/resource/GameObjectPoolBase.h"

#include <functional>
#include <span>

namespace CorvaFramework
{

class GameObjectStaticPool : public GameObjectPoolBase
{
public:
    using RecoveryInstantiate = std::function<void(SceneObject*)>;
    using CreateInstantiate = std::function<SceneObject*()>;

    // Told of every owned object handed back, before it goes idle.
    RecoveryInstantiate recovery;
    // Makes one more object when none is idle.
    CreateInstantiate createInstantiate;

    // Each given object is taken in; the maximum and the initial count are their number.
    explicit GameObjectStaticPool(std::span<SceneObject* const> objects = {}, Transform* root = nullptr);

    // One more object of the pool: the counts grow by one and it is taken in.
    void AddObjToStaticPool(SceneObject* go);
    // The last idle object, activated; null with a warning when none is idle and none can be made.
    SceneObject* Instantiate();
    // An owned object goes idle again (a second hand-back of an idle one is ignored with a warning); a
    // foreign one is destroyed with a warning.
    void Recovery(SceneObject* go);

    int MaxCount() const noexcept { return m_MaxCount; }
};

} // namespace CorvaFramework
