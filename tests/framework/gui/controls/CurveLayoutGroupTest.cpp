/*
 * Builds rows and columns of plain rects, lets the layout groups place them, and compares where
 * each child ended up. MakeGroup creates a group with its children and records their rects; after
 * a Rebuild or an engine Step, Layout turns those rects into insets from the parent's top left
 * corner, which ExpectPlaced checks with a small tolerance. The last two tests go through template
 * text instead, checking which settings it sets and which it refuses.
 */
#include "framework/gui/controls/CurveHorizontalLayoutGroup.h"
#include "framework/gui/controls/CurveLayoutGroupTemplates.h"
#include "framework/gui/controls/CurveVerticalLayoutGroup.h"
#include "platform/engine/LayoutGroup.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TemplateComponents.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace CorvaFramework;
using Platform::Engine::AnimationCurve;
using Platform::Engine::Keyframe;
using Platform::Engine::RectTransform;
using Platform::Engine::SceneObject;
using Platform::Engine::TextAnchor;
using Platform::Engine::Vector2;

namespace
{

// Where a child sits as a layout group placed it: its inset from the parent's left and top edges.
struct Placed
{
    float left, top, width, height;
};

Placed PlacedOf(const RectTransform& rect)
{
    const Vector2 size = rect.SizeDelta();
    const Vector2 pivot = rect.Pivot();
    const Vector2 at = rect.AnchoredPosition();
    // Holds for a child anchored at the parent's top left corner, with y pointing up. A 40 x 20
    // child with its pivot in the middle, at (70, -10), has left 70 - 40 * 0.5 = 50 and top 10 -
    // 20 * 0.5 = 0.
    return {at.x - size.x * pivot.x, -at.y - size.y * (1.0f - pivot.y), size.x, size.y};
}

// A rising line from (0, 0) to (1, 1).
AnimationCurve Rising()
{
    // The tangents of 1 keep the curve straight, so its value at t is t and expected offsets can
    // be worked out by proportion; flat tangents would ease in and out.
    return AnimationCurve({Keyframe(0, 0, 1, 1), Keyframe(1, 1, 1, 1)});
}

class CurveLayoutGroupTest : public CorvaTest::EngineTest
{
protected:
    // Appends the children's rects to the shared list without clearing it, so a test that makes
    // several groups must empty the list in between. The settings are left at the class's defaults
    // for the caller to change before the layout runs.
    template <class Group> Group* MakeGroup(Vector2 size, const std::vector<Vector2>& children)
    {
        SceneObject* object = SceneObject::Create("Group");
        object->AddRectTransform().SetSizeDelta(size);
        auto* group = object->AddComponent<Group>();
        for (std::size_t i = 0; i < children.size(); ++i)
        {
            SceneObject* child = SceneObject::Create("Item" + std::to_string(i));
            child->SetParent(object);
            child->AddRectTransform().SetSizeDelta(children[i]);
            rects.push_back(child->GetRectTransform());
        }
        return group;
    }
    // Reads the rects in the order the children were made, whether active or not. Children added
    // outside MakeGroup are not in the list.
    std::vector<Placed> Layout() const
    {
        std::vector<Placed> placed;
        for (const RectTransform* rect : rects)
        {
            placed.push_back(PlacedOf(*rect));
        }
        return placed;
    }

    std::vector<RectTransform*> rects;
};

void ExpectPlaced(const std::vector<Placed>& actual, const std::vector<Placed>& expected)
{
    // Guards the indexing below. A failure here returns from this helper only; the calling test
    // goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "child " << i);
        EXPECT_NEAR(actual[i].left, expected[i].left, 1e-3f);
        EXPECT_NEAR(actual[i].top, expected[i].top, 1e-3f);
        EXPECT_NEAR(actual[i].width, expected[i].width, 1e-3f);
        EXPECT_NEAR(actual[i].height, expected[i].height, 1e-3f);
    }
}

struct RowCase
{
    const char* name;
    // The group's settings.
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool expand = false;
    float end = 0;
    float positionFrom = 0;
    float positionTo = 0;
    float scaleFrom = 1;
    // Swaps in a rising position curve and a scale curve that stays at 1; otherwise the group
    // keeps its default curves.
    bool positionRises = false;
    std::vector<Placed> expected;
};

TEST_F(CurveLayoutGroupTest, ThreeChildrenAlongABentRow)
{
    // Three 40 x 20 children, spacing 10, in a row 300 by 100; childSize 40 x 20.
    const float third = 160.0f / 3.0f;
    // The straight row steps by 40 + 10. Centred, the block is 3 * 40 + 2 * 10 = 140 wide, leaving
    // 160 spare, so it starts at 80. Expanded, each slot gains a third of that 160 and starts
    // 103.33 after the last, while the child keeps its 40. On the curve, the child at 50 is
    // lowered by 5 + 50 * 50 / 300 = 13.33: positionTo is added on top of positionFrom, not a
    // value to end at. At scale 0.5 children are 20 wide, so the step is 20 + 10.
    const RowCase cases[] = {
        {"straight",
         TextAnchor::UpperLeft,
         false,
         0,
         0,
         0,
         1,
         false,
         {{0, 0, 40, 20}, {50, 0, 40, 20}, {100, 0, 40, 20}}},
        {"centred block",
         TextAnchor::UpperCenter,
         false,
         0,
         0,
         0,
         1,
         false,
         {{80, 0, 40, 20}, {130, 0, 40, 20}, {180, 0, 40, 20}}},
        {"expanded slots, own sizes",
         TextAnchor::UpperLeft,
         true,
         0,
         0,
         0,
         1,
         false,
         {{0, 0, 40, 20}, {40 + third + 10, 0, 40, 20}, {2 * (40 + third + 10), 0, 40, 20}}},
        {"position curve over the line",
         TextAnchor::UpperLeft,
         false,
         300,
         5,
         50,
         1,
         true,
         {{0, 5, 40, 20}, {50, 5 + 50 * 50 / 300.0f, 40, 20}, {100, 5 + 50 * 100 / 300.0f, 40, 20}}},
        {"scale curve at 0 everywhere",
         TextAnchor::UpperLeft,
         false,
         300,
         0,
         0,
         0.5f,
         false,
         {{0, 0, 20, 10}, {30, 0, 20, 10}, {60, 0, 20, 10}}},
    };
    for (const RowCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this the second case would compare six rects with three expected ones, the first
        // three from a row already destroyed.
        rects.clear();
        auto* group = MakeGroup<CurveHorizontalLayoutGroup>({300, 100}, {{40, 20}, {40, 20}, {40, 20}});
        // With control off the children keep their own 40 x 20, which lets the expand setting
        // widen the slots alone.
        group->childControlWidth(false);
        group->childControlHeight(false);
        group->childForceExpandWidth(c.expand);
        group->childForceExpandHeight(c.expand);
        group->spacing(10);
        group->SetChildAlignment(c.alignment);
        group->childSize = {40, 20};
        group->End = c.end;
        group->positionFrom = c.positionFrom;
        group->positionTo = c.positionTo;
        group->scaleFrom = c.scaleFrom;
        group->scaleTo = 1;
        if (c.positionRises)
        {
            group->positionCurve = Rising();
            group->scaleCurve = AnimationCurve({Keyframe(0, 1), Keyframe(1, 1)});
        }
        group->Rebuild();
        ExpectPlaced(Layout(), c.expected);
        // Totals are checked for the cases without a line length: 3 * 40 + 2 * 10 along the row,
        // and the tallest child across it.
        if (c.end == 0)
        {
            EXPECT_FLOAT_EQ(group->GetTotalPreferredSize(0), 140);
            EXPECT_FLOAT_EQ(group->GetTotalPreferredSize(1), 20);
        }
        Platform::Engine::Object::DestroyImmediate(&group->GetSceneObject());
    }
}

TEST_F(CurveLayoutGroupTest, AColumnRunsDownwardsAndTheOtherAxisPassIsLeftAlone)
{
    auto* group = MakeGroup<CurveVerticalLayoutGroup>({100, 300}, {{30, 40}, {30, 40}, {30, 40}});
    group->childControlWidth(false);
    group->childControlHeight(false);
    group->childForceExpandWidth(false);
    group->childForceExpandHeight(false);
    group->spacing(10);
    // The order is left, right, top, bottom, so the column starts 5 in and 7 down, and the tops
    // follow at 7, 57 and 107.
    group->SetPadding({5, 0, 7, 0});
    group->Rebuild();
    ExpectPlaced(Layout(), {{5, 7, 30, 40}, {5, 57, 30, 40}, {5, 107, 30, 40}});
    // Along the column: 7 of padding, 3 * 40 of children and 2 * 10 of spacing. Across it: 5 of
    // padding and the child's 30.
    EXPECT_FLOAT_EQ(group->GetTotalPreferredSize(1), 147);
    EXPECT_FLOAT_EQ(group->GetTotalPreferredSize(0), 35);

    // Placing along the cross axis of a group does nothing.
    rects[1]->SetAnchoredPosition({3, -3});
    // The odd position set above would be overwritten if this pass placed anything.
    group->SetLayoutHorizontal();
    EXPECT_EQ(rects[1]->AnchoredPosition(), Vector2(3, -3));
}

TEST_F(CurveLayoutGroupTest, ControlledSizesShareTheRowAndTakeTheLineAsTheCrossBound)
{
    auto* group = MakeGroup<CurveHorizontalLayoutGroup>({300, 100}, {{40, 20}, {40, 20}, {40, 20}});
    group->spacing(0);
    group->Rebuild();
    // Plain children ask for nothing and expand into equal thirds; across the line the bound is the
    // line's own length.
    ExpectPlaced(Layout(), {{0, 0, 100, 300}, {100, 0, 100, 300}, {200, 0, 100, 300}});
    // Forced expansion counts each child as 1, even though it asks for nothing.
    EXPECT_FLOAT_EQ(group->GetTotalFlexibleSize(0), 3);
}

TEST_F(CurveLayoutGroupTest, TheEnginesLayoutPassLaysTheGroupOutAgainEachFrame)
{
    auto* group = MakeGroup<CurveHorizontalLayoutGroup>({300, 100}, {{40, 20}, {40, 20}});
    group->childControlWidth(false);
    group->childControlHeight(false);
    group->childForceExpandWidth(false);
    group->childForceExpandHeight(false);
    // No Rebuild is called in this test; the frame alone has to pick up each change, be it a
    // setting, a new child or a deactivated one.
    Step();
    EXPECT_FLOAT_EQ(PlacedOf(*rects[1]).left, 40);

    group->spacing(15);
    Step();
    EXPECT_FLOAT_EQ(PlacedOf(*rects[1]).left, 55);

    SceneObject* added = SceneObject::Create("Added");
    added->AddRectTransform().SetSizeDelta({10, 10});
    added->SetParent(&group->GetSceneObject());
    Step();
    // Two children of 40, each followed by 15 of spacing, come before it.
    EXPECT_FLOAT_EQ(PlacedOf(*added->GetRectTransform()).left, 110);

    rects[0]->GetSceneObject().SetActive(false);
    Step();
    EXPECT_FLOAT_EQ(PlacedOf(*rects[1]).left, 0) << "inactive children take no part";
}

TEST_F(CurveLayoutGroupTest, AControlledChildTakesTheFlexibleSizeItsLayoutElementAsksFor)
{
    auto* group = MakeGroup<CurveHorizontalLayoutGroup>({300, 100}, {{40, 20}, {40, 20}, {40, 20}});
    // Width expansion must be off: it gives even children that ask for nothing a share, so the
    // third child would not end up with zero width.
    group->childForceExpandWidth(false);
    group->childForceExpandHeight(false);
    const float flexible[] = {2, 1, -1};
    for (std::size_t i = 0; i < rects.size(); ++i)
    {
        rects[i]->GetSceneObject().AddComponent<Platform::Engine::LayoutElement>()->SetFlexibleWidth(
            flexible[i]);
    }
    group->Rebuild();
    EXPECT_FLOAT_EQ(group->GetTotalFlexibleSize(0), 3) << "a share left unset counts as none";
    // Nothing is preferred, so the 300 of spare room goes two thirds, one third and nothing.
    const std::vector<Placed> placed = Layout();
    const float lefts[] = {0, 200, 300};
    const float widths[] = {200, 100, 0};
    for (std::size_t i = 0; i < placed.size(); ++i)
    {
        EXPECT_NEAR(placed[i].left, lefts[i], 1e-3f) << i;
        EXPECT_NEAR(placed[i].width, widths[i], 1e-3f) << i;
    }
}

TEST_F(CurveLayoutGroupTest, ANestedGroupPassesItsTotalFlexibleSizeUp)
{
    auto* outer = MakeGroup<CurveHorizontalLayoutGroup>({300, 100}, {{40, 20}, {40, 20}});
    outer->childForceExpandWidth(false);
    outer->childForceExpandHeight(false);
    // The first child is itself a row of two expanding children: a flexible total of 2 against none.
    auto* inner = rects[0]->GetSceneObject().AddComponent<CurveHorizontalLayoutGroup>();
    for (int i = 0; i < 2; ++i)
    {
        SceneObject* leaf = SceneObject::Create("Leaf" + std::to_string(i));
        // The leaves stay out of the shared list, so Layout below still covers just the outer
        // row's two children.
        leaf->SetParent(&rects[0]->GetSceneObject());
        leaf->AddRectTransform();
    }
    // Works out the inner total by hand before the outer group reads it in its Rebuild.
    inner->CalculateLayoutInputHorizontal();
    outer->Rebuild();
    EXPECT_FLOAT_EQ(outer->GetTotalFlexibleSize(0), 2);
    // The outer row has no other flexible child, so the first takes the whole 300 and the second
    // is pushed to the far edge.
    EXPECT_NEAR(Layout()[0].width, 300, 1e-3f);
    EXPECT_NEAR(Layout()[1].left, 300, 1e-3f);
}

TEST_F(CurveLayoutGroupTest, ATemplateLinePlacesAGroupWithItsSettings)
{
    // Comes first, so that the group names in the template text are known when the components are
    // added.
    RegisterCurveLayoutTemplates();
    SceneObject* row = SceneObject::Create("Row");
    // Settings are split by semicolons and curve keys by spaces. A key is time:value, or
    // time:value with its in and out tangents, as in positionCurve, which has to equal the rising
    // line.
    Platform::Engine::AddTemplateComponents(
        *row, "RectTransform,CurveHorizontalLayoutGroup(childSize=40 20;End=300;scaleCurve=0:0 1:1;"
              "positionCurve=0:0:1:1 1:1:1:1;positionFrom=5;positionTo=50;scaleFrom=1;scaleTo=2;spacing=10;"
              "childControlWidth=false;childControlHeight=0;childForceExpandWidth=False;"
              "childForceExpandHeight=false;padding=1 2 3 4;childAlignment=MiddleCenter)");
    const auto* group = row->GetComponent<CurveHorizontalLayoutGroup>();
    ASSERT_NE(group, nullptr);
    ASSERT_NE(row->GetRectTransform(), nullptr);
    EXPECT_EQ(group->childSize, Vector2(40, 20));
    EXPECT_FLOAT_EQ(group->End, 300);
    EXPECT_EQ(group->scaleCurve, AnimationCurve({Keyframe(0, 0), Keyframe(1, 1)}));
    EXPECT_EQ(group->positionCurve, Rising());
    EXPECT_FLOAT_EQ(group->positionFrom, 5);
    EXPECT_FLOAT_EQ(group->positionTo, 50);
    EXPECT_FLOAT_EQ(group->scaleTo, 2);
    EXPECT_FLOAT_EQ(group->spacing(), 10);
    // The text spells these as false, 0 and False, and each spelling has to turn its setting off.
    EXPECT_FALSE(group->childControlWidth() || group->childControlHeight() ||
                 group->childForceExpandWidth() || group->childForceExpandHeight());
    // First and last of the four numbers, which pins the order in which padding is read.
    EXPECT_EQ(group->Padding().left, 1);
    EXPECT_EQ(group->Padding().bottom, 4);
    EXPECT_EQ(group->ChildAlignment(), TextAnchor::MiddleCenter);

    // A bare name keeps the class's defaults.
    SceneObject* column = SceneObject::Create("Column");
    Platform::Engine::AddTemplateComponents(*column, "CurveVerticalLayoutGroup");
    const auto* plain = column->GetComponent<CurveVerticalLayoutGroup>();
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->End, 0);
    EXPECT_TRUE(plain->childControlWidth());
}

TEST_F(CurveLayoutGroupTest, ATemplateWithSettingsTheGroupCannotTakeIsRefused)
{
    RegisterCurveLayoutTemplates();
    // The refused ones break one rule each: a size is two numbers with a single space between; a
    // line length is finite and below 1e9; a curve key has two or four parts, and 17 keys are too
    // many; padding is whole numbers; an alignment is a full name; and an unknown setting is not
    // skipped over.
    const struct
    {
        const char* component;
        bool accepted;
    } cases[] = {
        {"CurveHorizontalLayoutGroup", true},
        {"CurveVerticalLayoutGroup(End=120;scaleCurve=0:1)", true},
        {"CurveHorizontalLayoutGroup(childSize=40)", false},
        {"CurveHorizontalLayoutGroup(childSize=40  20)", false},
        {"CurveHorizontalLayoutGroup(End=Infinity)", false},
        {"CurveHorizontalLayoutGroup(End=1e9)", false},
        {"CurveHorizontalLayoutGroup(scaleCurve=0:0 1)", false},
        {"CurveHorizontalLayoutGroup(scaleCurve=0:0:1)", false},
        {"CurveHorizontalLayoutGroup(scaleCurve=0:0 1:1 2:2 3:3 4:4 5:5 6:6 7:7 8:8 9:9 10:0 11:1 12:2 13:3 "
         "14:4 15:5 16:6)",
         false},
        {"CurveHorizontalLayoutGroup(padding=1.5 0 0 0)", false},
        {"CurveHorizontalLayoutGroup(childAlignment=Middle)", false},
        {"CurveHorizontalLayoutGroup(spacing=wide)", false},
        {"CurveHorizontalLayoutGroup(bogus=1)", false},
    };
    for (const auto& c : cases)
    {
        // Starts at false for each case, so no answer is left over from the case before.
        bool accepted = false;
        std::string why;
        // The return value says that the name is a known component, which holds for the refused
        // lines too; whether the settings can be taken comes back in accepted, with the reason in
        // why.
        EXPECT_TRUE(Platform::Engine::IsTemplateBehaviour(c.component, accepted, &why)) << c.component;
        EXPECT_EQ(accepted, c.accepted) << c.component << ": " << why;
    }
}

} // namespace
