/*
 * Builds, enters and removes the fight stage through three actions that each start a routine on
 * the coroutine host. The pre-load chains two requests: the shader's answer builds the quad and
 * asks for the background, and the background's answer puts the picture on it. The picture's
 * instance is kept class-wide, because a different action, the unload, gives it back. A stop does
 * not end the routines; it drops the m_Alive token, which callbacks and the unload routine test
 * before they use the action. The end of an action is reported only when its chain runs through,
 * not on an early return.
 */
#include "game/world/SceneFightTerrainPreLoadAction.h"

#include <cmath>

#include "framework/base/ClassStatic.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/LayerModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/model/CGameObject.h"
#include "framework/resource/Asset.h"
#include "framework/resource/AudioModule.h"
#include "framework/resource/ResourceModule.h"
#include "game/app/Managers.h"
#include "game/world/GameSceneManager.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/scene/SceneRoleHooks.h"
#include "platform/engine/ImageConversion.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshCollider.h"
#include "platform/engine/Object.h"
#include "platform/engine/Primitive.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Shader.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/math/Mathf.h"
#include "tables/world.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using Platform::Engine::SceneObject;
using Platform::Engine::Shader;

namespace
{

constexpr int kFightTerrainQueue = 1950;

// The background instance on the quad, handed back when the quad goes.
struct FightBackgroundState
{
    CorvaFramework::EngineAsset Instance;
};

// One holder for the whole class, so it survives the pre-load action that fills it.
FightBackgroundState& Background()
{
    return CorvaFramework::ClassStatic<FightBackgroundState>();
}

Platform::Engine::Renderer* RendererOf(SceneObject* quad)
{
    return quad != nullptr ? quad->GetComponent<Platform::Engine::Renderer>() : nullptr;
}

// A shader made from the loaded entry; none for a missing one.
std::shared_ptr<Shader> ShaderOf(const CorvaFramework::Asset& asset)
{
    // An invalid entry and a failed instantiation both give a null shader; CreateTerrainSlice then
    // keeps the material's default one.
    const CorvaFramework::EngineAsset object = asset.IsInvalid() ? nullptr : asset.Instantiate();
    return object ? Shader::FromAsset(*object) : nullptr;
}

// Asks the resource module for the quad's shader; `loaded` hears the result unless the action went.
void LoadShader(const std::weak_ptr<bool>& alive, const std::function<void(std::shared_ptr<Shader>)>& loaded)
{
    // Without a resource module the callback is never called, so an action waiting for it does not
    // report its end. A missing shader, in contrast, still calls it, with null.
    if (CorvaFramework::ResourceModule* resources = CorvaFramework::Modules::Resource())
    {
        resources->Load(
            SceneDefine::TERRAIN_SHAER_RES_KEY,
            [alive, loaded](int32_t, CorvaFramework::Asset& asset)
            {
                // A load started from `loaded` may move this callback; the call runs on a copy.
                const auto call = loaded;
                if (!alive.expired())
                {
                    call(ShaderOf(asset));
                }
            },
            CacheType::Normal);
    }
}

Platform::RoutineHandle StartOnHost(std::function<Platform::Routine()> routine)
{
    // Without a host the routine is not started and the caller gets an empty handle.
    CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance();
    return host != nullptr ? host->StartRoutine(std::move(routine)) : Platform::RoutineHandle{};
}

} // namespace

// ---- pre-load -----------------------------------------------------------------------------------------

void SceneFightTerrainPreLoadAction::OnStart()
{
    CDebug::Log("开始预加载战斗场景信息");
    m_Interrupt = false;
    m_Alive = std::make_shared<bool>(true);
    // The handle is not kept: the routine only sends the request and waits one frame, and the
    // answer is guarded by the token.
    StartOnHost([this, alive = std::weak_ptr<bool>(m_Alive)] { return LoadRoutine(alive); });
}

void SceneFightTerrainPreLoadAction::OnStop()
{
    m_Interrupt = true;
    m_Alive.reset();
}

Platform::Routine SceneFightTerrainPreLoadAction::LoadRoutine(std::weak_ptr<bool> alive)
{
    // The shader is stored before OnEnd runs, since OnEnd builds the quad from the member. The
    // routine does not wait for the answer, which may come after it has finished.
    LoadShader(alive,
               [this, alive](std::shared_ptr<Shader> shader)
               {
                   m_TerrainSliceShader = std::move(shader);
                   OnEnd(alive);
               });
    co_await Platform::NextFrame{};
}

SceneObject* SceneFightTerrainPreLoadAction::CreateTerrainSlice(const std::shared_ptr<Shader>& shader)
{
    SceneObject* quad = Platform::Engine::CreatePrimitive(Platform::Engine::PrimitiveType::Quad);
    if (auto* collider = quad->GetComponent<Platform::Engine::MeshCollider>())
    {
        // Removed at once instead of at the end of the frame, so the quad has no collider by the
        // time it is named, placed and handed over.
        Platform::Engine::Object::DestroyImmediate(collider);
    }
    if (Platform::Engine::Renderer* renderer = RendererOf(quad))
    {
        if (auto material = renderer->GetMaterial())
        {
            if (shader)
            {
                material->SetShader(shader);
            }
            // Set after the shader, and also when there was none, so the quad has the same place
            // in the drawing order either way.
            material->SetRenderQueue(kFightTerrainQueue);
        }
    }
    quad->SetStatic(true);
    quad->SetName(std::string(SceneDefine::FIGHT_SCENE_NAME));
    quad->SetLayer(static_cast<int>(CorvaFramework::eLayer::Role));
    auto& transform = quad->GetTransform();
    transform.SetLocalEulerAngles({static_cast<float>(SceneDefine::ORIROT_X), 0.0f, 0.0f});
    // The ground distance a line of sight covers while it drops by the camera height, for a camera
    // pitched down by FIGHT_ORIROT_X. A pitch of 45 degrees would give tan 45 = 1 and a depth
    // equal to the height; 60 degrees would give tan 30, about 0.577 of it.
    const float depth =
        SceneDefine::FIGHT_CAMERA_HEIGHT_DISTANCE *
        std::tan(static_cast<float>(90 - SceneDefine::FIGHT_ORIROT_X) * Platform::Engine::Mathf::Deg2Rad);
    // The quad lies the camera height below zero and is moved forward from the fight origin by the
    // depth, to where that line of sight meets it.
    transform.SetLocalPosition({static_cast<float>(SceneDefine::FIGHT_ORIGIN_X),
                                -SceneDefine::FIGHT_CAMERA_HEIGHT_DISTANCE,
                                static_cast<float>(SceneDefine::FIGHT_ORIGIN_Z) + depth});
    transform.SetLocalScale({SceneDefine::FIGHT_SCENE_SCALE_X, SceneDefine::FIGHT_SCENE_SCALE_Y, 1.0f});
    // Without a scene manager the quad still exists and is returned, but nobody is told of it; the
    // unload action finds it through the manager only.
    if (GameSceneManager* scene = Managers::Scene())
    {
        scene->SetFightScene(CorvaFramework::CGameObject::Create(quad->Name(), quad));
    }
    return quad;
}

void SceneFightTerrainPreLoadAction::OnEnd(std::weak_ptr<bool> alive)
{
    // The quad is built and handed over before the background is asked for, so the stage exists
    // even if the picture never comes.
    m_FightTerrain = CreateTerrainSlice(m_TerrainSliceShader);
    GameSceneManager* scene = Managers::Scene();
    const auto row = scene != nullptr ? mapDataPool::Instance().Get(scene->MapID()) : nullptr;
    CorvaFramework::ResourceModule* resources = CorvaFramework::Modules::Resource();
    // Without a map row or a resource module the quad stays without a picture and the action does
    // not report its end.
    if (row == nullptr || resources == nullptr)
    {
        return;
    }
    resources->Load(
        static_cast<int32_t>(row->Background),
        [this, alive](int32_t, CorvaFramework::Asset& asset)
        {
            // The token has to be tested first: m_Interrupt is a member and may only be read while
            // the action exists.
            if (!alive.expired() && !m_Interrupt)
            {
                OnBackgroundLoaded(asset);
            }
        },
        CacheType::Normal);
}

void SceneFightTerrainPreLoadAction::OnBackgroundLoaded(CorvaFramework::Asset& asset)
{
    if (asset.IsInvalid() || !asset.Object())
    {
        CDebug::Log("OnLoadEnd asset == null！");
        return;
    }
    GameSceneManager* scene = Managers::Scene();
    if (scene == nullptr || scene->IsEmpty())
    {
        CDebug::Log("OnLoadEnd Managers.Scene.IsEmpty！");
        return;
    }
    // The quad from OnEnd may be gone by the time the picture arrives; it is built again with the
    // shader kept for this purpose.
    if (!m_FightTerrain)
    {
        CDebug::LogError("Load Fight Scene Something Wrong");
        m_FightTerrain = CreateTerrainSlice(m_TerrainSliceShader);
    }
    CDebug::Log("战斗场景预加载完成！");
    // A local until the texture is on the material; if there is no renderer or material, the
    // class-wide holder keeps its old instance.
    CorvaFramework::EngineAsset instance = asset.Instantiate();
    if (Platform::Engine::Renderer* renderer = RendererOf(m_FightTerrain.Get());
        renderer != nullptr && instance)
    {
        if (auto material = renderer->GetMaterial())
        {
            auto texture = std::make_shared<Platform::Engine::Texture2D>(
                1, 1, Platform::Engine::TextureFormat::RGBA32, false);
            texture->SetName(instance->Name());
            // A picture that does not decode is named in the engine log and stays a blank texture.
            Platform::Engine::ImageConversion::LoadImage(*texture, instance->Payload(), true);
            material->SetMainTexture(std::move(texture));
            // The previous picture is given back only after the material has its new texture. The
            // holder tracks one instance at a time, so overwriting it without this step would lose
            // the old one.
            if (Background().Instance)
            {
                if (CorvaFramework::ResourceModule* resources = CorvaFramework::Modules::Resource())
                {
                    resources->Destory(Background().Instance);
                }
            }
            Background().Instance = std::move(instance);
        }
    }
    // Reported also when the quad had no renderer or the asset gave no instance: a stage without a
    // picture counts as finished.
    NotifyActionEnd();
}

// ---- load ---------------------------------------------------------------------------------------------

void SceneFightTerrainLoadAction::OnStart()
{
    CDebug::Log("开始加载战斗场景地图");
    m_Alive = std::make_shared<bool>(true);
    StartOnHost([this, alive = std::weak_ptr<bool>(m_Alive)] { return LoadRoutine(alive); });
}

void SceneFightTerrainLoadAction::OnStop()
{
    m_Alive.reset();
}

Platform::Routine SceneFightTerrainLoadAction::LoadRoutine(std::weak_ptr<bool> alive)
{
    // The callback needs no token of its own, because LoadShader tests it before calling. Music
    // and camera wait for the shader's answer, even if that answer is null.
    LoadShader(alive,
               [this](std::shared_ptr<Shader> shader)
               {
                   m_TerrainSliceShader = std::move(shader);
                   const GameSceneManager* scene = Managers::Scene();
                   const auto row = scene != nullptr ? mapDataPool::Instance().Get(scene->MapID()) : nullptr;
                   // An unknown map only means no fight music; the camera hook and the end report
                   // still follow.
                   if (row != nullptr)
                   {
                       if (CorvaFramework::AudioModule* audio = CorvaFramework::Modules::Audio())
                       {
                           audio->PlayFightBgm(row->FightMusic);
                       }
                   }
                   if (const auto& enterFight = SceneRoleHooks::Current().SelfCameraEnterFight)
                   {
                       enterFight();
                   }
                   NotifyActionEnd();
               });
    co_await Platform::NextFrame{};
}

// ---- unload -------------------------------------------------------------------------------------------

void SceneFightTerrainUnloadAction::OnStart()
{
    CDebug::Log("开始卸载战斗场景");
    m_Alive = std::make_shared<bool>(true);
    // The handle is dropped on purpose of the cleanup: a stop leaves the routine running, so the
    // quad is still removed.
    StartOnHost([this, alive = std::weak_ptr<bool>(m_Alive)] { return UnloadRoutine(alive); });
}

void SceneFightTerrainUnloadAction::OnStop()
{
    m_Alive.reset();
}

Platform::Routine SceneFightTerrainUnloadAction::UnloadRoutine(std::weak_ptr<bool> alive)
{
    GameSceneManager* scene = Managers::Scene();
    const auto fightScene = scene != nullptr ? scene->FightScene() : nullptr;
    if (fightScene)
    {
        if (Platform::Engine::Renderer* renderer = RendererOf(fightScene->Go()))
        {
            if (auto material = renderer->GetMaterial(); material != nullptr && material->MainTexture())
            {
                // Taken off the material before the instance is destroyed, so the material does
                // not go on showing a picture that was given back.
                material->SetMainTexture(nullptr);
                if (CorvaFramework::ResourceModule* resources = CorvaFramework::Modules::Resource();
                    resources != nullptr && Background().Instance)
                {
                    resources->Destory(Background().Instance);
                }
                // Cleared even without a resource module, so the next pre-load does not try to
                // give back a picture of this stage.
                Background().Instance = nullptr;
            }
        }
        // At the end of the frame.
        fightScene->Destroy();
    }
    // From here on the action may no longer exist. Until the token is tested below, only locals
    // and the manager are used.
    co_await Platform::NextFrame{};
    // Also when the next map's first task has replaced this one, and the action with it: the manager
    // must not keep the quad destroyed above.
    if ((scene = Managers::Scene()) != nullptr && scene->FightScene() == fightScene)
    {
        // Reached only if the manager still holds the quad removed here; a stage that a new
        // pre-load set during the wait is kept.
        scene->SetFightScene(nullptr);
    }
    CDebug::Log("战斗卸载完成");
    if (alive.expired())
    {
        co_return;
    }
    NotifyActionEnd();
}

} // namespace CorvaGame
