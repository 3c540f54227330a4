// The conversion of table sources into the persistent folder: each recognised source (".xml", the
// encrypted ".mce", the compressed ".mcs") is read into the pool whose Path it matches and the pool is
// stored as its encrypted binary file; the source's digest goes into the local archive so that an
// unchanged source whose binary file exists is only deleted next time.

#include "framework/config/ConfigFileManager.h"

#include <algorithm>
#include <any>
#include <cctype>
#include <chrono>
#include <exception>
#include <filesystem>
#include <thread>
#include <unordered_map>

#include "framework/base/ClassStatic.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/config/ConfigFileDigest.h"
#include "framework/config/ConfigText.h"
#include "framework/config/ContentFileLookup.h"
#include "framework/crypto/ConfigDefine.h"
#include "framework/fileio/FileIOUtilityNative.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/serialization/ObjectBytesFile.h"
#include "framework/text/TextCase.h"
#include "framework/utility/DirectoryUtility.h"
#include "framework/utility/PathUtility.h"
#include "platform/runtime/Format.h"

namespace CorvaFramework
{

namespace
{

using Clock = std::chrono::steady_clock;

// The archive of a run without an archive manager.
class MemoryArchive final : public IConfigArchive
{
public:
    std::string GetString(const std::string& key) override
    {
        const auto found = m_Entries.find(key);
        return found == m_Entries.end() ? std::string() : found->second;
    }
    void SetString(const std::string& key, const std::string& value) override
    {
        if (!key.empty())
        {
            m_Entries[key] = value;
        }
    }

private:
    std::unordered_map<std::string, std::string> m_Entries;
};

struct ArchiveSlot
{
    std::shared_ptr<IConfigArchive> archive;
};

ArchiveSlot& Archive()
{
    return ClassStatic<ArchiveSlot>();
}

// Both accessors hold ArchiveLock across the slot check and the entry access, so SetLocalArchive
// on another thread cannot swap the archive in between. With no archive set, the first access
// creates the in-memory one; its entries are not carried over when another archive is installed
// later.
std::string ArchiveGet(const std::string& key)
{
    std::lock_guard guard(ConfigFileManager::ArchiveLock());
    ArchiveSlot& slot = Archive();
    if (!slot.archive)
    {
        slot.archive = std::make_shared<MemoryArchive>();
    }
    return slot.archive->GetString(key);
}

void ArchiveSet(const std::string& key, const std::string& value)
{
    std::lock_guard guard(ConfigFileManager::ArchiveLock());
    ArchiveSlot& slot = Archive();
    if (!slot.archive)
    {
        slot.archive = std::make_shared<MemoryArchive>();
    }
    slot.archive->SetString(key, value);
}

int64_t MillisecondsPart(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count() % 1000;
}

void DeleteSource(const std::string& file)
{
    std::filesystem::remove(file);
}

enum class SourceKind
{
    Xml,
    Encrypted,
    Text,
};

// The source read into the pool: the error text, empty on success. A failure without a text (nothing
// read: the file went, or the text form could not be unpacked) answers `failed`.
std::string SourceError(const LoadResult& result, const std::string& failed)
{
    return result.Succeeded() ? std::string() : result.Text().value_or(failed);
}

// The answer is an error text, with the empty string meaning success. The encrypted kind leaves
// the switch and is read whole, deciphered and parsed from memory, while the other kinds hand the
// real path to the pool. After a failure the pool may hold part of the rows, which TransOneFile
// clears up.
std::string ReadTableSource(IDataPool& pool, const std::string& file, SourceKind kind)
{
    const std::string failed = Platform::Runtime::Format("{0} read failed", file);
    if (!std::filesystem::is_regular_file(file))
    {
        return failed;
    }
    switch (kind)
    {
    case SourceKind::Xml:
        return SourceError(pool.FromFile(file, false), failed);
    case SourceKind::Text:
        return SourceError(pool.FromStringFileRealPath(file, false), failed);
    case SourceKind::Encrypted:
        break;
    }
    const std::optional<std::vector<uint8_t>> bytes = ObjectBytes::ReadWholeFile(file);
    const std::optional<std::vector<uint8_t>> plain =
        bytes ? FileIOUtilityNative::Current()->AESDecryptData(*bytes, ConfigDefine::CFGFILE_KEY(),
                                                               ConfigDefine::CFGFILE_IV())
              : std::nullopt;
    if (!plain)
    {
        // The line that names the file and the cipher settings, then the pass's own error text.
        static ReceivedValueLine s_undeciphered;
        s_undeciphered.Error("{0}", ConfigDefine::DecipherFailure(pool.ClassName(), file));
        return "data decrypt failed!";
    }
    return SourceError(pool.FromXmlBytes(*plain, false), failed);
}

} // namespace

void ConfigFileManager::SetLocalArchive(std::shared_ptr<IConfigArchive> archive)
{
    std::lock_guard guard(ArchiveLock());
    Archive().archive = std::move(archive);
}

// Recursive because ArchiveGet and ArchiveSet call into the archive with the lock held: an
// implementation that takes the same lock again on that thread would deadlock on a plain mutex.
std::recursive_mutex& ConfigFileManager::ArchiveLock()
{
    static std::recursive_mutex lock;
    return lock;
}

// TransOneFile builds its lookup key in the same manner from a file path, so a change here has to
// be made there too. For example "../../Item/Hero.xml" becomes "item/hero.xml".
std::string ConfigFileManager::TableKey(const std::string& path)
{
    return TextCase::ToLower(ConfigText::ReplaceAll(path, "../../", ""));
}

void ConfigFileManager::ClassificationDataPool(std::map<std::string, IDataPool*>& _temppool,
                                               const std::vector<IDataPool*>& _pools)
{
    for (IDataPool* pool : _pools)
    {
        if (pool != nullptr)
        {
            _temppool[TableKey(pool->Path())] = pool;
        }
    }
}

std::vector<std::string> ConfigFileManager::ListSources(const std::string& dir)
{
    std::vector<std::string> files;
    // The order matters when one table has sources in more than one form: Hero.xml and Hero.mce
    // lead to the same pool and the same digest key, so if both can be read, the later .mce file
    // replaces the rows and the binary file made from the .xml file.
    for (const char* pattern : {"*.xml", "*.mce", "*.mcs"})
    {
        const std::vector<std::string> found =
            DirectoryUtility::GetFiles(dir, pattern, SearchOption::AllDirectories);
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

std::string ConfigFileManager::ProgressName(const std::vector<std::string>& files, size_t i)
{
    return PathUtility::GetFileName(files[i + 1 < files.size() ? i + 1 : i]);
}

// Works in a fixed order: derive the table key, compare the digest, read, store, record the
// digest, delete the source. The pool's rows are replaced on the way, so no other thread may use
// the pool meanwhile.
void ConfigFileManager::TransOneFile(const std::string& file, const TransFile& pass,
                                     const std::map<std::string, IDataPool*>& pools)
{
    std::string path = PathUtility::FixedPathSeparators(file, false);
    const std::string extension = PathUtility::GetExtension(path);
    SourceKind kind = SourceKind::Xml;
    if (extension == ConfigDefine::CFGFILE_E_EXT)
    {
        kind = SourceKind::Encrypted;
        path = ConfigText::ReplaceAll(path, ConfigDefine::CFGFILE_E_EXT, ".xml");
    }
    else if (extension == ConfigDefine::CFGFILE_J_EXT)
    {
        kind = SourceKind::Text;
        path = ConfigText::ReplaceAll(path, ConfigDefine::CFGFILE_J_EXT, ".xml");
    }
    // With saveDir "/data/cfg/", the file "/data/cfg/Item/Hero.mce" has become
    // "/data/cfg/Item/Hero.xml" by now and gives the key "item/hero.xml". The folder is cut off
    // before lower-casing, so saveDir has to match the file's path in case and separators;
    // otherwise the key keeps the folder and misses the pool.
    const std::string key = TextCase::ToLower(ConfigText::ReplaceAll(path, pass.saveDir, ""));
    const std::string name = PathUtility::GetFileNameWithoutExtension(file);
    // A shared pass over Hero.xml uses "configtranshandle_-1_Hero"; with extra set the area id
    // replaces -1, so the digests of different areas stay apart.
    const std::string archiveKey = Platform::Runtime::Format("{0}_{1}_{2}", EnvKey, pass.areaId, name);
    const auto found = pools.find(key);
    IDataPool* pool = found == pools.end() ? nullptr : found->second;

    try
    {
        // Unchanged since its last conversion, and its binary file is in place: nothing to read.
        const std::string stored = ArchiveGet(archiveKey);
        if (!stored.empty())
        {
            const std::string digest = ConfigFileDigest::Of(file);
            if (!digest.empty() && digest == stored)
            {
                const std::string target = pool == nullptr
                                               ? std::string()
                                               : (pass.extra ? pool->GetToPersistentBinaryExtraFilePath()
                                                             : pool->GetToPersistentBinaryFilePath());
                if (!target.empty() && FileIOUtilityNative::Current()->Exists(target))
                {
                    CDebug::Log("{0}  MD5相同, 不需处理", name);
                    DeleteSource(file);
                    return;
                }
                CDebug::Log("{0}  MD5相同, 但是文件没有, 需处理. {1}", name, target);
            }
        }
        // No table claims this source: it stays on disk and no digest is recorded, so a later pass
        // that has the pool can convert it.
        if (pool == nullptr)
        {
            return;
        }

        const Clock::time_point t0 = Clock::now();
        const bool held = pool->Count() > 0;
        const std::string error = ReadTableSource(*pool, file, kind);
        const Clock::time_point t1 = Clock::now();
        if (pass.timingLines)
        {
            CDebug::Log("{0} read {1}", file, MillisecondsPart(t0, t1));
        }
        if (error.empty())
        {
            // A text source becomes a binary file only when writeTextForm is set. Otherwise it
            // still fills the pool and has its digest recorded, but the file stays, since no
            // binary file was written to replace it.
            const bool stored = kind != SourceKind::Text || pass.writeTextForm;
            if (stored)
            {
                pass.extra ? pool->ToPersistentBinaryExtraFile() : pool->ToPersistentBinaryFile();
            }
            // The digest is computed from the source, so this has to come before the deletion; it
            // follows the store so that an exception while writing leaves no new digest behind. If
            // the deletion then throws, the next pass finds an equal digest and the binary file in
            // place, and only has to delete.
            ArchiveSet(archiveKey, ConfigFileDigest::Of(file));
            if (stored)
            {
                DeleteSource(file);
            }
        }
        else
        {
            // A failed read left a table that held rows as it was; one that held none is left empty.
            if (!held)
            {
                pool->Clear();
            }
            CDebug::LogError(error);
        }
        if (pass.timingLines)
        {
            CDebug::Log("{0} write {1}", file, MillisecondsPart(t1, Clock::now()));
        }
    }
    catch (const std::exception& e)
    {
        // A broken file costs just its own conversion: the driver's loop goes on and counts this
        // file as done.
        CDebug::LogError("{0}  = {1}", key, e.what());
    }
}

namespace
{

// One pass over the sources of a folder: the table map, the per-file settings and the running percent.
class TransRun
{
public:
    // The source list is fixed here, so files that appear during the pass wait for the next one.
    // The settings are copied out of data because the frame routine passes a temporary; the pools
    // are held by pointer and must outlive the pass.
    TransRun(const ConfigFileManager::TempTransData& data, int64_t areaId, bool frameDriver)
        : m_Files(ConfigFileManager::ListSources(data.dir)), m_Handler(data.translationPersent)
    {
        for (const std::vector<IDataPool*>& list : data.morePools)
        {
            ConfigFileManager::ClassificationDataPool(m_Pools, list);
        }
        m_Pass.saveDir = data.saveDir.ends_with("/") ? data.saveDir : data.saveDir + "/";
        m_Pass.extra = data.extra;
        m_Pass.areaId = areaId;
        // The drivers differ in these flags: the frame routine also stores ".mcs" tables as binary
        // files and logs no timings, while RunPass does the reverse.
        m_Pass.writeTextForm = frameDriver;
        m_Pass.timingLines = !frameDriver;
        // A running single-precision sum: 85 files end just below 100.
        m_Step = (1.0f / static_cast<float>(std::max<size_t>(m_Files.size(), 1))) * 100.0f;
    }

    size_t Count() const { return m_Files.size(); }
    // Nothing to convert: the one call that says so.
    void ReportEmpty() const { Report(1, 1, 100, ""); }
    void Convert(size_t i)
    {
        ConfigFileManager::TransOneFile(m_Files[i], m_Pass, m_Pools);
        if (m_Handler)
        {
            // Failed files move the percentage too. The report cuts it to a whole number: with 3
            // files the first steps show 33 and 66.
            m_Percent += m_Step;
            Report(static_cast<int32_t>(i + 1), Total(), static_cast<int32_t>(m_Percent),
                   ConfigFileManager::ProgressName(m_Files, i));
        }
    }
    // Needed because the running sum can stop just short of 100. It is a further call with done
    // equal to total, told apart from the last file's report by its empty name.
    void ReportEnd() const { Report(Total(), Total(), 100, ""); }

private:
    int32_t Total() const { return static_cast<int32_t>(m_Files.size()); }
    void Report(int32_t done, int32_t total, int32_t percent, const std::string& name) const
    {
        if (m_Handler)
        {
            m_Handler(done, total, percent, name);
        }
    }

    std::vector<std::string> m_Files;
    TranslationProgress m_Handler;
    std::map<std::string, IDataPool*> m_Pools;
    ConfigFileManager::TransFile m_Pass;
    float m_Step = 0.0f;
    float m_Percent = 0.0f;
};

} // namespace

// Uses nothing of the manager object, so it can run on a worker. The last Convert already reports
// done equal to total, but its percentage can be 99, as with 85 files, so completion has to be
// read from the counts.
void ConfigFileManager::RunPass(const TempTransData& data, int64_t areaId)
{
    TransRun run(data, areaId, false);
    if (run.Count() == 0)
    {
        run.ReportEmpty();
        return;
    }
    for (size_t i = 0; i < run.Count(); ++i)
    {
        run.Convert(i);
        // The wait follows the last file too: 100 files add at least one second to the pass.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void ConfigFileManager::TransToPersistentDataPathAtThread(std::string dir, std::string saveDir, bool extra,
                                                          TranslationProgress translationPersent,
                                                          DataPoolLists morePools)
{
    // Read on the calling thread and captured by value, so the whole pass keys its digests by the
    // area at the time of the call, even if the area changes before the worker starts.
    const int64_t areaId = extra ? ContentFileLookup::AreaID() : -1;
    m_LastAreaID = areaId;
    // The parameter has to be exactly a TempTransData, since any_cast throws bad_any_cast for
    // another type.
    LoomUtility::RunAsyncParameter(TempTransData{std::move(dir), std::move(saveDir), extra,
                                                 std::move(translationPersent), std::move(morePools)},
                                   [areaId](const std::any& parameter)
                                   { RunPass(std::any_cast<const TempTransData&>(parameter), areaId); });
}

void ConfigFileManager::ExcuteTransToPersistentDataPathThread(const std::string& dir, std::string saveDir,
                                                              bool extra,
                                                              const TranslationProgress& translationPersent,
                                                              const DataPoolLists& morePools)
{
    const int64_t areaId = extra ? ContentFileLookup::AreaID() : -1;
    m_LastAreaID = areaId;
    RunPass(TempTransData{dir, std::move(saveDir), extra, translationPersent, morePools}, areaId);
}

void ConfigFileManager::TransToPersistentDataPath(std::string dir, std::string saveDir, bool extra,
                                                  TranslationProgress translationPersent,
                                                  DataPoolLists morePools)
{
    CoroutineUtility* host = CoroutineUtility::Instance();
    // Without the routine host nothing is started and the handler gets no call.
    if (host == nullptr)
    {
        return;
    }
    host->StartRoutine(ExcuteTransToPersistentDataPath(std::move(dir), std::move(saveDir), extra,
                                                       std::move(translationPersent), std::move(morePools)));
}

// The arguments are taken by value because the routine goes on after its caller has returned: the
// coroutine frame owns these copies, while reference parameters could dangle after the first
// suspension.
Platform::Routine ConfigFileManager::ExcuteTransToPersistentDataPath(std::string dir, std::string saveDir,
                                                                     bool extra,
                                                                     TranslationProgress translationPersent,
                                                                     DataPoolLists morePools)
{
    // Only the first step, which runs inside the start call, touches the manager itself.
    const int64_t areaId = extra ? ContentFileLookup::AreaID() : -1;
    m_LastAreaID = areaId;
    TransRun run(TempTransData{std::move(dir), std::move(saveDir), extra, std::move(translationPersent),
                               std::move(morePools)},
                 areaId, true);
    if (run.Count() == 0)
    {
        run.ReportEmpty();
        co_return;
    }
    for (size_t i = 0; i < run.Count(); ++i)
    {
        run.Convert(i);
        // The last file is followed by a wait as well, so ReportEnd comes a frame after that
        // file's own report.
        co_await Platform::NextFrame{};
    }
    run.ReportEnd();
}

} // namespace CorvaFramework
