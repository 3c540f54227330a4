#pragma once
// The scene data of the current map: its engine scene name, tile size and role light height from the
// ".map" file, the logic grid from the ".logic" file, and the guild stand points stored at the end of the
// ".map" file. Both files are named by a hash of the map name. Main thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/utility/Tile.h"
#include "game/world/SceneGuildData.h"
#include "game/world/SceneLogicData.h"
#include "platform/engine/math/Vector3.h"

namespace CorvaGame
{

class SceneData
{
public:
    static constexpr float DefaultTileSize = 0.16f;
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

private:
    std::string m_SceneName;
    float m_TileSize = DefaultTileSize;
    float m_RoleLightHeight = DefaultRoleLightHeight;
    std::shared_ptr<SceneLogicData> m_LogicData;
    std::shared_ptr<const SceneGuildData> m_GuildData;
};

} // namespace CorvaGame
