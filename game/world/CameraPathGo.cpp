/*
 * Lends out pooled holders, each of which loads one model object and reports it to its listeners.
 * Create takes a holder from the pool and LoadResource sends the request; the answer reaches
 * OnLoadResource only while its serial and key still match the holder. LetGo is the step shared by
 * a new load and by Reset: it makes the running request stale and gives the object back. Destroy
 * resets a holder before returning it to the pool.
 */
#include "game/world/CameraPathGo.h"

#include "framework/base/ClassStatic.h"
#include "framework/model/ModelPool.h"
#include "framework/utility/ObjectPool.h"
#include "platform/engine/Transform.h"
#include "tables/settings_framework.h"

#include <utility>

namespace CorvaGame
{
namespace
{

using CorvaFramework::ModelPool;

struct CameraPathGoPool
{
    CorvaFramework::ObjectPool<CameraPathGo> m_Pool{CameraPathGo::PoolCapacity};
};

CorvaFramework::ObjectPool<CameraPathGo>& Pool()
{
    return CorvaFramework::ClassStatic<CameraPathGoPool>().m_Pool;
}

} // namespace

std::shared_ptr<CameraPathGo> CameraPathGo::Create(int resId, OnLoaded callback)
{
    std::shared_ptr<CameraPathGo> holder = Pool().New();
    holder->Initialization();
    if (resId != 0)
    {
        holder->LoadResource(resId, std::move(callback));
    }
    return holder;
}

int CameraPathGo::IdleCount()
{
    return Pool().GetCurCount();
}

void CameraPathGo::Initialization()
{
    m_IsDestroy = false;
}

void CameraPathGo::LetGo()
{
    // Raised before the cancel, so an answer to the old request no longer matches, even if it
    // still arrives.
    ++m_LoadSerial;
    if (modelCallBackId != 0)
    {
        ModelPool::CancelCreate(modelCallBackId);
        modelCallBackId = 0;
    }
    if (SceneObject* go = m_PathGo.Get())
    {
        // Needs the key the object was loaded under, so LetGo has to run before m_AssetKey is
        // changed.
        ModelPool::Destroy(m_AssetKey, go);
    }
    m_PathGo = nullptr;
}

void CameraPathGo::LoadResource(int resId, OnLoaded callback)
{
    LetGo();
    m_AssetKey = resId;
    m_OnLoadedCallback.clear();
    if (callback)
    {
        m_OnLoadedCallback.push_back(std::move(callback));
    }
    // A weak pointer, so a pending load does not keep the holder alive.
    std::weak_ptr<CameraPathGo> self = weak_from_this();
    const uint64_t serial = m_LoadSerial;
    const uint64_t id = ModelPool::Create(
        resId, true,
        [self, serial](int32_t key, SceneObject* go, uint64_t)
        {
            const std::shared_ptr<CameraPathGo> holder = self.lock();
            if (holder != nullptr && holder->m_LoadSerial == serial && key == holder->m_AssetKey)
            {
                holder->OnLoadResource(key, go);
            }
            else if (go != nullptr)
            {
                // An object that no longer has a taker goes back under the key it was delivered
                // with, as the holder's own key may have changed.
                ModelPool::Destroy(key, go);
            }
        },
        nullptr, PoolCountByFirst, ::CacheType::Normal, false, DestroyDelayTime);
    // An answer inside the request has come already and cleared the request.
    if (m_LoadSerial == serial && m_PathGo.Get() == nullptr && m_AssetKey == resId)
    {
        // Without the test, an answer given inside Create would be followed by storing its spent
        // id, and IsLoading would stay true.
        modelCallBackId = id;
    }
}

void CameraPathGo::OnLoadResource(int resId, SceneObject* go)
{
    if (go == nullptr)
    {
        return;
    }
    modelCallBackId = 0;
    if (m_IsDestroy)
    {
        ModelPool::Destroy(resId, go);
    }
    else
    {
        m_PathGo = go;
    }
    // The list is emptied before the calls, so a listener may add another or start a new load
    // without changing the list being walked.
    std::vector<OnLoaded> listeners = std::exchange(m_OnLoadedCallback, {});
    for (const OnLoaded& listener : listeners)
    {
        listener(resId);
    }
}

void CameraPathGo::SetCameraPathGo(Vector3 position, Vector3 angle)
{
    if (SceneObject* go = m_PathGo.Get())
    {
        go->GetTransform().SetLocalPosition(position);
        go->GetTransform().SetLocalEulerAngles(angle);
    }
}

void CameraPathGo::AddLoadedEvent(OnLoaded callback)
{
    if (!callback)
    {
        return;
    }
    if (m_PathGo.Get() != nullptr)
    {
        callback(m_AssetKey);
        return;
    }
    m_OnLoadedCallback.push_back(std::move(callback));
}

void CameraPathGo::Destroy()
{
    if (m_IsDestroy)
    {
        return;
    }
    // Cleans up before the holder enters the pool, so an idle holder keeps no object, request or
    // listener.
    Reset();
    Pool().Delete(shared_from_this());
}

void CameraPathGo::Reset()
{
    m_IsDestroy = true;
    LetGo();
    m_AssetKey = 0;
    m_OnLoadedCallback.clear();
}

} // namespace CorvaGame
