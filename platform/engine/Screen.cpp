#include "platform/engine/Screen.h"

#include "platform/engine/EngineLog.h"

#include <atomic>
#include <string>

namespace Platform::Engine
{

namespace
{
std::atomic<int> g_width{Screen::DefaultWidth};
std::atomic<int> g_height{Screen::DefaultHeight};
} // namespace

int Screen::Width() noexcept
{
    return g_width.load(std::memory_order_relaxed);
}

int Screen::Height() noexcept
{
    return g_height.load(std::memory_order_relaxed);
}

void Screen::SetResolution(int width, int height)
{
    if (width < 1 || height < 1)
    {
        EngineLog::LogError("A screen resolution must be at least 1 x 1, not " + std::to_string(width) +
                            " x " + std::to_string(height));
        return;
    }
    g_width.store(width, std::memory_order_relaxed);
    g_height.store(height, std::memory_order_relaxed);
}

} // namespace Platform::Engine
