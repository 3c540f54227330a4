// The update orchestrator: one end call per pass, the script reloading at its end, the progress shown
// in the update window, and the resources left for on-demand fetching with their file and record.

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/kernel/AppServices.h"
#include "framework/resource/UpdateResourceQueries.h"
#include "framework/serialization/BinaryWriter.h"
#include "framework/utility/GZipUtility.h"
#include "game/world/scene/SceneData.h"
#include "tables/members/OEMServerList.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "update/UpdateServices.h"
#include "update/flow/UpdateHost.h"
#include "update/flow/UpdateManager.h"
#include "update/pools/UpdateListCipher.h"
#include "update/pools/VerFileListDataPool.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
namespace fs = std::filesystem;
using Journal = std::vector<std::string>;

// Records what a pass asks of the scripts and the GUI, in order.
class RecordingHost final : public IUpdateHost
{
public:
    // The host keeps a reference to the fixture's journal, so the journal must outlive the last
    // call made through the installed host.
    explicit RecordingHost(Journal& journal) : m_Journal(journal) {}

    bool CallFunction(const std::string& name, const Args& args) override
    {
        // An entry is the function name followed by a blank and the text of each argument. An
        // empty argument therefore leaves a trailing blank, as in the expected
        // "UpdateUI.OnTaskNameChange ".
        std::string line = name;
        for (const auto& arg : args)
        {
            line += " " + arg.ToString();
        }
        m_Journal.push_back(line);
        return true;
    }
    void ReRequireScript(const std::string& path, std::function<void()> done, bool needRequire) override
    {
        // The entry is written before done runs, because done may lead straight to the next
        // request. The other way round, the journal would show nested requests in reverse.
        m_Journal.push_back(std::string("require ") + path + (needRequire ? " again" : " forget"));
        done();
    }
    void CloseWnd(const std::string& name) override { m_Journal.push_back("close " + name); }
    void ClearResInMemory() override { m_Journal.push_back("clear resources"); }
    void ReLoadGUIDataPool() override { m_Journal.push_back("reload GUI tables"); }

private:
    Journal& m_Journal;
};

// A client update that ends only when the test says so, and answers the on-demand check as told.
class HeldClient final : public IClientUpdateDownloader
{
public:
    void Start(std::function<void()> endCall) override
    {
        ++starts;
        // The end call is kept, not run, which holds the pass open until the test calls end
        // itself.
        end = std::move(endCall);
    }
    void StartClientDownloadFiles() override {}
    bool ConfirmNeedSame(const VerFile& row, bool deleteOutside) override
    {
        // The question is recorded together with the permission to delete, so a test can check
        // both what was asked and on what terms.
        asked.push_back(row.Name + (deleteOutside ? " may delete" : ""));
        return same;
    }

    std::function<void()> end;
    int starts = 0;
    bool same = true;
    std::vector<std::string> asked;
};

class UpdateManagerTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        IUpdateHost::Install(std::make_shared<RecordingHost>(journal));
        // With this list empty, a Start ends at once. Tests that need a real pass call CompleteOem
        // first.
        OEMServerListDataPool::Instance().Clear();
        // The orchestrator alone: downloaders that have nothing to fetch.
        manager.SetDownloaders(std::make_unique<NoClientUpdateDownloader>(), std::make_unique<NoOemUpdateDownloader>());
    }
    void TearDown() override
    {
        OEMServerListDataPool::Instance().Clear();
        CorvaTest::EngineTest::TearDown();
    }
    // Puts one entry into each part of the server list: a log level, a group, an address and a
    // server. A pass started after this goes on to the downloaders and the script reload instead
    // of ending at once.
    static void CompleteOem()
    {
        auto row = std::make_shared<OEMServerList>();
        row->NormalValues[OEMServerList::BaseKey::config_loglevel] = "0";
        row->GroupsData.emplace_back();
        row->IPData.emplace_back();
        row->ServerListData["1"].emplace_back();
        OEMServerListDataPool::Instance().Add(row);
    }
    // The values stand in the order in which a record is written to the binary file, as the test
    // with the short file spells out by hand. The digest is the same for each name, so rows differ
    // by name and path.
    static VerFile Row(const std::string& name)
    {
        return {name, "0123456789abcdef0123456789abcdef", 10, "0", 0, "Android/" + name, 17, false};
    }
    fs::path UnUpdateFile() const { return harness.PersistentDataPath() / "archives" / "747416400.png"; }

    UpdateManager& manager = UpdateManager::Instance();
    Journal journal;
    CorvaTest::CDebugCapture logs;
};

TEST_F(UpdateManagerTest, WithoutAServerListThePassEndsAtOnceAndTouchesNothing)
{
    int ends = 0;
    // The end call comes inside Start, before any frame has run. The three frames afterwards show
    // that it is not repeated, and the empty journal that neither a script was reloaded nor the
    // window closed.
    manager.Start([&] { ++ends; });
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(manager.IsRunning());
    Step(3);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(journal.empty()) << journal.front();
    EXPECT_TRUE(logs.Contains("无法获得OEM, 无法执行更新流程..."));
}

TEST_F(UpdateManagerTest, AnEmptyPassReloadsTheScriptsInOrderAndEndsOnce)
{
    CompleteOem();
    int ends = 0;
    // The end call writes into the same journal as the host, so its place is checked too: after
    // HotFix.Main and before the window is closed.
    manager.Start(
        [&]
        {
            ++ends;
            journal.push_back("end call");
        });
    ASSERT_TRUE(RunUntil([&] { return ends > 0; }, 10));
    Step(5);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(manager.IsRunning());

    Journal expected;
    // The expected order is taken from LuaList itself, and Const.lua is the one entry there that
    // is forgotten without being required again. The count of 15 below pins the list's length: 11
    // scripts plus the four entries added after the loop.
    for (const std::string& path : UpdateManager::LuaList())
    {
        expected.push_back("require " + path +
                           (path == "Script/GUIScript/Extend/Const.lua" ? " forget" : " again"));
    }
    expected.push_back("require Script/AdditionScript/GuideSystem.lua forget");
    expected.push_back("HotFix.Main");
    expected.push_back("end call");
    expected.push_back("close UpdateUI");
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(expected.size(), 15u);
    EXPECT_TRUE(logs.Contains("Update end"));
}

TEST_F(UpdateManagerTest, ASecondStartDuringAPassIsIgnored)
{
    CompleteOem();
    auto client = std::make_unique<HeldClient>();
    // The reference is taken before the pointer is moved. The orchestrator owns the downloader
    // from then on, so the reference is good only while that downloader stays installed.
    HeldClient& held = *client;
    manager.SetDownloaders(std::move(client), nullptr);
    int first = 0;
    int second = 0;
    manager.UnUpdateResource().Set("kept.pkg", Row("kept.pkg"));
    manager.Start([&] { ++first; });
    // The row is added while the pass is open. An ignored start must return before it does any
    // work: the client update is not started again and this row is still listed afterwards.
    manager.AddUnUpdateResource("during.pkg", Row("during.pkg"));
    manager.Start([&] { ++second; });
    EXPECT_EQ(held.starts, 1);
    EXPECT_TRUE(manager.IsUnupdateResourceHas("during.pkg"));
    EXPECT_TRUE(logs.Contains("this start is ignored"));

    // Calling an empty std::function throws, so the test stops here if Start never handed over its
    // end call.
    ASSERT_TRUE(held.end);
    held.end();
    ASSERT_TRUE(RunUntil([&] { return first > 0; }, 10));
    Step(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);

    // Once ended, a new pass starts again.
    manager.Start([&] { ++second; });
    // The count goes from 1 to 2, so the end of the first pass has released the running state.
    EXPECT_EQ(held.starts, 2);
}

// Each report shows the file, its progress (at most 99) and the part's progress (1..99, or the part's half
// mark for a negative value); a report at the last shown value shows nothing, whichever file or part it
// comes from; nothing reaches the window's script before the window opens or after it closed, and what
// went nowhere is not the last shown value.
TEST_F(UpdateManagerTest, TheWindowShowsEachNewProgressValueWithItsPartOnlyWhileItIsOpen)
{
    // The count of 50 is reported before the window is open and again by a.pkg right after. The
    // second report is shown, so the first was not remembered.
    manager.SetProcessUI("early.pkg", 50, 100, 1, 10);
    manager.ShowInWindow("UpdateUI.OnStateTipChange", Platform::Runtime::Boxed(std::string("early")));
    EXPECT_TRUE(journal.empty()) << journal.front();

    manager.OpenUpdateWindow();
    manager.SetProcessUI("a.pkg", 50, 100, 1, 20);
    // The calls that show nothing are this one, the first for d.pkg and the last one. Each repeats
    // the second argument of the last report shown, while the shown ones differ from it: 50, 100,
    // 1, 3, 100, 7, 5, 100.
    manager.SetProcessUI("a.pkg", 50, 100, 1, 20);
    manager.SetProcessUI("a.pkg", 100, 100, 1, 60);
    // A total of zero must not be divided by; the window gets 99.
    manager.SetProcessUI("b.pkg", 1, 0, 1, 40);
    // 3 of 10 gives 30, and a part progress of 150 is cut to 99. The next call goes to the other
    // end, where 0 is raised to 1.
    manager.SetProcessUI("c.pkg", 3, 10, 1, 150);
    manager.SetProcessUI("", 100, 100, 1, 0); // the client's files have ended
    manager.SetProcessUI("d.pkg", 100, 100, 2, 70);
    // 7 of 7 is as complete as the skipped 100 of 100, yet it is shown. The negative part progress
    // gives 100 for part 2 and, in the next call, 50 for part 1; these marks are not held to the
    // limit of 99.
    manager.SetProcessUI("d.pkg", 7, 7, 2, -1);
    manager.SetProcessUI("e.pkg", 5, 10, 1, -3);
    manager.SetProcessUI("", 100, 100, 2, 100); // the area's files have ended
    manager.SetProcessUI("", 100, 100, 2, 100);
    const Journal expected{
        "UpdateUI.OnTaskNameChange a.pkg",
        "UpdateUI.OnTaskValueChange 50",
        "UpdateUI.OnStateValueChange 20",
        "UpdateUI.OnTaskValueChange 99",
        "UpdateUI.OnStateValueChange 60",
        // A new file shows its value even when it equals the last file's.
        "UpdateUI.OnTaskNameChange b.pkg",
        "UpdateUI.OnTaskValueChange 99",
        "UpdateUI.OnStateValueChange 40",
        "UpdateUI.OnTaskNameChange c.pkg",
        "UpdateUI.OnTaskValueChange 30",
        "UpdateUI.OnStateValueChange 99",
        "UpdateUI.OnTaskNameChange ",
        "UpdateUI.OnTaskValueChange 99",
        "UpdateUI.OnStateValueChange 1",
        // 100 again, now for d.pkg, shows nothing.
        "UpdateUI.OnTaskNameChange d.pkg",
        "UpdateUI.OnTaskValueChange 99",
        "UpdateUI.OnStateValueChange 100",
        "UpdateUI.OnTaskNameChange e.pkg",
        "UpdateUI.OnTaskValueChange 50",
        "UpdateUI.OnStateValueChange 50",
        "UpdateUI.OnTaskNameChange ",
        "UpdateUI.OnTaskValueChange 99",
        "UpdateUI.OnStateValueChange 99",
    };
    EXPECT_EQ(journal, expected);

    // A pass ends by closing the window: later reports go nowhere.
    CompleteOem();
    int ends = 0;
    manager.Start([&] { ++ends; });
    ASSERT_TRUE(RunUntil([&] { return ends > 0; }, 10));
    // The pass has filled the journal with its script entries, which are dropped so that the late
    // report is judged alone.
    journal.clear();
    manager.SetProcessUI("late.pkg", 50, 100, 2, 10);
    EXPECT_TRUE(journal.empty()) << journal.front();

    // A window opened anew has shown nothing: the last pass's 100 is a new value in it.
    manager.OpenUpdateWindow();
    journal.clear();
    manager.SetProcessUI("next.pkg", 100, 100, 1, 30);
    EXPECT_EQ(journal, (Journal{"UpdateUI.OnTaskNameChange next.pkg", "UpdateUI.OnTaskValueChange 99",
                                "UpdateUI.OnStateValueChange 30"}));
}

TEST_F(UpdateManagerTest, DisplayNamesFollowTheFirstKeyTheNameHolds)
{
    // The order of the keys matters: "SoVersion.xml" gets the library label although it also ends
    // in ".xml". "a/B.PKG" shows that case is ignored, and a name that holds no key, the empty one
    // included, comes back unchanged.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"a/B.PKG", "资源文件：a/B.PKG"},  {"SoVersion.xml", "库信息文件"},    {"config.zip", "数据文件"},
        {"script_config.zip", "数据文件"}, {"Item.mce", "数据对象：Item.mce"}, {"Item.mcs", "数据对象"},
        {"table.xml", "数据属性文件"},     {"readme.txt", "readme.txt"},       {"", ""},
    };
    for (const auto& [name, label] : cases)
    {
        EXPECT_EQ(UpdateManager::GetDisplayName(name), label) << name;
    }
}

TEST_F(UpdateManagerTest, TheCountedLabelIsPaddedByDisplayWidthAndKeptPerFile)
{
    // "数据文件" is 8 wide, "3" and "10" make 11: 2 × 21 blanks.
    const std::string label = "数据文件" + std::string(42, ' ');
    // The last argument is the number still left, so 10 in all with 7 left shows 3/10. With 10
    // left the result would be 0 and is raised to 1.
    EXPECT_EQ(manager.GetDisPlayNameAppendNumber("config.zip", 10, 7), label + "3/10");
    // The label was kept: only the numbers change, clamped to 1..total.
    EXPECT_EQ(manager.GetDisPlayNameAppendNumber("config.zip", 10, 10), label + "1/10");
    const std::string longName(40, 'x');
    // A name of 40 columns has no room for padding, but two blanks still separate it from the
    // numbers.
    EXPECT_EQ(manager.GetDisPlayNameAppendNumber(longName, 2, 0), longName + "  2/2");
}

TEST_F(UpdateManagerTest, TheUnUpdatedFileReadsBackInOrderAndAnEmptyListDeletesIt)
{
    // "b.pkg" goes in before "a.pkg" so that a sorted result would be noticed. The third row has a
    // name outside ASCII, another type and the force flag, to show that these fields survive the
    // file as well.
    manager.AddUnUpdateResource("b.pkg", Row("b.pkg"));
    manager.AddUnUpdateResource("a.pkg", Row("a.pkg"));
    VerFile terrain = Row("地图.png");
    terrain.Type = 30;
    terrain.ForceUpdate = true;
    manager.AddUnUpdateResource(terrain.Name, terrain);
    manager.SaveUnUpdateListToBinaryFile();
    ASSERT_TRUE(fs::exists(UnUpdateFile()));

    // The list in memory is emptied first, so whatever is found afterwards came from the file.
    manager.UnUpdateResource().Clear();
    manager.GenUnUpdateListFromBinaryFile();
    std::vector<std::string> keys = manager.UnUpdateResource().KeysSnapshot();
    EXPECT_EQ(keys, (std::vector<std::string>{"b.pkg", "a.pkg", "地图.png"}));
    VerFile read;
    ASSERT_TRUE(manager.GetUnUpdateResource("地图.png", read));
    EXPECT_EQ(read, terrain);

    manager.UnUpdateResource().Clear();
    manager.SaveUnUpdateListToBinaryFile();
    EXPECT_FALSE(fs::exists(UnUpdateFile()));
    // With the file gone, loading still empties the list. It replaces what is in memory and does
    // not merge with it.
    manager.AddUnUpdateResource("left.pkg", Row("left.pkg"));
    manager.GenUnUpdateListFromBinaryFile();
    EXPECT_EQ(manager.UnUpdateResource().Count(), 0);
}

TEST_F(UpdateManagerTest, AShortOrDamagedUnUpdatedFileKeepsWhatWasReadAndLogsOnce)
{
    // Three entries announced, one present.
    CorvaFramework::BinaryWriter writer;
    // The count promises three records, but the data ends after the first. That complete record is
    // kept, and the missing ones produce one error, not one each.
    writer.WriteInt32(3);
    for (const char* field : {"only.pkg", "md5"})
    {
        writer.WriteString(field);
    }
    writer.WriteInt64(1);
    writer.WriteString("0");
    writer.WriteInt64(0);
    writer.WriteString("Android/only.pkg");
    writer.WriteByte(17);
    writer.WriteByte(0);
    // The bytes are enciphered first and compressed second, so reading has to decompress before it
    // deciphers.
    const auto packed = CorvaFramework::GZipUtility::ZipBytes(UpdateListCipher::Encipher(writer.Bytes()));
    fs::create_directories(UnUpdateFile().parent_path());
    std::ofstream(UnUpdateFile(), std::ios::binary)
        .write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
    manager.GenUnUpdateListFromBinaryFile();
    EXPECT_EQ(manager.UnUpdateResource().KeysSnapshot(), std::vector<std::string>{"only.pkg"});
    EXPECT_EQ(logs.Errors().size(), 1u);

    std::ofstream(UnUpdateFile(), std::ios::binary | std::ios::trunc) << "\x10\0\0\0\x40\0\0\0garbage";
    // "only.pkg" from the previous load is gone as well: a file that fails to load leaves an empty
    // list, not the old one, and adds one more error.
    manager.GenUnUpdateListFromBinaryFile();
    EXPECT_EQ(manager.UnUpdateResource().Count(), 0);
    EXPECT_EQ(logs.Errors().size(), 2u);
}

TEST_F(UpdateManagerTest, TheOnDemandCheckAsksTheClientUpdateAndMovesACurrentFile)
{
    auto client = std::make_unique<HeldClient>();
    HeldClient& held = *client;
    manager.SetDownloaders(std::move(client), nullptr);
    // A name that is not in the on-demand list needs no fetch, and the client update is not asked
    // about it.
    EXPECT_FALSE(manager.ConfirmUnupdateResource("unknown.pkg"));
    EXPECT_TRUE(held.asked.empty());

    manager.AddUnUpdateResource("old.pkg", Row("old.pkg"));
    // The return value means that the file must still be fetched. When the copy differs, the
    // answer is true and the row stays; when it is the same, the answer is false and the row moves
    // to the fetched record.
    held.same = false;
    EXPECT_TRUE(manager.ConfirmUnupdateResource("old.pkg"));
    EXPECT_TRUE(manager.IsUnupdateResourceHas("old.pkg"));
    held.same = true;
    EXPECT_FALSE(manager.ConfirmUnupdateResource("old.pkg"));
    EXPECT_FALSE(manager.IsUnupdateResourceHas("old.pkg"));
    EXPECT_TRUE(manager.HasDownloadResource().ContainsKey("old.pkg"));
    EXPECT_EQ(held.asked, (std::vector<std::string>{"old.pkg may delete", "old.pkg may delete"}));
}

TEST_F(UpdateManagerTest, TheFetchedRecordMergesIntoThePersistentListWithoutDuplicates)
{
    // Without a persistent list the record waits for the next save.
    manager.AddUnUpdateResource("a.pkg", Row("a.pkg"));
    manager.AddUnUpdateResource("b.pkg", Row("b.pkg"));
    // Removing a row from the on-demand list enters it in the fetched record, which is how both
    // rows get there.
    manager.RemoveUnupdateResource("a.pkg");
    manager.RemoveUnupdateResource("b.pkg");
    manager.SaveHasDownloadResourceInfo(true);
    EXPECT_EQ(manager.HasDownloadResource().Count(), 2);

    VerFileListDataPool& list = VerFileListDataPool::Instance();
    list.Data = std::make_shared<VerFileList>();
    list.Data->Version = "1";
    // The persistent list already holds "a.pkg", so merging the two fetched rows has to add just
    // "b.pkg". After a successful merge the fetched record is emptied.
    list.Data->Files->push_back(Row("a.pkg"));
    list.SavePersistentBinaryFile();
    manager.SaveHasDownloadResourceInfo(true);
    EXPECT_EQ(manager.HasDownloadResource().Count(), 0);

    // A fresh object takes the place of the one in memory, so the comparison sees what was written
    // to disk.
    list.Data = std::make_shared<VerFileList>();
    ASSERT_EQ(list.ReadPersistentBinaryFile(), "");
    EXPECT_EQ(*list.Data->Files, (std::vector<VerFile>{Row("a.pkg"), Row("b.pkg")}));
}

TEST_F(UpdateManagerTest, TheStagingFolderMovesIntoThePersistentFolder)
{
    // "1.png" exists on both sides and the staged copy wins, while "2.png" exists only in the
    // target and stays. The folders are merged file by file; replacing the whole folder would lose
    // "2.png".
    const fs::path persistent = harness.PersistentDataPath();
    fs::create_directories(persistent / "TempForder" / "Config" / "DB");
    std::ofstream(persistent / "TempForder" / "Config" / "DB" / "1.png") << "new";
    fs::create_directories(persistent / "Config" / "DB");
    std::ofstream(persistent / "Config" / "DB" / "1.png") << "old";
    std::ofstream(persistent / "Config" / "DB" / "2.png") << "other";

    manager.MoveTempFolderFile();
    EXPECT_FALSE(fs::exists(persistent / "TempForder"));
    std::ifstream moved(persistent / "Config" / "DB" / "1.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(moved), {}), "new");
    EXPECT_TRUE(fs::exists(persistent / "Config" / "DB" / "2.png"));
    // Nothing staged: nothing happens.
    manager.MoveTempFolderFile();
    EXPECT_FALSE(logs.Contains("failed"));
}

TEST_F(UpdateManagerTest, TheRegisteredServiceReachesTheOrchestrator)
{
    RegisterUpdateServices();
    auto& service = CorvaFramework::AppServices::UpdateManager();
    manager.AddUnUpdateResource("x.pkg", Row("x.pkg"));
    EXPECT_TRUE(service.IsUnupdateResourceHas("x.pkg"));
    service.RemoveUnupdateResource("x.pkg");
    EXPECT_FALSE(manager.IsUnupdateResourceHas("x.pkg"));
    manager.SetHasDBUpdate(true);
    EXPECT_TRUE(service.HasDBUpdate());
    int ends = 0;
    // There is no server list in this test, so the end call arrives within Start and no frame is
    // needed before the check.
    service.Start([&] { ++ends; });
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(CorvaFramework::AppServices::UpdateCalls().empty());
}

TEST_F(UpdateManagerTest, OnDemandPicturesTakeTheDigestOfTheirRowInTheOnDemandListOnly)
{
    RegisterUpdateServices();
    manager.AddUnUpdateResource("w_0.jpg", Row("w_0.jpg"));
    VerFile noDigest = Row("w_1.jpg");
    // A digest of "0" stands for no digest, so the query returns nothing although the row is
    // listed.
    noDigest.AndroidMd5 = "0";
    manager.AddUnUpdateResource("w_1.jpg", noDigest);
    auto& queries = CorvaFramework::IUpdateResourceQueries::Current();
    EXPECT_EQ(queries.UnupdateResourceDigest("w_0.jpg"),
              std::optional<std::string>("0123456789abcdef0123456789abcdef"));
    EXPECT_EQ(queries.UnupdateResourceDigest("w_1.jpg"), std::nullopt);
    EXPECT_EQ(queries.UnupdateResourceDigest("w_2.jpg"), std::nullopt) << "not left for on-demand fetching";
    EXPECT_TRUE(queries.IsUnupdateResourceHas("w_0.jpg"));
    // The removed row moves to the fetched record, and its digest can no longer be found: the
    // query does not look there.
    queries.RemoveUnupdateResource("w_0.jpg");
    EXPECT_EQ(queries.UnupdateResourceDigest("w_0.jpg"), std::nullopt);
}

TEST_F(UpdateManagerTest, SceneFilesTakeTheirDigestFromTheOnDemandListThenTheClientFileList)
{
    RegisterUpdateServices();
    // "1.map" is in both lists with different digests, and the on-demand one wins. "1.logic" is
    // just in the client list, and its digest comes back with its capitals unchanged.
    manager.AddUnUpdateResource("1.map", Row("1.map"));
    auto files = std::make_shared<VerFileList>();
    files->Files->push_back({"1.map", "ffffffffffffffffffffffffffffffff", 10, "0", 0, "Scene/1.map", 23, false});
    files->Files->push_back({"1.logic", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", 10, "0", 0, "Scene/1.logic", 23, false});
    files->Files->push_back({"2.logic", "0", 0, "0", 0, "Scene/2.logic", 23, false});
    // The list belongs to a pool shared with other tests, so it is put back at the end. The checks
    // in between use EXPECT, which does not leave the test on failure, so the last line is still
    // reached.
    const auto kept = VerFileListDataPool::Instance().Data;
    VerFileListDataPool::Instance().Data = files;
    EXPECT_EQ(CorvaGame::SceneData::ListedDigest("1.map"), std::optional<std::string>("0123456789abcdef0123456789abcdef"));
    EXPECT_EQ(CorvaGame::SceneData::ListedDigest("1.logic"), std::optional<std::string>("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"));
    // "0": the platform has no such file; an unlisted file has no digest.
    EXPECT_EQ(CorvaGame::SceneData::ListedDigest("2.logic"), std::nullopt);
    EXPECT_EQ(CorvaGame::SceneData::ListedDigest("3.map"), std::nullopt);
    VerFileListDataPool::Instance().Data = kept;
}

} // namespace
