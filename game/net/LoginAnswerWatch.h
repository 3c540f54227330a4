#pragma once
// Deadlines of the login road: from the hand reply to the random key, and from each login, role list,
// role creation and enter request to its answer. Past the deadline (setting login.answer.timeout.ms,
// default 15000, on the network's tick count) the connection is closed with one line naming the
// answer that did not come, and the net module's disconnect notice takes the client back to the
// server list with a box. Not armed in game, where the keep-alive watches the server.
// It also judges each connection for the reconnect back-off: a connection proves itself only once the
// client has entered the world on it (EnterGSAck, or a re-login's entry) and stayed there the lived
// time; then its owner is told. A login answer is not enough: a server that answers the login and
// drops would otherwise reconnect the client at full speed. Main thread.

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

    // Watches the module's frames (replacing its frame watch) until Detach; `onProven` runs once a
    // connection has been in the world for `livedMs`.
    void Attach(CorvaFramework::NetModule& net, std::function<void()> onProven = {}, int64_t livedMs = 0);
    void Detach();
    // Closes the connection once the awaited answer is overdue, and tells of a connection that has
    // proved itself; run once a frame.
    void Check();
    // The client has entered the world on the current connection (a re-login's success); the first
    // entry counts.
    void EnteredWorld();

    // The answer awaited, if any (for tests).
    bool IsWaiting() const { return m_Awaited.has_value(); }
    // A connection came up and no login answer has been handled since.
    bool AwaitsLoginAnswer() const { return m_AwaitsLoginAnswer; }
    // The connection that is gone had come up and not proved itself: a failure for the back-off. Clears
    // what was noted of it.
    bool TakeUnproven();
    // The client itself ends the connection (an exit the player asked for): neither proof nor failure.
    void EndedByClient() { TakeUnproven(); }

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
    std::function<void()> m_OnProven;
    int64_t m_LivedMs = 0;
    bool m_AwaitsLoginAnswer = false;
    // The connection came up and has not proved itself yet.
    bool m_Unproven = false;
    // When the client entered the world on it (the network's tick count, ms).
    std::optional<int64_t> m_EnteredAtMs;
    std::optional<Awaited> m_Awaited;
};

} // namespace CorvaGame
