/*
 * Checks the transform hierarchy: composing local values into world ones, solving back from world
 * to local, changing parents, turning, aiming and finding children. The tests share a small tree,
 * a moved, turned and scaled root with one child, so that a result which skips the parent's
 * rotation or scale comes out wrong. Positions and directions are compared axis by axis, rotations
 * through their dot product.
 */
#include "platform/engine/Transform.h"
#include "platform/engine/SceneObject.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Platform::Engine;

namespace CorvaTest
{
namespace
{

// The tolerance is absolute, and each axis is checked on its own, so one failure still reports the
// other two.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what << " x of " << actual.ToString();
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what << " y of " << actual.ToString();
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what << " z of " << actual.ToString();
}

// A quaternion and its negation are the same rotation, hence the absolute value. For unit
// quaternions the dot product is the cosine of half the angle between them, so the limit lets
// through about half a degree.
bool SameRotation(Quaternion a, Quaternion b)
{
    return std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-5f;
}

class TransformTest : public EngineTest
{
protected:
    // root at (1, 2, 3), turned 90 degrees about y, scaled 2; child at local (1, 0, 0).
    void SetUp() override
    {
        root->SetLocalPosition({1, 2, 3});
        root->SetLocalRotation(Quaternion::Euler(0, 90, 0));
        root->SetLocalScale({2, 2, 2});
        // Parenting through the scene object keeps the child's local values: its local scale stays
        // 1, which is why its world scale is 2. Transform::SetParent keeps the world pose unless
        // told otherwise.
        childObject->SetParent(rootObject);
        child->SetLocalPosition({1, 0, 0});
    }

    SceneObject* rootObject = SceneObject::Create("root");
    SceneObject* childObject = SceneObject::Create("child");
    // These two read the object pointers above in their initialisers, so the declaration order
    // matters.
    Transform* root = &rootObject->GetTransform();
    Transform* child = &childObject->GetTransform();
};

TEST_F(TransformTest, WorldValuesComposeTheAncestors)
{
    EXPECT_EQ(child->Parent(), root);
    EXPECT_EQ(root->Parent(), nullptr);
    EXPECT_EQ(root->ChildCount(), 1u);
    EXPECT_EQ(root->GetChild(0), child);
    // An index past the last child gives null and does not throw.
    EXPECT_EQ(root->GetChild(1), nullptr);
    EXPECT_EQ(&child->GetSceneObject(), childObject);

    // (1, 0, 0) scaled by 2 and turned about y is (0, 0, -2).
    ExpectNear(child->Position(), {1, 2, 1}, "child position");
    EXPECT_TRUE(SameRotation(child->Rotation(), Quaternion::Euler(0, 90, 0)));
    ExpectNear(child->LossyScale(), {2, 2, 2}, "lossy scale");
    // The point goes through both levels: (0, 1, 0) is (1, 1, 0) in root's space, scaled (2, 2,
    // 0), turned (0, 2, -2), and moved by (1, 2, 3) to (1, 4, 1).
    ExpectNear(child->TransformPoint({0, 1, 0}), {1, 4, 1}, "child TransformPoint");
    ExpectNear(child->TransformDirection({1, 0, 0}), {0, 0, -1}, "direction ignores scale");
    ExpectNear(child->InverseTransformDirection({0, 0, -1}), {1, 0, 0}, "direction back");
}

// A leaf two levels down, with uneven scale and a turn about all three axes, shows that the
// inverse undoes the steps in reverse order. No scale here is zero, since a flattened axis cannot
// be undone.
TEST_F(TransformTest, PointsRoundTripThroughEveryPose)
{
    SceneObject* leaf = SceneObject::Create("leaf");
    leaf->SetParent(childObject);
    Transform& transform = leaf->GetTransform();
    transform.SetLocalPosition({-3, 0.5f, 7});
    transform.SetLocalRotation(Quaternion::Euler(30, -45, 10));
    transform.SetLocalScale({0.5f, 3, 1});
    const Vector3 points[] = {{0, 0, 0}, {1, 2, 3}, {-10, 4, 0.25f}, {100, -50, 20}};
    for (const Vector3 point : points)
    {
        ExpectNear(transform.InverseTransformPoint(transform.TransformPoint(point)), point,
                   "local round trip");
        ExpectNear(transform.TransformPoint(transform.InverseTransformPoint(point)), point,
                   "world round trip");
    }
    // A transform's position is its local position taken through its parent, so the leaf's own
    // rotation and scale play no part in it.
    ExpectNear(transform.Position(), child->TransformPoint(transform.LocalPosition()), "position");
}

TEST_F(TransformTest, WorldSettersSolveForTheLocalValues)
{
    child->SetPosition({5, 5, 5});
    ExpectNear(child->Position(), {5, 5, 5}, "world position");
    child->SetRotation(Quaternion::Euler(10, 20, 30));
    EXPECT_TRUE(SameRotation(child->Rotation(), Quaternion::Euler(10, 20, 30)));
    // The local rotation is the parent's inverse times the world rotation, in that order; root is
    // turned by 90 about y, so its inverse is -90.
    EXPECT_TRUE(
        SameRotation(child->LocalRotation(), Quaternion::Euler(0, -90, 0) * Quaternion::Euler(10, 20, 30)));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalValues)
{
    SceneObject* other = SceneObject::Create("other");
    other->GetTransform().SetLocalPosition({-4, 0, 0});
    other->GetTransform().SetLocalScale({4, 4, 4});

    const Vector3 position = child->Position();
    child->SetParent(&other->GetTransform());
    EXPECT_EQ(childObject->Parent(), other);
    ExpectNear(child->Position(), position, "world position kept");
    EXPECT_TRUE(SameRotation(child->Rotation(), Quaternion::Euler(0, 90, 0)));
    // Under a parent scaled by 4 the child's local scale becomes 2 / 4 = 0.5 to keep the world
    // scale of 2.
    ExpectNear(child->LossyScale(), {2, 2, 2}, "world scale kept");

    // With false the local values stay and the world pose changes instead: the 0.5 from the step
    // before is now the world scale too.
    child->SetParent(nullptr, false);
    EXPECT_EQ(childObject->Parent(), nullptr);
    ExpectNear(child->LocalScale(), {0.5f, 0.5f, 0.5f}, "local values kept");

    // Refused: under its own descendant; nothing changes.
    child->SetParent(root);
    const Vector3 local = root->LocalPosition();
    // Accepting this would close a loop, child under root under child, and a walk up the parents
    // would not end.
    root->SetParent(child);
    EXPECT_EQ(rootObject->Parent(), nullptr);
    ExpectNear(root->LocalPosition(), local, "refused move keeps the values");
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "own descendant"), 1u);
}

// Root sits at (1, 2, 3), so the point is (1, 5, 0) from it. Dividing 5 by the y scale of 0 would
// give infinity; that axis gives 0 instead.
TEST_F(TransformTest, AFlattenedAxisMapsBackToZero)
{
    root->SetLocalRotation(Quaternion::identity());
    root->SetLocalScale({1, 0, 1});
    const Vector3 local = root->InverseTransformPoint({2, 7, 3});
    EXPECT_TRUE(std::isfinite(local.y));
    ExpectNear(local, {1, 0, 0}, "flattened");
}

TEST_F(TransformTest, EulerAnglesReadAndWriteLocallyAndInTheWorld)
{
    ExpectNear(root->localEulerAngles(), {0, 90, 0}, "local read");
    child->SetLocalEulerAngles({0, 0, 30});
    ExpectNear(child->localEulerAngles(), {0, 0, 30}, "local write");
    // The expected angles come from the product parent * child, because Euler angles of two levels
    // cannot simply be added.
    ExpectNear(child->eulerAngles(),
               (Quaternion::Euler(0, 90, 0) * Quaternion::Euler(0, 0, 30)).eulerAngles(),
               "world read composes the parent");
    child->SetEulerAngles({10, 20, 0});
    ExpectNear(child->eulerAngles(), {10, 20, 0}, "world write");
    EXPECT_TRUE(SameRotation(child->Rotation(), Quaternion::Euler(10, 20, 0)));
}

// The setters take a world direction of any length but zero, and the child has a turned parent, so
// each one must solve for the local rotation. Straight up and down are the hard cases for forward:
// they run along the world's up, which then cannot fix the roll.
TEST_F(TransformTest, AxesFollowTheRotationAndTurnItWhenSet)
{
    // root turned 90 degrees about y: its forward is the world's right.
    ExpectNear(root->forward(), {1, 0, 0}, "forward");
    ExpectNear(root->right(), {0, 0, -1}, "right");
    ExpectNear(root->up(), {0, 1, 0}, "up");

    struct Case
    {
        const char* what;
        Vector3 direction;
    };
    const Case cases[] = {{"along z", {0, 0, 1}},
                          {"backwards", {0, 0, -5}},
                          {"slanted", {1, 1, 1}},
                          {"straight up", {0, 3, 0}},
                          {"straight down", {0, -1, 0}}};
    for (const Case& c : cases)
    {
        // Each setter starts from the rotation the previous one left, so the cases also cover odd
        // starting poses.
        child->SetForward(c.direction);
        ExpectNear(child->forward(), c.direction.normalized(), c.what);
        child->SetRight(c.direction);
        ExpectNear(child->right(), c.direction.normalized(), c.what);
        child->SetUp(c.direction);
        ExpectNear(child->up(), c.direction.normalized(), c.what);
    }

    // Forward keeps the world's up where it can.
    child->SetForward({1, 0, 1});
    ExpectNear(child->up(), {0, 1, 0}, "level forward keeps up");

    const Quaternion before = child->Rotation();
    child->SetForward(Vector3::zero());
    EXPECT_TRUE(SameRotation(child->Rotation(), before)) << "a zero direction changes nothing";
}

// Turning about the own axes multiplies the new turn on the right, about the world's on the left.
// The two orders give different results here, so a swapped product fails.
TEST_F(TransformTest, RotateTurnsAboutTheOwnOrTheWorldAxes)
{
    root->SetLocalRotation(Quaternion::Euler(90, 0, 0));
    root->Rotate({0, 90, 0});
    EXPECT_TRUE(
        SameRotation(root->LocalRotation(), Quaternion::Euler(90, 0, 0) * Quaternion::Euler(0, 90, 0)));

    root->SetLocalRotation(Quaternion::Euler(90, 0, 0));
    root->Rotate({0, 90, 0}, Space::World);
    EXPECT_TRUE(SameRotation(root->Rotation(), Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0)));

    root->SetLocalRotation(Quaternion::identity());
    root->Rotate({0, 1, 0}, 90);
    ExpectNear(root->forward(), {1, 0, 0}, "angle about an axis");
    // A zero vector names no axis, so the call leaves the rotation as it is.
    root->Rotate(Vector3::zero(), 45);
    ExpectNear(root->forward(), {1, 0, 0}, "no axis, no turn");

    // Small turns many times over stay a unit rotation.
    for (int i = 0; i < 3600; ++i)
    {
        child->Rotate({0.1f, 0.2f, 0.3f});
    }
    // The dot product with itself is the squared length. Rounding errors of 3600 products would
    // pile up in it, and a quaternion off unit length no longer describes a pure rotation.
    EXPECT_NEAR(Quaternion::Dot(child->LocalRotation(), child->LocalRotation()), 1.0f, 1e-4f);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget)
{
    SceneObject* target = SceneObject::Create("target");
    target->GetTransform().SetPosition({1, 2, 10});
    root->LookAt(target->GetTransform());
    // From (1, 2, 3) to (1, 2, 10) is (0, 0, 7), which normalises to the z axis.
    ExpectNear(root->forward(), Vector3(0, 0, 1), "forward at the target");
    ExpectNear(root->up(), {0, 1, 0}, "up kept");

    child->LookAt(child->Position() + Vector3(0, 10, 0));
    ExpectNear(child->forward(), {0, 1, 0}, "straight up, along the world up");

    const Quaternion before = root->Rotation();
    // The direction to its own position is zero, so there is nothing to aim at.
    root->LookAt(root->Position());
    EXPECT_TRUE(SameRotation(root->Rotation(), before)) << "its own position changes nothing";
}

// Find takes one name per step, split at '/'. An empty step matches no child, so both "" and the
// trailing slash in "child/" give null.
TEST_F(TransformTest, FindWalksChildNamesAndSiblingOrderMoves)
{
    SceneObject* leaf = SceneObject::Create("leaf");
    leaf->SetParent(childObject);
    SceneObject* second = SceneObject::Create("second");
    second->SetParent(rootObject);
    EXPECT_EQ(root->Find("child/leaf"), &leaf->GetTransform());
    EXPECT_EQ(root->Find("child"), child);
    EXPECT_EQ(root->Find("leaf"), nullptr) << "only direct children at each step";
    EXPECT_EQ(root->Find(""), nullptr);
    EXPECT_EQ(root->Find("child/"), nullptr);

    EXPECT_EQ(second->GetTransform().GetSiblingIndex(), 1);
    // Moving second to the front shifts child from index 0 to 1; the indices stay without gaps.
    second->GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), &second->GetTransform());
    EXPECT_EQ(child->GetSiblingIndex(), 1);
}

} // namespace
} // namespace CorvaTest
