/*
 * Checks the way from a rendered camera or a texture to JPEG bytes, and the limits on that way.
 * The capture test renders one scene in two separate engines, compares the files byte for byte,
 * then decodes one to see that the picture is right. The encoder tests change pixels, quality and
 * readability and look at the bytes or the logged error. Very large sizes are used to show where
 * pixel work is refused while the call itself still returns normally.
 */
#include "platform/engine/Camera.h"
#include "platform/engine/ImageConversion.h"
#include "platform/engine/Material.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Renderer.h"
#include "platform/testkit/RenderDriver.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/ImageFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
using namespace Platform::Engine;
using Platform::Testkit::RenderDriver;

// One run: a fresh engine, a camera over a red model on a blue background, captured at 64 pixels.
std::vector<std::uint8_t> CaptureOnce()
{
    // The engine lives only as long as this call, so no object, clock or counter is carried from
    // one capture to the next.
    CorvaTest::EngineHarness harness;
    Camera* camera = SceneObject::Create("IconCamera")->AddComponent<Camera>();
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Color(0, 0, 1, 1));
    auto material = std::make_shared<Material>("Red");
    material->SetColor("_Color", Color(1, 0, 0, 1));
    SceneObject::Create("Model")->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    harness.Step();
    std::vector<std::uint8_t> jpeg = RenderDriver::CaptureJpeg(*camera, 64, 90);
    // These checks run before Shutdown, while the counters and camera still belong to a live
    // engine.
    EXPECT_EQ(RenderTexture::TemporaryCount(), 0) << "the capture's target went back";
    EXPECT_EQ(camera->TargetTexture(), nullptr) << "the camera's own target is put back";
    EXPECT_EQ(RenderTexture::Active(), nullptr);
    harness.Engine().Shutdown();
    // The bytes are a plain vector and stay usable once the engine is gone.
    return jpeg;
}

TEST(CaptureTest, AJpegCaptureIsByteIdenticalAcrossRuns)
{
    const std::vector<std::uint8_t> first = CaptureOnce();
    const std::vector<std::uint8_t> second = CaptureOnce();
    // Two failed captures would both be empty and compare equal, so the result must be known to
    // hold data first.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);

    // Decoding needs an engine of its own; it starts after both captures have shut theirs down.
    CorvaTest::EngineHarness harness;
    // The starting size is a placeholder: loading the image resizes the texture to the picture's
    // 64 by 64.
    Texture2D decoded(1, 1, TextureFormat::RGBA32, false);
    ASSERT_TRUE(ImageConversion::LoadImage(decoded, first));
    EXPECT_EQ(decoded.Width(), 64);
    EXPECT_EQ(decoded.Height(), 64);
    // The model's band is the bottom eighth (rows kept bottom first), the background above it.
    const auto near = [](Color32 pixel, int r, int g, int b)
    { return std::abs(pixel.r - r) < 8 && std::abs(pixel.g - g) < 8 && std::abs(pixel.b - b) < 8; };
    // An eighth of 64 is 8 rows, so row 2 lies in the model's band and row 40 well above it. JPEG
    // is lossy, hence a tolerance of under 8 per channel and samples taken away from the edge at
    // row 8.
    EXPECT_TRUE(near(decoded.GetPixels32()[2 * 64 + 10], 255, 0, 0));
    EXPECT_TRUE(near(decoded.GetPixels32()[40 * 64 + 10], 0, 0, 255));
    harness.Engine().Shutdown();
}

class CaptureEncodeTest : public CorvaTest::EngineTest
{
};

TEST_F(CaptureEncodeTest, EncodingTakesTheTexturesPixelsAndRefusesAnUnreadableTexture)
{
    Texture2D texture(4, 2, TextureFormat::RGBA32, false);
    std::vector<Color32> pixels(8, Color32(0, 255, 0, 255));
    texture.SetPixels32(pixels);
    const std::vector<std::uint8_t> green = texture.EncodeJpeg(100);
    pixels[0] = Color32(255, 255, 255, 255);
    // One of the eight pixels turns white; different bytes show that the encoder reads the current
    // pixels and not an earlier result.
    texture.SetPixels32(pixels);
    EXPECT_NE(texture.EncodeJpeg(100), green);
    EXPECT_EQ(texture.EncodeJpeg(500), texture.EncodeJpeg(100)) << "quality held to 100";

    Texture2D unreadable(1, 1, TextureFormat::RGB24, false);
    // The last argument makes the texture unreadable after loading. The load still succeeds; it is
    // the later encode that returns nothing and logs an error.
    ASSERT_TRUE(ImageConversion::LoadImage(unreadable, green, true));
    EXPECT_TRUE(ImageConversion::EncodeToJPG(unreadable).empty());
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "not readable"), 1u);

    Texture2D headerOnly(1, 1, TextureFormat::RGBA32, false);
    // Loading succeeds on the declared size alone. At 16384 by 16384 there are 268,435,456 pixels,
    // a gigabyte at four bytes each, so the encoder has to check the size before it allocates.
    ASSERT_TRUE(headerOnly.LoadImage(CorvaTest::PngDeclaring(16384, 16384)));
    EXPECT_TRUE(headerOnly.EncodeJpeg().empty()) << "refused before any pixel memory";
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "16384 x 16384 is too large"), 1u);
}

TEST_F(CaptureEncodeTest, ATargetAboveThePixelCapKeepsNoFill)
{
    Camera* camera = SceneObject::Create("Big")->AddComponent<Camera>();
    // 8192 * 4097 is 33,562,624 pixels, one row of 8192 more than 2 to the power of 25.
    auto target = std::make_shared<RenderTexture>(8192, 4097, 0);
    camera->SetTargetTexture(target);
    camera->Render();
    EXPECT_TRUE(target->Pixels().empty());
    // The draw is still recorded although no pixels are kept, so an empty pixel store does not
    // mean that the camera was skipped.
    EXPECT_EQ(target->DrawnBy().size(), 1u);
    EXPECT_EQ(harness.Logs().Count(LogType::Warning, "too large for a pixel fill"), 1u);
}

} // namespace
