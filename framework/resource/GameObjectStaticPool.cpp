/*
 * Runs a pool whose stock is supplied from outside. The constructor and AddObjToStaticPool feed
 * the idle stack, Instantiate asks createInstantiate for one more object when it is empty, and
 * Recovery tells the recovery callback before the object goes idle.
 */
#include "framework/resource/GameObjectStaticPool.h"

#include "framework/log/CDebug.h"

namespace CorvaFramework
{

GameObjectStaticPool::GameObjectStaticPool(std::span<SceneObject* const> objects, Transform* root)
    : GameObjectPoolBase(static_cast<int>(objects.size()), static_cast<int>(objects.size()), root)
{
    for (SceneObject* go : objects)
    {
        AddObjectToPool(go);
    }
}

void GameObjectStaticPool::AddObjToStaticPool(SceneObject* go)
{
    ++m_MaxCount;
    ++m_InitCount;
    AddObjectToPool(go);
}

GameObjectStaticPool::SceneObject* GameObjectStaticPool::Instantiate()
{
    DropDeadIdle();
    if (IdleCount() == 0 && createInstantiate)
    {
        AddObjectToPool(createInstantiate());
    }
    // Tested again because the callback may be unset or may return null, which AddObjectToPool
    // ignores; TakeIdle needs at least one entry.
    if (IdleCount() == 0)
    {
        CDebug::LogWarning("No object available & cannot grow pool.");
        return nullptr;
    }
    return TakeIdle();
}

void GameObjectStaticPool::Recovery(SceneObject* go)
{
    if (!AcceptsBack(go, "Trying to add object to incorrect pool {0} "))
    {
        return;
    }
    const Platform::Engine::ObjectRef<SceneObject> kept(go);
    if (recovery)
    {
        // The callback may destroy the object; it is still no longer out.
        recovery(go);
    }
    PutBack(kept.Get());
}

} // namespace CorvaFramework
