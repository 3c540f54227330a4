/*
 * Tests the ids that GUIDUtility derives from 16 GUID bytes. The pure steps (String16, ToUInt64,
 * Hash) are checked with fixed bytes and exact results. The Generate methods draw fresh bytes, so
 * they are checked for form and variety, and for repeatability under an engine with a seeded GUID
 * source.
 */
#include "framework/utility/GUIDUtility.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace CorvaFramework;

namespace
{

TEST(GUIDUtilityTest, GivesShortLowercaseHexIdsThatDiffer)
{
    const std::regex form("[0-9a-f]{1,16}");
    std::set<std::string> ids;
    for (int i = 0; i < 1000; ++i)
    {
        const std::string id = GUIDUtility::Generate_String_16();
        ASSERT_TRUE(std::regex_match(id, form)) << id;
        // A lone "0" is a valid id, so the leading-zero rule applies only to longer ones; ids may
        // therefore have fewer than 16 digits.
        EXPECT_TRUE(id.size() == 1 || id[0] != '0') << "no leading zeros: " << id;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 1000u);
}

TEST(GUIDUtilityTest, StringIsTheWrappingByteProductLessTheTicks)
{
    GUIDUtility::GuidBytes zeros{};
    GUIDUtility::GuidBytes ones{};
    ones.fill(0xFF);
    GUIDUtility::GuidBytes two{};
    two[5] = 1;
    // Each byte plus one is multiplied into a 64-bit product, and the ticks are then subtracted,
    // both wrapping. All zeros give 1, a single byte of 1 gives 2, and zeros with ticks of -0xFE
    // give 1 + 254 = 255, "ff".
    const struct
    {
        const GUIDUtility::GuidBytes& bytes;
        std::int64_t ticks;
        const char* expected;
    } cases[] = {
        {zeros, 0, "1"},
        {zeros, 1, "0"},
        // Negative: the 16-digit two's complement.
        {zeros, 2, "ffffffffffffffff"},
        {two, 0, "2"},
        // 256^16 wraps to zero.
        {ones, 0, "0"},
        {ones, std::numeric_limits<std::int64_t>::min(), "8000000000000000"},
        {zeros, -0xFE, "ff"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(GUIDUtility::String16(c.bytes, c.ticks), c.expected) << c.ticks;
    }
}

TEST(GUIDUtilityTest, ReadsTheFirstEightBytesLittleEndian)
{
    // The bytes run from 1 to 16. Byte 0 lands in the lowest place and bytes 8 to 15 have no part
    // in the result.
    GUIDUtility::GuidBytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        bytes[i] = static_cast<std::uint8_t>(i + 1);
    }
    EXPECT_EQ(GUIDUtility::ToUInt64(bytes), 0x0807060504030201ULL);
    // Byte 7 is the highest, so 0x80 there sets the sign bit and the signed id is negative.
    bytes[7] = 0x80;
    EXPECT_EQ(static_cast<std::int64_t>(GUIDUtility::ToUInt64(bytes)),
              static_cast<std::int64_t>(0x8007060504030201ULL));
    EXPECT_LT(static_cast<std::int64_t>(GUIDUtility::ToUInt64(bytes)), 0);
}

TEST(GUIDUtilityTest, HashDependsOnEveryByte)
{
    GUIDUtility::GuidBytes base{};
    // One hash for the zero bytes and one for each of the 16 positions changed alone: 17 distinct
    // values.
    std::set<std::int32_t> hashes{GUIDUtility::Hash(base)};
    for (std::size_t i = 0; i < base.size(); ++i)
    {
        GUIDUtility::GuidBytes changed = base;
        changed[i] = 1;
        hashes.insert(GUIDUtility::Hash(changed));
    }
    EXPECT_EQ(hashes.size(), 17u);
}

TEST(GUIDUtilityTest, NumericIdsAreFreshEachCall)
{
    std::set<std::uint64_t> unsignedIds;
    std::set<std::int64_t> signedIds;
    std::set<std::int32_t> smallIds;
    for (int i = 0; i < 100; ++i)
    {
        unsignedIds.insert(GUIDUtility::Generate_uInt64());
        signedIds.insert(GUIDUtility::Generate_Int64());
        smallIds.insert(GUIDUtility::Generate_Int());
    }
    EXPECT_EQ(unsignedIds.size(), 100u);
    EXPECT_EQ(signedIds.size(), 100u);
    // 32 bits: a collision among 100 draws is possible (about one run in a million), so only variety.
    EXPECT_GT(smallIds.size(), 90u);
}

// Under an engine the ids come from its GUID source: a seeded run gives the same ids, another seed others.
TEST(GUIDUtilityTest, IdsRepeatInARunWithTheSameGuidSeed)
{
    const auto run = [](std::uint64_t seed)
    {
        // Each run builds its own engine and draws its ids while that engine lives, so the
        // sequence starts afresh from the seed.
        CorvaTest::EngineHarness engine({.guidSeed = seed});
        engine.Step(3);
        std::vector<std::string> ids;
        for (int i = 0; i < 5; ++i)
        {
            ids.push_back(GUIDUtility::Generate_String_16());
            ids.push_back(std::to_string(GUIDUtility::Generate_uInt64()));
            ids.push_back(std::to_string(GUIDUtility::Generate_Int()));
        }
        return ids;
    };
    const std::vector<std::string> first = run(1);
    EXPECT_EQ(run(1), first);
    EXPECT_NE(run(2), first);
    // The 15 ids of one run, five of each of three kinds, also differ among themselves.
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), first.size());
}

} // namespace
