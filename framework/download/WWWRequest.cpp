#include "framework/download/WWWRequest.h"

#include "framework/crypto/CryptoUtility.h"
#include "framework/download/DownloadSettings.h"
#include "framework/download/HttpTransfer.h"
#include "platform/engine/GuidSource.h"

#include <algorithm>
#include <string_view>

namespace CorvaFramework
{

WWWRequest::WWWRequest(std::string url, std::optional<uint32_t> crc) : m_Url(std::move(url)), m_Crc(crc)
{
    // Nothing is fetched from a refused address: the request is done at once with its error.
    if (!HttpTransfer::AdmitsAddress(m_Url))
    {
        m_Error = "refused: the address is not https";
        m_Done = true;
        return;
    }
    m_Thread = std::thread([this] { Run(); });
}

namespace
{

bool FitsPartHead(std::string_view text)
{
    return text.find_first_of(std::string_view("\"\r\n\0", 4)) == std::string_view::npos;
}

} // namespace

std::string WWWRequest::Boundary(const std::vector<uint8_t>& content)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    for (;;)
    {
        std::string boundary = "----CorvaFormBoundary";
        for (const uint8_t byte : Platform::Engine::GuidSource::NewGuid())
        {
            boundary += kDigits[byte >> 4];
            boundary += kDigits[byte & 0xF];
        }
        // 128 random bits: a second draw is practically never needed, a third never.
        if (std::search(content.begin(), content.end(), boundary.begin(), boundary.end()) == content.end())
        {
            return boundary;
        }
    }
}

WWWRequest::WWWRequest(std::string url, WWWFilePart file) : m_Url(std::move(url))
{
    if (!HttpTransfer::AdmitsAddress(m_Url))
    {
        m_Error = "refused: the address is not https";
        m_Done = true;
        return;
    }
    if (!FitsPartHead(file.fieldName) || !FitsPartHead(file.fileName) || !FitsPartHead(file.contentType) ||
        file.fieldName.empty())
    {
        m_Error = "refused: a name of the file part cannot go into its head";
        m_Done = true;
        return;
    }
    const std::string boundary = Boundary(file.bytes);
    std::string head = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + file.fieldName +
                       "\"; filename=\"" + file.fileName + "\"\r\nContent-Type: " + file.contentType +
                       "\r\n\r\n";
    const std::string tail = "\r\n--" + boundary + "--\r\n";
    const auto size = static_cast<int64_t>(head.size() + file.bytes.size() + tail.size());
    if (size > DownloadSettings::MaxBodyBytes())
    {
        m_Error = "refused: the upload of " + std::to_string(size) + " bytes is above download.max.bytes";
        m_Done = true;
        return;
    }
    head.append(file.bytes.begin(), file.bytes.end());
    head += tail;
    m_Body = std::move(head);
    m_ContentType = "multipart/form-data; boundary=" + boundary;
    m_Thread = std::thread([this] { Run(); });
}

WWWRequest::~WWWRequest()
{
    m_Cancel = true;
    if (m_Thread.joinable())
    {
        m_Thread.join();
    }
}

void WWWRequest::Run()
{
    HttpRequest request;
    request.url = m_Url;
    if (m_Body)
    {
        request.method = "POST";
        request.body = std::move(m_Body);
        request.headers.emplace_back("Content-Type", m_ContentType);
    }
    request.connectTimeout = DownloadSettings::DownloadConnectTimeout();
    request.stallTimeout = DownloadSettings::DownloadStallTimeout();
    request.totalTimeout = DownloadSettings::DownloadTotalTimeout();
    request.cancel = &m_Cancel;
    request.onData = HttpTransfer::CollectInto(m_Bytes, DownloadSettings::MaxBodyBytes());
    const HttpResult result = HttpTransfer::Run(request);
    if (!result.ok)
    {
        m_Error = result.error.empty() ? std::string("download failed") : result.error;
        m_Bytes.clear();
    }
    else if (m_Crc && static_cast<uint32_t>(CryptoUtility::GetCRC32(m_Bytes)) != *m_Crc)
    {
        m_Error = "CRC mismatch";
        m_Bytes.clear();
    }
    {
        std::lock_guard<std::mutex> guard(m_DoneLock);
        m_Done.store(true, std::memory_order_release);
    }
    m_DoneChanged.notify_all();
}

bool WWWRequest::WaitDone(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> guard(m_DoneLock);
    return m_DoneChanged.wait_for(guard, timeout, [this] { return IsDone(); });
}

} // namespace CorvaFramework
