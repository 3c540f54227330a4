#pragma once

#include "framework/loading/LoadingPreInstantiateTask.h"

namespace CorvaFramework
{

// Pre-loads one animation clip (controller or clip) into the clip pool.
class LoadingPreInstantiateAnimationClipTask : public LoadingPreInstantiateTask
{
protected:
    bool Accepts(int32_t assetType) const override;
    void Request(int32_t key, AssetCall done) override;
    void Arrived(int32_t key, const AssetRef& asset) override;
};

} // namespace CorvaFramework
