/*
 * Checks that a screen point becomes a ray, that the ray meets box and mesh colliders in the right
 * order, and that the result reaches the right event handlers. Most tests place colliders in front
 * of one camera, aim or tap at a world point through WorldDriver, and compare the names, distances
 * and click counts that come back. Aiming only casts, while a tap also sends the pointer events.
 * Distances run from the near plane, not from the camera. Later tests call the event dispatch
 * directly, read the scene dump and check the ray by itself.
 */
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ColliderRaycaster.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/EventTrigger.h"
#include "platform/engine/ExecuteEvents.h"
#include "platform/engine/MeshCollider.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/math/Mathf.h"
#include "platform/testkit/WorldDriver.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/platform/testkit/WorldTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Platform::Engine;
using Platform::Testkit::WorldDriver;
using Platform::Testkit::WorldHit;
using testing::HasSubstr;

namespace CorvaTest
{
namespace
{

// The camera sits at the origin looking along +z; its rays start on the near plane (0.3).
class ColliderRaycastTest : public EngineTest
{
protected:
    // Keeps the hits in cast order, front to back, so comparing the list checks order as well as
    // content. A hit without an object becomes "?" and not a crash.
    std::vector<std::string> Names(const WorldHit& hit) const
    {
        std::vector<std::string> names;
        for (const RaycastResult& result : hit.hits)
        {
            names.push_back(result.sceneObject ? result.sceneObject->Name() : "?");
        }
        return names;
    }
    // Projects the world point to the screen and casts back through it, so the ray passes through
    // that point whatever stands before it. It leaves click counts alone.
    WorldHit AimAt(Vector3 world) const { return WorldDriver::Aim(WorldDriver::ScreenPoint(*camera, world)); }

    Camera* camera = NewCamera();
    // Must stay declared after camera: members are initialised in declaration order and this one
    // reads it.
    ColliderRaycaster* raycaster = camera->GetComponent<ColliderRaycaster>();
};

TEST_F(ColliderRaycastTest, AWorldTapReachesTheNearestBoxThroughTheCamerasRayCasterWithEveryHitFrontToBack)
{
    SceneObject* farBox = NewBox("Far", {0, 0, 10});
    SceneObject* nearBox = NewBox("Near", {0, 0, 5});
    // Covers x from 4.5 to 5.5 while the ray runs along x = 0, so it must not appear among the
    // hits.
    NewBox("Aside", {5, 0, 10});

    const WorldHit hit = WorldDriver::Tap(*camera, {0, 0, 10});
    // A point straight ahead lands in the middle of the screen, which makes the screen 1280 by
    // 720.
    EXPECT_EQ(hit.point, Vector2(640, 360));
    ASSERT_EQ(Names(hit), (std::vector<std::string>{"Near", "Far"}));
    EXPECT_EQ(hit.Module(), raycaster);
    EXPECT_EQ(hit.hits[1].module.Get(), raycaster);
    // The near box is one unit deep, so its front face is at 5 - 0.5 = 4.5, and 4.5 - 0.3 = 4.2.
    // The far box gives 9.5 - 0.3 = 9.2 in the same way.
    EXPECT_NEAR(hit.hits[0].distance, 4.2f, 1e-4f);
    EXPECT_NEAR(hit.hits[1].distance, 9.2f, 1e-4f);
    EXPECT_EQ(hit.hits[0].worldPosition, Vector3(0, 0, 4.5f));
    EXPECT_EQ(hit.hits[0].worldNormal, Vector3(0, 0, -1));
    EXPECT_EQ(Clicks(nearBox), 1);
    EXPECT_EQ(Clicks(farBox), 0) << "behind the near box";
    // The same point again, by mouse instead of touch: the nearest box takes both kinds of
    // pointer.
    WorldDriver::Click(hit.point);
    EXPECT_EQ(Clicks(nearBox), 2) << "the mouse";

    // A screen point outside the camera's viewport sees nothing.
    camera->rect = {0.5f, 0.0f, 0.5f, 1.0f};
    // The viewport is now the right half, from x = 640 on, so x = 100 lies outside it and no ray
    // is cast into the scene.
    EXPECT_TRUE(WorldDriver::Aim({100, 360}).hits.empty());
}

// Boxes at one place tie; the tie goes by the order they became enabled, whichever leave in between.
TEST_F(ColliderRaycastTest, TiedBoxesKeepTheOrderTheyWereEnabledInAcrossDisablesAndDestroys)
{
    std::vector<SceneObject*> boxes;
    for (const char* name : {"A", "B", "C", "D", "E"})
    {
        boxes.push_back(NewBox(name, {0, 0, 10}));
    }
    const auto aimed = [this] { return Names(AimAt({0, 0, 10})); };
    ASSERT_EQ(aimed(), (std::vector<std::string>{"A", "B", "C", "D", "E"}));

    // B leaves through its component and D through its object; both ways must free the place in
    // the order.
    boxes[1]->GetComponent<BoxCollider>()->SetEnabled(false);
    boxes[3]->SetActive(false);
    EXPECT_EQ(aimed(), (std::vector<std::string>{"A", "C", "E"}));
    // D comes back before B, the reverse of how they left, so the result shows that the order of
    // return counts and not the original one.
    boxes[3]->SetActive(true);
    boxes[1]->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_EQ(aimed(), (std::vector<std::string>{"A", "C", "E", "D", "B"})) << "back at the end, in turn";

    boxes[4]->GetComponent<BoxCollider>()->SetEnabled(false);
    // A is destroyed while E is out, so the list shrinks at its front before E joins again. C, D
    // and B must keep their relative order.
    SceneObject::DestroyImmediate(boxes[0]);
    boxes[4]->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_EQ(aimed(), (std::vector<std::string>{"C", "D", "B", "E"}));
}

// A box placed by its transform (a parent's scale too), its centre and size, aimed at through a world
// point; a negative distance is a miss.
struct BoxCase
{
    const char* name;
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
    // Applied evenly to all three axes of the parent, on top of the box's own scale.
    float parentScale;
    Vector3 center;
    Vector3 size;
    // A world point that the ray passes through, not necessarily a point on the box.
    Vector3 aim;
    // Measured along the ray from the near plane, so a slanted ray gives a longer distance to the
    // same depth.
    float distance;
};

TEST_F(ColliderRaycastTest, ABoxIsPlacedByItsTransformCentreAndSize)
{
    // A ray towards (1, 0, 10) goes 0.1 sideways per unit of depth, so each unit of depth is
    // sqrt(1 + 0.01) long. The case aimed at x = 2 uses sqrt(1.04) for the same reason.
    const float slant = std::sqrt(1.01f);
    // The straight distances are the front face minus 0.3. Turned along z, a box of length 4
    // begins at 10 - 2 = 8, giving 7.7; a parent scale of 2 or a size of -2 puts the face at 9,
    // giving 8.7. A ray that starts inside a box does not hit it, and neither does one aimed at a
    // box with no depth.
    const BoxCase cases[] = {
        {"unit box", {0, 0, 10}, {}, {1, 1, 1}, 1, {}, {1, 1, 1}, {0, 0, 10}, 9.2f},
        {"stretched along x", {0, 0, 10}, {}, {4, 1, 1}, 1, {}, {1, 1, 1}, {1, 0, 10}, 9.2f * slant},
        {"stretched, then turned to lie along z",
         {0, 0, 10},
         {0, 90, 0},
         {4, 1, 1},
         1,
         {},
         {1, 1, 1},
         {0, 0, 10},
         7.7f},
        {"turned: no longer wide", {0, 0, 10}, {0, 90, 0}, {4, 1, 1}, 1, {}, {1, 1, 1}, {1, 0, 10}, -1},
        {"a parent's scale", {0, 0, 10}, {}, {1, 1, 1}, 2, {}, {1, 1, 1}, {0, 0, 10}, 8.7f},
        {"centre moved aside", {0, 0, 10}, {}, {1, 1, 1}, 1, {2, 0, 0}, {1, 1, 1}, {0, 0, 10}, -1},
        {"centre moved aside, aimed at",
         {0, 0, 10},
         {},
         {1, 1, 1},
         1,
         {2, 0, 0},
         {1, 1, 1},
         {2, 0, 10},
         9.2f * std::sqrt(1.04f)},
        {"negative size", {0, 0, 10}, {}, {1, 1, 1}, 1, {}, {-2, -2, -2}, {0, 0, 10}, 8.7f},
        {"behind the camera", {0, 0, -10}, {}, {1, 1, 1}, 1, {}, {1, 1, 1}, {0, 0, 10}, -1},
        {"beyond the far clip plane", {0, 0, 1200}, {}, {1, 1, 1}, 1, {}, {1, 1, 1}, {0, 0, 10}, -1},
        {"around the ray's start", {0, 0, 0}, {}, {1, 1, 1}, 1, {}, {2, 2, 2}, {0, 0, 10}, -1},
        {"flat", {0, 0, 10}, {}, {1, 1, 0}, 1, {}, {1, 1, 1}, {0, 0, 10}, -1},
    };
    for (const BoxCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SceneObject* parent = SceneObject::Create("Parent");
        parent->GetTransform().SetLocalScale(Vector3(c.parentScale, c.parentScale, c.parentScale));
        // The parent carries the position and the box sits at local zero, so the parent's scale
        // enlarges the box without moving it.
        parent->GetTransform().SetPosition(c.position);
        SceneObject* box = NewBox("Box", c.position);
        box->SetParent(parent);
        // Local values are written after the parent is set, so whatever parenting does to them is
        // replaced by the values from the table.
        box->GetTransform().SetLocalPosition(Vector3::zero());
        box->GetTransform().SetLocalEulerAngles(c.euler);
        box->GetTransform().SetLocalScale(c.scale);
        auto* collider = box->GetComponent<BoxCollider>();
        collider->SetCenter(c.center);
        collider->SetSize(c.size);

        const WorldHit hit = AimAt(c.aim);
        if (c.distance < 0)
        {
            EXPECT_TRUE(hit.hits.empty());
        }
        else
        {
            ASSERT_EQ(hit.hits.size(), 1u);
            EXPECT_NEAR(hit.hits[0].distance, c.distance, 1e-3f);
            // The face met looks back at the camera in every hitting case, even for the turned
            // box, whose normal must be given in world space.
            EXPECT_EQ(hit.hits[0].worldNormal, Vector3(0, 0, -1));
        }
        // Takes the box away with its parent; one left behind would add a second hit to the next
        // case.
        Object::DestroyImmediate(parent);
    }
}

TEST_F(ColliderRaycastTest, ATriggersListenersRunForEachKindOnTheObjectItsColliderPutsUnderTheFinger)
{
    SceneObject* chest = SceneObject::Create("Chest");
    chest->GetTransform().SetPosition({0, 0, 6});
    // A trigger collider must be met by the pointer's ray just like a solid one.
    chest->AddComponent<BoxCollider>()->SetIsTrigger(true);
    auto* trigger = chest->AddComponent<EventTrigger>();
    std::vector<std::string> journal;
    std::vector<double> times;
    const BaseRaycaster* clickedThrough = nullptr;
    // Starts at a value that differs from the touch's 0, so the later check proves that the click
    // listener ran.
    int pointer = -2;
    for (const EventTriggerType kind :
         {EventTriggerType::PointerEnter, EventTriggerType::PointerDown, EventTriggerType::PointerUp,
          EventTriggerType::PointerClick, EventTriggerType::PointerExit})
    {
        // The kind is captured by value because the loop variable is gone when the listener runs;
        // the journal and the other results are captured by reference so that the test can read
        // them.
        trigger->AddListener(kind,
                             [&, kind](BaseEventData& data)
                             {
                                 journal.push_back(ToString(kind));
                                 times.push_back(Time::UnscaledTime());
                                 if (kind == EventTriggerType::PointerClick)
                                 {
                                     // Holds because a click is dispatched only with pointer data;
                                     // the base type alone has no raycast or pointer id.
                                     auto& pointerData = static_cast<PointerEventData&>(data);
                                     clickedThrough = pointerData.pointerCurrentRaycast.module.Get();
                                     pointer = pointerData.pointerId;
                                 }
                             });
    }

    WorldDriver::Tap(*camera, {0, 0, 6});
    EXPECT_EQ(journal, (std::vector<std::string>{"PointerEnter", "PointerDown", "PointerUp", "PointerClick",
                                                 "PointerExit"}));
    EXPECT_EQ(clickedThrough, raycaster);
    EXPECT_EQ(pointer, 0) << "a touch";

    // Held half a second: the release comes that much after the press, and still clicks.
    journal.clear();
    // Cleared together with the journal, so that entry 1 is again the press and entry 2 the
    // release in both lists.
    times.clear();
    WorldDriver::Hold(WorldDriver::ScreenPoint(*camera, {0, 0, 6}), 0.5);
    ASSERT_EQ(journal.size(), 5u);
    EXPECT_EQ(journal[3], "PointerClick");
    EXPECT_GE(times[2] - times[1], 0.5);
    // A hold ends on a whole frame, so the release may come late, but by less than two frames.
    EXPECT_LT(times[2] - times[1], 0.5 + 2 * ManualClock::DefaultFrameDelta);

    // A tap beside the chest reaches nothing.
    journal.clear();
    // The chest reaches only 0.5 to either side, so a ray through x = 2 passes it.
    WorldDriver::Tap(*camera, {2, 0, 6});
    EXPECT_TRUE(journal.empty());

    // A hold that frames cannot end is refused rather than run for ever.
    harness.Clock().SetFrameDelta(0);
    // With a frame delta of zero the half second would never go by, so the hold has to throw
    // instead of waiting.
    EXPECT_THROW(WorldDriver::Hold({640, 360}, 0.5), std::logic_error);
}

// Two layer masks and the names still hit when both apply.
struct MaskCase
{
    int eventMask;
    int cullingMask;
    std::vector<std::string> hits;
};

TEST_F(ColliderRaycastTest, TheEventMaskAndTheCamerasCullingMaskLeaveLayersOut)
{
    SceneObject* nearBox = NewBox("Near", {0, 0, 5});
    nearBox->SetLayer(8);
    SceneObject* farBox = NewBox("Far", {0, 0, 10});
    const int layer8 = 1 << 8;
    // A layer must be in both masks to be hit. The last case lets the event mask pass only layer 8
    // and the camera all but layer 8, so the two have no bit in common and nothing is left.
    const MaskCase cases[] = {
        {-1, -1, {"Near", "Far"}}, {~layer8, -1, {"Far"}}, {-1, ~layer8, {"Far"}},
        {layer8, -1, {"Near"}},    {layer8, ~layer8, {}},
    };
    for (const MaskCase& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "event mask " << c.eventMask << ", culling mask " << c.cullingMask);
        raycaster->SetEventMask(c.eventMask);
        camera->SetCullingMask(c.cullingMask);
        EXPECT_EQ(raycaster->FinalEventMask(), c.eventMask & c.cullingMask);
        EXPECT_EQ(Names(AimAt({0, 0, 10})), c.hits);
    }

    // The left-out layer does not cover what is behind it.
    raycaster->SetEventMask(~layer8);
    camera->SetCullingMask(-1);
    // Near stands in front but its layer is masked, so the click has to go to Far.
    WorldDriver::Tap(*camera, {0, 0, 10});
    EXPECT_EQ(Clicks(nearBox), 0);
    EXPECT_EQ(Clicks(farBox), 1);
}

TEST_F(ColliderRaycastTest, AMeshColliderTakesItsFiltersQuadIsMetFromEitherSideAndIsGoneOnceRemoved)
{
    SceneObject* quad = SceneObject::Create("Quad");
    quad->GetTransform().SetPosition({0, 0, 8});
    quad->AddComponent<MeshFilter>()->SetSharedMesh(QuadMesh());
    // Added after the filter has its mesh, because the collider takes its mesh from there when it
    // is added.
    auto* collider = quad->AddComponent<MeshCollider>();
    quad->AddComponent<ClickCounter>();
    ASSERT_EQ(collider->SharedMesh(), quad->GetComponent<MeshFilter>()->SharedMesh());

    WorldHit hit = WorldDriver::Tap(*camera, {0, 0, 8});
    ASSERT_EQ(Names(hit), (std::vector<std::string>{"Quad"}));
    EXPECT_NEAR(hit.hits[0].distance, 7.7f, 1e-4f);
    EXPECT_EQ(hit.hits[0].worldNormal, Vector3(0, 0, -1));
    EXPECT_EQ(Clicks(quad), 1);
    // The quad reaches 0.5 from its centre, so 0.6 misses and 0.4 below hits.
    EXPECT_TRUE(AimAt({0.6f, 0, 8}).hits.empty()) << "beside the quad";

    // Half a turn about y shows the camera the other side, which a test for front faces alone
    // would skip.
    quad->GetTransform().SetEulerAngles({0, 180, 0});
    EXPECT_EQ(Names(AimAt({0.4f, 0.4f, 8})), (std::vector<std::string>{"Quad"})) << "its back";

    Object::Destroy(collider);
    // Destroy is followed by a frame before the next tap, unlike DestroyImmediate in the box
    // tests, which takes effect at once.
    Step();
    hit = WorldDriver::Tap(*camera, {0, 0, 8});
    EXPECT_TRUE(hit.hits.empty());
    EXPECT_EQ(Clicks(quad), 1);
}

TEST_F(ColliderRaycastTest, AMeshWithoutTrianglesIsMetByTheBoxAroundItsVerticesAndNoMeshIsNeverMet)
{
    auto points = std::make_shared<Mesh>("Points");
    // Vertices without triangles leave no surface to hit, so their bounds stand in: from -1 to 1
    // on each axis, which puts the front at 9 and the distance at 9 - 0.3 = 8.7.
    points->SetVertices({{-1, -1, -1}, {1, 1, 1}, {0, 0.5f, 0}});
    SceneObject* cloud = SceneObject::Create("Cloud");
    cloud->GetTransform().SetPosition({0, 0, 10});
    auto* collider = cloud->AddComponent<MeshCollider>();
    // With no filter to take a mesh from, the collider exists but has no shape until one is set.
    EXPECT_EQ(collider->SharedMesh(), nullptr) << "no mesh filter";
    EXPECT_TRUE(AimAt({0, 0, 10}).hits.empty());

    collider->SetSharedMesh(points);
    const WorldHit hit = AimAt({0, 0, 10});
    ASSERT_EQ(hit.hits.size(), 1u);
    EXPECT_NEAR(hit.hits[0].distance, 8.7f, 1e-4f);

    // Colliders on inactive objects and disabled ones take no part.
    collider->SetEnabled(false);
    EXPECT_TRUE(AimAt({0, 0, 10}).hits.empty());
    collider->SetEnabled(true);
    cloud->SetActive(false);
    EXPECT_TRUE(AimAt({0, 0, 10}).hits.empty());
    cloud->SetActive(true);
    EXPECT_EQ(AimAt({0, 0, 10}).hits.size(), 1u);
}

TEST_F(ColliderRaycastTest, ACastKeepsTheFrontSixtyFourHitsAndWarnsOnce)
{
    for (int i = 0; i < 70; ++i)
    {
        // Made from back to front: Box0 is at 10 + 2 * 69 = 148 and Box69 at 10. Keeping the first
        // 64 in creation order would therefore keep the wrong ones.
        NewBox("Box" + std::to_string(i), {0, 0, 10.0f + 2.0f * static_cast<float>(69 - i)});
    }
    for (int round = 0; round < 2; ++round)
    {
        const WorldHit hit = AimAt({0, 0, 10});
        ASSERT_EQ(hit.hits.size(), BaseRaycaster::MaxHitsPerCast);
        EXPECT_EQ(hit.hits.front().sceneObject->Name(), "Box69");
        // The 64 nearest run from Box69 down to Box6, since 69 - 63 = 6.
        EXPECT_EQ(hit.hits.back().sceneObject->Name(), "Box6");
    }
    // Both casts go over the limit, yet the warning appears once, so a crowded scene does not fill
    // the log every frame.
    EXPECT_EQ(harness.Logs().Count(LogType::Warning, "only the front 64 are kept"), 1u)
        << harness.Logs().Text();
}

TEST_F(ColliderRaycastTest, ExecuteRunsOneKindsHandlersOnTheObjectOnlyAndRefusesTheWrongData)
{
    SceneObject* target = NewBox("Target", {0, 0, 5});
    SceneObject* child = SceneObject::Create("Child");
    child->SetParent(target);
    // The target now has two click handlers, its click counter and this trigger, so a failure in
    // one can be seen not to stop the other.
    auto* trigger = target->AddComponent<EventTrigger>();
    std::vector<std::string> journal;
    trigger->AddListener(EventTriggerType::PointerClick,
                         [&](BaseEventData&)
                         {
                             journal.push_back("trigger");
                             throw std::runtime_error("listener failed");
                         });
    // Declared before the listener that refers to it and filled in afterwards; the listener reads
    // it only when Submit runs, when it holds the token.
    Platform::Runtime::EventToken late;
    trigger->AddListener(EventTriggerType::Submit,
                         [&](BaseEventData&)
                         {
                             journal.push_back("remover");
                             trigger->RemoveListener(EventTriggerType::Submit, late);
                         });
    late = trigger->AddListener(EventTriggerType::Submit, [&](BaseEventData&) { journal.push_back("late"); });
    trigger->AddListener(EventTriggerType::Submit, [&](BaseEventData&) { journal.push_back("submit"); });

    PointerEventData pointer;
    // Still true although a listener throws: the exception is logged and the event counts as
    // handled.
    EXPECT_TRUE(ExecuteEvents::Execute(target, pointer, EventTriggerType::PointerClick));
    EXPECT_EQ(journal, (std::vector<std::string>{"trigger"}));
    EXPECT_EQ(Clicks(target), 1) << "the other handler ran past the failing listener";
    EXPECT_EQ(harness.Logs().Count(LogType::Exception, "listener failed"), 1u);

    // The child has no handler of its own, and Execute does not pass the event up to its parent.
    EXPECT_FALSE(ExecuteEvents::Execute(child, pointer, EventTriggerType::PointerClick)) << "no bubbling";
    BaseEventData plain;
    // A click needs pointer data, so plain data is refused with an error before any handler runs;
    // the click count stays at 1.
    EXPECT_FALSE(ExecuteEvents::Execute(target, plain, EventTriggerType::PointerClick));
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "PointerClick needs pointer event data"), 1u);
    EXPECT_EQ(Clicks(target), 1);
    EXPECT_FALSE(ExecuteEvents::Execute(nullptr, pointer, EventTriggerType::PointerClick));

    journal.clear();
    EXPECT_TRUE(ExecuteEvents::Execute(target, plain, EventTriggerType::Submit));
    // The first listener removes the second during the same dispatch. The second must be skipped
    // and the third must still run.
    EXPECT_EQ(journal, (std::vector<std::string>{"remover", "submit"})) << "removed while its kind ran";
    // The token was used up during the dispatch, so removing it again reports false and leaves the
    // other two listeners in place.
    EXPECT_FALSE(trigger->RemoveListener(EventTriggerType::Submit, late));
    EXPECT_EQ(trigger->ListenerCount(EventTriggerType::Submit), 2);
    EXPECT_EQ(trigger->ListenerCount(EventTriggerType::Drag), 0);
}

TEST_F(ColliderRaycastTest, ThePhysicsComponentsShowInTheSceneDump)
{
    SceneObject* box = NewBox("Box", {0, 0, 5});
    box->GetComponent<BoxCollider>()->SetIsTrigger(true);
    box->GetComponent<BoxCollider>()->SetSize({2, 1, 1});
    box->AddComponent<EventTrigger>()->AddListener(EventTriggerType::PointerClick, [](BaseEventData&) {});
    SceneObject* quad = SceneObject::Create("Quad");
    quad->AddComponent<MeshFilter>()->SetSharedMesh(QuadMesh());
    quad->AddComponent<MeshCollider>();
    // Set to a value other than the default, so the dump is seen to print the current mask: 0xff
    // is 255.
    raycaster->SetEventMask(0xff);

    // Each component prints its own settings, and the trigger prints a listener count for each
    // kind, which makes the dump useful for comparing scenes.
    const std::string dump = SceneManager::Dump();
    EXPECT_THAT(dump, HasSubstr("Platform::Engine::ColliderRaycaster {eventMask=255}"));
    EXPECT_THAT(dump,
                HasSubstr("Platform::Engine::BoxCollider {center=(0.0, 0.0, 0.0), size=(2.0, 1.0, 1.0), "
                          "isTrigger=True}"));
    EXPECT_THAT(dump, HasSubstr("Platform::Engine::EventTrigger {PointerClick=1}"));
    EXPECT_THAT(dump, HasSubstr("Platform::Engine::MeshCollider {mesh=\"Quad\"}"));
}

// A camera setup and a screen point, with the ray expected in world space.
struct RayCase
{
    const char* name;
    bool orthographic;
    Vector3 euler;
    Vector3 screen;
    Vector3 origin;
    Vector3 direction;
};

TEST_F(ColliderRaycastTest, ScreenPointToRayStartsOnTheNearPlaneAndRunsThroughThePoint)
{
    // Half of a 60 degree vertical view. At the top edge the ray rises tan30 per unit of depth, so
    // on the near plane it starts at 0.3 * 0.577, about 0.173.
    const float tan30 = std::tan(30.0f * Mathf::Deg2Rad);
    const RayCase cases[] = {
        {"centre", false, {}, {640, 360}, {0, 0, 0.3f}, {0, 0, 1}},
        {"top edge", false, {}, {640, 720}, {0, 0.3f * tan30, 0.3f}, Vector3(0, tan30, 1).normalized()},
        {"orthographic top edge", true, {}, {640, 720}, {0, 5, 0.3f}, {0, 0, 1}},
        {"turned right", false, {0, 90, 0}, {640, 360}, {0.3f, 0, 0}, {1, 0, 0}},
    };
    for (const RayCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The camera is shared by all cases, so both settings are written each time; the
        // orthographic case would otherwise affect the one after it.
        camera->orthographic = c.orthographic;
        camera->GetSceneObject().GetTransform().SetEulerAngles(c.euler);
        // In orthographic view the height goes into the origin, 5 at the top edge, and the
        // direction stays straight ahead. In perspective it changes both.
        const Ray ray = camera->ScreenPointToRay(c.screen);
        EXPECT_EQ(ray.origin, c.origin) << ray.ToString();
        EXPECT_EQ(ray.direction, c.direction) << ray.ToString();
    }
}

} // namespace
} // namespace CorvaTest
