#include "framework/config/ConfigLoadAsynTask.h"

#include "framework/config/ContentFileLookup.h"
#include "framework/loading/LoadingServices.h"
#include "framework/serialization/ObjectBytesFile.h"
#include "tests/framework/config/ConfigManagerFixture.h"

#include <gtest/gtest.h>

namespace ConfigManagerTest
{
namespace
{
using namespace CorvaFramework;
namespace fs = std::filesystem;

class LoadAsynTaskTest : public ConfigManagerTest
{
protected:
    LoadAsynTaskTest()
    {
        // The web request module answers on the main thread in a later frame.
        LoadingServices::Current().RequestBytes = [this](const std::string& url, auto done)
        {
            requested.push_back(url);
            LoomUtility::QueueOnMainThread(
                [url, done]
                {
                    const auto bytes = ObjectBytes::ReadWholeFile(url);
                    done(url, bytes, bytes ? "" : "404");
                });
        };
    }

    ConfigLoadAsynTask task;
    std::vector<std::string> requested;
    std::vector<uint32_t> counts;
    std::vector<bool> ends;
    ConfigLoadAsynTask::EndCall End()
    {
        return [this](bool all) { ends.push_back(all); };
    }
    ConfigLoadAsynTask::ProcessCall Progress()
    {
        return [this](uint32_t count, const std::string&) { counts.push_back(count); };
    }
};

TEST_F(LoadAsynTaskTest, OutsideCopiesThenThePackage)
{
    GearTable<1> area;
    GearTable<2> packaged;
    GearTable<3> missing;
    ContentFileLookup::SetAreaIdSource([] { return int64_t{4}; });
    WriteForm<GearTable<1>>(Persistent("extra/4/Config/DB/-1.png"), Rows({{1, "area"}}));
    WriteForm<GearTable<1>>(Persistent("Config/DB/-1.png"), Rows({{1, "shared"}}));
    WriteForm<GearTable<2>>(Streaming("Config/DB/-2.png"), Rows({{2, "packaged"}}));
    Fill(missing, Rows({{3, "kept"}}));

    task.RequestAsyn({&area, &packaged, &missing}, End(), Progress());
    EXPECT_EQ(requested, (std::vector<std::string>{Streaming("Config/DB/-2.png").string(),
                                                   Streaming("Config/DB/-3.png").string()}));
    ASSERT_TRUE(m_harness.RunUntil([&] { return !ends.empty(); }, 100));
    m_harness.Step(2);
    EXPECT_EQ(counts, (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(ends, (std::vector<bool>{false}));
    EXPECT_EQ(Names(area), (std::vector<std::string>{"area"}));
    EXPECT_EQ(Names(packaged), (std::vector<std::string>{"packaged"}));
    EXPECT_EQ(Names(missing), (std::vector<std::string>{"kept"}));
    EXPECT_TRUE(m_log.Contains("load config error  : 404 at " + Streaming("Config/DB/-3.png").string()));
}

TEST_F(LoadAsynTaskTest, EveryAnswerWithoutErrorIsTrueEvenWhenATableRefusesIt)
{
    GearTable<1> good;
    GearTable<2> refused;
    WriteForm<GearTable<1>>(Persistent("Config/DB/-1.png"), Rows({{1, "good"}}));
    CorvaTest::WriteFile(Persistent("Config/DB/-2.png"), CorvaTest::AesEncrypt(CorvaTest::Bytes{0, 0, 0, 0}));
    task.RequestAsyn({&good, &refused}, End(), nullptr);
    ASSERT_TRUE(m_harness.RunUntil([&] { return !ends.empty(); }, 100));
    EXPECT_EQ(ends, (std::vector<bool>{true}));
    EXPECT_EQ(refused.Count(), 0);
    EXPECT_TRUE(m_log.Contains("Data Version Error!"));
}

TEST_F(LoadAsynTaskTest, EmptyAndDuplicateBatches)
{
    task.RequestAsyn({}, End(), Progress());
    m_harness.Step(3);
    EXPECT_TRUE(ends.empty());

    GearTable<1> one;
    GearTable<1> same;
    WriteForm<GearTable<1>>(Persistent("Config/DB/-1.png"), Rows({{1, "x"}}));
    task.RequestAsyn({&one, &same}, End(), Progress());
    ASSERT_TRUE(m_harness.RunUntil([&] { return !ends.empty(); }, 100));
    m_harness.Step(2);
    EXPECT_EQ(ends, (std::vector<bool>{false}));
    EXPECT_EQ(counts, (std::vector<uint32_t>{1}));
    EXPECT_TRUE(m_log.Contains("is in the config batch twice"));
}

} // namespace
} // namespace ConfigManagerTest
