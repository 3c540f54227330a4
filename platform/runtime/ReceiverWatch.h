#pragma once

#include <concepts>
#include <memory>

namespace Platform::Runtime
{

// Tells whether an event receiver still lives. A class whose objects can die before their subscriptions
// do (engine objects) offers one through a function `ReceiverWatch EventReceiverWatch(const C&)` found by
// argument-dependent lookup; Event then skips and removes the subscriptions of a dead receiver.
struct ReceiverWatch
{
    std::shared_ptr<const void> token;
    bool (*alive)(const void* token) = nullptr;

    bool Alive() const { return alive == nullptr || alive(token.get()); }
};

template <class C>
concept WatchedReceiver = requires(const C& receiver)
{
    {
        EventReceiverWatch(receiver)
        } -> std::same_as<ReceiverWatch>;
};

} // namespace Platform::Runtime
