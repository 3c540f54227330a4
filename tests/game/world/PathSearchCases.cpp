/*
 * Turns one generated case into the inputs of the two searches under comparison. For the client,
 * the words go through the logic file reader and the stand points through a serialized record, and
 * Build joins both into the grid. For the reference, the same fields are copied straight across.
 * FromOracle then brings the reference's path back into client tiles, so the two results compare
 * directly.
 */
#include "tests/game/world/PathSearchCases.h"

#include <algorithm>
#include <stdexcept>

#include "framework/serialization/BinaryReader.h"
#include "framework/serialization/BinaryWriter.h"

namespace PathSearchCases
{

Scene::Scene(const PathSearchGrids::GridCase& c)
{
    const std::vector<uint8_t> file = c.LogicFile();
    if (!logic.Load(file.data(), file.size()))
        throw std::runtime_error("generated logic file refused");
    CorvaFramework::BinaryWriter writer;
    writer.WriteInt32(c.guildX);
    writer.WriteInt32(c.guildZ);
    int32_t count = 0;
    // The count precedes the entries in the record, so the present points are counted before the
    // loop that writes them; empty cells are left out.
    for (const auto& p : c.guild)
        count += p ? 1 : 0;
    writer.WriteInt32(count);
    for (size_t i = 0; i < c.guild.size(); ++i)
    {
        if (!c.guild[i])
            continue;
        writer.WriteInt32(static_cast<int32_t>(i));
        writer.WriteInt32(c.guild[i]->tile.x);
        writer.WriteInt32(c.guild[i]->tile.z);
        for (float link : c.guild[i]->link)
            writer.WriteSingle(link);
    }
    CorvaFramework::BinaryReader reader(writer.Bytes());
    guild = std::make_shared<CorvaGame::SceneGuildData>();
    guild->Load(reader);
}

std::unique_ptr<CorvaGame::GameScene> MakeGameScene(const PathSearchGrids::GridCase& c)
{
    auto scene = std::make_unique<CorvaGame::GameScene>();
    const std::vector<uint8_t> file = c.LogicFile();
    if (!scene->Data().LogicData().Load(file.data(), file.size()))
        throw std::runtime_error("generated logic file refused");
    // The temporary Scene parses the logic file again, only to yield its stand point data.
    scene->Data().SetGuildData(Scene(c).guild);
    return scene;
}

std::shared_ptr<const CorvaGame::SearchPathGrid> ToGrid(const PathSearchGrids::GridCase& c)
{
    Scene scene(c);
    return CorvaGame::SearchPathGrid::Build(scene.logic.Snapshot(), scene.guild);
}

// Scene() hands out pointers to this object's members, so the returned owner must outlive them.
std::unique_ptr<OracleScene> ToOracle(const PathSearchGrids::GridCase& c)
{
    auto scene = std::make_unique<OracleScene>();
    scene->grid = {c.tileX, c.tileZ, c.words};
    scene->guild.sizeX = c.guildX;
    scene->guild.sizeZ = c.guildZ;
    for (const auto& p : c.guild)
    {
        if (!p)
        {
            // The empty entry keeps later points at their index x + z * sizeX.
            scene->guild.points.emplace_back();
            continue;
        }
        PathOracle::OGuildPoint point;
        point.tile = {p->tile.x, p->tile.z};
        std::copy(std::begin(p->link), std::end(p->link), std::begin(point.link));
        scene->guild.points.emplace_back(point);
    }
    return scene;
}

std::vector<CorvaFramework::Tile> FromOracle(const PathOracle::OPath& path)
{
    std::vector<CorvaFramework::Tile> out;
    if (path)
        for (const auto& t : *path)
            out.push_back({t.x, t.z});
    return out;
}

} // namespace PathSearchCases
