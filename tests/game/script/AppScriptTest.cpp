// Window scripts reach the application and the phone through "CL" and "GameGeneralScriptUtility", with
// real LuaJIT on the running framework: the channel exit, brightness, screenshots into the persistent
// folder and the album, the recording checks and the voice addresses of the area server list.

#include "framework/android/AndroidToolkit.h"
#include "framework/app/DeviceServices.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "game/app/Managers.h"
#include "game/channel/SDKPluginsManager.h"
#include "game/world/SceneTool.h"
#include "platform/android/MainActivity.h"
#include "platform/engine/Application.h"
#include "platform/engine/Microphone.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Texture2D.h"
#include "platform/testkit/MicrophoneFeed.h"
#include "tables/members/OEMServerList.h"
#include "tests/game/gui/MessageBoxTestSupport.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Platform::Android::MainActivity;

// Drives the application's script face from Lua and checks what reaches the device side. A case
// runs a chunk on the fixture's Lua state, lets some frames pass where the effect is not
// immediate, then compares the records kept by the fixture: the calls made on the activity, the
// boxes in `shown` and the texts in `bubbles`. The running activity, the shown listener, the
// server list and the microphones are reached through statics, so SetUp and TearDown must keep
// them in step, or one case would see what another left behind.
constexpr const char* kUpload = "https://voice.example.test/up";
constexpr const char* kDownload = "https://voice.example.test/down";

class AppScriptTest : public CorvaTest::ScriptFaceFixture<CorvaTest::MessageBoxTest>
{
protected:
    void SetUp() override
    {
        ScriptFaceFixture::SetUp();
        // A fatal assertion inside StartBoxes returns from that function alone; this wrapper makes
        // SetUp stop as well instead of going on without the boxes.
        ASSERT_NO_FATAL_FAILURE(StartBoxes());
        activity =
            std::make_shared<MainActivity>(CorvaFramework::AndroidUtility::AndroidToolkit::javaClass());
        MainActivity::SetRunning(activity);
        // The listener captures `this`, so it must be taken off in TearDown before the fixture is
        // destroyed.
        CorvaGame::MessageBoxManger::SetShownListener(
            [this](const std::string& script, const std::string& text)
            { shown.push_back(script + ":" + text); });
        CorvaFramework::Modules::Message()->Register(
            static_cast<int32_t>(CorvaGame::NOTIFY::ShowMessageBubble),
            CorvaFramework::OnMessage(this, [this](const CorvaFramework::BaseMessage& message)
                                      { bubbles.push_back(message.Get<std::string>(0)); }));
    }
    void TearDown() override
    {
        CorvaGame::MessageBoxManger::SetShownListener(nullptr);
        MainActivity::SetRunning(nullptr);
        OEMServerListDataPool::Instance().Clear();
        // The recording case begins with a row that expects no device, so a microphone connected
        // by another case must not outlive it.
        for (const std::string& device : Platform::Engine::Microphone::Devices())
        {
            Platform::Testkit::MicrophoneFeed::Disconnect(device);
        }
        ScriptFaceFixture::TearDown();
    }
    // Gives the pool one row with both voice addresses and one empty entry in its group, address
    // and server lists. TearDown empties the pool again.
    static void LoadVoiceList()
    {
        auto row = std::make_shared<OEMServerList>();
        row->NormalValues[OEMServerList::BaseKey::config_voiceuploadurl] = kUpload;
        row->NormalValues[OEMServerList::BaseKey::config_voicedownloadurl] = kDownload;
        row->GroupsData.emplace_back();
        row->IPData.emplace_back();
        row->ServerListData["1"].emplace_back();
        OEMServerListDataPool::Instance().Add(row);
    }
    // Runs the chunk without a log capture of its own, so that the case's capture sees its lines.
    std::optional<std::string> Logged(const std::string& code)
    {
        // The line break before `end` keeps a Lua line comment at the end of the chunk from
        // swallowing it.
        return state.DoStringAndReturn<std::string>("return (function()\n" + code + "\nend)()", "case");
    }
    std::vector<std::string> Methods() const
    {
        std::vector<std::string> methods;
        for (const MainActivity::Call& call : activity->Calls())
        {
            methods.push_back(call.method);
        }
        return methods;
    }

    // Owned here too, so the object stays alive for the case after SetRunning(nullptr).
    std::shared_ptr<MainActivity> activity;
    // One entry for each box reported by the listener, as script, colon and text.
    std::vector<std::string> shown;
    std::vector<std::string> bubbles;
};

TEST_F(AppScriptTest, TheScreenshotIsAJpegOfTheScreensSizeInThePersistentFolderHandedToTheAlbum)
{
    // Width and height differ so that a picture with its sides swapped fails the size checks
    // below.
    Platform::Engine::Screen::SetResolution(320, 200);
    const std::string before =
        *ScriptFaceFixture::Lua("return tostring(CL.GetScreenWidth()) .. 'x' .. CL.GetScreenHeight()");
    EXPECT_EQ(before, "320x200");
    // The file's name carries this tick. The expected name holds as long as the tick stands still
    // until the script's call, so put nothing that advances it between the two.
    const int64_t millis = CorvaGame::SceneTool::GetTickCountM();
    EXPECT_EQ(ScriptFaceFixture::Lua("CL.SaveScreenShoot() return 'done'"), "done");

    const std::filesystem::path folder = harness.PersistentDataPath();
    const std::filesystem::path file = folder / ("Screenshot" + std::to_string(millis) + ".jpg");
    ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The texture starts as 1x1, so the 320x200 read afterwards can come only from the decoded
    // file.
    Platform::Engine::Texture2D read(1, 1, Platform::Engine::TextureFormat::RGB24, false);
    ASSERT_TRUE(read.LoadImage(bytes));
    EXPECT_EQ(read.Width(), 320);
    EXPECT_EQ(read.Height(), 200);
    ASSERT_EQ(activity->Calls().size(), 1u);
    EXPECT_EQ(activity->Calls()[0],
              (MainActivity::Call{"CallExternalMethod_SavePhoto", {file.generic_string()}}));
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        EXPECT_NE(entry.path().extension(), ".tmp") << "no temporary file is left";
    }

    // Without an album the file is still written and the failure is one log line.
    MainActivity::SetRunning(nullptr);
    // Opened after the first screenshot, so that the count below covers the second one alone.
    CorvaTest::CDebugCapture log;
    EXPECT_EQ(Logged("GameGeneralScriptUtility.SaveScreenShoot() return 'again'"), "again");
    EXPECT_EQ(log.Errors().size(), 1u) << ::testing::PrintToString(log.Texts());
}

TEST_F(AppScriptTest, RecordingNeedsAMicrophoneAndThePermission)
{
    struct Case
    {
        const char* name;
        bool microphone;
        const char* permission; // the activity's answer, or none
        // The script's answer through tostring: "nil" means recording may start, any other text is
        // the reason it may not.
        const char* answer;
        size_t bubbles;
        size_t boxes;
    };
    // The order matters: a connected microphone stays for the later rows, so the row without one
    // comes first. That row also shows the device being checked ahead of the permission, as it
    // ends in a bubble and no box.
    const std::vector<Case> cases = {
        {"no microphone", false, nullptr, "未检测到录音设备", 1, 0},
        {"permitted", true, "true", "nil", 0, 0},
        {"refused", true, "false", "请在手机的应用管理中找到本游戏，打开通话及本地录音权限", 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        bubbles.clear();
        shown.clear();
        if (c.microphone && Platform::Engine::Microphone::Devices().empty())
        {
            Platform::Testkit::MicrophoneFeed::Connect("Built-in Mic");
        }
        if (c.permission != nullptr)
        {
            activity->SetAnswer("HasRecordPermission", c.permission);
        }
        EXPECT_EQ(ScriptFaceFixture::Lua("return tostring(CL.CanStartRecord())"), c.answer);
        // The bubbles and boxes are counted after a few frames, since they need not be out when
        // the script call returns.
        Step(3);
        EXPECT_EQ(bubbles.size(), c.bubbles);
        if (c.bubbles == 1)
        {
            EXPECT_EQ(bubbles[0], "未检测到录音设备");
        }
        EXPECT_EQ(shown.size(), c.boxes) << ::testing::PrintToString(shown);
    }
    ASSERT_FALSE(boxes->Messages().empty() && boxes->CurrentMessage().empty());
    const std::string box = boxes->CurrentMessage();
    EXPECT_NE(box.find("请在手机的应用管理中找到本游戏"), std::string::npos) << box;
    EXPECT_NE(box.find("|130|46|"), std::string::npos) << box;
}

TEST_F(AppScriptTest, VoiceStartsOnlyForTheListedHttpsAddresses)
{
    LoadVoiceList();
    Platform::Testkit::MicrophoneFeed::Connect("Built-in Mic");
    EXPECT_EQ(
        ScriptFaceFixture::Lua("return Show(CL.GetUploadUri(), GameGeneralScriptUtility.GetDownloadUri())"),
        std::string(kUpload) + " " + kDownload);
    CorvaTest::CDebugCapture log;
    // Six calls are made. The three with an empty or nil address stay silent; the two plain http
    // addresses and the https one on another host log one error each, which gives the 3 below.
    EXPECT_EQ(Logged(R"lua(CL.StartRecord("") CL.StartRecord(nil)
CL.StartRecord("http://voice.example.test/up")
GameGeneralScriptUtility.StartRecord("https://elsewhere.example.test/up")
CL.PlayRecord("http://voice.example.test/down", "2027-01-01-00-00-00.wav")
CL.PlayRecord("", "x.wav")
return "asked")lua"),
              "asked");
    Step(3);
    EXPECT_FALSE(Platform::Engine::Microphone::IsRecording(""));
    EXPECT_EQ(log.Errors().size(), 3u)
        << "one line each for the three foreign addresses: " << ::testing::PrintToString(log.Texts());

    // The checks above would pass with no record module at all, so its presence is asserted before
    // the listed address is tried.
    ASSERT_NE(CorvaFramework::Modules::Record(), nullptr);
    EXPECT_EQ(ScriptFaceFixture::Lua("CL.StartRecord(CL.GetUploadUri()) return 'asked'"), "asked");
    ASSERT_TRUE(RunUntil([] { return Platform::Engine::Microphone::IsRecording(""); }, 10));
    ScriptFaceFixture::Lua("CL.CancelRecord() return ''");
    Step(2);
    EXPECT_FALSE(Platform::Engine::Microphone::IsRecording(""));
    // With the list emptied both addresses read as nil, so they are looked up at the time of the
    // call and not kept from the first read.
    OEMServerListDataPool::Instance().Clear();
    EXPECT_EQ(ScriptFaceFixture::Lua("return Show(CL.GetUploadUri(), CL.GetDownloadUri())"), "nil nil");
}

TEST_F(AppScriptTest, BrightnessIsClampedExceptTheSystemsOwnAndTheOfficialChannelHasNoExitDialog)
{
    struct Case
    {
        const char* given;
        float set;
    };
    CorvaFramework::InstallDeviceServices();
    // 1.7 comes down to 1, -0.5 goes up to 0 and 0.25 stays. -1 passes unchanged, because a
    // negative window brightness on Android hands the choice back to the system's setting.
    for (const Case& c : std::vector<Case>{{"1.7", 1.0f}, {"-1", -1.0f}, {"-0.5", 0.0f}, {"0.25", 0.25f}})
    {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(
            ScriptFaceFixture::Lua(std::string("CL.SetApplicationBrightness(") + c.given + ") return 'set'"),
            "set");
        // The brightness is applied by work queued for the activity's UI thread; read before this
        // call, it would still be the old value.
        activity->RunUiThread();
        EXPECT_FLOAT_EQ(activity->getScreenBrightness(), c.set);
    }

    CorvaGame::SDKPluginsManager* sdk = CorvaGame::Managers::ChannelSDK();
    ASSERT_NE(sdk, nullptr);
    // The expectations below, no call, no box and no quit request, belong to channel platform 0,
    // so the case stops if the framework runs another one.
    ASSERT_EQ(sdk->ChannelPlatform(), 0);
    // Drops what the brightness part recorded, so that the empty lists below speak for SdkQuit
    // alone.
    activity->ClearCalls();
    shown.clear();
    EXPECT_EQ(ScriptFaceFixture::Lua(
                  "CL.SdkQuit() GameGeneralScriptUtility.SdkQuit() return type(CL.IsDebugMode())"),
              "boolean");
    Step(3);
    EXPECT_TRUE(activity->Calls().empty());
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(Platform::Engine::Application::IsQuitRequested());
}

} // namespace
