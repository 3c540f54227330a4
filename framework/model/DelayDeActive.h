#pragma once

#include "framework/model/DelayActiveSwitch.h"

namespace CorvaFramework
{

// Hides its target when it starts and shows it again `delayTime` seconds later.
class DelayDeActive : public DelayActiveSwitch
{
public:
    DelayDeActive() : DelayActiveSwitch(false) {}
};

} // namespace CorvaFramework
