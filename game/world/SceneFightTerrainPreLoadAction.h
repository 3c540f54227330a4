#pragma once
// The fight stage: one textured quad far from the map, at the fight origin, carrying the current map's
// fight background. The pre-load builds it while the map loads and hands it to the scene manager; the
// load action readies the shader, the fight music and the fight camera for one fight; the unload action
// removes the quad and its picture when the map is left. Late resource callbacks of a stopped action do
// nothing. Main thread.

#include <memory>

#include "game/world/scene/ITaskAction.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/Routine.h"

namespace Platform::Engine
{
class SceneObject;
class Shader;
} // namespace Platform::Engine

namespace CorvaFramework
{
class Asset;
}

namespace CorvaGame
{

class SceneFightTerrainPreLoadAction : public ISceneLoadAction
{
public:
    SceneFightTerrainPreLoadAction() : ISceneLoadAction("FightTerrainPreLoadAction") {}

    // Builds the quad with the shader (when there is one) and hands it to the scene manager.
    static Platform::Engine::SceneObject*
    CreateTerrainSlice(const std::shared_ptr<Platform::Engine::Shader>& shader);

protected:
    void OnStart() override;
    void OnStop() override;

private:
    Platform::Routine LoadRoutine(std::weak_ptr<bool> alive);
    void OnEnd(std::weak_ptr<bool> alive);
    void OnBackgroundLoaded(CorvaFramework::Asset& asset);

    Platform::Engine::ObjectRef<Platform::Engine::SceneObject> m_FightTerrain;
    std::shared_ptr<Platform::Engine::Shader> m_TerrainSliceShader;
    bool m_Interrupt = false;
    // Dropped at the stop, so that a late delivery does nothing.
    std::shared_ptr<bool> m_Alive;
};

class SceneFightTerrainLoadAction : public ISceneLoadAction
{
public:
    SceneFightTerrainLoadAction() : ISceneLoadAction("SceneFightTerrainLoadAction") {}

protected:
    void OnStart() override;
    void OnStop() override;

private:
    Platform::Routine LoadRoutine(std::weak_ptr<bool> alive);

    std::shared_ptr<Platform::Engine::Shader> m_TerrainSliceShader;
    std::shared_ptr<bool> m_Alive;
};

class SceneFightTerrainUnloadAction : public ISceneLoadAction
{
public:
    SceneFightTerrainUnloadAction() : ISceneLoadAction("SceneFightTerrainUnloadAction") {}

protected:
    void OnStart() override;
    void OnStop() override;

private:
    Platform::Routine UnloadRoutine(std::weak_ptr<bool> alive);

    std::shared_ptr<bool> m_Alive;
};

} // namespace CorvaGame
