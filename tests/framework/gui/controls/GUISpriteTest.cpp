/*
 * Checks picture elements from creation to destruction: size, sprite load, image type, fill, grey
 * material, pointer events and the shared template. A sprite name leads through the sprite table
 * to atlas 1800 and a request in the resource fixture; a test answers it by its index with
 * Complete, or skips the resource layer by handing a sprite to OnResoureSprite. Indexes depend on
 * the order of creation, since a picture asks for its atlas first and for the grey material
 * second. Holds tells how many pictures still keep a sprite, which makes each release visible.
 */
#include "framework/gui/controls/GUIMaskSprite.h"
#include "framework/gui/controls/GUISprite.h"
#include "framework/gui/UIEventTrigger.h"
#include "platform/engine/Camera.h"
#include "platform/engine/EventHandlers.h"
#include "platform/engine/Mask.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture2D.h"
#include "tests/framework/gui/controls/SpriteControlTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace CorvaFramework;
using Platform::Engine::Image;
using Platform::Engine::Rect;
using Platform::Engine::Sprite;
using Platform::Engine::Vector4;

namespace
{

std::shared_ptr<Sprite> MakeSprite(float w, float h, Vector4 border = {})
{
    auto texture =
        std::make_shared<Platform::Engine::Texture2D>(64, 64, Platform::Engine::TextureFormat::RGBA32, false);
    return Sprite::Create(texture, Rect(0, 0, w, h), {0.5f, 0.5f}, 100.0f, border);
}

class GUISpriteTest : public CorvaTest::SpriteControlTest
{
protected:
    void SetUp() override
    {
        SpriteControlTest::SetUp();
        // The fractional size of a tells rounding from truncation, the height of 40 tells b from
        // a, and framed has a border of 4 on each side.
        AddAtlas(1800, {CorvaTest::SpriteEntry("a", Rect(0, 0, 63.6f, 20.4f)),
                        CorvaTest::SpriteEntry("b", Rect(0, 32, 40, 40)),
                        CorvaTest::SpriteEntry("framed", Rect(64, 0, 32, 32), Vector4(4, 4, 4, 4))});
    }
    // A call with a known sprite adds two requests, atlas and grey material; an empty name adds
    // only the second. Tests that pick requests by index rely on this.
    static std::shared_ptr<GUISprite> Picture(const std::string& sprite, int32_t w = 50, int32_t h = 50,
                                              bool autoSize = false)
    {
        return GUISprite::CreateSprite("pic", sprite, 0, 0, nullptr, autoSize, w, h, false);
    }
};

TEST_F(GUISpriteTest, ZeroSizeTakesTheSpriteTableSize)
{
    struct Case
    {
        std::string sprite;
        int32_t w, h;
    };
    // 63.6 x 20.4 is rounded to 64 x 20; truncation would give 63. An unknown or empty name has no
    // table size and leaves 0 x 0, for the mask as well.
    for (const Case& c : {Case{"a", 64, 20}, Case{"missing", 0, 0}, Case{"", 0, 0}})
    {
        SCOPED_TRACE(c.sprite);
        const auto sprite = Picture(c.sprite, 0, 0);
        EXPECT_EQ(sprite->Width(), c.w);
        EXPECT_EQ(sprite->Height(), c.h);
        const auto mask = GUIMaskSprite::CreateMaskSprite("mask", c.sprite, 0, 0, nullptr, false, 0, 0, false);
        EXPECT_EQ(mask->Width(), c.w);
        EXPECT_EQ(mask->Height(), c.h);
    }
}

TEST_F(GUISpriteTest, CreationLeavesAnInteractableSimpleImageWithoutRaycastAndAsksForTheGreyMaterial)
{
    const auto sprite = Picture("a");
    ASSERT_NE(sprite->Img(), nullptr);
    EXPECT_TRUE(sprite->Interactable());
    EXPECT_FALSE(sprite->ImageGray());
    EXPECT_EQ(sprite->ImageType(), SpriteType::Simple);
    EXPECT_FALSE(sprite->IsRaycastTarget());
    EXPECT_FALSE(sprite->Img()->RaycastTarget());
    // The atlas load of "a", then the grey material.
    ASSERT_EQ(resources.requests.size(), 2u);
    EXPECT_EQ(resources.requests[1].key, static_cast<int32_t>(GrayMatKey));
    EXPECT_FALSE(sprite->IsInitialize()) << "hidden until its sprite arrives";

    // Answering request 0 is enough: the picture becomes ready while the grey material is still
    // out.
    resources.Complete(0, {"a"});
    EXPECT_TRUE(sprite->IsInitialize());
    EXPECT_NE(sprite->Img()->GetSprite(), nullptr);
    EXPECT_EQ(Holds("a"), 1);
}

TEST_F(GUISpriteTest, AMaskPictureClipsWithAHiddenGraphicAndAsksForNoGreyMaterial)
{
    const auto mask = GUIMaskSprite::CreateMaskSprite("mask", "a", 0, 0, nullptr, false, 10, 10, false);
    const auto* component = mask->MainGo()->Go()->GetComponent<Platform::Engine::Mask>();
    ASSERT_NE(component, nullptr);
    // The image only shapes the clipping of what lies under it and is not drawn itself.
    EXPECT_FALSE(component->ShowMaskGraphic());
    ASSERT_EQ(resources.requests.size(), 1u) << "only the atlas";
    EXPECT_EQ(resources.requests[0].key, 1800);
}

TEST_F(GUISpriteTest, ANewNameGivesTheOldSpriteBackAndALateOldArrivalIsGivenBackOnArrival)
{
    const auto sprite = Picture("a");
    resources.Complete(0, {"a", "b"});
    ASSERT_EQ(Holds("a"), 1);
    const std::size_t before = resources.requests.size();
    sprite->SpriteName("a");
    EXPECT_EQ(resources.requests.size(), before) << "the same name loads nothing";
    EXPECT_EQ(Holds("a"), 1) << "and releases nothing";
    sprite->SpriteName("b");
    // Checked before the load of b is answered: the old sprite is returned when the name changes,
    // not when the new one comes.
    EXPECT_EQ(Holds("a"), 0) << "given back before the new load";
    resources.Complete(resources.requests.size() - 1, {"a", "b"});
    EXPECT_EQ(Holds("b"), 1);
    EXPECT_EQ(sprite->Img()->GetSprite()->GetRect().height, 40.0f);

    // A then B while A's load is still out: B shows and A goes back when it comes.
    const auto late = Picture("a");
    // Creation has just added the atlas load and then the grey material, so the load of a is
    // second from the end. The index must be taken before the next name adds another request.
    const std::size_t pendingA = resources.requests.size() - 2;
    late->SpriteName("b");
    resources.Complete(resources.requests.size() - 1, {"a", "b"});
    // One hold by each of the two pictures, sprite and late.
    EXPECT_EQ(Holds("b"), 2);
    // The late a no longer matches the name, so it is released at once: its holds stay 0 and b
    // stays on the image.
    resources.Complete(pendingA, {"a", "b"});
    EXPECT_EQ(Holds("a"), 0);
    EXPECT_EQ(late->SpriteName(), "b");
    EXPECT_EQ(late->Img()->GetSprite()->GetRect().height, 40.0f);

    late->Destroy();
    EXPECT_EQ(Holds("b"), 1) << "destruction gives its sprite back";
}

TEST_F(GUISpriteTest, AnEmptyNameIsReadyWithoutAnyLoadAndAMissingOneIsReadyWithoutAPicture)
{
    const auto empty = Picture("");
    EXPECT_TRUE(empty->IsInitialize());
    EXPECT_EQ(resources.requests.size(), 1u) << "only the grey material";

    const auto missing = Picture("missing");
    // No request is completed here; a name without a table row counts as answered at once, with no
    // sprite.
    EXPECT_TRUE(missing->IsInitialize());
    EXPECT_EQ(missing->Img()->GetSprite(), nullptr);
}

TEST_F(GUISpriteTest, ABorderedSpriteSlicesASimpleImageOnly)
{
    const auto simple = Picture("framed");
    simple->OnResoureSprite("framed", MakeSprite(32, 32, Vector4(4, 4, 4, 4)));
    EXPECT_EQ(simple->ImageType(), SpriteType::Sliced);
    EXPECT_EQ(simple->Img()->GetType(), Image::Type::Sliced);

    const auto filled = Picture("framed");
    // Set before the arrival, because the arrival looks at the type: Simple turns into Sliced,
    // Filled stays.
    filled->ImageType(SpriteType::Filled);
    filled->OnResoureSprite("framed", MakeSprite(32, 32, Vector4(4, 4, 4, 4)));
    EXPECT_EQ(filled->ImageType(), SpriteType::Filled);

    // The table row of framed has a border but the delivered sprite has none, so it is the sprite
    // that decides.
    const auto plain = Picture("framed");
    plain->OnResoureSprite("framed", MakeSprite(32, 32));
    EXPECT_EQ(plain->ImageType(), SpriteType::Simple);
}

TEST_F(GUISpriteTest, AutoSizeTakesTheSpritesNativeSizeOnArrival)
{
    const auto sprite = Picture("b", 10, 10, true);
    // The sprite is 40 x 24 while the table says 40 x 40 and creation said 10 x 10, which shows
    // where the size comes from.
    sprite->OnResoureSprite("b", MakeSprite(40, 24));
    const auto size = sprite->MainGo()->Go()->GetRectTransform()->SizeDelta();
    EXPECT_FLOAT_EQ(size.x, 40.0f);
    EXPECT_FLOAT_EQ(size.y, 24.0f);
}

TEST_F(GUISpriteTest, FillMethodsMapToEngineMethodAndOriginOnFilledImagesOnly)
{
    using M = Image::FillMethod;
    struct Case
    {
        SpriteFillMethod method;
        M engine;
        // Origins count within one method, so the same number means different sides: 1 is Right
        // for Horizontal, Top for Vertical and Left for Radial180.
        int origin;
    };
    const Case cases[] = {
        {SpriteFillMethod::Horizontal_Left, M::Horizontal, 0},  {SpriteFillMethod::Horizontal_Right, M::Horizontal, 1},
        {SpriteFillMethod::Vertical_Bottom, M::Vertical, 0},    {SpriteFillMethod::Vertical_Top, M::Vertical, 1},
        {SpriteFillMethod::Radial90_BottomLeft, M::Radial90, 0}, {SpriteFillMethod::Radial90_TopLeft, M::Radial90, 1},
        {SpriteFillMethod::Radial90_TopRight, M::Radial90, 2},   {SpriteFillMethod::Radial90_BottomRight, M::Radial90, 3},
        {SpriteFillMethod::Radial180_Bottom, M::Radial180, 0},  {SpriteFillMethod::Radial180_Left, M::Radial180, 1},
        {SpriteFillMethod::Radial180_Top, M::Radial180, 2},     {SpriteFillMethod::Radial180_Right, M::Radial180, 3},
        {SpriteFillMethod::Radial360_Bottom, M::Radial360, 0},  {SpriteFillMethod::Radial360_Right, M::Radial360, 1},
        {SpriteFillMethod::Radial360_Top, M::Radial360, 2},     {SpriteFillMethod::Radial360_Left, M::Radial360, 3},
    };
    const auto sprite = Picture("");
    // The fill setters reach the engine image only while the type is Filled, so this has to come
    // first.
    sprite->ImageType(SpriteType::Filled);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.method));
        sprite->ImageFillMethod(c.method);
        EXPECT_EQ(sprite->Img()->GetFillMethod(), c.engine);
        EXPECT_EQ(sprite->Img()->FillOrigin(), c.origin);
    }
    // The enum is passed as a plain number here, which can hold values no enumerator has; the last
    // case, Radial360 with origin 3, must still stand.
    sprite->SetMemberEnum(eUIMember::imageFillMethod, 16);
    EXPECT_EQ(sprite->Img()->GetFillMethod(), M::Radial360) << "a value outside the table changes nothing";
    EXPECT_EQ(sprite->Img()->FillOrigin(), 3);
}

TEST_F(GUISpriteTest, FillSetWhileNotFilledWaitsUntilTheImageIsFilledAndReady)
{
    const auto sprite = Picture("b");
    // Both values are only stored while the image is Simple; the engine image keeps Radial360 and
    // 1.0.
    sprite->ImageFillMethod(SpriteFillMethod::Vertical_Top);
    sprite->ImageFillAmount(0.25f);
    EXPECT_EQ(sprite->Img()->GetFillMethod(), Image::FillMethod::Radial360);
    EXPECT_FLOAT_EQ(sprite->Img()->FillAmount(), 1.0f);

    sprite->ImageType(SpriteType::Filled);
    EXPECT_FLOAT_EQ(sprite->Img()->FillAmount(), 1.0f) << "the stored amount is applied when set again";
    // The arrival pushes everything stored: type, method, origin and amount. Vertical_Top becomes
    // Vertical with origin 1.
    sprite->OnResoureSprite("b", MakeSprite(40, 40));
    ASSERT_TRUE(sprite->IsInitialize());
    EXPECT_EQ(sprite->Img()->GetType(), Image::Type::Filled);
    EXPECT_EQ(sprite->Img()->GetFillMethod(), Image::FillMethod::Vertical);
    EXPECT_EQ(sprite->Img()->FillOrigin(), 1);
    EXPECT_FLOAT_EQ(sprite->Img()->FillAmount(), 0.25f);
}

TEST_F(GUISpriteTest, GreyTrueTakesTheGreyMaterialAndFalseDropsItAtOnce)
{
    const auto grey = std::make_shared<Platform::Engine::BundleAsset>("UIGray", Platform::Engine::AssetKind::Material,
                                                                     std::make_shared<const std::vector<uint8_t>>());
    // An asset already kept under the key is found without a request being completed. It has to be
    // there before Picture runs.
    UIElement::staticRes()[static_cast<int32_t>(GrayMatKey)] = grey;
    const auto sprite = Picture("");
    EXPECT_EQ(sprite->Img()->GetMaterial(), nullptr) << "not grey: the arrival clears the material";

    sprite->ImageGray(true);
    ASSERT_NE(sprite->Img()->GetMaterial(), nullptr);
    EXPECT_EQ(sprite->Img()->GetMaterial()->Name(), "UIGray");
    sprite->ImageGray(false);
    EXPECT_EQ(sprite->Img()->GetMaterial(), nullptr);

    // Something that is no material, or another key, gives no material.
    sprite->ImageGray(true);
    // The picture is grey and holds UIGray at this point, so the null below shows that a wrong
    // asset takes the material away instead of being ignored.
    const auto texture = std::make_shared<Platform::Engine::BundleAsset>(
        "tex", Platform::Engine::AssetKind::Texture, std::make_shared<const std::vector<uint8_t>>());
    sprite->OnResoure(std::to_string(GrayMatKey), texture);
    EXPECT_EQ(sprite->Img()->GetMaterial(), nullptr);
    sprite->OnResoure("12", grey);
    EXPECT_EQ(sprite->Img()->GetMaterial(), nullptr);
}

TEST_F(GUISpriteTest, MiniMapModeMakesAPictureClickableAndTakesItAway)
{
    const auto sprite = Picture("");
    auto* object = sprite->MainGo()->Go();
    // Switched off first, so that a true afterwards can only come from the mini map mode.
    sprite->Interactable(false);
    sprite->MiniMapMode(true);
    EXPECT_TRUE(sprite->Interactable());
    EXPECT_TRUE(sprite->Img()->RaycastTarget());
    EXPECT_NE(object->GetComponent<PointerClickTrigger>(), nullptr);

    sprite->MiniMapMode(false);
    EXPECT_FALSE(sprite->Interactable());
    EXPECT_FALSE(sprite->Img()->RaycastTarget());
    EXPECT_EQ(object->GetComponent<PointerClickTrigger>(), nullptr);
}

TEST_F(GUISpriteTest, AnUninteractablePictureKeepsPointerEventsFromScriptsButStillRecordsThePress)
{
    auto* camera = Platform::Engine::SceneObject::Create("UI Camera")->AddComponent<Platform::Engine::Camera>();
    camera->orthographic = true;
    // One world unit per screen pixel on the 1280 x 720 screen, the screen's centre at the origin.
    camera->orthographicSize = 360.0f;
    UIElement::SetUICameraSource([camera] { return camera; });
    struct Case
    {
        bool interactable;
        bool miniMap;
        std::string press;
    };
    for (const Case& c : {Case{true, false, ""}, Case{false, false, ""}, Case{false, true, "12.5/-180"},
                          Case{true, true, "12.5/-180"}})
    {
        SCOPED_TRACE(std::to_string(c.interactable) + std::to_string(c.miniMap));
        const auto sprite = Picture("");
        // The mode sets Interactable itself, so it has to come before the case's own value; in the
        // other order the case false, true would test an interactable picture.
        sprite->MiniMapMode(c.miniMap);
        sprite->Interactable(c.interactable);
        Platform::Engine::PointerEventData press;
        // (652.5, 180) less the screen's centre (640, 360) gives (12.5, -180), recorded as
        // 12.5/-180 in mini map mode whether or not the picture is interactable.
        press.pressPosition = {652.5f, 180.0f};
        EXPECT_EQ(sprite->OnPointerClick({}, &press), c.interactable);
        EXPECT_EQ(sprite->OnPointerDown({}, &press), c.interactable);
        EXPECT_EQ(sprite->OnPointerUp({}, &press), c.interactable);
        EXPECT_EQ(sprite->GetData("pressPosition"), c.press);
    }
    // The lambda holds this test's camera, which must not be reached from later tests.
    UIElement::SetUICameraSource(nullptr);
}

TEST_F(GUISpriteTest, HidingThePictureDisablesItsImage)
{
    const auto sprite = Picture("");
    sprite->Visible(false);
    EXPECT_FALSE(sprite->Img()->Enabled());
    sprite->Visible(true);
    EXPECT_TRUE(sprite->Img()->Enabled());
}

TEST_F(GUISpriteTest, LaterPicturesCloneTheFirstOnesTemplateAlsoAfterASceneChange)
{
    const auto first = Picture("");
    Platform::Engine::SceneObject* instanceGo = GUISprite::InstanceGo();
    ASSERT_NE(instanceGo, nullptr);
    EXPECT_NE(instanceGo, first->MainGo()->Go());
    EXPECT_NE(instanceGo->GetComponent<Image>(), nullptr);

    Platform::Engine::SceneManager::LoadScene("Other");
    // The load needs engine frames to take effect; the assertion below makes sure that it has
    // happened before the template is looked at.
    Step(2);
    ASSERT_EQ(Platform::Engine::SceneManager::ActiveSceneName(), "Other");
    ASSERT_EQ(GUISprite::InstanceGo(), instanceGo) << "the template survives the scene load";

    const auto second = Picture("");
    EXPECT_EQ(GUISprite::InstanceGo(), instanceGo);
    ASSERT_NE(second->Img(), nullptr);
    EXPECT_EQ(second->MainGo()->Go()->Name(), "pic");
    EXPECT_NE(second->MainGo()->Go(), instanceGo);
    EXPECT_TRUE(logs.Errors().empty());
}

TEST_F(GUISpriteTest, AnArrivalWithoutImageIsLoggedAndLeavesThePictureHidden)
{
    const auto sprite = Picture("b");
    // Removes the component at once, so the arrival finds an element without an image. The element
    // stays hidden and the log gives its name.
    Platform::Engine::Object::DestroyImmediate(sprite->Img());
    sprite->OnResoureSprite("b", MakeSprite(8, 8));
    EXPECT_FALSE(sprite->IsInitialize());
    EXPECT_TRUE(logs.Contains("GUISprite image is null at : pic"));
}

} // namespace
