/*
 * Covers decoding image files into textures and building scene objects from text templates.
 * Generated PNG and JPEG files go through ImageConversion::LoadImage, and the tests compare size,
 * format, pixels and readability after success and after refusal. The template tests register a
 * text under one path, instantiate it and click the resulting button by its scene path through
 * UiDriver. Templates are registered through static calls, so the fixture removes its entry in its
 * destructor to keep it from reaching the next test.
 */
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Image.h"
#include "platform/engine/ImageConversion.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Text.h"
#include "platform/testkit/UiDriver.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/ImageFiles.h"
#include "tests/platform/testkit/UiTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Platform::Engine;
using Platform::Testkit::UiDriver;

namespace CorvaTest
{
namespace
{

class ImageConversionTest : public EngineTest
{
};

TEST_F(ImageConversionTest, APngReplacesTheTextureSizeAndPixelsBottomRowFirst)
{
    Texture2D texture(1, 1, TextureFormat::ARGB4444, false);
    texture.SetName("back");
    // The texture starts as 1 x 1 ARGB4444, so the size and format checks below each show a change
    // made by the load, while the name has to survive it.
    ASSERT_TRUE(ImageConversion::LoadImage(texture, PngFile(3, 2, {0, 0, 255, 128})));
    EXPECT_EQ(texture.Width(), 3);
    EXPECT_EQ(texture.Height(), 2);
    EXPECT_EQ(texture.Format(), TextureFormat::RGBA32);
    EXPECT_EQ(texture.Name(), "back");
    const std::vector<Color32>& pixels = texture.GetPixels32();
    ASSERT_EQ(pixels.size(), 6U);
    // The index is row x width + column with row 0 at the bottom, so in a 3 x 2 picture the top
    // row starts at 3. The pixel there differs from the colour passed to PngFile, which makes a
    // vertically flipped result visible.
    EXPECT_EQ(pixels[3], Color32(255, 0, 0, 255)) << "the file's top-left pixel starts the top row";
    EXPECT_EQ(pixels[0], Color32(0, 0, 255, 128));
}

TEST_F(ImageConversionTest, AJpegDecodesAsRgb)
{
    Texture2D texture(1, 1, TextureFormat::ARGB4444, false);
    ASSERT_TRUE(ImageConversion::LoadImage(texture, JpegFile(16, 8)));
    EXPECT_EQ(texture.Width(), 16);
    EXPECT_EQ(texture.Height(), 8);
    EXPECT_EQ(texture.Format(), TextureFormat::RGB24);
    // JPEG stores no alpha, so pixels read back as opaque.
    EXPECT_EQ(texture.GetPixels32()[0].a, 255);
}

TEST_F(ImageConversionTest, ANonReadableImageKeepsTheReadableOnesSizeAndFormatButNoPixels)
{
    const struct
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"PNG", PngFile(3, 2, {0, 0, 255, 128})},
        {"JPEG", JpegFile(16, 8)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Texture2D readable(1, 1, TextureFormat::ARGB4444, false);
        Texture2D dropped(1, 1, TextureFormat::ARGB4444, false);
        dropped.SetName("back");
        ASSERT_TRUE(ImageConversion::LoadImage(readable, c.bytes));
        // The last argument asks for a texture whose pixels cannot be read afterwards; size,
        // format and name must still match a normal load.
        ASSERT_TRUE(ImageConversion::LoadImage(dropped, c.bytes, true));
        EXPECT_EQ(dropped.Width(), readable.Width());
        EXPECT_EQ(dropped.Height(), readable.Height());
        EXPECT_EQ(dropped.Format(), readable.Format());
        EXPECT_EQ(dropped.Name(), "back");
        EXPECT_FALSE(dropped.Applied());
        EXPECT_TRUE(readable.IsReadable());
        EXPECT_FALSE(dropped.IsReadable());
        EXPECT_THROW(dropped.GetPixels32(), std::logic_error);
        // Taken from the readable twin so that the array has the right size and the exception can
        // only come from the texture not being readable.
        const std::vector<Color32> colors(readable.GetPixels32());
        EXPECT_THROW(dropped.SetPixels32(colors), std::logic_error);

        // Decoding it again readable brings the pixels back.
        ASSERT_TRUE(ImageConversion::LoadImage(dropped, c.bytes));
        EXPECT_TRUE(dropped.IsReadable());
        EXPECT_EQ(dropped.GetPixels32(), readable.GetPixels32());
    }
}

TEST_F(ImageConversionTest, BadOrOversizedFilesAreRefusedAndLeaveTheTextureAlone)
{
    // Whole files to cut from. The first 40 bytes of the PNG reach past its 8-byte signature and
    // 25-byte header chunk, so the size is there but the pixel data is incomplete.
    const std::vector<std::uint8_t> png = PngFile(4, 4, {1, 2, 3, 4});
    const std::vector<std::uint8_t> jpeg = JpegFile(8, 8);
    const struct
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"neither format", {'G', 'I', 'F', '8', '9', 'a', 0, 0}},
        {"a PNG cut after its header", std::vector<std::uint8_t>(png.begin(), png.begin() + 40)},
        {"a JPEG cut inside its header", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 20)},
        {"a PNG wider than the limit", PngDeclaring(ImageConversion::MaxSide + 1, 1)},
        {"a PNG with too many pixels", PngDeclaring(4100, 4100)},
        {"a PNG whose pixel data does not match its header", PngDeclaring(3, 3)},
    };
    for (const auto& c : cases)
    {
        // Each file is tried with both flag values: a refused load must not mark the texture as
        // non-readable either.
        for (const bool markNonReadable : {false, true})
        {
            SCOPED_TRACE(std::string(c.what) + (markNonReadable ? ", not readable" : ""));
            Texture2D texture(2, 2, TextureFormat::ARGB4444, false);
            // Cleared for each attempt, so the count of 1 below belongs to this load alone.
            harness.Logs().Clear();
            EXPECT_FALSE(ImageConversion::LoadImage(texture, c.bytes, markNonReadable));
            EXPECT_EQ(texture.Width(), 2);
            EXPECT_EQ(texture.Format(), TextureFormat::ARGB4444);
            EXPECT_TRUE(texture.IsReadable());
            EXPECT_EQ(harness.Logs().Count(LogType::Error, "LoadImage: "), 1U) << harness.Logs().Text();
        }
    }
}

class BuiltinResourcesTest : public EngineTest
{
protected:
    // Also runs after the test in which every AddTemplate call is refused, so removing a path that
    // was never registered has to work.
    ~BuiltinResourcesTest() override { Resources::RemoveTemplate("UI/Test"); }

public:
    // Public because the test bodies are derived classes, and C++ does not let them form
    // &BuiltinResourcesTest::OnClick for a protected member.
    void OnClick() { ++clicks; }
    int clicks = 0;
};

TEST_F(BuiltinResourcesTest, ATemplateBuildsItsTreeWithComponentsAndRectangles)
{
    // Each line is a path, then optionally components and a rectangle, separated by "|". A parent
    // comes before its children, and "\r\n" endings and empty lines are accepted. The rectangle
    // holds the anchored position and then the size: "-100,-50,120,40" gives position (-100, -50)
    // and size (120, 40).
    Resources::AddTemplate("UI/Test", "Box|Canvas\r\n"
                                      "Box/Back|Image|0,0,400,200\n"
                                      "Box/Back/OK|Image,Button|-100,-50,120,40\n"
                                      "\n"
                                      "Box/Back/Content|Text|0,40,300,60\n");
    ASSERT_TRUE(Resources::HasTemplate("UI/Test"));
    SceneObject* box = Resources::InstantiateTemplate("UI/Test");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Name(), "Box");
    EXPECT_NE(box->GetComponent<Canvas>(), nullptr);
    SceneObject* ok = box->FindChild("Back/OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_NE(ok->GetComponent<Image>(), nullptr);
    EXPECT_EQ(ok->GetRectTransform()->AnchoredPosition(), Vector2(-100, -50));
    EXPECT_EQ(ok->GetRectTransform()->SizeDelta(), Vector2(120, 40));
    Text* content = box->FindChild("Back/Content")->GetComponent<Text>();
    ASSERT_NE(content, nullptr);
    // The template names no font, yet the text has one.
    ASSERT_NE(content->GetFont(), nullptr);

    // A second copy is a separate tree, and its button answers a click through the event system.
    SceneObject* other = Resources::InstantiateTemplate("UI/Test");
    ASSERT_NE(other, box);
    // Both trees carry the same names, so the copy has to be gone before "Box/Back/OK" is clicked;
    // Destroy is deferred and needs the step.
    Object::Destroy(other);
    Step();
    Platform::Engine::Button* button = ok->GetComponent<Platform::Engine::Button>();
    button->onClick.Add(this, &BuiltinResourcesTest::OnClick);
    UiDriver::Click("Box/Back/OK");
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    UiDriver::Click("Box/Back/OK");
    EXPECT_EQ(clicks, 1) << "a button that is not interactable calls nobody";
    // Made interactable again so that the last click is ignored because the handler was removed
    // and for no other reason.
    button->SetInteractable(true);
    button->onClick.Remove(this, &BuiltinResourcesTest::OnClick);
    UiDriver::Click("Box/Back/OK");
    EXPECT_EQ(clicks, 1);
}

TEST_F(BuiltinResourcesTest, MalformedTemplatesAreRefusedAndUnknownPathsAnswerNothing)
{
    // The texts in order: nothing at all, an unknown component, a line outside the root's tree, a
    // child whose parent "Box/A" was not declared, ".." as a name, three numbers instead of four,
    // a value that is no number, a fourth part, and a backslash in a name.
    for (const char* text : {"", "Box|Script", "Box\nOther/Child", "Box\nBox/A/B", "Box/..", "Box|Image|1,2,3",
                             "Box|Image|1,2,3,x", "Box|Image|1,2,3,4|more", "Box\\x"})
    {
        SCOPED_TRACE(text);
        EXPECT_THROW(Resources::AddTemplate("UI/Test", text), std::invalid_argument);
    }
    EXPECT_THROW(Resources::AddTemplate("", "Box"), std::invalid_argument);
    // A refused text registers nothing, so the lookup below answers null and logs one error.
    EXPECT_FALSE(Resources::HasTemplate("UI/Test"));
    EXPECT_EQ(Resources::InstantiateTemplate("UI/Test"), nullptr);
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "No built-in resource at 'UI/Test'"), 1U);
}

} // namespace
} // namespace CorvaTest
