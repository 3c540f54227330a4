// The channel pictures' preload over real files in the packaged-content folder, the real message bus and
// the GUI's sprite registry: one picture a frame, then the rows copied into the GUI atlas table.

#include "framework/gui/ChannelDefTextureLoad.h"
#include "framework/gui/GUISpriteManager.h"
#include "framework/gui/LoadingChannelDefTextureTask.h"
#include "framework/kernel/MessageModule.h"
#include "framework/message/GameMessageIds.h"
#include "tables/presentation.h"
#include "tables/settings_framework.h"
#include "tables/settings_game.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/ImageFiles.h"
#include "tests/framework/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using CorvaFramework::ChannelDefTextureLoad;
using CorvaFramework::GUISpriteManager;

// One atlas row: its key, extension, whether it is a frame animation and its sprites' x offsets (32 x 32).
std::string Row(int key, const std::string& extension, const std::vector<int>& sprites, bool frame = false)
{
    // The key serves as Key, ID, atlasKey and the stem of the sprite names: key 900011 with
    // offsets {0, 32} yields 900011_0 at x 0 and 900011_1 at x 32. The declared 64 x 32 matches
    // the default size of Picture.
    std::string row = "<content Key=\"" + std::to_string(key) + "\" Extension=\"" + extension +
                      "\" Version=\"1\" Type=\"Picture\" TypeName=\"Texture2D\" "
                      "AssetPath=\"ChannelDefTexture/\" W=\"64\" H=\"32\" IsFrame=\"" +
                      (frame ? "True" : "False") + "\" ID=\"" + std::to_string(key) +
                      "\" Elipse=\"80\" UseRand=\"0\" FrameNum=\"2\">";
    int index = 0;
    for (const int x : sprites)
    {
        row += "<Sprites atlasKey=\"" + std::to_string(key) +
               "\" alignment=\"0\" border=\"(0.0, 0.0, 0.0, 0.0)\" name=\"" + std::to_string(key) + "_" +
               std::to_string(index++) + "\" pivot=\"(0.5, 0.5)\" rect=\"(" + std::to_string(x) +
               ",0,32,32)\"/>";
    }
    return row + "</content>";
}

// Starts the GUI, writes the description and pictures into the content folder, and runs the
// preload. The loader and the sprite manager are process-wide singletons, so TearDown has to empty
// them for the next test.
class ChannelDefTextureLoadTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // A fatal failure inside Start only leaves Start itself; the macro makes SetUp stop as
        // well.
        ASSERT_NO_FATAL_FAILURE(Start());
        // The resource folder's platform folder gives way to the channel folder.
        folder = harness.StreamingAssetsPath() / "Resource" / "ChannelDefTexture";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        // Clearing goes through the instance that did the loading, so it has to come before that
        // instance is reset, and both before the GUI is torn down.
        ChannelDefTextureLoad::Instance().ClearResAndData();
        GUISpriteManager::Instance().TexDic().clear();
        ChannelDefTextureLoad::ResetInstanceForTests();
        GuiTest::TearDown();
    }
    void Description(const std::vector<std::string>& rows)
    {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root>";
        for (const auto& row : rows)
        {
            xml += row;
        }
        // The temporary stream is closed at the end of this statement, so the whole file is on
        // disk before a preload reads it.
        std::ofstream(folder / "ChannelDefAtlas.xml") << xml << "</root>";
    }
    void Picture(const std::string& name, int width = 64, int height = 32)
    {
        const std::vector<uint8_t> bytes = PngFile(width, height, {1, 2, 3, 255});
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Runs the standalone preload; `ends` counts the caller's end callback.
    void Preload()
    {
        // The callback captures the fixture and may run during a later Step, so it writes to
        // members rather than to locals of this function.
        ChannelDefTextureLoad::Instance().PreLoadRes(
            [this]
            {
                ++ends;
                // Samples the atlas table at the moment of the callback, which lets a test tell
                // whether the rows were copied before or after it.
                copiedAtEnd = GUIAtlasDataPool::Instance().Has(900011);
            },
            false);
    }
    static bool Sprite(const std::string& name)
    {
        return GUISpriteManager::Instance().SpriteDatasFromTex().count(name) != 0;
    }

    std::filesystem::path folder;
    int ends = 0;
    // Starts as true so that a callback that never runs cannot pass for one that found no rows.
    bool copiedAtEnd = true;
    CDebugCapture logs;
};

TEST_F(ChannelDefTextureLoadTest, EachLoadedPictureTakesAFrameAndTheRowsAreCopiedAfterTheCallersEnd)
{
    // Four cases in one description: a complete animation, a row without sprites, a row whose
    // picture file is not written, and a row whose second sprite spans x 40 to 72 in a picture 64
    // wide.
    Description({Row(900011, ".png", {0, 32}, true), Row(900012, ".png", {}), Row(900013, ".png", {0}),
                 Row(900014, ".png", {0, 40})});
    Picture("900011.png");
    Picture("900014.png");
    // The first picture is read within this call, before any Step.
    Preload();
    EXPECT_FALSE(logs.Contains("ChannelDefAtlas.xml error")) << "a good description reads without an error";
    EXPECT_TRUE(logs.Contains("read 900011 cfg end"));
    EXPECT_TRUE(logs.Contains("read 900011.png end"));
    EXPECT_TRUE(Sprite("900011_0") && Sprite("900011_1"));
    EXPECT_FALSE(logs.Contains("read 900012 cfg end")) << "a row without sprites is skipped unread";
    EXPECT_FALSE(logs.Contains("read 900013 cfg end")) << "the next picture waits for the next frame";

    // This frame passes over the missing 900013 and goes on to load 900014.
    Step();
    EXPECT_TRUE(logs.Contains("read ChannelDefAtlas not Exists  /Resource/ChannelDefTexture/900013.png"));
    EXPECT_TRUE(logs.Contains("read 900014.png end")) << "a missing picture costs no frame";
    EXPECT_TRUE(Sprite("900014_0"));
    EXPECT_FALSE(Sprite("900014_1")) << "its rectangle leaves the 64 x 32 picture";
    EXPECT_TRUE(logs.Contains("LoadSprite error : 900014_1 at 900014")) << "the GUI module's judgement";
    EXPECT_FALSE(logs.Contains("leaves the picture")) << "no second check of the loader's own";
    EXPECT_EQ(ends, 0);

    // No picture is left, so this frame runs the end callback and then copies the rows.
    Step();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(copiedAtEnd) << "the caller's callback runs before the rows are copied";
    EXPECT_TRUE(GUIAtlasDataPool::Instance().Has(900011));
    // Rows are copied whether or not their picture was found: 900013 has an atlas row here but no
    // texture below.
    EXPECT_TRUE(GUIAtlasDataPool::Instance().Has(900013));
    // The animation table is keyed by text, and only rows marked IsFrame are entered.
    EXPECT_TRUE(SpriteAnimSettingDataPool::Instance().Has("900011"));
    EXPECT_FALSE(SpriteAnimSettingDataPool::Instance().Has("900014")) << "not a frame animation";
    EXPECT_EQ(GUISpriteManager::Instance().TexDic().count(900011), 1u);
    EXPECT_EQ(GUISpriteManager::Instance().TexDic().at(900011)->Width(), 64);
    EXPECT_EQ(GUISpriteManager::Instance().TexDic().count(900013), 0u);

    // A process preloads once; a reload of the tables copies the rows again, once.
    Preload();
    EXPECT_TRUE(logs.Contains("预加载渠道自定义图片正在执行"));
    // Drops the copied rows so that their return can only come from the reload message.
    // SendImmediate delivers before it returns, hence no Step, and the end count stays at 1
    // because a reload does not call back the caller.
    GUIAtlasDataPool::Instance().ClearExtData();
    CorvaFramework::Modules::Message()->SendImmediate(CorvaGame::GM::ReloadConfig);
    EXPECT_TRUE(GUIAtlasDataPool::Instance().Has(900011));
    EXPECT_EQ(ends, 1);
}

// The loading mask keeps its icon for the whole run; the GUI's release gives the channel pictures back
// before it reports the textures still registered, so they are freed and no leak is reported.
TEST_F(ChannelDefTextureLoadTest, TheGuisReleaseGivesTheChannelPicturesBackBeforeItReportsLeaks)
{
    Description({Row(900011, ".png", {0, 32}, true)});
    Picture("900011.png");
    Preload();
    Step();
    // Stops here if the preload has not finished, as the at() below would throw for a texture that
    // is not registered.
    ASSERT_EQ(ends, 1);
    // A weak pointer watches the texture without keeping it alive; a shared one would itself be
    // the remaining owner and the final check could not hold.
    const std::weak_ptr<Platform::Engine::Texture2D> icon = GUISpriteManager::Instance().TexDic().at(900011);

    // TearDown still calls ClearResAndData afterwards, so clearing must cope with having nothing
    // left to give back.
    CorvaFramework::Framework::Instance().Release();
    EXPECT_FALSE(logs.Contains("Tex Error"));
    EXPECT_TRUE(GUISpriteManager::Instance().TexDic().empty());
    EXPECT_FALSE(Sprite("900011_0"));
    EXPECT_FALSE(GUIAtlasDataPool::Instance().Has(900011)) << "the rows' copies go with them";
    EXPECT_TRUE(icon.expired()) << "nothing else holds the picture";
}

TEST_F(ChannelDefTextureLoadTest, OversizedUndecodableAndOddlyNamedPicturesAreRefused)
{
    // Three pictures fail, each for its own reason: file size, a path separator in the name, and
    // content that is no picture. The last one is good and shows that a failure does not stop the
    // queue.
    Description({Row(900021, ".png", {0}), Row(900022, ".p/ng", {0}), Row(900023, ".png", {0}),
                 Row(900024, ".png", {0})});
    {
        // The inner scope closes the empty file before it is resized.
        std::ofstream big(folder / "900021.png", std::ios::binary);
    }
    // Grows the file to 34,603,008 bytes without the test having to build that much content in
    // memory.
    std::filesystem::resize_file(folder / "900021.png", 33u * 1024u * 1024u);
    std::ofstream(folder / "900023.png") << "not a picture";
    Picture("900024.png");
    Preload();
    // Steps until the end callback has come, three frames at most, so the test does not fix how
    // many frames refused pictures take; the check after the loop catches a preload that never
    // ends.
    for (int i = 0; i < 3 && ends == 0; ++i)
    {
        Step();
    }
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(logs.Contains("is over the limit"));
    EXPECT_TRUE(logs.Contains("refused picture name 900022.p/ng"));
    EXPECT_TRUE(logs.Contains("900023.png error: not a picture"));
    const auto& textures = GUISpriteManager::Instance().TexDic();
    // Each count is 0 or 1, so a sum of 0 proves that none of the three was registered.
    EXPECT_EQ(textures.count(900021) + textures.count(900022) + textures.count(900023), 0u);
    EXPECT_EQ(textures.count(900024), 1u) << "the others still load";
    EXPECT_TRUE(Sprite("900024_0"));
}

TEST_F(ChannelDefTextureLoadTest, AMissingDescriptionEndsAtOnce)
{
    // SetUp created the folder but no description was written. The end callback must come within
    // this call, since no frame is stepped.
    Preload();
    EXPECT_TRUE(
        logs.Contains("read ChannelDefAtlas not Exists  /Resource/ChannelDefTexture/ChannelDefAtlas.xml"));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(GUIAtlasDataPool::Instance().Has(900011));
}

} // namespace
} // namespace CorvaTest
