#pragma once
// The second mail sender: one worker thread of its own, made on the first mail and kept, sends one mail
// at a time as HTML (the body's text escaped) over verified STARTTLS (SmtpMail). A mail while one is
// being sent is ignored. Exit stops the worker cooperatively: a running send ends soon after.

#include <string>

namespace CorvaFramework
{

class NetworkMailUtility
{
public:
    static constexpr const char* SenderName = "Tavrel手游反馈邮件";

    static void Send(const std::string& subject, const std::string& body, const std::string& attachmentPath);
    static void Exit();
    // A mail is being sent.
    static bool IsRunning();
    // The body text as the mail's HTML: markup characters escaped, line feeds kept as breaks.
    static std::string EscapeHtml(const std::string& text);

    NetworkMailUtility() = delete;

private:
    static void OnExcute();
    static void OnSendMail(const std::string& subject, const std::string& body, const std::string& attachmentPath);
    static void SendCompletedEventHandler();
};

} // namespace CorvaFramework
