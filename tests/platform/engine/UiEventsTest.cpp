/*
 * Checks which objects hear pointer, drag and navigation events, and in which order. Small handler
 * components append a verb and their object's name to one shared journal, g_journal; the tests
 * drive the UI through UiDriver or EventSystem and compare the journal with an expected list. The
 * journal is global, so the fixture empties it before a test starts, and the tests clear it
 * between steps.
 */
#include "platform/engine/EventSystem.h"
#include "platform/testkit/UiDriver.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/platform/testkit/UiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform::Engine;
using Platform::Testkit::UiDriver;
using testing::ElementsAre;

namespace CorvaTest
{
namespace
{

std::vector<std::string> g_journal;

void Note(const char* what, const Component& by)
{
    g_journal.push_back(std::string(what) + " " + by.GetSceneObject().Name());
}

class Hoverer : public Behaviour, public IPointerEnterHandler, public IPointerExitHandler
{
public:
    void OnPointerEnter(PointerEventData&) override { Note("enter", *this); }
    void OnPointerExit(PointerEventData&) override { Note("exit", *this); }
};

class Dragger : public Behaviour,
                public IInitializePotentialDragHandler,
                public IBeginDragHandler,
                public IDragHandler,
                public IEndDragHandler
{
public:
    void OnInitializePotentialDrag(PointerEventData&) override { Note("potential", *this); }
    void OnBeginDrag(PointerEventData&) override { Note("begin", *this); }
    // Kept out of the journal, so the expected lists don't depend on how many moves a drag is made
    // of.
    void OnDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData&) override { Note("end", *this); }
};

class Dropper : public Behaviour, public IDropHandler
{
public:
    void OnDrop(PointerEventData& eventData) override
    {
        Note("drop", *this);
        dropped = eventData.pointerDrag.Get();
    }
    SceneObject* dropped = nullptr;
};

class Navigated : public Selectable, public IMoveHandler
{
public:
    void OnMove(AxisEventData& eventData) override
    {
        Note("move", *this);
        moves.push_back(eventData.moveVector);
    }
    std::vector<Vector2> moves;
};

class Form : public Behaviour, public ISubmitHandler, public ICancelHandler
{
public:
    void OnSubmit(BaseEventData&) override { Note("submit", *this); }
    void OnCancel(BaseEventData&) override { Note("cancel", *this); }
};

// Canvas
//   Window  (0, 0)     400 x 400, hover and form handlers
//     Left  (50, 50)   100 x 100, hover handler, a selectable that takes moves
//     Right (200, 200) 100 x 100, hover handler, takes drags
//   Bin     (500, 0)   100 x 100, takes drops
class UiEventsTest : public EngineTest
{
protected:
    // The members below are built before this body runs, so entries written while the scene is set
    // up are dropped too.
    UiEventsTest() { g_journal.clear(); }

    // The check keeps a second handler on the same object, such as Form on Window, from bringing a
    // second Panel.
    template <class T> T* Add(SceneObject* object)
    {
        if (object->GetComponent<Graphic>() == nullptr)
        {
            object->AddComponent<Panel>();
        }
        return object->AddComponent<T>();
    }

    // Initializers run in declaration order, so a parent must stand above its children: canvas,
    // window, then left and right.
    SceneObject* canvas = NewCanvas();
    SceneObject* window = Element("Window", canvas, {0, 0}, {400, 400});
    Hoverer* windowHover = Add<Hoverer>(window);
    Form* form = Add<Form>(window);
    SceneObject* left = Element("Left", window, {50, 50}, {100, 100});
    Hoverer* leftHover = Add<Hoverer>(left);
    Navigated* navigated = Add<Navigated>(left);
    SceneObject* right = Element("Right", window, {200, 200}, {100, 100});
    Hoverer* rightHover = Add<Hoverer>(right);
    Dragger* dragger = Add<Dragger>(right);
    SceneObject* bin = Element("Bin", canvas, {500, 0}, {100, 100});
    Dropper* dropper = Add<Dropper>(bin);
};

TEST_F(UiEventsTest, TheMouseEntersAndExitsUpToTheObjectTheOldAndNewHitsShare)
{
    UiDriver::Hover("Canvas/Window/Left");
    EXPECT_THAT(g_journal, ElementsAre("enter Left", "enter Window"));
    g_journal.clear();
    // Window holds both Left and Right, so it stays hovered and gets neither an exit nor an enter.
    UiDriver::Hover("Canvas/Window/Right");
    EXPECT_THAT(g_journal, ElementsAre("exit Left", "enter Right"));
    g_journal.clear();
    UiDriver::Hover("Canvas/Window/Right");
    EXPECT_TRUE(g_journal.empty()) << "no change, no event";
    // (700, 700) lies outside Window, which ends at 400, and outside Bin. With no new hit, the
    // exits follow the order of entry: Window came in with Left, before Right.
    EventSystem::Current().QueuePointerMove({700, 700});
    Step();
    EXPECT_THAT(g_journal, ElementsAre("exit Window", "exit Right"));
    g_journal.clear();

    // A click leaves the mouse where it is; a touch leaves the screen.
    UiDriver::Click("Canvas/Window/Left");
    EXPECT_THAT(g_journal, ElementsAre("enter Left", "enter Window"));
    g_journal.clear();
    // The touch is a pointer of its own: it enters Right and Window although the mouse still rests
    // on Left, which gets no exit.
    UiDriver::Tap("Canvas/Window/Right");
    EXPECT_THAT(g_journal,
                ElementsAre("enter Right", "enter Window", "potential Right", "exit Right", "exit Window"));
}

// The pointer's old hit is gone: everything still hovered is left, and the new hit entered afresh.
TEST_F(UiEventsTest, AnObjectDestroyedUnderThePointerIsLeftWithoutAnExitOfItsOwn)
{
    UiDriver::Hover("Canvas/Window/Left");
    g_journal.clear();
    Object::DestroyImmediate(left);
    Step();
    UiDriver::Hover("Canvas/Window/Right");
    EXPECT_THAT(g_journal, ElementsAre("exit Window", "enter Right", "enter Window"));
}

TEST_F(UiEventsTest, APressOffersTheDragAndADragReleasedOverATargetIsDropped)
{
    UiDriver::Click("Canvas/Window/Left");
    EXPECT_THAT(g_journal, ElementsAre("enter Left", "enter Window"));
    g_journal.clear();

    // Right's centre is (250, 250), so the release is at (550, 50), the centre of Bin. The pointer
    // is already off Right when the drag begins, and the drop comes before the end.
    UiDriver::Drag("Canvas/Window/Right", {300, -200});
    EXPECT_THAT(g_journal, ElementsAre("exit Left", "enter Right", "potential Right", "exit Right",
                                       "begin Right", "exit Window", "drop Bin", "end Right"));
    EXPECT_EQ(dropper->dropped, right);

    // Released where nothing takes drops: the drag just ends.
    g_journal.clear();
    UiDriver::Drag("Canvas/Window/Right", {0, 150});
    EXPECT_THAT(g_journal, testing::Contains("end Right"));
    EXPECT_THAT(g_journal, testing::Not(testing::Contains("drop Bin")));
}

TEST_F(UiEventsTest, NavigationSubmitAndCancelGoUpFromTheSelectedObject)
{
    UiDriver::Submit();
    UiDriver::Navigate(MoveDirection::Left);
    EXPECT_TRUE(g_journal.empty()) << "nothing selected";

    navigated->Select();
    UiDriver::Navigate(MoveDirection::Up);
    UiDriver::Navigate(MoveDirection::Left);
    UiDriver::Submit();
    UiDriver::Cancel();
    // The second word is the object's name, not the direction, so both moves read the same; the
    // directions are checked through moves. Submit and cancel find no handler on Left and go up to
    // Form on Window.
    EXPECT_THAT(g_journal, ElementsAre("move Left", "move Left", "submit Window", "cancel Window"));
    EXPECT_THAT(navigated->moves, ElementsAre(Vector2(0, 1), Vector2(-1, 0)));
}

} // namespace
} // namespace CorvaTest
