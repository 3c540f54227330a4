#pragma once

#include "framework/loading/LoadingPreInstantiateTask.h"

namespace CorvaFramework
{

// Pre-makes one model instance (prefab or model) and leaves it ready in the model pool.
class LoadingPreInstantiateGoTask : public LoadingPreInstantiateTask
{
protected:
    bool Accepts(int32_t assetType) const override;
    void Request(int32_t key, AssetCall done) override;
    void Arrived(int32_t key, const AssetRef& asset) override;
};

} // namespace CorvaFramework
