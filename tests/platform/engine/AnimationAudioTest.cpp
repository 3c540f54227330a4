/*
 * Checks how animations and audio sources advance with engine frames, and how their clips are read
 * from settings text. The fixture fixes a frame at 0.25 seconds, so each expected time follows
 * from the number of Step calls times speed. MakeAnimation supplies one clip per wrap case to the
 * animation tests, while the audio tests build their clips from text. Within a test the steps
 * build on each other, since states and log counts carry over.
 */
#include "platform/engine/Animation.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/SceneObject.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Platform::Engine;

namespace CorvaTest
{
namespace
{

class AnimationAudioTest : public EngineTest
{
protected:
    // A quarter is exact in binary floating point, so sums of frames add no rounding error of
    // their own.
    AnimationAudioTest() : EngineTest({.frameDelta = 0.25}) {}

    static std::shared_ptr<AnimationClip> Clip(float length, WrapMode wrap = WrapMode::Default)
    {
        auto clip = std::make_shared<AnimationClip>();
        clip->length = length;
        clip->wrapMode = wrap;
        return clip;
    }

    // Lengths are chosen against the 0.25 frame: the one second clips last four frames, \"clamp\"
    // lasts two, and \"empty\" covers a length of zero.
    Animation& MakeAnimation()
    {
        auto* animation = SceneObject::Create("model")->AddComponent<Animation>();
        animation->AddClip(Clip(1.0F), "once");
        animation->AddClip(Clip(1.0F, WrapMode::Loop), "loop");
        animation->AddClip(Clip(0.5F, WrapMode::ClampForever), "clamp");
        animation->AddClip(Clip(0.0F), "empty");
        return *animation;
    }
};

TEST_F(AnimationAudioTest, StatesAdvanceWithTheFrameByTheirSpeedAndWrap)
{
    Animation& animation = MakeAnimation();
    EXPECT_FALSE(animation.Play("missing"));

    ASSERT_TRUE(animation.Play("once"));
    // At double speed a frame adds 0.5, so the one second clip is half done after one step and
    // ends on the second.
    animation.GetState("once")->speed = 2.0F;
    Step();
    EXPECT_FLOAT_EQ(animation.GetState("once")->time, 0.5F);
    EXPECT_FLOAT_EQ(animation.GetState("once")->NormalizedTime(), 0.5F);
    Step();
    EXPECT_FALSE(animation.IsPlaying("once")) << "a once state stops at its length";
    EXPECT_EQ(animation.GetState("once")->time, 0.0F);

    animation.Play("loop");
    // Five frames make 1.25 seconds on a one second clip; the time is not wrapped back to 0.25.
    Step(5);
    EXPECT_TRUE(animation.IsPlaying("loop"));
    EXPECT_FLOAT_EQ(animation.GetState("loop")->NormalizedTime(), 1.25F) << "a loop's time keeps counting";

    animation.Play("clamp");
    EXPECT_FALSE(animation.IsPlaying("loop")) << "a play stops the others";
    // Four frames are one second, twice the clip's length, yet the state still plays and holds at
    // its end.
    Step(4);
    EXPECT_TRUE(animation.IsPlaying("clamp"));
    EXPECT_FLOAT_EQ(animation.GetState("clamp")->NormalizedTime(), 1.0F);

    animation.Play("empty");
    EXPECT_TRUE(animation.IsPlaying("empty"));
    // With a length of zero, time over length has no value, so 0 is expected.
    EXPECT_EQ(animation.GetState("empty")->NormalizedTime(), 0.0F);
    Step();
    EXPECT_FALSE(animation.IsPlaying()) << "a state of no length ends on the next frame";

    animation.Play("loop");
    animation.SetEnabled(false);
    Step();
    // Zero also shows that the 1.25 from the earlier run of this state was not kept.
    EXPECT_EQ(animation.GetState("loop")->time, 0.0F) << "a disabled component does not advance";
}

TEST_F(AnimationAudioTest, CrossFadeFadesTheOthersOutAndStopsThem)
{
    Animation& animation = MakeAnimation();
    animation.Play("loop");
    // Setting a time does not start a state: \"once\" must still not be playing after the cross
    // fade.
    animation.GetState("once")->SetNormalizedTime(0.5F);
    EXPECT_FLOAT_EQ(animation.GetState("once")->time, 0.5F);
    // The fade lasts two frames, so one step leaves both weights at one half and the next one
    // stops \"loop\".
    ASSERT_TRUE(animation.CrossFade("clamp", 0.5F));
    EXPECT_TRUE(animation.IsPlaying("loop"));
    EXPECT_FALSE(animation.IsPlaying("once"));
    Step();
    EXPECT_FLOAT_EQ(animation.GetState("loop")->weight, 0.5F);
    EXPECT_FLOAT_EQ(animation.GetState("clamp")->weight, 0.5F);
    Step();
    EXPECT_FALSE(animation.IsPlaying("loop"));
    EXPECT_FLOAT_EQ(animation.GetState("clamp")->weight, 1.0F);

    animation.Stop("clamp");
    EXPECT_FALSE(animation.IsPlaying());
    animation.Play("loop");
    animation.Stop();
    EXPECT_FALSE(animation.IsPlaying());
}

TEST_F(AnimationAudioTest, ClipPropertiesComeFromTheBundleEntryText)
{
    // Mixes line endings and gives length twice. The later -1 must leave 2.5 standing, and
    // name=walk must win over the asset's own name. Two errors fit the negative length and the
    // unknown key.
    const std::string text = "length=2.5\nframeRate=30\r\nlegacy=0\nwrapMode=2\nname=walk\nlength=-1\nbogus=1";
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(text.begin(), text.end());
    const BundleAsset asset("walk_asset", AssetKind::Clip, bytes);
    auto clip = AnimationClip::FromAsset(asset);
    EXPECT_EQ(clip->name, "walk");
    EXPECT_FLOAT_EQ(clip->length, 2.5F);
    EXPECT_FLOAT_EQ(clip->frameRate, 30.0F);
    EXPECT_FALSE(clip->legacy);
    EXPECT_EQ(clip->wrapMode, WrapMode::Loop);
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "unreadable setting"), 2u);
    EXPECT_NE(clip->GetInstanceID(), AnimationClip().GetInstanceID());
}

TEST_F(AnimationAudioTest, SourceTimeRunsWhilePlayingAndStopsAtTheEndUnlessLooping)
{
    auto* holder = SceneObject::Create("audio");
    holder->AddComponent<AudioListener>();
    auto* source = holder->AddComponent<AudioSource>();
    source->Play();
    EXPECT_FALSE(source->IsPlaying()) << "no clip, nothing plays";
    EXPECT_EQ(harness.Logs().Count(LogType::Warning, "no audio clip"), 1u);

    // The length falls between frames: after two steps the time is 0.5, and the third would reach
    // 0.75, past 0.6, so the source stops and rewinds.
    auto clip = AudioClip::FromText("click", "length=0.6");
    source->SetClip(clip);
    source->Play();
    Step(2);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->GetTime(), 0.5F);
    Step();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->GetTime(), 0.0F);

    source->loop = true;
    source->Play();
    Step(3);
    EXPECT_TRUE(source->IsPlaying());
    // Three frames are 0.75, and 0.75 - 0.6 leaves 0.15 after the wrap. 0.6 is not exact in
    // binary, hence the tolerance.
    EXPECT_NEAR(source->GetTime(), 0.15F, 1e-5);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    Step();
    EXPECT_EQ(source->GetTime(), 0.0F);
}

TEST_F(AnimationAudioTest, AudioDataReportsNotLoadedUntilItsFramesPassed)
{
    // The first LoadAudioData call starts the loading and still returns false. Only after both
    // frames have passed does a call return true.
    auto slow = AudioClip::FromText("voice", "length=1\nloadFrames=2");
    EXPECT_EQ(slow->LoadState(), AudioDataLoadState::Unloaded);
    EXPECT_FALSE(slow->LoadAudioData());
    EXPECT_EQ(slow->LoadState(), AudioDataLoadState::Loading);
    Step();
    EXPECT_FALSE(slow->LoadAudioData());
    Step();
    EXPECT_TRUE(slow->LoadAudioData());
    EXPECT_EQ(slow->LoadState(), AudioDataLoadState::Loaded);

    // Without loadFrames the data is ready on the first call.
    EXPECT_TRUE(AudioClip::FromText("fast", "")->LoadAudioData());
    auto gone = AudioClip::FromText("gone", "");
    gone->Destroy();
    EXPECT_FALSE(gone->LoadAudioData());
    EXPECT_EQ(gone->LoadState(), AudioDataLoadState::Failed);
    // A frame count must be whole, so 1.5 is logged. The count of one also shows that the clips
    // before it raised no such error.
    AudioClip::FromText("bad", "loadFrames=1.5");
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "unreadable setting"), 1u);
}

} // namespace
} // namespace CorvaTest
