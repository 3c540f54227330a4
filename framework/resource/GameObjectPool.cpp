/*
 * Stocks the base class's idle stack with copies of a template and hands them out. Instantiate
 * clears dead entries, tops up an empty stack and takes from it, and Recovery returns what
 * AcceptsBack lets through.
 */
#include "framework/resource/GameObjectPool.h"

#include "platform/engine/Instantiate.h"

namespace CorvaFramework
{

GameObjectPool::GameObjectPool(SceneObject* prefab, int initCount, Transform* root, int maxCount)
    : GameObjectPoolBase(maxCount, initCount, root), m_PoolObjectPrefab(prefab)
{
    for (int index = 0; index < m_InitCount; ++index)
    {
        AddObjectToPool(InstantiateNewObject());
    }
}

GameObjectPool::SceneObject* GameObjectPool::InstantiateNewObject() const
{
    SceneObject* prefab = m_PoolObjectPrefab.Get();
    return prefab != nullptr ? Platform::Engine::Instantiate(prefab) : nullptr;
}

GameObjectPool::SceneObject* GameObjectPool::Instantiate()
{
    DropDeadIdle();
    if (IdleCount() == 0 && m_MaxCount >= m_Count)
    {
        // A null copy is ignored by AddObjectToPool, so without a template the stack stays empty
        // and control falls through to the last branch.
        AddObjectToPool(InstantiateNewObject());
    }
    if (IdleCount() > 0)
    {
        return TakeIdle();
    }
    // This copy never enters the pool's id set or its count, so Recovery later destroys it as
    // foreign.
    SceneObject* go = InstantiateNewObject();
    if (go != nullptr)
    {
        go->SetActive(true);
    }
    return go;
}

void GameObjectPool::Recovery(SceneObject* go)
{
    if (AcceptsBack(go, nullptr))
    {
        PutBack(go);
    }
}

} // namespace CorvaFramework
