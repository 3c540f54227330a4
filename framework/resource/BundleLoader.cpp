/*
 * Gets the bytes of one bundle and turns them into an engine asset bundle. After Create, Start
 * reads the file at the path, or downloads it when it is absent or still listed as waiting. Both
 * ways end in Deliver, which stores bytes or an error. Repeated calls of OnUpdateFile pick that
 * up, start the engine's request and poll it until m_IsDone and m_IsEnd are set. m_Generation ties
 * each asynchronous answer to the use it was started for, so late ones are dropped after Reset.
 */
#include "framework/resource/BundleLoader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "framework/config/FrameworkConfig.h"
#include "framework/config/PathType.h"
#include "framework/download/DownloadModule.h"
#include "framework/fileio/FileIOUtility.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/log/CDebug.h"
#include "framework/native/NativeRuntime.h"
#include "framework/resource/BundleUtility.h"
#include "framework/resource/UpdateResourceQueries.h"
#include "framework/utility/FileUtility.h"
#include "framework/utility/PathUtility.h"

namespace CorvaFramework
{

namespace
{

// The first switch wins when both are set, and with neither set a file on disk is used as it is.
bool IsWaitingForDownload(const std::string& fileName)
{
    if (FrameworkConfig::IgnoreResourceDownload)
    {
        return IUpdateResourceQueries::Current().IsUnupdateResourceHas(fileName);
    }
    if (FrameworkConfig::IgnoreResourceDownloadEx)
    {
        return IUpdateResourceQueries::Current().ConfirmUnupdateResource(fileName);
    }
    return false;
}

// Lets digests match whether their hex letters are upper or lower case. The sizes are compared
// first so that std::equal cannot read past the end of b, and the casts are needed because tolower
// is undefined for negative char values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

// For example, 100 expected and 80 received gives "size 80 differs from the listed 100".
std::string SizeError(int64_t expected, int64_t actual)
{
    return "size " + std::to_string(actual) + " differs from the listed " + std::to_string(expected);
}

} // namespace

// The download engine's handler: on its threads it checks the fetched bytes against the manifest row and
// only queues work for the main thread, for the loader and the use it was made for.
class BundleLoader::DownloadHandler final : public IDownloadEventHandler
{
public:
    DownloadHandler(std::weak_ptr<BundleLoader> loader, uint64_t generation, int64_t expected,
                    std::string md5)
        : m_Loader(std::move(loader)), m_Generation(generation), m_Expected(expected), m_Md5(std::move(md5))
    {
    }

    void OnDownloadProcess(int64_t, const std::string&, int, int) override {}
    // The bytes are held in memory only; the loader writes them once they match the row.
    void OnDownloadSucessed(int64_t taskID, const std::string& fileName,
                            const std::vector<uint8_t>& packed) override
    {
        // StartDownload passes 1 as the task id; other ids are ignored.
        if (taskID != 1)
        {
            return;
        }
        std::string refusal = Refusal(packed);
        std::optional<std::vector<uint8_t>> bytes;
        if (refusal.empty())
        {
            // Copied, because the posted action runs later on the main thread, when the engine's
            // buffer may be gone.
            bytes = packed;
        }
        Post([fileName, bytes = std::move(bytes), refusal = std::move(refusal)](BundleLoader& loader) mutable {
            loader.OnDownloadArrived(fileName, std::move(bytes), refusal);
        });
    }
    void OnDownloadFailed(int64_t, const std::string& file) override
    {
        Post([file](BundleLoader& loader) { loader.OnDownloadFailed(file); });
    }

private:
    // Why the bytes are not the listed file; empty when their length (where listed) and digest match.
    std::string Refusal(const std::vector<uint8_t>& packed) const
    {
        // The cheap length check comes before hashing. A listed size of 0 means the length is
        // unknown and skips it, but a digest is always required.
        if (m_Expected > 0 && static_cast<int64_t>(packed.size()) != m_Expected)
        {
            return SizeError(m_Expected, static_cast<int64_t>(packed.size()));
        }
        if (m_Md5.empty())
        {
            return "the manifest gives no digest for the downloaded bundle";
        }
        if (!EqualsIgnoringCase(FileUtility::GetMD5HashFromBytes(packed), m_Md5))
        {
            return "the downloaded bundle's digest differs from the listed one";
        }
        return {};
    }

    // The loader is held weakly, so a pending download does not keep it alive. Its generation is
    // compared only once the action runs on the main thread, which also catches a Reset made while
    // the action was queued. The lambda is mutable because the success action moves its bytes out.
    template <class F> void Post(F action)
    {
        LoomUtility::QueueOnMainThread([loader = m_Loader, generation = m_Generation, action]() mutable {
            auto alive = loader.lock();
            if (alive && alive->m_Generation == generation)
            {
                action(*alive);
            }
        });
    }

    std::weak_ptr<BundleLoader> m_Loader;
    uint64_t m_Generation;
    int64_t m_Expected;
    std::string m_Md5;
};

void BundleLoader::Reset()
{
    // Makes answers still under way stale: a read started at generation 4 finds 5 and is dropped,
    // instead of filling the loader's next use.
    ++m_Generation;
    m_Path.clear();
    m_Error.clear();
    m_Refusal.clear();
    m_IsDone = m_IsStart = m_IsEnd = m_IsPersistent = m_IsReadFileDone = m_IsUnPackEnd = m_IsWaitUnPack = false;
    m_Progress = 0.0f;
    m_Data.reset();
    m_ReadFileDatas.reset();
    m_CacheType = CacheType::Normal;
    m_Ref = 0;
    Dispose();
}

void BundleLoader::Dispose()
{
    // The bundle now belongs to its bundle object, which unloads it.
    m_Request.reset();
    m_Bundle.reset();
}

// Sets up one load without starting it. The done flags, the error and the read bytes are not
// touched here, so a loader that was used before needs Reset first. A non-empty refusal makes
// Start fail with that text instead of reading anything.
void BundleLoader::Create(std::shared_ptr<const BundleInfo> data, std::string path, bool persistent,
                          CacheType cacheType, std::string refusal)
{
    m_Progress = 0.0f;
    m_Request.reset();
    m_IsStart = m_IsEnd = m_IsWaitUnPack = false;
    m_Data = std::move(data);
    m_Path = std::move(path);
    m_IsPersistent = persistent;
    m_CacheType = cacheType;
    m_Refusal = std::move(refusal);
}

// iOS has its own digest column in the row. Without a row the result is empty, and the download
// handler then refuses whatever arrives.
std::string BundleLoader::ExpectedMd5() const
{
    if (!m_Data)
    {
        return {};
    }
    return FrameworkConfig::PlatformName() == "iOS" ? m_Data->IosMD5 : m_Data->MD5;
}

// Without a row this is 0, which turns the length check off.
int64_t BundleLoader::ExpectedSize() const
{
    if (!m_Data)
    {
        return 0;
    }
    return FrameworkConfig::PlatformName() == "iOS" ? m_Data->IosBytesLength : m_Data->BytesLength;
}

void BundleLoader::Start()
{
    if (!m_Refusal.empty())
    {
        // Marked as started so that OnUpdateFile goes on to report the refusal and end the load.
        m_IsStart = true;
        Deliver(std::nullopt, m_Refusal);
        return;
    }
    // A file that exists but is still listed as waiting for download is not read; it falls through
    // to the download below.
    if (!m_Path.empty() && NativeRuntime::Exists(m_Path))
    {
        const std::string fileName = PathUtility::GetFileName(m_Path);
        if (!IsWaitingForDownload(fileName))
        {
            m_IsStart = true;
            m_IsReadFileDone = false;
            // As with downloads, the read's callback holds the loader weakly and checks the
            // generation, since the loader may be gone or reused by then.
            std::weak_ptr<BundleLoader> self = weak_from_this();
            const uint64_t generation = m_Generation;
            FileIOUtility::Read(
                m_Path,
                [self, generation](const std::string& path, const LoadedFileBytes& bytes, const std::string& error) {
                    auto loader = self.lock();
                    if (loader && loader->m_Generation == generation)
                    {
                        loader->OnLoadDataCall(path, bytes, error);
                    }
                },
                true, BundleUtility::Key(), BundleUtility::IvKey());
            return;
        }
        CDebug::Log("需要去下载 ： " + fileName);
    }
    if (m_Path.empty())
    {
        CDebug::Log("路径为空！！！");
        return;
    }
    m_IsStart = true;
    StartDownload();
}

void BundleLoader::StartDownload()
{
    if (DownloadModule::Process(0) == nullptr)
    {
        // Nothing would ever answer: the load ends here rather than waiting for good.
        Deliver(std::nullopt, "DownFailed From Sever :  " + PathUtility::GetFileName(m_Path) +
                                  " (the download module is not started)");
        return;
    }
    // The expected size and digest are taken now, from the row of this use, so the handler needs
    // no access to the loader on the download threads.
    auto handler =
        std::make_shared<DownloadHandler>(weak_from_this(), m_Generation, ExpectedSize(), ExpectedMd5());
    // The data handler leaves the bytes as they are; they are deciphered on the main thread. Nothing is
    // saved by the engine: only bytes that match the row reach the persistent copy, which later runs prefer.
    DownloadModule::DownloadResourceByPathType(
        1, PathUtility::GetFileName(m_Path), m_Path, handler,
        [](int64_t, const std::string&, const std::vector<uint8_t>&, std::vector<uint8_t>&) { return false; },
        static_cast<int>(PathType::Resource), "", 3, -1, 0, false);
}

void BundleLoader::OnLoadDataCall(const std::string&, const std::optional<std::vector<uint8_t>>& bytes,
                                  const std::string& error)
{
    Deliver(bytes, error);
}

// Common end of reads, downloads and refusals. The done flag is set after the error and the bytes
// are in place, as OnUpdateFile looks at those once it sees the flag. No bytes at all means
// failure, even with an empty error text.
void BundleLoader::Deliver(std::optional<std::vector<uint8_t>> bytes, std::string error)
{
    m_Error = std::move(error);
    m_ReadFileDatas = std::move(bytes);
    m_IsReadFileDone = true;
}

// Runs on the main thread once the handler has checked the bytes. It keeps them on disk, deciphers
// them and delivers the plain bytes, so that from here on a download looks like a finished file
// read.
void BundleLoader::OnDownloadArrived(const std::string& fileName, std::optional<std::vector<uint8_t>> packed,
                                     const std::string& refusal)
{
    m_IsStart = true;
    m_IsReadFileDone = false;
    m_IsPersistent = true;
    if (!refusal.empty() || !packed)
    {
        Deliver(std::nullopt, refusal);
        return;
    }
    CDebug::Log("动态下载资源成功 ： " + fileName);
    try
    {
        // The folder may not exist yet on the first download into it. Bytes are written as they
        // came, still packed, and the plain form stays in memory.
        std::filesystem::create_directories(std::filesystem::path(m_Path).parent_path());
        FileUtility::ReplaceFile(m_Path, *packed);
    }
    catch (const std::exception& error)
    {
        // The bytes are good for this run; the next one fetches them again.
        CDebug::LogWarning("the downloaded bundle cannot be kept: {0}", std::string(error.what()));
    }
    std::optional<std::vector<uint8_t>> plain;
    if (!BundleUtility::BundleUnPack(packed, plain))
    {
        Deliver(std::nullopt, "the downloaded bundle does not decipher");
        return;
    }
    Deliver(std::move(plain), "");
    // Taken off the waiting list only after the bytes deciphered, so the next Start can use the
    // file on disk; the failures above leave the name listed.
    if ((FrameworkConfig::IgnoreResourceDownload || FrameworkConfig::IgnoreResourceDownloadEx) &&
        IUpdateResourceQueries::Current().IsUnupdateResourceHas(fileName))
    {
        IUpdateResourceQueries::Current().RemoveUnupdateResource(fileName);
    }
}

void BundleLoader::OnDownloadFailed(const std::string& fileName)
{
    Deliver(std::nullopt, "DownFailed From Sever :  " + fileName);
}

// One step of the load per call, doing nothing before Start. With the bytes present, one call
// creates the engine request and later calls poll it, so a load from good bytes takes at least two
// calls.
void BundleLoader::OnUpdateFile()
{
    if (!m_IsStart)
    {
        return;
    }
    m_Progress = 0.0f;
    try
    {
        if (!m_IsReadFileDone)
        {
            m_IsDone = false;
        }
        else
        {
            m_Progress = 0.5f;
            // Ends the load on any delivered error. It also catches the empty-data error set
            // further down in an earlier call.
            if (!m_Error.empty() || !m_ReadFileDatas)
            {
                m_IsDone = true;
                m_Progress = 1.0f;
                CDebug::LogError("{0} : {1}", m_Path, m_Error);
            }
            else if (!m_IsWaitUnPack)
            {
                m_IsUnPackEnd = false;
                if (m_Path.empty() || m_ReadFileDatas->empty())
                {
                    // Only records the error; the next call sees it in the check above and
                    // finishes the load.
                    m_Error = "Request  bundle unpack Failed!";
                }
                else
                {
                    m_Request = Platform::Engine::AssetBundle::LoadFromMemoryAsync(std::move(*m_ReadFileDatas));
                    // The optional has to stay set although its bytes were moved away: if it were
                    // reset, the next call would take the missing data for a failure.
                    m_ReadFileDatas->clear();
                    m_IsUnPackEnd = true;
                    // Sends later calls to the polling branch, so the request is not made twice.
                    m_IsWaitUnPack = true;
                }
            }
            else
            {
                const int32_t key = m_Data ? m_Data->Key : 0;
                if (m_Request)
                {
                    m_IsDone = m_Request->IsDone();
                    if (m_IsDone)
                    {
                        m_Bundle = m_Request->assetBundle();
                        // The request can finish without giving a bundle. The load still counts as
                        // done, so the done flag alone does not mean success.
                        if (!m_Bundle)
                        {
                            m_Error = FormatLogText("Error : {0} , {1}  , Create a bundle failure , but there is no "
                                                     "identification of assetBundle",
                                                     m_Error, key);
                            CDebug::LogError("OnUpdateFile {0}", m_Error);
                        }
                    }
                }
                else
                {
                    m_Error = FormatLogText("Error : {0} , {1}  , Create a bundle request failure , but there is "
                                             "no identification of assetBundle",
                                             m_Error, key);
                    m_IsDone = true;
                }
            }
        }
    }
    catch (const std::exception& exception)
    {
        // An exception from any step ends the load with an error, so that nobody waits for it
        // forever.
        m_Error = FormatLogText("Illegal bundle package . {0} , {1}", exception.what(), m_Path);
        m_IsDone = true;
        m_Progress = 1.0f;
        CDebug::LogError(m_Error);
    }
    m_IsEnd = m_IsDone;
}

} // namespace CorvaFramework
