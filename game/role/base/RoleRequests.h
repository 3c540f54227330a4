#pragma once
// The role actions windows and scripts ask for with client messages (talking to NPCs, quest dialogue,
// forms, server message boxes, characters, levels, points, skills, titles, PVP, switches, buffs, dye,
// mentoring): one table row per message names its guard and the handler that reads the parameters,
// fills one wire request and sends it. The handlers keep no state and wait for no answer; a parameter
// that is missing or does not parse fails the handler, which the bus logs. Main thread.

#include <cstddef>
#include <functional>

namespace CorvaGame
{

// What the guards ask of the fight, the team and the role registry; an empty hook answers false.
struct RoleRequestHooks
{
    std::function<bool()> IsFighting;
    // The own role follows its team leader (team state 3).
    std::function<bool()> SelfFollowsLeader;
    std::function<bool()> SelfExists;

    // Class-wide; reset with the class-wide state.
    static RoleRequestHooks& Current();
};

class RoleRequests
{
public:
    // Subscribes every row's handler to its message on the bus, or takes them off again.
    static void Register();
    static void UnRegister();
    // The messages subscribed.
    static size_t Count();
};

} // namespace CorvaGame
