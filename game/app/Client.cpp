/*
 * Runs the game from start to exit: it creates the managers slot by slot, loads the config tables,
 * starts the managers and then hands control to the state machine. While a map loads, its handlers
 * turn LoadingModule's events into messages for the loading window and queue the first preload of
 * the role's effects, model and clips. The remaining code gives pooled resources back on a map
 * change, on leaving the game server and on low memory, using lists that other layers supply
 * through ClientResourceHooks. OnInitialization has to run first, because OnCreate, Start and
 * Update work on the managers and state machine it prepares.
 */
#include "game/app/Client.h"

#include <algorithm>
#include <atomic>
#include <typeinfo>

#include "framework/base/ClassStatic.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/base/TypeName.h"
#include "framework/config/GameSettingDataPoolsInfo.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/kernel/ProfilerModule.h"
#include "framework/loading/LoadingCleanupCachedBundleTask.h"
#include "framework/loading/LoadingGCTask.h"
#include "framework/loading/LoadingModule.h"
#include "framework/loading/LoadingServices.h"
#include "framework/loading/LoadingYieldTask.h"
#include "framework/log/CDebug.h"
#include "framework/lua/LuaModule.h"
#include "framework/message/GameMessageIds.h"
#include "framework/model/ModelObject.h"
#include "framework/model/ModelPool.h"
#include "framework/resource/AnimationClipPool.h"
#include "framework/resource/BundleModule.h"
#include "game/app/FeatureSupport.h"
#include "game/app/GameDataManager.h"
#include "game/app/LauncherMaskBack.h"
#include "game/app/LauncherProgress.h"
#include "game/app/ManagerFactory.h"
#include "platform/engine/Application.h"
#include "platform/engine/GC.h"
#include "platform/runtime/Format.h"
#include "tables/launcher.h"
#include "tables/scenes.h"
#include "tables/settings_game.h"
#include "tables/world.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

namespace
{
constexpr const char* kLoadingWnd = "Loading";

using FeatureSupport::Bus;

// The movements a role needs at once after entering a map: standing, walking, fighting, hurt and dying.
bool IsPreloadedMovement(eRoleMovement move)
{
    const int value = static_cast<int>(move);
    switch (move)
    {
    case eRoleMovement::STAND_W1:
    case eRoleMovement::STAND_W2:
    case eRoleMovement::WALK_W1:
    case eRoleMovement::WALK_W2:
    case eRoleMovement::ATTSTAND_W1:
    case eRoleMovement::ATTSTAND_W2:
    case eRoleMovement::PHYATT_W1:
    case eRoleMovement::PHYATT_W2:
    case eRoleMovement::MAGIC_W1:
    case eRoleMovement::MAGIC_W2:
        return true;
    default:
        // Hurt to die is tested as a numeric range, so it depends on the order of eRoleMovement:
        // an enumerator inserted between HURT_W1 and DIE_W2 is preloaded too, and one moved out of
        // the range is not.
        return value >= static_cast<int>(eRoleMovement::HURT_W1) && value <= static_cast<int>(eRoleMovement::DIE_W2);
    }
}

bool Contains(const std::vector<int>* list, int key)
{
    // A null list contains nothing, so callers that use this test to spare the player's own models
    // then spare none.
    return list != nullptr && std::find(list->begin(), list->end(), key) != list->end();
}

RoleResourceLists RoleLists()
{
    // The result holds pointers to the supplier's own vectors, so clearing through them empties
    // the originals. Callers test each pointer, as a list may be absent.
    const auto& hook = ClientResourceHooks::Current().RoleResources;
    return hook ? hook() : RoleResourceLists{};
}

std::string SceneKeyName()
{
    const auto& hook = ClientResourceHooks::Current().SceneKeyName;
    return hook ? hook() : std::string();
}

// The model resource key of an NPC placed on that map, or none.
template <class F> void ForEachNpcModelOn(const std::string& keyName, F&& visit)
{
    // Visits once per placement, not once per model: three placements of NPCs with the same Model
    // call visit three times. The value passed is the npc row's Model, which callers still have to
    // map to a pool's ResKey through AvatarModelConfigDataPool.
    for (const auto& [id, placement] : npc_genDataPool::Instance().Data())
    {
        if (placement == nullptr || placement->MapKeyName != keyName)
        {
            continue;
        }
        if (const auto npc = npcDataPool::Instance().Get(placement->Id))
        {
            visit(static_cast<int>(npc->Model));
        }
    }
}

void ReleaseModelPools(const std::vector<int>* keys)
{
    if (keys != nullptr)
    {
        for (int key : *keys)
        {
            CorvaFramework::ModelPool::ReleasePool(key);
        }
    }
}

void ReleaseClipPools(const std::vector<int>* keys)
{
    if (keys != nullptr)
    {
        for (int key : *keys)
        {
            CorvaFramework::AnimationClipPool::ReleasePool(key);
        }
    }
}

void ClearList(std::vector<int>* list)
{
    if (list != nullptr)
    {
        list->clear();
    }
}

void TimedBundleCleanup()
{
    if (CorvaFramework::BundleModule* bundles = CorvaFramework::Modules::Bundle())
    {
        bundles->CleanupCachedBundle(0);
    }
}
} // namespace

ClientResourceHooks& ClientResourceHooks::Current()
{
    // One instance is shared by the whole game. Each use in the code below tests the hook before
    // calling it, so a hook that is not set just skips its step.
    return CorvaFramework::ClassStatic<ClientResourceHooks>();
}

Client::Client()
    : preLoadGuardSkill{-191922294, -855489713, -470520887,  641071180,
                        147050698,  1112839557, -1887518536, -60210087},
      m_FSM(std::make_unique<GlobalFSM>())
{
}

Client::~Client() = default;

CorvaFramework::HRESULT Client::OnInitialization()
{
    // The event is given this object's address, and the destructor does not take it back, so
    // Release must run before the client is destroyed.
    Platform::Engine::Application::lowMemory().Add(this, &Client::LowMemoryCallback);
    for (int slot = 0; slot < ManagerSlotCount; ++slot)
    {
        const std::string name =
            "CorvaGame." + CorvaFramework::EnumText<ManagerType>::Name(static_cast<ManagerType>(slot));
        std::unique_ptr<IManager> manager = ManagerFactory::Create(name);
        // A name the factory has no manager for leaves its slot empty. That is why the loops over
        // m_Managers and the callers of Manager must allow for null.
        if (!manager)
        {
            continue;
        }
        // When initialization runs again, the old manager is released before its replacement takes
        // the slot.
        if (m_Managers[slot])
        {
            m_Managers[slot]->Release();
        }
        m_Managers[slot] = std::move(manager);
        m_Managers[slot]->Initialization();
    }
    // Set only after the slots are filled; until then Update returns at once and no manager is
    // ticked.
    m_IsCreated = true;
    m_FSM->Initialization();
    return CorvaFramework::HRESULT::Succeed;
}

Platform::Routine Client::OnCreate()
{
    CDebug::Test("create game");
    // The tables are complete before the first manager starts, so a manager's Start may read them.
    // The starts are awaited in slot order, each one finishing before the next begins.
    co_await LoadBaseConfig();
    for (int slot = 0; slot < ManagerSlotCount; ++slot)
    {
        if (m_Managers[slot])
        {
            co_await m_Managers[slot]->Start();
        }
    }
    for (int slot = 0; slot < ManagerSlotCount; ++slot)
    {
        IManager* manager = m_Managers[slot].get();
        // A manager that is still not running is logged and given one frame; the loop does not
        // wait for it to get there. Two such managers therefore delay creation by two frames.
        if (manager != nullptr && !manager->IsRuning())
        {
            CDebug::Log("No IsRuning : " + CorvaFramework::FullTypeName(typeid(*manager)));
            co_await Platform::NextFrame{};
        }
    }
}

Platform::Routine Client::LoadBaseConfig()
{
    CDebug::Test("load gamesetting config");
    // The launcher has loaded the boot and native-library version tables itself; they leave the
    // registry's own list, so later reloads of the list skip them too.
    std::vector<CorvaFramework::IDataPool*>& pools = GameSettingDataPoolsInfo::GetDataPools();
    CorvaFramework::IDataPool* boot = &BootConfigDataPool::Instance();
    CorvaFramework::IDataPool* soVersion = &SoVersionDataPool::Instance();
    std::erase_if(pools, [&](CorvaFramework::IDataPool* pool) { return pool == boot || pool == soVersion; });
    // Shared with the completion callbacks, which come from the reader thread and may outlive a
    // routine that is stopped.
    auto counter = std::make_shared<std::atomic<int>>(0);
    // The loop and the total both use this copy, so a change to the registry's list during the
    // wait cannot alter how many callbacks are expected.
    const std::vector<CorvaFramework::IDataPool*> list = pools;
    for (CorvaFramework::IDataPool* pool : list)
    {
        CorvaFramework::LoadingServices::Current().LoadConfigAsyn(pool, [counter] { counter->fetch_add(1); });
    }
    const int total = static_cast<int>(list.size());
    // Each pool has to report exactly once: with 40 pools the routine resumes frame by frame until
    // the counter reads 40, and a callback that never came would keep it here. An empty list
    // passes without waiting a frame.
    while (counter->load() < total)
    {
        co_await Platform::NextFrame{};
    }
    CDebug::Test("load gamesetting config end. {0}", counter->load());
}

void Client::Start()
{
    LauncherProgress::Report(LauncherProgress::ClientStart);
    LauncherMaskBack::Instance().Close();
    auto& loading = CorvaFramework::LoadingModule::Instance();
    // Clearing before adding leaves one handler per event even when Start runs again; otherwise
    // each progress step would be sent twice. It also removes handlers that anyone else attached
    // earlier.
    loading.OnEnter.Clear();
    loading.OnEnter.Add(this, &Client::OnStartLoading);
    loading.OnUpdateProcess.Clear();
    loading.OnUpdateProcess.Add(this, &Client::OnUpdateLoading);
    loading.OnExit.Clear();
    loading.OnExit.Add(this, &Client::OnEndLoading);
    CorvaFramework::ProfilerModule::Instance().MarkUsing();
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        bus->Send(GM::StartUp);
    }
    // Entered last, so that a load begun by the first state already finds the loading handlers
    // attached.
    m_FSM->EnterCurrent(GlobalAction::None);
}

void Client::Update()
{
    if (!m_IsCreated)
    {
        return;
    }
    for (const auto& manager : m_Managers)
    {
        if (manager && manager->IsCreated())
        {
            manager->Update();
        }
    }
}

void Client::Release()
{
    Platform::Engine::Application::lowMemory().Remove(this, &Client::LowMemoryCallback);
    for (const auto& manager : m_Managers)
    {
        if (manager && manager->IsCreated())
        {
            manager->Release();
        }
    }
}

IManager* Client::Manager(ManagerType type) const
{
    // Null means either a type outside the slots or a slot whose manager was not created.
    const int slot = static_cast<int>(type);
    return slot >= 0 && slot < ManagerSlotCount ? m_Managers[slot].get() : nullptr;
}

void Client::SendLoadingVisible(bool visible)
{
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        bus->Send(NOTIFY::WndVisable, std::string(kLoadingWnd), visible);
    }
}

void Client::SendLoadingRefresh(int process, int total, const std::string& tip)
{
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        // The window receives one comma-separated text: 30 of 100 with the tip "tip" becomes
        // "2,30,100,tip". A tip must therefore not contain a comma itself.
        bus->Send(NOTIFY::ScriptRefresh, std::string(kLoadingWnd),
                  Platform::Runtime::Format("{0},{1},{2},{3}", 2, process, total, tip));
    }
}

void Client::OnStartLoading()
{
    auto& loading = CorvaFramework::LoadingModule::Instance();
    // During a running load the progress is not reset and the cleanup tasks are not queued a
    // second time.
    if (loading.IsRunning())
    {
        return;
    }
    m_LastProcess = 0;
    SendLoadingVisible(true);
    SendLoadingRefresh(0, 100, GetTipType(loading.CurrentMapName(), 0, 100));
    loading.AddTask<CorvaFramework::LoadingCleanupCachedBundleTask>();
    loading.AddTask<CorvaFramework::LoadingYieldTask>()->Set(
        CorvaFramework::LoadingServices::Current().UnloadUnusedAssets());
    loading.AddTask<CorvaFramework::LoadingGCTask>()->Set(1);
}

void Client::OnUpdateLoading(int process, int total, const std::string& mapName)
{
    // Steps of less than 3 are dropped to limit the messages, but the final one gets through. From
    // a last value of 0, a process of 2 is dropped, while 3 passes and is raised to 10 below. As
    // 10 is what gets stored, 11 and 12 are then dropped and 13 is the next to pass.
    if (process != total && process - m_LastProcess < 3)
    {
        return;
    }
    process = std::max(process, 10);
    m_LastProcess = process;
    // The window's text is refreshed only while the module is reading, whereas GM::Loading goes
    // out either way. Its first argument is true here and false from OnEndLoading, which is how
    // listeners tell progress from the end.
    if (CorvaFramework::LoadingModule::Instance().IsReading())
    {
        SendLoadingRefresh(process, total, GetTipType(mapName, process, total));
    }
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        bus->Send(GM::Loading, true, process, total, mapName);
    }
}

void Client::OnEndLoading(int process, int total, const std::string& mapName)
{
    m_LastProcess = 0;
    if (CorvaFramework::LoadingModule::Instance().IsReading())
    {
        SendLoadingRefresh(process, total, GetTipType(mapName, process, total));
    }
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        bus->Send(GM::Loading, false, process, total, mapName);
    }
    SendLoadingVisible(false);
}

std::string Client::GetTipType(const std::string& mapName, int process, int total)
{
    if (mapName != "InitLoad")
    {
        return "tip";
    }
    // Only "InitLoad" has staged tips: 20 of 100 gives 0.2 and "tip1", 50 gives "tip2" and 70
    // gives "tip3". Exactly 0.3 and 0.6 both fall to "tip2". A total of 0 is divided as 1 to avoid
    // a division by zero.
    const float share = static_cast<float>(process) / static_cast<float>(total == 0 ? 1 : total);
    if (share < 0.3f)
    {
        return "tip1";
    }
    if (share > 0.6f)
    {
        return "tip3";
    }
    return "tip2";
}

void Client::OnAddLoadingEnd()
{
    if (const auto& clearEnd = ClientResourceHooks::Current().ClearSceneEndCall)
    {
        clearEnd();
    }
    auto& loading = CorvaFramework::LoadingModule::Instance();
    const GameDataManager::RoleBrief& brief = GameDataManager::Instance().CurrentBriefInfo();
    // The preload happens once, until CleanResBySceneKeyName resets the flag. Without a role brief
    // the flag stays false, so the next load tries again.
    if (!m_FristEntered && brief != nullptr)
    {
        const int job = brief->job;
        const int roleId = brief->roleid;
        m_PreLoadRoleSkillRes.clear();
        if (const auto& effects = ClientResourceHooks::Current().GetRoleAllEffectIds)
        {
            effects(m_PreLoadRoleSkillRes, job, roleId, 0);
        }
        m_PreLoadRoleSkillRes.insert(m_PreLoadRoleSkillRes.end(), preLoadGuardSkill.begin(), preLoadGuardSkill.end());
        m_FristEntered = true;
        // The list is kept after queueing because ReleaseSkillRes later uses it to find the pools
        // to release.
        for (int32_t key : m_PreLoadRoleSkillRes)
        {
            loading.AddLoadingPreInstantiateGo(key);
        }
        if (const auto row = roleDataPool::Instance().GetOnce(static_cast<uint16_t>(roleId)))
        {
            const auto model = static_cast<int32_t>(row->Model);
            if (const auto config = AvatarModelConfigDataPool::Instance().Get(model))
            {
                // A model that is already pooled is not queued again; the clips below are filtered
                // in the same way.
                if (!CorvaFramework::ModelPool::Has(config->ResKey))
                {
                    loading.AddLoadingPreInstantiateGo(config->ResKey);
                }
            }
            if (const auto anims = RoleAnimConfigDataPool::Instance().Get(model))
            {
                for (const auto& anim : anims->AnimData)
                {
                    if (anim != nullptr && IsPreloadedMovement(anim->MovementType) &&
                        !CorvaFramework::AnimationClipPool::Has(anim->ResKey))
                    {
                        loading.AddLoadingPreInstantiateAnimationClip(anim->ResKey);
                    }
                }
            }
        }
    }
    // Begin runs on every path, with or without a preload, and comes after the queueing so that
    // the load includes those entries.
    loading.Begin();
}

void Client::OnExitMap(const std::string& from, const std::string& to)
{
    // Without both a map left and a map entered, nothing is released, not even through
    // CleanupNormalRes.
    if (from.empty() || to.empty())
    {
        return;
    }
    // The models the map left used and the next one does not; a model both place stays pooled. Taken the
    // other way round (the next map's models released), a map change would throw away the pools the next
    // map is about to use and never free those of the map left, so the pools of every map visited would
    // pile up until the player leaves the game server.
    m_FreeNpcRecords.clear();
    ForEachNpcModelOn(from, [this](int model) { m_FreeNpcRecords.push_back(model); });
    ForEachNpcModelOn(to,
                      [this](int model)
                      {
                          auto found = std::find(m_FreeNpcRecords.begin(), m_FreeNpcRecords.end(), model);
                          if (found != m_FreeNpcRecords.end())
                          {
                              m_FreeNpcRecords.erase(found);
                          }
                      });
    const RoleResourceLists lists = RoleLists();
    for (int model : m_FreeNpcRecords)
    {
        if (const auto config = AvatarModelConfigDataPool::Instance().Get(model))
        {
            // SelfModelRes holds resource keys while the records hold model ids, hence the lookup
            // first. An NPC can share its key with the player's own model, whose pool must survive
            // the map change.
            if (!Contains(lists.SelfModelRes, config->ResKey))
            {
                CorvaFramework::ModelPool::ReleasePool(config->ResKey);
            }
        }
    }
    m_FreeNpcRecords.clear();
    CleanupNormalRes(false);
}

void Client::CleanupNpcResPool(const std::string& keyName)
{
    if (keyName.empty())
    {
        return;
    }
    const RoleResourceLists lists = RoleLists();
    ForEachNpcModelOn(keyName,
                      [&](int model)
                      {
                          if (const auto config = AvatarModelConfigDataPool::Instance().Get(model))
                          {
                              if (!Contains(lists.SelfModelRes, config->ResKey))
                              {
                                  CorvaFramework::ModelPool::ReleasePool(config->ResKey);
                              }
                          }
                      });
}

void Client::CleanupNormalRes(bool bCleanSelf)
{
    // There are two levels of cleanup. With false, the models of NonMajorModelRes and the enemy
    // effects go, except keys the player's own list also holds. With true, the own and teammate
    // models and clips follow. The own list has to stay filled until the first part is done,
    // because that part checks against it.
    const RoleResourceLists lists = RoleLists();
    if (lists.NonMajorModelRes != nullptr)
    {
        for (int key : *lists.NonMajorModelRes)
        {
            if (!Contains(lists.SelfModelRes, key))
            {
                CorvaFramework::ModelPool::ReleasePool(key);
            }
        }
        lists.NonMajorModelRes->clear();
    }
    if (const auto& enemyHook = ClientResourceHooks::Current().EnemyEffectRes)
    {
        if (std::vector<int>* enemy = enemyHook())
        {
            for (int key : *enemy)
            {
                if (!Contains(lists.SelfModelRes, key))
                {
                    CorvaFramework::ModelPool::ReleasePool(key);
                }
            }
            enemy->clear();
        }
    }
    if (!bCleanSelf)
    {
        return;
    }
    // The pools are released before the lists are cleared, since the lists are what names the
    // pools; cleared first, they would leave these calls nothing to release.
    ReleaseClipPools(lists.SelfAnimationRes);
    ReleaseModelPools(lists.SelfModelRes);
    ReleaseClipPools(lists.TeammateAnimationRes);
    ReleaseModelPools(lists.TeammateModelRes);
    ClearList(lists.TeammateModelRes);
    ClearList(lists.TeammateAnimationRes);
    ClearList(lists.SelfModelRes);
    ClearList(lists.SelfAnimationRes);
}

void Client::ReleaseSkillRes()
{
    for (int32_t key : m_PreLoadRoleSkillRes)
    {
        CorvaFramework::ModelPool::ReleasePool(key);
    }
    // Emptied so that a second call, for example ClearPreRes after OnExitGS, does not release the
    // same keys again.
    m_PreLoadRoleSkillRes.clear();
}

void Client::OnExitGS()
{
    ReleaseSkillRes();
    // Runs before CleanupNormalRes(true), which empties the own model list: this step still needs
    // that list to skip the player's models, which the next step then releases.
    CleanupNpcResPool(SceneKeyName());
    CleanupNormalRes(true);
    TimedBundleCleanup();
    // The runtime's generation-0 collection has no counterpart: memory is freed as it is let go.
}

void Client::CleanResBySceneKeyName(const std::string& keyName)
{
    // Makes OnAddLoadingEnd preload the role's effects, model and clips again on the next load
    // that has a role brief.
    m_FristEntered = false;
    CleanupNpcResPool(keyName);
}

void Client::ClearPreRes()
{
    if (!m_IsClearResAndBundleOnExit)
    {
        return;
    }
    ReleaseSkillRes();
    CleanupNormalRes(true);
}

void Client::ClearResInMemory()
{
    if (!m_IsClearResAndBundleOnExit)
    {
        return;
    }
    if (CorvaFramework::CoroutineUtility* routines = CorvaFramework::CoroutineUtility::Instance())
    {
        // The work is spread over several frames, so the resources are still there when this call
        // returns.
        routines->StartRoutine(AsynClearRes());
    }
}

Platform::Routine Client::AsynClearRes()
{
    co_await Platform::NextFrame{};
    CDebug::Log("退回选服，尝试全部清除");
    // This tests m_IsClearResAndBundleOnExit again, one frame after ClearResInMemory did. If the
    // flag was turned off in between, the release by lists is skipped, but the pools are still
    // cleared below.
    ClearPreRes();
    CorvaFramework::ModelObject::Clear();
    CorvaFramework::AnimationClipPool::Clear();
    // Clearing whole pools also catches entries that none of the lists name. The bundles follow
    // two frames later, so their cleanup does not run while the pools still hold models and clips.
    CorvaFramework::ModelPool::Clear();
    co_await Platform::NextFrame{};
    CDebug::Log("等待一帧");
    co_await Platform::NextFrame{};
    CDebug::Log("清除缓存");
    if (CorvaFramework::BundleModule* bundles = CorvaFramework::Modules::Bundle())
    {
        bundles->CleanupCachedBundle();
    }
}

void Client::LowMemoryCallback()
{
    if (CorvaFramework::CoroutineUtility* routines = CorvaFramework::CoroutineUtility::Instance())
    {
        // The handler only starts a routine, because the asset unload has to be awaited. Unlike
        // the exit cleanup, it does not depend on m_IsClearResAndBundleOnExit.
        routines->StartRoutine(LowMemoryRoutine());
    }
}

Platform::Routine Client::LowMemoryRoutine()
{
    CDebug::Log("OnLowMemoryCallback");
    if (CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script())
    {
        // The script collection comes first, so that objects held only by dead script values can
        // be let go before the unload looks for unused assets.
        lua->GC();
    }
    TimedBundleCleanup();
    co_await Platform::Engine::Application::UnloadUnusedAssets();
    Platform::Engine::GC::Collect();
}

} // namespace CorvaGame
