#include "framework/config/ConfigFileManager.h"

#include "framework/config/ConfigFileDigest.h"
#include "framework/config/ConfigThread.h"
#include "framework/config/ContentFileLookup.h"
#include "framework/utility/PathUtility.h"
#include "tests/framework/config/ConfigManagerFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace ConfigManagerTest
{
namespace
{
using namespace CorvaFramework;
namespace fs = std::filesystem;

class TestArchive final : public IConfigArchive
{
public:
    std::string GetString(const std::string& key) override
    {
        const auto found = entries.find(key);
        return found == entries.end() ? std::string() : found->second;
    }
    void SetString(const std::string& key, const std::string& value) override { entries[key] = value; }

    std::map<std::string, std::string> entries;
};

struct Call
{
    int32_t done;
    int32_t total;
    int32_t percent;
    std::string name;
    bool operator==(const Call&) const = default;
};

class TransTest : public ConfigManagerTest
{
protected:
    TransTest()
    {
        ConfigFileManager::SetLocalArchive(archive);
        ContentFileLookup::SetAreaIdSource([] { return int64_t{7}; });
    }

    std::string Dir() const { return Work("unpack").string(); }
    fs::path Source(const std::string& name) const { return Work("unpack") / "Config" / "DB" / name; }
    void WriteSource(const std::string& name, const std::string& text) const
    {
        CorvaTest::WriteFile(Source(name), std::string_view(text));
    }

    TranslationProgress Record()
    {
        return [this](int32_t done, int32_t total, int32_t percent, const std::string& name)
        {
            std::lock_guard guard(m_CallsLock);
            calls.push_back({done, total, percent, name});
        };
    }
    void Pass(bool extra = false)
    {
        {
            std::lock_guard guard(m_CallsLock);
            calls.clear();
        }
        ConfigFileManager::Instance()->ExcuteTransToPersistentDataPathThread(Dir(), Dir(), extra, Record(),
                                                                             {{&a, &b}, {&c}});
    }
    std::string Key(const std::string& name, int64_t area = -1) const
    {
        return "configtranshandle_" + std::to_string(area) + "_" + name;
    }

    std::shared_ptr<TestArchive> archive = std::make_shared<TestArchive>();
    GearTable<1> a;
    GearTable<2> b;
    GearTable<3> c;
    std::mutex m_CallsLock;
    std::vector<Call> calls;
};

TEST_F(TransTest, ConvertsEverySourceAndReportsEachFile)
{
    WriteSource("gear1.xml", XmlOf(Rows({{1, "a"}})));
    WriteSource("gear2.xml", XmlOf(Rows({{2, "b"}})));
    WriteSource("gear3.xml", XmlOf(Rows({{3, "c"}})));
    const std::vector<std::string> order = ConfigFileManager::ListSources(Dir());
    ASSERT_EQ(order.size(), 3u);
    std::map<std::string, std::string> digests;
    for (const std::string& file : order)
    {
        digests[PathUtility::GetFileNameWithoutExtension(file)] = ConfigFileDigest::Of(file);
    }

    Pass();
    const auto name = [&](size_t i) { return PathUtility::GetFileName(order[i]); };
    EXPECT_EQ(calls, (std::vector<Call>{{1, 3, 33, name(1)}, {2, 3, 66, name(2)}, {3, 3, 100, name(2)}}));
    EXPECT_EQ(Names(a), (std::vector<std::string>{"a"}));
    for (const auto& [table, digest] : digests)
    {
        EXPECT_EQ(archive->entries[Key(table)], digest) << table;
        EXPECT_FALSE(fs::exists(Source(table + ".xml"))) << table;
    }
    EXPECT_TRUE(fs::exists(Persistent("Config/DB/-1.png")));
    EXPECT_TRUE(fs::exists(Persistent("Config/DB/-3.png")));

    // What was written reads back.
    GearTable<1> check;
    EXPECT_EQ(check.FromBinaryFile(Persistent("Config/DB/-1.png").string(), false), LoadResult::Success());
    EXPECT_EQ(Names(check), (std::vector<std::string>{"a"}));
}

TEST_F(TransTest, ChangedTablesAreConvertedAndUnchangedOnesSkipped)
{
    WriteSource("gear1.xml", XmlOf(Rows({{1, "a"}})));
    WriteSource("gear2.xml", XmlOf(Rows({{2, "b"}})));
    Pass();
    // The same a again, and a changed b.
    WriteSource("gear1.xml", XmlOf(Rows({{1, "a"}})));
    WriteSource("gear2.xml", XmlOf(Rows({{2, "b2"}})));
    Fill(a, Rows({{5, "untouched"}}));
    m_log.Clear();
    Pass();
    EXPECT_TRUE(m_log.Contains("gear1  MD5相同, 不需处理"));
    EXPECT_FALSE(m_log.Contains("gear2  MD5"));
    EXPECT_EQ(Names(a), (std::vector<std::string>{"untouched"})); // nothing read
    EXPECT_EQ(Names(b), (std::vector<std::string>{"b2"}));
    EXPECT_FALSE(fs::exists(Source("gear1.xml")));
    EXPECT_EQ(calls.back(), (Call{2, 2, 100, calls.back().name}));

    // An unchanged source whose binary file went missing is converted again.
    WriteSource("gear1.xml", XmlOf(Rows({{1, "a"}})));
    fs::remove(Persistent("Config/DB/-1.png"));
    m_log.Clear();
    Pass();
    EXPECT_TRUE(
        m_log.Contains("gear1  MD5相同, 但是文件没有, 需处理. " + Persistent("Config/DB/-1.png").string()));
    EXPECT_TRUE(fs::exists(Persistent("Config/DB/-1.png")));
}

TEST_F(TransTest, FailedFilesStayAndTheFinalCallStillComes)
{
    WriteSource("gear1.xml", "<root><content Id=\"1\"");                  // broken XML
    CorvaTest::WriteFile(Source("gear2.mcs"), CorvaTest::Bytes{1, 2, 3}); // not a text form
    CorvaTest::WriteFile(Source("gear3.mce"), CorvaTest::Bytes{4, 5, 6}); // does not decrypt
    WriteSource("other.xml", XmlOf(Rows({{1, "no pool"}})));
    Fill(a, Rows({{9, "old"}}));
    Fill(b, Rows({{9, "old"}}));
    Fill(c, Rows({{9, "old"}}));
    // The unchanged-file check itself fails for this one: its digest cannot be taken.
    fs::create_directories(Source("").parent_path());
    fs::create_symlink("/proc/self/mem", Source("gear4.xml"));
    archive->entries[Key("gear4")] = "0123";

    Pass();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls.back().done, 5);
    EXPECT_EQ(calls.back().total, 5);
    EXPECT_EQ(calls.back().percent, 100);
    for (const char* name : {"gear1.xml", "gear2.mcs", "gear3.mce", "other.xml"})
    {
        EXPECT_TRUE(fs::exists(Source(name))) << name;
    }
    EXPECT_EQ(archive->entries.size(), 1u); // only the one set by the test
    // The tables keep the rows they held.
    EXPECT_EQ(Names(a), (std::vector<std::string>{"old"}));
    EXPECT_EQ(Names(b), (std::vector<std::string>{"old"}));
    EXPECT_EQ(Names(c), (std::vector<std::string>{"old"}));
    EXPECT_TRUE(
        m_log.Contains("gear3.mce cannot be deciphered; it is damaged, or the settings table.cipher.key"));
    EXPECT_TRUE(m_log.Contains("data decrypt failed!"));
    EXPECT_TRUE(m_log.Contains("config/db/gear4.xml  = "));
    EXPECT_FALSE(fs::exists(Persistent("Config/DB/-1.png")));
}

TEST_F(TransTest, ADamagedSourceIsNeitherStoredNorDeleted)
{
    // Text forms that unpack but whose count disagrees with their rows, in a pass that stores text forms.
    ConfigFileManager::TransFile pass;
    pass.saveDir = Dir() + "/";
    pass.writeTextForm = true;
    std::map<std::string, IDataPool*> pools;
    ConfigFileManager::ClassificationDataPool(pools, {&a, &b});
    const auto damaged = [&](const std::string& name, const std::string& lines)
    {
        CorvaTest::WriteFile(Source(name),
                             CorvaTest::AesEncrypt(CorvaTest::ZipEnvelope(CorvaTest::ToBytes(lines))));
        ConfigFileManager::TransOneFile(Source(name).string(), pass, pools);
        EXPECT_TRUE(fs::exists(Source(name))) << name;
    };
    Fill(a, Rows({{9, "old"}}));
    damaged("gear1.mcs", "CLIENTCONFIGVER=1\n3\ntrue\n1,(new),1\n");
    damaged("gear2.mcs", "CLIENTCONFIGVER=1\n1\ntrue\n1,(new),1\ntrue\n2,(more),2\n");
    EXPECT_FALSE(fs::exists(Persistent("Config/DB/-1.png")));
    EXPECT_FALSE(fs::exists(Persistent("Config/DB/-2.png")));
    EXPECT_TRUE(archive->entries.empty());
    EXPECT_EQ(Names(a), (std::vector<std::string>{"old"})); // held rows stay
    EXPECT_EQ(b.Count(), 0);                                // one that held none is left empty
    EXPECT_TRUE(m_log.Contains("Load ../../Config/DB/gear1.xml error: "));
    EXPECT_TRUE(m_log.Contains("Load ../../Config/DB/gear2.xml error: 2 lines after the last row"));
}

TEST_F(TransTest, SourceKindsAndAreaCopies)
{
    WriteSource("gear1.mcs", "");
    WriteForm<GearTable<1>>(Source("gear1.mcs"), Rows({{1, "text"}}), true);
    CorvaTest::WriteFile(Source("gear2.mce"),
                         CorvaTest::AesEncrypt(CorvaTest::ToBytes(XmlOf(Rows({{2, "secret"}})))));
    const std::string textDigest = ConfigFileDigest::Of(Source("gear1.mcs").string());

    Pass(true);
    // The text form is read and its digest kept, but it stays and gets no binary file.
    EXPECT_EQ(Names(a), (std::vector<std::string>{"text"}));
    EXPECT_TRUE(fs::exists(Source("gear1.mcs")));
    EXPECT_EQ(archive->entries[Key("gear1", 7)], textDigest);
    EXPECT_FALSE(fs::exists(Persistent("extra/7/Config/DB/-1.png")));
    // The encrypted source becomes the area's binary file.
    EXPECT_EQ(Names(b), (std::vector<std::string>{"secret"}));
    EXPECT_FALSE(fs::exists(Source("gear2.mce")));
    EXPECT_TRUE(fs::exists(Persistent("extra/7/Config/DB/-2.png")));
    EXPECT_FALSE(fs::exists(Persistent("Config/DB/-2.png")));

    // The text form again: same digest, but no binary file, so it is read again.
    m_log.Clear();
    Pass(true);
    EXPECT_TRUE(m_log.Contains("gear1  MD5相同, 但是文件没有, 需处理. " +
                               Persistent("extra/7/Config/DB/-1.png").string()));
    EXPECT_TRUE(m_log.Contains("read"));
    EXPECT_EQ(archive->entries.count(Key("gear1")), 0u); // the shared pass's entry is another one
}

TEST_F(TransTest, ListingOrderAndEmptyFolders)
{
    fs::create_directories(Work("unpack"));
    Pass();
    EXPECT_EQ(calls, (std::vector<Call>{{1, 1, 100, ""}}));

    CorvaTest::WriteFile(Work("unpack/z/a.mcs"), "x");
    CorvaTest::WriteFile(Work("unpack/a.mce"), "x");
    CorvaTest::WriteFile(Work("unpack/m/b.xml"), "x");
    const std::vector<std::string> files = ConfigFileManager::ListSources(Dir());
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(PathUtility::GetExtension(files[0]), ".xml");
    EXPECT_EQ(PathUtility::GetExtension(files[1]), ".mce");
    EXPECT_EQ(PathUtility::GetExtension(files[2]), ".mcs");
}

TEST_F(TransTest, EightyFiveFilesEndJustBelowAHundred)
{
    for (int i = 0; i < 85; ++i)
    {
        CorvaTest::WriteFile(Work("unpack/none/t" + std::to_string(i) + ".xml"), "x");
    }
    Pass();
    ASSERT_EQ(calls.size(), 85u);
    EXPECT_EQ(calls.back().done, 85);
    EXPECT_EQ(calls.back().percent, 99);
    EXPECT_EQ(ConfigFileManager::ListSources(Dir()).size(), 85u); // no pool: every file stays
}

TEST_F(TransTest, KeyMatchingNoPoolLeavesTheFile)
{
    CorvaTest::WriteFile(Work("unpack/Other/gear1.xml"), XmlOf(Rows({{1, "a"}})));
    archive->entries[Key("gear1")] = ConfigFileDigest::Of(Work("unpack/Other/gear1.xml").string());
    Pass();
    EXPECT_TRUE(m_log.Contains("gear1  MD5相同, 但是文件没有, 需处理. "));
    EXPECT_TRUE(fs::exists(Work("unpack/Other/gear1.xml")));
    EXPECT_EQ(a.Count(), 0);
}

TEST_F(TransTest, OnTheAsyncRunnerTheLastCallMeansDone)
{
    WriteSource("gear1.xml", XmlOf(Rows({{1, "a"}})));
    WriteSource("gear2.xml", XmlOf(Rows({{2, "b"}})));
    std::atomic<bool> finished{false};
    std::atomic<bool> onWorker{true};
    const std::thread::id mainThread = std::this_thread::get_id();
    ConfigFileManager::Instance()->TransToPersistentDataPathAtThread(
        Dir(), Dir(), false,
        [&](int32_t done, int32_t total, int32_t, const std::string&)
        {
            onWorker = onWorker && std::this_thread::get_id() != mainThread;
            if (done == total)
            {
                finished = true;
            }
        },
        {{&a, &b}});
    while (!finished.load() || LoomUtility::NumThreads() != 0)
    {
        std::this_thread::yield();
    }
    EXPECT_TRUE(onWorker.load());
    EXPECT_EQ(Names(b), (std::vector<std::string>{"b"}));
    EXPECT_TRUE(fs::exists(Persistent("Config/DB/-2.png")));
}

TEST_F(TransTest, TheFrameRoutineDoesOneFileAFrame)
{
    WriteSource("gear1.xml", XmlOf(Rows({{1, "a"}})));
    WriteForm<GearTable<2>>(Source("gear2.mcs"), Rows({{2, "text"}}), true);
    ConfigFileManager::Instance()->TransToPersistentDataPath(Dir(), Dir(), false, Record(), {{&a, &b}});
    EXPECT_EQ(calls.size(), 1u); // the first file, inside the start call
    m_harness.Step();
    EXPECT_EQ(calls.size(), 2u);
    m_harness.Step();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls.back(), (Call{2, 2, 100, ""}));
    // Here the text form is stored as a binary file too, and its source removed.
    EXPECT_TRUE(fs::exists(Persistent("Config/DB/-2.png")));
    EXPECT_FALSE(fs::exists(Source("gear2.mcs")));
}

TEST_F(TransTest, WorkersOfOneBatchCountTogether)
{
    WriteSource("gear1.xml", XmlOf(Rows({{1, "a"}})));
    WriteSource("gear2.xml", XmlOf(Rows({{2, "b"}})));
    WriteSource("gear3.mcs", "");
    WriteForm<GearTable<3>>(Source("gear3.mcs"), Rows({{3, "c"}}), true);
    std::map<std::string, IDataPool*> pools;
    ConfigFileManager::ClassificationDataPool(pools, {&a, &b, &c});
    ConfigThread::ResetProgress();
    ConfigThread first;
    ConfigThread second;
    first.Start(-1, "", Dir(), Record(), pools, {Source("gear1.xml").string(), Source("gear2.xml").string()},
                false, 3);
    second.Start(-1, "", Dir(), Record(), pools, {Source("gear3.mcs").string()}, false, 3);
    const auto answered = [&]
    {
        std::lock_guard guard(m_CallsLock);
        return calls.size();
    };
    while (answered() < 5)
    {
        std::this_thread::yield();
    }
    first.Exit(); // joins the ended workers
    second.Exit();
    ASSERT_EQ(ConfigThread::Count(), 3);
    std::lock_guard guard(m_CallsLock);
    ASSERT_EQ(calls.size(), 5u); // three files, and each worker's end
    int finals = 0;
    for (const Call& call : calls)
    {
        EXPECT_EQ(call.total, 3);
        finals += call.name.empty() ? 1 : 0;
    }
    EXPECT_EQ(finals, 2);
    EXPECT_EQ(Names(c), (std::vector<std::string>{"c"}));
    EXPECT_FALSE(fs::exists(Source("gear3.mcs"))); // this driver stores the text form as binary too
    EXPECT_TRUE(fs::exists(Persistent("Config/DB/-3.png")));
}

class WorkerStopTest : public TransTest
{
protected:
    WorkerStopTest()
    {
        for (int i = 0; i < 5; ++i)
        {
            files.push_back(Work("unpack/none/t" + std::to_string(i) + ".xml").string());
            CorvaTest::WriteFile(files.back(), "x");
        }
        ConfigThread::ResetProgress();
    }

    std::vector<std::string> files;
    Reports done;
};

TEST_F(WorkerStopTest, AWorkerAskedToStopEndsBeforeItsNextFile)
{
    ConfigThread worker;
    // After its first file the worker waits in its pause.
    worker.SetPause(kUntilExit);
    worker.Start(
        -1, "", Dir(),
        [&](int32_t count, int32_t, int32_t, const std::string&) { done.Add(std::to_string(count)); }, {},
        files, false, 5);
    ASSERT_EQ(done.WaitFor(1), (std::vector<std::string>{"1"}));
    worker.Exit(); // cuts the pause short
    EXPECT_EQ(ConfigThread::Count(), 1);
    EXPECT_EQ(done.Seen(), (std::vector<std::string>{"1"}));
}

TEST_F(WorkerStopTest, AWorkerAskedToStopFromItsHandlerEndsAfterIt)
{
    ConfigThread worker;
    std::atomic<bool> workerEnded{false};
    worker.Start(
        -1, "", Dir(),
        [&](int32_t count, int32_t, int32_t, const std::string&)
        {
            thread_local ThreadEndMark mark{&workerEnded};
            worker.Exit(); // returns: the worker does not wait for itself
            done.Add(std::to_string(count));
        },
        {}, files, false, 5);
    ASSERT_EQ(done.WaitFor(1), (std::vector<std::string>{"1"}));
    worker.Exit(); // waits for the worker
    EXPECT_TRUE(workerEnded.load());
    EXPECT_EQ(ConfigThread::Count(), 1);
    EXPECT_EQ(done.Seen(), (std::vector<std::string>{"1"})); // no final call either
}

} // namespace
} // namespace ConfigManagerTest
