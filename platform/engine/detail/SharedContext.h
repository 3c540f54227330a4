#pragma once

#include "platform/engine/SystemInfo.h"

#include <memory>
#include <mutex>
#include <optional>

namespace Platform::Engine
{
class ClockSource;
class GuidSource;
} // namespace Platform::Engine

namespace Platform::Engine::detail
{

class LogHub;

// A simulated device and network state, read from any thread.
struct DeviceSimulation
{
    std::mutex lock;
    std::optional<SystemInfoValues> device;
    std::optional<NetworkReachability> reachability;
};

// What other threads may reach of the current engine: its log, its clocks, its simulated device and its
// GUID source.
// Published under a lock, so a thread that logs while the engine goes away keeps what it took alive
// until it is done.
struct SharedContext
{
    std::shared_ptr<LogHub> log;
    std::shared_ptr<ClockSource> clock;
    std::shared_ptr<DeviceSimulation> device;
    std::shared_ptr<GuidSource> guids;
};

std::shared_ptr<const SharedContext> CurrentSharedContext();
// The published clock when the calling thread published the current context (the engine's own
// thread), read without the lock; null on every other thread and when none is published.
const ClockSource* OwnThreadClock() noexcept;
void PublishSharedContext(std::shared_ptr<const SharedContext> context);

} // namespace Platform::Engine::detail
