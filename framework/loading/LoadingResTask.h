#pragma once

#include <cstdint>

#include "framework/loading/LoadingServices.h"
#include "framework/loading/LoadingTask.h"

namespace CorvaFramework
{

// Loads one resource through the resource layer; one step when it answers (none for key 0).
class LoadingResTask : public LoadingTask
{
public:
    void Set(int32_t key, AssetCall call, int32_t cache = LoadingValues::CacheTypeNormal);

    void OnExcute() override;
    void OnReset() override;

    int32_t m_ResKey = 0;
    AssetCall m_Call;
    int32_t m_CacheType = LoadingValues::CacheTypeNormal;
};

} // namespace CorvaFramework
