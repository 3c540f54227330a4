#pragma once

#include "framework/loading/LoadingTask.h"

namespace CorvaFramework
{

// In the game: waits 1.5 s of game time, then sends the game event EnterScene; outside it finishes at once.
// No step.
class WaitingForContinueMoveTask : public LoadingTask
{
public:
    void OnExcute() override;
    void OnReset() override {}

private:
    Platform::Routine Run(uint64_t generation);

    // Made once; kept across reuses.
    const Platform::WaitForSeconds m_wait{1.5f};
};

} // namespace CorvaFramework
