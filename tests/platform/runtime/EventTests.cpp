/*
 * Checks an event, a list of handlers called in the order they were added, mainly in the cases
 * where the list changes while it is being called. Handlers write a short text with their name and
 * argument to one shared log, and each test compares that log with the calls it expects.
 * Subscriptions are ended by an equal handler or by the token that Add returned. The rules tested
 * are that a handler removed during a call is not run later in that call, one added waits for the
 * next call, and an event that is cleared, replaced or destroyed stops its calls.
 */
#include "platform/runtime/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using Platform::Runtime::Event;
using Platform::Runtime::EventToken;

namespace
{

// Global so that a plain function and lambdas without captures can write to it. It has to be
// emptied before each call that is measured.
std::vector<std::string> g_calls;

void FreeHandler(int value)
{
    g_calls.push_back("free" + std::to_string(value));
}

// Each method leaves its own mark, "a1", "a-other1" or "a-const1", so the log tells which method
// ran on which object.
struct Receiver
{
    std::string name;
    void OnValue(int value) { g_calls.push_back(name + std::to_string(value)); }
    void OnOther(int value) { g_calls.push_back(name + "-other" + std::to_string(value)); }
    void OnConst(int value) const { g_calls.push_back(name + "-const" + std::to_string(value)); }
};

class EventTest : public ::testing::Test
{
protected:
    // The log outlives a single test, so without this the entries of an earlier test would still
    // be in it.
    void SetUp() override { g_calls.clear(); }

    static std::vector<std::string> Calls(Event<int>& event, int value)
    {
        // Cleared here so the result holds just the calls made by this one Invoke, nested ones
        // included.
        g_calls.clear();
        event.Invoke(value);
        return g_calls;
    }

    using Calls_t = std::vector<std::string>;
};

} // namespace

TEST_F(EventTest, RemovalByEqualityTakesTheLastMatchingSubscription)
{
    Receiver a{"a"};
    Receiver b{"b"};
    Event<int> event;
    event.Add(&a, &Receiver::OnValue);
    event.Add([](int v) { g_calls.push_back("lambda" + std::to_string(v)); });
    // The same handler a second time: it is not merged with the first, and a1 appears twice below.
    event.Add(&a, &Receiver::OnValue);
    event.Add(&b, &Receiver::OnValue);
    event.Add(&FreeHandler);
    EXPECT_EQ(Calls(event, 1), (Calls_t{"a1", "lambda1", "a1", "b1", "free1"}));

    // Takes the later of the two. The remaining order is a, lambda, b, free; had the first one
    // gone, lambda would lead.
    EXPECT_TRUE(event.Remove(&a, &Receiver::OnValue));
    EXPECT_EQ(Calls(event, 2), (Calls_t{"a2", "lambda2", "b2", "free2"}));

    // Other method of the same receiver, or the same method on another object, is not the same handler.
    EXPECT_FALSE(event.Remove(&a, &Receiver::OnOther));
    EXPECT_FALSE(event.Remove(&a, &Receiver::OnConst));
    EXPECT_TRUE(event.Remove(&FreeHandler));
    EXPECT_FALSE(event.Remove(&FreeHandler));
    EXPECT_TRUE(event.Remove(&b, &Receiver::OnValue));
    // Now the first subscription of a goes, and the next attempt finds none.
    EXPECT_TRUE(event.Remove(&a, &Receiver::OnValue));
    EXPECT_FALSE(event.Remove(&a, &Receiver::OnValue));
    EXPECT_EQ(Calls(event, 3), (Calls_t{"lambda3"}));
    EXPECT_EQ(event.Count(), 1);
}

TEST_F(EventTest, TokensRemoveExactlyTheirSubscription)
{
    Receiver a{"a"};
    Event<int> event;
    // A lambda cannot be compared for equality, so its token is what identifies it for removal.
    const EventToken first = event.Add([](int) { g_calls.push_back("x"); });
    const EventToken second = event.Add([](int) { g_calls.push_back("y"); });
    const EventToken member = event.Add(&a, &Receiver::OnConst);
    EXPECT_TRUE(first.IsValid());
    EXPECT_NE(first, second);

    EXPECT_TRUE(event.Remove(first));
    // A token that has been used matches nothing any more, and neither does a default one.
    EXPECT_FALSE(event.Remove(first));
    EXPECT_FALSE(event.Remove(EventToken{}));
    EXPECT_EQ(Calls(event, 5), (Calls_t{"y", "a-const5"}));
    // Member handlers can be removed by token as well as by object and method.
    EXPECT_TRUE(event.Remove(member));
    EXPECT_EQ(Calls(event, 6), (Calls_t{"y"}));

    event.Clear();
    EXPECT_TRUE(event.Empty());
    EXPECT_EQ(Calls(event, 7), Calls_t{});
}

// Handlers change the subscriptions of the event that is calling them.
TEST_F(EventTest, HandlersMayChangeTheListDuringTheCall)
{
    Event<int> event;
    // Declared before the handlers and captured by reference, because a token gets its value only
    // after Add has taken the lambda; a copy would still be empty.
    EventToken self;
    EventToken later;
    self = event.Add(
        [&](int v)
        {
            g_calls.push_back("once" + std::to_string(v));
            // The handler removes itself while it is running, and the call must still go on to the
            // next one.
            event.Remove(self);
        });
    event.Add(
        [&](int v)
        {
            g_calls.push_back("killer" + std::to_string(v));
            // In the second call this token is already used up, so the removal does nothing.
            event.Remove(later);
            event.Add([](int w) { g_calls.push_back("added" + std::to_string(w)); });
        });
    later = event.Add([](int v) { g_calls.push_back("later" + std::to_string(v)); });

    // The removed later handler is skipped; the added one waits for the next call.
    EXPECT_EQ(Calls(event, 1), (Calls_t{"once1", "killer1"}));
    EXPECT_EQ(Calls(event, 2), (Calls_t{"killer2", "added2"}));
    // The killer and two added handlers: each of the two calls added one, and the other two
    // handlers are gone.
    EXPECT_EQ(event.Count(), 3);
}

TEST_F(EventTest, ClearDuringTheCallStopsTheRemainingHandlers)
{
    Event<int> event;
    event.Add(
        [&](int)
        {
            g_calls.push_back("clear");
            event.Clear();
        });
    event.Add([](int) { g_calls.push_back("after"); });
    EXPECT_EQ(Calls(event, 0), (Calls_t{"clear"}));
    EXPECT_TRUE(event.Empty());
}

TEST_F(EventTest, HandlerMayDestroyTheEventsOwner)
{
    struct Window
    {
        Event<int> closed;
    };
    auto window = std::make_unique<Window>();
    // Captures the owning pointer itself by reference, so the handler can destroy the event it is
    // called from.
    window->closed.Add(
        [&](int)
        {
            g_calls.push_back("close");
            // This also ends the subscription whose handler is running, so nothing captured is
            // used after it.
            window.reset();
        });
    window->closed.Add([](int) { g_calls.push_back("after"); });
    // When the handler returns the event no longer exists, and Invoke must notice that before it
    // looks for the next handler.
    window->closed.Invoke(0);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(g_calls, (Calls_t{"close"}));
}

TEST_F(EventTest, NestedCallsAndExceptionsKeepTheListConsistent)
{
    Event<int> event;
    EventToken thrower;
    event.Add(
        [&](int v)
        {
            g_calls.push_back("outer" + std::to_string(v));
            if (v > 0)
            {
                // Calls the same event again from inside a call, so two calls walk the list at
                // once.
                event.Invoke(v - 1);
            }
        });
    thrower = event.Add(
        [&](int v)
        {
            if (v == 0)
            {
                // Removed while two calls are in progress, then both are left by the exception.
                // The removal must still be completed, as the count of 1 shows.
                event.Remove(thrower);
                throw std::runtime_error("handler failed");
            }
        });
    g_calls.clear();
    EXPECT_THROW(event.Invoke(1), std::runtime_error);
    // The inner call throws before the outer one reaches the second handler, so that handler never
    // sees 1.
    EXPECT_EQ(g_calls, (Calls_t{"outer1", "outer0"}));
    EXPECT_EQ(event.Count(), 1);
    EXPECT_EQ(Calls(event, 0), (Calls_t{"outer0"}));
}

TEST_F(EventTest, MovedEventKeepsItsHandlers)
{
    Event<const std::string&> source;
    std::string received;
    source.Add([&](const std::string& text) { received = text; });
    // The handler refers to the local string, not to the event, so it works unchanged from its new
    // place.
    Event<const std::string&> target = std::move(source);
    target.Invoke("hello");
    EXPECT_EQ(received, "hello");
    EXPECT_EQ(target.Count(), 1);

    Event<const std::string&> other;
    other = std::move(target);
    // The call operator does the same as Invoke.
    other("again");
    EXPECT_EQ(received, "again");
}

TEST_F(EventTest, MemberHandlersMayChangeTheListDuringTheCall)
{
    Event<int> event;
    Receiver first{"first"};
    Receiver second{"second"};
    Receiver third{"third"};
    event.Add(&first, &Receiver::OnValue);
    event.Add(
        [&](int)
        {
            // This handler has already run in the current call. Taking it out must not shift the
            // walk, or first-other would be missed.
            event.Remove(&first, &Receiver::OnValue);
            event.Remove(&second, &Receiver::OnValue);
            event.Add(&third, &Receiver::OnConst);
        });
    event.Add(&second, &Receiver::OnValue);
    event.Add(&first, &Receiver::OnOther);

    // The removed second is skipped at once; third waits for the next call.
    EXPECT_EQ(Calls(event, 1), (Calls_t{"first1", "first-other1"}));
    EXPECT_EQ(Calls(event, 2), (Calls_t{"first-other2", "third-const2"}));
    // Each call added third once more.
    EXPECT_EQ(event.Count(), 4);
    EXPECT_TRUE(event.Remove(&third, &Receiver::OnConst));
    EXPECT_TRUE(event.Remove(&third, &Receiver::OnConst));
    EXPECT_FALSE(event.Remove(&third, &Receiver::OnConst));
}

TEST_F(EventTest, EventGoneInsideANestedCallStopsEveryCallInProgress)
{
    // Destroyed, or replaced by assignment, from the inner of two calls in progress.
    for (const bool replace : {false, true})
    {
        // Adds the name of the variant to the message of a failure in this pass.
        SCOPED_TRACE(replace ? "replaced" : "destroyed");
        struct Window
        {
            Event<int> closed;
        };
        auto window = std::make_unique<Window>();
        Receiver after{"after"};
        window->closed.Add(
            [&](int v)
            {
                g_calls.push_back("handler" + std::to_string(v));
                if (v > 0)
                {
                    // Nothing may follow this call here: when it returns, window may be empty.
                    window->closed.Invoke(v - 1);
                }
                else if (replace)
                {
                    // The window survives but its event is now an empty one, and both calls in
                    // progress must stop as if it had been destroyed.
                    window->closed = Event<int>();
                }
                else
                {
                    window.reset();
                }
            });
        window->closed.Add(&after, &Receiver::OnValue);
        g_calls.clear();
        window->closed.Invoke(1);
        // Neither the inner nor the outer call goes on to the second handler.
        EXPECT_EQ(g_calls, (Calls_t{"handler1", "handler0"}));
        if (replace)
        {
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->closed.Empty());
        }
        else
        {
            EXPECT_EQ(window, nullptr);
        }
    }
}

// Outside a call, a removed handler goes at once, but only once the list is whole again: the destructor of
// what it captured may change the list itself.
TEST_F(EventTest, ARemovedHandlersCaptureMayRemoveAnotherAsItGoes)
{
    Event<int> event;
    EventToken other;
    // Its destructor runs inside Remove(leaving) and calls Remove again on the same event.
    struct OnGone
    {
        Event<int>* event = nullptr;
        EventToken* other = nullptr;
        ~OnGone()
        {
            if (event != nullptr)
            {
                g_calls.push_back("gone");
                EXPECT_TRUE(event->Remove(*other));
            }
        }
    };
    event.Add([](int v) { g_calls.push_back("first" + std::to_string(v)); });
    // Shared, so that copies made of the handler do not run the destructor early; it runs when the
    // last reference goes.
    auto guard = std::make_shared<OnGone>();
    guard->event = &event;
    // Holds the token's address, as the token is assigned only further down.
    guard->other = &other;
    const EventToken leaving =
        event.Add([guard](int v) { g_calls.push_back("leaving" + std::to_string(v)); });
    other = event.Add([](int v) { g_calls.push_back("other" + std::to_string(v)); });
    event.Add([](int v) { g_calls.push_back("last" + std::to_string(v)); });
    // Gives up the test's own reference, so the subscription is what keeps the object alive.
    guard.reset();
    EXPECT_EQ(Calls(event, 1), (Calls_t{"first1", "leaving1", "other1", "last1"}));

    g_calls.clear();
    EXPECT_TRUE(event.Remove(leaving));
    EXPECT_EQ(g_calls, Calls_t{"gone"});
    // One Remove call took out two handlers, and first and last must still be linked in order.
    EXPECT_EQ(event.Count(), 2);
    EXPECT_EQ(Calls(event, 2), (Calls_t{"first2", "last2"}));
}
