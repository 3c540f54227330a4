/*
 * Carries messages from any thread to methods registered on scene objects. SendToObject copies the
 * strings into the queue that the newest ObjectMessageSystem published; at the event stage the
 * system takes a batch and looks up the receivers by object name. Two mutexes are involved, one
 * for the published pointer and one inside each queue, and they are never held together.
 * Registrations have no lock and belong to the main thread.
 */
#include "platform/engine/ObjectMessages.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/detail/EngineState.h"
#include "platform/engine/detail/TypeName.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace Platform::Engine
{

namespace detail
{

// The posted messages of one engine, shared with the threads that post: one that posts while the engine
// goes away keeps the queue alive until it is done, and finds it closed.
class ObjectMessageQueue
{
public:
    struct Message
    {
        std::string objectName;
        std::string method;
        std::string text;
    };

    // Full and FullAgain both mean the message was dropped; they differ so that only the first
    // drop is logged.
    enum class Posted
    {
        Yes,
        Closed,
        Full,
        FullAgain,
    };

    // Logs nothing itself: a log callback may post, and must not find the lock held.
    Posted Post(Message message)
    {
        std::lock_guard lock(m_mutex);
        if (m_closed)
        {
            return Posted::Closed;
        }
        // With 4096 waiting, the next post gets Full and later ones FullAgain. Once Take has
        // removed some, a new overflow gets Full again.
        if (m_messages.size() >= ObjectMessages::MaxWaiting)
        {
            const bool first = !m_fullLogged;
            m_fullLogged = true;
            return first ? Posted::Full : Posted::FullAgain;
        }
        m_messages.push_back(std::move(message));
        m_waiting.store(true, std::memory_order_release);
        return Posted::Yes;
    }

    // Moves out up to `most` messages from the front, oldest first. With 100 waiting and a limit
    // of 64, the first call returns 64 and keeps 36, and m_waiting stays true so the next frame
    // comes back for them.
    std::vector<Message> Take(std::size_t most)
    {
        // Most frames have nothing posted: they take no lock. A post made before the frame began is seen.
        if (!m_waiting.load(std::memory_order_acquire))
        {
            return {};
        }
        std::lock_guard lock(m_mutex);
        const std::size_t count = std::min(most, m_messages.size());
        std::vector<Message> taken(std::make_move_iterator(m_messages.begin()),
                                   std::make_move_iterator(m_messages.begin() + static_cast<long>(count)));
        m_messages.erase(m_messages.begin(), m_messages.begin() + static_cast<long>(count));
        // Recomputed under the lock, so a post cannot slip in between the emptiness check and the
        // store and be left unseen.
        m_waiting.store(!m_messages.empty(), std::memory_order_release);
        if (count > 0)
        {
            m_fullLogged = false;
        }
        return taken;
    }

    std::size_t Size() const
    {
        std::lock_guard lock(m_mutex);
        return m_messages.size();
    }

    // A thread that fetched the queue earlier can still post after this; it gets Closed and its
    // message is not stored.
    void Close()
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_messages.clear();
        m_waiting.store(false, std::memory_order_release);
    }

private:
    mutable std::mutex m_mutex;
    std::deque<Message> m_messages;
    // Whether m_messages holds any; written under the lock.
    std::atomic<bool> m_waiting{false};
    bool m_closed = false;
    bool m_fullLogged = false;
};

} // namespace detail

namespace
{

std::mutex g_queueMutex;
std::shared_ptr<detail::ObjectMessageQueue> g_queue;

std::shared_ptr<detail::ObjectMessageQueue> PublishedQueue()
{
    std::lock_guard lock(g_queueMutex);
    return g_queue;
}

// Withdraws the queue only if it is still the published one, so an engine going away leaves a
// newer engine's queue in place.
void Unpublish(const std::shared_ptr<detail::ObjectMessageQueue>& queue)
{
    std::lock_guard lock(g_queueMutex);
    if (g_queue == queue)
    {
        g_queue.reset();
    }
}

ObjectMessageSystem& System()
{
    auto* system = detail::State().objectMessages;
    if (system == nullptr)
    {
        throw std::logic_error("the engine delivers no object messages");
    }
    return *system;
}

} // namespace

// True means queued, not delivered: a wrong object or method name shows up later, as a warning
// from Deliver. Texts of exactly the limit pass, and the size check runs before the strings are
// copied.
bool ObjectMessages::SendToObject(std::string_view objectName, std::string_view method, std::string_view text)
{
    if (objectName.size() > MaxNameBytes || method.size() > MaxNameBytes || text.size() > MaxTextBytes)
    {
        EngineLog::LogError("SendToObject: a message of " + std::to_string(text.size()) +
                            " bytes or a name above " + std::to_string(MaxNameBytes) + " bytes; dropped");
        return false;
    }
    using Posted = detail::ObjectMessageQueue::Posted;
    // This shared pointer keeps the queue alive through the Post even if the engine drops its own
    // meanwhile.
    const auto queue = PublishedQueue();
    const Posted posted = queue
                              ? queue->Post({std::string(objectName), std::string(method), std::string(text)})
                              : Posted::Closed;
    switch (posted)
    {
    case Posted::Yes:
        return true;
    case Posted::Closed:
        EngineLog::LogWarning("SendToObject: no engine is running; '" + std::string(method) + "' for '" +
                              std::string(objectName) + "' dropped");
        break;
    case Posted::Full:
        EngineLog::LogWarning("SendToObject: " + std::to_string(MaxWaiting) +
                              " messages wait; further ones are dropped until some are delivered");
        break;
    case Posted::FullAgain:
        break;
    }
    return false;
}

void ObjectMessages::RegisterMethod(Behaviour& receiver, std::string method, Method call)
{
    auto& registrations = System().m_registrations;
    for (auto& registration : registrations)
    {
        // Replacing in place keeps the entry's position, and with it the order in which methods
        // run.
        if (registration.receiver.Get() == &receiver && registration.method == method)
        {
            registration.call = std::move(call);
            return;
        }
    }
    registrations.push_back({ObjectRef<Behaviour>(&receiver), std::move(method), std::move(call)});
}

std::size_t ObjectMessages::WaitingCount()
{
    return System().m_queue->Size();
}

ObjectMessageSystem::ObjectMessageSystem() : m_queue(std::make_shared<detail::ObjectMessageQueue>())
{
    std::lock_guard lock(g_queueMutex);
    g_queue = m_queue;
}

ObjectMessageSystem::~ObjectMessageSystem()
{
    Unpublish(m_queue);
}

void ObjectMessageSystem::RunStage(FrameStage stage)
{
    if (stage != FrameStage::EventSystem)
    {
        return;
    }
    // Dead receivers are dropped before the batch; those that die during it are caught by the null
    // checks in Deliver.
    std::erase_if(m_registrations, [](const Registration& r) { return !r.receiver.IsAlive(); });
    // Messages posted by the methods called now wait for the next frame.
    for (const auto& message : m_queue->Take(ObjectMessages::MaxDeliveredPerFrame))
    {
        Deliver(message.objectName, message.method, message.text);
    }
}

void ObjectMessageSystem::Shutdown()
{
    // Unpublishing first turns new senders away at the lookup, and closing then catches those that
    // already hold the queue. The destructor's own Unpublish finds nothing left to withdraw after
    // this.
    Unpublish(m_queue);
    m_queue->Close();
    m_registrations.clear();
}

// Picks the first matching object, then collects that object's methods. If it lacks the method,
// the message is dropped with a warning, even when another active object of the same name has it.
void ObjectMessageSystem::Deliver(const std::string& objectName, const std::string& method,
                                  const std::string& text)
{
    const SceneObject* target = nullptr;
    for (const auto& registration : m_registrations)
    {
        const Behaviour* receiver = registration.receiver.Get();
        if (receiver != nullptr && receiver->GetSceneObject().ActiveInHierarchy() &&
            receiver->GetSceneObject().Name() == objectName)
        {
            target = &receiver->GetSceneObject();
            break;
        }
    }
    if (target == nullptr)
    {
        EngineLog::LogWarning("SendToObject: no active object '" + objectName + "' takes messages; '" +
                              method + "' dropped");
        return;
    }
    // Copies: a method may register others, or replace itself, while it runs.
    std::vector<Registration> calls;
    for (const auto& registration : m_registrations)
    {
        const Behaviour* receiver = registration.receiver.Get();
        if (receiver != nullptr && &receiver->GetSceneObject() == target && registration.method == method)
        {
            calls.push_back(registration);
        }
    }
    if (calls.empty())
    {
        EngineLog::LogWarning("SendToObject: object '" + objectName + "' has no method '" + method +
                              "'; dropped");
        return;
    }
    auto& state = detail::State();
    for (const auto& call : calls)
    {
        // An earlier call in this loop may have destroyed the receiver. Activity is not checked
        // again, so an object deactivated by the first method still gets the rest.
        Behaviour* receiver = call.receiver.Get();
        if (receiver == nullptr)
        {
            continue;
        }
        detail::RunGuarded(
            state, [&] { call.call(text); },
            [&]
            {
                return "in " + method + " of " + detail::TypeNameOf(*receiver) + " on '" + objectName +
                       "' (SendToObject)";
            });
    }
}

} // namespace Platform::Engine
