/*
 * Reads the scene's ".map" data and converts between world positions and tiles using the tile size
 * it holds. Load replaces the name, tile size, light height and guild data together, and leaves
 * the logic grid to SetLogicData. The two data pointers are never null, which the reference
 * accessors in the header rely on.
 */
#include "game/world/SceneData.h"

#include <cmath>

#include "framework/serialization/BinaryReader.h"
#include "framework/text/Utf16.h"
#include "game/world/SceneDefine.h"
#include "platform/runtime/Format.h"

namespace CorvaGame
{

using CorvaFramework::InvalidDataError;
using CorvaFramework::Tile;
using Platform::Engine::Vector3;

SceneData::SceneData()
    : m_LogicData(std::make_shared<SceneLogicData>()), m_GuildData(std::make_shared<SceneGuildData>())
{
}

// Uses the default tile size, as no file has been read yet: a side of 1.0 at 0.16 gives 6 tiles.
SceneData::SceneData(const Vector3& size) : SceneData()
{
    m_LogicData->SetTileXZ(static_cast<int32_t>(size.x / m_TileSize), static_cast<int32_t>(size.z / m_TileSize));
}

SceneData::~SceneData() = default;

// The sum wraps as unsigned and is made signed only at the end, so large hashes print with a minus
// sign: 4294967295 gives "-1".
std::string SceneData::FileNameHash(std::string_view mapName)
{
    uint32_t h = 0;
    for (char16_t unit : CorvaFramework::Utf16::FromUtf8(mapName))
    {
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
    // Null means an empty grid.
    m_LogicData = data ? std::move(data) : std::make_shared<SceneLogicData>();
}

void SceneData::SetGuildData(std::shared_ptr<const SceneGuildData> data)
{
    m_GuildData = data ? std::move(data) : std::make_shared<SceneGuildData>();
}

Tile SceneData::WorldPosToTile(const Vector3& position) const
{
    // Truncation puts small negative positions in tile 0: -0.1 at 0.16 gives 0, not -1.
    return {static_cast<int32_t>(position.x / m_TileSize), static_cast<int32_t>(position.z / m_TileSize)};
}

Vector3 SceneData::TileToWorldPos(int32_t tileX, int32_t tileZ, float y) const
{
    // Half a tile is added to reach the centre: tile 3 at 0.16 lies at about 0.56.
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
    // The tile size is a divisor in WorldPosToTile, so zero must not get through.
    if (!std::isfinite(tileSize) || !(tileSize > 0.0f))
    {
        throw InvalidDataError(Platform::Runtime::Format("the scene data's tile size {0} is not a positive number", tileSize));
    }
    // Version 1 stores no height and keeps the current one.
    const float lightHeight = version == 2 ? reader.ReadSingle() : m_RoleLightHeight;
    auto guild = std::make_shared<SceneGuildData>();
    guild->Load(reader);
    // Members change only after the last read, so an exception above leaves the old scene whole.
    // Holders of the old guild data keep their object.
    m_SceneName = std::move(name);
    m_TileSize = tileSize;
    m_RoleLightHeight = lightHeight;
    m_GuildData = std::move(guild);
    return true;
}

} // namespace CorvaGame
