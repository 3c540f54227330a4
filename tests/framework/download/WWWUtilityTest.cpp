// Whole-file downloads collected by the frame routine, and the request queue.

#include <gtest/gtest.h>

#include "framework/crypto/CryptoUtility.h"
#include "framework/download/WWWUtility.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/download/DownloadTestSupport.h"

using namespace CorvaFramework;
using namespace DownloadTest;

namespace
{

struct Result
{
    int tag;
    std::string url;
    std::optional<std::vector<uint8_t>> bytes;
    std::string error;
};

class WWWUtilityTest : public CorvaTest::EngineTest
{
protected:
    WWWUtilityTest()
    {
        m_Served.Put("a.bin", m_File);
        m_Served.Put("b.bin", Pattern(10));
    }

    OnLoadDataCall Record(int tag)
    {
        return [this, tag](const std::string& url, const std::vector<uint8_t>* bytes, const std::string& error) {
            m_Results.push_back({tag, url, bytes ? std::optional(*bytes) : std::nullopt, error});
        };
    }

    // Frames until every open task has started, a real wait for their downloads, then frames until
    // the results are handed out.
    void Settle()
    {
        WWWUtility& utility = *WWWUtility::Instance();
        for (int round = 0; round < 4 && utility.TaskCount() > 0; ++round)
        {
            RunUntil([&] { return utility.StartedCount() == utility.TaskCount(); }, 60);
            ASSERT_TRUE(utility.WaitForStarted(std::chrono::seconds(60)));
            RunUntil([&] { return utility.StartedCount() < utility.TaskCount() || utility.TaskCount() == 0; }, 60);
        }
    }

    Settings m_Settings{std::string(kPlainHttp) + kPatientLimits};
    Served m_Served;
    const std::vector<uint8_t> m_File = Pattern(70000);
    std::vector<Result> m_Results;
};

TEST_F(WWWUtilityTest, OneAddressIsDownloadedOnceAndEveryCallbackTold)
{
    WWWUtility& utility = *WWWUtility::Instance();
    const std::string url = m_Served.Http() + "a.bin";
    utility.AddRequest(url, Record(1));
    utility.AddRequest(url, Record(2));
    EXPECT_EQ(utility.TaskCount(), 1u);
    Settle();
    ASSERT_EQ(m_Results.size(), 2u);
    EXPECT_EQ(m_Results[0].tag, 1);
    EXPECT_EQ(m_Results[1].tag, 2);
    for (const Result& result : m_Results)
    {
        EXPECT_EQ(result.url, url);
        EXPECT_EQ(result.bytes, m_File);
        EXPECT_EQ(result.error, "");
    }
    EXPECT_EQ(CountRequests(m_Served.Peer(), "GET /a.bin"), 1u);
    EXPECT_EQ(utility.TaskCount(), 0u);
}

TEST_F(WWWUtilityTest, FailuresAndCrcMismatchesReachTheCallbacksWithTheError)
{
    WWWUtility& utility = *WWWUtility::Instance();
    const uint32_t crc = static_cast<uint32_t>(CryptoUtility::GetCRC32(m_File));
    utility.AddRequest(m_Served.Http() + "status/404", Record(1));
    utility.AddRequest(m_Served.Http() + "a.bin", 3, Record(2), crc);
    utility.AddRequest(m_Served.Http() + "b.bin", std::array<uint32_t, 4>{1, 2, 3, 4}, Record(3), crc);
    Settle();
    ASSERT_EQ(m_Results.size(), 3u);
    std::map<int, Result> byTag;
    for (const Result& result : m_Results)
    {
        byTag.emplace(result.tag, result);
    }
    EXPECT_FALSE(byTag.at(1).bytes);
    EXPECT_NE(byTag.at(1).error, "");
    EXPECT_EQ(byTag.at(2).bytes, m_File); // its CRC matches
    EXPECT_FALSE(byTag.at(3).bytes);      // b.bin does not match a.bin's CRC
    EXPECT_EQ(byTag.at(3).error, "CRC mismatch");
}

TEST_F(WWWUtilityTest, ARedirectIsFollowedAndOneNotFollowedFails)
{
    WWWUtility& utility = *WWWUtility::Instance();
    utility.AddRequest(m_Served.Http() + "redirect/302/a.bin", Record(1));
    utility.AddRequest(m_Served.Http() + "nolocation/302", Record(2));
    Settle();
    ASSERT_EQ(m_Results.size(), 2u);
    std::map<int, Result> byTag;
    for (const Result& result : m_Results)
    {
        byTag.emplace(result.tag, result);
    }
    EXPECT_EQ(byTag.at(1).bytes, m_File);
    EXPECT_EQ(byTag.at(1).error, "");
    EXPECT_FALSE(byTag.at(2).bytes);
    EXPECT_EQ(byTag.at(2).error, "HTTP status 302");
}

TEST_F(WWWUtilityTest, AStalledServerFailsWithinTheStallLimit)
{
    Settings shortLimits(std::string(kPlainHttp) + kShortLimits);
    WWWUtility::Instance()->AddRequest(m_Served.Http() + "stall/a.bin", Record(4));
    Settle();
    ASSERT_EQ(m_Results.size(), 1u);
    EXPECT_FALSE(m_Results[0].bytes);
    EXPECT_NE(m_Results[0].error, "");
}

TEST_F(WWWUtilityTest, AQueueReportsOnceAfterItsLastResultAlsoWithARepeatedAddress)
{
    WWWQueue queue;
    const std::string a = m_Served.Http() + "a.bin";
    const std::string missing = m_Served.Http() + "missing.bin";
    queue.Add(a);
    queue.Add(missing);
    queue.Add(a);
    int ends = 0;
    queue.Begin([&](WWWQueue& done) {
        ++ends;
        EXPECT_EQ(&done, &queue);
    });
    Settle();
    EXPECT_EQ(ends, 1);
    ASSERT_NE(queue.Get(a), nullptr);
    EXPECT_EQ(*queue.Get(a), m_File);
    EXPECT_EQ(queue.Get(missing), nullptr);
    EXPECT_EQ(CountRequests(m_Served.Peer(), "GET /a.bin"), 1u);
}

} // namespace
