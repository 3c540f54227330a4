#include "update/UpdateServices.h"

#include <memory>

#include "framework/kernel/AppServices.h"
#include "update/flow/UpdateManager.h"
#include "update/native/SoDownload.h"

namespace CorvaGame
{

namespace
{

// Reaches the orchestrator through its accessor on every call, so the service never holds an instance
// that was released.
class UpdateManagerService final : public CorvaFramework::IUpdateManager
{
public:
    void MoveTempFolderFile() override { UpdateManager::Instance().MoveTempFolderFile(); }
    void SaveHasDownloadResourceInfo(bool closing) override
    {
        UpdateManager::Instance().SaveHasDownloadResourceInfo(closing);
    }
    void StartOEMServerList(std::function<void(bool)> result) override
    {
        UpdateManager::Instance().StartOEMServerList(std::move(result));
    }
    // The native-library hot update comes first; its end call starts the update pass.
    void Start(std::function<void()> endCall) override
    {
        SoDownload::Instance().Start([endCall = std::move(endCall)]
                                     { UpdateManager::Instance().Start(endCall); });
    }
    bool HasDBUpdate() const override { return UpdateManager::Instance().HasDBUpdate(); }
    void ClearDBUpdate() override { UpdateManager::Instance().SetHasDBUpdate(false); }
    bool IsUnupdateResourceHas(const std::string& fileName) override
    {
        return UpdateManager::Instance().IsUnupdateResourceHas(fileName);
    }
    bool ConfirmUnupdateResource(const std::string& fileName) override
    {
        return UpdateManager::Instance().ConfirmUnupdateResource(fileName);
    }
    void RemoveUnupdateResource(const std::string& fileName) override
    {
        UpdateManager::Instance().RemoveUnupdateResource(fileName);
    }
};

} // namespace

void RegisterUpdateServices()
{
    CorvaFramework::AppServices::Install(
        std::shared_ptr<CorvaFramework::IUpdateManager>(std::make_shared<UpdateManagerService>()));
}

} // namespace CorvaGame
