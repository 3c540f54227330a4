/*
 * Checks where UI rects lie, whom their changes reach and in which order they are drawn and hit.
 * Most tests hang children under one 400 x 300 root rect, change anchors, sizes or parents, and
 * compare world corners with numbers worked out by hand. Two helpers listen in: a behaviour that
 * writes hierarchy and size notices to a journal, and an engine system that lists the dirty rects
 * in the layout stage. The draw order tests use a canvas with overlapping panels and ask the event
 * system what it draws and hits.
 */
#include "platform/engine/RectTransform.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/platform/engine/EngineTestSupport.h"
#include "tests/platform/testkit/UiTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace Platform::Engine;

namespace CorvaTest
{
namespace
{

// The corners run clockwise from the bottom-left, the order in which GetWorldCorners answers them.
// The tolerance absorbs float rounding, and z must stay 0, so this suits only rects that lie flat
// in the z = 0 plane.
void ExpectCorners(const std::array<Vector3, 4>& corners, Vector2 bottomLeft, Vector2 topRight,
                   const std::string& what)
{
    const Vector2 expected[4] = {
        bottomLeft, {bottomLeft.x, topRight.y}, topRight, {topRight.x, bottomLeft.y}};
    const char* names[4] = {"bottom-left", "top-left", "top-right", "bottom-right"};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(corners[i].x, expected[i].x, 1e-4f) << what << " " << names[i];
        EXPECT_NEAR(corners[i].y, expected[i].y, 1e-4f) << what << " " << names[i];
        EXPECT_NEAR(corners[i].z, 0.0f, 1e-4f) << what << " " << names[i];
    }
}

// Hears of the hierarchy notices.
class NoticeRecorder : public Behaviour
{
public:
    // The label goes in front of each entry, so one journal can hold the notices of several
    // objects in the order they arrived.
    NoticeRecorder(Journal& journal, std::string label) : m_journal(journal), m_label(std::move(label)) {}

protected:
    void OnTransformParentChanged() override { m_journal.Add(m_label + ".parent"); }
    void OnTransformChildrenChanged() override { m_journal.Add(m_label + ".children"); }
    void OnRectTransformDimensionsChange() override { m_journal.Add(m_label + ".dimensions"); }

private:
    Journal& m_journal;
    std::string m_label;
};

class RectTransformTest : public EngineTest
{
protected:
    // A 400 x 300 root rect whose pivot (its bottom-left corner) sits at the world origin.
    void SetUp() override
    {
        // With the pivot at the bottom-left and no offset, a child's world corners equal its
        // corners within the root, which keeps the expected numbers simple.
        RectTransform& rect = root->AddRectTransform();
        rect.SetPivot({0, 0});
        rect.SetSizeDelta({400, 300});
        rect.SetAnchoredPosition({0, 0});
    }

    // Made after the EngineTest base is constructed and before SetUp gives it a rect.
    SceneObject* root = SceneObject::Create("root");
    Journal journal;
};

struct RectCase
{
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    // Opposite corners are enough, since ExpectCorners derives the other two.
    Vector2 bottomLeft, topRight; // world corners, worked out by hand below
};

TEST_F(RectTransformTest, CornersFollowAnchorsPivotSizeDeltaAndPositionInTheParentsRect)
{
    // size = 400 x 300 * (anchorMax - anchorMin) + sizeDelta;
    // pivot point = 400 x 300 * lerp(anchorMin, anchorMax, pivot) + anchoredPosition;
    // bottom-left = pivot point - pivot * size.
    const RectCase cases[] = {
        // 100 x 50 around (200, 150): (150, 125) to (250, 175).
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {150, 125}, {250, 175}},
        // 380 x 260 around (200, 150): (10, 20) to (390, 280).
        {"stretched, inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {10, 20}, {390, 280}},
        // Pivot top-right at (400, 300) + (-10, -10) = (390, 290); 60 x 30 below-left of it.
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {60, 30}, {-10, -10}, {330, 260}, {390, 290}},
        // 400 x 40, pivot bottom-centre at (200, 0) + (0, 5).
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {0, 5}, {0, 5}, {400, 45}},
        // 200 x 20 from the anchors at x 100 and 300, pivot bottom-left at (100, 150).
        {"half width, pivot bottom-left",
         {0.25f, 0.5f},
         {0.75f, 0.5f},
         {0, 0},
         {0, 20},
         {0, 0},
         {100, 150},
         {300, 170}},
        // Stretched with the pivot at the left: pivot point (0, 150) + (30, 0); 400 - 60 = 340 wide.
        {"stretched, pivot left", {0, 0}, {1, 1}, {0, 0.5f}, {-60, 0}, {30, 0}, {30, 0}, {370, 300}},
    };
    for (const RectCase& test : cases)
    {
        // The children of earlier cases stay under the root. They do not disturb later ones,
        // because a rect is measured against its parent and not against its siblings.
        SceneObject* child = SceneObject::Create(test.name);
        child->SetParent(root);
        RectTransform& rect = child->AddRectTransform();
        rect.SetAnchorMin(test.anchorMin);
        rect.SetAnchorMax(test.anchorMax);
        rect.SetPivot(test.pivot);
        rect.SetSizeDelta(test.sizeDelta);
        rect.SetAnchoredPosition(test.anchoredPosition);
        ExpectCorners(rect.GetWorldCorners(), test.bottomLeft, test.topRight, test.name);
        // GetRect is relative to the rect's own pivot. The centred case is 100 x 50 with pivot
        // (0.5, 0.5), so its rect starts at (-50, -25).
        const Vector2 size = test.topRight - test.bottomLeft;
        EXPECT_EQ(rect.GetRect(), Rect(-test.pivot.x * size.x, -test.pivot.y * size.y, size.x, size.y))
            << test.name;
    }
}

TEST_F(RectTransformTest, NestedRectsMeasureAgainstTheirParentAndFollowItsTransform)
{
    SceneObject* panel = SceneObject::Create("panel");
    panel->SetParent(root);
    RectTransform& outer = panel->AddRectTransform();
    outer.SetAnchorMin({0, 0});
    outer.SetAnchorMax({1, 1});
    outer.SetSizeDelta({-20, -40}); // (10, 20) to (390, 280), pivot point (200, 150)
    outer.SetAnchoredPosition({0, 0});
    SceneObject* icon = SceneObject::Create("icon");
    icon->SetParent(panel);
    RectTransform& inner = icon->AddRectTransform();
    inner.SetAnchorMin({0, 0});
    inner.SetAnchorMax({0, 0});
    inner.SetPivot({0, 0});
    inner.SetSizeDelta({50, 50});
    inner.SetAnchoredPosition({5, 5});
    // The panel's rect starts at (10, 20) in world space; 5 more each way.
    ExpectCorners(inner.GetWorldCorners(), {15, 25}, {65, 75}, "nested");
    // The panel is 380 wide with its pivot in the middle, so its left edge lies at -190. The
    // icon's local position counts from that pivot, not from the corner it is anchored to.
    EXPECT_EQ(icon->GetTransform().LocalPosition().x, -185.0f) << "-190 + 5 from the panel's pivot";

    // Growing the root moves the bottom-left anchored icon with the panel's corner.
    root->GetRectTransform()->SetSizeDelta({600, 300}); // panel (10, 20) to (590, 280)
    // The panel's pivot moved from x 200 to x 300 while its left edge stayed at 10. The icon's
    // local x must therefore be worked out anew, as -290 + 5, for its corners to stay where they
    // were.
    ExpectCorners(inner.GetWorldCorners(), {15, 25}, {65, 75}, "the bottom-left corner stayed");
    ExpectCorners(outer.GetWorldCorners(), {10, 20}, {590, 280}, "stretched with the root");

    // Scaling and moving the root scales and moves every corner below it.
    root->GetTransform().SetLocalScale({2, 2, 1});
    root->GetTransform().SetLocalPosition({100, 50, 0});
    ExpectCorners(inner.GetWorldCorners(), {130, 100}, {230, 200}, "(15, 25) * 2 + (100, 50)");
    // The root has no rect above it, so its anchored position is simply its local position.
    EXPECT_EQ(root->GetRectTransform()->AnchoredPosition(), Vector2(100, 50))
        << "the position is the pivot's";
}

TEST_F(RectTransformTest, OffsetsMoveOneCornerAndTheLocalPositionMovesTheAnchoredPosition)
{
    SceneObject* child = SceneObject::Create("child");
    child->SetParent(root);
    RectTransform& rect = child->AddRectTransform();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({-20, -40});
    rect.SetAnchoredPosition({0, 0});
    // offsetMin = anchoredPosition - sizeDelta * pivot = (10, 20); offsetMax = (-10, -20).
    EXPECT_EQ(rect.OffsetMin(), Vector2(10, 20));
    EXPECT_EQ(rect.OffsetMax(), Vector2(-10, -20));
    // Moving one corner changes both the size delta and the anchored position, because the
    // opposite corner has to stay. In x the size delta becomes -10 - 30 = -40, and the position is
    // 30 + 40 * 0.5 - 40 = 10.
    rect.SetOffsetMin({30, 20});
    ExpectCorners(rect.GetWorldCorners(), {30, 20}, {390, 280}, "left edge moved in");
    EXPECT_EQ(rect.SizeDelta(), Vector2(-40, -40));
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(10, 0));
    rect.SetOffsetMax({0, 0});
    ExpectCorners(rect.GetWorldCorners(), {30, 20}, {400, 300}, "top-right corner on its anchor");

    // With both offsets at zero the child fills its parent again, with size delta and anchored
    // position at zero.
    rect.SetOffsetMin({0, 0});
    // The anchors' reference point is the parent's centre, (200, 150) from the parent's pivot.
    child->GetTransform().SetLocalPosition({225, 140, 0});
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(25, -10));
    ExpectCorners(rect.GetWorldCorners(), {25, -10}, {425, 290}, "moved");
    // The depth goes straight to the local position, while x and y are still counted from the
    // anchors' reference point.
    rect.SetAnchoredPosition3D({25, -10, 3});
    EXPECT_EQ(child->GetTransform().LocalPosition(), Vector3(225, 140, 3));
    // SetPosition goes through the local position too.
    child->GetTransform().SetPosition({200, 150, 0});
    // The root is neither moved nor scaled in this test, so the world position (200, 150) is the
    // local one and lands on the reference point.
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(0, 0));
}

TEST_F(RectTransformTest, AnObjectGetsItsRectTransformOnceWhereItIs)
{
    SceneObject* plain = SceneObject::Create("plain");
    plain->SetParent(root);
    // The reference is taken before the rect is added and compared after it, since code that
    // already holds the transform must go on seeing the same object.
    Transform& transform = plain->GetTransform();
    transform.SetLocalPosition({10, 20, 0});
    EXPECT_EQ(plain->GetRectTransform(), nullptr);
    RectTransform& rect = plain->AddRectTransform();
    EXPECT_EQ(&plain->AddRectTransform(), &rect);
    EXPECT_EQ(&plain->GetTransform(), &transform) << "the transform stays the same object";
    EXPECT_EQ(transform.LocalPosition(), Vector3(10, 20, 0)) << "nothing moved";
    // Centre anchors of the 400 x 300 parent: the reference point is (200, 150) from its pivot.
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(-190, -130));
    // A rect added to a plain object starts at 100 x 100 with its anchors and pivot in the middle.
    EXPECT_EQ(rect.SizeDelta(), Vector2(100, 100));
    // UI components bring one along.
    SceneObject* image = SceneObject::Create("image");
    // The panel is added to an object without a rect, so the rect found below came with the
    // component.
    image->AddComponent<Panel>();
    EXPECT_NE(image->GetRectTransform(), nullptr);
}

TEST_F(RectTransformTest, DimensionParentAndChildrenNoticesReachActiveEnabledBehaviours)
{
    SceneObject* stretched = SceneObject::Create("stretched");
    stretched->SetParent(root);
    // Anchors at opposite corners make this child's size follow the root. The child named fixed
    // keeps the default centre anchors, so its size does not depend on its parent.
    stretched->AddRectTransform().SetAnchorMax({1, 1});
    stretched->GetRectTransform()->SetAnchorMin({0, 0});
    SceneObject* fixed = SceneObject::Create("fixed");
    fixed->SetParent(root);
    fixed->AddRectTransform();
    SceneObject* other = SceneObject::Create("other");
    // The recorders are added last, so building the hierarchy leaves nothing in the journal.
    root->AddComponent<NoticeRecorder>(journal, "root");
    stretched->AddComponent<NoticeRecorder>(journal, "stretched");
    fixed->AddComponent<NoticeRecorder>(journal, "fixed");
    auto* silent = other->AddComponent<NoticeRecorder>(journal, "other");
    // This recorder sits on the object that becomes the new parent below, so its silence shows
    // that disabled behaviours are passed over.
    silent->SetEnabled(false);

    // The parent is told before the child that stretches with it.
    root->GetRectTransform()->SetSizeDelta({500, 300});
    EXPECT_EQ(journal.Joined(), "root.dimensions stretched.dimensions")
        << "the fixed-size child kept its size";
    journal.Clear();
    root->GetRectTransform()->SetAnchoredPosition({7, 7});
    EXPECT_EQ(journal.Joined(), "") << "moving changes no size";

    // The moved object hears of its new parent first, then the old parent of its lost child. No
    // dimensions notice follows, as the size does not depend on the parent.
    fixed->SetParent(other);
    EXPECT_EQ(journal.Joined(), "fixed.parent root.children") << "the disabled one hears nothing";
    journal.Clear();
    // The new parent has no rect, so the 500 x 300 of the root drops out of the child's size, and
    // a dimensions notice follows the two others.
    stretched->SetParent(other);
    EXPECT_EQ(journal.Joined(), "stretched.parent root.children stretched.dimensions")
        << "no rect above it any more: only its size delta is left";
    journal.Clear();
    silent->SetEnabled(true);
    // Child 0 is the one called fixed, which was moved here first. A change of order alone counts
    // as a change of the children.
    other->GetTransform().GetChild(0)->SetAsLastSibling();
    EXPECT_EQ(journal.Joined(), "other.children");
    journal.Clear();
    // The destroyed object records nothing itself; only its parent hears that a child is gone.
    Object::DestroyImmediate(fixed);
    EXPECT_EQ(journal.Joined(), "other.children");
}

// Sees the dirty marks in the layout stage.
class DirtyWatcher final : public EngineSystem
{
public:
    std::vector<std::string> seen;
    void RunStage(FrameStage) override
    {
        // The marks are read inside the stage, because they are gone once the step has finished.
        for (RectTransform* rect : RectTransform::DirtyRects())
        {
            seen.push_back(rect->GetSceneObject().Name());
        }
    }
};

TEST_F(RectTransformTest, ChangesMarkTheRectsTheyChangeDirtyUntilTheLayoutStageHasRun)
{
    SceneObject* stretched = SceneObject::Create("stretched");
    stretched->SetParent(root);
    RectTransform& child = stretched->AddRectTransform();
    child.SetAnchorMin({0, 0});
    child.SetAnchorMax({1, 1});
    SceneObject* fixed = SceneObject::Create("fixed");
    fixed->SetParent(root);
    RectTransform& fixedRect = fixed->AddRectTransform();
    // The engine takes ownership of the watcher, and the reference it returns is used to read the
    // list afterwards.
    auto& watcher = harness.Engine().AddSystem(std::make_unique<DirtyWatcher>(), {FrameStage::Layout});
    // Building the hierarchy has marked rects as well. One step clears those marks, and the names
    // seen during it are thrown away, so the lists below hold only what the next changes cause.
    Step();
    EXPECT_FALSE(root->GetRectTransform()->IsDirty());
    EXPECT_FALSE(child.IsDirty());
    watcher.seen.clear();

    root->GetRectTransform()->SetSizeDelta({500, 300});
    EXPECT_TRUE(root->GetRectTransform()->IsDirty());
    EXPECT_TRUE(child.IsDirty()) << "stretched with its parent";
    // Its size stays the same, but the root's centre moved from x 200 to x 250 and the rect with
    // it. A dirty mark thus covers a change of place, where a dimensions notice needs a change of
    // size.
    EXPECT_TRUE(fixedRect.IsDirty()) << "its centre anchor moved";
    // This rect is already marked; changing it again must not list it twice.
    fixedRect.SetSizeDelta({10, 10});
    Step();
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"root", "stretched", "fixed"})) << "in marking order";
    EXPECT_FALSE(root->GetRectTransform()->IsDirty());
    EXPECT_FALSE(child.IsDirty());
    EXPECT_FALSE(fixedRect.IsDirty());
}

TEST_F(RectTransformTest, SiblingOrderIsClampedAndRootsHaveOneToo)
{
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b");
    SceneObject* c = SceneObject::Create("c");
    for (SceneObject* child : {a, b, c})
    {
        child->SetParent(root);
    }
    Transform& at = a->GetTransform();
    EXPECT_EQ(at.GetSiblingIndex(), 0);
    // The order is now b, c, a.
    at.SetAsLastSibling();
    EXPECT_EQ(root->Child(2), a);
    EXPECT_EQ(b->GetTransform().GetSiblingIndex(), 0);
    // An index below zero counts as 0, giving a, b, c again.
    at.SetSiblingIndex(-5);
    EXPECT_EQ(root->Child(0), a);
    // The index is the place after the move: b, a, c.
    at.SetSiblingIndex(1);
    EXPECT_EQ(root->Child(1), a);
    // An index past the end means last: b, c, a.
    at.SetSiblingIndex(99);
    EXPECT_EQ(root->Child(2), a);
    c->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(root->Child(0), c);

    SceneObject* second = SceneObject::Create("second");
    // Objects without a parent are siblings of one another, in the order they were made.
    EXPECT_EQ(second->GetTransform().GetSiblingIndex(), 1) << "after the root object";
    second->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(SceneManager::RootObjects(), (std::vector<SceneObject*>{second, root}));
}

TEST_F(RectTransformTest, ATurnedRectIsHitWhereItLiesNotWhereItsBoxWas)
{
    // Element places the square by its bottom-left corner; the pivot is then moved to the middle
    // so that the turn below is about the centre.
    SceneObject* diamond = Element("diamond", root, {150, 150}, {100, 100});
    RectTransform& rect = *diamond->GetRectTransform();
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition({200, 200}); // centred on (200, 200)
    // Unturned, the square spans 150 to 250 both ways: 245 is inside and 260 is outside.
    EXPECT_TRUE(rect.ContainsScreenPoint({245, 245}));
    EXPECT_FALSE(rect.ContainsScreenPoint({260, 200}));
    diamond->GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, 45));
    // Turned by 45 degrees the square reaches 50 * sqrt(2) = 70.7 along the axes and |dx| + |dy| <= 70.7.
    EXPECT_FALSE(rect.ContainsScreenPoint({245, 245}));
    // 60 + 0 and 0 + 70 are both within 70.7, whereas (245, 245) gives 45 + 45 = 90 and misses.
    EXPECT_TRUE(rect.ContainsScreenPoint({260, 200}));
    EXPECT_TRUE(rect.ContainsScreenPoint({200, 130}));
    // Edge on to the screen: nothing hits it.
    diamond->GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_FALSE(rect.ContainsScreenPoint({200, 200}));
}

class DrawOrderTest : public EngineTest
{
protected:
    // Members are initialised in the order they are declared, so the canvas has to stand before
    // its elements and back before inner. The back element is made before front, which makes it
    // the earlier sibling and the lower one on screen.
    SceneObject* canvas = NewCanvas();
    SceneObject* back = Element("back", canvas, {100, 100}, {200, 200});
    SceneObject* front = Element("front", canvas, {150, 150}, {200, 200});
    SceneObject* inner = Element("inner", back, {0, 0}, {50, 50});
    Panel* backPanel = back->AddComponent<Panel>();
    Panel* frontPanel = front->AddComponent<Panel>();
    // Added last but drawn between the other two, since the order comes from the hierarchy and not
    // from when a component was added.
    Panel* innerPanel = inner->AddComponent<Panel>();
};

TEST_F(DrawOrderTest, SiblingOrderChangesTheDrawAndTheRayCastOrder)
{
    auto& events = EventSystem::Current();
    // A parent is drawn first, then its children, then its next sibling. Ray casts answer in the
    // opposite order, with the topmost graphic first.
    EXPECT_EQ(events.GraphicsInDrawOrder(), (std::vector<Graphic*>{backPanel, innerPanel, frontPanel}));
    // (200, 200) lies in both back (100..300) and front (150..350).
    auto hits = events.RaycastAll({200, 200});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].graphic.Get(), frontPanel);
    EXPECT_EQ(hits[1].graphic.Get(), backPanel);

    // The whole branch moves, so inner is now drawn above front too.
    back->GetTransform().SetAsLastSibling();
    EXPECT_EQ(events.GraphicsInDrawOrder(), (std::vector<Graphic*>{frontPanel, backPanel, innerPanel}));
    hits = events.RaycastAll({200, 200});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].graphic.Get(), backPanel) << "brought to the front";
    // (120, 120) is in inner (100..150) and back: the child draws over its parent.
    hits = events.RaycastAll({120, 120});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].graphic.Get(), innerPanel);

    // Not a ray-cast target, disabled or inactive: not hit (and the disabled one not drawn).
    backPanel->SetRaycastTarget(false);
    innerPanel->SetEnabled(false);
    // Front is no longer on top, but it is the first graphic at this point that still takes ray
    // casts.
    EXPECT_EQ(events.RaycastAll({200, 200}).front().graphic.Get(), frontPanel);
    EXPECT_TRUE(events.RaycastAll({120, 120}).empty());
    front->SetActive(false);
    // The back panel is still drawn: giving up ray casts does not hide it.
    EXPECT_EQ(events.GraphicsInDrawOrder(), (std::vector<Graphic*>{backPanel}));
}

TEST_F(DrawOrderTest, RootCanvasesDrawBySortingOrderAndCoverTheScreen)
{
    // Both canvases have the same sorting order so far, and the newer one lies on top.
    SceneObject* overlay = NewCanvas("Overlay");
    Panel* cover = Element("cover", overlay, {0, 0}, {1280, 720})->AddComponent<Panel>();
    auto& events = EventSystem::Current();
    EXPECT_EQ(events.RaycastAll({200, 200}).front().graphic.Get(), cover);
    // A higher sorting order lifts the whole older canvas above the newer one, for hits and for
    // drawing alike.
    canvas->GetComponent<Canvas>()->SetSortingOrder(5);
    EXPECT_EQ(events.RaycastAll({200, 200}).front().graphic.Get(), frontPanel);
    EXPECT_EQ(events.GraphicsInDrawOrder().back(), frontPanel);

    // The canvas rect is the screen's, with the origin at its bottom-left corner.
    ExpectCorners(canvas->GetRectTransform()->GetWorldCorners(), {0, 0}, {1280, 720}, "canvas");
    // No step is needed; the canvas rect answers with the new size at once.
    Screen::SetResolution(800, 600);
    ExpectCorners(canvas->GetRectTransform()->GetWorldCorners(), {0, 0}, {800, 600}, "canvas after resize");
    ExpectCorners(front->GetRectTransform()->GetWorldCorners(), {150, 150}, {350, 350},
                  "bottom-left anchored");
}

} // namespace
} // namespace CorvaTest
