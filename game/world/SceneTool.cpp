/*
 * Converts positions between map rows, grid tiles, world units, scene pixels and the screen, and
 * builds zone numbers, NPC standing points, shelter tests, terrain pictures and clock readings on
 * top. The small helpers at the top fetch the scene, the managers and the role hooks, and give a
 * neutral value when one is absent, so the methods also run with no map loaded. Float results
 * become integers through Trunc. The zone scratch lists and the picture buffer are shared between
 * calls, so a picture's bytes hold only until the next picture is read.
 */
#include "game/world/SceneTool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "framework/base/ClassStatic.h"
#include "framework/crypto/ConfigDefine.h"
#include "framework/log/CDebug.h"
#include "framework/native/NativeRuntime.h"
#include "game/app/Managers.h"
#include "game/world/scene/GameScene.h"
#include "game/world/GameSceneManager.h"
#include "game/world/scene/GameSceneSlot.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/scene/SceneDynamicObjsFlag.h"
#include "game/world/scene/SceneRoleHooks.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/math/Mathf.h"
#include "tables/world.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using CorvaFramework::Tile;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

namespace
{

constexpr float GSD = SceneDefine::GRID_SIZE_DISTANCE;

struct SceneToolState
{
    std::vector<int32_t> GetRoleZoneIndexInnerLst;
    std::vector<int32_t> GetRoleZoneIndexInnerLstTmp;
    // Made at the first picture: most runs read few pictures, and none before the first map.
    CorvaFramework::NativeRuntime::ByteArray CacheImgBytes;
};

SceneToolState& State()
{
    return CorvaFramework::ClassStatic<SceneToolState>();
}

// Order matters to OnTryModifyForbidPos, which takes the first free entry: the four straight
// neighbours come before the diagonals.
constexpr Tile SideTiles[8] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};

// Float to int32 as the runtime casts, kept inside the range (NaN gives 0) so no far value is undefined.
int32_t Trunc(float value)
{
    // Only NaN differs from itself. std::clamp would pass it through, and casting it to an integer
    // is undefined.
    if (!(value == value))
    {
        return 0;
    }
    // Floats just below 2^31 are 128 apart, hence 2^31 - 128; an input of 3e9 comes out as
    // 2147483520.
    constexpr float top = 2147483520.0f; // the largest float below 2^31
    return static_cast<int32_t>(std::clamp(value, -top, top));
}

int32_t RoundToInt(float value)
{
    return Trunc(Platform::Engine::Mathf::Round(value));
}

// The own role as the role manager has it, before its model is placed too: the enter-game answer makes
// it, and rows converted until its appear notice places it are already rows of the world.
bool HasSelf()
{
    const auto& exists = SceneRoleHooks::Current().SelfExists;
    return exists && exists();
}

Vector3 SelfCameraLocalPosition()
{
    const auto& hook = SceneRoleHooks::Current().SelfCameraLocalPosition;
    return hook ? hook() : Vector3{};
}

const GameScene* Scene()
{
    return GameSceneSlot::Current();
}

Vector2 RealMapSize()
{
    const GameScene* scene = Scene();
    return scene ? scene->RealMapSize() : Vector2{};
}

uint16_t CurrentMapID()
{
    // Without a manager the result is 0, which ChangeLogicPosZ reads as the current map when it is
    // passed on as a target.
    const GameSceneManager* manager = Managers::Scene();
    return manager ? manager->MapID() : uint16_t{0};
}

float CameraSize()
{
    const GameSceneManager* manager = Managers::Scene();
    return manager ? manager->CameraSize() : SceneDefine::CAMERA_SIZE;
}

bool Contains(const std::vector<int32_t>& list, int32_t value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The first `size` entries (0: all of them; cut to the array).
std::span<const int32_t> Head(std::span<const int32_t> values, int32_t size)
{
    if (size <= 0)
    {
        return values;
    }
    return values.first(std::min(values.size(), static_cast<std::size_t>(size)));
}

// The span since 1970 UTC in the given unit, as the runtime's double span.
double Since1970(int64_t ticksPerUnit)
{
    // Worked out once, at the first call; later calls only subtract it.
    static const int64_t epoch = Platform::Engine::LocalDateTime{1970, 1, 1, 0, 0, 0, 0}.ToTicks();
    return static_cast<double>(Platform::Engine::Time::UtcNowTicks() - epoch) /
           static_cast<double>(ticksPerUnit);
}

int64_t RoundHalfEven(double value)
{
    // nearbyint follows the default rounding mode, which is to nearest with halves to even.
    return static_cast<int64_t>(std::nearbyint(value));
}

} // namespace

// Mirrors the row inside the scene: with 100 rows, row 10 becomes 89 and row 89 becomes 10 again,
// so the same call serves both directions. Callers that flip twice, such as GetNpcFrontPos, rely
// on this.
int32_t SceneTool::ChangeLogicPosZ(int32_t z, uint16_t TargetMapID)
{
    const GameScene* scene = Scene();
    if (scene == nullptr || !HasSelf() || (TargetMapID != 0 && TargetMapID != CurrentMapID()))
    {
        return z;
    }
    // Any z a script passes: the flip wraps as 32-bit arithmetic instead of overflowing.
    return static_cast<int32_t>(int64_t{scene->LogicSizeZ()} - 1 - z);
}

int32_t SceneTool::ChangeLogicZToMapZ(int32_t z, uint16_t TargetMapID)
{
    return ChangeLogicPosZ(z, TargetMapID);
}

Tile SceneTool::ChangeTile(int32_t x, int32_t z, uint16_t TargetMapID)
{
    return {x, ChangeLogicPosZ(z, TargetMapID)};
}

Tile SceneTool::ChangeTile(const Tile& tile, uint16_t TargetMapID)
{
    return ChangeTile(tile.x, tile.z, TargetMapID);
}

// The z formula is the one in PosZ and ConvertFromGridToPos3; the three must agree, or things
// placed on the same tile through different calls would stand apart in depth.
Vector3 SceneTool::ChangeLogicToRolePos(int32_t x, int32_t z, int32_t HeightY)
{
    const float h = HeightY == -1 ? SceneDefine::ROLE_HEIGHT : static_cast<float>(HeightY);
    return {static_cast<float>(x) * GSD, h, static_cast<float>(z) * GSD / SceneDefine::SCALE_Z};
}

Vector3 SceneTool::ChangeLogicToRolePos(const Tile& tile, int32_t HeightY)
{
    return ChangeLogicToRolePos(tile.x, tile.z, HeightY);
}

Vector3 SceneTool::ChangeLogicToScenePos(int32_t x, int32_t z, float HeightY)
{
    // Compared exactly, so only -1.0f selects the role height; -0.5f is taken as a real height.
    const float h = HeightY == -1.0f ? SceneDefine::ROLE_HEIGHT : HeightY;
    return {static_cast<float>(x) * GSD * SceneDefine::PIX_MP, h,
            static_cast<float>(z) * GSD * SceneDefine::PIX_MP};
}

Vector3 SceneTool::ChangeLogicToScenePos(const Tile& tile, float HeightY)
{
    return ChangeLogicToScenePos(tile.x, tile.z, HeightY);
}

Vector3 SceneTool::ConvertFromGridToPos3(int32_t X, int32_t Z)
{
    return {static_cast<float>(X) * GSD, SceneDefine::ROLE_HEIGHT,
            static_cast<float>(Z) * GSD / SceneDefine::SCALE_Z};
}

// Ground units without the depth factor, the space in which IsUnderSceneShelter compares its
// points.
void SceneTool::ConvertFromGridToPos2(const Vector2& Grid, Vector2& PixPos)
{
    PixPos = {Grid.x * GSD, Grid.y * GSD};
}

float SceneTool::PosZ(int32_t z)
{
    return PosZ(static_cast<float>(z));
}

float SceneTool::PosZ(float z)
{
    return z * GSD / SceneDefine::SCALE_Z;
}

// The footprint's depth along z is in Scale.y, not Scale.z. The corner is cut toward zero, not
// down, so a corner at -0.5 grid units gives 0.
Vector2 SceneTool::GetItemRefPoint(const Vector3& Pos, const Vector3& Scale)
{
    return {static_cast<float>(Trunc((Pos.x - Scale.x * 0.5f) * SceneDefine::GRID_SIZE_DISTANCE_X)),
            static_cast<float>(Trunc((Pos.z - Scale.y * 0.5f) * SceneDefine::GRID_SIZE_DISTANCE_X))};
}

// Stays in the units of Pos, whereas GetItemRefPoint goes over to grid units; convert that one
// before comparing the two corners.
Vector2 SceneTool::ConvertFromPosScale(const Vector3& Pos, const Vector3& Scale)
{
    return {Pos.x + Scale.x * 0.5f, Pos.z + Scale.y * 0.5f};
}

// The y of the two corners bounds Pos.z; the height Pos.y plays no part. All four edges count as
// inside.
bool SceneTool::IsInRect(const Vector3& Pos, const Vector2& PosMin, const Vector2& PosMax)
{
    return PosMin.x <= Pos.x && Pos.x <= PosMax.x && PosMin.y <= Pos.z && Pos.z <= PosMax.y;
}

Tile SceneTool::ScreenPos2LogicPos(int32_t X, int32_t Y)
{
    return {RoundToInt(ScreenPos2LogicPos_X(static_cast<float>(X))),
            RoundToInt(ScreenPos2LogicPos_Y(static_cast<float>(Y)))};
}

namespace
{

// Screen pixels from the centre, scaled to scene units and cut toward zero, plus the camera, in grid units.
float ScreenToGrid(float pixel, float screenSize, float cameraPixels)
{
    const float h = static_cast<float>(Platform::Engine::Screen::Height());
    // The screen height sets the scale on both axes: a pixel half a screen height from the centre
    // ends up one camera size away, apart from the cut below. On a screen twice as wide as high,
    // the side edges are therefore two camera sizes out.
    const float k = CameraSize() / (h * SceneDefine::PIX_MP_X * 0.5f);
    const float offset = static_cast<float>(Trunc(k * (pixel - screenSize * 0.5f))) * SceneDefine::PIX_MP_X;
    return SceneDefine::GRID_SIZE_DISTANCE_X * (offset + cameraPixels / 100.0f);
}

} // namespace

float SceneTool::ScreenPos2LogicPos_X(float X)
{
    return ScreenToGrid(X, static_cast<float>(Platform::Engine::Screen::Width()),
                        SelfCameraLocalPosition().x);
}

// Screen y runs along the ground's z, so the camera's z is added here.
float SceneTool::ScreenPos2LogicPos_Y(float Y)
{
    return ScreenToGrid(Y, static_cast<float>(Platform::Engine::Screen::Height()),
                        SelfCameraLocalPosition().z);
}

// The view is a box around the camera: half its width comes from the scene manager, half its
// height is the camera size. Without a manager the half width is 0, and only points exactly at the
// camera's x can pass.
bool SceneTool::IsInMySceneView(float PosX, float PosY)
{
    if (!HasSelf())
    {
        return false;
    }
    const Vector3 camera = SelfCameraLocalPosition();
    const GameSceneManager* manager = Managers::Scene();
    const float c = manager ? manager->ScreenHalfPixSize().x : 0.0f;
    const float d = CameraSize();
    const float cx = camera.x / 100.0f;
    const float cz = camera.z / 100.0f;
    return cx - c <= PosX && PosX <= cx + c && cz - d <= PosY && PosY <= cz + d;
}

// Both ends are excluded: on a 1920 pixel wide screen x passes from 1 to 1919.
bool SceneTool::IsValidScreenArea(int32_t x, int32_t y)
{
    return 0 < x && x < Platform::Engine::Screen::Width() && 0 < y && y < Platform::Engine::Screen::Height();
}

int32_t SceneTool::GetRoleStandZoneIndex(const Vector3& Pos)
{
    const Vector2 size = RealMapSize();
    // Rounded rather than cut, so a quotient such as 3.9999 from float error still counts as 4
    // columns. GetRoleViewZoneIndex computes its columns the same way, and the two must match for
    // their zone numbers to be comparable.
    const int32_t cols = RoundToInt(size.x * SceneDefine::LIT_PIC_PIX_X);
    float x = Pos.x;
    float z = Pos.z;
    x = std::max(x, 0.0f);
    // Kept 0.1 inside the far edge: a point exactly on it would otherwise land one column too far,
    // which is the number of the first zone in the next row.
    x = x > size.x - 0.1f ? size.x - 0.1f : x;
    z = std::max(z, 0.0f);
    z = z > size.y - 0.1f ? size.y - 0.1f : z;
    // Zones are numbered row by row from the lower left: with 4 columns, column 2 of row 1 is 2 +
    // 4 * 1 = 6.
    return Trunc(x * SceneDefine::LIT_PIC_PIX_X) + cols * Trunc(z * SceneDefine::LIT_PIC_PIX_X);
}

// Centres a window the size of the screen on Pos, widens and clips it, turns its edges into zone
// columns and rows, and lists their numbers. Only the first _Size entries of the caller's buffer
// belong to this call.
void SceneTool::GetRoleViewZoneIndex(const Vector3& Pos, std::vector<int32_t>* _IndexLst, int32_t& _Size,
                                     bool _MidOrder)
{
    _Size = 0;
    if (_IndexLst == nullptr)
    {
        CDebug::LogError("数据容器不能为空！");
        return;
    }
    SceneToolState& state = State();
    // Scratch lists kept between calls so their storage is reused. They are cleared on entry, and
    // a nested call would overwrite them.
    std::vector<int32_t>& list = state.GetRoleZoneIndexInnerLst;
    std::vector<int32_t>& ordered = state.GetRoleZoneIndexInnerLstTmp;
    list.clear();
    ordered.clear();

    const GameScene* scene = Scene();
    const Vector2 size = RealMapSize();
    const Platform::Engine::Rect rect = scene ? scene->CameraRect() : Platform::Engine::Rect{};
    float px = Pos.x;
    float pz = Pos.z;
    // A Pos outside the camera rect is moved to its edge first, so near the map border the window
    // stays where the rect allows instead of following Pos out.
    px = px < rect.xMin() ? rect.xMin() : px;
    px = px > rect.xMax() - 0.1f ? rect.xMax() - 0.1f : px;
    pz = pz < rect.yMin() ? rect.yMin() : pz;
    pz = pz > rect.yMax() - 0.1f ? rect.yMax() - 0.1f : pz;

    const float w = static_cast<float>(Platform::Engine::Screen::Width());
    const float h = static_cast<float>(Platform::Engine::Screen::Height());
    // Visible height in pixels, twice the camera size. The width follows from the screen's aspect
    // ratio: at 2000 by 1000, halfW is twice halfH.
    const float v = CameraSize() * SceneDefine::PIX_MP * 2.0f;
    const float halfW = (v / h * w) * SceneDefine::PIX_MP_X * 0.5f;
    const float halfH = v * SceneDefine::PIX_MP_X * 0.5f;

    const float left = std::max(px - halfW - SceneDefine::LIT_PIC_PIX, 0.0f);
    const float right = std::min(px + halfW + SceneDefine::LIT_PIC_PIX, size.x - 0.1f);
    const float bottom = std::max(pz - halfH - SceneDefine::LIT_PIC_PIX, 0.0f);
    const float top = std::min(pz + halfH + SceneDefine::LIT_PIC_PIX, size.y - 0.1f);

    const int32_t cols = RoundToInt(size.x * SceneDefine::LIT_PIC_PIX_X);
    const int64_t total = int64_t{cols} * RoundToInt(size.y * SceneDefine::LIT_PIC_PIX_X);
    const int32_t c0 = Trunc(left * SceneDefine::LIT_PIC_PIX_X);
    const int32_t c1 = Trunc(right * SceneDefine::LIT_PIC_PIX_X);
    const int32_t r0 = Trunc(bottom * SceneDefine::LIT_PIC_PIX_X);
    const int32_t r1 = Trunc(top * SceneDefine::LIT_PIC_PIX_X);
    // 64 bits: the numbers of a hostile map's sizes need not fit in 32.
    const int64_t start = int64_t{c0} + int64_t{cols} * r0;
    // Both end columns are included: c0 = 2 and c1 = 5 make 4 columns.
    const int64_t nx = int64_t{c1} - c0 + 1;
    const int64_t ny = int64_t{r1} - r0 + 1;
    const auto inRange = [total](int64_t n) { return n >= 0 && n < total; };

    // Runs column by column. With 10 columns on the map and a 2 by 2 window starting at zone 12,
    // the list is 12, 22, 13, 23.
    for (int64_t i = 0; i < nx; ++i)
    {
        for (int64_t j = 0; j < ny; ++j)
        {
            const int64_t n = start + i + j * cols;
            if (inRange(n))
            {
                list.push_back(static_cast<int32_t>(n));
            }
        }
    }

    if (_MidOrder)
    {
        // Halves round down, so an even window has its middle on the far side of the centre: in
        // the 2 by 2 window at 12 it is 12 + 1 + 10 = 23, and the final order is 23, 12, 22, 13.
        const int64_t mid = start + nx / 2 + (ny / 2) * cols;
        ordered.push_back(static_cast<int32_t>(mid));
        // Reaches past the farthest zone: a 5 by 3 window gets 4 rings although its outermost
        // zones are 2 steps from the middle, so no entry of list is left out.
        const int64_t rings =
            static_cast<int64_t>(std::ceil(static_cast<double>(std::max(nx, ny)) * 0.5)) + 1;
        for (int64_t r = 1; r <= rings; ++r)
        {
            // The square's lowest column and row, r steps from the middle each way. The whole
            // square is walked for each r; its inner zones are already in ordered, so only the new
            // ring is added.
            const int64_t corner = mid - r * (int64_t{cols} + 1);
            for (int64_t i = 0; i < 2 * r + 1; ++i)
            {
                for (int64_t j = 0; j < 2 * r + 1; ++j)
                {
                    const int64_t n = corner + i + j * cols;
                    // The range test alone is not enough: near the map's side a step to the left
                    // gives a number at the end of another row, which the lookup in list filters
                    // out.
                    if (inRange(n) && Contains(list, static_cast<int32_t>(n)) &&
                        !Contains(ordered, static_cast<int32_t>(n)))
                    {
                        ordered.push_back(static_cast<int32_t>(n));
                    }
                }
            }
        }
        // Swapping hands the sorted numbers to the copy below without copying them, and both lists
        // keep their storage.
        list.swap(ordered);
    }

    _Size = static_cast<int32_t>(list.size());
    // The caller's buffer grows but never shrinks, so entries past _Size may be left from an
    // earlier call.
    if (_IndexLst->size() < list.size())
    {
        CDebug::Log("[本条提示日志不应该出现！]容器内存量不足，需要优化：{0}", _Size);
        *_IndexLst = std::vector<int32_t>(list.size());
    }
    std::copy(list.begin(), list.end(), _IndexLst->begin());
}

// ZoneSize cuts DetecZones only; TargetZones is searched whole, and an empty one gives false.
bool SceneTool::HaveValidZone(std::span<const int32_t> DetecZones, std::span<const int32_t> TargetZones,
                              int32_t ZoneSize)
{
    const std::span<const int32_t> detected = Head(DetecZones, ZoneSize);
    return std::any_of(TargetZones.begin(), TargetZones.end(),
                       [&](int32_t zone)
                       { return std::find(detected.begin(), detected.end(), zone) != detected.end(); });
}

bool SceneTool::HaveIndex(std::span<const int32_t> Zones, int32_t Index, int32_t _Size)
{
    const std::span<const int32_t> zones = Head(Zones, _Size);
    return std::find(zones.begin(), zones.end(), Index) != zones.end();
}

// With target 6, a point in zone 6 gives -1 and a point in zone 7 gives 7.
int32_t SceneTool::IsSameAreaZone(const Vector3& _RolePos, int32_t _TargetArea)
{
    const int32_t zone = GetRoleStandZoneIndex(_RolePos);
    return zone == _TargetArea ? SameArea : zone;
}

bool SceneTool::IsUnderSceneShelter(const Vector3& _Pos, float Radius)
{
    SceneDynamicObjsFlag* flag = SceneDynamicObjsFlag::Instance();
    if (flag == nullptr)
    {
        return false;
    }
    const float d = std::sqrt(Radius) * 0.5f;
    const std::array<Vector3, 9> points = {
        _Pos,
        Vector3{_Pos.x + Radius, _Pos.y, _Pos.z},
        Vector3{_Pos.x - Radius, _Pos.y, _Pos.z},
        Vector3{_Pos.x, _Pos.y, _Pos.z + Radius},
        Vector3{_Pos.x, _Pos.y, _Pos.z - Radius},
        Vector3{_Pos.x + d, _Pos.y, _Pos.z + d},
        Vector3{_Pos.x + d, _Pos.y, _Pos.z - d},
        Vector3{_Pos.x - d, _Pos.y, _Pos.z + d},
        Vector3{_Pos.x - d, _Pos.y, _Pos.z - d},
    };
    for (const Vector3& q : points)
    {
        const int32_t zone = GetRoleStandZoneIndex(q);
        for (DynamicSceneObj& obj : flag->m_Objs)
        {
            // Both corners are worked out at the first test and stored in the object, which is why
            // the loop takes it by mutable reference. (0, 0) marks corners not yet computed; an
            // object whose corner really lies there is simply computed again.
            if (obj.ItemRefPointPixPos == Vector2{0.0f, 0.0f})
            {
                ConvertFromGridToPos2(obj.ItemRefPoint, obj.ItemRefPointPixPos);
                obj.m_RTAnglePosition = ConvertFromPosScale(obj.m_Position, obj.m_Scale);
            }
            // Lying in the rectangle does not suffice: the object must also list the point's zone
            // among its own.
            if (obj.ItemRefPointPixPos.x <= q.x && q.x <= obj.m_RTAnglePosition.x &&
                std::find(obj.m_ZoneIndex.begin(), obj.m_ZoneIndex.end(), zone) != obj.m_ZoneIndex.end() &&
                obj.ItemRefPointPixPos.y <= q.z && q.z <= obj.m_RTAnglePosition.y)
            {
                return true;
            }
        }
    }
    return false;
}

bool SceneTool::IsUnderSceneShelter(const Tile& _LogicPos, float Radius)
{
    const float g = SceneDefine::GRID_SIZE_DISTANCE;
    return IsUnderSceneShelter(
        Vector3{static_cast<float>(_LogicPos.x) * g, 0.0f, static_cast<float>(_LogicPos.z) * g}, Radius);
}

// Shell k runs along row k from the diagonal, then up column k. With Size 3, numbers 0 to 2 are
// (0,0), (1,0), (2,0), then 3 and 4 are (0,1), (0,2), and 5 starts the next shell at (1,1).
void SceneTool::GetLitPicNumPos(int32_t Num, int32_t Size, int32_t& X, int32_t& Y)
{
    X = -1;
    Y = -1;
    // The square is taken in 64 bits because it no longer fits in 32 from a Size of 46341 on.
    if (Num < 0 || Size <= 0 || int64_t{Num} >= int64_t{Size} * Size)
    {
        return;
    }
    int32_t rest = Num;
    for (int32_t k = 0; k < Size; ++k)
    {
        const int32_t rowCells = Size - k;
        if (rest < rowCells)
        {
            X = k + rest;
            Y = k;
            return;
        }
        rest -= rowCells;
        // One cell fewer than the row, since the diagonal cell was counted there.
        const int32_t columnCells = Size - k - 1;
        if (rest < columnCells)
        {
            X = k;
            Y = k + 1 + rest;
            return;
        }
        rest -= columnCells;
    }
}

// Draws up to ten points on a half circle of radius _R around the start and returns the first
// walkable one. When none is found, or there is no scene, the start itself comes back unchecked.
Tile SceneTool::GetValidPos(int32_t _X0, int32_t _Y0, int32_t _R)
{
    if (_R < 1)
    {
        return {_X0, _Y0};
    }
    const GameScene* scene = Scene();
    for (int i = 0; i < 10; ++i)
    {
        // Near the left border the draw starts at 0, so no negative column is tried.
        const int32_t x = _X0 - _R < 0 ? Platform::Engine::Random::Range(0, _X0 + _R)
                                       : Platform::Engine::Random::Range(_X0 - _R, _X0 + _R);
        const float dx = static_cast<float>(x - _X0);
        const float r = static_cast<float>(_R);
        // The positive root puts each candidate at or above _Y0 in z: with _R = 5 and x three
        // columns off, y is _Y0 + 4.
        const int32_t y = _Y0 + Trunc(std::sqrt(r * r - dx * dx));
        if (scene != nullptr && !scene->IsForbid(x, y))
        {
            return {x, y};
        }
    }
    return {_X0, _Y0};
}

void SceneTool::GetFrontPos(int32_t _TargetX, int32_t _TargetY, int32_t _Dir, int32_t& _FrontX,
                            int32_t& _FrontY)
{
    // Indexed by direction, clockwise from up, with z growing downward. The diagonals use 3 rather
    // than 5 to keep a similar distance, about 4.2 tiles. A direction outside 0 to 7 falls back to
    // the offset of direction 4.
    static constexpr Tile offsets[8] = {{0, -5}, {3, -3}, {5, 0}, {3, 3}, {0, 5}, {-3, 3}, {-5, 0}, {-3, -3}};
    const Tile offset = _Dir >= 0 && _Dir < 8 ? offsets[_Dir] : Tile{0, 5};
    _FrontX = _TargetX + offset.x;
    _FrontY = _TargetY + offset.z;
}

// Half a turn is four of the eight steps: 1 becomes 5 and 6 becomes 2.
eDirection8 SceneTool::GetFrontDir(eDirection8 dir)
{
    const auto value = static_cast<uint32_t>(dir);
    return value < 8 ? static_cast<eDirection8>((value + 4) % 8) : eDirection8::LeftUp;
}

// Finds the tile in front of an NPC and the direction that faces it from there. Static NPCs come
// from the table; dynamic ones, and those without a row, come from the role hook. Use the outputs
// only on true: a row whose map is unknown returns false after they have been partly filled.
bool SceneTool::GetNpcFrontPos(uint16_t _NpcID, uint8_t& _Dir, int32_t& _FrontX, int32_t& _FrontZ,
                               bool IsDynamic)
{
    _Dir = 0;
    _FrontX = 0;
    _FrontZ = 0;
    uint16_t targetMap = 0;
    const auto row = IsDynamic ? nullptr : npc_genDataPool::Instance().Get(_NpcID);
    if (row)
    {
        _Dir = row->Direction;
        GetFrontPos(row->X, row->Y, _Dir, _FrontX, _FrontZ);
        const auto map = mapDataPool::Instance().GetMapByKeyName(row->MapKeyName);
        if (!map)
        {
            return false;
        }
        targetMap = map->Id;
    }
    else
    {
        Tile grid;
        int32_t dir = 0;
        const auto& find = SceneRoleHooks::Current().FindNpc;
        if (!find || !find(_NpcID, grid, dir))
        {
            return false;
        }
        _Dir = static_cast<uint8_t>(dir);
        // The hook gives a grid row, while GetFrontPos works in map rows, so z is flipped here and
        // flipped back below. With 100 rows, grid row 10 becomes 89, direction 4 moves it to 94,
        // and the flip back gives 5.
        GetFrontPos(grid.x, ChangeLogicPosZ(grid.z, 0), _Dir, _FrontX, _FrontZ);
        targetMap = CurrentMapID();
    }
    // A table NPC on another map keeps its map row, since ChangeLogicPosZ flips for the current
    // map only.
    _FrontZ = ChangeLogicPosZ(_FrontZ, targetMap);
    // Turned around last, because GetFrontPos needed the NPC's own direction.
    _Dir = static_cast<uint8_t>(GetFrontDir(static_cast<eDirection8>(_Dir)));
    return true;
}

// Moves a blocked target to its first free neighbour. If all eight are blocked, the position stays
// as it was and only a log line tells of it.
void SceneTool::OnTryModifyForbidPos(int32_t& _PosX, int32_t& _PosZ)
{
    const GameScene* scene = Scene();
    if (scene == nullptr || !scene->IsForbid(_PosX, _PosZ))
    {
        return;
    }
    for (const Tile& side : SideTiles)
    {
        const int32_t x = _PosX + side.x;
        const int32_t z = _PosZ + side.z;
        if (!scene->IsForbid(x, z))
        {
            _PosX = x;
            _PosZ = z;
            return;
        }
    }
    CDebug::Log("目标点：{0},{1} 异常，周围及其自身9个点均为不可寻路点！", _PosX, _PosZ);
}

bool SceneTool::LoadTerrainPic(const std::string& _FilePath, std::span<const uint8_t>& _PicData)
{
    _PicData = {};
    auto& buffer = State().CacheImgBytes;
    if (!buffer)
    {
        // Not zero-filled: each picture is written before it is read, and a small one then makes only
        // its own pages resident. A failure that dropped the buffer leaves the next picture to make it.
        buffer = CorvaFramework::NativeByteArray::Unfilled(CacheImgSize);
    }
    // Taken before the read, since unpacking may replace the storage; the comparison afterwards
    // detects that.
    const uint8_t* before = buffer->Storage();
    const bool read = CorvaFramework::NativeRuntime::UnZipFile(_FilePath, buffer,
                                                               CorvaFramework::ConfigDefine::CFGFILE_KEY(),
                                                               CorvaFramework::ConfigDefine::CFGFILE_IV());
    if (!read)
    {
        return false;
    }
    // Only a warning: the picture did not fit the storage, but it was read into the new one and is
    // still returned.
    if (buffer->Storage() != before)
    {
        CDebug::LogWarning("图片长度超过限制");
    }
    // A view into the shared buffer, not a copy: use or copy the bytes before loading the next
    // picture.
    _PicData = buffer->Bytes();
    return true;
}

std::size_t SceneTool::CacheImgCapacity()
{
    const auto& buffer = State().CacheImgBytes;
    return buffer ? buffer->Capacity() : 0;
}

// Rounds rather than cuts, so the value can run up to half a second ahead: 10.7 s reads as 11.
int64_t SceneTool::GetTickCount()
{
    return RoundHalfEven(Since1970(Platform::Engine::TicksPerSecond));
}

int64_t SceneTool::GetTickCountM()
{
    return RoundHalfEven(Since1970(Platform::Engine::TicksPerSecond / 1000));
}

// The part within the current second, 0 to 999, so it wraps and cannot measure longer spans by
// itself.
int32_t SceneTool::GetMillisecond()
{
    return Platform::Engine::Time::UtcNow().millisecond;
}

} // namespace CorvaGame
