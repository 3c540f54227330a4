// The little-endian stream that the table files' binary forms are written on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "framework/serialization/BinaryReader.h"
#include "framework/serialization/BinaryWriter.h"

using namespace CorvaFramework;

namespace
{

using Bytes = std::vector<uint8_t>;

// The stream holds no type marks, so the reader must ask for the same widths in the same order as
// they were written.
TEST(DataSerializeStreamTest, EveryWidthRoundTripsLittleEndian)
{
    BinaryWriter w;
    w.WriteSByte(-2);
    w.WriteBoolean(true);
    w.WriteInt16(-2);
    w.WriteUInt32(0x01020304u);
    w.WriteInt64(-3);
    w.WriteUInt64(0x8000000000000001ull);
    w.WriteSingle(1.0f);
    w.WriteDouble(-0.5);
    // In order: -2 in one byte is FE, true is 01, -2 in two bytes is FE FF, and 0x01020304 is
    // stored lowest byte first as 04 03 02 01. With the two 64-bit integers, the float and the
    // double this makes 36 bytes.
    const Bytes expected = {0xFE, 0x01, 0xFE, 0xFF, 0x04, 0x03, 0x02, 0x01, 0xFD, 0xFF, 0xFF, 0xFF,
                            0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0,    0,    0,    0,    0,    0,    0x80,
                            0,    0,    0x80, 0x3F, 0,    0,    0,    0,    0,    0,    0xE0, 0xBF};
    EXPECT_EQ(w.Bytes(), expected);

    BinaryReader r(w.Bytes());
    EXPECT_EQ(r.ReadSByte(), -2);
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_EQ(r.ReadInt16(), -2);
    EXPECT_EQ(r.ReadUInt32(), 0x01020304u);
    EXPECT_EQ(r.ReadInt64(), -3);
    EXPECT_EQ(r.ReadUInt64(), 0x8000000000000001ull);
    EXPECT_EQ(r.ReadSingle(), 1.0f);
    EXPECT_EQ(r.ReadDouble(), -0.5);
    // Nothing left over shows that each read took exactly the width of its write.
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(DataSerializeStreamTest, AnyNonZeroByteIsTrue)
{
    const Bytes bytes = {0x00, 0x02, 0xFF};
    BinaryReader r(bytes);
    EXPECT_FALSE(r.ReadBoolean());
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_TRUE(r.ReadBoolean());
}

TEST(DataSerializeStreamTest, TextsCarryASevenBitByteCount)
{
    struct Case
    {
        size_t length;
        Bytes prefix;
    };
    // The lengths sit on the edges where the prefix grows. Each byte carries seven bits, lowest
    // first, with the top bit set when more follow: 300 is 2 * 128 + 44, so it is written as 44 +
    // 128 = 0xAC and then 0x02.
    const Case cases[] = {
        {0, {0x00}}, {127, {0x7F}}, {128, {0x80, 0x01}}, {300, {0xAC, 0x02}}, {16384, {0x80, 0x80, 0x01}}};
    for (const Case& c : cases)
    {
        BinaryWriter w;
        const std::string text(c.length, 'x');
        w.WriteString(text);
        // The slice on the next line needs at least the prefix's bytes, so a wrong size has to
        // stop the test here.
        ASSERT_EQ(w.Bytes().size(), c.prefix.size() + c.length);
        EXPECT_EQ(Bytes(w.Bytes().begin(), w.Bytes().begin() + static_cast<long>(c.prefix.size())), c.prefix);
        BinaryReader r(w.Bytes());
        EXPECT_EQ(r.ReadString(), text);
    }
    BinaryWriter w;
    w.WriteString("名字");
    // The count is in bytes, not characters: two characters of three UTF-8 bytes each give 6.
    EXPECT_EQ(w.Bytes().front(), 6);
    BinaryReader r(w.Bytes());
    EXPECT_EQ(r.ReadString(), "名字");
}

TEST(DataSerializeStreamTest, TextsReadIntoAFieldReplaceWhatItHeld)
{
    BinaryWriter w;
    w.WriteString("ab");
    w.WriteString("a text longer than the string's own room");
    w.WriteString("é");
    // The count promises five bytes and only two follow.
    w.Write7BitEncodedInt(5); // a short text cut after two bytes
    w.WriteBytes(Bytes{'c', 'd'});
    BinaryReader r(w.Bytes());
    // The field starts longer than the first text, so leftovers would show if the read did not
    // shorten it.
    std::string field(40, 'x');
    r.ReadString(field);
    EXPECT_EQ(field, "ab");
    r.ReadString(field);
    EXPECT_EQ(field, "a text longer than the string's own room");
    r.ReadString(field);
    EXPECT_EQ(field, "é");
    const size_t cut = r.Position();
    EXPECT_THROW(r.ReadString(field), EndOfStreamError);
    EXPECT_EQ(r.Position(), cut + 1) << "the length stays read, the bytes do not";
    // A failed read leaves the field with its former text, neither emptied nor partly filled.
    EXPECT_EQ(field, "é");
}

TEST(DataSerializeStreamTest, MalformedAndShortInputStopsWithoutAllocating)
{
    // A count far beyond what remains: the count is read, the body is not.
    const Bytes huge = {0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a', 'b'};
    BinaryReader r1(huge);
    EXPECT_THROW(r1.ReadString(), EndOfStreamError);
    EXPECT_EQ(r1.Position(), 5u);
    // More than five bytes of count, and a fifth byte beyond 32 bits.
    const Bytes tooLong = {0x80, 0x80, 0x80, 0x80, 0x80, 0x01};
    BinaryReader r2(tooLong);
    EXPECT_THROW(r2.Read7BitEncodedInt(), InvalidDataError);
    // The last byte 0F fills the top four bits, giving 0xFFFFFFFF, which is -1 as a signed length.
    // That is invalid data, not a stream that ended early.
    const Bytes negative = {0xFF, 0xFF, 0xFF, 0xFF, 0x0F};
    BinaryReader r3(negative);
    EXPECT_THROW(r3.ReadString(), InvalidDataError);
    // A float cut short leaves the position before it.
    const Bytes shortFloat = {0x01, 0x00, 0x80};
    BinaryReader r4(shortFloat);
    // Moving to position 1 first tells a restored position from one reset to 0.
    r4.ReadByte();
    EXPECT_THROW(r4.ReadSingle(), EndOfStreamError);
    EXPECT_EQ(r4.Position(), 1u);
    // Ill-formed UTF-8 reads as the replacement character.
    const Bytes bad = {0x01, 0xFF};
    BinaryReader r5(bad);
    // One bad byte becomes the three bytes of U+FFFD, so a text read back can be longer than its
    // stored count.
    EXPECT_EQ(r5.ReadString(), "\xEF\xBF\xBD");
}

// The texts the reader takes in line (empty and one-byte ones, which table files are full of) read as any
// other, into a field empty or not, from the reader's position or from one a caller keeps.
TEST(DataSerializeStreamTest, ShortTextsReadInLineAsAnyOther)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
        const char* text; // null: the read fails
    };
    // The trailing 0x7F in some rows belongs to no text; a read that runs too far would take it.
    const Case cases[] = {
        {"empty", {0x00, 0x7F}, ""},
        {"one letter", {0x01, 'a', 0x7F}, "a"},
        {"a space, the table form's empty text", {0x01, ' '}, " "},
        {"one ill-formed byte", {0x01, 0xFF}, "\xEF\xBF\xBD"},
        {"two letters", {0x02, 'a', 'b'}, "ab"},
        {"one letter cut off", {0x01}, nullptr},
    };
    for (const Case& c : cases)
    {
        for (const std::string& before : {std::string(), std::string(40, 'x')})
        {
            // Two readers over the same bytes compare the read from the reader's own position with
            // the one from a position the caller holds.
            BinaryReader r(c.bytes);
            std::string field = before;
            BinaryReader at(c.bytes);
            std::string atField = before;
            if (c.text == nullptr)
            {
                EXPECT_THROW(r.ReadString(field), EndOfStreamError) << c.what;
                EXPECT_EQ(r.Position(), 1u) << c.what << ": the length stays read";
                // On failure this form also leaves the reader just past the length, as the plain
                // read does.
                EXPECT_THROW(at.ReadStringAt(at.At(), atField), EndOfStreamError) << c.what;
                EXPECT_EQ(at.Position(), 1u) << c.what;
                continue;
            }
            // All these lengths fit in one byte, so the text ends at its count plus one: 02 'a'
            // 'b' ends at 3.
            const size_t end = c.bytes[0] + 1u;
            r.ReadString(field);
            EXPECT_EQ(field, c.text) << c.what;
            EXPECT_EQ(r.Position(), end) << c.what;
            const uint8_t* next = at.ReadStringAt(at.At(), atField);
            EXPECT_EQ(atField, c.text) << c.what;
            // The returned pointer is where the next read starts, and the caller hands it back to
            // the reader here.
            at.MoveTo(next);
            EXPECT_EQ(at.Position(), end) << c.what;
        }
    }
    const Bytes three = {1, 2, 3};
    BinaryReader r(three);
    EXPECT_EQ(r.FixedAt(r.At(), 3), r.At());
    // From the second byte only two of the three wanted bytes remain, so the answer is null.
    EXPECT_EQ(r.FixedAt(r.At() + 1, 3), nullptr);
    EXPECT_EQ(r.Position(), 0u) << "nothing is read";
}

} // namespace
