/*
 * On start, logs a line and takes the dynamic-object root current at that moment; a root that
 * replaces it later is not picked up.
 */
#include "game/world/SceneRoleColliderAction.h"

#include "framework/log/CDebug.h"
#include "game/world/scene/SceneDynamicObjsFlag.h"

namespace CorvaGame
{

SceneRoleColliderAction::SceneRoleColliderAction(std::string name) : ITaskAction(std::move(name)) {}

void SceneRoleColliderAction::OnStart()
{
    CorvaFramework::CDebug::Log("人物-物件层级检测开始运行...");
    m_DynamicObjFlag = Platform::Engine::ObjectRef<SceneDynamicObjsFlag>(SceneDynamicObjsFlag::Instance());
}

} // namespace CorvaGame
