// The keep-alive return, taken off the wire on the receive thread by its ids alone, and its
// arrival time shared with the main thread's connection watch.
#include "protocol/messages/KeepAliveReturn.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <thread>

using NetworkProtocol::KeepAliveReturn;

TEST(GameServerKeepAlive, OnlyTheReturnIsTakenAndItsArrivalNoted)
{
    int64_t now = 1700000000;
    KeepAliveReturn keepAlive([&now] { return now; });
    EXPECT_EQ(keepAlive.LastArrival(), 0);

    EXPECT_TRUE(keepAlive.OnFrame(3, 154));
    EXPECT_EQ(keepAlive.LastArrival(), 1700000000);

    now += 5;
    EXPECT_FALSE(keepAlive.OnFrame(3, 142)); // the client's own keep-alive id
    EXPECT_FALSE(keepAlive.OnFrame(2, 154));
    EXPECT_FALSE(keepAlive.OnFrame(3, 155));
    EXPECT_EQ(keepAlive.LastArrival(), 1700000000);

    keepAlive.Note(); // the main-thread handler, or entering the game
    EXPECT_EQ(keepAlive.LastArrival(), 1700000005);
    keepAlive.Clear();
    EXPECT_EQ(keepAlive.LastArrival(), 0);
}

TEST(GameServerKeepAlive, TheReceiveThreadWritesWhileTheWatchReads)
{
    std::atomic<int64_t> clock{1};
    KeepAliveReturn keepAlive([&clock] { return clock.load(); });
    constexpr int64_t Frames = 20000;
    std::thread receive(
        [&]
        {
            for (int64_t i = 1; i <= Frames; ++i)
            {
                clock.store(i);
                keepAlive.OnFrame(3, i % 2 == 0 ? 154 : 12);
            }
        });
    int64_t last = 0;
    while (last < Frames)
    {
        const int64_t seen = keepAlive.LastArrival();
        ASSERT_GE(seen, last);
        ASSERT_EQ(seen % 2, 0);
        last = seen;
    }
    receive.join();
    EXPECT_EQ(keepAlive.LastArrival(), Frames);
}

TEST(GameServerKeepAlive, TheDefaultClockIsUtcSeconds)
{
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    const int64_t seconds = KeepAliveReturn::UtcSeconds();
    const int64_t after = static_cast<int64_t>(std::time(nullptr));
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after + 1);
}
