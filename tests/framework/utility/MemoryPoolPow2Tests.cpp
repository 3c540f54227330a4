#include "framework/utility/MemoryPoolPow2.h"

#include <gtest/gtest.h>

#include "tests/fixtures/CDebugCapture.h"

#include <thread>

using CorvaFramework::MemoryPoolPow2;

TEST(MemoryPoolPow2Test, RoundsRequestsUpToPowersOfTwoFromSixteen)
{
    const struct
    {
        int request;
        std::size_t length;
    } cases[] = {{-5, 16}, {0, 16}, {1, 16}, {16, 16}, {17, 32}, {100, 128}, {1024, 1024}, {1025, 2048}};
    for (const auto& c : cases)
    {
        MemoryPoolPow2 pool;
        EXPECT_EQ(pool.Alloc(c.request).size(), c.length) << c.request;
    }
}

TEST(MemoryPoolPow2Test, ReusesTheLastFreedBufferWhenLongEnough)
{
    MemoryPoolPow2 pool;
    auto big = pool.Alloc(128);
    const auto* bigData = big.data();
    big[0] = 0x5A;
    pool.Free(std::move(big));
    EXPECT_TRUE(big.empty());
    auto reused = pool.Alloc(50);
    EXPECT_EQ(reused.data(), bigData);
    EXPECT_EQ(reused.size(), 128u);
    EXPECT_EQ(reused[0], 0x5A); // not cleared

    pool.Free(MemoryPoolPow2::Buffer(32));
    pool.Free(MemoryPoolPow2::Buffer(16));
    EXPECT_EQ(pool.GetBufCount(), 2);
    // The last freed (16 bytes) is too short: it is dropped, and the 32-byte one stays.
    EXPECT_EQ(pool.Alloc(100).size(), 128u);
    EXPECT_EQ(pool.GetBufCount(), 1);
}

TEST(MemoryPoolPow2Test, LimitDropsFreedBuffersAndCanBeChanged)
{
    MemoryPoolPow2 limited(2);
    for (int i = 0; i < 3; ++i)
    {
        auto buffer = limited.Alloc(64);
        limited.Free(std::move(buffer));
        limited.Free(MemoryPoolPow2::Buffer(64));
    }
    EXPECT_EQ(limited.GetBufCount(), 2);
    limited.SetMaxBuffer(1);
    limited.Free(MemoryPoolPow2::Buffer(64));
    EXPECT_EQ(limited.GetBufCount(), 2); // idle ones above the new limit stay

    MemoryPoolPow2 unlimited;
    for (int i = 0; i < 100; ++i)
    {
        unlimited.Free(MemoryPoolPow2::Buffer(16));
    }
    EXPECT_EQ(unlimited.GetBufCount(), 100);

    MemoryPoolPow2 reserved(100, 3);
    EXPECT_EQ(reserved.GetBufCount(), 3);
    EXPECT_EQ(reserved.Alloc(1).size(), 128u);
}

TEST(MemoryPoolPow2Test, RefusesEmptyBuffersAndOversizedRequests)
{
    MemoryPoolPow2 pool;
    CorvaTest::CDebugCapture log;
    MemoryPoolPow2::Buffer none;
    pool.Free(std::move(none));
    pool.OnFree(none);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"buf is null", "buf is null"}));
    EXPECT_EQ(pool.GetBufCount(), 0);

    pool.Free(MemoryPoolPow2::Buffer(16));
    EXPECT_THROW(pool.Alloc((1 << 30) + 1), std::length_error);
    EXPECT_THROW(pool.Alloc(0x7FFFFFFF), std::length_error);
    EXPECT_EQ(pool.GetBufCount(), 1);
    EXPECT_THROW(MemoryPoolPow2((1 << 30) + 1, 1), std::length_error);
}

TEST(MemoryPoolPow2Test, LockedUseFromSeveralThreads)
{
    MemoryPoolPow2 pool(8);
    auto work = [&pool]
    {
        for (int i = 0; i < 2000; ++i)
        {
            auto buffer = pool.Alloc(16 + i % 200, true);
            buffer[0] = static_cast<std::uint8_t>(i);
            pool.Free(std::move(buffer), true);
        }
    };
    std::thread a(work);
    std::thread b(work);
    a.join();
    b.join();
    EXPECT_LE(pool.GetBufCount(), 8);
    EXPECT_GE(pool.GetBufCount(), 1);
}
