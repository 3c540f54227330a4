/*
 * Drives a draggable GUI group, and lastly a reference-counted canvas, against a running GUI
 * module. The fixture starts the module and opens one window, which is the parent of the groups
 * under test. A drag runs in three steps: the begin handler stores the group's position less the
 * pointer's as an offset, the drag handler adds that offset to the new pointer position, and the
 * end handler clears it and writes the truncated position back to the x and y members. Some tests
 * send events through the trigger components, others call the handlers directly. Both paths need a
 * camera that can turn a screen point back into window units.
 */
#include "framework/gui/GUIGroup.h"
#include "framework/gui/CanvasRef.h"
#include "framework/gui/UIEventTrigger.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/ColliderRaycaster.h"
#include "platform/engine/Object.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/RectTransformUtility.h"
#include "platform/engine/SceneObject.h"
#include "tests/framework/gui/GuiTestSupport.h"
#include "tests/framework/gui/UIElementTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace CorvaFramework;
using Platform::Engine::PointerEventData;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector2;

namespace
{

// Under the GUI module's own perspective UI camera, in a window of the normal layer.
class GUIGroupTest : public CorvaTest::GuiTest
{
protected:
    void SetUp() override
    {
        CorvaTest::GuiTest::SetUp();
        // A fatal failure inside Start only leaves Start itself, so this wrapper ends SetUp as
        // well and no window is opened on a module that did not start.
        ASSERT_NO_FATAL_FAILURE(Start());
        parent = Wnd("Window");
    }
    // Position and size are all zero, which is enough for a test that only looks at the active
    // flag.
    template <class T = CorvaTest::SceneElement>
    static std::shared_ptr<T> Make(const std::string& key, const UIElement::ElementPtr& under)
    {
        return UIElement::Create<T>(key, under, 0, 0, 0, 0, false);
    }
    // A pointer where the camera shows the window's local point (x, y).
    PointerEventData At(float x, float y) const
    {
        // The window's transform is read on each call, so a test that moves the window must do so
        // before it asks for a pointer.
        const Platform::Engine::Vector3 world =
            parent->MainGo()->Go()->GetTransform().TransformPoint(Platform::Engine::Vector3(x, y, 0.0f));
        PointerEventData data;
        // The camera comes straight from the module, so this still gives a point after a test has
        // cleared the UI camera source.
        data.position = Platform::Engine::RectTransformUtility::WorldToScreenPoint(gui->Camera(), world);
        data.pressPosition = data.position;
        return data;
    }

    std::shared_ptr<GUIPanel> parent;
};

TEST_F(GUIGroupTest, CreationGivesAUIObjectWithACanvasGroupOnTheElementsLayer)
{
    const auto group = GUIGroup::CreateGroup("Row", 0, 0, parent, 100, 20, false);
    ASSERT_NE(group->Group(), nullptr);
    EXPECT_EQ(group->MainGo()->Go()->Name(), "Row");
    EXPECT_EQ(group->MainGo()->Go()->Layer(), static_cast<int>(eLayer::UI));
    // A layer set on the element has to reach its scene object, since that is where the engine
    // reads it.
    group->Layer(eLayer::Role);
    EXPECT_EQ(group->MainGo()->Go()->Layer(), static_cast<int>(eLayer::Role));
}

TEST_F(GUIGroupTest, StartingTwiceAddsTheDragTriggersOnceAndStoppingOnlySwitchesThemOff)
{
    const auto group = GUIGroup::CreateGroup("Row", 0, 0, parent, 100, 20, false);
    SceneObject* object = group->MainGo()->Go();
    group->StartGroupDrag();
    group->StopGroupDrag();
    // The second start has to find the triggers of the first. Adding them again would give two of
    // each and run the handlers twice per event.
    group->StartGroupDrag();
    ASSERT_EQ(object->GetComponents<BeginDragTrigger>().size(), 1u);
    ASSERT_EQ(object->GetComponents<DragTrigger>().size(), 1u);
    ASSERT_EQ(object->GetComponents<EndDragTrigger>().size(), 1u);
    auto* begin = object->GetComponent<BeginDragTrigger>();
    auto* drag = object->GetComponent<DragTrigger>();
    auto* end = object->GetComponent<EndDragTrigger>();
    // One component is not enough: a second listener on the same trigger would also repeat the
    // handler.
    EXPECT_EQ(begin->ListenerCount(), 1);
    EXPECT_EQ(drag->ListenerCount(), 1);
    EXPECT_EQ(begin->EventType(), UCE::BeginDrag);
    EXPECT_EQ(drag->EventType(), UCE::Drag);
    EXPECT_EQ(end->EventType(), UCE::EndDrag);
    // The three triggers share one key, the boxed instance id of the begin trigger, so it exists
    // only once that trigger does.
    EXPECT_EQ(begin->Key(), Platform::Runtime::Boxed(static_cast<int32_t>(begin->GetInstanceID())));
    EXPECT_EQ(drag->Key(), begin->Key());
    EXPECT_EQ(end->Key(), begin->Key());
    // This holds only because the second start switched the triggers on again after the stop.
    EXPECT_TRUE(begin->Enabled());

    group->StopGroupDrag();
    EXPECT_FALSE(begin->Enabled());
    EXPECT_FALSE(drag->Enabled());
    EXPECT_FALSE(end->Enabled());
    // Stopping disables the component and keeps it, which is what lets a later start reuse it.
    EXPECT_EQ(object->GetComponents<DragTrigger>().size(), 1u);
}

TEST_F(GUIGroupTest, ADragThroughTheTriggersKeepsThePointersOffsetAndWritesThePositionBack)
{
    // On the canvas plane, then lifted toward the camera, where a screen pixel covers less of the
    // window: the offsets stay in the window's own units either way.
    ASSERT_FALSE(gui->Camera()->orthographic);
    for (const float lift : {0.0f, -40.0f})
    {
        SCOPED_TRACE(lift);
        Platform::Engine::Transform& window = parent->MainGo()->Go()->GetTransform();
        // Only z changes; x and y keep the values the window already has.
        window.SetLocalPosition(
            Platform::Engine::Vector3(window.LocalPosition().x, window.LocalPosition().y, lift));
        const auto group = GUIGroup::CreateGroup("Row", 30, 0, parent, 100, 20, false);
        SceneObject* object = group->MainGo()->Go();
        group->StartGroupDrag();
        PointerEventData begin = At(40.0f, 5.0f);
        object->GetComponent<BeginDragTrigger>()->OnBeginDrag(begin);
        // The group stands at (30, 0) and the pointer at (40, 5), so the offset is 30 - 40 = -10
        // and 0 - 5 = -5.
        EXPECT_NEAR(group->DragOffset().x, -10.0f, 1e-3f);
        EXPECT_NEAR(group->DragOffset().y, -5.0f, 1e-3f);
        PointerEventData drag = At(140.5f, 60.25f);
        object->GetComponent<DragTrigger>()->OnDrag(drag);
        // Pointer plus offset: 140.5 - 10 = 130.5 and 60.25 - 5 = 55.25. The tolerance covers
        // float error from the trip to the screen and back.
        EXPECT_NEAR(group->MainGo()->AnchoredPosition().x, 130.5f, 1e-3f);
        EXPECT_NEAR(group->MainGo()->AnchoredPosition().y, 55.25f, 1e-3f);
        // The release happens where the last drag event was, so any change of position now comes
        // from the end handler.
        PointerEventData end = drag;
        object->GetComponent<EndDragTrigger>()->OnEndDrag(end);
        EXPECT_EQ(group->DragOffset(), Vector2());
        // Top-left pivot: x counts right, y counts down; both truncated.
        EXPECT_EQ(group->MainGo()->AnchoredPosition(), Vector2(130.0f, 55.0f));
        EXPECT_EQ(group->GetMember(eUIMember::x).ToInt32(), 130);
        EXPECT_EQ(group->GetMember(eUIMember::y).ToInt32(), 55);
        group->Destroy();
    }
}

TEST_F(GUIGroupTest, TheDroppedPositionIsWrittenBackInTheElementsOwnCoordinatesForEachPivot)
{
    for (const UIAroundPivot pivot : {UIAroundPivot::BottomRight, UIAroundPivot::Center, UIAroundPivot::TopLeft})
    {
        SCOPED_TRACE(static_cast<int>(pivot));
        const auto group = GUIGroup::CreateGroup("Row", 0, 0, parent, 100, 20, false);
        group->Pivot(pivot);
        // Both signs are used because truncation and flooring differ below zero: -120.7 becomes
        // -120, where flooring would give -121.
        group->MainGo()->AnchoredPosition(Vector2(-120.7f, 40.2f));
        // The end handler works from the group's current position, so it takes a null pointer
        // event here.
        group->OnGroupEndDrag(UCE::EndDrag, {}, nullptr);
        // Whatever the pivot, the group stays where it was dropped (to whole units, toward zero).
        EXPECT_EQ(group->MainGo()->AnchoredPosition(), Vector2(-120.0f, 40.0f));
        EXPECT_EQ(group->GetMember(eUIMember::x).ToInt32(), -120);
        EXPECT_EQ(group->GetMember(eUIMember::y).ToInt32(), 40);
    }
}

TEST_F(GUIGroupTest, APointerThatCannotBeConvertedLeavesTheGroupWhereItIs)
{
    const auto group = GUIGroup::CreateGroup("Row", 30, 0, parent, 100, 20, false);
    // The event carries no press ray caster either, so neither handler has a camera to convert
    // with.
    UIElement::SetUICameraSource(nullptr);
    PointerEventData at = At(400.0f, 100.0f);
    group->OnGroupBeginDrag(UCE::BeginDrag, {}, &at);
    group->OnGroupDrag(UCE::Drag, {}, &at);
    EXPECT_EQ(group->MainGo()->AnchoredPosition(), Vector2(30.0f, 0.0f));
    // A begin that cannot convert leaves the offset at zero, so no half-computed value waits for a
    // later drag.
    EXPECT_EQ(group->DragOffset(), Vector2());
}

TEST_F(GUIGroupTest, ThePointerIsConvertedThroughTheCameraOfThePress)
{
    // The press names its ray caster's camera; the GUI module's camera is not asked then.
    Platform::Engine::Camera* camera = gui->Camera();
    // The caster sits on the camera's own scene object, from which it takes its event camera, as
    // the next check confirms.
    auto* caster = camera->GetSceneObject().AddComponent<Platform::Engine::ColliderRaycaster>();
    ASSERT_EQ(caster->EventCamera(), camera);
    const auto group = GUIGroup::CreateGroup("Row", 30, 0, parent, 100, 20, false);
    PointerEventData begin = At(40.0f, 5.0f);
    PointerEventData drag = At(140.5f, 60.25f);
    // The copy is taken before the caster is set, so it has the same position but no press module.
    const PointerEventData unpressed = drag;
    begin.pointerPressRaycast.module = caster;
    drag.pointerPressRaycast.module = caster;
    // With the fallback gone, a successful conversion below can only come from the caster's
    // camera.
    UIElement::SetUICameraSource(nullptr);
    group->OnGroupBeginDrag(UCE::BeginDrag, {}, &begin);
    EXPECT_NEAR(group->DragOffset().x, -10.0f, 1e-3f);
    EXPECT_NEAR(group->DragOffset().y, -5.0f, 1e-3f);
    group->OnGroupDrag(UCE::Drag, {}, &drag);
    EXPECT_NEAR(group->MainGo()->AnchoredPosition().x, 130.5f, 1e-3f);
    EXPECT_NEAR(group->MainGo()->AnchoredPosition().y, 55.25f, 1e-3f);
    // A press through no ray caster falls back to the GUI module's camera, here none: it stays put.
    group->OnGroupDrag(UCE::Drag, {}, &unpressed);
    EXPECT_NEAR(group->MainGo()->AnchoredPosition().x, 130.5f, 1e-3f);
    // The caster goes only after the last event that points to it has been handled.
    Platform::Engine::Object::DestroyImmediate(caster);
}

TEST_F(GUIGroupTest, HidingAGroupPassesToItsChildrenUnlessItIgnoresThem)
{
    for (const bool ignore : {false, true})
    {
        SCOPED_TRACE(ignore);
        const auto group = GUIGroup::CreateGroup("Row", 0, 0, parent, 100, 20, false);
        const auto child = Make<CorvaTest::SceneElement>("Cell", group);
        group->IgnoreChild_OnVisible(ignore);
        group->Visible(false);
        EXPECT_FALSE(group->MainGo()->Go()->ActiveSelf());
        // ActiveSelf is the object's own flag and ignores its parents. With ignore false the child
        // is switched off too; with ignore true its flag stays on although the parent is hidden.
        EXPECT_EQ(child->MainGo()->Go()->ActiveSelf(), ignore);
        group->Visible(true);
        EXPECT_TRUE(child->MainGo()->Go()->ActiveSelf());
    }
}

TEST_F(GUIGroupTest, TheNamePlateCanvasLivesWhileItIsHeld)
{
    auto canvas = std::make_shared<CanvasRef>();
    EXPECT_EQ(canvas->RefCount(), 1);
    ASSERT_NE(canvas->Canvas(), nullptr);
    SceneObject* object = canvas->Canvas()->Go();
    // The raw pointer cannot tell whether its object was destroyed. This reference can be asked
    // afterwards and does not count as a holder.
    const Platform::Engine::ObjectRef<SceneObject> ref(object);
    EXPECT_EQ(object->Name(), "RoleNameCanvas");
    EXPECT_EQ(object->Layer(), static_cast<int>(eLayer::Role));
    auto* component = object->GetComponent<Platform::Engine::Canvas>();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GetRenderMode(), Platform::Engine::Canvas::RenderMode::WorldSpace);
    EXPECT_EQ(component->SortingOrder(), 1);

    // The count goes from 1 to 2 and back to 1, so the canvas has to survive the frame that
    // follows.
    canvas->AddRef();
    canvas->Release();
    Step();
    EXPECT_TRUE(ref.IsAlive()) << "one holder is left";
    // This drops the count to 0. The shared pointer still holds the CanvasRef, but the scene
    // object's life follows the count, and after a frame it is gone.
    canvas->Release();
    Step();
    EXPECT_FALSE(ref.IsAlive());
    EXPECT_EQ(canvas->Canvas(), nullptr);
}

} // namespace
