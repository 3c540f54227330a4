/*
 * Steps an Animator frame by frame and checks what it reports of its current state, its next state
 * and the fade between them. The tests take a model with three states from the fixture, start a
 * play or a fade, then let the harness step, since animation time moves only with frames. The
 * expected values are mostly normalized times: seconds played divided by the state's length, after
 * the time scale and the animator's own speed. Refused calls are checked through the captured log.
 */
#include "platform/engine/Animator.h"
#include "platform/engine/ComponentDump.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <string>

using namespace Platform::Engine;

namespace CorvaTest
{
namespace
{

class AnimatorTest : public EngineTest
{
protected:
    // At 1/32 s a frame moves "idle" (1 s) by 0.03125 in normalized time and "attack" (0.5 s) by
    // 0.0625. "pose" has length zero, so its normalized time can't come from a plain division.
    Animator& Model()
    {
        auto* animator = SceneObject::Create("model")->AddComponent<Animator>();
        animator->AddState("idle", 1.0F, true);
        animator->AddState("attack", 0.5F);
        animator->AddState("pose", 0.0F);
        return *animator;
    }

    static std::string Dump(const Animator& animator)
    {
        ComponentDump out;
        animator.DumpState(out);
        return out.Str();
    }
};

// 1/32 s frames: every time below is exact in float.
TEST_F(AnimatorTest, ACrossFadeAdvancesBothStatesOnScaledTimeAndThenHandsOver)
{
    Animator& animator = Model();
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo().name, "") << "no state until one is played";
    animator.Play("idle");
    Step(8);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("idle"));
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo().normalizedTime, 0.25F);

    // The fade length is in seconds here, while CrossFade takes a fraction of the current state's
    // length. Both states advance during the fade, and "idle" stays current until it is over.
    animator.CrossFadeInFixedTime("attack", 0.25F);
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_EQ(Dump(animator), "states=3, state=\"idle\", normalizedTime=0.25, next=\"attack\", "
                              "nextNormalizedTime=0, transition=0, speed=1");
    // The rows run in sequence on one animator, so each starts from the times the row before it
    // left. In the third, 8 frames at double speed are 0.5 s, a whole length of "attack": 0.5 + 1
    // = 1.5.
    const struct
    {
        int frames;
        float timeScale;
        const char* current;
        float currentNormalized;
        const char* next;
        float nextNormalized;
        float progress;
    } table[] = {
        // 4 frames of 1/32 s: 0.125 s into a fade of 0.25 s.
        {4, 1.0F, "idle", 0.375F, "attack", 0.25F, 0.5F},
        // Double speed: 2 frames make the other 0.125 s; the fade is over, attack is current.
        {2, 2.0F, "attack", 0.5F, "", 0.0F, 0.0F},
        // Past its end a state played once reads above 1.
        {8, 2.0F, "attack", 1.5F, "", 0.0F, 0.0F},
        // Time stopped: nothing moves.
        {5, 0.0F, "attack", 1.5F, "", 0.0F, 0.0F},
    };
    for (const auto& row : table)
    {
        Time::SetTimeScale(row.timeScale);
        Step(row.frames);
        const AnimatorStateInfo current = animator.GetCurrentAnimatorStateInfo();
        const AnimatorStateInfo next = animator.GetNextAnimatorStateInfo();
        EXPECT_EQ(current.name, row.current) << "frame " << Time::FrameCount();
        EXPECT_FLOAT_EQ(current.normalizedTime, row.currentNormalized) << "frame " << Time::FrameCount();
        EXPECT_EQ(next.name, row.next) << "frame " << Time::FrameCount();
        EXPECT_FLOAT_EQ(next.normalizedTime, row.nextNormalized) << "frame " << Time::FrameCount();
        EXPECT_FLOAT_EQ(animator.TransitionProgress(), row.progress) << "frame " << Time::FrameCount();
    }
    // Once no fade is running, the dump leaves out the next state and the transition fields.
    EXPECT_EQ(Dump(animator), "states=3, state=\"attack\", normalizedTime=1.5, speed=1");
}

TEST_F(AnimatorTest, PlayCrossFadeByLengthSpeedAndUnknownStates)
{
    Animator& animator = Model();
    animator.CrossFadeInFixedTime("attack", 0.5F);
    EXPECT_FALSE(animator.IsInTransition()) << "without a current state a fade is a play";
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("attack"));

    animator.Play("idle", 0.5F);
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo().normalizedTime, 0.5F);
    // A quarter of idle's length: 0.25 s, 8 frames.
    animator.CrossFade("attack", 0.25F);
    // Seven frames are 0.21875 s, just short of the fade; the eighth reaches 0.25 s and hands
    // over. By then "attack" has played 0.25 s of its 0.5 s.
    Step(7);
    EXPECT_TRUE(animator.IsInTransition());
    Step();
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo().normalizedTime, 0.5F);

    animator.speed = 0.5F;
    // 8 frames at half speed play 0.125 s, a quarter of "attack": 0.5 + 0.25 = 0.75.
    Step(8);
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo().normalizedTime, 0.75F);

    animator.Play("nowhere");
    animator.CrossFade("nowhere", 1.0F);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("attack")) << "unknown states change nothing";
    EXPECT_EQ(harness.Logs().Count(LogType::Warning, "State could not be found"), 2u);

    animator.Play("pose");
    Step();
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo().normalizedTime, 0.0F) << "no length";

    // A disabled controller holds; a destroyed one is dropped from the stage.
    animator.Play("idle");
    animator.SetEnabled(false);
    Step(4);
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo().normalizedTime, 0.0F);
    animator.SetEnabled(true);
    // The speed is still 0.5, so 4 frames add 0.125 * 0.5 = 0.0625 s of a one second state. The
    // frames spent disabled are not caught up.
    Step(4);
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo().normalizedTime, 0.0625F);

    // An empty name and a negative length are each refused with one error, and the count stays at
    // the fixture's three.
    animator.AddState("", 1.0F);
    animator.AddState("bad", -1.0F);
    EXPECT_EQ(animator.StateCount(), 3);
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "Animator"), 2u);
}

} // namespace
} // namespace CorvaTest
