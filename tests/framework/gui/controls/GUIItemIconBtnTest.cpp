// The item icon button on a running GUI module (slot children are found again by guid through it), with
// a sprite table the test fills and atlas loads the test completes.
#include "framework/gui/controls/GUIItemIconBtn.h"
#include "framework/gui/controls/GUITips.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/SceneObject.h"
#include "tables/settings_game.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/framework/gui/GuiTestSupport.h"
#include "tests/framework/gui/controls/SpriteControlTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace CorvaFramework;
using Platform::Engine::Rect;
using Platform::Engine::Selectable;

namespace CorvaTest
{
namespace
{

// The four keys get different sizes in the table row filled by SetUp (80 by 100, 64 by 50, 20 by
// 16, 40 by 40), so a size check also tells which sprite a child ended up with.
constexpr const char* kFrame = "1800100001";
constexpr const char* kIcon = "1800100002";
constexpr const char* kMark = "1800100003";
constexpr const char* kEmptyIcon = "1800100009";

// Sprite table, settings and tips queue live in singletons or statics that outlast a test, so
// whatever SetUp puts there has to be taken out again in TearDown.
class GUIItemIconBtnTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(Start());
        // From here on atlas loads go to the fixture's own loader, which holds each request until
        // a test completes it.
        GUISpriteManager::Instance().SetResourceLoader(&resources);
        auto row = std::make_shared<::GUIAtlas>();
        row->Key = 1801;
        row->W = 256;
        row->H = 256;
        row->Sprites = {SpriteEntry(kFrame, Rect(0, 0, 80, 100)), SpriteEntry(kIcon, Rect(0, 0, 64, 50)),
                        SpriteEntry(kMark, Rect(0, 0, 20, 16)), SpriteEntry(kEmptyIcon, Rect(0, 0, 40, 40))};
        // SpriteEntry is given just a name and a rectangle, so the link from each sprite back to
        // its row has to be filled in here.
        for (auto& entry : row->Sprites)
        {
            entry.atlasKey = row->Key;
        }
        ASSERT_TRUE(::GUIAtlasDataPool::Instance().Add(row->Key, row));
        // The reload comes after the row is in the pool; done earlier, it would run without the
        // test's sprites.
        GUISpriteManager::Instance().ReLoadDataPool();
        auto empty = std::make_shared<GameGlobalConfig>();
        // The pool key and the ID inside the row are the same text, and the value names a sprite
        // that the table above knows, so the fallback icon has a size of its own.
        empty->ID = "emptyIcon";
        empty->Value = kEmptyIcon;
        GameGlobalConfigDataPool::Instance().Add("emptyIcon", empty);
    }
    void TearDown() override
    {
        GUITips::tipsQueue().clear();
        UIElement::SetTipsQueue(nullptr);
        GameGlobalConfigDataPool::Instance().Clear();
        // The loader is a member of the fixture and dies with it, so the manager must let go of
        // the pointer first.
        GUISpriteManager::Instance().SetResourceLoader(nullptr);
        ::GUIAtlasDataPool::Instance().Clear();
        GuiTest::TearDown();
        // Clearing the manager comes last, after the base teardown, so its sprite data is still
        // there while the module is being taken down.
        GUISpriteManager::Instance().ClearDatas();
    }

    // 80 wide and 100 high, as the frame sprite.
    static std::shared_ptr<GUIItemIconBtn> Icon(int32_t w = 0, int32_t h = 0)
    {
        // With width and height left at 0 the button takes its size from the frame sprite; the
        // tests in this file call it without arguments and rely on that.
        return GUIItemIconBtn::CreateItemIconBtn("Item", kFrame, 0, 0, nullptr, w, h, true, "system", false);
    }

    PendingResources resources;
    CDebugCapture logs;
};

TEST_F(GUIItemIconBtnTest, CreationMakesAFrameButtonThatWaitsForItsSprite)
{
    const auto icon = Icon();
    EXPECT_EQ(icon->Width(), 80) << "size from the sprite table";
    EXPECT_EQ(icon->Height(), 100);
    ASSERT_NE(icon->Img(), nullptr);
    ASSERT_NE(icon->Button(), nullptr);
    EXPECT_EQ(icon->Button()->TargetGraphic(), icon->Img());
    EXPECT_EQ(icon->Button()->GetNavigationMode(), Selectable::NavigationMode::None);
    EXPECT_EQ(icon->Button()->GetTransition(), Selectable::Transition::None);
    EXPECT_TRUE(icon->Interactable());
    EXPECT_TRUE(icon->AutoSize());
    EXPECT_EQ(icon->FontName(), "system");
    EXPECT_FLOAT_EQ(icon->IconScale(), 0.8f);
    EXPECT_EQ(icon->NormalSprite(), kFrame);
    EXPECT_FALSE(icon->IsInitialize()) << "hidden until the frame sprite arrives";

    // Creating the button has asked for one load and nothing has answered it yet. Completing
    // request 0 with the frame sprite is what turns IsInitialize from false to true.
    ASSERT_EQ(resources.requests.size(), 1u);
    resources.Complete(0, {kFrame});
    EXPECT_TRUE(icon->IsInitialize());
    ASSERT_NE(icon->Img()->GetSprite(), nullptr);

    // This key has no entry in the sprite table. The button counts as initialized straight away,
    // without a Complete call, and its picture stays empty.
    const auto unknown =
        GUIItemIconBtn::CreateItemIconBtn("Other", "1800999999", 0, 0, nullptr, 0, 0, true, "system", false);
    EXPECT_TRUE(unknown->IsInitialize()) << "a frame that fails to load still lets the button show";
    EXPECT_EQ(unknown->Img()->GetSprite(), nullptr);

    // Destruction gives the frame sprite back.
    const auto& loaded = GUISpriteManager::Instance().Sprites();
    // The count follows the living buttons that show the frame: 1 for the first, 2 with the
    // second, 1 again once the second is destroyed. The button with the unknown frame adds
    // nothing.
    ASSERT_EQ(loaded.count(kFrame), 1u);
    EXPECT_EQ(loaded.at(kFrame)->RefCount(), 1u);
    const auto other = Icon();
    EXPECT_EQ(loaded.at(kFrame)->RefCount(), 2u);
    other->Destroy();
    // The count check in front keeps at() from throwing if the entry is gone, so a sprite released
    // too early shows as 0 against 1 instead of ending the test with an exception.
    EXPECT_EQ(loaded.count(kFrame) != 0 ? loaded.at(kFrame)->RefCount() : 0u, 1u);

    // Any transition is stored as none.
    for (const auto transition : {Selectable::Transition::ColorTint, Selectable::Transition::SpriteSwap})
    {
        icon->Transition(transition);
        EXPECT_EQ(icon->Transition(), Selectable::Transition::None);
        EXPECT_EQ(icon->Button()->GetTransition(), Selectable::Transition::None);
    }
}

TEST_F(GUIItemIconBtnTest, SlotsAreMadeOnFirstUsePlacedBySlotAndOnlyHiddenWhenEmptied)
{
    const auto icon = Icon();
    EXPECT_EQ(icon->Bg(), nullptr);
    EXPECT_EQ(icon->Icon(), nullptr);
    EXPECT_EQ(icon->GetChildCount(), 0);

    // Each setter makes its child the first time it gets a name, so six names give six children.
    // The count label is a seventh slot, filled through ItemCount in another test.
    icon->BgName(kMark);
    icon->IconName(kIcon);
    icon->LeftBottomName(kMark);
    icon->LeftTopName(kMark);
    icon->RightTopName(kMark);
    icon->SelectName(kMark);
    EXPECT_EQ(icon->GetChildCount(), 6);

    struct Case
    {
        std::shared_ptr<GUISprite> child;
        const char* key;
        UIAnchor anchor;
        int32_t depth;
        int32_t w;
        int32_t h;
        bool visible;
    };
    // Depths fix the drawing order whatever the order of the setter calls. The gap at 3 is taken
    // by the count label, which ItemCount creates at that depth.
    const Case cases[] = {
        // The background is a square on the button's width: 80 - 20.
        {icon->Bg(), "item_Bg", UIAnchor::Center, 0, 60, 60, true},
        // 64 by 50 times 0.8, truncated.
        {icon->Icon(), "item_Icon", UIAnchor::Center, 2, 51, 40, true},
        {icon->CornerMarkLeftBottom(), "item_LeftBottom", UIAnchor::BottomLeft, 4, 20, 16, true},
        {icon->CornerMarkLeftTop(), "item_LeftTop", UIAnchor::TopLeft, 5, 20, 16, true},
        {icon->CornerMarkRightTop(), "item_RightTop", UIAnchor::TopRight, 6, 20, 16, true},
        {icon->SelectSp(), "item_SelectName", UIAnchor::Center, 7, 20, 16, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        ASSERT_NE(c.child, nullptr);
        EXPECT_EQ(c.child->Key(), c.key);
        EXPECT_EQ(c.child->ParentElement(), icon);
        EXPECT_EQ(c.child->Anchor(), c.anchor);
        // Anchor and pivot are different enum types, so they are compared as numbers; each slot
        // uses the same corner or centre for both.
        EXPECT_EQ(static_cast<int32_t>(c.child->Pivot()), static_cast<int32_t>(c.anchor));
        EXPECT_EQ(c.child->Depth(), c.depth);
        EXPECT_EQ(c.child->X(), 0);
        EXPECT_EQ(c.child->Y(), 0);
        EXPECT_EQ(c.child->Width(), c.w);
        EXPECT_EQ(c.child->Height(), c.h);
        EXPECT_EQ(c.child->Visible(), c.visible);
        // One side is made a std::string so that the text is compared and not the two pointers.
        EXPECT_EQ(c.child->SpriteName(), c.key == std::string("item_Icon") ? kIcon : kMark);
    }

    // Emptied: hidden, kept; named again: the same child shows the new name at its sprite's size.
    const auto mark = icon->CornerMarkLeftTop();
    icon->LeftTopName("");
    EXPECT_FALSE(mark->Visible());
    EXPECT_EQ(icon->CornerMarkLeftTop(), mark);
    // The corner mark takes the full 64 by 50 of the new sprite. The icon scale of 0.8 applies to
    // the icon slot, where the same sprite gave 51 by 40.
    icon->LeftTopName(kIcon);
    EXPECT_EQ(icon->CornerMarkLeftTop(), mark);
    EXPECT_TRUE(mark->Visible());
    EXPECT_EQ(mark->SpriteName(), kIcon);
    EXPECT_EQ(mark->Width(), 64);
    EXPECT_EQ(mark->Height(), 50);
    EXPECT_EQ(icon->GetChildCount(), 6);

    // The icon follows its scale.
    icon->IconScale(0.5f);
    // Setting the scale resizes the existing child at once, without naming the icon again: 64 by
    // 50 times 0.5 is 32 by 25.
    EXPECT_EQ(icon->Icon()->Width(), 32);
    EXPECT_EQ(icon->Icon()->Height(), 25);

    // A slot whose child is gone reads as none; the next name makes a new child.
    const auto old = icon->Icon();
    // Holding the old child in a local keeps its memory in use, so the new child cannot get the
    // same address and the inequality below means something.
    old->Destroy();
    EXPECT_EQ(icon->Icon(), nullptr);
    icon->IconName(kMark);
    ASSERT_NE(icon->Icon(), nullptr);
    EXPECT_NE(icon->Icon(), old);
    EXPECT_EQ(icon->Icon()->Width(), 10) << "20 by 16 at scale 0.5";

    // A guid of an element of another kind reads as no slot.
    const auto label = GUILabel::CreateText("Note", "x", 0, 0, nullptr, 0, 0, "system", false, false, false);
    icon->Bg(nullptr);
    EXPECT_EQ(icon->Bg(), nullptr);
    // A label made outside the button can be put into the count slot; the getter then hands back
    // that same element.
    icon->CornerMarkNum(label);
    EXPECT_EQ(icon->CornerMarkNum(), label);
}

TEST_F(GUIItemIconBtnTest, AnIconTheSpriteTableDoesNotKnowShowsTheConfiguredEmptyIcon)
{
    const auto icon = Icon();
    // The setter swaps an unknown name for the configured one before storing it, so reading
    // IconName back gives the replacement and not what was passed in.
    icon->IconName("1800555555");
    EXPECT_EQ(icon->IconName(), kEmptyIcon) << "the stored name is the empty icon's";
    ASSERT_NE(icon->Icon(), nullptr);
    EXPECT_EQ(icon->Icon()->SpriteName(), kEmptyIcon);
    EXPECT_EQ(icon->Icon()->Width(), 32) << "40 by 40 at scale 0.8";

    // With the setting gone there is nothing to fall back to, and the lookup reports an error.
    GameGlobalConfigDataPool::Instance().Clear();
    icon->IconName("1800555556");
    EXPECT_EQ(icon->IconName(), "1800555556") << "without the setting the name stays";
    const auto errors = logs.Errors();
    // Exactly one line may mention the setting: the call made while it existed must stay silent,
    // and the call after the clear must report once.
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& line)
                            { return line.find("emptyIcon") != std::string::npos; }),
              1);
}

TEST_F(GUIItemIconBtnTest, TheCountLabelAppearsOnlyForMoreThanOneOrForAText)
{
    const auto icon = Icon();
    icon->ItemCount("1");
    EXPECT_EQ(icon->CornerMarkNum(), nullptr) << "a count of one makes no label";

    // The first text that needs a label creates it; later texts change or hide that same label,
    // which is why the child count is still 1 at the end.
    icon->ItemCount("5");
    const auto label = icon->CornerMarkNum();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Key(), "698");
    EXPECT_EQ(label->TextString(), "5");
    EXPECT_TRUE(label->Visible());
    EXPECT_EQ(label->Anchor(), UIAnchor::BottomRight);
    EXPECT_EQ(label->Pivot(), UIAroundPivot::BottomRight);
    EXPECT_EQ(label->Depth(), 3);
    EXPECT_EQ(label->ParentElement(), icon);

    icon->ItemCount("1");
    EXPECT_EQ(icon->CornerMarkNum(), label);
    EXPECT_FALSE(label->Visible());
    // This text is no number, so it cannot be compared with one; it is shown as it stands and
    // brings the hidden label back.
    icon->ItemCount("abc");
    EXPECT_TRUE(label->Visible());
    EXPECT_EQ(label->TextString(), "abc");
    EXPECT_EQ(icon->GetChildCount(), 1);
}

TEST_F(GUIItemIconBtnTest, TheOutlineReplacesTheFrameAndHidesTheBackgroundUntilEmptied)
{
    const auto icon = Icon();
    icon->BgName(kMark);
    const auto background = icon->Bg();
    // The outline name goes into the button's own frame picture, so NormalSprite changes from
    // kFrame to kMark while the background child is just hidden.
    icon->OutLineName(kMark);
    EXPECT_EQ(icon->NormalSprite(), kMark);
    EXPECT_FALSE(background->Visible());
    EXPECT_EQ(icon->OutLine(), nullptr) << "the outline has no child of its own";

    // Emptying the outline undoes half of that: the background returns, but kFrame does not, so a
    // caller who wants the old frame has to set it again.
    icon->OutLineName("");
    EXPECT_TRUE(background->Visible());
    EXPECT_EQ(icon->NormalSprite(), kMark) << "the frame stays as it was";
}

TEST_F(GUIItemIconBtnTest, TheSelectionShowsAboveTheOtherSlotsAndEventsNeedInteractable)
{
    const auto icon = Icon();
    // Selecting before a selection picture is named must do nothing, and in particular must not
    // create the slot.
    icon->Select();
    icon->UnSelect();
    EXPECT_EQ(icon->SelectSp(), nullptr) << "nothing without a selection slot";

    icon->BgName(kMark);
    icon->IconName(kIcon);
    icon->SelectName(kMark);
    const auto select = icon->SelectSp();
    EXPECT_FALSE(select->Visible()) << "made hidden";
    icon->Select();
    EXPECT_TRUE(select->Visible());
    // The slot is created at depth 7, but Select moves it to the current child count. With
    // background (0), icon (2) and selection that is 3, still above the other two.
    EXPECT_EQ(select->Depth(), 3) << "the number of the button's children";
    icon->UnSelect();
    EXPECT_FALSE(select->Visible());

    const Platform::Runtime::Boxed key;
    EXPECT_TRUE(icon->OnPointerClick(key, nullptr));
    // The flag is kept by the control and not passed to the button component, so each pointer and
    // selection handler has to check it and return false.
    icon->Interactable(false);
    EXPECT_FALSE(icon->OnPointerClick(key, nullptr));
    EXPECT_FALSE(icon->OnPointerDown(key, nullptr));
    EXPECT_FALSE(icon->OnPointerUp(key, nullptr));
    EXPECT_FALSE(icon->OnSelect(key, nullptr));
    EXPECT_FALSE(icon->OnDeselect(key, nullptr));
    EXPECT_TRUE(icon->Button()->Interactable()) << "the button component stays clickable";
}

TEST_F(GUIItemIconBtnTest, ATipWithAnItemIconFramesItWithTheItemIconNameAndShowsTheSpriteInside)
{
    auto tip = GUITips::CreateTips("Tips", "", 0, 0, nullptr, 300, 0, 400, 30, false, false, nullptr, nullptr,
                                   false);
    EXPECT_EQ(tip->ItemIcon(), nullptr);
    // The sprite name goes into the item's icon slot, the third argument becomes its frame and the
    // fourth the bottom picture.
    GUITips::AddIcon(tip, kIcon, std::string(kFrame), std::string(kMark));
    const auto item = tip->ItemIcon();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Key(), "ItemIcon");
    EXPECT_EQ(item->ParentElement(), tip);
    EXPECT_EQ(item->NormalSprite(), kFrame);
    EXPECT_EQ(item->IconName(), kIcon);
    EXPECT_EQ(item->X(), 25);
    EXPECT_EQ(item->Anchor(), UIAnchor::TopLeft);
    EXPECT_EQ(item->Pivot(), UIAroundPivot::TopLeft);
    EXPECT_EQ(item->Width(), 80);
    EXPECT_TRUE(item->Auto_Depth_Order());
    // The frame sprite is 100 high, so the tip ends up 10 higher than the frame inside it.
    EXPECT_EQ(tip->Height(), 110);
    EXPECT_EQ(tip->tipsChildGuid.count(item->Guid()), 1u) << "a click on it keeps the tip open";

    const auto bottom = tip->itemIconSprite_Bottom();
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->Key(), "iconSprite_Bottom");
    // The bottom picture hangs on the item icon and not on the tip, though it is the tip that
    // reports it.
    EXPECT_EQ(bottom->ParentElement(), item);
    EXPECT_EQ(bottom->SpriteName(), kMark);
    EXPECT_EQ(bottom->Anchor(), UIAnchor::Bottom);

    // A second item icon is the one the tip reports; without a bottom name the old picture stays known.
    GUITips::AddIcon(tip, kMark, std::string(kFrame), std::nullopt);
    // ItemIcon now gives the newest item, while the bottom picture still reported is the one made
    // with the first item, because this call named none.
    ASSERT_NE(tip->ItemIcon(), nullptr);
    EXPECT_NE(tip->ItemIcon(), item);
    EXPECT_EQ(tip->ItemIcon()->IconName(), kMark);
    EXPECT_EQ(tip->itemIconSprite_Bottom(), bottom);
    EXPECT_EQ(tip->Icon, nullptr) << "no plain icon";
}

} // namespace
} // namespace CorvaTest
