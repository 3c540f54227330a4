/*
 * Holds the streaming shared by ground and shelter: a role position becomes a view of picture
 * zones, the zones become groups of one file each, and a file's bytes become slices under the
 * flag's node. A picture is read from disk or fetched, and both ways lead to OnTerrainLoadEnd. Two
 * flows use this: the first view, which ends once in ParseLoadingEnd and lets the map run, and the
 * streaming of a running map, which ends when m_NeedLoadCount falls below 1. That count is in
 * zones, so each way a file can end, failure included, has to take off its wanted zones. The held
 * slices and the wanted zones are shared state, and nothing here locks them.
 */
#include "game/world/SceneStreamLoadAction.h"

#include <algorithm>
#include <cmath>

#include "framework/config/ContentFileLookup.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/resource/Asset.h"
#include "framework/resource/ResourceModule.h"
#include "game/app/Managers.h"
#include "game/world/GameSceneManager.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/scene/SceneRoleHooks.h"
#include "game/world/scene/SceneShelterFlag.h"
#include "game/world/scene/SceneTerrainFlag.h"
#include "game/world/SceneTool.h"
#include "game/world/scene/SliceGO.h"
#include "game/world/scene/TaskRules.h"
#include "game/world/TerrainLoadSupport.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Shader.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using namespace TerrainLoadSupport;
using namespace Platform::Engine;

namespace
{

// One decimal place, halves to even.
float RoundTenth(float value)
{
    // nearbyint follows the current rounding mode, by default halves to even: 0.25 becomes 2.5,
    // then 2, then 0.2.
    return std::nearbyint(value * 10.0F) / 10.0F;
}

} // namespace

template <class Flag>
SceneStreamLoadAction<Flag>::SceneStreamLoadAction(std::string name, const Texts& texts)
    : ISceneLoadAction(std::move(name)), m_Texts(texts)
{
}

template <class Flag> SceneStreamLoadAction<Flag>::~SceneStreamLoadAction() = default;

template <class Flag> std::string SceneStreamLoadAction<Flag>::MissingGroundNote() const
{
    return "SceneTerrainLoadAction 缺少地形Shader或地形节点，地形不显示";
}

// ---- the view ------------------------------------------------------------------------------------------

template <class Flag> bool SceneStreamLoadAction<Flag>::IsWanted(int32_t zone) const
{
    return std::find(m_PerRoleZones.begin(), m_PerRoleZones.end(), zone) != m_PerRoleZones.end();
}

// Role zones and picture zones count their rows from opposite edges, so the row is mirrored and
// the column kept. With 4 columns and 3 rows, zone 1 gives 1 + 4 * (3 - 0 - 1) = 9, and 9 gives 1
// again. The column count must not be 0, and the zone must lie on the grid, which ViewPicZones
// checks first.
template <class Flag> int32_t SceneStreamLoadAction<Flag>::ChangeFromRoleZoneToPicZone(int32_t RoleZone) const
{
    const int32_t cols = m_Rule->Data.MapHorLitPicNum;
    const int32_t rows = m_Rule->Data.MapVerLitPicNum;
    return RoleZone % cols + cols * (rows - RoleZone / cols - 1);
}

// Fills view with the picture zones seen from position, in the order the zone query gave them.
// False means only that there is no grid; true can still come with an empty view.
template <class Flag>
bool SceneStreamLoadAction<Flag>::ViewPicZones(const Vector3& position, ViewKind kind,
                                               std::vector<int32_t>& buffer, std::vector<int32_t>& view) const
{
    view.clear();
    const int32_t cols = m_Rule->Data.MapHorLitPicNum;
    const int32_t rows = m_Rule->Data.MapVerLitPicNum;
    if (cols <= 0 || rows <= 0)
    {
        return false;
    }
    std::vector<int32_t> zones;
    // With this switch on, the first view is the whole grid and the position is not used.
    if (kind == ViewKind::FirstView && SceneDefine::IS_LOAD_SCENE_ALL_TERRAIN)
    {
        for (int32_t i = 0; i < cols * rows; ++i)
        {
            zones.push_back(i);
        }
    }
    else
    {
        int32_t size = 0;
        SceneTool::GetRoleViewZoneIndex(position, &buffer, size, kind == ViewKind::FirstView);
        // The count is the zone query's; it never reaches past what its buffer holds.
        size = std::clamp(size, 0, static_cast<int32_t>(buffer.size()));
        zones.assign(buffer.begin(), buffer.begin() + size);
    }
    // A zone off the picture grid is dropped: converted, it names another row's picture (a negative zone
    // lands on the top row) or an index below 0, which the pictures' length check would not refuse.
    for (const int32_t zone : zones)
    {
        if (zone >= 0 && zone < cols * rows)
        {
            view.push_back(ChangeFromRoleZoneToPicZone(zone));
        }
    }
    return true;
}

template <class Flag>
bool SceneStreamLoadAction<Flag>::SameViewAsBefore(const std::vector<int32_t>& view) const
{
    // Compares the size and the first zone only, so two views that agree in both count as the same
    // even if later zones differ. The empty test keeps front() from being called on an empty list.
    return m_PerRoleZones.size() == view.size() && (view.empty() || m_PerRoleZones.front() == view.front());
}

// Has an effect besides its answer: a new area is stored and becomes the one the next call
// compares with. m_RolePos has to be up to date before the call.
template <class Flag> bool SceneStreamLoadAction<Flag>::EnteredNewAreaZone()
{
    m_RoleStandAreaZoneTmp = SceneTool::IsSameAreaZone(m_RolePos, m_RoleStandAreaZone);
    if (m_RoleStandAreaZoneTmp == SceneTool::SameArea)
    {
        return false;
    }
    m_RoleStandAreaZone = m_RoleStandAreaZoneTmp;
    return true;
}

// Lists each group once, in the order the view first needs it. With 4 pictures a file, zones 9, 1,
// 2, 10 give groups 2, 0.
template <class Flag> void SceneStreamLoadAction<Flag>::UpdateLitPicResByZones()
{
    const int32_t perFile = std::max(m_Rule->Data.OneAtlasPicCount, 1);
    m_ShowZonePicRes.clear();
    for (const int32_t zone : m_PerRoleZones)
    {
        const int32_t group = zone / perFile;
        if (std::find(m_ShowZonePicRes.begin(), m_ShowZonePicRes.end(), group) == m_ShowZonePicRes.end())
        {
            m_ShowZonePicRes.push_back(group);
        }
    }
}

template <class Flag> void SceneStreamLoadAction<Flag>::HideFlagMesh(const Quaternion& rotation)
{
    // The flag is used without a test, so the caller must have checked it. The slices are placed
    // under this node, so its rotation applies to them too.
    SceneObject& node = m_TerrainFlag.Get()->GetSceneObject();
    if (auto* renderer = node.GetComponent<MeshRenderer>())
    {
        renderer->SetEnabled(false);
    }
    node.GetTransform().SetLocalRotation(rotation);
}

template <class Flag>
int32_t SceneStreamLoadAction<Flag>::IndexOfPicture(const Flag* flag, const std::string& key)
{
    if (flag == nullptr || !flag->TerrainPics.has_value())
    {
        return -1;
    }
    const auto& pics = *flag->TerrainPics;
    const auto found = std::find(pics.begin(), pics.end(), key);
    // The first match counts if a key is listed twice; -1 stands for a key that is not in the
    // list.
    return found == pics.end() ? -1 : static_cast<int32_t>(found - pics.begin());
}

template <class Flag> int32_t SceneStreamLoadAction<Flag>::WantedOfFile(int32_t k) const
{
    const int32_t perFile = std::max(m_Rule->Data.OneAtlasPicCount, 1);
    int32_t wanted = 0;
    for (int32_t i = 0; i < perFile; ++i)
    {
        // Holds for files that are an unbroken run of the grid: with 4 pictures a file, file 2 is
        // zones 8 to 11. A flag with gaps in its files has to override this.
        wanted += IsWanted(k * perFile + i) ? 1 : 0;
    }
    return wanted;
}

// ---- the running-map streaming -------------------------------------------------------------------------

template <class Flag> void SceneStreamLoadAction<Flag>::OpenFetch()
{
    // The handlers hold a plain this and no token, so they rely on m_Fetch being closed when the
    // action stops.
    TerrainPictureFetch::Handlers handlers;
    handlers.Arrived = [this](const std::string& key, std::span<const uint8_t> bytes)
    { OnTerrainLoadEnd(key, bytes); };
    handlers.Failed = [this](const std::string& key, const std::string& fileName)
    { OnDownloadFailed(key, fileName); };
    handlers.Damaged = [this](const std::string& key, const std::string& path)
    {
        // Once the damaged file is deleted, a later request finds none on disk and fetches it
        // again.
        RemoveInvalidTerrain(path);
        CountOffGroup(key);
    };
    m_Fetch.Open(std::move(handlers));
}

template <class Flag>
void SceneStreamLoadAction<Flag>::OnDownloadFailed(const std::string& key, const std::string& fileName)
{
    CDebug::Log(m_Texts.fetchFailed, fileName);
    CountOffGroup(key);
}

template <class Flag>
void SceneStreamLoadAction<Flag>::RemoveInvalidTerrain(const std::string& TerrainPicPath)
{
    CDebug::Log(m_Texts.damaged, TerrainPicPath);
    if (!TerrainPictureFetch::DeleteWhenPersistent(TerrainPicPath) && !m_Texts.damagedKept.empty())
    {
        CDebug::LogWarning(std::string(m_Texts.damagedKept) + TerrainPicPath);
    }
}

template <class Flag> void SceneStreamLoadAction<Flag>::CountOffGroup(const std::string& key)
{
    const Flag* flag = m_TerrainFlag.Get();
    if (Stopped() || m_Rule == nullptr || flag == nullptr || !flag->TerrainPics.has_value())
    {
        return;
    }
    const int32_t k = IndexOfPicture(flag, key);
    // Takes off at least 1, also for an unknown key or a file whose zones are no longer wanted. A
    // file with two wanted zones takes off 2.
    OnParseLoadOneTerrainEnd(std::max(k >= 0 ? WantedOfFile(k) : 0, 1));
}

template <class Flag> void SceneStreamLoadAction<Flag>::OnParseLoadOneTerrainEnd(int32_t zones)
{
    m_NeedLoadCount -= zones;
    // Tests for below 1 and not for exactly 0, because the minimum of 1 in CountOffGroup can take
    // the count below 0.
    if (m_NeedLoadCount < 1)
    {
        m_HaveChangeZone = false;
    }
}

// Returns false without a resource module, and arrived is then not called, so the caller has to go
// on by itself. After true, arrived runs when the load ends, unless the action has stopped by
// then.
template <class Flag>
bool SceneStreamLoadAction<Flag>::RequestSliceShader(
    int32_t key, std::function<void(const CorvaFramework::EngineAsset&)> arrived)
{
    CorvaFramework::ResourceModule* resources = CorvaFramework::Modules::Resource();
    if (resources == nullptr)
    {
        return false;
    }
    // Set before the load starts, so that a later pass does not ask for the shader a second time.
    m_ShaderRequested = true;
    resources->Load(
        key,
        [this, alive = std::weak_ptr<bool>(m_Alive),
         arrived = std::move(arrived)](int32_t, CorvaFramework::Asset& asset)
        {
            if (alive.expired())
            {
                return;
            }
            const CorvaFramework::EngineAsset shader = asset.IsInvalid() ? nullptr : asset.Instantiate();
            if (shader)
            {
                m_TerrainSliceShader = Shader::FromAsset(*shader);
            }
            // Called with a null shader too, so the caller can report the failure and carry on.
            arrived(shader);
        },
        CacheType::Normal);
    return true;
}

// Tells the caller who does the counting. After Shown, OnTerrainLoadEnd has already run with the
// bytes; after Fetching, one of the fetch handlers reports later; after Damaged nothing has been
// counted, and the caller has to do it.
template <class Flag>
typename SceneStreamLoadAction<Flag>::PictureRead
SceneStreamLoadAction<Flag>::ReadOrFetch(const std::string& key, std::string_view postFix,
                                         bool zipConfigCounts, bool removeDamaged)
{
    const std::string fileName = key + std::string(postFix);
    std::string path;
    const bool found =
        CorvaFramework::ContentFileLookup::GetRealPath(fileName, path, CorvaFramework::PathType::Terrain) !=
            CorvaFramework::ContentFileLookup::DirectoryType::UnKnow &&
        !path.empty();
    bool present = found;
    if (found && WaitsForDownload(fileName, zipConfigCounts))
    {
        CDebug::Log("需要去下载 ： " + fileName);
        // A file can be found and still have to be downloaded first; it is then treated as
        // missing, but its path is passed on to the request.
        present = false;
    }
    if (!present)
    {
        m_Fetch.Request(key, fileName, path);
        return PictureRead::Fetching;
    }
    std::span<const uint8_t> bytes;
    if (SceneTool::LoadTerrainPic(path, bytes))
    {
        OnTerrainLoadEnd(key, bytes);
        return PictureRead::Shown;
    }
    if (removeDamaged)
    {
        RemoveInvalidTerrain(path);
    }
    return PictureRead::Damaged;
}

template <class Flag> void SceneStreamLoadAction<Flag>::OnDisableTerrain()
{
    GameSceneManager* scene = Managers::Scene();
    // Slices are released only within a pass, since m_PreUnShowZones belongs to the view that
    // started it.
    if (!m_HaveChangeZone || m_TerrainFlag.Get() == nullptr || scene == nullptr)
    {
        return;
    }
    ReleaseSlices(m_TerrainSlices, m_PreUnShowZones);
}

// Shows again the slices that group g still has and returns true if at least one wanted zone has
// none, so that the file must be read. counted grows by every wanted zone visited, held or not.
// With whileNeeded the walk is skipped once nothing is left to load.
template <class Flag>
bool SceneStreamLoadAction<Flag>::ShowHeldSlices(int32_t g, bool whileNeeded, int32_t& counted)
{
    const int32_t perFile = std::max(m_Rule->Data.OneAtlasPicCount, 1);
    bool needed = false;
    for (int32_t i = 0; i < perFile && (!whileNeeded || m_NeedLoadCount > 0); ++i)
    {
        const int32_t z = g * perFile + i;
        if (!IsWanted(z))
        {
            continue;
        }
        ++counted;
        const auto held = m_TerrainSlices.find(std::string(SceneDefine::TERRAIN_SLICE) + std::to_string(z));
        // The table keeps ids, so a slice destroyed elsewhere is looked up as none and its zone
        // counts as needed.
        SliceGO* slice = held != m_TerrainSlices.end() ? TracedSlice(held->second) : nullptr;
        if (slice != nullptr && slice->GO() != nullptr)
        {
            slice->GO()->SetActive(true);
        }
        else
        {
            needed = true;
        }
    }
    return needed;
}

// Shows zone z from picture cell number cell of the file's bytes. A slice that is still held is
// only switched on; a new one is made if there is room. Every early return leaves the zone without
// a new slice, and the caller counts it off all the same.
template <class Flag>
void SceneStreamLoadAction<Flag>::ShowZoneSlice(GameSceneManager& scene, SceneObject& node, int32_t z,
                                                int32_t cell, const Vector3& origin,
                                                std::span<const uint8_t> bytes)
{
    // The shelter's slices sit over the roles at their exact size; the ground's overlap a little.
    constexpr bool shelter = std::is_same_v<Flag, SceneShelterFlag>;
    const std::string sliceName = std::string(SceneDefine::TERRAIN_SLICE) + std::to_string(z);
    const auto held = m_TerrainSlices.find(sliceName);
    SliceGO* existing = held != m_TerrainSlices.end() ? TracedSlice(held->second) : nullptr;
    if (existing != nullptr && existing->GO() != nullptr)
    {
        existing->GO()->SetActive(true);
        return;
    }
    if (!MakeRoomForSlice())
    {
        return;
    }
    const TerrainLoadRuleData& grid = m_Rule->Data;
    const float P = grid.LitPicPos;
    // A file the size of one picture is used whole, with s = 1; otherwise s is the share of the
    // file's edge that one picture takes. With s = 0.5 and cell (1, 0), the part starts at (0.5,
    // 0).
    const float s = grid.LitPicSize == SceneDefine::LIT_PIC_SIZE ? 1.0F : grid.LitPicSizePercent;
    const int32_t c = z % grid.MapHorLitPicNum;
    const int32_t r = z / grid.MapHorLitPicNum;
    // Picture rows count from the far edge, so the row is mirrored back. With P = 2, 4 columns, 3
    // rows and z = 5, c and r are both 1, which gives (400, 0, 200) before origin is added.
    const Vector3 position = Vector3{P * static_cast<float>(c + 1) * 100.0F, 0.0F,
                                     P * static_cast<float>(grid.MapVerLitPicNum - r - 1) * 100.0F} +
                             origin;
    int32_t ox = 0;
    int32_t oy = 0;
    PictureCellOf(grid, cell, ox, oy);
    SliceGO* slice = scene.NewSlice(shelter);
    if (slice == nullptr)
    {
        return;
    }
    // With P = 2 a shelter slice is 200 wide and a ground slice 200.4, so ground neighbours
    // overlap by 0.4 and show no seam.
    const float edge = shelter ? P * 100.0F : P * 100.0F + 0.4F;
    slice->SetInfo(true, sliceName, &node.GetTransform(), position, Quaternion::Euler(90, 0, 0),
                   Vector3{edge, edge, 1.0F});
    if constexpr (shelter)
    {
        // Scale and offset are rounded to tenths, and the height is cut by a thousandth, so the
        // part ends just before the next cell.
        slice->SetUV(Vector2{RoundTenth(s), RoundTenth(s) - 0.001F},
                     Vector2{RoundTenth(s * static_cast<float>(ox)), RoundTenth(s * static_cast<float>(oy))});
    }
    else
    {
        slice->SetUV(Vector2{s, s}, Vector2{s * static_cast<float>(ox), s * static_cast<float>(oy)});
    }
    slice->SetTexture(m_TerrainSliceShader, bytes);
    // Overwrites an entry whose slice is gone. The id is stored instead of the pointer, so the
    // table cannot hold a dangling one.
    m_TerrainSlices[sliceName] = slice->InstanceID();
}

template <class Flag> bool SceneStreamLoadAction<Flag>::MakeRoomForSlice()
{
    return TerrainLoadSupport::MakeRoomForSlice(
        m_TerrainSlices, [this](int32_t zone) { return IsWanted(zone); }, m_SliceCapLogged, m_Texts.owner);
}

// ---- the first view ------------------------------------------------------------------------------------

template <class Flag>
Platform::Routine SceneStreamLoadAction<Flag>::DoUpdateTerrain(std::weak_ptr<bool> alive)
{
    if (!alive.expired())
    {
        // The view comes first, because the load takes its files from m_PerRoleZones.
        DoUpdateObjCount();
        OnStartLoadTerrain();
    }
    co_await Platform::NextFrame{};
}

// Sets the wanted zones from the role the view follows; without a rule or such a role, the earlier
// zones stay as they are.
template <class Flag> void SceneStreamLoadAction<Flag>::ViewOfFollowedRole(std::vector<int32_t>& buffer)
{
    Vector3 position;
    const auto& followed = SceneRoleHooks::Current().FollowedRolePosition;
    if (m_Rule == nullptr || !followed || !followed(position))
    {
        return;
    }
    ViewPicZones(position, ViewKind::FirstView, buffer, m_PerRoleZones);
    m_IndexSize = static_cast<int32_t>(m_PerRoleZones.size());
}

// Starts the first view's files. Every early exit goes through ParseLoadingEnd, because entering
// the map waits for it and a plain return would leave the map loading.
template <class Flag> void SceneStreamLoadAction<Flag>::OnParseLoadTerrain()
{
    const Flag* flag = m_TerrainFlag.Get();
    // Without a shader or a terrain node the map is entered without ground rather than never.
    if (SliceShader() == nullptr || flag == nullptr || m_Rule == nullptr)
    {
        CDebug::LogError(MissingGroundNote());
        ParseLoadingEnd();
        return;
    }
    if (!flag->TerrainPics.has_value())
    {
        ParseLoadingEnd();
        return;
    }
    UpdateLitPicResByZones();
    HideFlagMesh(Quaternion::Euler(0, 0, 0));
    // Taken before the walk, since a picture on disk can count down during OnLoadPicture itself.
    m_NeedLoadCount = FirstViewCount();
    if (m_NeedLoadCount < 1)
    {
        ParseLoadingEnd();
        return;
    }
    // The walk stops once the load has ended: every later entry would count down again and end the load
    // a second time (the map declared running and entered twice). With one picture cell a file the count
    // reaches 0 only at the last entry anyway.
    const std::vector<int32_t> files = m_ShowZonePicRes;
    for (const int32_t k : files)
    {
        if (m_LoadEnded || Stopped())
        {
            return;
        }
        OnLoadPicture(k);
    }
}

template <class Flag> void SceneStreamLoadAction<Flag>::ParseLoadingEnd()
{
    if (m_LoadEnded || Stopped())
    {
        return;
    }
    // Set before anything is called, so that a call that leads back here finds the load ended and
    // does not enter the map twice.
    m_LoadEnded = true;
    GameSceneManager* scene = Managers::Scene();
    if (scene != nullptr && scene->AddEndCall())
    {
        // Held as a copy, so the function stays valid while it runs even if it changes the scene's
        // end call.
        const auto endCall = scene->AddEndCall();
        endCall();
    }
    if (scene != nullptr)
    {
        // The state changes before the end is announced, so whoever reacts to the messages below
        // finds the map running.
        scene->SetState(SceneDefine::SceneState::Running);
    }
    CDebug::Log("SceneTerrainLoadAction 首个可视区地形加载完成..." + LoadEndNote());
    // Nothing of the action is read once its end is announced.
    const bool entersScene = InvokesEnterScene();
    NotifyActionEnd();
    SendGameMessage(GM::SceneLoadLogic);
    SendGameMessage(GM::EnterScene);
    if (entersScene && scene != nullptr)
    {
        scene->OnEnterSceneInvoke();
    }
}

// The member bodies are in this source file, so each flag type used elsewhere has to be
// instantiated here; a further one would fail at link time without its own line.
template class SceneStreamLoadAction<SceneShelterFlag>;
template class SceneStreamLoadAction<SceneTerrainFlag>;

} // namespace CorvaGame
