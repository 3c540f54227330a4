#include "platform/engine/Engine.h"

#include "platform/engine/detail/EngineState.h"
#include "platform/engine/detail/SharedContext.h"

#include <atomic>
#include <stdexcept>

namespace Platform::Engine
{

namespace
{
std::atomic<Engine*> g_current{nullptr};
detail::EngineState* g_state = nullptr;

struct FlagScope
{
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;
    bool& m_flag;
};
} // namespace

detail::EngineState& detail::State()
{
    if (g_state == nullptr)
    {
        throw std::logic_error("no engine is running");
    }
    return *g_state;
}

Engine::Engine(EngineOptions options)
{
    Engine* expected = nullptr;
    if (!g_current.compare_exchange_strong(expected, this))
    {
        throw std::logic_error("another engine is running");
    }
    try
    {
        m_state = std::make_unique<detail::EngineState>(std::move(options));
    }
    catch (...)
    {
        g_current.store(nullptr);
        throw;
    }
    g_state = m_state.get();
    detail::PublishSharedContext(
        std::make_shared<const detail::SharedContext>(detail::SharedContext{m_state->log, m_state->clock}));
}

Engine::~Engine()
{
    if (!m_state->inFrame)
    {
        Shutdown();
    }
    m_state.reset();
    g_state = nullptr;
    detail::PublishSharedContext(nullptr);
    g_current.store(nullptr);
}

Engine* Engine::Current() noexcept
{
    return g_current.load();
}

Engine& Engine::Get()
{
    Engine* engine = g_current.load();
    if (engine == nullptr)
    {
        throw std::logic_error("no engine is running");
    }
    return *engine;
}

void Engine::Step()
{
    auto& s = *m_state;
    if (s.shutDown)
    {
        throw std::logic_error("Engine::Step after shut-down");
    }
    if (s.inFrame)
    {
        throw std::logic_error("Engine::Step inside a frame");
    }
    FlagScope frame(s.inFrame);
    s.time.BeginFrame(*s.clock);
    s.input.BeginFrame();
    // The event system goes here once it exists.
    s.objects.RunStartAndUpdate();
    s.invokes.RunDue();
    s.routines.RunDue();
    // Animation, particles, tweens and audio time go here.
    s.objects.RunLateUpdate();
    // Layout and text rebuild, then immediate-mode drawing go here.
    s.EndOfFrame();
}

void Engine::SetApplicationFocus(bool focused)
{
    m_state->objects.SendApplicationFocus(focused);
}

void Engine::Shutdown()
{
    auto& s = *m_state;
    if (s.shutDown)
    {
        return;
    }
    if (s.inFrame)
    {
        throw std::logic_error("Engine::Shutdown inside a frame");
    }
    {
        FlagScope quitting(s.inFrame);
        s.objects.SendApplicationQuit();
        s.isPlaying = false;
        s.objects.DestroyAll();
        s.routines.StopAll();
        s.invokes.Clear();
        s.sceneLoads.clear();
        s.endOfFrameOperations.clear();
    }
    s.objects.Reclaim();
    s.routines.Compact();
    s.invokes.Compact();
    s.shutDown = true;
}

bool Engine::IsShutDown() const noexcept
{
    return m_state->shutDown;
}

ClockSource& Engine::Clock() noexcept
{
    return *m_state->clock;
}

} // namespace Platform::Engine
