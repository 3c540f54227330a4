/*
 * Streams the shelter pictures around the own role in passes. Each frame without a pass checks the
 * role's position; a new view with at least one non-empty zone raises m_HaveChangeZone and starts
 * a pass, which releases the slices out of view, gets the shader once and then walks the wanted
 * files. m_NeedLoadCount holds the wanted zones still open, and at 0 the flag falls and the next
 * view can be taken. Start has to read the flag's lists and size the grid before it indexes zones
 * to files, since a file holds only the non-empty zones of its group.
 */
#include "game/world/SceneShelterLoadAction.h"

#include <algorithm>

#include "framework/base/CoroutineUtility.h"
#include "framework/log/CDebug.h"
#include "game/app/Managers.h"
#include "game/world/scene/GameScene.h"
#include "game/world/GameSceneManager.h"
#include "game/world/scene/SceneData.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/scene/SceneRoleHooks.h"
#include "game/world/scene/TaskRules.h"
#include "game/world/TerrainLoadSupport.h"
#include "platform/engine/SceneObject.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using namespace TerrainLoadSupport;
using namespace Platform::Engine;

namespace
{

constexpr SceneStreamLoadAction<SceneShelterFlag>::Texts kShelterTexts{
    "SceneShelterLoadAction", "Shelter图块下载不到：{0}", "Shelter图块异常，将被删除：{0}",
    "the damaged shelter picture is outside the persistent folder and is kept: "};

} // namespace

SceneShelterLoadAction::SceneShelterLoadAction(std::string name)
    : SceneStreamLoadAction(std::move(name), kShelterTexts)
{
}

SceneShelterLoadAction::~SceneShelterLoadAction()
{
    StopRoutine(m_UpdateRoutine);
}

void SceneShelterLoadAction::OnStart()
{
    // Each start makes a new token, so routines and callbacks left from an earlier run find theirs
    // expired.
    m_Alive = std::make_shared<bool>(true);
    CDebug::Log("SceneShelterLoadAction 动态处理遮挡...");
    m_Rule = std::dynamic_pointer_cast<TerrainLoadRule>(m_TaskRule);
    if (m_Rule == nullptr)
    {
        CDebug::LogError("SceneShelterLoadAction m_Rule Is null !");
        // Raised with no pass behind it, the flag makes OnUpdate return at once, so the action
        // stays idle.
        m_HaveChangeZone = true;
        return;
    }
    GameSceneManager* scene = Managers::Scene();
    const std::string sceneName =
        scene != nullptr && scene->Scene() != nullptr ? scene->Scene()->Data().SceneName() : std::string();
    if (SceneObject* node = FindRoot(SceneDefine::TERRAIN_SHELTER_NAME))
    {
        auto* flag = TerrainLoadSupport::ReplaceComponent<SceneShelterFlag>(*node);
        flag->Init();
        if (!flag->Read(sceneName))
        {
            CDebug::Log("读取场景遮挡配置失败：" + sceneName);
        }
    }
    // The flag's constructor made it current, so this is the component just added; without a
    // shelter node it is whatever flag was current before, or none.
    m_TerrainFlag = ObjectRef<SceneShelterFlag>(SceneShelterFlag::Instance());
    // The grid is the ground streaming's (the same rule); made here too for a task without it.
    if (scene != nullptr && scene->Scene() != nullptr)
    {
        const Vector2 pixels = scene->Scene()->PixSize();
        m_Rule->Data.InitData(PixelsOf(pixels.x), PixelsOf(pixels.y));
    }
    // Moves a slice from the cell's corner to its middle. With P = 2 the offset is (-100, 0, 100),
    // and column 0, placed at x = 200 by ShowZoneSlice, ends at 100, the middle of a cell 200
    // wide.
    const float P = m_Rule->Data.LitPicPos;
    m_LitPicOffset = Vector3{-0.5F * P * 100.0F, 0.0F, 0.5F * P * 100.0F};
    const SceneShelterFlag* flag = m_TerrainFlag.Get();
    if (flag == nullptr || !flag->TerrainPics.has_value() || flag->TerrainPics->empty())
    {
        m_HaveChangeZone = true;
        return;
    }
    ParsePicZoneID2ResIndex();
    OpenFetch();
}

void SceneShelterLoadAction::OnStop()
{
    // Dropping the token ends the routines that are not stopped by handle, such as
    // OnLoadTerrainEnd, at their next check.
    m_Alive.reset();
    m_Fetch.Close();
    m_TerrainFlag = {};
    StopRoutine(m_UpdateRoutine);
}

// Gives file numbers in sequence to the groups that have at least one non-empty zone, and lists
// each file's zones in picture order. With 4 pictures a file, 12 zones and zones 1 and 4 to 7
// empty, group 0 gets file 0 with zones 0, 2, 3, group 1 gets none, and group 2 gets file 1 with
// zones 8 to 11.
void SceneShelterLoadAction::ParsePicZoneID2ResIndex()
{
    const SceneShelterFlag* flag = m_TerrainFlag.Get();
    // Only a flag that read no row has no list; an empty list is a list with no empty zone, so every zone
    // of the grid is indexed and the whole shelter shows.
    if (flag == nullptr || !flag->EmptyPicIndex.has_value())
    {
        return;
    }
    m_EmptyZones = std::set<int32_t>(flag->EmptyPicIndex->begin(), flag->EmptyPicIndex->end());
    m_PicZoneID2ResKeyIndex.clear();
    m_ResKeyIndex2PicZoneID.clear();
    const TerrainLoadRuleData& grid = m_Rule->Data;
    const int32_t perFile = std::max(grid.OneAtlasPicCount, 1);
    const int32_t zones = std::max(grid.MapHorLitPicNum, 0) * std::max(grid.MapVerLitPicNum, 0);
    const auto files = static_cast<int32_t>(flag->TerrainPics ? flag->TerrainPics->size() : 0);
    for (int32_t i = 0; i < zones; ++i)
    {
        if (m_EmptyZones.count(i) != 0)
        {
            continue;
        }
        const int32_t g = i / perFile;
        auto index = m_PicZoneID2ResKeyIndex.find(g);
        if (index == m_PicZoneID2ResKeyIndex.end())
        {
            // The number of groups already entered is the next free file number.
            const auto next = static_cast<int32_t>(m_PicZoneID2ResKeyIndex.size());
            // Groups past the files listed have nothing to show.
            if (next >= files)
            {
                // Zones come in ascending order, so every zone after this one belongs to this
                // group or a later one, and the walk can end.
                break;
            }
            index = m_PicZoneID2ResKeyIndex.emplace(g, next).first;
        }
        m_ResKeyIndex2PicZoneID[index->second].push_back(i);
    }
}

void SceneShelterLoadAction::OnUpdate()
{
    if (Stopped() || m_HaveChangeZone)
    {
        return;
    }
    DoUpdateObjCount();
    if (!m_HaveChangeZone)
    {
        return;
    }
    if (CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance())
    {
        StopRoutine(m_UpdateRoutine);
        ++m_UpdateStarts;
        // The token is passed by value, so the coroutine's frame keeps its own copy after this
        // lambda is gone.
        m_UpdateRoutine = host->StartRoutine([this, alive = std::weak_ptr<bool>(m_Alive)]
                                             { return DoUpdateTerrain(alive); });
    }
}

bool SceneShelterLoadAction::IsEmptyZone(int32_t zone) const
{
    return m_EmptyZones.count(zone) != 0;
}

// A file that fails (download, damage) counts off every wanted zone it holds, not one: none of them can
// show without it, and the pass waits for its count to reach 0, so one zone off would leave the pass
// waiting for the others for good.
int32_t SceneShelterLoadAction::WantedOfFile(int32_t k) const
{
    // A shelter file holds the non-empty zones of its group, not a run of the grid.
    const auto zones = m_ResKeyIndex2PicZoneID.find(k);
    if (zones == m_ResKeyIndex2PicZoneID.end())
    {
        return 0;
    }
    // If file 0 holds zones 0, 2, 3 and the view wants 2, 3 and 8, this gives 2.
    return static_cast<int32_t>(std::count_if(zones->second.begin(), zones->second.end(),
                                              [this](int32_t zone) { return IsWanted(zone); }));
}

// Takes a new view only when the role has moved, has entered another area zone and sees other
// zones than before; the cheap tests come first because this runs each frame between passes.
void SceneShelterLoadAction::DoUpdateObjCount()
{
    Vector3 position;
    CorvaFramework::Tile cell;
    const auto& streamed = SceneRoleHooks::Current().StreamedRole;
    if (m_Rule == nullptr || !streamed || !streamed(true, position, cell) || position == m_RolePos)
    {
        return;
    }
    // Stored before the area test, which reads m_RolePos.
    m_RolePos = position;
    if (!EnteredNewAreaZone() || m_TerrainFlag.Get() == nullptr)
    {
        return;
    }
    // One buffer shared by all calls and all instances, which holds only because the action stays
    // on the main thread.
    static std::vector<int32_t> m_IndexBuff(SceneDefine::SLICE_INDEX_COUNT);
    std::vector<int32_t> view;
    if (!ViewPicZones(m_RolePos, ViewKind::Streaming, m_IndexBuff, view) || SameViewAsBefore(view))
    {
        return;
    }
    m_PerRoleZones.clear();
    for (const int32_t zone : view)
    {
        if (!IsEmptyZone(zone))
        {
            m_PerRoleZones.push_back(zone);
        }
    }
    // Only zones that hold a slice can be released, so the rest of the map is not listed.
    m_PreUnShowZones.clear();
    for (const auto& [name, id] : m_TerrainSlices)
    {
        const int32_t zone = ZoneOfSliceName(name);
        if (std::find(view.begin(), view.end(), zone) == view.end())
        {
            // Compared with the whole view, not with the filtered list.
            m_PreUnShowZones.push_back(zone);
        }
    }
    // The slices are ordered by name, as text, where 10 comes before 9; this puts the zones in
    // number order.
    std::sort(m_PreUnShowZones.begin(), m_PreUnShowZones.end());
    // A view of empty zones alone starts no pass, so the slices outside it stay until a later view
    // wants a picture.
    m_HaveChangeZone = !m_PerRoleZones.empty();
}

Platform::Routine SceneShelterLoadAction::DoUpdateTerrain(std::weak_ptr<bool> alive)
{
    if (alive.expired())
    {
        co_return;
    }
    // Released first, so the slices out of view no longer take up room when the new ones are made.
    OnDisableTerrain();
    OnLoadTerrain();
    co_await Platform::NextFrame{};
}

// The first pass goes on from the shader's callback, later ones go straight on. A failed shader is
// not requested again: OnLoadTerrainEnd ends on the null shader with m_HaveChangeZone still
// raised, so no further pass starts.
void SceneShelterLoadAction::OnLoadTerrain()
{
    if (m_TerrainSliceShader == nullptr && !m_ShaderRequested &&
        RequestSliceShader(TERRAIN_SHAER_RES_KEY,
                           [this](const CorvaFramework::EngineAsset& shader)
                           {
                               if (!shader)
                               {
                                   CDebug::LogError("SceneShelterLoadAction: the shelter shader " +
                                                    std::to_string(TERRAIN_SHAER_RES_KEY) +
                                                    " did not load; no shelter is shown");
                               }
                               OnParseLoadTerrain();
                           }))
    {
        return;
    }
    OnParseLoadTerrain();
}

void SceneShelterLoadAction::OnParseLoadTerrain()
{
    if (CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance())
    {
        // This routine's handle is not kept; only the token ends it early.
        host->StartRoutine([this, alive = std::weak_ptr<bool>(m_Alive)] { return OnLoadTerrainEnd(alive); });
    }
}

Platform::Routine SceneShelterLoadAction::OnLoadTerrainEnd(std::weak_ptr<bool> alive)
{
    if (alive.expired() || m_TerrainSliceShader == nullptr || !m_HaveChangeZone ||
        m_TerrainFlag.Get() == nullptr)
    {
        co_return;
    }
    UpdateLitPicResByZones();
    HideFlagMesh(Quaternion::identity());
    // Set before the first file, because a picture that is already on disk is shown and counted
    // off inside ReadOrFetch.
    m_NeedLoadCount = static_cast<int32_t>(m_PerRoleZones.size());
    // A copy, because the count can reach 0 while this routine waits for a frame, and the next
    // pass then rebuilds the list.
    const std::vector<int32_t> groups = m_ShowZonePicRes;
    for (const int32_t g : groups)
    {
        if (alive.expired())
        {
            co_return;
        }
        const SceneShelterFlag* flag = m_TerrainFlag.Get();
        const auto index = m_PicZoneID2ResKeyIndex.find(g);
        if (flag == nullptr || !flag->TerrainPics.has_value() || index == m_PicZoneID2ResKeyIndex.end() ||
            static_cast<std::size_t>(index->second) >= flag->TerrainPics->size())
        {
            continue;
        }
        int32_t counted = 0;
        // If each wanted zone still has its slice, they are counted off here and no frame is
        // spent. Otherwise the partial count is dropped, since OnLoadOneSrc counts every wanted
        // zone of the file, held ones included.
        if (!ShowHeldSlices(g, true, counted))
        {
            OnParseLoadOneTerrainEnd(counted);
            continue;
        }
        const std::string key = (*flag->TerrainPics)[static_cast<std::size_t>(index->second)];
        if (!TerrainPictureFetch::IsPlainName(key))
        {
            CDebug::LogError("SceneShelterLoadAction 遮挡图片名无效，已跳过：" +
                             std::to_string(index->second));
            CountOffGroup(key);
        }
        else if (ReadOrFetch(key, SceneDefine::PNGPostFix) == PictureRead::Damaged)
        {
            CountOffGroup(key);
        }
        co_await Platform::NextFrame{};
    }
}

void SceneShelterLoadAction::OnLoadOneSrc(const std::string& Key0, std::span<const uint8_t> ImgBytes)
{
    GameSceneManager* scene = Managers::Scene();
    SceneShelterFlag* flag = SceneShelterFlag::Instance();
    // A flag other than the one taken at start means the shelter node has been given a new
    // component, and the picture belongs to the old one.
    if (Stopped() || scene == nullptr || scene->IsEmpty() || flag == nullptr || flag != m_TerrainFlag.Get() ||
        !flag->TerrainPics.has_value() || m_Rule == nullptr)
    {
        return;
    }
    const int32_t k = IndexOfPicture(flag, Key0);
    if (k < 0)
    {
        return;
    }
    if (ImgBytes.empty())
    {
        CDebug::LogError((*flag->TerrainPics)[static_cast<std::size_t>(k)] + " @@@ 读取失败！");
        return;
    }
    const auto zones = m_ResKeyIndex2PicZoneID.find(k);
    if (zones == m_ResKeyIndex2PicZoneID.end())
    {
        return;
    }
    SceneObject& node = flag->GetSceneObject();
    const std::vector<int32_t> list = zones->second;
    for (std::size_t j = 0; j < list.size(); ++j)
    {
        const int32_t z = list[j];
        if (!IsWanted(z))
        {
            continue;
        }
        // The zone's place in the file's list is its picture cell. In a file with zones 0, 2, 3,
        // zone 2 is cell 1, because the empty zone 1 takes up no cell.
        ShowZoneSlice(*scene, node, z, static_cast<int32_t>(j), m_LitPicOffset, ImgBytes);
        // Counted even when no slice could be made, so that a full slice table cannot keep the
        // pass open.
        OnParseLoadOneTerrainEnd(1);
    }
}

} // namespace CorvaGame
