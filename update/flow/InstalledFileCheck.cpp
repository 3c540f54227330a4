/*
 * Compares a file on disk with its listed length and MD5, the cheaper test first, and stops at the
 * first mismatch. Check answers a state and, for a damaged copy, the reason, which DamagedLine can
 * put into a log line. Both limits come from deployment settings with built-in defaults.
 */
#include "update/flow/InstalledFileCheck.h"

#include <exception>
#include <filesystem>

#include "framework/settings/DeploymentSettings.h"
#include "framework/text/LogText.h"
#include "framework/utility/FileUtility.h"
#include "update/flow/UpdateDownloadText.h"

namespace CorvaGame
{

using UpdateDownloadText::Lower;

int64_t InstalledFileCheck::DigestMaxBytes()
{
    return CorvaFramework::DeploymentSettings::GetPositive(DigestMaxBytesSetting, DefaultDigestMaxBytes);
}

std::string InstalledFileCheck::DamagedLine(std::string_view path, const std::string& why)
{
    return "the installed file " + CorvaFramework::LogSafeText(path, 128) + " is damaged (" + why +
           ") and is updated again";
}

int64_t InstalledFileCheck::DamagedLines()
{
    return CorvaFramework::DeploymentSettings::GetPositive(DamagedLinesSetting, DefaultDamagedLines, 100000);
}

InstalledFileCheck::Result InstalledFileCheck::Check(const std::string& path, std::string_view listedMd5,
                                                     int64_t listedLength)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_regular_file(path, error))
    {
        // The default Result is Missing; it also covers a directory at this path or a status query
        // that fails.
        return {};
    }
    const uintmax_t size = fs::file_size(path, error);
    if (error)
    {
        return {State::Damaged, "its length does not read: " + error.message()};
    }
    // Tested before the digest, so a truncated copy is found without reading its bytes.
    if (listedLength > 0 && size != static_cast<uintmax_t>(listedLength))
    {
        return {State::Damaged,
                "length " + std::to_string(size) + " instead of the listed " + std::to_string(listedLength)};
    }
    if (listedMd5.empty() || listedMd5 == "0" || size > static_cast<uintmax_t>(DigestMaxBytes()))
    {
        // Also the answer for a row without a usable digest; if it lists no length either, just
        // the file's presence and a readable size were tested.
        return {State::LengthOnly, {}};
    }
    std::string digest;
    try
    {
        digest = Lower(CorvaFramework::FileUtility::GetMD5HashFromFile(path));
    }
    catch (const std::exception& e)
    {
        // A copy that cannot be read counts as damaged; the exception does not leave Check.
        return {State::Damaged, std::string("it does not read: ") + e.what()};
    }
    if (digest.empty() || digest != Lower(listedMd5))
    {
        return {State::Damaged,
                "digest " + digest + " instead of the listed " + Lower(listedMd5.substr(0, 64))};
    }
    return {State::Sound, {}};
}

} // namespace CorvaGame
