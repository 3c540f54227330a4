#pragma once
// The load action that reads the current map's scene data and logic grid files and prepares the map's
// sizes. Files that cannot be read or parsed give up the map change through the scene manager.

#include <memory>

#include "game/world/scene/ITaskAction.h"

namespace CorvaGame
{

class SceneLoadConfigAction : public ISceneLoadAction
{
public:
    SceneLoadConfigAction() : ISceneLoadAction("SceneLoadConfigAction") {}

protected:
    void OnStart() override;
    void OnStop() override;

private:
    void OnDataLoaded(bool loaded);

    // Dropped at the stop, so that a late delivery of the files does nothing.
    std::shared_ptr<bool> m_Alive;
};

} // namespace CorvaGame
