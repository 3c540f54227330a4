// The guard on the model pool's objects: an idle object is the pool's alone, so destroying it from
// outside is reported once and its record is never handed out again; objects handed out, given back,
// released by the pool or destroyed by the engine's shut-down are not reported.

#include "framework/model/ModelPoolObjectBind.h"
#include "framework/model/ModelPool.h"
#include "tests/framework/resource/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace CorvaFramework;
using Platform::Engine::LogType;
using Platform::Engine::ObjectRef;
using Platform::Engine::SceneObject;

namespace ResourceTest
{
namespace
{

constexpr const char* kReport = "有人非法删除了我";

class ModelPoolObjectBindTest : public ResourceFixture
{
protected:
    void SetUp() override
    {
        ResourceFixture::SetUp();
        AddBundle(1, "Role/Hero", "Assets/Role/hero.template",
                  {{"template", "hero", "hero|Transform\nhero/body|MeshRenderer"}});
    }

    // A handed-out object of key 1, loaded or reused.
    SceneObject* HandOut(uint64_t* id = nullptr)
    {
        SceneObject* model = nullptr;
        const uint64_t made = ModelPool::Create(
            1, true, [&model](int32_t, SceneObject* go, uint64_t) { model = go; }, nullptr, 1,
            CacheType::Normal, false, 60.0f);
        if (id != nullptr)
        {
            *id = made;
        }
        EXPECT_TRUE(StepUntil([&] { return model != nullptr; }));
        return model;
    }

    std::size_t Reports() { return harness.Logs().Count(LogType::Error, kReport); }
};

TEST_F(ModelPoolObjectBindTest, AnIdleObjectDestroyedFromOutsideIsReportedAndNeverHandedOutAgain)
{
    uint64_t first = 0;
    SceneObject* hero = HandOut(&first);
    ASSERT_NE(hero, nullptr);
    auto* bind = hero->GetComponent<ModelPoolObjectBind>();
    ASSERT_NE(bind, nullptr) << "every object the pool builds carries the guard";
    EXPECT_TRUE(bind->Data.empty()) << "handed out, the holder may do with it as it likes";

    ModelPool::Destroy(1, hero);
    EXPECT_EQ(bind->Data, "1 hero");
    ObjectRef<SceneObject> watch(hero);
    Platform::Engine::Object::Destroy(hero);
    Step();
    ASSERT_FALSE(watch);
    EXPECT_EQ(Reports(), 1u);
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "有人非法删除了我 1 hero"), 1u);

    // The dead record is skipped: the next request loads a new object.
    uint64_t second = 0;
    SceneObject* fresh = HandOut(&second);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(ModelPool::RecordCount(1), 2u);
    EXPECT_EQ(Reports(), 1u);
}

TEST_F(ModelPoolObjectBindTest, ThePoolsOwnWaysOfEndingAnObjectAreNotReported)
{
    // Destroyed by its holder while handed out.
    SceneObject* held = HandOut();
    ASSERT_NE(held, nullptr);
    Platform::Engine::Object::Destroy(held);
    Step();

    // Given back, handed out again, given back, then released by the pool.
    SceneObject* hero = HandOut();
    ASSERT_NE(hero, nullptr);
    ModelPool::Destroy(1, hero);
    EXPECT_EQ(HandOut(), hero);
    EXPECT_TRUE(hero->GetComponent<ModelPoolObjectBind>()->Data.empty());
    ModelPool::Destroy(1, hero);
    ObjectRef<SceneObject> watch(hero);
    ModelPool::ReleasePool(1);
    Step();
    EXPECT_FALSE(watch);

    // Idle when the engine shuts down.
    SceneObject* last = HandOut();
    ASSERT_NE(last, nullptr);
    ModelPool::Destroy(1, last);
    ASSERT_FALSE(last->GetComponent<ModelPoolObjectBind>()->Data.empty());
    harness.Engine().Shutdown();
    EXPECT_EQ(Reports(), 0u) << harness.Logs().Text();
}

} // namespace
} // namespace ResourceTest
