// Object files of the crypto utility: the Base64 text of the exact object bytes, enciphered.
#include "framework/serialization/CryptoUtilityObjects.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/crypto/CryptoUtility.h"
#include "framework/serialization/ObjectBytesFormat.h"
#include "tests/framework/crypto/CryptoTestHelpers.h"
#include "tests/framework/utility/TempFolder.h"

namespace
{

using CorvaFramework::CryptoUtilityObjects;
using Platform::Runtime::Boxed;
using Bytes = std::vector<uint8_t>;

Bytes ToBytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

Bytes Enciphered(const std::string& plain)
{
    return CorvaFramework::CryptoUtility::AESEncryptData(ToBytes(plain), "k", "v");
}

TEST(CryptoUtilityObjectsTest, TheObjectFileIsOpenSslsCiphertextOfTheBase64OfTheGraph)
{
    // The graph of the text "corva": stream header, the string record (id 1), the end record. Its
    // Base64 "AAEAAAD/////AQAAAAAAAAAGAQAAAAVjb3J2YQs=" enciphered by
    //   K=$(printf '%s' 'object key' | openssl md5 -r | cut -c1-32)
    //   V=$(printf '%s' 'object iv' | openssl md5 -r | cut -c1-32)
    //   printf '%s' "$BASE64" | openssl enc -aes-128-cbc -K $K -iv $V | xxd -i
    // and with K=$(printf '' | openssl md5 -r | cut -c1-32), the empty key text, for the second file.
    const Bytes known = {0xd2, 0x6b, 0x26, 0x72, 0x82, 0x4a, 0x37, 0x59, 0x5b, 0xea, 0x31, 0xa3,
                         0x54, 0x06, 0xed, 0xd1, 0xce, 0x6b, 0xc7, 0x7d, 0x0e, 0x96, 0x4c, 0xdd,
                         0x53, 0x09, 0xd8, 0xff, 0xcc, 0x11, 0x8a, 0x30, 0xc1, 0x9f, 0x10, 0x84,
                         0xc7, 0x52, 0xce, 0x85, 0xb1, 0xa7, 0x61, 0xed, 0x8d, 0xda, 0xb5, 0xdb};
    const Bytes knownEmptyKey = {0xe1, 0x9b, 0xc1, 0x1f, 0xbc, 0xa4, 0x91, 0x50, 0x7f, 0x5b, 0xd7, 0x46,
                                 0x8b, 0xfa, 0xd8, 0x62, 0xa7, 0x39, 0x61, 0x88, 0xa7, 0xb9, 0x17, 0x28,
                                 0x76, 0x7a, 0xf7, 0x59, 0xbc, 0xc3, 0x6a, 0x39, 0x76, 0xae, 0x9b, 0x98,
                                 0x2a, 0xea, 0x78, 0x71, 0x29, 0x85, 0xe7, 0x5b, 0x1c, 0xa3, 0x52, 0x02};
    CorvaTest::TempFolder temp;
    const Boxed text(std::string("corva"));
    CryptoUtilityObjects::AESEncryptObjectToFile(temp.Path("object.bin"), text, "object key", "object iv");
    EXPECT_EQ(ToBytes(temp.Read("object.bin")), known);
    const Boxed back =
        CryptoUtilityObjects::AESDecryptFileToObject(temp.Path("object.bin"), "object key", "object iv");
    ASSERT_NE(back.AsString(), nullptr);
    EXPECT_EQ(*back.AsString(), "corva");

    // An empty key text is the digest of no bytes, both ways.
    CryptoUtilityObjects::AESEncryptObjectToFile(temp.Path("empty.bin"), text, "", "object iv");
    EXPECT_EQ(ToBytes(temp.Read("empty.bin")), knownEmptyKey);
    EXPECT_TRUE(
        CryptoUtilityObjects::AESDecryptFileToObject(temp.Path("empty.bin"), "", "object iv").Equals(text));
}

TEST(CryptoUtilityObjectsTest, TheReaderSkipsAByteOrderMarkAndPassesDecoderErrors)
{
    CorvaTest::TempFolder temp;
    const auto write = [&](const std::string& name, const std::string& plain)
    {
        const Bytes cipher = Enciphered(plain);
        temp.Write(name, std::string(cipher.begin(), cipher.end()));
    };
    write("marked.bin", "\xEF\xBB\xBF"
                        "AAEAAAD/////AQAAAAAAAAAGAQAAAAVjb3J2YQs=");
    EXPECT_TRUE(CryptoUtilityObjects::AESDecryptFileToObject(temp.Path("marked.bin"), "k", "v")
                    .Equals(Boxed(std::string("corva"))));
    write("text.bin", "no Base64!");
    EXPECT_THAT(CryptoTest::ErrorOf(
                    [&] { CryptoUtilityObjects::AESDecryptFileToObject(temp.Path("text.bin"), "k", "v"); }),
                ::testing::StartsWith("The input is not a valid Base-64 string"));
    write("graph.bin", "AAAA"); // Base64, but no graph
    EXPECT_THROW(CryptoUtilityObjects::AESDecryptFileToObject(temp.Path("graph.bin"), "k", "v"),
                 CorvaFramework::ObjectBytes::FormatError);
}

TEST(CryptoUtilityObjectsTest, RefusalsAndFailedWritesKeepTheOldFile)
{
    CorvaTest::TempFolder temp;
    temp.Write("old.bin", "old");
    const std::string old = temp.Path("old.bin");
    EXPECT_EQ(
        CryptoTest::ErrorOf([&] { CryptoUtilityObjects::AESEncryptObjectToFile(old, Boxed(), "k", "v"); }),
        "targetObject is error!");
    EXPECT_EQ(
        CryptoTest::ErrorOf(
            [&] { CryptoUtilityObjects::AESEncryptObjectToFile(old, CryptoTest::MakeNotMarked(), "", ""); }),
        "targetObject is error!");
    // Failing inside the encoder, after the checks: the error passes and nothing is truncated.
    EXPECT_THROW(CryptoUtilityObjects::AESEncryptObjectToFile(old, CryptoTest::MakeUnencodable(), "k", "v"),
                 CorvaFramework::ObjectBytes::FormatError);
    EXPECT_EQ(temp.Read("old.bin"), "old");
    EXPECT_EQ(temp.Tree("").size(), 1u);

    const std::string missing = temp.Path("missing.bin");
    EXPECT_EQ(CryptoTest::ErrorOf([&] { CryptoUtilityObjects::AESDecryptFileToObject(missing, "k", "v"); }),
              missing + " is no exists!");

    // The cipher's and the decoders' errors pass to the caller.
    CryptoUtilityObjects::AESEncryptObjectToFile(temp.Path("object.bin"), Boxed(std::string("corva")), "k",
                                                 "v");
    EXPECT_THROW(CryptoUtilityObjects::AESDecryptFileToObject(temp.Path("object.bin"), "other", "v"),
                 std::runtime_error);
    EXPECT_THROW(CryptoUtilityObjects::AESDecryptFileToObject(old, "k", "v"),
                 std::runtime_error); // not 16 bytes
}

} // namespace
