/*
 * Pins the contract of the message bus: Send queues a message for a later frame, while
 * SendImmediate delivers inside the call. Most cases register a Receiver, send numbered messages
 * and call Step to run a frame, then compare the recorded values with the expected order. Handler
 * lists, pooling, failure logs, pausing and sends from several threads are checked the same way.
 * The bus here is built directly by the fixture; only the last case gets it from the framework,
 * together with the timers.
 */
#include "framework/kernel/MessageModule.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/FrameTimerModule.h"
#include "framework/kernel/Modules.h"
#include "framework/kernel/TimerModule.h"
#include "framework/message/GameMessageIds.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/kernel/MessageKernelModules.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace CorvaFramework;

// Neither id is registered as secret in any case, so failure lines show their parameters in full.
constexpr int32_t kId = 10000100;
constexpr int32_t kOther = 10000101;

// Records what it was handed, as a bus receiver does.
struct Receiver
{
    std::vector<int> values;
    std::function<void(const BaseMessage&)> also;

    void OnMessage(const BaseMessage& message)
    {
        // Needs an int as parameter 0, so cases that send no arguments register a handler of their
        // own.
        values.push_back(message.Get<int>(0));
        // The value is stored first, so the hook can tell from values.size() which delivery it is
        // in, and whatever a nested send records comes after it.
        if (also)
        {
            also(message);
        }
    }
    void OnThrow(const BaseMessage&) { throw std::runtime_error("handler broke"); }
};

class MessageModuleTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        // The pools are reached through static calls and outlive a bus. Cases that compare
        // PooledCount with an exact number need them empty at the start.
        BaseMessage::ResetPoolsForTests();
        bus = std::make_unique<MessageModule>();
        bus->Initialization();
        CoroutineUtility::Instance()->StartRoutine([this]() -> Platform::Routine { co_await bus->Start(); });
    }

    // Builds a new OnMessage at each call. That is enough to unregister an earlier one, because
    // equality goes by receiver and method and not by the handler object.
    static OnMessage Handler(Receiver& receiver) { return OnMessage(&receiver, &Receiver::OnMessage); }

    CorvaTest::CDebugCapture log;
    std::unique_ptr<MessageModule> bus;
};

TEST_F(MessageModuleTest, DeliversQueuedMessagesInOrderWithinTheFrameBudget)
{
    // With 1500 messages and a budget of 1000, the first frame delivers 1000 and the second the
    // remaining 500.
    MessageModule::SetBudgetSource([] { return 1000; });
    Receiver receiver;
    bus->Register(kId, Handler(receiver));
    for (int i = 0; i < 1500; ++i)
    {
        bus->Send(kId, i);
    }
    EXPECT_TRUE(receiver.values.empty()); // queued, not delivered inside Send
    Step();
    ASSERT_EQ(receiver.values.size(), 1000u);
    Step();
    ASSERT_EQ(receiver.values.size(), 1500u);
    for (int i = 0; i < 1500; ++i)
    {
        ASSERT_EQ(receiver.values[static_cast<size_t>(i)], i);
    }
    EXPECT_EQ(bus->WaitingCount(), 0u);
}

TEST_F(MessageModuleTest, ASmallBudgetTakesTheQueueInOrderWhileSendsKeepArriving)
{
    MessageModule::SetBudgetSource([] { return 2; });
    Receiver receiver;
    bus->Register(kId, Handler(receiver));
    int next = 0;
    // Sends before each frame; the counts waiting after each frame, then the whole order.
    const std::vector<int> sends{7, 0, 1, 0, 0, 3, 0, 0, 0};
    // Each count is the previous one plus the sends, less up to 2 delivered: 0 + 7 - 2 = 5, 5 - 2
    // = 3, 3 + 1 - 2 = 2, 2 - 2 = 0, and later 0 + 3 - 2 = 1.
    const std::vector<size_t> waiting{5, 3, 2, 0, 0, 1, 0, 0, 0};
    for (size_t frame = 0; frame < sends.size(); ++frame)
    {
        for (int i = 0; i < sends[frame]; ++i)
        {
            bus->Send(kId, next++);
        }
        Step();
        EXPECT_EQ(bus->WaitingCount(), waiting[frame]) << "after frame " << frame;
    }
    ASSERT_EQ(receiver.values.size(), static_cast<size_t>(next));
    for (int i = 0; i < next; ++i)
    {
        EXPECT_EQ(receiver.values[static_cast<size_t>(i)], i);
    }
}

TEST_F(MessageModuleTest, ADeliveryUsesTheHandlerListAsItStoodWhenItBegan)
{
    Receiver first, added, removed;
    first.also = [&](const BaseMessage&)
    {
        // True only during the first delivery, since the value is recorded before the hook runs;
        // the list is therefore changed just once.
        if (first.values.size() == 1)
        {
            bus->Register(kId, Handler(added));
            bus->UnRegister(kId, Handler(removed));
        }
    };
    bus->Register(kId, Handler(first));
    bus->Register(kId, Handler(removed));
    bus->Send(kId, 1);
    bus->Send(kId, 2);
    Step();
    EXPECT_EQ(first.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(removed.values, (std::vector<int>{1})); // unregistered during delivery 1: still called for it
    EXPECT_EQ(added.values, (std::vector<int>{2}));   // registered during delivery 1: from the next one
}

// A run of one id's messages shares one hold on the id's handler list; a list the table has replaced
// still serves the message in delivery and goes right after it, also when an immediate send of another
// id came between.
TEST_F(MessageModuleTest, AReplacedHandlerListServesItsMessageAndGoesBeforeTheNext)
{
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watched = token;
    Receiver first, other;
    int owner = 0;
    int calls = 0;
    // The token travels inside the handler, so the weak pointer expires exactly when the last
    // handler list that holds this handler is let go.
    auto counting = [&owner, &calls](std::shared_ptr<int> held)
    {
        return OnMessage(&owner, [held, &calls](const BaseMessage&) { ++calls; });
    };
    std::vector<bool> alive;
    first.also = [&](const BaseMessage& message)
    {
        alive.push_back(!watched.expired());
        if (message.Get<int>(0) == 1)
        {
            // Matches the registered handler although the token differs: the captured state plays
            // no part in the comparison, only the owner and the kind of callable do.
            bus->UnRegister(kId, counting(nullptr));
            bus->SendImmediate(kOther, 9);
        }
    };
    bus->Register(kId, Handler(first));
    bus->Register(kId, counting(token));
    bus->Register(kOther, Handler(other));
    token.reset(); // only the handler list holds it now
    for (int i = 0; i < 3; ++i)
    {
        bus->Send(kId, i);
    }
    Step();
    EXPECT_EQ(first.values, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(other.values, (std::vector<int>{9}));
    // Called for message 0 and for message 1, whose delivery had begun before the removal, but not
    // for message 2.
    EXPECT_EQ(calls, 2);
    // Alive for messages 0 and 1 (it served 1 after its removal), gone before message 2.
    EXPECT_EQ(alive, (std::vector<bool>{true, true, false}));
}

TEST_F(MessageModuleTest, RegistrationBetweenSendAndDeliveryCounts)
{
    Receiver early, late;
    bus->Register(kId, Handler(early));
    bus->Send(kId, 7);
    // Handlers are looked up at delivery and not at Send, so early gets nothing although it was
    // registered when the message was queued. The id keeps its entry, which is why the message
    // survives until late registers.
    bus->UnRegister(kId, Handler(early));
    bus->Register(kId, Handler(late));
    Step();
    EXPECT_TRUE(early.values.empty());
    EXPECT_EQ(late.values, (std::vector<int>{7}));
}

TEST_F(MessageModuleTest, ImmediateSendsReenterAndQueuedSendsWaitForTheNextFrame)
{
    Receiver receiver;
    std::vector<std::string> order;
    receiver.also = [&](const BaseMessage& message)
    {
        const int value = message.Get<int>(0);
        order.push_back("in " + std::to_string(value));
        if (value == 1)
        {
            bus->SendImmediate(kId, 2); // re-enters at once
            bus->Send(kId, 3);          // next frame
        }
        order.push_back("out " + std::to_string(value));
    };
    bus->Register(kId, Handler(receiver));
    bus->SendImmediate(kId, 1);
    // Delivery of 2 is nested in that of 1, so "out 1" comes last. The queued 3 is missing because
    // no frame has run yet.
    EXPECT_EQ(order, (std::vector<std::string>{"in 1", "in 2", "out 2", "out 1"}));
    Step();
    EXPECT_EQ(receiver.values, (std::vector<int>{1, 2, 3}));

    // A queued handler's own queued send is not delivered in the same frame.
    receiver.values.clear();
    receiver.also = [&](const BaseMessage& message)
    {
        if (message.Get<int>(0) == 10)
        {
            bus->Send(kId, 11);
        }
    };
    bus->Send(kId, 10);
    Step();
    EXPECT_EQ(receiver.values, (std::vector<int>{10}));
    Step();
    EXPECT_EQ(receiver.values, (std::vector<int>{10, 11}));
}

TEST_F(MessageModuleTest, AnImmediateMessageOvertakesQueuedOnes)
{
    Receiver receiver;
    bus->Register(kId, Handler(receiver));
    bus->Send(kId, 1);
    bus->SendImmediate(kId, 2);
    Step();
    // 2 was delivered inside SendImmediate, before the Step got to the queue.
    EXPECT_EQ(receiver.values, (std::vector<int>{2, 1}));
}

TEST_F(MessageModuleTest, AFailingHandlerIsLoggedAndCostsOnlyTheRestOfItsMessage)
{
    Receiver thrower, second, other;
    bus->Register(kId, OnMessage(&thrower, &Receiver::OnThrow));
    bus->Register(kId, Handler(second));
    bus->Register(kOther, Handler(other));
    // The braces make sure that the text of a message is never taken as a format string when the
    // failure is logged.
    bus->Send(kId, 1, "text {0} with braces");
    bus->Send(kOther, 5);
    Step();
    // The thrower stands first in the list, so its exception ends the delivery of this message
    // before the second handler is reached.
    EXPECT_TRUE(second.values.empty());
    EXPECT_EQ(other.values, (std::vector<int>{5})); // delivery goes on in the same frame
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 2u);
    // One failed queued delivery writes two errors, first the exception and then the message.
    // Searching backwards from position 0 is a prefix test, as the text after the dashes is not
    // fixed here.
    EXPECT_EQ(errors[0].rfind("runtime_error : handler broke -- ", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1],
              "[10000100]MID : 10000100 [ Sender : null , Param : 0 , 1 , Param : 1 , text {0} with "
              "braces ]");

    // The first handler fails again: the second is still called for a later message of the id.
    bus->UnRegister(kId, OnMessage(&thrower, &Receiver::OnThrow));
    bus->Send(kId, 2);
    Step();
    EXPECT_EQ(second.values, (std::vector<int>{2}));

    // Immediate: an exception entry, swallowed.
    log.Clear();
    bus->Register(kOther, OnMessage(&thrower, &Receiver::OnThrow));
    EXPECT_NO_THROW(bus->SendImmediate(kOther, 6));
    // An immediate failure writes a single entry, without the line that lists the message and its
    // parameters.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Lines()[0].kind, LogKind::Exception);
    EXPECT_EQ(log.Errors()[0], "handler broke");
}

TEST_F(MessageModuleTest, AFailureLineMasksTheParametersOfLoginMessages)
{
    Receiver thrower;
    for (int32_t id : {static_cast<int32_t>(CorvaGame::NOTIFY::AccountInputCompleted),
                       static_cast<int32_t>(CorvaGame::NOTIFY::MobileAccountInputCompleted),
                       static_cast<int32_t>(CorvaGame::GM::SdkLoginSuccess),
                       static_cast<int32_t>(CorvaGame::GM::LoginWebService)})
    {
        bus->Register(id, OnMessage(&thrower, &Receiver::OnThrow));
        bus->Send(id, "player01", "secret-password");
    }
    Step();
    const auto errors = log.Errors();
    // Four ids with two lines each. The lines that list the message are the odd ones, so errors[1]
    // belongs to the first id.
    ASSERT_EQ(errors.size(), 8u);
    for (const std::string& line : errors)
    {
        // Both lines of a failure are searched, the exception as well as the message.
        EXPECT_EQ(line.find("player01"), std::string::npos) << line;
        EXPECT_EQ(line.find("secret-password"), std::string::npos) << line;
    }
    EXPECT_EQ(errors[1], "[10000237]MID : 10000237 [ Sender : null , Param : 0 , *** , Param : 1 , *** ]");
}

// Masking is declared with the id: a new message that carries a credential is masked once it registers
// as secret; an id registered without the flag, or not at all, shows its values.
TEST_F(MessageModuleTest, AMessageIdRegisteredAsSecretIsMaskedAndOthersAreNot)
{
    constexpr int32_t kToken = 10000150;
    constexpr int32_t kPlain = 10000151;
    BaseMessage::RegisterId(kToken, {.secret = true});
    BaseMessage::RegisterId(kPlain, {});
    Receiver thrower;
    for (int32_t id : {kToken, kPlain, kOther})
    {
        bus->Register(id, OnMessage(&thrower, &Receiver::OnThrow));
        bus->Send(id, "player01", "token-123");
    }
    Step();
    const auto errors = log.Errors();
    // Three ids with two lines each: indexes 1, 3 and 5 list the messages in the order they were
    // sent.
    ASSERT_EQ(errors.size(), 6u);
    EXPECT_EQ(errors[1], "[10000150]MID : 10000150 [ Sender : null , Param : 0 , *** , Param : 1 , *** ]");
    EXPECT_EQ(errors[3],
              "[10000151]MID : 10000151 [ Sender : null , Param : 0 , player01 , Param : 1 , token-123 ]");
    EXPECT_EQ(errors[5],
              "[10000101]MID : 10000101 [ Sender : null , Param : 0 , player01 , Param : 1 , token-123 ]");
    EXPECT_TRUE(BaseMessage::IsSecret(kToken));
    EXPECT_FALSE(BaseMessage::IsSecret(kPlain));
    EXPECT_FALSE(BaseMessage::IsSecret(kOther));
    // Masking covers the parameters only; the sender is still shown for a secret id.
    EXPECT_EQ(BaseMessage::Create(kToken, {}, "sender")->ToString(), "MID : 10000150 [ Sender : sender ]");
}

TEST_F(MessageModuleTest, RegistrationKeepsDuplicatesAndEntries)
{
    Receiver receiver;
    bus->Register(kId, Handler(receiver));
    bus->Register(kId, Handler(receiver));
    bus->SendImmediate(kId, 1);
    EXPECT_EQ(receiver.values.size(), 2u);
    // Removes one of the two equal entries, so the next send adds one call to the two already
    // made, which gives 3.
    bus->UnRegister(kId, Handler(receiver));
    bus->SendImmediate(kId, 2);
    EXPECT_EQ(receiver.values.size(), 3u);
    bus->UnRegister(kId, Handler(receiver));
    EXPECT_TRUE(bus->IsRegister(kId)); // the entry stays, empty
    bus->Send(kId, 3);
    EXPECT_EQ(bus->WaitingCount(), 1u); // still queued, dropped at delivery
    Step();
    EXPECT_EQ(bus->WaitingCount(), 0u);
    EXPECT_EQ(receiver.values.size(), 3u);

    bus->UnRegister(kOther, Handler(receiver)); // never registered: silent
    EXPECT_FALSE(bus->IsRegister(kOther));
    bus->Send(kOther, 1);
    EXPECT_EQ(bus->WaitingCount(), 0u); // no entry: dropped at once
    // Even an empty handler creates the entry for the id, and it does not keep the receiver
    // registered after it from getting its message below.
    bus->Register(kOther, OnMessage());
    EXPECT_TRUE(bus->IsRegister(kOther));

    // Equality is by receiver and method.
    Receiver another;
    bus->Register(kOther, Handler(receiver));
    bus->UnRegister(kOther, Handler(another));
    // Same receiver but another method, so the registration stays and 9 still arrives.
    bus->UnRegister(kOther, OnMessage(&receiver, &Receiver::OnThrow));
    bus->SendImmediate(kOther, 9);
    EXPECT_EQ(receiver.values.back(), 9);
}

TEST_F(MessageModuleTest, PauseControlsQueuingOnly)
{
    Receiver receiver;
    bus->Register(kId, Handler(receiver));
    // The argument says whether sends are still queued during the pause. With true, message 1 is
    // queued and delivered as usual, although IsPause answers true.
    bus->Pause(true);
    EXPECT_TRUE(bus->IsPause());
    bus->Send(kId, 1);
    Step();
    EXPECT_EQ(receiver.values, (std::vector<int>{1}));

    bus->Send(kId, 2); // queued before the blocking pause: still delivered
    bus->Pause(false);
    bus->Send(kId, 3); // lost
    // Immediate delivery ignores the pause, so 4 is recorded before the Step delivers the older 2.
    bus->SendImmediate(kId, 4);
    Step();
    bus->Resume();
    EXPECT_FALSE(bus->IsPause());
    bus->Send(kId, 5);
    Step();
    EXPECT_EQ(receiver.values, (std::vector<int>{1, 4, 2, 5}));
}

TEST_F(MessageModuleTest, ClearingTheQueueFromAHandlerEndsTheBatch)
{
    Receiver receiver;
    // Runs in the middle of a batch: the first delivery drops the other four messages, and the bus
    // must not go on to them.
    receiver.also = [&](const BaseMessage&) { bus->ClearWaitingWork(); };
    bus->Register(kId, Handler(receiver));
    for (int i = 0; i < 5; ++i)
    {
        bus->Send(kId, i);
    }
    Step();
    EXPECT_EQ(receiver.values, (std::vector<int>{0}));
    EXPECT_EQ(BaseMessage::PooledCount(kId), 5u); // delivered and drained messages went back to the pool
    Step();
    EXPECT_EQ(receiver.values.size(), 1u);
}

TEST_F(MessageModuleTest, WithinAFramesBatchTheRestStillWaitsAndNewHandlersCount)
{
    Receiver first;
    Receiver second;
    std::vector<size_t> waiting;
    first.also = [&](const BaseMessage& message)
    {
        // The message in delivery no longer counts as waiting, but the rest of its batch does.
        // Three sends therefore read 2, 1 and 0.
        waiting.push_back(bus->WaitingCount());
        if (message.Get<int>(0) == 0)
        {
            bus->Register(kId, Handler(second)); // the next message of this very batch reaches it
        }
    };
    bus->Register(kId, Handler(first));
    for (int i = 0; i < 3; ++i)
    {
        bus->Send(kId, i);
    }
    Step();
    EXPECT_EQ(first.values, (std::vector<int>{0, 1, 2}));
    // Registered during message 0, whose delivery keeps the list it began with, so the new handler
    // starts with message 1.
    EXPECT_EQ(second.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(waiting, (std::vector<size_t>{2, 1, 0}));
}

TEST_F(MessageModuleTest, AMessageWithoutArgumentsHasAnEmptyTable)
{
    bool seen = false;
    Receiver receiver;
    bus->Register(kId, OnMessage(&receiver,
                                 [&](const BaseMessage& message) {
                                     // Reading a parameter that is not there gives a null value
                                     // and does not fail; a message sent without a sender has a
                                     // null one.
                                     seen = message.Params().Empty() && message.Get(0).IsNull() &&
                                            message.Sender().IsNull();
                                 }));
    bus->Send(kId);
    Step();
    EXPECT_TRUE(seen);
}

// A pooled message keeps its table's storage, never its entries: a shorter send after a longer one
// sees only its own values, through the queue, immediate delivery and the vector form alike.
TEST_F(MessageModuleTest, APooledMessageCarriesNoValuesOfItsLastUse)
{
    std::vector<std::pair<size_t, std::string>> seen;
    Receiver receiver;
    // Count and text are copied out during the delivery, because the message object is reused
    // afterwards and a kept reference would show a later use.
    bus->Register(kId, OnMessage(&receiver, [&](const BaseMessage& message)
                                 { seen.emplace_back(message.Params().Count(), message.ToString()); }));
    bus->Send(kId, 1, std::string("two"), 3.5);
    Step();
    bus->Send(kId, 7);
    Step();
    bus->SendImmediate(kId, 8, 9);
    bus->SendImmediate(kId);
    // The elements of the vector become the parameters themselves, so this counts as one parameter
    // and not as a list inside one.
    bus->Send(kId, std::vector<Boxed>{Boxed(5)});
    Step();
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].first, 3u);
    // Compared with a message made of key 0 and value 7 alone; a leftover "two" or 3.5 from the
    // longer send would show up in the text.
    EXPECT_EQ(seen[1], (std::pair<size_t, std::string>{
                           1u, BaseMessage::Create(kId, {{Boxed(0), Boxed(7)}})->ToString()}));
    EXPECT_EQ(seen[2].first, 2u);
    EXPECT_EQ(seen[3].first, 0u);
    EXPECT_EQ(seen[4].first, 1u);
    EXPECT_GE(BaseMessage::PooledCount(kId), 1u);
}

// Delivered messages go back to their pools with the frame's batch, but each lets go of its texts and
// objects as its own delivery ends.
TEST_F(MessageModuleTest, ADeliveredMessageLetsGoOfItsObjectsBeforeTheNextDelivery)
{
    struct Payload
    {
    };
    auto payload = std::make_shared<Payload>();
    std::weak_ptr<Payload> watched = payload;
    std::vector<bool> alive;
    Receiver receiver;
    // During the first delivery the message itself still holds the payload. By the second, in the
    // same frame, it has to be gone.
    bus->Register(kId,
                  OnMessage(&receiver, [&](const BaseMessage&) { alive.push_back(!watched.expired()); }));
    bus->Send(kId, payload, std::string("text"));
    payload.reset(); // only the message holds it now
    bus->Send(kId, 1);
    Step();
    EXPECT_EQ(alive, (std::vector<bool>{true, false}));
    // Both messages were queued at the same time, so neither could reuse the other and two objects
    // return to the pool.
    EXPECT_EQ(BaseMessage::PooledCount(kId), 2u);
}

TEST_F(MessageModuleTest, EnumerationIdsAreTheirNumbers)
{
    Receiver receiver;
    bus->Register(FM::Connected, Handler(receiver));
    bus->Register(UM::TipsClosed, Handler(receiver));
    bus->Register(CorvaGame::NOTIFY::OpenWnd, Handler(receiver));
    EXPECT_TRUE(bus->IsRegister(1));
    EXPECT_TRUE(bus->IsRegister(1000003));
    EXPECT_TRUE(bus->IsRegister(10000229));
    // An enumeration value and its plain number reach the same entry, whichever form was used to
    // register; 1000003 below was registered as UM::TipsClosed.
    bus->SendImmediate(FM::Connected, 1);
    bus->SendImmediate(1000003, 2);
    bus->SendImmediate(CorvaGame::NOTIFY::OpenWnd, 3);
    EXPECT_EQ(receiver.values, (std::vector<int>{1, 2, 3}));
}

TEST_F(MessageModuleTest, ResetEmptiesTheTableAndTheQueue)
{
    Receiver receiver;
    bus->Register(kId, Handler(receiver));
    bus->Send(kId, 1);
    bus->Reset();
    EXPECT_FALSE(bus->IsRegister(kId));
    EXPECT_EQ(bus->WaitingCount(), 0u);
    // Runs a frame to show that the message was really dropped and not just left out of the count.
    Step();
    EXPECT_TRUE(receiver.values.empty());
}

TEST_F(MessageModuleTest, SendsFromOtherThreadsAreDeliveredOnTheMainThread)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::vector<int>> perThread(kThreads);
    int offMain = 0;
    Receiver receiver;
    receiver.also = [&](const BaseMessage& message)
    {
        // Adds 1 for each delivery made on another thread. The counter and the vectors have no
        // lock, since the handler is expected to run on the main thread only.
        offMain += std::this_thread::get_id() != mainThread;
        // Parameter 1 is the index of the sender and parameter 0 its running number, so the order
        // can be checked for each thread by itself. Nothing is promised about the order between
        // threads.
        perThread[static_cast<size_t>(message.Get<int>(1))].push_back(message.Get<int>(0));
    };
    bus->Register(kId, Handler(receiver));
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t)
    {
        senders.emplace_back(
            [this, t]
            {
                for (int i = 0; i < kPerThread; ++i)
                {
                    bus->Send(kId, i, t);
                }
            });
    }
    // Frames run while the senders are still at work.
    while (receiver.values.size() < static_cast<size_t>(kThreads * kPerThread / 2))
    {
        Step();
    }
    for (auto& sender : senders)
    {
        sender.join();
    }
    // After the joins nothing new is sent; up to 100 more frames may deliver what is left of the 4
    // * 500 = 2000 messages.
    RunUntil([&] { return receiver.values.size() == static_cast<size_t>(kThreads * kPerThread); }, 100);
    EXPECT_EQ(offMain, 0);
    for (const auto& values : perThread)
    {
        ASSERT_EQ(values.size(), static_cast<size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i)
        {
            ASSERT_EQ(values[static_cast<size_t>(i)], i); // each sender's messages keep their order
        }
    }
}

class KernelModulesTest : public CorvaTest::EngineTest
{
};

TEST_F(KernelModulesTest, TheKernelCreatesTheBusAndTheTimersByName)
{
    EXPECT_EQ(Modules::Message(), nullptr);
    {
        // The inner scope ends the kernel: its destructor releases the framework and takes the
        // modules off the factory, which is why the accessor answers null again after the brace.
        CorvaTest::StartedKernelModules kernel(harness);
        ASSERT_NE(Modules::Timer(), nullptr);
        ASSERT_NE(Modules::FrameTimer(), nullptr);
        ASSERT_NE(Modules::Message(), nullptr);
        EXPECT_TRUE(Modules::Timer()->IsRunning());
        EXPECT_TRUE(Modules::FrameTimer()->IsRunning());

        Receiver receiver;
        Modules::Message()->Register(FM::Connected, OnMessage(&receiver, &Receiver::OnMessage));
        Modules::Message()->Send(FM::Connected, 4);
        Step();
        EXPECT_EQ(receiver.values, (std::vector<int>{4}));
    }
    EXPECT_EQ(Modules::Message(), nullptr);
}

} // namespace
