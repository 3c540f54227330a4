/*
 * Covers GZipUtility's in-memory formats and its packing and unpacking of folders. Archives are
 * built or read back with ZipArchive and zlib streams are made with zlib itself, so GZipUtility is
 * not only checked against its own output. The in-memory calls throw on damaged data, while the
 * unpacking calls return a text: a single space for success, otherwise an error message.
 */
#include "framework/utility/GZipUtility.h"
#include "framework/utility/ZipArchive.h"
#include "tests/framework/utility/TempFolder.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <fstream>

namespace
{

namespace fs = std::filesystem;
using CorvaFramework::GZipUtility;
using CorvaFramework::ZipArchive;
using CorvaTest::ReadText;
using CorvaTest::ToBytes;
using Bytes = std::vector<uint8_t>;

Bytes Zip(std::vector<ZipArchive::Entry> entries)
{
    return ZipArchive::Write(entries);
}

TEST(GZipUtilityTest, PackedBytesAndArchivesRoundTrip)
{
    const Bytes five = {1, 2, 3, 4, 5};
    const Bytes packed = GZipUtility::ZipBytes(five);
    // Guards the fixed offsets read below. The packed form starts with eight bytes: the plain
    // length and then the compressed length, four bytes each, lowest byte first.
    ASSERT_GE(packed.size(), 8u);
    EXPECT_EQ(Bytes(packed.begin(), packed.begin() + 4), (Bytes{5, 0, 0, 0}));
    // Two of the four length bytes are enough here, as the compressed data is far shorter than
    // 65536 bytes.
    EXPECT_EQ(packed.size() - 8, packed[4] | packed[5] << 8);
    EXPECT_EQ(GZipUtility::UnZipBytes(packed), five);
    EXPECT_TRUE(GZipUtility::UnZipBytes(GZipUtility::ZipBytes({})).empty());

    const Bytes two = Zip({{"a", ToBytes("first ")}, {"b", ToBytes("second")}});
    // The contents of all entries come back joined in archive order, without their names.
    EXPECT_EQ(GZipUtility::DeCompression(two, 1024), ToBytes("first second"));
    EXPECT_TRUE(GZipUtility::DeCompression(two, 0).empty());
    EXPECT_EQ(GZipUtility::DeCompressionGZip(GZipUtility::CompressionGZip(five), 5), five);

    // Damage raises.
    Bytes damaged = two;
    // Inverting every bit changes the byte whatever its value was.
    damaged[40] ^= 0xFF;
    EXPECT_THROW(GZipUtility::DeCompression(damaged, 10), std::runtime_error);
    // Three bytes cannot even hold the eight-byte header.
    EXPECT_THROW(GZipUtility::UnZipBytes(Bytes{1, 2, 3}), std::runtime_error);
}

TEST(GZipUtilityTest, ZlibStreamsInflateWithinTheirCap)
{
    const Bytes plain(10000, 'z');
    // compressBound gives the largest size the result can need. compress then stores the real
    // length in the same variable, and the resize cuts off the unused tail.
    uLongf size = compressBound(plain.size());
    Bytes stream(size);
    ASSERT_EQ(compress(stream.data(), &size, plain.data(), plain.size()), Z_OK);
    stream.resize(size);
    // A cap equal to the plain size is enough; one byte less raises an error instead of returning
    // shortened data.
    EXPECT_EQ(GZipUtility::DeCompression(stream, size_t{10000}), plain);
    EXPECT_THROW(GZipUtility::DeCompression(stream, size_t{9999}), std::runtime_error);
    // A zlib stream ends in a four-byte checksum, so only part of that is cut away. The generous
    // cap leaves the incomplete stream as the only cause of the error.
    EXPECT_THROW(GZipUtility::DeCompression(Bytes(stream.begin(), stream.end() - 3), size_t{20000}),
                 std::runtime_error);
    EXPECT_THROW(GZipUtility::DeCompression(ToBytes("not zlib"), size_t{100}), std::runtime_error);
}

TEST(GZipUtilityTest, FoldersUnpackConfinedAndWholeOrNotAtAll)
{
    CorvaTest::TempFolder temp;
    const fs::path target = fs::path(temp.Path()) / "out";
    // The target does not exist yet and is created by the call. A name ending in "/" makes a
    // folder.
    EXPECT_EQ(GZipUtility::DeCompressionFileOrDirFromBytes(Zip({{"a/", {}}, {"a/b.txt", ToBytes("bee")}}),
                                                           target.string()),
              " ");
    EXPECT_TRUE(fs::is_directory(target / "a"));
    EXPECT_EQ(ReadText(target / "a" / "b.txt"), "bee");

    // A hostile name anywhere in the archive writes nothing, not even the good entries before it.
    for (const char* bad : {"../escape.txt", "/abs.txt", "C:\\x.txt", "a/../../x.txt"})
    {
        const std::string result = GZipUtility::DeCompressionFileOrDirFromBytes(
            Zip({{"good.txt", ToBytes("g")}, {bad, ToBytes("evil")}}), target.string());
        EXPECT_NE(result, " ") << bad;
        EXPECT_NE(result.find("damaged zip archive"), std::string::npos) << result;
        EXPECT_FALSE(fs::exists(target / "good.txt")) << bad;
    }
    EXPECT_FALSE(fs::exists(fs::path(temp.Path()) / "escape.txt"));
    // A link in the target that leads out is not followed.
    CorvaTest::TempFolder outside;
    // The link sits in the target made by the first unpacking and leads to a second temporary
    // folder, which must stay empty.
    fs::create_directory_symlink(outside.Path(), target / "link");
    EXPECT_NE(
        GZipUtility::DeCompressionFileOrDirFromBytes(Zip({{"link/x.txt", ToBytes("x")}}), target.string()),
        " ");
    EXPECT_TRUE(fs::is_empty(outside.Path()));
    // No temporary folder is left beside the target.
    size_t siblings = 0;
    // This count has to come before src, src.zip and copy are created in the same folder, because
    // anything not named "out" is counted.
    for (const auto& item : fs::directory_iterator(temp.Path()))
    {
        siblings += item.path().filename() != "out" ? 1 : 0;
    }
    EXPECT_EQ(siblings, 0u);
    EXPECT_NE(GZipUtility::DeCompressionFileOrDirFromBytes(ToBytes("not a zip"), target.string()), " ");

    // A folder packed and unpacked elsewhere gives the same files.
    const fs::path source = fs::path(temp.Path()) / "src";
    fs::create_directories(source / "deep");
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // folder is packed.
    std::ofstream(source / "top.txt") << "top";
    std::ofstream(source / "deep" / "in.txt") << "in";
    const fs::path zip = fs::path(temp.Path()) / "src.zip";
    GZipUtility::CompressionFileOrDir(source.string(), zip.string());
    const fs::path copy = fs::path(temp.Path()) / "copy";
    // The spaces around the archive's path are trimmed before the file is opened.
    EXPECT_EQ(GZipUtility::DeCompressionFileOrDir("  " + zip.string() + " ", copy.string()), " ");
    EXPECT_EQ(ReadText(copy / "top.txt"), "top");
    EXPECT_EQ(ReadText(copy / "deep" / "in.txt"), "in");
}

// The folder's entries stand in the platform's listing order, a folder's files where the folder is
// listed; the archive's path is trimmed of any white space, as the runtime trims.
TEST(GZipUtilityTest, FolderEntriesFollowTheListingAndThePathIsTrimmedOfWhiteSpace)
{
    CorvaTest::TempFolder temp;
    const fs::path source = fs::path(temp.Path()) / "src";
    for (const char* folder : {"b", "a", "c/d"})
    {
        fs::create_directories(source / folder);
    }
    for (const char* file : {"z.txt", "b/1.txt", "a/2.txt", "c/d/3.txt", "m.txt", "c/4.txt"})
    {
        std::ofstream(source / file) << file;
    }
    std::vector<std::string> listed;
    // The expected order is taken from the file system and left unsorted, because the listing
    // order differs between platforms. Only files are collected, so the comparison also shows that
    // folders get no entries of their own.
    for (auto it = fs::recursive_directory_iterator(source); it != fs::recursive_directory_iterator(); ++it)
    {
        if (it->is_regular_file())
        {
            listed.push_back(it->path().lexically_relative(source).generic_string());
        }
    }
    // The archive lies beside the source folder, so it cannot turn up in the listing being packed.
    const fs::path zip = fs::path(temp.Path()) / "src.zip";
    GZipUtility::CompressionFileOrDir(source.string(), zip.string());
    std::ifstream in(zip, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto entries = ZipArchive::Read(bytes, error, GZipUtility::MaxBytes);
    ASSERT_TRUE(entries) << error;
    std::vector<std::string> names;
    for (const auto& entry : *entries)
    {
        names.push_back(entry.name);
    }
    EXPECT_EQ(names, listed);

    const fs::path copy = fs::path(temp.Path()) / "copy";
    // U+3000 and U+00A0 take several bytes in UTF-8, so the trimming has to recognise whole
    // characters, not single bytes.
    EXPECT_EQ(GZipUtility::DeCompressionFileOrDir("\n\u3000 " + zip.string() + "\r\n\t\u00a0", copy.string()), " ");
    // Every file holds its own relative name, so the content proves that the right file reached
    // this place.
    EXPECT_EQ(ReadText(copy / "c" / "d" / "3.txt"), "c/d/3.txt");
}

} // namespace
