/*
 * Tests how a message hands out its parameters and how messages are recycled through pools kept
 * per id. Create takes a ready key/value table, while CreateByParams numbers a plain list from 0;
 * Get then looks up by index and converts, and GetParam looks up by exact key and only casts.
 * Dropping the pointer, or calling Release, sends the message back to the pool of its id. Those
 * pools are static state shared by every test and thread, which is why the fixture resets them
 * around each test.
 */
#include "framework/message/BaseMessage.h"

#include "tests/framework/net/NetTestSupport.h"

#include <gtest/gtest.h>

#include <list>
#include <thread>

using namespace CorvaFramework;

namespace
{

// Two distinct enumeration types, used to show that a boxed enumerator reads back only as its own
// type, whatever its number.
enum class MessageBoxStyle : int32_t
{
    None = 0,
    OkCancel = 2,
};
enum class MessageBoxType : int32_t
{
    Normal = 0,
    Tips = 1,
};

// TearDown runs after the test body, so messages released as its locals go out of scope are
// cleared from the pools too.
class BaseMessageTest : public ::testing::Test
{
protected:
    void SetUp() override { BaseMessage::ResetPoolsForTests(); }
    void TearDown() override { BaseMessage::ResetPoolsForTests(); }

    // The value lands under the int32 key 0, so Get<T>(0) on the result reads it.
    static BaseMessage::Ptr With(Boxed value)
    {
        return BaseMessage::CreateByParams(7, {}, {std::move(value)});
    }

    NetTest::CapturedLog log;
};

} // namespace

TEST_F(BaseMessageTest, MissingParametersGiveDefaultsSilently)
{
    for (int made = 0; made < 2; ++made)
    {
        auto message = made == 0 ? BaseMessage::CreateByParams(7, {}, {}) : BaseMessage::Create(7);
        EXPECT_TRUE(message->Params().Empty());
        EXPECT_EQ(message->Get<int32_t>(0), 0);
        EXPECT_EQ(message->Get<std::string>(3), "");
        EXPECT_TRUE(message->Get(0).IsNull());
    }
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(BaseMessageTest, AnIndexFindsOnlyAnInt32KeyWhereverItStands)
{
    // Keys out of order, and a 64-bit zero that is not the index 0.
    auto message = BaseMessage::Create(7, MessageParams{{Boxed(int64_t{0}), Boxed("wide")},
                                                        {Boxed(1), Boxed(int16_t{5})},
                                                        {Boxed(0), Boxed(int32_t{7})}});
    // The lookup goes by key, not position: key 0 stands third in the table and still gives 7.
    EXPECT_EQ(message->Get<int32_t>(0), 7);
    EXPECT_EQ(message->Get<int64_t>(0), 7); // not the stored type: converted
    EXPECT_EQ(message->Get<std::string>(0), "7");
    EXPECT_EQ(message->Get<int32_t>(1), 5);
    EXPECT_EQ(message->Get<int16_t>(1), 5);
    EXPECT_TRUE(message->Get(2).IsNull());
    EXPECT_TRUE(message->Get(-1).IsNull());
    EXPECT_EQ(message->GetParam<std::string>(Boxed(int64_t{0})), "wide");
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(BaseMessageTest, TypedGetConvertsOrLogsAndGivesTheDefault)
{
    struct Case
    {
        Boxed stored;
        int32_t expected;
        bool logged;
    };
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Text may have spaces around
    // it but must be a whole number, so "2.5" is refused. 2^40 does not fit an int32. A stored
    // null is logged, unlike an absent index, which gives the default silently.
    const Case ints[] = {
        {"12", 12, false},
        {" -7 ", -7, false},
        {"abc", 0, true},
        {"2.5", 0, true},
        {2.5, 2, false},
        {3.5, 4, false},
        {-2.5, -2, false},
        {2.5f, 2, false},
        {true, 1, false},
        {int64_t{1} << 40, 0, true},
        {uint8_t{200}, 200, false},
        {u'A', 65, false},
        {Boxed(), 0, true},
        {BoxParam(MessageBoxStyle::OkCancel), 0, true},
    };
    for (const Case& c : ints)
    {
        log.Clear();
        EXPECT_EQ(With(c.stored)->Get<int32_t>(0), c.expected) << DescribeParam(c.stored);
        EXPECT_EQ(log.lines.size(), c.logged ? 1u : 0u) << DescribeParam(c.stored);
    }
    // Out-of-range numbers give 0 rather than wrapping: 300 does not become 44, nor -1 become
    // 4294967295.
    EXPECT_EQ(With(300)->Get<uint8_t>(0), 0);
    EXPECT_EQ(With(-1)->Get<uint32_t>(0), 0u);
    EXPECT_EQ(With("18446744073709551615")->Get<uint64_t>(0), 18446744073709551615ull);
    EXPECT_EQ(With(7)->Get<double>(0), 7.0);
    EXPECT_EQ(With(" 1e-5")->Get<double>(0), 1e-5);
}

TEST_F(BaseMessageTest, BooleansTextsEnumerationsAndObjects)
{
    EXPECT_TRUE(With(5)->Get<bool>(0));
    EXPECT_FALSE(With(0.0)->Get<bool>(0));
    EXPECT_TRUE(With(" TRUE ")->Get<bool>(0));
    EXPECT_FALSE(With("false")->Get<bool>(0));
    log.Clear();
    // Neither the text "yes" nor a character converts to bool, so each adds one log line.
    EXPECT_FALSE(With("yes")->Get<bool>(0));
    EXPECT_FALSE(With(u'x')->Get<bool>(0));
    EXPECT_EQ(log.lines.size(), 2u);

    EXPECT_EQ(With(12)->Get<std::string>(0), "12");
    EXPECT_EQ(With(true)->Get<std::string>(0), "True");
    EXPECT_EQ(With(0.1)->Get<std::string>(0), "0.1");
    EXPECT_EQ(With(1e-5)->Get<std::string>(0), "1E-05");
    EXPECT_EQ(With(1.0f / 3)->Get<std::string>(0), "0.3333333");
    EXPECT_EQ(With(u'é')->Get<std::string>(0), "é");
    // An enumerator's text is its number, not its name.
    EXPECT_EQ(With(BoxParam(MessageBoxType::Tips))->Get<std::string>(0), "1");

    log.Clear();
    // The plain 2 equals OkCancel's number, yet an integer is not turned into an enumeration: the
    // result is the zero value and an exception is logged.
    EXPECT_EQ(With(2)->Get<MessageBoxStyle>(0), MessageBoxStyle::None);
    EXPECT_EQ(With(BoxParam(MessageBoxType::Tips))->Get<MessageBoxStyle>(0), MessageBoxStyle::None);
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].first, LogKind::Exception);
    EXPECT_EQ(With(BoxParam(MessageBoxStyle::OkCancel))->Get<MessageBoxStyle>(0), MessageBoxStyle::OkCancel);

    // The untyped-object form passes plain values through and refuses objects.
    log.Clear();
    EXPECT_EQ(With(3)->Get<Boxed>(0), Boxed(3));
    EXPECT_TRUE(With(BoxParam(std::make_shared<std::list<int>>()))->Get<Boxed>(0).IsNull());
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(BaseMessageTest, GetParamCastsWithoutConversion)
{
    auto object = std::make_shared<std::list<int>>(3, 1);
    MessageParams table{{"name", "bob"}, {1, BoxParam(object)}, {int64_t{2}, 5}};
    auto message = BaseMessage::Create(9, std::move(table));
    EXPECT_EQ(message->GetParam<std::string>("name"), "bob");
    // Comparing shared pointers compares addresses, so this proves the very same object comes
    // back.
    EXPECT_EQ(message->GetParam<std::shared_ptr<std::list<int>>>(1), object);
    EXPECT_EQ(message->GetParam<int32_t>(int64_t{2}), 5);
    EXPECT_EQ(message->GetParam<int32_t>(2), 0); // an int32 key 2 is another key than the int64 2
    // The 5 is stored as an int32. GetParam does not widen it, so a type mismatch on a key that
    // exists throws, while an absent key gives the default.
    EXPECT_THROW(message->GetParam<int64_t>(int64_t{2}), BoxedCastError);
    EXPECT_THROW(message->GetParam<std::string>(1), BoxedCastError);
    EXPECT_TRUE(message->GetParam("missing").IsNull());
}

TEST_F(BaseMessageTest, TextForm)
{
    auto message = BaseMessage::CreateByParams(5, {}, {7, "a"});
    EXPECT_EQ(message->ToString(), "MID : 5 [ Sender : null , Param : 0 , 7 , Param : 1 , a ]");
    // Reset clears the sender and parameters and sets the id to the lowest int32.
    message->Reset();
    EXPECT_EQ(message->ToString(), "MID : -2147483648 [ Sender : null ]");
    auto withNull = BaseMessage::CreateByParams(1, "me", {Boxed()});
    EXPECT_EQ(withNull->ToString(), "MID : 1 [ Sender : me , Param : 0 , null ]");
}

TEST_F(BaseMessageTest, ReleaseReturnsToThePoolOfTheIdOnce)
{
    auto message = BaseMessage::CreateByParams(7, {}, {1});
    // The raw address is kept only to recognise the same object when it comes out of the pool
    // again.
    BaseMessage* raw = message.get();
    BaseMessage::Release(message);
    // The first Release nulls the pointer, so the second has nothing to return. Were the message
    // pooled twice, two later creates could share one object.
    BaseMessage::Release(message);
    EXPECT_EQ(message, nullptr);
    EXPECT_EQ(BaseMessage::PooledCount(7), 1u);
    auto again = BaseMessage::Create(7, {}, "sender");
    EXPECT_EQ(again.get(), raw);
    EXPECT_EQ(again->ID(), 7);
    EXPECT_TRUE(again->Params().Empty());
    EXPECT_EQ(BaseMessage::PooledCount(7), 0u);
}

TEST_F(BaseMessageTest, TheFirstCreateOfAnIdFixesItsPoolCapacity)
{
    // Each temporary is released at once, but its pool stays, with capacity 10 when CreateByParams
    // came first and 100 when Create did.
    BaseMessage::CreateByParams(1, {}, {}).reset();
    BaseMessage::Create(2).reset();
    EXPECT_EQ(BaseMessage::PoolCapacity(1), 10u);
    EXPECT_EQ(BaseMessage::PoolCapacity(2), 100u);
    EXPECT_EQ(BaseMessage::PoolCapacity(3), std::nullopt);

    std::vector<BaseMessage::Ptr> live;
    // Each id is now filled through the other function, and the capacities hold: of twelve
    // released messages id 1 keeps ten, id 2 all twelve.
    for (int i = 0; i < 12; ++i)
    {
        live.push_back(BaseMessage::Create(1));
        live.push_back(BaseMessage::CreateByParams(2, {}, {}));
    }
    live.clear();
    EXPECT_EQ(BaseMessage::PooledCount(1), 10u);
    EXPECT_EQ(BaseMessage::PooledCount(2), 12u);
}

TEST_F(BaseMessageTest, MessagesMayBeMadeAndReleasedOnAnyThread)
{
    auto work = [](int32_t id)
    {
        for (int i = 0; i < 2000; ++i)
        {
            // Ids 1, 2 and 4 modulo 3 give 1, 2 and 1, so two threads compete for pool 1. Reading
            // back i shows that no other thread was handed the same message.
            auto message = BaseMessage::CreateByParams(id % 3, {}, {i, "x"});
            if (message->Get<int32_t>(0) != i)
            {
                ADD_FAILURE();
            }
        }
    };
    std::thread a(work, 1), b(work, 2), c(work, 4);
    a.join();
    b.join();
    c.join();
    EXPECT_LE(BaseMessage::PooledCount(1), 10u);
}

// A thread remembers the pool it last used and may skip the lock when it sees that pool empty or full;
// what it sees must follow every take and release of other threads and every reset.
TEST_F(BaseMessageTest, APoolSeenFullOrEmptyFollowsTakesAndReleasesOfOtherThreads)
{
    std::vector<BaseMessage::Ptr> live;
    for (int i = 0; i < 11; ++i)
    {
        live.push_back(BaseMessage::CreateByParams(1, {}, {}));
    }
    live.clear(); // ten fill the pool, the eleventh finds it full
    ASSERT_EQ(BaseMessage::PooledCount(1), 10u);

    // Joining at once means live is never touched by two threads together. Three takes bring the
    // pool from ten to seven.
    std::thread([&] {
        for (int i = 0; i < 3; ++i)
        {
            live.push_back(BaseMessage::CreateByParams(1, {}, {}));
        }
    }).join();
    EXPECT_EQ(BaseMessage::PooledCount(1), 7u);
    live.pop_back(); // the pool this thread saw full has room again
    EXPECT_EQ(BaseMessage::PooledCount(1), 8u);

    std::vector<BaseMessage::Ptr> drained;
    // Eight of these come from the pool; the ninth finds it empty, which is the state this thread
    // then remembers.
    for (int i = 0; i < 9; ++i)
    {
        drained.push_back(BaseMessage::CreateByParams(1, {}, {}));
    }
    EXPECT_EQ(BaseMessage::PooledCount(1), 0u);
    // The other thread returns the two messages left in live, and the next take uses one of them,
    // leaving one.
    std::thread([&] { live.clear(); }).join(); // the pool this thread saw empty has spares again
    auto taken = BaseMessage::CreateByParams(1, {}, {});
    EXPECT_EQ(BaseMessage::PooledCount(1), 1u);

    // A reset unmakes the pool: a release finds no pool, and the next take makes it with its own capacity.
    BaseMessage::ResetPoolsForTests();
    taken.reset();
    drained.clear();
    EXPECT_EQ(BaseMessage::PooledCount(1), 0u);
    EXPECT_EQ(BaseMessage::PoolCapacity(1), std::nullopt);
    // Create comes first after the reset, so the capacity is now 100 instead of the earlier 10.
    BaseMessage::Create(1).reset();
    EXPECT_EQ(BaseMessage::PoolCapacity(1), 100u);
    EXPECT_EQ(BaseMessage::PooledCount(1), 1u);
}
