/*
 * Exercises the package pool together with its byte buffers, the RecvSlab that lends packages to a
 * reader, and the RecvChunk whose bytes a package can read in place. A package goes out with a
 * body or a view, is dropped or returned in bulk, and comes back reset, its buffer kept with it or
 * released according to the count and byte bounds. The tests compare raw addresses to see reuse
 * and the counts to see what was kept. Each pool is declared before its handles and slabs, so it
 * outlives them. Two tests share a pool between threads and check bounds instead of exact counts.
 */
#include "framework/net/ProtocolPackagePool.h"
#include "framework/net/RecvChunk.h"
#include "framework/net/RecvSlab.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace CorvaFramework;

TEST(ProtocolPackage, ResetClearsEverythingButTheTime)
{
    ProtocolPackage package(3, 7, std::vector<uint8_t>{1, 2, 3});
    package.NeedLock = true;
    // Taken before the reset, as the stamp is the one value that must survive it.
    const auto stamp = package.time;
    package.Reset();
    EXPECT_EQ(package.moudleid, 0);
    EXPECT_EQ(package.protocolid, 0);
    EXPECT_TRUE(package.body.empty());
    EXPECT_TRUE(package.Body().empty());
    EXPECT_FALSE(package.NeedLock);
    EXPECT_EQ(package.time, stamp);
}

TEST(ProtocolPackage, BodyIsOnlyTheFramesBytesOfAPooledBuffer)
{
    ProtocolPackage package;
    package.Set(1, 2, std::vector<uint8_t>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0}, 3);
    // body is the whole buffer, Body() only the part that the length covers: 3 of 16 bytes here.
    EXPECT_EQ(package.body.size(), 16u);
    EXPECT_EQ(std::vector<uint8_t>(package.Body().begin(), package.Body().end()),
              (std::vector<uint8_t>{9, 8, 7}));
    package.Set(1, 2, std::vector<uint8_t>{1}, 5); // a length beyond the buffer is cut to it
    EXPECT_EQ(package.Body().size(), 1u);
}

TEST(ProtocolPackagePool, HandlesReturnPackagesReset)
{
    ProtocolPackagePool pool(4);
    ProtocolPackage* first = nullptr;
    {
        PackagePtr package = pool.Pop(3, 142);
        first = package.get();
        EXPECT_EQ(package->moudleid, 3);
        EXPECT_EQ(package->protocolid, 142);
        EXPECT_FALSE(package->NeedLock);
        package->Set(3, 142, std::vector<uint8_t>{1, 2});
    }
    EXPECT_EQ(pool.Count(), 1);
    PackagePtr again = pool.PopLock(1, 2);
    EXPECT_EQ(again.get(), first); // the last pushed comes out first
    EXPECT_TRUE(again->NeedLock);
    EXPECT_TRUE(again->body.empty());
    EXPECT_EQ(pool.Count(), 0);
}

TEST(ProtocolPackagePool, AFullStackStillLendsAndDropsOnlyReturnsBeyondItsMaximum)
{
    ProtocolPackagePool pool(2);
    ProtocolPackage* top = nullptr;
    {
        // The handles are destroyed in reverse order, c first and a last.
        PackagePtr a = pool.Pop(1, 1), b = pool.Pop(1, 1), c = pool.Pop(1, 1);
        top = b.get(); // c and b go back (b on top); a, the third return, is dropped
    }
    EXPECT_EQ(pool.Count(), 2);
    for (int burst = 0; burst < 3; ++burst)
    {
        PackagePtr lent = pool.Pop(1, 1);
        EXPECT_EQ(lent.get(), top); // a burst beyond the maximum never stops the pooling
        // Two spares less the one on loan; when the handle ends the loop pass, the package goes
        // back on top and the next pass gets the same one.
        EXPECT_EQ(pool.Count(), 1);
    }
    EXPECT_EQ(pool.Count(), 2);
}

TEST(ProtocolPackagePool, BodiesGoToTheBufferPoolOrAreDroppedWithoutOne)
{
    ProtocolPackagePool withoutBuffers(5);
    // No buffer count has been set on this pool, so the package is kept but its 32 bytes are not.
    withoutBuffers.PopByBuffer(1, 1, std::vector<uint8_t>(32), 10).reset();
    EXPECT_EQ(withoutBuffers.Count(), 1);
    EXPECT_EQ(withoutBuffers.BufferCount(), 0u);

    ProtocolPackagePool pool(5);
    pool.SetBufferPoolCount(2);
    // The first setting stands: a second call does not raise the limit to 9.
    pool.SetBufferPoolCount(9);
    EXPECT_EQ(pool.BufferPoolMaxCount(), 2);
    for (int i = 0; i < 3; ++i)
    {
        // Requests for 100, 101 and 102 bytes all round up to 128, so the buffer made in the first
        // pass is long enough for the other two.
        pool.PopByBufferLock(1, 1, pool.Alloc(100 + i), 100).reset();
    }
    EXPECT_EQ(pool.BufferCount(), 1u); // each pop-and-return reused the one buffer
    std::vector<uint8_t> buffer = pool.Alloc(20);
    // A larger buffer is lent at its full size, not trimmed to the request, so callers must keep
    // the frame length separately.
    EXPECT_EQ(buffer.size(), 128u);
    EXPECT_EQ(pool.BufferCount(), 0u);
}

TEST(ProtocolPackagePool, BuffersArePowersOfTwoAndReusedOnlyWhenLargeEnough)
{
    struct Case
    {
        size_t size;
        size_t expected;
    };
    // Sizes round up to the next power of two with a floor of 16. An exact power stays as it is,
    // while one byte more doubles it: 65,536 stays, 65,537 gives 131,072.
    for (Case c :
         {Case{0, 16}, Case{1, 16}, Case{16, 16}, Case{17, 32}, Case{65536, 65536}, Case{65537, 131072}})
    {
        EXPECT_EQ(ProtocolPackagePool::NewBody(c.size).size(), c.expected) << c.size;
    }
    // The buffer pool lends the last buffer freed when it is long enough and drops it otherwise.
    ProtocolPackagePool buffers(50, ProtocolPackagePool::Sharing::MainThread);
    // A count of 0 does not turn keeping off here: the buffers freed below are still held and lent
    // again.
    buffers.SetBufferPoolCount(0);
    buffers.Free(std::vector<uint8_t>(32));
    EXPECT_EQ(buffers.Alloc(40).size(), 64u); // the 32-byte buffer was too short and is gone
    EXPECT_EQ(buffers.BufferCount(), 0u);
    buffers.Free(std::vector<uint8_t>(64));
    buffers.Free({}); // no body: nothing
    EXPECT_EQ(buffers.BufferCount(), 1u);
    EXPECT_EQ(buffers.Alloc(3).size(), 64u);
    EXPECT_EQ(buffers.Alloc(0).size(), 16u); // an empty pool still lends a whole buffer
}

TEST(ProtocolPackagePool, SpareBuffersStayWithinTheirCountAndBytes)
{
    ProtocolPackagePool buffers(50, ProtocolPackagePool::Sharing::MainThread);
    // Both limits apply together: at most 2 buffers and at most 100 bytes among them.
    buffers.SetBufferPoolCount(2, 100);
    EXPECT_EQ(buffers.BufferPoolMaxCount(), 2);
    buffers.Free(std::vector<uint8_t>(64));
    buffers.Free(std::vector<uint8_t>(64)); // 128 bytes would be over: dropped
    EXPECT_EQ(buffers.BufferCount(), 1u);
    EXPECT_EQ(buffers.Alloc(10).size(), 64u);
    EXPECT_EQ(buffers.BufferCount(), 0u) << "a buffer lent out no longer counts";
    buffers.Free(std::vector<uint8_t>(32));
    buffers.Free(std::vector<uint8_t>(64));
    EXPECT_EQ(buffers.BufferCount(), 2u) << "96 bytes fit";
    buffers.Free(std::vector<uint8_t>(16));
    EXPECT_EQ(buffers.BufferCount(), 2u) << "past the count: dropped";
    // The stack held 32 and then 64 bytes. Only the top one is tried, fails for 100 and is
    // dropped, which leaves the 32-byte buffer as the single spare.
    EXPECT_EQ(buffers.Alloc(100).size(), 128u) << "the last one is too short: dropped, and a new one made";
    EXPECT_EQ(buffers.BufferCount(), 1u);
    // 32 + 64 = 96 bytes, which fits under 100 only if the dropped 64 were taken off the total.
    buffers.Free(std::vector<uint8_t>(64));
    EXPECT_EQ(buffers.BufferCount(), 2u) << "the dropped buffer's bytes no longer count";

    // A receive pool keeps many spare packages, but the bodies of a burst of large frames only up to
    // its bytes.
    ProtocolPackagePool pool(1000);
    // The byte limit is the one that bites: 4096 / 1024 = 4 bodies, although the count would allow
    // 1000.
    pool.SetBufferPoolCount(1000, 4096);
    std::vector<PackagePtr> burst;
    for (int i = 0; i < 10; ++i)
    {
        burst.push_back(pool.PopByBufferLock(1, 1, pool.Alloc(1024), 1024));
    }
    pool.ReturnAll(burst);
    EXPECT_EQ(pool.Count(), 10);
    EXPECT_EQ(pool.BufferCount(), 4u);
}

TEST(ProtocolPackagePool, ReceiveAndMainThreadShareThePoolSafely)
{
    ProtocolPackagePool pool(200);
    pool.SetBufferPoolCount(300);
    // Counts the packages consumed by both threads and is also their signal to stop, once it
    // reaches 2 * 2000 = 4000.
    std::atomic<int> handled{0};
    constexpr int PerThread = 2000;
    // Two readers take buffers and packages, two consumers return them, all at once.
    std::vector<PackagePtr> queue;
    std::mutex queueLock;
    auto reader = [&]
    {
        for (int i = 0; i < PerThread; ++i)
        {
            // Lengths run from 0 to 299, so buffers of 16 up to 512 bytes mix in the pool and a
            // spare is often too short for the next request.
            std::vector<uint8_t> buffer = pool.Alloc(static_cast<size_t>(i % 300));
            PackagePtr package =
                pool.PopByBufferLock(3, static_cast<uint16_t>(i), std::move(buffer), i % 300);
            // The lock covers only the queue. The pool calls before it run unguarded by the test,
            // so that they really do meet in the pool.
            std::lock_guard guard(queueLock);
            queue.push_back(std::move(package));
        }
    };
    auto consumer = [&]
    {
        while (handled.load() < 2 * PerThread)
        {
            PackagePtr package;
            {
                std::lock_guard guard(queueLock);
                if (!queue.empty())
                {
                    package = std::move(queue.back());
                    queue.pop_back();
                }
            }
            if (package)
            {
                // Counted before the package is released, so the other consumer may leave its loop
                // while this return is still under way. The pool is therefore inspected only after
                // the joins.
                ++handled;
                package.reset();
            }
            else
            {
                std::this_thread::yield();
            }
        }
    };
    std::thread threads[] = {std::thread(reader), std::thread(reader), std::thread(consumer),
                             std::thread(consumer)};
    for (auto& t : threads)
    {
        t.join();
    }
    EXPECT_EQ(handled.load(), 2 * PerThread);
    // How many spares remain depends on how the threads interleave; only the upper bounds are
    // certain.
    EXPECT_LE(pool.Count(), 200);
    EXPECT_LE(pool.BufferCount(), 300u);
}

TEST(ProtocolPackagePool, SparesAreLentWithoutThePoolAndComeBackInBulk)
{
    ProtocolPackagePool pool(4);
    pool.SetBufferPoolCount(8);
    ProtocolPackagePool other(4);
    {
        std::vector<PackagePtr> warm;
        for (int i = 0; i < 3; ++i)
        {
            // Nothing is returned while the vector lives, so this makes three separate packages,
            // each with its own 32-byte buffer.
            warm.push_back(pool.PopByBufferLock(1, 1, pool.Alloc(32), 32));
        }
    }
    ASSERT_EQ(pool.Count(), 3);
    ASSERT_EQ(pool.BufferCount(), 3u);

    std::vector<std::unique_ptr<ProtocolPackage>> packages;
    std::vector<std::vector<uint8_t>> buffers;
    pool.TakeSpares(2, packages, buffers);
    ASSERT_EQ(packages.size(), 2u);
    EXPECT_TRUE(buffers.empty()) << "the spares' buffers came with them";
    for (const auto& package : packages)
    {
        EXPECT_EQ(package->body.size(), 32u);
        // The buffer stays attached but the length was reset to 0, so no bytes of an earlier frame
        // show through.
        EXPECT_TRUE(package->Body().empty());
    }
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_EQ(pool.BufferCount(), 1u);

    std::vector<PackagePtr> dispatched;
    ProtocolPackage* spare = packages.back().get();
    std::vector<uint8_t> buffer;
    // Lend takes the package and the buffer as separate arguments, so the buffer is moved out of
    // the spare first, as a reader would do before filling it.
    buffer.swap(packages.back()->body);
    dispatched.push_back(pool.Lend(std::move(packages.back()), 3, 7, std::move(buffer), 5, true));
    EXPECT_EQ(dispatched.back().get(), spare);
    EXPECT_EQ(dispatched.back()->moudleid, 3);
    EXPECT_EQ(dispatched.back()->Body().size(), 5u);
    EXPECT_TRUE(dispatched.back()->NeedLock);
    // With no package and no buffer passed in, the pool makes a package itself, and it still
    // counts as this pool's own on return.
    dispatched.push_back(pool.Lend(nullptr, 3, 8, {}, 0, true)); // no spare: a new package
    dispatched.push_back(other.Pop(2, 2));
    dispatched.emplace_back(); // a slot whose package was taken by its handler

    // The list may mix pools and hold empty slots: each package goes to the pool that lent it, and
    // null handles are passed over.
    pool.ReturnAll(dispatched);
    EXPECT_TRUE(dispatched.empty());
    // One spare was left in the pool, and the lent spare and the new package join it.
    EXPECT_EQ(pool.Count(), 3);
    // One buffer stayed behind with the remaining spare and one returns with the lent package; the
    // package made without a spare had no body to add.
    EXPECT_EQ(pool.BufferCount(), 2u);
    EXPECT_EQ(other.Count(), 1);
}

TEST(ProtocolPackagePool, BulkTakesComeLastFirstAsSinglePopsWould)
{
    ProtocolPackagePool pool(3);
    std::vector<ProtocolPackage*> returned;
    {
        std::vector<PackagePtr> lent;
        for (int i = 0; i < 4; ++i)
        {
            lent.push_back(pool.Pop(1, static_cast<uint16_t>(i)));
            // Kept only to compare addresses later. They own nothing, and the fourth object is
            // gone after the bulk return.
            returned.push_back(lent.back().get());
        }
        pool.ReturnAll(lent); // the fourth finds the pool full and is deleted
    }
    ASSERT_EQ(pool.Count(), 3);
    std::vector<std::unique_ptr<ProtocolPackage>> packages;
    std::vector<std::vector<uint8_t>> buffers;
    pool.TakeSpares(2, packages, buffers);
    ASSERT_EQ(packages.size(), 2u);
    // Packages 0, 1 and 2 were kept in that order, so the top is number 2, then 1, and number 0 is
    // left for the single pop.
    EXPECT_EQ(packages[0].get(), returned[2]);
    EXPECT_EQ(packages[1].get(), returned[1]);
    EXPECT_EQ(pool.Pop(1, 1).get(), returned[0]);
    EXPECT_EQ(packages[0]->moudleid, 0) << "spares are reset";

    ProtocolPackagePool none(0);
    none.Pop(1, 1).reset();
    EXPECT_EQ(none.Count(), 0) << "a pool of no spares keeps none";
}

// A spare package keeps its buffer while the spare buffers (kept and loose) stay within the buffer
// pool's count and bytes; a pop hands its buffer to the buffer pool, a bulk take hands it on with it.
TEST(ProtocolPackagePool, SparesKeepTheirBuffersWithinTheBufferPoolsBounds)
{
    ProtocolPackagePool pool(10);
    // Three buffers of 64 bytes make 192, within 200, so the count and the byte limit are both
    // nearly used up by the burst.
    pool.SetBufferPoolCount(3, 200);
    std::vector<PackagePtr> burst;
    for (int i = 0; i < 5; ++i)
    {
        burst.push_back(pool.PopByBufferLock(1, 1, pool.Alloc(64), 64));
    }
    pool.ReturnAll(burst); // three buffers fit the count (and 192 bytes the bytes); two are dropped
    EXPECT_EQ(pool.Count(), 5);
    EXPECT_EQ(pool.BufferCount(), 3u);
    pool.Free(std::vector<uint8_t>(16)); // a fourth spare buffer would be over
    EXPECT_EQ(pool.BufferCount(), 3u);

    // The fifth package was returned when three buffers were already held, so it is on top of the
    // stack without one.
    const PackagePtr popped = pool.Pop(1, 2); // the last returned, which kept nothing
    EXPECT_TRUE(popped->body.empty());
    EXPECT_EQ(pool.BufferCount(), 3u);

    std::vector<std::unique_ptr<ProtocolPackage>> packages;
    std::vector<std::vector<uint8_t>> buffers;
    pool.TakeSpares(10, packages, buffers);
    // Asking for more than there is gives what is left: four packages. The fourth returned comes
    // first and has no buffer, the other three still have theirs.
    ASSERT_EQ(packages.size(), 4u);
    EXPECT_TRUE(packages[0]->body.empty());
    for (size_t i = 1; i < 4; ++i)
    {
        EXPECT_EQ(packages[i]->body.size(), 64u) << i;
    }
    EXPECT_EQ(pool.BufferCount(), 0u);
    pool.Free(std::vector<uint8_t>(128));
    pool.Free(std::vector<uint8_t>(128)); // the bounds count only what the pool still holds
    // One buffer of 128 bytes fits into 200, but two would make 256, so the second is dropped.
    EXPECT_EQ(pool.BufferCount(), 1u);

    ProtocolPackagePool withKept(4);
    withKept.SetBufferPoolCount(4);
    // The request for 100 bytes made a buffer of 128, which stays with the package when it
    // returns.
    withKept.PopByBufferLock(1, 1, withKept.Alloc(100), 100).reset();
    ASSERT_EQ(withKept.BufferCount(), 1u);
    const PackagePtr plain = withKept.PopLock(1, 3);
    EXPECT_TRUE(plain->body.empty()) << "a pop without a buffer lends no body";
    EXPECT_EQ(withKept.BufferCount(), 1u) << "the kept buffer went to the buffer pool";
    // The 128-byte buffer given up by the pop is found in the buffer pool and covers 120 bytes,
    // which leaves none behind.
    EXPECT_EQ(withKept.Alloc(120).size(), 128u);
    EXPECT_EQ(withKept.BufferCount(), 0u);
}

TEST(ProtocolPackagePool, ASlabLendsASpareWithTheBufferItKept)
{
    ProtocolPackagePool pool(10);
    pool.SetBufferPoolCount(10);
    ProtocolPackage* spare = nullptr;
    const uint8_t* kept = nullptr;
    {
        const PackagePtr package = pool.PopByBufferLock(1, 1, pool.Alloc(100), 100);
        spare = package.get();
        kept = package->body.data();
    }
    RecvSlab slab(pool);
    std::vector<uint8_t> buffer = slab.Alloc(50);
    // The same data pointer shows that the slab passed on the kept allocation itself, neither a
    // copy nor a new one of equal size.
    EXPECT_EQ(buffer.data(), kept);
    const PackagePtr lent = slab.Lend(3, 4, std::move(buffer), 50);
    // The buffer was detached by Alloc, yet Lend joins it to the same spare again, so a reader
    // calls the two in this order for each frame.
    EXPECT_EQ(lent.get(), spare);
    EXPECT_EQ(lent->Body().size(), 50u);
    EXPECT_EQ(pool.BufferCount(), 0u);

    // A kept buffer too short for the frame is dropped with it: the frame gets a fresh one.
    PackagePtr next = pool.PopByBufferLock(1, 1, pool.Alloc(16), 16);
    ProtocolPackage* shortSpare = next.get();
    next.reset();
    RecvSlab other(pool);
    std::vector<uint8_t> longer = other.Alloc(300);
    // 300 rounds up to 512, far beyond the 16 bytes the spare had kept.
    EXPECT_EQ(longer.size(), 512u);
    const PackagePtr lentLonger = other.Lend(3, 5, std::move(longer), 300);
    // Only the short buffer was lost; the package object itself is still reused.
    EXPECT_EQ(lentLonger.get(), shortSpare);
    EXPECT_EQ(lentLonger->Body().size(), 300u);
}

TEST(ProtocolPackagePool, APackageReadInPlaceHoldsItsBlockUntilItIsReset)
{
    ProtocolPackagePool pool(10);
    pool.SetBufferPoolCount(10);
    {
        // A spare with a kept buffer: lent in place it keeps the buffer for a later frame.
        const PackagePtr package = pool.PopByBufferLock(1, 1, pool.Alloc(100), 100);
    }
    ASSERT_EQ(pool.BufferCount(), 1u);
    RecvSlab slab(pool);
    RecvChunkOwner chunk(64);
    for (uint8_t i = 0; i < 64; ++i)
    {
        // Each byte holds its own index, so the contents of a body show at which offset it starts.
        chunk->Data()[i] = i;
    }
    ASSERT_TRUE(chunk->Unshared());

    // The last two arguments are offset and length: 10 bytes from offset 4 are the values 4 to 13.
    // The next frame starts at 14 and has no bytes.
    PackagePtr first = slab.LendInPlace(3, 1, *chunk, 4, 10);
    PackagePtr empty = slab.LendInPlace(3, 2, *chunk, 14, 0);
    ASSERT_TRUE(first->IsInPlace());
    EXPECT_EQ(first->NeedLock, true);
    EXPECT_EQ(std::vector<uint8_t>(first->Body().begin(), first->Body().end()),
              (std::vector<uint8_t>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_TRUE(empty->Body().empty());
    EXPECT_FALSE(chunk->Unshared());

    // A copy holds the block too; a package set to a buffer lets it go.
    auto copy = std::make_unique<ProtocolPackage>(*first);
    ProtocolPackage reused = *first;
    // reused is a copy of first and thus holds the block as well. Setting a buffer gives up that
    // hold and ends the in-place view.
    reused.Set(3, 3, std::vector<uint8_t>{1, 2}, 2);
    EXPECT_FALSE(reused.IsInPlace());
    EXPECT_EQ(reused.Body().size(), 2u);

    std::vector<PackagePtr> dispatched;
    dispatched.push_back(std::move(first));
    dispatched.push_back(std::move(empty));
    pool.ReturnAll(dispatched);
    // Both returned packages have let go of the block, so the separate copy is its one remaining
    // holder besides the owner.
    EXPECT_FALSE(chunk->Unshared()) << "the copy still reads it";
    EXPECT_EQ(pool.BufferCount(), 1u) << "the kept buffer came back with its package";
    copy.reset();
    EXPECT_TRUE(chunk->Unshared());

    // The owner may let go first: the last package frees the block.
    PackagePtr last = slab.LendInPlace(3, 4, *chunk, 60, 4);
    // The owner lets go before the body is read. The view covers offsets 60 to 63, so its last
    // byte must still read 63 afterwards.
    chunk.Reset();
    EXPECT_EQ(last->Body()[3], 63);
    last.reset();
}

TEST(ProtocolPackagePool, ASlabStampsEveryPackageWithTheTimeOfItsRead)
{
    ProtocolPackagePool pool(10);
    RecvSlab slab(pool);
    // A fixed time in the past cannot be mistaken for the moment a package was made, so equality
    // shows that the stamp came from the slab.
    const auto read = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
    slab.Stamp(read);
    const PackagePtr first = slab.Lend(3, 1, slab.Alloc(4), 4);
    const PackagePtr second = slab.Lend(3, 2, slab.Alloc(4), 4);
    EXPECT_EQ(first->time, read);
    EXPECT_EQ(second->time, read);
}

TEST(ProtocolPackagePool, ReadersWithSlabsAndBulkReturnsShareThePoolSafely)
{
    ProtocolPackagePool pool(200);
    pool.SetBufferPoolCount(300);
    constexpr int PerThread = 3000;
    std::vector<PackagePtr> queue;
    std::mutex queueLock;
    std::atomic<int> handled{0};
    auto reader = [&]
    {
        // Each reader has a slab of its own; what the threads share is the pool behind it.
        RecvSlab slab(pool);
        for (int i = 0; i < PerThread; ++i)
        {
            const size_t length = static_cast<size_t>(i % 300);
            // Alloc is an argument of Lend and so runs first, which is the order the slab expects
            // for a frame.
            PackagePtr package = slab.Lend(3, static_cast<uint16_t>(i), slab.Alloc(length), length);
            ASSERT_EQ(package->Body().size(), length);
            std::lock_guard guard(queueLock);
            queue.push_back(std::move(package));
        }
    };
    auto consumer = [&]
    {
        std::vector<PackagePtr> batch;
        while (handled.load() < 2 * PerThread)
        {
            {
                std::lock_guard guard(queueLock);
                // Swapping takes the whole queue in one short step under the lock, so the bulk
                // return runs without holding up the readers. ReturnAll leaves batch empty, and
                // the next swap hands that empty vector to the queue.
                batch.swap(queue);
            }
            // Added before the return, because afterwards the batch is empty and its size would be
            // 0.
            handled += static_cast<int>(batch.size());
            pool.ReturnAll(batch);
            std::this_thread::yield();
        }
    };
    std::thread threads[] = {std::thread(reader), std::thread(reader), std::thread(consumer)};
    for (auto& t : threads)
    {
        t.join();
    }
    EXPECT_EQ(handled.load(), 2 * PerThread);
    // Checked after the joins, when the readers' slabs are gone too; the timing of the threads
    // decides the exact counts, so only the limits are tested.
    EXPECT_LE(pool.Count(), 200);
    EXPECT_LE(pool.BufferCount(), 300u);
}
