/*
 * Checks the byte layout of wire fields, frame headers and the hand packet by comparing encoded
 * output with literal bytes and then reading such bytes back. Encode gives a fresh WireWriter to a
 * lambda and returns a copy of what it wrote; a WireReader over those bytes must then read the
 * same widths in the same order. A Remaining() of zero afterwards shows that a read took exactly
 * its field. Damaged input to the reader is expected to end in WireReadError and a text too long
 * for its count in WireWriteError, while a short hand reply gives an empty optional. The tests
 * share no state, so they can run in any order.
 */
#include "framework/net/NetworkBinaryUtility.h"
#include "framework/net/NetworkDefine.h"
#include "framework/net/SCliHandPkg.h"
#include "framework/net/WireText.h"

#include "tests/framework/net/NetTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace CorvaFramework;
using NetTest::B;
using NetTest::Bytes;

namespace
{

// Copies the bytes out, because the writer in Encode is a local that ends with the call.
Bytes Written(const WireWriter& writer)
{
    return Bytes(writer.Bytes().begin(), writer.Bytes().end());
}

template <class Write> Bytes Encode(Write write)
{
    WireWriter writer;
    write(writer);
    return Written(writer);
}

} // namespace

TEST(WireFields, IntegersOfEveryWidthAreLittleEndian)
{
    // The fields lie back to back without padding: 1+1+2+2+4+4+8+8 = 30 bytes. Multi-byte values
    // with differing bytes, such as 0x0102 giving 02 01, show the byte order; -2 and -1 show two's
    // complement at each signed width.
    const Bytes bytes = Encode(
        [](WireWriter& w)
        {
            // The explicit template argument decides the width on the wire. The literal 1 further
            // down is a plain int and would not say by itself that four unsigned bytes are meant.
            w.Write<uint8_t>(0xAB);
            w.Write<int8_t>(-2);
            w.Write<uint16_t>(0x0102);
            w.Write<int16_t>(-2);
            w.Write<uint32_t>(1);
            w.Write<int32_t>(0x01020304);
            w.Write<uint64_t>(0x0102030405060708ull);
            w.Write<int64_t>(-1);
        });
    EXPECT_EQ(bytes,
              B({0xAB, 0xFE, 0x02, 0x01, 0xFE, 0xFF, 0x01, 0,    0,    0,    0x04, 0x03, 0x02, 0x01, 0x08,
                 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));

    WireReader reader(bytes);
    EXPECT_EQ(reader.Read<uint8_t>(), 0xAB);
    EXPECT_EQ(reader.Read<int8_t>(), -2);
    EXPECT_EQ(reader.Read<uint16_t>(), 0x0102);
    EXPECT_EQ(reader.Read<int16_t>(), -2);
    EXPECT_EQ(reader.Read<uint32_t>(), 1u);
    EXPECT_EQ(reader.Read<int32_t>(), 0x01020304);
    EXPECT_EQ(reader.Read<uint64_t>(), 0x0102030405060708ull);
    EXPECT_EQ(reader.Read<int64_t>(), -1);
    EXPECT_EQ(reader.Remaining(), 0u);
    // At the end of the body even a one-byte read throws instead of returning zero.
    EXPECT_THROW(reader.Read<uint8_t>(), WireReadError);
}

TEST(WireFields, GB2312TextsHaveAByteCountAndNoTerminator)
{
    // The wire form is a two-byte count followed by the text. The count is in encoded bytes, not
    // characters: 系统 is two characters but counts 4, and a系 counts 1 + 2 = 3.
    struct Case
    {
        const char* text;
        Bytes wire;
    };
    const Case cases[] = {
        {"abc", B({0x03, 0x00, 0x61, 0x62, 0x63})},
        {"", B({0x00, 0x00})},
        {"系统", B({0x04, 0x00, 0xCF, 0xB5, 0xCD, 0xB3})},
        {"a系", B({0x03, 0x00, 0x61, 0xCF, 0xB5})},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Encode([&](WireWriter& w) { NetworkBinaryUtility::WriteGB2312String(w, c.text); }), c.wire)
            << c.text;
        WireReader reader(c.wire);
        EXPECT_EQ(NetworkBinaryUtility::ReadGB2312String(reader), c.text);
        EXPECT_EQ(reader.Remaining(), 0u);
        // Into a field that still holds an earlier text: nothing of it is left.
        WireReader again(c.wire);
        // The second overload fills a string the caller already owns. It has to replace the
        // content, also for the empty text, where a count of 0 must still clear the field.
        std::string field = "earlier text of a pooled message";
        NetworkBinaryUtility::ReadGB2312String(again, field);
        EXPECT_EQ(field, c.text);
        EXPECT_EQ(again.Remaining(), 0u);
    }
}

TEST(WireFields, CharactersWithoutAGBKFormBecomeQuestionMarksAndBadBytesReadAsThem)
{
    // The literal is split because a hex escape takes in every hex digit that follows, and b is
    // one. The four UTF-8 bytes of the emoji become a single question mark, not four.
    EXPECT_EQ(WireText::Encode("a\xF0\x9F\x98\x80"
                               "b"),
              "a?b"); // an emoji
    EXPECT_EQ(WireText::Encode("\xFF"
                               "x"),
              "?x");                            // not UTF-8
    const Bytes badGbk = B({0x61, 0xFF, 0xCF}); // an invalid lead, then a cut pair
    // 0x61 stays a; 0xFF and the lone 0xCF each become one question mark. 0xCF is a valid first
    // byte, as in 系, but its second byte is cut off here.
    EXPECT_EQ(WireText::Decode(badGbk), "a??");
}

TEST(WireFields, ATextBeyond65535BytesIsRefusedNotWrapped)
{
    WireWriter writer;
    // 65535 is the largest value a 16-bit count holds, so this text still fits: 2 + 65535 = 65537
    // bytes.
    NetworkBinaryUtility::WriteGB2312String(writer, std::string(65535, 'x'));
    EXPECT_EQ(writer.Size(), 65537u);
    WireWriter refused;
    // In 16 bits a count of 65536 would wrap to 0, and a reader would then take the text itself
    // for the fields that follow.
    EXPECT_THROW(NetworkBinaryUtility::WriteGB2312String(refused, std::string(65536, 'x')), WireWriteError);
    // 32,768 Chinese characters are 65,536 GB2312 bytes.
    std::string chinese;
    for (int i = 0; i < 32768; ++i)
    {
        chinese += "系";
    }
    EXPECT_THROW(NetworkBinaryUtility::WriteGB2312String(refused, chinese), WireWriteError);
    // The same writer took both refused texts. Its size of 0 shows that the length is checked
    // before anything is written, so no stray count is left in the message.
    EXPECT_EQ(refused.Size(), 0u);
}

// A run of fixed fields checked once fails, at every cut, with the error of reading field by field.
TEST(WireFields, ARunOfFixedFieldsFailsWhereTheFieldByFieldReadWould)
{
    // One leading byte and a run of 1+4+2+8 = 15 bytes make up the 16. Each byte holds its index
    // plus one, so an expected value tells where it was read.
    const Bytes whole = B({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    // These widths and their order must match NeedFixed and TakeFixed below, or the compared error
    // texts would belong to different fields.
    const auto byFields = [](WireReader& r)
    {
        r.Read<uint8_t>();
        r.Read<uint32_t>();
        r.Read<uint16_t>();
        r.Read<uint64_t>();
    };
    // Runs from the empty body up to and including the full 16 bytes, the one length at which
    // nothing may fail.
    for (size_t length = 0; length <= whole.size(); ++length)
    {
        SCOPED_TRACE(length);
        const std::span<const uint8_t> cut(whole.data(), length);
        std::string expected, actual;
        try
        {
            // The reference result. At length 4, for example, the leading byte and the uint8_t
            // leave 2 bytes, so the uint32_t fails and its message becomes the expected one.
            WireReader reader(cut);
            reader.Read<uint8_t>(); // the run starts past the start of the body
            byFields(reader);
        }
        catch (const WireReadError& e)
        {
            expected = e.what();
        }
        try
        {
            WireReader reader(cut);
            reader.Read<uint8_t>();
            // Checks the whole run in one step. The ReadFixed calls after it must take the same
            // widths in the same order, and they are reached only when all 15 bytes are there.
            reader.NeedFixed<1, 4, 2, 8>();
            EXPECT_EQ(reader.ReadFixed<uint8_t>(), 2);
            EXPECT_EQ(reader.ReadFixed<uint32_t>(), 0x06050403u);
            EXPECT_EQ(reader.ReadFixed<uint16_t>(), 0x0807);
            EXPECT_EQ(reader.ReadFixed<uint64_t>(), 0x100F0E0D0C0B0A09ull);
            EXPECT_EQ(reader.Remaining(), 0u);
        }
        catch (const WireReadError& e)
        {
            actual = e.what();
        }
        EXPECT_EQ(actual, expected);
        // Equal texts alone would also pass if neither way threw. This requires an error at each
        // length below 16 and none at 16.
        EXPECT_EQ(actual.empty(), length == whole.size());

        // The same run taken at once and loaded at its offsets.
        std::string taken;
        try
        {
            WireReader reader(cut);
            reader.Read<uint8_t>();
            // TakeFixed moves the reader past the whole run and returns a pointer to its first
            // byte. The fields then sit at the sums of the widths before them: 0, 1, 1+4 = 5 and
            // 5+2 = 7. These offsets have to be changed by hand if the widths change.
            const uint8_t* run = reader.TakeFixed<1, 4, 2, 8>();
            EXPECT_EQ(reader.Remaining(), 0u);
            EXPECT_EQ(WireReader::Load<uint8_t>(run), 2);
            EXPECT_EQ(WireReader::Load<uint32_t>(run + 1), 0x06050403u);
            EXPECT_EQ(WireReader::Load<uint16_t>(run + 5), 0x0807);
            EXPECT_EQ(WireReader::Load<uint64_t>(run + 7), 0x100F0E0D0C0B0A09ull);
        }
        catch (const WireReadError& e)
        {
            taken = e.what();
        }
        EXPECT_EQ(taken, expected);
    }
}

// A count past the end of the body gives the bytes present; a field after the text finds the body ended.
TEST(WireFields, ATextLongerThanTheBodyDecodesTheBytesPresent)
{
    // The count says 5 but only two bytes follow. The read gives those two without an error and
    // leaves the reader at the end.
    const Bytes wire = B({0x05, 0x00, 0x61, 0x62});
    WireReader reader(wire);
    EXPECT_EQ(NetworkBinaryUtility::ReadGB2312String(reader), "ab");
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_THROW(reader.Read<uint8_t>(), WireReadError);

    // A cut GB2312 pair decodes as far as it goes.
    const Bytes cut = B({0x04, 0x00, 0xC4, 0xE3, 0xBA});
    WireReader cutReader(cut);
    std::string field = "old";
    NetworkBinaryUtility::ReadGB2312String(cutReader, field);
    // C4 E3 is 你 and BA is half a character. Searching backwards from position 0 tests the prefix
    // only, so the outcome for the half is left open, while the old text must be gone.
    EXPECT_EQ(field.rfind("你", 0), 0u) << field;
    // Only the count itself can be missing.
    const Bytes none = B({0x05});
    // One byte cannot hold the two-byte count, so here the read does throw.
    WireReader noneReader(none);
    EXPECT_THROW(NetworkBinaryUtility::ReadGB2312String(noneReader), WireReadError);
}

TEST(WireFields, PlainTextsAndMapsUseSigned32BitCounts)
{
    // A null map is written like an empty one, as a count of zero, so the reader needs no separate
    // mark for null.
    EXPECT_EQ(Encode([](WireWriter& w) { NetworkBinaryUtility::WriteString2IntMap(w, nullptr); }),
              B({0, 0, 0, 0}));
    EXPECT_EQ(Encode([](WireWriter& w) { NetworkBinaryUtility::WriteString2StringMap(w, nullptr); }),
              B({0, 0, 0, 0}));

    const String2IntMap ints = {{"b", 2}, {"a", -1}};
    const Bytes intWire = Encode([&](WireWriter& w) { NetworkBinaryUtility::WriteString2IntMap(w, &ints); });
    // Four bytes of entry count, then for each entry a four-byte key length, the key and a
    // four-byte value. The entries go out as they were listed, b before a, not sorted by key.
    EXPECT_EQ(intWire, B({2, 0, 0, 0, 1, 0, 0, 0, 'b', 2, 0, 0, 0, 1, 0, 0, 0, 'a', 0xFF, 0xFF, 0xFF, 0xFF}));
    WireReader intReader(intWire);
    EXPECT_EQ(NetworkBinaryUtility::ReadString2IntMap(intReader), ints);

    const String2StringMap texts = {{"k", "系"}};
    const Bytes textWire =
        Encode([&](WireWriter& w) { NetworkBinaryUtility::WriteString2StringMap(w, &texts); });
    // Text lengths inside maps take four bytes, unlike the two of WriteGB2312String, but they too
    // count encoded bytes: 系 has length 2.
    EXPECT_EQ(textWire, B({1, 0, 0, 0, 1, 0, 0, 0, 'k', 2, 0, 0, 0, 0xCF, 0xB5}));
    WireReader textReader(textWire);
    EXPECT_EQ(NetworkBinaryUtility::ReadString2StringMap(textReader), texts);
}

TEST(WireFields, HostileCountsAreRefusedBeforeAnythingIsAllocated)
{
    struct Case
    {
        const char* name;
        Bytes wire;
    };
    // The second count is 0x7FFFFFFF, over two billion entries with four bytes behind it. The
    // third body is well formed except that the key a comes twice; the reader refuses it and does
    // not let one value win. The last has a key length of -2.
    const Case maps[] = {
        {"negative count", B({0xFF, 0xFF, 0xFF, 0xFF})},
        {"count beyond the body", B({0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0})},
        {"repeated key", B({2, 0, 0, 0, 1, 0, 0, 0, 'a', 1, 0, 0, 0, 1, 0, 0, 0, 'a', 2, 0, 0, 0})},
        {"negative text length", B({1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0})},
    };
    for (const Case& c : maps)
    {
        WireReader reader(c.wire);
        EXPECT_THROW(NetworkBinaryUtility::ReadString2IntMap(reader), WireReadError) << c.name;
    }

    const Bytes six = B({1, 2, 3, 4, 5, 6});
    WireReader reader(six);
    // The second argument is the least number of bytes an entry takes: 3 * 2 = 6 just fits the six
    // bytes, 4 * 2 = 8 does not. The check consumes nothing, so every call here sees all six
    // bytes.
    EXPECT_EQ(reader.CheckCount(uint16_t{3}, 2), 3u);
    EXPECT_THROW(reader.CheckCount(uint16_t{4}, 2), WireReadError);
    EXPECT_THROW(reader.CheckCount(int16_t{-1}, 2), WireReadError);
    // The product is about 2.8 * 10^14, more than 32 bits can hold, and must still be seen as too
    // large.
    EXPECT_THROW(reader.CheckCount(std::numeric_limits<uint32_t>::max(), 65536), WireReadError);
    EXPECT_EQ(reader.CheckCount(uint32_t{6}, 0), 6u); // entries of no bytes still count one each
    EXPECT_THROW(reader.CheckCount(uint32_t{7}, 0), WireReadError);
}

TEST(WireFields, ArrayHelpers)
{
    const std::vector<int32_t> empty, one{1}, same{1};
    EXPECT_TRUE(NetworkBinaryUtility::ArrayEquals(nullptr, nullptr));
    // Null and empty count as equal in this comparison; null and a list with an element do not.
    EXPECT_TRUE(NetworkBinaryUtility::ArrayEquals(nullptr, &empty));
    EXPECT_FALSE(NetworkBinaryUtility::ArrayEquals(&one, nullptr));
    EXPECT_TRUE(NetworkBinaryUtility::ArrayEquals(&one, &same));

    std::vector<int> ten{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    NetworkBinaryUtility::ArrayRemoveRange(&ten, 2, 3);
    EXPECT_EQ(ten, (std::vector<int>{0, 1, 5, 6, 7, 8, 9}));
    // Index 5 of the seven left, with a count of 100, removes just the 8 and the 9.
    NetworkBinaryUtility::ArrayRemoveRange(&ten, 5, 100); // cut to the end
    EXPECT_EQ(ten, (std::vector<int>{0, 1, 5, 6, 7}));
    // A negative index, an index equal to the size and a count of zero each leave the list alone.
    for (auto [index, count] : {std::pair{-1, 1}, {5, 1}, {0, 0}})
    {
        NetworkBinaryUtility::ArrayRemoveRange(&ten, index, count);
    }
    EXPECT_EQ(ten.size(), 5u);
    // The element type is spelled out because it cannot be deduced from nullptr.
    NetworkBinaryUtility::ArrayRemoveRange<int>(nullptr, 0, 1);

    int a = 1, b = 2;
    std::vector<int*> refs{&a, nullptr};
    // True needs an index in range and a pointer there that is not null: slot 1 is null and slot 2
    // does not exist.
    EXPECT_TRUE(NetworkBinaryUtility::AssertArray(&refs, 0));
    EXPECT_FALSE(NetworkBinaryUtility::AssertArray(&refs, 1));
    EXPECT_FALSE(NetworkBinaryUtility::AssertArray(&refs, 2));
    // Fills the null slot with b. The calls below depend on it, since their lambdas dereference
    // the pointers without a check.
    EXPECT_TRUE(NetworkBinaryUtility::SafeSet(&refs, 1, &b));
    EXPECT_FALSE(NetworkBinaryUtility::SafeSet(&refs, -1, &b));
    EXPECT_EQ(NetworkBinaryUtility::SafeGet(&refs, 5, static_cast<int*>(nullptr)), nullptr);
    EXPECT_TRUE(NetworkBinaryUtility::SafeSetEx(&refs, 1, [](int* p) { *p = 20; }));
    EXPECT_EQ(b, 20);
    // The first lambda picks the element and the second changes it: b is 20 from the line before
    // and becomes 3.
    EXPECT_TRUE(NetworkBinaryUtility::SafeSetByMatch(
        &refs, [](int* p) { return *p == 20; }, [](int* p) { *p = 3; }));
    EXPECT_FALSE(NetworkBinaryUtility::SafeSetByMatch(
        &refs, [](int* p) { return *p == 99; }, [](int*) {}));
    EXPECT_EQ(b, 3);
}

TEST(WireFrame, HeaderIsLengthModuleAndProtocolLittleEndian)
{
    uint8_t bytes[8];
    // The length counts the header itself, so an empty body gives 8. Protocol 142 is 0x8E.
    FrameHeader::ForBody(3, 142, 0).WriteTo(bytes);
    EXPECT_EQ(Bytes(bytes, bytes + 8), B({0x08, 0, 0, 0, 0x03, 0x00, 0x8E, 0x00}));

    // 0x10000 + 8 = 65544 = 0x00010008, written as 08 00 01 00.
    FrameHeader::ForBody(0x0201, 0x0403, 0x10000).WriteTo(bytes);
    EXPECT_EQ(Bytes(bytes, bytes + 8), B({0x08, 0x00, 0x01, 0x00, 0x01, 0x02, 0x03, 0x04}));
    const FrameHeader header = FrameHeader::Parse(bytes);
    EXPECT_EQ(header.totalLength, 65544);
    EXPECT_EQ(header.moudleid, 0x0201);
    EXPECT_EQ(header.protocolid, 0x0403);
    EXPECT_TRUE(header.IsReceivable());

    struct Case
    {
        int32_t total;
        bool receivable;
    };
    // Both edges of the receivable range: 8 is a bare header, 65544 a header with 65536 body
    // bytes, and one step beyond either is refused.
    for (Case c : {Case{8, true}, Case{65544, true}, Case{65545, false}, Case{7, false}, Case{-1, false}})
    {
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((FrameHeader{c.total, 1, 1}.IsReceivable()), c.receivable) << c.total;
    }
}

TEST(WireFrame, HandPacketAndItsReply)
{
    const auto hand = SCliHandPkg{1, 0x0102}.Encode();
    EXPECT_EQ(Bytes(hand.begin(), hand.end()), B({12, 0, 0, 0, 1, 0, 0, 0, 0x02, 0x01, 0, 0}));

    // Four 32-bit values: the total length 16, the result 0 that means accepted, the overload 5
    // and the delay -2.
    const Bytes reply = B({16, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF});
    auto ret = SCliHandPkgRet::Parse(reply);
    ASSERT_TRUE(ret.has_value());
    EXPECT_TRUE(ret->Accepted());
    EXPECT_EQ(ret->iOverload, 5);
    EXPECT_EQ(ret->iDelay, -2);
    // Read as a frame on the game connection, an accepted reply has module id 0.
    EXPECT_EQ(FrameHeader::Parse(std::span<const uint8_t, 8>(reply.data(), 8)).moudleid, 0);
    // One byte short gives an empty optional, not an exception.
    EXPECT_FALSE(SCliHandPkgRet::Parse(std::span(reply).first(15)).has_value());
}
