/*
 * Publishes an operation's progress and completion through atomics, so that waiting threads can
 * read them.
 */
#include "platform/engine/AsyncOperation.h"

#include <algorithm>

namespace Platform::Engine
{

void AsyncOperation::SetProgress(float progress) noexcept
{
    if (IsDone())
    {
        return;
    }
    // A NaN fails the comparison and becomes 0.
    m_progress.store(progress >= 0.0f ? std::min(progress, 1.0f) : 0.0f, std::memory_order_release);
}

void AsyncOperation::Complete() noexcept
{
    // Stored before the flag, so a reader that sees the flag set sees this store too.
    m_progress.store(1.0f, std::memory_order_release);
    m_done.store(true, std::memory_order_release);
}

} // namespace Platform::Engine
