/*
 * Checks FileUtility's digests, encoding detection, file information, moves, copies and capped
 * reads against real files in a temporary folder. The tests also fix how failure is reported,
 * which differs by method: some answer a missing file with an empty value or do nothing, others
 * throw. Most tests stand alone, but the read cap comes from deployment settings held in static
 * state, so the last test resets that state before and after its work.
 */
#include "framework/utility/FileUtility.h"

#include "framework/base/ClassState.h"
#include "framework/serialization/ObjectBytesFile.h"
#include "framework/settings/DeploymentSettings.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/framework/utility/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using CorvaFramework::FileUtility;
using EncodeType = CorvaFramework::FileUtility::EncodeType;

namespace fs = std::filesystem;

TEST(FileUtilityTest, Md5DigestsAsLowerCaseHex)
{
    const CorvaTest::TempFolder temp;
    temp.Write("fox.txt", "The quick brown fox jumps over the lazy dog");
    temp.Write("empty.bin", "");
    fs::create_directories(temp.Path("folder"));

    EXPECT_EQ(FileUtility::GetMD5HashFromFile(temp.Path("fox.txt")), "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(FileUtility::GetMD5HashFromFile(temp.Path("empty.bin")), "d41d8cd98f00b204e9800998ecf8427e");
    // An empty result means that there was no file to read. An empty file is different: it has the
    // digest of zero bytes, as the line above shows.
    EXPECT_EQ(FileUtility::GetMD5HashFromFile(temp.Path("missing.bin")), "");
    EXPECT_EQ(FileUtility::GetMD5HashFromFile(temp.Path("folder")), "");
    EXPECT_EQ(FileUtility::GetMD5HashFromString("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // The digest is taken over the string's bytes as they stand, here one character of three UTF-8
    // bytes.
    EXPECT_EQ(FileUtility::GetMD5HashFromString("\xE4\xB8\xAD"), "aed1dfbc31703955e64806b799b67645");
    const std::vector<std::uint8_t> none;
    EXPECT_EQ(FileUtility::GetMD5HashFromBytes(none), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(FileUtilityTest, Md5OfAnUnreadableFileNamesTheOperation)
{
    // Reading a process's memory file at offset 0 fails even for root.
    try
    {
        FileUtility::GetMD5HashFromFile("/proc/self/mem");
        // Without this line a call that raised nothing would let the test pass.
        FAIL() << "no error";
    }
    catch (const std::runtime_error& error)
    {
        // Only the start of the message is compared, since the rest depends on the underlying
        // error.
        EXPECT_EQ(std::string(error.what()).rfind("GetMD5HashFromFile() fail,error:", 0), 0u) << error.what();
    }
}

TEST(FileUtilityTest, DetectsEncodeTypes)
{
    // UTF-8 is accepted when each lead byte is followed by as many continuation bytes as it
    // announces: C3 A9 passes, while C3 alone or C3 'b' does not. A UTF-16 mark does not decide by
    // itself, because the bytes after it count too: FF FE 41 00 is little-endian, but FF FE 42 00
    // and a bare FF FE give SystemDefault. Empty input counts as UTF-8.
    const struct
    {
        std::vector<std::uint8_t> bytes;
        EncodeType encoding;
    } cases[] = {
        {{}, EncodeType::UTF8},
        {{'a', 'b', 'c'}, EncodeType::UTF8},
        {{0xC3, 0xA9}, EncodeType::UTF8},
        {{0xE4, 0xB8, 0xAD}, EncodeType::UTF8},
        {{0xF8, 0x88, 0x80, 0x80, 0x80}, EncodeType::UTF8},       // five-byte lead accepted
        {{0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}, EncodeType::UTF8}, // six-byte lead accepted
        {{0xEF, 0xBB, 0xBF, 0xFF}, EncodeType::UTF8},             // byte-order mark decides
        {{0xFE, 0xFF, 0x00, 0x41}, EncodeType::UTF16BigEndian},
        {{0xFE, 0xFF, 0x01, 0x41}, EncodeType::SystemDefault},
        {{0xFF, 0xFE, 0x41, 0x00}, EncodeType::UTF16LittleEndian},
        {{0xFF, 0xFE, 0x42, 0x00}, EncodeType::SystemDefault},
        {{0xFF, 0xFE}, EncodeType::SystemDefault},
        {{0xC3}, EncodeType::SystemDefault},                   // cut off
        {{0x80, 'a'}, EncodeType::SystemDefault},              // continuation in lead position
        {{'a', 0xFE, 0x80}, EncodeType::SystemDefault},        // seven leading ones
        {{'a', 0xC3, 'b'}, EncodeType::SystemDefault},         // missing continuation
        {{0xD6, 0xD0, 0xCE, 0xC4}, EncodeType::SystemDefault}, // GBK "中文"
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(FileUtility::GetBytesEncodeType(c.bytes), c.encoding) << ::testing::PrintToString(c.bytes);
    }

    const CorvaTest::TempFolder temp;
    // The explicit length keeps the final zero byte; built from the literal alone, the string
    // would end after three bytes.
    temp.Write("le.txt", std::string("\xFF\xFE\x41\x00", 4));
    EXPECT_EQ(FileUtility::GetFileEncodeType(temp.Path("le.txt")), EncodeType::UTF16LittleEndian);
    // No encoding stands for "no file", so a missing file throws.
    EXPECT_THROW(FileUtility::GetFileEncodeType(temp.Path("missing.txt")), std::runtime_error);
}

TEST(FileUtilityTest, InformationOfPresentAndMissingFiles)
{
    const CorvaTest::TempFolder temp;
    temp.Write("five.txt", "12345");
    const auto written = std::chrono::sys_days(std::chrono::year(2021) / 3 / 4) + std::chrono::hours(5) +
                         std::chrono::minutes(6) + std::chrono::seconds(7);
    // The file gets a fixed time, and the zone is set to UTC before the queries, so the expected
    // text does not depend on when or where the test runs.
    fs::last_write_time(temp.Path("five.txt"), std::chrono::file_clock::from_sys(written));
    ::setenv("TZ", "UTC", 1);
    ::tzset();

    const auto info = FileUtility::GetInfo(temp.Path("five.txt"));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->Length, 5);
    EXPECT_EQ(info->LastWriteTime, written);
    EXPECT_EQ(FileUtility::GetFileLength(temp.Path("five.txt")), 5);
    // The month comes first: 03/04 is the 4th of March.
    EXPECT_EQ(FileUtility::GetFileLastWriteTime(temp.Path("five.txt")), "03/04/2021 05:06:07");

    EXPECT_FALSE(FileUtility::GetInfo(temp.Path("missing")).has_value());
    EXPECT_FALSE(FileUtility::GetInfo(temp.Path()).has_value()); // a folder is no file
    // A length of 0 does not tell a missing file from an empty one; GetInfo's empty optional
    // reports the absence.
    EXPECT_EQ(FileUtility::GetFileLength(temp.Path("missing")), 0);
    EXPECT_EQ(FileUtility::GetFileLastWriteTime(temp.Path("missing")), "");
    // The value follows from multiplying by 31 and adding each character: 97, then 97 * 31 + 98 =
    // 3105, then 3105 * 31 + 99 = 96354.
    EXPECT_EQ(FileUtility::GetHash("abc"), 96354);
    EXPECT_EQ(FileUtility::GetHash(""), 0);
}

TEST(FileUtilityTest, MoveAndCopyRefuseToLoseFiles)
{
    const CorvaTest::TempFolder temp;
    temp.Write("a.txt", "A");
    temp.Write("b.txt", "B");

    // A missing source is ignored by both calls, even with overwriting allowed, and no destination
    // appears.
    FileUtility::MoveFile(temp.Path("missing"), temp.Path("c.txt"));
    FileUtility::CopyFile(temp.Path("missing"), temp.Path("c.txt"), true);
    EXPECT_FALSE(fs::exists(temp.Path("c.txt")));

    // An occupied destination makes both calls throw, and the tree below shows both files
    // unchanged.
    EXPECT_THROW(FileUtility::MoveFile(temp.Path("a.txt"), temp.Path("b.txt")), fs::filesystem_error);
    EXPECT_THROW(FileUtility::CopyFile(temp.Path("a.txt"), temp.Path("b.txt"), false), fs::filesystem_error);
    EXPECT_EQ(temp.Tree(""), (std::set<std::string>{"a.txt=A", "b.txt=B"}));

    // Overwriting turns b.txt into "A"; c.txt is free, so the copy succeeds without it. The move
    // comes last because it takes a.txt away.
    FileUtility::CopyFile(temp.Path("a.txt"), temp.Path("b.txt"), true);
    FileUtility::CopyFile(temp.Path("a.txt"), temp.Path("c.txt"), false);
    FileUtility::MoveFile(temp.Path("a.txt"), temp.Path("d.txt"));
    EXPECT_EQ(temp.Tree(""), (std::set<std::string>{"b.txt=A", "c.txt=A", "d.txt=A"}));

    // A copy that cannot be written leaves the old file alone and no partial file behind.
    fs::create_directories(temp.Path("dir"));
    EXPECT_THROW(FileUtility::CopyFile(temp.Path("b.txt"), temp.Path("dir"), true), fs::filesystem_error);
    EXPECT_EQ(temp.Tree(""), (std::set<std::string>{"b.txt=A", "c.txt=A", "d.txt=A", "dir/"}));
}

// Whole-file reads stop at the deployment setting's cap: a file at the cap is read, a larger one is
// refused before anything is allocated, with its name and both sizes in the error.
TEST(FileUtilityTest, WholeFileReadsAreCappedByTheDeploymentSetting)
{
    // Drops settings that an earlier test may have loaded, so that the next line sees the built-in
    // default.
    CorvaFramework::ClassState::ResetAll();
    EXPECT_EQ(FileUtility::MaxReadBytes(), 256u * 1024 * 1024);
    const CorvaTest::TempFolder temp;
    temp.Write("settings/deployment.settings", "file.read.max.bytes = 16\n");
    temp.Write("sixteen.bin", std::string(16, 'a'));
    temp.Write("seventeen.bin", std::string(17, 'b'));
    temp.Write("empty.bin", "");
    CorvaFramework::DeploymentSettings::Load(temp.Path("settings"), "");
    EXPECT_EQ(FileUtility::MaxReadBytes(), 16u);

    struct Case
    {
        std::string name;
        std::optional<std::size_t> size; // none: no bytes (missing or a folder)
        std::string error;
    };
    fs::create_directories(temp.Path("folder"));
    // The empty file yields a value of size 0, while a missing file and a folder yield no value at
    // all; callers can rely on that difference. One byte over the cap is enough for a refusal.
    const Case cases[] = {
        {"sixteen.bin", 16, ""},
        {"empty.bin", 0, ""},
        {"missing.bin", std::nullopt, ""},
        {"folder", std::nullopt, ""},
        {"seventeen.bin", std::nullopt,
         temp.Path("seventeen.bin") + " is 17 bytes, more than the file.read.max.bytes limit of 16 bytes"},
    };
    for (const Case& c : cases)
    {
        // Both readers must keep the same cap and raise the same message.
        for (bool throughTheObjectBytes : {false, true})
        {
            const std::string path = temp.Path(c.name);
            try
            {
                const auto bytes = throughTheObjectBytes ? CorvaFramework::ObjectBytes::ReadWholeFile(path)
                                                         : FileUtility::ReadAllBytes(path);
                // Reached only when nothing was thrown, so a case that expects an error fails
                // here. A case that expects none fails in the handler instead, where the message
                // is compared with an empty text.
                EXPECT_TRUE(c.error.empty()) << c.name;
                EXPECT_EQ(bytes ? std::optional<std::size_t>(bytes->size()) : std::nullopt, c.size) << c.name;
            }
            catch (const std::runtime_error& e)
            {
                EXPECT_EQ(e.what(), c.error) << c.name;
            }
        }
    }
    // Encoding detection is bound by the same cap: the file exists but is one byte too long.
    EXPECT_THROW(FileUtility::GetFileEncodeType(temp.Path("seventeen.bin")), std::runtime_error);

    // A value that is not a byte count keeps the default, with a warning that names the key.
    CorvaTest::CDebugCapture log;
    temp.Write("settings/deployment.settings", "file.read.max.bytes = lots\n");
    // Loading again replaces the limit of 16. The unusable value leads back to the default, not to
    // the last good number.
    CorvaFramework::DeploymentSettings::Load(temp.Path("settings"), "");
    EXPECT_EQ(FileUtility::MaxReadBytes(), 256u * 1024 * 1024);
    EXPECT_TRUE(log.Contains("file.read.max.bytes is not a whole number of at least 1"));
    // Keeps this test's settings from reaching tests that run later in the same process.
    CorvaFramework::ClassState::ResetAll();
}
