#include "framework/android/AndroidToolkit.h"

#include <exception>

#include "framework/base/ClassStatic.h"
#include "framework/log/CDebug.h"
#include "framework/settings/DeploymentSettings.h"
#include "platform/android/MainActivity.h"
#include "platform/engine/EngineLog.h"

namespace CorvaFramework::AndroidUtility
{

using Platform::Android::ActivityError;
using Platform::Android::MainActivity;

namespace
{

struct ToolkitState
{
    std::string m_SoDir;
    // The activity context: ready once the running activity was found; kept for the run.
    std::shared_ptr<MainActivity> m_ContentActivity;
};

ToolkitState& State()
{
    return ClassStatic<ToolkitState>();
}

// Finds the running activity once. A failure is thrown on for the caller to log, once; the next call
// tries again.
MainActivity& Context()
{
    ToolkitState& state = State();
    if (!state.m_ContentActivity)
    {
        state.m_ContentActivity = AndroidToolkit::RequireRunningActivity();
    }
    return *state.m_ContentActivity;
}

} // namespace

std::string AndroidToolkit::javaClass()
{
    return DeploymentSettings::GetString("android.activity.class", DefaultJavaClass);
}

std::shared_ptr<MainActivity> AndroidToolkit::RunningActivity()
{
    return MainActivity::mainActivity(javaClass());
}

std::string AndroidToolkit::SoDir()
{
    if (State().m_SoDir.empty())
    {
        CacheSoDir();
    }
    return State().m_SoDir;
}

void AndroidToolkit::CacheSoDir()
{
    try
    {
        const std::string files = Context().getFilesDirAbsolutePath();
        if (files.empty())
        {
            // "/jniLibs/" would be a folder at the root of the file system.
            throw ActivityError("the application has no files folder");
        }
        State().m_SoDir = files + "/jniLibs/";
    }
    catch (const std::exception& error)
    {
        CDebug::LogError(error.what());
        State().m_SoDir.clear();
    }
}

void AndroidToolkit::OnEvokePayApp(const std::string& data, bool _IsAlipay)
{
    try
    {
        MainActivity& activity = Context();
        if (_IsAlipay)
        {
            activity.CallExternalMethod_Alipay(data);
        }
        else
        {
            activity.CallExternalMethod_Wechatpay(data);
        }
    }
    catch (const std::exception& error)
    {
        CDebug::LogError(error.what());
    }
}

std::shared_ptr<MainActivity> AndroidToolkit::RequireRunningActivity()
{
    auto activity = RunningActivity();
    if (!activity)
    {
        throw ActivityError("no running activity in " + javaClass() + "." + mainActivity);
    }
    return activity;
}

void AndroidToolkit::Restart(int32_t delay)
{
    RequireRunningActivity()->doRestart(delay);
}

bool AndroidToolkit::CopyTextToClipboard(const std::string& copyText)
{
    Platform::Engine::EngineLog::Log("CopyTextToClipboard" + copyText);
    try
    {
        MainActivity& activity = Context();
        Platform::Engine::EngineLog::Log("CopyTextToClipboard 1");
        activity.copyTextToClipboard(copyText);
        return true;
    }
    catch (const std::exception& error)
    {
        CDebug::LogError(error.what());
        return false;
    }
}

std::string AndroidToolkit::GetMacAddress()
{
    const auto activity = RunningActivity();
    return activity ? activity->getMacAddress() : std::string();
}

} // namespace CorvaFramework::AndroidUtility
