/*
 * Prepares the dynamic-object flag once, at the start of the action: it finds the node, puts a new
 * flag on it, publishes that flag class-wide and lets it read the records for the current scene
 * name. OnUpdate has no work of its own.
 */
#include "game/world/SceneDynamicLoadAction.h"

#include "framework/log/CDebug.h"
#include "game/app/Managers.h"
#include "game/world/scene/GameScene.h"
#include "game/world/GameSceneManager.h"
#include "game/world/scene/SceneData.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/scene/SceneDynamicObjsFlag.h"
#include "game/world/scene/TaskRules.h"
#include "game/world/TerrainLoadSupport.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using namespace Platform::Engine;

SceneDynamicLoadAction::SceneDynamicLoadAction(std::string name) : ISceneLoadAction(std::move(name)) {}

void SceneDynamicLoadAction::OnStart()
{
    m_Rule = std::dynamic_pointer_cast<DynamicObjRule>(m_TaskRule);
    GameSceneManager* scene = Managers::Scene();
    // With no scene manager or no scene the name is empty, and the read below is still tried with
    // it.
    const std::string sceneName =
        scene != nullptr && scene->Scene() != nullptr ? scene->Scene()->Data().SceneName() : std::string();
    if (SceneObject* node = TerrainLoadSupport::FindRoot(SceneDefine::DYNAMIC_NODE_NAME))
    {
        auto* flag = TerrainLoadSupport::ReplaceComponent<SceneDynamicObjsFlag>(*node);
        m_DynamicObjFlag = ObjectRef<SceneDynamicObjsFlag>(flag);
        flag->Init();
        // Published before the read, so a failed read is only logged and the flag stays both on
        // the node and as the class-wide instance.
        SceneDynamicObjsFlag::SetInstance(flag);
        if (!flag->Read(sceneName))
        {
            CDebug::LogError("读取场景物件配置失败：" + sceneName);
        }
    }
    CDebug::Log(m_HaveChangeZone ? "SceneDynamicLoadAction 跳过动态物件加载..."
                                 : "SceneDynamicLoadAction 开始加载动态物件...");
}

void SceneDynamicLoadAction::OnUpdate()
{
    // The skip state holds for the action's whole life: the items' models are not loaded.
    if (m_HaveChangeZone)
    {
        return;
    }
}

} // namespace CorvaGame
