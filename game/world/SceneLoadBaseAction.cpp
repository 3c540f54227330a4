/*
 * Loads the map's scene in steps that hand over to one another: a routine requests the level
 * bundle, the bundle's answer loads the engine scene and sees to the effect node, and a second
 * routine waits for the role before it reports the action's end. Both routines and the bundle
 * answer hold a weak flag that a stop drops. The level name is stored by the first step for the
 * second and cleared at a stop.
 */
#include "game/world/SceneLoadBaseAction.h"

#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/resource/ResourceModule.h"
#include "framework/text/LogText.h"
#include "framework/utility/FileUtility.h"
#include "framework/utility/PathUtility.h"
#include "game/app/Managers.h"
#include "game/world/GameSceneManager.h"
#include "game/world/scene/GameScene.h"
#include "game/world/scene/SceneEffectObjsFlag.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "tables/settings_framework.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

SceneLoadBaseAction::~SceneLoadBaseAction()
{
    // Both routines work on this object, so neither may outlive it.
    StopRoutines();
}

// The result must equal the key under which the bundle table and the resource module know the
// scene; for "city" the path hashed is the relative path of "scene/city".
int32_t SceneLoadBaseAction::SceneBundleKey(const std::string& sceneName)
{
    return CorvaFramework::FileUtility::GetHash(
        CorvaFramework::PathUtility::GetRelativePath("scene/" + sceneName));
}

void SceneLoadBaseAction::OnStart()
{
    GameSceneManager* scene = Managers::Scene();
    if (scene == nullptr || scene->Scene() == nullptr)
    {
        return;
    }
    scene->SetState(SceneDefine::SceneState::LoadBaseScene);
    // Made before the routine starts, which takes a weak reference to it; a strong one would keep
    // the flag alive past the stop.
    m_Alive = std::make_shared<bool>(true);
    if (CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance())
    {
        m_LoadRoutine =
            host->StartRoutine([this, alive = std::weak_ptr<bool>(m_Alive)] { return LoadRoutine(alive); });
    }
}

// The flag is taken by value, so the coroutine's frame owns its copy and does not depend on the
// lambda that started it.
Platform::Routine SceneLoadBaseAction::LoadRoutine(std::weak_ptr<bool> alive)
{
    GameSceneManager* scene = Managers::Scene();
    if (scene == nullptr || scene->Scene() == nullptr)
    {
        co_return;
    }
    const SceneData& data = scene->Scene()->Data();
    const std::string sceneName = data.SceneName();
    // Two names are in play: sceneName picks the bundle through its key, while this one names the
    // level to load from it. It is a member because OnBundleLoaded needs it after this routine has
    // ended.
    m_CurSceneName = data.CurSceneName();
    const int32_t key = SceneBundleKey(sceneName);
    // The engine's own log, not the level-filtered one: the line stays in a release build.
    const std::string shownName = CorvaFramework::LogSafeText(sceneName);
    Platform::Engine::EngineLog::Log("加载场景：" + shownName + ", ResKey ： " + std::to_string(key) +
                                     ", SceneName :" + shownName +
                                     ", CurSceneName: " + CorvaFramework::LogSafeText(m_CurSceneName));
    CorvaFramework::ResourceModule* resources = CorvaFramework::Modules::Resource();
    // A key without a row in the bundle table, or a missing resource module, gives up the map
    // change at once, since no request is made whose answer could move the action on.
    if (BundleInfoDataPool::Instance().Get(key) != nullptr && resources != nullptr)
    {
        resources->LoadLevelAsync(
            key, m_CurSceneName,
            [this, alive](int32_t loadedKey, CorvaFramework::Asset&)
            {
                // The action may be gone when the answer comes, so the other branch logs from
                // loadedKey alone and touches no member.
                if (!alive.expired())
                {
                    OnBundleLoaded(loadedKey);
                }
                else
                {
                    CDebug::Log("场景Bundle文件加载完成ResKey：" + std::to_string(loadedKey));
                }
            },
            CacheType::Manual);
    }
    else
    {
        scene->RequestInterruptLoading();
    }
    co_await Platform::NextFrame{};
}

void SceneLoadBaseAction::OnBundleLoaded(int32_t key)
{
    CDebug::Log("场景Bundle文件加载完成ResKey：" + std::to_string(key));
    if (m_CurSceneName.empty())
    {
        return;
    }
    GameSceneManager* scene = Managers::Scene();
    // The manager may have been emptied while the bundle was loading; then the engine scene is not
    // loaded and the wait for the role does not start.
    if (scene == nullptr || scene->IsEmpty())
    {
        CDebug::Log("场景文件加载中返回了 ResKey：" + std::to_string(key));
        return;
    }
    Platform::Engine::SceneManager::LoadScene(m_CurSceneName);
    CDebug::Log("LoadScene完成ResKey：" + std::to_string(key));
    OnCheckSceneKeyNode();
    if (CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance())
    {
        m_WaitSelfAppearRoutine = host->StartRoutine([this, alive = std::weak_ptr<bool>(m_Alive)]
                                                     { return OnWaitSelfAppear(alive); });
    }
}

void SceneLoadBaseAction::OnCheckSceneKeyNode()
{
    // Only root objects are compared, by exact name. A node that is found ends the check without
    // SetInstance; this method registers just the marker it creates itself.
    const std::string name(SceneDefine::EFFECT_NODE_NAME);
    for (Platform::Engine::SceneObject* root : Platform::Engine::SceneManager::RootObjects())
    {
        if (root->Name() == name)
        {
            return;
        }
    }
    Platform::Engine::SceneObject* node = Platform::Engine::SceneObject::Create(name);
    SceneEffectObjsFlag::SetInstance(node->AddComponent<SceneEffectObjsFlag>());
}

Platform::Routine SceneLoadBaseAction::OnWaitSelfAppear(std::weak_ptr<bool> alive)
{
    while (!alive.expired())
    {
        GameSceneManager* scene = Managers::Scene();
        if (scene != nullptr && scene->SceneRoleLoadStep() == 2)
        {
            // The step is set back before the end is reported, so that a later wait cannot finish
            // on the 2 that ended this one. After NotifyActionEnd the routine touches no member,
            // whatever that call sets off.
            scene->SetSceneRoleLoadStep(0);
            NotifyActionEnd();
            co_await Platform::NextFrame{};
            co_return;
        }
        co_await Platform::NextFrame{};
    }
}

void SceneLoadBaseAction::StopRoutines()
{
    for (Platform::RoutineHandle* handle : {&m_LoadRoutine, &m_WaitSelfAppearRoutine})
    {
        if (handle->IsRunning())
        {
            if (CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance())
            {
                host->StopRoutine(*handle);
            }
        }
        // Reset even when there is no host to stop the routine with, so a second call, as from the
        // destructor after a stop, finds nothing running.
        handle->Reset();
    }
}

void SceneLoadBaseAction::OnStop()
{
    Platform::Engine::RenderSettings::SetSkybox(nullptr);
    StopRoutines();
    // Stopping the routines does not cancel the bundle request; with the flag gone, its answer
    // only writes a log line.
    m_Alive.reset();
    m_CurSceneName.clear();
}

} // namespace CorvaGame
