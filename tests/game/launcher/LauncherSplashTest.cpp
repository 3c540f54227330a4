// The launcher splash on real picture files of the launcher folder, driven frame by frame with the
// immediate-mode drawing passes the engine runs.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/launcher/LauncherSplash.h"
#include "platform/engine/ImmediateGUI.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using Platform::Engine::GUI;
using Platform::Engine::GUIDrawCommand;
using Status = LauncherSplash::FadeStatus;

// The smallest file the engine reads as a PNG image of that size: signature and image header.
std::vector<char> PngOfSize(uint32_t width, uint32_t height)
{
    std::vector<char> bytes = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n',
                               0,      0,   0,   13,  'I',  'H',  'D',    'R'};
    for (uint32_t value : {width, height})
    {
        for (int shift = 24; shift >= 0; shift -= 8)
        {
            bytes.push_back(static_cast<char>((value >> shift) & 0xff));
        }
    }
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return bytes;
}

class LauncherSplashTest : public CorvaTest::EngineTest
{
protected:
    void Picture(const std::string& file, uint32_t width, uint32_t height)
    {
        const auto folder = harness.StreamingAssetsPath() / "Launcher";
        std::filesystem::create_directories(folder);
        const std::vector<char> bytes = PngOfSize(width, height);
        std::ofstream(folder / file, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    void AllPictures()
    {
        Picture(LauncherSplash::BackFile, 64, 32);
        Picture(LauncherSplash::LogoFile, 200, 100);
        Picture(LauncherSplash::WarningFile, 300, 120);
    }
    // The splash as the application starts it: on the entry object, not destroying itself.
    LauncherSplash& StartSplash(bool autoDestroy = false)
    {
        auto* object = Platform::Engine::SceneObject::Create("Entry");
        splash = object->AddComponent<LauncherSplash>();
        splash->SetEndAutoDestroy(autoDestroy);
        splash->SetCallEnd([this] { ++ends; });
        splash->Run();
        return *splash;
    }
    // Frames stepped until `condition` holds (checked after each frame).
    int FramesUntil(const std::function<bool()>& condition, int limit = 400)
    {
        for (int frames = 1; frames <= limit; ++frames)
        {
            Step();
            if (condition())
            {
                return frames;
            }
        }
        ADD_FAILURE() << "condition never held";
        return -1;
    }
    std::vector<std::string> DrawnNames() const
    {
        std::vector<std::string> names;
        for (const GUIDrawCommand& command : GUI::LastPass())
        {
            names.push_back(command.textureName);
        }
        return names;
    }

    LauncherSplash* splash = nullptr;
    int ends = 0;
};

// Logo in, a second of full view, out; the warning likewise; the end handler once, and the component
// stays while it does not destroy itself.
TEST_F(LauncherSplashTest, LogoThenWarningFadeAndTheEndRunsOnce)
{
    AllPictures();
    CorvaTest::CDebugCapture log;
    LauncherSplash& s = StartSplash();
    EXPECT_EQ(FramesUntil([&] { return s.Status() == Status::FadeWait; }), 85);
    EXPECT_EQ(s.Alpha(), 1.0f);
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"Back", "Logo"}));
    EXPECT_EQ(GUI::LastPass()[0].color.a, 1.0f);
    const int waitFrames = FramesUntil([&] { return s.Status() == Status::FadeOut; });
    EXPECT_EQ(waitFrames, 33); // just over one second of 1/32 s frames
    EXPECT_EQ(FramesUntil([&] { return s.SplashType() == 1; }), 95);
    EXPECT_EQ(s.Status(), Status::FadeIn);
    EXPECT_GT(s.Alpha(), 0.0f); // one fade-in step at once
    FramesUntil([&] { return s.Status() == Status::FadeOut; });
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"Back", "Warning"}));
    const int outFrames = FramesUntil([&] { return ends > 0; });
    EXPECT_EQ(outFrames, 94);
    EXPECT_TRUE(s.IsExit);
    Step(5);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(LauncherSplash::Instance(), &s);
    EXPECT_TRUE(log.Contains(">>> EndAutoDestroy CallEnd"));
    EXPECT_FALSE(log.Contains(">>> EndAutoDestroy Exit"));
}

TEST_F(LauncherSplashTest, LogoKeepsItsProportionsCentred)
{
    Platform::Engine::Screen::SetResolution(1920, 1080);
    AllPictures();
    LauncherSplash& s = StartSplash();
    const auto logo = s.LogoPos();
    EXPECT_FLOAT_EQ(logo.width, 864.0f);
    EXPECT_FLOAT_EQ(logo.height, 432.0f);
    EXPECT_FLOAT_EQ(logo.x, 528.0f);
    EXPECT_FLOAT_EQ(logo.y, 324.0f);
    EXPECT_FLOAT_EQ(s.WarningPos().x, 810.0f);
    EXPECT_FLOAT_EQ(s.WarningPos().y, 480.0f);
    EXPECT_FLOAT_EQ(s.BackPos().width, 1920.0f);
}

// With two drawing passes a frame the phase changes in the first pass that sees them, and the end
// still fires once; the handler's own Exit is not repeated by the automatic one.
TEST_F(LauncherSplashTest, SeveralPassesAFrameAndAnExitFromTheHandler)
{
    GUI::SetPassesPerFrame(2);
    AllPictures();
    CorvaTest::CDebugCapture log;
    LauncherSplash& s = StartSplash(true);
    bool freed = false;
    s.SetCallEnd(
        [&]
        {
            ++ends;
            s.Exit();
            freed = s.SplashLogo == nullptr && s.SplashBack == nullptr && s.StandardWarning == nullptr;
        });
    EXPECT_EQ(FramesUntil([&] { return s.Status() == Status::FadeWait; }), 85);
    FramesUntil([&] { return ends > 0; }, 600);
    // The component went at the end of that frame; only what it left may be looked at.
    EXPECT_EQ(LauncherSplash::Instance(), nullptr);
    EXPECT_TRUE(freed);
    EXPECT_TRUE(log.Contains(">>> EndAutoDestroy Exit"));
    Step(2);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(GUI::LastPass().empty()); // the component is gone
}

// On command, each picture waits until told to go on.
TEST_F(LauncherSplashTest, WaitCommandHoldsEachPicture)
{
    AllPictures();
    LauncherSplash& s = StartSplash();
    s.SetMode(LauncherSplash::ControlMode::WaitCommand);
    FramesUntil([&] { return s.Status() == Status::FadeWait; });
    Step(100);
    EXPECT_EQ(s.Status(), Status::FadeWait);
    s.WaitForContinue = true;
    FramesUntil([&] { return s.SplashType() == 1 && s.Status() == Status::FadeWait; });
    Step(100);
    EXPECT_EQ(s.Status(), Status::FadeWait);
    EXPECT_EQ(ends, 0);
    s.WaitForContinue = true;
    FramesUntil([&] { return ends == 1; });
}

// Without a logo the splash ends with a warning in its first frame instead of never; a missing
// background or warning picture is only left undrawn.
TEST_F(LauncherSplashTest, MissingPictures)
{
    {
        Picture(LauncherSplash::BackFile, 64, 32);
        CorvaTest::CDebugCapture log;
        StartSplash();
        Step();
        EXPECT_EQ(ends, 1);
        EXPECT_TRUE(log.Contains("no SplashLogo.png"));
        EXPECT_TRUE(GUI::LastPass().empty());
    }
    std::filesystem::remove_all(harness.StreamingAssetsPath() / "Launcher");
    ends = 0;
    Picture(LauncherSplash::LogoFile, 200, 100);
    LauncherSplash& s = StartSplash();
    Step();
    EXPECT_EQ(DrawnNames(), std::vector<std::string>{"Logo"});
    FramesUntil([&] { return s.SplashType() == 1; });
    Step();
    EXPECT_TRUE(DrawnNames().empty());
    FramesUntil([&] { return ends == 1; });
}

// A file that is not a picture keeps the empty 1 x 1 picture, not uploaded, with one logged error.
TEST_F(LauncherSplashTest, BytesThatAreNoPictureAreRefused)
{
    const auto folder = harness.StreamingAssetsPath() / "Launcher";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / LauncherSplash::LogoFile) << "not a png at all, just text";
    CorvaTest::CDebugCapture log;
    LauncherSplash& s = StartSplash();
    ASSERT_NE(s.SplashLogo, nullptr);
    EXPECT_EQ(s.SplashLogo->Width(), 1);
    EXPECT_FALSE(s.SplashLogo->Applied());
    EXPECT_EQ(log.Errors().size(), 1u);
}

} // namespace
