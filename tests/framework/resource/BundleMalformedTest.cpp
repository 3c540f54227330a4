/*
 * Gives the bundle loader damaged files, a refused path and a forced creation failure, and checks
 * that every such load still ends, without an asset and with an error kept for its key. PutFile
 * writes raw bytes into the packaged folder, bypassing the packer, and adds a matching row. Loads
 * are started together and stepped as a group, which also shows that bad bundles do not hold up a
 * good one.
 */
#include "framework/resource/BundleModule.h"
#include "framework/resource/BundleUtility.h"
#include "framework/utility/FileUtility.h"
#include "tests/framework/resource/BundleTestSupport.h"

#include <gtest/gtest.h>

using namespace CorvaFramework;
using Platform::Engine::LogType;

namespace ResourceTest
{
namespace
{

class BundleMalformedTest : public BundleFixture
{
protected:
    // A row whose packaged file holds exactly these bytes.
    void PutFile(int32_t key, const std::string& path, const std::vector<uint8_t>& bytes)
    {
        const fs::path file = PackagedResource() / Lower(path + ".pkg");
        fs::create_directories(file.parent_path());
        FileUtility::ReplaceFile(file.string(), bytes);
        auto row = AddBundle(key, path, "Assets/x.txt", {}, false);
        // Listing the true length means that the content, not its size, is what makes the load
        // fail.
        row->BytesLength = static_cast<int64_t>(bytes.size());
    }
};

TEST_F(BundleMalformedTest, BadFilesEndTheirLoadsWithALoggedError)
{
    AddBundle(1, "Good/One", "Assets/one.txt", {{"text", "one", "fine"}});
    // AddBundle has to run first, since it creates the file read here; value() throws if the read
    // gives nothing.
    const std::vector<uint8_t> good = FileUtility::ReadAllBytes((PackagedResource() / "good/one.pkg").string()).value();
    const std::string junk = "not a bundle at all";
    const std::vector<uint8_t> plainJunk(junk.begin(), junk.end());

    PutFile(2, "Bad/Truncated", std::vector<uint8_t>(good.begin(), good.begin() + 16));
    PutFile(3, "Bad/Garbage", plainJunk);
    // Once deciphered, these bytes are the same junk again, so this load fails at a later point
    // than key 3, whose bytes were never enciphered.
    PutFile(4, "Bad/NotABundle", BundleUtility::Encipher(plainJunk));
    PutFile(5, "Bad/Empty", {});
    auto longer = good;
    longer.push_back(0);
    PutFile(6, "Bad/Longer", longer);
    // PutFile listed the real size, so the row is set back to make the file one byte longer than
    // listed.
    BundleInfoDataPool::Instance().Get(6)->BytesLength = static_cast<int64_t>(good.size());

    std::vector<std::shared_ptr<BundleAssetBaseOperation>> operations;
    for (int32_t key = 1; key <= 6; ++key)
    {
        operations.push_back(module->LoadAsync(key, CacheType::Normal, "", false));
    }
    ASSERT_TRUE(StepUntil([&] {
        return std::all_of(operations.begin(), operations.end(), [](const auto& op) { return op->IsDone(); });
    }));
    EXPECT_TRUE(operations[0]->Get()) << "a good bundle beside bad ones still loads";
    for (int32_t key = 2; key <= 6; ++key)
    {
        // Keys start at 1 and the vector at 0, so key 6 is operations[5].
        EXPECT_FALSE(operations[static_cast<std::size_t>(key - 1)]->Get()) << key;
        EXPECT_TRUE(module->BundleError(key)) << key;
    }
    EXPECT_GE(harness.Logs().Count(LogType::Error), 5u);
}

TEST_F(BundleMalformedTest, ForcedCreationFailuresAndRefusedPathsAreErrors)
{
    AddBundle(1, "Good/One", "Assets/one.txt", {{"text", "one", "fine"}});
    AddBundle(2, "/etc/passwd", "Assets/x.txt", {}, false);
    // One forced failure is enough: key 2 is refused because of its absolute path, and key 1 is
    // the load that reaches creation.
    Platform::Engine::AssetBundle::ForceCreateFailures(1);
    Platform::Engine::AssetBundle::SetCreateDelayFrames(3);
    auto failed = module->LoadAsync(1, CacheType::Normal, "", false);
    auto refused = module->LoadAsync(2, CacheType::Normal, "", false);
    ASSERT_TRUE(StepUntil([&] { return failed->IsDone() && refused->IsDone(); }));
    ASSERT_TRUE(module->BundleError(1));
    EXPECT_NE(module->BundleError(1)->find("Create a bundle failure"), std::string::npos);
    ASSERT_TRUE(module->BundleError(2));
    EXPECT_NE(module->BundleError(2)->find("refused bundle path"), std::string::npos);
}

} // namespace
} // namespace ResourceTest
