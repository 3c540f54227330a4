// The UI keeps its draw order, the graphics' screen bounds and the per-class lists of the animation
// stage between frames. Each case here warms what is kept, changes the scene one way, and checks that
// ray casts, clicks, rebuilds and advances see the change as they would on a scene walked afresh.
#include "platform/engine/EventSystem.h"
#include "platform/engine/Mask.h"
#include "platform/engine/UITweener.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/platform/testkit/UiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Platform::Engine;
using testing::ElementsAre;

namespace CorvaTest
{
namespace
{

// The names run from back to front: what is drawn last, and so lies on top, comes last.
std::vector<std::string> DrawOrder()
{
    std::vector<std::string> names;
    for (const Graphic* graphic : EventSystem::Current().GraphicsInDrawOrder())
    {
        names.push_back(graphic->Name());
    }
    return names;
}

// RaycastAll puts the frontmost hit first, the reverse of DrawOrder. An empty hit list gives the
// word none, so no object in these tests may bear that name.
std::string Topmost(Vector2 point)
{
    const auto hits = EventSystem::Current().RaycastAll(point);
    return hits.empty() ? "none" : hits.front().sceneObject.Get()->Name();
}

// A graphic that counts its rebuilds and can act from one.
class Counted : public Graphic
{
public:
    int rebuilds = 0;
    std::function<void()> onRebuild;

protected:
    void OnRebuild() override
    {
        ++rebuilds;
        if (onRebuild)
        {
            onRebuild();
        }
    }
};

class PressAction : public Behaviour, public IPointerDownHandler
{
public:
    // Must be set before a press can reach the object, since an empty std::function throws when
    // called.
    std::function<void()> action;
    void OnPointerDown(PointerEventData&) override { action(); }
};

// Canvas
//   Back   (0, 0)   200 x 200, a panel and a button
//   Front  (50, 50) 100 x 100, a panel and a button, over the middle of Back
class UiCacheTest : public EngineTest
{
public:
    // The initialisers run in the order of declaration: the canvas before its children, and Back
    // before Front, which makes Front the later sibling and so the one on top. Reset builds the
    // same scene in the same order and has to be changed along with these.
    SceneObject* canvas = NewCanvas();
    SceneObject* back = Element("Back", canvas, {0, 0}, {200, 200});
    Panel* backPanel = back->AddComponent<Panel>();
    Button* backButton = back->AddComponent<Button>();
    SceneObject* front = Element("Front", canvas, {50, 50}, {100, 100});
    Panel* frontPanel = front->AddComponent<Panel>();
    Button* frontButton = front->AddComponent<Button>();
    // Roots a case added beside the canvas.
    std::vector<SceneObject*> extraRoots;

    // Warms what is kept: the order and the bounds of every graphic.
    void Warm()
    {
        Step();
        // (100, 100) lies over both graphics, (10, 10) over Back alone.
        Topmost({100, 100});
        Topmost({10, 10});
    }

    // The scene afresh, warmed.
    void Reset(Vector2 backSize = {200, 200})
    {
        // The canvas joins the roots a case registered and they are destroyed together. The
        // exchange empties extraRoots first, so no pointer to a destroyed root is left for the
        // next round.
        extraRoots.push_back(canvas);
        for (SceneObject* root : std::exchange(extraRoots, {}))
        {
            Object::DestroyImmediate(root);
        }
        // The old pointers went with the old canvas, so each member is set again. The lambdas in
        // the case tables take the fixture and read its members when they run, instead of holding
        // pointers from before Reset.
        canvas = NewCanvas();
        back = Element("Back", canvas, {0, 0}, backSize);
        backPanel = back->AddComponent<Panel>();
        backButton = back->AddComponent<Button>();
        front = Element("Front", canvas, {50, 50}, {100, 100});
        frontPanel = front->AddComponent<Panel>();
        frontButton = front->AddComponent<Button>();
        Warm();
    }

    void Click(Vector2 point)
    {
        // Press and release are queued together and one Step handles both, which makes a whole
        // click in a single frame.
        EventSystem::Current().QueuePointerDown(point);
        EventSystem::Current().QueuePointerUp(point);
        Step();
    }
};

TEST_F(UiCacheTest, TheDrawOrderFollowsEveryChangeToTheHierarchy)
{
    // Each case gives a change, then the draw order and the object on top at (100, 100) that
    // should follow. A graphic that is destroyed, disabled, inactive or outside an enabled canvas
    // drops out of the order. A child is drawn after its parent, which is why Back ends on top
    // once it sits under Front.
    const struct
    {
        const char* change;
        std::function<void(UiCacheTest&)> apply;
        std::vector<std::string> order;
        std::string topmost;
    } cases[] = {
        {"reparented under the front",
         [](UiCacheTest& t) { t.back->SetParent(t.front); },
         {"Front", "Back"},
         "Back"},
        {"made a root", [](UiCacheTest& t) { t.front->SetParent(nullptr); }, {"Back"}, "Back"},
        {"deactivated", [](UiCacheTest& t) { t.front->SetActive(false); }, {"Back"}, "Back"},
        {"parent deactivated", [](UiCacheTest& t) { t.canvas->SetActive(false); }, {}, "none"},
        {"moved to the first place",
         [](UiCacheTest& t) { t.front->GetTransform().SetAsFirstSibling(); },
         {"Front", "Back"},
         "Back"},
        {"moved by index",
         [](UiCacheTest& t) { t.back->GetTransform().SetSiblingIndex(1); },
         {"Front", "Back"},
         "Back"},
        {"graphic disabled", [](UiCacheTest& t) { t.frontPanel->SetEnabled(false); }, {"Back"}, "Back"},
        {"graphic destroyed",
         [](UiCacheTest& t) { Object::DestroyImmediate(t.frontPanel); },
         {"Back"},
         "Back"},
        {"object destroyed", [](UiCacheTest& t) { Object::DestroyImmediate(t.front); }, {"Back"}, "Back"},
        {"graphic added in front",
         [](UiCacheTest& t) {
             Element("Top", t.canvas, {0, 0}, {200, 200})->AddComponent<Panel>();
         },
         {"Back", "Front", "Top"},
         "Top"},
        {"canvas disabled",
         [](UiCacheTest& t) { t.canvas->GetComponent<Canvas>()->SetEnabled(false); },
         {},
         "none"},
        {"canvas destroyed",
         [](UiCacheTest& t) { Object::DestroyImmediate(t.canvas->GetComponent<Canvas>()); },
         {},
         "none"},
        {"a nested canvas sorting behind",
         [](UiCacheTest& t)
         {
             auto* nested = t.front->AddComponent<Canvas>();
             nested->SetOverrideSorting(true);
             nested->SetSortingOrder(-1);
         },
         {"Front", "Back"},
         "Back"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.change);
        Reset();
        // These checks also fill the caches right before the change, so stale data would show in
        // the checks after it.
        ASSERT_THAT(DrawOrder(), ElementsAre("Back", "Front"));
        ASSERT_EQ(Topmost({100, 100}), "Front");

        c.apply(*this);
        // No Step comes between the change and the reads, so the order must be brought up to date
        // on demand and not at the next frame.
        EXPECT_EQ(DrawOrder(), c.order);
        EXPECT_EQ(Topmost({100, 100}), c.topmost);
    }
}

TEST_F(UiCacheTest, CanvasSortingChangesReorderNestedCanvases)
{
    // Until it overrides the sorting, the nested canvas is drawn as part of the outer one, and
    // sibling order keeps Front on top.
    Canvas* nested = front->AddComponent<Canvas>();
    Warm();
    EXPECT_EQ(Topmost({100, 100}), "Front");
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(-5);
    EXPECT_EQ(Topmost({100, 100}), "Back");
    nested->SetSortingOrder(5);
    EXPECT_EQ(Topmost({100, 100}), "Front");
    nested->SetSortingOrder(-5);
    EXPECT_EQ(Topmost({100, 100}), "Back");
    // The override and the order of -5 survive the disable: enabling alone sends Front behind
    // again.
    nested->SetEnabled(false);
    EXPECT_EQ(Topmost({100, 100}), "Front") << "part of the outer canvas again";
    nested->SetEnabled(true);
    EXPECT_EQ(Topmost({100, 100}), "Back");
    nested->SetOverrideSorting(false);
    EXPECT_EQ(Topmost({100, 100}), "Front");
    // Without an override the sibling order decides, so moving Back to the end is enough to bring
    // it on top.
    back->GetTransform().SetAsLastSibling();
    EXPECT_EQ(Topmost({100, 100}), "Back");
}

TEST_F(UiCacheTest, ScreenBoundsFollowEveryTransformChange)
{
    const struct
    {
        const char* change;
        std::function<void(UiCacheTest&)> apply;
        Vector2 point;
        std::string topmost;
    } cases[] = {
        {"rect moved",
         [](UiCacheTest& t) {
             t.front->GetRectTransform()->SetAnchoredPosition({300, 300});
         },
         {320, 320},
         "Front"},
        {"rect resized",
         [](UiCacheTest& t) {
             t.front->GetRectTransform()->SetSizeDelta({200, 200});
         },
         {180, 180},
         "Front"},
        {"pivot moved",
         [](UiCacheTest& t) {
             // The pivot moves from the corner at (50, 50) to the opposite one while the anchored
             // position stays, so Front now spans -50 to 50 on both axes.
             t.front->GetRectTransform()->SetPivot({1, 1});
         },
         {10, 10},
         "Front"},
        // The canvas's origin is the middle of the 1280 x 720 screen.
        {"local position set",
         [](UiCacheTest& t) {
             // 640 - 320 = 320 and 360 - 40 = 320, so Front starts at (320, 320).
             t.front->GetTransform().SetLocalPosition({-320, -40, 0});
         },
         {330, 330},
         "Front"},
        {"scaled",
         [](UiCacheTest& t) {
             // Growing from its pivot corner at (50, 50), Front reaches 50 + 3 x 100 = 350.
             t.front->GetTransform().SetLocalScale({3, 3, 1});
         },
         {300, 300},
         "Front"},
        {"rotated a half turn",
         [](UiCacheTest& t) {
             t.front->GetTransform().SetLocalRotation(Quaternion::Euler({0, 0, 180}));
         },
         {10, 10},
         "Front"},
        {"parent moved",
         [](UiCacheTest& t)
         {
             SceneObject* holder = Element("Holder", t.canvas, {0, 0}, {1, 1});
             t.front->SetParent(holder);
             // Stores the bounds under the new parent, so that the holder's move is the one change
             // left to notice.
             Topmost({100, 100});
             // The holder goes to (640 - 440, 360 - 160) = (200, 200) and Front, 50 further in,
             // spans 250 to 350.
             holder->GetTransform().SetLocalPosition({-440, -160, 0});
         },
         {300, 300},
         "Front"},
        {"parent scaled",
         [](UiCacheTest& t)
         {
             SceneObject* holder = Element("Holder", t.canvas, {0, 0}, {1, 1});
             t.front->SetParent(holder);
             Topmost({100, 100});
             // The holder's scale doubles both the offset and the size of Front, which then spans
             // 2 x 50 = 100 to 2 x 150 = 300.
             holder->GetTransform().SetLocalScale({2, 2, 1});
         },
         {250, 250},
         "Front"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.change);
        // Back is made 400 wide and high here so that it lies under every point of the table.
        // Before the change such a point hits Back, after it Front, so bounds kept from before
        // would give the wrong name.
        Reset({400, 400});
        ASSERT_EQ(Topmost({100, 100}), "Front");
        ASSERT_EQ(Topmost(c.point), c.point.x == 100 ? "Front" : "Back");

        c.apply(*this);
        EXPECT_EQ(Topmost(c.point), c.topmost);
    }
}

TEST_F(UiCacheTest, AGraphicDestroyedByAHandlerIsPassedByTheNextRayCastOfTheFrame)
{
    PressAction* destroyer = front->AddComponent<PressAction>();
    // Destroys the panel and leaves Front's object and button, so the first click can still be
    // completed on the button. The second press then finds nothing of Front to hit, which also
    // keeps this action from running twice.
    destroyer->action = [this] { Object::DestroyImmediate(frontPanel); };
    Warm();
    // Two clicks in one event stage: the first destroys the front graphic on its press.
    for (int i = 0; i < 2; ++i)
    {
        EventSystem::Current().QueuePointerDown({100, 100});
        EventSystem::Current().QueuePointerUp({100, 100});
    }
    Step();
    EXPECT_EQ(frontButton->clicks, 1) << "a release where the press was keeps the press's hit";
    EXPECT_EQ(backButton->clicks, 1) << "the second click goes through where the graphic was";
}

TEST_F(UiCacheTest, ClicksReachTheSameHandlerAsTheSceneWalkedAfresh)
{
    // Each case changes the warmed scene, then clicks at (100, 100).
    const struct
    {
        const char* scene;
        std::function<void(UiCacheTest&)> apply;
        const char* clicked;
    } cases[] = {
        {"overlap: the later sibling", [](UiCacheTest&) {}, "Front"},
        {"the front graphic takes no ray casts",
         [](UiCacheTest& t) { t.frontPanel->SetRaycastTarget(false); }, "Back"},
        {"a label over the front button takes none either",
         [](UiCacheTest& t) {
             Element("Label", t.front, {0, 0}, {100, 100})->AddComponent<Label>()->SetRaycastTarget(false);
         },
         "Front"},
        {"a child graphic bubbles to its parent's handler",
         [](UiCacheTest& t) {
             Element("Icon", t.front, {0, 0}, {100, 100})->AddComponent<Panel>();
         },
         "Front"},
        {"an inactive parent",
         [](UiCacheTest& t)
         {
             SceneObject* holder = Element("Holder", t.canvas, {0, 0}, {1, 1});
             t.front->SetParent(holder);
             // This click, made while the holder is still active, lands on Front and fills the
             // caches with Front under the holder. The counts are taken after apply, so it does
             // not enter the result.
             t.Click({100, 100});
             holder->SetActive(false);
         },
         "Back"},
        {"a mask that leaves the point out",
         [](UiCacheTest& t)
         {
             // The mask covers 0 to 60, which leaves (100, 100) out. It needs the panel as a
             // graphic to clip by, and the panel takes no ray casts so that it is never the hit
             // itself.
             SceneObject* holder = Element("Holder", t.canvas, {0, 0}, {60, 60});
             holder->AddComponent<Panel>()->SetRaycastTarget(false);
             holder->AddComponent<Mask>();
             t.front->SetParent(holder);
         },
         "Back"},
        {"a nested canvas sorting behind",
         [](UiCacheTest& t)
         {
             auto* nested = t.front->AddComponent<Canvas>();
             nested->SetOverrideSorting(true);
             nested->SetSortingOrder(-1);
         },
         "Back"},
        {"a second root canvas sorting in front",
         [](UiCacheTest& t)
         {
             SceneObject* top = NewCanvas("Top");
             // Registered so that Reset destroys it; a cover left over would take the clicks of
             // the next case.
             t.extraRoots.push_back(top);
             top->GetComponent<Canvas>()->SetSortingOrder(3);
             SceneObject* cover = Element("Cover", top, {0, 0}, {1280, 720});
             cover->AddComponent<Panel>();
             cover->AddComponent<Button>();
         },
         "Cover"},
        {"the back raised over the front", [](UiCacheTest& t) { t.back->GetTransform().SetAsLastSibling(); },
         "Back"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.scene);
        Reset();

        c.apply(*this);
        Step();
        const int frontBefore = frontButton->clicks;
        const int backBefore = backButton->clicks;
        Click({100, 100});
        std::string clicked = "none";
        if (frontButton->clicks > frontBefore)
        {
            clicked = "Front";
        }
        else if (backButton->clicks > backBefore)
        {
            clicked = "Back";
        }
        else if (!EventSystem::Current().RaycastAll({100, 100}).empty())
        {
            // The fixture tracks just the buttons of Front and Back. For another object, such as
            // Cover, the name comes from a ray cast and shows what lies on top at the point, not
            // that its button counted a click.
            clicked = Topmost({100, 100});
        }
        EXPECT_EQ(clicked, c.clicked);
    }
}

TEST_F(UiCacheTest, OnlyDirtyGraphicsAreRebuiltAndEveryDirtyOneIsInItsFrame)
{
    // Both are added after Back and Front, with First the earlier in draw order; the same-pass and
    // next-pass checks below rest on that.
    Counted* first = Element("First", canvas, {0, 0}, {10, 10})->AddComponent<Counted>();
    Counted* second = Element("Second", canvas, {0, 0}, {10, 10})->AddComponent<Counted>();
    Step();
    ASSERT_EQ(first->rebuilds, 1);
    ASSERT_EQ(second->rebuilds, 1);

    Step(3);
    EXPECT_EQ(first->rebuilds, 1) << "nothing changed";
    second->SetColor(Color(1, 0, 0, 1));
    Step();
    EXPECT_EQ(first->rebuilds, 1);
    EXPECT_EQ(second->rebuilds, 2);

    // A rebuild that marks a later graphic rebuilds it in the same pass, an earlier one in the next.
    first->SetVerticesDirty();
    // In the coming pass First rebuilds (2) and marks Second, which comes later and rebuilds (3).
    // Second marks First, whose turn has passed, so First stays dirty until the next frame.
    first->onRebuild = [&] { second->SetVerticesDirty(); };
    second->onRebuild = [&] { first->SetVerticesDirty(); };
    Step();
    EXPECT_EQ(first->rebuilds, 2);
    EXPECT_EQ(second->rebuilds, 3);
    EXPECT_TRUE(first->IsDirty());
    // With the callbacks left in place, the two would go on marking each other in later frames.
    first->onRebuild = nullptr;
    second->onRebuild = nullptr;
    Step();
    EXPECT_EQ(first->rebuilds, 3);
    EXPECT_EQ(second->rebuilds, 3);

    // Marked while inactive: rebuilt once it is drawn again.
    second->GetSceneObject().SetActive(false);
    Step();
    second->SetColor(Color(0, 1, 0, 1));
    Step(2);
    EXPECT_EQ(second->rebuilds, 3) << "not drawn, not rebuilt";
    second->GetSceneObject().SetActive(true);
    Step();
    EXPECT_EQ(second->rebuilds, 4);

    // A rectangle change rebuilds the graphics whose rectangles it moved.
    canvas->GetRectTransform()->SetSizeDelta({640, 480});
    // Resizing the canvas touches neither graphic directly, yet each rebuilds once, and the Step
    // after it shows that the marks were spent.
    Step();
    EXPECT_EQ(first->rebuilds, 4);
    EXPECT_EQ(second->rebuilds, 5);
    Step();
    EXPECT_EQ(first->rebuilds, 4);

    // A graphic destroyed by an earlier one's rebuild is left out.
    first->SetVerticesDirty();
    second->SetVerticesDirty();
    // second must not be read after this Step, as the rebuild destroys it. Its absence from the
    // draw order is what can still be checked.
    first->onRebuild = [&] { Object::DestroyImmediate(second); };
    Step();
    EXPECT_EQ(first->rebuilds, 5);
    EXPECT_THAT(DrawOrder(), ElementsAre("Back", "Front", "First"));
}

// A tween that notes each drive and can act from it.
class NotedTween : public UITweener
{
public:
    std::vector<std::string>* journal = nullptr;
    std::function<void()> action;

protected:
    void OnUpdate(float, bool) override
    {
        journal->push_back(Name());
        if (action)
        {
            // Emptied before it is called, so one action runs at a single drive and not again in
            // later frames.
            std::exchange(action, nullptr)();
        }
    }
};

TEST_F(UiCacheTest, TheAnimationStageAdvancesWhatItsPassFoundAsAWalkOverEveryComponentWould)
{
    std::vector<std::string> journal;
    const auto tween = [&](const char* name)
    {
        SceneObject* object = SceneObject::Create(name);
        // A duration of 100 keeps the tweens from finishing during the few frames here, which
        // would disable them and drop them from the journal.
        auto* added = UITweener::Begin<NotedTween>(*object, 100.0f, 0.0f);
        added->journal = &journal;
        return added;
    };
    NotedTween* a = tween("A");
    NotedTween* b = tween("B");
    NotedTween* c = tween("C");
    NotedTween* d = tween("D");
    Step();
    ASSERT_THAT(journal, ElementsAre("A", "B", "C", "D"));

    b->SetEnabled(false);
    c->GetSceneObject().SetActive(false);
    Step();
    journal.clear();
    // During one pass, A enables B (its object active as the pass began: driven in that pass), activates
    // C's object (inactive as the pass began: driven from the next), makes E (from the next) and
    // destroys D (not driven).
    NotedTween* e = nullptr;
    a->action = [&]
    {
        b->SetEnabled(true);
        c->GetSceneObject().SetActive(true);
        e = tween("E");
        Object::DestroyImmediate(d);
    };
    Step();
    EXPECT_THAT(journal, ElementsAre("A", "B"));
    journal.clear();
    Step();
    // C keeps its place by creation ahead of E, though both join in the same pass.
    EXPECT_THAT(journal, ElementsAre("A", "B", "C", "E"));
    ASSERT_NE(e, nullptr);
}

} // namespace
} // namespace CorvaTest
