#include "framework/download/DownloadSettings.h"

#include <cstdint>

#include "framework/settings/DeploymentSettings.h"

namespace CorvaFramework
{

namespace
{
// The setting's value, or the default for a value that is not above 0.
int64_t Positive(std::string_view key, int64_t fallback)
{
    return DeploymentSettings::GetPositive(key, fallback);
}

// At most 24 days: deadlines computed from a limit stay far from the clock's range.
std::chrono::milliseconds Milliseconds(std::string_view key, int32_t fallback)
{
    return std::chrono::milliseconds(DeploymentSettings::GetPositive(key, fallback, INT32_MAX));
}
} // namespace

std::chrono::milliseconds DownloadSettings::DownloadConnectTimeout()
{
    return Milliseconds("download.connect.timeout.ms", 10000);
}

std::chrono::milliseconds DownloadSettings::DownloadStallTimeout()
{
    return Milliseconds("download.stall.timeout.ms", 30000);
}

std::chrono::milliseconds DownloadSettings::DownloadTotalTimeout()
{
    // Ten minutes: the largest files (near the size cap) on a slow line, yet a server that trickles
    // cannot keep a download thread for ever.
    return Milliseconds("download.total.timeout.ms", 600000);
}

std::chrono::milliseconds DownloadSettings::SizeQueryTimeout()
{
    return Milliseconds("download.size.timeout.ms", 2000);
}

std::chrono::milliseconds DownloadSettings::AnswerTimeout()
{
    return Milliseconds("download.answer.timeout.ms", 8000);
}

std::chrono::milliseconds DownloadSettings::WebConnectTimeout()
{
    return Milliseconds("webrequest.connect.timeout.ms", 5000);
}

std::chrono::milliseconds DownloadSettings::WebStallTimeout()
{
    return Milliseconds("webrequest.stall.timeout.ms", 5000);
}

std::chrono::milliseconds DownloadSettings::WebTotalTimeout()
{
    // Web answers are short texts. The response timer (from the exchange's start) answers sooner; this
    // bounds the transfer itself when the timer is set longer.
    return Milliseconds("webrequest.total.timeout.ms", 15000);
}

std::chrono::milliseconds DownloadSettings::WebResponseTimeout()
{
    return Milliseconds("webrequest.response.timeout.ms", 5000);
}

int64_t DownloadSettings::MaxBodyBytes()
{
    return Positive("download.max.bytes", 1073741824);
}

int64_t DownloadSettings::WebMaxBodyBytes()
{
    return Positive("webrequest.max.bytes", 8388608);
}

std::string DownloadSettings::TrustFile()
{
    return DeploymentSettings::GetString("download.ca.file", "");
}

bool DownloadSettings::AllowHttp()
{
    return DeploymentSettings::GetBool("download.allow.http", false);
}

std::string DownloadSettings::MirrorHost()
{
    return DeploymentSettings::GetString("download.mirror.host", "127.0.0.1");
}

} // namespace CorvaFramework
