/*
 * Pins down the byte layout, growth and failure behaviour of a stream that writes at wpos and
 * reads at rpos over one buffer. Most tests write values or append raw bytes, then compare the
 * buffer or the values read back. Others set the positions or replace the buffer directly to reach
 * its limits without filling it first.
 */
#include "framework/net/MemoryStreamEx.h"

#include "tests/framework/net/NetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace CorvaFramework;
using NetTest::B;
using NetTest::Bytes;

namespace
{

// Appending moves only the write position, so the returned stream is ready to be read from its
// first byte.
MemoryStreamEx StreamOf(const Bytes& bytes)
{
    MemoryStreamEx stream;
    stream.append(bytes, 0, static_cast<int32_t>(bytes.size()));
    return stream;
}

} // namespace

TEST(MemoryStreamEx, TypedValuesAreLittleEndian)
{
    MemoryStreamEx stream;
    stream.writeInt32(0x01020304);
    stream.writeInt16(-2);
    stream.writeUint64(0x0102030405060708ull);
    stream.writeFloat(1.5f);
    stream.writeDouble(-0.25);
    stream.writeInt8(-1);
    // The 27 bytes follow the order of the writes: 4, 2, 8, 4, 8 and 1. For example, 1.5f is
    // 0x3FC00000 and lies there as 0, 0, 0xC0, 0x3F.
    EXPECT_EQ(stream.getbuffer(), B({0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 8, 7, 6, 5, 4,    3,    2,   1,
                                     0,    0,    0xC0, 0x3F, 0,    0,    0, 0, 0, 0, 0xD0, 0xBF, 0xFF}));
    EXPECT_EQ(stream.readInt32(), 0x01020304);
    EXPECT_EQ(stream.readInt16(), -2);
    EXPECT_EQ(stream.readUint64(), 0x0102030405060708ull);
    EXPECT_EQ(stream.readFloat(), 1.5f);
    EXPECT_EQ(stream.readDouble(), -0.25);
    EXPECT_EQ(stream.readUint8(), 0xFF);
    // The length counts unread bytes, so it is 0 once the reads have caught up with the writes.
    EXPECT_EQ(stream.length(), 0u);
}

TEST(MemoryStreamEx, ZeroTerminatedTextsAndBlobs)
{
    MemoryStreamEx stream;
    stream.writeString("ab");
    stream.writeString("é😀");
    stream.writeBlob(B({7, 8}));
    // A character outside ASCII becomes one '?' per UTF-16 unit, not per UTF-8 byte: one for é and
    // two for the emoji. The blob is preceded by its length as four bytes, here 2, 0, 0, 0.
    EXPECT_EQ(stream.getbuffer(), B({0x61, 0x62, 0x00, '?', '?', '?', 0x00, 2, 0, 0, 0, 7, 8}));
    EXPECT_EQ(stream.readString(), "ab");
    EXPECT_EQ(stream.rpos, 3);
    EXPECT_EQ(stream.readString(), "???");
    EXPECT_EQ(stream.readBlob(), B({7, 8}));

    MemoryStreamEx high = StreamOf(B({0x41, 0xC8, 0x00}));
    EXPECT_EQ(high.readString(), "A?");
}

TEST(MemoryStreamEx, PackedCoordinates)
{
    struct XZ
    {
        Bytes bytes;
        float x, z;
        bool xNegative, zNegative;
    };
    // The values fit 12 bits per coordinate, sign bit first: 0x88 0x08 0x00 splits into 0x880 and
    // 0x800. The first is a sign and 128, giving -1.0 at 128 steps per unit; the second is a sign
    // and 0, giving -0.0.
    for (const XZ& c : {XZ{B({0x88, 0x08, 0x00}), -1.0f, 0.0f, true, true},
                        XZ{B({0x08, 0x01, 0x00}), 1.0f, 2.0f, false, false},
                        XZ{B({0x00, 0x00, 0x00}), 0.0f, 0.0f, false, false}})
    {
        MemoryStreamEx stream = StreamOf(c.bytes);
        auto [x, z] = stream.readPackXZ();
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(z, c.z);
        // Negative zero compares equal to zero, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(x), c.xNegative);
        EXPECT_EQ(std::signbit(z), c.zNegative);
        EXPECT_EQ(stream.rpos, 3);
    }
    // Each read takes two bytes, low byte first. 0x8800 and 0x0800 differ only in the top bit,
    // which is the sign.
    MemoryStreamEx y = StreamOf(B({0x00, 0x88, 0x00, 0x08, 0xFF, 0x7F}));
    EXPECT_EQ(y.readPackY(), -2.0f);
    EXPECT_EQ(y.readPackY(), 2.0f);
    EXPECT_EQ(y.readPackY(), 131038.0f);
}

TEST(MemoryStreamEx, GrowsByTwiceTheAppendAndShrinksOnClear)
{
    MemoryStreamEx stream;
    // Nothing has been written, yet this is not the end: readEOF goes by the read position
    // reaching the limit, not by unread data.
    EXPECT_FALSE(stream.readEOF());
    // Leaves 40 of the 5840 bytes free, too few for the 100 appended next, so the buffer grows by
    // 200 to 6040.
    stream.wpos = 5800;
    stream.append(Bytes(100, 1), 0, 100);
    EXPECT_EQ(stream.data().size(), 6040u);
    EXPECT_EQ(stream.wpos, 5900);
    stream.clear();
    EXPECT_EQ(stream.data().size(), 5840u);
    EXPECT_EQ(stream.wpos, 0);
    stream.rpos = MemoryStreamEx::BUFFER_MAX;
    EXPECT_TRUE(stream.readEOF());
}

TEST(MemoryStreamEx, AccessPastTheBufferFailsWithoutTouchingIt)
{
    NetTest::CapturedLog log;
    MemoryStreamEx stream;
    // Two bytes are left, too few for any of the three writes. The integer write throws, while the
    // blob and the text only log a line; the write position stays put in each case.
    stream.wpos = 5838;
    EXPECT_THROW(stream.writeInt32(1), std::out_of_range);
    stream.writeBlob(B({1}));
    stream.writeString("abc");
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"memorystream::writeBlob: no free!",
                                                     "memorystream::writeString: no free!"}));
    EXPECT_EQ(stream.wpos, 5838);

    stream.rpos = 5839;
    EXPECT_THROW(stream.readUint16(), std::out_of_range);
    stream.rpos = 0;
    stream.data().assign(8, 1); // no zero byte anywhere
    EXPECT_THROW(stream.readString(), std::out_of_range);
    stream.rpos = 0;
    // The length prefix reads as 65535, but a single byte follows it.
    stream.data() = B({0xFF, 0xFF, 0, 0, 1});
    EXPECT_THROW(stream.readBlob(), std::out_of_range);
}

TEST(MemoryStreamEx, DumpListsTheUnreadBytesFromTheLastMultipleOf200)
{
    MemoryStreamEx small = StreamOf(B({1, 2, 255}));
    EXPECT_EQ(small.toString(), "1 2 255 ");

    Bytes bytes(250);
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        // Values 1 to 250 fit a byte without wrapping and are all different, so the dump shows
        // exactly where it starts: index 199, which holds 200.
        bytes[i] = static_cast<uint8_t>(i + 1);
    }
    MemoryStreamEx stream = StreamOf(bytes);
    std::string expected;
    for (size_t i = 199; i < 250; ++i)
    {
        expected += std::to_string(bytes[i]) + " ";
    }
    EXPECT_EQ(stream.toString(), expected); // the 200th byte to the 250th, 51 in all
}
