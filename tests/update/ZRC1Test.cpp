// The list service's string cipher: published RC4 vectors, the Base64 form and its refusals.

#include <gtest/gtest.h>

#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/framework/download/DownloadTestSupport.h"
#include "update/oem/ZRC1.h"

using ZRC::ZRC1;

namespace
{

ZRC1::Bytes BytesOf(std::string_view text)
{
    return ZRC1::Bytes(text.begin(), text.end());
}

} // namespace

// The published RC4 vectors (key, plain text, cipher bytes as Base64 worked out apart from this code).
TEST(ZRC1Test, Rc4MatchesThePublishedVectors)
{
    struct Case
    {
        std::string key;
        std::string plain;
        std::string base64;
    };
    const std::vector<Case> cases{
        {"Key", "Plaintext", "u/MW6NlArwrT"}, // BB F3 16 E8 D9 40 AF 0A D3
        {"Wiki", "pedia", "ECG/BCA="},        // 10 21 BF 04 20
        {"Secret", "Attack at dawn", "RaAfZF/DWzg1UlRLm/U="},
    };
    for (const Case& c : cases)
    {
        ZRC1::Bytes data = BytesOf(c.plain);
        EXPECT_EQ(ZRC1::EncodeBase64(ZRC1::Rc4Algorithm(data, c.key)), c.base64) << c.key;
        EXPECT_EQ(ZRC1::Rc4Algorithm(data, c.key), BytesOf(c.plain)) << "the same operation deciphers";
    }
}

// The key comes from the deployment setting; the tagged form is the tag and the Base64 of the RC4 bytes.
TEST(ZRC1Test, TheTaggedFormUsesTheKeySetting)
{
    DownloadTest::Settings settings("zrc1.key = Key\n");
    EXPECT_EQ(ZRC1::CryptDataZRC1(BytesOf("Plaintext")), "ZRC1u/MW6NlArwrT");
    EXPECT_EQ(ZRC1::DecryptDataZRC1("ZRC1u/MW6NlArwrT"), BytesOf("Plaintext"));
}

TEST(ZRC1Test, TheShippedKeyIsSeventySevenLettersAndDigits)
{
    const std::string key = ZRC1::Key();
    EXPECT_EQ(key.size(), 77u);
    for (char c : key)
    {
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
    }
}

TEST(ZRC1Test, EmptyDataIsTheTagAlone)
{
    EXPECT_EQ(ZRC1::CryptDataZRC1({}), "ZRC1");
    EXPECT_EQ(ZRC1::DecryptDataZRC1("ZRC1"), ZRC1::Bytes{});
}

TEST(ZRC1Test, OnlyATextThatBeginsWithTheTagIsCiphered)
{
    EXPECT_FALSE(ZRC1::IsCryptZRC1(""));
    EXPECT_FALSE(ZRC1::IsCryptZRC1("<root>ZRC1</root>"));
    EXPECT_FALSE(ZRC1::IsCryptZRC1("ZRC"));
    EXPECT_TRUE(ZRC1::IsCryptZRC1("ZRC1abcd"));
    EXPECT_EQ(ZRC1::DecryptDataZRC1("<root/>"), std::nullopt);
}

// Padding as RFC 4648 gives it, for every remainder; line breaks between groups are skipped.
TEST(ZRC1Test, Base64FollowsTheStandardForm)
{
    EXPECT_EQ(ZRC1::EncodeBase64(BytesOf("f")), "Zg==");
    EXPECT_EQ(ZRC1::EncodeBase64(BytesOf("fo")), "Zm8=");
    EXPECT_EQ(ZRC1::EncodeBase64(BytesOf("foo")), "Zm9v");
    EXPECT_EQ(ZRC1::EncodeBase64(BytesOf("foobar")), "Zm9vYmFy");
    const ZRC1::Bytes high{0xFB, 0xFF, 0xBF};
    EXPECT_EQ(ZRC1::EncodeBase64(high), "+/+/");
    EXPECT_EQ(ZRC1::DecodeBase64("+/+/"), high);
    EXPECT_EQ(ZRC1::DecodeBase64("Zm9v\r\nYmFy\nZg=="), BytesOf("foobarf"));

    ZRC1::Bytes all(256);
    for (size_t i = 0; i < all.size(); ++i)
    {
        all[i] = static_cast<uint8_t>(i);
    }
    EXPECT_EQ(ZRC1::DecryptDataZRC1(ZRC1::CryptDataZRC1(all)), all);
}

// Characters beyond the decoding table (code 123 and up, bytes above 127), inside it but outside the
// alphabet, and a text that ends inside a group are refused, never read past the table.
TEST(ZRC1Test, Base64RefusesWhatIsNotTheAlphabet)
{
    for (const std::string& text :
         std::vector<std::string>{"Zm9{", "Zm9~", std::string("Zm9\xC3", 4), "Zm-v", "Zm9v Zg==", "Zm9vY",
                                  "=Zg=", std::string("Zm\0v", 4)})
    {
        EXPECT_THROW(ZRC1::DecodeBase64(text), std::invalid_argument) << text;
        EXPECT_THROW(ZRC1::DecryptDataZRC1("ZRC1" + text), std::invalid_argument) << text;
    }
}
