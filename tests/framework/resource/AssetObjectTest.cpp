/*
 * Exercises asset holders and the Asset values delivered to them: loading by key, making and
 * destroying instances, validity and reuse through pools. The holder tests add a bundle row, call
 * Load and then step frames until the answer has arrived, so their checks depend on how many
 * frames have passed. The other tests mostly build Assets directly with Asset::Create, which lets
 * them pick the object, array and scene flag without a load. Released objects go back to shared
 * pools, so a test must not rely on an object's contents after giving it back, except to check
 * that it was cleared.
 */
#include "framework/resource/AssetObject.h"
#include "tests/framework/resource/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include "framework/config/FrameworkConfig.h"
#include "framework/resource/ResourceUtility.h"
#include "platform/engine/Transform.h"
#include "tests/fixtures/CDebugCapture.h"

using namespace CorvaFramework;

namespace ResourceTest
{
namespace
{

class AssetObjectTest : public ResourceFixture
{
};

TEST_F(AssetObjectTest, AHolderKeepsItsLoadAndDestroysItsInstancesTogether)
{
    AddBundle(1, "Role/Hero", "Assets/Role/hero.template", {{"template", "hero", "hero|Transform"}});
    auto holder = AssetObject::CreateAssetObject();
    EXPECT_FALSE(holder->Instantiate()) << "nothing before the load";
    int completed = 0;
    // The lambda captures locals by reference, which holds because the load finishes inside this
    // test. It receives the holder itself, not a copy, hence the address comparison.
    holder->SetCompleteCallBack(
        [&](AssetObject& done)
        {
            EXPECT_EQ(&done, holder.get());
            ++completed;
        });
    holder->Load(1);
    ASSERT_TRUE(StepUntil([&] { return holder->IsDone(); }));
    EXPECT_EQ(completed, 1);
    // One more frame lets the delivered Asset be returned before any instance is made. Without it
    // the test would not show that the holder works from its own copy.
    Step();
    // The delivered Asset is back in its pool, the holder's copy still makes instances.
    EngineAsset first = holder->Instantiate();
    EngineAsset second = holder->Instantiate();
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->IsCopy());
    EXPECT_EQ(holder->InstanceCount(), 2u);
    // Two instances are alive while RefCount is 1, so instances are not counted there. IsBundleUse
    // is the call that reports them.
    EXPECT_EQ(Bundle(1)->RefCount(), 1)
        << "the bundle went back in the delivery frame; instances keep it in use";
    EXPECT_TRUE(resources->IsBundleUse(1));

    // This clone comes from the instance and not from holder->Instantiate(), so the holder has no
    // record of it and must leave it alone. Only destroying first takes the count from 2 to 1.
    EngineAsset stranger = first->Clone();
    holder->Destory(stranger);
    EXPECT_FALSE(stranger->IsUnloaded()) << "only its own instances";
    holder->Destory(first);
    EXPECT_TRUE(first->IsUnloaded());
    EXPECT_EQ(holder->InstanceCount(), 1u);

    // second was never destroyed by hand, so its unloading shows that the holder takes its
    // remaining instances with it. The local pointer keeps the holder readable for the checks of
    // its cleared state.
    AssetObject::DestoryAssetObject(holder);
    EXPECT_TRUE(second->IsUnloaded());
    EXPECT_FALSE(holder->IsDone());
    EXPECT_EQ(holder->Key(), 0);
    Step();
    EXPECT_FALSE(resources->IsBundleUse(1));
}

TEST_F(AssetObjectTest, AHolderGivenBackBeforeItsLoadAnswersIgnoresTheAnswer)
{
    AddBundle(1, "Text/T", "Assets/Text/t.txt", {{"text", "t", "words"}});
    auto holder = AssetObject::CreateAssetObject();
    bool completed = false;
    holder->SetCompleteCallBack([&](AssetObject&) { completed = true; });
    holder->Load(1);
    // No frame has been stepped since Load, so the request is still open when the holder goes
    // back.
    AssetObject::DestoryAssetObject(holder);
    // Waiting for the pending count to reach 0 proves that the load has ended. Otherwise a missing
    // callback could just mean that the answer had not come yet.
    ASSERT_TRUE(StepUntil([&] { return resources->PendingCount() == 0; }));
    EXPECT_FALSE(completed);
    EXPECT_FALSE(holder->IsDone());
}

TEST_F(AssetObjectTest, AssetsInstantiateTheFirstElementAndSpritesByName)
{
    using Platform::Engine::AssetKind;
    using Platform::Engine::BundleAsset;
    // An empty payload is enough, since only kind, name and object identity are compared.
    auto payload = std::make_shared<const std::vector<uint8_t>>();
    auto a = std::make_shared<BundleAsset>("a", AssetKind::Sprite, payload);
    auto b1 = std::make_shared<BundleAsset>("b", AssetKind::Sprite, payload);
    auto b2 = std::make_shared<BundleAsset>("b", AssetKind::Sprite, payload);
    auto clip = std::make_shared<BundleAsset>("c", AssetKind::Clip, payload);
    auto sprites = Asset::Create(3, nullptr, std::vector<EngineAsset>{a, b1, b2}, {}, false);
    EXPECT_FALSE(sprites->Instantiate()) << "no single object";
    EXPECT_EQ(sprites->InstantiateFirst(), a) << "the first element; sprites are shared, not copied";
    EXPECT_EQ(sprites->InstantiatesSprite("b"), b1) << "the first of the name";
    EXPECT_FALSE(sprites->InstantiatesSprite("missing"));
    auto all = sprites->Instantiates();
    ASSERT_TRUE(all);
    EXPECT_EQ(*all, (std::vector<EngineAsset>{a, b1, b2}));
    // b1 was handed out twice: once by InstantiatesSprite("b") and once as part of Instantiates(),
    // so 1 + 1 = 2. InstantiateFirst gave a and does not count here.
    EXPECT_EQ(resources->InstanceCount(b1->GetInstanceID()), 2u);
    Asset::Release(sprites);

    // With no array the array calls give nothing, even though the single object does carry the
    // name "c" asked for below.
    auto single = Asset::Create(3, clip, std::nullopt, {}, false);
    EngineAsset copy = single->InstantiateFirst();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, clip) << "a clip is copied";
    EXPECT_FALSE(single->Instantiates());
    EXPECT_FALSE(single->InstantiatesSprite("c"));
    Asset::Release(single);
}

// The array decides when there is one; the shared none asset carries the latest caller's data.
TEST_F(AssetObjectTest, ValidityAndTheSharedNoneAsset)
{
    using Platform::Engine::AssetKind;
    using Platform::Engine::BundleAsset;
    auto object =
        std::make_shared<BundleAsset>("o", AssetKind::Data, std::make_shared<const std::vector<uint8_t>>());
    struct Case
    {
        const char* what;
        EngineAsset object;
        AssetArray array;
        bool scene;
        bool invalid;
    };
    const std::vector<Case> cases{
        {"an empty array beside an object", object, std::vector<EngineAsset>{}, false, true},
        {"an array of one", nullptr, std::vector<EngineAsset>{object}, false, false},
        {"no array, an object", object, std::nullopt, false, false},
        {"nothing", nullptr, std::nullopt, false, true},
        {"a scene load", nullptr, std::nullopt, true, false},
    };
    for (const Case& c : cases)
    {
        // A new capture for each case keeps the errors of one case out of the next comparison.
        CorvaTest::CDebugCapture log;
        auto asset = Asset::Create(41, c.object, c.array, {}, c.scene);
        EXPECT_EQ(asset->IsInvalid(), c.invalid) << c.what;
        // The whole list is compared, so an invalid Asset must log exactly one error naming key
        // 41, and a valid one must log none.
        const std::vector<std::string> expected =
            c.invalid ? std::vector<std::string>{"Asset is invalid : 41"} : std::vector<std::string>{};
        EXPECT_EQ(log.Errors(), expected) << c.what;
        if (c.invalid)
        {
            EXPECT_FALSE(asset->Instantiate()) << c.what;
            EXPECT_FALSE(asset->InstantiateFirst()) << c.what;
            EXPECT_FALSE(asset->Instantiates()) << c.what;
        }
        EXPECT_EQ(asset->GetComponent<Platform::Engine::Transform>(), nullptr) << "no held object is a scene object";
        EXPECT_FALSE(asset->HasComponent<Platform::Engine::Transform>());
        Asset::Release(asset);
    }

    // Both calls return the same object and the second overwrites the data 1 with 2, so reading
    // through first gives 2. A caller has to read its data before the next None call.
    Asset& first = Asset::None(std::any(1));
    Asset& second = Asset::None(std::any(2));
    EXPECT_EQ(&first, &second);
    EXPECT_TRUE(second.IsInvalid());
    EXPECT_EQ(std::any_cast<int>(first.DataParm()), 2);
}

TEST_F(AssetObjectTest, AssetTypesComeFromTheBundleTable)
{
    auto row = AddBundle(1, "Text/T", "Assets/Text/t.txt", {{"text", "t", "words"}});
    row->Type = AssetType::Prefab;
    EXPECT_TRUE(ResourceUtility::IsAssetType(1, AssetType::Prefab));
    EXPECT_FALSE(ResourceUtility::IsAssetType(1, AssetType::Model));
    // Key 2 gets no row in this test; the answer is false rather than a failure.
    EXPECT_FALSE(ResourceUtility::IsAssetType(2, AssetType::Prefab));
    const std::string font = FrameworkConfig::Instance().GetPath(PathType::Font);
    // The font path comes from the configuration and may be empty, in which case there is no
    // folder to match.
    if (!font.empty())
    {
        EXPECT_TRUE(GetAssetInfoUtility::IsBelongToUIAssetPathType("x/" + font + "/a.ttf"));
    }
    EXPECT_TRUE(GetAssetInfoUtility::IsBelongToCustomAssetPathType("nowhere/at/all.bin"));
}

// Both pools hand out the earliest returned object first, cleared on its way back and out again.
TEST_F(AssetObjectTest, AssetsAndHoldersComeBackEarliestReturnedFirstAndCleared)
{
    // The scene flag makes these Assets valid without an object or array, so creating them logs no
    // error.
    std::shared_ptr<Asset> a = Asset::Create(5, nullptr, std::nullopt, std::any(1), true);
    std::shared_ptr<Asset> b = Asset::Create(6, nullptr, std::nullopt, std::any(2), true);
    // Raw pointers remember the identities, because the moves below empty a and b.
    Asset* first = a.get();
    Asset* second = b.get();
    Asset::Release(std::move(a));
    Asset::Release(std::move(b));
    // Returned in the order a, b, the objects come out as key 7 in first and key 8 in second. This
    // holds only if the pool has no earlier returns left once a and b are out.
    std::shared_ptr<Asset> again = Asset::Create(7, nullptr, std::nullopt, {}, true);
    EXPECT_EQ(again.get(), first);
    EXPECT_EQ(again->Key(), 7);
    EXPECT_FALSE(again->DataParm().has_value()) << "cleared, then filled anew";
    EXPECT_EQ(Asset::Create(8, nullptr, std::nullopt, {}, true).get(), second);

    auto h1 = AssetObject::CreateAssetObject();
    auto h2 = AssetObject::CreateAssetObject();
    AssetObject* firstHolder = h1.get();
    AssetObject* secondHolder = h2.get();
    AssetObject::DestoryAssetObject(std::move(h1));
    AssetObject::DestoryAssetObject(std::move(h2));
    auto reused = AssetObject::CreateAssetObject();
    EXPECT_EQ(reused.get(), firstHolder);
    EXPECT_EQ(AssetObject::CreateAssetObject().get(), secondHolder);
}

} // namespace
} // namespace ResourceTest
