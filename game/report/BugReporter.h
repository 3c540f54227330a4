#pragma once
// Problem reports: the player's profile, the log module's report header, the collected error entries
// and the tail of this run's log, stored with a screenshot in the persistent folder's "Log" and mailed
// to the support mailbox (FeedbackNetworkMailUtility). Once enabled (at the game's start) it collects the
// engine log's errors and files a crash report for an exception that ends the frame routine. Main
// thread, except OnLogMessageReceived, which any thread may call.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "framework/base/Singleton.h"
#include "framework/log/CDebug.h"
#include "platform/engine/EngineLog.h"

namespace CorvaGame
{

class BugReporter : public CorvaFramework::Singleton<BugReporter>
{
public:
    static constexpr int32_t MAX_CHARS = 102400;
    // Most entries kept; past it the oldest goes, so a long run of errors holds memory and the report
    // to a bounded size.
    static constexpr std::size_t MaxEntries = 200;

    BugReporter() = default;
    ~BugReporter();

    // Builds, stores and mails a report.
    void Handle(bool IsCrash);
    // Collects an error, assert or exception entry once.
    void OnLogMessageReceived(const std::string& condition, const std::string& stackTrace,
                              CorvaFramework::LogKind type);
    // Collects the exception (source and stack text) and files a crash report; nothing without one.
    void OnUnhandledException(const std::exception* exception, const std::string& source,
                              const std::string& stackTrace);
    // Attaches OnLogMessageReceived to the engine log (any thread) and lets the frame routine's
    // unhandled exceptions reach OnUnhandledException; Disable detaches both.
    void Enable();
    void Disable();
    // The frame routine's unhandled exception (GameAppHooks), while enabled; a failure of the report
    // itself is logged, never thrown back into the frame routine.
    void OnFrameException(const std::exception_ptr& failure, const std::string& text,
                          const std::string& where);

    // The report text of Handle.
    std::string BuildReport() const;
    // "2019_03_14_09_05_07" of the local time.
    static std::string Stamp();
    // The persistent folder's "Log" folder.
    static std::string LogFolder();
    std::vector<std::string> Exceptions() const;

    bool m_ScreenShoot = true;

private:
    // Writes the screenshot; its path, or "" when none was written.
    static std::string WriteScreenShot(const std::string& path);

    mutable std::mutex m_Lock;
    std::vector<std::string> m_Exceptions;
    std::atomic<bool> m_Enabled{false};
    Platform::Engine::LogSubscription m_LogHook;
};

// Installs the reporter as the application services' bug reporter and joins it to the frame routine's
// unhandled exceptions.
void RegisterBugReporter();

} // namespace CorvaGame
