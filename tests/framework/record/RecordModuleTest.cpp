// The voice module with samples fed to the microphone stand-in and the HTTPS peer's voice endpoints:
// recording, the upload and its answers, local and downloaded play, and the music volumes.

#include "framework/record/RecordModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "framework/app/KernelModules.h"
#include "framework/base/ClassState.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/download/DownloadModule.h"
#include "framework/kernel/Framework.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/MainThreadHandOver.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/record/ClipName.h"
#include "framework/record/IRecordServices.h"
#include "framework/record/RecordUtility.h"
#include "framework/resource/AudioModule.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Microphone.h"
#include "platform/engine/SceneObject.h"
#include "platform/testkit/MicrophoneFeed.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/download/DownloadTestSupport.h"

using namespace CorvaFramework;
using Platform::Testkit::MicrophoneFeed;

namespace
{

// TearDown unregisters these by name. A module newly registered in SetUp needs its name here as
// well.
constexpr const char* Modules_[] = {"CorvaFramework.TimerModule", "CorvaFramework.FrameTimerModule",
                                    "CorvaFramework.MessageModule", "CorvaFramework.AudioModule",
                                    "CorvaFramework.RecordModule"};

// The values come back in the upload address as zone=7, guid=42 and the escaped name. The name can
// be changed, so a test can show that the digest depends on it.
class Player final : public IRecordServices
{
public:
    std::string NickName() const override { return name; }
    uint64_t RoleGuid() const override { return 42; }
    uint32_t AreaId() const override { return 7; }
    std::string name = "小明";
};

// Ties the framework to the engine's frames, so that stepping the harness also updates the
// modules.
class FrameworkDriver : public Platform::Engine::Behaviour
{
protected:
    void Update() override { Framework::Instance().Update(); }
};

using Ended = std::tuple<int32_t, std::string, int32_t>;

// Runs the real framework with the voice module and keeps what it sends over the message bus:
// ended for finished recordings, bubbles for texts shown to the user, played as a count of started
// clips. The tests drive the module directly and then check these three, the files in the Record
// folder and the peer's logs.
class RecordModuleTest : public CorvaTest::EngineTest
{
protected:
    RecordModuleTest() : m_Settings(DownloadTest::TrustPeer() + "download.stall.timeout.ms = 5000\n") {}

    void SetUp() override
    {
        RegisterKernelModules();
        FrameworkFactory::RegisterModule<AudioModule>("CorvaFramework.AudioModule");
        RecordModule::RegisterFactory();
        IRecordServices::Install(player);
        // The factories are registered and the player installed before this, so both are in place
        // when the framework creates its modules.
        Framework::Instance().OnInitialization();
        bool created = false;
        // OnCreate is a coroutine that may take several frames. The flag is set behind the
        // co_await, so the wait below ends only once creation has run through.
        CoroutineUtility::Instance()->StartRoutine(
            [&created]() -> Platform::Routine
            {
                co_await Framework::Instance().OnCreate();
                created = true;
            });
        ASSERT_TRUE(RunUntil([&] { return created; }, 20));
        // Added only after creation has finished, so the driver never updates a framework that is
        // still being built.
        Platform::Engine::SceneObject::Create("framework driver")->AddComponent<FrameworkDriver>();
        record = Modules::Record();
        audio = Modules::Audio();
        ASSERT_NE(record, nullptr) << "the module is registered and created";
        ASSERT_NE(audio, nullptr);
        MessageModule* bus = Modules::Message();
        // The arguments are the result code, a text and the length in seconds. Success is 0 with
        // the stored name, as in {0, "same", 2}; failure is 1 with the message for the user and 0
        // seconds.
        bus->Register(
            CorvaGame::GM::RecordEnd,
            OnMessage(this, [this](const BaseMessage& m)
                      { ended.emplace_back(m.Get<int32_t>(0), m.Get<std::string>(1), m.Get<int32_t>(2)); }));
        bus->Register(CorvaGame::GM::RecordPlay, OnMessage(this, [this](const BaseMessage&) { ++played; }));
        bus->Register(
            CorvaGame::NOTIFY::ShowMessageBubble,
            OnMessage(this, [this](const BaseMessage& m) { bubbles.push_back(m.Get<std::string>(0)); }));
        MicrophoneFeed::Connect("mic");
        DownloadModule::StartUp();
    }

    void TearDown() override
    {
        // Downloads end first, while the framework and its modules still exist; the factories go
        // only after the framework has been released.
        DownloadModule::End();
        Framework::Instance().Release();
        for (const char* name : Modules_)
        {
            FrameworkFactory::UnregisterModule(name);
        }
        // The installed services are global, so this test's player must not remain for the next
        // one.
        IRecordServices::Install(nullptr);
        MicrophoneFeed::Disconnect("mic");
        ClassState::ResetAll();
        EngineTest::TearDown();
    }

    std::string Upload(const std::string& path = "voice/upload") const { return m_Served.Https() + path; }
    std::filesystem::path Folder() const { return harness.PersistentDataPath() / "Record"; }

    // Hands over all the samples at once without letting time pass; the caller has to step the
    // clock. The signal is a ramp from -0.5 to 0.49 repeating every 100 samples, so the recording
    // is not silence. 1.5 s are 66,150 samples.
    void Hear(float seconds)
    {
        std::vector<float> samples(static_cast<std::size_t>(seconds * 44'100.0F));
        for (std::size_t i = 0; i < samples.size(); ++i)
        {
            samples[i] = static_cast<float>(i % 100) / 100.0F - 0.5F;
        }
        MicrophoneFeed::Hear("mic", samples);
    }

    // Starts a recording, feeds it `seconds` of sound and lets that much time pass.
    void Record(float seconds)
    {
        // The start is queued, so IsRecording turns true only some frames later and the sound is
        // fed after that. A failed ASSERT here leaves just this helper, which is why callers wrap
        // it in ASSERT_NO_FATAL_FAILURE.
        record->StartRecord(Upload(m_UploadPath));
        ASSERT_TRUE(RunUntil([&] { return record->IsRecording(); }, 5));
        Hear(seconds);
        // The second condition serves the 30 s limit: once the module has stopped by itself, the
        // recorded time never reaches the 31 s asked for.
        ASSERT_TRUE(
            RunUntil([&] { return record->RealRecordTime() >= seconds || !record->IsRecording(); }, 2000));
    }

    // Waits for the upload's answer and the module's report of it.
    Ended AwaitEnd()
    {
        // Counted first, so that in a test with several uploads an earlier report is not taken for
        // the new one.
        const std::size_t seen = ended.size();
        // Waiting for the transfer is not enough, as the report is sent on the main thread; the
        // frames stepped next let it arrive.
        EXPECT_TRUE(record->WaitUploadDone(std::chrono::seconds(60)));
        EXPECT_TRUE(RunUntil([&] { return ended.size() > seen; }, 20));
        // The -1 values match no real report, so a missing one also fails the caller's comparison.
        return ended.size() > seen ? ended.back() : Ended{-1, "", -1};
    }

    // Waits until a clip starts or a bubble appears, whichever is first, and returns false if
    // neither does. It compares with the counts at entry, so it must be called before anything
    // steps the frame that brings the result.
    bool WaitPlayedOrBubble()
    {
        const int playedBefore = played;
        const std::size_t bubblesBefore = bubbles.size();
        for (int i = 0; i < 400 && played == playedBefore && bubbles.size() == bubblesBefore; ++i)
        {
            // Sleeps until a worker hands something to the main thread, at most 100 ms, and then
            // steps a frame. 400 rounds bound the whole wait at about 40 s.
            MainThreadHandOver::WaitBeyond(MainThreadHandOver::Count(), std::chrono::milliseconds(100));
            Step();
        }
        Step();
        return played != playedBefore || bubbles.size() != bubblesBefore;
    }

    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        // Before the first recording the folder may not exist, and a directory_iterator on a
        // missing folder throws.
        if (std::filesystem::exists(Folder()))
        {
            for (const auto& entry : std::filesystem::directory_iterator(Folder()))
            {
                names.push_back(entry.path().filename().string());
            }
        }
        // Directory order is unspecified; sorting makes the lists comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    CorvaTest::CDebugCapture m_Log;
    // Declared before m_Served, so the settings are in force before the peer is built and are
    // taken back after it is gone.
    DownloadTest::Settings m_Settings;
    DownloadTest::Served m_Served;
    std::string m_UploadPath = "voice/upload";
    // Shared with the installed services, so changing the name here changes what the module reads.
    std::shared_ptr<Player> player = std::make_shared<Player>();
    // Both pointers are borrowed from the framework and set in SetUp; they must not be used after
    // Release in TearDown.
    RecordModule* record = nullptr;
    AudioModule* audio = nullptr;
    std::vector<Ended> ended;
    std::vector<std::string> bubbles;
    int played = 0;
};

TEST_F(RecordModuleTest, AShortPressIsRefusedAndLeavesNoFile)
{
    // 0.8 s is too short, while the 1.5 s of later tests is accepted.
    ASSERT_NO_FATAL_FAILURE(Record(0.8F));
    record->EndRecord();
    ASSERT_TRUE(RunUntil([&] { return !ended.empty(); }, 5));
    EXPECT_EQ(ended, (std::vector<Ended>{{1, "请长按发言", 0}}));
    EXPECT_TRUE(Files().empty());
    EXPECT_FALSE(Platform::Engine::Microphone::IsRecording(""));
    // The limit does not report the ended recording again.
    Advance(31'000);
    // 31 s is past the 30 s limit, so a limit timer still running would have added a second
    // report.
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(RecordModuleTest, ARecordingIsCutUploadedWithItsDigestRenamedAndReportedInWholeSeconds)
{
    ASSERT_NO_FATAL_FAILURE(Record(12.2F));
    record->EndRecord();
    // Read before the answer arrives: until then the file carries this time stamp as its name.
    const std::string stamp = record->TmpFileName();
    EXPECT_EQ(stamp.size(), 19u) << stamp;
    EXPECT_TRUE(ClipName::IsValid(stamp)) << "a name the chat's record link can carry: " << stamp;
    const Ended end = AwaitEnd();
    EXPECT_EQ(std::get<0>(end), 0);
    // Part seconds round up, so 12.2 s is reported as 13.
    EXPECT_EQ(std::get<2>(end), 13);
    const std::string key = std::get<1>(end);
    EXPECT_EQ(key, "v7_42_1");
    // The recording was renamed to the key from the answer, not copied, so the folder holds this
    // one file.
    EXPECT_EQ(Files(), std::vector<std::string>{key + ".wav"});

    // About 12.2 s of sound at the microphone's rate.
    const auto bytes = DownloadTest::ReadAll(Folder() / (key + ".wav"));
    // A plain WAV header takes 44 bytes; anything above that is sound.
    ASSERT_GT(bytes.size(), 44u);
    const auto clip = RecordUtility::ToAudioClip(bytes, "wav");
    EXPECT_EQ(clip->Frequency(), 44'100);
    EXPECT_NEAR(clip->length, 12.2F, 0.01F);

    // The peer checked the digest of the name's bytes and the file, and got the name escaped.
    const auto uploads = m_Served.Peer().UploadLog();
    ASSERT_EQ(uploads.size(), 1u);
    // The peer logs the name unescaped and recomputes the digest, so md5 OK means both sides
    // hashed the same bytes.
    EXPECT_EQ(uploads[0],
              "voice zone 7 name 小明 guid 42 field file file file.dat type application/octet-stream bytes " +
                  std::to_string(bytes.size()) + " md5 OK");
    const auto requests = m_Served.Peer().RequestLog();
    ASSERT_FALSE(requests.empty());
    // The address carries the UTF-8 bytes of 小明 in percent form, three for each character.
    EXPECT_NE(
        requests.back().find("/voice/upload?zone=7&name=%E5%B0%8F%E6%98%8E&guid=42&md5=" + record->Md5()),
        std::string::npos)
        << requests.back();
}

TEST_F(RecordModuleTest, TheThirtySecondLimitEndsTheRecordingByItself)
{
    // Feeds more than the limit and never calls EndRecord, so the stop can only come from the
    // module.
    ASSERT_NO_FATAL_FAILURE(Record(31.0F));
    EXPECT_FALSE(record->IsRecording());
    EXPECT_FLOAT_EQ(record->RealRecordTime(), 30.0F) << "the first frame at 30 s";
    const Ended end = AwaitEnd();
    EXPECT_EQ(std::get<0>(end), 0);
    // Exactly 30.0 s stays 30 when rounded up.
    EXPECT_EQ(std::get<2>(end), 30);
}

TEST_F(RecordModuleTest, AnAnswerWithoutAPlainKeyFailsAndTheFileKeepsItsTimeStampName)
{
    // The last part of the first five paths is the key the peer answers with: a/b, two dots, a
    // backslash, a leading dot and a tilde once unescaped. The other four bring no usable key. All
    // nine must end in the same failure report.
    for (const char* path : {"voice/upload/key/a%2Fb", "voice/upload/key/%2E%2E", "voice/upload/key/a%5Cb",
                             "voice/upload/key/.x", "voice/upload/key/a~b", "voice/upload/nokey",
                             "voice/upload/text", "voice/upload/big", "status/500/voice/upload"})
    {
        m_UploadPath = path;
        ASSERT_NO_FATAL_FAILURE(Record(1.5F));
        record->EndRecord();
        const std::string stamp = record->TmpFileName();
        EXPECT_EQ(AwaitEnd(), (Ended{1, "上传录音失败", 0})) << path;
        // The recording stays on disk although its upload failed.
        EXPECT_TRUE(std::filesystem::exists(Folder() / (stamp + ".wav"))) << path;
        Advance(1'000); // a new time stamp for the next one
    }
    // The key a/b used as a path would have created this folder.
    EXPECT_FALSE(std::filesystem::exists(Folder() / "a"));
}

TEST_F(RecordModuleTest, ARenameOntoAnExistingClipReplacesIt)
{
    std::filesystem::create_directories(Folder());
    // The temporary stream closes at the end of the statement, so the old clip is on disk before
    // the recording starts.
    std::ofstream(Folder() / "same.wav") << "older";
    m_UploadPath = "voice/upload/key/same";
    ASSERT_NO_FATAL_FAILURE(Record(1.5F));
    record->EndRecord();
    EXPECT_EQ(AwaitEnd(), (Ended{0, "same", 2}));
    EXPECT_EQ(Files(), std::vector<std::string>{"same.wav"});
    // The old content was five bytes, so a size above 44 shows that the new recording took its
    // place.
    EXPECT_GT(std::filesystem::file_size(Folder() / "same.wav"), 44u);
}

TEST_F(RecordModuleTest, ASentClipPlaysFromTheFolderAndAnyOtherIsDownloaded)
{
    m_UploadPath = "voice/upload/key/mine";
    ASSERT_NO_FATAL_FAILURE(Record(1.5F));
    record->EndRecord();
    ASSERT_EQ(AwaitEnd(), (Ended{0, "mine", 2}));

    const std::string base = m_Served.Https() + "voice/";
    record->DownLoadRecord(base, "mine");
    EXPECT_TRUE(record->IsPlayRecord()) << "at once, from the folder";
    // Playing starts within the call, but its message is counted only after a frame.
    Step();
    EXPECT_EQ(played, 1);
    EXPECT_EQ(audio->sound()->Clip(), record->Clip());
    // No request for the clip may have reached the peer, as it was found in the folder.
    for (const auto& line : m_Served.Peer().RequestLog())
    {
        EXPECT_EQ(line.find("GET /voice/mine"), std::string::npos) << line;
    }

    // Another player's clip, stored on the peer only.
    auto clip = Platform::Engine::AudioClip::Create("c", 8'000, 1, 8'000);
    std::optional<std::string> path;
    // 8,000 samples at 8,000 Hz make the 1.0 s checked after the download.
    m_Served.Put("voice/theirs", RecordUtility::FromAudioClip(*clip, path, "x", false, ""));
    m_Served.Put("voice/broken", std::vector<uint8_t>(60, 0));
    // Five samples whose data chunk claims 1000 bytes: a download cut short.
    auto cut = RecordUtility::FromAudioClip(*Platform::Engine::AudioClip::Create("c", 5, 1, 8'000), path, "x",
                                            false, "");
    // Bytes 40 to 43 of a plain WAV header hold the size of the data in little-endian order, and
    // E8 03 is 1000. The five 16-bit samples behind it are only 10 bytes, the two numbers the
    // logged error must name.
    cut[40] = 0xE8;
    cut[41] = 0x03;
    m_Served.Put("voice/cut", cut);
    // The first clip has to end, or IsPlayRecord would still be true for it in the check after the
    // next call.
    ASSERT_TRUE(RunUntil([&] { return !record->IsPlayRecord(); }, 100));
    record->DownLoadRecord(base, "theirs");
    EXPECT_FALSE(record->IsPlayRecord()) << "not before it is fetched";
    ASSERT_TRUE(WaitPlayedOrBubble());
    EXPECT_EQ(played, 2);
    EXPECT_TRUE(record->IsPlayRecord());
    EXPECT_EQ(record->Clip()->name, "wav");
    EXPECT_FLOAT_EQ(record->Clip()->length, 1.0F);
    EXPECT_TRUE(bubbles.empty());

    // A file that does not decode, one cut short, one that is not there, and names that are no plain
    // names.
    record->DownLoadRecord(base, "broken");
    ASSERT_TRUE(WaitPlayedOrBubble());
    // The refusals of one site are bounded a second apart; the next comes later, so it is named at once.
    harness.Clock().AdvanceRealTime(1.1);
    record->DownLoadRecord(base, "cut");
    ASSERT_TRUE(WaitPlayedOrBubble());
    const std::vector<std::string> errors = m_Log.Errors();
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& line)
                            { return line.find("of 1000 bytes has only 10 behind") != std::string::npos; }),
              1);
    record->DownLoadRecord(base, "missing");
    ASSERT_TRUE(WaitPlayedOrBubble());
    // Taken just before the three bad names, to show below that they are refused without any
    // request.
    const std::size_t requests = m_Served.Peer().RequestLog().size();
    record->DownLoadRecord(base, "../mine");
    record->DownLoadRecord(base, "a\\b");
    record->DownLoadRecord(base, ".mine");
    Step();
    // One each for broken, cut and missing, and one for each of the three bad names.
    EXPECT_EQ(bubbles, (std::vector<std::string>(6, "播放失败")));
    EXPECT_EQ(m_Served.Peer().RequestLog().size(), requests);
    EXPECT_EQ(played, 2);
}

TEST_F(RecordModuleTest, TheMusicComesBackOnceTheRecordingAndTheClipDuringItHaveEnded)
{
    // Two different volumes, so that restoring them the wrong way round would show.
    audio->SetVolume(AudioType::BGM, 0.6F);
    audio->SetVolume(AudioType::FIGHT_BGM, 0.4F);
    auto clip = Platform::Engine::AudioClip::Create("c", 4'000, 1, 8'000);
    // Puts a clip of 4,000 / 8,000 = 0.5 s into the folder, so it plays at once and ends while the
    // recording still runs.
    RecordUtility::FromAudioClip(*clip, "short");

    ASSERT_NO_FATAL_FAILURE(Record(1.2F));
    EXPECT_FLOAT_EQ(audio->BgmVolume(), 0.0F);
    EXPECT_FLOAT_EQ(audio->FightBgmVolume(), 0.0F);
    record->DownLoadRecord("https://127.0.0.1:1/voice/", "short");
    ASSERT_TRUE(record->IsPlayRecord());
    ASSERT_TRUE(RunUntil([&] { return !record->IsPlayRecord(); }, 40));
    // The end of the clip alone must not bring the music back; the recording still holds it at
    // zero.
    EXPECT_FLOAT_EQ(audio->BgmVolume(), 0.0F) << "still recording";
    EXPECT_FLOAT_EQ(audio->FightBgmVolume(), 0.0F);
    record->CancelRecord();
    // Restored inside CancelRecord itself, without a frame in between.
    EXPECT_FLOAT_EQ(audio->BgmVolume(), 0.6F);
    EXPECT_FLOAT_EQ(audio->FightBgmVolume(), 0.4F);
    Step();
    EXPECT_TRUE(ended.empty()) << "a cancelled recording reports nothing";
    // Only the prepared clip is there: the cancelled recording wrote no file.
    EXPECT_TRUE(Files() == std::vector<std::string>{"short.wav"});
}

TEST_F(RecordModuleTest, TheUploadAddressTakesOneQuestionMarkAndADigestOfTheCurrentName)
{
    const std::vector<uint8_t> file{1, 2, 3};
    const struct
    {
        const char* base;
        const char* start;
    } cases[] = {
        {"https://h/up?", "https://h/up?zone="},
        {"https://h/up", "https://h/up?zone="},
        {"https://h/up?a=1", "https://h/up?a=1?zone="},
    };
    for (const auto& c : cases)
    {
        // Searching backwards from position 0 tests the beginning only; the digest at the end is
        // left to the checks below.
        EXPECT_EQ(record->GetUploadUri(std::string(c.base), file).rfind(c.start, 0), 0u) << c.base;
    }
    // Without a base there is no address at all, and without file bytes the base comes back with
    // no query added.
    EXPECT_EQ(record->GetUploadUri(std::nullopt, file), "");
    EXPECT_EQ(record->GetUploadUri(std::string("https://h/up"), {}), "https://h/up");

    const std::string first = record->GetUploadUri(std::string("u"), file);
    // Md5() gives the digest of the latest call, so it is read after GetUploadUri.
    EXPECT_EQ(first, "u?zone=7&name=%E5%B0%8F%E6%98%8E&guid=42&md5=" + record->Md5());
    player->name = "A b~'(*)!";
    const std::string second = record->GetUploadUri(std::string("u"), file);
    // The space becomes %20, while ~'(*)! pass through unescaped.
    EXPECT_EQ(second.rfind("u?zone=7&name=A%20b~'(*)!&guid=42&md5=", 0), 0u) << second;
    // The last 32 characters are the digest in hex. The file bytes are the same in both calls, so
    // the difference comes from the name.
    EXPECT_NE(first.substr(first.size() - 32), second.substr(second.size() - 32));
}

TEST_F(RecordModuleTest, StartsWithoutAMicrophoneOrWhileRecordingAndOtherDownloadReportsDoNothing)
{
    record->StartRecord("");
    MicrophoneFeed::Disconnect("mic");
    // With the microphone gone, the start ends in a bubble and no recording.
    record->StartRecord(Upload());
    Step(2);
    EXPECT_FALSE(record->IsRecording());
    EXPECT_EQ(bubbles, std::vector<std::string>{"未检测到录音设备"});

    MicrophoneFeed::Connect("mic");
    record->StartRecord(Upload());
    record->EndRecord(); // before the queued start: nothing to end
    ASSERT_TRUE(RunUntil([&] { return record->IsRecording(); }, 5));
    // Kept for comparison: a second start that was not ignored would have put a new clip in its
    // place.
    const auto buffer = record->Clip();
    record->StartRecord(Upload());
    Step(2);
    EXPECT_EQ(record->Clip(), buffer) << "a start while recording is ignored";
    record->CancelRecord();
    EXPECT_FALSE(record->IsRecording());

    RecordDownloadHandler handler;
    // A valid clip, so it is not bad content that keeps it from playing: neither report belongs to
    // a download this module asked for.
    handler.OnDownloadSucessed(5, "x", RecordUtility::FromAudioClip(*buffer, "other"));
    handler.OnDownloadFailed(6, "x");
    Step(2);
    EXPECT_EQ(played, 0);
    // This one is still the missing microphone from above.
    EXPECT_EQ(bubbles.size(), 1u);
    EXPECT_TRUE(ended.empty());
}

TEST_F(RecordModuleTest, AFileGoneBeforeTheAnswerIsStillReportedUnderTheStoredName)
{
    m_UploadPath = "voice/upload/key/gone";
    CDebug::IsTestState = true;
    ASSERT_NO_FATAL_FAILURE(Record(1.5F));
    record->EndRecord();
    // Removed before any further frame is stepped, so the main thread has not yet handled the
    // answer and finds nothing to rename.
    std::filesystem::remove(Folder() / (record->TmpFileName() + ".wav"));
    // The upload succeeded, so the report still carries the stored name and the length; the lost
    // file shows only in the log.
    EXPECT_EQ(AwaitEnd(), (Ended{0, "gone", 2}));
    CDebug::IsTestState = false;
    EXPECT_TRUE(Files().empty());
    bool logged = false;
    for (const auto& line : m_Log.Lines())
    {
        logged = logged || line.text.find("文件不存在----------------") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

} // namespace
