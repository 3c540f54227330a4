#include "framework/message/BaseMessage.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "framework/base/ClassStatic.h"

namespace CorvaFramework
{

namespace
{

struct MessagePool
{
    // Written under the pools' lock. The atomic copies let a thread see without the lock that the pool
    // has no spare to give (count 0) or no room to take (count at capacity); a capacity of 0 means the
    // pool is not made yet.
    size_t capacity = 0;
    std::vector<std::unique_ptr<BaseMessage>> spare;
    std::atomic<size_t> sharedCapacity{0};
    std::atomic<size_t> sharedCount{0};

    void Publish()
    {
        sharedCapacity.store(capacity, std::memory_order_release);
        sharedCount.store(spare.size(), std::memory_order_release);
    }
};

// One pool per message id for the life of the process: entries are never erased, so a pool's address
// stays valid and a thread may keep it.
struct MessagePools
{
    std::mutex lock;
    std::unordered_map<int32_t, MessagePool> pools;
};

MessagePools& Pools()
{
    static auto* pools = new MessagePools();
    return *pools;
}

// The pool of the id this thread last took or released, since messages come in runs of one id.
struct LastPool
{
    int32_t id = BaseMessage::NoMessageId;
    MessagePool* pool = nullptr;
};

LastPool& ThreadLastPool()
{
    thread_local LastPool last;
    return last;
}

MessagePool* KnownPool(int32_t id)
{
    const LastPool& last = ThreadLastPool();
    return last.id == id ? last.pool : nullptr;
}

void RememberPool(int32_t id, MessagePool& pool)
{
    ThreadLastPool() = LastPool{id, &pool};
}

// Messages that found their id's pool full, kept by the releasing thread for its next Take of any id,
// so a burst larger than a pool does not cost an allocation and a free per message. Bounded: the
// bus delivers at most its frame budget (1000 by default) per frame.
constexpr size_t kSpareMessagesPerThread = 1024;

std::vector<std::unique_ptr<BaseMessage>>& ThreadSpares()
{
    thread_local std::vector<std::unique_ptr<BaseMessage>> spares;
    return spares;
}

// Returns reset messages to the pools of their ids, a run of one id's messages at a time: the pools'
// lock is taken only when a pool may have room, and then once for every run after.
class PoolReturn
{
public:
    using Returned = BaseMessage::Returns::Returned;

    // Moves what fits of the run [first, last) of one id into the id's pool, then into this thread's
    // spares; what finds no room is destroyed.
    void ReturnRun(Returned* first, Returned* last) noexcept
    {
        if (MessagePool* pool = PoolWithRoom(first->id))
        {
            first = MoveInto(pool->spare, pool->capacity, first, last);
            pool->Publish();
        }
        first = MoveInto(ThreadSpares(), kSpareMessagesPerThread, first, last);
        for (; first != last; ++first)
        {
            delete first->message;
        }
    }

private:
    static Returned* MoveInto(std::vector<std::unique_ptr<BaseMessage>>& into, size_t capacity,
                              Returned* first, Returned* last)
    {
        const size_t room = into.size() < capacity ? capacity - into.size() : 0;
        Returned* const end = first + std::min(room, static_cast<size_t>(last - first));
        for (; first != end; ++first)
        {
            into.emplace_back(first->message);
        }
        return end;
    }

    // The id's pool, or none when it is not made or this thread last saw it full.
    MessagePool* PoolWithRoom(int32_t id)
    {
        const MessagePool* known = KnownPool(id);
        if (known != nullptr && known->sharedCount.load(std::memory_order_acquire) >=
                                    known->sharedCapacity.load(std::memory_order_acquire))
        {
            return nullptr;
        }
        if (!m_Guard.owns_lock())
        {
            m_Guard.lock();
        }
        auto found = Pools().pools.find(id);
        if (found == Pools().pools.end())
        {
            return nullptr;
        }
        RememberPool(id, found->second);
        return &found->second;
    }

    std::unique_lock<std::mutex> m_Guard{Pools().lock, std::defer_lock};
};

// Under the pools' lock: a spare of the id's pool, which is made with the given capacity when absent.
[[gnu::noinline]] BaseMessage* TakeFromPool(int32_t id, size_t capacityWhenNew)
{
    MessagePools& all = Pools();
    std::lock_guard guard(all.lock);
    MessagePool& pool = all.pools[id];
    if (pool.capacity == 0)
    {
        pool.capacity = capacityWhenNew;
    }
    BaseMessage* message = nullptr;
    if (!pool.spare.empty())
    {
        message = pool.spare.back().release();
        pool.spare.pop_back();
    }
    pool.Publish();
    RememberPool(id, pool);
    return message;
}

// Out of line, so the common reset of a message without a sender stays short.
[[gnu::noinline]] void LetGo(Boxed& value) noexcept
{
    value = Boxed();
}

[[gnu::noinline]] BaseMessage* NewMessage()
{
    return new BaseMessage();
}

// The declared ids; reset with the other class-wide state, so each declarer registers at its start.
struct MessageIds
{
    std::shared_mutex lock;
    std::unordered_map<int32_t, MessageIdOptions> options;
};

void ResetIds(MessageIds& ids)
{
    std::unique_lock guard(ids.lock);
    ids.options.clear();
}

MessageIds& Ids()
{
    return ClassStatic<MessageIds>(&ResetIds);
}

} // namespace

void BaseMessage::RegisterId(int32_t id, MessageIdOptions options)
{
    MessageIds& ids = Ids();
    std::unique_lock guard(ids.lock);
    ids.options[id] = options;
}

bool BaseMessage::IsSecret(int32_t id)
{
    MessageIds& ids = Ids();
    std::shared_lock guard(ids.lock);
    const auto found = ids.options.find(id);
    return found != ids.options.end() && found->second.secret;
}

void BaseMessage::Releaser::operator()(BaseMessage* message) const noexcept
{
    ReleaseRaw(message);
}

BaseMessage::BaseMessage()
{
    Init(NoMessageId, {}, {});
}

void BaseMessage::Init(int32_t id, MessageParams table, Boxed sender)
{
    m_ID = id;
    m_Arguments = std::move(table);
    m_Sender = std::move(sender);
}

void BaseMessage::Reset()
{
    m_ID = NoMessageId;
    m_Arguments.Clear();
    if (!m_Sender.IsNull()) // a null box holds nothing to let go
    {
        LetGo(m_Sender);
    }
}

BaseMessage::Ptr BaseMessage::Take(int32_t id, size_t capacityWhenNew)
{
    BaseMessage* message = nullptr;
    const MessagePool* known = KnownPool(id);
    // A made pool seen empty gives nothing: no lock needed to find that out.
    if (known == nullptr || known->sharedCapacity.load(std::memory_order_acquire) == 0 ||
        known->sharedCount.load(std::memory_order_acquire) != 0)
    {
        message = TakeFromPool(id, capacityWhenNew);
    }
    if (message == nullptr)
    {
        auto& spares = ThreadSpares();
        if (spares.empty())
        {
            return Ptr(NewMessage());
        }
        message = spares.back().release();
        spares.pop_back();
    }
    return Ptr(message);
}

BaseMessage::Ptr BaseMessage::Create(int32_t id, MessageParams table, Boxed sender)
{
    Ptr message = Take(id, CreatePoolCapacity);
    message->Init(id, std::move(table), std::move(sender));
    return message;
}

BaseMessage::Ptr BaseMessage::CreateByParams(int32_t id, Boxed sender, std::vector<Boxed> args)
{
    Ptr message = Take(id, CreateByParamsPoolCapacity);
    message->m_ID = id;
    message->m_Sender = std::move(sender);
    message->m_Arguments.Reserve(args.size());
    for (size_t i = 0; i < args.size(); ++i)
    {
        message->m_Arguments.AppendIndex(static_cast<int32_t>(i), std::move(args[i]));
    }
    return message;
}

void BaseMessage::Release(Ptr& message)
{
    message.reset();
}

void BaseMessage::ReleaseRaw(BaseMessage* message) noexcept
{
    if (message == nullptr)
    {
        return;
    }
    Returns::Returned returned{message->m_ID, message};
    message->Reset();
    PoolReturn().ReturnRun(&returned, &returned + 1);
}

void BaseMessage::Returns::Add(Ptr&& message)
{
    BaseMessage* raw = message.get();
    if (raw == nullptr)
    {
        return;
    }
    if (m_Messages.size() == m_Messages.capacity())
    {
        Grow();
    }
    m_Messages.push_back({raw->m_ID, raw});
    message.release();
    raw->Reset();
}

void BaseMessage::Returns::Grow()
{
    m_Messages.reserve(std::max<size_t>(m_Messages.capacity() * 2, 64));
}

void BaseMessage::Returns::Flush() noexcept
{
    Returned* const end = m_Messages.data() + m_Messages.size();
    if (m_Messages.empty())
    {
        return;
    }
    {
        PoolReturn pools;
        for (Returned* first = m_Messages.data(); first != end;)
        {
            Returned* last = first + 1;
            while (last != end && last->id == first->id)
            {
                ++last;
            }
            pools.ReturnRun(first, last);
            first = last;
        }
    }
    m_Messages.clear();
}

const Boxed& BaseMessage::Get(int32_t index) const
{
    static const Boxed none;
    const Boxed* value = m_Arguments.FindIndex(index);
    return value != nullptr ? *value : none;
}

const Boxed& BaseMessage::GetParam(const Boxed& key) const
{
    static const Boxed none;
    const Boxed* value = m_Arguments.Find(key);
    return value != nullptr ? *value : none;
}

std::string BaseMessage::ToString() const
{
    std::string text;
    text.reserve(256);
    const bool secret = IsSecret(m_ID);
    text += "MID : " + std::to_string(m_ID) + " [ Sender : " + DescribeParam(m_Sender) + " ";
    for (const auto& [key, value] : m_Arguments)
    {
        text += ", Param : " + DescribeParam(key) + " , " +
                (secret ? std::string("***") : DescribeParam(value)) + " ";
    }
    text += "]";
    return text;
}

size_t BaseMessage::PooledCount(int32_t id)
{
    MessagePools& all = Pools();
    std::lock_guard guard(all.lock);
    auto found = all.pools.find(id);
    return found == all.pools.end() ? 0 : found->second.spare.size();
}

std::optional<size_t> BaseMessage::PoolCapacity(int32_t id)
{
    MessagePools& all = Pools();
    std::lock_guard guard(all.lock);
    auto found = all.pools.find(id);
    if (found == all.pools.end() || found->second.capacity == 0)
    {
        return std::nullopt;
    }
    return found->second.capacity;
}

void BaseMessage::ResetPoolsForTests()
{
    MessagePools& all = Pools();
    std::lock_guard guard(all.lock);
    // Unmade, not erased: threads may still know a pool's address.
    for (auto& [id, pool] : all.pools)
    {
        pool.capacity = 0;
        pool.spare.clear();
        pool.Publish();
    }
    ThreadSpares().clear();
}

} // namespace CorvaFramework
