#include "framework/crypto/CryptoUtility.h"
#include "framework/base/ClassState.h"
#include "framework/text/TextEncoding.h"
#include "platform/runtime/FileNotFoundException.h"
#include "tests/framework/crypto/CryptoTestHelpers.h"
#include "tests/framework/utility/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace
{

using CorvaFramework::CryptoUtility;
using CorvaFramework::TextEncoding;
using Bytes = std::vector<uint8_t>;
using CorvaTest::ToBytes;
using CryptoTest::ErrorOf;

// DES and RC2 need OpenSSL's legacy provider; a machine without it cannot run these cases.
bool LegacyAvailable(std::string& why)
{
    why = ErrorOf([] { CryptoUtility::DESEncrypt("probe", "12345678"); });
    return why == "no error";
}

class CryptoUtilityTest : public ::testing::Test
{
protected:
    void SetUp() override { CorvaFramework::ClassState::ResetAll(); }
};

TEST_F(CryptoUtilityTest, AesWithTheShippedPairGivesOpenSslsCiphertext)
{
    // Computed once with the OpenSSL command line from the shipped defaults of crypto.key / crypto.iv:
    //   K=$(printf '%s' "$KEY_TEXT" | openssl md5 -r | cut -c1-32)
    //   V=$(printf '%s' "$IV_TEXT" | openssl md5 -r | cut -c1-32)
    //   printf '%s' 'corva crypto known answer' | openssl enc -aes-128-cbc -K $K -iv $V | xxd -i
    //   (and with -a -A for the Base64 form)
    const Bytes plain = ToBytes("corva crypto known answer");
    const Bytes known = {0xf8, 0x3a, 0xa3, 0xcb, 0x12, 0xe6, 0x28, 0xa2, 0x4a, 0x0f, 0x5b,
                         0x2a, 0x72, 0x55, 0x78, 0x26, 0x55, 0xc4, 0x88, 0x81, 0x33, 0xb7,
                         0x41, 0x77, 0xfe, 0x2f, 0xce, 0xf0, 0xe8, 0xca, 0x0c, 0xd2};
    const std::string key = CryptoUtility::Key();
    const std::string iv = CryptoUtility::IvKey();
    EXPECT_EQ(CryptoUtility::AESEncryptData(plain, key, iv), known);
    EXPECT_EQ(CryptoUtility::AESDecryptData(known, key, iv), plain);
    const std::string base64 = "+DqjyxLmKKJKD1sqclV4JlXEiIEzt0F3/i/O8OjKDNI=";
    EXPECT_EQ(CryptoUtility::AESEncrypt("corva crypto known answer", TextEncoding::UTF8(), key, iv), base64);
    EXPECT_EQ(CryptoUtility::AESDecrypt(base64, TextEncoding::UTF8(), key, iv), "corva crypto known answer");

    // Whole blocks of padding at every length around a block; an empty IV text is MD5 of no bytes.
    for (size_t size : {0u, 1u, 15u, 16u, 17u, 100u})
    {
        const Bytes bytes(size, 0x5a);
        const Bytes cipher = CryptoUtility::AESEncryptData(bytes, key, "");
        EXPECT_EQ(cipher.size(), 16 * (size / 16 + 1)) << size;
        EXPECT_EQ(CryptoUtility::AESDecryptData(cipher, key, ""), bytes) << size;
    }
    EXPECT_EQ(CryptoUtility::AESDecrypt(CryptoUtility::AESEncrypt("x", TextEncoding::UTF8(), key, "iv"),
                                        TextEncoding::UTF8(), key, "iv"),
              "x");
    // The decrypting text form does not refuse an empty IV text: it is MD5 of no bytes there too.
    const std::string noIv = CryptoUtility::ToBase64(CryptoUtility::AESEncryptData(ToBytes("y"), key, ""));
    EXPECT_EQ(CryptoUtility::AESDecrypt(noIv, TextEncoding::UTF8(), key, ""), "y");
    // The IV is fixed per IV text, so equal inputs give equal ciphertexts.
    EXPECT_EQ(CryptoUtility::AESEncrypt("same", TextEncoding::UTF8(), key, "iv"),
              CryptoUtility::AESEncrypt("same", TextEncoding::UTF8(), key, "iv"));
}

TEST_F(CryptoUtilityTest, RefusedInputsAndCipherFailuresCarryTheirMessages)
{
    const Bytes some = ToBytes("data");
    const Bytes cipher = CryptoUtility::AESEncryptData(some, "k", "v");
    const struct
    {
        std::string error;
        std::string expected;
    } cases[] = {
        {ErrorOf([&] { CryptoUtility::AESEncryptData(some, "", "v"); }), "dt key is null"},
        {ErrorOf([&] { CryptoUtility::AESDecryptData(some, "", "v"); }), "dt key is null"},
        {ErrorOf([&] { CryptoUtility::AESEncrypt("", TextEncoding::UTF8(), "k", "v"); }), "dt file is null"},
        {ErrorOf([&] { CryptoUtility::AESEncrypt("t", TextEncoding::UTF8(), "", "v"); }), "dt key is null"},
        {ErrorOf([&] { CryptoUtility::AESEncrypt("t", TextEncoding::UTF8(), "k", ""); }), "dt key is null"},
        {ErrorOf([&] { CryptoUtility::AESDecrypt("", TextEncoding::UTF8(), "k", "v"); }), "dt file is null"},
        {ErrorOf([&] { CryptoUtility::DESEncrypt("t", "1234567"); }), "密钥必须为8位"},
        {ErrorOf([&] { CryptoUtility::DESDecrypt("t", "123456789"); }), "密钥必须为8位"},
        {ErrorOf([&] { CryptoUtility::RC2Encrypt("t", "1234"); }), "密钥必须为5-16位"},
        {ErrorOf([&] { CryptoUtility::RC2Encrypt("t", "12345678901234567"); }), "密钥必须为5-16位"},
        {ErrorOf([&] { CryptoUtility::MD5Encrypt(""); }), "dt file is null"},
        {ErrorOf([&] { CryptoUtility::AESDecryptData(cipher, "k", "other"); }).substr(0, 6), "error:"},
        {ErrorOf([&] { CryptoUtility::AESDecryptData(Bytes(15), "k", "v"); }).substr(0, 6), "error:"},
        {ErrorOf([&] { CryptoUtility::AESDecrypt("not base64!", TextEncoding::UTF8(), "k", "v"); }),
         "The input is not a valid Base-64 string"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.error, c.expected);
    }
}

TEST_F(CryptoUtilityTest, DesAndRc2GiveOpenSslsCiphertext)
{
    std::string why;
    if (!LegacyAvailable(why))
    {
        GTEST_SKIP() << "DES and RC2 need OpenSSL's legacy provider: " << why;
    }
    // The shipped crypto.des.iv default is 5a1c7e3094b2d86f. Computed once with:
    //   printf '%s' 'des known answer' | openssl enc -des-cbc -K $(printf '%s' 'k3y8Byte' | xxd -p)
    //     -iv 5a1c7e3094b2d86f -provider legacy -provider default -a -A
    //   printf '%s' 'rc2 known answer' | openssl enc -rc2-cbc -K $(printf '%s' 'rc2-sixteen-key!' | xxd -p)
    //     -iv 5a1c7e3094b2d86f -provider legacy -provider default -a -A
    EXPECT_EQ(CryptoUtility::DESEncrypt("des known answer", "k3y8Byte"), "6Qjum1LkTRiVEaf0tzFnoWovCzPaEFaK");
    EXPECT_EQ(CryptoUtility::DESDecrypt("6Qjum1LkTRiVEaf0tzFnoWovCzPaEFaK", "k3y8Byte"), "des known answer");
    EXPECT_EQ(CryptoUtility::RC2Encrypt("rc2 known answer", "rc2-sixteen-key!"),
              "Ai5QyS42D9VCfRs0cinAVPIEHZvG2PdU");
    EXPECT_EQ(CryptoUtility::RC2Decrypt("Ai5QyS42D9VCfRs0cinAVPIEHZvG2PdU", "rc2-sixteen-key!"),
              "rc2 known answer");
    EXPECT_EQ(CryptoUtility::RC2Decrypt(CryptoUtility::RC2Encrypt("five", "five5"), "five5"), "five");

    // Three nested DES layers, peeled in argument order.
    const std::string nested = CryptoUtility::DES3Encrypt("layered", "aaaaaaaa", "bbbbbbbb", "cccccccc");
    EXPECT_EQ(nested,
              CryptoUtility::DESEncrypt(
                  CryptoUtility::DESEncrypt(CryptoUtility::DESEncrypt("layered", "cccccccc"), "bbbbbbbb"),
                  "aaaaaaaa"));
    EXPECT_EQ(CryptoUtility::DES3Decrypt(nested, "aaaaaaaa", "bbbbbbbb", "cccccccc"), "layered");
    // Eight characters whose bytes are not eight fail in the cipher.
    EXPECT_EQ(ErrorOf([] { CryptoUtility::DESEncrypt("t", "密钥密钥密钥密钥"); }),
              "Specified key is not a valid size for this algorithm.");
}

TEST_F(CryptoUtilityTest, DigestsMatchHashlib)
{
    // python3: hashlib.md5(b'abc').hexdigest(), hashlib.sha1(b'abc').hexdigest(), zlib.crc32(b'123456789'),
    // hashlib.md5(hashlib.md5(b'bob' + b'Secret').digest() + bytes([1, 2, 3, 4, 5, 6, 7, 8])).hexdigest()
    const Bytes abc = ToBytes("abc");
    EXPECT_EQ(CryptoUtility::GetMD532(abc), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(CryptoUtility::GetMD5Hex(abc), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(CryptoUtility::MD5Encrypt("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(CryptoUtility::GetMD532({}), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(CryptoUtility::GetSHA1(abc), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(CryptoUtility::GetCRC32(ToBytes("123456789")), 0xcbf43926u);
    EXPECT_EQ(CryptoUtility::GetCRC32({}), 0u);

    const Bytes key = {1, 2, 3, 4, 5, 6, 7, 8};
    const auto proof = CryptoUtility::CreatePasswordMd5("BOB", "Secret", key);
    ASSERT_TRUE(proof.has_value());
    EXPECT_EQ(CryptoUtility::LowerHex(*proof), "762d904497fca88366269c69b30299db");
    EXPECT_FALSE(CryptoUtility::CreatePasswordMd5("", "", key).has_value());
    // A capital outside A to Z is lowered too.
    EXPECT_EQ(CryptoUtility::CreatePasswordMd5("ÉLODIE", "Secret", key),
              CryptoUtility::CreatePasswordMd5("élodie", "Secret", key));
}

TEST_F(CryptoUtilityTest, Base64IsStrictRfc4648)
{
    for (const char* text : {"", "f", "fo", "foo", "foob", "fooba", "foobar"})
    {
        const Bytes bytes = ToBytes(text);
        EXPECT_EQ(CryptoUtility::FromBase64(CryptoUtility::ToBase64(bytes)), bytes) << text;
    }
    EXPECT_EQ(CryptoUtility::ToBase64(ToBytes("foobar")), "Zm9vYmFy");
    EXPECT_EQ(CryptoUtility::ToBase64(ToBytes("fo")), "Zm8=");
    for (const char* bad : {"Zm8", "Z===", "Zm=8", "Zm8=Zm8=", "Zm 8", "=Zm8"})
    {
        EXPECT_THROW(CryptoUtility::FromBase64(bad), std::invalid_argument) << bad;
    }
}

} // namespace

namespace
{

namespace fs = std::filesystem;
using CorvaTest::ReadText;

TEST(CryptoUtilityFilesTest, FilesRoundTripInPlaceAndAFailedDecryptKeepsTheOldFile)
{
    CorvaTest::TempFolder temp;
    const fs::path file = fs::path(temp.Path()) / "data.bin";
    const fs::path dest = fs::path(temp.Path()) / "dest.bin";
    std::ofstream(file, std::ios::binary) << "";
    EXPECT_TRUE(CryptoUtility::AESEncryptFile(file.string(), dest.string(), "k", "v"));
    EXPECT_EQ(fs::file_size(dest), 16u);
    EXPECT_TRUE(CryptoUtility::AESDecryptFile(dest.string(), dest.string(), "k", "v"));
    EXPECT_EQ(fs::file_size(dest), 0u);

    std::ofstream(file, std::ios::binary) << "plain bytes";
    EXPECT_TRUE(CryptoUtility::AESEncryptFile(file.string(), file.string(), "k", "v")); // in place
    EXPECT_EQ(CryptoUtility::AESDecryptFileToString(file.string(), "k", "v"), "plain bytes");
    // A wrong key fails at the last block; the destination keeps what it held.
    std::ofstream(dest, std::ios::binary) << "old";
    EXPECT_THROW(CryptoUtility::AESDecryptFile(file.string(), dest.string(), "other", "v"),
                 std::runtime_error);
    EXPECT_EQ(ReadText(dest), "old");

    EXPECT_TRUE(CryptoUtility::AESEncryptStringToFile("文本", dest.string(), "k", "v"));
    EXPECT_EQ(CryptoUtility::AESDecryptFileToString(dest.string(), "k", "v"), "文本");

    const std::string missing = (fs::path(temp.Path()) / "missing").string();
    for (const std::string& source :
         {missing, std::string(), std::string(temp.Path())}) // a folder is no file
    {
        try
        {
            CryptoUtility::AESEncryptFile(source, dest.string(), "", "v"); // before the key is tested
            ADD_FAILURE() << "no error for " << source;
        }
        catch (const Platform::Runtime::FileNotFoundException& error)
        {
            EXPECT_STREQ(error.what(), "Path is no exists！");
            EXPECT_EQ(error.FileName(), source);
        }
    }
    EXPECT_THROW(CryptoUtility::AESDecryptFileToString(missing, "k", "v"),
                 Platform::Runtime::FileNotFoundException);
    EXPECT_EQ(ErrorOf([&] { CryptoUtility::AESEncryptStringToFile("", dest.string(), "k", "v"); }),
              "dt file is null");
    EXPECT_EQ(ErrorOf([&] { CryptoUtility::AESDecryptFileToString(file.string(), "", "v"); }),
              "dt key is null");
}

} // namespace

namespace
{

TEST(CryptoUtilityFilesTest, TheRawFileIsOpenSslsCiphertextOfTheSourceBytes)
{
    //   K=$(printf '%s' 'file key' | openssl md5 -r | cut -c1-32)
    //   V=$(printf '%s' 'file iv' | openssl md5 -r | cut -c1-32)
    //   printf '%s' 'layout one: raw bytes of a file' | openssl enc -aes-128-cbc -K $K -iv $V | xxd -i
    const Bytes known = {0xf9, 0x6c, 0xd7, 0x21, 0x46, 0xff, 0x9c, 0xd5, 0xcf, 0xe7, 0x10,
                         0x7e, 0xd5, 0xd6, 0x00, 0x89, 0x91, 0x93, 0x18, 0x28, 0x17, 0xce,
                         0xb1, 0x7e, 0x4a, 0x5c, 0xc3, 0x1b, 0xcb, 0x59, 0xbe, 0xae};
    const std::string plain = "layout one: raw bytes of a file";
    CorvaTest::TempFolder temp;
    temp.Write("plain.txt", plain);
    EXPECT_TRUE(
        CryptoUtility::AESEncryptFile(temp.Path("plain.txt"), temp.Path("file.aes"), "file key", "file iv"));
    EXPECT_EQ(ToBytes(temp.Read("file.aes")), known);
    EXPECT_TRUE(CryptoUtility::AESEncryptStringToFile(plain, temp.Path("text.aes"), "file key", "file iv"));
    EXPECT_EQ(ToBytes(temp.Read("text.aes")), known);
    EXPECT_TRUE(
        CryptoUtility::AESDecryptFile(temp.Path("file.aes"), temp.Path("back.txt"), "file key", "file iv"));
    EXPECT_EQ(temp.Read("back.txt"), plain);
    EXPECT_EQ(CryptoUtility::AESDecryptFileToString(temp.Path("text.aes"), "file key", "file iv"), plain);
}

TEST(CryptoUtilityFilesTest, TheTemporaryFileNeverMeetsANeighbour)
{
    // A source named like the destination plus ".tmp" is read whole, then the destination replaced:
    // neither the source nor any other file beside it is touched.
    CorvaTest::TempFolder temp;
    temp.Write("data.tmp", "source");
    temp.Write("data", "old");
    EXPECT_TRUE(CryptoUtility::AESEncryptFile(temp.Path("data.tmp"), temp.Path("data"), "k", "v"));
    EXPECT_EQ(temp.Read("data.tmp"), "source");
    EXPECT_EQ(CryptoUtility::AESDecryptFileToString(temp.Path("data"), "k", "v"), "source");
    EXPECT_EQ(temp.Tree("").size(), 2u);

    // A destination that cannot be written (its folder is missing) fails and leaves nothing behind.
    EXPECT_THROW(CryptoUtility::AESEncryptStringToFile("x", temp.Path("none/data"), "k", "v"),
                 std::runtime_error);
    EXPECT_THROW(CryptoUtility::AESEncryptStringToFile("x", "", "k", "v"), std::runtime_error);
    EXPECT_EQ(temp.Tree("").size(), 2u);
}

} // namespace
