#pragma once
// The long-running action of a running map that keeps the shelter slices (the pictures drawn over the
// roles) around the own role shown, as the ground streaming does but only for the zones the map has
// shelter pictures for, one file a frame. A map without shelter pictures never streams. It never ends by
// itself. Main thread.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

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

class SceneShelterFlag;
class TerrainLoadRule;

class SceneShelterLoadAction : public ISceneLoadAction
{
public:
    static constexpr int32_t TERRAIN_SHAER_RES_KEY = 0x1373f6bb;

    explicit SceneShelterLoadAction(std::string name = "ShelterLoadAction");
    ~SceneShelterLoadAction() override;

    bool HaveChangeZone() const { return m_HaveChangeZone; }
    int32_t NeedLoadCount() const { return m_NeedLoadCount; }
    bool UpdateRunning() const { return m_UpdateRoutine.IsRunning(); }
    int32_t UpdateStarts() const { return m_UpdateStarts; }
    const std::vector<int32_t>& PerRoleZones() const { return m_PerRoleZones; }
    const std::map<std::string, int64_t>& TerrainSlices() const { return m_TerrainSlices; }
    const TerrainPictureFetch& Fetch() const { return m_Fetch; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override;

private:
    void ParsePicZoneID2ResIndex();
    void DoUpdateObjCount();
    int32_t ChangeFromRoleZoneToPicZone(int32_t RoleZone) const;
    Platform::Routine DoUpdateTerrain(std::weak_ptr<bool> alive);
    void OnDisableTerrain();
    void OnLoadTerrain();
    void OnParseLoadTerrain();
    Platform::Routine OnLoadTerrainEnd(std::weak_ptr<bool> alive);
    void UpdateLitPicResByZones();
    void OnLoadOneSrc(const std::string& Key0, std::span<const uint8_t> ImgBytes);
    void RemoveInvalidTerrain(const std::string& TerrainPicPath);
    void OnParseLoadOneTerrainEnd(int32_t zones = 1);
    void OnDownloadFailed(const std::string& key, const std::string& fileName);
    // A shelter file that will not be shown: every wanted zone of its group is counted off.
    void CountOffGroup(const std::string& key);
    bool IsWanted(int32_t zone) const;
    bool IsEmptyZone(int32_t zone) const;
    bool MakeRoomForSlice();
    bool Stopped() const { return m_Alive == nullptr; }

    std::shared_ptr<TerrainLoadRule> m_Rule;
    Platform::Engine::ObjectRef<SceneShelterFlag> m_TerrainFlag;
    std::vector<int32_t> m_PerRoleZones;
    std::vector<int32_t> m_PreUnShowZones;
    bool m_HaveChangeZone = false;
    std::vector<int32_t> m_ShowZonePicRes;
    std::shared_ptr<Platform::Engine::Shader> m_TerrainSliceShader;
    bool m_ShaderRequested = false;
    Platform::Engine::Vector3 m_RolePos;
    // Slice name -> instance id of a slice of the scene manager's trace.
    std::map<std::string, int64_t> m_TerrainSlices;
    std::set<int32_t> m_EmptyZones;
    std::map<int32_t, int32_t> m_PicZoneID2ResKeyIndex;
    std::map<int32_t, std::vector<int32_t>> m_ResKeyIndex2PicZoneID;
    TerrainPictureFetch m_Fetch;
    int32_t m_RoleStandAreaZone = -1;
    int32_t m_RoleStandAreaZoneTmp = -1;
    int32_t m_NeedLoadCount = 0;
    Platform::Engine::Vector3 m_LitPicOffset;
    Platform::RoutineHandle m_UpdateRoutine;
    int32_t m_UpdateStarts = 0;
    bool m_SliceCapLogged = false;
    std::shared_ptr<bool> m_Alive;
};

} // namespace CorvaGame
