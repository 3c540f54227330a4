// Camera path holders over the real model pool and bundles: the loaded listener called once, placement
// of the object, loads cancelled or discarded once the holder went back or asked for another resource,
// objects given back to the model pool, and the pool of twenty idle holders.

#include "game/world/CameraPathGo.h"

#include "framework/model/ModelPool.h"
#include "platform/engine/Transform.h"
#include "tests/framework/resource/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using CorvaFramework::ModelPool;
using CorvaGame::CameraPathGo;
using Platform::Engine::Vector3;

constexpr int kPath = 501;
constexpr int kOtherPath = 502;

// Gives each test two loadable camera bundles and one shared list of listener calls.
class CameraPathGoTest : public ResourceTest::ResourceFixture
{
protected:
    void SetUp() override
    {
        ResourceFixture::SetUp();
        for (int key : {kPath, kOtherPath})
        {
            // For key 501 this gives the bundle "Camera/P501" with the asset
            // "Assets/Camera/path_501.template", a root p with one child cam.
            const std::string name = std::to_string(key);
            AddBundle(key, "Camera/P" + name, "Assets/Camera/path_" + name + ".template",
                      {{"template", "p", "p|Transform\np/cam|Transform"}});
        }
    }
    void TearDown() override
    {
        // The model pool is emptied while the resource fixture still exists, since its objects
        // came from that fixture's bundles.
        ModelPool::Clear();
        ResourceFixture::TearDown();
    }

    CameraPathGo::OnLoaded Listener(const std::string& name)
    {
        // Each call is recorded as name and key, such as "first 501", so one comparison checks the
        // order, the number and the resource of the calls. The fixture is captured by address and
        // must outlive the listener.
        return [this, name](int key) { heard.push_back(name + " " + std::to_string(key)); };
    }
    // Holds the loads back (or lets them go) in both the bundle and the resource module.
    void HoldLoads(bool hold)
    {
        // A budget of 0 keeps requests pending however many frames run; 100 lets them finish. Both
        // modules are set because a load passes through both.
        resources->budget = hold ? 0 : 100;
        module->budget = hold ? 0 : 100;
    }

    std::vector<std::string> heard;
};

// Follows one holder from its request to the give-back, and then a second holder that gets the
// same object again.
TEST_F(CameraPathGoTest, ALoadCallsItsListenerOnceAndLaterListenersAtOnce)
{
    const auto holder = CameraPathGo::Create(0, nullptr);
    EXPECT_FALSE(holder->IsLoading());
    holder->SetCameraPathGo({1, 2, 3}, {0, 90, 0});
    holder->LoadResource(kPath, Listener("first"));
    // Added while the load is still running, so it waits and is called after the listener given to
    // LoadResource.
    holder->AddLoadedEvent(Listener("waiting"));
    ASSERT_TRUE(StepUntil([&] { return holder->PathGo() != nullptr; }));
    EXPECT_EQ(heard, (std::vector<std::string>{"first 501", "waiting 501"}));
    EXPECT_FALSE(holder->IsLoading());
    // Ten more frames show that the finished load does not call its listeners a second time.
    Step(10);
    EXPECT_EQ(heard.size(), 2u);
    // The object is already there, so this listener is called inside the call, with no frame in
    // between.
    holder->AddLoadedEvent(Listener("late"));
    EXPECT_EQ(heard.back(), "late 501");

    holder->SetCameraPathGo({1, 2, 3}, {0, 90, 0});
    const Platform::Engine::Transform& transform = holder->PathGo()->GetTransform();
    EXPECT_EQ(transform.LocalPosition(), Vector3(1, 2, 3));
    EXPECT_NEAR(transform.localEulerAngles().y, 90.0f, 1e-3f);

    // The address is kept to recognise the object when the pool hands it out again below.
    Platform::Engine::SceneObject* go = holder->PathGo();
    holder->Destroy();
    EXPECT_EQ(holder->PathGo(), nullptr);
    // Has answers for objects that a holder has out, so it turns false on the give-back even
    // though the pool still keeps the object for reuse.
    EXPECT_FALSE(ModelPool::Has(kPath)) << "the object went back to the model pool";
    holder->Destroy();
    EXPECT_EQ(CameraPathGo::IdleCount(), 1) << "a second give-back does nothing";

    // The model pool hands the same object out again, inside the request.
    const auto again = CameraPathGo::Create(kPath, Listener("again"));
    EXPECT_EQ(again->PathGo(), go);
    EXPECT_EQ(heard.back(), "again 501");
    EXPECT_FALSE(again->IsLoading());
}

// Covers two ways in which a pending request becomes outdated: its holder is given back, or its
// holder asks for another key.
TEST_F(CameraPathGoTest, AHolderGivenBackOrMovedOnNeverReceivesTheEarlierObject)
{
    // With loads held back, both requests are certain to be still pending when they are cancelled
    // or replaced.
    HoldLoads(true);
    const auto given = CameraPathGo::Create(kPath, Listener("given back"));
    const auto moved = CameraPathGo::Create(kPath, Listener("moved on"));
    EXPECT_TRUE(given->IsLoading());
    Step(3);
    given->Destroy();
    EXPECT_FALSE(given->IsLoading()) << "the request is cancelled";
    moved->LoadResource(kOtherPath, Listener("other"));
    HoldLoads(false);
    ASSERT_TRUE(StepUntil([&] { return moved->PathGo() != nullptr; }));
    // Thirty extra frames give a late result of the first resource time to arrive, so the checks
    // below would notice it.
    Step(30);
    EXPECT_EQ(heard, (std::vector<std::string>{"other 502"}));
    EXPECT_EQ(moved->AssetKey(), kOtherPath);
    EXPECT_EQ(given->PathGo(), nullptr);
    EXPECT_FALSE(ModelPool::Has(kPath)) << "no object of the first resource is held";
    EXPECT_TRUE(ModelPool::Has(kOtherPath));
    moved->Destroy();
    EXPECT_FALSE(ModelPool::Has(kOtherPath));
}

// Checks the limit of the idle pool and the order in which holders are reused.
TEST_F(CameraPathGoTest, ThePoolKeepsTwentyIdleHoldersAndHandsThemOutAgain)
{
    std::vector<std::shared_ptr<CameraPathGo>> holders;
    // One holder more than the pool keeps, so the last give-back meets a full pool.
    for (int i = 0; i < 21; ++i)
    {
        holders.push_back(CameraPathGo::Create(0, nullptr));
    }
    for (const auto& holder : holders)
    {
        holder->Destroy();
    }
    EXPECT_EQ(CameraPathGo::IdleCount(), 20);
    // Index 19 is the twentieth holder given back and the last one to find room; index 20 came too
    // late and is not kept.
    const CameraPathGo* last = holders[19].get();
    // The test drops its own references, so the holder compared next is alive only because the
    // pool holds it.
    holders.clear();
    const auto reused = CameraPathGo::Create(0, nullptr);
    EXPECT_EQ(reused.get(), last) << "the holder given back last comes out first";
    EXPECT_EQ(CameraPathGo::IdleCount(), 19);
    reused->LoadResource(kPath, Listener("reused"));
    ASSERT_TRUE(StepUntil([&] { return reused->PathGo() != nullptr; })) << "a reused holder loads again";
}

} // namespace
