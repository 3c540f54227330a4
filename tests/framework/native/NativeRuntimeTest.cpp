/*
 * Checks the static calls that read, decrypt, unpack, hash and extract files on top of the native
 * library. Paths under the assets folder take the packaged form, which needs Init, and other paths
 * take the file form. Results land in a caller's array that can be used again, or in a raw buffer
 * that stays counted until it is freed. The tests judge a failure by the return value, by what is
 * left in the array and by the logged errors. Both fixtures end by checking that no library buffer
 * is outstanding, so a call that keeps one fails its test.
 */
#include "framework/native/NativeRuntime.h"

#include "framework/base/ClassState.h"
#include "framework/crypto/TableCipher.h"
#include "framework/native/NativeLibrary.h"
#include "framework/utility/GZipUtility.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/PackedFiles.h"
#include "tests/fixtures/TempFolder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace CorvaFramework;
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using CorvaTest::Deflate;
using CorvaTest::Packed;

const std::string Key = "0123456789abcdefghijklmn";
const std::string Iv = "AAECAwQFBgcICQoLDA0ODw==";

Bytes Of(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

class NativeRuntimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The runtime is reached through static calls, so its state would carry over from one test
        // to the next. The reset comes before the folders and Init, which every test here starts
        // from.
        ClassState::ResetAll();
        fs::create_directories(Assets());
        fs::create_directories(Persistent());
        NativeRuntime::SetFolders(Assets().string(), Persistent().string());
        NativeRuntime::Init(false);
    }
    void TearDown() override
    {
        // Checked before the reset, while the count still shows what the test left behind.
        EXPECT_EQ(NativeLibrary::OutstandingBuffers(), 0);
        ClassState::ResetAll();
    }

    fs::path Assets() const { return folder.Path() / "assets"; }
    fs::path Persistent() const { return folder.Path() / "persistent"; }
    std::string Write(const fs::path& path, const Bytes& bytes)
    {
        fs::create_directories(path.parent_path());
        // Binary mode keeps the bytes unchanged. The stream is a temporary, closed at the end of
        // this statement, so the file is complete when its path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    CorvaTest::TempFolder folder{"native-runtime"};
    CorvaTest::CDebugCapture log;
};

TEST_F(NativeRuntimeTest, AssetPathsGoToThePackageAndOthersToTheFileForm)
{
    Write(Assets() / "Config" / "a.txt", Of("packaged"));
    Write(Persistent() / "b.txt", Of("stored"));

    NativeRuntime::ByteArray data;
    ASSERT_TRUE(NativeRuntime::ReadAsset(Assets().string() + "/Config/a.txt", data));
    EXPECT_EQ(Bytes(data->Bytes().begin(), data->Bytes().end()), Of("packaged"));
    // The array from the first read is passed in again; its old content must not show in the
    // second result.
    ASSERT_TRUE(NativeRuntime::ReadAsset((Persistent() / "b.txt").string(), data));
    EXPECT_EQ(Bytes(data->Bytes().begin(), data->Bytes().end()), Of("stored"));

    // The asset form reaches the library as the relative name alone.
    EXPECT_EQ(NativeLibrary::isExistingAsset("Config/a.txt"), 1);
    // A packaged name cannot leave the package.
    EXPECT_FALSE(NativeRuntime::Exists(Assets().string() + "/../persistent/b.txt"));
}

TEST_F(NativeRuntimeTest, MissingFileLeavesTheCallersArrayAlone)
{
    NativeRuntime::ByteArray data{NativeByteArray(3)};
    const uint8_t* storage = data->Storage();
    // A missing file is a quiet false: same storage, no error line. An existing but empty file is
    // treated differently, as a later test shows.
    EXPECT_FALSE(NativeRuntime::ReadAsset((Persistent() / "none").string(), data));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Storage(), storage);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(NativeRuntimeTest, ReusedArrayKeepsCapacityButReportsTheResultLength)
{
    const std::string file = Write(Persistent() / "forty", Bytes(40, 0x41));
    NativeByteArray big(100);
    // A pattern that the file does not contain, so bytes the read did not touch can be recognised
    // afterwards.
    std::memset(big.Bytes().data(), 0x7a, 100);
    NativeRuntime::ByteArray data{std::move(big)};
    // Taken after the move, so it is the storage the read will meet.
    const uint8_t* storage = data->Storage();

    ASSERT_TRUE(NativeRuntime::ReadAsset(file, data));
    EXPECT_EQ(data->Storage(), storage);
    EXPECT_EQ(data->Capacity(), 100u);
    ASSERT_EQ(data->Length(), 40u);
    EXPECT_EQ(Bytes(data->Bytes().begin(), data->Bytes().end()), Bytes(40, 0x41));
    EXPECT_EQ(storage[40], 0x7a); // old bytes stay behind the result, unseen

    // 40 bytes do not fit into 10, so the array is replaced by one of exactly the result's size.
    NativeRuntime::ByteArray small{NativeByteArray(10)};
    ASSERT_TRUE(NativeRuntime::ReadAsset(file, small));
    EXPECT_EQ(small->Length(), 40u);
    EXPECT_EQ(small->Capacity(), 40u);
}

// An unfilled array holds storage but no result: a read lands in that storage and reports its own
// length, and a later longer result within the capacity shows none of the storage's untouched bytes.
TEST_F(NativeRuntimeTest, AnUnfilledArrayHasNoResultUntilARead)
{
    NativeRuntime::ByteArray data{NativeByteArray::Unfilled(64)};
    EXPECT_EQ(data->Length(), 0u);
    EXPECT_TRUE(data->Bytes().empty());
    EXPECT_EQ(data->Capacity(), 64u);
    const uint8_t* storage = data->Storage();

    ASSERT_TRUE(NativeRuntime::ReadAsset(Write(Persistent() / "ten", Bytes(10, 0x31)), data));
    EXPECT_EQ(Bytes(data->Bytes().begin(), data->Bytes().end()), Bytes(10, 0x31));
    // Exactly as long as the capacity, which still counts as fitting: the storage stays the same.
    ASSERT_TRUE(NativeRuntime::ReadAsset(Write(Persistent() / "sixty-four", Bytes(64, 0x32)), data));
    EXPECT_EQ(Bytes(data->Bytes().begin(), data->Bytes().end()), Bytes(64, 0x32));
    EXPECT_EQ(data->Storage(), storage);
    EXPECT_EQ(data->Capacity(), 64u);
}

// The file is found but gives no bytes. Unlike a missing file, this sets the caller's array to
// null and logs one error.
TEST_F(NativeRuntimeTest, EmptyFileEndsWithNullAndFalse)
{
    const std::string file = Write(Persistent() / "empty", {});
    NativeRuntime::ByteArray data{NativeByteArray(4)};
    EXPECT_FALSE(NativeRuntime::ReadAsset(file, data));
    EXPECT_FALSE(data);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(NativeRuntimeTest, ReadDecryptAssetAndItsFailure)
{
    const Bytes plain = Of("table rows");
    const std::string good = Write(Persistent() / "t.bytes", TableCipher::Encrypt(plain, Key, Iv));
    // 16 characters, just one AES block, so the length alone does not give it away as no
    // ciphertext.
    const std::string bad = Write(Persistent() / "bad.bytes", Of("not a ciphertext"));

    NativeRuntime::ByteArray data;
    ASSERT_TRUE(NativeRuntime::ReadDecryptAsset(good, data, Key, Iv));
    EXPECT_EQ(Bytes(data->Bytes().begin(), data->Bytes().end()), plain);

    // The array still holds the earlier result after this failure, so callers must go by the
    // return value and not by whether the array is set.
    EXPECT_FALSE(NativeRuntime::ReadDecryptAsset(bad, data, Key, Iv));
    ASSERT_TRUE(data); // left as it was
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"decryptByAES error decrypt failed "});
}

TEST_F(NativeRuntimeTest, UnsafeReadsHandTheBufferOverUntilFree)
{
    const std::string file = Write(Persistent() / "s.lua", Of("return 1"));
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    ASSERT_TRUE(NativeRuntime::ReadAssetUnSafe(file, buffer, size));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), static_cast<size_t>(size)), "return 1");
    EXPECT_EQ(NativeRuntime::UnsafeBufferCount(), 1u);
    // Takes the size along with the pointer, both as the read reported them. The buffer must not
    // be used after this.
    NativeRuntime::Free(buffer, size);
    EXPECT_EQ(NativeRuntime::UnsafeBufferCount(), 0u);

    // With every buffer freed, Release has nothing to report; the next test shows the other
    // outcome.
    NativeRuntime::Release();
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(NativeRuntimeTest, ReleaseReportsAnUnsafeLeak)
{
    const std::string file = Write(Persistent() / "s.lua", Of("x"));
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    ASSERT_TRUE(NativeRuntime::ReadAssetUnSafe(file, buffer, size));
    NativeRuntime::Release();
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"unsafe read leak"});
    // Release only reports the leak and does not free the buffer. It is handed straight back to
    // the library here, or the check in TearDown would fail.
    NativeLibrary::freeBuffer(buffer, size);
}

TEST_F(NativeRuntimeTest, UnZipBytesChecksTheHeaderCount)
{
    const Bytes plain = Of("scene logic data");
    NativeRuntime::ByteArray out;
    ASSERT_TRUE(NativeRuntime::UnZipBytes(Packed(Deflate(plain)), out));
    EXPECT_EQ(Bytes(out->Bytes().begin(), out->Bytes().end()), plain);

    struct Case
    {
        const char* name;
        Bytes input;
    };
    Bytes tooLong = Packed(Deflate(plain));
    const int32_t huge = 1 << 30;
    // Overwrites the count in bytes 4 to 7 with 1073741824, far more than the few bytes that
    // follow, so the count has to be checked against the input before it is used.
    std::memcpy(tooLong.data() + 4, &huge, 4);
    const Case cases[] = {
        {"shorter than the header", Bytes(5, 0)},
        {"count past the end", tooLong},
        {"not a stream", Packed(Of("garbage!"))},
    };
    for (const Case& c : cases)
    {
        // Starts out set, so that a null afterwards proves the failed call cleared it. A failed
        // decrypting read, by contrast, leaves the array alone.
        NativeRuntime::ByteArray target{NativeByteArray(4)};
        EXPECT_FALSE(NativeRuntime::UnZipBytes(c.input, target)) << c.name;
        EXPECT_FALSE(target) << c.name;
    }
    NativeRuntime::ByteArray none{NativeByteArray(4)};
    EXPECT_FALSE(NativeRuntime::UnZipBytes(std::nullopt, none));
    EXPECT_FALSE(none);
    // One error for each of the three bad inputs. The absent input clears its target without
    // logging.
    EXPECT_EQ(log.Errors().size(), 3u);
}

TEST_F(NativeRuntimeTest, PackedAndEncryptedFormsRoundTrip)
{
    const Bytes plain = Of("terrain picture bytes");
    // Terrain pictures: packed over the whole file, AES inside.
    const std::string terrain =
        Write(Persistent() / "t.png", Packed(Deflate(TableCipher::Encrypt(plain, Key, Iv))));
    // Compressed tables: AES over the whole file, the packed layout inside.
    const std::string table =
        Write(Persistent() / "t.txt", TableCipher::Encrypt(Packed(Deflate(plain)), Key, Iv));

    NativeRuntime::ByteArray out;
    // UnZipFile inflates first and decrypts the result, while UnZipFileEx decrypts first and
    // inflates after. The two layouts are not interchangeable, so a file must be read by the call
    // that matches how it was written.
    ASSERT_TRUE(NativeRuntime::UnZipFile(terrain, out, Key, Iv));
    EXPECT_EQ(Bytes(out->Bytes().begin(), out->Bytes().end()), plain);
    ASSERT_TRUE(NativeRuntime::UnZipFileEx(table, out, Key, Iv));
    EXPECT_EQ(Bytes(out->Bytes().begin(), out->Bytes().end()), plain);
    ASSERT_TRUE(NativeRuntime::UnZipEncryptBytes(Packed(Deflate(TableCipher::Encrypt(plain, Key, Iv))), out,
                                                 Key, Iv));
    EXPECT_EQ(Bytes(out->Bytes().begin(), out->Bytes().end()), plain);

    // The file begins with ciphertext where this call expects the packed header, so it fails
    // before there is anything to decrypt.
    EXPECT_FALSE(NativeRuntime::UnZipFile(table, out, Key, Iv)); // wrong order
    EXPECT_EQ(log.Errors().size(), 1u);

    const auto decrypted = NativeRuntime::AESDecryptData(TableCipher::Encrypt(plain, Key, Iv), Key, Iv);
    ASSERT_TRUE(decrypted);
    EXPECT_EQ(*decrypted, plain);
    EXPECT_FALSE(NativeRuntime::AESDecryptData(std::nullopt, Key, Iv));
}

TEST_F(NativeRuntimeTest, Md5OfBytesAndFiles)
{
    const std::string file = Write(Persistent() / "abc", Of("abc"));
    // The well-known MD5 test value for "abc". The overloads differ by argument type: bytes are
    // hashed themselves, while a string is taken as the path of a file to hash.
    EXPECT_EQ(NativeRuntime::GetMD5(Of("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(NativeRuntime::GetMD5(file), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(NativeRuntime::GetMD5((Persistent() / "none").string()), "");
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Error:GetMD5 no such file"});
}

TEST_F(NativeRuntimeTest, NegativeMemcpyWarnsAndCopiesNothing)
{
    char target[4] = {'a', 'b', 'c', 'd'};
    const char source[4] = {'w', 'x', 'y', 'z'};
    // Passed on to the C function, -1 would turn into the largest unsigned size, so a negative
    // length has to be stopped before any copying.
    NativeRuntime::memcpy(target, source, -1);
    EXPECT_EQ(std::string(target, 4), "abcd");
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"warning:memcpy len is -1"});
    NativeRuntime::memcpy(target, source, 2);
    EXPECT_EQ(std::string(target, 4), "wxcd");
}

TEST_F(NativeRuntimeTest, InitSetsTheLogLevelByDebugMode)
{
    // SetUp has already called Init(false). Calling it again is allowed and sets the level anew.
    NativeRuntime::Init(true);
    EXPECT_EQ(NativeLibrary::LogLevel(), 2);
    NativeRuntime::Init(false);
    EXPECT_EQ(NativeLibrary::LogLevel(), 6);
    EXPECT_EQ(NativeRuntime::Test(), 0);
}

// Reader threads of the config and file services read and decrypt at once.
TEST_F(NativeRuntimeTest, ConcurrentReadsFromSeveralThreads)
{
    const Bytes plain(5000, 0x33);
    const std::string file = Write(Assets() / "c.bytes", TableCipher::Encrypt(plain, Key, Iv));
    const std::string path = Assets().string() + "/c.bytes";
    std::vector<std::thread> readers;
    // One counter per thread, and each thread writes only its own element, so no lock is needed.
    std::vector<int> good(4, 0);
    for (int t = 0; t < 4; ++t)
    {
        // The thread number is captured by value, because the loop variable changes while the
        // threads run.
        readers.emplace_back(
            [&, t]
            {
                NativeRuntime::ByteArray data;
                for (int i = 0; i < 20; ++i)
                {
                    // Cleared in every round: if the chain below stops early, Free does not get a
                    // pointer that an earlier round has already freed.
                    uint8_t* buffer = nullptr;
                    int32_t size = 0;
                    if (NativeRuntime::ReadDecryptAsset(path, data, Key, Iv) &&
                        data->Length() == plain.size() &&
                        NativeRuntime::ReadDecryptAssetUnSafe(path, Key, Iv, buffer, size) &&
                        size == static_cast<int32_t>(plain.size()))
                    {
                        ++good[t];
                    }
                    NativeRuntime::Free(buffer, size);
                }
            });
    }
    for (std::thread& reader : readers)
    {
        // All threads must have ended before the counters are read and before the captured locals
        // go out of scope.
        reader.join();
    }
    EXPECT_EQ(good, std::vector<int>(4, 20));
}

TEST_F(NativeRuntimeTest, PackagesUnpackIntoTheFolderAndDamagedOnesLogOnce)
{
    fs::create_directories(folder.Path() / "tree");
    // Lies in a subfolder to show that relative paths survive. The archive holds the tree's
    // content without the tree folder itself, so it unpacks as lib/a.so.
    Write(folder.Path() / "tree" / "lib" / "a.so", Of("native"));
    const std::string package = (Assets() / "patch.zip").string();
    GZipUtility::CompressionFileOrDir((folder.Path() / "tree").string(), package);

    NativeRuntime::ExtractAssetTo(package, (Persistent() / "out").string());
    EXPECT_TRUE(fs::exists(Persistent() / "out" / "lib" / "a.so"));
    // A package file named relative to the packaged-assets folder is found there too.
    NativeRuntime::ExtractAssetTo("patch.zip", (Persistent() / "relative").string());
    EXPECT_TRUE(fs::exists(Persistent() / "relative" / "lib" / "a.so"));
    const std::string damaged = Write(Persistent() / "damaged.zip", Of("not a zip"));
    NativeRuntime::ExtractFileTo(damaged, (Persistent() / "out2").string());
    // The message names ExtractAssetTo although ExtractFileTo was called; the comparison is exact,
    // so the text has to stay like this.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"ExtractAssetTo Error extract failed"});
    // The package operation never unpacks a file from elsewhere.
    const std::string outside = (Persistent() / "outside.zip").string();
    // The same intact package at another place, so only its location can be the reason for the
    // refusal. The target folder is not even created.
    fs::copy_file(package, outside);
    NativeRuntime::ExtractAssetTo(outside, (Persistent() / "out3").string());
    EXPECT_FALSE(fs::exists(Persistent() / "out3"));
    // The error about the damaged package is still in the list, so only the newest entry is
    // compared.
    EXPECT_EQ(log.Errors().back(), "ExtractAssetTo Error path outside the package");
}

TEST_F(NativeRuntimeTest, AssetFormsWaitForInitFileFormsDoNot)
{
    NativeRuntime::Release();
    Write(Assets() / "a.txt", Of("a"));
    const std::string file = Write(Persistent() / "b.txt", Of("b"));
    EXPECT_FALSE(NativeRuntime::Exists(Assets().string() + "/a.txt"));
    EXPECT_TRUE(NativeRuntime::Exists(file));
    // The folders are not set again: Release ends the asset forms but keeps the folders known from
    // SetUp.
    NativeRuntime::Init(false);
    EXPECT_TRUE(NativeRuntime::Exists(Assets().string() + "/a.txt"));
}

TEST_F(NativeRuntimeTest, ByteToStructNeedsTheWholeRecord)
{
    struct Record
    {
        int32_t a;
        int16_t b;
    };
    // The size counts the padding at the end: with the usual layout 4 + 2 + 2 = 8 bytes. One byte
    // less would still cover both fields, yet it is refused, because the whole record is required.
    Bytes bytes(sizeof(Record), 0);
    // The lowest byte of the first field on a little-endian machine, hence the 7 read back.
    bytes[0] = 7;
    const auto record = NativeRuntime::ByteToStruct<Record>(bytes);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->a, 7);
    EXPECT_FALSE(
        NativeRuntime::ByteToStruct<Record>(std::span<const uint8_t>(bytes).first(sizeof(Record) - 1)));
    const uint8_t* ptr = nullptr;
    // Returns the length and points into the given array without copying, so the pointer is good
    // only while that array lives and keeps its storage.
    EXPECT_EQ(NativeRuntime::BytesToIntPtr(bytes, ptr), bytes.size());
    EXPECT_EQ(ptr, bytes.data());
}

// The terrain tile read: raw pixels from the package into the caller's array, the texture and the
// control, with the library buffer given back on every path.
class ReadPngByColorTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        fs::create_directories(folder.Path() / "assets" / "Resource");
        NativeRuntime::SetFolders((folder.Path() / "assets").string(), (folder.Path() / "data").string());
        NativeRuntime::Init(false);
        control = Platform::Engine::SceneObject::Create("tile")->AddComponent<Platform::Engine::RawImage>();
    }
    void TearDown() override
    {
        // Two separate counts: buffers the runtime has handed out as unsafe reads, and buffers the
        // library has not got back from anyone.
        EXPECT_EQ(NativeRuntime::UnsafeBufferCount(), 0u);
        EXPECT_EQ(NativeLibrary::OutstandingBuffers(), 0);
        EngineTest::TearDown();
    }
    // ReadPngByColor is given no file name, so the pixels have to lie under exactly this name to
    // be found.
    void WritePixels(const Bytes& bytes)
    {
        std::ofstream(folder.Path() / "assets" / "Resource" / "180001.png.data", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    CorvaTest::TempFolder folder{"native-png"};
    CorvaTest::CDebugCapture log;
    Platform::Engine::RawImage* control = nullptr;
};

TEST_F(ReadPngByColorTest, CopiesWhatBothHoldAndShowsTheTextureAtItsSize)
{
    using Platform::Engine::Color32;
    // Three pixels and one byte more: the byte lands in the fourth pixel, whose rest stays.
    WritePixels({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    std::vector<Color32> pixels(4, Color32(200, 200, 200, 200));
    auto texture =
        std::make_shared<Platform::Engine::Texture2D>(2, 2, Platform::Engine::TextureFormat::RGBA32, false);
    // The file has 13 bytes and the array room for 4 x 4 = 16, so the smaller number is copied:
    // three whole pixels and the red of the fourth. The texture then gets the whole array, old
    // values included.
    NativeRuntime::ReadPngByColor(pixels, *control, texture);

    const std::vector<Color32> expected{Color32(1, 2, 3, 4), Color32(5, 6, 7, 8), Color32(9, 10, 11, 12),
                                        Color32(13, 200, 200, 200)};
    EXPECT_EQ(pixels, expected);
    EXPECT_EQ(texture->GetPixels32(), expected);
    EXPECT_TRUE(texture->Applied());
    EXPECT_EQ(control->Texture(), texture);
    // The control takes the texture's width and height, 2 by 2.
    EXPECT_EQ(control->GetRectTransform().SizeDelta().x, 2.0f);
    EXPECT_EQ(control->GetRectTransform().SizeDelta().y, 2.0f);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ReadPngByColorTest, AnArrayThatDoesNotFitTheTextureIsLoggedAndShowsNothing)
{
    WritePixels(Bytes(64, 9));
    // Five pixels against the 2 x 2 = 4 of the texture. The file's 64 bytes are more than enough
    // for either, so the mismatch is the only reason to stop.
    std::vector<Platform::Engine::Color32> pixels(5);
    auto texture =
        std::make_shared<Platform::Engine::Texture2D>(2, 2, Platform::Engine::TextureFormat::RGBA32, false);
    NativeRuntime::ReadPngByColor(pixels, *control, texture);
    EXPECT_EQ(control->Texture(), nullptr);
    EXPECT_FALSE(texture->Applied());
    EXPECT_EQ(log.Errors().size(), 1u);
}

// Array and texture fit each other here, one pixel each, so only the absent file keeps the call
// from showing anything.
TEST_F(ReadPngByColorTest, WithoutThePackagedFileNothingChanges)
{
    std::vector<Platform::Engine::Color32> pixels(1, Platform::Engine::Color32(7, 7, 7, 7));
    auto texture =
        std::make_shared<Platform::Engine::Texture2D>(1, 1, Platform::Engine::TextureFormat::RGBA32, false);
    NativeRuntime::ReadPngByColor(pixels, *control, texture);
    EXPECT_EQ(pixels[0], Platform::Engine::Color32(7, 7, 7, 7));
    EXPECT_EQ(control->Texture(), nullptr);
}

} // namespace
