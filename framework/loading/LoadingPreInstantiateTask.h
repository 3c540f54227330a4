#pragma once

#include <cstdint>

#include "framework/loading/LoadingServices.h"
#include "framework/loading/LoadingTask.h"

namespace CorvaFramework
{

// Pre-makes one pooled object of a resource key whose asset type the kind accepts: one step when the pool
// answers (IsRunning stays set); a key of another type is skipped at once with no step.
class LoadingPreInstantiateTask : public LoadingTask
{
public:
    void Set(int32_t key, AssetCall call);

    void OnExcute() override;
    void OnReset() override;

    int32_t m_ResKey = 0;
    AssetCall m_Call;

protected:
    virtual bool Accepts(int32_t assetType) const = 0;
    virtual void Request(int32_t key, AssetCall done) = 0;
    // The pool's answer: the kind finishes the task and gives the object back, in its own order.
    virtual void Arrived(int32_t key, const AssetRef& asset) = 0;
};

} // namespace CorvaFramework
