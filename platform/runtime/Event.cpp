#include "platform/runtime/Event.h"

#include <algorithm>
#include <iterator>

namespace Platform::Runtime::Detail
{

bool HandlerIdentity::Matches(const HandlerIdentity& other) const
{
    // The cheap comparisons first; type_info equality can compare names, so the same object is taken as
    // equal without it.
    return type != nullptr && other.type != nullptr && receiver == other.receiver && bytes == other.bytes &&
           (type == other.type || *type == *other.type);
}

EventList::CallScope::CallScope(EventList& list) : m_list(list), m_size(list.m_subscriptions.size())
{
    ++m_list.m_callDepth;
}

EventList::CallScope::~CallScope()
{
    if (--m_list.m_callDepth != 0)
    {
        return;
    }
    if (m_list.m_detached)
    {
        // The owning event went during the call; this was the last call to hold the list.
        delete &m_list;
        return;
    }
    m_list.Compact();
}

void EventList::Release(EventList* list)
{
    if (list == nullptr)
    {
        return;
    }
    list->m_detached = true;
    if (list->m_callDepth == 0)
    {
        delete list;
    }
}

EventToken EventList::Append(std::unique_ptr<Subscription> subscription)
{
    subscription->token = m_nextToken++;
    const EventToken token{subscription->token};
    m_subscriptions.push_back(std::move(subscription));
    return token;
}

bool EventList::RemoveLast(const HandlerIdentity& identity)
{
    for (std::size_t i = m_subscriptions.size(); i-- > 0;)
    {
        Subscription& subscription = *m_subscriptions[i];
        if (!subscription.active)
        {
            continue;
        }
        if (!subscription.watch.Alive())
        {
            // A dead receiver's address may be a new object's now: it matches nothing.
            Deactivate(i);
            continue;
        }
        if (subscription.identity.Matches(identity))
        {
            Deactivate(i);
            return true;
        }
    }
    return false;
}

bool EventList::Remove(EventToken token)
{
    for (std::size_t i = 0; i < m_subscriptions.size(); ++i)
    {
        if (m_subscriptions[i]->active && m_subscriptions[i]->token == token.id)
        {
            Deactivate(i);
            return true;
        }
    }
    return false;
}

void EventList::Clear()
{
    for (auto& subscription : m_subscriptions)
    {
        subscription->active = false;
    }
    m_hasInactive = true;
    Compact();
}

int EventList::Count() const
{
    return static_cast<int>(std::count_if(m_subscriptions.begin(), m_subscriptions.end(),
                                          [](const auto& subscription) { return subscription->Live(); }));
}

void EventList::Deactivate(std::size_t index)
{
    m_subscriptions[index]->active = false;
    m_hasInactive = true;
    Compact();
}

void EventList::Compact()
{
    if (m_callDepth > 0 || !m_hasInactive)
    {
        return;
    }
    // Destroy the removed handlers only once the list is consistent again: a captured object's destructor
    // may well unsubscribe something else. A removal is mostly of one handler, which goes without the
    // partition's buffer.
    const auto active = [](const auto& subscription) { return subscription->active; };
    if (const auto first = std::find_if_not(m_subscriptions.begin(), m_subscriptions.end(), active);
        first != m_subscriptions.end() &&
        std::find_if_not(first + 1, m_subscriptions.end(), active) == m_subscriptions.end())
    {
        const std::unique_ptr<Subscription> removed = std::move(*first);
        m_subscriptions.erase(first);
        m_hasInactive = false;
        return;
    }
    const auto firstRemoved = std::stable_partition(m_subscriptions.begin(), m_subscriptions.end(), active);
    std::vector<std::unique_ptr<Subscription>> removed(std::make_move_iterator(firstRemoved),
                                                       std::make_move_iterator(m_subscriptions.end()));
    m_subscriptions.erase(firstRemoved, m_subscriptions.end());
    m_hasInactive = false;
}

} // namespace Platform::Runtime::Detail
