// The controls that read where the pointer is, pressed and dragged through the engine's event system
// under the GUI module's own perspective UI camera: the sliders, the slider lock, the scroll area and
// the rich text's links; and the elements' screen points, also lifted toward the camera, where a screen
// pixel covers less of the element.
#include "framework/gui/GUIRichText.h"
#include "framework/gui/GUIScript.h"
#include "framework/gui/controls/ExtSlider.h"
#include "framework/gui/controls/GUIScrollRect.h"
#include "framework/gui/controls/GUISlider.h"
#include "framework/gui/controls/GUISliderLock.h"
#include "framework/gui/controls/SliderLock.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/Camera.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Font.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/RectTransformUtility.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture2D.h"
#include "platform/testkit/UiDriver.h"
#include "tables/settings_framework.h"
#include "tests/framework/gui/FontTestSupport.h"
#include "tests/framework/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace CorvaTest
{
namespace
{

using namespace CorvaFramework;
using Platform::Engine::EventSystem;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;
using Platform::Testkit::UiDriver;

std::shared_ptr<Platform::Engine::Sprite> MakeSprite()
{
    auto texture =
        std::make_shared<Platform::Engine::Texture2D>(64, 64, Platform::Engine::TextureFormat::RGBA32, false);
    return Platform::Engine::Sprite::Create(texture, {0, 0, 20, 20}, {0.5f, 0.5f});
}

class GUIPointerCameraTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_NE(gui->Camera(), nullptr);
        ASSERT_FALSE(gui->Camera()->orthographic);
        wnd = Wnd("MapUI");
    }

    // Where the GUI module's camera shows a point of the object's local space.
    Vector2 ScreenOf(const SceneObject& object, Vector2 local) const
    {
        const Vector3 world = object.GetTransform().TransformPoint(Vector3(local.x, local.y, 0.0f));
        return Platform::Engine::RectTransformUtility::WorldToScreenPoint(gui->Camera(), world);
    }

    static void Lift(const UIElement& element, float towardCamera)
    {
        Platform::Engine::Transform& transform = element.MainGo()->Go()->GetTransform();
        transform.SetPosition(transform.Position() + Vector3(0.0f, 0.0f, -towardCamera));
    }

    void Down(Vector2 at)
    {
        EventSystem::Current().QueuePointerDown(at);
        Step();
    }
    void Move(Vector2 at)
    {
        EventSystem::Current().QueuePointerMove(at);
        Step();
    }
    void Up(Vector2 at)
    {
        EventSystem::Current().QueuePointerUp(at);
        Step();
    }

    std::shared_ptr<GUIPanel> wnd;
};

// A slider control and the engine slider under it.
struct SliderCase
{
    const char* name;
    std::function<std::shared_ptr<GUISliderBase>(const std::string&, const std::shared_ptr<GUIPanel>&)> make;
    // The value at the area's ends.
    float min;
    float max;
};

TEST_F(GUIPointerCameraTest, ASliderTakesTheValueWhereTheCameraShowsThePointer)
{
    const SliderCase cases[] = {
        {"slider",
         [](const std::string& key, const std::shared_ptr<GUIPanel>& parent) -> std::shared_ptr<GUISliderBase>
         {
             return GUISlider::CreateSlider(key, "11", "12", "13", 300, 200, 200, 20, parent, 0.0f, true,
                                            GUISelectable::eTransition::None, 0.0f, 100.0f, 0, true, false);
         },
         0.0f, 100.0f},
        {"slider lock",
         [](const std::string& key, const std::shared_ptr<GUIPanel>& parent) -> std::shared_ptr<GUISliderBase>
         {
             return GUISliderLock::CreateSliderLock(key, "11", "12", "13", 300, 200, 200, 20, parent, true,
                                                    GUISelectable::eTransition::None, 0, true, false);
         },
         0.0f, 1.0f},
    };
    for (const SliderCase& c : cases)
    {
        {
            SCOPED_TRACE(c.name);
            const auto element = c.make(c.name, wnd);
            for (const char* name : {"11", "12", "13"})
            {
                element->OnResoureSprite(name, MakeSprite());
            }
            element->ReSize();
            Step();
            SceneObject* main = element->MainGo()->Go();
            auto* slider = main->GetComponent<Platform::Engine::Slider>();
            ASSERT_NE(slider, nullptr);
            const SceneObject& area =
                *element->GetMemberObject<CGameObject>(GUISliderBase::Enum_HandleAreaRect)->Go();
            const Platform::Engine::Rect rect = area.GetRectTransform()->GetRect();
            const auto at = [&](float share) {
                return ScreenOf(area, {rect.x + share * rect.width, rect.center().y});
            };
            const auto value = [&](float share) { return c.min + share * (c.max - c.min); };
            const float tolerance = (c.max - c.min) * 1e-4f;

            // Pressed on the handle's pivot, which sits at the area's start: the value stays the lowest.
            const SceneObject& handle =
                *element->GetMemberObject<CGameObject>(GUISliderBase::Enum_Handle)->Go();
            Down(ScreenOf(handle, {0.0f, 0.0f}));
            EXPECT_NEAR(slider->Value(), value(0.0f), tolerance);
            // Two points apart read apart by their share of the area.
            for (const float share : {0.2f, 0.35f, 0.8f})
            {
                Move(at(share));
                EXPECT_NEAR(slider->Value(), value(share), tolerance) << share;
            }
            // Past the area's end, as far as the screen's corner: the end.
            Move({static_cast<float>(Platform::Engine::Screen::Width()), 0.0f});
            EXPECT_NEAR(slider->Value(), value(1.0f), tolerance);
            Up(at(0.8f));
            element->Destroy();
            Step();
        }
    }
}

TEST_F(GUIPointerCameraTest, AScrollAreaFollowsTheFingerByWhatTheCameraShows)
{
    {
        const auto scroll =
            GUIScrollRect::CreateScrollRect("Bag", 100, 100, 200, 100, 0, false, {200, 50}, wnd,
                                            UIAroundPivot::TopLeft, UIAnchor::TopLeft, 1, false);
        for (int i = 0; i < 6; ++i)
        {
            UIElement::Create<BoxElement>("Row" + std::to_string(i), scroll, 0, 0, 10, 10, false);
        }
        scroll->ScrollRect()->SetInertia(false);
        Step();
        SceneObject& view = *scroll->MainGo()->Go();
        const Platform::Engine::Rect rect = view.GetRectTransform()->GetRect();
        const Vector2 from = ScreenOf(view, rect.center());
        // 30 units up the area's own plane, where the camera shows them.
        const Vector2 to = ScreenOf(view, rect.center() + Vector2(0.0f, 30.0f));
        Down(from);
        for (int i = 1; i <= 4; ++i)
        {
            Move(from + (to - from) * (static_cast<float>(i) / 4.0f));
        }
        Up(to);
        EXPECT_NEAR(scroll->GridLayout()->Go()->GetRectTransform()->AnchoredPosition().y, 30.0f, 1e-2f);
        scroll->Destroy();
        Step();
    }
    // The testkit's own drag on the canvas plane: one unit per pixel.
    const auto scroll = GUIScrollRect::CreateScrollRect("Bag", 100, 100, 200, 100, 0, false, {200, 50}, wnd,
                                                        UIAroundPivot::TopLeft, UIAnchor::TopLeft, 1, false);
    for (int i = 0; i < 6; ++i)
    {
        UIElement::Create<BoxElement>("Row" + std::to_string(i), scroll, 0, 0, 10, 10, false);
    }
    scroll->ScrollRect()->SetInertia(false);
    Step();
    ASSERT_TRUE(UiDriver::Drag("UI Camera/_Group_Normal/MapUI/Bag", {0, 60}, 4).ReachedElement());
    EXPECT_NEAR(scroll->GridLayout()->Go()->GetRectTransform()->AnchoredPosition().y, 60.0f, 1e-2f);
}

TEST_F(GUIPointerCameraTest, AnElementsScreenPointIsWhereTheCameraShowsItsPivotAndReadsBackAsZero)
{
    Vector2 flat;
    for (const float lift : {0.0f, 40.0f})
    {
        SCOPED_TRACE(lift);
        const auto box = UIElement::Create<BoxElement>("Box", wnd, 300, 200, 100, 50, false);
        Lift(*box, lift);
        const Vector3 point = GUIScript::GetScreenPoint(box);
        const Vector2 shown = ScreenOf(*box->MainGo()->Go(), {0.0f, 0.0f});
        EXPECT_NEAR(point.x, shown.x, 1e-3f);
        EXPECT_NEAR(point.y, shown.y, 1e-3f);
        const Vector3 back = box->GetPointByScreenPoint(point);
        EXPECT_NEAR(back.x, 0.0f, 1e-3f);
        EXPECT_NEAR(back.y, 0.0f, 1e-3f);
        if (lift == 0.0f)
        {
            flat = {point.x, point.y};
        }
        else
        {
            // Nearer the camera the same place lies farther from the screen's middle.
            const Vector2 middle{static_cast<float>(Platform::Engine::Screen::Width()) * 0.5f,
                                 static_cast<float>(Platform::Engine::Screen::Height()) * 0.5f};
            EXPECT_GT((Vector2(point.x, point.y) - middle).sqrMagnitude(), (flat - middle).sqrMagnitude());
        }
        box->Destroy();
        Step();
    }
}

// The ray the UI camera casts through a screen point starts on its near plane and shows at that point all
// along, so the window's plane meets it where the window shows the point (the corners included).
TEST_F(GUIPointerCameraTest, TheCamerasRayThroughAScreenPointShowsAtThatPointAllAlong)
{
    const Platform::Engine::Camera* camera = gui->Camera();
    const Vector3 eye = camera->GetSceneObject().GetTransform().Position();
    const Vector3 forward = camera->GetSceneObject().GetTransform().forward();
    const float width = static_cast<float>(Platform::Engine::Screen::Width());
    const float height = static_cast<float>(Platform::Engine::Screen::Height());
    const float plane = wnd->MainGo()->Go()->GetTransform().Position().z;
    const Vector2 points[] = {
        {0, 0}, {width, 0}, {0, height}, {width, height}, {width / 2, height / 2}, {123.5f, height - 17.25f}};
    for (const Vector2 point : points)
    {
        SCOPED_TRACE(Vector3(point).ToString());
        const auto ray = camera->ScreenPointToRay(Vector3(point));
        EXPECT_NEAR(Vector3::Dot(ray.origin - eye, forward), camera->nearClipPlane, 1e-3f);
        const float toPlane = (plane - ray.origin.z) / ray.direction.z;
        for (const float along : {toPlane * 0.25f, toPlane, toPlane * 1.5f})
        {
            const Vector3 shown = camera->WorldToScreenPoint(ray.GetPoint(along));
            EXPECT_NEAR(shown.x, point.x, 2e-2f) << along;
            EXPECT_NEAR(shown.y, point.y, 2e-2f) << along;
        }
    }
}

TEST_F(GUIPointerCameraTest, AClickOnARichTextsLinkFindsTheLinkWhereTheCameraShowsIt)
{
    AddFontRows("system");
    auto& config = FrameworkGlobalConfigDataPool::Instance();
    auto row = std::make_shared<FrameworkGlobalConfig>();
    row->ID = "UrlTextParam";
    row->Value = "UrlName";
    config.Add(row->ID, row);
    {
        const auto rich = GUIRichText::CreateRichText("Rich", "#ITEMLINK<STR:Sword,ID:1001># and more", 200,
                                                      100, wnd, 400, 100, "system", false);
        rich->Label()->SetFontSize(20);
        TextElementResource font;
        font.font = std::make_shared<Platform::Engine::Font>("Test");
        font.instanceId = 1;
        rich->OnResoure("9001", font);
        Step(3);
        RichTextComponent* text = rich->mRichText();
        ASSERT_NE(text, nullptr);
        const auto& links = text->Model().GetAllUrlInfo();
        ASSERT_EQ(links.size(), 1u);
        ASSERT_FALSE(links[0].boxes.empty());
        const Platform::Engine::Rect box = links[0].boxes[0];
        const SceneObject& object = text->GetSceneObject();
        // On the link, then beside it (a miss is told with the empty name): a press is read where the
        // camera shows the text.
        const Vector2 on = ScreenOf(object, box.center());
        Down(on);
        Up(on);
        EXPECT_EQ(rich->GetData("UrlName"), "STR:Sword,ID:1001");
        const Vector2 beside = ScreenOf(object, {box.xMax() + 150.0f, box.center().y});
        Down(beside);
        Up(beside);
        EXPECT_EQ(rich->GetData("UrlName"), "");
        rich->Destroy();
        Step();
    }
    config.Clear();
    ClearFontRows();
}

} // namespace
} // namespace CorvaTest
