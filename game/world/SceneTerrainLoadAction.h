#pragma once
// The long-running action of a running map that keeps the ground pictures around the watched role shown:
// once a frame it looks for a change of the role's picture zone, gives the slices that left the view back
// to the pool and loads the pictures that came into view, one file a frame, from the terrain folder or
// fetched on demand. A jump of the own role of half a screen inside the map is a transfer, which closes
// the loading window. It never ends by itself. Main thread.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/resource/BundleObject.h"
#include "framework/utility/Tile.h"
#include "game/world/ITaskAction.h"
#include "game/world/TerrainPictureFetch.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/Routine.h"
#include "platform/engine/math/Vector3.h"

namespace Platform::Engine
{
class Shader;
}

namespace CorvaGame
{

class SceneTerrainFlag;
class TerrainLoadRule;

class SceneTerrainLoadAction : public ISceneLoadAction
{
public:
    static constexpr int32_t TERRAIN_SHAER_RES_KEY = -1980040093;

    explicit SceneTerrainLoadAction(std::string name = "DynamicTerrainLoadAction");
    ~SceneTerrainLoadAction() override;

    // What the streaming holds, for tests and the scene overlay.
    bool HaveChangeZone() const { return m_HaveChangeZone; }
    int32_t IsMapTransfer() const { return m_IsMapTransfer; }
    int32_t NeedLoadCount() const { return m_NeedLoadCount; }
    const std::vector<int32_t>& PerRoleZones() const { return m_PerRoleZones; }
    const std::map<std::string, int64_t>& TerrainSlices() const { return m_TerrainSlices; }
    const TerrainPictureFetch& Fetch() const { return m_Fetch; }

    // One picture file's bytes, read or fetched: shows or builds its wanted slices and counts them off.
    void OnTerrainLoadEnd(const std::string& Key0, std::span<const uint8_t> ImgBytes);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override;

private:
    bool OnGetTargetRolePos();
    void OnSynFirstTerrainLoadData();
    void DoUpdateObjCount();
    void ParseIsTransferAction();
    int32_t ChangeFromRoleZoneToPicZone(int32_t RoleZone) const;
    Platform::Routine DoUpdateTerrain(std::weak_ptr<bool> alive);
    Platform::Routine DoUpdateTerrainMutiShow(std::weak_ptr<bool> alive);
    void OnSameMapTransDelayEnd();
    void OnDisableTerrain();
    bool OnLoadTerrain();
    bool OnLoadTerrainEnd();
    void UpdateLitPicResByZones();
    Platform::Routine OnLoadTerrainEnu(std::weak_ptr<bool> alive, std::vector<std::string> files);
    void OnLoadTerrain(const std::string& _TexKey);
    void RemoveInvalidTerrain(const std::string& TerrainPicPath);
    void OnDownloadFailed(const std::string& key, const std::string& fileName);
    // A picture file that will not be shown: every wanted zone of its group is counted off.
    void CountOffGroup(const std::string& key);
    void CountOff(int32_t zones);
    bool IsWanted(int32_t zone) const;
    bool MakeRoomForSlice();
    void CloseLoadWnd();
    bool Stopped() const { return m_Alive == nullptr; }

    std::shared_ptr<TerrainLoadRule> m_Rule;
    Platform::Engine::ObjectRef<SceneTerrainFlag> m_TerrainFlag;
    std::vector<int32_t> m_PerRoleZones;
    std::vector<int32_t> m_PreUnShowZones;
    bool m_HaveChangeZone = true;
    std::vector<int32_t> m_ShowZonePicRes;
    std::shared_ptr<Platform::Engine::Shader> m_TerrainSliceShader;
    CorvaFramework::EngineAsset m_ShaderAsset;
    bool m_ShaderRequested = false;
    Platform::Engine::Vector3 m_RolePos;
    CorvaFramework::Tile m_PreLogicPos = CorvaFramework::Tile::zero();
    int32_t m_IsMapTransfer = 0;
    std::vector<std::string> m_TerrainLoadRes;
    int32_t m_NeedLoadCount = 0;
    // Slice name -> instance id of a slice of the scene manager's trace.
    std::map<std::string, int64_t> m_TerrainSlices;
    int32_t m_RoleStandAreaZoneTmp = -1;
    int32_t m_RoleStandAreaZone = -1;
    TerrainPictureFetch m_Fetch;
    Platform::Engine::Vector3 m_TargetRolePos;
    CorvaFramework::Tile m_TargetRoleLogicPos = CorvaFramework::Tile::zero();
    Platform::RoutineHandle m_UpdateRoutine;
    bool m_IsSameMapTransDelayFlag = false;
    bool m_SliceCapLogged = false;
    // Set while running; routines and callbacks hold it weakly.
    std::shared_ptr<bool> m_Alive;
};

} // namespace CorvaGame
