#pragma once

#include <functional>
#include <string>

#include "framework/loading/LoadingServices.h"
#include "framework/loading/LoadingTask.h"

namespace CorvaFramework
{

// Reads a terrain picture file: one step (none for an empty path), at once or one frame later.
class LoadingTerrainPicTask : public LoadingTask
{
public:
    // The resource module's OnResourceLoadSyn.
    using Call = std::function<void(const std::string& path, const LoadedBytes& bytes)>;

    void Set(const std::string& path, Call call, int32_t cache, bool isEnumerator);

    void OnExcute() override;
    void OnReset() override;

    std::string m_FilePath;
    Call m_Call;
    int32_t m_CacheType = LoadingValues::CacheTypeNormal; // kept; the read does not use it
    bool m_IsEnumerator = false;

private:
    void OnLoad();
    Platform::Routine LoadNextFrame(uint64_t generation);
};

} // namespace CorvaFramework
