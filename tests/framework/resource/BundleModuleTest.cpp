/*
 * Runs a bundle module against real packed files. A test first fills the bundle and dependency
 * tables, which also packs the files, then starts loads by key and steps frames until their
 * operations are done. Rows must stand in the tables before the load that reads them. Outcomes are
 * read from the operation, from the module's lookup of loaded bundles and from reference counts.
 * Idle time passes through Advance, and the tests call the cache sweeps by hand, so what a sweep
 * keeps or drops can be checked right after it.
 */
#include "framework/resource/BundleModule.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/framework/resource/BundleTestSupport.h"

#include <gtest/gtest.h>

#include "platform/engine/AssetBundle.h"

using namespace CorvaFramework;
using Platform::Engine::AssetBundle;
using Platform::Engine::AssetKind;

namespace ResourceTest
{
namespace
{

// Tests may reuse the same small keys, since the fixture makes a new module for each one and
// clears both tables in TearDown.
class BundleTreeTest : public BundleFixture
{
protected:
    // Hero (1) needs its skin (2) and its material (3).
    void AddTree()
    {
        AddBundle(1, "Role/Hero", "Assets/Role/hero.template",
                  {{"template", "hero", "hero|Transform\nhero/body|MeshRenderer,MeshFilter"}});
        AddBundle(2, "Role/HeroSkin", "Assets/Role/skin.png", {{"texture", "skin", "pixels"}});
        AddBundle(3, "Role/HeroMat", "Assets/Role/hero.mat", {{"material", "hero", "shader=Standard"}});
        // The row is stored under the key that needs the others: loading 1 brings in 2 and 3,
        // while loading 2 brings in nothing else.
        AddDependencies(1, {2, 3});
    }
};

TEST_F(BundleTreeTest, ATreeLoadsWithinTheBudgetIsCountedSweptAndUnloaded)
{
    AddTree();
    module->budget = 1;
    // LoadedCount is shared by the whole process, so the test compares with this starting value
    // and not with zero.
    const int before = AssetBundle::LoadedCount();
    auto operation = module->LoadAsync(1, CacheType::Normal, "", false);
    ASSERT_TRUE(operation);
    int mostStarted = 0;
    // StepUntil calls this condition before each frame, so it doubles as a probe: it counts the
    // started loaders between frames and keeps the highest count seen.
    ASSERT_TRUE(StepUntil([&] {
        int started = 0;
        for (const auto& [key, loader] : module->BundleLoads())
        {
            started += loader->IsStart() ? 1 : 0;
        }
        mostStarted = std::max(mostStarted, started);
        return operation->IsDone();
    }));
    EXPECT_EQ(mostStarted, 1) << "one loader in flight at a time";
    auto asset = operation->Get();
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->Kind(), AssetKind::Template);
    EXPECT_EQ(asset->Name(), "hero");
    // The hero and its two dependencies make three engine bundles.
    EXPECT_EQ(AssetBundle::LoadedCount(), before + 3);

    // The requester's reference and the cache's; each dependency one Depend reference.
    EXPECT_EQ(Bundle(1)->RefCount(), 2);
    EXPECT_EQ(Bundle(2)->RefCount(), 1);
    EXPECT_EQ(Bundle(3)->RefCount(), 1);

    // The requester lets go; the cache keeps it until it has been idle long enough.
    EXPECT_FALSE(module->UnloadBundle(1));
    // UnloadBundle took the count from 2 to 1 and returned false, as the cache's reference still
    // holds the bundle.
    EXPECT_EQ(Bundle(1)->RefCount(), 1);
    Advance(6000);
    module->CleanupCachedBundle(BundleModule::BUNDLEMANAGER_CLEANUP_CACHED_CALL_KEY);
    EXPECT_TRUE(Bundle(1));
    // Requested again: the idle time starts anew.
    module->LoadBundle(1, CacheType::Normal, false, false);
    // This sweep comes 12 seconds after the requester let go but only 6 after the new request, so
    // the bundle stays. Six more seconds make 12 idle ones, and the next sweep drops it.
    Advance(6000);
    module->CleanupCachedBundle(BundleModule::BUNDLEMANAGER_CLEANUP_CACHED_CALL_KEY);
    EXPECT_TRUE(Bundle(1));
    Advance(6000);
    module->CleanupCachedBundle(BundleModule::BUNDLEMANAGER_CLEANUP_CACHED_CALL_KEY);
    EXPECT_FALSE(Bundle(1));
    // The dependencies had one reference each, held for the hero, so they go in the same sweep as
    // the hero.
    EXPECT_FALSE(Bundle(2));
    EXPECT_FALSE(Bundle(3));
    EXPECT_EQ(module->BundleCount(), 0u);
    EXPECT_EQ(AssetBundle::LoadedCount(), before);
    // In strict mode the asset held here is unloaded with its bundle, otherwise it outlives it.
    // Comparing the two flags lets the check hold in either mode.
    EXPECT_TRUE(asset->IsUnloaded() == module->IsStrictModel());
}

TEST_F(BundleTreeTest, ABundleInUseOrWithAFailedDependencyStaysThroughSweeps)
{
    AddTree();
    // A table path that leaves the resource folder is refused: that load fails.
    AddBundle(4, "../Broken", "Assets/Role/broken.png", {}, false);
    // The dependency row may come before bundle 5's own row, as long as both are there when
    // LoadAsync is called.
    AddDependencies(5, {4});
    AddBundle(5, "Role/Needy", "Assets/Role/needy.txt", {{"text", "needy", "words"}});
    bool inUse = true;
    // The query captures inUse by reference, so clearing the flag further down changes its answer
    // without a new query being set.
    module->SetBundleUseQuery([&](int32_t key) { return key == 1 && inUse; });
    auto hero = module->LoadAsync(1, CacheType::Long, "", false);
    auto needy = module->LoadAsync(5, CacheType::Normal, "", false);
    ASSERT_TRUE(StepUntil([&] { return hero->IsDone() && needy->IsDone(); }));
    EXPECT_TRUE(needy->Get()) << "the bundle loaded; only its dependency failed";
    std::string error;
    std::shared_ptr<BundleObject> bundle;
    EXPECT_EQ(module->TryGetBundle(5, error, bundle), Bundle_Operation_Result::DependencyFailed);
    EXPECT_NE(error.find(" | "), std::string::npos);

    // Both requesters let go first, so that what keeps the bundles below is the use query for 1
    // and the failed dependency for 5.
    module->UnloadBundle(1);
    module->UnloadBundle(5);
    module->CleanupCachedBundle();
    EXPECT_TRUE(Bundle(1)) << "in use";
    EXPECT_TRUE(Bundle(5)) << "a dependency failed";
    inUse = false;
    Advance(30000);
    module->CleanupCachedBundle(BundleModule::BUNDLEMANAGER_CLEANUP_CACHED_CALL_KEY);
    EXPECT_TRUE(Bundle(1)) << "Long outlives 30 idle seconds";
    // Without the key the sweep does not wait for the idle time: the bundle that the keyed sweep
    // has just left in place goes at once.
    module->CleanupCachedBundle();
    EXPECT_FALSE(Bundle(1));
    // Nothing here was loaded as Manual, so clearing that class finds no entry to drop.
    EXPECT_EQ(module->CachePolicy().ClearCache(CacheType::Manual, 0.0f), 0u);
}

TEST_F(BundleTreeTest, TwoRequestersHoldTheBundleAndTheCacheKeepsIt)
{
    AddTree();
    // A single Depend request leaves a dependency at 1 in the first test; two requests for the
    // same key make 2.
    auto first = module->LoadAsync(2, CacheType::Depend, "", false);
    auto second = module->LoadAsync(2, CacheType::Depend, "", false);
    ASSERT_TRUE(StepUntil([&] { return first->IsDone() && second->IsDone(); }));
    // One loader, whose pending Depend reference became a reference of the object.
    EXPECT_EQ(Bundle(2)->RefCount(), 2);
    // A holder that takes the engine bundle holds a reference too.
    EXPECT_EQ(Bundle(2)->TakeAssetBundle(), Bundle(2)->AssetBundle());
    EXPECT_EQ(Bundle(2)->RefCount(), 3);
    module->SetIsStrictModel(true);
    module->CachePolicy().AddCache(CacheType::Normal, 2, 10);
    Advance(100);
    // This sweep would drop an unused bundle at once, but none of the three references has been
    // given back. The bundle stays, and so does its cache entry, which a later sweep can act on.
    module->CleanupCachedBundle();
    ASSERT_TRUE(Bundle(2));
    EXPECT_FALSE(Bundle(2)->ReleaseByCache);
    EXPECT_EQ(module->CachePolicy().EntryCount(CacheType::Normal), 1u);
}

TEST_F(BundleTreeTest, AKeyLoadingInTheOtherQueueJoinsItsLoader)
{
    AddTree();
    auto grouped = module->LoadAsync(2, CacheType::Normal, "", false);
    auto immediate = module->LoadAsync(2, CacheType::Normal, "", true);
    // Checked before any frame runs: the second call found the loader of the first and made none
    // of its own, although it asked for the other queue.
    EXPECT_EQ(module->BundleLoads().size(), 1u);
    ASSERT_TRUE(StepUntil([&] { return grouped->IsDone() && immediate->IsDone(); }));
    EXPECT_EQ(grouped->Get(), immediate->Get());
    // One Normal load alone also ends at 2, the requester's and the cache's reference, so the
    // joining request raises the count no further.
    EXPECT_EQ(Bundle(2)->RefCount(), 2);
}

TEST_F(BundleTreeTest, AnImmediateLoadLeavesItsDependenciesToTheGroupedQueue)
{
    AddTree();
    // Delaying the creation of engine bundles keeps the load unfinished long enough for the checks
    // before StepUntil. The setting is global; the fixture's TearDown resets it.
    Platform::Engine::AssetBundle::SetCreateDelayFrames(2);
    auto level = module->LoadLevelAsync(1, "Hero", CacheType::Normal);
    // BundleLoads shows the grouped queue. Of the three bundles of the tree, bundle 1 is loaded
    // immediately and so is absent from it.
    EXPECT_EQ(module->BundleLoads().size(), 2u) << "the dependencies only";
    EXPECT_FALSE(module->BundleLoads().contains(1));
    EXPECT_FALSE(level->IsDone());
    ASSERT_TRUE(StepUntil([&] { return level->IsDone(); }));
    EXPECT_TRUE(Bundle(1) && Bundle(2) && Bundle(3));
    // A link runs one way, with the dependency first and the bundle that needs it second.
    EXPECT_TRUE(module->Test_IsBundleLinkInfo(2, 1));
    EXPECT_FALSE(module->Test_IsBundleLinkInfo(1, 2));
}

TEST_F(BundleTreeTest, AMissingDependencyOutweighsAFailedOne)
{
    AddBundle(1, "Role/Hero", "Assets/Role/hero.template", {{"template", "hero", "hero"}});
    AddBundle(2, "../Refused", "Assets/x.png", {}, false);
    AddBundle(3, "Role/Slow", "Assets/slow.png", {{"texture", "slow", "pixels"}});
    AddDependencies(1, {3, 2});
    // With one load at a time there is a stretch in which bundle 1 has arrived and bundle 3 has
    // not, which is the state this test needs.
    module->budget = 1;
    auto operation = module->LoadAsync(1, CacheType::Normal, "", false);
    ASSERT_TRUE(StepUntil([&] { return Bundle(1) != nullptr; }));
    // Stops the test if that state was missed, since the results expected below hold only while
    // bundle 3 is absent.
    ASSERT_FALSE(Bundle(3));
    std::string error;
    std::shared_ptr<BundleObject> bundle;
    EXPECT_EQ(module->TryGetBundle(1, error, bundle), Bundle_Operation_Result::DependencyNotFound);
    // The error is the missing key followed by the Chinese words for "does not exist".
    EXPECT_EQ(error, "3不存在");
    EXPECT_FALSE(operation->IsDone()) << "waits for the dependency still loading";
    ASSERT_TRUE(StepUntil([&] { return operation->IsDone(); }));
    EXPECT_EQ(module->TryGetBundle(1, error, bundle), Bundle_Operation_Result::DependencyFailed);
    // With bundle 3 loaded, only the refusal of bundle 2 is left. The separator follows each
    // failed dependency's error, even a single one.
    EXPECT_EQ(error, *module->BundleError(2) + " | ");
    EXPECT_TRUE(operation->Get());
}

TEST_F(BundleTreeTest, ThePackerRefusesAListItCannotRead)
{
    // Pack returns what std::system gives, so the test asks only for a result other than zero and
    // not for a particular exit code.
    EXPECT_NE(Pack(1, {{"script", "code", "os.exit()"}}, PackagedResource() / "bad.pkg"), 0);
    EXPECT_NE(Pack(1, {{"template", "t", "root|LuaBehaviour"}}, PackagedResource() / "bad.pkg"), 0);
    // Pack creates the target's folder before it runs the packer, so the file itself has to be
    // looked for.
    EXPECT_FALSE(fs::exists(PackagedResource() / "bad.pkg"));
}

TEST_F(BundleTreeTest, DifferentNamesOnOneBundleGetTheirOwnAssets)
{
    // The .txt path makes the loads ask for text assets. The texture also named hello shows that
    // name and kind both have to match.
    AddBundle(7, "Ui/Words", "Assets/Ui/words.txt",
              {{"text", "hello", "Hello"}, {"text", "bye", "Bye"}, {"texture", "hello", "pixels"}});
    auto hello = module->LoadAsync(7, CacheType::Normal, "hello", false);
    auto bye = module->LoadAsync(7, CacheType::Normal, "bye", false);
    auto all = module->LoadAsync(7, CacheType::Normal, "", false);
    ASSERT_TRUE(StepUntil([&] { return hello->IsDone() && bye->IsDone() && all->IsDone(); }));
    ASSERT_TRUE(hello->Get()) << harness.Logs().Text();
    EXPECT_EQ(hello->Get()->Text(), "Hello");
    EXPECT_EQ(bye->Get()->Text(), "Bye");
    EXPECT_EQ(all->GetObjects().size(), 2u) << "text assets only";
    // Two of the three assets are text; Get gives the first of them in packing order.
    EXPECT_EQ(all->Get()->Text(), "Hello");
}

TEST_F(BundleTreeTest, AMissingAssetEndsTheOperationWithAnError)
{
    AddBundle(8, "Ui/Few", "Assets/Ui/few.txt", {{"text", "one", "1"}});
    auto missing = module->LoadAsync(8, CacheType::Normal, "two", false);
    ASSERT_TRUE(StepUntil([&] { return missing->IsDone(); }));
    EXPECT_FALSE(missing->Get());
    // An unknown key yields no operation at all, while a missing asset yields one that finishes
    // without a result. Callers have to test the pointer before using it.
    EXPECT_FALSE(module->LoadAsync(999, CacheType::Normal, "", false)) << "no table row";
}

TEST_F(BundleTreeTest, VariantsPickTheKindOfTheirFiles)
{
    // Both bundles hold a texture and a sprite of the same name, so the text that comes back tells
    // which kind was asked for. Only the atlas folder in this path makes it a sprite.
    AddBundle(9, "Ui/Icon", "Assets/ArtResource/UIAtlas/icon.PNG",
              {{"texture", "icon", "as texture"}, {"sprite", "icon", "as sprite"}});
    AddBundle(10, "Ui/Back", "Assets/Other/back.png",
              {{"texture", "back", "as texture"}, {"sprite", "back", "as sprite"}});
    auto icon = module->LoadAsync(9, CacheType::Normal, "icon", false);
    auto back = module->LoadAsync(10, CacheType::Normal, "back", false);
    ASSERT_TRUE(StepUntil([&] { return icon->IsDone() && back->IsDone(); }));
    EXPECT_EQ(icon->Get()->Text(), "as sprite");
    EXPECT_EQ(back->Get()->Text(), "as texture");
}

// The row's length is for the cache only: a file on the device is read whatever length the row lists.
TEST_F(BundleTreeTest, ALocalFileLoadsWhateverLengthItsRowLists)
{
    auto row = AddBundle(11, "Ui/Listed", "Assets/Ui/listed.txt", {{"text", "listed", "here"}});
    // AddBundle returns the row object it put in the table, so the module sees the raised length.
    row->BytesLength += 7;
    auto operation = module->LoadAsync(11, CacheType::Normal, "listed", false);
    ASSERT_TRUE(StepUntil([&] { return operation->IsDone(); }));
    ASSERT_TRUE(operation->Get()) << harness.Logs().Text();
    EXPECT_EQ(operation->Get()->Text(), "here");
    EXPECT_FALSE(module->BundleError(11));
}

// The manifest bundle has no row in the bundle table: its load goes by the row the caller gives, queues no
// dependencies, and the module takes the manifest asset once the operation has left the list.
TEST_F(BundleTreeTest, AManifestLoadGivesTheModuleItsManifest)
{
    auto row =
        AddBundle(50, "Manifest/Main", "Assets/Manifest/main.txt",
                  {{"text", std::string(BundleModule::ManifestName), "1:2,3"}, {"text", "other", "x"}});
    // Takes the row out of the table; the local pointer keeps it alive for the call below.
    BundleInfoDataPool::Instance().Clear();
    // Key 51 has no row, so an attempt to load it would have to fail; the BundleError check below
    // looks for the trace of that.
    AddDependencies(50, {51});
    auto operation = module->LoadManifestAsync(row, CacheType::Normal, false);
    ASSERT_TRUE(operation);
    ASSERT_TRUE(StepUntil([&] { return module->ManifestObject() != nullptr; }));
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(module->ManifestObject()->Name(), BundleModule::ManifestName);
    EXPECT_EQ(module->ManifestObject()->Text(), "1:2,3");
    EXPECT_FALSE(module->BundleError(51)) << "a manifest load queues no dependencies";
    EXPECT_TRUE(module->BundleLoads().empty());
    EXPECT_TRUE(Bundle(50));
}

TEST_F(BundleTreeTest, AFailedManifestLoadTakesItsEmptyResult)
{
    // A manifest has to be in place beforehand, otherwise the final null check would pass without
    // the load having done anything.
    const auto held = std::make_shared<Platform::Engine::BundleAsset>(
        "held", AssetKind::Text, std::make_shared<const std::vector<uint8_t>>());
    module->SetManifestObject(held);
    // A bundle without its manifest asset, and one whose file is empty.
    auto without = AddBundle(52, "Manifest/Without", "Assets/Manifest/without.txt", {{"text", "other", "x"}});
    // This path must equal the lower-cased row path of bundle 53 plus ".pkg". The folder is
    // created by hand because AddBundle packs nothing for that row.
    const fs::path empty = PackagedResource() / "manifest/empty.pkg";
    fs::create_directories(empty.parent_path());
    std::ofstream(empty, std::ios::binary).close();
    auto broken = AddBundle(53, "Manifest/Empty", "Assets/Manifest/empty.txt", {}, false);
    for (const auto& row : {without, broken})
    {
        SCOPED_TRACE(row->Key);
        // Set again in each round, because the round before leaves the module without a manifest.
        module->SetManifestObject(held);
        auto operation = module->LoadManifestAsync(row, CacheType::Normal, true);
        EXPECT_TRUE(operation->MoveNext()) << "the enumerator form advances while the load runs";
        ASSERT_TRUE(StepUntil([&] { return !operation->MoveNext(); }));
        EXPECT_TRUE(operation->IsDone());
        EXPECT_TRUE(operation->Current().IsNull());
        // The module takes the result after the operation has ended, so frames must pass before
        // its manifest is looked at.
        Step();
        Step();
        EXPECT_FALSE(operation->Get());
        EXPECT_EQ(module->ManifestObject(), nullptr);
    }
    EXPECT_TRUE(module->BundleError(53));
}

TEST(BundleModuleLogTest, OnlyTheErrorLevelReachesTheLog)
{
    using Platform::Engine::LogType;
    CorvaTest::CDebugCapture logs;
    // The four levels share the word "dropped", so one Contains check at the end covers them all.
    for (LogType level : {LogType::Assert, LogType::Warning, LogType::Log, LogType::Exception})
    {
        BundleModule::Log(level, "dropped {0}", static_cast<int>(level));
    }
    BundleModule::Log(LogType::Error, "{0} :  is an error bundle deletion operation!", 7);
    ASSERT_EQ(logs.Errors().size(), 1U);
    EXPECT_TRUE(logs.Contains("7 :  is an error bundle deletion operation!"));
    EXPECT_FALSE(logs.Contains("dropped"));
}

} // namespace
} // namespace ResourceTest
