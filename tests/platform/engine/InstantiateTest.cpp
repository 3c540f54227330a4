#include "platform/engine/Instantiate.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/SceneObject.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

using namespace Platform::Engine;

namespace CorvaTest
{
namespace
{

class InstantiateTest : public EngineTest
{
};

TEST_F(InstantiateTest, CopiesTheSubtreeAsANewRoot)
{
    SceneObject* holder = SceneObject::Create("holder");
    holder->GetTransform().SetLocalPosition({10, 0, 0});
    SceneObject* original = SceneObject::Create("effect");
    original->SetParent(holder);
    original->SetLayer(5);
    original->GetTransform().SetLocalPosition({1, 2, 3});
    original->GetTransform().SetLocalScale({2, 2, 2});
    SceneObject* part = SceneObject::Create("part");
    part->SetParent(original);
    part->SetLayer(7);
    part->SetActive(false);
    part->GetTransform().SetLocalPosition({0, 1, 0});

    SceneObject* copy = Instantiate(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "effect(Clone)");
    EXPECT_EQ(copy->Parent(), nullptr);
    EXPECT_EQ(copy->Layer(), 5);
    EXPECT_TRUE(copy->GetTransform().Position() == Vector3(11, 2, 3));
    EXPECT_TRUE(copy->GetTransform().LocalScale() == Vector3(2, 2, 2));
    ASSERT_EQ(copy->ChildCount(), 1u);
    const SceneObject* partCopy = copy->Child(0);
    EXPECT_NE(partCopy, part);
    EXPECT_EQ(partCopy->Name(), "part");
    EXPECT_EQ(partCopy->Layer(), 7);
    EXPECT_FALSE(partCopy->ActiveSelf());
    EXPECT_TRUE(partCopy->GetTransform().LocalPosition() == Vector3(0, 1, 0));
    EXPECT_EQ(original->ChildCount(), 1u);

    EXPECT_EQ(Instantiate(nullptr), nullptr);
    // A destroyed template reaches the copy as none through the handle that kept it.
    const ObjectRef<SceneObject> kept(original);
    Object::DestroyImmediate(original);
    EXPECT_EQ(Instantiate(kept.Get()), nullptr);
}

} // namespace
} // namespace CorvaTest
