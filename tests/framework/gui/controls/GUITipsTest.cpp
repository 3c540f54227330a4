/*
 * Builds tips and checks their layout, their closing and their place on the panel. CreateTips
 * appends a tip to a static queue; labels and cut lines are then added through static methods that
 * place new content at TipsHeight, move that mark down and enlarge the tip when needed. Scrolling
 * content goes into a container of its own, whose visible region stops growing once the tip
 * reaches MaxHeight. A click walks the queue from its front and closes tips until one owns the
 * clicked element. Label heights come from the font, so expected numbers are built from the
 * measured height.
 */
#include "tests/framework/gui/FontTestSupport.h"
#include "framework/gui/controls/GUITips.h"
#include "framework/gui/GUITextElementServices.h"
#include "framework/gui/controls/GUIScrollRect.h"
#include "framework/log/CDebug.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/Font.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture2D.h"
#include "tables/settings_framework.h"
#include "tests/framework/gui/GuiTestSupport.h"
#include "tests/framework/gui/UIElementTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace CorvaFramework;
using Platform::Engine::Image;

namespace CorvaTest
{
namespace
{

std::shared_ptr<Platform::Engine::Sprite> BorderedSprite(float border)
{
    auto texture =
        std::make_shared<Platform::Engine::Texture2D>(64, 64, Platform::Engine::TextureFormat::RGBA32, false);
    return Platform::Engine::Sprite::Create(texture, {0, 0, 40, 40}, {0.5f, 0.5f}, 100.0f,
                                            {border, border, border, border});
}


class GUITipsTest : public UIElementTest
{
protected:
    void SetUp() override
    {
        // The labels name the font "system", answered at once.
        CorvaTest::AddFontRows();
        // The fixture's own font object is handed out by address, so TearDown has to withdraw it
        // before the object dies.
        SetTextElementServices(&fonts);
        CDebug::IsTestState = true;
    }
    void TearDown() override
    {
        CorvaTest::ClearFontRows();
        CDebug::IsTestState = false;
        SetTextElementServices(nullptr);
        // The queue is static and holds shared pointers: tips left here would live on and be
        // counted and closed by later tests.
        GUITips::tipsQueue().clear();
        UIElement::SetTipsQueue(nullptr);
        UIElementTest::TearDown();
    }

    // The 77 has no effect on the height, which is exHeight + 110, so a default tip starts 140
    // high. The width of 300 enters the label widths below.
    static GUITips::TipsPtr Tip(const std::string& key = "Tips", int32_t exHeight = 30,
                                int32_t maxHeight = 400)
    {
        return GUITips::CreateTips(key, "", 0, 0, nullptr, 300, 77, maxHeight, exHeight, false, false,
                                   nullptr, nullptr, false);
    }

    CorvaTest::InstantFonts fonts;
};

TEST_F(GUITipsTest, CreationSizesTheTipFromTheExtraHeightAndQueuesIt)
{
    for (const int32_t h : {0, 500})
    {
        auto tip = GUITips::CreateTips("Tips", "", 12, 34, nullptr, 300, h, 400, 30, true, false, nullptr,
                                       nullptr, false);
        SCOPED_TRACE(h);
        EXPECT_EQ(tip->Width(), 300);
        EXPECT_EQ(tip->Height(), 140) << "exHeight + 110, whatever h is";
        // Not the exHeight of 30: this is the room kept below the labels.
        EXPECT_EQ(tip->ExtraHeight, 50);
        EXPECT_EQ(tip->MaxHeight, 400);
        EXPECT_EQ(tip->X(), 12);
        EXPECT_EQ(-tip->Y(), 34) << "kept in scene orientation";
        EXPECT_TRUE(tip->AutoSize());
        EXPECT_TRUE(tip->IsInitialize()) << "no background to wait for";
        EXPECT_EQ(GUITips::tipsQueue().back(), tip);
    }
    EXPECT_EQ(GUITips::tipsQueue().size(), 2u);

    auto tip = Tip();
    tip->IsRemoveWhenClick(true);
    EXPECT_FALSE(tip->IsRemoveWhenClick()) << "tips close through their queue only";
}

TEST_F(GUITipsTest, TheBackgroundShowsSlicedWhenBorderedAndALateOtherSpriteIsNotShown)
{
    auto tip = Tip();
    tip->TipsName("1800900001"); // unknown to the sprite table: answered at once without a picture
    EXPECT_TRUE(tip->IsInitialize()) << "a failed background still lets the tip show";
    EXPECT_EQ(tip->Img()->GetSprite(), nullptr);

    const auto bordered = BorderedSprite(4);
    tip->OnResoureSprite("1800900001", bordered);
    EXPECT_EQ(tip->Img()->GetSprite(), bordered);
    EXPECT_EQ(tip->Img()->GetType(), Image::Type::Sliced);
    tip->OnResoureSprite("1800900001", BorderedSprite(0));
    EXPECT_EQ(tip->Img()->GetType(), Image::Type::Simple);

    const auto shown = tip->Img()->GetSprite();
    tip->OnResoureSprite("1800900002", bordered);
    EXPECT_EQ(tip->Img()->GetSprite(), shown) << "a sprite of another name goes back unseen";

    tip->Destroy();
    EXPECT_EQ(tip->TipsName(), "") << "destruction gives the background back";
}

TEST_F(GUITipsTest, LabelsStackDownTheTipWithTheirIndentAndGrowIt)
{
    auto tip = Tip();
    // The text holds a backslash and an n as two characters; the label turns them into a line
    // break and wraps the text in the size tag.
    GUITips::AddLabel(tip, "Sword\\nof ages", 30, false, 22, 20);
    ASSERT_EQ(tip->labelList.size(), 1u);
    const auto first = GUITips::GetLabel(tip, 0);
    const int32_t L1 = first->Height();
    ASSERT_GT(L1, 0);
    EXPECT_EQ(first->Key(), "Label_0");
    EXPECT_EQ(first->TextString(), "<size=22>Sword\nof ages</size>");
    EXPECT_EQ(first->X(), 30) << "the first label keeps its x";
    EXPECT_EQ(-first->Y(), 20);
    // The label ends 25 short of the tip's right edge, which gives 245 here. A negative indent
    // makes it wider: 300 + 5 - 25 = 280 for the first case below.
    EXPECT_EQ(first->Width(), 300 - 30 - 25);
    EXPECT_EQ(tip->TipsHeight, 20 + L1);

    struct Case
    {
        int32_t x;
        int32_t indent;
    };
    // An x of 10 moves left by 15, 50 moves right by 25, and 60 stays as it is.
    const Case cases[] = {{10, -5}, {50, 75}, {60, 60}};
    int32_t height = tip->Height();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        const int32_t top = tip->TipsHeight;
        GUITips::AddLabel(tip, "Attack\\t+5", c.x, false, 18, 0);
        const auto label = tip->labelList.back();
        const int32_t L = label->Height();
        EXPECT_EQ(label->X(), c.indent);
        EXPECT_EQ(-label->Y(), top);
        EXPECT_EQ(label->Width(), 300 - c.indent - 25);
        EXPECT_EQ(label->TextString(), "<size=18>Attack\t+5</size>");
        EXPECT_EQ(tip->TipsHeight, top + L + 4);
        // The tip grows only once the labels reach into the room kept below them.
        const int32_t expected = top + L + 4 > height - 50 ? 50 + L + top + 4 : height;
        // A tip of 140 keeps 50 free, so it stays as it is while the labels end at 90 or less; if
        // they end at 100 it becomes 150.
        EXPECT_EQ(tip->Height(), expected);
        height = tip->Height();
    }
    EXPECT_EQ(tip->Height(), 50 + tip->TipsHeight) << "the last labels grew the tip";
    EXPECT_EQ(GUITips::GetLabel(tip, 4), nullptr);
    EXPECT_EQ(GUITips::GetLabel(tip, -1), nullptr);
    EXPECT_EQ(GUITips::GetLabel(nullptr, 0), nullptr);
    EXPECT_EQ(tip->FindChild("test", false), nullptr) << "the measuring label is gone";
}

TEST_F(GUITipsTest, ALaterLabelWithoutAnyHeightYetIsRefused)
{
    auto tip = Tip();
    GUITips::AddLabel(tip, "Name", 10, false, 20, 0);
    // The first label may start at height 0; a second one needs something above it, so it is
    // refused with a log line and the list keeps one label.
    tip->TipsHeight = 0;
    GUITips::AddLabel(tip, "Attack", 10, false, 20, 0);
    EXPECT_EQ(tip->labelList.size(), 1u);
    EXPECT_TRUE(logs.Contains("请先添加物品名字等属性"));
}

TEST_F(GUITipsTest, ACutLineOnTheTipStartsBelowTheIconBlock)
{
    struct Case
    {
        int32_t tipsHeight;
        int32_t lineY;
        int32_t after;
    };
    // The line starts 5 below the greater of TipsHeight and 110, and the mark ends 10 below the
    // line: 80 gives 110 + 5 = 115 and 125, 200 gives 205 and 215. The tip itself grows from 140
    // by 10 both times.
    for (const Case& c : {Case{80, 115, 125}, Case{200, 205, 215}})
    {
        SCOPED_TRACE(c.tipsHeight);
        auto tip = Tip();
        tip->TipsHeight = c.tipsHeight;
        GUITips::AddCutLine(tip, false, 999);
        const auto line = std::dynamic_pointer_cast<GUISprite>(tip->FindChild("cutLine", false));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(-line->Y(), c.lineY);
        EXPECT_EQ(line->Width(), 300);
        EXPECT_EQ(line->Height(), 4);
        EXPECT_EQ(line->Pivot(), UIAroundPivot::Top);
        EXPECT_EQ(line->SpriteName(), "1800600030");
        EXPECT_EQ(tip->TipsHeight, c.after);
        EXPECT_EQ(tip->Height(), 150);
        tip->Destroy();
    }
}

TEST_F(GUITipsTest, ASecondPlainIconKeepsTheFirstAndTheCornerMarkSitsWhereAsked)
{
    auto tip = Tip();
    GUITips::AddIcon(tip, "1800100001", std::nullopt, std::nullopt);
    const auto icon = tip->Icon;
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(tip->Icon_Bg, nullptr);
    // Adding the icon sets the height to 110, less than the 140 the tip started with.
    EXPECT_EQ(tip->Height(), 110);
    EXPECT_EQ(icon->ParentElement(), tip->Icon_Bg);
    EXPECT_EQ(icon->Width(), 70);
    EXPECT_EQ(icon->Pivot(), UIAroundPivot::Center);
    EXPECT_EQ(tip->Icon_Bg->X(), 25);
    EXPECT_EQ(tip->tipsChildGuid.count(tip->Icon_Bg->Guid()), 1u) << "the background is the tip's own child";
    EXPECT_EQ(tip->tipsChildGuid.count(icon->Guid()), 0u) << "the icon is the background's";

    // The second texture creates nothing: the same icon object stays and the background keeps one
    // child.
    GUITips::AddIcon(tip, "1800100002", std::nullopt, std::nullopt);
    EXPECT_EQ(tip->Icon, icon);
    EXPECT_EQ(tip->Icon_Bg->GetChildCount(), 1);

    GUITips::AddCornerMark(tip, "", true, UIAnchor::TopRight, UIAroundPivot::TopRight, 1, 2);
    EXPECT_EQ(tip->CornerMark, nullptr);
    // The flag chooses the parent: true hangs the mark on the icon, false on the tip. An empty
    // name creates no mark.
    GUITips::AddCornerMark(tip, "1800200001", true, UIAnchor::TopRight, UIAroundPivot::TopRight, 1, 2);
    ASSERT_NE(tip->CornerMark, nullptr);
    EXPECT_EQ(tip->CornerMark->ParentElement(), icon);
    EXPECT_EQ(tip->CornerMark->Pivot(), UIAroundPivot::TopRight);
    GUITips::AddCornerMark(tip, "1800200002", false, UIAnchor::BottomLeft, UIAroundPivot::BottomLeft, 3, 4);
    EXPECT_EQ(tip->CornerMark->ParentElement(), tip);
    EXPECT_EQ(tip->CornerMark->X(), 3);
}

TEST_F(GUITipsTest, AClickClosesTheOldestTipsUntilOneOwnsTheClickedElement)
{
    auto outside = Make<SceneElement>("Outside");
    auto first = Tip("First");
    auto second = Tip("Second");
    auto third = Tip("Third");
    auto inSecond = Make<SceneElement>("InSecond", second);
    ASSERT_EQ(second->tipsChildGuid.count(inSecond->Guid()), 1u);

    // First does not own the element and is closed; Second does, which ends the walk, so Third
    // survives although it does not own it either.
    inSecond->OnEvent(UCE::PointerClick, Platform::Runtime::Boxed(), nullptr);
    EXPECT_TRUE(first->IsDestroy());
    EXPECT_FALSE(second->IsDestroy());
    ASSERT_EQ(GUITips::tipsQueue().size(), 2u);
    EXPECT_EQ(GUITips::tipsQueue().front(), second);

    outside->OnEvent(UCE::PointerClick, Platform::Runtime::Boxed(), nullptr);
    EXPECT_TRUE(second->IsDestroy());
    EXPECT_TRUE(third->IsDestroy());
    EXPECT_TRUE(GUITips::tipsQueue().empty());
    EXPECT_TRUE(logs.Contains("删除Tips"));
}

TEST_F(GUITipsTest, ScrollingLabelsGrowTheRegionUntilTheTipReachesItsMaximumHeight)
{
    auto tip = Tip("Tips", 30);
    GUITips::AddLabel(tip, "Name", 30, false, 20, 0);
    // The first label in the region creates the scroll area and its container. The plain label
    // before it gives the tip the height that a later label needs.
    GUITips::AddLabel(tip, "Lower one", 10, true, 20, 0);
    ASSERT_NE(tip->scr, nullptr);
    auto* scroll = dynamic_cast<GUIScrollRect*>(tip->scr.get());
    ASSERT_NE(scroll, nullptr);
    const int32_t L = tip->labelList.back()->Height();
    ASSERT_GT(L, 0);
    EXPECT_EQ(tip->TopLabelHeight, 110) << "the region starts below the icon block";
    EXPECT_TRUE(logs.Contains("tips.TopLabelHeight:110"));
    EXPECT_EQ(scroll->Height(), L + 4);
    EXPECT_EQ(tip->Height(), 110 + L + 4 + 50);
    EXPECT_FALSE(scroll->Vertical());
    EXPECT_EQ(scroll->Width(), 290);
    const auto first = tip->labelList.back();
    EXPECT_EQ(first->ParentElement(), tip->LabelsParent_Scr) << "scrolling labels sit in the container";
    EXPECT_EQ(first->X(), -5);
    EXPECT_EQ(first->Y(), 0);
    // The tip records the scroll area as its child, not what lies inside it.
    EXPECT_EQ(tip->tipsChildGuid.count(first->Guid()), 0u);
    EXPECT_EQ(tip->tipsChildGuid.count(scroll->Guid()), 1u);

    // Two labels need 110 + 2(L + 4) + 50, so this limit is 8 too low and the second label reaches
    // it.
    tip->MaxHeight = 110 + 2 * (L + 4) + 50 - 8;
    GUITips::AddLabel(tip, "Lower two", 10, true, 20, 0);
    EXPECT_EQ(tip->Height(), tip->MaxHeight);
    // At the limit the region gives up another 20, which makes it 2(L + 4) - 28 high. The
    // container keeps its full height, and that difference is what scrolls.
    EXPECT_EQ(scroll->Height(), tip->MaxHeight - 110 - 50 - 20);
    EXPECT_TRUE(scroll->Vertical()) << "past the maximum the region scrolls";
    EXPECT_EQ(-tip->labelList.back()->Y(), L + 4);
    EXPECT_EQ(tip->LabelsParent_Scr->Height(), 2 * (L + 4));
    EXPECT_EQ(scroll->ChildSize(), UIElement::Vector2(290, static_cast<float>(2 * (L + 4))));
    EXPECT_EQ(tip->TipsHeight, 110 + 2 * (L + 4));
}

TEST_F(GUITipsTest, ACutLineInTheRegionGoesIntoTheContainer)
{
    auto tip = Tip("Tips", 30);
    GUITips::AddLabel(tip, "Name", 30, false, 20, 0);
    // A line can open the region as well. It sits 5 down and takes 15 in all, so the tip is 110 +
    // 15 + 50 = 175 high.
    GUITips::AddCutLine(tip, true, 0);
    ASSERT_NE(tip->LabelsParent_Scr, nullptr);
    auto* scroll = dynamic_cast<GUIScrollRect*>(tip->scr.get());
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->Height(), 15);
    EXPECT_EQ(tip->Height(), 110 + 15 + 50);
    EXPECT_EQ(scroll->ChildSize(), UIElement::Vector2(290, 0));
    EXPECT_FALSE(logs.Contains("tips.TopLabelHeight:"));
    const auto line = tip->LabelsParent_Scr->FindChild("cutLine", false);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(-line->Y(), 5);
    EXPECT_EQ(tip->LabelsParent_Scr->Height(), 15);
    EXPECT_EQ(tip->TipsHeight, 125);

    GUITips::AddLabel(tip, "Lower", 60, true, 20, 0);
    EXPECT_EQ(-tip->labelList.back()->Y(), 15) << "below the line";
}

TEST(GUITipsPlacementTest, TheCentreOfAnElementFromItsPivotPoint)
{
    struct Case
    {
        UIAroundPivot pivot;
        float x, y;
    };
    // A 41 x 31 element: halves of 20 and 15.
    const Case cases[] = {
        {UIAroundPivot::TopLeft, 120, 85},     {UIAroundPivot::Top, 100, 85},
        {UIAroundPivot::TopRight, 80, 85},     {UIAroundPivot::Left, 120, 100},
        {UIAroundPivot::Center, 100, 100},     {UIAroundPivot::Right, 80, 100},
        {UIAroundPivot::BottomLeft, 120, 115}, {UIAroundPivot::Bottom, 100, 115},
        {UIAroundPivot::BottomRight, 80, 115},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.pivot));
        // Halves come from integer division: 41 / 2 = 20 and 31 / 2 = 15. Y grows upwards, so a
        // top pivot has its centre 15 lower, at 85. The z of 7 is dropped.
        const auto centre = GUITips::CentreFromPivotPoint({100, 100, 7}, c.pivot, 41, 31);
        EXPECT_EQ(centre, UIElement::Vector3(c.x, c.y, 0));
    }
}

TEST(GUITipsPlacementTest, ATipGoesBesideTheElementTenUnitsClear)
{
    struct Case
    {
        const char* name;
        // Centre of the element on the panel, with y growing upwards.
        float px, py;
        // Offset from the panel's centre with y growing downwards, so x = cx - 640 and y = 360 -
        // cy.
        int32_t x, y;
    };
    // Panel 1280 x 720, element 100 x 60, tip 300 x 200.
    const Case cases[] = {
        // Right of the element, tops lined up: cx = 400 + 50 + 150 + 10, cy = 400 + 30 - 100.
        {"room on the right", 400, 400, 610 - 640, 360 - 330},
        // Near the right edge: on its left, cx = 1200 - 50 - 150 - 10.
        {"near the right edge", 1200, 400, 990 - 640, 360 - 330},
        // Low on the panel: bottoms lined up, cy = 100 - 30 + 100.
        {"low", 400, 100, 610 - 640, 360 - 170},
        // The top line-up would leave the panel (|yv| too big): centred in height.
        {"too high", 400, 750, 610 - 640, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int32_t x = -1;
        int32_t y = -1;
        // Near the right edge, a tip on the right would be centred at 1410 and end at 1560, past
        // 1280. In the last case cy = 750 + 30 - 100 = 680 puts the upper edge at 780, past 720,
        // so y falls back to 0.
        GUITips::PlaceBeside(c.px, c.py, 1280, 720, 100, 60, 300, 200, x, y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST_F(GUITipsTest, PlacementWithoutItsElementIsLoggedAndKeepsThePosition)
{
    // Placement is asked for while element and panel are null; the tip is still created, at the x
    // and y passed in.
    auto tip = GUITips::CreateTips("Tips", "", 5, 6, nullptr, 300, 200, 400, 0, false, true, nullptr, nullptr,
                                   false);
    EXPECT_EQ(tip->X(), 5);
    EXPECT_EQ(-tip->Y(), 6);
    EXPECT_TRUE(logs.Contains("placing beside an element needs the element and its panel"));
}

} // namespace
} // namespace CorvaTest

namespace CorvaTest
{
namespace
{

class GUITipsOnScreenTest : public GuiTest
{
};

TEST_F(GUITipsOnScreenTest, ATipForAnElementNearTheRightEdgeOpensOnItsLeft)
{
    // Matches the panel size set below, so panel units and screen pixels can be compared directly.
    Platform::Engine::Screen::SetResolution(1280, 720);
    // A fatal failure inside Start returns only from Start; the macro ends the test as well.
    ASSERT_NO_FATAL_FAILURE(Start());
    auto panel = Wnd("BagUI");
    panel->Width(1280);
    panel->Height(720);
    // A 100 x 60 element pivoted at its top left corner, at (1200.5, 400.5) on the screen (half units,
    // so that the truncations below do not hang on rounding noise of the projection).
    auto slot = UIElement::Create<BoxElement>("Slot", nullptr, 0, 0, 100, 60, false);
    slot->MainGo()->Position({1200.5f, 400.5f, 0.0f});
    // The slot hangs from its top left corner, so its centre is 50 to the right and 30 down:
    // (1250.5, 370.5).
    const auto centre = GUITips::GetRealScreenPosition(slot, panel);
    EXPECT_NEAR(centre.x, 1250.5f, 0.01f);
    EXPECT_NEAR(centre.y, 370.5f, 0.01f);

    auto tip =
        GUITips::CreateTips("Tips", "", 0, 0, nullptr, 300, 200, 400, 0, false, true, slot, panel, false);
    // Left of the element: centre 1250.5 - 50 - 150 - 10 = 1040.5, tops lined up: 370.5 + 30 - 100 =
    // 300.5; both offsets truncate toward zero.
    EXPECT_EQ(tip->X(), 400);
    // From the panel's centre: 1040.5 - 640 = 400.5 and 360 - 300.5 = 59.5, cut to 400 and 59.
    EXPECT_EQ(-tip->Y(), 59);
    // The resolution is static state, so it would otherwise carry over into the tests that follow.
    Platform::Engine::Screen::SetResolution(Platform::Engine::Screen::DefaultWidth,
                                            Platform::Engine::Screen::DefaultHeight);
}

} // namespace
} // namespace CorvaTest
