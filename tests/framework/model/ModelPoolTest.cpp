/*
 * Takes the static model pool through loading, handing out, giving back, expiry and release, with
 * bundles registered by key and time moved by hand. Create answers through a callback that the
 * tests record: later for a load, or before it returns when an idle object or a refusal is at
 * hand. An object stays recorded whether in use or idle; Has tells of objects in use, RecordCount
 * counts both, and HasCache tells whether the key has a pool at all. Give-back goes through
 * ModelPool::Destroy, which ends an object for good when the pool does not know it.
 */
#include "framework/model/ModelPool.h"
#include "tests/framework/resource/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace CorvaFramework;
using Platform::Engine::LogType;
using Platform::Engine::SceneObject;

namespace ResourceTest
{
namespace
{

class ModelPoolTest : public ResourceFixture
{
protected:
    // One callback as it came. The list length tells whether and how often the pool answered, and
    // id can be compared with what Create returned.
    struct Call
    {
        int32_t key;
        SceneObject* model;
        uint64_t id;
    };

    // The key goes into the bundle name while the template stays the same, so several keys can be
    // loaded side by side and each object is called "hero".
    void AddHero(int32_t key = 1)
    {
        AddBundle(key, "Role/Hero" + std::to_string(key), "Assets/Role/hero.template",
                  {{"template", "hero", "hero|Transform\nhero/body|MeshRenderer"}});
    }

    // The callback holds the vector by reference, so the vector must live until the load has
    // answered or been cancelled.
    ModelPool::OnModelObject Recorder(std::vector<Call>& calls)
    {
        return [&calls](int32_t key, SceneObject* model, uint64_t id) { calls.push_back({key, model, id}); };
    }

    // With the default poolCount of 0 every idle object is surplus and may expire. The delay is in
    // seconds while Advance takes milliseconds: 60.0f matches Advance(60000).
    uint64_t Create(int32_t key, std::vector<Call>* resumed, int poolCount = 0, float delay = 60.0f)
    {
        return ModelPool::Create(key, true, resumed ? Recorder(*resumed) : nullptr, nullptr, poolCount,
                                 CacheType::Normal, false, delay);
    }
};

TEST_F(ModelPoolTest, AGivenBackObjectIsHandedOutAgainWithTheIdOfItsFirstCreation)
{
    AddHero();
    std::vector<Call> resumed;
    const uint64_t id = Create(1, &resumed);
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(resumed.empty());
    ASSERT_TRUE(StepUntil([&] { return !resumed.empty(); }));
    SceneObject* hero = resumed[0].model;
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(resumed[0].id, id);
    EXPECT_EQ(hero->Name(), "hero");
    ASSERT_NE(hero->FindChild("body"), nullptr);
    EXPECT_TRUE(ModelPool::Has(1, hero));

    // Parent and name are changed so that the checks after the give-back can tell a reset object
    // from one merely switched off.
    SceneObject* parent = SceneObject::Create("parent");
    hero->SetParent(parent);
    hero->SetName("renamed");
    hero->GetTransform().SetLocalPosition({1, 2, 3});
    ModelPool::Destroy(1, hero);
    EXPECT_FALSE(ModelPool::Has(1));
    EXPECT_TRUE(ModelPool::HasCache(1));
    EXPECT_FALSE(hero->ActiveSelf());
    EXPECT_EQ(hero->Parent(), nullptr);
    EXPECT_EQ(hero->Name(), "hero") << "back in its initial state";

    std::vector<Call> again;
    EXPECT_EQ(Create(1, &again), id);
    ASSERT_EQ(again.size(), 1u) << "handed out before Create returns";
    EXPECT_EQ(again[0].model, hero);
    EXPECT_EQ(again[0].id, id);
    EXPECT_TRUE(hero->ActiveSelf());
    // The reused object carries the id of its first creation, so a late cancel with that id must
    // not take it from its present holder.
    ModelPool::CancelCreate(id);
    EXPECT_TRUE(ModelPool::Has(1, hero)) << "cancelling a finished creation does nothing";
    EXPECT_EQ(ModelPool::RecordCount(1), 1u);
}

TEST_F(ModelPoolTest, ACancelledCreationFillsThePool)
{
    AddHero();
    std::vector<Call> resumed;
    const uint64_t id = Create(1, &resumed);
    // Cancelling drops the callback, not the load: the object is still built and ends as an idle
    // record.
    ModelPool::CancelCreate(id);
    ASSERT_TRUE(StepUntil([&] { return ModelPool::RecordCount(1) == 1; }));
    EXPECT_TRUE(resumed.empty());
    EXPECT_FALSE(ModelPool::Has(1));
    // Taken before the second Create, so an equal count afterwards shows that the idle object was
    // used.
    const std::size_t pending = resources->PendingCount();
    std::vector<Call> later;
    EXPECT_EQ(Create(1, &later), id);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(resources->PendingCount(), pending) << "no new load";
}

TEST_F(ModelPoolTest, IdleObjectsAboveThePoolCountExpireOnlyAfterTheirDelay)
{
    AddHero();
    std::vector<Call> resumed;
    Create(1, &resumed, 0, 60.0f);
    ASSERT_TRUE(StepUntil([&] { return !resumed.empty(); }));
    SceneObject* hero = resumed[0].model;
    Platform::Engine::ObjectRef<SceneObject> watch(hero);
    ModelPool::Destroy(1, hero);
    EXPECT_EQ(ModelPool::RecordCount(1), 1u) << "just idle";
    // 60000 ms is exactly the 60 s delay and the limit itself does not expire; one second more, 61
    // s, does.
    Advance(60000);
    ModelPool::ReleasePoolInTime();
    EXPECT_EQ(ModelPool::RecordCount(1), 1u) << "idle exactly its delay";
    Advance(1000);
    ModelPool::ReleasePoolInTime();
    EXPECT_EQ(ModelPool::RecordCount(1), 0u);
    Step();
    EXPECT_FALSE(watch) << "released with its object";

    // Within the pool count an idle object stays whatever its idle time.
    std::vector<Call> kept;
    // Key 2 has no row yet, so nothing can load. ReleasePool then removes whatever pool this
    // request left, and the next Create starts with none.
    Create(2, nullptr, 1);
    AddHero(2);
    ModelPool::ReleasePool(2);
    EXPECT_FALSE(ModelPool::HasCache(2));
    Create(2, &kept, 1);
    ASSERT_TRUE(StepUntil([&] { return !kept.empty(); }));
    ModelPool::Destroy(2, kept[0].model);
    // Twice the delay has passed, but one idle object is within the pool count of 1.
    Advance(120000);
    ModelPool::ReleasePoolInTime();
    EXPECT_EQ(ModelPool::RecordCount(2), 1u);
    ModelPool::ReleasePool(2);
    EXPECT_EQ(ModelPool::RecordCount(2), 0u) << "ReleasePool takes every idle object";
    EXPECT_FALSE(ModelPool::HasCache(2));
}

TEST_F(ModelPoolTest, FailedLoadsReportOnceAndStrangersAreDestroyed)
{
    AddBundle(3, "Text/T", "Assets/Text/t.txt", {{"text", "t", "words"}});
    std::vector<Call> resumed;
    // The refusal arrives inside Create, yet already carries the id that Create is about to
    // return.
    const uint64_t refused = Create(9, &resumed);
    ASSERT_EQ(resumed.size(), 1u) << "a key without a row answers at once";
    EXPECT_EQ(resumed[0].model, nullptr);
    EXPECT_EQ(resumed[0].id, refused);
    // Key 3 has a row, but its asset is a text and not a template, so the failure shows only after
    // loading.
    const uint64_t notModel = Create(3, &resumed);
    ASSERT_TRUE(StepUntil([&] { return resumed.size() == 2; }));
    EXPECT_EQ(resumed[1].model, nullptr);
    EXPECT_EQ(resumed[1].id, notModel);
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "Model Object 3 load failed."), 1u);
    ModelPool::CancelCreate(notModel);
    EXPECT_TRUE(ModelPool::HasCache(3)) << "the pool stays, empty";
    EXPECT_EQ(ModelPool::RecordCount(3), 0u);

    // Made outside the pool and so without a record under key 3; giving it back destroys it.
    SceneObject* stranger = SceneObject::Create("stranger");
    Platform::Engine::ObjectRef<SceneObject> watch(stranger);
    ModelPool::Destroy(3, stranger);
    Step();
    EXPECT_FALSE(watch);
}

TEST_F(ModelPoolTest, ALoadThatOutlivesItsPoolIsHandedOutAndStaysPooled)
{
    AddHero();
    std::vector<Call> resumed;
    const uint64_t id = Create(1, &resumed);
    ModelPool::ReleasePool(1); // nothing built yet: the empty pool goes
    EXPECT_FALSE(ModelPool::HasCache(1));
    ASSERT_TRUE(StepUntil([&] { return !resumed.empty(); }));
    ASSERT_EQ(resumed.size(), 1u);
    ASSERT_NE(resumed[0].model, nullptr);
    EXPECT_EQ(resumed[0].id, id);
    // The finished load brings the released pool back, so the later give-back finds a record and
    // keeps the object.
    EXPECT_TRUE(ModelPool::Has(1, resumed[0].model));
    Platform::Engine::ObjectRef<SceneObject> watch(resumed[0].model);
    ModelPool::Destroy(1, resumed[0].model);
    Step();
    EXPECT_TRUE(watch) << "given back, not destroyed";
    EXPECT_EQ(ModelPool::RecordCount(1), 1u);
    ModelPool::ReleasePool(1);
    Step();
    EXPECT_FALSE(watch);
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "load failed"), 0u);
}

TEST_F(ModelPoolTest, ClearKeepsObjectsInUseAndTheirPools)
{
    AddHero(1);
    AddHero(2);
    std::vector<Call> resumed;
    Create(1, &resumed);
    Create(2, &resumed);
    ASSERT_TRUE(StepUntil([&] { return resumed.size() == 2; }));
    // The two loads may finish in either order, so the idle and the busy key are read from the
    // recorded calls.
    ModelPool::Destroy(resumed[0].key, resumed[0].model);
    const int32_t idleKey = resumed[0].key;
    const int32_t busyKey = resumed[1].key;
    ModelPool::Clear();
    EXPECT_FALSE(ModelPool::HasCache(idleKey));
    EXPECT_TRUE(ModelPool::Has(busyKey));
    EXPECT_EQ(harness.Logs().Count(LogType::Log, "仍有prefab对象池占用：" + std::to_string(busyKey)), 1u);
}

} // namespace
} // namespace ResourceTest
