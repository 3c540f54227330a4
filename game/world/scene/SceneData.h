#pragma once
// The scene data of the current map: its engine scene name, tile size and role light height from the
// ".map" file, the logic grid from the ".logic" file, and the guild stand points stored at the end of the
// ".map" file. Both files are named by a hash of the map name. Each is read from the device, or, when
// there is none or it waits for an update, downloaded, checked against the digest its file list gives
// and kept in the persistent folder; a failed download asks the player to retry (one question at a time
// for the two files) or to go back to role selection. Main thread; downloads hand their results back
// through the main-thread queue.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/native/NativeRuntime.h"

#include "framework/utility/Tile.h"
#include "game/world/scene/SceneGuildData.h"
#include "game/world/scene/SceneLogicData.h"
#include "platform/engine/math/Vector3.h"

namespace CorvaGame
{

class SceneData
{
public:
    // Task ids of the two downloads.
    static constexpr int64_t MapTask = 1;
    static constexpr int64_t LogicTask = 2;
    static constexpr float DefaultTileSize = 0.16f;
    // What a failed download asks; the file name follows.
    static constexpr std::string_view RetryQuestion = "场景文件下载失败，请重试。文件名 ： ";

    // The digest (32 hex digits, any case) the file lists give a scene file, or none; installed by the
    // update layer. Without one, a downloaded file is refused.
    using DigestSource = std::function<std::optional<std::string>(const std::string& fileName)>;
    static void SetDigestSource(DigestSource source);
    static std::optional<std::string> ListedDigest(const std::string& fileName);
    static constexpr float DefaultRoleLightHeight = 8.0f;

    SceneData();
    // The logic grid sized to trunc(size.x / tile size) by trunc(size.z / tile size) tiles.
    explicit SceneData(const Platform::Engine::Vector3& size);
    SceneData(const SceneData&) = delete;
    SceneData& operator=(const SceneData&) = delete;
    ~SceneData();

    // h * 31 + c over the name's UTF-16 units, wrapping in 32 bits, as a signed decimal: "abc" is 96354.
    static std::string FileNameHash(std::string_view mapName);

    const std::string& SceneName() const noexcept { return m_SceneName; }
    void SetSceneName(std::string name) { m_SceneName = std::move(name); }
    // The name the engine scene is loaded under.
    std::string CurSceneName() const;
    float TileSize() const noexcept { return m_TileSize; }
    float RoleLightHeight() const noexcept { return m_RoleLightHeight; }
    SceneLogicData& LogicData() noexcept { return *m_LogicData; }
    const SceneLogicData& LogicData() const noexcept { return *m_LogicData; }
    void SetLogicData(std::shared_ptr<SceneLogicData> data);
    // Read-only once published: a search may keep the one it started with.
    const std::shared_ptr<const SceneGuildData>& GuildData() const noexcept { return m_GuildData; }
    void SetGuildData(std::shared_ptr<const SceneGuildData> data);

    // The tile under a world position, each quotient truncated toward zero; y is ignored.
    CorvaFramework::Tile WorldPosToTile(const Platform::Engine::Vector3& position) const;
    // The centre of a tile.
    Platform::Engine::Vector3 TileToWorldPos(int32_t tileX, int32_t tileZ, float y) const;
    Platform::Engine::Vector3 TileToWorldPos(int32_t tileX, int32_t tileZ) const { return TileToWorldPos(tileX, tileZ, 0.0f); }
    Platform::Engine::Vector3 TileToWorldPos(const CorvaFramework::Tile& tile, float y) const
    {
        return TileToWorldPos(tile.x, tile.z, y);
    }

    // A ".map" file: uint16 version, scene name, float32 tile size, (version 2) float32 role light height,
    // then the guild stand points; little-endian, texts with 7-bit lengths. Version 2 drops one leading
    // backslash of the name; any other version changes nothing and still counts as read. False for a null
    // buffer. A malformed file (cut short: EndOfStreamError; a length over five bytes, a tile size that
    // is not finite and positive, a guild record out of range: InvalidDataError) changes nothing.
    bool Load(const uint8_t* bytes, size_t length);

    // Reads or fetches both files of the map; `end` gets true once both are parsed (at once when nothing
    // had to be downloaded) or false when a delivered file is malformed; a player who gives up on a failed
    // download is only taken back to the role list, which unloads the map (no `end`). A local
    // file that is malformed is logged, its persistent copy removed, and LoadData answers false without
    // calling `end`. A newer LoadData drops what the earlier one still had under way.
    bool LoadData(const std::string& mapName, std::function<void(bool)> end);
    // Where a file without a local copy is fetched to: the scene data folder, relative.
    static std::string GetFilePath(const std::string& fileName);

    const std::string& MapFileName() const noexcept { return m_Map.name; }
    const std::string& LogicFileName() const noexcept { return m_Logic.name; }
    // Downloads of the current load not yet delivered.
    int64_t DownloadTaskCount() const noexcept { return m_DownloadTaskCount; }

private:
    class DownloadHandler;
    struct FileLoad
    {
        explicit FileLoad(int64_t id) : task(id) {}
        int64_t task = 0;
        std::string name;
        std::string path;
        bool needRetryDownload = false;
        bool isDownloading = false;
    };

    FileLoad& FileOf(int64_t task) { return task == MapTask ? m_Map : m_Logic; }
    FileLoad& OtherOf(int64_t task) { return task == MapTask ? m_Logic : m_Map; }
    // Parses one file's bytes; false (logged) when they are malformed.
    bool Parse(const FileLoad& file, std::span<const uint8_t> bytes);
    bool ReadLocal(FileLoad& file);
    void StartDownload(FileLoad& file, uint32_t retryCount);
    void OnDelivered(int64_t task, std::vector<uint8_t> bytes);
    void OnFailed(int64_t task, const std::string& reason);
    void Ask(FileLoad& file);
    void End(bool loaded);

    FileLoad m_Map{MapTask};
    FileLoad m_Logic{LogicTask};
    int64_t m_DownloadTaskCount = 0;
    std::function<void(bool)> m_LoadEnd;
    // Told to every download, so deliveries of an earlier load (or of a gone scene data) are dropped.
    uint64_t m_Generation = 0;
    std::shared_ptr<SceneData*> m_Self;
    CorvaFramework::NativeRuntime::ByteArray m_ReadBuffer;

    std::string m_SceneName;
    float m_TileSize = DefaultTileSize;
    float m_RoleLightHeight = DefaultRoleLightHeight;
    std::shared_ptr<SceneLogicData> m_LogicData;
    std::shared_ptr<const SceneGuildData> m_GuildData;
};

} // namespace CorvaGame
