#pragma once

#include <functional>
#include <string>

#include "framework/loading/LoadingServices.h"
#include "framework/loading/LoadingTask.h"

namespace CorvaFramework
{

// Downloads the bytes of a URL; one step for the answer (none for an empty URL).
class LoadingBytesTask : public LoadingTask
{
public:
    using Call =
        std::function<void(const std::string& url, const LoadedBytes& bytes, const std::string& error)>;

    void Set(const std::string& url, Call call);

    void OnExcute() override;
    void OnReset() override;

    std::string m_URL;
    Call m_Call;
};

} // namespace CorvaFramework
