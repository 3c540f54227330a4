/*
 * Writes values through UIElement members and reads them back from the engine components behind
 * them. Most tests create an element with the fixture's Make, set members on it, and inspect its
 * RectTransform, Transform or effect components through ObjectOf, so a value that only stays
 * inside the element does not pass. HookElement covers elements without a scene object, where the
 * recorded hook calls are the evidence instead. The UIUtility tests at the end check the pivot,
 * anchor and rounding arithmetic by itself and need no fixture.
 */
#include "framework/gui/UIUtility.h"
#include "platform/engine/Camera.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Shadow.h"
#include "tests/framework/gui/UIElementTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

using namespace CorvaFramework;
using CorvaTest::LateElement;
using CorvaTest::SceneElement;
using CorvaTest::UIElementTest;
using Platform::Engine::Color;
using Platform::Engine::Quaternion;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

namespace
{

// Without a scene object: records the notification hooks that run anyway.
class HookElement : public UIElement
{
public:
    // Holds the calls in the order they ran, so one comparison of the whole list catches missing,
    // extra and reordered hooks.
    std::vector<std::string> calls;
    // Receives both coordinates even when only one was set, and receives them after the sign
    // change: X(5) records "position 5,0", then Y(6) records "position 5,-6".
    void OnSetPosition(int32_t x, int32_t y) override
    {
        calls.push_back("position " + std::to_string(x) + "," + std::to_string(y));
    }
    void OnSize(int32_t w, int32_t h) override
    {
        calls.push_back("size " + std::to_string(w) + "," + std::to_string(h));
    }
    void OnDepthChanged() override { calls.push_back("depth"); }
    void OnLayerChange() override { calls.push_back("layer"); }
    void OnPivotChanged(UIAroundPivot) override { calls.push_back("pivot"); }
};

// Dereferences both levels without a check, so pass only elements that have a scene object, such
// as SceneElement. Plain Make elements and HookElement do not qualify.
SceneObject& ObjectOf(const UIElement& element)
{
    return *element.MainGo()->Go();
}

// Keeps only components whose dynamic type is T itself. GetComponents<T> may also return objects
// of classes derived from T, and those would spoil the separate counts of outlines and shadows.
template <class T> std::vector<T*> Exactly(const SceneObject& object)
{
    std::vector<T*> found;
    for (T* component : object.GetComponents<T>())
    {
        // Needs the dereferenced pointer: typeid of the pointer would give the static type, and T
        // must be polymorphic for the dynamic type to show.
        if (typeid(*component) == typeid(T))
        {
            found.push_back(component);
        }
    }
    return found;
}

// One row of the sign table: the script coordinates x and y go in, storedX and storedY are
// expected back from both the element and the scene.
struct PositionCase
{
    UIAroundPivot pivot;
    int32_t x;
    int32_t y;
    int32_t storedX;
    int32_t storedY;
};

TEST_F(UIElementTest, ScriptCoordinatesAreStoredInSceneOrientationByPivot)
{
    // Y is negated for every pivot listed except the bottom ones, and X is negated for the
    // right-hand ones. So (10, 20) becomes (-10, -20) under TopRight but (-10, 20) under
    // BottomRight.
    const PositionCase cases[] = {
        {UIAroundPivot::TopLeft, 10, 20, 10, -20},     {UIAroundPivot::TopRight, 10, 20, -10, -20},
        {UIAroundPivot::Center, 10, 20, 10, -20},      {UIAroundPivot::Right, 10, 20, -10, -20},
        {UIAroundPivot::BottomLeft, 10, 20, 10, 20},   {UIAroundPivot::Bottom, 10, 20, 10, 20},
        {UIAroundPivot::BottomRight, 10, 20, -10, 20},
    };
    const auto element = Make<SceneElement>("Element");
    for (const PositionCase& c : cases)
    {
        // The pivot goes first because the element is reused: from the second row on, X and Y
        // would otherwise be written under the pivot of the previous row.
        element->Pivot(c.pivot);
        element->X(c.x);
        element->Y(c.y);
        // The getter returns the stored value, not the one passed in: after X(10) under TopRight
        // it reads -10. The streamed number tells which pivot failed.
        EXPECT_EQ(element->X(), c.storedX) << static_cast<int>(c.pivot);
        EXPECT_EQ(element->Y(), c.storedY) << static_cast<int>(c.pivot);
        const Vector2 anchored = ObjectOf(*element).GetRectTransform()->AnchoredPosition();
        EXPECT_EQ(anchored, Vector2(static_cast<float>(c.storedX), static_cast<float>(c.storedY)));
        // GetLocalPoint applies the same sign rule to x and y, while z passes through unchanged as
        // 3.
        const Vector3 local =
            element->GetLocalPoint({static_cast<float>(c.x), static_cast<float>(c.y), 3.0f});
        EXPECT_EQ(local, Vector3(static_cast<float>(c.storedX), static_cast<float>(c.storedY), 3.0f));
    }
    element->Destroy();
}

TEST_F(UIElementTest, GeometryMembersReachTheRectTransform)
{
    // The last two arguments are width and height, which arrive as the size delta. Pivot and
    // anchor are not set here, so the checks below also pin their starting value, the top left
    // corner (0, 1).
    const auto element = Make<SceneElement>("Element", nullptr, false, 0, 0, 120, 80);
    auto& rect = *ObjectOf(*element).GetRectTransform();
    EXPECT_EQ(rect.SizeDelta(), Vector2(120.0f, 80.0f));
    EXPECT_EQ(rect.Pivot(), Vector2(0.0f, 1.0f));
    EXPECT_EQ(rect.AnchorMin(), Vector2(0.0f, 1.0f));

    // Pivot and anchor are deliberately different points, (0.5, 0.5) and (0.5, 0), so a setter
    // that wrote to the other's property would show.
    element->Pivot(UIAroundPivot::Center);
    element->Anchor(UIAnchor::Bottom);
    // Only the height is written, so the width must survive: 120 x 80 becomes 120 x 30.
    element->Height(30);
    element->Scale({2.0f, 2.0f, 1.0f});
    const Quaternion turned = Quaternion::Euler(0.0f, 0.0f, 90.0f);
    element->Rotation(turned);
    EXPECT_EQ(rect.Pivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(rect.AnchorMin(), Vector2(0.5f, 0.0f));
    EXPECT_EQ(rect.AnchorMax(), Vector2(0.5f, 0.0f));
    EXPECT_EQ(rect.SizeDelta(), Vector2(120.0f, 30.0f));
    EXPECT_EQ(ObjectOf(*element).GetTransform().LocalScale(), Vector3(2.0f, 2.0f, 1.0f));
    EXPECT_EQ(ObjectOf(*element).GetTransform().Rotation(), turned);

    // A value outside the nine points leaves the anchors as they were.
    element->Anchor(static_cast<UIAnchor>(9));
    EXPECT_EQ(rect.AnchorMin(), Vector2(0.5f, 0.0f));

    element->Layer(eLayer::Movie);
    EXPECT_EQ(ObjectOf(*element).Layer(), 9);
    EXPECT_EQ(element->Position(), ObjectOf(*element).GetTransform().Position());
    element->Destroy();
}

TEST_F(UIElementTest, DepthIsClampedIntoTheRangeOnlyUnderAParentAndOrdersTheSceneSiblings)
{
    const auto parent = Make<SceneElement>("Parent");
    const auto first = Make<SceneElement>("First", parent);
    const auto second = Make<SceneElement>("Second", parent);
    // Both ends of the range are tried: 7000 comes down to 4999 and -3 comes up to 0.
    second->Depth(7000);
    EXPECT_EQ(second->Depth(), 4999);
    second->Depth(-3);
    EXPECT_EQ(second->Depth(), 0);
    // Second was created after First, so index 0 shows that siblings are ordered by depth and not
    // by creation.
    EXPECT_EQ(ObjectOf(*second).GetTransform().GetSiblingIndex(), 0);
    EXPECT_EQ(ObjectOf(*first).GetTransform().GetSiblingIndex(), 1);

    // With no parent there is no clamping, and the same 7000 is kept as given.
    const auto lone = Make("Lone");
    lone->Depth(7000);
    EXPECT_EQ(lone->Depth(), 7000);
    parent->Destroy();
    lone->Destroy();
}

TEST_F(UIElementTest, WithoutASceneObjectTheGeometryHooksStillRun)
{
    const auto element = Make<HookElement>("Hooks");
    // Drops whatever creation itself may have recorded, so that the list holds only what the
    // setters below cause.
    element->calls.clear();
    element->X(5);
    element->Y(6);
    element->Width(7);
    element->Height(8);
    element->Depth(9);
    element->Layer(eLayer::Movie);
    element->Pivot(UIAroundPivot::Center);
    // Seven setters leave six entries, because the Pivot call records nothing here. Each size
    // entry carries both sides, so Width(7) gives "size 7,0" and Height(8) then gives "size 7,8".
    EXPECT_EQ(element->calls, (std::vector<std::string>{"position 5,0", "position 5,-6", "size 7,0",
                                                        "size 7,8", "depth", "layer"}));
    element->Destroy();
}

TEST_F(UIElementTest, OutlineAndShadowAreAddedOnceRemovedAndKeptApart)
{
    const auto element = Make<SceneElement>("Element");
    SceneObject& object = ObjectOf(*element);
    const Color red{1.0f, 0.0f, 0.0f, 1.0f};
    element->OutLine_Color(red);
    element->OutLine_Distance(2.0f);
    element->IsOutLine(true);
    // The repeated call must find the existing outline and not add a second component.
    element->IsOutLine(true);
    // An ASSERT, because the next statement indexes element 0 and must not run on an empty vector.
    ASSERT_EQ(Exactly<Platform::Engine::Outline>(object).size(), 1u);
    // The colour and distance written before the effect existed are replayed onto it.
    auto* outline = Exactly<Platform::Engine::Outline>(object)[0];
    EXPECT_EQ(outline->EffectColor(), red);
    // The outline takes one number and uses it for both axes, so 2 becomes (2, 2).
    EXPECT_EQ(outline->EffectDistance(), Vector2(2.0f, 2.0f));

    // The opposite order from the outline: the effect exists first, so the distance has to reach a
    // live component.
    element->IsShadow(true);
    element->Shadow_Distance({3.0f, -4.0f});
    ASSERT_EQ(Exactly<Platform::Engine::Shadow>(object).size(), 1u);
    EXPECT_EQ(Exactly<Platform::Engine::Shadow>(object)[0]->EffectDistance(), Vector2(3.0f, -4.0f));
    // Checked again after the shadow's distance was written, since (3, -4) must not land on the
    // outline.
    EXPECT_EQ(outline->EffectDistance(), Vector2(2.0f, 2.0f));

    // Switching the shadow off removes its component and must leave the outline in place, even
    // though both effects sit on the same object.
    element->IsShadow(false);
    EXPECT_TRUE(Exactly<Platform::Engine::Shadow>(object).empty());
    EXPECT_EQ(Exactly<Platform::Engine::Outline>(object).size(), 1u);
    element->IsOutLine(false);
    EXPECT_TRUE(Exactly<Platform::Engine::Outline>(object).empty());
    element->Destroy();
}

TEST_F(UIElementTest, GroupAlphaColourAndRaycastReachTheirComponents)
{
    const auto element = Make<SceneElement>("Element");
    SceneObject& object = ObjectOf(*element);
    // Without a graphic, colour and ray-cast flag are only stored.
    element->Color({0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(element->Color(), Color(0.0f, 1.0f, 0.0f, 1.0f));

    // The test adds no CanvasGroup itself, so this call has to supply one. The second call must
    // reuse it, which the count of 1 confirms.
    element->GroupAlpha(0.5f);
    ASSERT_NE(object.GetComponent<Platform::Engine::CanvasGroup>(), nullptr);
    EXPECT_FLOAT_EQ(object.GetComponent<Platform::Engine::CanvasGroup>()->Alpha(), 0.5f);
    element->GroupAlpha(0.25f);
    EXPECT_EQ(object.GetComponents<Platform::Engine::CanvasGroup>().size(), 1u);
    EXPECT_FLOAT_EQ(object.GetComponent<Platform::Engine::CanvasGroup>()->Alpha(), 0.25f);

    auto* image = object.AddComponent<Platform::Engine::Image>();
    // Written anew after the Image was added, so this shows that setters reach a graphic that is
    // present. It does not show that the green stored earlier is carried over to it.
    element->Color({0.0f, 0.0f, 1.0f, 0.5f});
    element->IsRaycastTarget(false);
    EXPECT_EQ(image->GetColor(), Color(0.0f, 0.0f, 1.0f, 0.5f));
    EXPECT_FALSE(image->RaycastTarget());
    element->Destroy();
}

TEST_F(UIElementTest, RemoveWhenClickListsTheGuidOnce)
{
    const auto element = Make("Element");
    element->IsRemoveWhenClick(true);
    element->IsRemoveWhenClick(true);
    // The list is static and shared by all elements. Comparing it whole proves that the guid
    // appears once and also that nothing else is listed.
    EXPECT_EQ(UIElement::RemoveWhenClickElements(), (std::vector<uint64_t>{element->Guid()}));
    element->IsRemoveWhenClick(false);
    EXPECT_TRUE(UIElement::RemoveWhenClickElements().empty());
    element->Destroy();
}

TEST_F(UIElementTest, InitialisationIsRefusedWhileTheContentIsNotReadyAndFrozenAfterRelease)
{
    const auto element = Make<LateElement>("Late");
    element->IsInitialize(true);
    EXPECT_FALSE(element->IsInitialize());
    EXPECT_EQ(element->initializeCallBacks, 0);

    // Release comes before ready is set, so when the next attempt is refused the release is the
    // only remaining reason.
    element->Release();
    element->ready = true;
    element->IsInitialize(true);
    EXPECT_FALSE(element->IsInitialize());
    EXPECT_EQ(element->initializeCallBacks, 0);
    element->Destroy();
}

TEST_F(UIElementTest, DestroyDestroysTheOwnedSceneObjectsButNotTheBorrowedOnes)
{
    const auto element = Make<SceneElement>("Owner");
    const auto owned = CGameObject::Create("Owned", nullptr, true);
    const auto borrowed = CGameObject::Create("Borrowed", nullptr, true);
    // Both objects are created alike, so only the slot decides the outcome: one counted from go_1
    // is destroyed with the element, the poolgo slot is not.
    element->SetMemberObject(static_cast<int32_t>(eUIMember::go_1) + 5, UIElement::AsObject(owned));
    element->SetMemberObject(eUIMember::poolgo, UIElement::AsObject(borrowed));
    // Fetched before Destroy so that the main object can still be asked about its state
    // afterwards.
    const auto main = element->MainGo();

    element->Destroy();
    EXPECT_TRUE(main->IsDestroy());
    EXPECT_TRUE(owned->IsDestroy());
    EXPECT_FALSE(borrowed->IsDestroy());
    // The owned slot is emptied, while the borrowed slot still holds its entry.
    EXPECT_FALSE(element->HasMember(static_cast<int32_t>(eUIMember::go_1) + 5));
    EXPECT_TRUE(element->HasMember(eUIMember::poolgo));
    // The element left this object alive, so the test has to destroy it.
    borrowed->Destroy();
}

TEST_F(UIElementTest, RebuildBringsTheGraphicsBelowTheObjectUpToDate)
{
    const auto parent = Make<SceneElement>("Parent");
    const auto child = Make<SceneElement>("Child", parent);
    auto* own = ObjectOf(*parent).AddComponent<Platform::Engine::Image>();
    auto* below = ObjectOf(*child).AddComponent<Platform::Engine::Image>();
    // Both graphics must start dirty, or the checks after Rebuild would pass without it doing
    // anything.
    ASSERT_TRUE(own->IsDirty());
    ASSERT_TRUE(below->IsDirty());
    // Called on the parent only, so the child's image can become clean only if the rebuild goes
    // down the hierarchy.
    parent->Rebuild();
    EXPECT_FALSE(own->IsDirty());
    EXPECT_FALSE(below->IsDirty());
    // Elements without a scene object have nothing to rebuild.
    const auto bare = Make("Bare");
    bare->Rebuild();
    bare->Destroy();
    parent->Destroy();
}

TEST_F(UIElementTest, WorldPointsAreTakenIntoTheObjectsLocalSpace)
{
    const auto element = Make<SceneElement>("Element");
    ObjectOf(*element).GetTransform().SetPosition({100.0f, 50.0f, 0.0f});
    EXPECT_EQ(element->Position(), Vector3(100.0f, 50.0f, 0.0f));
    // The object is neither turned nor scaled, so this is a subtraction: (110 - 100, 45 - 50, 0)
    // gives (10, -5, 0). Unlike GetLocalPoint, no sign is flipped by pivot.
    EXPECT_EQ(element->GetPointByWorldPoint({110.0f, 45.0f, 0.0f}), Vector3(10.0f, -5.0f, 0.0f));
    // Without the GUI module's camera there is no screen to take a point from.
    EXPECT_EQ(element->GetPointByScreenPoint({1.0f, 2.0f, 0.0f}), Vector3::zero());
    // The full error list is compared, so the calls before this one must have logged no error.
    EXPECT_EQ(logs.Errors(), (std::vector<std::string>{"GetPointByScreenPoint: no UI camera"}));
    EXPECT_EQ(Make("Bare")->Position(), Vector3::zero());
    element->Destroy();
}

TEST_F(UIElementTest, ScreenPointsGoThroughTheUICamera)
{
    auto* cameraObject = SceneObject::Create("UI Camera");
    auto* camera = cameraObject->AddComponent<Platform::Engine::Camera>();
    camera->orthographic = true;
    // One world unit per screen pixel on the 1280 x 720 screen.
    camera->orthographicSize = 360.0f;
    // The lambda captures a raw pointer, so the camera has to stay alive as long as this source
    // may be called.
    UIElement::SetUICameraSource([camera] { return camera; });
    const auto element = Make<SceneElement>("Element");
    ObjectOf(*element).GetTransform().SetPosition({100.0f, 50.0f, 10.0f});
    // The screen centre (640, 360) maps to the world origin, so pixel (745, 400) at depth 10 is
    // world point (105, 40, 10). Taking off the object's (100, 50, 10) leaves (5, -10, 0).
    const Vector3 local = element->GetPointByScreenPoint({745.0f, 400.0f, 10.0f});
    EXPECT_NEAR(local.x, 5.0f, 1e-3f);
    EXPECT_NEAR(local.y, -10.0f, 1e-3f);
    EXPECT_NEAR(local.z, 0.0f, 1e-3f);
    element->Destroy();
}

TEST(UIUtilityTest, PivotAndAnchorPoints)
{
    EXPECT_EQ(UIUtility::GetPivot(UIAroundPivot::TopRight), Vector2(1.0f, 1.0f));
    EXPECT_EQ(UIUtility::GetPivot(UIAroundPivot::Left), Vector2(0.0f, 0.5f));
    // A value outside the nine points gives (0, 0) here, whereas GetAnchor leaves its outputs
    // untouched.
    EXPECT_EQ(UIUtility::GetPivot(static_cast<UIAroundPivot>(9)), Vector2(0.0f, 0.0f));
    // Starting values that no anchor point has, so an output that was never written would be
    // noticed.
    Vector2 min{7.0f, 7.0f};
    Vector2 max{8.0f, 8.0f};
    UIUtility::GetAnchor(UIAnchor::Bottom, min, max);
    EXPECT_EQ(min, Vector2(0.5f, 0.0f));
    EXPECT_EQ(max, Vector2(0.5f, 0.0f));
    UIUtility::GetAnchor(static_cast<UIAnchor>(-1), min, max);
    // Still the Bottom result from the previous call, which shows that -1 wrote nothing.
    EXPECT_EQ(min, Vector2(0.5f, 0.0f));
    UIUtility::GetAnchor(UIAnchor::TopRight, min, max);
    EXPECT_EQ(max, UIUtility::TopRightAnchor);
}

TEST(UIUtilityTest, ScreenAndPivotFramesRoundDown)
{
    // The results fit position + width * (0.5 - pivot): 100 + 1280 * -0.5 is -540. The reverse
    // call subtracts the same term and returns to 100.
    EXPECT_EQ(UIUtility::ScreenToPivot(100, 1280, 1.0f), -540);
    EXPECT_EQ(UIUtility::PivotToSceen(-540, 1280, 1.0f), 100);
    // An odd width exposes the rounding: 0 + 1.5 becomes 1, and in the reverse direction 0 - 1.5
    // becomes -2, where truncation would give -1.
    EXPECT_EQ(UIUtility::ScreenToPivot(0, 3, 0.0f), 1);
    EXPECT_EQ(UIUtility::PivotToSceen(0, 3, 0.0f), -2);
}

} // namespace
