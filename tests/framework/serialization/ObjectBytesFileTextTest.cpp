// File texts by their byte-order marks.
#include "framework/serialization/ObjectBytesFile.h"

#include <gtest/gtest.h>

namespace
{

TEST(ObjectBytesFileTextTest, ByteOrderMarksSelectTheEncoding)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        std::string text;
    };
    const std::string grin = "\xF0\x9F\x98\x80";
    const std::string replacement = "\xEF\xBF\xBD";
    const Case cases[] = {
        {{'a', 'b'}, "ab"},
        {{0xEF, 0xBB, 0xBF, 'a'}, "a"},
        {{0xFF, 0xFE, 'a', 0, 0x3D, 0xD8, 0x00, 0xDE}, "a" + grin}, // a pair is one character
        {{0xFE, 0xFF, 0, 'a', 0xD8, 0x3D, 'b'}, "a" + replacement}, // a lone half, an odd byte
        {{0xFF, 0xFE, 0x00, 0xDE, 'b', 0}, replacement + "b"},
        {{0xFF, 0xFE, 0, 0, 0x00, 0xF6, 0x01, 0}, grin},
        {{0, 0, 0xFE, 0xFF, 0, 0x11, 0, 0, 0, 0, 0, 'c'}, replacement + "c"}, // beyond U+10FFFF
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CorvaFramework::ObjectBytes::FileText(c.bytes), c.text);
    }
}

} // namespace
