#include "framework/kernel/MessageModule.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "framework/base/ClassState.h"
#include "framework/base/TypeName.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"

namespace CorvaFramework
{

namespace
{

constexpr int kDefaultBudget = 1000;

std::function<int()>& BudgetSource()
{
    static std::function<int()>* source = []
    {
        static std::function<int()> s;
        ClassState::Register([] { s = nullptr; });
        return &s;
    }();
    return *source;
}

int Budget()
{
    const std::function<int()>& source = BudgetSource();
    return source ? source() : kDefaultBudget;
}

// A message the bus drops undelivered is destroyed, not pooled.
void Discard(BaseMessage::Ptr message)
{
    std::unique_ptr<BaseMessage> dropped(message.release());
}

void LogQueuedFailure(const std::string& type, const std::string& what, const BaseMessage& message)
{
    CDebug::LogError("{0} : {1} -- {2}", type, what, CDebug::CurrentStackTrace());
    // Written as it is: the message text may hold braces.
    CDebug::LogError("[" + std::to_string(message.ID()) + "]" + message.ToString()); // masked when secret
}

} // namespace

MessageModule* Modules::Message()
{
    return CallCondition<MessageModule>(ModuleType::MessageModule);
}

MessageModule::MessageModule()
{
    CorvaGame::RegisterMessageIds();
}

MessageModule::~MessageModule()
{
    // The host goes at the end of the frame; the delivery routine must not outlive the module.
    if (NoneBehaviour* host = Behaviour())
    {
        host->StopRoutine(m_Assign);
    }
}

void MessageModule::SetBudgetSource(std::function<int()> source)
{
    BudgetSource() = std::move(source);
}

bool MessageModule::OnInitialization()
{
    EnableMono();
    return true;
}

Platform::Routine MessageModule::OnStart()
{
    m_Assign = Behaviour()->StartRoutine([this] { return OnAssign(); });
    co_await Platform::NextFrame{};
}

void MessageModule::OnReset()
{
    {
        std::unique_lock guard(m_TableLock);
        m_MessageReceives.clear();
    }
    m_KnownId = BaseMessage::NoMessageId;
    DropCachedHandlers();
    ClearWaitingWork();
}

MessageModule::HandlerList* MessageModule::Unshared(const std::shared_ptr<const HandlerList>& entry)
{
    // Every delivery holds its own reference to the list it walks, and the table lock keeps new ones out:
    // a list held by the table alone changes in place, so that many handlers leaving one by one do not
    // copy it each time. The fence orders this after the last holder's reads. Every list is made mutable.
    if (entry.use_count() != 1)
    {
        return nullptr;
    }
    std::atomic_thread_fence(std::memory_order_acquire);
    return const_cast<HandlerList*>(entry.get());
}

void MessageModule::DropCachedHandlers()
{
    m_CachedId = BaseMessage::NoMessageId;
    m_CachedHandlers.reset();
}

bool MessageModule::Register(int32_t id, OnMessage call)
{
    DropCachedHandlers();
    std::unique_lock guard(m_TableLock);
    std::shared_ptr<const HandlerList>& entry = m_MessageReceives[id];
    if (!entry)
    {
        entry = std::make_shared<HandlerList>();
    }
    if (call)
    {
        if (HandlerList* alone = Unshared(entry))
        {
            alone->push_back(std::move(call));
            return true;
        }
        // Copy on write: deliveries in progress keep the list they started with.
        auto list = std::make_shared<HandlerList>(*entry);
        list->push_back(std::move(call));
        entry = std::move(list);
    }
    return true;
}

void MessageModule::UnRegister(int32_t id, const OnMessage& call)
{
    DropCachedHandlers();
    std::unique_lock guard(m_TableLock);
    auto found = m_MessageReceives.find(id);
    if (found == m_MessageReceives.end() || found->second->empty())
    {
        return;
    }
    const HandlerList& current = *found->second;
    auto last = std::find(current.rbegin(), current.rend(), call);
    if (last == current.rend())
    {
        return;
    }
    const auto at = std::distance(last, current.rend()) - 1;
    if (HandlerList* alone = Unshared(found->second))
    {
        alone->erase(alone->begin() + at);
        return;
    }
    auto list = std::make_shared<HandlerList>(current);
    list->erase(list->begin() + at);
    found->second = std::move(list);
}

bool MessageModule::IsRegister(int32_t id) const
{
    std::shared_lock guard(m_TableLock);
    return m_MessageReceives.contains(id);
}

const MessageModule::HandlerList* MessageModule::Handlers(int32_t id,
                                                          std::shared_ptr<const HandlerList>& held)
{
    // Main thread only, the one thread that writes the table: no lock needed against the writer, and
    // Send's readers on other threads only read.
    if (id != m_CachedId)
    {
        auto found = m_MessageReceives.find(id);
        if (found == m_MessageReceives.end())
        {
            return nullptr;
        }
        m_CachedId = id;
        m_CachedHandlers = found->second;
    }
    if (held != m_CachedHandlers)
    {
        held = m_CachedHandlers;
    }
    return held.get();
}

bool MessageModule::IsRegisterOnOwner(int32_t id)
{
    if (id != m_KnownId)
    {
        if (!m_MessageReceives.contains(id))
        {
            return false;
        }
        m_KnownId = id;
    }
    return true;
}

void MessageModule::Send(int32_t id, std::vector<Boxed> args)
{
    Enqueue(BaseMessage::CreateByParams(id, Boxed(), std::move(args)));
}

void MessageModule::Enqueue(BaseMessage::Ptr message)
{
    // The owner writes the table, so it reads it without the lock.
    const bool registered =
        std::this_thread::get_id() == m_Owner ? IsRegisterOnOwner(message->ID()) : IsRegister(message->ID());
    if (m_PauseMask.load() == 0 || !registered)
    {
        Discard(std::move(message));
        return;
    }
    std::lock_guard guard(m_QueueLock);
    m_WaitAssignQueus.push_back(std::move(message));
}

void MessageModule::SendImmediate(int32_t id, std::vector<Boxed> args)
{
    DeliverImmediate(BaseMessage::CreateByParams(id, Boxed(), std::move(args)));
}

void MessageModule::DeliverImmediate(BaseMessage::Ptr message)
{
    std::shared_ptr<const HandlerList> held;
    const HandlerList* handlers = Handlers(message->ID(), held);
    if (!handlers || handlers->empty())
    {
        Discard(std::move(message));
        return;
    }
    CallHandlers(*handlers, *message, false);
}

void MessageModule::CallHandlers(const HandlerList& handlers, const BaseMessage& message, bool queued)
{
    // A failing handler costs the rest of this message's handlers, never the caller or the next message.
    for (const OnMessage& handler : handlers)
    {
        try
        {
            handler(message);
        }
        catch (const std::exception& e)
        {
            if (queued)
            {
                LogQueuedFailure(ShortTypeName(typeid(e)), e.what(), message);
            }
            else
            {
                CDebug::LogException(e);
            }
            break;
        }
        catch (...)
        {
            const std::runtime_error unknown("unknown exception");
            if (queued)
            {
                LogQueuedFailure("Exception", unknown.what(), message);
            }
            else
            {
                CDebug::LogException(unknown);
            }
            break;
        }
    }
}

void MessageModule::QueueLock::WaitWhileHeld() const noexcept
{
    for (int spins = 0; m_Held.load(std::memory_order_relaxed); ++spins)
    {
        if (spins >= 64)
        {
            std::this_thread::yield();
        }
    }
}

Platform::Routine MessageModule::OnAssign()
{
    for (;;)
    {
        const size_t budget = static_cast<size_t>(std::max(Budget(), 0));
        {
            std::lock_guard guard(m_QueueLock);
            const size_t waiting = m_WaitAssignQueus.size() - m_QueueHead;
            const size_t n = std::min(waiting, budget);
            if (n == waiting && m_QueueHead == 0 && m_Batch.empty())
            {
                m_Batch.swap(m_WaitAssignQueus);
            }
            else
            {
                const auto first = m_WaitAssignQueus.begin() + static_cast<std::ptrdiff_t>(m_QueueHead);
                m_Batch.insert(m_Batch.end(), std::make_move_iterator(first),
                               std::make_move_iterator(first + static_cast<std::ptrdiff_t>(n)));
                m_QueueHead += n;
                if (m_QueueHead == m_WaitAssignQueus.size())
                {
                    m_WaitAssignQueus.clear();
                    m_QueueHead = 0;
                }
                else if (m_QueueHead * 2 >= m_WaitAssignQueus.size())
                {
                    // The taken front goes once it is half the vector, so a queue kept long by a small
                    // budget moves each message a bounded number of times.
                    m_WaitAssignQueus.erase(m_WaitAssignQueus.begin(),
                                            m_WaitAssignQueus.begin() + static_cast<std::ptrdiff_t>(m_QueueHead));
                    m_QueueHead = 0;
                }
            }
            m_BatchLeft.store(n, std::memory_order_release);
        }
        {
            // The list of the messages' id, held across a run of that id's messages.
            std::shared_ptr<const HandlerList> held;
            for (m_BatchNext = 0; m_BatchNext < m_Batch.size();)
            {
                BaseMessage::Ptr message = std::move(m_Batch[m_BatchNext++]);
                m_BatchLeft.store(m_Batch.size() - m_BatchNext, std::memory_order_release);
                if (message) // a handler may have cleared the rest of the batch
                {
                    const int32_t id = message->ID();
                    // A run of one id finds its list held already, unless the table changed under it.
                    const bool sameList = id == m_CachedId && held && held == m_CachedHandlers;
                    const HandlerList* handlers = sameList ? held.get() : Handlers(id, held);
                    if (!handlers || handlers->empty())
                    {
                        Discard(std::move(message));
                    }
                    else
                    {
                        CallHandlers(*handlers, *message, true);
                        m_Delivered.Add(std::move(message));
                    }
                }
                if (held != m_CachedHandlers)
                {
                    held.reset(); // a list the table has replaced goes now, not with the batch
                }
            }
        }
        m_Delivered.Flush();
        m_Batch.clear();
        m_BatchNext = 0;
        co_await Platform::NextFrame{};
    }
}

void MessageModule::Pause(bool block)
{
    m_PauseMask.store(block ? 2 : 0);
}

void MessageModule::Resume()
{
    m_PauseMask.store(1);
}

bool MessageModule::IsPause() const
{
    return m_PauseMask.load() != 1;
}

void MessageModule::ClearWaitingWork()
{
    std::vector<BaseMessage::Ptr> drained;
    size_t head = 0;
    {
        std::lock_guard guard(m_QueueLock);
        drained.swap(m_WaitAssignQueus);
        head = std::exchange(m_QueueHead, 0);
    }
    // Oldest first, back to their pools: the undelivered rest of this frame's batch, then the queue.
    for (size_t i = m_BatchNext; i < m_Batch.size(); ++i)
    {
        m_Batch[i].reset();
    }
    m_BatchLeft.store(0, std::memory_order_release);
    for (size_t i = head; i < drained.size(); ++i)
    {
        drained[i].reset();
    }
}

size_t MessageModule::WaitingCount() const
{
    std::lock_guard guard(m_QueueLock);
    return m_WaitAssignQueus.size() - m_QueueHead + m_BatchLeft.load(std::memory_order_acquire);
}

} // namespace CorvaFramework
