#pragma once

#include <memory>

namespace Platform::Engine
{
class ClockSource;
}

namespace Platform::Engine::detail
{

class LogHub;

// What other threads may reach of the current engine: its log and its clocks. Published under a lock,
// so a thread that logs while the engine goes away keeps what it took alive until it is done.
struct SharedContext
{
    std::shared_ptr<LogHub> log;
    std::shared_ptr<ClockSource> clock;
};

std::shared_ptr<const SharedContext> CurrentSharedContext();
void PublishSharedContext(std::shared_ptr<const SharedContext> context);

} // namespace Platform::Engine::detail
