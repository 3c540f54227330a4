#pragma once
// The server probe: one tester per candidate address, all at once; when every tester has finished or
// the probe's time limit passes, the answers are ranked by delay and load and the winner is reported
// through the callback, on the main thread. Main thread only (the testers run their own threads).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/net/NetModuleSupport.h"

namespace CorvaFramework
{

class NetTester;

class NetAdapter
{
public:
    // (address, port, note): an empty address and port 0 when no candidate accepted.
    using EndInvoke = std::function<void(const std::string& ip, int32_t port, const std::string& text)>;

    NetAdapter();
    // Ends every tester and waits for their threads.
    ~NetAdapter();
    NetAdapter(const NetAdapter&) = delete;
    NetAdapter& operator=(const NetAdapter&) = delete;

    // Does nothing unless both lists have the same, non-zero length. Reads "IPOverload" and "IPDelay"
    // of the game's global table, starts one tester per candidate and the monitor routine.
    void Start(const std::vector<std::string>& ips, const std::vector<std::string>& ports, uint32_t areaId,
               EndInvoke callback);
    // Ends the probe without reporting: every tester fails and the list is emptied.
    void Stop();

    int32_t IPOverload() const { return m_IPOverload; }
    int32_t IPDelay() const { return m_IPDelay; }
    bool IsFinished() const { return m_FinishFlag; }
    // Testers are still waiting for their servers (not for the clock's time-out alone).
    bool IsProbing() const { return !m_FinishFlag && !m_NetTesters.empty() && !AllFinished(); }
    const std::vector<std::unique_ptr<NetTester>>& Testers() const { return m_NetTesters; }

private:
    void ReadConfig();
    Platform::Routine OnMonitor();
    bool AllFinished() const;
    void OnIPHandFinish();
    // Drops stopped testers whose threads have ended; the others wait for a later call.
    void ReapStopped();

    std::vector<std::unique_ptr<NetTester>> m_NetTesters;
    std::vector<std::unique_ptr<NetTester>> m_StoppedTesters;
    int32_t m_IPOverload = 100;
    int32_t m_IPDelay = 3000;
    uint32_t m_AreaID = 0;
    int64_t m_TimeOutTick = 0;
    bool m_FinishFlag = false;
    EndInvoke m_EndInvoke;
    NetRoutine m_Monitor;
};

} // namespace CorvaFramework
