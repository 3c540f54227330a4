/*
 * Exercises the resource module over a live framework and the fixture's bundle module: requests,
 * delivery through callbacks, instance counting and the return of bundles. Most tests add bundles
 * to the table, queue requests, and run frames with StepUntil until the callbacks have recorded
 * what they saw. The callbacks capture locals by reference, so deliveries are awaited before a
 * test ends. Bundle reference counts are read after delivery: 1 means that only the cache holds
 * the bundle, 2 that the resource module also holds it for live instances. The last test checks
 * Asset by itself in its own engine harness.
 */
#include "framework/resource/ResourceModule.h"
#include "tests/framework/resource/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <string>

#include <any>
#include <stdexcept>
#include <vector>

#include "framework/kernel/FrameworkFactory.h"
#include "framework/loading/LoadingServices.h"
#include "framework/resource/ResourceServices.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Time.h"

using namespace CorvaFramework;
using Platform::Engine::AssetBundle;
using Platform::Engine::AssetKind;
using Platform::Engine::LogType;

namespace ResourceTest
{
namespace
{

// The inherited module has a delivery budget of 100, far above the number of requests made here,
// so delivery limits matter only where a test lowers it.
class ResourceModuleTest : public ResourceFixture
{
protected:
    // Keys 1..count, each a bundle with one text asset.
    void AddTexts(int count)
    {
        for (int key = 1; key <= count; ++key)
        {
            // Key 1 gives bundle Text/T1 holding a text asset named t1, the name the first test
            // expects in its callback.
            AddBundle(key, "Text/T" + std::to_string(key), "Assets/Text/t" + std::to_string(key) + ".txt",
                      {{"text", "t" + std::to_string(key), "words"}});
        }
    }

    // Loads each key through the bundle module directly, so later requests finish together.
    void Preload(const std::vector<int32_t>& keys)
    {
        std::vector<std::shared_ptr<BundleAssetBaseOperation>> operations;
        for (int32_t key : keys)
        {
            // Once these loads are done, the bundles are at hand and later requests for them
            // become ready together, so only the resource module's own rules decide the order of
            // delivery.
            operations.push_back(module->LoadAsync(key, CacheType::Normal, "", false));
        }
        // An ASSERT leaves only the function it stands in. If the wait fails here, the failure is
        // recorded but the calling test goes on.
        ASSERT_TRUE(StepUntil(
            [&]
            {
                for (const auto& operation : operations)
                {
                    // One unfinished operation keeps the wait going; an empty key list counts as
                    // finished at once.
                    if (!operation->IsDone())
                    {
                        return false;
                    }
                }
                return true;
            }));
    }
};

TEST_F(ResourceModuleTest, TenCallersOfOneKeyShareOneLoadAndTheBundleGoesBackAtTheEndOfTheFrame)
{
    AddTexts(1);
    // The count is static and not tied to this test, so it is compared with its earlier value
    // instead of a fixed number.
    const int before = AssetBundle::LoadedCount();
    std::vector<int> data;
    std::vector<const Asset*> seen;
    int frameOfFirst = -1;
    bool sameFrame = true;
    for (int i = 0; i < 10; ++i)
    {
        // The loop index travels as the request's data parameter. Reading it back in the callback
        // shows that merged requests keep their own data and are answered in the order they were
        // made.
        resources->Load(
            1,
            [&](int32_t key, Asset& asset)
            {
                EXPECT_EQ(key, 1);
                EXPECT_FALSE(asset.IsInvalid());
                // A failure here returns from the lambda only; data then never reaches 10 entries
                // and the wait below fails as well.
                ASSERT_TRUE(asset.Object());
                EXPECT_EQ(asset.Object()->Name(), "t1");
                data.push_back(std::any_cast<int>(asset.DataParm()));
                // Only the address is kept, for comparison later; the asset itself is not read
                // after the callback.
                seen.push_back(&asset);
                const int frame = static_cast<int>(Platform::Engine::Time::FrameCount());
                // The initial -1 marks that nothing has been delivered yet; from then on each
                // delivery is compared with the first one's frame.
                if (frameOfFirst < 0)
                {
                    frameOfFirst = frame;
                }
                sameFrame = sameFrame && frame == frameOfFirst;
            },
            CacheType::Normal, i);
    }
    EXPECT_EQ(resources->PendingCount(), 1u) << "one load for every caller";
    ASSERT_TRUE(StepUntil([&] { return data.size() == 10; }));
    EXPECT_TRUE(sameFrame);
    EXPECT_EQ(data, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    for (std::size_t i = 1; i < seen.size(); ++i)
    {
        EXPECT_NE(seen[i], seen[0]) << "each caller its own asset";
    }
    EXPECT_EQ(AssetBundle::LoadedCount(), before + 1);
    // Nobody kept it: the requester's reference went back in the delivery frame; the cache's stays.
    ASSERT_TRUE(Bundle(1));
    EXPECT_EQ(Bundle(1)->RefCount(), 1);
    EXPECT_FALSE(resources->IsBundleUse(1));
}

TEST_F(ResourceModuleTest, DeliveryKeepsToTheBudgetExceptForImmediateRequests)
{
    AddTexts(6);
    // Without this, bundles could finish loading in different frames and the groups below would
    // reflect load times instead of the budget.
    Preload({1, 2, 3, 4, 5, 6});
    resources->budget = 2;
    // It starts with one empty group because the callback writes to the last group without
    // checking that there is one.
    std::vector<std::vector<int32_t>> frames(1);
    auto record = [&](int32_t key, Asset&) { frames.back().push_back(key); };
    for (int32_t key = 1; key <= 5; ++key)
    {
        resources->Load(key, record);
    }
    resources->Load(6, record, CacheType::Normal, {}, true);
    int delivered = 0;
    ASSERT_TRUE(StepUntil(
        [&]
        {
            // This runs between frames: it adds what the newest group received, then opens another
            // group only if something came. Each delivery is counted once, and frames without
            // deliveries leave no gap.
            delivered += static_cast<int>(frames.back().size());
            if (!frames.back().empty())
            {
                frames.emplace_back();
            }
            return delivered == 6;
        }));
    // The final delivery also opened a new group, which is still empty.
    frames.pop_back();
    ASSERT_EQ(frames.size(), 3u);
    // Keys 5 and 4, counted from the end of the list, use up the budget of 2, and key 6 comes on
    // top because it is immediate. Within the frame the callbacks still run in request order, 4
    // before 5 before 6. The next frames take 3 and 2, then 1.
    EXPECT_EQ(frames[0], (std::vector<int32_t>{4, 5, 6})) << "the two nearest the end, and the immediate one";
    EXPECT_EQ(frames[1], (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(frames[2], (std::vector<int32_t>{1}));
    EXPECT_EQ(resources->PendingCount(), 0u);
}

TEST_F(ResourceModuleTest, RefusedRequestsAnswerAtOnceAndRequestsWithoutACallbackJoin)
{
    AddTexts(1);
    bool called = false;
    resources->Load(
        77,
        [&](int32_t key, Asset& asset)
        {
            called = true;
            EXPECT_EQ(key, 77);
            EXPECT_TRUE(asset.IsInvalid());
            EXPECT_EQ(std::any_cast<int>(asset.DataParm()), 5);
        },
        CacheType::Normal, 5);
    // No frame has been stepped since the request, so the callback must have run inside Load
    // itself. A caller has to be ready for that.
    EXPECT_TRUE(called) << "a key without a table row answers at once";
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "Request to load 77 failure!"), 1u);

    int calls = 0;
    resources->Load(1, [&](int32_t, Asset&) { ++calls; });
    // The null callback is accepted with a warning and must not be called when the shared load is
    // delivered.
    resources->Load(1, nullptr);
    EXPECT_EQ(resources->PendingCount(), 1u) << "the request without a callback joins the pending load";
    EXPECT_EQ(harness.Logs().Count(LogType::Warning, "资源加载没有回调"), 1u);
    ASSERT_TRUE(StepUntil([&] { return calls == 1; }));
    Step();
    // A reference taken for the request without a callback, and never returned, would show here as
    // 2.
    EXPECT_EQ(Bundle(1)->RefCount(), 1) << "handed back once, not kept by the silent request";
}

TEST_F(ResourceModuleTest, AThrowingCallbackIsLoggedAndTheOtherCallersStillReceive)
{
    AddTexts(1);
    int calls = 0;
    resources->Load(1,
                    [&](int32_t, Asset&)
                    {
                        // The call is counted before the throw, so the wait for 2 covers both
                        // callers even though the first one fails.
                        ++calls;
                        throw std::runtime_error("boom");
                    });
    resources->Load(1, [&](int32_t, Asset&) { ++calls; });
    ASSERT_TRUE(StepUntil([&] { return calls == 2; }));
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "load error 1 boom"), 1u);
    // The third value is the trace of the failed delivery, not an empty text.
    std::string line;
    // Searches for the record with the text up to the equals sign, since the trace that follows it
    // varies.
    for (const auto& record : harness.Logs().Records())
    {
        if (record.condition.find("load error 1 boom =") != std::string::npos)
        {
            line = record.condition;
        }
    }
    // If no record matched, line is still empty and the search gives npos, so the whole log is
    // printed and substr is never called with a bad position.
    ASSERT_NE(line.find(" ="), std::string::npos) << harness.Logs().Text();
    // Adding 2 skips the space and the equals sign, leaving only the trace.
    const std::string trace = line.substr(line.find(" =") + 2);
    EXPECT_NE(trace.find("\n  at "), std::string::npos) << line;
}

TEST_F(ResourceModuleTest, LevelLoadsMergeAndAThrowingLevelCallbackLeavesTheRoutineRunning)
{
    AddTexts(2);
    int levelCalls = 0;
    resources->LoadLevelAsync(1, "Level",
                              [&](int32_t key, Asset& asset)
                              {
                                  ++levelCalls;
                                  EXPECT_EQ(key, 1);
                                  // A level request delivers no objects, so validity has to come
                                  // from the scene flag.
                                  EXPECT_FALSE(asset.IsInvalid()) << "a scene asset is valid without objects";
                                  throw std::runtime_error("level boom");
                              });
    resources->LoadLevelAsync(1, "Level", [&](int32_t, Asset&) { ++levelCalls; });
    EXPECT_EQ(resources->PendingCount(), 1u);
    ASSERT_TRUE(StepUntil([&] { return levelCalls == 2; }));
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "load error 1 level boom"), 1u);
    bool later = false;
    // An exception that escaped the delivery routine would end it, and this later request would
    // then never be answered.
    resources->Load(2, [&](int32_t, Asset&) { later = true; });
    ASSERT_TRUE(StepUntil([&] { return later; })) << "the routine still delivers";
}

TEST_F(ResourceModuleTest, InstanceBooksCountCopiesAndSharedObjectsAndReleaseTheBundleWithTheLast)
{
    // A template is copied on Instantiate while a texture is shared, so the two bundles cover both
    // kinds of bookkeeping.
    AddBundle(1, "Role/Hero", "Assets/Role/hero.template", {{"template", "hero", "hero|Transform"}});
    AddBundle(2, "Role/Skin", "Assets/Role/skin.png", {{"texture", "skin", "pixels"}});
    EngineAsset source, first, second, texture, textureSource;
    resources->Load(1,
                    [&](int32_t, Asset& asset)
                    {
                        source = asset.Object();
                        first = asset.Instantiate();
                        second = asset.Instantiate();
                    });
    resources->Load(2,
                    [&](int32_t, Asset& asset)
                    {
                        textureSource = asset.Object();
                        texture = asset.Instantiate();
                    });
    ASSERT_TRUE(StepUntil([&] { return first && texture; }));
    // References are handed back at the end of the delivery frame, so one more step lets the
    // counts settle before they are read.
    Step();
    // Copies of the template, the texture itself.
    EXPECT_NE(first, source);
    EXPECT_NE(first->GetInstanceID(), second->GetInstanceID());
    EXPECT_TRUE(first->IsCopy());
    EXPECT_EQ(texture, textureSource);
    EXPECT_EQ(resources->InstanceCount(source->GetInstanceID()), 2u);
    EXPECT_TRUE(resources->IsBundleUse(1));
    // One reference belongs to the cache and one to the module, however many copies exist; two
    // copies do not make it 3.
    EXPECT_EQ(Bundle(1)->RefCount(), 2) << "kept: instances were made";

    // Destroying the source while copies live changes nothing.
    EngineAsset sourceRef = source;
    // Destory clears the handle it is given when it accepts the request, so a second handle is
    // passed and source stays usable. With two copies alive the request is refused and the handle
    // keeps its value.
    resources->Destory(sourceRef);
    EXPECT_TRUE(sourceRef);
    EXPECT_FALSE(source->IsUnloaded());

    // The handle first is kept aside so that the destroyed copy can still be asked whether it is
    // unloaded.
    EngineAsset firstRef = first;
    resources->Destory(firstRef);
    EXPECT_FALSE(firstRef);
    EXPECT_TRUE(first->IsUnloaded()) << "a copy is destroyed";
    Step();
    EXPECT_EQ(Bundle(1)->RefCount(), 2) << "one copy still lives";
    EXPECT_TRUE(resources->IsBooked(source->GetInstanceID()));

    // The static call leads to the same books as the module's own method. The entry disappears at
    // once, while the bundle's count is read only after the next step.
    Asset::Destory(second);
    EXPECT_FALSE(second);
    EXPECT_FALSE(resources->IsBooked(source->GetInstanceID()));
    Step();
    EXPECT_EQ(Bundle(1)->RefCount(), 1) << "handed back with the last instance";
    EXPECT_FALSE(resources->IsBundleUse(1));

    // The shared texture leaves the books without being destroyed.
    resources->Destory(texture);
    EXPECT_FALSE(texture);
    EXPECT_FALSE(textureSource->IsUnloaded());
    EXPECT_FALSE(resources->IsBooked(textureSource->GetInstanceID()));
    Step();
    EXPECT_EQ(Bundle(2)->RefCount(), 1);

    // Unknown to the books: a stray copy goes, a bundle's own asset stays.
    EngineAsset stray = source->Clone();
    EngineAsset strayRef = stray;
    resources->Destory(strayRef);
    EXPECT_TRUE(stray->IsUnloaded());
    // The same call was refused earlier because copies were alive. With none left the handle is
    // cleared, yet the asset stays loaded because it belongs to its bundle.
    resources->Destory(sourceRef);
    EXPECT_FALSE(sourceRef);
    EXPECT_FALSE(source->IsUnloaded());
}

// Copies of two sources, made in turn and destroyed in an order unlike the making: each leaves its own
// source's books, a shared texture booked twice leaves with its second destroy, and a copy destroyed
// again is a stray.
TEST_F(ResourceModuleTest, CopiesOfSeveralSourcesLeaveTheirOwnBooksInAnyOrder)
{
    AddBundle(1, "Role/Hero", "Assets/Role/hero.template", {{"template", "hero", "hero|Transform"}});
    AddBundle(2, "Role/Shadow", "Assets/Role/shadow.template", {{"template", "shadow", "shadow|Transform"}});
    AddBundle(3, "Role/Skin", "Assets/Role/skin.png", {{"texture", "skin", "pixels"}});
    EngineAsset hero, shadow, skin;
    std::vector<EngineAsset> heroes, shadows, skins;
    resources->Load(1, [&](int32_t, Asset& asset) { hero = asset.Object(); });
    resources->Load(2, [&](int32_t, Asset& asset) { shadow = asset.Object(); });
    resources->Load(3, [&](int32_t, Asset& asset) { skin = asset.Object(); });
    ASSERT_TRUE(StepUntil([&] { return hero && shadow && skin; }));
    for (int i = 0; i < 3; ++i)
    {
        // Copies can be made outside the delivery callback too; the bundle key is passed along so
        // that the module knows which bundle the instance keeps in use.
        heroes.push_back(resources->Instantiate(hero, 1));
        shadows.push_back(resources->Instantiate(shadow, 2));
    }
    // Both calls yield the same shared texture, so the books must count bookings and not distinct
    // objects.
    skins.push_back(resources->Instantiate(skin, 3));
    skins.push_back(resources->Instantiate(skin, 3));
    const auto count = [&](const EngineAsset& source)
    { return resources->InstanceCount(source->GetInstanceID()); };
    ASSERT_EQ(count(hero), 3u);
    ASSERT_EQ(count(shadow), 3u);
    ASSERT_EQ(count(skin), 2u);

    EngineAsset firstHero = heroes[0];
    resources->Destory(heroes[0]);
    EXPECT_TRUE(firstHero->IsUnloaded());
    resources->Destory(shadows[1]);
    resources->Destory(heroes[2]);
    // Heroes 0 and 2 are gone, leaving 1 of 3; shadow 1 is gone, leaving 2 of 3. A copy charged to
    // the wrong source would upset both numbers.
    EXPECT_EQ(count(hero), 1u);
    EXPECT_EQ(count(shadow), 2u);

    resources->Destory(skins[0]);
    EXPECT_EQ(count(skin), 1u) << "booked twice, destroyed once";
    resources->Destory(skins[1]);
    EXPECT_FALSE(resources->IsBooked(skin->GetInstanceID()));
    EXPECT_FALSE(skin->IsUnloaded()) << "a shared asset is never destroyed";

    // Destroyed again: no longer booked anywhere, so a stray that changes no books.
    resources->Destory(firstHero);
    // The handle is cleared even though nothing was booked, and the counts below must not drop a
    // second time for the same copy.
    EXPECT_FALSE(firstHero);
    EXPECT_EQ(count(hero), 1u);
    EXPECT_EQ(count(shadow), 2u);

    resources->Destory(shadows[2]);
    resources->Destory(heroes[1]);
    resources->Destory(shadows[0]);
    EXPECT_FALSE(resources->IsBooked(hero->GetInstanceID()));
    EXPECT_FALSE(resources->IsBooked(shadow->GetInstanceID()));
    // The entries go with the last copies; the step gives the module a frame to hand the bundles
    // back before their use is checked.
    Step();
    EXPECT_FALSE(resources->IsBundleUse(1));
    EXPECT_FALSE(resources->IsBundleUse(2));
    EXPECT_FALSE(resources->IsBundleUse(3));
}

TEST_F(ResourceModuleTest, AMarkedBundleStaysUntilAManualDestroy)
{
    AddTexts(1);
    bool done = false;
    resources->Load(
        1,
        [&](int32_t key, Asset&)
        {
            // The mark has to be set during delivery, because an unmarked bundle without instances
            // goes back at the end of that frame.
            resources->MarkBundleUse(key);
            done = true;
        },
        CacheType::Manual);
    ASSERT_TRUE(StepUntil([&] { return done; }));
    Step();
    EXPECT_TRUE(resources->IsBundleUse(1));
    EXPECT_TRUE(module->IsBundleUse(1)) << "the cache policy asks the resource module";
    ASSERT_TRUE(Bundle(1));
    // An explicit destroy succeeds in spite of the mark and removes the bundle.
    EXPECT_TRUE(resources->DestoryBundle(1));
    EXPECT_FALSE(Bundle(1));
    // Key 2 was never loaded, let alone with the Manual cache type, so the call refuses it.
    EXPECT_FALSE(resources->DestoryBundle(2)) << "only a Manual key";
}

TEST_F(ResourceModuleTest, TheLoadingServicesReachTheModule)
{
    AddTexts(1);
    InstallResourceServices();
    EXPECT_TRUE(FrameworkFactory::CreateModule("CorvaFramework.ResourceModule"));
    LoadingServices& services = LoadingServices::Current();
    AssetRef received;
    int answers = 0;
    services.LoadResource(1, LoadingValues::CacheTypeNormal,
                          [&](int32_t, const AssetRef& asset)
                          {
                              received = asset;
                              ++answers;
                          });
    services.LoadResource(55, LoadingValues::CacheTypeNormal,
                          [&](int32_t key, const AssetRef& asset)
                          {
                              EXPECT_EQ(key, 55);
                              EXPECT_FALSE(asset);
                              ++answers;
                          });
    // Key 55 has no table row and is answered with an empty reference before any frame runs; key 1
    // still has to load.
    EXPECT_EQ(answers, 1);
    ASSERT_TRUE(StepUntil([&] { return answers == 2; }));
    EXPECT_TRUE(received);
}

TEST(AssetTest, ValidityFollowsTheArrayThenTheObjectAndNoneIsShared)
{
    // This is a plain TEST without a fixture, so it brings up the engine and its log capture
    // itself. Declared first, the harness is destroyed after the assets below.
    CorvaTest::EngineHarness harness;
    auto payload = std::make_shared<const std::vector<uint8_t>>();
    auto object = std::make_shared<Platform::Engine::BundleAsset>("a", AssetKind::Text, payload);
    struct Case
    {
        EngineAsset object;
        // An absent array and an empty one differ: without an array the single object decides
        // validity, while an empty array makes the asset invalid even when an object is present.
        AssetArray objects;
        bool scene;
        bool invalid;
    };
    const Case cases[] = {
        {object, std::vector<EngineAsset>{}, false, true},
        {nullptr, std::vector<EngineAsset>{object}, false, false},
        {object, std::nullopt, false, false},
        {nullptr, std::nullopt, false, true},
        {nullptr, std::nullopt, true, false},
    };
    for (const Case& c : cases)
    {
        auto asset = Asset::Create(9, c.object, c.objects, {}, c.scene);
        EXPECT_EQ(asset->IsInvalid(), c.invalid);
        Asset::Release(asset);
    }
    // Two of the five rows are invalid, the empty array and the one with nothing at all, and each
    // is reported once.
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "Asset is invalid : 9"), 2u);
    Asset& first = Asset::None(1);
    Asset& second = Asset::None(2);
    // None hands out one shared instance, and the second call replaces its data. Reading through
    // first therefore gives 2, so a caller must not rely on it after another call to None.
    EXPECT_EQ(&first, &second);
    EXPECT_TRUE(second.IsInvalid());
    EXPECT_EQ(std::any_cast<int>(first.DataParm()), 2);
}

} // namespace
} // namespace ResourceTest
