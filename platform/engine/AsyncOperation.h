#pragma once

#include <atomic>
#include <memory>

namespace Platform::Engine
{

// Progress of work the engine does over frames (asset unloading, scene loads, later loads of bundles).
// Shared between the engine and whoever waits on it; routines can co_await it. Its state is atomic, so
// engine code may complete it from another thread; routines notice in their next routine phase.
class AsyncOperation : public std::enable_shared_from_this<AsyncOperation>
{
public:
    AsyncOperation() = default;
    virtual ~AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    bool IsDone() const noexcept { return m_done.load(std::memory_order_acquire); }
    // 0..1; 1 once done.
    float Progress() const noexcept { return m_progress.load(std::memory_order_acquire); }

    // Engine side. Progress is clamped to 0..1; a completed operation stays complete.
    void SetProgress(float progress) noexcept;
    void Complete() noexcept;

private:
    std::atomic<bool> m_done{false};
    std::atomic<float> m_progress{0.0f};
};

} // namespace Platform::Engine
