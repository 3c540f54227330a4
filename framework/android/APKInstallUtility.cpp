#include "framework/android/APKInstallUtility.h"

#include "platform/android/Intent.h"
#include "platform/android/MainActivity.h"

namespace CorvaFramework::AndroidUtility
{

using namespace Platform::Android;

void APKInstallUtility::InstallAPP(const std::string& path)
{
    m_CurrentActivity = MainActivity::currentActivity();
    if (!m_CurrentActivity)
    {
        throw ActivityError("no activity in front");
    }
    Intent intent(Intent::ACTION_VIEW);
    intent.setDataAndType(Uri::fromFile(path), "application/vnd.android.package-archive");
    m_CurrentActivity->startActivity(intent);
}

} // namespace CorvaFramework::AndroidUtility
