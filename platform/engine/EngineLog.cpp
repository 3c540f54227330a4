/*
 * Passes log messages to the current engine's hub, or straight to the console when no engine is
 * running. The Log functions all end in Write, which looks up the shared context anew for each
 * message. A LogSubscription ties a callback's slot to its hub through a weak pointer, so it
 * neither keeps the hub alive nor breaks when it outlives it.
 */
#include "platform/engine/EngineLog.h"

#include "platform/engine/detail/LogHub.h"
#include "platform/engine/detail/SharedContext.h"
#include "platform/engine/detail/TypeName.h"

#include <stdexcept>
#include <string>

namespace Platform::Engine
{

const char* ToString(LogType type) noexcept
{
    switch (type)
    {
    case LogType::Error:
        return "Error";
    case LogType::Assert:
        return "Assert";
    case LogType::Warning:
        return "Warning";
    case LogType::Log:
        return "Log";
    case LogType::Exception:
        return "Exception";
    }
    return "Unknown";
}

LogSubscription::LogSubscription(std::weak_ptr<detail::LogHub> hub,
                                 std::shared_ptr<detail::LogSlot> slot) noexcept
    : m_hub(std::move(hub)), m_slot(std::move(slot))
{
}

LogSubscription& LogSubscription::operator=(LogSubscription&& other) noexcept
{
    // Without this test, assigning a subscription to itself would unsubscribe it. Otherwise the
    // callback held so far is unsubscribed before the other one is taken over.
    if (this != &other)
    {
        Reset();
        m_hub = std::move(other.m_hub);
        m_slot = std::move(other.m_slot);
    }
    return *this;
}

LogSubscription::~LogSubscription()
{
    Reset();
}

// Does nothing when empty or already reset, so the destructor can call it at any time.
void LogSubscription::Reset() noexcept
{
    if (!m_slot)
    {
        return;
    }
    if (auto hub = m_hub.lock())
    {
        hub->Unsubscribe(m_slot);
    }
    else
    {
        // The hub is gone, but a call may still be running on another thread; taking the slot's
        // mutex waits for it before the slot is switched off.
        std::lock_guard call(m_slot->callMutex);
        m_slot->active = false;
    }
    m_slot.reset();
    m_hub.reset();
}

void EngineLog::Write(LogType type, std::string_view condition, std::string_view stackTrace)
{
    if (auto context = detail::CurrentSharedContext())
    {
        context->log->Write(type, condition, stackTrace);
    }
    else
    {
        detail::LogHub::WriteConsole(type, condition, stackTrace);
    }
}

void EngineLog::Log(std::string_view message)
{
    Write(LogType::Log, message);
}

void EngineLog::LogWarning(std::string_view message)
{
    Write(LogType::Warning, message);
}

void EngineLog::LogError(std::string_view message)
{
    Write(LogType::Error, message);
}

void EngineLog::LogAssertion(std::string_view message)
{
    Write(LogType::Assert, message);
}

void EngineLog::LogException(const std::exception& exception, std::string_view stackTrace)
{
    // typeid on the reference names the thrown type, not std::exception, because that class is
    // polymorphic.
    Write(LogType::Exception, detail::TypeName(typeid(exception)) + ": " + exception.what(), stackTrace);
}

// Rethrowing is how the content of an exception_ptr is reached. A null pointer must not be
// rethrown, so it is logged as unknown, just like a thrown value that is no std::exception, such
// as an int.
void EngineLog::LogException(std::exception_ptr exception, std::string_view stackTrace)
{
    try
    {
        if (exception)
        {
            std::rethrow_exception(exception);
        }
        Write(LogType::Exception, "unknown exception", stackTrace);
    }
    catch (const std::exception& error)
    {
        LogException(error, stackTrace);
    }
    catch (...)
    {
        Write(LogType::Exception, "unknown exception", stackTrace);
    }
}

// The caller must keep the result: letting it go unsubscribes the callback at once.
LogSubscription EngineLog::SubscribeThreaded(LogCallback callback)
{
    auto context = detail::CurrentSharedContext();
    if (!context)
    {
        throw std::logic_error("EngineLog::SubscribeThreaded needs a running engine");
    }
    auto slot = context->log->Subscribe(std::move(callback));
    return LogSubscription(context->log, std::move(slot));
}

void EngineLog::SetConsoleEnabled(bool enabled)
{
    if (auto context = detail::CurrentSharedContext())
    {
        context->log->SetConsoleEnabled(enabled);
    }
}

bool EngineLog::IsConsoleEnabled()
{
    auto context = detail::CurrentSharedContext();
    // Answers true without an engine, matching Write, which then goes to the console.
    // SetConsoleEnabled has no effect in that case.
    return !context || context->log->IsConsoleEnabled();
}

} // namespace Platform::Engine
