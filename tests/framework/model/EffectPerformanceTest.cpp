/*
 * Moves an effect to a point or keeps it at a target, and checks its position after a counted
 * number of updates. A performance comes from a pool through Create, gets its effect through Move
 * or FollowTarget, is updated once per frame by its owner and goes back through Delete, which also
 * destroys the effect. When following, the target is set after FollowTarget, and its height is
 * added to the offset given there.
 */
#include "framework/model/EffectPerformance.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/base/ClassState.h"
#include "platform/engine/math/Quaternion.h"
#include "tests/fixtures/EngineHarness.h"

using namespace CorvaFramework;
using Platform::Engine::Quaternion;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector3;

namespace
{

class EffectPerformanceTest : public CorvaTest::EngineTest
{
protected:
    // The static Create draws on a pool that outlives a single test, so class state is reset
    // before and after each one to keep the tests independent.
    EffectPerformanceTest() : CorvaTest::EngineTest(Options()) { ClassState::ResetAll(); }
    ~EffectPerformanceTest() override { ClassState::ResetAll(); }

    static CorvaTest::EngineHarnessOptions Options()
    {
        CorvaTest::EngineHarnessOptions options;
        options.frameDelta = 0.125;
        return options;
    }

    // An effect with its own engine object and nothing to load.
    static std::shared_ptr<ParticleCGameObject> Effect()
    {
        auto effect = ParticleCGameObject::CreateParticle("fx", "", nullptr);
        // This position is the starting point to which Move adds its offset.
        effect->LocalPosition({1, 0, 0});
        return effect;
    }

    // Steps frame by frame, updating the performance as its owner does.
    void Run(EffectPerformance& performance, int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            // The engine steps first, so that Update works with the time of the new frame.
            Step();
            performance.Update();
        }
    }
};

TEST_F(EffectPerformanceTest, AMoveOfNoTimeTakesOneSecondAndEndsAtTheTarget)
{
    auto performance = EffectPerformance::Create();
    auto effect = Effect();
    // The move starts at (1, 0, 0) plus the offset (1, 0, 0), which is (2, 0, 0). Four frames of
    // 0.125 are half of the one second used in place of 0, and half way to (5, 0, 4) is (3.5, 0,
    // 2).
    performance->Move(effect, {5, 0, 4}, {1, 0, 0}, 0);
    EXPECT_EQ(performance->LifeTime(), 1.0F);
    Run(*performance, 4);
    EXPECT_FALSE(performance->IsFinished());
    EXPECT_EQ(effect->LocalPosition(), Vector3(3.5F, 0, 2)) << "half way from position plus offset";
    Run(*performance, 4);
    EXPECT_TRUE(performance->IsFinished());
    EXPECT_EQ(effect->LocalPosition(), Vector3(5, 0, 4));
    Run(*performance, 2);
    EXPECT_EQ(effect->LocalPosition(), Vector3(5, 0, 4));

    EffectPerformance::Delete(performance);
    EXPECT_TRUE(effect->IsDestroy()) << "giving it back destroys the effect";
    EXPECT_EQ(performance->Effect(), nullptr);
    EXPECT_EQ(performance->LifeTime(), -1.0F);
    EXPECT_FALSE(performance->IsFinished());
    // The address serves only for the comparison. The test lets go of its own pointer first, so
    // the object Create returns is one the pool has kept.
    const EffectPerformance* given = performance.get();
    performance.reset();
    EXPECT_EQ(EffectPerformance::Create().get(), given) << "reused from the pool";
}

TEST_F(EffectPerformanceTest, FollowingRunsForItsLifetimeOrWithoutEnd)
{
    auto target = CGameObject::Create("role");
    target->LocalPosition({2, 0, 3});
    auto endless = EffectPerformance::Create();
    auto effect = Effect();
    endless->FollowTarget(effect, {0, 1, 0}, -1, false);
    endless->SetFollowTarget(target, 0.0F);
    Run(*endless, 80);
    EXPECT_FALSE(endless->IsFinished()) << "a negative time never ends";
    target->LocalPosition({4, 0, 3});
    Run(*endless, 1);
    EXPECT_EQ(effect->LocalPosition(), Vector3(4, 1, 3));

    auto once = EffectPerformance::Create();
    auto other = Effect();
    once->FollowTarget(other, {0, 2, 0}, 0, false);
    once->SetFollowTarget(target, 0.0F);
    // No Step comes before this Update: a lifetime of 0 is over without any time passing.
    once->Update();
    EXPECT_TRUE(once->IsFinished()) << "time 0 ends at the first step";
    EXPECT_EQ(other->LocalPosition(), Vector3(4, 2, 3)) << "which still places the effect";
    target->LocalPosition({0, 0, 0});
    once->Update();
    EXPECT_EQ(other->LocalPosition(), Vector3(4, 2, 3)) << "nothing once finished";
}

TEST_F(EffectPerformanceTest, TheTargetHeightReplacesTheOneBeforeAndTheOffsetCanFollowTheTransform)
{
    auto target = CGameObject::Create("role");
    auto performance = EffectPerformance::Create();
    auto effect = Effect();
    performance->FollowTarget(effect, {0, 1, 0}, 1000, true);
    performance->SetFollowTarget(target, 2.0F);
    performance->SetFollowTarget(target, 3.0F);
    // The base height is 1. The second call takes the earlier 2 off before it adds 3, which gives
    // 4 and not 6.
    EXPECT_EQ(performance->Offset(), Vector3(0, 4, 0)) << "raised by 3, not 5";

    target->Go()->GetTransform().SetLocalPosition({10, 0, 0});
    target->Go()->GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    target->Go()->GetTransform().SetLocalScale({2, 2, 2});
    performance->SetFollowTarget(target, 3.0F, false);
    performance->Update();
    // The offset (0, 4, 0) is doubled by the scale to (0, 8, 0), the turn about y leaves it as it
    // is, and the target's position adds 10 on x.
    const Vector3 carried = effect->LocalPosition();
    EXPECT_NEAR(carried.x, 10, 1e-4);
    EXPECT_NEAR(carried.y, 8, 1e-4) << "the offset scaled with the target";

    // A plain object target is used only while no wrapper is set; a destroyed one places nothing.
    SceneObject* plain = SceneObject::Create("mark");
    plain->GetTransform().SetPosition({0, 0, 7});
    // The null wrapper clears the target and its height 0 brings the offset back from (0, 4, 0) to
    // (0, 1, 0). Without this call the wrapper would still take precedence over the plain target
    // set next.
    performance->SetFollowTarget(std::shared_ptr<CGameObject>(), 0.0F, true);
    performance->SetFollowTarget(plain, true);
    performance->Update();
    EXPECT_EQ(effect->LocalPosition(), Vector3(0, 1, 7)) << "height 0 now, so the offset lost the 3";
    Platform::Engine::Object::DestroyImmediate(plain);
    // The effect is put somewhere unrelated, so that any write by the next Update would show.
    effect->LocalPosition({9, 9, 9});
    performance->Update();
    EXPECT_EQ(effect->LocalPosition(), Vector3(9, 9, 9));
}

TEST_F(EffectPerformanceTest, AWrapperTargetOutlivesItsOwnersHoldAndHidesAPlainTargetOfAnEarlierUse)
{
    SceneObject* earlier = SceneObject::Create("earlier");
    // The far z of 50 tells the two targets apart: following this one would give z 50 and not 3.
    earlier->GetTransform().SetPosition({0, 0, 50});
    auto performance = EffectPerformance::Create();
    auto effect = Effect();
    performance->FollowTarget(effect, {0, 1, 0}, -1, false);
    performance->SetFollowTarget(earlier, true);
    auto role = CGameObject::Create("role");
    role->LocalPosition({2, 0, 3});
    performance->SetFollowTarget(role, 0.0F);
    // This was the test's only reference. The performance has to hold one itself, or the target
    // would be gone at the Update below.
    role.reset();
    performance->Update();
    EXPECT_EQ(effect->LocalPosition(), Vector3(2, 1, 3)) << "the wrapper, not the earlier plain target";
}

} // namespace
