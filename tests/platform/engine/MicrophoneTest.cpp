/*
 * Checks audio clips made from raw samples and the microphone recordings that fill such clips.
 * MicrophoneFeed plays the hardware: it connects devices and hands them samples, which wait until
 * the next engine step writes them into the clip returned by Microphone::Start. Tests therefore
 * feed, step, and then read the position and the clip's data. A recording without loop ends when
 * its clip is full; a looping one goes on at the start.
 */
#include "platform/engine/Microphone.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/EngineLog.h"
#include "platform/testkit/MicrophoneFeed.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform::Engine;
using Platform::Testkit::MicrophoneFeed;

namespace CorvaTest
{
namespace
{

// A ramp that tells every sample from its neighbours.
std::vector<float> Ramp(std::size_t count, float from = 0)
{
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        // Values run from `from` to `from` + 0.999, so ramps whose offsets differ by 1 or more
        // share no value.
        samples[i] = from + static_cast<float>(i % 1000) / 1000.0F;
    }
    return samples;
}

TEST(AudioClipSamples, AClipMadeFromSamplesReadsThemBackAndWrapsAtItsEnd)
{
    EngineHarness harness;
    // 4 counts frames, not floats: with two channels the clip holds 8 interleaved values, and its
    // length is 4 / 8000 s.
    auto clip = AudioClip::Create("voice", 4, 2, 8000);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Samples(), 4);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frequency(), 8000);
    EXPECT_FLOAT_EQ(clip->length, 4.0F / 8000.0F);
    EXPECT_EQ(clip->LoadState(), AudioDataLoadState::Loaded);

    const std::vector<float> frames = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(clip->SetData(frames, 0));
    std::vector<float> read(8);
    ASSERT_TRUE(clip->GetData(read, 0));
    EXPECT_EQ(read, frames);
    // From frame 3 on: the last frame, then the clip's start again.
    std::vector<float> wrapped(4);
    // Offsets count frames as well: frame 3 starts at value 6, so the read gives values 6 and 7
    // and then wraps to 0 and 1.
    ASSERT_TRUE(clip->GetData(wrapped, 3));
    EXPECT_EQ(wrapped, (std::vector<float>{7, 8, 1, 2}));
    const std::vector<float> tail = {-1, -2, -3, -4};
    // Writing wraps the same way: -1 and -2 fill the last frame, -3 and -4 replace the first.
    ASSERT_TRUE(clip->SetData(tail, 3));
    ASSERT_TRUE(clip->GetData(read, 0));
    EXPECT_EQ(read, (std::vector<float>{-3, -4, 3, 4, 5, 6, -1, -2}));

    // Out of range: nothing copied.
    std::vector<float> tooMany(9, 42.0F);
    // Nine values are more than the clip's 8. An offset equal to the frame count is refused too,
    // as valid ones run from 0 to 3.
    EXPECT_FALSE(clip->GetData(tooMany, 0));
    EXPECT_FALSE(clip->SetData(tooMany, 0));
    EXPECT_FALSE(clip->GetData(read, 4));
    EXPECT_FALSE(clip->GetData(read, -1));
    // A refused read must leave the caller's buffer as it was.
    EXPECT_EQ(tooMany, std::vector<float>(9, 42.0F));

    // Each row breaks one limit. The last has a frame count below MaxSamples, but two channels
    // bring it to MaxSamples + 2 or just under that, so the limit has to count the values of all
    // channels.
    const struct
    {
        int samples, channels, frequency;
    } refused[] = {{0, 1, 44100}, {1, 0, 44100},  {1, 9, 44100},
                   {1, 1, 0},     {1, 1, 192001}, {AudioClip::MaxSamples / 2 + 1, 2, 44100}};
    for (const auto& r : refused)
    {
        EXPECT_EQ(AudioClip::Create("bad", r.samples, r.channels, r.frequency), nullptr) << r.samples;
    }
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "AudioClip.Create"), std::size(refused));
    // A clip from a bundle's text has no sample data.
    auto described = AudioClip::FromText("hit", "length=1.5");
    EXPECT_FALSE(described->GetData(read, 0));
}

class MicrophoneTest : public EngineTest
{
};

TEST_F(MicrophoneTest, ThreeSecondsFedGiveAClipOfThreeSecondsWithTheSamplesHeard)
{
    EXPECT_TRUE(Microphone::Devices().empty());
    EXPECT_EQ(Microphone::Start("", false, 3, 16000), nullptr) << "no device";
    MicrophoneFeed::Connect("Built-in");
    MicrophoneFeed::Connect("Headset");
    EXPECT_EQ(Microphone::Devices(), (std::vector<std::string>{"Built-in", "Headset"}));

    auto clip = Microphone::Start("Built-in", false, 3, 16000);
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length, 3.0F);
    EXPECT_EQ(clip->Samples(), 48000);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_TRUE(Microphone::IsRecording("Built-in"));
    EXPECT_TRUE(Microphone::IsRecording("")) << "the first device";
    EXPECT_FALSE(Microphone::IsRecording("Headset"));

    // One second a frame; the samples land at stage Animation of the next frame.
    const std::vector<float> heard = Ramp(48000);
    MicrophoneFeed::Hear("Built-in", std::span<const float>(heard).first(16000));
    // Hearing only queues the samples; the position moves with the next step.
    EXPECT_EQ(Microphone::GetPosition("Built-in"), 0);
    Step();
    EXPECT_EQ(Microphone::GetPosition("Built-in"), 16000);
    MicrophoneFeed::Hear("Built-in", std::span<const float>(heard).subspan(16000, 16000));
    MicrophoneFeed::Hear("Headset", heard); // heard, but not recording
    Step();
    EXPECT_EQ(Microphone::GetPosition("Built-in"), 32000);
    // The last second and a bit more: without loop the recording ends when the clip is full.
    MicrophoneFeed::Hear("Built-in", std::span<const float>(heard).subspan(32000));
    const std::vector<float> more = Ramp(500, 5.0F);
    // The clip has room for 16000 more samples and both feeds together bring 16500.
    MicrophoneFeed::Hear("Built-in", more);
    Step();
    EXPECT_FALSE(Microphone::IsRecording("Built-in"));
    // A finished recording reports position 0, just like one that has not received anything yet;
    // IsRecording tells them apart.
    EXPECT_EQ(Microphone::GetPosition("Built-in"), 0);
    std::vector<float> recorded(48000);
    ASSERT_TRUE(clip->GetData(recorded, 0));
    // Equality over the whole clip also shows that the extra 500 samples did not wrap onto its
    // start.
    EXPECT_EQ(recorded, heard);
    EXPECT_EQ(harness.Logs().Count(LogType::Error), 1u) << harness.Logs().Text(); // the start without device
}

TEST_F(MicrophoneTest, ALoopingRecordingGoesOnAtTheClipStartUntilItEnds)
{
    MicrophoneFeed::Connect("mic");
    auto clip = Microphone::Start("mic", true, 1, 1000);
    ASSERT_NE(clip, nullptr);
    const std::vector<float> heard = Ramp(1500, 1.0F);
    MicrophoneFeed::Hear("mic", heard);
    Step();
    EXPECT_TRUE(Microphone::IsRecording("mic"));
    // The clip holds 1 s * 1000 Hz = 1000 samples, so after 1500 the next write goes to 1500 -
    // 1000 = 500.
    EXPECT_EQ(Microphone::GetPosition("mic"), 500);
    std::vector<float> recorded(1000);
    ASSERT_TRUE(clip->GetData(recorded, 0));
    EXPECT_EQ(recorded[0], heard[1000]);
    EXPECT_EQ(recorded[499], heard[1499]);
    EXPECT_EQ(recorded[500], heard[500]);

    Microphone::End("mic");
    EXPECT_FALSE(Microphone::IsRecording("mic"));
    MicrophoneFeed::Hear("mic", heard);
    Step();
    ASSERT_TRUE(clip->GetData(recorded, 0));
    EXPECT_EQ(recorded[0], heard[1000]) << "nothing is recorded after the end";

    // A device unplugged while recording: its recording is gone, its clip stays.
    auto second = Microphone::Start("mic", false, 1, 1000);
    MicrophoneFeed::Disconnect("mic");
    EXPECT_FALSE(Microphone::IsRecording("mic"));
    EXPECT_TRUE(Microphone::Devices().empty());
    EXPECT_EQ(second->Samples(), 1000);
}

TEST_F(MicrophoneTest, ALengthAboveFortySecondsOrARateAbove44100IsClampedWithOneLogLine)
{
    MicrophoneFeed::Connect("mic");
    auto clip = Microphone::Start("mic", false, 3600, 44100);
    ASSERT_NE(clip, nullptr);
    // The 3600 s asked for are cut to 40 s, which is 1,764,000 samples at 44100 Hz.
    EXPECT_EQ(clip->Samples(), 40 * 44100);
    EXPECT_FLOAT_EQ(clip->length, 40.0F);
    EXPECT_EQ(harness.Logs().Count(LogType::Warning, "Microphone.Start"), 1u);
    auto fast = Microphone::Start("mic", false, 2, 96000);
    ASSERT_NE(fast, nullptr);
    EXPECT_EQ(fast->Frequency(), 44100);
    EXPECT_EQ(harness.Logs().Count(LogType::Warning, "Microphone.Start"), 2u);
    // A length or rate of 0 is refused with a null clip, not raised to a minimum.
    EXPECT_EQ(Microphone::Start("mic", false, 0, 44100), nullptr);
    EXPECT_EQ(Microphone::Start("mic", false, 1, 0), nullptr);

    // More than a whole recording in one frame: the rest is dropped with one line.
    auto big = Microphone::Start("mic", true, 40, 44100);
    const std::vector<float> chunk(40 * 44100, 0.5F);
    MicrophoneFeed::Hear("mic", chunk);
    MicrophoneFeed::Hear("mic", chunk);
    // Three times 40 s are waiting for one step: one lap is recorded, and the two surplus chunks
    // share a single warning.
    MicrophoneFeed::Hear("mic", chunk);
    Step();
    EXPECT_EQ(harness.Logs().Count(LogType::Warning, "more samples than a recording holds"), 1u);
    EXPECT_EQ(Microphone::GetPosition("mic"), 0) << "exactly one whole loop was recorded";
    // Needed beside the position, because 0 is also what an ended recording reports.
    EXPECT_TRUE(Microphone::IsRecording("mic"));
}

} // namespace
} // namespace CorvaTest
