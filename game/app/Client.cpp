#include "game/app/Client.h"

#include <algorithm>
#include <atomic>
#include <typeinfo>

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
#include "framework/message/GameMessageIds.h"
#include "game/app/LauncherMaskBack.h"
#include "game/app/LauncherProgress.h"
#include "game/app/ManagerFactory.h"
#include "platform/runtime/Format.h"
#include "tables/launcher.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

namespace
{
constexpr const char* kLoadingWnd = "Loading";

CorvaFramework::MessageModule* Bus()
{
    return CorvaFramework::Modules::Message();
}
} // namespace

Client::Client()
    : preLoadGuardSkill{-191922294, -855489713, -470520887,  641071180,
                        147050698,  1112839557, -1887518536, -60210087},
      m_FSM(std::make_unique<GlobalFSM>())
{
}

Client::~Client() = default;

CorvaFramework::HRESULT Client::OnInitialization()
{
    // The platform has no low-memory warning to register with.
    for (int slot = 0; slot < ManagerSlotCount; ++slot)
    {
        const std::string name =
            "CorvaGame." + CorvaFramework::EnumText<ManagerType>::Name(static_cast<ManagerType>(slot));
        std::unique_ptr<IManager> manager = ManagerFactory::Create(name);
        if (!manager)
        {
            continue;
        }
        if (m_Managers[slot])
        {
            m_Managers[slot]->Release();
        }
        m_Managers[slot] = std::move(manager);
        m_Managers[slot]->Initialization();
    }
    m_IsCreated = true;
    m_FSM->Initialization();
    return CorvaFramework::HRESULT::Succeed;
}

Platform::Routine Client::OnCreate()
{
    CDebug::Test("create game");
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
    const std::vector<CorvaFramework::IDataPool*> list = pools;
    for (CorvaFramework::IDataPool* pool : list)
    {
        CorvaFramework::LoadingServices::Current().LoadConfigAsyn(pool, [counter] { counter->fetch_add(1); });
    }
    const int total = static_cast<int>(list.size());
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
        bus->Send(NOTIFY::ScriptRefresh, std::string(kLoadingWnd),
                  Platform::Runtime::Format("{0},{1},{2},{3}", 2, process, total, tip));
    }
}

void Client::OnStartLoading()
{
    auto& loading = CorvaFramework::LoadingModule::Instance();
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
    if (process != total && process - m_LastProcess < 3)
    {
        return;
    }
    process = std::max(process, 10);
    m_LastProcess = process;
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

} // namespace CorvaGame
