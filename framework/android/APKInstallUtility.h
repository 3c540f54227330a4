#pragma once
// Hands a downloaded Android package file to the system installer. Main thread.

#include <memory>
#include <string>

#include "framework/base/Singleton.h"

namespace Platform::Android
{
class MainActivity;
}

namespace CorvaFramework::AndroidUtility
{

class APKInstallUtility : public Singleton<APKInstallUtility>
{
public:
    // Starts a view intent with the file's URI and the package type on the activity in front; the
    // installer takes over and nothing comes back. Unguarded: without an activity in front, or when the
    // activity refuses, Platform::Android::ActivityError reaches the caller.
    void InstallAPP(const std::string& path);

private:
    std::shared_ptr<Platform::Android::MainActivity> m_CurrentActivity;
};

} // namespace CorvaFramework::AndroidUtility
