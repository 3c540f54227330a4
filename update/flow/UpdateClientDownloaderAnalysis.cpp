// The difference analysis of the client resource update: which rows of the server's file list differ from
// the local copies (the persistent list, the packaged files, the bundle and scene tables), which are
// fetched now, which are left for on-demand fetching, and which zip package delivers a row.

#include "update/flow/UpdateClientDownloader.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>

#include "framework/config/FrameworkConfig.h"
#include "framework/log/CDebug.h"
#include "framework/native/NativeRuntime.h"
#include "framework/serialization/StringSplitUtility.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/text/LogText.h"
#include "framework/utility/PathConfinement.h"
#include "framework/utility/PathUtility.h"
#include "platform/engine/Time.h"
#include "platform/runtime/NumberText.h"
#include "tables/launcher.h"
#include "tables/settings_framework.h"
#include "tables/settings_game.h"
#include "update/flow/UpdateDownloadText.h"
#include "update/flow/UpdateFileGuard.h"
#include "update/flow/UpdateHost.h"
#include "update/flow/UpdateManager.h"
#include "update/pools/VerFileListDataPool.h"
#include "update/pools/VerFileRefrenceDataPool.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using CorvaFramework::FrameworkConfig;
using CorvaFramework::PathUtility;
using namespace UpdateDownloadText;

namespace
{

// The base resources of a super-mini build: the only resources and scene pictures it fetches.
class BaseResources
{
public:
    // The ids are read once, when an analysis starts. A missing boot row counts as an ordinary
    // build, and m_Ids then stays empty.
    BaseResources()
    {
        const auto boot = BootConfigDataPool::Instance().GetBoot(-1, false);
        m_SuperMini = boot && boot->AppType == ApplicationType::SuperMini;
        if (m_SuperMini)
        {
            for (const auto& [id, row] : BaseResConfigDataPool::Instance().GetBaseResConfigDictionary())
            {
                m_Ids.push_back(id);
            }
        }
    }
    bool SuperMini() const { return m_SuperMini; }
    // The file name without its extension must be a number among the base ids: "1024.pkg" matches
    // id 1024, and a name that is not a number does not match. In an ordinary build the answer is
    // false for every row.
    bool Has(const VerFile& row) const
    {
        int32_t id = 0;
        return m_SuperMini &&
               Platform::Runtime::TryParse(PathUtility::GetFileNameWithoutExtension(row.Name), id) &&
               std::find(m_Ids.begin(), m_Ids.end(), id) != m_Ids.end();
    }

private:
    bool m_SuperMini = false;
    std::vector<int32_t> m_Ids;
};

} // namespace

// Reads the server's list, applies the mode in its header, loads the local records and then walks
// the rows. Each row is skipped as current, deferred through UpdateManager, refused or queued in
// m_UpdateList. m_UpdateData keeps the list itself, from which later steps remove what was not
// installed before it is saved.
void UpdateClientDownloader::AnalysisUpdate(const std::vector<uint8_t>& bytes)
{
    // The mutex is recursive, which the calls from here into other methods that lock it depend on.
    std::lock_guard guard(m_Locker);
    m_UpdateList.clear();
    m_UpdateFiles.clear();
    m_UpdateFailedList.clear();
    zipFileDictionary.Clear();
    UpdateManager& manager = UpdateManager::Instance();
    IUpdateHost& host = IUpdateHost::Current();
    const auto lines = Lines(bytes);
    // Reset before reading, so a list that fails to read leaves a null pointer rather than the
    // previous run's rows.
    m_UpdateData.reset();
    if (lines && !lines->empty())
    {
        try
        {
            m_UpdateData = VerFileListDataPool::Instance().Read(lines);
        }
        catch (const std::exception& e)
        {
            // A list that does not read is dropped whole: nothing is fetched or recorded from it.
            static CorvaFramework::ReceivedValueLine s_unread;
            s_unread.Error("the server file list does not read: {0}", CorvaFramework::LogSafeText(e.what()));
        }
    }
    if (m_UpdateData)
    {
        const std::string& header = lines->front();
        // The update host's text, escaped, at one line a second for this site.
        static CorvaFramework::ReceivedValueLine s_header;
        s_header.Error("header : {0}", CorvaFramework::LogSafeText(header));
        const auto pieces =
            CorvaFramework::StringSplitUtility::SplitArray(header, "#").value_or(std::vector<std::string>{});
        // The first piece is the version and the third the download mode: "1_2_3#x#2" sets
        // VersionString to "1_2_3" and turns on IgnoreResourceDownloadEx. An empty third piece
        // leaves both the flags and the stored mode as they were.
        if (pieces.size() >= 3)
        {
            manager.VersionString = pieces[0];
            if (!pieces[2].empty())
            {
                // The server's word is final here, so a mode this client does not know clears all
                // three flags.
                ApplyIgnoreType(pieces[2], true);
                host.SetLocalString(IgnoreTypeKey(), pieces[2]);
            }
        }
        else
        {
            FrameworkConfig::IgnoreResourceDownload = false;
            FrameworkConfig::IgnoreResourceDownloadEx = false;
            host.SetLocalString(IgnoreTypeKey(), "0");
        }
        const BaseResources base;
        const bool superMini = base.SuperMini();
        const auto isBase = [&base](const VerFile& row) { return base.Has(row); };
        // A saved list the unchanged-list check found unreadable is not read twice.
        const std::string saved = m_ListWasApplied && m_RebuildSavedList
                                      ? std::string(VerFileListDataPool::ERR)
                                      : VerFileListDataPool::Instance().ReadPersistentBinaryFile();
        // The reader returns an error text, and an empty string means that the saved list was
        // read.
        m_RebuildSavedList = !saved.empty();
        if (!saved.empty())
        {
            CDebug::Log("ReadPersistentBinaryFile error : " + saved);
            // Must come before GenFileDictionarys, which indexes the pool's rows and would
            // otherwise miss the rebuilt list.
            GenFileList();
        }
        GenFileDictionarys();
        // Needs the reference dictionary filled just above, since packages named there count as
        // listed too.
        ForgetUnlistedPackages();
        // Starts the capped count of damaged files; ReportLine prints without a cap while it is
        // negative.
        m_DamagedCount = 0;
        std::vector<VerFile> refused;
        // Computed over the whole list before any row is judged, because a package may come
        // earlier in the list than the plain row whose path it must leave alone.
        m_OwnedPaths = OwnedPaths(*m_UpdateData->Files, &refused);
        for (const VerFile& row : refused)
        {
            // Both rows would be fetched at every start, each overwriting the other: the first keeps it.
            CDebug::LogReceived(CorvaFramework::LogKind::Error,
                                "the listed path \"" + CorvaFramework::LogSafeText(row.Path, 96) +
                                    "\" is refused: an earlier row of the list claims it");
        }
        for (const VerFile& listed : *m_UpdateData->Files)
        {
            // The copy may get another path or turn into a package row. The listed row stays as it
            // is, so it can be found again by equality in `refused` and in the list.
            VerFile row = listed;
            // A row without a digest or path cannot be compared or fetched, and a refused double
            // must not enter the queue.
            if (row.AndroidMd5.empty() || row.AndroidMd5 == "0" || row.Path.empty() ||
                std::find(refused.begin(), refused.end(), listed) != refused.end())
            {
                continue;
            }
            if (row.Type == resourcePathType)
            {
                row.Path = ReplaceAll(row.Path, "/iOS/", "/Android/");
            }
            // A path that leaves the data folder or names the client's own state is never fetched.
            std::string why;
            if (!UpdateFileGuard::TargetPath(Persistent(), Relative(CleanPath(row.Path)), &why))
            {
                CDebug::LogError("the listed path \"" + row.Path.substr(0, 96) + "\" is refused: " + why);
                refused.push_back(listed);
                continue;
            }
            if (FrameworkConfig::IgnoreResourceDownloadEx &&
                (row.Type == resourcePathType || row.Type == scenePathType))
            {
                // Deferred before any comparison, so no digest is computed for these files even
                // when the local copy is current.
                if (!isBase(row))
                {
                    manager.AddUnUpdateResource(row.Name, row);
                    continue;
                }
            }
            // One row's trail: kept across rows it would grow with the list and every logged line with it.
            sb.clear();
            VerFile old;
            if (ConfirmNeedSame(row, old, true))
            {
                continue;
            }
            // A changed scene picture is fetched here if a package delivers it, and otherwise
            // deferred. When FindInZipConfig succeeds it has already turned the row into the
            // package's row, so the type checks below see a package.
            if (row.Type == scenePathType && FrameworkConfig::NeedCheckWhetherInZipConfig &&
                !FindInZipConfig(row))
            {
                manager.AddUnUpdateResource(row.Name, row);
                continue;
            }
            // This comes after the comparison, so only resources that really differ are deferred.
            if (row.Type == resourcePathType && FrameworkConfig::IgnoreResourceDownload)
            {
                manager.AddUnUpdateResource(row.Name, row);
                continue;
            }
            // A super-mini build drops such a row without deferring it: it is neither queued nor
            // added to the on-demand list.
            if (superMini && (row.Type == resourcePathType || row.Type == scenePathType) && !isBase(row))
            {
                continue;
            }
            // The counter starts at 300 and runs down across rows, which keeps a large update from
            // filling the log with trails.
            if (logCount-- >= 1)
            {
                CDebug::Log(sb);
            }
            // The result is ignored on purpose: a row that no package delivers stays unchanged and
            // is fetched as its own file. Rows already turned into a package are not looked up
            // again.
            if (FrameworkConfig::NeedCheckWhetherInZipConfig && row.Type != zipPathType)
            {
                FindInZipConfig(row);
            }
            // Files from the same package all carry its name by now. Two bundles delivered by
            // "a.zip" make one queue entry, while zipFileDictionary remembers both.
            const bool queued = std::any_of(m_UpdateList.begin(), m_UpdateList.end(),
                                            [&row](const VerFile& q) { return q.Name == row.Name; });
            if (!queued)
            {
                m_UpdateList.push_back(row);
            }
        }
        const int64_t lines = InstalledFileCheck::DamagedLines();
        // ReportLine counts past its cap, so the total is right: with a cap of 10 and 12 damaged
        // files, 10 are named and this line reports 12.
        if (m_DamagedCount > lines)
        {
            CDebug::LogError("{0} installed files are damaged and updated again ({1} named above)",
                             m_DamagedCount, lines);
        }
        m_DamagedCount = -1;
        // Refused rows are not recorded as current either.
        for (const VerFile& row : refused)
        {
            // Done after the walk, because erasing from the list while iterating over it would
            // invalidate the loop's iterators.
            std::erase(*m_UpdateData->Files, row);
        }
    }
    // Set even when the list did not read, in which case the queue is empty. If permission to
    // fetch was given before the analysis ended, the fetch starts from here.
    m_FileListDownloadEnd = true;
    if (m_CanStartClientDownload)
    {
        StartClientDownloadFiles();
    }
}

void UpdateClientDownloader::GenFileList()
{
    auto list = std::make_shared<VerFileList>();
    // A version such as "1.2.3" is written as "1_2_3".
    list->Version = ReplaceAll(BootConfigDataPool::Instance().GetClientVersion(), ".", "_");
    // The local time: the stamp the packaging side writes is local too.
    list->CheckTime = std::to_string(Platform::Engine::Time::LocalNowTicks());
    for (const auto& [key, script] : LuaFileDataPool::Instance().Data())
    {
        VerFile row;
        row.Name = script->HashName + ".png";
        // The script table has one digest per script, so both platforms' fields get it.
        row.AndroidMd5 = row.IOSMd5 = script->MD5;
        row.Path = script->luafile;
        row.Type = 19;
        list->Files->push_back(std::move(row));
    }
    // Set before saving, since the save writes the pool's data. If the save fails, the rebuilt
    // rows still serve this analysis from memory.
    VerFileListDataPool::Instance().Data = list;
    try
    {
        VerFileListDataPool::Instance().SavePersistentBinaryFile();
    }
    catch (const std::exception& e)
    {
        CDebug::LogException(e);
    }
}

// Indexes the local records by file name for the row checks. The four maps are emptied first, so
// nothing from an earlier analysis can vouch for a file.
void UpdateClientDownloader::GenFileDictionarys()
{
    tempFileDictionary.clear();
    tempBundleInfoDictionary.clear();
    tempScenesInfoDictionary.clear();
    tempVerFileRefrenceDictionary.clear();
    const auto& data = VerFileListDataPool::Instance().Data;
    // Below this version day the saved list is not indexed. FindInFilelist then finds nothing, and
    // the other sources decide.
    if (data && data->Files && BootConfigDataPool::Instance().GetVersionDay(true) >= 218)
    {
        for (const VerFile& row : *data->Files)
        {
            // If a name occurs twice, the later row replaces the earlier one.
            tempFileDictionary[row.Name] = row;
        }
    }
    for (const auto& [key, bundle] : BundleInfoDataPool::Instance().Data())
    {
        VerFile row;
        // Gives the bundle the name that the server's list uses: key 1024 becomes "1024.pkg".
        row.Name = std::to_string(bundle->Key) + bundlePostfix;
        row.AndroidMd5 = bundle->MD5;
        row.AndroidLen = bundle->BytesLength;
        row.IOSMd5 = bundle->IosMD5;
        row.IOSLen = bundle->IosBytesLength;
        row.Type = resourcePathType;
        tempBundleInfoDictionary[row.Name] = row;
    }
    for (const auto& [key, scene] : SceneTerrainPicConfigDataPool::Instance().Data())
    {
        for (const auto& pic : scene->TerrainPicData)
        {
            VerFile row;
            // A picture slot in the table may be null and is passed over.
            if (!pic)
            {
                continue;
            }
            row.Name = pic->ResKey + ".jpg";
            row.Type = scenePathType;
            tempScenesInfoDictionary[row.Name] = row;
        }
    }
    for (const auto& [key, scene] : SceneShelterPicConfigDataPool::Instance().Data())
    {
        for (const auto& pic : scene->TerrainPicData)
        {
            VerFile row;
            if (!pic)
            {
                continue;
            }
            // These pictures share the map with the terrain pictures above. The extension keeps
            // them apart when both tables use the same ResKey.
            row.Name = pic->ResKey + ".png";
            row.Type = scenePathType;
            tempScenesInfoDictionary[row.Name] = row;
        }
    }
    CDebug::Log(std::string("FrameworkConfig.NeedCheckWhetherInZipConfig:") +
                (FrameworkConfig::NeedCheckWhetherInZipConfig ? "True" : "False"));
    if (FrameworkConfig::NeedCheckWhetherInZipConfig)
    {
        const auto& refs = VerFileRefrenceDataPool::Instance().Data;
        // A missing reference list is no error. FindInZipConfig then fails for every row, so
        // changed scene pictures are deferred and other files are fetched singly.
        if (!refs || refs->empty())
        {
            CDebug::Log("verFileRefrenceData is null");
        }
        else
        {
            for (const auto& ref : *refs)
            {
                if (ref)
                {
                    tempVerFileRefrenceDictionary[ref->FileName] = *ref;
                }
            }
            CDebug::Log("压缩文件列表中的文件数量为：" + std::to_string(refs->size()));
        }
    }
}

// The entry for callers outside the analysis. It takes the lock, because the dictionaries and the
// trail in sb are shared with a running analysis.
bool UpdateClientDownloader::ConfirmNeedSame(const VerFile& row, bool deleteOutside)
{
    std::lock_guard guard(m_Locker);
    VerFile old;
    return ConfirmNeedSame(row, old, deleteOutside);
}

// Answers whether the local side already has what the row lists. The sources are asked in order:
// the saved list backed by a check of the installed copy, the bundle or scene table, the packaged
// file, and last the bytes of the installed copy. The first that agrees ends the search; false
// means that the file has to be updated.
bool UpdateClientDownloader::ConfirmNeedSame(const VerFile& row, VerFile& old, bool deleteOutside)
{
    const std::string newMd5 = Lower(row.AndroidMd5);
    // A forced row does not trust the saved list or the tables. A packaged file or an installed
    // file with the listed digest is accepted, and anything else means a new fetch.
    if (row.ForceUpdate)
    {
        sb.clear();
        if (FindInPackageFile(row))
        {
            return true;
        }
        const auto file = UpdateFileGuard::TargetPath(Persistent(), Relative(CleanPath(row.Path)));
        std::error_code error;
        // The error_code overload does not throw, so a missing or inaccessible file simply counts
        // as not current.
        if (!file || !std::filesystem::is_regular_file(*file, error))
        {
            return false;
        }
        const std::string md5 = Lower(CorvaFramework::NativeRuntime::GetMD5(*file));
        sb += " ; filePath :" + *file + " ; oldMd5 : " + md5 + " ; newMd5 : " + newMd5;
        // An empty digest means that the file could not be hashed, which must not pass as a match.
        const bool same = !md5.empty() && md5 == newMd5;
        // After a newer list a different digest is just an outdated file. It is reported as damage
        // when this same list had already been applied.
        if (!same && m_ListWasApplied)
        {
            ReportDamaged(Relative(CleanPath(row.Path)),
                          "digest " + md5 + " instead of the listed " + newMd5.substr(0, 64));
        }
        return same;
    }
    // The saved list vouches only for what it recorded: a copy damaged since then is not current.
    std::optional<InstalledFileCheck::Result> copy;
    if (FindInFilelist(row, old))
    {
        copy = InstalledCopy(row);
        // Only a damaged copy overrules the saved list here. A package is not kept after
        // unpacking, so a missing file cannot count against its row; the files it unpacked are
        // checked instead.
        if (copy->state == InstalledFileCheck::State::Damaged)
        {
            sb += " ; damaged : " + copy->why;
            ReportDamaged(Relative(CleanPath(row.Path)), copy->why);
        }
        else if (const auto member = DamagedMember(row))
        {
            sb += " ; damaged : " + member->why;
            ReportLine(UnpackedMemberRecord::DamageLine(*member));
        }
        else
        {
            return true;
        }
    }
    const auto& dictionary = row.Type == scenePathType ? tempScenesInfoDictionary : tempBundleInfoDictionary;
    if (row.Type == resourcePathType || row.Type == scenePathType)
    {
        const auto found = dictionary.find(row.Name);
        // The digest in the client's own table matches, so the copy that came with the client is
        // current.
        if (found != dictionary.end() && !found->second.Name.empty() &&
            newMd5 == Lower(found->second.AndroidMd5))
        {
            old = found->second;
            if (deleteOutside)
            {
                // A copy in the data folders with other bytes is removed, so that it does not
                // remain beside the current one. The leading slash is added when the listed path
                // has none.
                DeleteOutsideFile(row.Path.starts_with("/") ? row.Path : "/" + row.Path, newMd5);
            }
            return true;
        }
    }
    if (FindInPackageFile(row))
    {
        return true;
    }
    // A copy whose bytes are what the row lists is current even when the saved list lost its record.
    if (!copy)
    {
        // Runs if the saved list did not match the row. A result from the branch above is kept, so
        // a damaged copy is not checked and reported twice.
        copy = InstalledCopy(row);
        // Against a list that was applied in full, a differing copy was damaged, not left outdated.
        if (copy->state == InstalledFileCheck::State::Damaged && m_ListWasApplied)
        {
            ReportDamaged(Relative(CleanPath(row.Path)), copy->why);
        }
    }
    // With no record left to vouch for the file, its own bytes must match; a missing copy leads to
    // a fetch.
    return copy->state == InstalledFileCheck::State::Sound;
}

// Checks the file below the data folder against the listed digest and length. A path that the
// guard refuses gives a default result without touching the disk.
InstalledFileCheck::Result UpdateClientDownloader::InstalledCopy(const VerFile& row) const
{
    const auto path = UpdateFileGuard::TargetPath(Persistent(), Relative(CleanPath(row.Path)));
    if (!path)
    {
        return {};
    }
    return InstalledFileCheck::Check(*path, row.AndroidMd5, row.AndroidLen);
}

// A package itself is gone after unpacking, so its state is read from the record of the files it
// unpacked. The record is found by the row's path, which must therefore have the form it had when
// the package was installed.
std::optional<UnpackedMemberRecord::Damage> UpdateClientDownloader::DamagedMember(const VerFile& row)
{
    // Only a package unpacked into the data folder itself keeps its files where it unpacked them.
    const std::string lowerName = Lower(PathUtility::GetFileName(row.Name));
    if (Lower(PathUtility::GetExtension(row.Name)) != ".zip" || IsStagedPackage(lowerName))
    {
        return std::nullopt;
    }
    return UnpackedMemberRecord::FirstDamaged(UnpackedMemberRecord::RowKey("client", row.Path),
                                              row.AndroidMd5);
}

void UpdateClientDownloader::ForgetUnlistedPackages()
{
    // An empty list says nothing about what the server still publishes.
    if (!m_UpdateData || m_UpdateData->Files->empty())
    {
        return;
    }
    std::map<std::string, std::string> listed;
    for (const VerFile& row : *m_UpdateData->Files)
    {
        if (Lower(PathUtility::GetExtension(row.Name)) == ".zip")
        {
            // Uses the same platform replacement as the analysis; a different spelling would make
            // a listed package look unlisted and lose its record.
            const std::string path =
                row.Type == resourcePathType ? ReplaceAll(row.Path, "/iOS/", "/Android/") : row.Path;
            listed.emplace(UnpackedMemberRecord::RowKey("client", path), row.AndroidMd5);
        }
    }
    // The packages that deliver files of the reference list are listed there, without a digest.
    for (const auto& [file, ref] : tempVerFileRefrenceDictionary)
    {
        if (!ref.AndroidZipName.empty() && ref.AndroidZipName != "0")
        {
            // emplace keeps an existing entry, so a package that the file list names with its
            // digest is not overwritten by this empty one.
            listed.emplace(UnpackedMemberRecord::RowKey("client", ref.AndroidZipName), std::string());
        }
    }
    UnpackedMemberRecord::Forget("client", listed);
}

// Gives plain rows one normal form, so that two spellings of the same file compare equal. A path
// that cannot be made relative gives none, and such a row owns nothing.
std::optional<std::string> UpdateClientDownloader::PlainPath(const VerFile& row)
{
    if (Lower(PathUtility::GetExtension(row.Name)) == ".zip")
    {
        return std::nullopt;
    }
    const std::string path =
        row.Type == resourcePathType ? ReplaceAll(row.Path, "/iOS/", "/Android/") : row.Path;
    return CorvaFramework::PathConfinement::RelativeName(Relative(CleanPath(path)));
}

std::set<std::string> UpdateClientDownloader::OwnedPaths(const std::vector<VerFile>& rows,
                                                         std::vector<VerFile>* doubles)
{
    // Path -> the owner's digest: a row repeated with the same bytes claims nothing new.
    std::map<std::string, std::string> owners;
    std::set<std::string> owned;
    for (const VerFile& row : rows)
    {
        // Rows without a digest are skipped by the analysis, so they must not claim a path against
        // a row that is really installed.
        const auto path = row.AndroidMd5.empty() || row.AndroidMd5 == "0" ? std::nullopt : PlainPath(row);
        if (!path)
        {
            continue;
        }
        // try_emplace leaves the first owner's digest in place. For three rows on one path with
        // digests 11, 11 and 22, the second is accepted as a repeat and the third goes into
        // `doubles`.
        const auto [owner, first] = owners.try_emplace(*path, Lower(row.AndroidMd5));
        owned.insert(*path);
        // `doubles` may be null when just the paths are wanted, and a row listed several times is
        // added to it once.
        if (!first && owner->second != Lower(row.AndroidMd5) && doubles != nullptr &&
            std::find(doubles->begin(), doubles->end(), row) == doubles->end())
        {
            doubles->push_back(row);
        }
    }
    return owned;
}

void UpdateClientDownloader::ReportDamaged(const std::string& path, const std::string& why)
{
    ReportLine(InstalledFileCheck::DamagedLine(path, why));
}

void UpdateClientDownloader::ReportLine(const std::string& line)
{
    // Outside an analysis (an on-demand check) every damaged copy has its line.
    if (m_DamagedCount >= 0 && ++m_DamagedCount > InstalledFileCheck::DamagedLines())
    {
        return;
    }
    // Capped per check above; no stack, since the listed digest decides what is damaged.
    CDebug::LogReceived(CorvaFramework::LogKind::Error, line);
}

// A check that fetches nothing: it walks the rows and returns the first reason to run the analysis
// although the list itself is unchanged.
std::optional<std::string> UpdateClientDownloader::InstallDiffersFromList(const std::vector<uint8_t>& bytes)
{
    const auto lines = Lines(bytes);
    std::shared_ptr<VerFileList> list;
    try
    {
        list = lines && !lines->empty() ? VerFileListDataPool::Instance().Read(lines) : nullptr;
    }
    catch (const std::exception&)
    {
        // It was taken when it was applied; a list that no longer reads has nothing to compare with.
        return std::nullopt;
    }
    if (!list)
    {
        return std::nullopt;
    }
    // Only whether it reads: the rows in memory stay as they were.
    VerFileListDataPool& pool = VerFileListDataPool::Instance();
    // Reading the saved list replaces the pool's data, so the current rows are held here and put
    // back whatever the result.
    const auto held = pool.Data;
    const bool readable = pool.ReadPersistentBinaryFile().empty();
    pool.Data = held;
    if (!readable)
    {
        // Lets AnalysisUpdate go straight to rebuilding the saved list instead of reading it a
        // second time.
        m_RebuildSavedList = true;
        return std::string("the saved file list is missing or does not read");
    }
    const BaseResources base;
    UpdateManager& manager = UpdateManager::Instance();
    // A row refused for a path an earlier row claims was never installed.
    std::vector<VerFile> doubles;
    // The returned set is not needed; the call is made for `doubles`.
    OwnedPaths(*list->Files, &doubles);
    // The rows the analysis would compare; zip packages are not kept, deferred files not yet fetched.
    for (const VerFile& listed : *list->Files)
    {
        VerFile row = listed;
        // Deferred files are expected to be absent or old until something asks for them, so they
        // say nothing about the install.
        if (row.AndroidMd5.empty() || row.AndroidMd5 == "0" || row.Path.empty() ||
            manager.UnUpdateResource().ContainsKey(row.Name) ||
            std::find(doubles.begin(), doubles.end(), listed) != doubles.end())
        {
            continue;
        }
        // The path as the analysis gives it, which is the one a package is recorded under.
        if (row.Type == resourcePathType)
        {
            row.Path = ReplaceAll(row.Path, "/iOS/", "/Android/");
        }
        // Packages are recognised by type or by extension, because a package row need not carry
        // the package type.
        if (row.Type == zipPathType || Lower(PathUtility::GetExtension(row.Path)) == ".zip")
        {
            // A package is not kept, but the files it unpacked are.
            if (const auto damage = DamagedMember(row))
            {
                return std::string(damage->unrecorded ? "a package has no record of its unpacked files"
                                                      : "an installed file is damaged");
            }
            continue;
        }
        const bool resource = row.Type == resourcePathType || row.Type == scenePathType;
        // In these modes the analysis does not fetch resources outside the base set. Reporting one
        // as damaged would ask for an analysis that cannot mend it.
        if (resource && (FrameworkConfig::IgnoreResourceDownloadEx || base.SuperMini()) && !base.Has(row))
        {
            continue;
        }
        // A missing copy does not count here, and the first damaged one is enough to end the walk.
        if (InstalledCopy(row).state == InstalledFileCheck::State::Damaged)
        {
            return std::string("an installed file is damaged");
        }
    }
    return std::nullopt;
}

// True when the saved list holds this name with the same digest, compared in lower case. When the
// digests differ, `old` still receives the saved row although the result is false.
bool UpdateClientDownloader::FindInFilelist(const VerFile& row, VerFile& old)
{
    sb += " ; FindInFilelist : " + row.Name;
    old = VerFile{};
    const auto found = tempFileDictionary.find(row.Name);
    if (found == tempFileDictionary.end())
    {
        return false;
    }
    old = found->second;
    sb += " ; FindInFilelist 本地文件中有 : " + row.Name;
    if (old.Name != row.Name)
    {
        return false;
    }
    sb += " ;FindInFilelist 本地文件中有名字相同  : " + row.Name + " ;NewMD5 " + Lower(row.AndroidMd5) +
          " ;oldMD5 " + Lower(old.AndroidMd5);
    return Lower(row.AndroidMd5) == Lower(old.AndroidMd5);
}

// Looks for the file among those shipped with the client and compares its digest. A match also
// clears differing copies out of the data folders.
bool UpdateClientDownloader::FindInPackageFile(const VerFile& row)
{
    sb += " ; FindInPackageFile : " + row.Name;
    const std::string streaming = FrameworkConfig::streamingAssetsPath();
    const std::string relative = Relative(CleanPath(row.Path));
    // The listed path must stay relative before it is joined to the packaged folder, so that it
    // cannot point outside it.
    if (streaming.empty() || !CorvaFramework::PathConfinement::RelativeName(relative))
    {
        return false;
    }
    const std::string file = PathUtility::Combine(streaming, relative, false);
    if (!CorvaFramework::NativeRuntime::Exists(file))
    {
        return false;
    }
    IUpdateHost& host = IUpdateHost::Current();
    std::string md5 = host.GetLocalString(PackageDigestKey(file));
    // The digest is computed when the local archive has none for this path, which saves hashing
    // the packaged files at every start. An empty result is not stored, so a failed read is tried
    // again next time.
    if (md5.empty())
    {
        md5 = CorvaFramework::NativeRuntime::GetMD5(file);
        if (!md5.empty())
        {
            host.SetLocalString(PackageDigestKey(file), md5);
        }
    }
    sb += " ; 包内文件存在：" + row.Name + " ，MD5为 : " + md5;
    if (md5.empty() || Lower(row.AndroidMd5) != Lower(md5))
    {
        return false;
    }
    DeleteOutsideFile(row.Path.starts_with("/") ? row.Path : "/" + row.Path, Lower(row.AndroidMd5));
    return true;
}

// Looks in two places: for area 7 first under "extra/7" in the data folder, then in the data
// folder itself. A copy with the wanted digest stays.
void UpdateClientDownloader::DeleteOutsideFile(const std::string& fileName, const std::string& newMd5)
{
    // Only copies inside the data folders: a listed name never reaches a file elsewhere.
    const std::string relative = Relative(CleanPath(fileName));
    const std::string extra =
        PathUtility::Combine(PathUtility::Combine(Persistent(), "extra", true),
                             std::to_string(BootConfigDataPool::Instance().GetAreaID()), false);
    for (const std::string& root : {extra, Persistent()})
    {
        const auto path = UpdateFileGuard::TargetPath(root, relative);
        std::error_code error;
        // A refused path, a missing file or a directory is passed over, and the other root is
        // still looked at.
        if (!path || !std::filesystem::is_regular_file(*path, error))
        {
            continue;
        }
        const std::string md5 = Lower(CorvaFramework::NativeRuntime::GetMD5(*path));
        if (!md5.empty() && md5 == Lower(newMd5))
        {
            continue;
        }
        CorvaFramework::NativeRuntime::DeleteFile(*path);
    }
}

// Replaces the row in place with the package that delivers it and notes the file under that
// package. On false the row is unchanged, which the analysis relies on when it then fetches the
// file singly.
bool UpdateClientDownloader::FindInZipConfig(VerFile& row)
{
    const auto found = tempVerFileRefrenceDictionary.find(row.Name);
    if (found == tempVerFileRefrenceDictionary.end() || found->second.AndroidZipName.empty() ||
        found->second.AndroidZipName == "0")
    {
        return false;
    }
    const VerFileRefrence& ref = found->second;
    std::vector<VerFile>* members = zipFileDictionary.Find(ref.AndroidZipName);
    if (members == nullptr)
    {
        // The entry is created empty and looked up again to get a pointer to the stored vector.
        zipFileDictionary.Set(ref.AndroidZipName, {});
        members = zipFileDictionary.Find(ref.AndroidZipName);
    }
    if (std::find(members->begin(), members->end(), row) == members->end())
    {
        // The file must be noted before its fields are overwritten below. The retry steps use
        // these members to take the delivered files out of the saved list or put them back.
        members->push_back(row);
    }
    // The name becomes the key of zipFileDictionary, which is how a failed package leads back to
    // its files.
    row.Name = row.Path = ref.AndroidZipName;
    // From here on the digest and length describe the package, since that is what gets downloaded
    // and checked.
    row.AndroidMd5 = ref.AndroidMd5;
    row.AndroidLen = ref.AndroidZipLength;
    row.Type = zipPathType;
    row.ForceUpdate = false;
    return true;
}

} // namespace CorvaGame
