#include "platform/engine/detail/SharedContext.h"

#include <mutex>

namespace Platform::Engine::detail
{

namespace
{
std::mutex g_contextMutex;
std::shared_ptr<const SharedContext> g_context;
} // namespace

std::shared_ptr<const SharedContext> CurrentSharedContext()
{
    std::lock_guard lock(g_contextMutex);
    return g_context;
}

void PublishSharedContext(std::shared_ptr<const SharedContext> context)
{
    std::lock_guard lock(g_contextMutex);
    g_context = std::move(context);
}

} // namespace Platform::Engine::detail
