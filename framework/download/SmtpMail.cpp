#include "framework/download/SmtpMail.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include "framework/crypto/CryptoUtility.h"
#include "framework/download/DownloadSettings.h"
#include "framework/settings/DeploymentSettings.h"

namespace CorvaFramework
{

namespace
{

constexpr const char* kBoundary = "----=_corva_mail_part";
// An attachment larger than this is left out (screenshots are far smaller).
constexpr std::uintmax_t kMaxAttachmentBytes = 16u * 1024u * 1024u;

std::span<const uint8_t> Bytes(const std::string& text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Base64 in lines of 76 characters, each ended by CRLF.
std::string Base64Lines(std::span<const uint8_t> bytes)
{
    const std::string flat = CryptoUtility::ToBase64(bytes);
    std::string lines;
    for (std::size_t at = 0; at < flat.size(); at += 76)
    {
        lines += flat.substr(at, 76);
        lines += "\r\n";
    }
    return lines;
}

// An encoded word, so header texts in any script survive 7-bit transports.
std::string EncodedWord(const std::string& text)
{
    return "=?UTF-8?B?" + CryptoUtility::ToBase64(Bytes(text)) + "?=";
}

// A header value never carries a line break of its own.
std::string OneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

std::string FileName(const std::string& path)
{
    std::string name = std::filesystem::path(path).filename().string();
    name.erase(std::remove_if(name.begin(), name.end(),
                              [](char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; }),
               name.end());
    return name.empty() ? "snapshot.jpg" : name;
}

bool ReadAttachment(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
    {
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxAttachmentBytes)
    {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return static_cast<bool>(in) || in.eof();
}

struct Upload
{
    const std::string* text;
    std::size_t at = 0;
};

size_t ReadUpload(char* buffer, size_t size, size_t count, void* user)
{
    auto* upload = static_cast<Upload*>(user);
    const std::size_t n = std::min(size * count, upload->text->size() - upload->at);
    std::memcpy(buffer, upload->text->data() + upload->at, n);
    upload->at += n;
    return n;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* stop = static_cast<const std::atomic<bool>*>(user);
    return stop != nullptr && stop->load() ? 1 : 0;
}

struct Easy
{
    CURL* handle = curl_easy_init();
    curl_slist* recipients = nullptr;
    ~Easy()
    {
        curl_slist_free_all(recipients);
        if (handle != nullptr)
        {
            curl_easy_cleanup(handle);
        }
    }
};

} // namespace

SmtpSettings SmtpSettings::Read()
{
    SmtpSettings settings;
    settings.host = DeploymentSettings::GetString("feedback.smtp.host", "");
    settings.port = static_cast<int>(DeploymentSettings::GetPositive("feedback.smtp.port", 25, 65535));
    settings.account = DeploymentSettings::GetSecret("feedback.account", "");
    settings.password = DeploymentSettings::GetSecret("feedback.password", "");
    settings.mailbox = DeploymentSettings::GetString("feedback.mailbox", "");
    return settings;
}

bool SmtpSettings::Complete() const
{
    return !host.empty() && !account.empty() && !password.empty() && !mailbox.empty();
}

std::string SmtpMailTransport::Compose(const SmtpMail& mail, const std::string& from, const std::string& to)
{
    std::string message;
    message += "From: " + EncodedWord(mail.senderName) + " <" + OneLine(from) + ">\r\n";
    message += "To: <" + OneLine(to) + ">\r\n";
    message += "Subject: " + EncodedWord(OneLine(mail.subject)) + "\r\n";
    message += "MIME-Version: 1.0\r\n";
    message += "X-Priority: 1\r\nImportance: high\r\n";
    const std::string textPart = std::string("Content-Type: ") + (mail.html ? "text/html" : "text/plain") +
                                 "; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                                 Base64Lines(Bytes(mail.body));
    std::vector<uint8_t> image;
    if (!ReadAttachment(mail.attachmentPath, image))
    {
        return message + textPart;
    }
    const std::string name = FileName(mail.attachmentPath);
    message += std::string("Content-Type: multipart/mixed; boundary=\"") + kBoundary + "\"\r\n\r\n";
    message += std::string("--") + kBoundary + "\r\n" + textPart;
    message += std::string("--") + kBoundary + "\r\n";
    message += "Content-Type: image/jpeg; name=\"" + name + "\"\r\n";
    message += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n";
    message += "Content-Transfer-Encoding: base64\r\n\r\n";
    message += Base64Lines(image);
    message += std::string("--") + kBoundary + "--\r\n";
    return message;
}

std::string SmtpMailTransport::Send(const SmtpMail& mail, const SmtpSettings& settings, const std::atomic<bool>* stop)
{
    if (!settings.Complete())
    {
        return "the feedback mail settings are incomplete";
    }
    const std::string message = Compose(mail, settings.account, settings.mailbox);
    Easy easy;
    if (easy.handle == nullptr)
    {
        return "cannot start a mail transfer";
    }
    CURL* handle = easy.handle;
    const std::string url = "smtp://" + settings.host + ":" + std::to_string(settings.port);
    const std::string sender = "<" + settings.account + ">";
    const std::string recipient = "<" + settings.mailbox + ">";
    easy.recipients = curl_slist_append(nullptr, recipient.c_str());
    Upload upload{&message};
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // STARTTLS or nothing; the certificate and the host name are checked.
    curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string trust = DownloadSettings::TrustFile();
    if (!trust.empty())
    {
        curl_easy_setopt(handle, CURLOPT_CAINFO, trust.c_str());
    }
    curl_easy_setopt(handle, CURLOPT_USERNAME, settings.account.c_str());
    curl_easy_setopt(handle, CURLOPT_PASSWORD, settings.password.c_str());
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, sender.c_str());
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, easy.recipients);
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, &ReadUpload);
    curl_easy_setopt(handle, CURLOPT_READDATA, &upload);
    curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(DeploymentSettings::GetPositive("feedback.connect.timeout.ms", 10000, 2147483647)));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(DeploymentSettings::GetPositive("feedback.total.timeout.ms", 60000, 2147483647)));
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, stop);
    curl_easy_setopt(handle, CURLOPT_VERBOSE, 0L);
    const CURLcode result = curl_easy_perform(handle);
    if (result == CURLE_OK)
    {
        return {};
    }
    // libcurl's texts name the step that failed, never the account or the password.
    return std::string("the mail was not sent: ") + curl_easy_strerror(result);
}

} // namespace CorvaFramework
