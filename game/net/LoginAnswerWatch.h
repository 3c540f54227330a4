#pragma once
// Deadlines of the login road: from the hand reply to the random key, and from each login, role list,
// role creation and enter request to its answer. Past the deadline (setting login.answer.timeout.ms,
// default 15000, on the network's tick count) the connection is closed with one line naming the
// answer that did not come, and the net module's disconnect notice takes the client back to the
// server list with a box. Not armed in game, where the keep-alive watches the server. Main thread.

#include <cstdint>
#include <optional>

#include "framework/net/NetModule.h"

namespace CorvaGame
{

class LoginAnswerWatch
{
public:
    static constexpr int32_t kDefaultTimeoutMs = 15000;

    // Watches the module's frames (replacing its frame watch) until Detach.
    void Attach(CorvaFramework::NetModule& net);
    void Detach();
    // Closes the connection once the awaited answer is overdue; run once a frame.
    void Check();

    // The answer awaited, if any (for tests).
    bool IsWaiting() const { return m_Awaited.has_value(); }

private:
    struct Awaited
    {
        uint16_t moudleid;
        uint16_t protocolid;
        const char* name;
        int32_t timeoutMs;
        int64_t deadlineMs;
    };
    void OnFrame(CorvaFramework::NetModule::FrameWay way, uint16_t moudleid, uint16_t protocolid);
    void Await(uint16_t moudleid, uint16_t protocolid, const char* name);

    CorvaFramework::NetModule* m_Net = nullptr;
    std::optional<Awaited> m_Awaited;
};

} // namespace CorvaGame
