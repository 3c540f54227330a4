/*
 * Filters a key by its asset type, then either requests the object, leaving the end to Arrived, or
 * answers the caller with key 0 and finishes.
 */
#include "framework/loading/LoadingPreInstantiateTask.h"

namespace CorvaFramework
{

void LoadingPreInstantiateTask::Set(int32_t key, AssetCall call)
{
    m_ResKey = key;
    m_Call = std::move(call);
    TotalCount = 1;
}

void LoadingPreInstantiateTask::OnExcute()
{
    SetCurrentCount(0);
    IsRunning = true;
    // Key 0 skips the table lookup and takes the same path as an unknown key.
    const std::optional<int32_t> type =
        m_ResKey != 0 ? LoadingServices::Current().BundleAssetType(m_ResKey) : std::nullopt;
    if (type && Accepts(*type))
    {
        Request(m_ResKey, Guard([this](int32_t key, const AssetRef& asset) { Arrived(key, asset); }));
        return;
    }
    m_ResKey = 0;
    if (m_Call)
    {
        m_Call(0, nullptr);
    }
    Finish();
}

void LoadingPreInstantiateTask::OnReset()
{
    m_ResKey = 0;
    m_Call = nullptr;
}

} // namespace CorvaFramework
