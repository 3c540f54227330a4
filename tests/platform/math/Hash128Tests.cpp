/*
 * Checks the text form of a 128-bit hash, which is 32 hex digits, and that anything else is
 * refused and leaves the zero hash, which counts as not valid.
 */
#include <gtest/gtest.h>

#include "platform/engine/math/Hash128.h"

namespace Platform::Engine
{
namespace
{

TEST(Hash128Test, TextRoundTrips)
{
    // Each word is written with its lowest byte first, so 0x01234567 becomes "67452301".
    const Hash128 hash(0x01234567u, 0x89abcdefu, 0u, 0xffffffffu);
    EXPECT_EQ(hash.ToString(), "67452301efcdab8900000000ffffffff");
    EXPECT_EQ(Hash128::Parse(hash.ToString()), hash);
    EXPECT_EQ(Hash128::Parse("67452301EFCDAB8900000000FFFFFFFF"), hash);
    EXPECT_EQ(Hash128().ToString(), std::string(32, '0'));
    EXPECT_TRUE(hash.isValid());
    EXPECT_FALSE(Hash128().isValid());
    EXPECT_EQ(Hash128::Parse("01000000000000000000000000000000").Word(0), 1u);
}

TEST(Hash128Test, BadTextGivesTheZeroHash)
{
    for (const char* bad : {"", "0123", "67452301efcdab8900000000ffffffff0",
                            "67452301efcdab8900000000fffffff", " 7452301efcdab8900000000ffffffff",
                            "g7452301efcdab8900000000ffffffff", "-7452301efcdab8900000000ffffffff"})
    {
        // Starts out non-zero, so the check below proves that a failed TryParse clears it.
        Hash128 hash(1, 2, 3, 4);
        EXPECT_FALSE(Hash128::TryParse(bad, hash)) << bad;
        EXPECT_FALSE(hash.isValid()) << bad;
        EXPECT_FALSE(Hash128::Parse(bad).isValid()) << bad;
    }
}

} // namespace
} // namespace Platform::Engine
