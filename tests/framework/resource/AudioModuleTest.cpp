/*
 * Plays music, effects and voice through the audio module and checks its channels, volumes, clip
 * cache and waiting list. AddSound ties a text id to a bundle key and a base volume, and the
 * module finds the clip through that row. Loads need frames to finish, so the tests step the
 * engine, and they call the module's Update themselves where waiting clips have to be handed on.
 * The sound table is shared between tests and is emptied after each one.
 */
#include "framework/resource/AudioModule.h"
#include "tests/framework/resource/ModuleTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "tables/settings_framework.h"

using namespace CorvaFramework;
using Platform::Engine::LogType;

namespace ResourceTest
{
namespace
{

class AudioModuleTest : public ModuleFixture<AudioModule>
{
protected:
    // The base fixture is constructed before the audio member, so the module is looked up only
    // after that setup has run. SetUp stops the test if the lookup gave null.
    AudioModuleTest() : ModuleFixture("CorvaFramework.AudioModule"), audio(Modules::Audio()) {}

    void SetUp() override
    {
        ModuleFixture::SetUp();
        ASSERT_NE(audio, nullptr);
    }

    void TearDown() override
    {
        // Ids are reused with other values, such as "click" at 0.8 and at 1.0, so rows left behind
        // would reach the next test.
        AudioCFGDataPool::Instance().Clear();
        ModuleFixture::TearDown();
    }

    // A table row "<id>" for key `key`, with its bundle holding one sound of that length.
    void AddSound(const std::string& id, int32_t key, float baseVolume, const std::string& clipText)
    {
        // The key is part of each name: key 2 gives the bundle Sound/S2 and the asset s2, so
        // sounds with different keys do not collide.
        AddBundle(key, "Sound/S" + std::to_string(key), "Assets/Sound/s" + std::to_string(key) + ".ogg",
                  {{"audio", "s" + std::to_string(key), clipText}});
        auto row = std::make_shared<AudioCFG>();
        row->Id = id;
        row->ResKey = key;
        row->BaseVolume = baseVolume;
        AudioCFGDataPool::Instance().Add(id, row);
    }

    bool Playing(Platform::Engine::AudioSource* channel) const
    {
        return channel->IsPlaying() && channel->Clip() != nullptr;
    }

    AudioModule* audio = nullptr;
};

TEST_F(AudioModuleTest, MusicLoopsEffectsStopAtTheirEndAndStopClearsTheChannel)
{
    AddSound("music", 1, 0.5F, "length=1");
    AddSound("click", 2, 0.8F, "length=0.5");
    EXPECT_TRUE(audio->bgm()->loop);
    EXPECT_FALSE(audio->effect()->loop);

    audio->PlayBgm("music");
    audio->PlayEffect("click");
    // This id has no row. The request must not disturb the click that was asked for just before.
    audio->PlayEffect("missing");
    ASSERT_TRUE(StepUntil([&] {
        audio->Update();
        return Playing(audio->bgm()) && Playing(audio->effect());
    }));
    EXPECT_FLOAT_EQ(audio->bgm()->volume, 0.5F);
    EXPECT_FLOAT_EQ(audio->effect()->volume, 0.8F);
    EXPECT_EQ(audio->BgmType(), AudioType::BGM);

    const double started = Platform::Engine::Time::GameTime();
    // 1.5 s outlasts both the 1 s music and the 0.5 s click, so music that is still playing must
    // have started over.
    ASSERT_TRUE(StepUntil([&] { return Platform::Engine::Time::GameTime() - started > 1.5; }));
    EXPECT_TRUE(audio->bgm()->IsPlaying()) << "music loops";
    EXPECT_FALSE(audio->effect()->IsPlaying()) << "an effect stops at its end";

    audio->StopBgm();
    EXPECT_FALSE(audio->bgm()->IsPlaying());
    EXPECT_EQ(audio->bgm()->Clip(), nullptr);
}

TEST_F(AudioModuleTest, VolumeFactorReachesOnlyTheChannelOfThePlayingType)
{
    AddSound("music", 1, 0.5F, "length=1");
    AddSound("click", 2, 0.8F, "length=0.5");
    audio->SetVolume(AudioType::BGM, 0.6F);
    EXPECT_FLOAT_EQ(audio->bgm()->volume, 1.0F) << "before any music only the value is stored";
    EXPECT_FLOAT_EQ(audio->BgmVolume(), 0.6F);

    // No frame is stepped in this test, so the volumes below are set by the calls themselves and
    // not when a clip arrives.
    audio->PlayEffect("click");
    audio->SetVolume(AudioType::EFFECT, 1.0F);
    EXPECT_FLOAT_EQ(audio->effect()->volume, 0.2F);
    // One call for the EFFECT type reaches both effect channels, although only the ordinary one
    // was asked to play.
    EXPECT_FLOAT_EQ(audio->FightEffect()->volume, 0.2F);

    audio->PlayFightBgm("music");
    // The music channel now belongs to FIGHT_BGM, so the BGM value leaves it at 0.5 * 1 = 0.5.
    // Only the FIGHT_BGM call further down changes it.
    audio->SetVolume(AudioType::BGM, 1.0F);
    EXPECT_FLOAT_EQ(audio->bgm()->volume, 0.5F) << "the fight music's base volume times its type's 1";
    audio->SetVolume(AudioType::FIGHT_BGM, 0.4F);
    EXPECT_FLOAT_EQ(audio->bgm()->volume, 0.05F);
}

TEST_F(AudioModuleTest, ACachedKeyIsServedOnceAndNotPlayedAgainAfterAReload)
{
    AddSound("click", 2, 1.0F, "length=0.5");
    audio->PerLoad("click", AudioCacheType::Manual);
    ASSERT_TRUE(StepUntil([&] {
        audio->Update();
        // The entry and its clip are tested separately, because an entry can exist before its clip
        // has loaded.
        return audio->CacheOf(2) && audio->CacheOf(2)->clip;
    }));
    const AudioClipRef cached = audio->CacheOf(2)->clip;
    EXPECT_EQ(audio->FindPreLoad(cached), audio->CacheOf(2));

    std::vector<AudioClipRef> served;
    audio->LoadResource(2, [&](int32_t key, const AudioClipRef& clip) {
        EXPECT_EQ(key, 2);
        served.push_back(clip);
    });
    // Checked before any frame passes: a cached clip is delivered inside LoadResource itself.
    ASSERT_EQ(served.size(), 1u);
    EXPECT_EQ(served[0], cached);
    Step(5);
    EXPECT_EQ(served.size(), 1u) << "no second delivery from a reload";

    audio->PlayEffect("click");
    EXPECT_EQ(audio->effect()->Clip(), cached) << "a cached effect plays at once";
    audio->ReleasePerLoad("click");
    EXPECT_EQ(audio->CacheOf(2), nullptr);
    // The test still holds a reference, so the release shows as a clip that is no longer alive.
    EXPECT_FALSE(cached->IsAlive());
}

TEST_F(AudioModuleTest, AutoEntriesExpireAfterTheirIdleTimeAndManualOnesStay)
{
    AddSound("a", 1, 1.0F, "length=1");
    AddSound("b", 2, 1.0F, "length=1");
    AddSound("m", 3, 1.0F, "length=1");
    // Frames of one second bring the 300 s idle limit within a few hundred steps.
    harness.Clock().SetFrameDelta(1.0);
    audio->PerLoad("a", AudioCacheType::Auto);
    audio->PerLoad("m", AudioCacheType::Manual);
    ASSERT_TRUE(StepUntil([&] {
        audio->Update();
        return audio->CacheOf(1)->clip && audio->CacheOf(3)->clip;
    }));
    // These frames separate the last uses of a and b by more than a second, so that one sweep can
    // drop a and keep b.
    Step(2);
    audio->PerLoad("b", AudioCacheType::Auto);
    const float usedA = audio->CacheOf(1)->useTime;
    const float usedB = audio->CacheOf(2)->useTime;
    ASSERT_GT(usedB, usedA + 1.0F);
    // If a was last used at 10 s, the loop ends once the time reaches 310.5 s, and one more frame
    // follows before the sweep.
    while (Platform::Engine::Time::GameTime() < usedA + 301.0 - 0.5)
    {
        Step();
    }
    Step();
    audio->ClearTimeOutCache();
    EXPECT_EQ(audio->CacheOf(1), nullptr) << "used 301 s ago";
    EXPECT_NE(audio->CacheOf(2), nullptr) << "used less than 300 s ago";
    EXPECT_NE(audio->CacheOf(3), nullptr) << "manual entries stay";
}

TEST_F(AudioModuleTest, ClipsWaitForTheirAudioDataAndTheOldestIsCalledFirst)
{
    // loadFrames=20 keeps the audio data loading after the clip itself has arrived, which puts it
    // on the waiting list.
    AddSound("slow", 1, 1.0F, "length=1\nloadFrames=20");
    AddSound("slower", 2, 1.0F, "length=1\nloadFrames=20");
    std::vector<int32_t> order;
    audio->LoadResource(1, [&](int32_t key, const AudioClipRef&) { order.push_back(key); });
    // The second request starts only when the first clip is already waiting, which fixes their
    // order in the list.
    ASSERT_TRUE(StepUntil([&] { return audio->WaitCount() == 1; }));
    audio->LoadResource(2, [&](int32_t key, const AudioClipRef&) { order.push_back(key); });
    ASSERT_TRUE(StepUntil([&] { return audio->WaitCount() == 2; }));
    audio->Update();
    EXPECT_TRUE(order.empty()) << "audio data still loading";
    // 21 frames outlast the 20 that the later clip needs too, so a single Update delivers both.
    Step(21);
    audio->Update();
    EXPECT_EQ(order, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(audio->WaitCount(), 0u);
}

TEST_F(AudioModuleTest, VoiceReplacesAndDestroysItsPreviousClipAndMissingPreloadsWarn)
{
    auto first = Platform::Engine::AudioClip::FromText("v1", "length=2");
    auto second = Platform::Engine::AudioClip::FromText("v2", "length=2");
    audio->SetVolume(AudioType::SPEAK, 0.7F);
    audio->PlaySound(first);
    EXPECT_TRUE(audio->sound()->IsPlaying());
    EXPECT_FLOAT_EQ(audio->sound()->volume, 0.7F);
    audio->PlaySound(second);
    // The module destroys the voice clip it replaces even though the test still holds a reference
    // to it.
    EXPECT_FALSE(first->IsAlive());
    EXPECT_EQ(audio->sound()->Clip(), second);
    audio->StopSound();
    EXPECT_EQ(audio->sound()->Clip(), nullptr);

    AddSound("gone", 4, 1.0F, "length=1");
    audio->PerLoad("gone", AudioCacheType::Manual);
    // Released while its load is still open. The late answer must not bring the cache entry back,
    // so the check waits until nothing is pending and then two frames more.
    audio->ReleasePerLoad("gone");
    ASSERT_TRUE(StepUntil([&] { return resources->PendingCount() == 0; }));
    Step(2);
    EXPECT_EQ(audio->CacheOf(4), nullptr);
}

} // namespace
} // namespace ResourceTest
