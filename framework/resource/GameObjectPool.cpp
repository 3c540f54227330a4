#include "framework/resource/GameObjectPool.h"

#include "framework/log/CDebug.h"
#include "platform/engine/Instantiate.h"

#include <algorithm>

namespace CorvaFramework
{

using Platform::Engine::Object;

GameObjectPool::GameObjectPool(SceneObject* prefab, int initCount, Transform* root, int maxCount)
    : m_MaxCount(maxCount), m_InitCount(initCount),
      m_PoolRoot(root != nullptr ? &root->GetSceneObject() : nullptr), m_PoolObjectPrefab(prefab)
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

void GameObjectPool::AddObjectToPool(SceneObject* go)
{
    // An object already idle is not stacked twice, so it cannot go to two users.
    if (go == nullptr || !go->IsAlive() || IsIdle(*go))
    {
        return;
    }
    go->SetActive(false);
    m_AvailableObjStack.emplace_back(go);
    SceneObject* root = m_PoolRoot.Get();
    go->GetTransform().SetParent(root != nullptr ? &root->GetTransform() : nullptr, false);
    m_AvailableObjIDStack.insert(go->GetInstanceID());
}

GameObjectPool::SceneObject* GameObjectPool::Instantiate()
{
    // Idle objects destroyed by someone else (a scene load, a caller) are forgotten.
    DropDeadIdle();
    if (m_AvailableObjStack.empty() && m_MaxCount >= m_Count)
    {
        AddObjectToPool(InstantiateNewObject());
    }
    SceneObject* go = nullptr;
    if (!m_AvailableObjStack.empty())
    {
        go = m_AvailableObjStack.back().Get();
        m_AvailableObjStack.pop_back();
        ++m_Count;
    }
    else
    {
        go = InstantiateNewObject();
    }
    if (go != nullptr)
    {
        go->SetActive(true);
    }
    return go;
}

void GameObjectPool::Recovery(SceneObject* go)
{
    if (go == nullptr || !go->IsAlive())
    {
        return;
    }
    if (!Owns(*go))
    {
        Object::Destroy(go);
        return;
    }
    if (IsIdle(*go))
    {
        CDebug::LogWarning("Trying to recover an idle object twice {0} ", go->Name());
        return;
    }
    AddObjectToPool(go);
    --m_Count;
}

bool GameObjectPool::IsIdle(const SceneObject& go) const
{
    return std::any_of(m_AvailableObjStack.begin(), m_AvailableObjStack.end(),
                       [&go](const auto& idle) { return idle.Get() == &go; });
}

void GameObjectPool::DropDeadIdle()
{
    std::erase_if(m_AvailableObjStack, [](const auto& idle) { return !idle.IsAlive(); });
}

} // namespace CorvaFramework
