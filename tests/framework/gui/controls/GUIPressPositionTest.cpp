// Where an element was pressed, under the GUI module's own perspective UI camera: the mini-map sprite,
// the texture view and the script face GUI.GetPointByScreenPoint, with the production bindings.
#include "framework/gui/GUIGroup.h"
#include "framework/gui/UIEventTrigger.h"
#include "framework/gui/controls/GUIRawImageTexture.h"
#include "framework/gui/controls/GUISprite.h"
#include "platform/engine/Camera.h"
#include "platform/engine/EventHandlers.h"
#include "platform/engine/RectTransformUtility.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/runtime/NumberText.h"
#include "platform/testkit/UiDriver.h"
#include "tests/framework/gui/GUIScriptTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>

namespace CorvaTest
{
namespace
{

using namespace CorvaFramework;
using Platform::Engine::PointerEventData;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;
using Platform::Testkit::UiDriver;

// The helpers close a loop: ScreenOf turns a local point into a pixel, PressAt wraps a pixel into
// an event, and Pressed reads back the local point the element stored. A test can therefore start
// from either end and compare with what it began with.
class GUIPressPositionTest : public WindowScriptTest
{
protected:
    void SetUp() override
    {
        WindowScriptTest::SetUp();
        // A failed script start leaves SetUp here, so map stays null; gtest then skips the test
        // body, which would otherwise use it.
        ASSERT_NO_FATAL_FAILURE(StartScripts());
        map = Wnd("MapUI");
    }

    // Mini-map mode is switched on before the sprite is handed out, so each press in these tests
    // is made with the mode already set.
    std::shared_ptr<GUISprite> MiniMap(const std::string& key, int32_t x, int32_t y)
    {
        auto sprite = GUISprite::CreateSprite(key, "", x, y, map, false, 240, 160, false);
        sprite->MiniMapMode(true);
        return sprite;
    }

    // The stored "x/y" of the element's last press.
    static Vector2 Pressed(const UIElement& element)
    {
        // The text splits at the first slash: "30/-20" has it at index 2, so the first two
        // characters give 30 and the rest from index 3 gives -20.
        const std::string text = element.GetData("pressPosition");
        const auto slash = text.find('/');
        // An EXPECT, because gtest's fatal assertions cannot be used in a function that returns a
        // value. The test is marked failed and the zero vector returned below only lets it run on.
        EXPECT_NE(slash, std::string::npos) << text;
        if (slash == std::string::npos)
        {
            return {};
        }
        return {Platform::Runtime::Parse<float>(text.substr(0, slash)),
                Platform::Runtime::Parse<float>(text.substr(slash + 1))};
    }

    static PointerEventData PressAt(Vector2 screen)
    {
        PointerEventData data;
        data.position = screen;
        data.pressPosition = screen;
        return data;
    }

    // Where the camera shows a point of the element's local space.
    Vector2 ScreenOf(const UIElement& element, Vector2 local) const
    {
        // Local points count from the pivot, and z = 0 keeps the point on the element's own plane,
        // also when the element has been moved in depth.
        const Vector3 world =
            element.MainGo()->Go()->GetTransform().TransformPoint(Vector3(local.x, local.y, 0.0f));
        return Platform::Engine::RectTransformUtility::WorldToScreenPoint(gui->Camera(), world);
    }

    std::shared_ptr<GUIPanel> map;
};

TEST_F(GUIPressPositionTest, TheElementsSeeTheScreenThroughTheModulesPerspectiveCamera)
{
    ASSERT_NE(gui->Camera(), nullptr);
    EXPECT_FALSE(gui->Camera()->orthographic);
    // ScreenOf projects through the module's camera while elements use UICamera(). The round trips
    // in this file only agree if both are the same camera object.
    EXPECT_EQ(UIElement::UICamera(), gui->Camera());
}

TEST_F(GUIPressPositionTest, AClickOnAMiniMapSpritesPivotReadsZero)
{
    const auto sprite = MiniMap("Mini", 300, 200);
    // The driver is given a path and no point. With the pivot in the element's middle, its click
    // is expected to read as about 0/0.
    sprite->Pivot(UIAroundPivot::Center);
    const auto hit = UiDriver::Click("UI Camera/_Group_Normal/MapUI/Mini");
    ASSERT_TRUE(hit.ReachedElement());
    const Vector2 pressed = Pressed(*sprite);
    EXPECT_NEAR(pressed.x, 0.0f, 1e-3f);
    EXPECT_NEAR(pressed.y, 0.0f, 1e-3f);
}

TEST_F(GUIPressPositionTest, TwoPressesApartReadApartByTheirDistanceOnTheCanvas)
{
    const auto sprite = MiniMap("Mini", 300, 200);
    // The empty vector is the local origin, so this is the pixel where the pivot shows; the
    // offsets below are added to it in pixels.
    const Vector2 pivot = ScreenOf(*sprite, {});
    for (const Vector2 offset : {Vector2(30.0f, -20.0f), Vector2(130.0f, -80.0f), Vector2(239.0f, -1.0f)})
    {
        SCOPED_TRACE(std::to_string(offset.x));
        PointerEventData press = PressAt(pivot + offset);
        // The handler is called directly, so the position comes from the event alone and no hit
        // test takes part.
        EXPECT_TRUE(sprite->OnPointerClick({}, &press));
        const Vector2 pressed = Pressed(*sprite);
        // The canvas plane shows one unit per screen pixel.
        EXPECT_NEAR(pressed.x, offset.x, 1e-2f);
        EXPECT_NEAR(pressed.y, offset.y, 1e-2f);
    }
}

TEST_F(GUIPressPositionTest, APressAtAScreenCornerLandsWhereTheCameraShowsIt)
{
    const auto flat = MiniMap("Flat", 300, 200);
    // Lifted toward the camera, where a screen pixel covers less of the element than on the canvas.
    const auto lifted = MiniMap("Lifted", 300, 200);
    Platform::Engine::Transform& transform = lifted->MainGo()->Go()->GetTransform();
    // Only z changes. The two sprites share x, y and size, so a difference between their readings
    // comes from depth alone.
    transform.SetPosition(transform.Position() + Vector3(0.0f, 0.0f, -40.0f));
    const auto view = GUIRawImageTexture::CreateRawImageTexture("View", "", 100, 50, map, false, 200, 100);
    const float w = static_cast<float>(Platform::Engine::Screen::Width());
    const float h = static_cast<float>(Platform::Engine::Screen::Height());
    for (const auto& element : std::initializer_list<std::shared_ptr<UIElement>>{flat, lifted, view})
    {
        for (const Vector2 corner : {Vector2(0.0f, 0.0f), Vector2(w, 0.0f), Vector2(0.0f, h), Vector2(w, h)})
        {
            SCOPED_TRACE(element->Key() + " at " + std::to_string(corner.x) + "," + std::to_string(corner.y));
            PointerEventData press = PressAt(corner);
            // The list holds two sprites and one texture view, so what is not a sprite can be cast
            // statically. Another element type added to the list needs its own branch here.
            if (auto sprite = std::dynamic_pointer_cast<GUISprite>(element))
            {
                EXPECT_TRUE(sprite->OnPointerClick({}, &press));
            }
            else
            {
                EXPECT_TRUE(
                    std::static_pointer_cast<GUIRawImageTexture>(element)->OnPointerClick({}, &press));
            }
            // The stored local point goes back through the camera and is compared in pixels, which
            // gives one expectation for the flat and the lifted elements alike.
            const Vector2 shown = ScreenOf(*element, Pressed(*element));
            EXPECT_NEAR(shown.x, corner.x, 1e-2f);
            EXPECT_NEAR(shown.y, corner.y, 1e-2f);
            const Vector3 local = element->GetPointByScreenPoint(Vector3(corner.x, corner.y, 0.0f));
            // Exactly zero is expected for the lifted sprite too: the result is in the element's
            // local space, where its plane is z = 0 whatever its world depth.
            EXPECT_EQ(local.z, 0.0f);
        }
    }
    // The lifted sprite's pixel is smaller: the same corner reads nearer its pivot.
    PointerEventData press = PressAt({0.0f, 0.0f});
    // Both sprites are pressed again at the same corner, since the loop above left the reading of
    // its last corner in each.
    flat->OnPointerClick({}, &press);
    lifted->OnPointerClick({}, &press);
    EXPECT_LT(std::abs(Pressed(*lifted).x), std::abs(Pressed(*flat).x));
}

TEST_F(GUIPressPositionTest, TheTextureViewKeepsWhereItWasClicked)
{
    const auto view = GUIRawImageTexture::CreateRawImageTexture("View", "", 100, 50, map, false, 200, 100);
    PointerEventData press = PressAt(ScreenOf(*view, {25.0f, -40.0f}));
    EXPECT_TRUE(view->OnPointerClick({}, &press));
    const Vector2 pressed = Pressed(*view);
    EXPECT_NEAR(pressed.x, 25.0f, 1e-2f);
    EXPECT_NEAR(pressed.y, -40.0f, 1e-2f);
}

TEST_F(GUIPressPositionTest, ScriptsTurnAScreenPointIntoTheElementsLocalPoint)
{
    const auto sprite = MiniMap("Mini", 300, 200);
    const Vector2 at = ScreenOf(*sprite, {30.0f, -20.0f});
    // The pixel is written into the script as text and the answer is compared as text. Two
    // decimals hide small float errors, but a tiny negative z would print as -0.00 and fail.
    EXPECT_EQ(Lua("local v = GUI.GetPointByScreenPoint(GUI.Get('MapUI/Mini'), {x = " +
                  Platform::Runtime::ToString(at.x) + ", y = " + Platform::Runtime::ToString(at.y) +
                  ", z = 0}) return string.format('%.2f/%.2f/%.2f', v.x, v.y, v.z)"),
              "30.00/-20.00/0.00");
}

TEST_F(GUIPressPositionTest, AGroupDraggedByWholePixelsLandsOnWholeUnits)
{
    const auto group = GUIGroup::CreateGroup("Row", 30, 10, map, 100, 20, false);
    Platform::Engine::SceneObject* object = group->MainGo()->Go();
    group->StartGroupDrag();
    // The grab point is off the pivot on purpose. A group that put its pivot under the pointer
    // would end at 140/-55, not at 130/-50 as expected below.
    const Vector2 start = ScreenOf(*group, {10.0f, -5.0f});
    PointerEventData begin = PressAt(start);
    object->GetComponent<BeginDragTrigger>()->OnBeginDrag(begin);
    PointerEventData drag = PressAt(start + Vector2(100.0f, -40.0f));
    object->GetComponent<DragTrigger>()->OnDrag(drag);
    object->GetComponent<EndDragTrigger>()->OnEndDrag(drag);
    // The dropped position is written back as the anchored position: y was -10 and went 40 down.
    EXPECT_EQ(group->GetMember(eUIMember::x).ToInt32(), 130);
    EXPECT_EQ(group->GetMember(eUIMember::y).ToInt32(), -50);
}

// A script function that fails does not keep the element's later functions from the event: the
// protected call of the script module reports the error and the caller goes on.
TEST_F(GUIPressPositionTest, AFailingScriptFunctionDoesNotStopTheOnesAfterIt)
{
    // PingUI.lua has to be held before the script below can add Boom to the PingUI table.
    Lua("GUI.OpenWnd('PingUI')");
    ASSERT_TRUE(RunUntil([] { return Held("PingUI.lua"); }, 30));
    const auto sprite = MiniMap("Mini", 300, 200);
    // Boom is registered ahead of Ping, so the failure comes first. LOG is emptied last, which
    // drops what was logged while the window opened.
    Lua(R"lua(function PingUI.Boom() error("boom") end
local mini = GUI.Get('MapUI/Mini')
GUI.RegisterUIEvent(mini, UCE.PointerClick, "PingUI", "Boom")
GUI.RegisterUIEvent(mini, UCE.PointerClick, "PingUI", "Ping")
LOG = {})lua");
    ASSERT_TRUE(UiDriver::Click("UI Camera/_Group_Normal/MapUI/Mini").ReachedElement());
    EXPECT_EQ(Lua("return table.concat(LOG, ' ')"), "PingUI.Ping(Mini)");
}

} // namespace
} // namespace CorvaTest
