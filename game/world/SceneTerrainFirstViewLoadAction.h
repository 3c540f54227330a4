#pragma once
// A lighter first-view load for a scene whose nodes already exist: it shows the terrain pictures around
// the followed role in one go, fetches the ones not yet on the device, and ends (the map runs) once every
// zone of the view is shown or counted off. Main thread; downloads hand over through the main-thread queue.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/world/ITaskAction.h"
#include "game/world/TerrainPictureFetch.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/Routine.h"

namespace Platform::Engine
{
class Shader;
}

namespace CorvaGame
{

class SceneTerrainFlag;
class TerrainLoadRule;

class SceneTerrainFirstViewLoadAction : public ISceneLoadAction
{
public:
    explicit SceneTerrainFirstViewLoadAction(std::string name = "TerrainFirstViewLoadAction");
    ~SceneTerrainFirstViewLoadAction() override;

    int32_t NeedLoadCount() const { return m_NeedLoadCount; }
    const std::vector<int32_t>& PerRoleZones() const { return m_PerRoleZones; }
    const TerrainPictureFetch& Fetch() const { return m_Fetch; }

protected:
    void OnStart() override;
    void OnStop() override;

private:
    Platform::Routine DoUpdateTerrain(std::weak_ptr<bool> alive);
    void DoUpdateObjCount();
    void OnStartLoadTerrain();
    void OnParseLoadTerrain();
    void OnLoadPicture(int32_t k);
    void OnTerrainLoadEnd(const std::string& key, std::span<const uint8_t> bytes);
    // A picture file that will not be shown: every wanted zone of its group is counted off.
    void CountOffGroup(int32_t k);
    int32_t GroupOf(const std::string& key) const;
    void ParseLoadingEnd();
    bool Stopped() const { return m_Alive == nullptr; }

    std::shared_ptr<TerrainLoadRule> m_Rule;
    Platform::Engine::ObjectRef<SceneTerrainFlag> m_TerrainFlag;
    std::vector<int32_t> m_PerRoleZones;
    int32_t m_IndexSize = 0;
    std::vector<int32_t> m_ShowZonePicRes;
    int32_t m_NeedLoadCount = 0;
    bool m_LoadEnded = false;
    std::shared_ptr<Platform::Engine::Shader> m_TerrainSliceShader;
    TerrainPictureFetch m_Fetch;
    Platform::RoutineHandle m_UpdateTerrainRoutine;
    std::shared_ptr<bool> m_Alive;
};

} // namespace CorvaGame
