/*
 * Accepts controller and clip keys, asks the clip pool for an instance and hands it straight back
 * once it arrives, after the next task has been started.
 */
#include "framework/loading/LoadingPreInstantiateAnimationClipTask.h"

namespace CorvaFramework
{

bool LoadingPreInstantiateAnimationClipTask::Accepts(int32_t assetType) const
{
    return assetType == LoadingValues::AssetTypeAnimationController ||
           assetType == LoadingValues::AssetTypeAnimationClip;
}

void LoadingPreInstantiateAnimationClipTask::Request(int32_t key, AssetCall done)
{
    LoadingServices::Current().CreateClip(key, std::move(done));
}

void LoadingPreInstantiateAnimationClipTask::Arrived(int32_t key, const AssetRef& asset)
{
    Step();
    NextTask();
    // Uses the key parameter, since NextTask may have reset this task and zeroed m_ResKey.
    LoadingServices::Current().DestroyClip(key, asset);
}

} // namespace CorvaFramework
