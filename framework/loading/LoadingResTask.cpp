/*
 * Loads one key through the resource layer and passes the answer to the stored callback before the
 * chain moves on. A key of 0 is answered at once without a load; an unknown key is still sent to
 * the layer, as 0.
 */
#include "framework/loading/LoadingResTask.h"

namespace CorvaFramework
{

void LoadingResTask::Set(int32_t key, AssetCall call, int32_t cache)
{
    m_ResKey = key;
    m_Call = std::move(call);
    m_CacheType = cache;
    TotalCount = 1;
}

void LoadingResTask::OnExcute()
{
    SetCurrentCount(0);
    IsRunning = true;
    if (m_ResKey == 0)
    {
        if (m_Call)
        {
            m_Call(0, nullptr);
        }
        Finish();
        return;
    }
    LoadingServices& services = LoadingServices::Current();
    if (!services.BundleAssetType(m_ResKey))
    {
        m_ResKey = 0; // the resource layer refuses it and still answers
    }
    // Guard ignores an answer that comes after a reset, so m_Call still belongs to this request.
    services.LoadResource(m_ResKey, m_CacheType,
                          Guard(
                              [this](int32_t key, const AssetRef& asset)
                              {
                                  Step();
                                  if (m_Call)
                                  {
                                      m_Call(key, asset);
                                  }
                                  Finish();
                              }));
}

void LoadingResTask::OnReset()
{
    m_ResKey = 0;
    m_Call = nullptr;
}

} // namespace CorvaFramework
