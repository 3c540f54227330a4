#include "framework/download/DownloadModule.h"
#include "framework/resource/BundleModule.h"
#include "tests/fixtures/httppeer/HttpPeer.h"
#include "tests/framework/download/DownloadTestSupport.h"
#include "tests/framework/resource/BundleTestSupport.h"

#include <gtest/gtest.h>

using namespace CorvaFramework;

namespace ResourceTest
{
namespace
{

// Bundles missing from the device come from the peer, which serves a folder laid out as the persistent
// one ("Resource/..."), behind its fail-N-times prefix.
class BundleDownloadTest : public BundleFixture
{
protected:
    BundleDownloadTest() : m_Peer(m_Served.Path().string())
    {
        DownloadModule::StartUp();
        DownloadModule::SetPathTypeSource(
            {[](int type) { return FrameworkConfig::Instance().GetSrcPath(static_cast<PathType>(type)); },
             [](int type) { return std::to_string(type); }});
    }
    ~BundleDownloadTest() override
    {
        DownloadModule::End();
        DownloadModule::SetPathTypeSource({});
    }

    // Packs the bundle into the served folder only; the row lists its size unless told otherwise.
    void Serve(int32_t key, const std::string& path, int failures, int64_t listedSize = 0)
    {
        const fs::path served =
            m_Served.Path() / "Resource" / FrameworkConfig::PlatformName() / Lower(path + ".pkg");
        ASSERT_EQ(Pack(static_cast<uint32_t>(key), {{"text", "far", "from afar"}}, served), 0);
        auto row = AddBundle(key, path, "Assets/far.txt", {}, false);
        row->BytesLength = listedSize != 0 ? listedSize : static_cast<int64_t>(fs::file_size(served));
        DownloadModule::SetUrls({m_Peer.HttpsBase() + "fail/" + std::to_string(failures)});
    }

    DownloadTest::Settings m_Trust{DownloadTest::TrustPeer()};
    CorvaTest::TempFolder m_Served{"corva-bundles-served"};
    CorvaTest::HttpPeer m_Peer;
};

TEST_F(BundleDownloadTest, AMissingFileIsDownloadedThroughFailuresAndKept)
{
    Serve(20, "dl/far", 2);
    auto operation = module->LoadAsync(20, CacheType::Normal, "far", false);
    ASSERT_TRUE(StepUntil([&] { return operation->IsDone(); }));
    ASSERT_TRUE(operation->Get()) << harness.Logs().Text();
    EXPECT_EQ(operation->Get()->Text(), "from afar");
    // Kept in the persistent folder: the next load reads it from there, whatever the peer does.
    EXPECT_TRUE(fs::exists(PersistentResource() / "dl/far.pkg"));
    module->UnloadBundle(20);
    Advance(100);
    module->CleanupCachedBundle();
    ASSERT_FALSE(Bundle(20));
    DownloadModule::SetUrls({m_Peer.HttpsBase() + "fail/99"});
    auto again = module->LoadAsync(20, CacheType::Normal, "far", false);
    ASSERT_TRUE(StepUntil([&] { return again->IsDone(); }));
    ASSERT_TRUE(again->Get()) << harness.Logs().Text();
    EXPECT_EQ(again->Get()->Text(), "from afar");
}

TEST_F(BundleDownloadTest, ADownloadThatKeepsFailingEndsTheLoadWithAnError)
{
    Serve(21, "dl/never", 9);
    auto operation = module->LoadAsync(21, CacheType::Normal, "far", false);
    ASSERT_TRUE(StepUntil([&] { return operation->IsDone(); }));
    EXPECT_FALSE(operation->Get());
    ASSERT_TRUE(module->BundleError(21));
    EXPECT_NE(module->BundleError(21)->find("DownFailed From Sever"), std::string::npos);
}

TEST_F(BundleDownloadTest, ADownloadOfAnotherSizeThanListedIsRefusedAndNotKept)
{
    Serve(22, "dl/odd", 0, 12345);
    auto operation = module->LoadAsync(22, CacheType::Normal, "far", false);
    ASSERT_TRUE(StepUntil([&] { return operation->IsDone(); }));
    EXPECT_FALSE(operation->Get());
    ASSERT_TRUE(module->BundleError(22));
    EXPECT_NE(module->BundleError(22)->find("differs from the listed 12345"), std::string::npos);
    EXPECT_FALSE(fs::exists(PersistentResource() / "dl/odd.pkg"));
}

TEST_F(BundleDownloadTest, AFailedKeyLoadsAgainAndCanBeUnloaded)
{
    Serve(23, "dl/late", 9);
    auto first = module->LoadAsync(23, CacheType::Normal, "far", false);
    ASSERT_TRUE(StepUntil([&] { return first->IsDone(); }));
    ASSERT_TRUE(module->BundleError(23));

    DownloadModule::SetUrls({m_Peer.HttpsBase()});
    auto second = module->LoadAsync(23, CacheType::Normal, "far", false);
    ASSERT_TRUE(StepUntil([&] { return second->IsDone(); }));
    ASSERT_TRUE(second->Get()) << harness.Logs().Text();
    EXPECT_FALSE(module->BundleError(23));
    module->UnloadBundle(23);
    Advance(100);
    module->CleanupCachedBundle();
    EXPECT_FALSE(Bundle(23));
}

} // namespace
} // namespace ResourceTest
