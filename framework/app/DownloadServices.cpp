#include "framework/app/DownloadServices.h"

#include <memory>
#include <typeindex>

#include "framework/base/TypeName.h"
#include "framework/config/FrameworkConfig.h"
#include "framework/config/PathType.h"
#include "framework/download/DownloadModule.h"
#include "framework/download/WWWUtility.h"
#include "framework/download/WebRequestModule.h"
#include "framework/kernel/AppServices.h"
#include "framework/loading/LoadingServices.h"

namespace CorvaFramework
{

namespace
{

class DownloadModuleService final : public IDownloadModule
{
public:
    void StartUp() override { DownloadModule::StartUp(); }
    void End() override
    {
        DownloadModule::End();
        // No exchange runs on past the quit, into a process that is tearing down.
        WebRequestModule::Instance().Stop();
    }
};

} // namespace

void InstallDownloadServices()
{
    AppServices::Install(std::static_pointer_cast<IDownloadModule>(std::make_shared<DownloadModuleService>()));
    LoadingServices::Current().RequestBytes = [](const std::string& url, auto done) {
        WWWUtility* utility = WWWUtility::Instance();
        if (utility == nullptr)
        {
            done(url, LoadedBytes(), "the download utility is gone");
            return;
        }
        utility->AddRequest(url, [done](const std::string& u, const std::vector<uint8_t>* bytes,
                                        const std::string& error) {
            done(u, bytes != nullptr ? LoadedBytes(*bytes) : LoadedBytes(), error);
        });
    };
    DownloadModule::SetPathTypeSource(DownloadModule::PathTypeSource{
        [](int pathType) { return FrameworkConfig::Instance().GetSrcPath(static_cast<PathType>(pathType)); },
        [](int pathType) {
            return RegisteredEnumText(std::type_index(typeid(PathType)), pathType).value_or(std::to_string(pathType));
        }});
}

} // namespace CorvaFramework
