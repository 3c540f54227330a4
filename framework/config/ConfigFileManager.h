#pragma once
// Finds the file of a static data table and loads it into the table's pool: the compressed text form
// ".mcs" anywhere beats the encrypted binary form ".png" anywhere, each looked for in the current area's
// folder, the persistent folder and the package (in debug mode an XML file named like the table comes
// first). Loads run on the caller's thread (Load) or on the reader thread "ConfigFileManager" (LoadAsyn),
// which handles one request at a time and runs its end callback there; callers that go on with
// main-thread work hand it over themselves. A pool being filled is not read by others until its end
// callback. Also converts shipped and downloaded tables into the persistent folder.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/base/SingletonBehaviour.h"
#include "framework/config/IDataPool.h"
#include "platform/engine/Routine.h"

namespace CorvaFramework
{

// The pools a conversion may fill, by list.
using DataPoolLists = std::vector<std::vector<IDataPool*>>;
// (files done, files in all, percent, the next file's name).
using TranslationProgress =
    std::function<void(int32_t done, int32_t total, int32_t percent, const std::string& name)>;

// The local archive's text entries (the archive manager's device-wide archive) that keep the digest of
// each converted table source across runs. The conversion uses them from its worker thread under
// ConfigFileManager::ArchiveLock; the archive manager takes that lock around its own use of the entries
// and around its saves.
class IConfigArchive
{
public:
    virtual ~IConfigArchive() = default;
    // "" when the key is absent.
    virtual std::string GetString(const std::string& key) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
};

class ConfigFileManager : public SingletonBehaviour<ConfigFileManager>
{
public:
    static constexpr const char* EnvKey = "configtranshandle";

    // Start-up, after the class-wide state is fresh: the framework loads its setting tables (the
    // framework-setting registry) through this manager, the loading tasks read their pools through it,
    // and the application release closes the file IO utility's threads. Idempotent.
    static void ConnectServices();

    // Form codes of a source.
    static constexpr int32_t FormBinary = 0; // ".png", encrypted
    static constexpr int32_t FormXml = 1;    // the XML source, in debug mode
    static constexpr int32_t FormText = 2;   // ".mcs"

    // The arguments of a conversion on the async runner.
    struct TempTransData
    {
        std::string dir;
        std::string saveDir;
        bool extra = false;
        TranslationProgress translationPersent;
        DataPoolLists morePools;
    };

    // Reads the table on this thread. False when no source was found, it could not be read, or the
    // table refused its content (the reason is logged; a pool that held rows keeps them).
    bool Load(IDataPool& pool, bool isPackage = false);
    // Queues the table for the reader thread. Without a source the error is logged and the end callback
    // runs at once on this thread.
    void LoadAsyn(IDataPool& pool, std::function<void()> _endCall, bool isPackage = false);
    // Reads the bytes by form code into the pool, whose rows a read replaces only when it succeeds (an
    // empty pool takes the rows read before a failure); none as bytes leaves the pool untouched (Missing).
    // The result is the pool's (an exception out of the table's own code is a damaged row); errors are
    // logged here.
    LoadResult ReadConfig(IDataPool& pool, const std::optional<std::vector<uint8_t>>& bytes,
                          int32_t isFromType, bool isDecrypt);

    // The packaged binary file of a table: the kind's packaged folder, the hash name and ".png".
    std::string GetConfigPath(const std::string& path, const std::string& hashName, PathType ptype);
    // The table's binary file below the persistent folder, shared or in the current area's folder; the
    // folder is created when missing.
    std::string GetPersistentPath(const std::string& Path, const std::string& HashName);
    std::string GetExtraPath(const std::string& Path, const std::string& HashName);
    // The area's copy when it exists, else the shared copy when it exists, else "".
    std::string GetOutsidePath(const std::string& Path, const std::string& HashName);
    void ClearCache();
    // Stops the reader thread and drops the queued requests without calling them back. From another
    // thread the reader has ended when this returns; from an end callback it ends when the callback
    // returns, and the next Exit or the destruction waits for that.
    void Exit();
    // Replaces the pause the reader makes after every request (the profiler's file IO interval) with a
    // fixed one; none goes back to the profiler's. Exit always cuts the pause short.
    void SetReadPause(std::optional<std::chrono::milliseconds> pause);

    // ---- Conversion of table sources into the persistent folder ---------------------------------
    // Runs the pass on a worker of the async runner; the handler is called there, once per file, and the
    // last call's first number equals its second, also when files failed.
    void TransToPersistentDataPathAtThread(std::string dir, std::string saveDir, bool extra,
                                           TranslationProgress translationPersent, DataPoolLists morePools);
    // The pass on the calling thread.
    void ExcuteTransToPersistentDataPathThread(const std::string& dir, std::string saveDir, bool extra,
                                               const TranslationProgress& translationPersent,
                                               const DataPoolLists& morePools);
    // The pass as a frame routine on the shared routine host, one file a frame.
    void TransToPersistentDataPath(std::string dir, std::string saveDir, bool extra,
                                   TranslationProgress translationPersent, DataPoolLists morePools);
    Platform::Routine ExcuteTransToPersistentDataPath(std::string dir, std::string saveDir, bool extra,
                                                      TranslationProgress translationPersent,
                                                      DataPoolLists morePools);
    // Where conversions keep their digests (default: a map that lives as long as the process).
    static void SetLocalArchive(std::shared_ptr<IConfigArchive> archive);
    static std::recursive_mutex& ArchiveLock();

    // Files each pool under its table key (Path without "../../", lower case); a later pool wins.
    static void ClassificationDataPool(std::map<std::string, IDataPool*>& _temppool,
                                       const std::vector<IDataPool*>& _pools);
    // Path without "../../", lower case.
    static std::string TableKey(const std::string& path);

    // The per-file steps shared by the conversion drivers.
    struct TransFile
    {
        std::string saveDir; // ends with "/"
        bool extra = false;
        int64_t areaId = -1;
        bool writeTextForm = false; // ".mcs" sources become binary files too
        bool timingLines = true;
    };
    // Never raises: a failure is logged and the file stays for a later pass.
    static void TransOneFile(const std::string& file, const TransFile& pass,
                             const std::map<std::string, IDataPool*>& pools);
    // The progress name of position i: the next file's name, or the file's own when it is the last.
    static std::string ProgressName(const std::vector<std::string>& files, size_t i);
    // The sources below `dir`: every ".xml", then every ".mce", then every ".mcs".
    static std::vector<std::string> ListSources(const std::string& dir);

    ~ConfigFileManager() override;

protected:
    void OnAwake() override;
    void OnStart() override;
    void OnInheritDestroy() override;

private:
    struct ReadRequest
    {
        IDataPool* pool = nullptr;
        std::string path;
        std::function<void()> endCall;
        int32_t code = FormBinary;
    };

    std::string GetUrl(IDataPool& pool, int32_t& code, bool isPackage);
    std::string GetDebugUrl(IDataPool& pool);
    // The file's bytes, deciphered for the binary form; every failure logged.
    static std::optional<std::vector<uint8_t>> ReadSource(const IDataPool& pool, const std::string& path,
                                                          int32_t code);
    std::string CopyPath(const std::string& below, const std::string& Path, const std::string& HashName);
    void OnThreadReadConfig();
    void StopThread();
    static void RunPass(const TempTransData& data, int64_t areaId);

    std::mutex m_QueueLock;
    std::condition_variable m_ThreadEvent;
    std::deque<ReadRequest> m_ReadQueue;
    bool m_ThreadExit = true;
    std::optional<std::chrono::milliseconds> m_ReadPause;
    std::thread m_ReadThread;
    std::atomic<int64_t> m_LastAreaID{-1};
};

} // namespace CorvaFramework
