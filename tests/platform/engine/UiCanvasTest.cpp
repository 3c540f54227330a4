/*
 * Checks sprites, images, canvas groups, masks, nested canvases, scaling and text effects. Most
 * tests build a small tree under one canvas on a 1280 x 720 screen, set properties on its
 * components and read the effect back through getters, ray casts, clicks by object path or the
 * textual UI dump. Many reads come straight after the setters with no frame in between; frames are
 * stepped for dirty marks and for a new screen resolution. Where numbers go in out of range, the
 * tests look for a clamp, a refusal or an exception.
 */
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/CanvasScaler.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Image.h"
#include "platform/engine/Mask.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Shadow.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/testkit/UiDriver.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/platform/testkit/UiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

using namespace Platform::Engine;
using Platform::Testkit::UiDriver;
using testing::HasSubstr;

namespace CorvaTest
{
namespace
{

// The size sets the limits for sprite rectangles: x + width up to 256, y + height up to 128.
std::shared_ptr<Texture2D> Atlas()
{
    return std::make_shared<Texture2D>(256, 128, TextureFormat::RGBA32, false);
}

TEST(SpriteTest, RefusesRectanglesBordersAndScalesThatDoNotFit)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each row breaks one rule while the rest of it fits. The first ends at 200 + 100 = 300 of
    // 256, the second at 120 + 10 = 130 of 128. In the row with the wide border, the first and
    // third values add up to 6 + 6 = 12 against a width of 10, though either would fit alone.
    const struct
    {
        Rect rect;
        float pixelsPerUnit;
        Vector4 border;
    } bad[] = {
        {{200, 0, 100, 10}, 100, {}},        // leaves the texture on the right
        {{0, 120, 10, 10}, 100, {}},         // above
        {{-1, 0, 10, 10}, 100, {}},          // left
        {{0, 0, -5, 10}, 100, {}},           // negative size
        {{nan, 0, 10, 10}, 100, {}},         // not a number
        {{0, 0, 10, 10}, 0, {}},             // no scale
        {{0, 0, 10, 10}, nan, {}},           // no scale
        {{0, 0, 10, 10}, 100, {6, 0, 6, 0}}, // border wider than the rectangle
        {{0, 0, 10, 10}, 100, {0, -1, 0, 0}},
    };
    for (const auto& c : bad)
    {
        EXPECT_THROW(Sprite::Create(Atlas(), c.rect, {0.5f, 0.5f}, c.pixelsPerUnit, c.border),
                     std::invalid_argument)
            << c.rect.ToString();
    }
    EXPECT_THROW(Sprite::Create(nullptr, {0, 0, 1, 1}, {}), std::invalid_argument);
    const auto whole = Sprite::Create(Atlas(), {0, 0, 256, 128}, {0.5f, 0.5f}, 100, {5, 5, 5, 5});
    EXPECT_TRUE(whole->HasBorder());
    EXPECT_FALSE(Sprite::Create(Atlas(), {0, 0, 256, 128}, {})->HasBorder());
}

class UiCanvasTest : public EngineTest
{
protected:
    SceneObject* canvas = NewCanvas();
};

TEST_F(UiCanvasTest, ImagesSizeThemselvesByTheirSpriteAndKeepTheirFillInRange)
{
    Image* image = Element("Icon", canvas, {0, 0}, {10, 10})->AddComponent<Image>();
    image->SetNativeSize();
    EXPECT_EQ(image->GetRectTransform().SizeDelta(), Vector2(10, 10)) << "nothing without a sprite";
    EXPECT_EQ(image->PreferredWidth(), 0.0f);

    // Twice the canvas's pixels per unit: half the size on the canvas.
    image->SetSprite(Sprite::Create(Atlas(), {0, 0, 64, 32}, {0.5f, 0.5f}, 200, {4, 2, 6, 8}));
    image->SetNativeSize();
    // The sprite has 200 pixels per unit against the canvas's 100, so 64 x 32 becomes 64 / 2 by 32
    // / 2.
    EXPECT_EQ(image->GetRectTransform().SizeDelta(), Vector2(32, 16));
    EXPECT_EQ(image->PreferredWidth(), 32.0f);
    image->SetType(Image::Type::Sliced);
    EXPECT_TRUE(image->HasBorder());
    // The border is halved as well: (4 + 6) / 2 = 5 across and, for the height, (2 + 8) / 2 = 5.
    EXPECT_EQ(image->PreferredWidth(), 5.0f) << "a sliced image needs only its border";
    EXPECT_EQ(image->PreferredHeight(), 5.0f);

    for (const auto& [given, kept] : {std::pair{-0.5f, 0.0f},
                                      {0.25f, 0.25f},
                                      {7.0f, 1.0f},
                                      {std::numeric_limits<float>::quiet_NaN(), 0.0f}})
    {
        // Values below 0 or above 1 are brought to the nearer end. Not-a-number has no nearer end
        // and becomes 0.
        image->SetFillAmount(given);
        EXPECT_EQ(image->FillAmount(), kept) << given;
    }
}

TEST_F(UiCanvasTest, AChangeMarksTheGraphicForTheNextLayoutStage)
{
    Image* image = Element("Icon", canvas, {0, 0}, {10, 10})->AddComponent<Image>();
    // The first frame uses up the mark a new graphic starts with, so the checks below see the
    // marks of their own setters.
    Step();
    EXPECT_FALSE(image->IsDirty());
    image->SetFillOrigin(0);
    EXPECT_FALSE(image->IsDirty()) << "the same value changes nothing";
    image->SetMaterial(std::make_shared<Material>("Gray"));
    EXPECT_TRUE(image->IsDirty());
    Step();
    EXPECT_FALSE(image->IsDirty());
}

// Canvas
//   Back      (0, 0) 400 x 400, a graphic below everything
//   Group     (0, 0) 400 x 400, a canvas group
//     Inner   (0, 0) 200 x 200, a canvas group
//       Button (50, 50) 100 x 100
class CanvasGroupTest : public UiCanvasTest
{
protected:
    // Built from the outside in, as the initialisers use objects declared above them. Back is an
    // earlier sibling of Group and so lies beneath what the group holds.
    Panel* back = Element("Back", canvas, {0, 0}, {400, 400})->AddComponent<Panel>();
    SceneObject* groupObject = Element("Group", canvas, {0, 0}, {400, 400});
    CanvasGroup* group = groupObject->AddComponent<CanvasGroup>();
    SceneObject* innerObject = Element("Inner", groupObject, {0, 0}, {200, 200});
    CanvasGroup* inner = innerObject->AddComponent<CanvasGroup>();
    SceneObject* buttonObject = Element("Button", innerObject, {50, 50}, {100, 100});
    Panel* buttonPanel = buttonObject->AddComponent<Panel>();
    Button* button = buttonObject->AddComponent<Button>();

    SceneObject* Topmost()
    {
        // (100, 100) is the middle of Button and also lies within Back, so the result tells
        // whether the groups let the ray cast pass.
        const auto hits = EventSystem::Current().RaycastAll({100, 100});
        return hits.empty() ? nullptr : hits.front().sceneObject.Get();
    }
};

TEST_F(CanvasGroupTest, AGroupThatStopsRayCastsLetsThemThroughToWhatIsBelow)
{
    EXPECT_EQ(Topmost(), buttonObject);
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(Topmost(), &back->GetSceneObject());
    UiDriver::Click("Canvas/Group/Inner/Button");
    EXPECT_EQ(button->clicks, 0);

    // A group that ignores its parents decides alone.
    inner->SetIgnoreParentGroups(true);
    // Inner blocks ray casts itself, and with its parents ignored Group's setting no longer
    // reaches Button.
    EXPECT_EQ(Topmost(), buttonObject);
    UiDriver::Click("Canvas/Group/Inner/Button");
    EXPECT_EQ(button->clicks, 1);

    // A disabled group counts for nothing.
    inner->SetIgnoreParentGroups(false);
    group->SetEnabled(false);
    // Group still has its blocking turned off; Button is hit again because the settings of a
    // disabled group are passed over.
    EXPECT_EQ(Topmost(), buttonObject);
}

TEST_F(CanvasGroupTest, InteractionAndAlphaCombineUpTheHierarchy)
{
    group->SetAlpha(0.5f);
    inner->SetAlpha(0.5f);
    // 0.5 from Inner times 0.5 from Group gives 0.25; once Inner ignores its parents, its own 0.5
    // is left.
    EXPECT_EQ(CanvasGroup::EffectiveAlpha(*buttonObject), 0.25f);
    inner->SetIgnoreParentGroups(true);
    EXPECT_EQ(CanvasGroup::EffectiveAlpha(*buttonObject), 0.5f);
    inner->SetIgnoreParentGroups(false);
    group->SetAlpha(3.0f);
    EXPECT_EQ(group->Alpha(), 1.0f);

    EXPECT_TRUE(button->IsInteractable());
    group->SetInteractable(false);
    EXPECT_FALSE(button->IsInteractable());
    UiDriver::Click("Canvas/Group/Inner/Button");
    EXPECT_EQ(button->clicks, 0) << "the press reaches it, the group keeps it from acting";
    // A button that may not act is not selected by the press either.
    EXPECT_EQ(EventSystem::Current().CurrentSelectedGameObject(), nullptr);
    inner->SetIgnoreParentGroups(true);
    EXPECT_TRUE(button->IsInteractable());
}

// Canvas
//   Viewport (100, 100) 100 x 100, a mask (or rect mask)
//     Content (0, 0) 300 x 300 (reaching beyond the viewport), a button
TEST_F(UiCanvasTest, MasksClipRayCastsToTheirRectangle)
{
    SceneObject* viewport = Element("Viewport", canvas, {100, 100}, {100, 100});
    SceneObject* content = Element("Content", viewport, {0, 0}, {300, 300});
    content->AddComponent<Panel>();
    // True if Content is the topmost hit, so a hit on the viewport's own graphic would not count.
    const auto hit = [&](Vector2 point)
    {
        const auto hits = EventSystem::Current().RaycastAll(point);
        return !hits.empty() && hits.front().sceneObject.Get() == content;
    };
    // Content spans 100 to 400 and the viewport 100 to 200: (250, 250) lies in Content but beyond
    // the viewport, (150, 150) lies in both. Without a mask, a child is hit outside its parent's
    // rectangle.
    EXPECT_TRUE(hit({250, 250}));

    auto* rectMask = viewport->AddComponent<RectMask2D>();
    EXPECT_TRUE(hit({150, 150}));
    EXPECT_FALSE(hit({250, 250}));
    // Switched off so that the checks below depend on Mask alone.
    rectMask->SetEnabled(false);
    EXPECT_TRUE(hit({250, 250}));

    // A mask clips only with a graphic to clip by; a hidden mask graphic still clips and is hit itself.
    auto* mask = viewport->AddComponent<Mask>();
    mask->SetShowMaskGraphic(false);
    EXPECT_FALSE(mask->MaskEnabled());
    EXPECT_TRUE(hit({250, 250}));
    // The panel gives the mask its graphic. It belongs to the parent and is drawn before Content,
    // so inside the viewport Content is still hit first.
    viewport->AddComponent<Panel>();
    EXPECT_TRUE(mask->MaskEnabled());
    EXPECT_FALSE(hit({250, 250}));
    EXPECT_TRUE(hit({150, 150}));
    const auto outside = EventSystem::Current().RaycastAll({250, 250});
    EXPECT_TRUE(outside.empty());
}

TEST_F(UiCanvasTest, TheUiDumpShowsImagesTextsAndGroups)
{
    SceneObject* window = Element("Window", canvas, {0, 0}, {200, 100});
    window->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    window->AddComponent<Mask>()->SetShowMaskGraphic(false);
    Image* image = Element("Bar", window, {0, 0}, {100, 20})->AddComponent<Image>();
    auto sprite = Sprite::Create(Atlas(), {0, 0, 16, 16}, {0.5f, 0.5f});
    sprite->SetName("bar_fill");
    image->SetSprite(sprite);
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Horizontal);
    image->SetFillAmount(0.5f);
    image->SetRaycastTarget(false);
    Text* text = Element("Title", window, {0, 50}, {200, 50})->AddComponent<Text>();
    text->SetFont(std::make_shared<Font>("Arial"));
    text->SetText("Hello \"you\"");
    const std::string dump = UiDriver::Dump();
    EXPECT_THAT(
        dump,
        HasSubstr(
            "Window (x:0.00, y:0.00, width:200.00, height:100.00) [active] Platform::Engine::CanvasGroup "
            "{alpha=0.5}, Platform::Engine::Mask {showMaskGraphic=False}"));
    EXPECT_THAT(dump,
                HasSubstr("Platform::Engine::Image {raycastTarget=False, sprite=\"bar_fill\", type=Filled, "
                          "fillMethod=Horizontal, fillOrigin=0, fillAmount=0.5}"));
    // The quotes inside the text come out escaped. The font size was not set here, so 14 is the
    // default.
    EXPECT_THAT(
        dump, HasSubstr("Platform::Engine::Text {text=\"Hello \\\"you\\\"\", font=\"Arial\", fontSize=14}"));
}

} // namespace
} // namespace CorvaTest

namespace CorvaTest
{
namespace
{

// Canvas (a layer)
//   Front  a nested canvas with sorting order 10, 300 x 300
//   Back   a later sibling, sorting order 5, over the same place
TEST_F(UiCanvasTest, NestedCanvasesThatOverrideTheSortingDrawByTheirOwnOrder)
{
    SceneObject* front = Element("Front", canvas, {0, 0}, {300, 300});
    Canvas* frontCanvas = front->AddComponent<Canvas>();
    frontCanvas->SetSortingOrder(10);
    front->AddComponent<Panel>();
    SceneObject* back = Element("Back", canvas, {0, 0}, {300, 300});
    Canvas* backCanvas = back->AddComponent<Canvas>();
    backCanvas->SetSortingOrder(5);
    back->AddComponent<Panel>();
    const auto topmost = [] {
        // Taking front() needs at least one hit; the panels on both canvases cover the point.
        return EventSystem::Current().RaycastAll({100, 100}).front().sceneObject.Get();
    };

    EXPECT_EQ(topmost(), back)
        << "without an override they are part of the layer: the later sibling is in front";
    frontCanvas->SetOverrideSorting(true);
    backCanvas->SetOverrideSorting(true);
    EXPECT_EQ(topmost(), front);
    // The layer's own canvas and the two that override it.
    EXPECT_EQ(EventSystem::Current().SortingCanvases().size(), 3u);
    frontCanvas->SetSortingOrder(1);
    EXPECT_EQ(topmost(), back);
    EXPECT_THAT(UiDriver::Dump(),
                HasSubstr("Platform::Engine::Canvas {sortingOrder=5, overrideSorting=True}"));
}

TEST_F(UiCanvasTest, AScalerFitsTheReferenceResolutionToTheScreen)
{
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    SceneObject* button = Element("Button", canvas, {100, 100}, {50, 50});
    button->AddComponent<Panel>();
    Button* handler = button->AddComponent<Button>();
    scaler->SetScaleFactor(2.0f);
    // The canvas shrinks by the factor it is scaled with, to 1280 / 2 by 720 / 2, and so still
    // fills the screen.
    EXPECT_EQ(canvas->GetRectTransform()->SizeDelta(), Vector2(640, 360));
    // The middle of Button is 100 + 50 / 2 = 125 on the canvas, times 2 on the screen.
    EXPECT_EQ(UiDriver::ScreenPoint("Canvas/Button"), Vector2(250, 250));
    UiDriver::Click("Canvas/Button");
    EXPECT_EQ(handler->clicks, 1);
    scaler->SetScaleFactor(-1.0f);
    EXPECT_EQ(scaler->ScaleFactor(), 2.0f) << "refused";

    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1280, 720});
    Screen::SetResolution(2560, 720);
    Step();
    // The width ratio is 2560 / 1280 = 2 and the height ratio 720 / 720 = 1. The width is matched
    // until a setter says otherwise.
    EXPECT_EQ(scaler->ComputeScaleFactor(), 2.0f) << "matching the width";
    EXPECT_EQ(canvas->GetRectTransform()->SizeDelta(), Vector2(1280, 360));
    scaler->SetMatchWidthOrHeight(1.0f);
    EXPECT_EQ(scaler->ComputeScaleFactor(), 1.0f) << "matching the height";
    scaler->SetMatchWidthOrHeight(0.5f);
    // Halfway is the geometric mean of the two ratios, the square root of 2 x 1, and not their
    // average of 1.5.
    EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor(), std::sqrt(2.0f));
    scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
    // Expand takes the smaller ratio, so that the whole reference area fits; Shrink takes the
    // larger.
    EXPECT_EQ(scaler->ComputeScaleFactor(), 1.0f);
    scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Shrink);
    EXPECT_EQ(scaler->ComputeScaleFactor(), 2.0f);

    scaler->SetEnabled(false);
    // With the scaler off, the canvas goes back to one unit per screen pixel.
    EXPECT_EQ(canvas->GetRectTransform()->SizeDelta(), Vector2(2560, 720));
}

} // namespace
} // namespace CorvaTest

namespace CorvaTest
{
namespace
{

TEST_F(UiCanvasTest, ShadowsAndOutlinesKeepTheirDistanceInRangeAndShowInTheDump)
{
    SceneObject* title = Element("Title", canvas, {0, 0}, {100, 20});
    auto* outline = title->AddComponent<Outline>();
    outline->SetEffectDistance({1000.0f, std::numeric_limits<float>::quiet_NaN()});
    // x is cut to the limit of 600 and the not-a-number y becomes 0; one bad component does not
    // discard the other.
    EXPECT_EQ(outline->EffectDistance(), Vector2(600, 0));
    outline->SetEffectDistance({2, -2});
    outline->SetEffectColor(Color(1, 0, 0, 1));
    EXPECT_THAT(UiDriver::Dump(),
                HasSubstr("Platform::Engine::Outline {effectColor=" + Color(1, 0, 0, 1).ToString() +
                          ", effectDistance=" + Vector2(2, -2).ToString() + "}"));
}

} // namespace
} // namespace CorvaTest
