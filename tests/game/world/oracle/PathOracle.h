#pragma once
// A slow, literal reference of the path search: the A* engine with its odd heap and node map, and the
// path service with its bounded direct search, guild detour, cutting and turn points. It shares no code
// with the client's search (its own tile type, grid reading, heap and detour), so the tests and the
// benchmark can hold the client's answers against it.

#include <cstdint>
#include <optional>
#include <vector>

namespace PathOracle
{

struct OTile
{
    int32_t x = 0;
    int32_t z = 0;
    bool operator==(const OTile&) const = default;
};

using OPath = std::optional<std::vector<OTile>>;

// Tile words row-major, x + z * tileX; bit 0 forbids a tile, and so does everything outside.
struct OGrid
{
    int32_t tileX = 0;
    int32_t tileZ = 0;
    std::vector<uint32_t> words;
    bool IsForbid(int32_t x, int32_t z) const;
};

struct OGuildPoint
{
    OTile tile;
    float link[8] = {};
};

// Cells of 11 x 11 tiles, cell (x, z) at x + z * sizeX; an empty entry has no stand point.
struct OGuild
{
    int32_t sizeX = 0;
    int32_t sizeZ = 0;
    std::vector<std::optional<OGuildPoint>> points;
    const OGuildPoint* Get(int32_t x, int32_t z) const;
};

struct OScene
{
    const OGrid* grid = nullptr; // none: the scene has no data
    const OGuild* guild = nullptr;
};

class OMethod
{
public:
    virtual ~OMethod() = default;
    virtual int32_t GetG(OTile point, int direction) = 0;
    virtual int32_t GetH(OTile point, OTile target) = 0;
    virtual int32_t GetGOnTurn() = 0;
    virtual bool CanMove(OTile point, OTile next) = 0;
};

class OTileMethod final : public OMethod
{
public:
    explicit OTileMethod(const OGrid& grid) : m_Grid(grid) {}
    int32_t GetG(OTile point, int direction) override;
    int32_t GetH(OTile point, OTile target) override;
    int32_t GetGOnTurn() override { return 50; }
    bool CanMove(OTile point, OTile next) override;

private:
    const OGrid& m_Grid;
};

class OGuildMethod final : public OMethod
{
public:
    explicit OGuildMethod(const OGuild& guild) : m_Guild(guild) {}
    int32_t GetG(OTile point, int direction) override;
    int32_t GetH(OTile point, OTile target) override;
    int32_t GetGOnTurn() override { return 0; }
    bool CanMove(OTile point, OTile next) override;

private:
    const OGuild& m_Guild;
};

// One A* search: the flag, the path (none or start .. last), the nodes it created and expanded.
struct OSearch
{
    OTile start;
    OTile end;
    int32_t maxStep = 0;
    bool guild = false;
    bool found = false;
    OPath path;
    int32_t created = 0;
    int32_t expanded = 0;
};

OSearch Search(OTile start, OTile end, OMethod& method, int32_t maxStep);

struct OTry
{
    bool result = false;
    OPath path;
    std::vector<OSearch> searches; // every A* search it ran, in order
};

OTry TrySearchPath(const OScene& scene, OTile start, OTile end, int32_t distance);

int GetAttackDir(int32_t sx, int32_t sy, int32_t ex, int32_t ey);
int GetDirectionByOffset(int32_t x, int32_t z);
bool HasBlockCrossLine(const OGrid& grid, int32_t x0, int32_t z0, int32_t x1, int32_t z1);
OTile FindNearestLine(const OGrid& grid, OTile tile, OTile start);
bool TrimPath(OPath& path, OTile end, int32_t distance);
std::vector<OTile> GetAroundPoints(OTile p);
float CalcPathDistance(const OPath& path);
float CalcGuildPathDistance(const OGuild& guild, const OPath& path);
void MakeAutoMoveListByTrack(const OGrid& grid, OTile start, std::vector<OTile>& list);

} // namespace PathOracle
