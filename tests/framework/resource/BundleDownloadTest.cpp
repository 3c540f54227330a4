/*
 * Loads bundles that are not on the device, which makes the bundle module fetch them from a test
 * peer, check their size and digest and store them in the persistent folder. Serve prepares the
 * file, its table row and the peer's address; a test then calls LoadAsync, steps until the
 * operation is done and looks at the asset, the error kept for the key and the file on disk. The
 * download addresses and the path source are static settings of DownloadModule, so the fixture
 * installs the source for each test and removes it afterwards.
 */
#include "framework/download/DownloadModule.h"
#include "framework/resource/BundleModule.h"
#include "framework/utility/FileUtility.h"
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
        // The download module passes path types as plain ints; the first function casts them back
        // to PathType to find the folder.
        DownloadModule::SetPathTypeSource(
            {[](int type) { return FrameworkConfig::Instance().GetSrcPath(static_cast<PathType>(type)); },
             [](int type) { return std::to_string(type); }});
    }
    ~BundleDownloadTest() override
    {
        // The module is ended while its path source is still installed, and only then is the
        // source cleared.
        DownloadModule::End();
        DownloadModule::SetPathTypeSource({});
    }

    // Packs the bundle into the served folder only; the row lists its size and digest unless told
    // otherwise.
    void Serve(int32_t key, const std::string& path, int failures, int64_t listedSize = 0,
               std::optional<std::string> listedMd5 = std::nullopt)
    {
        // The path has to match the one the client asks for: "dl/far" becomes
        // Resource/<platform>/dl/far.pkg, in lower case.
        const fs::path served =
            m_Served.Path() / "Resource" / FrameworkConfig::PlatformName() / Lower(path + ".pkg");
        // A failed ASSERT leaves only Serve, and the calling test carries on.
        ASSERT_EQ(Pack(static_cast<uint32_t>(key), {{"text", "far", "from afar"}}, served), 0);
        auto row = AddBundle(key, path, "Assets/far.txt", {}, false);
        // A listed size of 0 stands for the real size, so a row listing 0 bytes cannot be
        // requested this way. For the digest, an absent value selects the real one and a supplied
        // text is listed as given.
        row->BytesLength = listedSize != 0 ? listedSize : static_cast<int64_t>(fs::file_size(served));
        row->MD5 = listedMd5.value_or(ServedMd5(path));
        // This replaces the whole address list, so the latest Serve call decides how often the
        // peer fails for later downloads of every key.
        DownloadModule::SetUrls({m_Peer.HttpsBase() + "fail/" + std::to_string(failures)});
    }

    std::string ServedMd5(const std::string& path) const
    {
        return FileUtility::GetMD5HashFromFile(
            (m_Served.Path() / "Resource" / FrameworkConfig::PlatformName() / Lower(path + ".pkg")).string());
    }

    DownloadTest::Settings m_Trust{DownloadTest::TrustPeer()};
    // Must stay declared before m_Peer: members are built in declaration order, and the peer is
    // given this folder's path.
    CorvaTest::TempFolder m_Served{"corva-bundles-served"};
    CorvaTest::HttpPeer m_Peer;
};

TEST_F(BundleDownloadTest, AMissingFileIsDownloadedThroughFailuresAndKept)
{
    // The first two requests fail, so the load succeeds only if the download is tried again.
    Serve(20, "dl/far", 2);
    auto operation = module->LoadAsync(20, CacheType::Normal, "far", false);
    ASSERT_TRUE(StepUntil([&] { return operation->IsDone(); }));
    ASSERT_TRUE(operation->Get()) << harness.Logs().Text();
    EXPECT_EQ(operation->Get()->Text(), "from afar");
    // Kept in the persistent folder: the next load reads it from there, whatever the peer does.
    EXPECT_TRUE(fs::exists(PersistentResource() / "dl/far.pkg"));
    module->UnloadBundle(20);
    // Time has to pass before the cleanup drops the unloaded bundle. If it stayed in memory, the
    // second load would not have to read the stored file.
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
    // Nine failures outlast the retries, so the load has to finish with an error instead of
    // waiting on.
    Serve(21, "dl/never", 9);
    auto operation = module->LoadAsync(21, CacheType::Normal, "far", false);
    ASSERT_TRUE(StepUntil([&] { return operation->IsDone(); }));
    EXPECT_FALSE(operation->Get());
    ASSERT_TRUE(module->BundleError(21));
    // The message is matched letter for letter, so its spelling here has to follow the one in the
    // module.
    EXPECT_NE(module->BundleError(21)->find("DownFailed From Sever"), std::string::npos);
}

TEST_F(BundleDownloadTest, ADownloadOfAnotherSizeThanListedIsRefusedAndNotKept)
{
    // The peer does not fail and the real digest is listed, which leaves the size of 12345 as the
    // only mismatch.
    Serve(22, "dl/odd", 0, 12345);
    auto operation = module->LoadAsync(22, CacheType::Normal, "far", false);
    ASSERT_TRUE(StepUntil([&] { return operation->IsDone(); }));
    EXPECT_FALSE(operation->Get());
    ASSERT_TRUE(module->BundleError(22));
    EXPECT_NE(module->BundleError(22)->find("differs from the listed 12345"), std::string::npos);
    EXPECT_FALSE(fs::exists(PersistentResource() / "dl/odd.pkg"));
}

// The bytes are checked in memory: a bundle of the listed length whose digest is not the listed one (or
// that the manifest gives no digest for) never reaches the persistent folder, so no later run prefers it.
TEST_F(BundleDownloadTest, ADownloadOfTheListedLengthIsRefusedAndNotKeptUnlessItsDigestMatches)
{
    const struct
    {
        int32_t key;
        std::string path;
        std::string md5;
        std::string error;
    } cases[] = {
        {24, "dl/forged", "0123456789abcdef0123456789abcdef", "digest differs from the listed one"},
        {25, "dl/unsigned", "", "gives no digest"},
    };
    for (const auto& c : cases)
    {
        // The size argument 0 lists the real length, so the size check passes and only the digest
        // can stop the bundle.
        Serve(c.key, c.path, 0, 0, c.md5);
        auto operation = module->LoadAsync(c.key, CacheType::Normal, "far", false);
        ASSERT_TRUE(StepUntil([&] { return operation->IsDone(); })) << c.path;
        EXPECT_FALSE(operation->Get()) << c.path;
        ASSERT_TRUE(module->BundleError(c.key)) << c.path;
        EXPECT_NE(module->BundleError(c.key)->find(c.error), std::string::npos) << *module->BundleError(c.key);
        EXPECT_FALSE(fs::exists(PersistentResource() / (c.path + ".pkg"))) << c.path;
        // The error must reach the log as well as the record kept for the key.
        EXPECT_GE(harness.Logs().Count(Platform::Engine::LogType::Error, c.error), 1u) << c.path;
    }
    // Listed in upper case, the right digest is taken.
    Serve(26, "dl/upper", 0);
    // The first Serve writes the file whose digest is read here. The second packs the same content
    // again, so the test relies on equal input giving equal bytes.
    std::string md5 = ServedMd5("dl/upper");
    for (char& ch : md5)
    {
        // toupper is undefined for negative values other than EOF, hence the cast to unsigned char
        // first.
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    Serve(26, "dl/upper", 0, 0, md5);
    auto operation = module->LoadAsync(26, CacheType::Normal, "far", false);
    ASSERT_TRUE(StepUntil([&] { return operation->IsDone(); }));
    ASSERT_TRUE(operation->Get()) << harness.Logs().Text();
    EXPECT_TRUE(fs::exists(PersistentResource() / "dl/upper.pkg"));
}

TEST_F(BundleDownloadTest, AFailedKeyLoadsAgainAndCanBeUnloaded)
{
    Serve(23, "dl/late", 9);
    auto first = module->LoadAsync(23, CacheType::Normal, "far", false);
    ASSERT_TRUE(StepUntil([&] { return first->IsDone(); }));
    ASSERT_TRUE(module->BundleError(23));

    // Without the fail prefix the peer answers normally. The new load must try again instead of
    // returning the stored error, and its success must clear that error.
    DownloadModule::SetUrls({m_Peer.HttpsBase()});
    auto second = module->LoadAsync(23, CacheType::Normal, "far", false);
    ASSERT_TRUE(StepUntil([&] { return second->IsDone(); }));
    ASSERT_TRUE(second->Get()) << harness.Logs().Text();
    EXPECT_FALSE(module->BundleError(23));
    // A single unload matches the one load that succeeded, so the failed attempt must leave
    // nothing behind that keeps the bundle in memory.
    module->UnloadBundle(23);
    Advance(100);
    module->CleanupCachedBundle();
    EXPECT_FALSE(Bundle(23));
}

} // namespace
} // namespace ResourceTest
