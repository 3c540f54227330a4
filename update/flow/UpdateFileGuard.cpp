#include "update/flow/UpdateFileGuard.h"

#include <algorithm>
#include <array>
#include <exception>
#include <filesystem>

#include "framework/config/FrameworkConfig.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/text/LogText.h"
#include "framework/utility/FileUtility.h"
#include "framework/utility/GZipUtility.h"
#include "framework/utility/PathConfinement.h"
#include "framework/utility/ZipArchive.h"
#include "game/app/Versions.h"
#include "platform/engine/Preferences.h"
#include "update/flow/UnpackedMemberRecord.h"
#include "update/flow/UpdateDownloadText.h"
#include "update/pools/VerFileListDataPool.h"

namespace CorvaGame
{

namespace
{

namespace fs = std::filesystem;
using CorvaFramework::PathConfinement;
using UpdateDownloadText::Lower;

constexpr const char* kDigestMismatch = "digest mismatch";

// The persistent data folder as confinement resolves it.
std::optional<fs::path> PersistentRoot()
{
    const std::string root = CorvaFramework::FrameworkConfig::persistentDataPath();
    if (root.empty())
    {
        return std::nullopt;
    }
    std::error_code error;
    fs::path full = fs::weakly_canonical(fs::absolute(fs::path(root)), error);
    if (error)
    {
        return std::nullopt;
    }
    return full;
}

} // namespace

std::optional<std::string> UpdateFileGuard::BelowPersistent(const std::string& full)
{
    const auto root = PersistentRoot();
    if (!root)
    {
        return std::nullopt;
    }
    std::error_code error;
    const fs::path path = fs::weakly_canonical(fs::path(full), error);
    if (error)
    {
        return std::nullopt;
    }
    const fs::path relative = path.lexically_relative(*root);
    if (relative.empty() || *relative.begin() == "..")
    {
        return std::nullopt;
    }
    return relative.generic_string();
}

bool UpdateFileGuard::IsClientState(std::string_view relative)
{
    std::string name = Lower(relative);
    std::replace(name.begin(), name.end(), '\\', '/');
    while (name.starts_with("./"))
    {
        name.erase(0, 2);
    }
    // The first component decides: a listed "deployment.settings/x" would need the settings file to turn
    // into a folder, and a folder under a state file's name would block that file.
    const std::string first = name.substr(0, name.find('/'));
    const std::array<std::string, 15> names{"archives",
                                            "tempforder",
                                            "log",
                                            "jnilibs",
                                            "record",
                                            "chatrecord",
                                            "archive.png",
                                            Lower(VerFileListDataPool::Instance().HashName()) + ".png",
                                            "log_content.log",
                                            "log_content.log.1",
                                            "deployment.settings",
                                            Lower(UnpackedMemberRecord::FileName),
                                            "qv_dbg.cert",
                                            Lower(Platform::Engine::Preferences::FileName),
                                            Lower(Versions::MARK_FILE)};
    // The script API's screenshots: "Screenshot" + milliseconds + ".jpg".
    if (first.starts_with("screenshot") && first.ends_with(".jpg"))
    {
        return true;
    }
    return std::find(names.begin(), names.end(), first) != names.end();
}

std::optional<std::string> UpdateFileGuard::TargetPath(const std::string& root, std::string_view listed,
                                                       std::string* why)
{
    std::string reason;
    auto full = PathConfinement::Confine(root, listed, &reason);
    if (!full)
    {
        if (why != nullptr)
        {
            *why = reason;
        }
        return std::nullopt;
    }
    if (const auto below = BelowPersistent(*full); below && IsClientState(*below))
    {
        if (why != nullptr)
        {
            *why = "it names the client's own state (" + *below + ")";
        }
        return std::nullopt;
    }
    return full;
}

bool UpdateFileGuard::CheckBytes(std::span<const uint8_t> bytes, std::string_view listedMd5,
                                 int64_t listedLength, std::string& digest, std::string& why)
{
    digest = Lower(CorvaFramework::FileUtility::GetMD5HashFromBytes(bytes));
    if (listedLength > 0 && static_cast<uint64_t>(listedLength) != bytes.size())
    {
        why = "length " + std::to_string(bytes.size()) + " instead of the listed " +
              std::to_string(listedLength);
        return false;
    }
    if (listedMd5.empty())
    {
        why = "the list gives no digest";
        return false;
    }
    if (digest.empty() || digest != Lower(listedMd5))
    {
        why = kDigestMismatch;
        return false;
    }
    return true;
}

bool UpdateFileGuard::CheckFetched(std::span<const uint8_t> bytes, const std::string& file,
                                   const std::string& listedMd5, int64_t listedLength)
{
    std::string digest;
    std::string why;
    if (CheckBytes(bytes, listedMd5, listedLength, digest, why))
    {
        return true;
    }
    if (why != kDigestMismatch)
    {
        // A length or a missing digest: the two digests would not tell why.
        static CorvaFramework::ReceivedValueLine s_refused;
        s_refused.Error("文件 ：{0}  校验不通过 ：{1}", CorvaFramework::LogSafeText(file), why);
        return false;
    }
    static CorvaFramework::ReceivedValueLine s_digest;
    s_digest.Error("文件 ：{0}  MD5 校验不通过 。文件实际MD5 ：{1}，文件列表中的MD5 :{2} ",
                   CorvaFramework::LogSafeText(file), digest, CorvaFramework::LogSafeText(listedMd5, 64));
    return false;
}

bool UpdateFileGuard::WriteFile(const std::string& path, std::span<const uint8_t> bytes, std::string& why)
{
    try
    {
        fs::create_directories(fs::path(path).parent_path());
        CorvaFramework::FileUtility::ReplaceFile(path, bytes);
        return true;
    }
    catch (const std::exception& e)
    {
        why = e.what();
        return false;
    }
}

bool UpdateFileGuard::Unpack(std::span<const uint8_t> zip, const std::string& target, std::string& why,
                             const std::string& finalTarget,
                             std::vector<UnpackedMemberRecord::Member>* members)
{
    std::string error;
    const auto entries = CorvaFramework::ZipArchive::Read(zip, error, CorvaFramework::GZipUtility::MaxBytes);
    if (!entries)
    {
        why = "damaged zip archive: " + error;
        return false;
    }
    for (const auto& entry : *entries)
    {
        std::string reason;
        if (!PathConfinement::Confine(target, entry.name, &reason) ||
            !TargetPath(finalTarget.empty() ? target : finalTarget, entry.name, &reason))
        {
            why = "entry \"" + entry.name.substr(0, 64) + "\" refused: " + reason;
            return false;
        }
    }
    const std::string result = CorvaFramework::GZipUtility::DeCompressionFileOrDirFromBytes(zip, target);
    if (result != " ")
    {
        why = result;
        return false;
    }
    if (members != nullptr)
    {
        *members = UnpackedMemberRecord::Members(target, *entries);
    }
    return true;
}

} // namespace CorvaGame
