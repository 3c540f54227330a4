#pragma once
// A recording stand-in for the build's main Android activity. Every call the client makes lands in a
// call log that tests read; answers and refusals are set by tests. The running activity is reached
// by its class name and the static field "mainActivity", as the client reaches it on a device.
// Callable from any thread; posted UI work runs when the test drains the UI thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/android/Intent.h"

namespace Platform::Android
{

// Raised by a call the activity refuses (set by the test).
class ActivityError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class MainActivity
{
public:
    struct Call
    {
        std::string method;
        std::vector<std::string> args;

        bool operator==(const Call&) const = default;
    };

    explicit MainActivity(std::string className);

    // The running activity held in the static field "mainActivity" of the named class, or null when
    // no activity of that class runs.
    static std::shared_ptr<MainActivity> mainActivity(const std::string& javaClass);
    // Makes the activity the running one (null: none runs).
    static void SetRunning(std::shared_ptr<MainActivity> activity);
    // The engine's Android host class keeps the activity in front in its static field "currentActivity";
    // null when none is in front.
    static std::shared_ptr<MainActivity> currentActivity();
    static void SetInFront(std::shared_ptr<MainActivity> activity);

    // The class's static method: copies the image at the path into the phone's photo album; recorded on
    // the running activity of the class. ActivityError when no activity of the class runs.
    static void CallExternalMethod_SavePhoto(const std::string& javaClass, const std::string& path);

    const std::string& ClassName() const { return m_className; }

    // Own methods.
    void doRestart(int32_t delay);
    void copyTextToClipboard(const std::string& text);
    void CallExternalMethod_Alipay(const std::string& orderData);
    void CallExternalMethod_Wechatpay(const std::string& orderData);
    std::string getMacAddress();
    // True when the answer set for it is "true" (none set: no permission).
    bool HasRecordPermission();
    // Channel bridge methods and any other method by name; the answer set for the method, or none.
    // "setReceiverObjectName" keeps its argument: the scene object the activity answers to.
    std::optional<std::string> CallMethod(const std::string& method, const std::vector<std::string>& args);

    // Standard operations.
    std::string getAssets();
    void runOnUiThread(std::function<void()> work);
    float getScreenBrightness();
    void setScreenBrightness(float value);
    std::string getFilesDirAbsolutePath();
    // Recorded as the intent's action, data and type.
    void startActivity(const Intent& intent);

    // Test side.
    std::vector<Call> Calls() const;
    void ClearCalls();
    void SetAnswer(const std::string& method, std::string answer);
    void SetRefusal(const std::string& method, std::string message);
    void SetAssets(std::string assetRoot);
    // The last object name given to "setReceiverObjectName", empty before one.
    std::string ReceiverObjectName() const;
    // Sends an answer as the channel SDK does: the receiver method with one text, to the receiver
    // object through the engine's object messages (delivered in the next frame). False when no
    // receiver was named or the engine refused the message.
    bool Answer(const std::string& receiver, const std::string& text);
    void SetFilesDir(std::string path);
    // Runs the posted UI work in order; answers how much ran.
    int RunUiThread();
    bool RestartRequested() const;

private:
    void Record(const std::string& method, std::vector<std::string> args);

    const std::string m_className;
    mutable std::mutex m_lock;
    std::vector<Call> m_calls;
    std::map<std::string, std::string> m_answers;
    std::map<std::string, std::string> m_refusals;
    std::vector<std::function<void()>> m_uiWork;
    std::string m_assets;
    std::string m_filesDir;
    std::string m_receiverObject;
    float m_brightness = -1.0f;
    bool m_restart = false;
};

} // namespace Platform::Android
