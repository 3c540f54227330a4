/*
 * Checks that random numbers, GUIDs and the clock belong to the running engine and start again
 * with the next one. A helper builds an engine, draws from all three over three frames and returns
 * the results, so that whole runs can be compared with ==. Further tests draw GUIDs from several
 * threads at once, move the zone offset of the manual clock, and format values with and without a
 * zone.
 */
#include "platform/engine/Clock.h"
#include "platform/engine/DateTimeText.h"
#include "platform/engine/GuidSource.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Platform::Engine;

namespace CorvaTest
{
namespace
{

// What one engine draws and reads in its first frames.
struct Draws
{
    std::vector<float> values;
    std::vector<int> ranges;
    std::vector<GuidBytes> guids;
    std::int64_t utc = 0;
    std::int64_t local = 0;

    friend bool operator==(const Draws&, const Draws&) = default;
};

// The harness lives for this call alone, so its engine is gone before the caller builds the next.
// The order of draws within a frame is fixed, which lets two runs with equal options compare
// equal.
Draws DrawFromAFreshEngine(EngineHarnessOptions options)
{
    EngineHarness harness(std::move(options));
    Draws draws;
    for (int i = 0; i < 3; ++i)
    {
        harness.Step();
        draws.values.push_back(Random::Value());
        draws.ranges.push_back(Random::Range(0, 1000));
        draws.guids.push_back(GuidSource::NewGuid());
    }
    draws.utc = Time::UtcNowTicks();
    draws.local = Time::LocalNowTicks();
    return draws;
}

TEST(EngineChance, EachEngineStartsItsOwnRandomSequenceGuidSourceAndClock)
{
    const Draws first = DrawFromAFreshEngine({});
    const Draws again = DrawFromAFreshEngine({});
    EXPECT_EQ(again, first) << "a second engine starts afresh, it does not go on with the first's sequences";
    for (float value : first.values)
    {
        EXPECT_GE(value, 0.0F);
        EXPECT_LE(value, 1.0F);
    }
    EXPECT_NE(first.guids[0], first.guids[1]);
    // Version 4, variant 10xx.
    EXPECT_EQ(first.guids[0][7] & 0xF0, 0x40);
    // The version sits in the high half of byte 7, not byte 6 as in the written form, so the third
    // group is held low byte first.
    EXPECT_EQ(first.guids[0][8] & 0xC0, 0x80);

    const Draws otherSeed = DrawFromAFreshEngine({.guidSeed = 99});
    EXPECT_NE(otherSeed.guids, first.guids);
    // Equal values under a different GUID seed show that the two sources do not share one
    // generator.
    EXPECT_EQ(otherSeed.values, first.values) << "the GUID seed leaves Random alone";

    // Drawing in one engine moves nothing of the next: a busy first engine, then the same fresh one.
    {
        EngineHarness busy;
        Random::InitState(12345);
        for (int i = 0; i < 100; ++i)
        {
            Random::Value();
            GuidSource::NewGuid();
        }
        busy.Clock().SetUtcOffset(120);
        busy.Step(50);
    }
    EXPECT_EQ(DrawFromAFreshEngine({}), first);
}

TEST(EngineChance, RandomNeedsAnEngine)
{
    EXPECT_THROW(Random::Value(), std::logic_error);
    // GUIDs are asked for on any thread, also without an engine: they come from the machine then.
    EXPECT_NE(GuidSource::NewGuid(), GuidSource::NewGuid());
}

TEST(EngineChance, OtherThreadsDrawFromTheEngineSourceAndTheSeededRunRepeats)
{
    auto drawOnThreads = []
    {
        EngineHarness harness({.guidSeed = 7});
        // Sized before the threads start, so nothing reallocates while they write. Each thread
        // fills its own 16 slots, thread 2 for example 32 to 47, and the vector needs no lock.
        std::vector<GuidBytes> drawn(64);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
        {
            threads.emplace_back(
                [&drawn, t]
                {
                    for (int i = 0; i < 16; ++i)
                    {
                        drawn[static_cast<std::size_t>(t * 16 + i)] = GuidSource::NewGuid();
                    }
                });
        }
        for (auto& thread : threads)
        {
            thread.join();
        }
        // Scheduling decides which thread gets which GUID. Sorting takes that out of the
        // comparison between runs and puts duplicates side by side, where adjacent_find can see
        // them.
        std::sort(drawn.begin(), drawn.end());
        return drawn;
    };
    const auto first = drawOnThreads();
    EXPECT_EQ(std::adjacent_find(first.begin(), first.end()), first.end()) << "no GUID drawn twice";
    EXPECT_EQ(drawOnThreads(), first) << "the same 64 GUIDs, whichever thread took which";
}

TEST(EngineChance, TheUtcClockFollowsTheZoneOffsetOfTheManualClock)
{
    EngineHarness harness({.frameDelta = 0.5, .start = {2024, 12, 31, 23, 30, 0, 0}});
    EXPECT_EQ(Time::UtcNowTicks(), Time::LocalNowTicks()) << "the manual clock starts at UTC+0";
    EXPECT_EQ(Time::UtcOffsetMinutes(), 0);

    // Beijing: the instant stays, the local reading moves on to the next year.
    harness.Clock().SetUtcOffset(8 * 60);
    EXPECT_EQ(Time::UtcNow(), (LocalDateTime{2024, 12, 31, 23, 30, 0, 0}));
    EXPECT_EQ(Time::LocalNow(), (LocalDateTime{2025, 1, 1, 7, 30, 0, 0}));
    EXPECT_EQ(Time::UtcOffsetMinutes(), 480);
    // Three frames of 0.5 s add 1.5 s to both readings; the offset stays as set.
    harness.Step(3);
    EXPECT_EQ(Time::UtcNow(), (LocalDateTime{2024, 12, 31, 23, 30, 1, 500}));
    EXPECT_EQ(Time::LocalNow(), (LocalDateTime{2025, 1, 1, 7, 30, 1, 500}));

    // West of Greenwich, with half hours.
    harness.Clock().SetUtcOffset(-(3 * 60 + 30));
    // 23:30:01.500 UTC less 3 h 30 min is 20:00:01.500, so the local date falls back to the old
    // year.
    EXPECT_EQ(Time::LocalNow(), (LocalDateTime{2024, 12, 31, 20, 0, 1, 500}));
    EXPECT_EQ(Time::UtcOffsetMinutes(), -210);
    EXPECT_EQ(Time::LocalNowTicks() - Time::UtcNowTicks(), -210LL * 60 * TicksPerSecond);

    // The accepted range ends at 14 hours, 840 minutes, on either side; 841 is the first value
    // refused.
    EXPECT_THROW(harness.Clock().SetUtcOffset(14 * 60 + 1), std::invalid_argument);
    EXPECT_THROW(harness.Clock().SetUtcOffset(-14 * 60 - 1), std::invalid_argument);
    EXPECT_EQ(Time::UtcOffsetMinutes(), -210) << "a refused offset changes nothing";
}

TEST(EngineChance, ZoneSpecifiersWriteTheOffsetOfAValueThatCarriesOne)
{
    const LocalDateTime value{2025, 1, 1, 7, 30, 1, 500};
    // z and zz write whole hours and cut the minutes towards zero: 330 gives "+5" and -210 gives
    // "-3", not "-4". The flag in the zone matters to K, which then writes "Z", while zzz still
    // writes "+00:00".
    const struct
    {
        const char* pattern;
        DateTimeZone zone;
        const char* expected;
    } cases[] = {
        {"HH:mm z", {480, false}, "07:30 +8"},
        {"HH:mm zz", {480, false}, "07:30 +08"},
        {"HH:mm zzz", {480, false}, "07:30 +08:00"},
        {"HH:mm zzz", {-210, false}, "07:30 -03:30"},
        {"HH:mm z", {-210, false}, "07:30 -3"},
        {"HH:mm K", {480, false}, "07:30 +08:00"},
        {"HH:mm K", {0, true}, "07:30 Z"},
        {"HH:mm zzz", {0, true}, "07:30 +00:00"},
        {"%z", {330, false}, "+5"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(FormatDateTime(value, c.pattern, c.zone), c.expected) << c.pattern;
    }
    // Just the specifiers vanish. The spaces before zzz and K are literal text and stay, hence the
    // two at the end.
    EXPECT_EQ(FormatDateTime(value, "HH:mm zzz K"), "07:30  ") << "a value without a zone writes none";
}

} // namespace
} // namespace CorvaTest
