/*
 * Runs the first load of a map, from reading its config to showing the ground pictures around the
 * followed role. Control passes through a chain: OnStart reads the scene data, OnLoadData sets the
 * map size, StartLoadScene builds the root nodes, and OnWaitSelfAppear polls until the role is
 * ready. OnStartLoadFirstView then prepares the flag and grid rule and starts the base class's
 * DoUpdateTerrain, which relies on the hooks below for the view, the shader and each picture.
 * m_NeedLoadCount carries progress between those hooks, and the load ends when it reaches zero.
 * Every delayed step holds m_Alive weakly, so dropping that token in OnStop silences whatever is
 * still pending.
 */
#include "game/world/SceneTerrainBaseViewLoadAction.h"

#include <algorithm>
#include <cmath>

#include "framework/base/ClassStatic.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/config/ContentFileLookup.h"
#include "framework/config/FrameworkConfig.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/resource/ResourceModule.h"
#include "framework/text/LogText.h"
#include "framework/utility/FileUtility.h"
#include "framework/utility/PathConfinement.h"
#include "framework/utility/PathUtility.h"
#include "game/app/Managers.h"
#include "game/world/scene/GameScene.h"
#include "game/world/GameSceneManager.h"
#include "game/world/scene/SceneData.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/SceneLoadBaseAction.h"
#include "game/world/scene/SceneLogicData.h"
#include "game/world/scene/SceneRoleHooks.h"
#include "game/world/scene/SceneShelterFlag.h"
#include "game/world/scene/SceneTerrainFlag.h"
#include "game/world/SceneTool.h"
#include "game/world/scene/SliceGO.h"
#include "game/world/scene/TaskRules.h"
#include "game/world/TerrainLoadSupport.h"
#include "game/world/scene/TerrainPictureFetch.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Object.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Shader.h"
#include "tables/settings_game.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using namespace TerrainLoadSupport;
using namespace Platform::Engine;

namespace
{

// Class-wide: the shader outlives map changes, the zone buffer is shared by every load.
struct BaseViewStatics
{
    std::shared_ptr<Shader> m_TerrainSliceShader;
    // Scratch space for the zone query: each view overwrites it, so nothing may rely on its
    // contents between loads.
    std::vector<int32_t> m_IndexBuff = std::vector<int32_t>(SceneDefine::SLICE_INDEX_COUNT);
};

BaseViewStatics& Statics()
{
    return CorvaFramework::ClassStatic<BaseViewStatics>();
}

// Both ends are inclusive, so 0 x 40 passes here; OnLoadData applies such a size and reports the
// zero as a separate error. Negative sizes and edges above MaxTileEdge are refused.
bool IsSaneMapSize(int32_t tilesX, int32_t tilesZ)
{
    return tilesX >= 0 && tilesZ >= 0 && tilesX <= SceneLogicData::MaxTileEdge &&
           tilesZ <= SceneLogicData::MaxTileEdge;
}

// The first view shows local files only; nothing is fetched, so the fetch lines are never written.
constexpr SceneStreamLoadAction<SceneTerrainFlag>::Texts kBaseViewTexts{
    "SceneTerrainBaseViewLoadAction", {}, {}, {}};

} // namespace

SceneTerrainBaseViewLoadAction::SceneTerrainBaseViewLoadAction(std::string name)
    : SceneStreamLoadAction(std::move(name), kBaseViewTexts)
{
}

// Both routines call members of this object, so they are stopped before it goes away.
SceneTerrainBaseViewLoadAction::~SceneTerrainBaseViewLoadAction()
{
    StopRoutine(m_WaitSelfAppearRoutine);
    StopRoutine(m_UpdateTerrainRoutine);
}

// Null until a first view has loaded the shader successfully; after that it stays set across maps.
const std::shared_ptr<Shader>& SceneTerrainBaseViewLoadAction::TerrainSliceShader()
{
    return Statics().m_TerrainSliceShader;
}

// The part of m_PerRoleZones that counts for the current view. The length is clamped on both
// sides: 40 entries with m_IndexSize 25 give 25, and a negative m_IndexSize gives an empty span.
// The span points into the vector, so it must not be kept past a change of the view.
std::span<const int32_t> SceneTerrainBaseViewLoadAction::PerRoleZones() const
{
    const std::size_t size =
        std::min(m_PerRoleZones.size(), static_cast<std::size_t>(std::max(m_IndexSize, 0)));
    return {m_PerRoleZones.data(), size};
}

void SceneTerrainBaseViewLoadAction::OnStart()
{
    // A new token for each run: callbacks left from an earlier run hold the old one and stay
    // expired even though the action is running again.
    m_Alive = std::make_shared<bool>(true);
    m_LoadEnded = false;
    m_TestTimeRecord = SceneTool::GetTickCountM();
    OnStartLoadConfig();
}

void SceneTerrainBaseViewLoadAction::OnStop()
{
    // Dropped first, so a data or shader callback that arrives after the stop finds its token
    // expired and returns without touching the action.
    m_Alive.reset();
    RenderSettings::SetSkybox(nullptr);
    StopRoutine(m_WaitSelfAppearRoutine);
    StopRoutine(m_UpdateTerrainRoutine);
    m_CurSceneName.clear();
}

// Without a task rule the map name is empty. The answer arrives in OnLoadData, unless the action
// has stopped by then; a load that does not even start interrupts the map change here.
void SceneTerrainBaseViewLoadAction::OnStartLoadConfig()
{
    GameSceneManager* scene = Managers::Scene();
    if (scene == nullptr || scene->Scene() == nullptr)
    {
        return;
    }
    scene->SetState(SceneDefine::SceneState::LoadConfig);
    const std::string mapName = m_TaskRule != nullptr ? m_TaskRule->MapName() : std::string();
    const bool started =
        scene->Scene()->Data().LoadData(mapName,
                                        [this, alive = std::weak_ptr<bool>(m_Alive)](bool loaded)
                                        {
                                            if (!alive.expired())
                                            {
                                                OnLoadData(loaded);
                                            }
                                        });
    if (!started)
    {
        scene->RequestInterruptLoading();
    }
}

// The tile size goes in before InitMapData, since the grid and its counts derive from it, and the
// half screen size is read back after that call. Keep this order when adding steps.
void SceneTerrainBaseViewLoadAction::OnLoadData(bool loaded)
{
    GameSceneManager* scene = Managers::Scene();
    if (!SceneUsable(scene))
    {
        return;
    }
    if (!loaded)
    {
        scene->RequestInterruptLoading();
        return;
    }
    SceneData& data = scene->Scene()->Data();
    const auto row = SceneTerrainPicConfigDataPool::Instance().Get(data.SceneName());
    // A size out of range is logged and skipped, and the load carries on with the size the data
    // already had. A scene without a row takes the same path silently.
    if (row != nullptr && !IsSaneMapSize(row->MapTileX, row->MapTileZ))
    {
        // The picture grid and every count from it derive from this size.
        CDebug::LogError(data.SceneName() + " terrain picture row: the map size " +
                         std::to_string(row->MapTileX) + " x " + std::to_string(row->MapTileZ) +
                         " is outside 0 to " + std::to_string(SceneLogicData::MaxTileEdge) +
                         " tiles; the row's size is not used");
    }
    else if (row != nullptr)
    {
        data.LogicData().SetMapTileXZ(row->MapTileX, row->MapTileZ);
        if (row->MapTileX == 0 || row->MapTileZ == 0)
        {
            CDebug::LogError(data.SceneName() + " 场景打包异常：地图大小为0！");
        }
    }
    scene->Scene()->InitMapData(scene->CameraSize());
    scene->SetScreenHalfPixSize(scene->Scene()->ScreenHalfPixSize());
    SendGameMessage(GM::SceneLoadLogic);
    OnStartLoadBase();
}

void SceneTerrainBaseViewLoadAction::OnStartLoadBase()
{
    if (GameSceneManager* scene = Managers::Scene())
    {
        scene->SetState(SceneDefine::SceneState::LoadBaseScene);
    }
    StartLoadScene();
}

void SceneTerrainBaseViewLoadAction::StartLoadScene()
{
    GameSceneManager* scene = Managers::Scene();
    if (scene == nullptr || scene->Scene() == nullptr)
    {
        return;
    }
    // Kept for the later steps: the terrain flag is read by this name, and the error notes quote
    // it.
    m_SceneName = scene->Scene()->Data().SceneName();
    m_CurSceneName = m_SceneName + std::string(SceneDefine::SCENE_LOAD_EXT);
    const std::string key = std::to_string(SceneLoadBaseAction::SceneBundleKey(m_SceneName));
    // The engine's own log, as the base load action writes it: the line stays in a release build.
    const std::string shownName = CorvaFramework::LogSafeText(m_SceneName);
    Platform::Engine::EngineLog::Log("加载场景：" + shownName + ", ResKey ： " + key + ", SceneName :" + shownName +
                                     ", CurSceneName: " + CorvaFramework::LogSafeText(m_CurSceneName));
    // The root nodes are rebuilt when either flag is missing. With both present the existing nodes
    // stay and the load goes straight to the wait.
    if (SceneTerrainFlag::Instance() == nullptr || SceneShelterFlag::Instance() == nullptr)
    {
        OnBuildScene();
        CDebug::Log("场景Bundle文件加载完成ResKey：" + key);
        if (scene->IsEmpty())
        {
            CDebug::Log("场景文件加载中返回了 ResKey：" + key);
            return;
        }
        CDebug::Log("LoadScene完成ResKey：" + key);
    }
    if (CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance())
    {
        // The token is passed by value, so the coroutine keeps its own copy in its frame and can
        // test it after a wait without reading this object.
        m_WaitSelfAppearRoutine = host->StartRoutine([this, alive = std::weak_ptr<bool>(m_Alive)]
                                                     { return OnWaitSelfAppear(alive); });
    }
}

bool SceneTerrainBaseViewLoadAction::OnBuildScene()
{
    // No engine scene is loaded between maps here, so the previous map's nodes go with the mask rather
    // than stay beside the new ones (the slices shown meanwhile were detached by the unload).
    for (std::string_view name :
         {std::string_view("Mask"), SceneDefine::TERRAIN_NAME, SceneDefine::TERRAIN_SHELTER_NAME,
          SceneDefine::DYNAMIC_NODE_NAME, SceneDefine::EFFECT_NODE_NAME})
    {
        // Several roots may share a name, hence the loop. Removal has to be immediate: a node
        // destroyed later would be found again by FindRoot and the loop would not end.
        while (SceneObject* old = FindRoot(name))
        {
            Object::DestroyImmediate(old);
        }
    }
    // The four nodes are created after all old ones are gone, so a lookup by name cannot hit a
    // node of the previous map. The mask is not created again.
    for (std::string_view name : {SceneDefine::TERRAIN_NAME, SceneDefine::TERRAIN_SHELTER_NAME,
                                  SceneDefine::DYNAMIC_NODE_NAME, SceneDefine::EFFECT_NODE_NAME})
    {
        SceneObject::Create(std::string(name));
    }
    return true;
}

// Polls once per frame. The token is tested again after each wait, before any member is used,
// because the action may have stopped or been destroyed during that frame.
Platform::Routine SceneTerrainBaseViewLoadAction::OnWaitSelfAppear(std::weak_ptr<bool> alive)
{
    co_await Platform::NextFrame{};
    if (alive.expired())
    {
        co_return;
    }
    SceneLoadBaseAction::OnCheckSceneKeyNode();
    while (!alive.expired())
    {
        GameSceneManager* scene = Managers::Scene();
        if (scene != nullptr && scene->SceneRoleLoadStep() == 2)
        {
            // Resetting the step consumes the signal, so the same value 2 does not start another
            // first view.
            scene->SetSceneRoleLoadStep(0);
            OnStartLoadFirstView();
            co_await Platform::NextFrame{};
            co_return;
        }
        co_await Platform::NextFrame{};
    }
}

void SceneTerrainBaseViewLoadAction::OnStartLoadFirstView()
{
    GameSceneManager* scene = Managers::Scene();
    if (scene == nullptr || scene->Scene() == nullptr)
    {
        return;
    }
    scene->SetState(SceneDefine::SceneState::LoadFirstView);
    CDebug::Log("SceneTerrainLoadAction 开始加载首个可视区域地形...");
    m_Rule = TaskRuleFactory::Instance().Create<TerrainLoadRule>(TerrainLoadRuleData{});
    if (m_Rule == nullptr)
    {
        CDebug::LogError("SceneTerrainLoadAction m_Rule Is null !");
        return;
    }
    if (SceneObject* terrain = FindRoot(SceneDefine::TERRAIN_NAME))
    {
        auto* flag = TerrainLoadSupport::ReplaceComponent<SceneTerrainFlag>(*terrain);
        m_TerrainFlag = ObjectRef<SceneTerrainFlag>(flag);
        flag->Init();
        // A failed read is logged and the load goes on; if the flag then has no picture list,
        // OnLoadPicture ends the load.
        if (!flag->Read(m_SceneName))
        {
            CDebug::LogError("读取场景地表配置失败：" + m_SceneName);
        }
    }
    else
    {
        CDebug::LogError("ERROR !!! 找到不场景节点：" + m_SceneName);
    }
    // The field finally holds the registered instance, whichever branch ran above, and may be
    // null. OnLoadPicture checks for that before using it.
    m_TerrainFlag = ObjectRef<SceneTerrainFlag>(SceneTerrainFlag::Instance());
    const Vector2 pixels = scene->Scene()->PixSize();
    // The grid must be sized before the routine starts, because the cells shown later are worked
    // out from this rule data.
    m_Rule->Data.InitData(PixelsOf(pixels.x), PixelsOf(pixels.y));
    if (CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance())
    {
        m_UpdateTerrainRoutine = host->StartRoutine([this, alive = std::weak_ptr<bool>(m_Alive)]
                                                    { return DoUpdateTerrain(alive); });
    }
}

// The base fills m_PerRoleZones and m_IndexSize from the followed role; without a role both keep
// their previous values.
void SceneTerrainBaseViewLoadAction::DoUpdateObjCount()
{
    ViewOfFollowedRole(Statics().m_IndexBuff);
}

// A shader kept from an earlier map lets the pictures start at once. Otherwise they wait for the
// resource callback, and without a resource module the load is ended here so that it does not
// hang.
void SceneTerrainBaseViewLoadAction::OnStartLoadTerrain()
{
    if (Statics().m_TerrainSliceShader != nullptr)
    {
        OnParseLoadTerrain();
        return;
    }
    CorvaFramework::ResourceModule* resources = CorvaFramework::Modules::Resource();
    if (resources == nullptr)
    {
        CDebug::LogError("SceneTerrainLoadAction 地形Shader无法加载：没有资源模块");
        ParseLoadingEnd();
        return;
    }
    resources->Load(
        SceneDefine::TERRAIN_SHAER_RES_KEY,
        [this, alive = std::weak_ptr<bool>(m_Alive)](int32_t, CorvaFramework::Asset& asset)
        {
            if (alive.expired())
            {
                return;
            }
            // An asset without an object leaves the shared shader null, so the next first view
            // asks for it again. OnParseLoadTerrain runs in both cases and reads the result
            // through SliceShader, which is why the assignment comes before it.
            if (asset.Object() != nullptr)
            {
                Statics().m_TerrainSliceShader = Shader::FromAsset(*asset.Object());
            }
            OnParseLoadTerrain();
        },
        CacheType::Manual, {}, true);
}

// Hands the base the class-wide shader in place of its per-action m_TerrainSliceShader.
const std::shared_ptr<Shader>& SceneTerrainBaseViewLoadAction::SliceShader() const
{
    return Statics().m_TerrainSliceShader;
}

std::string SceneTerrainBaseViewLoadAction::MissingGroundNote() const
{
    return SceneStreamLoadAction::MissingGroundNote() + "：" + m_SceneName;
}

// Two kinds of failure are kept apart. A bad index, a bad name or an unreadable file takes one off
// the count and lets the other pictures go on: with 3 left, 2 remain. A missing picture list, a
// file that is not found or one still waiting for download ends the whole first view, as nothing
// is fetched here.
void SceneTerrainBaseViewLoadAction::OnLoadPicture(int32_t k)
{
    SceneTerrainFlag* flag = m_TerrainFlag.Get();
    if (flag == nullptr || !flag->TerrainPics.has_value())
    {
        ParseLoadingEnd();
        return;
    }
    const std::vector<std::string>& pics = *flag->TerrainPics;
    if (k < 0 || static_cast<std::size_t>(k) >= pics.size())
    {
        CountPictureDone();
        return;
    }
    const std::string& name = pics[static_cast<std::size_t>(k)];
    // The name comes from the scene's data and becomes part of a file name, so it is checked
    // before any path is built. The log gives the index instead of the rejected name.
    if (!TerrainPictureFetch::IsPlainName(name))
    {
        CDebug::LogError("SceneTerrainLoadAction 地形图片名无效，已跳过：" + std::to_string(k));
        CountPictureDone();
        return;
    }
    const std::string fileName = name + std::string(SceneDefine::JPGPostFix);
    std::string path;
    if (CorvaFramework::ContentFileLookup::GetRealPath(fileName, path, CorvaFramework::PathType::Terrain) ==
        CorvaFramework::ContentFileLookup::DirectoryType::UnKnow)
    {
        ParseLoadingEnd();
        return;
    }
    if (WaitsForDownload(fileName))
    {
        CDebug::Log("需要去下载 ： " + fileName);
        ParseLoadingEnd();
        return;
    }
    // The span owns no memory, so the picture is handed on within this call and not stored.
    std::span<const uint8_t> bytes;
    if (SceneTool::LoadTerrainPic(path, bytes))
    {
        OnTerrainLoadEnd(name, bytes);
    }
    else
    {
        CountPictureDone();
    }
}

// Stands in for a picture that cannot be shown. Going from 1 to 0 ends the load, and so does any
// call made when the count is already zero or lower.
void SceneTerrainBaseViewLoadAction::CountPictureDone()
{
    --m_NeedLoadCount;
    if (m_NeedLoadCount <= 0)
    {
        ParseLoadingEnd();
    }
}

void SceneTerrainBaseViewLoadAction::OnTerrainLoadEnd(const std::string& key, std::span<const uint8_t> bytes)
{
    GameSceneManager* scene = Managers::Scene();
    SceneTerrainFlag* flag = SceneTerrainFlag::Instance();
    if (!SceneUsable(scene) || flag == nullptr || !flag->TerrainPics.has_value() || m_Rule == nullptr)
    {
        return;
    }
    const std::vector<std::string>& pics = *flag->TerrainPics;
    const auto found = std::find(pics.begin(), pics.end(), key);
    if (found == pics.end())
    {
        return;
    }
    // The position in the picture list is the file's number in the grid, and it decides which map
    // cells the picture covers.
    const auto a = static_cast<int32_t>(found - pics.begin());
    if (bytes.empty())
    {
        CDebug::LogError(pics[static_cast<std::size_t>(a)] + " @@@ 读取失败！");
        return;
    }
    // PerRoleZones is a view into m_PerRoleZones, so that vector must not change while the cells
    // are being shown.
    ShowPictureCells(*scene, m_Rule->Data, a, PerRoleZones(), flag->GetSceneObject(),
                     Statics().m_TerrainSliceShader, bytes,
                     [this]
                     {
                         // The load ends with the last wanted cell; the remaining cells are still shown.
                         --m_NeedLoadCount;
                         if (m_NeedLoadCount <= 0)
                         {
                             ParseLoadingEnd();
                         }
                         return false;
                     });
}

// Ticks since OnStart, so the figure includes reading the config and waiting for the role as well
// as the pictures: a start at 4000 and an end at 5200 give "1200".
std::string SceneTerrainBaseViewLoadAction::LoadEndNote() const
{
    return std::to_string(SceneTool::GetTickCountM() - m_TestTimeRecord);
}

} // namespace CorvaGame
