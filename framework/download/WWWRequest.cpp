#include "framework/download/WWWRequest.h"

#include "framework/crypto/CryptoUtility.h"
#include "framework/download/DownloadSettings.h"
#include "framework/download/HttpTransfer.h"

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
