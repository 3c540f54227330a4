#include "framework/resource/GameObjectStaticPool.h"

#include "framework/log/CDebug.h"

#include <algorithm>

namespace CorvaFramework
{

using Platform::Engine::Object;

GameObjectStaticPool::GameObjectStaticPool(std::span<SceneObject* const> objects, Transform* root)
    : m_MaxCount(static_cast<int>(objects.size())), m_InitCount(static_cast<int>(objects.size())),
      m_PoolRoot(root != nullptr ? &root->GetSceneObject() : nullptr)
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

void GameObjectStaticPool::AddObjectToPool(SceneObject* go)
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

GameObjectStaticPool::SceneObject* GameObjectStaticPool::Instantiate()
{
    std::erase_if(m_AvailableObjStack, [](const auto& idle) { return !idle.IsAlive(); });
    if (m_AvailableObjStack.empty() && createInstantiate)
    {
        AddObjectToPool(createInstantiate());
    }
    if (m_AvailableObjStack.empty())
    {
        CDebug::LogWarning("No object available & cannot grow pool.");
        return nullptr;
    }
    SceneObject* go = m_AvailableObjStack.back().Get();
    m_AvailableObjStack.pop_back();
    ++m_Count;
    go->SetActive(true);
    return go;
}

void GameObjectStaticPool::Recovery(SceneObject* go)
{
    if (go == nullptr || !go->IsAlive())
    {
        return;
    }
    if (!Owns(*go))
    {
        CDebug::LogWarning("Trying to add object to incorrect pool {0} ", go->Name());
        Object::Destroy(go);
        return;
    }
    if (IsIdle(*go))
    {
        CDebug::LogWarning("Trying to recover an idle object twice {0} ", go->Name());
        return;
    }
    const Platform::Engine::ObjectRef<SceneObject> kept(go);
    if (recovery)
    {
        // The callback may destroy the object; it is still no longer out.
        recovery(go);
    }
    AddObjectToPool(kept.Get());
    --m_Count;
}

bool GameObjectStaticPool::IsIdle(const SceneObject& go) const
{
    return std::any_of(m_AvailableObjStack.begin(), m_AvailableObjStack.end(),
                       [&go](const auto& idle) { return idle.Get() == &go; });
}

} // namespace CorvaFramework
