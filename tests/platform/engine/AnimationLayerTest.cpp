// Cross-fades by layer: a play that stops only its own layer leaves a state on another layer playing at
// its weight and time, while a play that stops all ends every other state.

#include "platform/engine/Animation.h"
#include "platform/engine/SceneObject.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Platform::Engine;

namespace CorvaTest
{
namespace
{

class AnimationLayerTest : public EngineTest
{
protected:
    AnimationLayerTest() : EngineTest({.frameDelta = 0.25}) {}

    // "stand" and "walk" on layer 0, "attack" (a long once clip) on layer 4.
    Animation& MakeAnimation()
    {
        auto* animation = SceneObject::Create("model")->AddComponent<Animation>();
        for (const char* name : {"stand", "walk"})
        {
            auto clip = std::make_shared<AnimationClip>();
            clip->length = 1.0F;
            clip->wrapMode = WrapMode::Loop;
            animation->AddClip(clip, name);
        }
        auto attack = std::make_shared<AnimationClip>();
        attack->length = 4.0F;
        attack->wrapMode = WrapMode::Once;
        animation->AddClip(attack, "attack");
        animation->GetState("attack")->layer = 4;
        return *animation;
    }
};

TEST_F(AnimationLayerTest, APlayOfItsOwnLayerLeavesAHigherLayerPlayingAndStopAllEndsIt)
{
    Animation& animation = MakeAnimation();
    ASSERT_TRUE(animation.CrossFade("stand", 0, PlayMode::StopSameLayer));
    ASSERT_TRUE(animation.CrossFade("attack", 0.5F, PlayMode::StopAll));
    Step(2);
    EXPECT_FALSE(animation.IsPlaying("stand")) << "stopping all reaches layer 0";
    EXPECT_FLOAT_EQ(animation.GetState("attack")->weight, 1.0F);
    EXPECT_FLOAT_EQ(animation.GetState("attack")->time, 0.5F);

    // Walking on layer 0, with and without a fade: the attack goes on at its weight and time.
    ASSERT_TRUE(animation.CrossFade("walk", 0, PlayMode::StopSameLayer));
    EXPECT_TRUE(animation.IsPlaying("attack"));
    EXPECT_FLOAT_EQ(animation.GetState("walk")->weight, 1.0F);
    ASSERT_TRUE(animation.CrossFade("stand", 0.5F, PlayMode::StopSameLayer));
    Step();
    EXPECT_FLOAT_EQ(animation.GetState("walk")->weight, 0.5F) << "its own layer fades out";
    EXPECT_FLOAT_EQ(animation.GetState("stand")->weight, 0.5F);
    EXPECT_FLOAT_EQ(animation.GetState("attack")->weight, 1.0F);
    Step();
    EXPECT_FALSE(animation.IsPlaying("walk"));
    EXPECT_TRUE(animation.IsPlaying("stand"));
    EXPECT_TRUE(animation.IsPlaying("attack"));
    EXPECT_FLOAT_EQ(animation.GetState("attack")->time, 1.0F) << "never restarted";

    // The attack ends by itself; then a play of all stops layer 0 too.
    Step(12);
    EXPECT_FALSE(animation.IsPlaying("attack"));
    EXPECT_TRUE(animation.IsPlaying("stand"));
    animation.GetState("walk")->layer = 4;
    ASSERT_TRUE(animation.CrossFade("walk", 0, PlayMode::StopSameLayer));
    EXPECT_TRUE(animation.IsPlaying("stand")) << "a state on layer 4 leaves layer 0 alone as well";
    ASSERT_TRUE(animation.CrossFade("walk", 0));
    EXPECT_FALSE(animation.IsPlaying("stand")) << "stopping all is the default";
    EXPECT_FALSE(animation.CrossFade("missing", 0, PlayMode::StopSameLayer));
    EXPECT_TRUE(animation.IsPlaying("walk"));
}

} // namespace
} // namespace CorvaTest
