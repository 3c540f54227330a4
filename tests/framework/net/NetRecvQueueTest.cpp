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

} // namespace
