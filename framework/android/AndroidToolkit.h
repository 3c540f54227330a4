#pragma once
// Calls into the game's main Android activity: the folder for patched native libraries, restarting
// the application, the clipboard and handing a payment to the Alipay or WeChat Pay app. It also names
// the activity class and its static field that every other Android call of the client goes through.
// Main thread.

#include <cstdint>
#include <memory>
#include <string>

namespace Platform::Android
{
class MainActivity;
}

namespace CorvaFramework::AndroidUtility
{

class AndroidToolkit
{
public:
    // The activity class's static field that holds the running activity.
    static constexpr const char* mainActivity = "mainActivity";
    static constexpr const char* DefaultJavaClass = "com.ralto.tavrel.MainActivity";

    // The fully qualified class name of the main activity (setting "android.activity.class").
    static std::string javaClass();
    // The running activity read from javaClass's static field, or null when none runs.
    static std::shared_ptr<Platform::Android::MainActivity> RunningActivity();
    // The same, or Platform::Android::ActivityError when none runs.
    static std::shared_ptr<Platform::Android::MainActivity> RequireRunningActivity();

    // The files folder of the application followed by "/jniLibs/", found once; "" while the activity
    // cannot be reached (the next use asks again). A failure is logged and leaves it "": there is no
    // fallback folder, so a native-library patch fails rather than use shared storage.
    static std::string SoDir();
    // Hands the order data to "CallExternalMethod_Alipay" or "CallExternalMethod_Wechatpay"; without an
    // activity, or when the call fails, logs an error and returns.
    static void OnEvokePayApp(const std::string& data, bool _IsAlipay);
    // "doRestart" on the running activity. Unguarded: without an activity, or when the call fails,
    // Platform::Android::ActivityError reaches the caller.
    static void Restart(int32_t delay);
    // "copyTextToClipboard"; false (logged as an error) without an activity or when the call fails.
    static bool CopyTextToClipboard(const std::string& copyText);
    // The device's hardware address as the activity reports it; "" when no activity runs. A refused
    // call reaches the caller.
    static std::string GetMacAddress();

    AndroidToolkit() = delete;

private:
    static void CacheSoDir();
};

} // namespace CorvaFramework::AndroidUtility
