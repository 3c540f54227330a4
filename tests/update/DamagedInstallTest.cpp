// Installed update files and the saved client file list damaged after a completed update: an update pass
// on the unchanged server list finds each damage, fetches what differs again over HTTPS and leaves the
// install sound; a sound install fetches nothing. Real files in the persistent data folder, the sample
// update site on the loopback peer, the orchestrator's own pass.

#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/update/UpdateTestSupport.h"
#include "update/flow/InstalledFileCheck.h"
#include "update/flow/UpdateClientDownloader.h"
#include "update/flow/UpdateManager.h"
#include "update/pools/VerFileListDataPool.h"

namespace
{

using namespace UpdateTest;
using CorvaGame::InstalledFileCheck;
using CorvaGame::UpdateManager;

const fs::path kSite = fs::path(CORVA_SOURCE_DIR) / "tests/fixtures/update/site";
// The client files the sample list names. A zip package is unpacked and not kept, so only the saved list
// vouches for it: without that list it is fetched again.
const std::vector<std::string> kFetched{"data/notice.txt", "data/tips.txt", "extras.zip"};
// The packages of area 101, unpacked into "extra/101/<stem>" and not kept either.
const std::vector<std::string> kAreaFetched{"area/101/maps.zip", "area/101/sounds.zip"};

void Resize(const fs::path& path, uintmax_t size)
{
    fs::resize_file(path, size);
}

// Other bytes of the same length: one letter's case changed.
void FlipCase(const fs::path& path, size_t at)
{
    std::string text = ReadText(path);
    text[at] = static_cast<char>(text[at] ^ 0x20);
    WriteText(path, text);
}

class DamagedInstallTest : public DownloaderTest
{
protected:
    void SetUp() override
    {
        DownloaderTest::SetUp();
        SetOemAt(peer.HttpsBase(), "mirror", "area");
        BootConfigDataPool::Instance().GetBoot(-1, true)->AreaID = 101;
        // A package whose day part consults the saved list.
        BootConfigDataPool::Instance().GetBoot(-1, true)->Version = "1.0.300.0";
    }
    // One pass as after a restart: a new orchestrator and no list in memory; the archive stays.
    bool Pass()
    {
        UpdateManager::ResetInstanceForTests();
        VerFileListDataPool::Instance().Data = std::make_shared<VerFileList>();
        int ends = 0;
        UpdateManager::Instance().Start([&] { ++ends; });
        return DriveUntil([&] { return ends > 0; });
    }
    std::map<std::string, size_t> Requests()
    {
        std::map<std::string, size_t> counts;
        for (const std::string& file : kFetched)
        {
            counts[file] = DownloadTest::CountRequests(peer, "/mirror/" + file);
        }
        for (const std::string& file : kAreaFetched)
        {
            counts[file] = DownloadTest::CountRequests(peer, "/" + file);
        }
        return counts;
    }
    // The installed client files are the published ones, and the saved list holds the server's rows.
    void ExpectSound()
    {
        for (const char* file : {"data/notice.txt", "data/tips.txt"})
        {
            EXPECT_EQ(ReadText(Data() / file), ReadText(kSite / "mirror" / file)) << file;
        }
        EXPECT_EQ(ReadText(Data() / "extras" / "readme.txt"), "unpacked from extras.zip\n");
        EXPECT_EQ(ReadText(Data() / "extra" / "101" / "maps" / "m01.txt"), "map 01\n");
        EXPECT_EQ(ReadText(Data() / "extra" / "101" / "maps" / "m02.txt"), "map 02\n");
        EXPECT_EQ(ReadText(Data() / "extra" / "101" / "sounds" / "s01.txt"), "sound 01\n");
        VerFileListDataPool& saved = VerFileListDataPool::Instance();
        saved.Data = std::make_shared<VerFileList>();
        ASSERT_EQ(saved.ReadPersistentBinaryFile(), "");
        ASSERT_EQ(saved.Data->Files->size(), 3u);
        EXPECT_EQ(saved.Data->Version, "2026.12.30.1");
    }
    // A pass over a sound install: the unchanged list ends it and nothing is fetched.
    void ExpectNothingFetched()
    {
        const auto before = Requests();
        logs.Clear();
        host->calls.clear();
        ASSERT_TRUE(Pass());
        EXPECT_EQ(Requests(), before);
        EXPECT_TRUE(logs.Contains("MD5相同，认为不用更新"));
        EXPECT_FALSE(logs.Contains("is damaged"));
        EXPECT_FALSE(host->Called("open UpdateUI"));
    }
    fs::path Cache() const { return VerFileListDataPool::Instance().GetSavePath(); }
    // The lines that name a damaged installed file.
    size_t NamedDamages() const
    {
        size_t named = 0;
        for (const std::string& line : logs.Texts())
        {
            named += line.find("is damaged (") != std::string::npos ? 1 : 0;
        }
        return named;
    }

    CorvaTest::HttpPeer peer{kSite.string()};
};

TEST_F(DamagedInstallTest, EachDamageIsFetchedAgainAndTheInstallEndsSound)
{
    ASSERT_TRUE(Pass());
    ExpectSound();
    ExpectNothingFetched();

    const fs::path notice = Data() / "data" / "notice.txt";
    const uintmax_t length = fs::file_size(notice);
    struct Case
    {
        const char* what;
        std::function<void()> damage;
        std::vector<std::string> fetched;
        std::string line;
    };
    const std::vector<Case> cases{
        {"a file cut short",
         [&] { Resize(notice, 7); },
         {"data/notice.txt"},
         "data/notice.txt is damaged (length 7 instead of the listed " + std::to_string(length) + ")"},
        {"an emptied file",
         [&] { Resize(notice, 0); },
         {"data/notice.txt"},
         "data/notice.txt is damaged (length 0"},
        {"a file of the same length with other bytes",
         [&] { FlipCase(notice, 3); },
         {"data/notice.txt"},
         "data/notice.txt is damaged (digest "},
        {"a file with extra bytes",
         [&] { WriteText(Data() / "data" / "tips.txt", ReadText(kSite / "mirror/data/tips.txt") + "more"); },
         {"data/tips.txt"},
         "data/tips.txt is damaged (length "},
        {"the saved file list cut short",
         [&] { Resize(Cache(), fs::file_size(Cache()) - 5); },
         {"extras.zip"},
         "the saved file list is missing or does not read"},
        {"the saved file list emptied",
         [&] { Resize(Cache(), 0); },
         {"extras.zip"},
         "the saved file list is missing or does not read"},
        {"the saved file list overwritten by the plain list",
         [&] { WriteText(Cache(), ReadText(kSite / "mirror" / "1206864263.png")); },
         {"extras.zip"},
         "the saved file list is missing or does not read"},
        {"the saved file list deleted",
         [&] { fs::remove(Cache()); },
         {"extras.zip"},
         "the saved file list is missing or does not read"},
        {"the saved file list and a file both damaged",
         [&]
         {
             Resize(Cache(), fs::file_size(Cache()) - 5);
             Resize(notice, 3);
         },
         {"data/notice.txt", "extras.zip"},
         "data/notice.txt is damaged (length 3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.damage();
        auto expected = Requests();
        for (const std::string& file : c.fetched)
        {
            ++expected[file];
        }
        logs.Clear();
        ASSERT_TRUE(Pass());
        EXPECT_EQ(Requests(), expected);
        EXPECT_TRUE(logs.Contains(c.line)) << c.line;
        EXPECT_TRUE(logs.Contains("the file list is unchanged, but "));
        EXPECT_TRUE(host->boxes.empty());
        // The pass records the list as applied again.
        EXPECT_EQ(host->GetLocalString(CorvaGame::UpdateClientDownloader::ListDigestKey()),
                  Md5(Bytes(ReadText(kSite / "mirror" / "1206864263.png"))));
        ExpectSound();
        ExpectNothingFetched();
    }
}

// The files a package unpacked are recorded with their sizes and digests, and checked as installed
// files are: a damaged one has its line and its package is fetched again, once; the next check fetches
// nothing. The record lies on disk, so each pass (as after a restart) finds it.
TEST_F(DamagedInstallTest, ADamagedFileFromAPackageIsFetchedAgainWithItsOneLine)
{
    ASSERT_TRUE(Pass());
    ExpectSound();
    ExpectNothingFetched();

    const fs::path readme = Data() / "extras" / "readme.txt";
    const fs::path maps = Data() / "extra" / "101" / "maps";
    struct Case
    {
        const char* what;
        std::function<void()> damage;
        std::string fetched;
        std::string line;
    };
    const std::vector<Case> cases{
        {"a member of extras.zip overwritten", [&] { WriteText(readme, "other"); }, "extras.zip",
         "extras/readme.txt is damaged (length 5 instead of the listed 25)"},
        {"a member of extras.zip changed in place", [&] { FlipCase(readme, 0); }, "extras.zip",
         "extras/readme.txt is damaged (digest "},
        {"a member of extras.zip deleted", [&] { fs::remove(readme); }, "extras.zip",
         "extras/readme.txt is damaged (it is missing)"},
        {"a member of an area package cut short", [&] { Resize(maps / "m02.txt", 2); }, "area/101/maps.zip",
         "extra/101/maps/m02.txt is damaged (length 2 instead of the listed 7)"},
        {"a member of an area package deleted",
         [&] { fs::remove(Data() / "extra" / "101" / "sounds" / "s01.txt"); }, "area/101/sounds.zip",
         "extra/101/sounds/s01.txt is damaged (it is missing)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.damage();
        auto expected = Requests();
        ++expected[c.fetched];
        logs.Clear();
        ASSERT_TRUE(Pass());
        EXPECT_EQ(Requests(), expected);
        EXPECT_EQ(NamedDamages(), 1u);
        EXPECT_TRUE(logs.Contains("the installed file " + c.line)) << c.line;
        EXPECT_TRUE(host->boxes.empty());
        ExpectSound();
        ExpectNothingFetched();
    }
}

// Above the digest cap only the length is compared; past the line cap the damaged files are counted.
TEST_F(DamagedInstallTest, CopiesAboveTheDigestCapAreCheckedByLengthAndManyDamagesAreCounted)
{
    DownloadTest::Settings capped{DownloadTest::TrustPeer() + InstalledFileCheck::DigestMaxBytesSetting +
                                  " = 40\n" + InstalledFileCheck::DamagedLinesSetting + " = 1\n"};
    ASSERT_TRUE(Pass());
    const fs::path notice = Data() / "data" / "notice.txt";
    const fs::path tips = Data() / "data" / "tips.txt";
    ASSERT_LE(fs::file_size(notice), 40u);
    ASSERT_GT(fs::file_size(tips), 40u);

    // The large copy's bytes are not read: a change that keeps its length goes unseen.
    std::string text = ReadText(tips);
    text[0] = static_cast<char>(text[0] ^ 0x20);
    WriteText(tips, text);
    ExpectNothingFetched();
    EXPECT_EQ(ReadText(tips), text);

    // Its length still counts, and two damaged files give one named line and one count line.
    Resize(tips, 4);
    Resize(notice, 4);
    auto expected = Requests();
    ++expected["data/notice.txt"];
    ++expected["data/tips.txt"];
    logs.Clear();
    ASSERT_TRUE(Pass());
    EXPECT_EQ(Requests(), expected);
    EXPECT_EQ(NamedDamages(), 1u);
    EXPECT_TRUE(logs.Contains("2 installed files are damaged and updated again (1 named above)"));
    ExpectSound();
}

// The check of one installed copy against its row: the listed digest in any letter case, no digest
// ("0" or empty) compared by length only, the length exact, the digest read up to its cap.
TEST(InstalledFileCheckTest, TheListedDigestInAnyCaseAndTheLengthAndTheCapDecide)
{
    CorvaTest::TempFolder folder{"corva-installed-check"};
    const fs::path file = folder.Path() / "copy.txt";
    const std::string text = "the installed copy\n";
    WriteText(file, text);
    const int64_t size = static_cast<int64_t>(text.size());
    const std::string lower = Md5(Bytes(text));
    std::string upper = lower;
    std::string mixed = lower;
    for (size_t i = 0; i < lower.size(); ++i)
    {
        upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(lower[i])));
        mixed[i] = i % 2 == 0 ? upper[i] : lower[i];
    }
    ASSERT_NE(upper, lower) << "the digest has letters";
    const std::string other = Md5(Bytes("other bytes"));
    std::string otherUpper = other;
    for (char& c : otherUpper)
    {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    using State = InstalledFileCheck::State;
    struct Case
    {
        const char* what;
        std::string md5;
        int64_t length;
        int64_t digestCap;
        State state;
        std::string why = {};
    };
    const std::vector<Case> cases{
        {"lower case", lower, size, size, State::Sound},
        {"upper case", upper, size, size, State::Sound},
        {"mixed case", mixed, size, size, State::Sound},
        {"no digest: \"0\"", "0", size, size, State::LengthOnly},
        {"no digest: empty", "", size, size, State::LengthOnly},
        {"no length listed", upper, 0, size, State::Sound},
        {"the length one byte more", lower, size + 1, size, State::Damaged,
         "length " + std::to_string(size) + " instead of the listed " + std::to_string(size + 1)},
        {"the length one byte less", lower, size - 1, size, State::Damaged,
         "length " + std::to_string(size) + " instead of the listed " + std::to_string(size - 1)},
        {"another digest in upper case, at the cap", otherUpper, size, size, State::Damaged,
         "digest " + lower + " instead of the listed " + other},
        {"another digest, one byte above the cap", other, size, size - 1, State::LengthOnly},
        {"no digest, one byte above the cap", "0", size, size - 1, State::LengthOnly},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        DownloadTest::Settings capped{std::string(InstalledFileCheck::DigestMaxBytesSetting) + " = " +
                                      std::to_string(c.digestCap) + "\n"};
        ASSERT_EQ(InstalledFileCheck::DigestMaxBytes(), c.digestCap);
        const InstalledFileCheck::Result result = InstalledFileCheck::Check(file.string(), c.md5, c.length);
        EXPECT_EQ(result.state, c.state);
        EXPECT_EQ(result.why, c.why);
    }
    EXPECT_EQ(InstalledFileCheck::Check((folder.Path() / "missing.txt").string(), lower, size).state,
              State::Missing);
}

} // namespace
