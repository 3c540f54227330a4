#include "game/world/SceneShelterLoadAction.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "framework/base/CoroutineUtility.h"
#include "framework/config/ContentFileLookup.h"
#include "framework/config/FrameworkConfig.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/resource/Asset.h"
#include "framework/resource/ResourceModule.h"
#include "game/app/Managers.h"
#include "game/world/GameScene.h"
#include "game/world/GameSceneManager.h"
#include "game/world/SceneData.h"
#include "game/world/SceneDefine.h"
#include "game/world/SceneRoleHooks.h"
#include "game/world/SceneShelterFlag.h"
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

// One decimal place, halves to even.
float RoundTenth(float value)
{
    return std::nearbyint(value * 10.0F) / 10.0F;
}

} // namespace

SceneShelterLoadAction::SceneShelterLoadAction(std::string name) : ISceneLoadAction(std::move(name)) {}

SceneShelterLoadAction::~SceneShelterLoadAction()
{
    StopRoutine(m_UpdateRoutine);
}

void SceneShelterLoadAction::OnStart()
{
    m_Alive = std::make_shared<bool>(true);
    CDebug::Log("SceneShelterLoadAction 动态处理遮挡...");
    m_Rule = std::dynamic_pointer_cast<TerrainLoadRule>(m_TaskRule);
    if (m_Rule == nullptr)
    {
        CDebug::LogError("SceneShelterLoadAction m_Rule Is null !");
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
    m_TerrainFlag = ObjectRef<SceneShelterFlag>(SceneShelterFlag::Instance());
    // The grid is the ground streaming's (the same rule); made here too for a task without it.
    if (scene != nullptr && scene->Scene() != nullptr)
    {
        const Vector2 pixels = scene->Scene()->PixSize();
        m_Rule->Data.InitData(PixelsOf(pixels.x), PixelsOf(pixels.y));
    }
    const float P = m_Rule->Data.LitPicPos;
    m_LitPicOffset = Vector3{-0.5F * P * 100.0F, 0.0F, 0.5F * P * 100.0F};
    const SceneShelterFlag* flag = m_TerrainFlag.Get();
    if (flag == nullptr || !flag->TerrainPics.has_value() || flag->TerrainPics->empty())
    {
        m_HaveChangeZone = true;
        return;
    }
    ParsePicZoneID2ResIndex();
    TerrainPictureFetch::Handlers handlers;
    handlers.Arrived = [this](const std::string& key, std::span<const uint8_t> bytes)
    { OnLoadOneSrc(key, bytes); };
    handlers.Failed = [this](const std::string& key, const std::string& fileName)
    { OnDownloadFailed(key, fileName); };
    handlers.Damaged = [this](const std::string& key, const std::string& path)
    {
        RemoveInvalidTerrain(path);
        CountOffGroup(key);
    };
    m_Fetch.Open(std::move(handlers));
}

void SceneShelterLoadAction::OnStop()
{
    m_Alive.reset();
    m_Fetch.Close();
    m_TerrainFlag = {};
    StopRoutine(m_UpdateRoutine);
}

void SceneShelterLoadAction::ParsePicZoneID2ResIndex()
{
    const SceneShelterFlag* flag = m_TerrainFlag.Get();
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
            const auto next = static_cast<int32_t>(m_PicZoneID2ResKeyIndex.size());
            // Groups past the files listed have nothing to show.
            if (next >= files)
            {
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
        m_UpdateRoutine = host->StartRoutine([this, alive = std::weak_ptr<bool>(m_Alive)]
                                             { return DoUpdateTerrain(alive); });
    }
}

int32_t SceneShelterLoadAction::ChangeFromRoleZoneToPicZone(int32_t RoleZone) const
{
    const int32_t cols = m_Rule->Data.MapHorLitPicNum;
    const int32_t rows = m_Rule->Data.MapVerLitPicNum;
    return RoleZone % cols + cols * (rows - RoleZone / cols - 1);
}

bool SceneShelterLoadAction::IsWanted(int32_t zone) const
{
    return std::find(m_PerRoleZones.begin(), m_PerRoleZones.end(), zone) != m_PerRoleZones.end();
}

bool SceneShelterLoadAction::IsEmptyZone(int32_t zone) const
{
    return m_EmptyZones.count(zone) != 0;
}

void SceneShelterLoadAction::DoUpdateObjCount()
{
    Vector3 position;
    CorvaFramework::Tile cell;
    const auto& streamed = SceneRoleHooks::Current().StreamedRole;
    if (m_Rule == nullptr || !streamed || !streamed(true, position, cell) || position == m_RolePos)
    {
        return;
    }
    m_RolePos = position;
    m_RoleStandAreaZoneTmp = SceneTool::IsSameAreaZone(m_RolePos, m_RoleStandAreaZone);
    if (m_RoleStandAreaZoneTmp == SceneTool::SameArea)
    {
        return;
    }
    m_RoleStandAreaZone = m_RoleStandAreaZoneTmp;
    if (m_TerrainFlag.Get() == nullptr)
    {
        return;
    }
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
    std::vector<int32_t> view;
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
            m_PreUnShowZones.push_back(zone);
        }
    }
    std::sort(m_PreUnShowZones.begin(), m_PreUnShowZones.end());
    m_HaveChangeZone = !m_PerRoleZones.empty();
}

Platform::Routine SceneShelterLoadAction::DoUpdateTerrain(std::weak_ptr<bool> alive)
{
    if (alive.expired())
    {
        co_return;
    }
    OnDisableTerrain();
    OnLoadTerrain();
    co_await Platform::NextFrame{};
}

void SceneShelterLoadAction::OnDisableTerrain()
{
    GameSceneManager* scene = Managers::Scene();
    if (!m_HaveChangeZone || m_TerrainFlag.Get() == nullptr || scene == nullptr)
    {
        return;
    }
    ReleaseSlices(m_TerrainSlices, m_PreUnShowZones);
}

void SceneShelterLoadAction::OnLoadTerrain()
{
    CorvaFramework::ResourceModule* resources =
        CorvaFramework::Kernels::Modules() != nullptr ? CorvaFramework::Modules::Resource() : nullptr;
    if (m_TerrainSliceShader != nullptr || resources == nullptr || m_ShaderRequested)
    {
        OnParseLoadTerrain();
        return;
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
            const CorvaFramework::EngineAsset shader = asset.IsInvalid() ? nullptr : asset.Instantiate();
            if (shader)
            {
                m_TerrainSliceShader = Shader::FromAsset(*shader);
            }
            else
            {
                CDebug::LogError("SceneShelterLoadAction: the shelter shader " +
                                 std::to_string(TERRAIN_SHAER_RES_KEY) +
                                 " did not load; no shelter is shown");
            }
            OnParseLoadTerrain();
        },
        CacheType::Normal);
}

void SceneShelterLoadAction::OnParseLoadTerrain()
{
    if (CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance())
    {
        host->StartRoutine([this, alive = std::weak_ptr<bool>(m_Alive)] { return OnLoadTerrainEnd(alive); });
    }
}

void SceneShelterLoadAction::UpdateLitPicResByZones()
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

Platform::Routine SceneShelterLoadAction::OnLoadTerrainEnd(std::weak_ptr<bool> alive)
{
    if (alive.expired() || m_TerrainSliceShader == nullptr || !m_HaveChangeZone ||
        m_TerrainFlag.Get() == nullptr)
    {
        co_return;
    }
    UpdateLitPicResByZones();
    {
        SceneObject& node = m_TerrainFlag.Get()->GetSceneObject();
        if (auto* renderer = node.GetComponent<MeshRenderer>())
        {
            renderer->SetEnabled(false);
        }
        node.GetTransform().SetLocalRotation(Quaternion::identity());
    }
    m_NeedLoadCount = static_cast<int32_t>(m_PerRoleZones.size());
    const int32_t perFile = std::max(m_Rule->Data.OneAtlasPicCount, 1);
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
        bool needed = false;
        for (int32_t i = 0; i < perFile && m_NeedLoadCount > 0; ++i)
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
        if (!needed)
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
        else
        {
            const std::string fileName = key + std::string(SceneDefine::PNGPostFix);
            std::string path;
            const bool found = CorvaFramework::ContentFileLookup::GetRealPath(
                                   fileName, path, CorvaFramework::PathType::Terrain) !=
                               CorvaFramework::ContentFileLookup::DirectoryType::UnKnow;
            bool present = found && !path.empty();
            if (present && WaitsForDownload(fileName))
            {
                CDebug::Log("需要去下载 ： " + fileName);
                present = false;
            }
            if (present)
            {
                std::span<const uint8_t> bytes;
                if (SceneTool::LoadTerrainPic(path, bytes))
                {
                    OnLoadOneSrc(key, bytes);
                }
                else
                {
                    RemoveInvalidTerrain(path);
                    CountOffGroup(key);
                }
            }
            else
            {
                m_Fetch.Request(key, fileName, path);
            }
        }
        co_await Platform::NextFrame{};
    }
}

void SceneShelterLoadAction::OnParseLoadOneTerrainEnd(int32_t zones)
{
    m_NeedLoadCount -= zones;
    if (m_NeedLoadCount < 1)
    {
        m_HaveChangeZone = false;
    }
}

void SceneShelterLoadAction::CountOffGroup(const std::string& key)
{
    const SceneShelterFlag* flag = m_TerrainFlag.Get();
    if (Stopped() || flag == nullptr || !flag->TerrainPics.has_value())
    {
        return;
    }
    const auto& pics = *flag->TerrainPics;
    const auto found = std::find(pics.begin(), pics.end(), key);
    int32_t wanted = 0;
    if (found != pics.end())
    {
        const auto zones = m_ResKeyIndex2PicZoneID.find(static_cast<int32_t>(found - pics.begin()));
        if (zones != m_ResKeyIndex2PicZoneID.end())
        {
            for (const int32_t zone : zones->second)
            {
                wanted += IsWanted(zone) ? 1 : 0;
            }
        }
    }
    OnParseLoadOneTerrainEnd(std::max(wanted, 1));
}

void SceneShelterLoadAction::OnDownloadFailed(const std::string& key, const std::string& fileName)
{
    CDebug::Log("Shelter图块下载不到：{0}", fileName);
    CountOffGroup(key);
}

void SceneShelterLoadAction::RemoveInvalidTerrain(const std::string& TerrainPicPath)
{
    CDebug::Log("Shelter图块异常，将被删除：{0}", TerrainPicPath);
    if (!TerrainPictureFetch::DeleteWhenPersistent(TerrainPicPath))
    {
        CDebug::LogWarning("the damaged shelter picture is outside the persistent folder and is kept: " +
                           TerrainPicPath);
    }
}

bool SceneShelterLoadAction::MakeRoomForSlice()
{
    return TerrainLoadSupport::MakeRoomForSlice(
        m_TerrainSlices, [this](int32_t zone) { return IsWanted(zone); }, m_SliceCapLogged,
        "SceneShelterLoadAction");
}

void SceneShelterLoadAction::OnLoadOneSrc(const std::string& Key0, std::span<const uint8_t> ImgBytes)
{
    GameSceneManager* scene = Managers::Scene();
    SceneShelterFlag* flag = SceneShelterFlag::Instance();
    if (Stopped() || scene == nullptr || scene->IsEmpty() || flag == nullptr || flag != m_TerrainFlag.Get() ||
        !flag->TerrainPics.has_value() || m_Rule == nullptr)
    {
        return;
    }
    const auto& pics = *flag->TerrainPics;
    const auto found = std::find(pics.begin(), pics.end(), Key0);
    if (found == pics.end())
    {
        return;
    }
    const auto k = static_cast<int32_t>(found - pics.begin());
    if (ImgBytes.empty())
    {
        CDebug::LogError(pics[static_cast<std::size_t>(k)] + " @@@ 读取失败！");
        return;
    }
    const auto zones = m_ResKeyIndex2PicZoneID.find(k);
    if (zones == m_ResKeyIndex2PicZoneID.end())
    {
        return;
    }
    const TerrainLoadRuleData& grid = m_Rule->Data;
    const float P = grid.LitPicPos;
    const float s = grid.LitPicSize == SceneDefine::LIT_PIC_SIZE ? 1.0F : grid.LitPicSizePercent;
    SceneObject& node = flag->GetSceneObject();
    const std::vector<int32_t> list = zones->second;
    for (std::size_t j = 0; j < list.size(); ++j)
    {
        const int32_t z = list[j];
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
                                     m_LitPicOffset;
            int32_t ox = 0;
            int32_t oy = 0;
            PictureCellOf(grid, static_cast<int32_t>(j), ox, oy);
            if (SliceGO* slice = scene->NewSlice(true))
            {
                slice->SetInfo(true, sliceName, &node.GetTransform(), position, Quaternion::Euler(90, 0, 0),
                               Vector3{P * 100.0F, P * 100.0F, 1.0F});
                slice->SetUV(
                    Vector2{RoundTenth(s), RoundTenth(s) - 0.001F},
                    Vector2{RoundTenth(s * static_cast<float>(ox)), RoundTenth(s * static_cast<float>(oy))});
                slice->SetTexture(m_TerrainSliceShader, ImgBytes);
                m_TerrainSlices[sliceName] = slice->InstanceID();
            }
        }
        OnParseLoadOneTerrainEnd(1);
    }
}

} // namespace CorvaGame
