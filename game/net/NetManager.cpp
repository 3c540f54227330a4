/*
 * Sets up and tears down the game's side of the server connection and watches it while it runs.
 * Initialisation registers protocol handlers, hooks and bus messages; OnStart then begins a
 * per-frame loop for keep-alives and login deadlines, and a tick callback for the health checks.
 * The two meet in the keep-alive times: the loop stamps what was sent, and the tick measures how
 * long ago the last return arrived. OnRelease must undo what refers to this object, since the bus,
 * the net module and the routines would otherwise call into it later.
 */
#include "game/net/NetManager.h"

#include <memory>
#include <utility>

#include "framework/base/ClassStatic.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/MessageIds.h"
#include "framework/net/InterfaceWatch.h"
#include "framework/net/NetHooks.h"
#include "framework/net/NetModule.h"
#include "framework/net/NetStatus.h"
#include "framework/net/NetworkUtility.h"
#include "framework/net/ProtocolRouter.h"
#include "game/app/Client.h"
#include "game/app/FeatureSupport.h"
#include "game/app/GameDataManager.h"
#include "game/app/GlobalImpl.h"
#include "game/app/InGameState.h"
#include "game/app/Managers.h"
#include "game/net/ClientCSImpl.h"
#include "game/net/ClientGSImpl.h"
#include "game/net/NetManagerSupport.h"
#include "platform/runtime/Format.h"
#include "protocol/dispatch/ClientDB.h"
#include "protocol/dispatch/ClientGS.h"
#include "protocol/messages/KeepAliveReturn.h"
#include "protocol/messages/gs_keepalive.h"

namespace CorvaGame
{

using namespace NetManagerSupport;

namespace
{

// The module handlers the router holds; their classes with logic replace the generated dispatchers
// as they land. Made once, like the global module's handler.
struct Handlers
{
    // The router is given raw pointers to these objects, so a slot must not be emptied or replaced
    // while its handler is registered.
    std::unique_ptr<ClientDB> clientDB;
    std::unique_ptr<ClientCSImpl> clientCS;
    std::unique_ptr<ClientGSImpl> clientGS;
};

Handlers& RegisteredHandlers()
{
    return CorvaFramework::ClassStatic<Handlers>();
}

// Shared with the receive thread's frame check, which keeps its own reference.
struct Arrival
{
    std::shared_ptr<NetworkProtocol::KeepAliveReturn> keepAlive;
};

// Creates the shared arrival object on first use. The installed frame check and the main thread's
// readers both come through here, so they work on the same one.
std::shared_ptr<NetworkProtocol::KeepAliveReturn>& ArrivalSlot()
{
    auto& arrival = CorvaFramework::ClassStatic<Arrival>().keepAlive;
    if (!arrival)
    {
        arrival =
            std::make_shared<NetworkProtocol::KeepAliveReturn>([] { return NetworkUtility::GetTickCount(); });
    }
    return arrival;
}

// Sets the buffer count on every call but creates and registers the handler only while its slot is
// empty, so initialising again does not add a second listener to the router.
template <class T, class Pools = T> void AddHandler(std::unique_ptr<T>& slot, int32_t bufferPoolCount)
{
    Pools::PackagePools().SetBufferPoolCount(bufferPoolCount);
    if (!slot)
    {
        slot = std::make_unique<T>();
        CorvaFramework::ProtocolRouter::Instance().AddListener(slot.get());
    }
}
} // namespace

NetManagerHooks& NetManagerHooks::Current()
{
    return CorvaFramework::ClassStatic<NetManagerHooks>();
}

NetManager::NetManager() : m_Alive(std::make_shared<bool>(true)) {}

// The tick callback captures this object, so it is removed here as well, in case OnRelease has not
// run.
NetManager::~NetManager()
{
    *m_Alive = false;
    if (NetModule* net = Modules::Net())
    {
        net->RemoveTickNotify(this);
    }
}

void NetManager::InstallRecvFrameCheck()
{
    // The lambda holds the shared pointer by value, so the receive thread needs no lookup of
    // class-wide state and the object lives as long as the check does.
    std::shared_ptr<NetworkProtocol::KeepAliveReturn> keepAlive = ArrivalSlot();
    CorvaFramework::NetHooks::Current().RecvFrameCheck = [keepAlive](uint16_t moudleid, uint16_t protocolid)
    { return keepAlive->OnFrame(moudleid, protocolid); };
}

NetworkProtocol::KeepAliveReturn& NetManager::KeepAliveArrival()
{
    return *ArrivalSlot();
}

int64_t NetManager::LastReciveKeepAliveTick() const
{
    return KeepAliveArrival().LastArrival();
}

bool NetManager::OnInitialization()
{
    m_ReconnectBackoff = ReconnectBackoff::FromSettings();
    Handlers& handlers = RegisteredHandlers();
    // Each module's package pool gets its buffer pool before its handler is registered.
    ClientDB::PackagePools().SetBufferPoolCount(40);
    // A handler supplied by the hook has to take the slot before the AddHandler call below, which
    // fills an empty slot with the plain ClientDB.
    if (!handlers.clientDB && NetManagerHooks::Current().MakeClientDB)
    {
        handlers.clientDB = NetManagerHooks::Current().MakeClientDB();
        if (handlers.clientDB)
        {
            CorvaFramework::ProtocolRouter::Instance().AddListener(handlers.clientDB.get());
        }
    }
    // With the slot already filled this only sets the buffer count again. If there is no hook, or
    // it returned null, the plain ClientDB is created and registered here.
    AddHandler(handlers.clientDB, 40);
    AddHandler(handlers.clientCS, 80);
    AddHandler(handlers.clientGS, 60);
    GlobalImpl::Register();
    InstallRecvFrameCheck();
    InstallSelectServerHook();
    InGameStateHooks& inGame = InGameStateHooks::Current();
    // The hooks look the manager up when they are called instead of capturing it, so a call made
    // when there is no manager does nothing.
    inGame.OnKeepAliveRet = []
    {
        if (NetManager* manager = Managers::Net())
        {
            manager->OnKeepAliveRet();
        }
    };
    inGame.SendExitGame = []
    {
        if (NetManager* manager = Managers::Net())
        {
            manager->SendExitGame();
        }
    };

    // Each registration binds this object, so a message added here needs its matching UnRegister
    // in OnRelease.
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        using CorvaFramework::FM;
        using CorvaFramework::OnMessage;
        bus->Register(FM::Disconnected, OnMessage(this, &NetManager::OnDisconnectedMessage));
        bus->Register(FM::NoNet, OnMessage(this, &NetManager::OnNoNetMessage));
        bus->Register(GM::EnterGameSucessed, OnMessage(this, &NetManager::OnEnterGameMessage));
        bus->Register(NOTIFY::BackToLogin, OnMessage(this, &NetManager::OnBackToLoginMessage));
        bus->Register(NOTIFY::BackToSelectRole, OnMessage(this, &NetManager::OnBackToSelectRoleMessage));
        bus->Register(NOTIFY::KickBackToLogin, OnMessage(this, &NetManager::OnKickBackToLoginMessage));
        bus->Register(NOTIFY::ForceExitServerList,
                      OnMessage(this, &NetManager::OnForceExitServerListMessage));
    }
    EnableMono();
    return true;
}

Platform::Routine NetManager::OnStart()
{
    // OnRelease leaves this flag set, so it has to be cleared before the loop starts; otherwise a
    // restarted loop would end at its first test.
    m_ExitHeartbeat = false;
    m_KeepAliveRoutine.Start(Behaviour(), [this] { return KeepAliveLoop(); });
    if (NetModule* net = Modules::Net())
    {
        if (!m_InterfaceWatch)
        {
            m_InterfaceWatch = std::make_unique<CorvaFramework::InterfaceWatch>();
        }
        // The time a connection must last in the world is the back-off's upper bound, so one that
        // drops sooner still counts as a failure. The settings behind it were read in
        // OnInitialization.
        m_LoginAnswerWatch.Attach(
            *net, [this] { OnConnectionProven(); }, m_ReconnectBackoff.MaxMs());
        // Removing first keeps a second start from leaving two tick callbacks for the same object.
        net->RemoveTickNotify(this);
        net->AddTickNotify(this, [this] { OnTick(); });
    }
    co_await Platform::NextFrame{};
}

void NetManager::OnRelease()
{
    // The tick goes first, so no health check runs on the parts that are taken down below.
    if (NetModule* net = Modules::Net())
    {
        net->RemoveTickNotify(this);
    }
    m_LoginAnswerWatch.Detach();
    m_InterfaceWatch.reset();
    m_ExitHeartbeat = true;
    m_ReconnectTotalDuration = 0;
    m_KeepAliveRoutine.Stop();
    m_PromptRoutine.Stop();
    m_BackoffRoutine.Stop();
    m_OnNetworkCoroutine.Stop();
    m_OnNetworkCoroutineStep = 0;
    // The handlers point at this object; they must not outlive it.
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        using CorvaFramework::FM;
        using CorvaFramework::OnMessage;
        bus->UnRegister(FM::Disconnected, OnMessage(this, &NetManager::OnDisconnectedMessage));
        bus->UnRegister(FM::NoNet, OnMessage(this, &NetManager::OnNoNetMessage));
        bus->UnRegister(GM::EnterGameSucessed, OnMessage(this, &NetManager::OnEnterGameMessage));
        bus->UnRegister(NOTIFY::BackToLogin, OnMessage(this, &NetManager::OnBackToLoginMessage));
        bus->UnRegister(NOTIFY::BackToSelectRole, OnMessage(this, &NetManager::OnBackToSelectRoleMessage));
        bus->UnRegister(NOTIFY::KickBackToLogin, OnMessage(this, &NetManager::OnKickBackToLoginMessage));
        bus->UnRegister(NOTIFY::ForceExitServerList,
                        OnMessage(this, &NetManager::OnForceExitServerListMessage));
    }
}

Platform::Routine NetManager::KeepAliveLoop()
{
    while (!m_ExitHeartbeat)
    {
        // The clock counts whole seconds, so this allows one send per second: after a send at 100,
        // the frames of second 100 see a difference of 0 and the first frame of 101 sends again.
        // While SendKeepAlive declines, the stamp stays old, so the first frame on which sending
        // is allowed sends at once.
        if (Now() - m_LastSendKeepAliveTick > 0)
        {
            SendKeepAlive();
        }
        // Checked on every frame whether or not a keep-alive was due, because the answers it waits
        // for belong to the time before the game is entered.
        m_LoginAnswerWatch.Check();
        co_await Platform::NextFrame{};
    }
}

void NetManager::OnKeepAliveRet()
{
    KeepAliveArrival().Note();
}

// Shares the one-second limit and the stamp with the loop, so a manual call cannot double the
// loop's keep-alive.
void NetManager::SendKeepAliveManual()
{
    if (Now() - m_LastSendKeepAliveTick > 0)
    {
        SendKeepAlive();
    }
}

void NetManager::SendKeepAlive()
{
    // The logic flag lets keep-alives start once the game server has been entered logically, even
    // if the in-game state is not reached yet.
    if (!IsInGame() && !GameDataManager::Instance().IsLogicEnterGS)
    {
        return;
    }
    if (!m_TestSend)
    {
        return;
    }
    if (NetModule* net = Modules::Net())
    {
        auto message = NetworkProtocol::ClientKeepAlive::Create();
        net->SendKeepAlive(message);
    }
    // Stamped even when there is no net module, so the next attempt comes a second later and not
    // on the next frame.
    m_LastSendKeepAliveTick = Now();
}

void NetManager::OnTick()
{
    NetModule* net = Modules::Net();
    if (net == nullptr)
    {
        return;
    }
    const auto& isSceneRunning = NetManagerHooks::Current().IsSceneRunning;
    // Without a hook the in-game state stands in for a running scene.
    const bool sceneRunning = isSceneRunning ? isSceneRunning() : IsInGame();
    if (sceneRunning)
    {
        if (!net->IsConnected())
        {
            // A missing connection is only logged here; the checks below judge a connection that
            // still counts as connected.
            CDebug::Log("与服务器连接断开了！！！TcpClientConnectedState : {0} , NetState:{1}",
                        net->TcpClientConnectedState(), CorvaFramework::ToString(net->CurrentNetStatus()));
        }
        else if (!(Client::Exists() && Client::Instance().IsNetDebug()))
        {
            const int64_t lastReturn = LastReciveKeepAliveTick();
            // Zero means that no return has been noted yet. Without this test the whole tick count
            // would be taken for silence and raise the prompt at once.
            if (lastReturn > 0)
            {
                const int64_t silence = Now() - lastReturn;
                // The lower limit of 150 s decides. With the last return at 1000, tick 1150 is
                // still within it and 1151 raises the prompt.
                if (silence > RELOGIN_DELAYTICK || silence > KEEPALIVE_DELAYTICK)
                {
                    OnShowDisConnectMsg(
                        false, Platform::Runtime::Format("no keep-alive return for {0} s (limit {1} s)",
                                                         silence, KEEPALIVE_DELAYTICK));
                }
                else if (net->WriteIOExceptionTimes() >= static_cast<int32_t>(IOEXCEPTION_TIMES))
                {
                    CDebug::Log("网络IO异常，尝试重连！");
                    // The count is cleared before the prompt, so the failures that raised it do
                    // not raise it again on the next tick.
                    net->SetWriteIOExceptionTimes(0);
                    OnShowDisConnectMsg(false, "writes failed");
                }
                else if (silence > NET_LINK_ECP_TIME && !net->IsConnectNormal())
                {
                    // Reached only when the last return is at least two whole seconds old, so a
                    // server that has just answered outweighs a bad connection state.
                    CDebug::Log("检测到网络IO异常，尝试重连！");
                    net->SetWriteIOExceptionTimes(0);
                    OnShowDisConnectMsg(false, "the connection was closed by the peer");
                }
            }
        }
    }
    // Despite its name this is a point in time on the tick count, with 0 for not set. A value of
    // 1060 expires at 1061. It is zeroed before the box is raised, so the expiry is handled once.
    if (m_ReconnectTotalDuration > 0 && Now() > m_ReconnectTotalDuration)
    {
        CDebug::Log("重连游戏超时，回到选服界面！");
        m_ReconnectTotalDuration = 0;
        RaiseNetworkMessageBox("网络连接已断开，请重新进入");
        ExitToSelectServer();
    }
    if (!IsNetworkOnline())
    {
        // Only the first offline tick gets in, so the reconnect is not restarted on every tick
        // while the network stays away.
        if (!m_IsNoNetworkShowWnd)
        {
            m_IsNoNetworkShowWnd = true;
            CDebug::Log("检测到网络已经断开了...");
            StopNetworkReconnect();
            StartNetworkReconnect();
        }
    }
    else if (m_IsNoNetworkShowWnd)
    {
        // The flag is not cleared in this method, so the call repeats on each online tick for as
        // long as it stays set.
        OnAutoReEnterGame(true);
    }
}

// The interfaces are read off the main thread (the tick asks every 0.8 s) and the last reading
// decides, for every check of this manager alike, so that no two checks disagree.
bool NetManager::IsNetworkOnline()
{
    // Before the start and after the release there is no watch, and the state is then read
    // directly on the calling thread.
    return m_InterfaceWatch ? m_InterfaceWatch->IsNetworkOnline() : NetworkUtility::IsNetworkOnline();
}

} // namespace CorvaGame
