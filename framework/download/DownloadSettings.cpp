#include "framework/download/DownloadSettings.h"

#include "framework/settings/DeploymentSettings.h"

namespace CorvaFramework
{

namespace
{
std::chrono::milliseconds Milliseconds(std::string_view key, int32_t fallback)
{
    const int32_t value = DeploymentSettings::GetInt(key, fallback);
    return std::chrono::milliseconds(value > 0 ? value : fallback);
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

std::chrono::milliseconds DownloadSettings::WebResponseTimeout()
{
    return Milliseconds("webrequest.response.timeout.ms", 5000);
}

int64_t DownloadSettings::MaxBodyBytes()
{
    constexpr int32_t kDefault = 1073741824;
    const int32_t value = DeploymentSettings::GetInt("download.max.bytes", kDefault);
    return value > 0 ? value : kDefault;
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
