/*
 * Follows pooled objects from Pop through the release of their ProtocolPtr and back onto the stack
 * kept for their class. The tests recognise a reused object by its raw address and use a static
 * reset counter to see that cleaning took place. Each pool is declared before the handles it
 * lends, so that it still exists when they give their objects back.
 */
#include "framework/net/ProtocolObjectPool.h"

#include "tests/framework/net/NetTestSupport.h"

#include <gtest/gtest.h>

using namespace CorvaFramework;

namespace
{

// A record that counts its resets and holds another pooled record, as generated records do.
class Item : public BaseProtocol
{
public:
    int value = 0;
    ProtocolPtr<Item> child;
    // Shared by all Item objects in the process, so a test that checks it sets it to zero first.
    static inline int resets = 0;
    void Reset() override
    {
        ++resets;
        value = 0;
        // Dropping the child sends it back to the pool in turn, which is how a whole chain returns
        // when its holder does.
        child.reset();
    }
};

class Other : public BaseProtocol
{
};

} // namespace

TEST(ProtocolObjectPool, ObjectsComeBackResetOnEveryPath)
{
    ProtocolObjectPool pool(150);
    Item::resets = 0;
    Item* first = nullptr;
    try
    {
        ProtocolPtr<Item> item = pool.Pop<Item>();
        first = item.get();
        item->value = 5;
        // Stack unwinding destroys the handle before the catch block runs, so the object must be
        // back by then without an explicit release.
        throw std::runtime_error("handler failed");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_EQ(pool.Count<Item>(), 1);
    EXPECT_EQ(Item::resets, 1);
    ProtocolPtr<Item> again = pool.Pop<Item>();
    EXPECT_EQ(again.get(), first);
    EXPECT_EQ(again->value, 0);
    EXPECT_EQ(pool.Count<Item>(), 0);
    EXPECT_EQ(pool.Count<Other>(), 0);
}

TEST(ProtocolObjectPool, NestedRecordsReturnWithTheirHolder)
{
    ProtocolObjectPool pool(150);
    {
        ProtocolPtr<Item> holder = pool.Pop<Item>();
        holder->child = pool.Pop<Item>();
        holder->child->child = pool.Pop<Item>();
    }
    EXPECT_EQ(pool.Count<Item>(), 3);
}

TEST(ProtocolObjectPool, KeepsAtMostItsMaximumPerClass)
{
    ProtocolObjectPool pool(2);
    {
        std::vector<ProtocolPtr<Item>> items;
        for (int i = 0; i < 3; ++i)
        {
            items.push_back(pool.Pop<Item>());
        }
        ProtocolPtr<Other> other = pool.Pop<Other>();
    }
    // Three items return to a stack of two, so one is deleted; the single Other has its own stack
    // and is not affected by the full one.
    EXPECT_EQ(pool.Count<Item>(), 2);
    EXPECT_EQ(pool.Count<Other>(), 1);
}

TEST(ProtocolObjectPool, SparesComeBackLastFirstAndReturnsBeyondTheMaximumAreDeleted)
{
    ProtocolObjectPool pool(2);
    Item* kept[2] = {};
    {
        // Locals are destroyed in reverse order of declaration, which fixes the order of return
        // that the checks below rely on.
        ProtocolPtr<Item> a = pool.Pop<Item>(), b = pool.Pop<Item>(), c = pool.Pop<Item>();
        kept[0] = c.get(); // c goes back first, then b; a finds the pool full
        kept[1] = b.get();
    }
    EXPECT_EQ(pool.Count<Item>(), 2);
    ProtocolPtr<Item> first = pool.Pop<Item>();
    ProtocolPtr<Item> second = pool.Pop<Item>();
    // b was returned after c and lies on top, so it is lent first.
    EXPECT_EQ(first.get(), kept[1]);
    EXPECT_EQ(second.get(), kept[0]);
    EXPECT_EQ(pool.Count<Item>(), 0);

    ProtocolObjectPool none(0);
    none.Pop<Item>().reset();
    EXPECT_EQ(none.Count<Item>(), 0) << "a pool of no spares keeps none";
}

TEST(ProtocolObjectPool, AnObjectOfAClassNeverTakenHereIsResetAndNotKept)
{
    NetTest::CapturedLog log;
    ProtocolObjectPool pool(150);
    Item::resets = 0;
    pool.Push(std::make_unique<Item>());
    EXPECT_EQ(Item::resets, 1);
    EXPECT_EQ(pool.Count<Item>(), 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, LogKind::Error);
    EXPECT_EQ(log.lines[0].second,
              "Internal error. Trying to destroy object that is already released to pool.");

    pool.Pop<Item>().reset(); // the class has a stack now
    pool.Push(std::make_unique<Item>());
    // One spare is the object just popped and released, the other is the pushed one, accepted
    // because the class is now known.
    EXPECT_EQ(pool.Count<Item>(), 2);
}
