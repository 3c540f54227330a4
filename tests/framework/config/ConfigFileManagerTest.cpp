/*
 * Exercises the manager that finds, deciphers and reads config tables, either at once through Load
 * or on a reader thread through LoadAsyn. Most tests write table files into the persistent or the
 * packaged folder, load them and compare the rows and the log. Requests given to the reader are
 * handled in order, and their end callbacks run on that thread, so the tests collect results
 * through waiting helpers. Exit stops the reader and must come before the tables and captured
 * locals that it uses go away. The last test runs the same loading through the framework's
 * start-up and its service hooks.
 */
#include "framework/config/ConfigFileManager.h"

#include "framework/base/CoroutineUtility.h"
#include "framework/config/ContentFileLookup.h"
#include "framework/config/FrameworkSettingDataPoolsInfo.h"
#include "framework/crypto/ConfigDefine.h"
#include "framework/fileio/FileIOUtility.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/Framework.h"
#include "framework/loading/LoadingServices.h"
#include "framework/utility/FileUtility.h"
#include "platform/engine/SceneObject.h"
#include "tests/framework/config/ConfigManagerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <pthread.h>
#include <stdexcept>
#include <thread>

namespace ConfigManagerTest
{
namespace
{
using namespace CorvaFramework;
namespace fs = std::filesystem;

using FileManagerTest = ConfigManagerTest;

TEST_F(FileManagerTest, TextFormAnywhereBeatsBinaryAnywhere)
{
    ConfigFileManager* manager = ConfigFileManager::Instance();
    ASSERT_NE(manager, nullptr);
    GearTable<1> table;
    // The binary form is named after the negated table id and the text form after the table, so
    // both can exist for one table.
    WriteForm<GearTable<1>>(Persistent("Config/DB/-1.png"), Rows({{1, "binary"}}));
    WriteForm<GearTable<1>>(Streaming("Config/DB/gear1.mcs"), Rows({{1, "text"}, {2, "form"}}), true);

    EXPECT_TRUE(manager->Load(table));
    // The packaged text form wins over a persistent binary: folder order matters only between
    // files of the same form.
    EXPECT_EQ(Names(table), (std::vector<std::string>{"text", "form"}));
    EXPECT_TRUE(m_log.Contains(table.ClassName() + " : 2"));

    // The package alone, and only its binary form.
    EXPECT_FALSE(manager->Load(table, true));
    // The text file is still in the package at this point, but this call passes over it and fails
    // for want of the binary one.
    EXPECT_TRUE(m_log.Contains("read error : "));
    WriteForm<GearTable<1>>(Streaming("Config/DB/-1.png"), Rows({{3, "packaged"}}));
    EXPECT_TRUE(manager->Load(table, true));
    // The persistent binary with its row "binary" also exists, so the flag really does keep the
    // search inside the package.
    EXPECT_EQ(Names(table), (std::vector<std::string>{"packaged"}));

    // Without the text form, the persistent binary wins over the packaged one.
    fs::remove(Streaming("Config/DB/gear1.mcs"));
    EXPECT_TRUE(manager->Load(table));
    EXPECT_EQ(Names(table), (std::vector<std::string>{"binary"}));
}

TEST_F(FileManagerTest, RefusedReadIsAFailureAndKeepsThePool)
{
    ConfigFileManager* manager = ConfigFileManager::Instance();
    GearTable<2> table;
    // A row already in the table shows whether a refused read touches it.
    Fill(table, Rows({{9, "old"}}));
    // A DB table's binary file without its version header.
    CorvaTest::WriteFile(Persistent("Config/DB/-2.png"), CorvaTest::AesEncrypt(CorvaTest::Bytes{0, 0, 0, 0}));

    EXPECT_FALSE(manager->Load(table));
    // The header is checked before any row is replaced, so the old row survives.
    EXPECT_EQ(Names(table), (std::vector<std::string>{"old"}));
    EXPECT_TRUE(m_log.Contains("read config error  : Data Version Error!"));

    // A download whose body is cut short: the error is logged and the table keeps its rows.
    const CorvaTest::Bytes cut = CorvaTest::ByteBuilder()
                                     .Raw(TableTestRows::VersionHeader())
                                     .I32(2)
                                     .Raw(TableTestRows::Record(TableTestRows::GearFrame(1, "new", 1), true))
                                     .bytes();
    // The count in the data says two records but only one follows, so the reader runs out of bytes
    // on the second.
    CorvaTest::WriteFile(Persistent("Config/DB/-2.png"), CorvaTest::AesEncrypt(cut));
    m_log.Clear();
    EXPECT_FALSE(manager->Load(table));
    EXPECT_EQ(Names(table), (std::vector<std::string>{"old"}));
    EXPECT_TRUE(m_log.Contains("read config error  : Load ../../Config/DB/gear2.xml error: "));
    // An empty table takes the rows read before the cut.
    table.Clear();
    EXPECT_FALSE(manager->Load(table));
    // The result is still a failure although one row went in, so a caller cannot take false to
    // mean that the table is unchanged.
    EXPECT_EQ(Names(table), (std::vector<std::string>{"new"}));

    // Bytes that do not decrypt: the read fails and the pool is left alone.
    Fill(table, Rows({{9, "old"}}));
    // Three bytes are less than one 16-byte AES block, so deciphering fails before any table data
    // is looked at.
    CorvaTest::WriteFile(Persistent("Config/DB/-2.png"), CorvaTest::Bytes{1, 2, 3});
    EXPECT_FALSE(manager->Load(table));
    EXPECT_EQ(Names(table), (std::vector<std::string>{"old"}));

    // No bytes at all leave the rows in place.
    const LoadResult none = manager->ReadConfig(table, std::nullopt, ConfigFileManager::FormBinary, true);
    EXPECT_EQ(none.Text(), std::nullopt);
    // Absent data has a kind of its own, which lets a caller tell it from data that was refused.
    EXPECT_EQ(none.Kind(), LoadKind::Missing);
    EXPECT_EQ(Names(table), (std::vector<std::string>{"old"}));
}

// A table's own code that throws while its rows go in: the line gives the failure's type and message.
TEST_F(FileManagerTest, AFailureOfTheTablesOwnCodeIsLoggedWithItsType)
{
    // Stands in for a table whose own hook fails. The exception must end inside ReadConfig as a
    // failed result, not reach the caller.
    class RefusingTable : public GearTable<4>
    {
    protected:
        void OnLoadDone() override { throw std::logic_error("no rows for this build"); }
    };
    ConfigFileManager* manager = ConfigFileManager::Instance();
    RefusingTable table;
    const CorvaTest::Bytes plain = CorvaTest::ByteBuilder()
                                       .Raw(TableTestRows::VersionHeader())
                                       .I32(1)
                                       .Raw(TableTestRows::Record(TableTestRows::GearFrame(1, "one", 1), true))
                                       .bytes();
    m_log.Clear();
    const LoadResult result = manager->ReadConfig(table, plain, ConfigFileManager::FormBinary, true);
    EXPECT_FALSE(result.Succeeded());
    // The whole error list is compared, so a second line about the same failure would break the
    // test.
    EXPECT_EQ(m_log.Errors(),
              (std::vector<std::string>{"read config error  : std.logic_error: no rows for this build"}));
}

// A table file cut in half or enciphered with another key: each read, on this thread or the reader's,
// fails with one line of the manager that names the table, the file and the key's setting, never its value.
TEST_F(FileManagerTest, TableThatDoesNotDecipherIsAFailureNamingTheTableAndTheFile)
{
    ConfigFileManager* manager = ConfigFileManager::Instance();
    // Without a pause between requests the reader cases finish quickly.
    manager->SetReadPause(std::chrono::milliseconds(0));
    const fs::path file = Persistent("Config/DB/-14.png");
    WriteForm<GearTable<14>>(file, Rows({{1, "new"}}));
    const CorvaTest::Bytes good = FileUtility::ReadAllBytes(file.string()).value();
    // The plain bytes are kept so that the third case can encipher the same content again, with
    // the key as the only difference.
    const CorvaTest::Bytes plain = CorvaTest::AesDecrypt(good);
    struct Case
    {
        const char* name;
        CorvaTest::Bytes bytes;
    };
    // The second cut rounds half the size down to a whole 16-byte block. For 48 bytes the first
    // case keeps 24, which is not a whole number of blocks, while 48 / 32 * 16 keeps 16, which is.
    // A cut inside a block and a cut between blocks are thus both covered when the size calls for
    // it.
    const std::vector<Case> cases = {
        {"cut in half", CorvaTest::Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"cut in half at a block",
         CorvaTest::Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 32 * 16))},
        {"another key", CorvaTest::AesEncrypt(plain, "a key of another deployment")},
    };
    for (const Case& c : cases)
    {
        for (const bool onReader : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (onReader ? " on the reader thread" : ""));
            // The file is written anew for both passes of a case, and the table is new as well, so
            // no rows carry over.
            CorvaTest::WriteFile(file, c.bytes);
            GearTable<14> table;
            m_log.Clear();
            if (onReader)
            {
                Reports ends;
                manager->LoadAsyn(table, [&] { ends.Add("end"); });
                // The end callback comes for a failed read too. Waiting for it ensures that the
                // reader has dealt with the file before the table and the log are examined.
                ends.WaitFor(1);
            }
            else
            {
                EXPECT_FALSE(manager->Load(table));
            }
            EXPECT_EQ(table.Count(), 0);
            const std::vector<std::string> errors = m_log.Errors();
            const std::string expected = ConfigDefine::DecipherFailure(table.ClassName(), file.string());
            // Other error lines may stand beside it, but the manager's own line must appear
            // exactly once.
            EXPECT_EQ(std::count(errors.begin(), errors.end(), expected), 1)
                << ::testing::PrintToString(errors);
            EXPECT_NE(expected.find(table.ClassName()), std::string::npos);
            EXPECT_NE(expected.find("table.cipher.key"), std::string::npos);
            // The search covers the whole log, not just the expected line, because another layer
            // could also print the key.
            for (const std::string& line : errors)
            {
                EXPECT_EQ(line.find(ConfigDefine::CFGFILE_KEY()), std::string::npos) << line;
            }
        }
    }
    manager->Exit();
}

TEST_F(FileManagerTest, ReaderThreadLoadsABatchAndCallsEachEndOnce)
{
    ConfigFileManager* manager = ConfigFileManager::Instance();
    // With no pause the three requests follow each other directly.
    manager->SetReadPause(std::chrono::milliseconds(0));
    GearTable<11> a;
    GearTable<12> b;
    GearTable<13> c;
    // The three tables come from different sources: a persistent binary, a packaged binary and a
    // persistent text form.
    WriteForm<GearTable<11>>(Persistent("Config/DB/-11.png"), Rows({{1, "a"}}));
    WriteForm<GearTable<12>>(Streaming("Config/DB/-12.png"), Rows({{2, "b"}}));
    WriteForm<GearTable<13>>(Persistent("Config/DB/gear13.mcs"), Rows({{3, "c"}}), true);

    const std::thread::id mainThread = std::this_thread::get_id();
    Reports onReader;
    Reports threadNames;
    // A plain vector is enough here because only the main thread touches it; the two Reports above
    // are filled from the reader.
    std::vector<std::string> ends;
    // Builds the end callback for one table. The name is captured by value, since the callback
    // runs after this function has returned; the references point to locals of the test, which
    // outlive the reader's work.
    auto end = [&](std::string name)
    {
        return [&, name]
        {
            // The reader's name, as far as the system holds one (15 characters).
            char threadName[16] = {};
            pthread_getname_np(pthread_self(), threadName, sizeof threadName);
            threadNames.Add(threadName);
            // As the loading task does: the rest of the work crosses to the main thread.
            LoomUtility::QueueOnMainThread(
                [&, name]
                {
                    EXPECT_EQ(std::this_thread::get_id(), mainThread);
                    ends.push_back(name);
                });
            // Added last, so once three names are in, the three thread names and the three queued
            // main-thread actions are in place as well.
            onReader.Add(std::this_thread::get_id() != mainThread ? name : "main thread");
        };
    };
    manager->LoadAsyn(a, end("a"));
    manager->LoadAsyn(b, end("b"));
    manager->LoadAsyn(c, end("c"));
    EXPECT_EQ(onReader.WaitFor(3), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(threadNames.WaitFor(3), (std::vector<std::string>(3, "ConfigFileManag")));
    // The queued actions need frames to run, so the test steps the engine until the three have
    // arrived.
    ASSERT_TRUE(m_harness.RunUntil([&] { return ends.size() == 3; }, 3));
    // A few more frames give a repeated callback the chance to show up as a fourth entry.
    m_harness.Step(3);
    EXPECT_EQ(ends, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Names(a), (std::vector<std::string>{"a"}));
    EXPECT_EQ(Names(b), (std::vector<std::string>{"b"}));
    EXPECT_EQ(Names(c), (std::vector<std::string>{"c"}));
    manager->Exit();
}

TEST_F(FileManagerTest, WithoutASourceTheEndComesAtOnce)
{
    ConfigFileManager* manager = ConfigFileManager::Instance();
    GearTable<3> table;
    bool ended = false;
    // No file exists in either folder, so the callback runs inside this call, on the calling
    // thread. That is why a plain bool can be read right after it.
    manager->LoadAsyn(table, [&] { ended = true; });
    EXPECT_TRUE(ended);
    // The text must match the logged message letter for letter, spelling included.
    EXPECT_TRUE(m_log.Contains(table.ClassName() + " unkonw load url."));
}

TEST_F(FileManagerTest, VanishedFileStillEndsAndKeepsTheRows)
{
    ConfigFileManager* manager = ConfigFileManager::Instance();
    GearTable<4> first;
    GearTable<5> second;
    WriteForm<GearTable<4>>(Persistent("Config/DB/-4.png"), Rows({{1, "first"}}));
    WriteForm<GearTable<5>>(Persistent("Config/DB/-5.png"), Rows({{1, "new"}}));
    // The old row has another key and name than the file's row, so the final check shows which of
    // the two is in the table.
    Fill(second, Rows({{7, "kept"}}));
    // The gate holds the reader inside the first callback until the second file has been removed.
    Gate removed;
    Reports ends;
    // Requests are handled one after the other: the second is read after the first's end returns.
    manager->LoadAsyn(first,
                      [&]
                      {
                          removed.Wait();
                          ends.Add("first");
                      });
    // The second file must still exist here: a request with no source ends at once and never
    // reaches the reader.
    manager->LoadAsyn(second, [&] { ends.Add("second"); });
    fs::remove(Persistent("Config/DB/-5.png"));
    // Opened only after the removal; the other way round, the reader could read the file before it
    // vanished.
    removed.Open();
    EXPECT_EQ(ends.WaitFor(2), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(Names(first), (std::vector<std::string>{"first"}));
    // The failed read still calls its end but leaves the table as it was.
    EXPECT_EQ(Names(second), (std::vector<std::string>{"kept"}));
    manager->Exit();
}

TEST_F(FileManagerTest, ExitDropsQueuedRequestsAndJoinsTheThread)
{
    ConfigFileManager* manager = ConfigFileManager::Instance();
    // After the first request the reader waits in its pause, with the second one still queued.
    manager->SetReadPause(kUntilExit);
    GearTable<6> t6;
    GearTable<7> t7;
    WriteForm<GearTable<6>>(Persistent("Config/DB/-6.png"), Rows({{1, "x"}}));
    WriteForm<GearTable<7>>(Persistent("Config/DB/-7.png"), Rows({{1, "y"}}));
    Reports ends;
    manager->LoadAsyn(t6, [&] { ends.Add("t6"); });
    manager->LoadAsyn(t7, [&] { ends.Add("t7"); });
    // The first end shows that the reader has finished t6, so from here it can only be waiting in
    // its pause.
    ASSERT_EQ(ends.WaitFor(1), (std::vector<std::string>{"t6"}));
    manager->Exit(); // cuts the pause short
    EXPECT_EQ(Names(t6), (std::vector<std::string>{"x"}));
    // The request for t7 was dropped, not finished early, so its table is empty and its end never
    // ran.
    EXPECT_EQ(t7.Count(), 0);
    // A second call finds no reader to stop and must simply return.
    manager->Exit();
    // Frames are stepped in case an end is still waiting somewhere to be delivered.
    m_harness.Step(2);
    EXPECT_EQ(ends.Seen(), (std::vector<std::string>{"t6"}));
}

TEST_F(FileManagerTest, ExitFromAnEndCallbackStopsTheReaderOnceTheCallbackReturns)
{
    ConfigFileManager* manager = ConfigFileManager::Instance();
    GearTable<8> first;
    GearTable<9> queued;
    WriteForm<GearTable<8>>(Persistent("Config/DB/-8.png"), Rows({{1, "first"}}));
    WriteForm<GearTable<9>>(Persistent("Config/DB/-9.png"), Rows({{1, "queued"}}));
    // Atomic because the reader's thread sets it and the main thread reads it.
    std::atomic<bool> readerEnded{false};
    Reports ends;
    manager->LoadAsyn(first,
                      [&]
                      {
                          // Being thread_local, the mark is created on the reader and destroyed
                          // when that thread ends, and its destruction is what sets the flag.
                          thread_local ThreadEndMark mark{&readerEnded};
                          manager->Exit(); // returns: the reader does not wait for itself
                          // Reached only if Exit came back; had the reader tried to join itself,
                          // the wait below would not be met.
                          ends.Add("first");
                      });
    manager->LoadAsyn(queued, [&] { ends.Add("queued"); });
    ASSERT_EQ(ends.WaitFor(1), (std::vector<std::string>{"first"}));

    // The destruction waits for the reader, which so never runs on the freed manager.
    Platform::Engine::Object::DestroyImmediate(&manager->GetSceneObject());
    // Checked directly after the destruction with no wait of its own, so the flag is set only if
    // the destruction joined the thread.
    EXPECT_TRUE(readerEnded.load());
    EXPECT_EQ(ends.Seen(), (std::vector<std::string>{"first"}));
    EXPECT_EQ(Names(first), (std::vector<std::string>{"first"}));
    // Exit was called while this request was queued, so it was dropped although its file was
    // there.
    EXPECT_EQ(queued.Count(), 0);
    EXPECT_EQ(ConfigFileManager::Instance(), nullptr);
}

TEST_F(FileManagerTest, PathsOfTheCopies)
{
    ConfigFileManager* manager = ConfigFileManager::Instance();
    // The area id becomes a folder name, so 7 gives "extra/7" in the paths below.
    ContentFileLookup::SetAreaIdSource([] { return int64_t{7}; });
    const std::string path = "../../Config/DB/gear8.xml";
    EXPECT_EQ(manager->GetConfigPath({}, "-8", PathType::DB), Streaming("Config/DB/-8.png").string());
    EXPECT_EQ(manager->GetPersistentPath(path, "-8"), Persistent("Config/DB/-8.png").string());
    EXPECT_EQ(manager->GetExtraPath(path, "-8"), Persistent("extra/7/Config/DB/-8.png").string());
    // Asking for the extra path also creates its folder, though not the file.
    EXPECT_TRUE(fs::is_directory(Persistent("extra/7/Config/DB")));
    // Neither copy exists yet, and the answer for that is an empty string instead of a path.
    EXPECT_EQ(manager->GetOutsidePath(path, "-8"), "");
    CorvaTest::WriteFile(Persistent("Config/DB/-8.png"), "shared");
    // With no copy for the area, the shared persistent file is the answer.
    EXPECT_EQ(manager->GetOutsidePath(path, "-8"), Persistent("Config/DB/-8.png").string());
    CorvaTest::WriteFile(Persistent("extra/7/Config/DB/-8.png"), "area");
    // Both copies exist now and the area's own one comes first.
    EXPECT_EQ(manager->GetOutsidePath(path, "-8"), Persistent("extra/7/Config/DB/-8.png").string());
}

// Moves a gear table from the DB folder to the framework settings. The constructor body runs after
// the base has set up its identity, so these values replace the base's path and type.
template <int N> class SettingTable : public GearTable<N>
{
public:
    SettingTable()
    {
        this->identity.path = "../../Config/FrameworkSetting/gear" + std::to_string(N) + ".xml";
        this->identity.type = PathType::FrameworkSetting;
    }
};

TEST_F(FileManagerTest, StartUpLoadsTheFrameworkSettingsThroughTheManager)
{
    // Static because the registered functions hand out pointers to these tables and nothing here
    // takes the registration back, so the tables must outlive the test body.
    static SettingTable<21> global;
    static SettingTable<22> bundles;
    FrameworkSettingDataPoolsInfo::Register("FrameworkGlobalConfigDataPool", [] { return &global; });
    FrameworkSettingDataPoolsInfo::Register("BundleInfoDataPool", [] { return &bundles; });
    WriteForm<SettingTable<21>>(Persistent("Config/FrameworkSetting/-21.png"), Rows({{1, "global"}}));
    WriteForm<SettingTable<22>>(Streaming("Config/FrameworkSetting/-22.png"), Rows({{2, "bundles"}}));
    // Connected before the start-up below, so that the framework's own loading goes through the
    // manager.
    ConfigFileManager::ConnectServices();

    bool created = false;
    CoroutineUtility::Instance()->StartRoutine(
        [&]() -> Platform::Routine
        {
            // OnCreate is awaited, which needs a routine; the coroutine host runs it while the
            // engine is stepped.
            co_await Framework::Instance().OnCreate();
            created = true;
        });
    // Start-up spreads over frames, so the test steps until the flag is set, up to a limit that
    // turns a hang into a failure.
    ASSERT_TRUE(m_harness.RunUntil([&] { return created; }, 10000000));
    EXPECT_EQ(Names(global), (std::vector<std::string>{"global"}));
    EXPECT_EQ(Names(bundles), (std::vector<std::string>{"bundles"}));

    // The loading tasks' hooks and the release's file IO service.
    global.Clear();
    // The table was emptied first, so the row checked next can only come from this load through
    // the hook.
    EXPECT_TRUE(LoadingServices::Current().LoadConfig(&global));
    EXPECT_EQ(Names(global), (std::vector<std::string>{"global"}));
    GearTable<23> none;
    EXPECT_FALSE(LoadingServices::Current().LoadConfig(&none));
    bool ended = false;
    // This table has no file, so its end comes within the call, as it does when the manager is
    // asked directly.
    LoadingServices::Current().LoadConfigAsyn(&none, [&] { ended = true; });
    EXPECT_TRUE(ended);
    EXPECT_NE(dynamic_cast<FileIOService*>(&AppServices::FileIO()), nullptr);
    // These settings are global to the process. They are emptied here so that a later test does
    // not run on the services connected by this one.
    Framework::SetBaseConfigSource(nullptr);
    AppServices::Install(std::shared_ptr<IFileIO>());
    // Comes after the last load, while the locals that a callback refers to still exist.
    ConfigFileManager::Instance()->Exit();
}

} // namespace
} // namespace ConfigManagerTest
