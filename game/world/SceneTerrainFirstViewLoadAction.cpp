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
#include "game/world/scene/TerrainPictureFetch.h"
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

// A damaged file outside the persistent folder is kept without a line.
constexpr SceneStreamLoadAction<SceneTerrainFlag>::Texts kFirstViewTexts{
    "SceneTerrainFirstViewLoadAction", "Terrain图块下载失败：{0}", "Terrain图块异常，将被删除：{0}", {}};

} // namespace

SceneTerrainFirstViewLoadAction::SceneTerrainFirstViewLoadAction(std::string name)
    : SceneStreamLoadAction(std::move(name), kFirstViewTexts)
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
    OpenFetch();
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

void SceneTerrainFirstViewLoadAction::DoUpdateObjCount()
{
    static std::vector<int32_t> m_IndexBuff(SceneDefine::SLICE_INDEX_COUNT);
    ViewOfFollowedRole(m_IndexBuff);
}

void SceneTerrainFirstViewLoadAction::OnStartLoadTerrain()
{
    if (!RequestSliceShader(SceneDefine::TERRAIN_SHAER_RES_KEY,
                            [this](const CorvaFramework::EngineAsset&) { OnParseLoadTerrain(); }))
    {
        CDebug::LogError("SceneTerrainLoadAction 地形Shader无法加载：没有资源模块");
        ParseLoadingEnd();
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
    // A device file that does not read is counted off and left in place, as the base view leaves it.
    if (ReadOrFetch(name, SceneDefine::JPGPostFix, false, false) == PictureRead::Damaged)
    {
        CountOffGroup(k);
    }
}

void SceneTerrainFirstViewLoadAction::OnLoadTerrain(const std::string& _TexKey)
{
    // The key comes from a table file: only a plain name becomes a path.
    if (!TerrainPictureFetch::IsPlainName(_TexKey))
    {
        return;
    }
    std::string path;
    if (CorvaFramework::ContentFileLookup::GetRealPath(_TexKey + std::string(SceneDefine::JPGPostFix), path,
                                                       CorvaFramework::PathType::Terrain) ==
        CorvaFramework::ContentFileLookup::DirectoryType::UnKnow)
    {
        return;
    }
    std::span<const uint8_t> bytes;
    if (SceneTool::LoadTerrainPic(path, bytes))
    {
        OnTerrainLoadEnd(_TexKey, bytes);
    }
}

Platform::Routine SceneTerrainFirstViewLoadAction::OnLoadTerrainEnu()
{
    const std::weak_ptr<bool> alive = m_Alive;
    const std::vector<int32_t> files = m_ShowZonePicRes;
    const std::size_t count = files.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        if (alive.expired())
        {
            co_return;
        }
        const SceneTerrainFlag* flag = m_TerrainFlag.Get();
        const int32_t k = files[i];
        if (flag == nullptr || !flag->TerrainPics.has_value() || k < 0 ||
            static_cast<std::size_t>(k) >= flag->TerrainPics->size())
        {
            continue;
        }
        OnLoadTerrain((*flag->TerrainPics)[static_cast<std::size_t>(k)]);
        const auto percent = static_cast<int32_t>(static_cast<float>(i) / static_cast<float>(count) * 100.0F);
        GameGeneralScriptUtility::SendNotify(
            NOTIFY::ScriptRefresh,
            {GameGeneralScriptUtility::Boxed(std::string("Loading")),
             GameGeneralScriptUtility::Boxed("2," + std::to_string(percent) + ",100,tip1")});
        co_await Platform::NextFrame{};
    }
}

void SceneTerrainFirstViewLoadAction::CountOffGroup(int32_t k)
{
    if (Stopped() || m_LoadEnded || m_Rule == nullptr)
    {
        return;
    }
    m_NeedLoadCount -= std::max(k >= 0 ? WantedOfFile(k) : 0, 1);
    if (m_NeedLoadCount <= 0)
    {
        ParseLoadingEnd();
    }
}

void SceneTerrainFirstViewLoadAction::OnTerrainLoadEnd(const std::string& key, std::span<const uint8_t> bytes)
{
    GameSceneManager* scene = Managers::Scene();
    SceneTerrainFlag* flag = SceneTerrainFlag::Instance();
    if (Stopped() || scene == nullptr || scene->IsEmpty() || flag == nullptr || flag != m_TerrainFlag.Get() ||
        !flag->TerrainPics.has_value() || m_Rule == nullptr)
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
        // Counted off like a download that failed, or the map change would wait for it for good.
        CountOffGroup(a);
        return;
    }
    ShowPictureCells(*scene, m_Rule->Data, a, m_PerRoleZones, flag->GetSceneObject(), m_TerrainSliceShader,
                     bytes,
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

} // namespace CorvaGame
