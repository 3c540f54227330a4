// The client file lists: the text form as the servers publish it, the enciphered persistent copy and
// the reference list.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/native/NativeRuntime.h"
#include "framework/settings/DeploymentSettings.h"
#include "platform/runtime/FormatException.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "update/pools/UpdateListCipher.h"
#include "update/pools/VerFileListDataPool.h"
#include "update/pools/VerFileRefrenceDataPool.h"

#include <gtest/gtest.h>

namespace
{

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> Lines(std::initializer_list<const char*> lines)
{
    return {lines.begin(), lines.end()};
}

class VerFileListTest : public CorvaTest::EngineTest
{
protected:
    void TearDown() override
    {
        CorvaFramework::DeploymentSettings::Load("", "");
        CorvaTest::EngineTest::TearDown();
    }

    static std::shared_ptr<VerFileList> SampleList()
    {
        auto list = std::make_shared<VerFileList>();
        list->Version = "2024.1.2.3";
        list->CheckTime = "20240101";
        list->MD5 = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"1", "", "abc"});
        list->Files->push_back(
            {"ui.pkg", "0123456789ABCDEF0123456789abcdef", 1234, "0", 0, "Android/ui/ui.pkg", 17, false});
        list->Files->push_back({"地图.png", "ffffffffffffffffffffffffffffffff", 5000000000, "eeee", 7,
                                "terrain/地图.png", 30, true});
        return list;
    }

    VerFileListDataPool& pool = VerFileListDataPool::Instance();
    CorvaTest::CDebugCapture logs;
};

TEST_F(VerFileListTest, ThePersistentCopyReadsBackTheSameRowsAndIsNotPlainText)
{
    pool.Data = SampleList();
    pool.SavePersistentBinaryFile();
    const fs::path saved = harness.PersistentDataPath() / "1206864263.png";
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_EQ(ReadFile(saved).find("ui.pkg"), std::string::npos);

    pool.Data = std::make_shared<VerFileList>();
    EXPECT_EQ(pool.ReadPersistentBinaryFile(), "");
    ASSERT_TRUE(pool.Data);
    EXPECT_EQ(pool.Data->Version, "2024.1.2.3");
    EXPECT_EQ(pool.Data->CheckTime, "20240101");
    ASSERT_TRUE(pool.Data->MD5);
    // The header's closing "#" reads back as one more, empty, entry; the ignore type stays first.
    EXPECT_EQ(*pool.Data->MD5, (std::vector<std::string>{"1", "", "abc", ""}));
    EXPECT_EQ(*pool.Data->Files, *SampleList()->Files);
}

TEST_F(VerFileListTest, TheCipherTextsAreDeploymentSettings)
{
    pool.Data = SampleList();
    pool.SavePersistentBinaryFile();
    const CorvaTest::TempFolder settings;
    WriteFile(settings.Path() / "deployment.settings", "update.list.key = another key text\n");
    CorvaFramework::DeploymentSettings::Load(settings.Path().string(), "");

    // Written under the shipped key, the copy does not read under another one, and says so once.
    pool.Data = SampleList();
    EXPECT_EQ(pool.ReadPersistentBinaryFile(), VerFileListDataPool::ERR);
    EXPECT_EQ(*pool.Data->Files, *SampleList()->Files);
    EXPECT_EQ(logs.Errors().size(), 1u);
    EXPECT_TRUE(logs.Contains("the persistent file list"));
    EXPECT_EQ(CorvaFramework::DeploymentSettings::Dump().find("another key text"), std::string::npos);
}

TEST_F(VerFileListTest, AMissingOrDamagedCopyIsTheErrorTextAndKeepsTheRows)
{
    pool.Data = SampleList();
    EXPECT_EQ(pool.ReadPersistentBinaryFile(), "read ver filelist error");
    EXPECT_EQ(*pool.Data->Files, *SampleList()->Files);

    for (const std::string& damaged : {std::string("not a cipher text"), std::string(32, 'x')})
    {
        WriteFile(harness.PersistentDataPath() / "1206864263.png", damaged);
        EXPECT_EQ(pool.ReadPersistentBinaryFile(), VerFileListDataPool::ERR);
        EXPECT_EQ(*pool.Data->Files, *SampleList()->Files);
    }
    // A well-enciphered text whose row does not read is damaged too.
    const std::string bad = "v#t#0#\nname,md5,NaN,0,0,p,17,False\n";
    const auto cipher = CorvaGame::UpdateListCipher::Encipher(
        std::span(reinterpret_cast<const uint8_t*>(bad.data()), bad.size()));
    WriteFile(harness.PersistentDataPath() / "1206864263.png", std::string(cipher.begin(), cipher.end()));
    EXPECT_EQ(pool.ReadPersistentBinaryFile(), VerFileListDataPool::ERR);
    EXPECT_EQ(pool.Count(), 2);
}

TEST_F(VerFileListTest, ACopyWithoutAListGivesWayToThePackagedCopyWhichIsSavedInItsPlace)
{
    // The native runtime as the client's start-up binds it: the packaged copy is read through it.
    CorvaFramework::NativeRuntime::SetFolders(harness.StreamingAssetsPath().string(),
                                              harness.PersistentDataPath().string());
    CorvaFramework::NativeRuntime::Init(false);
    const std::string empty = "\n";
    const auto cipher = CorvaGame::UpdateListCipher::Encipher(
        std::span(reinterpret_cast<const uint8_t*>(empty.data()), empty.size()));
    const fs::path saved = harness.PersistentDataPath() / "1206864263.png";
    WriteFile(saved, std::string(cipher.begin(), cipher.end()));
    const fs::path packaged = harness.StreamingAssetsPath() / "Config" / "GameSetting" / "1206864263.png";
    WriteFile(packaged, "p#t#0#\npack.pkg,AB,3,0,0,Android/pack.pkg,17,False\n");

    pool.Data = SampleList();
    EXPECT_EQ(pool.ReadPersistentBinaryFile(), "");
    ASSERT_EQ(pool.Count(), 1);
    EXPECT_EQ(pool.Data->Version, "p");
    EXPECT_EQ(pool.Data->Files->front().Name, "pack.pkg");

    // The persistent copy now holds the packaged rows, enciphered.
    fs::remove(packaged);
    EXPECT_EQ(ReadFile(saved).find("pack.pkg"), std::string::npos);
    pool.Data = SampleList();
    EXPECT_EQ(pool.ReadPersistentBinaryFile(), "");
    ASSERT_EQ(pool.Count(), 1);
    EXPECT_EQ(pool.Data->Files->front().Path, "Android/pack.pkg");

    // With neither copy holding a list there is nothing to read.
    WriteFile(saved, std::string(cipher.begin(), cipher.end()));
    EXPECT_EQ(pool.ReadPersistentBinaryFile(), VerFileListDataPool::ERR);
    EXPECT_FALSE(pool.Data);
    pool.Data = std::make_shared<VerFileList>();
}

TEST_F(VerFileListTest, RowsNeedEightPiecesAndReadTheFlagInAnyCase)
{
    const auto list = pool.Read(Lines({
        "1.0#time#2#",
        "a.pkg,AA,10,0,0,Android/a.pkg,17,true",
        "b.pkg,BB,20,0,0,Android/b.pkg,17", // seven pieces: skipped
        "",                                 // no pieces: skipped
        "c.png,CC,30,DD,40,terrain/c.png,30,FALSE,extra",
    }));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Version, "1.0");
    EXPECT_EQ(list->CheckTime, "time");
    EXPECT_EQ(*list->MD5, (std::vector<std::string>{"2", ""}));
    ASSERT_EQ(list->Files->size(), 2u);
    EXPECT_TRUE((*list->Files)[0].ForceUpdate);
    EXPECT_EQ((*list->Files)[1], (VerFile{"c.png", "CC", 30, "DD", 40, "terrain/c.png", 30, false}));
    EXPECT_TRUE(logs.Contains("VerFileList 条目总数为： 2"));

    // A short header is logged and the rows are still read.
    const auto shortHead = pool.Read(Lines({"1.0#only", "a,b,1,c,2,p,17,False"}));
    ASSERT_TRUE(shortHead);
    EXPECT_EQ(shortHead->Version, "");
    EXPECT_EQ(shortHead->Files->size(), 1u);
    EXPECT_TRUE(logs.Contains("Read head error : 1.0#only"));

    EXPECT_FALSE(pool.Read(std::nullopt));
    EXPECT_FALSE(pool.Read(std::vector<std::string>{}));
}

TEST_F(VerFileListTest, APieceThatDoesNotReadFailsTheWholeList)
{
    for (const char* row : {"a,b,ten,c,2,p,17,False", "a,b,1,c,2,p,300,False", "a,b,1,c,2,p,17,yes"})
    {
        EXPECT_ANY_THROW(pool.Read(Lines({"v#t#0#", row}))) << row;
    }
}

TEST_F(VerFileListTest, TheTextFormEndsTheHeaderAndEveryRowWithItsMark)
{
    pool.Data = std::make_shared<VerFileList>();
    pool.Data->Version = "v";
    pool.Data->CheckTime = "t";
    pool.Data->Files->push_back({"a", "m", 1, "n", 2, "p/a", 19, true});
    EXPECT_EQ(pool.Save(), "v#t#\na,m,1,n,2,p/a,19,True\n");
    pool.Clear();
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_EQ(pool.Save(), "##\n");
    pool.Data = nullptr;
    EXPECT_FALSE(pool.Save());
    pool.Clear();
}

TEST_F(VerFileListTest, ReferenceRowsNeedSevenPieces)
{
    VerFileRefrenceDataPool& refs = VerFileRefrenceDataPool::Instance();
    const auto rows = refs.Read(Lines({"a.pkg,pack.zip,ZZ,100,0,0,0", "b.pkg,pack.zip,ZZ,100,0,0"}));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ((*rows)[0]->AndroidZipName, "pack.zip");
    EXPECT_EQ((*rows)[0]->AndroidZipLength, 100);
    EXPECT_ANY_THROW(refs.Read(Lines({"a.pkg,pack.zip,ZZ,many,0,0,0"})));

    refs.Add(nullptr);
    EXPECT_EQ(refs.Count(), 0);
    refs.Data = rows;
    const std::string path = (harness.PersistentDataPath() / "refs" / "r.png").string();
    refs.SavePersistentBinaryFile(path);
    refs.Clear();
    EXPECT_EQ(refs.ReadPersistentBinaryFile(path), "");
    ASSERT_EQ(refs.Count(), 1);
    EXPECT_EQ(refs.Data->front()->FileName, "a.pkg");
    EXPECT_EQ(refs.ReadPersistentBinaryFile(path + ".missing"), "read ver FileRefrence error");
    ASSERT_EQ(refs.Count(), 1);

    // A file that holds no list is read as none: the rows go with it.
    refs.Data = std::make_shared<VerFileRefrenceDataPool::Rows>();
    refs.SavePersistentBinaryFile(path);
    EXPECT_EQ(refs.ReadPersistentBinaryFile(path), "read ver FileRefrence error");
    EXPECT_FALSE(refs.Data);
    EXPECT_EQ(refs.Count(), 0);
    refs.Add(std::make_shared<VerFileRefrence>());
    EXPECT_EQ(refs.Count(), 1);
    refs.Clear();
}

} // namespace
