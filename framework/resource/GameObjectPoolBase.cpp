/*
 * Keeps the books of a pool in three places that must change together: the idle stack, the ids of
 * that stack, and the ids of all objects ever taken in. AddObjectToPool fills them, and TakeIdle
 * and DropDeadIdle shrink the first two but leave the third, so a returning object is still
 * recognised. The handed-out count moves in TakeIdle and PutBack.
 */
#include "framework/resource/GameObjectPoolBase.h"

#include "framework/log/CDebug.h"

#include <algorithm>

namespace CorvaFramework
{

GameObjectPoolBase::GameObjectPoolBase(int maxCount, int initCount, Transform* root)
    : m_MaxCount(maxCount), m_InitCount(initCount),
      m_PoolRoot(root != nullptr ? &root->GetSceneObject() : nullptr)
{
}

void GameObjectPoolBase::AddObjectToPool(SceneObject* go)
{
    if (go == nullptr || !go->IsAlive() || IsIdle(*go))
    {
        return;
    }
    go->SetActive(false);
    m_AvailableObjStack.push_back({go, go->GetInstanceID()});
    m_IdleIds.insert(go->GetInstanceID());
    SceneObject* root = m_PoolRoot.Get();
    go->GetTransform().SetParent(root != nullptr ? &root->GetTransform() : nullptr, false);
    m_AvailableObjIDStack.insert(go->GetInstanceID());
}

bool GameObjectPoolBase::IsIdle(const SceneObject& go) const
{
    // Instance ids are never reused, so a dead idle object's id cannot stand for a live one.
    return m_IdleIds.contains(go.GetInstanceID());
}

void GameObjectPoolBase::DropDeadIdle()
{
    std::erase_if(m_AvailableObjStack, [this](const IdleEntry& idle) {
        if (idle.object.IsAlive())
        {
            return false;
        }
        // The stored id is used because the object itself is gone. The handed-out count stays,
        // since idle objects are not part of it.
        m_IdleIds.erase(idle.id);
        return true;
    });
}

GameObjectPoolBase::SceneObject* GameObjectPoolBase::TakeIdle()
{
    const IdleEntry& idle = m_AvailableObjStack.back();
    SceneObject* go = idle.object.Get();
    // The entry is a reference into the stack, so its object and id are read before pop_back ends
    // it.
    m_IdleIds.erase(idle.id);
    m_AvailableObjStack.pop_back();
    ++m_Count;
    if (go != nullptr)
    {
        go->SetActive(true);
    }
    return go;
}

bool GameObjectPoolBase::AcceptsBack(SceneObject* go, const char* foreignWarning)
{
    if (go == nullptr || !go->IsAlive())
    {
        return false;
    }
    // Ownership is tested first: a foreign object is never idle here and would otherwise pass as a
    // valid return.
    if (!Owns(*go))
    {
        if (foreignWarning != nullptr)
        {
            CDebug::LogWarning(foreignWarning, go->Name());
        }
        Platform::Engine::Object::Destroy(go);
        return false;
    }
    if (IsIdle(*go))
    {
        CDebug::LogWarning("Trying to recover an idle object twice {0} ", go->Name());
        return false;
    }
    return true;
}

void GameObjectPoolBase::PutBack(SceneObject* go)
{
    // A null is ignored here, yet the count still drops, which covers an object destroyed during
    // its return.
    AddObjectToPool(go);
    --m_Count;
}

} // namespace CorvaFramework
