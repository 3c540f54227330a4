/*
 * Queues tables and scripts in the shared loading module and picks the login road when that load
 * ends. OnEnter fills the queue, subscribes to the module's OnExit and begins; the callback goes
 * through OnLoadDone to Next, which unsubscribes and reads the channel platform. A platform other
 * than 0 goes to the channel login, while 0 tries to connect to the chosen server and then moves
 * to the account or quick login. The area remembered from the last entry decides whether filled
 * tables are loaded again.
 */
#include "game/app/LoadConfigState.h"

#include "framework/config/ConfigFileManager.h"
#include "framework/config/DBDataPoolsInfo.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/FSMSystem.h"
#include "framework/kernel/Framework.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/loading/LoadingLuaFileWithoutConfigTask.h"
#include "framework/loading/LoadingModule.h"
#include "framework/loading/LoadingNotPreloadScriptsTask.h"
#include "framework/log/CDebug.h"
#include "framework/lua/LuaFileManager.h"
#include "framework/lua/LuaModule.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetModule.h"
#include "framework/net/NetworkUtility.h"
#include "game/app/FeatureSupport.h"
#include "game/app/GameDataManager.h"
#include "game/app/GameStateHooks.h"
#include "game/app/LauncherMaskBack.h"
#include "game/app/Managers.h"
#include "game/app/UserArchiveHooks.h"
#include "tables/launcher.h"
#include "tables/settings_framework.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

LoadConfigState::~LoadConfigState()
{
    StopListening();
}

void LoadConfigState::StopListening()
{
    // At exit the loading module may be gone already, or never have been made.
    if (CorvaFramework::LoadingModule::Exists())
    {
        CorvaFramework::LoadingModule::Instance().OnExit.Remove(this, &LoadConfigState::OnLoadDone);
    }
}

void LoadConfigState::OnInitialization()
{
    // Next and SwitchPanel request SdkLogin, Login and QuickLogin, so those three keys must stay
    // in this row.
    for (GameState key : {GameState::QuickLogin, GameState::SelectLoginType, GameState::LoadConfig,
                          GameState::SdkLogin, GameState::Login})
    {
        AddTransition(key, ActionOf(key));
    }
}

void LoadConfigState::OnEnter(GlobalAction /*lastStateID*/)
{
    CDebug::Log("LoadConfigState");
    // Called whether or not the mask is open; closing an unopened one does no harm.
    LauncherMaskBack::Instance().Close();
    auto& update = CorvaFramework::AppServices::UpdateManager();
    // After an update the check is turned off and every non-null pool is queued. The flag has to
    // be read here before the next line clears it.
    AddConfigPool(&DBDataPoolsInfo::GetDataPools(), !update.HasDBUpdate());
    update.ClearDBUpdate();
    LoadNotPreloadScript();
    // Stored only after AddConfigPool has compared the new area with the old one; stored earlier,
    // a change of area would never be noticed.
    m_LastAreaID = BootConfigDataPool::Instance().GetAreaID();
    auto& loading = CorvaFramework::LoadingModule::Instance();
    loading.SetMapKey(InitLoadMapKey);
    // Subscribed before Begin, so that even a load that ends at once is heard.
    loading.OnExit.Add(this, &LoadConfigState::OnLoadDone);
    loading.Ready();
    loading.Begin();
}

void LoadConfigState::AddConfigPool(const std::vector<CorvaFramework::IDataPool*>* pools, bool checkHas)
{
    if (pools == nullptr)
    {
        return;
    }
    const int64_t area = BootConfigDataPool::Instance().GetAreaID();
    for (CorvaFramework::IDataPool* pool : *pools)
    {
        // With the check on, a filled pool is skipped while the area is the same. If the last area
        // was 5 and it is 5 again, only empty pools are queued; if it is now 7, all of them are.
        if (pool != nullptr && (!checkHas || pool->Count() == 0 || area != m_LastAreaID))
        {
            CorvaFramework::LoadingModule::Instance().AddLoadingConfig(pool);
        }
    }
}

void LoadConfigState::LoadNotPreloadScript()
{
    if (CorvaFramework::ConfigFileManager* configs = CorvaFramework::ConfigFileManager::Instance())
    {
        // These two tables are loaded directly instead of being queued, so they are handled before
        // the script list is generated below.
        configs->Load(::LuaFileDataPool::Instance());
        configs->Load(::LuaFileCorrespondenceDataPool::Instance());
    }
    auto& loading = CorvaFramework::LoadingModule::Instance();
    if (CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script())
    {
        lua->GenLuaLoadList();
        const int32_t count = lua->NotPreloadUrlsCount();
        if (count > 0)
        {
            CorvaFramework::LuaFileManager::Instance().ClearNotPreloadFile(lua->NotPreloadUrls());
            // The division rounds down and the loop includes its result: 25 scripts give the
            // indexes 0, 1 and 2, and 7 scripts still give index 0.
            for (int32_t index = 0; index <= count / 10; ++index)
            {
                loading.AddTask<CorvaFramework::LoadingNotPreloadScriptsTask>()->Set(index);
            }
        }
    }
    // Queued even without a script module or when no script was listed above.
    loading.AddTask<CorvaFramework::LoadingLuaFileWithoutConfigTask>();
}

void LoadConfigState::OnLoadDone(int /*process*/, int /*totalProcess*/, const std::string& /*currentMapName*/)
{
    Next();
}

void LoadConfigState::Next()
{
    // First of all, because the loading module is shared: a later load by someone else must not
    // send the game through this login choice again.
    StopListening();
    CDebug::Log("LoadConfig完成，开始连接服务器........");
    if (CorvaFramework::ConfigFileManager* configs = CorvaFramework::ConfigFileManager::Instance())
    {
        configs->ClearCache();
    }
    // Runs before the platform is read, so whatever the hook settles is in effect for the choice
    // below.
    if (const auto& confirm = GameStateHooks::Current().ConfirmSDKPlatform)
    {
        confirm();
    }
    const int channelPlatform = CorvaFramework::AppServices::ChannelSDK().ChannelPlatform();
    if (channelPlatform != 0)
    {
        const auto& platformName = GameStateHooks::Current().GetPlatformName;
        // A line of the client's own: the run and its road test read which login the build takes.
        CDebug::Log("channel platform {0}: {1} login", channelPlatform,
                    platformName ? platformName() : std::string("channel"));
        if (FSM() != nullptr)
        {
            FSM()->Transition(GameState::SdkLogin);
        }
        // The channel road ends here: no server connection is made and no account login is chosen.
        return;
    }
    CDebug::Log("channel platform {0}: official login", channelPlatform);
    OnConnectServer();
    SwitchPanel();
}

// Finds the server by group and then by name within the group; the first match is taken and null
// entries are passed over. An unknown group or name makes no connection, and Next still goes on to
// SwitchPanel.
void LoadConfigState::OnConnectServer()
{
    const GameDataManager& data = GameDataManager::Instance();
    const auto list = ServerListDataPool::Instance().Get(data.GroupID);
    if (!list)
    {
        return;
    }
    const ServerData* chosen = nullptr;
    for (const auto& server : list->ServerInfo)
    {
        if (server && server->ServerName == data.ServerName)
        {
            chosen = server.get();
            break;
        }
    }
    if (chosen == nullptr)
    {
        return;
    }
    CDebug::Test("{0}-----{1}-----{2}", chosen->ServerIP, chosen->ServerPort, chosen->AreaID);
    // Offline, the player gets a message box in place of a connection attempt; the login panel
    // still follows.
    if (!CorvaFramework::NetworkUtility::IsNetworkOnline())
    {
        ShowNoNetworkBox();
        return;
    }
    if (CorvaFramework::NetModule* net = CorvaFramework::Modules::Net())
    {
        net->Connect(chosen->ServerIP, chosen->ServerPort);
    }
}

void LoadConfigState::ShowNoNetworkBox()
{
    constexpr const char* kText = "无可用网络，请联网后再试。";
    // The message-box manager makes a notified box with the basic style, the buttons "确定" and "取消", the
    // title "提示", 130 by 46, colour "178,92,30,255" and no count-down.
    constexpr int32_t kDonotNeedSure = 0; // MessageBoxType.DonotNeedSure
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        bus->Send(NOTIFY::MessageBox, kDonotNeedSure, std::string("网络"), std::string(kText));
    }
}

void LoadConfigState::SwitchPanel()
{
    std::string account;
    std::string password;
    if (const auto& stored = UserArchiveHooks::Current().StoredLogin)
    {
        std::tie(account, password) = stored();
    }
    if (FSM() == nullptr)
    {
        return;
    }
    // Quick login needs both parts. A stored account with an empty password goes to Login, and so
    // does a missing hook, which leaves both empty.
    FSM()->Transition(account.empty() || password.empty() ? GameState::Login : GameState::QuickLogin);
}

} // namespace CorvaGame
