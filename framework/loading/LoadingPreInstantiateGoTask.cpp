/*
 * Accepts prefab and model keys, and returns the instance to the model pool before the chain moves
 * on.
 */
#include "framework/loading/LoadingPreInstantiateGoTask.h"

namespace CorvaFramework
{

bool LoadingPreInstantiateGoTask::Accepts(int32_t assetType) const
{
    return assetType == LoadingValues::AssetTypePrefab || assetType == LoadingValues::AssetTypeModel;
}

void LoadingPreInstantiateGoTask::Request(int32_t key, AssetCall done)
{
    LoadingServices::Current().CreateModel(key, std::move(done));
}

void LoadingPreInstantiateGoTask::Arrived(int32_t, const AssetRef& asset)
{
    if (asset)
    {
        // Must come before NextTask, which may reset the task and zero m_ResKey.
        LoadingServices::Current().DestroyModel(m_ResKey, asset);
    }
    Step();
    NextTask();
}

} // namespace CorvaFramework
