#pragma once
// A load action for a task built by hand: it loads the engine scene named after the rule's map, in the
// background, and never reports its end. Main thread.

#include <memory>
#include <string>

#include "game/world/scene/ITaskAction.h"

namespace Platform::Engine
{
class AsyncOperation;
}

namespace CorvaGame
{

class SceneLoadAllActionInEditor : public ISceneLoadAction
{
public:
    explicit SceneLoadAllActionInEditor(std::string name = "SceneLoadAllActionInEditor");
    ~SceneLoadAllActionInEditor() override;

    // The engine's load of the scene; none before the start or without a map name.
    const std::shared_ptr<Platform::Engine::AsyncOperation>& Operation() const { return m_Operation; }

protected:
    void OnStart() override;

private:
    std::shared_ptr<Platform::Engine::AsyncOperation> m_Operation;
};

} // namespace CorvaGame
