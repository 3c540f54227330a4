// The unpack stage of the client resource update, on the download threads: a fetched file is checked
// against its row and written into place, a zip package unpacked (the staged packages through their
// staging folder), a table package transferred into the live configuration.

#include "update/flow/UpdateClientDownloader.h"

#include <utility>

#include "framework/log/CDebug.h"
#include "framework/utility/DirectoryUtility.h"
#include "framework/utility/PathUtility.h"
#include "update/flow/UnpackedMemberRecord.h"
#include "update/flow/UpdateDownloadText.h"
#include "update/flow/UpdateFileGuard.h"
#include "update/flow/UpdateManager.h"
#include "update/flow/UpdateTableTransfer.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using CorvaFramework::PathUtility;
using namespace UpdateDownloadText;

bool UpdateClientDownloader::TakeFile(const VerFile& row, const std::string& file,
                                      const std::vector<uint8_t>& data)
{
    // Bytes that came for another row cannot be checked against this one: refused, so the row counts
    // failed and is offered for a retry instead of being saved as current unchecked.
    if (row.Name != file)
    {
        CDebug::LogError("文件 ：{0} arrived for the row {1} and is not taken", file, row.Name);
        return false;
    }
    if (!UpdateFileGuard::CheckFetched(data, file, row.AndroidMd5, row.AndroidLen))
    {
        return false;
    }
    std::string why;
    if (Lower(PathUtility::GetExtension(file)) == ".zip")
    {
        return DeCompression(row, data, file, Persistent());
    }
    const auto target = UpdateFileGuard::TargetPath(Persistent(), Relative(CleanPath(row.Path)), &why);
    if (!target || !UpdateFileGuard::WriteFile(*target, data, why))
    {
        CDebug::LogError("文件 ：" + file + " is not put in place: " + why);
        return false;
    }
    return true;
}

bool UpdateClientDownloader::DeCompression(const VerFile& row, const std::vector<uint8_t>& data,
                                           const std::string& file, const std::string& saveDir)
{
    const std::string dir = saveDir.empty() ? Persistent() : saveDir;
    const std::string lowerName = Lower(PathUtility::GetFileName(file));
    std::string target = dir;
    std::string finalTarget;
    if (IsStagedPackage(lowerName))
    {
        finalTarget = PathUtility::Combine(dir, PathUtility::GetFileNameWithoutExtension(lowerName), true);
        target = PathUtility::FixedPathSeparators(dir, false) + UpdateManager::TempForder +
                 PathUtility::GetFileNameWithoutExtension(lowerName);
        // A fresh staging folder: files left by a run cut short are not taken for this package's.
        if (CorvaFramework::DirectoryUtility::IsExists(target))
        {
            CorvaFramework::DirectoryUtility::DeleteFolder(target, true);
        }
    }
    target = PathUtility::FixedPathSeparators(target, true);
    CDebug::Log("{0} 解压到 {1}", file, target);
    std::string why;
    std::set<std::string> owned;
    {
        std::lock_guard guard(m_Locker);
        owned = m_OwnedPaths;
    }
    // A staged package's files move on from where they were unpacked; the others stay, and are checked.
    const auto outcome = UnpackedMemberRecord::Install(data, target, finalTarget,
                                                       UnpackedMemberRecord::RowKey("client", row.Path),
                                                       row.AndroidMd5, finalTarget.empty(), owned, why);
    if (outcome == UnpackedMemberRecord::Outcome::Failed)
    {
        // Counted failed, not finished: a package that did not unpack is not current, so it is offered
        // for a retry and kept out of the saved list.
        CDebug::LogError("解压失败： " + why);
        return false;
    }
    // Taken: a refused package is never retried.
    if (outcome == UnpackedMemberRecord::Outcome::Refused)
    {
        return true;
    }
    if (lowerName == "config.zip")
    {
        m_Transfer.Start(weak_from_this(), target, dir, false, &UpdateClientDownloader::TranslationPersent,
                         &UpdateClientDownloader::EndWhenDone);
    }
    else if (lowerName == "script.zip")
    {
        QueueOnMain(
            [target](UpdateClientDownloader&)
            {
                UpdateManager& manager = UpdateManager::Instance();
                manager.CheckNeedReloadPreloadScript(target);
                manager.HasScriptUpdate = true;
            });
    }
    return true;
}

void UpdateClientDownloader::TranslationPersent(int32_t curCont, int32_t totalCount, int32_t,
                                                const std::string&)
{
    if (curCont < totalCount)
    {
        return;
    }
    m_Transfer.EndWait();
    QueueOnMain(
        [](UpdateClientDownloader& self)
        {
            {
                std::lock_guard guard(self.m_Locker);
                if (self.m_Progress.Remaining() >= 1 || self.m_Transfer.Waiting())
                {
                    return;
                }
            }
            CDebug::Log("TranslationPersent END");
            self.OnDownLoadEnd();
        });
}

} // namespace CorvaGame
