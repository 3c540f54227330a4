#pragma once

#include "framework/model/DelayActiveSwitch.h"

namespace CorvaFramework
{

// Shows its target when it starts and hides it `delayTime` seconds later.
class DelayShowActive : public DelayActiveSwitch
{
public:
    DelayShowActive() : DelayActiveSwitch(true) {}
};

} // namespace CorvaFramework
