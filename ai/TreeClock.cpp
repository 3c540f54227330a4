#include "ai/TreeClock.h"

#include "platform/engine/Time.h"

namespace BehaviorTree
{

float TreeClockNow()
{
    return static_cast<float>(Platform::Engine::Time::GameTime());
}

} // namespace BehaviorTree
