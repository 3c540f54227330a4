#pragma once
// The unload action: before another map is loaded it keeps the terrain slices for the scene change and
// clears what the map put into the engine scene (the effect node's children and their bundles, the
// scene info overlay, the dynamic objects' node), then ends a frame later.

#include <memory>

#include "game/world/scene/ITaskAction.h"
#include "platform/engine/Routine.h"

namespace CorvaGame
{

class SceneUnLoadAction : public ITaskAction
{
public:
    SceneUnLoadAction() : ITaskAction("UnLoadAction") {}

    // Asks the engine to drop unused assets, then collects garbage; not part of the unload itself.
    static Platform::Routine ReleaseUnusedAssets();

protected:
    void OnStart() override;
    void OnStop() override;

private:
    Platform::Routine UnloadRoutine(std::weak_ptr<bool> alive);
    // The clean-up of the engine scene; an object whose template key is no number is skipped.
    void CleanScene();

    std::shared_ptr<SimpleSceneRule> m_Rule;
    std::shared_ptr<bool> m_Alive;
};

} // namespace CorvaGame
