#pragma once
// The operator's server list download that has not answered yet: the server list state waits in it,
// so tests that pass through the server list state stay there instead of running the selection road.

#include <functional>
#include <memory>

#include "framework/kernel/AppServices.h"

namespace CorvaTest
{

class PendingServerList final : public CorvaFramework::IUpdateManager
{
public:
    void MoveTempFolderFile() override {}
    void SaveHasDownloadResourceInfo(bool) override {}
    void StartOEMServerList(std::function<void(bool)>) override {}

    static void Install()
    {
        CorvaFramework::AppServices::Install(
            std::shared_ptr<CorvaFramework::IUpdateManager>(std::make_shared<PendingServerList>()));
    }
};

} // namespace CorvaTest
