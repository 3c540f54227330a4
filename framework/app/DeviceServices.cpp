#include "framework/app/DeviceServices.h"

#include <memory>

#include "framework/android/AndroidScreen.h"
#include "framework/android/AndroidToolkit.h"
#include "framework/android/SystemEnvVariablesUtility.h"
#include "framework/device/DeviceUtility.h"
#include "framework/kernel/AppServices.h"

namespace CorvaFramework
{

namespace
{

class SystemEnvVariablesService final : public ISystemEnvVariables
{
public:
    void Initialization(const std::string& key) override
    {
        SystemEnvVariablesUtility::Instance().Initialization(key);
    }
    void Save() override { SystemEnvVariablesUtility::Instance().Save(); }
};

} // namespace

void InstallDeviceServices()
{
    using AndroidUtility::AndroidToolkit;
    AppServices::Install(
        std::static_pointer_cast<ISystemEnvVariables>(std::make_shared<SystemEnvVariablesService>()));
    DeviceUtility::SetAndroidSide({
        .macAddress = &AndroidToolkit::GetMacAddress,
        .copyTextToClipboard = &AndroidToolkit::CopyTextToClipboard,
        .restart = &AndroidToolkit::Restart,
        .setScreenBright = &AndroidUtility::SetActivityScreenBrightness,
    });
}

} // namespace CorvaFramework
