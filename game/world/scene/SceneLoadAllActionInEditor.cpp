/*
 * Starts the engine's load of the scene named by the task rule's map and keeps the operation for
 * callers to watch.
 */
#include "game/world/scene/SceneLoadAllActionInEditor.h"

#include "framework/log/CDebug.h"
#include "game/world/scene/TaskRules.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/SceneManager.h"

namespace CorvaGame
{

SceneLoadAllActionInEditor::SceneLoadAllActionInEditor(std::string name) : ISceneLoadAction(std::move(name))
{
}

SceneLoadAllActionInEditor::~SceneLoadAllActionInEditor() = default;

void SceneLoadAllActionInEditor::OnStart()
{
    // A missing rule and an empty map name end the same way: an error is logged and m_Operation
    // stays unset, so Operation() returns null.
    const std::string mapName = m_TaskRule != nullptr ? m_TaskRule->MapName() : std::string();
    if (mapName.empty())
    {
        CorvaFramework::CDebug::LogError("SceneLoadAllActionInEditor: the rule names no map");
        return;
    }
    m_Operation = Platform::Engine::SceneManager::LoadScene(mapName);
}

} // namespace CorvaGame
