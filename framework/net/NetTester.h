#pragma once
// Probes one candidate address of a game server: connects with a deadline (with net.tls on, makes the
// connection TLS, as the net module's does), writes the hand packet and reads the server's 16-byte
// answer (acceptance, load, delay). The connect and the read run on the tester's own thread, named
// "address:port"; the deadline is watched by a frame routine on the main thread and covers the
// connect, the handshake and the answer together.
//
// The state word is atomic: the thread stores the answer and the cost before the state that marks
// the tester finished (release), and readers look at them only after seeing that state (acquire).
// The first end wins and stays: a late answer never turns a timed-out tester into a success.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "framework/net/NetHooks.h"
#include "framework/net/NetModuleSupport.h"
#include "framework/net/NetStatus.h"
#include "framework/net/NetStream.h"
#include "framework/net/SCliHandPkg.h"

namespace Platform::Net
{
class TcpSocket;
}

namespace CorvaFramework
{

class NetTester
{
public:
    enum class eNetStage : int32_t
    {
        eInit = 0,
        eEstablish = 1,
    };

    NetTester();
    // Ends the probe as failed and waits for its thread (at most until its connect gives up).
    ~NetTester();
    NetTester(const NetTester&) = delete;
    NetTester& operator=(const NetTester&) = delete;

    // waitTime in ms replaces the connect wait unless it is -1. A port text that does not read as a
    // number makes no connect, and the tester never finishes (its adapter's deadline covers it).
    void Start(const std::string& ip, const std::string& port, uint32_t areaId, int32_t waitTime);
    // Ends the tester as failed.
    void Stop();
    void OnInit();
    // Ends the tester: accepted or failed; closes the connection.
    void OnHandPkgRet(bool accepted);

    bool ConnectSuccess() const { return CurrentNetStatus() == NetStatus::NETSTATE_TEST_SUCESS; }
    bool ConnectFinish() const;
    bool IsHandTimeOut() const { return m_IsHandTimeOut.load() == 2; }
    // Connect cost plus the server's delay when accepted, else -1.
    int64_t DelayTime() const;
    // The server's load when accepted, else -1.
    int32_t OverLoadNum() const;
    const std::string& CurrentIP() const { return m_CurrentIP; }
    int32_t CurrentPort() const { return m_CurrentPort; }
    NetStatus CurrentNetStatus() const { return m_CurrentNetStatus.load(std::memory_order_acquire); }
    bool IsConnected() const;
    // The tester's thread has ended (or never ran), so dropping the tester does not wait.
    bool IsThreadDone() const { return m_ThreadDone.load(); }

private:
    void Run(std::string ip, uint16_t port, NetConnector connector, NetTlsSettings tls);
    // Reads the answer on the tester's thread until one of length 16 arrives or the connection ends.
    void ReadAnswer(NetStream& socket);
    void OnConnectFail(bool timedOut);
    // The one step that ends the tester; false when it had already ended.
    bool Finish(NetStatus status);
    void Disconnect();
    Platform::Routine OnTimeOut();

    std::string m_CurrentIP;
    int32_t m_CurrentPort = 0;
    mutable std::mutex m_SocketLock; // the socket while the thread uses it, so that any end can shut it down
    std::shared_ptr<Platform::Net::TcpSocket> m_TcpClient;
    std::thread m_RecvThread;
    std::atomic<bool> m_ThreadDone{true};
    std::atomic<NetStatus> m_CurrentNetStatus{NetStatus::NETSTATE_INI};
    int64_t m_ConnectTimeout = 0; // main thread
    int64_t m_StartConnectTime = 0;
    std::atomic<int64_t> m_ConnectCostTime{0};
    std::atomic<eNetStage> m_NetStage{eNetStage::eInit};
    uint32_t m_CurrentAreaID = 0;
    SCliHandPkgRet m_SCliHandPkgRet; // written before the state marks success
    std::atomic<bool> m_FinishFlag{false};
    int32_t CONNECT_WAIT_TIME = 3000;
    std::atomic<int32_t> m_IsHandTimeOut{0}; // 0 not connected, 1 waiting for the answer, 2 timed out
    NetRoutine m_TimeOutRoutine;
};

} // namespace CorvaFramework
