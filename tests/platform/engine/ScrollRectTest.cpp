#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/SceneObject.h"
#include "platform/testkit/UiDriver.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/platform/testkit/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Platform::Engine;
using Platform::Testkit::UiDriver;

namespace CorvaTest
{
namespace
{

// A 100 by 100 view at (50, 50) of a canvas, scrolling a 100 by 400 content whose top starts at the view's
// top: the content may move up by 300.
class ScrollRectTest : public EngineTest
{
protected:
    ScrollRect* MakeView(ScrollRect::MovementType type, bool inertia)
    {
        SceneObject* canvas = NewCanvas();
        SceneObject* view = Element("View", canvas, {50, 50}, {100, 100});
        view->AddComponent<Image>();
        SceneObject* content = SceneObject::Create("Content");
        content->SetParent(view);
        RectTransform& rect = content->AddRectTransform();
        rect.SetAnchorMin({0.5f, 1});
        rect.SetAnchorMax({0.5f, 1});
        rect.SetPivot({0.5f, 1});
        rect.SetSizeDelta({100, 400});
        rect.SetAnchoredPosition({0, 0});
        auto* scroll = view->AddComponent<ScrollRect>();
        scroll->SetContent(&rect);
        scroll->SetHorizontal(false);
        scroll->SetMovementType(type);
        scroll->SetInertia(inertia);
        m_content = &rect;
        return scroll;
    }

    float ContentY() const { return m_content->AnchoredPosition().y; }

    // Frames until the content rests.
    void Settle(ScrollRect& scroll)
    {
        ASSERT_TRUE(RunUntil(
            [&]
            {
                const float before = ContentY();
                Step();
                return scroll.Velocity().y == 0 && ContentY() == before;
            },
            400));
    }

private:
    RectTransform* m_content = nullptr;
};

using Movement = ScrollRect::MovementType;

struct DragCase
{
    const char* name;
    Movement type;
    bool inertia;
    float drag;
    // Where the content rests afterwards (a glide: somewhere further on), and bounds on where it was when
    // the release had been processed.
    bool glides;
    float rest;
    float duringMin;
    float duringMax;
};

TEST_F(ScrollRectTest, DragsGlideAndComeBackToTheContentsEnds)
{
    const DragCase cases[] = {
        // Inside the range the content follows the finger exactly and stays.
        {"drag", Movement::Elastic, false, 60, false, 60, 60, 60},
        // Past the start: rubber band while held (less than the pull), back to the start when let go.
        {"elastic start", Movement::Elastic, false, -60, false, 0, -59, -1},
        // Past the end (300 of travel): pulled back to the end.
        {"elastic end", Movement::Elastic, false, 360, false, 300, 301, 359},
        {"clamped", Movement::Clamped, false, -60, false, 0, 0, 0},
        {"unrestricted", Movement::Unrestricted, false, -60, false, -60, -60, -60},
        // A flick keeps going after the release, then stops inside the range.
        {"inertia", Movement::Elastic, true, 80, true, 0, 80, 300},
    };
    for (const DragCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScrollRect* scroll = MakeView(c.type, c.inertia);
        Step();
        // Down is negative on screen: dragging the content up moves it towards its end.
        UiDriver::Drag("Canvas/View", {0, c.drag}, 4);
        const float released = ContentY();
        EXPECT_GE(released, c.duringMin);
        EXPECT_LE(released, c.duringMax);
        Settle(*scroll);
        if (!c.glides)
        {
            EXPECT_NEAR(ContentY(), c.rest, 0.5f);
        }
        else
        {
            EXPECT_GT(ContentY(), released + 5);
            EXPECT_LE(ContentY(), 300.5f);
        }
        Object::DestroyImmediate(&scroll->GetSceneObject().Root());
    }
}

TEST_F(ScrollRectTest, InertiaSlowsDownByTheDecelerationRate)
{
    ScrollRect* scroll = MakeView(Movement::Unrestricted, true);
    scroll->SetVelocity({0, 100});
    Step();
    const float first = scroll->Velocity().y;
    Step();
    // Each frame keeps rate^dt of the speed.
    const float kept = static_cast<float>(std::pow(0.135, 1.0 / 32.0));
    EXPECT_NEAR(first, 100 * kept, 0.01f);
    EXPECT_NEAR(scroll->Velocity().y, 100 * kept * kept, 0.01f);
    Settle(*scroll);
    EXPECT_EQ(scroll->Velocity().y, 0);
}

TEST_F(ScrollRectTest, NormalizedPositionsJumpToTheShareOfTheTravel)
{
    ScrollRect* scroll = MakeView(Movement::Elastic, false);
    Step();
    struct
    {
        float normalized;
        float contentY;
    } const cases[] = {{1, 0}, {0, 300}, {0.5f, 150}, {0.25f, 225}};
    for (const auto& c : cases)
    {
        scroll->SetVerticalNormalizedPosition(c.normalized);
        EXPECT_NEAR(ContentY(), c.contentY, 0.01f) << c.normalized;
        EXPECT_NEAR(scroll->VerticalNormalizedPosition(), c.normalized, 0.001f);
    }
}

TEST_F(ScrollRectTest, AWheelScrollsTheOnlyAxisTheViewHas)
{
    ScrollRect* scroll = MakeView(Movement::Clamped, false);
    scroll->SetScrollSensitivity(10);
    Step();
    UiDriver::Scroll("Canvas/View", {0, -3});
    EXPECT_NEAR(ContentY(), 30, 0.01f);
    // A sideways wheel on a vertical view scrolls it vertically.
    UiDriver::Scroll("Canvas/View", {-2, 0});
    EXPECT_NEAR(ContentY(), 10, 0.01f);
    UiDriver::Scroll("Canvas/View", {0, 90});
    EXPECT_NEAR(ContentY(), 0, 0.01f);
}

} // namespace
} // namespace CorvaTest
