#include "framework/crypto/TableCipher.h"
#include "framework/base/ClassState.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/framework/config/TableFixtures.h"

#include <gtest/gtest.h>

namespace
{

using CorvaFramework::TableCipher;
using CorvaTest::Bytes;

class TableCipherTest : public ::testing::Test
{
protected:
    void SetUp() override { CorvaFramework::ClassState::ResetAll(); }
    CorvaTest::CDebugCapture m_log;
};

TEST_F(TableCipherTest, TheShippedKeyGivesOpenSslsCiphertext)
{
    // Computed once with the OpenSSL command line, KEY_TEXT and IV_TEXT being the shipped table key and
    // IV texts (the defaults of the deployment settings):
    //   K=$(printf '%s' "$KEY_TEXT" | openssl md5 -r | cut -c1-32)
    //   V=$(printf '%s' "$IV_TEXT" | openssl md5 -r | cut -c1-32)
    //   P='CLIENTCONFIGVER=1 table cipher known answer'
    //   printf '%s' "$P" | openssl enc -aes-128-cbc -K $K -iv $V | xxd -i
    const Bytes plain = CorvaTest::ToBytes("CLIENTCONFIGVER=1 table cipher known answer");
    const Bytes known = {0xfc, 0x4e, 0x3c, 0xb3, 0x83, 0x56, 0xbe, 0x3f, 0x29, 0xba, 0x69, 0x14,
                         0x27, 0x20, 0xe6, 0x72, 0xa9, 0x45, 0x6f, 0x4f, 0x6f, 0x58, 0x0e, 0xba,
                         0x54, 0x17, 0x48, 0x9e, 0xf8, 0x8c, 0x72, 0x04, 0x49, 0xb3, 0x84, 0xa0,
                         0x70, 0xaa, 0x04, 0xe1, 0xc9, 0xca, 0x2b, 0xf9, 0x66, 0x47, 0x8f, 0x03};
    EXPECT_EQ(TableCipher::Encrypt(plain), known);
    EXPECT_EQ(TableCipher::Decrypt(known), plain);

    // Whole blocks of PKCS#7 padding, at every length around a block.
    for (size_t size : {0u, 1u, 15u, 16u, 17u, 1000u})
    {
        Bytes bytes(size);
        for (size_t i = 0; i < size; ++i)
        {
            bytes[i] = static_cast<uint8_t>(i * 7);
        }
        const Bytes cipher = TableCipher::Encrypt(bytes);
        EXPECT_EQ(cipher.size(), (size / 16 + 1) * 16);
        EXPECT_EQ(TableCipher::Decrypt(cipher), bytes) << size;
    }
    EXPECT_THROW(TableCipher::Encrypt(Bytes{1}, "", "iv"), std::invalid_argument);
    // The fixtures' own digest, which builds their enciphered files.
    EXPECT_EQ(CorvaTest::Md5("abc"), (Bytes{0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0, 0xd6, 0x96, 0x3f,
                                            0x7d, 0x28, 0xe1, 0x7f, 0x72}));
}

TEST_F(TableCipherTest, BytesThatAreNotACiphertextOfTheKeyAreRefusedWithTheLogLine)
{
    const Bytes cipher = CorvaTest::AesEncrypt(CorvaTest::ToBytes("some table bytes"));
    const Bytes truncated(cipher.begin(), cipher.end() - 1);
    for (const Bytes& bad : {Bytes{}, truncated, CorvaTest::AesEncrypt(Bytes{1, 2}, "other key", "iv")})
    {
        m_log.Clear();
        EXPECT_FALSE(TableCipher::Decrypt(bad).has_value());
        ASSERT_EQ(m_log.Errors().size(), 1u);
        EXPECT_EQ(m_log.Errors()[0].rfind("decryptByAES error ", 0), 0u);
    }
}

} // namespace
