/*
 * Checks how child objects are created under a parent and how the frame a camera sees is computed.
 * The camera fixture builds on the scene fixture and puts a projection at a known place, so the
 * expected points can be worked out by hand. Two pieces of shared state matter: the screen
 * resolution, which teardown restores, and the single array through which sides and corners are
 * returned, so a result has to be read or copied before the next frame call.
 */
#include "framework/utility/SceneCustomExtensions.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Screen.h"
#include "platform/engine/math/Mathf.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace CorvaFramework;
using namespace Platform::Engine;

namespace CorvaTest
{
namespace
{

// Compares each axis with an absolute tolerance of 1e-4, which absorbs float rounding yet is
// smaller than the odd-screen shifts tested below. A miss is recorded without ending the test.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what << ": x of " << actual.ToString();
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what << ": y of " << actual.ToString();
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what << ": z of " << actual.ToString();
}

struct Marker : Behaviour
{
    int value = 0;
};

class SceneCustomExtensionsTest : public EngineTest
{
protected:
    // The resolution outlives a test object, so a width of 1281 left behind would break later
    // tests that expect 16:9.
    void TearDown() override
    {
        Screen::SetResolution(Screen::DefaultWidth, Screen::DefaultHeight);
        EngineTest::TearDown();
    }

    // Made while the fixture is constructed, after its EngineTest base and before SetUp, so
    // derived fixtures can already rely on it.
    SceneObject* parent = SceneObject::Create("parent");
};

TEST_F(SceneCustomExtensionsTest, ChildrenGoOnTheChosenOrTheParentsLayer)
{
    // Has to come before the table: the AddChild calls run while the table is initialised, and the
    // cases without a layer of their own take the parent's layer at that moment.
    parent->SetLayer(3);
    const struct
    {
        const char* what;
        SceneObject* child;
        int layer;
    } cases[] = {
        {"layer 5", SceneCustomExtensions::AddChild(parent, 5), 5},
        {"layer -1: the parent's", SceneCustomExtensions::AddChild(parent, -1), 3},
        {"layer 32: the default", SceneCustomExtensions::AddChild(parent, 32), 0},
        {"layer -2: the default", SceneCustomExtensions::AddChild(parent, -2), 0},
        {"no layer", SceneCustomExtensions::AddChild(parent), 3},
        {"undo form", SceneCustomExtensions::AddChild(parent, true), 3},
        {"undo and layer", SceneCustomExtensions::AddChild(parent, false, 31), 31},
    };
    for (const auto& test : cases)
    {
        ASSERT_NE(test.child, nullptr) << test.what;
        EXPECT_EQ(test.child->Parent(), parent) << test.what;
        EXPECT_EQ(test.child->Layer(), test.layer) << test.what;
    }
    // One child per table row; all seven exist before the loop starts.
    EXPECT_EQ(parent->ChildCount(), 7u);
    EXPECT_EQ(harness.Logs().Count(LogType::Error), 0u) << "an out-of-range layer is skipped, not refused";
}

TEST_F(SceneCustomExtensionsTest, ChildrenStartWithAResetLocalTransform)
{
    // Moving, turning and scaling the parent separates a local reset from a world one: a child
    // that kept its world pose would show non-zero local values here.
    parent->GetTransform().SetLocalPosition({4, 5, 6});
    parent->GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent->GetTransform().SetLocalScale({2, 2, 2});
    SceneObject* child = SceneCustomExtensions::AddChild(parent);
    const Transform& transform = child->GetTransform();
    ExpectNear(transform.LocalPosition(), Vector3::zero(), "local position");
    ExpectNear(transform.LocalScale(), Vector3::one(), "local scale");
    // Local scale 1 under a parent of scale 2 gives 2 in the world.
    ExpectNear(transform.LossyScale(), {2, 2, 2}, "shows at the parent's scale");
    ExpectNear(transform.Position(), {4, 5, 6}, "at the parent");
    EXPECT_TRUE(transform.LocalRotation() == Quaternion::identity());

    // A null parent still yields an object, but at the root and with the requested layer 5
    // ignored.
    SceneObject* orphan = SceneCustomExtensions::AddChild(nullptr, 5);
    EXPECT_EQ(orphan->Parent(), nullptr);
    EXPECT_EQ(orphan->Layer(), 0) << "without a parent nothing is touched";
}

TEST_F(SceneCustomExtensionsTest, ChildrenFromTemplatesAndWithComponents)
{
    SceneObject* prefab = SceneObject::Create("effect");
    // Values other than the defaults, so that the reset of the copy can be seen.
    prefab->GetTransform().SetLocalPosition({9, 9, 9});
    prefab->GetTransform().SetLocalScale({3, 3, 3});
    SceneObject* copy = SceneCustomExtensions::AddChild(parent, prefab, 4);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, prefab);
    EXPECT_EQ(copy->Parent(), parent);
    EXPECT_EQ(copy->Layer(), 4);
    ExpectNear(copy->GetTransform().LocalPosition(), Vector3::zero(), "copy reset");
    ExpectNear(copy->GetTransform().LocalScale(), Vector3::one(), "copy reset");
    // The cast selects the template overload. A null template gives null, not an empty child,
    // whereas a null parent in the next check still gives a copy.
    EXPECT_EQ(SceneCustomExtensions::AddChild(parent, static_cast<const SceneObject*>(nullptr)), nullptr);
    EXPECT_EQ(SceneCustomExtensions::AddChild(nullptr, prefab)->Parent(), nullptr);

    Marker* marker = SceneCustomExtensions::AddChildAndComponent<Marker>(parent, "marked");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->GetSceneObject().Name(), "marked");
    EXPECT_EQ(marker->GetSceneObject().Parent(), parent);
    marker->value = 7;
    // The component already present is returned and no second one is added, so the count stays at
    // 1.
    EXPECT_EQ(SceneCustomExtensions::AddMissingComponent<Marker>(&marker->GetSceneObject()), marker);
    EXPECT_EQ(marker->GetSceneObject().ComponentCount(), 1u);
    EXPECT_EQ(SceneCustomExtensions::AddMissingComponent<Marker>(nullptr), nullptr);
}

// An orthographic camera of size 5 at (1, 2, -10) on a full viewport.
class CameraFrameTest : public SceneCustomExtensionsTest
{
protected:
    void SetUp() override
    {
        camera.orthographic = true;
        camera.orthographicSize = 5.0f;
        view.SetPosition({1, 2, -10});
    }

    // Must stay declared before camera, whose initialiser takes its address; members are
    // initialised in declaration order.
    Transform& view = SceneObject::Create("camera")->GetTransform();
    CameraProjection camera{&view};
};

TEST_F(CameraFrameTest, OrthographicCornersAndSidesOnEvenAndOddScreens)
{
    // Half the frame's width is the orthographic size times the aspect ratio: 5 * 16 / 9, about
    // 8.89. Half its height is the size itself, 5.
    const float w = 5.0f * 16.0f / 9.0f;
    // The depth used when the caller gives none is the middle of 0.3 and 1000, that is 500.15,
    // which puts the corners at z = -10 + 500.15 = 490.15.
    const float depth = (0.3f + 1000.0f) * 0.5f;
    const Vector3 p{1, 2, -10 + depth};
    const auto& corners = SceneCustomExtensions::GetWorldCorners(camera);
    ExpectNear(corners[0], p + Vector3(-w, -5, 0), "bottom-left");
    ExpectNear(corners[1], p + Vector3(-w, 5, 0), "top-left");
    ExpectNear(corners[2], p + Vector3(w, 5, 0), "top-right");
    ExpectNear(corners[3], p + Vector3(w, -5, 0), "bottom-right");
    // Depth 1 in front of z = -10 gives z = -9. The sides are middles of edges, so each one
    // differs from the centre on one axis only.
    const auto sides = SceneCustomExtensions::GetSides(camera, 1.0f);
    const Vector3 near{1, 2, -9};
    ExpectNear(sides[0], near + Vector3(-w, 0, 0), "left");
    ExpectNear(sides[1], near + Vector3(0, 5, 0), "top");
    ExpectNear(sides[2], near + Vector3(w, 0, 0), "right");
    ExpectNear(sides[3], near + Vector3(0, -5, 0), "bottom");

    // An odd width moves the sides left by 1/1281, about 0.00078, even the top one, whose x would
    // otherwise be the centre's.
    Screen::SetResolution(1281, 720);
    const float oddW = 5.0f * 1281.0f / 720.0f;
    const auto oddSides = SceneCustomExtensions::GetSides(camera, 1.0f);
    ExpectNear(oddSides[0], near + Vector3(-oddW - 1.0f / 1281.0f, 0, 0), "left, odd width");
    ExpectNear(oddSides[1], near + Vector3(-1.0f / 1281.0f, 5, 0), "top, odd width");
    const auto oddCorners = SceneCustomExtensions::GetWorldCorners(camera, 1.0f);
    ExpectNear(oddCorners[0], near + Vector3(-oddW, -5, 0), "corners are not shifted");

    // The width is even again, so x is not shifted; the odd height raises the bottom side by
    // 1/721, about 0.0014.
    Screen::SetResolution(1280, 721);
    ExpectNear(SceneCustomExtensions::GetSides(camera, 1.0f)[3], near + Vector3(0, -5 + 1.0f / 721.0f, 0),
               "bottom, odd height");
}

TEST_F(CameraFrameTest, EveryCallRewritesTheOneSharedArray)
{
    auto& first = SceneCustomExtensions::GetWorldCorners(camera, 1.0f);
    // A copy, unlike first, which refers to the shared array and changes with every later call.
    const Vector3 firstBottomLeft = first[0];
    SceneCustomExtensions::GetWorldCorners(camera, 50.0f);
    EXPECT_EQ(&first, &SceneCustomExtensions::GetSides(camera));
    // Needed again because the GetSides call above has overwritten the corners with sides. Depth
    // 50 then gives z = -10 + 50 = 40.
    SceneCustomExtensions::GetWorldCorners(camera, 50.0f);
    EXPECT_NEAR(first[0].z, 40.0f, 1e-4f) << "the first answer now holds the second call's corners";
    EXPECT_NEAR(firstBottomLeft.z, -9.0f, 1e-4f);
}

TEST_F(CameraFrameTest, PerspectiveFramesComeFromTheViewportAndCanBeLocal)
{
    camera.orthographic = false;
    // Turning the camera makes world space and camera space differ, so the relative form below has
    // to undo the rotation.
    view.SetRotation(Quaternion::Euler(0, 30, 0));
    // Viewport points in the order of the results: left, top, right, bottom for the sides, and
    // clockwise from the bottom-left for the corners.
    const Vector2 sidesViewport[] = {{0, 0.5f}, {0.5f, 1}, {1, 0.5f}, {0.5f, 0}};
    const Vector2 cornersViewport[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Stored by value, since the GetWorldCorners call that follows rewrites the array.
    const SceneCustomExtensions::Sides sides = SceneCustomExtensions::GetSides(camera, 20.0f);
    const SceneCustomExtensions::Sides corners = SceneCustomExtensions::GetWorldCorners(camera, 20.0f);
    for (std::size_t i = 0; i < 4; ++i)
    {
        ExpectNear(sides[i], camera.ViewportToWorldPoint({sidesViewport[i].x, sidesViewport[i].y, 20}),
                   "side");
        ExpectNear(corners[i], camera.ViewportToWorldPoint({cornersViewport[i].x, cornersViewport[i].y, 20}),
                   "corner");
    }
    // Relative to the camera itself: the frame as the camera sees it.
    const auto& local = SceneCustomExtensions::GetWorldCorners(camera, 20.0f, &view);
    // Half the height at depth 20 with a half angle of 30 degrees: 20 * tan(30°), about 11.55.
    // Half the width is 16/9 of that, about 20.53.
    const float halfHeight = 20.0f * std::tan(30.0f * Mathf::Deg2Rad);
    ExpectNear(local[2], {halfHeight * 16.0f / 9.0f, halfHeight, 20}, "top-right in camera space");
    // Only z matters here; multiplying by one() copies it to all three axes so that ExpectNear can
    // compare it.
    ExpectNear(SceneCustomExtensions::GetSides(camera, &view)[1].z * Vector3::one(),
               Vector3::one() * ((0.3f + 1000.0f) * 0.5f), "default depth");
}

} // namespace
} // namespace CorvaTest
