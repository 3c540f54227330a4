/*
 * Takes the player from map to map: LoadScene builds the loading tasks, the scene's adapter runs
 * them from OnUpdate, and OnEnterScene finishes the arrival. A running map is unloaded first;
 * m_KeyName remembers the wanted map meanwhile, and OnUnLoadSceneEnd loads it. m_LoadState decides
 * whether a request starts, waits or triggers an unload. The manager owns the scene, whose plain
 * pointer it shares with the scene slot and the path search, and it also tracks terrain slices,
 * map music and the release of unused resources.
 */
#include "game/world/GameSceneManager.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "framework/base/ClassStatic.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/device/EngineUtility.h"
#include "framework/gui/GUIPanel.h"
#include "framework/gui/GUIScript.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/loading/LoadingModule.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/model/ParticleCGameObject.h"
#include "framework/net/NetModule.h"
#include "framework/net/NetworkUtility.h"
#include "framework/resource/AudioModule.h"
#include "framework/resource/BundleModule.h"
#include "framework/text/LogText.h"
#include "game/app/FeatureSupport.h"
#include "game/app/Managers.h"
#include "game/gui/MessageBoxManger.h"
#include "game/net/NetManager.h"
#include "game/world/MapJumpSearching.h"
#include "game/world/SceneDynamicLoadAction.h"
#include "game/world/SceneEffectLoadAction.h"
#include "game/world/SceneFightTerrainPreLoadAction.h"
#include "game/world/SceneItem.h"
#include "game/world/SceneLoadJumpPointAction.h"
#include "game/world/SceneShelterLoadAction.h"
#include "game/world/SceneTerrainBaseViewLoadAction.h"
#include "game/world/SceneTerrainLoadAction.h"
#include "game/world/SceneUnLoadAction.h"
#include "game/world/pathing/AStar.h"
#include "game/world/pathing/SearchPath.h"
#include "game/world/scene/GameScene.h"
#include "game/world/scene/GameSceneSlot.h"
#include "game/world/scene/ISceneTask.h"
#include "game/world/scene/SceneRoleHooks.h"
#include "game/world/scene/TaskRules.h"
#include "platform/engine/GC.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/items.h"
#include "tables/settings_game.h"
#include "tables/world.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

namespace
{

bool KernelUp()
{
    return CorvaFramework::Kernels::Modules() != nullptr;
}

using FeatureSupport::Bus;
using FeatureSupport::Raise;

// Rows are keyed by text: map 12 looks for "MapBgm12". Callers test for null, since a map may have
// no music row.
std::shared_ptr<MapBGM> MusicRow(uint16_t mapId)
{
    return MapBGMDataPool::Instance().Get("MapBgm" + std::to_string(mapId));
}

const char* StateName(SceneDefine::SceneState state)
{
    switch (state)
    {
    case SceneDefine::SceneState::None:
        return "None";
    case SceneDefine::SceneState::LoadConfig:
        return "LoadConfig";
    case SceneDefine::SceneState::LoadBaseScene:
        return "LoadBaseScene";
    case SceneDefine::SceneState::LoadFirstView:
        return "LoadFirstView";
    case SceneDefine::SceneState::Running:
        return "Running";
    case SceneDefine::SceneState::Unload:
        return "Unload";
    }
    // Reached by a value outside the listed states, so the log line always gets a text.
    return "None";
}

bool WindowVisible(const std::string& name)
{
    const auto panel = CorvaFramework::GUIScript::GetWnd(name);
    return panel != nullptr && panel->Visible();
}

} // namespace

SceneRoleHooks& SceneRoleHooks::Current()
{
    return CorvaFramework::ClassStatic<SceneRoleHooks>();
}

GameSceneManager::GameSceneManager() = default;

GameSceneManager::~GameSceneManager()
{
    // The slot is cleared only if it still points to this scene, so a scene set by someone else
    // stays in place.
    if (GameSceneSlot::Current() == m_Scene.get())
    {
        GameSceneSlot::SetCurrent(nullptr);
    }
}

// ---- life cycle ----------------------------------------------------------------------------------------

bool GameSceneManager::OnInitialization()
{
    EnableMono();
    // The scene is made before its plain pointer is given to the slot and the path search. This
    // manager stays the owner, so both pointers have to be withdrawn before the scene goes.
    m_Scene = std::make_unique<GameScene>();
    GameSceneSlot::SetCurrent(m_Scene.get());
    SearchPath::Instance().SetScene(m_Scene.get());
    m_LoadState = SceneState::None;
    RegisterMessages(true);
    return true;
}

void GameSceneManager::OnUpdate()
{
    SearchPath::Instance().OnUpdate();
    // Before the adapter's walk, which an unload would change under it.
    if (std::exchange(m_InterruptRequested, false))
    {
        // The flag was cleared by the test itself, so a request made while this runs is served at
        // the next update.
        OnInterruptLoading();
    }
    if (m_Scene)
    {
        m_Scene->Adapter().OnUpdate();
    }
}

void GameSceneManager::OnRelease()
{
    // Path searches and routines are stopped before the tasks and scene pointers are cleared, so
    // they do not go on working with a scene that is being taken down.
    SearchPath::Instance().Exit();
    AStar::Instance().Exit();
    if (Behaviour() != nullptr)
    {
        Behaviour()->StopAllRoutines();
    }
    m_SceneItems.clear();
    RegisterMessages(false);
    DestroyMarkers();
    if (m_Scene)
    {
        m_Scene->Adapter().ClearTask();
    }
    if (GameSceneSlot::Current() == m_Scene.get())
    {
        GameSceneSlot::SetCurrent(nullptr);
    }
    // Same rule as for the slot: a scene that another owner has set since is left alone.
    if (SearchPath::Instance().Scene() == m_Scene.get())
    {
        SearchPath::Instance().SetScene(nullptr);
    }
}

void GameSceneManager::RegisterMessages(bool listen)
{
    CorvaFramework::MessageModule* bus = Bus();
    if (bus == nullptr)
    {
        return;
    }
    const std::pair<int32_t, CorvaFramework::OnMessage> handlers[] = {
        {static_cast<int32_t>(GM::ExitToSelectRole),
         CorvaFramework::OnMessage(this, &GameSceneManager::OnExitScene)},
        {static_cast<int32_t>(GM::ExitGame), CorvaFramework::OnMessage(this, &GameSceneManager::OnExitScene)},
        {static_cast<int32_t>(GM::SelfSetGrid),
         CorvaFramework::OnMessage(this, &GameSceneManager::OnSelfSetGrid)},
        {static_cast<int32_t>(NOTIFY::OnShowBag),
         CorvaFramework::OnMessage(this, &GameSceneManager::OnShowBagNtf)},
    };
    for (const auto& [id, handler] : handlers)
    {
        // Removed before it is added, so a repeated initialization does not leave a handler
        // registered twice. With listen false only the removal takes place.
        bus->UnRegister(id, handler);
        if (listen)
        {
            bus->Register(id, handler);
        }
    }
}

// ---- map change ----------------------------------------------------------------------------------------

void GameSceneManager::LoadScene(const std::string& keyName, const std::function<void()>& end)
{
    // Stays false through loading and any unload before it, until OnEnterScene sets it.
    m_FinishEnterNewMap = false;
    const auto row = mapDataPool::Instance().GetMapByKeyName(keyName);
    if (row == nullptr)
    {
        static CorvaFramework::ReceivedValueLine s_noRow;
        s_noRow.Error("{0}配置加载异常，场景加载失败！", CorvaFramework::LogSafeText(keyName));
        // An unknown map name ends the whole loading; the unload in there also clears the
        // remembered name, so nothing is tried again.
        OnInterruptLoading();
        return;
    }
    // Without a callback the earlier one stays; the loading's end clears it.
    if (end)
    {
        m_AddEndCall = end;
    }
    // Stored before the state is looked at, because this is what the end of an unload reads. If
    // map A is running and B is asked for, B is stored and A unloads; if C is asked for meanwhile,
    // C replaces B and is the one loaded.
    m_KeyName = row->KeyName;
    if (m_LoadState == SceneState::Unload)
    {
        static CorvaFramework::ReceivedValueLine s_unloading;
        s_unloading.Warning(
            "异常，连续切换多次地图！！！正在卸载前一场景过程中，等待完成，当前进入地图是：{0}",
            CorvaFramework::LogSafeText(m_KeyName));
        return;
    }
    CDebug::Log("--------开始加载场景[{0}]：{1} --------", m_MapID, m_KeyName);
    if (m_LoadState != SceneState::None)
    {
        CDebug::Log(std::string("<<<<<<- 但是当前场景不为空：") + StateName(m_LoadState) + ", 需先卸载！");
        // Stops here for now. OnUnLoadSceneEnd calls LoadScene again with the stored name once the
        // old map is gone.
        OnUnLoadScene();
        return;
    }
    // Waits for the player's grid: the next SelfSetGrid message moves the step to 2.
    m_SceneRoleLoadStep = 1;
    CorvaFramework::GUIScript::CloseWnd("NpcDialogBoxUI");
    if (WindowVisible("NpcDialogMovieUI"))
    {
        CorvaFramework::GUIScript::CloseWnd("NpcDialogMovieUI");
        // Goes with closing the movie dialog: the camera is put back on the UI layer.
        CorvaFramework::GUIScript::SetCameraLayer(CorvaFramework::eLayer::UI);
    }
    if (CorvaFramework::AudioModule* audio = CorvaFramework::Modules::Audio())
    {
        audio->StopBgm();
    }
    // Has to come before m_MapID changes, since the music to release is looked up by the old map's
    // id. PreLoadBgm in turn needs the new id.
    UnLoadPreLoadBgm();
    m_MapID = row->Id;
    PreLoadBgm();
    m_Name = row->Name;
    m_SlicePool.SetMaxCount(SceneDefine::SCENE_SLICE_POOL_ITEM_COUNT);

    // The loading has two stages: this loader brings the base view, and the one below, added
    // behind it, brings objects, effects, terrain, jump points, shelters and the fight terrain.
    auto first = std::make_shared<SceneTaskLoader>();
    first->AddAction(std::make_shared<SceneTerrainBaseViewLoadAction>("TerrainBaseViewLoadAction"),
                     std::make_shared<SimpleSceneRule>(row->Logic, ""));
    auto afterLoad = std::make_shared<SceneTaskLoader>();
    // One rule object serves both objects and effects, and the next one both terrain and shelters,
    // so any state a rule holds is common to its two actions.
    const auto dynamicRule = TaskRuleFactory::Instance().Create<DynamicObjRule>(TerrainDynamicObjRuleData{});
    const auto terrainRule = TaskRuleFactory::Instance().Create<TerrainLoadRule>(TerrainLoadRuleData{});
    afterLoad->AddAction(std::make_shared<SceneDynamicLoadAction>("DynamicLoadAction"), dynamicRule);
    afterLoad->AddAction(std::make_shared<SceneEffectLoadAction>("EffectLoadAction"), dynamicRule);
    afterLoad->AddAction(std::make_shared<SceneTerrainLoadAction>("DynamicTerrainLoadAction"), terrainRule);
    afterLoad->AddAction(std::make_shared<SceneLoadJumpPointAction>("LoadJumpPointAction"),
                         TaskRuleFactory::Instance().EmptyRule());
    afterLoad->AddAction(std::make_shared<SceneShelterLoadAction>("ShelterLoadAction"), terrainRule);
    afterLoad->AddAction(std::make_shared<SceneFightTerrainPreLoadAction>(),
                         TaskRuleFactory::Instance().EmptyRule());
    TaskAdapter& adapter = m_Scene->Adapter();
    // AddTask gets a plain pointer to the first loader; the local shared pointer keeps that loader
    // alive until InitTask takes it.
    adapter.AddTask(first.get(), afterLoad, "AfterLoadTerrain");
    adapter.InitTask(first);
}

void GameSceneManager::UnLoadScene()
{
    // Cleared first, so the end of the unload finds no name and does not load a map again. This is
    // the difference from the unload inside LoadScene, which keeps the name.
    m_KeyName.clear();
    OnUnLoadScene();
}

void GameSceneManager::OnUnLoadScene()
{
    if (IsEmpty())
    {
        return;
    }
    SceneEffectLoadAction::ClearEffectData();
    m_SceneItems.clear();
    m_JumpPointState.Clear();
    m_JumpPointParseLst = {};
    m_PreLoadState = m_LoadState;
    // Set before ExitScene is raised, so a listener that asks for a map during the message just
    // has its name stored and does not start a load in the middle of the unload.
    m_LoadState = SceneState::Unload;
    Raise(GM::ExitScene);
    TaskAdapter& adapter = m_Scene->Adapter();
    // The old map's tasks are dropped before the destroyer is started on the same adapter.
    adapter.ClearTask();
    auto destroyer = std::make_shared<SceneTaskDestroyer>();
    destroyer->AddAction(std::make_shared<SceneUnLoadAction>(),
                         std::make_shared<SimpleSceneRule>(Platform::Engine::SceneManager::ActiveSceneName(),
                                                           m_Scene->Data().SceneName()));
    destroyer->AddAction(std::make_shared<SceneFightTerrainUnloadAction>(),
                         TaskRuleFactory::Instance().EmptyRule());
    adapter.InitTask(destroyer);
    // The step that closes the circle: when the destroyer is done, the state goes back to None and
    // a map asked for meanwhile is loaded.
    adapter.SetEndFunc([this] { OnUnLoadSceneEnd(); });
}

void GameSceneManager::OnUnLoadSceneEnd()
{
    // Must come before LoadScene, which would otherwise still see the unload state, store the name
    // and return without loading.
    m_LoadState = SceneState::None;
    HidePressScreenEffect();
    if (!m_KeyName.empty())
    {
        CDebug::Log("->>>>>>>>>>> 卸载完成，继续上次场景加载：" + m_KeyName + " ->>>>>>>>>>>");
        // Passes no callback, so the one stored by the original request stays in place for the end
        // of this load.
        LoadScene(m_KeyName, nullptr);
    }
}

void GameSceneManager::OnInterruptLoading()
{
    if (NetManager* net = Managers::Net())
    {
        net->SendExitToSelectRole();
    }
    // The box manager's defaults: buttons "确定" and "取消", title "提示", 130 x 46, basic, no count-down.
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        bus->Send(NOTIFY::MessageBox, static_cast<int32_t>(MessageBoxType::DonotNeedSure), std::string("错误"),
                  std::string("场景数据异常，加载出错！"));
    }
    if (KernelUp())
    {
        if (CorvaFramework::LoadingModule* loading = CorvaFramework::Modules::Loading())
        {
            // The loading display is ended here because the load that would have ended it is given
            // up.
            loading->OnEnd();
        }
    }
    // Also forgets the wanted map, so the failed load is not started again when the unload ends.
    UnLoadScene();
}

void GameSceneManager::OnExitScene(const CorvaFramework::BaseMessage& message)
{
    CDebug::Log("收到消息，场景将被卸载：{0}", message.ID());
    if (CorvaFramework::AudioModule* audio = CorvaFramework::Modules::Audio())
    {
        audio->StopBgm();
    }
    UnLoadScene();
    // The unload does not take the markers down itself, so an exit does it here; OnEnterScene
    // creates them on the next arrival.
    DestroyMarkers();
}

void GameSceneManager::OnEnterSceneInvoke()
{
    OnEnterScene();
}

void GameSceneManager::OnEnterScene()
{
    MapJumpSearching::Instance().OnInit();
    if (SceneRoleHooks::Current().HasSelf())
    {
        // The jump is marked as over before the move across maps is resumed, so the resumed move
        // does not start under the old mark.
        SetIsSceneJumpDuration(false);
        if (const auto& resume = SceneRoleHooks::Current().ContinueSelfCrossMapMove)
        {
            resume();
        }
    }
    // Set before the hook is called, so code behind EnteredMap already sees the arrival as
    // finished.
    m_FinishEnterNewMap = true;
    if (const auto& entered = SceneRoleHooks::Current().EnteredMap)
    {
        entered();
    }
    CreateMarkers();
    // Scene items already held when the map is ready get their parent now.
    for (auto& [guid, item] : m_SceneItems)
    {
        if (item != nullptr)
        {
            item->BindParent();
        }
    }
    PlaySceneBgm();
    // Slices backed up from the previous scene have served their purpose once the new map is
    // entered, so they go back to the pool.
    ReleaseBackUpSlice();
}

// ---- terrain slices ------------------------------------------------------------------------------------

SliceGO* GameSceneManager::NewSlice(bool extra)
{
    std::unique_ptr<SliceGO> slice = m_SlicePool.NewSlice(extra);
    // The plain pointer is taken first, as moving the slice into the trace empties the local one.
    // The trace is the owner; the caller gets a borrowed pointer and gives it back through
    // ReleaseSlice.
    SliceGO* taken = slice.get();
    m_SliceTrace.Set(taken->InstanceID(), std::move(slice));
    return taken;
}

void GameSceneManager::ReleaseSlice(SliceGO*& slice)
{
    if (slice == nullptr)
    {
        return;
    }
    // The id and the address must both match, so a slice the trace does not hold is not given to
    // the pool.
    if (std::unique_ptr<SliceGO>* traced = m_SliceTrace.Find(slice->InstanceID());
        traced != nullptr && traced->get() == slice)
    {
        // Moved out before the entry is removed, so the slice reaches the pool and is not deleted
        // along with its entry.
        std::unique_ptr<SliceGO> owned = std::move(*traced);
        m_SliceTrace.Remove(slice->InstanceID());
        m_SlicePool.ReleaseSlice(std::move(owned));
    }
    // The caller's own pointer is cleared in both cases, so a second call with it returns at once.
    slice = nullptr;
}

void GameSceneManager::ReleaseAllSlice()
{
    // Walks a copy of the ids, so the loop does not depend on the trace staying unchanged while
    // slices are released.
    for (const int64_t id : m_SliceTrace.KeysSnapshot())
    {
        if (std::unique_ptr<SliceGO>* traced = m_SliceTrace.Find(id))
        {
            m_SlicePool.ReleaseSlice(std::move(*traced));
        }
    }
    m_SliceTrace.Clear();
    // The backup list is emptied as well, since its ids no longer have an entry in the trace.
    m_PreSceneSliceTrace.clear();
}

// Marks the traced slices to outlast the scene change and notes their ids; they stay in the trace,
// which goes on owning them.
void GameSceneManager::BackUpSlice()
{
    for (auto& [id, slice] : m_SliceTrace)
    {
        if (slice != nullptr)
        {
            m_SlicePool.DontDestroyOnLoad(*slice);
        }
        // Keeps each id once, so calling this twice before the release does not lengthen the list.
        if (std::find(m_PreSceneSliceTrace.begin(), m_PreSceneSliceTrace.end(), id) ==
            m_PreSceneSliceTrace.end())
        {
            m_PreSceneSliceTrace.push_back(id);
        }
    }
}

void GameSceneManager::ReleaseBackUpSlice()
{
    // By id through the trace, so a slice given back meanwhile is not given back twice.
    for (const int64_t id : std::exchange(m_PreSceneSliceTrace, {}))
    {
        if (std::unique_ptr<SliceGO>* traced = m_SliceTrace.Find(id))
        {
            std::unique_ptr<SliceGO> owned = std::move(*traced);
            m_SliceTrace.Remove(id);
            m_SlicePool.ReleaseSlice(std::move(owned));
        }
    }
}

void GameSceneManager::OnPlayerSelfAppear(int x, int row)
{
    // Nothing to wait for when the whole terrain is loaded at once, or while the map is not
    // running.
    if (SceneDefine::IS_LOAD_SCENE_ALL_TERRAIN || m_LoadState != SceneState::Running)
    {
        return;
    }
    CorvaFramework::Tile grid;
    const auto& selfGrid = SceneRoleHooks::Current().SelfGrid;
    if (!selfGrid || !selfGrid(grid))
    {
        return;
    }
    // The given row counts from the opposite edge to the grid's z: with a logic size of 200, row
    // 30 becomes 169.
    const int32_t gridRow = m_Scene->LogicSizeZ() - 1 - row;
    // Both distances have to be under half a screen for the move to count as near. A long jump
    // along a single axis is enough to bring up the loading display and set the delay flag.
    if (std::abs(grid.x - x) < SceneDefine::ONE_HALF_SCREEN_LOGIC_SIZE &&
        std::abs(grid.z - gridRow) < SceneDefine::ONE_HALF_SCREEN_LOGIC_SIZE)
    {
        return;
    }
    if (SceneDefine::IS_SHOW_LOADING && KernelUp())
    {
        if (CorvaFramework::LoadingModule* loading = CorvaFramework::Modules::Loading())
        {
            loading->Ready();
        }
    }
    m_IsSameMapTransDelay = true;
}

void GameSceneManager::OnSelfSetGrid(const CorvaFramework::BaseMessage&)
{
    CDebug::Log("得到角色位置，OnSelfSetGrid ： {0}", m_SceneRoleLoadStep);
    // Only the first grid message after LoadScene moves the step; later ones are logged and change
    // nothing.
    if (m_SceneRoleLoadStep == 1)
    {
        m_SceneRoleLoadStep = 2;
    }
}

void GameSceneManager::SetCameraSize(float size)
{
    // Kept even when there is no role or scene to apply it to.
    m_CameraSize = size;
    if (const auto& setSize = SceneRoleHooks::Current().SetSelfCameraSize)
    {
        setSize(size);
    }
    if (m_Scene)
    {
        m_Scene->UpdateCamera(size);
    }
}

void GameSceneManager::OnEnterFightScene()
{
    const SceneRoleHooks& hooks = SceneRoleHooks::Current();
    if (!hooks.HasSelf())
    {
        return;
    }
    auto fight = std::make_shared<SceneTaskLoader>();
    fight->AddAction(std::make_shared<SceneFightTerrainLoadAction>(),
                     TaskRuleFactory::Instance().EmptyRule());
    // The fight terrain is loaded as a task on the running map's adapter, so the map itself stays
    // loaded.
    m_Scene->Adapter().LoadFightTask(fight);
    if (hooks.PauseSelfPathfinding)
    {
        // Path walking is paused for the fight; OnExitFightScene starts the movement again through
        // RestartSelfMove.
        hooks.PauseSelfPathfinding();
    }
}

void GameSceneManager::OnExitFightScene()
{
    const SceneRoleHooks& hooks = SceneRoleHooks::Current();
    if (!hooks.HasSelf())
    {
        return;
    }
    if (hooks.SelfCameraLeaveFight)
    {
        hooks.SelfCameraLeaveFight();
    }
    // Asks for the map's own music again, after the camera has left the fight and before the
    // player moves on.
    PlaySceneBgm();
    if (hooks.RestartSelfMove)
    {
        hooks.RestartSelfMove();
    }
}

// ---- music ---------------------------------------------------------------------------------------------

void GameSceneManager::PreLoadBgm()
{
    CorvaFramework::AudioModule* audio = CorvaFramework::Modules::Audio();
    if (audio == nullptr)
    {
        return;
    }
    if (const auto row = mapDataPool::Instance().Get(m_MapID))
    {
        // Loaded with the manual cache type, so each track needs its matching release in
        // UnLoadPreLoadBgm.
        audio->PerLoad(row->FightMusic, CorvaFramework::AudioCacheType::Manual);
    }
    if (const auto music = MusicRow(m_MapID))
    {
        audio->PerLoad(music->BGM, CorvaFramework::AudioCacheType::Manual);
    }
}

void GameSceneManager::UnLoadPreLoadBgm()
{
    CorvaFramework::AudioModule* audio = CorvaFramework::Modules::Audio();
    if (audio == nullptr)
    {
        return;
    }
    // Finds the tracks by the current m_MapID, so this must run while it still names the map they
    // were loaded for.
    if (const auto row = mapDataPool::Instance().Get(m_MapID))
    {
        audio->ReleasePerLoad(row->FightMusic);
    }
    if (const auto music = MusicRow(m_MapID))
    {
        audio->ReleasePerLoad(music->BGM);
    }
    audio->ClearTimeOutCache();
}

void GameSceneManager::PlaySceneBgm()
{
    CorvaFramework::AudioModule* audio = CorvaFramework::Modules::Audio();
    if (audio == nullptr)
    {
        return;
    }
    if (const auto music = MusicRow(m_MapID))
    {
        audio->PlayBgm(music->BGM);
    }
    else
    {
        // A map without a music row is silent; without this call the earlier track would play on.
        audio->StopBgm();
    }
}

// ---- release of unused resources -----------------------------------------------------------------------

void GameSceneManager::OnShowBagNtf(const CorvaFramework::BaseMessage&)
{
    const double now = Platform::Engine::Time::RealtimeSinceStartup();
    // The field holds the time of the last release, not a length of time. A negative value lets
    // the release run at once; after that, opening the bag again within GC_TIME seconds does
    // nothing.
    if (m_UnloadTimeInterval >= 0.0 && now - m_UnloadTimeInterval < GC_TIME)
    {
        return;
    }
    // Noted before the routine starts, so a bag opened again while it is still waiting does not
    // start a second one within that time.
    m_UnloadTimeInterval = now;
    if (Behaviour() != nullptr)
    {
        Behaviour()->StartRoutine([this] { return ReleaseUnusedResources(); });
    }
}

Platform::Routine GameSceneManager::ReleaseUnusedResources()
{
    CDebug::Test("GC释放资源");
    CorvaFramework::BundleModule* bundles = CorvaFramework::Modules::Bundle();
    if (bundles != nullptr && bundles->IsStrictModel())
    {
        // In strict mode the routine waits one frame and does not unload assets; without a bundle
        // module it takes the other branch.
        co_await Platform::NextFrame{};
    }
    else
    {
        co_await CorvaFramework::EngineUtility::UnloadUnusedAssets();
    }
    // Runs after the wait in both cases, so the collection comes after the assets were unloaded
    // and not in the same call that opened the bag.
    Platform::Engine::GC::Collect();
}

} // namespace CorvaGame
