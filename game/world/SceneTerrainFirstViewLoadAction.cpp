#include "game/world/SceneTerrainFirstViewLoadAction.h"

#include <algorithm>
#include <cmath>

#include "framework/base/CoroutineUtility.h"
#include "framework/config/ContentFileLookup.h"
#include "framework/config/FrameworkConfig.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/resource/Asset.h"
#include "framework/resource/ResourceModule.h"
#include "game/app/Managers.h"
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

namespace CorvaGame
{

using CorvaFramework::CDebug;
using namespace TerrainLoadSupport;
using namespace Platform::Engine;

namespace
{

} // namespace

SceneTerrainFirstViewLoadAction::SceneTerrainFirstViewLoadAction(std::string name)
    : ISceneLoadAction(std::move(name))
{
}

SceneTerrainFirstViewLoadAction::~SceneTerrainFirstViewLoadAction()
{
    if (m_UpdateTerrainRoutine.IsRunning())
    {
        if (CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance())
        {
            host->StopRoutine(m_UpdateTerrainRoutine);
        }
    }
}

void SceneTerrainFirstViewLoadAction::OnStart()
{
    m_Alive = std::make_shared<bool>(true);
    m_LoadEnded = false;
    GameSceneManager* scene = Managers::Scene();
    if (scene != nullptr)
    {
        scene->SetState(SceneDefine::SceneState::LoadFirstView);
    }
    CDebug::Log("SceneTerrainLoadAction 开始加载首个可视区域地形...");
    m_Rule = std::dynamic_pointer_cast<TerrainLoadRule>(m_TaskRule);
    if (m_Rule == nullptr)
    {
        CDebug::LogError("SceneTerrainLoadAction m_Rule Is null !");
        return;
    }
    const std::string sceneName =
        scene != nullptr && scene->Scene() != nullptr ? scene->Scene()->Data().SceneName() : std::string();
    if (SceneObject* terrain = sceneName.empty() ? nullptr : FindRoot(sceneName))
    {
        auto* flag = TerrainLoadSupport::ReplaceComponent<SceneTerrainFlag>(*terrain);
        flag->Init();
        if (!flag->Read(sceneName))
        {
            CDebug::LogError("读取场景地表配置失败：" + sceneName);
        }
    }
    m_TerrainFlag = ObjectRef<SceneTerrainFlag>(SceneTerrainFlag::Instance());
    if (scene != nullptr && scene->Scene() != nullptr)
    {
        const Vector2 pixels = scene->Scene()->PixSize();
        m_Rule->Data.InitData(PixelsOf(pixels.x), PixelsOf(pixels.y));
    }
    TerrainPictureFetch::Handlers handlers;
    handlers.Arrived = [this](const std::string& key, std::span<const uint8_t> bytes)
    { OnTerrainLoadEnd(key, bytes); };
    handlers.Failed = [this](const std::string& key, const std::string& fileName)
    {
        CDebug::Log("Terrain图块下载失败：{0}", fileName);
        CountOffGroup(GroupOf(key));
    };
    handlers.Damaged = [this](const std::string& key, const std::string& path)
    {
        CDebug::Log("Terrain图块异常，将被删除：{0}", path);
        TerrainPictureFetch::DeleteWhenPersistent(path);
        CountOffGroup(GroupOf(key));
    };
    m_Fetch.Open(std::move(handlers));
    if (CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance())
    {
        m_UpdateTerrainRoutine = host->StartRoutine([this, alive = std::weak_ptr<bool>(m_Alive)]
                                                    { return DoUpdateTerrain(alive); });
    }
}

void SceneTerrainFirstViewLoadAction::OnStop()
{
    // What arrives after the end builds nothing.
    m_Alive.reset();
    m_Fetch.Close();
}

Platform::Routine SceneTerrainFirstViewLoadAction::DoUpdateTerrain(std::weak_ptr<bool> alive)
{
    if (!alive.expired())
    {
        DoUpdateObjCount();
        OnStartLoadTerrain();
    }
    co_await Platform::NextFrame{};
}

void SceneTerrainFirstViewLoadAction::DoUpdateObjCount()
{
    Vector3 position;
    const auto& followed = SceneRoleHooks::Current().FollowedRolePosition;
    if (!followed || !followed(position))
    {
        return;
    }
    const int32_t cols = m_Rule->Data.MapHorLitPicNum;
    const int32_t rows = m_Rule->Data.MapVerLitPicNum;
    m_PerRoleZones.clear();
    m_IndexSize = 0;
    if (cols <= 0 || rows <= 0)
    {
        return;
    }
    std::vector<int32_t> zones;
    if (SceneDefine::IS_LOAD_SCENE_ALL_TERRAIN)
    {
        for (int32_t i = 0; i < cols * rows; ++i)
        {
            zones.push_back(i);
        }
    }
    else
    {
        static std::vector<int32_t> m_IndexBuff(SceneDefine::SLICE_INDEX_COUNT);
        int32_t size = 0;
        SceneTool::GetRoleViewZoneIndex(position, &m_IndexBuff, size, true);
        size = std::clamp(size, 0, static_cast<int32_t>(m_IndexBuff.size()));
        zones.assign(m_IndexBuff.begin(), m_IndexBuff.begin() + size);
    }
    for (const int32_t zone : zones)
    {
        if (zone >= 0 && zone < cols * rows)
        {
            m_PerRoleZones.push_back(zone % cols + cols * (rows - zone / cols - 1));
        }
    }
    m_IndexSize = static_cast<int32_t>(m_PerRoleZones.size());
}

void SceneTerrainFirstViewLoadAction::OnStartLoadTerrain()
{
    CorvaFramework::ResourceModule* resources =
        CorvaFramework::Kernels::Modules() != nullptr ? CorvaFramework::Modules::Resource() : nullptr;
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
            const CorvaFramework::EngineAsset shader = asset.IsInvalid() ? nullptr : asset.Instantiate();
            if (shader)
            {
                m_TerrainSliceShader = Shader::FromAsset(*shader);
            }
            OnParseLoadTerrain();
        },
        CacheType::Normal, {}, false);
}

void SceneTerrainFirstViewLoadAction::OnParseLoadTerrain()
{
    SceneTerrainFlag* flag = m_TerrainFlag.Get();
    // Without a shader or a terrain node the scene is entered without ground rather than never.
    if (m_TerrainSliceShader == nullptr || flag == nullptr || m_Rule == nullptr)
    {
        CDebug::LogError("SceneTerrainLoadAction 缺少地形Shader或地形节点，地形不显示");
        ParseLoadingEnd();
        return;
    }
    if (!flag->TerrainPics.has_value())
    {
        ParseLoadingEnd();
        return;
    }
    const int32_t perFile = std::max(m_Rule->Data.OneAtlasPicCount, 1);
    m_ShowZonePicRes.clear();
    for (const int32_t zone : m_PerRoleZones)
    {
        const int32_t file = zone / perFile;
        if (std::find(m_ShowZonePicRes.begin(), m_ShowZonePicRes.end(), file) == m_ShowZonePicRes.end())
        {
            m_ShowZonePicRes.push_back(file);
        }
    }
    SceneObject& node = flag->GetSceneObject();
    if (auto* renderer = node.GetComponent<MeshRenderer>())
    {
        renderer->SetEnabled(false);
    }
    node.GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, 0));
    m_NeedLoadCount = m_IndexSize;
    if (m_NeedLoadCount < 1)
    {
        ParseLoadingEnd();
        return;
    }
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

void SceneTerrainFirstViewLoadAction::OnLoadPicture(int32_t k)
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
        CountOffGroup(k);
        return;
    }
    const std::string name = pics[static_cast<std::size_t>(k)];
    if (!TerrainPictureFetch::IsPlainName(name))
    {
        CDebug::LogError("SceneTerrainLoadAction 地形图片名无效，已跳过：" + std::to_string(k));
        CountOffGroup(k);
        return;
    }
    const std::string fileName = name + std::string(SceneDefine::JPGPostFix);
    std::string path;
    const bool found =
        CorvaFramework::ContentFileLookup::GetRealPath(fileName, path, CorvaFramework::PathType::Terrain) !=
            CorvaFramework::ContentFileLookup::DirectoryType::UnKnow &&
        !path.empty();
    bool waits = false;
    if (found && WaitsForDownload(fileName, false))
    {
        CDebug::Log("需要去下载 ： " + fileName);
        waits = true;
    }
    if (!found || waits)
    {
        m_Fetch.Request(name, fileName, path);
        return;
    }
    std::span<const uint8_t> bytes;
    if (SceneTool::LoadTerrainPic(path, bytes))
    {
        OnTerrainLoadEnd(name, bytes);
    }
    else
    {
        CDebug::Log("Terrain图块异常，将被删除：{0}", path);
        TerrainPictureFetch::DeleteWhenPersistent(path);
        CountOffGroup(k);
    }
}

int32_t SceneTerrainFirstViewLoadAction::GroupOf(const std::string& key) const
{
    const SceneTerrainFlag* flag = m_TerrainFlag.Get();
    if (flag == nullptr || !flag->TerrainPics.has_value())
    {
        return -1;
    }
    const auto& pics = *flag->TerrainPics;
    const auto found = std::find(pics.begin(), pics.end(), key);
    return found == pics.end() ? -1 : static_cast<int32_t>(found - pics.begin());
}

void SceneTerrainFirstViewLoadAction::CountOffGroup(int32_t k)
{
    if (Stopped() || m_LoadEnded || m_Rule == nullptr)
    {
        return;
    }
    const int32_t perFile = std::max(m_Rule->Data.OneAtlasPicCount, 1);
    int32_t wanted = 0;
    if (k >= 0)
    {
        for (int32_t j = 0; j < perFile; ++j)
        {
            const int32_t zone = k * perFile + j;
            wanted +=
                std::find(m_PerRoleZones.begin(), m_PerRoleZones.end(), zone) != m_PerRoleZones.end() ? 1 : 0;
        }
    }
    m_NeedLoadCount -= std::max(wanted, 1);
    if (m_NeedLoadCount <= 0)
    {
        ParseLoadingEnd();
    }
}

void SceneTerrainFirstViewLoadAction::OnTerrainLoadEnd(const std::string& key, std::span<const uint8_t> bytes)
{
    GameSceneManager* scene = Managers::Scene();
    SceneTerrainFlag* flag = SceneTerrainFlag::Instance();
    if (Stopped() || m_LoadEnded || scene == nullptr || scene->IsEmpty() || flag == nullptr ||
        flag != m_TerrainFlag.Get() || !flag->TerrainPics.has_value() || m_Rule == nullptr)
    {
        return;
    }
    const int32_t a = GroupOf(key);
    if (a < 0)
    {
        return;
    }
    if (bytes.empty())
    {
        CDebug::LogError((*flag->TerrainPics)[static_cast<std::size_t>(a)] + " @@@ 读取失败！");
        CountOffGroup(a);
        return;
    }
    ShowPictureCells(*scene, m_Rule->Data, a, m_PerRoleZones, flag->GetSceneObject(), m_TerrainSliceShader,
                     bytes,
                     [this]
                     {
                         --m_NeedLoadCount;
                         if (m_NeedLoadCount <= 0)
                         {
                             ParseLoadingEnd();
                             return true;
                         }
                         return false;
                     });
}

void SceneTerrainFirstViewLoadAction::ParseLoadingEnd()
{
    if (m_LoadEnded || Stopped())
    {
        return;
    }
    m_LoadEnded = true;
    GameSceneManager* scene = Managers::Scene();
    if (scene != nullptr && scene->AddEndCall())
    {
        const auto endCall = scene->AddEndCall();
        endCall();
    }
    if (scene != nullptr)
    {
        scene->SetState(SceneDefine::SceneState::Running);
    }
    CDebug::Log("SceneTerrainLoadAction 首个可视区地形加载完成...");
    NotifyActionEnd();
    SendGameMessage(GM::SceneLoadLogic);
    SendGameMessage(GM::EnterScene);
}

} // namespace CorvaGame
