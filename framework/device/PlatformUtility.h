#pragma once
// The platform name of the running build: the per-platform folder of resources and asset bundles
// (the folder after "/Resource/"), also sent with update requests. Main thread.

#include <string>

#include "platform/engine/Application.h"

namespace CorvaFramework
{

class PlatformUtility
{
public:
    static std::string GetPlatformName();

    PlatformUtility() = delete;

private:
    // "OSX", "Windows", "iOS", "Android", "WebGL", or "Platform" for any other platform.
    static std::string GetPlatformForAssetBundles(Platform::Engine::RuntimePlatform platform);
};

} // namespace CorvaFramework
