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

#include "game/world/scene/SceneShelterFlag.h"
#include "game/world/SceneStreamLoadAction.h"
#include "platform/engine/Routine.h"
#include "platform/engine/math/Vector3.h"

namespace CorvaGame
{

class SceneShelterLoadAction : public SceneStreamLoadAction<SceneShelterFlag>
{
public:
    static constexpr int32_t TERRAIN_SHAER_RES_KEY = 0x1373f6bb;

    explicit SceneShelterLoadAction(std::string name = "ShelterLoadAction");
    ~SceneShelterLoadAction() override;

    using SceneStreamLoadAction::Fetch;
    using SceneStreamLoadAction::HaveChangeZone;
    using SceneStreamLoadAction::TerrainSlices;
    bool UpdateRunning() const { return m_UpdateRoutine.IsRunning(); }
    int32_t UpdateStarts() const { return m_UpdateStarts; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override;

private:
    void ParsePicZoneID2ResIndex();
    void DoUpdateObjCount() override;
    Platform::Routine DoUpdateTerrain(std::weak_ptr<bool> alive);
    void OnLoadTerrain();
    // The shelter's own: starts the routine that shows the wanted files.
    void OnParseLoadTerrain();
    Platform::Routine OnLoadTerrainEnd(std::weak_ptr<bool> alive);
    void OnTerrainLoadEnd(const std::string& key, std::span<const uint8_t> bytes) override
    {
        OnLoadOneSrc(key, bytes);
    }
    void OnLoadOneSrc(const std::string& Key0, std::span<const uint8_t> ImgBytes);
    int32_t WantedOfFile(int32_t k) const override;
    bool IsEmptyZone(int32_t zone) const;

    std::set<int32_t> m_EmptyZones;
    std::map<int32_t, int32_t> m_PicZoneID2ResKeyIndex;
    std::map<int32_t, std::vector<int32_t>> m_ResKeyIndex2PicZoneID;
    Platform::Engine::Vector3 m_LitPicOffset;
    int32_t m_UpdateStarts = 0;
};

} // namespace CorvaGame
