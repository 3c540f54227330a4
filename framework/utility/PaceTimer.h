#pragma once

#include "framework/utility/IPaceTimer.h"

namespace CorvaFramework
{

class ManualPaceTimer;

// Where paced change-detecting values find their timer. Until something is installed (and after each
// ClassState::ResetAll) that is the built-in manual timer, which moves only when told to.
class PaceTimer
{
public:
    static IPaceTimer& Current();
    // `timer` must outlive every holder that adds a timer while it is installed; nullptr goes back to
    // the manual timer. Install before any value is paced: a holder removes its timer from the one
    // current at the time of removal.
    static void Install(IPaceTimer* timer);
    static ManualPaceTimer& Manual();

    PaceTimer() = delete;
};

} // namespace CorvaFramework
