/*
 * Fetches terrain pictures in the background and hands them over on the main thread. Request
 * enters a task in the in-flight table and starts the download; the data hook and the failure
 * callback only queue Deliver or Fail. Both take the task's entry out of the table first, so a
 * task has at most one outcome however many answers come. The table and the handlers sit in a
 * shared state that the callbacks hold weakly, which is how Close cuts them off.
 */
#include "game/world/scene/TerrainPictureFetch.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "framework/config/FrameworkConfig.h"
#include "framework/crypto/ConfigDefine.h"
#include "framework/download/DownloadModule.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/log/CDebug.h"
#include "framework/native/NativeRuntime.h"
#include "framework/resource/UpdateResourceQueries.h"
#include "framework/settings/DeploymentSettings.h"
#include "framework/utility/FileUtility.h"
#include "framework/utility/PathConfinement.h"
#include "framework/utility/PathUtility.h"
#include "platform/engine/Application.h"
#include "platform/runtime/NumberText.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

// The lock guards inFlight only; the handlers are set in Open and called without it. An entry maps
// a task id to the picture key and the path.
struct TerrainPictureFetch::Shared
{
    Handlers handlers;
    mutable std::mutex lock;
    std::map<int64_t, std::pair<std::string, std::string>> inFlight;

    // Finding and erasing under one lock gives the entry to one caller; a later answer for the
    // same id gets nothing and is dropped.
    std::optional<std::pair<std::string, std::string>> Take(int64_t taskId)
    {
        const std::lock_guard guard(lock);
        const auto found = inFlight.find(taskId);
        if (found == inFlight.end())
        {
            return std::nullopt;
        }
        auto entry = std::move(found->second);
        inFlight.erase(found);
        return entry;
    }
    bool Has(int64_t taskId) const
    {
        const std::lock_guard guard(lock);
        return inFlight.count(taskId) != 0;
    }
};

// The download module's callbacks, on its threads: only the failure matters here, the bytes come
// through the data hook.
class TerrainPictureFetch::EventHandler final : public CorvaFramework::IDownloadEventHandler
{
public:
    explicit EventHandler(std::weak_ptr<Shared> shared) : m_Shared(std::move(shared)) {}
    void OnDownloadProcess(int64_t, const std::string&, int, int) override {}
    void OnDownloadSucessed(int64_t, const std::string&, const std::vector<uint8_t>&) override {}
    void OnDownloadFailed(int64_t taskID, const std::string&) override { Fail(m_Shared, taskID, ""); }

private:
    std::weak_ptr<Shared> m_Shared;
};

namespace
{

bool SameDigest(std::string a, std::string b)
{
    const auto lower = [](std::string& text)
    {
        for (char& c : text)
        {
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
    };
    lower(a);
    lower(b);
    return a == b;
}

} // namespace

TerrainPictureFetch::TerrainPictureFetch() = default;

TerrainPictureFetch::~TerrainPictureFetch() = default;

void TerrainPictureFetch::Open(Handlers handlers)
{
    m_Shared = std::make_shared<Shared>();
    m_Shared->handlers = std::move(handlers);
}

void TerrainPictureFetch::Close()
{
    m_Shared.reset();
}

int64_t TerrainPictureFetch::Request(const std::string& key, const std::string& fileName, std::string path,
                                     bool withEvents)
{
    // Counted up even when closed; the caller then holds an id that no handler will answer.
    const int64_t taskId = m_DownloadTaskId++;
    if (m_Shared == nullptr)
    {
        return taskId;
    }
    if (path.empty())
    {
        std::string folder =
            CorvaFramework::FrameworkConfig::Instance().GetSrcPath(CorvaFramework::PathType::Terrain);
        // All dots go, then the first character left, so "./Res/Terrain" becomes "/Res/Terrain"
        // and then "Res/Terrain".
        std::erase(folder, '.');
        if (!folder.empty())
        {
            folder.erase(0, 1);
        }
        path = CorvaFramework::PathUtility::FixedPathSeparatorsForPlatform(
            CorvaFramework::PathUtility::Combine(folder, fileName, false), false);
    }
    const std::weak_ptr<Shared> weak = m_Shared;
    auto onData = [weak](int64_t id, const std::string&, const std::vector<uint8_t>& packDatas,
                         std::vector<uint8_t>& unpackDatas)
    {
        unpackDatas.clear();
        // A stopped owner still gets the hand-over, which then builds nothing.
        if (const auto shared = weak.lock(); shared != nullptr && !shared->Has(id))
        {
            return false;
        }
        // The bytes are copied because packDatas is only borrowed for this call, while Deliver
        // runs later.
        CorvaFramework::LoomUtility::QueueOnMainThread([weak, id, bytes = packDatas]() mutable
                                                       { Deliver(weak, id, std::move(bytes)); });
        return false;
    };
    std::shared_ptr<CorvaFramework::IDownloadEventHandler> events;
    if (withEvents)
    {
        events = std::make_shared<EventHandler>(weak);
    }
    if (CorvaFramework::DownloadModule::Process(0) == nullptr)
    {
        // Nothing would ever answer: the picture counts as not fetched rather than holding the pass.
        {
            const std::lock_guard guard(m_Shared->lock);
            m_Shared->inFlight[taskId] = {key, path};
        }
        // Fail drops an id it cannot find, so the entry had to be made first. This way out reports
        // through Failed even when withEvents is false.
        Fail(weak, taskId, "the download module is not started");
        return taskId;
    }
    std::string target = path;
    {
        // Entered before the request, so a fast answer finds it; the path is the module's rewrite.
        const std::lock_guard guard(m_Shared->lock);
        m_Shared->inFlight[taskId] = {key, path};
    }
    // Nothing is saved by the module: only bytes that match the listed digest are kept.
    CorvaFramework::DownloadModule::DownloadResourceByPathType(
        taskId, fileName, target, std::move(events), std::move(onData),
        static_cast<int>(CorvaFramework::PathType::Terrain), "", 3, -1, 0, false);
    {
        // The lock was released around the request because the data hook takes it too and
        // std::mutex is not recursive. The entry is looked up, not assigned: assigning would bring
        // an already answered task back into the table.
        const std::lock_guard guard(m_Shared->lock);
        if (auto found = m_Shared->inFlight.find(taskId); found != m_Shared->inFlight.end())
        {
            found->second.second = target;
        }
    }
    return taskId;
}

std::optional<std::pair<std::string, std::string>> TerrainPictureFetch::InFlight(int64_t taskId) const
{
    if (m_Shared == nullptr)
    {
        return std::nullopt;
    }
    const std::lock_guard guard(m_Shared->lock);
    const auto found = m_Shared->inFlight.find(taskId);
    return found == m_Shared->inFlight.end() ? std::nullopt : std::optional(found->second);
}

std::size_t TerrainPictureFetch::InFlightCount() const
{
    if (m_Shared == nullptr)
    {
        return 0;
    }
    const std::lock_guard guard(m_Shared->lock);
    return m_Shared->inFlight.size();
}

// The weak state is locked inside the queued step, so a Close in between still stops the report.
// An empty `why` means no log line, as with the module's own failure callback.
void TerrainPictureFetch::Fail(const std::weak_ptr<Shared>& shared, int64_t taskId, const std::string& why)
{
    CorvaFramework::LoomUtility::QueueOnMainThread(
        [shared, taskId, why]
        {
            const auto alive = shared.lock();
            if (alive == nullptr)
            {
                return;
            }
            const auto entry = alive->Take(taskId);
            if (!entry)
            {
                return;
            }
            if (!why.empty())
            {
                CDebug::LogWarning("terrain picture " + entry->first + ": " + why);
            }
            if (alive->handlers.Failed)
            {
                alive->handlers.Failed(entry->first,
                                       std::filesystem::path(entry->second).filename().string());
            }
        });
}

void TerrainPictureFetch::Deliver(const std::weak_ptr<Shared>& shared, int64_t taskId,
                                  std::vector<uint8_t> bytes)
{
    // This strong pointer lasts to the end of the call, so a handler that calls Close does not
    // destroy the handlers while one of them runs.
    const auto alive = shared.lock();
    if (alive == nullptr)
    {
        return;
    }
    const auto entry = alive->Take(taskId);
    if (!entry)
    {
        return;
    }
    const std::string& key = entry->first;
    const std::string& path = entry->second;
    const std::string fileName = std::filesystem::path(path).filename().string();
    const auto fail = [&](const std::string& why)
    {
        CDebug::LogError("terrain picture " + fileName + " refused: " + why);
        if (alive->handlers.Failed)
        {
            alive->handlers.Failed(key, fileName);
        }
    };
    auto& queries = CorvaFramework::IUpdateResourceQueries::Current();
    const std::optional<std::string> digest = queries.UnupdateResourceDigest(fileName);
    if (!digest || digest->empty())
    {
        fail("the list of resources left for on-demand fetching gives no digest for it");
        return;
    }
    // The digest covers the packed bytes as received, so it is compared before anything is written
    // or unpacked. Letter case does not matter: "AB12" equals "ab12".
    if (!SameDigest(CorvaFramework::FileUtility::GetMD5HashFromBytes(bytes), *digest))
    {
        fail("its digest differs from the listed one");
        return;
    }
    const std::string persistent =
        CorvaFramework::FrameworkConfig::Instance().GetPersistentPath(CorvaFramework::PathType::Terrain);
    // The target is built anew from the persistent folder and the file name; the entry's path does
    // not decide where the bytes land. When Confine gives nothing, the copy is skipped and the
    // picture is still unpacked.
    const auto kept = CorvaFramework::PathConfinement::Confine(persistent, fileName);
    if (kept)
    {
        try
        {
            std::filesystem::create_directories(std::filesystem::path(*kept).parent_path());
            CorvaFramework::FileUtility::ReplaceFile(*kept, bytes);
            // Taken off the list only after the write: if the write throws, the row and its digest
            // stay, and a later fetch needs them to pass the check above.
            queries.RemoveUnupdateResource(fileName);
        }
        catch (const std::exception& error)
        {
            // Shown all the same; a later zone change fetches it again.
            CDebug::LogWarning("the downloaded terrain picture " + fileName +
                               " cannot be kept: " + error.what());
        }
    }
    // Unpacking uses the bytes in memory and does not depend on the copy. What fails here has
    // already matched its digest, so it goes to Damaged and not to Failed.
    CorvaFramework::NativeRuntime::ByteArray picture;
    if (!CorvaFramework::NativeRuntime::UnZipEncryptBytes(bytes, picture,
                                                          CorvaFramework::ConfigDefine::CFGFILE_KEY(),
                                                          CorvaFramework::ConfigDefine::CFGFILE_IV()) ||
        !picture)
    {
        if (alive->handlers.Damaged)
        {
            alive->handlers.Damaged(key, kept.value_or(path));
        }
        return;
    }
    if (alive->handlers.Arrived)
    {
        // The span points into the local `picture`, so the handler must copy what it needs after
        // the call.
        alive->handlers.Arrived(key, picture->Bytes());
    }
}

bool TerrainPictureFetch::IsPlainName(const std::string& name)
{
    // RelativeName must give the name back unchanged, so a name it would alter is refused.
    // Separators are tested apart because "a/b" can be a proper relative path without being a
    // single file name.
    const auto relative = CorvaFramework::PathConfinement::RelativeName(name);
    return relative.has_value() && *relative == name && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

bool TerrainPictureFetch::DeleteWhenPersistent(const std::string& path)
{
    const std::string root = Platform::Engine::Application::PersistentDataPath();
    if (root.empty() || path.empty())
    {
        return false;
    }
    std::error_code error;
    // Both paths are resolved before they are compared, so links and ".." steps are judged by
    // where they lead. The file itself need not exist for this.
    const auto base = std::filesystem::weakly_canonical(root, error);
    const auto file = std::filesystem::weakly_canonical(path, error);
    if (error)
    {
        return false;
    }
    const auto relative = file.lexically_relative(base);
    // With the root /data/app, the file /data/app/t/a.png gives "t/a.png" and goes on to deletion;
    // /data/x gives "../x" and the root itself gives ".", and both are refused. A name directly
    // under the root that begins with two dots is refused as well.
    if (relative.empty() || relative.native().starts_with("..") || relative == ".")
    {
        return false;
    }
    CorvaFramework::NativeRuntime::DeleteFile(file.string());
    return true;
}

int32_t TerrainPictureFetch::SliceMax()
{
    const std::string text = CorvaFramework::DeploymentSettings::GetString(SliceMaxSetting, "256");
    int32_t value = 0;
    // "64" gives 64, while "0", "-5" and "abc" all give 256, so a caller can count on at least 1.
    if (!Platform::Runtime::TryParse(text, value) || value < 1)
    {
        return DefaultSliceMax;
    }
    return value;
}

} // namespace CorvaGame
