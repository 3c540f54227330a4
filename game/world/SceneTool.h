#pragma once
// Every conversion between the coordinate spaces of a map (grid tiles with z up, map tiles with z down,
// role positions, scene pixels, the screen), the arithmetic of view zones, positions around tiles and
// NPCs, the terrain picture decryption into one shared buffer, and the clocks. Static; main thread.
// The scene comes from the scene slot, the map id and camera size from the scene manager, and what it
// asks of the roles from the scene's role hooks.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "framework/utility/Tile.h"
#include "game/world/scene/Direction8.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"

namespace CorvaGame
{

class SceneTool
{
public:
    using Tile = CorvaFramework::Tile;
    using Vector2 = Platform::Engine::Vector2;
    using Vector3 = Platform::Engine::Vector3;

    static constexpr std::size_t CacheImgSize = 0x200000;

    // Grid row <-> map row of the current map: flipped when an own role exists and the target is the
    // current map (0 names it); unchanged otherwise. Its own inverse.
    static int32_t ChangeLogicPosZ(int32_t z, uint16_t TargetMapID = 0);
    static int32_t ChangeLogicZToMapZ(int32_t z, uint16_t TargetMapID = 0);
    static Tile ChangeTile(int32_t x, int32_t z, uint16_t TargetMapID = 0);
    static Tile ChangeTile(const Tile& tile, uint16_t TargetMapID = 0);

    // World units with the depth factor; a height of -1 stands for the role height.
    static Vector3 ChangeLogicToRolePos(int32_t x, int32_t z, int32_t HeightY = -1);
    static Vector3 ChangeLogicToRolePos(const Tile& tile, int32_t HeightY = -1);
    // Pixels, no depth factor.
    static Vector3 ChangeLogicToScenePos(int32_t x, int32_t z, float HeightY = -1.0f);
    static Vector3 ChangeLogicToScenePos(const Tile& tile, float HeightY = -1.0f);
    static Vector3 ConvertFromGridToPos3(int32_t X, int32_t Z);
    static void ConvertFromGridToPos2(const Vector2& Grid, Vector2& PixPos);
    static float PosZ(int32_t z);
    static float PosZ(float z);
    // Lower-left corner of an object's footprint in grid units, and its upper-right corner.
    static Vector2 GetItemRefPoint(const Vector3& Pos, const Vector3& Scale);
    static Vector2 ConvertFromPosScale(const Vector3& Pos, const Vector3& Scale);
    static bool IsInRect(const Vector3& Pos, const Vector2& PosMin, const Vector2& PosMax);

    static Tile ScreenPos2LogicPos(int32_t X, int32_t Y);
    static float ScreenPos2LogicPos_X(float X);
    static float ScreenPos2LogicPos_Y(float Y);
    static bool IsInMySceneView(float PosX, float PosY);
    static bool IsValidScreenArea(int32_t x, int32_t y);

    // The picture zone under a point, the edges clamped in.
    static int32_t GetRoleStandZoneIndex(const Vector3& Pos);
    // The zones the camera sees around Pos, one picture wider on each side, into the first _Size entries
    // of the caller's buffer (grown to the count when shorter); centre first with _MidOrder.
    static void GetRoleViewZoneIndex(const Vector3& Pos, std::vector<int32_t>* _IndexLst, int32_t& _Size,
                                     bool _MidOrder);
    // A size of 0 means the whole array; a size beyond the array is cut to it.
    static bool HaveValidZone(std::span<const int32_t> DetecZones, std::span<const int32_t> TargetZones,
                              int32_t ZoneSize);
    static bool HaveIndex(std::span<const int32_t> Zones, int32_t Index, int32_t _Size);
    // The stand zone of the point when it differs from the target, else -1 (zone numbers are never
    // negative, so a move into zone 0 is told from no move).
    static constexpr int32_t SameArea = -1;
    static int32_t IsSameAreaZone(const Vector3& _RolePos, int32_t _TargetArea);
    // The cell of number Num in a Size by Size block numbered in L-shaped shells; (-1, -1) past its end.
    static void GetLitPicNumPos(int32_t Num, int32_t Size, int32_t& X, int32_t& Y);

    static Tile GetValidPos(int32_t _X0, int32_t _Y0, int32_t _R);
    // Map coordinates (z down).
    static void GetFrontPos(int32_t _TargetX, int32_t _TargetY, int32_t _Dir, int32_t& _FrontX,
                            int32_t& _FrontY);
    static eDirection8 GetFrontDir(eDirection8 dir);
    static bool GetNpcFrontPos(uint16_t _NpcID, uint8_t& _Dir, int32_t& _FrontX, int32_t& _FrontZ,
                               bool IsDynamic);
    static void OnTryModifyForbidPos(int32_t& _PosX, int32_t& _PosZ);

    // Whether the point (ground units) or the grid tile lies in the footprint of a dynamic scene object
    // of its zone, tested at the point and at eight points around it; false without the object flag.
    static bool IsUnderSceneShelter(const Vector3& _Pos, float Radius);
    static bool IsUnderSceneShelter(const Tile& _LogicPos, float Radius);

    // Reads, unpacks and deciphers the picture into the shared buffer: true with its bytes (the buffer's
    // start, of the picture's length), false with an empty span.
    static bool LoadTerrainPic(const std::string& _FilePath, std::span<const uint8_t>& _PicData);
    // The shared buffer's capacity: 0 before the first picture, then CacheImgSize until a picture did
    // not fit (it then grows).
    static std::size_t CacheImgCapacity();

    // Seconds and milliseconds since 1970-01-01 UTC, rounded halves to even; the current millisecond.
    static int64_t GetTickCount();
    static int64_t GetTickCountM();
    static int32_t GetMillisecond();

    SceneTool() = delete;
};

} // namespace CorvaGame
