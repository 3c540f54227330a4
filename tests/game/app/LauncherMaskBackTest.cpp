// The launcher's loading mask on real picture files and the built-in template: what Open builds, a
// missing picture, Close before the GUI exists, and the loading icon's frames over its atlas.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/gui/GUISpriteManager.h"
#include "framework/native/NativeRuntime.h"
#include "game/app/LauncherMaskBack.h"
#include "platform/engine/Image.h"
#include "platform/engine/RawImage.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "tables/presentation.h"
#include "tables/settings_game.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/ImageFiles.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using Platform::Engine::Image;
using Platform::Engine::RawImage;
using Platform::Engine::Rect;
using Platform::Engine::Vector2;

constexpr int32_t kAtlas = LauncherMaskBack::LoadingAtlasKey;

// A frame lasts 25 ms, so an interval of 100 ms spans four frames and one of 50 ms two. The frame
// tables further down are counted on this value.
CorvaTest::EngineHarnessOptions QuarterTenthFrames()
{
    CorvaTest::EngineHarnessOptions options;
    options.frameDelta = 0.025;
    return options;
}

// The mask, the data pools and the sprite manager's textures are single instances shared by the
// whole process, so each test adds what it needs and TearDown takes it out again.
class LauncherMaskBackTest : public CorvaTest::EngineTest
{
protected:
    LauncherMaskBackTest() : CorvaTest::EngineTest(QuarterTenthFrames()) {}

    void SetUp() override
    {
        // The runtime is pointed at the harness's folders, since Picture writes its files below
        // the same streaming folder. The template is installed here because Open builds the mask
        // from it.
        CorvaFramework::NativeRuntime::SetFolders(harness.StreamingAssetsPath().string(),
                                                  harness.PersistentDataPath().string());
        CorvaFramework::NativeRuntime::Init(false);
        LauncherMaskBack::InstallTemplate();
    }
    void TearDown() override
    {
        // The mask is closed first, while the atlas and texture its icon may use are still there,
        // and the base class's teardown comes last.
        LauncherMaskBack::Instance().Close();
        GUIAtlasDataPool::Instance().ClearExtData();
        SpriteAnimSettingDataPool::Instance().ClearExtData();
        CorvaFramework::GUISpriteManager::Instance().TexDic().clear();
        CorvaTest::EngineTest::TearDown();
    }
    // Call this before Open, as an Open on a mask that is already up loads nothing more. The tests
    // look at the size only, never at the colour.
    void Picture(const std::string& file, int width, int height)
    {
        const auto folder = harness.StreamingAssetsPath() / "Launcher";
        std::filesystem::create_directories(folder);
        const std::vector<uint8_t> bytes = CorvaTest::PngFile(width, height, {10, 20, 30, 255});
        std::ofstream(folder / file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Null stands for three cases: the mask is not up, the path does not exist, or the object
    // there has no Image. An Image without a sprite is a different result, and it is what a
    // missing picture leaves.
    static Image* ImageAt(const std::string& path)
    {
        Platform::Engine::SceneObject* ui = LauncherMaskBack::Instance().UI();
        Platform::Engine::SceneObject* child = ui != nullptr ? ui->FindChild(path) : nullptr;
        return child != nullptr ? child->GetComponent<Image>() : nullptr;
    }
    // The loading icon's picture and its atlas of four 100 x 100 frames in a row; `interval` the
    // animation setting's frame time (none: no setting).
    static void LoadingAtlas(std::optional<int32_t> interval)
    {
        // The texture and the atlas data are stored under the same key. The test without the icon
        // picture adds neither.
        CorvaFramework::GUISpriteManager::Instance().TexDic()[kAtlas] =
            std::make_shared<Platform::Engine::Texture2D>(400, 100, Platform::Engine::TextureFormat::RGBA32,
                                                          false);
        auto atlas = std::make_shared<GUIAtlas>();
        atlas->Key = kAtlas;
        atlas->W = 400;
        atlas->H = 100;
        for (int i = 0; i < 4; ++i)
        {
            CorvaFramework::SpriteData sprite;
            // The names run from 900010000 to 900010003, the last digit being the frame's place in
            // the row, so "900010002" starts at x = 200.
            sprite.name = "90001000" + std::to_string(i);
            sprite.rect = Rect(100.0f * static_cast<float>(i), 0.0f, 100.0f, 100.0f);
            atlas->Sprites.push_back(sprite);
        }
        GUIAtlasDataPool::Instance().AddExtData(kAtlas, atlas);
        if (interval)
        {
            auto setting = std::make_shared<SpriteAnimSetting>();
            setting->ID = LauncherMaskBack::LoadingAnimKey;
            setting->Elipse = *interval;
            SpriteAnimSettingDataPool::Instance().AddExtData(LauncherMaskBack::LoadingAnimKey, setting);
        }
    }
    // The frame of the atlas the icon shows, by its left edge.
    static int IconFrame()
    {
        RawImage* icon = LauncherMaskBack::Instance().Loading();
        // The left edge is a fraction of the 400 wide texture. Frame 2 starts at 200 / 400 = 0.5,
        // times 4 is 2, and the added half makes the cast round to the nearest frame instead of
        // cutting a value just below 2 down to 1. With no icon the answer is -1, which no frame
        // has.
        return icon != nullptr ? static_cast<int>(icon->UvRect().x * 4.0f + 0.5f) : -1;
    }

    // As a member it listens from before SetUp until after TearDown, so a count of errors also
    // takes in what the set-up logged.
    CorvaTest::CDebugCapture logs;
};

TEST_F(LauncherMaskBackTest, OpenBuildsTheTemplateWithItsPicturesAndSkipsAMissingOne)
{
    // Tip.png is left out on purpose. The two sizes differ from each other and from the
    // template's, so each check below shows where a size came from.
    Picture(LauncherMaskBack::BackFile, 64, 32);
    Picture(LauncherMaskBack::LogoFile, 200, 100);
    LauncherMaskBack& mask = LauncherMaskBack::Instance();
    mask.Open("tip");
    Platform::Engine::SceneObject* ui = mask.UI();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(mask.IsWork());
    EXPECT_EQ(mask.Text(), "tip");
    ASSERT_NE(mask.Wait(), nullptr);
    EXPECT_EQ(mask.Wait()->Name(), "Back");
    EXPECT_EQ(mask.TipBack(), nullptr) << "no Tip.png";

    Image* back = ImageAt("Back");
    Image* logo = ImageAt("Back/Logo");
    Image* tip = ImageAt("Back/Tip");
    ASSERT_TRUE(back && logo && tip);
    ASSERT_TRUE(back->GetSprite());
    EXPECT_EQ(back->GetSprite()->GetRect().width, 64.0f);
    EXPECT_EQ(back->GetSprite()->Pivot().x, 0.5f);
    // The back keeps the template's size; the logo takes its picture's.
    EXPECT_EQ(back->GetRectTransform().SizeDelta().x, 1280.0f);
    ASSERT_TRUE(logo->GetSprite());
    EXPECT_EQ(logo->GetRectTransform().SizeDelta().x, 200.0f);
    EXPECT_EQ(logo->GetRectTransform().SizeDelta().y, 100.0f);
    // The missing file costs only the sprite; the object and its Image are still built from the
    // template.
    EXPECT_FALSE(tip->GetSprite());

    // A second Open neither rebuilds nor changes the tip.
    mask.Open("other");
    EXPECT_EQ(mask.UI(), ui);
    EXPECT_EQ(mask.Text(), "tip");

    mask.Close();
    // A frame passes before the checks, so they see the settled state after closing and not the
    // middle of the frame that closed it.
    Step();
    EXPECT_FALSE(mask.IsWork());
    EXPECT_EQ(mask.UI(), nullptr);
    EXPECT_EQ(mask.Wait(), nullptr);
    EXPECT_EQ(mask.Text(), "");
    // Open again builds it anew.
    mask.Open("");
    EXPECT_NE(mask.UI(), nullptr);
}

// As the splash does: a file that is no picture keeps the 1 x 1 picture under its name, with one error.
TEST_F(LauncherMaskBackTest, AFileThatIsNoPictureKeepsItsEmptyPicture)
{
    const auto folder = harness.StreamingAssetsPath() / "Launcher";
    std::filesystem::create_directories(folder);
    // The file exists but cannot be decoded, which is not the same as a missing file: there
    // TipBack stays null, here it is a texture.
    std::ofstream(folder / LauncherMaskBack::TipFile, std::ios::binary) << "not a picture";
    LauncherMaskBack& mask = LauncherMaskBack::Instance();
    mask.Open("");
    ASSERT_NE(mask.TipBack(), nullptr);
    EXPECT_EQ(mask.TipBack()->Name(), "TipBack");
    EXPECT_EQ(mask.TipBack()->Width(), 1);
    EXPECT_EQ(logs.Errors().size(), 1u);
    mask.Close();
    Step();
}

TEST_F(LauncherMaskBackTest, WithoutAnyPictureTheTemplateStillOpens)
{
    LauncherMaskBack::Instance().Open("");
    ASSERT_NE(ImageAt("Back"), nullptr);
    EXPECT_FALSE(ImageAt("Back")->GetSprite());
    EXPECT_FALSE(ImageAt("Back/Logo")->GetSprite());
}

TEST_F(LauncherMaskBackTest, ClosedBeforeTheGUIExistsNothingIsLoadedOrShown)
{
    // The icon's atlas and texture are in place, so if no icon appears it is because the mask was
    // closed and not for want of a picture.
    LoadingAtlas(std::nullopt);
    LauncherMaskBack& mask = LauncherMaskBack::Instance();
    mask.Open("");
    // Several frames pass so that a load waiting for the GUI would have had its chance to start.
    Step(5);
    EXPECT_FALSE(logs.Contains("开始加载")) << "no framework, no GUI module";
    mask.Close();
    Step(5);
    EXPECT_FALSE(logs.Contains("开始加载"));
    // A load that ends after the close shows nothing.
    mask.OnChannelTexturesLoaded();
    EXPECT_TRUE(logs.Contains("加载 end"));
    EXPECT_FALSE(logs.Contains("显示"));
    EXPECT_EQ(mask.Loading(), nullptr);
}

TEST_F(LauncherMaskBackTest, WithoutTheIconPictureNoIconIsShown)
{
    LauncherMaskBack& mask = LauncherMaskBack::Instance();
    mask.Open("");
    mask.OnChannelTexturesLoaded();
    // The showing step is reached and logged, unlike after a close; only the icon itself is left
    // out.
    EXPECT_TRUE(logs.Contains("显示"));
    EXPECT_EQ(mask.Loading(), nullptr);
    Step();
    EXPECT_NE(mask.UI(), nullptr) << "the mask stays";
}

TEST_F(LauncherMaskBackTest, TheIconStartsOnItsFirstFrameUnderTheBack)
{
    LoadingAtlas(std::nullopt);
    LauncherMaskBack& mask = LauncherMaskBack::Instance();
    mask.Open("");
    mask.OnChannelTexturesLoaded();
    RawImage* icon = mask.Loading();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetSceneObject().Parent(), &ImageAt("Back")->GetSceneObject());
    EXPECT_EQ(icon->Texture()->Width(), 400);
    // The icon takes the size of one frame, not the 400 of the whole texture.
    EXPECT_EQ(icon->GetRectTransform().SizeDelta().x, 100.0f);
    const Rect uv = icon->UvRect();
    EXPECT_EQ(uv.x, 0.0f);
    // One frame covers 100 / 400 = 0.25 of the texture's width and 100 / 100 = 1 of its height.
    EXPECT_EQ(uv.width, 0.25f);
    EXPECT_EQ(uv.height, 1.0f);
    mask.Close();
    Step();
    EXPECT_EQ(mask.Loading(), nullptr) << "closing destroys the icon";
}

// 25-millisecond frames: the icon moves on as often as its interval allows, one frame at a time, and
// wraps after the last.
TEST_F(LauncherMaskBackTest, TheIconMovesOnAtItsInterval)
{
    struct Case
    {
        std::optional<int32_t> interval;
        std::vector<int> framesShown; // after each of the first frames of the engine
    };
    // At 100 ms the changes fall on frames 4, 8, 12, 16 and 20. The one on frame 4 shows frame 0
    // once more, so 1 first appears after the eighth step. At 50 ms they fall on every second
    // step, and 1 first appears after the fourth.
    const std::vector<Case> cases{
        // 100 ms: every fourth frame; the first change shows the atlas's first frame again.
        {std::nullopt, {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 0}},
        {50, {0, 0, 0, 1, 1, 2, 2, 3, 3, 0}},
        // Not above one engine frame: every frame.
        {10, {0, 1, 2, 3, 0}},
    };
    for (const Case& c : cases)
    {
        // Open does nothing while the mask is up, so it has to be closed for each case to start a
        // new animation. The settings are cleared so that no case runs with the interval of the
        // one before.
        LauncherMaskBack::Instance().Close();
        SpriteAnimSettingDataPool::Instance().ClearExtData();
        LoadingAtlas(c.interval);
        LauncherMaskBack::Instance().Open("");
        LauncherMaskBack::Instance().OnChannelTexturesLoaded();
        std::vector<int> shown;
        for (size_t i = 0; i < c.framesShown.size(); ++i)
        {
            Step();
            shown.push_back(IconFrame());
        }
        EXPECT_EQ(shown, c.framesShown) << c.interval.value_or(-1);
    }
}

TEST_F(LauncherMaskBackTest, AFrameLongerThanTheIntervalMovesOnOneFrame)
{
    LoadingAtlas(std::nullopt);
    LauncherMaskBack::Instance().Open("");
    LauncherMaskBack::Instance().OnChannelTexturesLoaded();
    // The eighth step is the second change, so the icon has only just moved to frame 1 and a new
    // interval begins.
    Step(8);
    ASSERT_EQ(IconFrame(), 1);
    // 350 ms hold three full intervals of 100 ms. Catching up on all of them would go from 1
    // through 2 and 3 back to 0, so the expected 2 proves a single move.
    harness.Clock().SetFrameDelta(0.35);
    Step();
    EXPECT_EQ(IconFrame(), 2);
}

TEST_F(LauncherMaskBackTest, SetFrameIdIgnoresWhatIsMissing)
{
    LoadingAtlas(std::nullopt);
    LauncherMaskBack::Instance().Open("");
    LauncherMaskBack::Instance().OnChannelTexturesLoaded();
    RawImage* icon = LauncherMaskBack::Instance().Loading();
    ASSERT_NE(icon, nullptr);
    // A valid call first moves the icon off its starting frame, so that the ignored calls below
    // can be seen to leave it at 2. No frame is stepped in between, which keeps the animation out
    // of the result.
    LauncherMaskBack::SetFrameId(icon, "900010002", kAtlas);
    EXPECT_EQ(IconFrame(), 2);
    // Each call has one thing missing: the frame name, the atlas, then the icon. The last two ask
    // for frame 1, which exists, so a call that was not ignored would show.
    LauncherMaskBack::SetFrameId(icon, "no such frame", kAtlas);
    LauncherMaskBack::SetFrameId(icon, "900010001", 1234);
    LauncherMaskBack::SetFrameId(nullptr, "900010001", kAtlas);
    EXPECT_EQ(IconFrame(), 2);
}

} // namespace
