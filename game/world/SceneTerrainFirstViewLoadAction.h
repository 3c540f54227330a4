#pragma once
// A lighter first-view load for a scene whose nodes already exist: it shows the terrain pictures around
// the followed role in one go, fetches the ones not yet on the device, and ends (the map runs) once every
// zone of the view is shown or counted off. Main thread; downloads hand over through the main-thread queue.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/world/SceneStreamLoadAction.h"
#include "game/world/scene/SceneTerrainFlag.h"
#include "platform/engine/Routine.h"

namespace CorvaGame
{

class SceneTerrainFirstViewLoadAction : public SceneStreamLoadAction<SceneTerrainFlag>
{
public:
    explicit SceneTerrainFirstViewLoadAction(std::string name = "TerrainFirstViewLoadAction");
    ~SceneTerrainFirstViewLoadAction() override;

    using SceneStreamLoadAction::Fetch;

    // Shows one picture from its file on the device; nothing when it is missing or does not read.
    void OnLoadTerrain(const std::string& _TexKey);
    // A routine over frames that the start sequence does not start: the listed pictures of the view one a
    // frame, each followed by the loading window's progress ("Loading", "2,<percent>,100,tip1").
    Platform::Routine OnLoadTerrainEnu();

protected:
    void OnStart() override;
    void OnStop() override;

private:
    void DoUpdateObjCount() override;
    void OnStartLoadTerrain() override;
    void OnLoadPicture(int32_t k) override;
    void OnTerrainLoadEnd(const std::string& key, std::span<const uint8_t> bytes) override;
    // A picture file that will not be shown: every wanted zone of its group is counted off.
    void CountOffGroup(const std::string& key) override { CountOffGroup(GroupOf(key)); }
    void CountOffGroup(int32_t k);
    int32_t GroupOf(const std::string& key) const { return IndexOfPicture(m_TerrainFlag.Get(), key); }

    Platform::RoutineHandle m_UpdateTerrainRoutine;
};

} // namespace CorvaGame
