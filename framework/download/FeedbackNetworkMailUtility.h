#pragma once
// The feedback mail of problem reports: one mail at a time, at most one every 8 seconds of real time
// since start-up, sent on a worker thread over verified STARTTLS (SmtpMail). No mail goes while a mail
// setting is empty. Send runs on the main thread; the completion runs on the worker.

#include <string>

namespace CorvaFramework
{

class FeedbackNetworkMailUtility
{
public:
    static constexpr float MinInterval = 8.0f;
    static constexpr const char* SenderName = "Tavrel手游官方版本反馈邮件";

    static void Send(const std::string& subject, const std::string& body, const std::string& attachmentPath);
    // A mail is in flight.
    static bool IsSending();
    // The real time since start-up of the last accepted send (0 before the first).
    static float LastFeedbackTime();
    // Waits for the worker of the last send to end (the application's quit, tests).
    static void Join();

    FeedbackNetworkMailUtility() = delete;

private:
    static void SendCompletedEventHandler(const std::string& error);
};

} // namespace CorvaFramework
