#pragma once
// Deadlines of the login road: from the hand reply to the random key, and from each login, role list,
// role creation and enter request to its answer. Past the deadline (setting login.answer.timeout.ms,
// default 15000, on the network's tick count) the connection is closed with one line naming the
// answer that did not come, and the net module's disconnect notice takes the client back to the
// server list with a box. Not armed in game, where the keep-alive watches the server. It also marks a
// connection that came up until a login answer (LoginAck, ReLoginAck) has been handled on it, and then
// tells its owner: only then does a connection count as up for the reconnect back-off. Main thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "framework/net/NetModule.h"

namespace CorvaGame
{

class LoginAnswerWatch
{
public:
    static constexpr int32_t kDefaultTimeoutMs = 15000;

    // Watches the module's frames (replacing its frame watch) until Detach; `onLoginAnswer` runs after
    // each handled login answer.
    void Attach(CorvaFramework::NetModule& net, std::function<void()> onLoginAnswer = {});
    void Detach();
    // Closes the connection once the awaited answer is overdue; run once a frame.
    void Check();

    // The answer awaited, if any (for tests).
    bool IsWaiting() const { return m_Awaited.has_value(); }
    // A connection came up and no login answer has been handled since.
    bool AwaitsLoginAnswer() const { return m_AwaitsLoginAnswer; }
    // As AwaitsLoginAnswer, and clears the mark: the connection is gone.
    bool TakeUnanswered() { return std::exchange(m_AwaitsLoginAnswer, false); }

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
    std::function<void()> m_OnLoginAnswer;
    bool m_AwaitsLoginAnswer = false;
    std::optional<Awaited> m_Awaited;
};

} // namespace CorvaGame
