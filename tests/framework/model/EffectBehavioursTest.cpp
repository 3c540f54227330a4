/*
 * Drives the effect behaviours directly on objects built in code, with a fixed frame time, and
 * checks what they do frame by frame. Fields are set right after AddComponent and before the first
 * Step, so the behaviours find them when they start running. The expected values follow from
 * counting frames of 0.125 seconds: eight steps make one second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/model/DelayAnimation.h"
#include "framework/model/DelayDeActive.h"
#include "framework/model/DelayShowActive.h"
#include "framework/model/UVMoveLRUDScript.h"
#include "platform/engine/Random.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Time.h"
#include "platform/engine/SceneObject.h"
#include "tests/fixtures/EngineHarness.h"

using namespace CorvaFramework;
using namespace Platform::Engine;

namespace
{

class EffectBehavioursTest : public CorvaTest::EngineTest
{
protected:
    EffectBehavioursTest() : CorvaTest::EngineTest(Options()) {}

    static CorvaTest::EngineHarnessOptions Options()
    {
        CorvaTest::EngineHarnessOptions options;
        // An eighth of a second is exact in binary, so adding up frame times brings no rounding
        // error into the expected values.
        options.frameDelta = 0.125;
        return options;
    }
};

TEST_F(EffectBehavioursTest, ATextureScrollStopsOnceItsOffsetLeavesTheRangeUnlessItLoops)
{
    struct Case
    {
        UVMoveDirection type;
        bool loop;
        Vector2 expected;
    };
    const Case cases[] = {
        {UVMoveDirection::Left, false, {1.125F, 0.25F}},
        {UVMoveDirection::Right, false, {-1.125F, 0.25F}},
        {UVMoveDirection::Down, false, {0.25F, 1.125F}},
        {UVMoveDirection::Up, false, {0.25F, -1.125F}},
        {UVMoveDirection::Left, true, {2.0F, 0.25F * 16 / 9}},
    };
    for (const Case& c : cases)
    {
        SceneObject* go = SceneObject::Create("water");
        auto shared = std::make_shared<Material>("water");
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(shared);
        auto* scroll = go->AddComponent<UVMoveLRUDScript>();
        scroll->type = c.type;
        scroll->speed = 1.0F;
        // The cross axis moves by spZero per second. A scroll that stops does so after 9 steps, or
        // 1.125 seconds, and 0.25 * 8 / 9 * 1.125 is 0.25. The looping case runs 16 steps, or 2
        // seconds, which gives 0.25 * 16 / 9.
        scroll->spZero = 0.25F * 8 / 9;
        scroll->isLoop = c.loop;
        // At speed 1 the offset is exactly 1 after 8 steps, which is still within the range, and
        // 1.125 after 9, where it stops. Twelve steps go past that point: a scroll that kept
        // moving would show 1.5.
        Step(c.loop ? 16 : 12);
        const Vector2 offset = scroll->mat->GetTextureOffset("_MainTex");
        EXPECT_FLOAT_EQ(offset.x, c.expected.x) << static_cast<int>(c.type) << " loop " << c.loop;
        EXPECT_FLOAT_EQ(offset.y, c.expected.y) << static_cast<int>(c.type) << " loop " << c.loop;
        EXPECT_FALSE(shared->HasProperty("_MainTex")) << "the renderer's own material scrolls";
        // This extra reference keeps the material readable after the behaviour is gone, so that
        // its destruction can be checked.
        std::shared_ptr<Material> own = scroll->mat;
        Object::DestroyImmediate(go);
        EXPECT_TRUE(own->IsDestroyed()) << "the scrolled material goes with the behaviour";
    }
}

TEST_F(EffectBehavioursTest, DelayedHideAndShowRestoreTheirTargetAfterTheDelay)
{
    SceneObject* host = SceneObject::Create("host");
    SceneObject* mark = SceneObject::Create("mark");
    auto* hide = host->AddComponent<DelayDeActive>();
    hide->target = mark;
    hide->delayTime = 0.5F;
    SceneObject* own = SceneObject::Create("own");
    // This behaviour hides the object it sits on, so its wait has to go on while that object is
    // inactive; otherwise nothing would show it again.
    own->AddComponent<DelayDeActive>()->delayTime = 0.25F;
    SceneObject* flash = SceneObject::Create("flash");
    flash->SetActive(false);
    auto* show = host->AddComponent<DelayShowActive>();
    show->target = flash;
    Step();
    EXPECT_FALSE(mark->ActiveSelf());
    EXPECT_FALSE(own->ActiveSelf()) << "without a target its own object";
    EXPECT_TRUE(flash->ActiveSelf());
    // Four steps, or 0.5 seconds, have now run since the start. That covers the 0.25 of own but
    // not yet the 0.5 of mark, which counts from the frame that hid it.
    Step(3);
    EXPECT_TRUE(own->ActiveSelf()) << "shown again although it was inactive meanwhile";
    EXPECT_FALSE(mark->ActiveSelf());
    Step(2);
    EXPECT_TRUE(mark->ActiveSelf());
    Step(4);
    EXPECT_FALSE(flash->ActiveSelf()) << "shown for a second";
}

TEST_F(EffectBehavioursTest, DelayAnimationPlaysRandomClipsAtRandomIntervalsOrLeavesWithoutAnAnimation)
{
    SceneObject* bare = SceneObject::Create("bare");
    auto* lonely = bare->AddComponent<DelayAnimation>();
    // The component removes itself during the steps, so it is watched through an ObjectRef, which
    // turns false then; the raw pointer must not be used afterwards.
    Platform::Engine::ObjectRef<DelayAnimation> watch(lonely);
    Step(2);
    EXPECT_EQ(harness.Logs().Count(LogType::Warning, "The gameobject does not have a animation."), 1u);
    EXPECT_FALSE(watch) << "it removed itself";

    // A fixed seed makes the choice of clips and intervals the same on every run.
    Random::InitState(3);
    SceneObject* go = SceneObject::Create("npc");
    auto* animation = go->AddComponent<Animation>();
    auto idle = AnimationClip::FromText("idle", "length=0.25");
    auto wave = AnimationClip::FromText("wave", "length=0.25");
    animation->AddClip(idle, "idle");
    animation->AddClip(wave, "wave");
    auto* delayed = go->AddComponent<DelayAnimation>();
    delayed->DelayTime = 1.0F;
    delayed->LoopMin = 0.5F;
    delayed->LoopMax = 1.0F;
    delayed->Animations = {idle, wave};
    const double created = Time::GameTime();
    std::vector<double> starts;
    bool playing = false;
    // 160 frames are 20 seconds. After the delay of about one second, gaps of at most 1.125
    // seconds leave room for at least 16 starts, so asking for 10 has a margin.
    for (int frame = 0; frame < 160; ++frame)
    {
        Step();
        const bool now = animation->IsPlaying();
        // A start is counted where playing changes from false to true. This works because a clip
        // lasts 0.25 seconds and the shortest interval is 0.5, so there are idle frames between
        // two clips.
        if (now && !playing)
        {
            starts.push_back(Time::GameTime());
        }
        playing = now;
    }
    ASSERT_GE(starts.size(), 10u);
    EXPECT_GE(starts[0] - created, 1.0) << "nothing before the delay";
    EXPECT_LE(starts[0] - created, 1.25) << "started in the first frame, played one delay later";
    for (std::size_t i = 1; i < starts.size(); ++i)
    {
        const double gap = starts[i] - starts[i - 1];
        EXPECT_GE(gap, 0.5 - 1e-9) << i;
        // A clip can start only on a frame, so an interval may run over by up to one frame of
        // 0.125 seconds. The 1e-9 absorbs rounding.
        EXPECT_LE(gap, 1.0 + 0.125 + 1e-9) << i;
    }

    // No clips: nothing to play, now or later.
    SceneObject* empty = SceneObject::Create("empty");
    empty->AddComponent<Animation>();
    auto* none = empty->AddComponent<DelayAnimation>();
    // With no delay, a pending call would show up within the three steps.
    none->DelayTime = 0.0F;
    Step(3);
    EXPECT_FALSE(none->IsInvoking());
}

} // namespace
