#include "game/world/SceneUnLoadAction.h"

#include <exception>

#include "framework/base/CoroutineUtility.h"
#include "framework/device/EngineUtility.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/resource/ResourceModule.h"
#include "framework/text/LogText.h"
#include "game/app/Managers.h"
#include "game/world/GameSceneManager.h"
#include "game/world/scene/SceneDynamicObjsFlag.h"
#include "game/world/scene/SceneEffectObjsFlag.h"
#include "game/world/scene/SceneRoleHooks.h"
#include "platform/engine/GC.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/runtime/NumberText.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

void SceneUnLoadAction::OnStart()
{
    m_Rule = std::dynamic_pointer_cast<SimpleSceneRule>(TaskRule());
    m_Alive = std::make_shared<bool>(true);
    if (CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance())
    {
        host->StartRoutine([this, alive = std::weak_ptr<bool>(m_Alive)] { return UnloadRoutine(alive); });
    }
}

void SceneUnLoadAction::OnStop()
{
    m_Alive.reset();
}

Platform::Routine SceneUnLoadAction::UnloadRoutine(std::weak_ptr<bool> alive)
{
    if (!m_Rule)
    {
        NotifyActionEnd();
        co_return;
    }
    CDebug::Log("卸载 UnLoadScene _CurScene.name ： " + Platform::Engine::SceneManager::ActiveSceneName() +
                ", m_Rule.MapName ： " + m_Rule->MapName());
    try
    {
        CleanScene();
    }
    catch (const std::exception& error)
    {
        // A plain line, not an error: the clean-up stops short, but the unload still ends and the next
        // map loads.
        CDebug::Log(std::string("场景卸载Exception : ") + error.what());
    }
    co_await Platform::NextFrame{};
    CDebug::Log("场景卸载完成");
    // The next map's first task may have replaced this one, and the action with it.
    if (alive.expired())
    {
        co_return;
    }
    NotifyActionEnd();
    co_await Platform::NextFrame{};
}

void SceneUnLoadAction::CleanScene()
{
    if (GameSceneManager* scene = Managers::Scene())
    {
        scene->BackUpSlice();
    }
    if (SceneEffectObjsFlag* flag = SceneEffectObjsFlag::Instance())
    {
        Platform::Engine::SceneObject* node = &flag->GetSceneObject();
        while (node != nullptr && node->ChildCount() > 0)
        {
            Platform::Engine::Object::DestroyImmediate(node->Child(0));
        }
        CorvaFramework::ResourceModule* resources = CorvaFramework::Modules::Resource();
        for (const DynamicSceneObj& obj : flag->m_Objs)
        {
            int32_t key = 0;
            if (!Platform::Runtime::TryParse(obj.m_TemplateKey, key))
            {
                // One bad table entry keeps only its own bundle: the others are still released and the
                // markers still go.
                CDebug::Log("场景卸载Exception : the template key \"" +
                            CorvaFramework::LogSafeText(obj.m_TemplateKey) + "\" of " +
                            CorvaFramework::LogSafeText(obj.m_ObjName) + " is no number; its bundle stays");
                continue;
            }
            if (resources != nullptr)
            {
                resources->DestoryBundle(key);
            }
        }
        Platform::Engine::Object::DestroyImmediate(flag);
    }
    if (const auto& destroyOverlay = SceneRoleHooks::Current().DestroySceneInfoOverlay)
    {
        destroyOverlay();
    }
    // Its records are the old map's: nothing may read them once the map is left.
    if (SceneDynamicObjsFlag* flag = SceneDynamicObjsFlag::Instance())
    {
        Platform::Engine::Object::DestroyImmediate(flag);
    }
}

Platform::Routine SceneUnLoadAction::ReleaseUnusedAssets()
{
    CDebug::Test("切换场景释放资源");
    co_await CorvaFramework::EngineUtility::UnloadUnusedAssets();
    Platform::Engine::GC::Collect();
}

} // namespace CorvaGame
