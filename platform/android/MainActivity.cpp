/*
 * Records the calls made on an activity and answers them from tables. A client call goes through
 * Record, which logs it and throws when a refusal is set; only then is state changed or an answer
 * read, so answers and refusals must be set beforehand. Two process-wide slots, the running
 * activity and the one in front, are set independently under one lock of their own. Each activity
 * guards its state with m_lock, which is not recursive and so is let go before another locking
 * method or posted work is called.
 */
#include "platform/android/MainActivity.h"

#include <utility>

#include "platform/engine/ObjectMessages.h"

namespace Platform::Android
{

namespace
{

struct Running
{
    std::mutex lock;
    std::shared_ptr<MainActivity> activity;
    std::shared_ptr<MainActivity> inFront;
};

// A function-local static is built at first use, and thread-safely, so the slots do not depend on
// the order of static initialisation.
Running& Current()
{
    static Running running;
    return running;
}

std::string Text(float value)
{
    // std::to_string writes six decimals, so a brightness of 0.5 is logged as "0.500000".
    return std::to_string(value);
}

} // namespace

MainActivity::MainActivity(std::string className) : m_className(std::move(className)) {}

std::shared_ptr<MainActivity> MainActivity::mainActivity(const std::string& javaClass)
{
    Running& running = Current();
    std::lock_guard guard(running.lock);
    // A running activity of another class counts as none. The returned shared pointer keeps the
    // activity alive even if SetRunning replaces it meanwhile.
    if (running.activity && running.activity->ClassName() == javaClass)
    {
        return running.activity;
    }
    return nullptr;
}

void MainActivity::SetRunning(std::shared_ptr<MainActivity> activity)
{
    Running& running = Current();
    std::lock_guard guard(running.lock);
    running.activity = std::move(activity);
}

std::shared_ptr<MainActivity> MainActivity::currentActivity()
{
    Running& running = Current();
    std::lock_guard guard(running.lock);
    return running.inFront;
}

void MainActivity::SetInFront(std::shared_ptr<MainActivity> activity)
{
    Running& running = Current();
    std::lock_guard guard(running.lock);
    running.inFront = std::move(activity);
}

void MainActivity::Record(const std::string& method, std::vector<std::string> args)
{
    std::lock_guard guard(m_lock);
    // Logged before the refusal is looked up, so a refused call still shows in Calls. The throw
    // also skips what the caller does after Record: a refused doRestart does not set m_restart.
    m_calls.push_back({method, std::move(args)});
    const auto refusal = m_refusals.find(method);
    if (refusal != m_refusals.end())
    {
        throw ActivityError(refusal->second);
    }
}

void MainActivity::doRestart(int32_t delay)
{
    Record("doRestart", {std::to_string(delay)});
    // Record has given the lock back by now; holding it across that call would deadlock.
    std::lock_guard guard(m_lock);
    m_restart = true;
}

void MainActivity::copyTextToClipboard(const std::string& text)
{
    Record("copyTextToClipboard", {text});
}

void MainActivity::CallExternalMethod_Alipay(const std::string& orderData)
{
    Record("CallExternalMethod_Alipay", {orderData});
}

void MainActivity::CallExternalMethod_Wechatpay(const std::string& orderData)
{
    Record("CallExternalMethod_Wechatpay", {orderData});
}

std::string MainActivity::getMacAddress()
{
    Record("getMacAddress", {});
    std::lock_guard guard(m_lock);
    const auto answer = m_answers.find("getMacAddress");
    return answer != m_answers.end() ? answer->second : std::string();
}

void MainActivity::CallExternalMethod_SavePhoto(const std::string& javaClass, const std::string& path)
{
    // Asks for the running activity, not the one in front. When there is none, the throw leaves no
    // log entry, as no activity could hold it.
    const std::shared_ptr<MainActivity> activity = mainActivity(javaClass);
    if (!activity)
    {
        throw ActivityError("no activity of class " + javaClass + " runs");
    }
    activity->Record("CallExternalMethod_SavePhoto", {path});
}

bool MainActivity::HasRecordPermission()
{
    Record("HasRecordPermission", {});
    std::lock_guard guard(m_lock);
    const auto answer = m_answers.find("HasRecordPermission");
    // Only the exact text "true" grants it; "True" or "1" does not.
    return answer != m_answers.end() && answer->second == "true";
}

std::optional<std::string> MainActivity::CallMethod(const std::string& method,
                                                    const std::vector<std::string>& args)
{
    Record(method, args);
    std::lock_guard guard(m_lock);
    // Kept before the answer is looked up, so the name is stored even when nullopt is returned.
    // Without arguments the former name stays.
    if (method == "setReceiverObjectName" && !args.empty())
    {
        m_receiverObject = args.front();
    }
    const auto answer = m_answers.find(method);
    if (answer == m_answers.end())
    {
        return std::nullopt;
    }
    return answer->second;
}

std::string MainActivity::ReceiverObjectName() const
{
    std::lock_guard guard(m_lock);
    return m_receiverObject;
}

bool MainActivity::Answer(const std::string& receiver, const std::string& text)
{
    // A copy of the name is taken under the lock and the message is sent without it.
    const std::string object = ReceiverObjectName();
    return !object.empty() && Platform::Engine::ObjectMessages::SendToObject(object, receiver, text);
}

std::string MainActivity::getAssets()
{
    Record("getAssets", {});
    std::lock_guard guard(m_lock);
    return m_assets;
}

void MainActivity::runOnUiThread(std::function<void()> work)
{
    Record("runOnUiThread", {});
    std::lock_guard guard(m_lock);
    m_uiWork.push_back(std::move(work));
}

float MainActivity::getScreenBrightness()
{
    Record("getScreenBrightness", {});
    std::lock_guard guard(m_lock);
    return m_brightness;
}

void MainActivity::setScreenBrightness(float value)
{
    Record("setScreenBrightness", {Text(value)});
    std::lock_guard guard(m_lock);
    m_brightness = value;
}

std::string MainActivity::getFilesDirAbsolutePath()
{
    Record("getFilesDirAbsolutePath", {});
    std::lock_guard guard(m_lock);
    return m_filesDir;
}

void MainActivity::startActivity(const Intent& intent)
{
    Record("startActivity", {intent.action, intent.data, intent.type});
}

std::vector<MainActivity::Call> MainActivity::Calls() const
{
    std::lock_guard guard(m_lock);
    return m_calls;
}

void MainActivity::ClearCalls()
{
    // Only the log is emptied; answers, refusals, posted work and the restart flag stay.
    std::lock_guard guard(m_lock);
    m_calls.clear();
}

void MainActivity::SetAnswer(const std::string& method, std::string answer)
{
    std::lock_guard guard(m_lock);
    m_answers[method] = std::move(answer);
}

void MainActivity::SetRefusal(const std::string& method, std::string message)
{
    std::lock_guard guard(m_lock);
    m_refusals[method] = std::move(message);
}

void MainActivity::SetAssets(std::string assetRoot)
{
    std::lock_guard guard(m_lock);
    m_assets = std::move(assetRoot);
}

void MainActivity::SetFilesDir(std::string path)
{
    std::lock_guard guard(m_lock);
    m_filesDir = std::move(path);
}

int MainActivity::RunUiThread()
{
    std::vector<std::function<void()>> work;
    {
        std::lock_guard guard(m_lock);
        // Swapped out so that the items run without the lock and may call this activity. Work
        // posted by an item waits for the next call: if a single item posts another, this call
        // returns 1 and the next one runs the second.
        work.swap(m_uiWork);
    }
    for (auto& item : work)
    {
        item();
    }
    return static_cast<int>(work.size());
}

bool MainActivity::RestartRequested() const
{
    std::lock_guard guard(m_lock);
    return m_restart;
}

} // namespace Platform::Android
