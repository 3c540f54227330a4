#include "framework/message/BaseMessage.h"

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
    size_t capacity = 0;
    std::vector<std::unique_ptr<BaseMessage>> spare;
};

// One pool per message id for the life of the process.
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

// Messages that found their id's pool full, kept by the releasing thread for its next Take of any id,
// so a burst larger than a pool does not cost an allocation and a free per message. Bounded: the
// bus delivers at most its frame budget (1000 by default) per frame.
constexpr size_t kSpareMessagesPerThread = 1024;

std::vector<std::unique_ptr<BaseMessage>>& ThreadSpares()
{
    thread_local std::vector<std::unique_ptr<BaseMessage>> spares;
    return spares;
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
    m_Sender = Boxed();
}

BaseMessage::Ptr BaseMessage::Take(int32_t id, size_t capacityWhenNew)
{
    std::unique_ptr<BaseMessage> message;
    {
        MessagePools& all = Pools();
        std::lock_guard guard(all.lock);
        auto [it, made] = all.pools.try_emplace(id);
        if (made)
        {
            it->second.capacity = capacityWhenNew;
        }
        auto& spare = it->second.spare;
        if (!spare.empty())
        {
            message = std::move(spare.back());
            spare.pop_back();
        }
    }
    if (!message)
    {
        auto& spares = ThreadSpares();
        if (!spares.empty())
        {
            message = std::move(spares.back());
            spares.pop_back();
        }
        else
        {
            message = std::make_unique<BaseMessage>();
        }
    }
    return Ptr(message.release());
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
        message->m_Arguments.AppendNew(Boxed(static_cast<int32_t>(i)), std::move(args[i]));
    }
    return message;
}

void BaseMessage::Release(Ptr& message)
{
    message.reset();
}

void BaseMessage::ReleaseRaw(BaseMessage* raw) noexcept
{
    std::unique_ptr<BaseMessage> message(raw);
    if (!message)
    {
        return;
    }
    const int32_t id = message->m_ID;
    message->Reset();
    {
        MessagePools& all = Pools();
        std::lock_guard guard(all.lock);
        auto found = all.pools.find(id);
        if (found != all.pools.end() && found->second.spare.size() < found->second.capacity)
        {
            found->second.spare.push_back(std::move(message));
            return;
        }
    }
    auto& spares = ThreadSpares();
    if (spares.size() < kSpareMessagesPerThread)
    {
        spares.push_back(std::move(message));
    }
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
    return found == all.pools.end() ? std::nullopt : std::optional<size_t>(found->second.capacity);
}

void BaseMessage::ResetPoolsForTests()
{
    MessagePools& all = Pools();
    std::lock_guard guard(all.lock);
    all.pools.clear();
    ThreadSpares().clear();
}

} // namespace CorvaFramework
