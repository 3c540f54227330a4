#include "framework/net/NetRecv.h"
#include "framework/net/NetworkDefine.h"
#include "framework/net/ProtocolPackagePool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

using namespace CorvaFramework;

namespace
{

TEST(NetRecvQueue, ABatchIsHandedOverWholeInOrderAndReportsTheLevel)
{
    ProtocolPackagePool pool(10);
    NetRecvQueue queue;
    NetFlowLimits limits;
    limits.recvHighCount = 7;
    limits.recvHighBytes = 900;
    queue.SetLimits(limits);

    std::vector<PackagePtr> batch;
    for (uint16_t id = 1; id <= 3; ++id)
    {
        batch.push_back(pool.PopByBufferLock(2, id, std::vector<uint8_t>(16), 10));
    }
    // A consumer already waiting is woken by the batch, not by each package.
    std::thread consumer([&] { EXPECT_TRUE(queue.WaitFor(3, std::chrono::seconds(30))); });
    const NetRecvQueue::Level level = queue.PushAll(batch);
    consumer.join();

    EXPECT_TRUE(batch.empty());
    EXPECT_EQ(level.count, 3u);
    EXPECT_EQ(level.bytes, 3u * (NetworkDefine::HEAD_LEN + 10));
    EXPECT_EQ(level.highCount, 7u);
    EXPECT_EQ(level.highBytes, 900u);

    std::vector<PackagePtr> taken;
    queue.TakeInto(taken, 10, [](const ProtocolPackage&) { return false; });
    ASSERT_EQ(taken.size(), 3u);
    for (uint16_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(taken[i]->protocolid, i + 1);
    }
    EXPECT_EQ(queue.CurrentLevel().count, 0u);
    EXPECT_EQ(queue.PushAll(batch).count, 0u); // an empty batch changes nothing
}

// Batches into a queue that still holds packages, takes under a budget, and takes into a list that is
// not empty: every package comes out once, in the order it was pushed, and the level follows.
TEST(NetRecvQueue, PartialTakesBetweenPushesKeepThePushOrder)
{
    ProtocolPackagePool pool(40);
    NetRecvQueue queue;
    uint16_t next = 1;
    auto push = [&](int count)
    {
        std::vector<PackagePtr> batch;
        for (int i = 0; i < count; ++i)
        {
            batch.push_back(pool.PopByBufferLock(2, next++, std::vector<uint8_t>(16), 4));
        }
        return queue.PushAll(batch).count;
    };
    const auto none = [](const ProtocolPackage&) { return false; };
    // Attribute-like packages (odd ids here) do not use up the budget.
    const auto odd = [](const ProtocolPackage& package) { return package.protocolid % 2 == 1; };

    std::vector<PackagePtr> taken;
    EXPECT_EQ(push(3), 3u);
    queue.TakeInto(taken, 2, none); // 1 2
    EXPECT_EQ(push(4), 5u);         // 3 4 5 6 7 queued
    queue.TakeInto(taken, 1, none); // 3
    EXPECT_EQ(push(2), 6u);         // 4 5 6 7 8 9
    queue.TakeInto(taken, 2, odd);  // 4 5 6: 5 used none of the budget
    EXPECT_EQ(queue.Count(), 3u);
    EXPECT_EQ(queue.Bytes(), 3u * (NetworkDefine::HEAD_LEN + 4));
    EXPECT_EQ(push(1), 4u);         // 7 8 9 10
    queue.TakeInto(taken, 10, none);
    EXPECT_EQ(queue.Count(), 0u);
    EXPECT_EQ(queue.Bytes(), 0u);

    ASSERT_EQ(taken.size(), 10u);
    for (uint16_t i = 0; i < 10; ++i)
    {
        ASSERT_TRUE(taken[i]);
        EXPECT_EQ(taken[i]->protocolid, i + 1);
    }
    EXPECT_EQ(push(2), 2u) << "an emptied queue takes a new batch";
    std::vector<PackagePtr> more;
    queue.TakeInto(more, 10, none);
    ASSERT_EQ(more.size(), 2u);
    EXPECT_EQ(more[0]->protocolid, 11);
    EXPECT_EQ(more[1]->protocolid, 12);
}

} // namespace
