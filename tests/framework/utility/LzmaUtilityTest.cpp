#include "framework/utility/LzmaUtility.h"
#include "framework/base/ClassState.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/framework/utility/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{

namespace fs = std::filesystem;
using CorvaFramework::LzmaCodeProgress;
using CorvaFramework::LzmaPackUtility;
using CorvaFramework::LzmaUtility;
using CorvaTest::ReadText;
using CorvaTest::ToBytes;
using Bytes = std::vector<uint8_t>;

class LzmaUtilityTest : public ::testing::Test
{
protected:
    void SetUp() override { CorvaFramework::ClassState::ResetAll(); }
    CorvaTest::CDebugCapture m_log;
};

TEST_F(LzmaUtilityTest, LzmaAloneRoundTripsAndReadsAnIndependentEncoder)
{
    for (const Bytes& plain : {Bytes{}, ToBytes("a"), Bytes(100000, 'q')})
    {
        const Bytes packed = LzmaUtility::Compress(plain);
        ASSERT_GE(packed.size(), 13u);
        EXPECT_EQ(packed[5] | packed[6] << 8 | packed[7] << 16, static_cast<int>(plain.size()));
        EXPECT_EQ(LzmaUtility::DeCompress(packed), plain);
    }
    // python3: d = lzma.compress(b'lzma known answer lzma known answer', format=lzma.FORMAT_ALONE);
    // d[:5] + struct.pack('<q', 35) + d[13:]   (the length put in place of "unknown")
    const Bytes python = {0x5d, 0x00, 0x00, 0x80, 0x00, 0x23, 0x00, 0x00, 0x00, 0x00, 0x00,
                          0x00, 0x00, 0x00, 0x36, 0x1e, 0x89, 0xdd, 0x7d, 0x49, 0x48, 0x9a,
                          0x8b, 0x59, 0x88, 0xe0, 0x17, 0x12, 0x9d, 0x77, 0x1f, 0xde, 0xdd,
                          0x45, 0x7b, 0xbd, 0xfa, 0x27, 0xff, 0xff, 0xd0, 0xbd, 0x00, 0x00};
    EXPECT_EQ(LzmaUtility::DeCompress(python), ToBytes("lzma known answer lzma known answer"));
}

TEST_F(LzmaUtilityTest, HostileLzmaIsRefused)
{
    const Bytes good = LzmaUtility::Compress(Bytes(5000, 'x'));
    Bytes longer = good; // claims more than the stream holds
    longer[5] = 0x10;
    longer[6] = 0x27;
    Bytes huge = good; // claims 2^40 bytes
    huge[10] = 1;
    Bytes cut(good.begin(), good.end() - 4);
    Bytes bigDictionary = good;
    bigDictionary[4] = 0xF0; // 4 GiB dictionary
    for (const Bytes& bad : {Bytes{0x5d, 0}, longer, huge, cut, bigDictionary})
    {
        EXPECT_THROW(LzmaUtility::DeCompress(bad), std::runtime_error);
    }
    EXPECT_THROW(LzmaUtility::DeCompress(good, nullptr, 4999), std::runtime_error);
}

// What the system's xz writes with --format=lzma: the length field all ones, the stream ending in its
// end marker. Empty when xz fails.
Bytes XzLzmaAlone(const CorvaTest::TempFolder& temp, const Bytes& plain)
{
    const fs::path in = fs::path(temp.Path()) / "plain";
    const fs::path out = fs::path(temp.Path()) / "plain.lzma";
    std::ofstream(in, std::ios::binary)
        .write(reinterpret_cast<const char*>(plain.data()), static_cast<std::streamsize>(plain.size()));
    const std::string command = "xz --format=lzma -c '" + in.string() + "' > '" + out.string() + "'";
    if (std::system(command.c_str()) != 0)
    {
        return {};
    }
    return ToBytes(ReadText(out));
}

TEST_F(LzmaUtilityTest, LzmaAloneOfUnknownLengthDecodesToItsEndMarkerUnderTheCap)
{
    if (std::system("command -v xz >/dev/null 2>&1") != 0)
    {
        GTEST_SKIP() << "xz is not installed (scripts/install-deps installs xz-utils)";
    }
    CorvaTest::TempFolder temp;
    Bytes varied(70000);
    for (size_t i = 0; i < varied.size(); ++i)
    {
        varied[i] = static_cast<uint8_t>(i * 7919 >> 3);
    }
    for (const Bytes& plain : {Bytes{}, ToBytes("unknown length"), Bytes(100000, 'q'), varied})
    {
        SCOPED_TRACE(plain.size());
        const Bytes packed = XzLzmaAlone(temp, plain);
        ASSERT_GE(packed.size(), 13u);
        ASSERT_EQ(Bytes(packed.begin() + 5, packed.begin() + 13), Bytes(8, 0xFF));
        EXPECT_EQ(LzmaUtility::DeCompress(packed), plain);
        // Exactly at the cap is allowed; one byte less refuses it.
        EXPECT_EQ(LzmaUtility::DeCompress(packed, nullptr, plain.size()), plain);
    }

    const Bytes packed = XzLzmaAlone(temp, varied);
    struct Case
    {
        const char* name;
        Bytes bytes;
        std::size_t cap;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"cut before its end marker", Bytes(packed.begin(), packed.end() - 6), LzmaUtility::MaxBytes,
         "truncated"},
        {"cut to half", Bytes(packed.begin(), packed.begin() + packed.size() / 2), LzmaUtility::MaxBytes,
         "truncated"},
        {"header alone", Bytes(packed.begin(), packed.begin() + 13), LzmaUtility::MaxBytes, "truncated"},
        {"one byte over the cap", packed, varied.size() - 1, "more than the cap allows"},
        {"far over the cap", packed, 1000, "more than the cap allows"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        try
        {
            (void)LzmaUtility::DeCompress(c.bytes, nullptr, c.cap);
            ADD_FAILURE() << "decoded";
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

TEST_F(LzmaUtilityTest, FolderPacksHaveTheirLayoutAndUnpackConfined)
{
    CorvaTest::TempFolder temp;
    const fs::path source = fs::path(temp.Path()) / "src";
    fs::create_directories(source / "sub");
    std::ofstream(source / "a.txt") << "AAAAA";
    std::ofstream(source / "sub" / "b.bin") << "BBB";
    for (const char* skipped : {"x.meta", "y.manifest", "README"})
    {
        std::ofstream(source / skipped) << "skip";
    }
    const fs::path pack = fs::path(temp.Path()) / "src.upk";
    std::vector<int64_t> progress;
    LzmaCodeProgress report([&](int64_t total, int64_t done) { progress.push_back(total * 1000 + done); });
    LzmaPackUtility::Pack::PackFolder(source.string(), pack.string(), &report);

    const std::string bytes = ReadText(pack);
    const auto files = LzmaPackUtility::UnPack::ReadDirectory(ToBytes(bytes));
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].m_Path, "/a.txt");
    EXPECT_EQ(files[0].m_StartPos, 52);
    EXPECT_EQ(files[1].m_Path, "/sub/b.bin");
    EXPECT_EQ(files[1].m_StartPos, 57);
    EXPECT_EQ(bytes.size(), 60u);
    EXPECT_EQ(progress, (std::vector<int64_t>{8005, 8008}));

    const fs::path out = fs::path(temp.Path()) / "out";
    LzmaPackUtility::UnPack::DePackFile(pack.string(), out.string());
    EXPECT_EQ(ReadText(out / "a.txt"), "AAAAA");
    EXPECT_EQ(ReadText(out / "sub" / "b.bin"), "BBB");

    // An empty folder is the count alone.
    fs::create_directories(fs::path(temp.Path()) / "empty");
    LzmaPackUtility::Pack::PackFolder((fs::path(temp.Path()) / "empty").string(), pack.string());
    EXPECT_EQ(ReadText(pack), std::string(4, '\0'));

    // Hostile packs: nothing is written.
    auto record = [](int32_t id, int32_t start, int32_t size, std::string path)
    {
        Bytes out;
        for (int32_t v : {1, id, start, size, static_cast<int32_t>(path.size())})
            for (int i = 0; i < 4; ++i)
                out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        out.insert(out.end(), path.begin(), path.end());
        out.push_back('x');
        return out;
    };
    const fs::path target = fs::path(temp.Path()) / "hostile";
    for (const Bytes& bad :
         {record(0, 24, 1, "/../evil.txt"), record(0, 40, 1, "/x.txt"), record(0, 22, 9, "/x.txt"),
          record(0, -1, 1, "/x.txt"), Bytes{0xFF, 0xFF, 0xFF, 0x7F}, record(0, 22, 1, "/a\\..\\..\\evil")})
    {
        EXPECT_THROW(LzmaPackUtility::UnPack::DePack(bad, target.string()), std::runtime_error);
    }
    EXPECT_FALSE(fs::exists(fs::path(temp.Path()) / "evil.txt"));
    EXPECT_FALSE(fs::exists(target / "x.txt"));
}

TEST_F(LzmaUtilityTest, APackHoldsTheFilesItsFolderLinksTo)
{
    CorvaTest::TempFolder temp;
    const fs::path source = fs::path(temp.Path()) / "src";
    fs::create_directories(source);
    std::ofstream(fs::path(temp.Path()) / "elsewhere.txt") << "LINKED";
    fs::create_symlink(fs::path(temp.Path()) / "elsewhere.txt", source / "l.txt");
    const fs::path pack = fs::path(temp.Path()) / "src.upk";
    LzmaPackUtility::Pack::PackFolder(source.string(), pack.string());
    const auto files = LzmaPackUtility::UnPack::ReadDirectory(ToBytes(ReadText(pack)));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].m_Path, "/l.txt");
    EXPECT_EQ(files[0].m_Size, 6);
}

TEST_F(LzmaUtilityTest, UnpackingReportsProgressAfterEachPieceAcrossThePack)
{
    CorvaTest::TempFolder temp;
    const fs::path source = fs::path(temp.Path()) / "src";
    fs::create_directories(source);
    std::ofstream(source / "big.bin", std::ios::binary) << std::string(2500, 'b');
    std::ofstream(source / "small.txt", std::ios::binary) << "sssss";
    const fs::path pack = fs::path(temp.Path()) / "src.upk";
    LzmaPackUtility::Pack::PackFolder(source.string(), pack.string());

    std::vector<std::pair<int64_t, int64_t>> progress;
    LzmaCodeProgress report([&](int64_t total, int64_t done) { progress.emplace_back(total, done); });
    const fs::path out = fs::path(temp.Path()) / "out";
    LzmaPackUtility::UnPack::DePackFile(pack.string(), out.string(), &report);
    // Three pieces of the 2500-byte file (1024, 1024, 452), then the small one, counted over the pack.
    const std::vector<std::pair<int64_t, int64_t>> expected{
        {2505, 1024}, {2505, 2048}, {2505, 2500}, {2505, 2505}};
    EXPECT_EQ(progress, expected);
    EXPECT_EQ(ReadText(out / "big.bin"), std::string(2500, 'b'));
    EXPECT_EQ(ReadText(out / "small.txt"), "sssss");
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 2); // no temporary left
}

} // namespace
