#pragma once
// The load action that loads the map's engine scene from its bundle, makes sure the effect node exists,
// and ends once the own role has appeared in it. A callback that arrives after a stop does nothing.

#include <cstdint>
#include <memory>
#include <string>

#include "game/world/scene/ITaskAction.h"
#include "platform/engine/Routine.h"

namespace CorvaGame
{

class SceneLoadBaseAction : public ISceneLoadAction
{
public:
    SceneLoadBaseAction() : ISceneLoadAction("SceneLoadBaseAction") {}
    ~SceneLoadBaseAction() override;

    // The bundle key of an engine scene: the hash of its relative path under "scene/".
    static int32_t SceneBundleKey(const std::string& sceneName);
    // Makes the effect node and its marker when the scene has none.
    static void OnCheckSceneKeyNode();

    const std::string& CurSceneName() const { return m_CurSceneName; }

protected:
    void OnStart() override;
    void OnStop() override;

private:
    Platform::Routine LoadRoutine(std::weak_ptr<bool> alive);
    Platform::Routine OnWaitSelfAppear(std::weak_ptr<bool> alive);
    void OnBundleLoaded(int32_t key);
    void StopRoutines();

    Platform::RoutineHandle m_LoadRoutine;
    Platform::RoutineHandle m_WaitSelfAppearRoutine;
    std::string m_CurSceneName;
    std::shared_ptr<bool> m_Alive;
};

} // namespace CorvaGame
