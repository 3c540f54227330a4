#pragma once

#include "platform/engine/EngineSystem.h"
#include "platform/engine/ObjectRef.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Engine
{

class Behaviour;

namespace detail
{
class ObjectMessageQueue;
}

// Messages that platform code (SDK callbacks, the device bridge) sends to a scene object by its name: a
// method name and one text. Posted from any thread; the current engine delivers them in the event stage
// of the next frame that begins (after the UI's input), in the order posted, at most MaxDeliveredPerFrame
// a frame: the rest wait for the following frames, in order. A message goes to the first object, in
// order of registration, that is active in the hierarchy, has that name and a behaviour that registered
// a method for it; there every method registered under that name runs, in registration order. A message
// that finds no such object or method costs one logged warning and changes nothing.
class ObjectMessages
{
public:
    using Method = std::function<void(const std::string& text)>;

    static constexpr std::size_t MaxDeliveredPerFrame = 64;
    // Messages waiting at most, and the longest texts; beyond them a message is dropped (logged).
    static constexpr std::size_t MaxWaiting = 4096;
    static constexpr std::size_t MaxNameBytes = 256;
    static constexpr std::size_t MaxTextBytes = 1 << 20;

    // Any thread. False (logged) when no engine is running or a bound refuses the message.
    static bool SendToObject(std::string_view objectName, std::string_view method, std::string_view text);
    // Main thread. `call` answers messages named `method` sent to the receiver's scene object; it
    // replaces what the receiver registered under that name before and goes when the receiver is
    // destroyed.
    static void RegisterMethod(Behaviour& receiver, std::string method, Method call);
    // Posted messages not delivered yet.
    static std::size_t WaitingCount();

    ObjectMessages() = delete;
};

// The engine's built-in system behind ObjectMessages (stage EventSystem, after the event system).
class ObjectMessageSystem final : public EngineSystem
{
public:
    ObjectMessageSystem();
    ~ObjectMessageSystem() override;

    void RunStage(FrameStage stage) override;
    void Shutdown() override;

private:
    friend class ObjectMessages;

    struct Registration
    {
        ObjectRef<Behaviour> receiver;
        std::string method;
        ObjectMessages::Method call;
    };

    void Deliver(const std::string& objectName, const std::string& method, const std::string& text);

    std::shared_ptr<detail::ObjectMessageQueue> m_queue;
    std::vector<Registration> m_registrations;
};

} // namespace Platform::Engine
