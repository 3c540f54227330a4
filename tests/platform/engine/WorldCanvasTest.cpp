/*
 * Checks UI on canvases that stand in the 3D world: ray casts through a camera, their order
 * against screen-space UI and colliders, and the conversion between screen, world and
 * rectangle-local points. The fixture builds a camera, the world canvas Plate and its button;
 * tests add what else they need, then tap through WorldDriver or queue pointer events on
 * EventSystem and let Step process them. The numbers rest on a 1280 x 720 screen, a 60 degree
 * field of view and element positions counted from the parent's lower left corner.
 */
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/CanvasRaycaster.h"
#include "platform/engine/ColliderRaycaster.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Image.h"
#include "platform/engine/Mask.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/RectTransformUtility.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/Slider.h"
#include "platform/testkit/UiDriver.h"
#include "platform/testkit/WorldDriver.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/platform/testkit/UiTestSupport.h"
#include "tests/platform/testkit/WorldTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform::Engine;
using Platform::Testkit::UiDriver;
using Platform::Testkit::WorldDriver;
using Platform::Testkit::WorldHit;
using testing::HasSubstr;

namespace CorvaTest
{
namespace
{

// The camera at the origin looks along +z; a world canvas "Plate" of 4 x 2 world units is centred on
// (0, 0, 10), with a button of 2 x 1 in its middle (centre (640, 360) on the screen).
class WorldCanvasTest : public EngineTest
{
protected:
    // Reads the camera member, which must already be set. The pivot in the middle makes position
    // the centre of the canvas: size (4, 2) at (0, 0, 10) spans x from -2 to 2 and y from -1 to 1.
    // Without an enabled CanvasRaycaster the canvas could not be hit.
    SceneObject* WorldCanvas(const std::string& name, Vector3 position, Vector2 size, int sortingOrder = 0)
    {
        SceneObject* object = SceneObject::Create(name);
        auto* canvas = object->AddComponent<Canvas>();
        canvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
        canvas->SetWorldCamera(camera);
        canvas->SetSortingOrder(sortingOrder);
        RectTransform& rect = object->AddRectTransform();
        rect.SetPivot({0.5f, 0.5f});
        rect.SetSizeDelta(size);
        object->GetTransform().SetPosition(position);
        object->AddComponent<CanvasRaycaster>();
        return object;
    }
    template <class T>
    T* Control(const std::string& name, SceneObject* parent, Vector2 position, Vector2 size)
    {
        SceneObject* object = Element(name, parent, position, size);
        object->AddComponent<Panel>();
        return object->AddComponent<T>();
    }
    // Keeps the order of the hits. A hit whose object reference is empty reads as "?", so the list
    // still has one entry for each hit.
    static std::vector<std::string> Names(const std::vector<RaycastResult>& hits)
    {
        std::vector<std::string> names;
        for (const RaycastResult& hit : hits)
        {
            names.push_back(hit.sceneObject ? hit.sceneObject->Name() : "?");
        }
        return names;
    }
    static std::vector<std::string> Names(Vector2 point)
    {
        return Names(EventSystem::Current().RaycastAll(point));
    }

    // Must stay above plate: initializers run in declaration order, and WorldCanvas hands this
    // camera to the canvas.
    Camera* camera = NewCamera();
    SceneObject* plate = WorldCanvas("Plate", {0, 0, 10}, {4, 2});
    CanvasRaycaster* plateCaster = plate->GetComponent<CanvasRaycaster>();
    // Plate's lower left corner is at (-2, -1), so the button covers x from -1 to 1 and y from
    // -0.5 to 0.5.
    Button* button = Control<Button>("Button", plate, {1, 0.5f}, {2, 1});
};

TEST_F(WorldCanvasTest, AWorldCanvasButtonIsClickedThroughItsCameraAndNotByTheScreenCast)
{
    EXPECT_EQ(WorldDriver::ElementScreenPoint("Plate/Button"), Vector2(640, 360));
    WorldHit hit = WorldDriver::TapElement("Plate/Button");
    EXPECT_EQ(button->clicks, 1);
    EXPECT_EQ(hit.Topmost(), &button->GetSceneObject());
    EXPECT_EQ(hit.Module(), plateCaster);
    // This is 0.3 less than the 10 units from the camera's position to the plate, so the distance
    // isn't counted from that position.
    EXPECT_NEAR(hit.hits[0].distance, 9.7f, 1e-4f);
    EXPECT_EQ(hit.hits[0].worldPosition, Vector3(0, 0, 10));
    EXPECT_EQ(hit.hits[0].worldNormal, Vector3(0, 0, -1));
    // x = 1.5 is beside the button, which ends at 1, but still on the plate, which ends at 2.
    EXPECT_TRUE(WorldDriver::Tap(*camera, {1.5f, 0, 10}).hits.empty()) << "the plate itself draws nothing";

    // Its world units are no screen pixels: the screen's own cast passes it by.
    EXPECT_TRUE(EventSystem::Current().RaycastAll({0, 0}).empty());
    EXPECT_TRUE(EventSystem::Current().GraphicsInDrawOrder().empty());

    // Without its ray caster, or without a camera, nothing is hit.
    plateCaster->SetEnabled(false);
    EXPECT_TRUE(WorldDriver::TapElement("Plate/Button").hits.empty());
    plateCaster->SetEnabled(true);
    plate->GetComponent<Canvas>()->SetWorldCamera(nullptr);
    EXPECT_EQ(WorldDriver::ElementScreenPoint("Plate/Button"), Vector2(0, 0)) << "no camera: its own x and y";
    // The element's own point is now (0, 0), so the tap names the screen's centre, where the
    // button was hit before.
    EXPECT_TRUE(WorldDriver::Tap({640, 360}).hits.empty());
    EXPECT_EQ(button->clicks, 1);

    // Back in screen space, it is the screen cast's again.
    plate->GetComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::ScreenSpaceOverlay);
    // The button's extent around the origin is now read as pixels, so (0, 0) hits it. The same
    // point hit nothing while the canvas was in world space.
    EXPECT_EQ(Names(Vector2(0, 0)), (std::vector<std::string>{"Button"}));
}

// The order of one ray cast: screen-space UI, then the higher camera depth, the higher sorting order,
// the nearer.
TEST_F(WorldCanvasTest, TheUiInFrontOfAColliderTakesTheClickByAnExplicitOrder)
{
    SceneObject* hud = NewCanvas("Hud");
    auto* hudButton = Control<Button>("HudButton", hud, {600, 340}, {80, 40});
    SceneObject* farBox = NewBox("FarBox", {0, 0, 20});
    SceneObject* nearBox = NewBox("NearBox", {0, 0, 5});
    nearBox->SetActive(false);
    const Vector2 centre{640, 360};

    const WorldHit hit = WorldDriver::Tap(centre);
    EXPECT_EQ(Names(hit.hits), (std::vector<std::string>{"HudButton", "Button", "FarBox"}));
    EXPECT_EQ(hit.hits[0].module.Get(), nullptr) << "the screen's own cast";
    EXPECT_EQ(hit.hits[1].module.Get(), plateCaster);
    EXPECT_EQ(hit.hits[2].module.Get(), camera->GetComponent<ColliderRaycaster>());
    EXPECT_EQ(hudButton->clicks, 1);
    EXPECT_EQ(button->clicks, 0);

    hud->SetActive(false);
    WorldDriver::Tap(centre);
    EXPECT_EQ(button->clicks, 1) << "the world canvas in front of the box";
    EXPECT_EQ(Clicks(farBox), 0);

    nearBox->SetActive(true);
    // Sorting orders are equal here, so distance decides: the near box stands at z = 5, the plate
    // at 10.
    EXPECT_EQ(Names(centre), (std::vector<std::string>{"NearBox", "Button", "FarBox"}));
    WorldDriver::Tap(centre);
    EXPECT_EQ(Clicks(nearBox), 1);

    // The colliders rank as sorting order 0: at 0 the plate's button was sorted among them by
    // distance, at 1 it goes before both.
    plate->GetComponent<Canvas>()->SetSortingOrder(1);
    EXPECT_EQ(Names(centre), (std::vector<std::string>{"Button", "NearBox", "FarBox"}))
        << "a higher sorting order goes before a nearer collider";

    // A camera that draws later sees its colliders in front of all the first camera sees.
    Camera* roleCamera = NewCamera("RoleCamera");
    roleCamera->SetDepth(1);
    // The two masks share no layer, so each box is hit through one camera: RoleBox on layer 9
    // through roleCamera, the others through the first. RoleBox comes first although it is the
    // farthest, at z = 30, because its camera's depth is higher.
    roleCamera->GetComponent<ColliderRaycaster>()->SetEventMask(1 << 9);
    camera->GetComponent<ColliderRaycaster>()->SetEventMask(~(1 << 9));
    SceneObject* roleBox = NewBox("RoleBox", {0, 0, 30});
    roleBox->SetLayer(9);
    const auto all = EventSystem::Current().RaycastAll(centre);
    EXPECT_EQ(Names(all), (std::vector<std::string>{"RoleBox", "Button", "NearBox", "FarBox"}));
    EXPECT_EQ(all[0].module.Get(), roleCamera->GetComponent<ColliderRaycaster>());
}

struct CanvasOrderCase
{
    int sortingA;
    int sortingB;
    std::vector<std::string> order;
};

TEST_F(WorldCanvasTest, WorldCanvasesSortBySortingOrderThenDistanceAndTheirGraphicsByDrawOrder)
{
    // Its button also lies under (640, 360) and would appear in the names.
    plate->SetActive(false);
    SceneObject* a = WorldCanvas("A", {0, 0, 10}, {4, 2});
    Element("PanelA", a, {0, 0}, {4, 2})->AddComponent<Panel>();
    SceneObject* b = WorldCanvas("B", {0, 0, 12}, {4, 2});
    Element("BackB", b, {0, 0}, {4, 2})->AddComponent<Panel>();
    Element("FrontB", b, {0, 0}, {4, 2})->AddComponent<Panel>();
    // A stands at z = 10 and B at 12. Equal orders put the nearer A first; otherwise the higher
    // order wins, so A at -1 falls behind B at 0. FrontB precedes BackB in each row because it is
    // the later sibling and is drawn on top.
    const CanvasOrderCase cases[] = {
        {0, 0, {"PanelA", "FrontB", "BackB"}},
        {0, 1, {"FrontB", "BackB", "PanelA"}},
        {1, 0, {"PanelA", "FrontB", "BackB"}},
        {-1, 0, {"FrontB", "BackB", "PanelA"}},
    };
    for (const CanvasOrderCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "sorting orders " << c.sortingA << ", " << c.sortingB);
        a->GetComponent<Canvas>()->SetSortingOrder(c.sortingA);
        b->GetComponent<Canvas>()->SetSortingOrder(c.sortingB);
        EXPECT_EQ(Names(Vector2(640, 360)), c.order);
    }
}

TEST_F(WorldCanvasTest, AWorldCanvasRayCastKeepsToItsMasksAndCanvasGroups)
{
    // A clip of the plate's left half, with a child reaching over the whole plate.
    SceneObject* clip = Element("Clip", plate, {0, 0}, {2, 2});
    clip->AddComponent<Panel>();
    clip->AddComponent<Mask>();
    // Clip covers x from -2 to 0, Inner from -2 to 2. At x = -1 both are hit, the child first; at
    // x = 1 only Inner reaches the point, and the mask cuts it off there.
    auto* inner = Control<Button>("Inner", clip, {0, 0}, {4, 2});
    button->GetSceneObject().SetActive(false);

    EXPECT_EQ(Names(WorldDriver::ScreenPoint(*camera, {-1, 0, 10})),
              (std::vector<std::string>{"Inner", "Clip"}));
    EXPECT_TRUE(Names(WorldDriver::ScreenPoint(*camera, {1, 0, 10})).empty()) << "outside the mask";

    // The group sits on Clip but also governs its child, so turning blocking off takes away both
    // hits, and turning it on again lets the click through to Inner.
    auto* group = clip->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    EXPECT_TRUE(WorldDriver::Tap(*camera, {-1, 0, 10}).hits.empty());
    EXPECT_EQ(inner->clicks, 0);
    group->SetBlocksRaycasts(true);
    WorldDriver::Tap(*camera, {-1, 0, 10});
    EXPECT_EQ(inner->clicks, 1);
}

TEST_F(WorldCanvasTest, AnElementsScreenPointIsItsCentreSeenThroughItsCanvasCamera)
{
    // Centred 2.8867513 above the plate's centre: a quarter of the view's height at 10 units (field of
    // view 60), so three quarters up the screen.
    SceneObject* label = Element("Label", plate, {1.5f, 2.3867513f + 1.0f}, {1, 1});
    const RectTransform& rect = *label->GetRectTransform();
    EXPECT_EQ(RectTransformUtility::EventCameraOf(rect), camera);
    // Label's centre is x = -2 + 1.5 + 0.5 = 0 and y = -1 + 3.3867513 + 0.5 = 2.8867513. Half the
    // view's height at 10 units is 10 * tan(30 degrees) = 5.7735, so the screen y is 360 + 360 *
    // 0.5 = 540.
    EXPECT_EQ(RectTransformUtility::ScreenPointOf(rect), Vector2(640, 540));
    EXPECT_EQ(WorldDriver::ElementScreenPoint("Plate/Label"), Vector2(640, 540));

    // At 20 units the same height is an eighth of the view: 360 + 720 / 8 = 450.
    camera->GetSceneObject().GetTransform().SetPosition({0, 0, -10});
    EXPECT_EQ(RectTransformUtility::ScreenPointOf(rect), Vector2(640, 450)) << "twice as far";

    // A screen-space element's point is its own.
    SceneObject* hud = NewCanvas("Hud");
    SceneObject* hudLabel = Element("HudLabel", hud, {100, 200}, {50, 20});
    EXPECT_EQ(RectTransformUtility::EventCameraOf(*hudLabel->GetRectTransform()), nullptr);
    EXPECT_EQ(RectTransformUtility::ScreenPointOf(*hudLabel->GetRectTransform()), Vector2(125, 210));
    EXPECT_EQ(UiDriver::ScreenPoint("Hud/HudLabel"), Vector2(125, 210));
}

// A screen point under the camera is a ray, met with the rectangle's plane; without a camera (screen
// space) it is the point's own x and y.
TEST_F(WorldCanvasTest, AScreenPointMeetsARectanglesPlaneAlongTheCamerasRay)
{
    const RectTransform& rect = *plate->GetRectTransform();
    SceneObject* nearer = Element("Nearer", plate, {0, 0}, {4, 2});
    nearer->GetTransform().SetPosition({0, 0, 5});
    const struct
    {
        Vector3 world;
        const RectTransform* in;
    } cases[] = {
        {{0, 0, 10}, &rect},         // the pivot reads (0, 0)
        {{1.5f, -0.75f, 10}, &rect}, // apart by their distance on the plate
        {{-1.9f, 0.9f, 10}, &rect},
        {{-1, 0.5f, 5}, nearer->GetRectTransform()}, // a nearer plane, in its own space
    };
    for (const auto& test : cases)
    {
        const Vector2 screen = WorldDriver::ScreenPoint(*camera, test.world);
        Vector2 local;
        ASSERT_TRUE(
            RectTransformUtility::ScreenPointToLocalPointInRectangle(*test.in, screen, camera, local));
        // The transform gives the expected value independently of the ray: for (1.5, -0.75, 10) on
        // the plate, both must read (1.5, -0.75).
        const Vector3 expected = test.in->GetTransform().InverseTransformPoint(test.world);
        EXPECT_NEAR(local.x, expected.x, 1e-4f) << test.world.ToString();
        EXPECT_NEAR(local.y, expected.y, 1e-4f) << test.world.ToString();
        Vector3 world;
        ASSERT_TRUE(
            RectTransformUtility::ScreenPointToWorldPointInRectangle(*test.in, screen, camera, world));
        EXPECT_NEAR(world.z, test.world.z, 1e-4f);
    }
    // The screen's corner lands where the camera shows it, on either plane.
    const RectTransform* const planes[] = {&rect, nearer->GetRectTransform()};
    for (const RectTransform* in : planes)
    {
        Vector3 world;
        ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(*in, {1280, 0}, camera, world));
        const Vector2 shown = WorldDriver::ScreenPoint(*camera, world);
        EXPECT_NEAR(shown.x, 1280, 1e-3f);
        EXPECT_NEAR(shown.y, 0, 1e-3f);
    }
    // A plane behind the camera, or one the ray runs along, is missed.
    Vector2 local{7, 7};
    nearer->GetTransform().SetPosition({0, 0, -5});
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*nearer->GetRectTransform(),
                                                                          {640, 360}, camera, local));
    // Turned by 90 degrees about y, the plane contains the z axis. The ray from the screen's
    // centre runs along that axis, so there is no single meeting point.
    nearer->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    nearer->GetTransform().SetPosition({0, 0, 5});
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*nearer->GetRectTransform(),
                                                                          {640, 360}, camera, local));
    // Neither miss wrote to the output: local keeps the value it had before the calls.
    EXPECT_EQ(local, Vector2(7, 7));
    // Screen space: pixels are world units.
    SceneObject* hud = NewCanvas("Hud");
    SceneObject* hudLabel = Element("HudLabel", hud, {100, 200}, {50, 20});
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*hudLabel->GetRectTransform(),
                                                                         {110, 205}, nullptr, local));
    // The label's pivot is its lower left corner, so the result is (110, 205) - (100, 200) = (10,
    // 5).
    EXPECT_EQ(local, Vector2(10, 5));
}

// The slider and the scroll view read the pointer through the camera of the press: on a world canvas
// a screen pixel is no world unit.
TEST_F(WorldCanvasTest, ASliderAndAScrollViewOnAWorldCanvasFollowThePointersRay)
{
    // The button covers y from -0.5 to 0.5 and would overlap the view built below, which covers y
    // from -1 to 0.
    button->GetSceneObject().SetActive(false);
    SceneObject* object = Element("Slider", plate, {0, 1.5f}, {4, 0.5f});
    object->AddComponent<Image>();
    auto* slider = object->AddComponent<Slider>();
    SceneObject* area = Element("Area", object, {0, 0}, {4, 0.5f});
    SceneObject* handle = Element("Handle", area, {0, 0}, {0.2f, 0.5f});
    slider->SetHandleRect(handle->GetRectTransform());
    // The slider's point at a share of its length, on the screen.
    const auto at = [&](float share) {
        // The slider runs from x = -2 to 2, with its middle at y = -1 + 1.5 + 0.25 = 0.75. A share
        // of 0.25 is x = -1.
        return WorldDriver::ScreenPoint(*camera, {-2.0f + 4.0f * share, 0.75f, 10});
    };
    EventSystem& events = EventSystem::Current();
    events.QueuePointerDown(at(0.25f));
    Step();
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-4f);
    for (const float share : {0.4f, 0.6f, 0.9f})
    {
        events.QueuePointerMove(at(share));
        Step();
        EXPECT_NEAR(slider->Value(), share, 1e-4f);
    }
    // The release ends this press before the slider is switched off and a new press goes to the
    // view.
    events.QueuePointerUp(at(0.9f));
    Step();

    // A view of the plate's lower half scrolling a content twice its height.
    object->SetActive(false);
    SceneObject* view = Element("View", plate, {0, 0}, {4, 1});
    view->AddComponent<Image>();
    SceneObject* content = Element("Content", view, {0, 0}, {4, 2});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->SetContent(content->GetRectTransform());
    scroll->SetHorizontal(false);
    // The content starts with its lower edge on the view's, so pulling it up opens a gap below
    // that a bounded movement type would resist. With inertia off, it rests where the drag left
    // it.
    scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
    scroll->SetInertia(false);
    const Vector2 from = WorldDriver::ScreenPoint(*camera, {0, -0.5f, 10});
    const Vector2 to = WorldDriver::ScreenPoint(*camera, {0, 0.25f, 10});
    events.QueuePointerDown(from);
    Step();
    for (int i = 1; i <= 4; ++i)
    {
        events.QueuePointerMove(from + (to - from) * (static_cast<float>(i) / 4.0f));
        Step();
    }
    events.QueuePointerUp(to);
    Step();
    // The pointer travels from y = -0.5 to 0.25, which is 0.75 world units, in four moves. On the
    // screen that is about 47 pixels, so a content moved by pixels would end far off.
    EXPECT_NEAR(content->GetRectTransform()->AnchoredPosition().y, 0.75f, 1e-4f);
}

TEST_F(WorldCanvasTest, TheWorldCanvasAndItsRayCasterShowInTheSceneDump)
{
    plate->GetComponent<Canvas>()->SetSortingOrder(2);
    const std::string dump = SceneManager::Dump();
    EXPECT_THAT(dump, HasSubstr("Platform::Engine::Canvas {sortingOrder=2, renderMode=WorldSpace, "
                                "worldCamera=\"MainCamera\"}"));
    EXPECT_THAT(dump, HasSubstr("Platform::Engine::CanvasRaycaster {camera=\"MainCamera\"}"));
    // The ray caster shows its canvas's camera, so clearing the camera on the canvas changes the
    // caster's entry as well.
    plate->GetComponent<Canvas>()->SetWorldCamera(nullptr);
    EXPECT_THAT(SceneManager::Dump(), HasSubstr("Platform::Engine::CanvasRaycaster {camera=\"none\"}"));
}

} // namespace
} // namespace CorvaTest
