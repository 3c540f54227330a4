/*
 * Drives raw image views through the loading path, from a picture's key written as decimal text to
 * the texture on screen. The fixture packs small PNG files into bundles, and the tests set a name,
 * step the modules until the load arrives, then check size, visibility and the count in
 * m_ResoureNames, which stands for the loads a view still holds. A bundle picture arrives only
 * after steps, while a texture in the GUI tables shows within the call that sets the name. The
 * atlas pool and texture table are singletons shared by the tests, so the fixture empties them
 * after each one.
 */
#include "framework/gui/controls/GUIRawImageTexture.h"
#include "framework/gui/GUISpriteManager.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Camera.h"
#include "platform/engine/EventHandlers.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture2D.h"
#include "platform/runtime/NumberText.h"
#include "tables/presentation.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/ImageFiles.h"
#include "tests/framework/resource/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace CorvaFramework;
using Platform::Engine::Vector2;

namespace
{

constexpr int32_t BackKey = 190001;  // a 24 x 16 texture
constexpr int32_t FrontKey = 190002; // a 10 x 8 texture
constexpr int32_t IconKey = 190003;  // a sprite handed over directly
constexpr int32_t EmptyKey = 190004; // a material, not a picture

// Gives the test the view's resource book.
class OpenTextureView : public GUIRawImageTexture
{
public:
    using UIElement::m_ResoureNames;
};

// Pictures differ only in size, since the pixel value is the same for each. The tests therefore
// tell them apart by width and height.
std::string Png(int w, int h)
{
    const std::vector<std::uint8_t> bytes = CorvaTest::PngFile(w, h, {0, 0, 255, 255});
    return std::string(bytes.begin(), bytes.end());
}

// Texture views over the real sprite tables, resource and bundle modules, with the pictures packed in
// bundles on disk.
class GUIRawImageTextureTest : public ResourceTest::ResourceFixture
{
protected:
    void SetUp() override
    {
        ResourceTest::ResourceFixture::SetUp();
        AddBundle(BackKey, "UI/Texture/Back", "Assets/ArtResource/UITexture/back.png",
                  {{"texture", "back", Png(24, 16)}});
        AddBundle(FrontKey, "UI/Texture/Front", "Assets/ArtResource/UITexture/front.png",
                  {{"texture", "front", Png(10, 8)}});
        // This key loads successfully but yields a material, which covers the case of an instance
        // that arrives and cannot be shown.
        AddBundle(EmptyKey, "UI/Texture/Grey", "Assets/ArtResource/UITexture/grey.mat",
                  {{"material", "grey", "m"}});
    }
    // The singletons outlive the fixture. A leftover atlas row for BackKey would change the size a
    // later view takes, and a leftover table entry would answer a name without any load.
    void TearDown() override
    {
        GUIAtlasDataPool::Instance().Clear();
        GUISpriteManager::Instance().TexDic().clear();
        ResourceTest::ResourceFixture::TearDown();
    }

    // Sets the name after creation, so the request starts in the TextureName setter, the same one
    // tests use later to replace a picture. Passing 0 for both sides lets the view take its size
    // from the picture.
    static std::shared_ptr<OpenTextureView> Make(const std::string& name, int32_t w, int32_t h)
    {
        auto view = UIElement::Create<OpenTextureView>("Tex", nullptr, 0, 0, w, h, false);
        view->TextureName(name);
        return view;
    }
    // Tells only that some texture is present, not which one. After a change of name it is a
    // useful wait only because the setter clears the old texture at once.
    bool Arrived(const GUIRawImageTexture& view)
    {
        return StepUntil([&] { return view.RawImg()->Texture() != nullptr; });
    }

    // As a member of the fixture it exists before SetUp runs, so messages are captured from the
    // start of each test.
    CorvaTest::CDebugCapture logs;
};

TEST_F(GUIRawImageTextureTest, ANativeSizeIsTakenOnlyWhenTheViewHasNoSize)
{
    struct Case
    {
        int32_t w, h;
        int32_t atlasW, atlasH; // 0: no atlas row for the key
        Vector2 expected;
    };
    const Case cases[] = {
        {0, 0, 0, 0, {24, 16}},   // the texture's own size
        {40, 30, 0, 0, {40, 30}}, // an explicit size stays
        {0, 0, 50, 60, {50, 60}}, // the atlas row's size, kept on arrival
        {30, 0, 0, 0, {30, 0}},   // one side given counts as a size
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " atlas " << c.atlasW);
        // Without this, the 50 x 60 row of the third case would still be there for the fourth,
        // which expects 30 x 0 with no row.
        GUIAtlasDataPool::Instance().Clear();
        if (c.atlasW != 0)
        {
            // The row says 50 x 60 and the texture is 24 x 16, so the expected size can only come
            // from the row.
            auto row = std::make_shared<GUIAtlas>();
            row->Key = BackKey;
            row->W = c.atlasW;
            row->H = c.atlasH;
            GUIAtlasDataPool::Instance().Add(BackKey, row);
        }
        auto view = GUIRawImageTexture::CreateRawImageTexture("Tex", std::to_string(BackKey), 0, 0, nullptr,
                                                              false, c.w, c.h);
        // No step has run since creation, so the load cannot have arrived yet.
        EXPECT_FALSE(view->IsInitialize()) << "hidden until the texture is there";
        EXPECT_FALSE(view->MainGo()->Go()->ActiveSelf());
        ASSERT_TRUE(Arrived(*view));
        EXPECT_TRUE(view->IsInitialize());
        EXPECT_TRUE(view->MainGo()->Go()->ActiveSelf());
        EXPECT_EQ(view->Width(), static_cast<int32_t>(c.expected.x));
        EXPECT_EQ(view->Height(), static_cast<int32_t>(c.expected.y));
        // Checks the scene rectangle as well as the view's own numbers, since the two could drift
        // apart.
        EXPECT_EQ(view->RawImg()->GetRectTransform().SizeDelta(), c.expected);
        view->Destroy();
    }
}

TEST_F(GUIRawImageTextureTest, AReplacedPictureGoesBackOnceAndDestructionGivesBackTheCurrentOne)
{
    auto view = Make(std::to_string(BackKey), 0, 0);
    ASSERT_TRUE(Arrived(*view));
    ASSERT_EQ(view->m_ResoureNames.Count(), 1);
    // This copy keeps the old texture alive, so the later comparison cannot be fooled by a new
    // texture placed at the same address.
    const auto back = view->RawImg()->Texture();

    view->TextureName(std::to_string(FrontKey));
    EXPECT_EQ(view->RawImg()->Texture(), nullptr) << "the old picture is cleared at once";
    EXPECT_EQ(view->m_ResoureNames.Count(), 0) << "and given back";
    ASSERT_TRUE(Arrived(*view));
    EXPECT_NE(view->RawImg()->Texture(), back);
    EXPECT_EQ(view->m_ResoureNames.Count(), 1);
    // The view started at 0 x 0 and took 24 x 16 from the first picture. That now counts as its
    // size, so the 10 x 8 picture does not change it.
    EXPECT_EQ(view->Width(), 24) << "a view that has a size keeps it";

    // Loading again would give the picture back first and drop the count to 0, as the change of
    // name above did. A count still at 1 without a step shows that nothing was requested.
    view->TextureName(std::to_string(FrontKey));
    EXPECT_EQ(view->m_ResoureNames.Count(), 1) << "the same name again changes nothing";

    view->Destroy();
    // The test sets no empty name itself, so this warning is expected from the destruction.
    EXPECT_TRUE(logs.Contains("texture name is Null or Empty"));
    EXPECT_EQ(view->m_ResoureNames.Count(), 0);
    EXPECT_FALSE(logs.Contains("Resoure leak")) << "nothing is left to report as a leak";
}

// Both names are set with no step between them, so the first load is still under way when the
// second name replaces it.
TEST_F(GUIRawImageTextureTest, APictureOfANameNoLongerAskedForIsGivenBackInsteadOfShown)
{
    auto view = Make(std::to_string(BackKey), 0, 0);
    view->TextureName(std::to_string(FrontKey));
    ASSERT_TRUE(StepUntil([&] { return view->RawImg()->Texture() != nullptr; }));
    // Extra steps give the stale load time to arrive after the current picture is shown. Checking
    // earlier could pass before it had a chance to overwrite the 10 wide picture with the 24 wide
    // one.
    Step();
    Step();
    EXPECT_EQ(view->RawImg()->Texture()->Width(), 10) << "the current name's picture";
    EXPECT_EQ(view->m_ResoureNames.Count(), 1) << "the stale one went back";
    view->Destroy();
    EXPECT_FALSE(logs.Contains("Resoure leak"));
}

TEST_F(GUIRawImageTextureTest, ASpriteIsShownThroughItsTextureAndHeldUntilReplaced)
{
    // The resource layer answers sprite keys with atlases, so the sprite is handed over directly.
    auto view = Make("", 0, 0);
    // The name has to match the key passed to OnResoure, because a picture for any other name is
    // given back instead of shown.
    view->TextureName(std::to_string(IconKey));
    const std::string png = Png(6, 4);
    const EngineAsset sprite = std::make_shared<Platform::Engine::BundleAsset>(
        "icon", Platform::Engine::AssetKind::Sprite,
        std::make_shared<const std::vector<std::uint8_t>>(png.begin(), png.end()));
    view->OnResoure(std::to_string(IconKey), sprite);
    ASSERT_NE(view->Sp(), nullptr);
    EXPECT_EQ(view->RawImg()->Texture(), view->Sp()->Texture());
    EXPECT_EQ(view->Width(), 6);
    EXPECT_TRUE(view->IsInitialize());
    // Sprite and texture must both be gone before the new load arrives, so the checks follow
    // without a step.
    view->TextureName(std::to_string(BackKey));
    EXPECT_EQ(view->Sp(), nullptr);
    EXPECT_EQ(view->RawImg()->Texture(), nullptr);
    view->Destroy();
}

TEST_F(GUIRawImageTextureTest, NamesThatLoadNothingLeaveTheViewHidden)
{
    struct Case
    {
        std::string name;
        // Null means the case has no log text to check.
        const char* warning;
    };
    const Case cases[] = {
        {"", "texture name is Null or Empty"},
        {"back", "loadtex name error back"},
        {std::to_string(EmptyKey), nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Destroying the previous view can log the empty name warning too, so old lines must not
        // count for this case.
        logs.Clear();
        auto view = Make(c.name, 0, 0);
        // There is no arrival to wait for, so a fixed number of steps gives a load time to finish
        // and be given back.
        for (int i = 0; i < 5; ++i)
        {
            Step();
        }
        if (c.warning != nullptr)
        {
            EXPECT_TRUE(logs.Contains(c.warning));
        }
        EXPECT_FALSE(view->IsInitialize());
        EXPECT_EQ(view->RawImg()->Texture(), nullptr);
        EXPECT_EQ(view->m_ResoureNames.Count(), 0) << "an instance that is no picture goes back";
        EXPECT_EQ(view->Width(), 0);
        view->Destroy();
    }
}

TEST_F(GUIRawImageTextureTest, ATextureOfTheGUITablesIsShownAtOnce)
{
    auto texture =
        std::make_shared<Platform::Engine::Texture2D>(12, 14, Platform::Engine::TextureFormat::RGBA32, false);
    // The entry must exist before the name is set, because the lookup happens inside that call. No
    // bundle is added for 777, so the table is the only source.
    GUISpriteManager::Instance().TexDic()[777] = texture;
    auto view = Make("777", 0, 0);
    EXPECT_TRUE(view->IsInitialize());
    EXPECT_EQ(view->RawImg()->Texture(), texture);
    EXPECT_EQ(view->Height(), 14);
    view->TextureName("");
    EXPECT_EQ(view->RawImg()->Texture(), nullptr);
    EXPECT_EQ(GUISpriteManager::Instance().TexDic().at(777), texture) << "the table keeps its texture";
    view->Destroy();
}

TEST_F(GUIRawImageTextureTest, AClickKeepsItsPressPositionInTheViewAndGoesOnToTheScripts)
{
    auto* cameraObject = Platform::Engine::SceneObject::Create("UI Camera");
    auto* camera = cameraObject->AddComponent<Platform::Engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 360.0f; // one world unit per pixel of the 1280 x 720 screen
    UIElement::SetUICameraSource([camera] { return camera; });
    auto view = Make("", 100, 100);
    view->MainGo()->Go()->GetTransform().SetPosition({100.0f, 50.0f, 0.0f});
    Platform::Engine::PointerEventData click;
    // The screen centre (640, 360) is the world origin, so the press lies at (105.5, 40) in the
    // world. Less the view's position (100, 50) that leaves (5.5, -10).
    click.pressPosition = {745.5f, 400.0f};
    EXPECT_TRUE(view->OnPointerClick(Platform::Runtime::Boxed(), &click));
    // The position is stored as text in the form x/y, so it is split at the slash and compared
    // with a tolerance.
    const std::string stored = view->GetData("pressPosition");
    const auto slash = stored.find('/');
    ASSERT_NE(slash, std::string::npos) << stored;
    EXPECT_NEAR(Platform::Runtime::Parse<float>(stored.substr(0, slash)), 5.5f, 1e-3f);
    EXPECT_NEAR(Platform::Runtime::Parse<float>(stored.substr(slash + 1)), -10.0f, 1e-3f);
    view->Destroy();
    // The source is static and its lambda holds this test's camera, so it is reset to keep it from
    // reaching later tests.
    UIElement::SetUICameraSource(nullptr);
}

} // namespace
