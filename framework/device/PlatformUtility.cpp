/*
 * Maps the engine's runtime platform, asked anew at each call, to a fixed folder name.
 */
#include "framework/device/PlatformUtility.h"

namespace CorvaFramework
{

std::string PlatformUtility::GetPlatformName()
{
    return GetPlatformForAssetBundles(Platform::Engine::Application::Platform());
}

std::string PlatformUtility::GetPlatformForAssetBundles(Platform::Engine::RuntimePlatform platform)
{
    using Platform::Engine::RuntimePlatform;
    switch (platform)
    {
    // Editor and player of one system share a name, so both look in the same folder; a new
    // spelling would move that folder.
    case RuntimePlatform::OSXEditor:
    case RuntimePlatform::OSXPlayer:
        return "OSX";
    case RuntimePlatform::WindowsPlayer:
    case RuntimePlatform::WindowsEditor:
        return "Windows";
    case RuntimePlatform::IPhonePlayer:
        return "iOS";
    case RuntimePlatform::Android:
        return "Android";
    case RuntimePlatform::WebGLPlayer:
        return "WebGL";
    default:
        return "Platform";
    }
}

} // namespace CorvaFramework
