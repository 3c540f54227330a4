#pragma once
// One mail to the feedback mailbox over SMTP with libcurl. The connection is upgraded by STARTTLS before
// anything else is sent, with no plain fallback; the server's certificate must chain to the system's
// store (or the file of "download.ca.file") and match its host name. The client signs in with the
// feedback account. Connecting, the whole exchange and a stop flag are bounded, so a send never hangs
// its thread. Nothing of the exchange is traced.

#include <atomic>
#include <string>

namespace CorvaFramework
{

struct SmtpMail
{
    std::string senderName;
    std::string subject;
    std::string body;
    // text/html in place of text/plain.
    bool html = false;
    // Attached as image/jpeg when not empty.
    std::string attachmentPath;
};

// The mail settings (README, Settings); none of them has a built-in value but the port and the limits.
struct SmtpSettings
{
    std::string host;
    int port = 25;
    std::string account;
    std::string password;
    std::string mailbox;

    static SmtpSettings Read();
    // Every one of host, account, password and mailbox is set.
    bool Complete() const;
};

class SmtpMailTransport
{
public:
    // The message as it goes over the wire (headers, MIME parts, base64 bodies), for `from` to `to`.
    static std::string Compose(const SmtpMail& mail, const std::string& from, const std::string& to);
    // Sends the mail; the empty text on success, else the failure's text (never holding a secret).
    // `stop`, when given, ends the exchange soon after it is set.
    static std::string Send(const SmtpMail& mail, const SmtpSettings& settings,
                            const std::atomic<bool>* stop = nullptr);
};

} // namespace CorvaFramework
