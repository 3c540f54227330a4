#pragma once
// A behaviour that testers place in a scene to watch a fight's playback: each frame, in debug mode only,
// it takes the fight manager's queue of client commands and its length, for inspection in a debugger or
// a test. AutoSuspend is set where it is placed and read by nothing. Main thread.

#include <cstdint>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace CorvaGame
{

class ClientCmdBase;

class FightTest : public Platform::Engine::Behaviour
{
public:
    // The commands of the last frame, in queue order; the queue owns them, so they are read only until
    // the queue changes.
    std::vector<const ClientCmdBase*> m_ActionCtrls;
    int32_t lastValue1 = 0;
    bool AutoSuspend = false;

protected:
    void Update() override;
};

} // namespace CorvaGame
