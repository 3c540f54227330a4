#pragma once
// The action of a map's second task that puts the dynamic-object flag on the map's "DynamicObjs" node and
// reads the map's dynamic items into it. It loads no models: it stays in its skip state until the task
// is stopped, and never reports its end. Main thread.

#include <memory>
#include <string>

#include "game/world/scene/ITaskAction.h"
#include "platform/engine/ObjectRef.h"

namespace CorvaGame
{

class DynamicObjRule;
class SceneDynamicObjsFlag;

class SceneDynamicLoadAction : public ISceneLoadAction
{
public:
    explicit SceneDynamicLoadAction(std::string name = "DynamicLoadAction");

    SceneDynamicObjsFlag* DynamicObjFlag() const { return m_DynamicObjFlag.Get(); }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    std::shared_ptr<DynamicObjRule> m_Rule;
    Platform::Engine::ObjectRef<SceneDynamicObjsFlag> m_DynamicObjFlag;
    bool m_HaveChangeZone = true;
};

} // namespace CorvaGame
