/*
 * Checks the archive wrapper around table text in both directions: zipping must give exactly the
 * bytes the test fixture builds, and unzipping must return the original data or nothing plus a
 * reason. The refusal cases start from one good envelope and damage a field at a computed offset,
 * or have the fixture build an envelope whose payload disagrees with its header.
 */
#include "framework/config/TableArchive.h"
#include "framework/base/ClassState.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/framework/config/TableFixtures.h"

#include <gtest/gtest.h>

namespace
{

using CorvaFramework::TableArchive;
using CorvaTest::Bytes;

class TableArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override { CorvaFramework::ClassState::ResetAll(); }
    CorvaTest::CDebugCapture m_log;
};

TEST_F(TableArchiveTest, ZipBytesIsTheReproducibleSingleEntryArchive)
{
    for (const Bytes& data :
         {Bytes{}, CorvaTest::ToBytes("CLIENTCONFIGVER=1\n2\ntrue\n(a),1\n"), Bytes(70000, 'x')})
    {
        const Bytes zipped = TableArchive::ZipBytes(data);
        // Byte equality, not just a round trip: a timestamp or a different compression setting
        // would fail here. The inputs include empty data and 70000 bytes, more than a 16-bit
        // length can hold.
        EXPECT_EQ(zipped, CorvaTest::ZipEnvelope(data));
        std::string error;
        EXPECT_EQ(TableArchive::UnZipBytes(zipped, error), data) << error;
    }
}

TEST_F(TableArchiveTest, HostileArchivesAreRefusedWithAReason)
{
    const Bytes data = CorvaTest::ToBytes("row line one\nrow line two\n");
    const Bytes good = CorvaTest::ZipEnvelope(data);
    // Overwrites bytes in a fresh copy of good; the range must fit, as std::copy checks no bounds.
    auto patched = [&](size_t at, std::initializer_list<uint8_t> bytes)
    {
        Bytes copy = good;
        std::copy(bytes.begin(), bytes.end(), copy.begin() + static_cast<std::ptrdiff_t>(at));
        return copy;
    };
    const size_t zip = 8;
    // The central directory follows the 30-byte local header, the 10-byte entry name and the
    // deflate data.
    const size_t central = zip + 30 + 10 + CorvaTest::RawDeflate(data).size();
    Bytes bigClaim = CorvaTest::ZipEnvelope(data);
    // Central size field claims 200 MB for a few bytes of deflate data.
    bigClaim[central + 24] = 0x00;
    bigClaim[central + 25] = 0x00;
    bigClaim[central + 26] = 0x00;
    // Little-endian 00 00 00 0C is 0x0C000000, or 201326592 bytes.
    bigClaim[central + 27] = 0x0C;
    Bytes badCrc = good;
    badCrc[central + 16] ^= 0xFF;
    Bytes noEnd = good;
    noEnd.resize(noEnd.size() - 1);
    // The length at offset 4 is lowered to match the dropped byte, so the length check passes and
    // the cut end record is what gets refused.
    noEnd[4] = static_cast<uint8_t>(noEnd.size() - 8);

    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"too short", Bytes{1, 2, 3}},
        {"negative archive length", patched(4, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"archive length past the data", patched(4, {0xFF, 0xFF, 0x00, 0x00})},
        {"no end record", noEnd},
        {"size beyond deflate's ratio", bigClaim},
        {"crc mismatch", badCrc},
        {"unknown method", CorvaTest::ZipEnvelope(data, std::nullopt, 12)},
        {"stored size mismatch", CorvaTest::ZipEnvelope(data, CorvaTest::ToBytes("short"), 0)},
        {"not a deflate stream", CorvaTest::ZipEnvelope(data, Bytes(16, 0xFF))},
        {"stream longer than its size", CorvaTest::ZipEnvelope(data, CorvaTest::RawDeflate(Bytes(100, 'y')))},
        {"local header offset outside", patched(central + 42, {0x00, 0x10, 0x00, 0x00})},
    };
    for (const auto& [name, bytes] : cases)
    {
        std::string error;
        EXPECT_FALSE(TableArchive::UnZipBytes(bytes, error).has_value()) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    // A stored entry of the right size is fine.
    std::string error;
    EXPECT_EQ(TableArchive::UnZipBytes(CorvaTest::ZipEnvelope(data, data, 0), error), data);
}

} // namespace
