#pragma once
// The scene manager on its slot: it owns the current scene and its state, turns the server's order to
// enter a map into chained load tasks (unloading a shown map first; a request during an unload only
// replaces the map that follows it), plays the map's music, runs the fight stage's task, and keeps the
// map's jump points, the items on the ground, the click and press markers and the auto-move flags.
// Main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stack>
#include <string>
#include <vector>

#include "framework/utility/Tile.h"
#include "game/app/Manager.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/scene/TerrainSlicePool.h"
#include "platform/engine/math/Vector2.h"
#include "platform/runtime/OrderedDictionary.h"

namespace NetworkProtocol
{
class ItemAppearNtf;
class ObjDisappearNtf;
} // namespace NetworkProtocol

namespace CorvaFramework
{
class BaseMessage;
class CGameObject;
class ParticleCGameObject;
class SceneItem;
} // namespace CorvaFramework

namespace CorvaGame
{

class GameScene;

class GameSceneManager : public Manager
{
public:
    using SceneState = SceneDefine::SceneState;
    static constexpr int32_t GC_TIME = 120;
    // Of the jump pause, milliseconds.
    static constexpr int64_t JUMP_DURATION = 2000;
    // Effect ids of the markers.
    static constexpr uint64_t CLICK_FLOOR_EFFECT = 5;
    static constexpr uint64_t CLICK_MODEL_EFFECT = 6;
    static constexpr uint64_t PRESS_SCREEN_EFFECT = 8;
    static constexpr int32_t MARKER_LAYER = 20;

    GameSceneManager();
    ~GameSceneManager() override;

    const std::string& KeyName() const { return m_KeyName; }
    const std::string& Name() const { return m_Name; }
    uint16_t MapID() const { return m_MapID; }
    GameScene* Scene() const { return m_Scene.get(); }
    SceneState State() const { return m_LoadState; }
    void SetState(SceneState state) { m_LoadState = state; }
    SceneState PreState() const { return m_PreLoadState; }
    bool IsEmpty() const { return m_LoadState == SceneState::None || m_LoadState == SceneState::Unload; }
    bool IsSceneRunning() const { return m_LoadState == SceneState::Running; }
    bool IsFinishEnterNewMap() const { return m_FinishEnterNewMap; }
    int32_t SceneRoleLoadStep() const { return m_SceneRoleLoadStep; }
    void SetSceneRoleLoadStep(int32_t step) { m_SceneRoleLoadStep = step; }
    const std::function<void()>& AddEndCall() const { return m_AddEndCall; }
    void ClearAddEndCall() { m_AddEndCall = nullptr; }
    bool IsSameMapTransDelay() const { return m_IsSameMapTransDelay; }
    void SetIsSameMapTransDelay(bool value) { m_IsSameMapTransDelay = value; }
    Platform::Engine::Vector2 ScreenHalfPixSize() const { return m_ScreenHalfPixSize; }
    void SetScreenHalfPixSize(Platform::Engine::Vector2 size) { m_ScreenHalfPixSize = size; }
    float CameraSize() const { return m_CameraSize; }
    // Also on the own role's camera, and the scene's camera rectangle.
    void SetCameraSize(float size);

    // ---- map change ----------------------------------------------------------------------------
    // Starts a map change; `end` (when given) replaces the callback the base view calls when it ends.
    void LoadScene(const std::string& keyName, const std::function<void()>& end);
    // Unloads the current map with no load following.
    void UnLoadScene();
    // Gives up a map change that cannot go on: back to role selection, the error box, the loading
    // window ended, the scene unloaded.
    void OnInterruptLoading();
    // The same at the start of the next frame, for load actions that find a map unusable.
    void RequestInterruptLoading() { m_InterruptRequested = true; }
    // The base view calls it once the new map is shown.
    void OnEnterSceneInvoke();
    // The own role appeared at (x, row) in server tiles on the current map.
    void OnPlayerSelfAppear(int x, int row);
    void OnEnterFightScene();
    void OnExitFightScene();
    // The fight stage's quad, set and cleared by the fight terrain actions.
    const std::shared_ptr<CorvaFramework::CGameObject>& FightScene() const { return m_FightScene; }
    void SetFightScene(std::shared_ptr<CorvaFramework::CGameObject> fightScene)
    {
        m_FightScene = std::move(fightScene);
    }

    // ---- terrain slices ------------------------------------------------------------------------
    // A slice from the pool, traced for the current map until given back.
    SliceGO* NewSlice(bool extra);
    // Gives a traced slice back to the pool and clears the caller's pointer; others are left alone.
    void ReleaseSlice(SliceGO*& slice);
    void ReleaseAllSlice();
    // Keeps the traced slices over the scene change (still traced) until ReleaseBackUpSlice.
    void BackUpSlice();
    // Gives the backed-up slices that are still traced back to the pool.
    void ReleaseBackUpSlice();
    const TerrainSlicePool& SlicePool() const { return m_SlicePool; }
    std::size_t SliceTraceCount() const { return static_cast<std::size_t>(m_SliceTrace.Count()); }
    const Platform::Runtime::OrderedDictionary<int64_t, std::unique_ptr<SliceGO>>& SliceTrace() const
    {
        return m_SliceTrace;
    }

    // ---- music ---------------------------------------------------------------------------------
    void PreLoadBgm();
    void UnLoadPreLoadBgm();
    void PlaySceneBgm();

    // ---- jump points ---------------------------------------------------------------------------
    void OnJumpPointNtf(uint16_t jumpPointId, bool show);
    void OnClearJumpPointState();
    bool HaveNewJumpPointInfo() const { return !m_JumpPointParseLst.empty(); }
    // Pops the changed ids; the records of those still known, by id, each once.
    std::vector<SceneDefine::JumpPointData> GetJumpPointParseLst();
    // Sends the own role through the first open jump point it stands in, once per tile it steps on.
    void CheckJumpPoint();
    bool IsSceneJumpDuration() const;
    void SetIsSceneJumpDuration(bool value);
    void OnLeaveScene() { CheckDigLoading(); }
    void CheckDigLoading();
    const Platform::Runtime::OrderedDictionary<uint16_t, SceneDefine::JumpPointData>& JumpPoints() const
    {
        return m_JumpPointState;
    }

    // ---- scene items ---------------------------------------------------------------------------
    void OnRecv_ItemAppearNtf(NetworkProtocol::ItemAppearNtf& protocol);
    // True when the GUID was a scene item.
    bool OnRecv_SceneItemDisappearNtf(NetworkProtocol::ObjDisappearNtf& protocol);
    void OnClickSceneItem(uint64_t guid);
    const std::map<uint64_t, std::unique_ptr<CorvaFramework::SceneItem>>& SceneItems() const
    {
        return m_SceneItems;
    }
    // Shows or hides the scene effects; the system settings call it.
    void SetShowSceneEffect(bool shown);

    // ---- markers and flags ---------------------------------------------------------------------
    void PlayClickFloorEffect(int x, int z);
    void PlayClickModelEffect(int x, int z);
    void PlayPressScreenEffect(int x, int z)
    {
        PlayPressScreenEffect(static_cast<float>(x), static_cast<float>(z));
    }
    void PlayPressScreenEffect(float x, float z);
    void HidePressScreenEffect();
    void CancleAutoMoveFlagOnce() { m_CancleAutoMoveFlag = true; }
    void ShowAutoMoveFlag();
    void ShowAutoPatrolFlag();
    void HideAutoPatrolFlag();
    bool PreCancleAutoMoveFlag() const { return m_PreCancleAutoMoveFlag; }

    // ---- framework messages --------------------------------------------------------------------
    void OnExitScene(const CorvaFramework::BaseMessage& message);
    void OnSelfSetGrid(const CorvaFramework::BaseMessage& message);
    void OnShowBagNtf(const CorvaFramework::BaseMessage& message);

protected:
    bool OnInitialization() override;
    void OnUpdate() override;
    void OnRelease() override;

private:
    void OnUnLoadScene();
    void OnUnLoadSceneEnd();
    void OnEnterScene();
    void CreateMarkers();
    void DestroyMarkers();
    void RegisterMessages(bool listen);
    Platform::Routine ReleaseUnusedResources();

    std::string m_KeyName;
    std::string m_Name;
    uint16_t m_MapID = 0;
    std::unique_ptr<GameScene> m_Scene;
    std::shared_ptr<CorvaFramework::CGameObject> m_FightScene;
    SceneState m_LoadState = SceneState::None;
    SceneState m_PreLoadState = SceneState::None;
    float m_CameraSize = SceneDefine::CAMERA_SIZE;
    Platform::Engine::Vector2 m_ScreenHalfPixSize;
    Platform::Runtime::OrderedDictionary<uint16_t, SceneDefine::JumpPointData> m_JumpPointState;
    std::stack<uint16_t> m_JumpPointParseLst;
    bool m_FinishEnterNewMap = true;
    std::shared_ptr<CorvaFramework::ParticleCGameObject> m_ClickFloorEffect;
    std::shared_ptr<CorvaFramework::ParticleCGameObject> m_ClickModelEffect;
    std::shared_ptr<CorvaFramework::ParticleCGameObject> m_PressScreenEffect;
    bool m_CancleAutoMoveFlag = false;
    bool m_PreCancleAutoMoveFlag = false;
    bool m_IsShowingPatrolFlag = false;
    std::map<uint64_t, std::unique_ptr<CorvaFramework::SceneItem>> m_SceneItems;
    int64_t m_SceneJumpSecond = 0;
    int32_t m_SceneRoleLoadStep = 0;
    std::function<void()> m_AddEndCall;
    bool m_IsSameMapTransDelay = false;
    // Seconds of the last release of unused resources; none yet.
    double m_UnloadTimeInterval = -1.0;
    // The tile of the last jump check, so that standing on a jump point sends one request.
    CorvaFramework::Tile m_LastJumpCheckTile = CorvaFramework::Tile::invalid();
    bool m_InterruptRequested = false;
    TerrainSlicePool m_SlicePool;
    Platform::Runtime::OrderedDictionary<int64_t, std::unique_ptr<SliceGO>> m_SliceTrace;
    // Instance ids of the previous map's slices, kept shown until the next map is entered.
    std::vector<int64_t> m_PreSceneSliceTrace;
};

} // namespace CorvaGame
