/*
 * Owns the life of the one current engine and drives its frames. The constructor claims the global
 * slot, builds the state, publishes the shared context and adds the built-in systems; Step then
 * passes control through the stages in a fixed order, and Shutdown takes everything down before
 * the destructor frees the state. The inFrame flag is raised during frames, single stages and
 * shut-down, and the entry points that must not nest test for a busy engine first. Free functions
 * in detail reach the same state through a plain global pointer.
 */
#include "platform/engine/Engine.h"

#include "platform/engine/AnimationAudioSystem.h"
#include "platform/engine/CanvasUpdateRegistry.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/LayoutGroup.h"
#include "platform/engine/ObjectMessages.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/detail/EngineState.h"
#include "platform/engine/detail/RenderingSystem.h"
#include "platform/engine/detail/SharedContext.h"
#include "platform/engine/detail/TypeName.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace Platform::Engine
{

namespace
{
// Claimed by compare-and-exchange, so of two threads constructing an engine at once just one
// succeeds.
std::atomic<EngineInstance*> g_current{nullptr};
// Borrowed from the current engine's m_state, which owns it.
detail::EngineState* g_state = nullptr;

// Raises a flag for the length of a scope and lowers it even when an exception leaves the scope.
// It clears the flag instead of restoring the earlier value, so two scopes on one flag must not
// nest.
struct FlagScope
{
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;
    bool& m_flag;
};

// `what` opens the message, as in "EngineInstance::Step inside a frame".
void RequireIdle(const detail::EngineState& state, const char* what)
{
    if (state.shutDown)
    {
        throw std::logic_error(std::string(what) + " after shut-down");
    }
    if (state.IsBusy())
    {
        throw std::logic_error(std::string(what) + " inside a frame");
    }
}

} // namespace

const char* ToString(FrameStage stage) noexcept
{
    switch (stage)
    {
    case FrameStage::EventSystem:
        return "EventSystem";
    case FrameStage::Animation:
        return "Animation";
    case FrameStage::Layout:
        return "Layout";
    case FrameStage::ImmediateDrawing:
        return "ImmediateDrawing";
    case FrameStage::EndOfFrame:
        return "EndOfFrame";
    }
    return "Unknown";
}

detail::EngineState& detail::State()
{
    if (g_state == nullptr)
    {
        throw std::logic_error("no engine is running");
    }
    return *g_state;
}

// Unlike State, this and the two counters below do nothing without an engine: they are noexcept,
// so a throw would end the process.
void detail::DrawOrderChanged() noexcept
{
    if (g_state != nullptr)
    {
        ++g_state->drawOrderChanges;
    }
}

void detail::GeometryChanged() noexcept
{
    if (g_state != nullptr)
    {
        ++g_state->geometryChanges;
    }
}

void detail::GraphicMarked() noexcept
{
    if (g_state != nullptr)
    {
        ++g_state->graphicMarks;
    }
}

EngineInstance::EngineInstance(EngineOptions options)
{
    EngineInstance* expected = nullptr;
    if (!g_current.compare_exchange_strong(expected, this))
    {
        throw std::logic_error("another engine is running");
    }
    // The destructor does not run for an object whose constructor throws, so the slot has to be
    // given back here or no later engine could start.
    try
    {
        m_state = std::make_unique<detail::EngineState>(std::move(options));
    }
    catch (...)
    {
        g_current.store(nullptr);
        throw;
    }
    // Set before the systems are built, so that their constructors can already call detail::State.
    g_state = m_state.get();
    detail::PublishSharedContext(std::make_shared<const detail::SharedContext>(
        detail::SharedContext{m_state->log, m_state->clock, m_state->device, m_state->guids}));
    // The order of these calls matters: it is the running order within a stage, so LayoutRebuilder
    // comes before CanvasUpdateRegistry, and Shutdown walks it backwards.
    m_state->eventSystem = &AddSystem(std::make_unique<EventSystem>(), {FrameStage::EventSystem});
    AddSystem(std::make_unique<AnimationAudioSystem>(), {FrameStage::Animation});
    AddSystem(std::make_unique<LayoutRebuilder>(), {FrameStage::Layout});
    AddSystem(std::make_unique<CanvasUpdateRegistry>(), {FrameStage::Layout});
    m_state->objectMessages = &AddSystem(std::make_unique<ObjectMessageSystem>(), {FrameStage::EventSystem});
    m_state->rendering = &AddSystem(std::make_unique<detail::RenderingSystem>(), {FrameStage::Animation});
}

EngineInstance::~EngineInstance()
{
    if (m_state->IsBusy())
    {
        // Unwinding back into the frame would run on freed state; stopping here is the only safe answer.
        std::fputs("Platform::Engine: the engine was destroyed inside a frame (from a hook, routine or "
                   "system it was running); aborting\n",
                   stderr);
        std::abort();
    }
    // Hooks and systems run in here still find the state and the shared context. The slot is
    // released last, so a new engine cannot claim it while this one is being taken apart.
    Shutdown();
    m_state.reset();
    g_state = nullptr;
    detail::PublishSharedContext(nullptr);
    g_current.store(nullptr);
}

EngineInstance* EngineInstance::Current() noexcept
{
    return g_current.load();
}

EngineInstance& EngineInstance::Get()
{
    EngineInstance* engine = g_current.load();
    if (engine == nullptr)
    {
        throw std::logic_error("no engine is running");
    }
    return *engine;
}

void EngineInstance::Step()
{
    auto& s = *m_state;
    RequireIdle(s, "EngineInstance::Step");
    // Held to the end of the function, so a hook that calls Step, RunStage or Shutdown during the
    // frame is refused.
    FlagScope frame(s.inFrame);
    s.time.BeginFrame(*s.clock);
    s.input.BeginFrame();
    s.RunSystems(FrameStage::EventSystem);
    s.objects.RunStartAndUpdate();
    s.invokes.RunDue();
    s.routines.RunDue();
    s.RunSystems(FrameStage::Animation);
    s.objects.RunLateUpdate();
    s.RunSystems(FrameStage::Layout);
    // Placed after the Layout stage so that its systems still see the marks made earlier in the
    // frame.
    RectTransform::ClearDirtyMarks();
    s.RunSystems(FrameStage::ImmediateDrawing);
    // Each pass starts from the default colour and skin, so nothing set in one pass leaks into the
    // next. The command list is emptied as well: with two passes a frame, it ends up holding the
    // commands of the second.
    for (int pass = 0; pass < s.immediate.passesPerFrame; ++pass)
    {
        s.immediate.color = Color(1.0f, 1.0f, 1.0f, 1.0f);
        s.immediate.skin = GUISkin{};
        s.immediate.commands.clear();
        ++s.immediate.passes;
        s.objects.RunOnGUI();
    }
    s.EndOfFrame();
}

void EngineInstance::RunStage(FrameStage stage)
{
    auto& s = *m_state;
    RequireIdle(s, "EngineInstance::RunStage");
    {
        // The inner block lowers the flag before Reclaim. Step leaves the cleaning up to
        // EndOfFrame, which is not called here, so this method reclaims destroyed objects itself.
        FlagScope frame(s.inFrame);
        s.RunSystems(stage);
    }
    s.objects.Reclaim();
}

void EngineInstance::SetApplicationFocus(bool focused)
{
    m_state->objects.SendApplicationFocus(focused);
}

void EngineInstance::SetApplicationPause(bool paused)
{
    m_state->objects.SendApplicationPause(paused);
}

void EngineInstance::Shutdown()
{
    auto& s = *m_state;
    // A repeated call is harmless, which lets the destructor call this after an explicit
    // shut-down.
    if (s.shutDown)
    {
        return;
    }
    if (s.IsBusy())
    {
        throw std::logic_error("EngineInstance::Shutdown inside a frame");
    }
    {
        FlagScope quitting(s.inFrame);
        s.objects.SendApplicationQuit();
        // Comes between the two steps on purpose: the quit hooks still see the application
        // playing, the destroy hooks no longer do.
        s.isPlaying = false;
        s.objects.DestroyAll();
        // Routines, invocations and queued operations are dropped after DestroyAll, so whatever
        // the quit and destroy hooks started goes too.
        s.routines.StopAll();
        s.invokes.Clear();
        s.sceneLoads.clear();
        s.endOfFrameOperations.clear();
        s.delayedOperations.clear();
        // Backwards, so that a system shuts down before those added ahead of it, which it may rely
        // on.
        for (auto it = s.systems.rbegin(); it != s.systems.rend(); ++it)
        {
            EngineSystem* system = it->get();
            detail::RunGuarded(
                s, [&] { system->Shutdown(); },
                [&] { return "in Shutdown of " + detail::TypeName(typeid(*system)); });
        }
        s.dirtyRects.clear();
    }
    s.objects.Reclaim();
    s.routines.Compact();
    s.invokes.Compact();
    // Set at the very end, so IsShutDown still answers false inside the hooks. The state itself
    // lives on until the destructor, which keeps IsShutDown and Clock usable.
    s.shutDown = true;
}

bool EngineInstance::IsShutDown() const noexcept
{
    return m_state->shutDown;
}

// The stage lists hold plain pointers, while `systems` holds the ownership. A stage named twice
// registers the system once, so it does not run twice in that stage.
void EngineInstance::Add(std::unique_ptr<EngineSystem> system, std::initializer_list<FrameStage> stages)
{
    auto& s = *m_state;
    if (s.shutDown)
    {
        throw std::logic_error("engine systems cannot be added after the engine has shut down");
    }
    if (!system)
    {
        throw std::invalid_argument("AddSystem needs a system");
    }
    if (stages.size() == 0)
    {
        throw std::invalid_argument("an engine system needs at least one stage");
    }
    for (const FrameStage stage : stages)
    {
        auto& list = s.stageSystems.at(static_cast<std::size_t>(stage));
        if (std::find(list.begin(), list.end(), system.get()) == list.end())
        {
            list.push_back(system.get());
        }
    }
    s.systems.push_back(std::move(system));
}

ClockSource& EngineInstance::Clock() noexcept
{
    return *m_state->clock;
}

} // namespace Platform::Engine
