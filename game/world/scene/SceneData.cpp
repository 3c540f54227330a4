/*
 * Loads a map's two data files and converts between world positions and tiles. LoadData parses
 * usable local copies at once and sends the rest through StartDownload, whose handler checks the
 * digest and queues OnDelivered or OnFailed. OnDelivered stores and parses the bytes and ends the
 * load when no download is left, while OnFailed leads to a question to the player. The queued
 * steps carry the generation number and a weak handle to the object, so raising m_Generation or
 * destroying the object silences them.
 */
#include "game/world/scene/SceneData.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "framework/base/ClassState.h"
#include "framework/config/ContentFileLookup.h"
#include "framework/config/FrameworkConfig.h"
#include "framework/config/PathType.h"
#include "framework/download/DownloadModule.h"
#include "framework/gui/BaseSystemMessageBox.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/log/CDebug.h"
#include "framework/resource/UpdateResourceQueries.h"
#include "framework/serialization/BinaryReader.h"
#include "framework/text/Utf16.h"
#include "framework/utility/FileUtility.h"
#include "framework/utility/PathUtility.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/world/scene/SceneDefine.h"
#include "platform/engine/Application.h"
#include "platform/runtime/Format.h"

namespace CorvaGame
{

using CorvaFramework::InvalidDataError;
using CorvaFramework::Tile;
using CorvaFramework::CDebug;
using Platform::Engine::Vector3;

namespace
{

struct SceneDataState
{
    SceneData::DigestSource digests;
};

SceneDataState& State()
{
    static SceneDataState* state = []
    {
        // The registered callback assigns a fresh value to the same static object, so the pointer
        // handed out stays valid while the digest source is cleared.
        static SceneDataState s;
        CorvaFramework::ClassState::Register([] { s = SceneDataState(); });
        return &s;
    }();
    return *state;
}

// Tells whether a file already on the device still counts as outdated. The first flag wins over
// the second, and each asks a different query; with neither set, the local copy is used without
// asking.
bool IsWaitingForDownload(const std::string& fileName)
{
    if (CorvaFramework::FrameworkConfig::IgnoreResourceDownload)
    {
        return CorvaFramework::IUpdateResourceQueries::Current().IsUnupdateResourceHas(fileName);
    }
    if (CorvaFramework::FrameworkConfig::IgnoreResourceDownloadEx)
    {
        return CorvaFramework::IUpdateResourceQueries::Current().ConfirmUnupdateResource(fileName);
    }
    return false;
}

bool SameDigest(std::string a, std::string b)
{
    const auto lower = [](std::string& text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    };
    lower(a);
    lower(b);
    return a == b;
}

// A copy in the persistent data folder (plain or the area's extra folder), which a later run would
// prefer; the packaged copy is never removed.
bool IsPersistent(const std::string& path)
{
    const std::string persistent = Platform::Engine::Application::PersistentDataPath();
    // The search from position 0 is a starts-with test. An empty prefix would match every path and
    // make packaged files look removable, so it is excluded first.
    return !persistent.empty() && path.rfind(persistent, 0) == 0;
}

} // namespace

// On the download threads: checks the bytes against the listed digest and hands them, or the failure,
// to the main thread for the load that started the download.
class SceneData::DownloadHandler final : public CorvaFramework::IDownloadEventHandler
{
public:
    DownloadHandler(std::weak_ptr<SceneData*> owner, uint64_t generation, std::optional<std::string> digest)
        : m_Owner(std::move(owner)), m_Generation(generation), m_Digest(std::move(digest))
    {
    }

    void OnDownloadProcess(int64_t, const std::string&, int, int) override {}
    void OnDownloadSucessed(int64_t taskID, const std::string&, const std::vector<uint8_t>& data) override
    {
        std::string refusal;
        // A missing digest is treated as a mismatch: bytes that cannot be checked are never
        // delivered.
        if (!m_Digest || m_Digest->empty())
        {
            refusal = "the file lists give no digest for it";
        }
        else if (!SameDigest(CorvaFramework::FileUtility::GetMD5HashFromBytes(data), *m_Digest))
        {
            refusal = "its digest differs from the listed one";
        }
        if (!refusal.empty())
        {
            Post([taskID, refusal](SceneData& owner) { owner.OnFailed(taskID, refusal); });
            return;
        }
        Post([taskID, data](SceneData& owner) mutable { owner.OnDelivered(taskID, std::move(data)); });
    }
    void OnDownloadFailed(int64_t taskID, const std::string&) override
    {
        Post([taskID](SceneData& owner) { owner.OnFailed(taskID, ""); });
    }

private:
    template <class F> void Post(F action)
    {
        CorvaFramework::LoomUtility::QueueOnMainThread(
            [owner = m_Owner, generation = m_Generation, action = std::move(action)]() mutable {
                const auto alive = owner.lock();
                // Tested when the action runs, not when it is queued, so a load started in between
                // drops it. The lock keeps only the pointer cell alive, not the SceneData, hence
                // the separate null test.
                if (alive && *alive != nullptr && (*alive)->m_Generation == generation)
                {
                    action(**alive);
                }
            });
    }

    std::weak_ptr<SceneData*> m_Owner;
    uint64_t m_Generation;
    std::optional<std::string> m_Digest;
};

void SceneData::SetDigestSource(DigestSource source)
{
    State().digests = std::move(source);
}

std::optional<std::string> SceneData::ListedDigest(const std::string& fileName)
{
    return State().digests ? State().digests(fileName) : std::nullopt;
}

// m_Self is a shared cell holding the object's address. Callbacks keep it weakly and the
// destructor clears it, so they can find the object without owning it.
SceneData::SceneData()
    : m_Self(std::make_shared<SceneData*>(this)), m_LogicData(std::make_shared<SceneLogicData>()),
      m_GuildData(std::make_shared<SceneGuildData>())
{
}

SceneData::SceneData(const Vector3& size) : SceneData()
{
    // The delegated constructor has already created the grid and the tile size is still the
    // default 0.16, so a size of x = 10, z = 5 gives 62.5 and 31.25, that is 62 by 31 tiles.
    m_LogicData->SetTileXZ(static_cast<int32_t>(size.x / m_TileSize), static_cast<int32_t>(size.z / m_TileSize));
}

SceneData::~SceneData()
{
    // Deliveries still queued find no owner.
    *m_Self = nullptr;
}

std::string SceneData::FileNameHash(std::string_view mapName)
{
    uint32_t h = 0;
    for (char16_t unit : CorvaFramework::Utf16::FromUtf8(mapName))
    {
        // For "ab": 0 * 31 + 97 = 97, then 97 * 31 + 98 = 3105. The sum is unsigned because its
        // wrap-around is defined; the cast at the end turns values from 2147483648 up into
        // negative numbers, so a file name can begin with a minus sign. An empty name gives "0".
        h = h * 31u + unit;
    }
    return std::to_string(static_cast<int32_t>(h));
}

std::string SceneData::CurSceneName() const
{
    return m_SceneName + std::string(SceneDefine::SCENE_LOAD_EXT);
}

void SceneData::SetLogicData(std::shared_ptr<SceneLogicData> data)
{
    // Null is replaced by an empty grid, because LogicData() dereferences the pointer.
    m_LogicData = data ? std::move(data) : std::make_shared<SceneLogicData>();
}

void SceneData::SetGuildData(std::shared_ptr<const SceneGuildData> data)
{
    m_GuildData = data ? std::move(data) : std::make_shared<SceneGuildData>();
}

Tile SceneData::WorldPosToTile(const Vector3& position) const
{
    // At tile size 0.16, x = 1.0 gives 6.25 and so tile 6, while x = -0.1 gives -0.625 and so tile
    // 0, not -1.
    return {static_cast<int32_t>(position.x / m_TileSize), static_cast<int32_t>(position.z / m_TileSize)};
}

Vector3 SceneData::TileToWorldPos(int32_t tileX, int32_t tileZ, float y) const
{
    // The added half moves from the tile's corner to its centre: tile 6 at size 0.16 lies at 6.5 *
    // 0.16 = 1.04. Converting a position to a tile and back therefore does not return the original
    // position.
    return {(static_cast<float>(tileX) + 0.5f) * m_TileSize, y, (static_cast<float>(tileZ) + 0.5f) * m_TileSize};
}

bool SceneData::Load(const uint8_t* bytes, size_t length)
{
    if (bytes == nullptr)
    {
        return false;
    }
    CorvaFramework::BinaryReader reader({bytes, length});
    const uint16_t version = reader.ReadUInt16();
    if (version != 1 && version != 2)
    {
        return true;
    }
    std::string name = reader.ReadString();
    if (version == 2 && !name.empty() && name.front() == '\\')
    {
        name.erase(0, 1);
    }
    const float tileSize = reader.ReadSingle();
    // WorldPosToTile divides by this value, so zero, negative, infinite and NaN sizes are all
    // turned away before anything is stored.
    if (!std::isfinite(tileSize) || !(tileSize > 0.0f))
    {
        throw InvalidDataError(Platform::Runtime::Format("the scene data's tile size {0} is not a positive number", tileSize));
    }
    // Version 1 has no such field; reading one would shift the guild records that follow, so the
    // height already held is kept.
    const float lightHeight = version == 2 ? reader.ReadSingle() : m_RoleLightHeight;
    // Filled as a new object rather than in place, so whoever still holds the previous guild data
    // keeps it unchanged.
    auto guild = std::make_shared<SceneGuildData>();
    guild->Load(reader);
    // The members are assigned only after every read has succeeded; an exception further up leaves
    // the earlier scene data whole.
    m_SceneName = std::move(name);
    m_TileSize = tileSize;
    m_RoleLightHeight = lightHeight;
    m_GuildData = std::move(guild);
    return true;
}

std::string SceneData::GetFilePath(const std::string& fileName)
{
    std::string folder =
        CorvaFramework::FrameworkConfig::Instance().GetSrcPath(CorvaFramework::PathType::SceneData);
    // A folder such as "./a/b" becomes "/a/b" here and "a/b" after the first character is dropped
    // below. Dots elsewhere in the folder go too, but the file name is joined afterwards and keeps
    // its extension.
    folder.erase(std::remove(folder.begin(), folder.end(), '.'), folder.end());
    if (!folder.empty())
    {
        folder.erase(0, 1);
    }
    return CorvaFramework::PathUtility::FixedPathSeparatorsForPlatform(
        CorvaFramework::PathUtility::Combine(folder, fileName, false), false);
}

bool SceneData::LoadData(const std::string& mapName, std::function<void(bool)> end)
{
    // Raised before anything else, so results and retry answers belonging to an earlier load no
    // longer match. The earlier load's callback is dropped uncalled.
    ++m_Generation;
    m_DownloadTaskCount = 0;
    m_LoadEnd = nullptr;
    const std::string hash = FileNameHash(mapName);
    m_Map.name = hash + ".map";
    m_Logic.name = hash + ".logic";
    for (FileLoad* file : {&m_Map, &m_Logic})
    {
        CorvaFramework::ContentFileLookup::GetRealPath(file->name, file->path, CorvaFramework::PathType::SceneData);
        const bool present = !file->path.empty() && CorvaFramework::NativeRuntime::Exists(file->path);
        const bool outdated = present && IsWaitingForDownload(file->name);
        if (outdated)
        {
            CDebug::Log("需要去下载 ： " + file->name);
        }
        if (present && !outdated)
        {
            if (!ReadLocal(*file))
            {
                // Whatever the first file started is dropped with this load.
                ++m_Generation;
                m_DownloadTaskCount = 0;
                return false;
            }
            continue;
        }
        if (file->path.empty())
        {
            file->path = GetFilePath(file->name);
        }
        ++m_DownloadTaskCount;
        file->needRetryDownload = false;
        StartDownload(*file, file->task == MapTask ? 1u : 3u);
    }
    if (m_DownloadTaskCount <= 0)
    {
        if (end)
        {
            // Runs inside this call, before LoadData returns, so the caller must be ready for it
            // by then.
            end(true);
        }
        return true;
    }
    // Kept only while downloads are pending; End takes it out again.
    m_LoadEnd = std::move(end);
    return true;
}

// Turns any std::exception from the two loaders into a logged false, so the callers can clean up
// the stored file and settle the load instead of being unwound.
bool SceneData::Parse(const FileLoad& file, std::span<const uint8_t> bytes)
{
    try
    {
        if (file.task == MapTask)
        {
            Load(bytes.data(), bytes.size());
        }
        else
        {
            m_LogicData->Load(bytes.data(), bytes.size());
        }
        return true;
    }
    catch (const std::exception& error)
    {
        CDebug::LogError("scene file {0} ({1}) is malformed: {2}", file.name, file.path, std::string(error.what()));
        return false;
    }
}

bool SceneData::ReadLocal(FileLoad& file)
{
    const bool read = CorvaFramework::NativeRuntime::ReadAsset(file.path, m_ReadBuffer) && m_ReadBuffer;
    // Parsed with the length of this read only: the buffer keeps the storage of a longer earlier file.
    if (read && Parse(file, m_ReadBuffer->Bytes()))
    {
        return true;
    }
    if (!read)
    {
        CDebug::LogError("scene file {0} ({1}) cannot be read", file.name, file.path);
    }
    if (IsPersistent(file.path))
    {
        // A later load fetches it afresh.
        std::error_code ignored;
        // The error_code form does not throw on a file system error, so a copy that cannot be
        // deleted still leads to the plain false below.
        std::filesystem::remove(file.path, ignored);
    }
    return false;
}

void SceneData::StartDownload(FileLoad& file, uint32_t retryCount)
{
    if (CorvaFramework::DownloadModule::Process(0) == nullptr)
    {
        // Nothing would ever answer: fails at once, so the question comes instead of a wait for good.
        const int64_t task = file.task;
        CorvaFramework::LoomUtility::QueueOnMainThread(
            [self = std::weak_ptr<SceneData*>(m_Self), generation = m_Generation, task] {
                const auto alive = self.lock();
                if (alive && *alive != nullptr && (*alive)->m_Generation == generation)
                {
                    (*alive)->OnFailed(task, "the download module is not started");
                }
            });
        return;
    }
    // The digest is looked up here and handed over as a value, so the handler does not touch the
    // shared digest source from a download thread.
    auto handler = std::make_shared<DownloadHandler>(m_Self, m_Generation, ListedDigest(file.name));
    // Nothing is saved by the engine: only bytes that match the listed digest reach the persistent copy.
    CorvaFramework::DownloadModule::DownloadResourceByPathType(
        file.task, file.name, file.path, handler,
        [](int64_t, const std::string&, const std::vector<uint8_t>&, std::vector<uint8_t>&) { return false; },
        static_cast<int>(CorvaFramework::PathType::SceneData), "", retryCount, -1, 0, false);
}

void SceneData::OnDelivered(int64_t task, std::vector<uint8_t> bytes)
{
    FileLoad& file = FileOf(task);
    try
    {
        std::filesystem::create_directories(std::filesystem::path(file.path).parent_path());
        CorvaFramework::FileUtility::ReplaceFile(file.path, bytes);
    }
    catch (const std::exception& error)
    {
        // Good for this load; the next one fetches the file again.
        CDebug::LogWarning("the downloaded scene file {0} cannot be kept: {1}", file.name, std::string(error.what()));
    }
    // The copy was stored before parsing, so a malformed one is removed again or the next load
    // would read it. End(false) also drops the other file's download or question.
    if (!Parse(file, bytes))
    {
        std::error_code ignored;
        std::filesystem::remove(file.path, ignored);
        End(false);
        return;
    }
    // Lowered on success only, so a failed file keeps the load open. With both files missing the
    // count is 2; the map arrives and makes it 1, a failed logic file leaves it at 1, and its
    // successful retry makes it 0 and ends the load.
    --m_DownloadTaskCount;
    file.needRetryDownload = false;
    file.isDownloading = false;
    FileLoad& other = OtherOf(task);
    CDebug::Log(task == MapTask ? "file: {0} , logicFileNeedRetryDownload : {1} ,logicFileIsDownloading : {2} "
                                : "file: {0} , mapFileNeedRetryDownload : {1} ,mapFileIsDownloading : {2} ",
                file.name, other.needRetryDownload, other.isDownloading);
    // The other file's question was held back while this one's ran: its download goes again now.
    if (other.needRetryDownload && !other.isDownloading)
    {
        StartDownload(other, 1);
    }
    if (m_DownloadTaskCount <= 0)
    {
        End(true);
    }
}

// Handles a failed or refused download. If the map fails first, it is marked and its question
// shown; if the logic file then fails, it is only marked as needing a retry and waits. Once the
// map's retry is delivered, OnDelivered starts the logic file again.
void SceneData::OnFailed(int64_t task, const std::string& reason)
{
    FileLoad& file = FileOf(task);
    if (!reason.empty())
    {
        CDebug::LogError("the downloaded scene file {0} is refused: {1}", file.name, reason);
    }
    CDebug::Log("下载失败：" + file.name);
    CDebug::Log("file :{0} , logicFileName : {1} , mapFileName : {2}", file.name, m_Logic.name, m_Map.name);
    file.needRetryDownload = true;
    // One question at a time: this file is fetched again once the other's retry has succeeded.
    if (OtherOf(task).isDownloading)
    {
        return;
    }
    // Set here only, so it means that this file's question or retry is running, not its first
    // download. It stays set when the retry fails too, and the question is then asked again.
    file.isDownloading = true;
    Ask(file);
}

void SceneData::Ask(FileLoad& file)
{
    // The id is captured instead of the reference; the record is looked up again once the owner is
    // known to exist.
    const int64_t task = file.task;
    CorvaFramework::BaseSystemMessageBox::Instance().Display(
        std::string(RetryQuestion) + file.name,
        [self = std::weak_ptr<SceneData*>(m_Self), generation = m_Generation, task](bool retry) {
            const auto alive = self.lock();
            // An answer to an outdated question does nothing at all, not even the return to the
            // role list.
            if (!alive || *alive == nullptr || (*alive)->m_Generation != generation)
            {
                return;
            }
            SceneData& owner = **alive;
            if (retry)
            {
                owner.StartDownload(owner.FileOf(task), 1);
                return;
            }
            // The one request to leave: the scripts take the player back to the role list, which unloads
            // the map. Ending the load as failed as well would have the scene manager ask a second time.
            GameGeneralScriptUtility::SendNotify(NOTIFY::BackToSelectRole);
        });
}

void SceneData::End(bool loaded)
{
    // Nothing of this load is delivered after its end.
    ++m_Generation;
    m_DownloadTaskCount = 0;
    m_Map.needRetryDownload = m_Map.isDownloading = false;
    m_Logic.needRetryDownload = m_Logic.isDownloading = false;
    // Taken out and called last, because the callback may start another LoadData, which sets
    // m_LoadEnd anew, or destroy this object. The explicit null is needed since a moved-from
    // std::function has an unspecified state.
    auto end = std::move(m_LoadEnd);
    m_LoadEnd = nullptr;
    if (end)
    {
        end(loaded);
    }
}

} // namespace CorvaGame
