#pragma once
// The long-running action of a running map that keeps the ground pictures around the watched role shown:
// once a frame it looks for a change of the role's picture zone, gives the slices that left the view back
// to the pool and loads the pictures that came into view, one file a frame, from the terrain folder or
// fetched on demand. A jump of the own role of half a screen inside the map is a transfer, which closes
// the loading window. It never ends by itself. Main thread.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/resource/BundleObject.h"
#include "framework/utility/Tile.h"
#include "game/world/SceneStreamLoadAction.h"
#include "game/world/scene/SceneTerrainFlag.h"
#include "platform/engine/Routine.h"
#include "platform/engine/math/Vector3.h"

namespace CorvaGame
{

class SceneTerrainLoadAction : public SceneStreamLoadAction<SceneTerrainFlag>
{
public:
    static constexpr int32_t TERRAIN_SHAER_RES_KEY = -1980040093;

    explicit SceneTerrainLoadAction(std::string name = "DynamicTerrainLoadAction");
    ~SceneTerrainLoadAction() override;

    // What the streaming holds, for tests and the scene overlay.
    using SceneStreamLoadAction::Fetch;
    using SceneStreamLoadAction::HaveChangeZone;
    using SceneStreamLoadAction::TerrainSlices;
    int32_t IsMapTransfer() const { return m_IsMapTransfer; }

    // One picture file's bytes, read or fetched: shows or builds its wanted slices and counts them off.
    void OnTerrainLoadEnd(const std::string& Key0, std::span<const uint8_t> ImgBytes) override;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override;

private:
    bool OnGetTargetRolePos();
    void OnSynFirstTerrainLoadData();
    void DoUpdateObjCount() override;
    void ParseIsTransferAction();
    Platform::Routine DoUpdateTerrain(std::weak_ptr<bool> alive);
    Platform::Routine DoUpdateTerrainMutiShow(std::weak_ptr<bool> alive);
    void OnSameMapTransDelayEnd();
    bool OnLoadTerrain();
    bool OnLoadTerrainEnd();
    Platform::Routine OnLoadTerrainEnu(std::weak_ptr<bool> alive, std::vector<std::string> files);
    void OnLoadTerrain(const std::string& _TexKey);
    void CloseLoadWnd();

    CorvaFramework::EngineAsset m_ShaderAsset;
    CorvaFramework::Tile m_PreLogicPos = CorvaFramework::Tile::zero();
    int32_t m_IsMapTransfer = 0;
    std::vector<std::string> m_TerrainLoadRes;
    Platform::Engine::Vector3 m_TargetRolePos;
    CorvaFramework::Tile m_TargetRoleLogicPos = CorvaFramework::Tile::zero();
    bool m_IsSameMapTransDelayFlag = false;
};

} // namespace CorvaGame
