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
#include "game/world/GameScene.h"
#include "game/world/GameSceneManager.h"
#include "game/world/SceneData.h"
#include "game/world/SceneDefine.h"
#include "game/world/SceneRoleHooks.h"
#include "game/world/SceneTerrainFlag.h"
#include "game/world/SceneTool.h"
#include "game/world/SliceGO.h"
#include "game/world/TaskRules.h"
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

CorvaFramework::ResourceModule* Resources()
{
    return CorvaFramework::Kernels::Modules() != nullptr ? CorvaFramework::Modules::Resource() : nullptr;
}

} // namespace

SceneTerrainLoadAction::SceneTerrainLoadAction(std::string name) : ISceneLoadAction(std::move(name)) {}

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
    TerrainPictureFetch::Handlers handlers;
    handlers.Arrived = [this](const std::string& key, std::span<const uint8_t> bytes)
    { OnTerrainLoadEnd(key, bytes); };
    handlers.Failed = [this](const std::string& key, const std::string& fileName)
    { OnDownloadFailed(key, fileName); };
    handlers.Damaged = [this](const std::string& key, const std::string& path)
    {
        RemoveInvalidTerrain(path);
        CountOffGroup(key);
    };
    m_Fetch.Open(std::move(handlers));
    m_HaveChangeZone = false;
}

void SceneTerrainLoadAction::OnStop()
{
    m_Alive.reset();
    m_Fetch.Close();
    if (m_ShaderAsset)
    {
        if (CorvaFramework::ResourceModule* resources = Resources())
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

int32_t SceneTerrainLoadAction::ChangeFromRoleZoneToPicZone(int32_t RoleZone) const
{
    const int32_t cols = m_Rule->Data.MapHorLitPicNum;
    const int32_t rows = m_Rule->Data.MapVerLitPicNum;
    return RoleZone % cols + cols * (rows - RoleZone / cols - 1);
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
    m_RoleStandAreaZoneTmp = SceneTool::IsSameAreaZone(m_RolePos, m_RoleStandAreaZone);
    if (m_RoleStandAreaZoneTmp == SceneTool::SameArea)
    {
        return;
    }
    m_RoleStandAreaZone = m_RoleStandAreaZoneTmp;

    const int32_t cols = m_Rule->Data.MapHorLitPicNum;
    const int32_t rows = m_Rule->Data.MapVerLitPicNum;
    if (cols <= 0 || rows <= 0)
    {
        return;
    }
    static std::vector<int32_t> m_IndexBuff(SceneDefine::SLICE_INDEX_COUNT);
    int32_t size = 0;
    SceneTool::GetRoleViewZoneIndex(m_RolePos, &m_IndexBuff, size, false);
    size = std::clamp(size, 0, static_cast<int32_t>(m_IndexBuff.size()));
    // Zones off the picture grid (the scene's zones and the pictures come from different files) are dropped.
    std::vector<int32_t> view;
    view.reserve(static_cast<std::size_t>(size));
    for (int32_t i = 0; i < size; ++i)
    {
        const int32_t zone = m_IndexBuff[static_cast<std::size_t>(i)];
        if (zone >= 0 && zone < cols * rows)
        {
            view.push_back(ChangeFromRoleZoneToPicZone(zone));
        }
    }
    if (m_PerRoleZones.size() == view.size() && (view.empty() || m_PerRoleZones.front() == view.front()))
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

bool SceneTerrainLoadAction::IsWanted(int32_t zone) const
{
    return std::find(m_PerRoleZones.begin(), m_PerRoleZones.end(), zone) != m_PerRoleZones.end();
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

void SceneTerrainLoadAction::OnDisableTerrain()
{
    GameSceneManager* scene = Managers::Scene();
    if (!m_HaveChangeZone || m_TerrainFlag.Get() == nullptr || scene == nullptr)
    {
        return;
    }
    ReleaseSlices(m_TerrainSlices, m_PreUnShowZones);
}

bool SceneTerrainLoadAction::OnLoadTerrain()
{
    if (m_TerrainSliceShader != nullptr)
    {
        return OnLoadTerrainEnd();
    }
    CorvaFramework::ResourceModule* resources = Resources();
    if (resources == nullptr || m_ShaderRequested)
    {
        return OnLoadTerrainEnd();
    }
    m_ShaderRequested = true;
    resources->Load(
        TERRAIN_SHAER_RES_KEY,
        [this, alive = std::weak_ptr<bool>(m_Alive)](int32_t, CorvaFramework::Asset& asset)
        {
            if (alive.expired())
            {
                return;
            }
            m_ShaderAsset = asset.IsInvalid() ? nullptr : asset.Instantiate();
            if (m_ShaderAsset)
            {
                m_TerrainSliceShader = Shader::FromAsset(*m_ShaderAsset);
            }
            if (!OnLoadTerrainEnd())
            {
                OnSameMapTransDelayEnd();
            }
        },
        CacheType::Normal);
    return true;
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
    SceneObject& node = flag->GetSceneObject();
    if (auto* renderer = node.GetComponent<MeshRenderer>())
    {
        renderer->SetEnabled(false);
    }
    node.GetTransform().SetLocalRotation(Quaternion::identity());
    m_NeedLoadCount = static_cast<int32_t>(m_PerRoleZones.size());
    m_TerrainLoadRes.clear();
    const int32_t perFile = std::max(m_Rule->Data.OneAtlasPicCount, 1);
    const std::vector<std::string> pics = flag->TerrainPics.value_or(std::vector<std::string>{});
    for (const int32_t g : m_ShowZonePicRes)
    {
        if (g < 0 || static_cast<std::size_t>(g) >= pics.size())
        {
            continue;
        }
        int32_t counted = 0;
        bool needed = false;
        for (int32_t i = 0; i < perFile; ++i)
        {
            const int32_t z = g * perFile + i;
            if (!IsWanted(z))
            {
                continue;
            }
            ++counted;
            const auto held =
                m_TerrainSlices.find(std::string(SceneDefine::TERRAIN_SLICE) + std::to_string(z));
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
        if (needed)
        {
            m_TerrainLoadRes.push_back(pics[static_cast<std::size_t>(g)]);
        }
        else
        {
            m_NeedLoadCount -= counted;
            if (m_NeedLoadCount <= 0)
            {
                m_HaveChangeZone = false;
            }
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

void SceneTerrainLoadAction::UpdateLitPicResByZones()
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
    const std::string fileName = _TexKey + std::string(SceneDefine::JPGPostFix);
    std::string path;
    const bool found =
        CorvaFramework::ContentFileLookup::GetRealPath(fileName, path, CorvaFramework::PathType::Terrain) !=
        CorvaFramework::ContentFileLookup::DirectoryType::UnKnow;
    if (found && !path.empty())
    {
        if (!WaitsForDownload(fileName))
        {
            std::span<const uint8_t> bytes;
            if (SceneTool::LoadTerrainPic(path, bytes))
            {
                OnTerrainLoadEnd(_TexKey, bytes);
            }
            else
            {
                RemoveInvalidTerrain(path);
                CountOffGroup(_TexKey);
            }
            return;
        }
        CDebug::Log("需要去下载 ： " + fileName);
    }
    m_Fetch.Request(_TexKey, fileName, path);
}

void SceneTerrainLoadAction::OnDownloadFailed(const std::string& key, const std::string& fileName)
{
    CDebug::Log("Terrain图块下载失败：{0}", fileName);
    CountOffGroup(key);
}

void SceneTerrainLoadAction::RemoveInvalidTerrain(const std::string& TerrainPicPath)
{
    CDebug::Log("Terrain图块异常，将被删除：{0}", TerrainPicPath);
    if (!TerrainPictureFetch::DeleteWhenPersistent(TerrainPicPath))
    {
        CDebug::LogWarning("the damaged terrain picture is outside the persistent folder and is kept: " +
                           TerrainPicPath);
    }
}

void SceneTerrainLoadAction::CountOffGroup(const std::string& key)
{
    const SceneTerrainFlag* flag = m_TerrainFlag.Get();
    if (Stopped() || m_Rule == nullptr || flag == nullptr || !flag->TerrainPics.has_value())
    {
        return;
    }
    const auto& pics = *flag->TerrainPics;
    const auto found = std::find(pics.begin(), pics.end(), key);
    if (found == pics.end())
    {
        CountOff(1);
        return;
    }
    const int32_t perFile = std::max(m_Rule->Data.OneAtlasPicCount, 1);
    const auto g = static_cast<int32_t>(found - pics.begin());
    int32_t wanted = 0;
    for (int32_t i = 0; i < perFile; ++i)
    {
        wanted += IsWanted(g * perFile + i) ? 1 : 0;
    }
    CountOff(std::max(wanted, 1));
}

void SceneTerrainLoadAction::CountOff(int32_t zones)
{
    m_NeedLoadCount -= zones;
    if (m_NeedLoadCount < 1)
    {
        m_HaveChangeZone = false;
    }
}

bool SceneTerrainLoadAction::MakeRoomForSlice()
{
    return TerrainLoadSupport::MakeRoomForSlice(
        m_TerrainSlices, [this](int32_t zone) { return IsWanted(zone); }, m_SliceCapLogged,
        "SceneTerrainLoadAction");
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
    const auto& pics = *flag->TerrainPics;
    const auto found = std::find(pics.begin(), pics.end(), Key0);
    if (found == pics.end())
    {
        return;
    }
    const auto g = static_cast<int32_t>(found - pics.begin());
    if (ImgBytes.empty())
    {
        CDebug::LogError(pics[static_cast<std::size_t>(g)] + " @@@ 读取失败！");
        // Nothing will show these zones in this pass; left uncounted they would keep the pass busy.
        CountOffGroup(Key0);
        return;
    }
    const int32_t perFile = std::max(grid.OneAtlasPicCount, 1);
    const float s = grid.LitPicSize == SceneDefine::LIT_PIC_SIZE ? 1.0F : grid.LitPicSizePercent;
    SceneObject& node = flag->GetSceneObject();
    for (int32_t i = 0; i < perFile; ++i)
    {
        const int32_t z = i + g * perFile;
        if (!IsWanted(z))
        {
            continue;
        }
        const std::string sliceName = std::string(SceneDefine::TERRAIN_SLICE) + std::to_string(z);
        const auto held = m_TerrainSlices.find(sliceName);
        SliceGO* existing = held != m_TerrainSlices.end() ? TracedSlice(held->second) : nullptr;
        if (existing != nullptr && existing->GO() != nullptr)
        {
            existing->GO()->SetActive(true);
        }
        else if (MakeRoomForSlice())
        {
            const int32_t c = z % grid.MapHorLitPicNum;
            const int32_t r = z / grid.MapHorLitPicNum;
            const Vector3 position = Vector3{P * static_cast<float>(c + 1) * 100.0F, 0.0F,
                                             P * static_cast<float>(grid.MapVerLitPicNum - r - 1) * 100.0F} +
                                     origin;
            int32_t ox = 0;
            int32_t oy = 0;
            PictureCellOf(grid, i, ox, oy);
            if (SliceGO* slice = scene->NewSlice(false))
            {
                slice->SetInfo(true, sliceName, &node.GetTransform(), position, Quaternion::Euler(90, 0, 0),
                               Vector3{P * 100.0F + 0.4F, P * 100.0F + 0.4F, 1.0F});
                slice->SetUV(Vector2{s, s}, Vector2{s * static_cast<float>(ox), s * static_cast<float>(oy)});
                slice->SetTexture(m_TerrainSliceShader, ImgBytes);
                m_TerrainSlices[sliceName] = slice->InstanceID();
            }
        }
        CountOff(1);
    }
}

} // namespace CorvaGame
