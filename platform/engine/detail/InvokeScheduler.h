/*
 * Holds the pending callbacks as a flat list of entries, each tied to its host behaviour and a
 * name and carrying its own due time, interval and cancel flag.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Engine
{
class Behaviour;
}

namespace Platform::Engine::detail
{

struct EngineState;

// Named delayed and repeating calls on behaviours, in game time, run in the invocation phase.
class InvokeScheduler
{
public:
    explicit InvokeScheduler(EngineState& state) : m_state(state) {}

    // interval <= 0: once.
    void Add(Behaviour& host, std::string name, std::function<void()> callback, double delay,
             double interval);
    void Cancel(const Behaviour& host);
    void Cancel(const Behaviour& host, std::string_view name);
    bool IsInvoking(const Behaviour& host) const;
    bool IsInvoking(const Behaviour& host, std::string_view name) const;
    void RunDue();
    void Clear();
    void Compact();

private:
    struct Entry
    {
        // Not owned. ObjectRegistry calls Cancel for a behaviour as its destruction starts, before
        // the memory is released.
        Behaviour* host;
        std::string name;
        std::function<void()> callback;
        double due;
        double interval;
        std::int64_t frame;
        bool cancelled = false;
    };

    EngineState& m_state;
    // Held by pointer, so an Entry keeps its address when adding another one makes the vector
    // reallocate.
    std::vector<std::unique_ptr<Entry>> m_entries;
    int m_busy = 0;
    bool m_hasCancelled = false;
};

} // namespace Platform::Engine::detail
