#pragma once
// The only action of a map change's first task: it loads the map's scene data, builds the empty scene
// nodes, waits until the server has placed the own role, shows the terrain pictures around the followed
// role from local files in one go and declares the map running. Callbacks and routine steps that arrive
// after a stop do nothing. Main thread.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/world/SceneStreamLoadAction.h"
#include "game/world/scene/SceneTerrainFlag.h"
#include "platform/engine/Routine.h"

namespace Platform::Engine
{
class Shader;
}

namespace CorvaGame
{

class SceneTerrainBaseViewLoadAction : public SceneStreamLoadAction<SceneTerrainFlag>
{
public:
    explicit SceneTerrainBaseViewLoadAction(std::string name = "TerrainBaseViewLoadAction");
    ~SceneTerrainBaseViewLoadAction() override;

    // The slice shader, loaded once per run and kept for later map changes (class-wide).
    static const std::shared_ptr<Platform::Engine::Shader>& TerrainSliceShader();

    // What the first view asked for, for the loading trace and tests.
    std::span<const int32_t> PerRoleZones() const;
    const std::vector<int32_t>& ShowZonePicRes() const { return m_ShowZonePicRes; }
    const std::string& CurSceneName() const { return m_CurSceneName; }

protected:
    void OnStart() override;
    void OnStop() override;

private:
    void OnStartLoadConfig();
    void OnLoadData(bool loaded);
    void OnStartLoadBase();
    void StartLoadScene();
    static bool OnBuildScene();
    Platform::Routine OnWaitSelfAppear(std::weak_ptr<bool> alive);
    void OnStartLoadFirstView();
    void DoUpdateObjCount() override;
    void OnStartLoadTerrain() override;
    void OnLoadPicture(int32_t k) override;
    void CountPictureDone();
    void OnTerrainLoadEnd(const std::string& key, std::span<const uint8_t> bytes) override;
    // The first view counts down files, and its end enters the scene.
    const std::shared_ptr<Platform::Engine::Shader>& SliceShader() const override;
    int32_t FirstViewCount() const override { return static_cast<int32_t>(m_ShowZonePicRes.size()); }
    std::string MissingGroundNote() const override;
    std::string LoadEndNote() const override;
    bool InvokesEnterScene() const override { return true; }

    int64_t m_TestTimeRecord = 0;
    Platform::RoutineHandle m_WaitSelfAppearRoutine;
    Platform::RoutineHandle m_UpdateTerrainRoutine;
    std::string m_SceneName;
    std::string m_CurSceneName;
};

} // namespace CorvaGame
