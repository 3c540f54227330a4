#include "game/world/SceneTerrainLoadAction.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "framework/base/CoroutineUtility.h"
#include "framework/config/ContentFileLookup.h"
#include "framework/config/FrameworkConfig.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/resource/Asset.h"
#include "framework/resource/ResourceModule.h"
#include "game/app/Managers.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/world/scene/GameScene.h"
#include "game/world/GameSceneManager.h"
#include "game/world/scene/SceneData.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/scene/SceneRoleHooks.h"
#include "game/world/scene/SceneTerrainFlag.h"
#include "game/world/SceneTool.h"
#include "game/world/scene/SliceGO.h"
#include "game/world/scene/TaskRules.h"
#include "game/world/TerrainLoadSupport.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Shader.h"
#include "platform/runtime/NumberText.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using namespace TerrainLoadSupport;
using namespace Platform::Engine;

namespace
{

constexpr SceneStreamLoadAction<SceneTerrainFlag>::Texts kTerrainTexts{
    "SceneTerrainLoadAction", "Terrain图块下载失败：{0}", "Terrain图块异常，将被删除：{0}",
    "the damaged terrain picture is outside the persistent folder and is kept: "};

} // namespace

SceneTerrainLoadAction::SceneTerrainLoadAction(std::string name)
    : SceneStreamLoadAction(std::move(name), kTerrainTexts)
{
    m_HaveChangeZone = true;
}

SceneTerrainLoadAction::~SceneTerrainLoadAction()
{
    StopRoutine(m_UpdateRoutine);
}

void SceneTerrainLoadAction::OnStart()
{
    m_Alive = std::make_shared<bool>(true);
    CDebug::Log("SceneTerrainLoadAction 动态处理地形...");
    m_Rule = std::dynamic_pointer_cast<TerrainLoadRule>(m_TaskRule);
    if (m_Rule == nullptr)
    {
        CDebug::LogError("SceneTerrainLoadAction m_Rule Is null !");
        return;
    }
    GameSceneManager* scene = Managers::Scene();
    SceneTerrainFlag* flag = SceneTerrainFlag::Instance();
    if (flag == nullptr)
    {
        if (SceneObject* terrain = FindRoot(SceneDefine::TERRAIN_NAME))
        {
            flag = TerrainLoadSupport::ReplaceComponent<SceneTerrainFlag>(*terrain);
        }
    }
    m_TerrainFlag = ObjectRef<SceneTerrainFlag>(flag);
    const std::string sceneName =
        scene != nullptr && scene->Scene() != nullptr ? scene->Scene()->Data().SceneName() : std::string();
    if (flag != nullptr)
    {
        flag->Init();
        if (!flag->Read(sceneName))
        {
            CDebug::LogError("读取场景地表配置失败：" + sceneName);
        }
    }
    if (scene != nullptr && scene->Scene() != nullptr)
    {
        const Vector2 pixels = scene->Scene()->PixSize();
        m_Rule->Data.InitData(PixelsOf(pixels.x), PixelsOf(pixels.y));
    }
    if (OnGetTargetRolePos())
    {
        m_PreLogicPos = m_TargetRoleLogicPos;
    }
    OnSynFirstTerrainLoadData();
    OpenFetch();
    m_HaveChangeZone = false;
}

void SceneTerrainLoadAction::OnStop()
{
    m_Alive.reset();
    m_Fetch.Close();
    if (m_ShaderAsset)
    {
        if (CorvaFramework::ResourceModule* resources = CorvaFramework::Modules::Resource())
        {
            resources->Destory(m_ShaderAsset);
        }
    }
    m_ShaderAsset = nullptr;
    m_TerrainSliceShader = nullptr;
    m_TerrainFlag = {};
    StopRoutine(m_UpdateRoutine);
}

bool SceneTerrainLoadAction::OnGetTargetRolePos()
{
    const auto& streamed = SceneRoleHooks::Current().StreamedRole;
    return streamed && streamed(false, m_TargetRolePos, m_TargetRoleLogicPos);
}

void SceneTerrainLoadAction::OnSynFirstTerrainLoadData()
{
    const GameSceneManager* scene = Managers::Scene();
    const SceneTerrainFlag* flag = m_TerrainFlag.Get();
    if (scene == nullptr || flag == nullptr)
    {
        return;
    }
    // Only the ground's slices: the previous map's, kept shown meanwhile, hang elsewhere.
    const Transform* node = &flag->GetSceneObject().GetTransform();
    for (const auto& [id, slice] : scene->SliceTrace())
    {
        if (slice != nullptr && slice->GO() != nullptr && slice->GO()->GetTransform().Parent() == node)
        {
            m_TerrainSlices[slice->GO()->Name()] = id;
        }
    }
}

void SceneTerrainLoadAction::OnUpdate()
{
    if (Stopped() || m_HaveChangeZone || SceneDefine::IS_LOAD_SCENE_ALL_TERRAIN)
    {
        return;
    }
    DoUpdateObjCount();
    if (!m_HaveChangeZone)
    {
        return;
    }
    CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance();
    if (host == nullptr)
    {
        return;
    }
    StopRoutine(m_UpdateRoutine);
    const GameSceneManager* scene = Managers::Scene();
    const std::weak_ptr<bool> alive = m_Alive;
    if (scene != nullptr && scene->IsSameMapTransDelay())
    {
        m_UpdateRoutine = host->StartRoutine([this, alive] { return DoUpdateTerrainMutiShow(alive); });
    }
    else
    {
        m_UpdateRoutine = host->StartRoutine([this, alive] { return DoUpdateTerrain(alive); });
    }
}

void SceneTerrainLoadAction::DoUpdateObjCount()
{
    if (m_Rule == nullptr || !OnGetTargetRolePos() || m_RolePos == m_TargetRolePos)
    {
        return;
    }
    m_RolePos = m_TargetRolePos;
    ParseIsTransferAction();
    m_PreLogicPos = m_TargetRoleLogicPos;
    if (!EnteredNewAreaZone())
    {
        return;
    }
    static std::vector<int32_t> m_IndexBuff(SceneDefine::SLICE_INDEX_COUNT);
    std::vector<int32_t> view;
    if (!ViewPicZones(m_RolePos, ViewKind::Streaming, m_IndexBuff, view))
    {
        return;
    }
    if (SameViewAsBefore(view))
    {
        m_IsMapTransfer = 0;
        return;
    }
    m_HaveChangeZone = true;
    m_PerRoleZones = std::move(view);
    // Only zones that hold a slice can be released, so the rest of the map is not listed.
    m_PreUnShowZones.clear();
    for (const auto& [name, id] : m_TerrainSlices)
    {
        int32_t zone = 0;
        if (Platform::Runtime::TryParse(std::string_view(name).substr(SceneDefine::TERRAIN_SLICE.size()),
                                        zone) &&
            !IsWanted(zone))
        {
            m_PreUnShowZones.push_back(zone);
        }
    }
    std::sort(m_PreUnShowZones.begin(), m_PreUnShowZones.end());
}

void SceneTerrainLoadAction::ParseIsTransferAction()
{
    const auto& hooks = SceneRoleHooks::Current();
    const GameSceneManager* scene = Managers::Scene();
    if (SceneDefine::IS_LOAD_SCENE_ALL_TERRAIN || scene == nullptr || !scene->IsSceneRunning() ||
        m_IsMapTransfer == 1 || (hooks.CameraFollowsOther && hooks.CameraFollowsOther()))
    {
        return;
    }
    Vector3 position;
    CorvaFramework::Tile cell;
    if (!hooks.StreamedRole || !hooks.StreamedRole(true, position, cell))
    {
        return;
    }
    if (std::abs(cell.x - m_PreLogicPos.x) >= SceneDefine::ONE_HALF_SCREEN_LOGIC_SIZE ||
        std::abs(cell.z - m_PreLogicPos.z) >= SceneDefine::ONE_HALF_SCREEN_LOGIC_SIZE)
    {
        m_IsMapTransfer = 1;
    }
}

Platform::Routine SceneTerrainLoadAction::DoUpdateTerrain(std::weak_ptr<bool> alive)
{
    if (alive.expired())
    {
        co_return;
    }
    OnDisableTerrain();
    co_await Platform::NextFrame{};
    if (!alive.expired())
    {
        OnLoadTerrain();
    }
}

Platform::Routine SceneTerrainLoadAction::DoUpdateTerrainMutiShow(std::weak_ptr<bool> alive)
{
    if (alive.expired())
    {
        co_return;
    }
    m_IsSameMapTransDelayFlag = true;
    if (!OnLoadTerrain())
    {
        OnSameMapTransDelayEnd();
    }
    co_await Platform::NextFrame{};
}

void SceneTerrainLoadAction::OnSameMapTransDelayEnd()
{
    if (!m_IsSameMapTransDelayFlag)
    {
        return;
    }
    m_IsSameMapTransDelayFlag = false;
    if (GameSceneManager* scene = Managers::Scene())
    {
        scene->SetIsSameMapTransDelay(false);
    }
}

bool SceneTerrainLoadAction::OnLoadTerrain()
{
    if (m_TerrainSliceShader == nullptr && !m_ShaderRequested &&
        RequestSliceShader(TERRAIN_SHAER_RES_KEY,
                           [this](const CorvaFramework::EngineAsset& shader)
                           {
                               m_ShaderAsset = shader;
                               if (!OnLoadTerrainEnd())
                               {
                                   OnSameMapTransDelayEnd();
                               }
                           }))
    {
        return true;
    }
    return OnLoadTerrainEnd();
}

bool SceneTerrainLoadAction::OnLoadTerrainEnd()
{
    SceneTerrainFlag* flag = m_TerrainFlag.Get();
    if (m_TerrainSliceShader == nullptr || !m_HaveChangeZone || flag == nullptr || m_Rule == nullptr)
    {
        CDebug::Log("OnLoadTerrainEnd : {0}   {1}   {2}", m_TerrainSliceShader != nullptr, m_HaveChangeZone,
                    flag != nullptr);
        return false;
    }
    UpdateLitPicResByZones();
    HideFlagMesh(Quaternion::identity());
    m_NeedLoadCount = static_cast<int32_t>(m_PerRoleZones.size());
    m_TerrainLoadRes.clear();
    const std::vector<std::string> pics = flag->TerrainPics.value_or(std::vector<std::string>{});
    for (const int32_t g : m_ShowZonePicRes)
    {
        if (g < 0 || static_cast<std::size_t>(g) >= pics.size())
        {
            // A picture list shorter than the map names no file for these zones; left uncounted they
            // would keep the pass busy, and the streaming would never look at the role again.
            OnParseLoadOneTerrainEnd(WantedOfFile(g));
            continue;
        }
        int32_t counted = 0;
        if (ShowHeldSlices(g, false, counted))
        {
            m_TerrainLoadRes.push_back(pics[static_cast<std::size_t>(g)]);
        }
        else
        {
            OnParseLoadOneTerrainEnd(counted);
        }
    }
    if (m_IsMapTransfer == 1)
    {
        if (m_TerrainLoadRes.empty())
        {
            CloseLoadWnd();
            m_IsMapTransfer = 0;
            return false;
        }
        m_IsMapTransfer = 2;
    }
    if (CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance())
    {
        host->StartRoutine([this, alive = std::weak_ptr<bool>(m_Alive), files = m_TerrainLoadRes]
                           { return OnLoadTerrainEnu(alive, files); });
    }
    return true;
}

Platform::Routine SceneTerrainLoadAction::OnLoadTerrainEnu(std::weak_ptr<bool> alive,
                                                           std::vector<std::string> files)
{
    const std::size_t count = files.size();
    for (std::size_t i = 0; !alive.expired() && i < count; ++i)
    {
        OnLoadTerrain(files[i]);
        co_await Platform::NextFrame{};
        if (alive.expired())
        {
            co_return;
        }
        if (SceneDefine::IS_SHOW_LOADING && m_IsMapTransfer == 2)
        {
            const auto percent =
                static_cast<int32_t>(static_cast<float>(i) / static_cast<float>(count) * 100.0F);
            GameGeneralScriptUtility::SendNotify(
                NOTIFY::ScriptRefresh,
                {GameGeneralScriptUtility::Boxed(std::string("Loading")),
                 GameGeneralScriptUtility::Boxed("2," + std::to_string(percent) + ",100,tip1")});
            if (i + 1 == count)
            {
                CloseLoadWnd();
                m_IsMapTransfer = 0;
            }
            co_await Platform::NextFrame{};
        }
    }
    if (alive.expired())
    {
        co_return;
    }
    OnSameMapTransDelayEnd();
    co_await Platform::NextFrame{};
}

void SceneTerrainLoadAction::CloseLoadWnd()
{
    GameGeneralScriptUtility::SendNotify(
        NOTIFY::WndVisable,
        {GameGeneralScriptUtility::Boxed(std::string("Loading")), GameGeneralScriptUtility::Boxed(false)});
}

void SceneTerrainLoadAction::OnLoadTerrain(const std::string& _TexKey)
{
    if (!TerrainPictureFetch::IsPlainName(_TexKey))
    {
        CDebug::LogError("SceneTerrainLoadAction 地形图片名无效，已跳过：" + std::to_string(_TexKey.size()));
        CountOffGroup(_TexKey);
        return;
    }
    if (ReadOrFetch(_TexKey, SceneDefine::JPGPostFix) == PictureRead::Damaged)
    {
        CountOffGroup(_TexKey);
    }
}

void SceneTerrainLoadAction::OnTerrainLoadEnd(const std::string& Key0, std::span<const uint8_t> ImgBytes)
{
    GameSceneManager* scene = Managers::Scene();
    SceneTerrainFlag* flag = m_TerrainFlag.Get();
    if (Stopped() || !SceneUsable(scene) || flag == nullptr || flag != SceneTerrainFlag::Instance() ||
        !flag->TerrainPics.has_value() || m_Rule == nullptr)
    {
        return;
    }
    const TerrainLoadRuleData& grid = m_Rule->Data;
    const float P = grid.LitPicPos;
    const Vector3 origin{-0.5F * P * 100.0F, 0.0F, 0.5F * P * 100.0F};
    const int32_t g = IndexOfPicture(flag, Key0);
    if (g < 0)
    {
        return;
    }
    if (ImgBytes.empty())
    {
        CDebug::LogError((*flag->TerrainPics)[static_cast<std::size_t>(g)] + " @@@ 读取失败！");
        // Nothing will show these zones in this pass; left uncounted they would keep the pass busy.
        CountOffGroup(Key0);
        return;
    }
    const int32_t perFile = std::max(grid.OneAtlasPicCount, 1);
    SceneObject& node = flag->GetSceneObject();
    for (int32_t i = 0; i < perFile; ++i)
    {
        const int32_t z = i + g * perFile;
        if (!IsWanted(z))
        {
            continue;
        }
        ShowZoneSlice(*scene, node, z, i, origin, ImgBytes);
        OnParseLoadOneTerrainEnd(1);
    }
}

} // namespace CorvaGame
