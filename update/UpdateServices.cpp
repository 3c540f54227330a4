#include "update/UpdateServices.h"

#include <memory>
#include <optional>
#include <string>

#include "framework/config/FrameworkConfig.h"
#include "framework/kernel/AppServices.h"
#include "framework/resource/UpdateResourceQueries.h"
#include "game/channel/SDKPluginsManager.h"
#include "game/debug/SceneShowInfoInEditor.h"
#include "game/world/scene/SceneData.h"
#include "update/flow/UpdateFileGuard.h"
#include "update/flow/UpdateManager.h"
#include "update/native/SoDownload.h"
#include "update/oem/OEMServerListDownload.h"
#include "update/oem/ZRC1.h"
#include "update/pools/VerFileListDataPool.h"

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

// The bundles and the on-demand pictures ask the update manager, the digests included.
class UpdateResourceQueries final : public CorvaFramework::IUpdateResourceQueries
{
public:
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
    std::optional<std::string> UnupdateResourceDigest(const std::string& fileName) override
    {
        return UpdateManager::Instance().UnupdateResourceDigest(fileName);
    }
};

// The digest the file lists give a file: the list of files left for on-demand fetching first, then the
// client's file list; "" and "0" mean the platform has no such file.
std::optional<std::string> ListedDigest(const std::string& fileName)
{
    const bool ios = CorvaFramework::FrameworkConfig::PlatformName() == "iOS";
    const auto digestOf = [ios](const VerFile& row) -> std::optional<std::string> {
        const std::string& md5 = ios ? row.IOSMd5 : row.AndroidMd5;
        if (md5.empty() || md5 == "0")
        {
            return std::nullopt;
        }
        return md5;
    };
    VerFile row;
    if (UpdateManager::Instance().GetUnUpdateResource(fileName, row))
    {
        return digestOf(row);
    }
    const auto& list = VerFileListDataPool::Instance().Data;
    if (list && list->Files)
    {
        for (const VerFile& file : *list->Files)
        {
            if (file.Name == fileName)
            {
                return digestOf(file);
            }
        }
    }
    return std::nullopt;
}

} // namespace

void RegisterUpdateServices()
{
    CorvaGame::SceneData::SetDigestSource(ListedDigest);
    CorvaFramework::IUpdateResourceQueries::Install(std::make_shared<UpdateResourceQueries>());
    CorvaFramework::AppServices::Install(
        std::shared_ptr<CorvaFramework::IUpdateManager>(std::make_shared<UpdateManagerService>()));
    // The scene panel's server-list test uses the list's cipher and reader.
    SceneShowInfoHooks& overlay = SceneShowInfoHooks::Current();
    overlay.CryptStFlag = [](const std::string& plain)
    {
        ZRC::ZRC1::Bytes bytes(plain.begin(), plain.end());
        return ZRC::ZRC1::EncodeBase64(ZRC::ZRC1::Rc4Algorithm(bytes));
    };
    overlay.TakeOEMReply = [](const std::string& reply, std::string& error, std::string& document)
    { return OEMServerListDownload::TakeReply(reply, error, &document); };
    // Share pictures are written only where no state of the client lives.
    SDKPluginsHooks::Current().IsClientState = &UpdateFileGuard::IsClientState;
}

} // namespace CorvaGame
