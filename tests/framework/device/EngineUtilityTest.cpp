#include "framework/device/EngineUtility.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/SceneObject.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace CorvaTest
{
namespace
{

using CorvaFramework::EngineUtility;
using namespace Platform::Engine;

class EngineUtilityTest : public EngineTest
{
protected:
    SceneObject* Make(const std::string& name, SceneObject* parent, int layer)
    {
        SceneObject* object = SceneObject::Create(name);
        object->SetParent(parent);
        object->SetLayer(layer);
        objects[name] = object;
        return object;
    }
    // root (5)
    //   a (1)          b (9)       c (3)
    //     a1 (9)         b1 (2)
    void MakeTree()
    {
        SceneObject* root = Make("root", nullptr, 5);
        SceneObject* a = Make("a", root, 1);
        Make("a1", a, 9);
        SceneObject* b = Make("b", root, 9);
        Make("b1", b, 2);
        Make("c", root, 3);
    }
    std::map<std::string, int> Layers() const
    {
        std::map<std::string, int> layers;
        for (const auto& [name, object] : objects)
        {
            layers[name] = object->Layer();
        }
        return layers;
    }

    std::map<std::string, SceneObject*> objects;
    CDebugCapture log;
};

TEST_F(EngineUtilityTest, EveryDescendantTakesTheLayerButTheNodeItself)
{
    MakeTree();
    EngineUtility::SetChildLayer(objects["root"]->GetTransform(), 7);
    const std::map<std::string, int> expected{{"root", 5}, {"a", 7},  {"a1", 7},
                                              {"b", 7},    {"b1", 7}, {"c", 7}};
    EXPECT_EQ(Layers(), expected);
    SceneObject* leaf = Make("leaf", nullptr, 4);
    EngineUtility::SetChildLayer(leaf->GetTransform(), 8);
    EXPECT_EQ(leaf->Layer(), 4);
}

TEST_F(EngineUtilityTest, ADirectChildInTheIgnoredLayerKeepsItsWholeSubtree)
{
    MakeTree();
    EngineUtility::SetChildLayer(objects["root"]->GetTransform(), 7, 9);
    // b is left alone with its child; below the changed a, a1 is set although it is in layer 9.
    const std::map<std::string, int> expected{{"root", 5}, {"a", 7},  {"a1", 7},
                                              {"b", 9},    {"b1", 2}, {"c", 7}};
    EXPECT_EQ(Layers(), expected);
}

TEST_F(EngineUtilityTest, IdentityPutsTheObjectAtItsParentsOriginUnrotatedAndUnscaled)
{
    SceneObject* parent = SceneObject::Create("parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    SceneObject* child = SceneObject::Create("child");
    child->SetParent(parent);
    Transform& t = child->GetTransform();
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalRotation(Quaternion::Euler(0, 90, 0));
    t.SetLocalScale({2, 2, 2});
    EngineUtility::Identity(*child);
    EXPECT_EQ(t.LocalPosition(), Vector3::zero()) << "the local position is set last";
    EXPECT_EQ(t.Position(), Vector3(10, 0, 0));
    EXPECT_EQ(t.LocalRotation(), Quaternion::identity());
    EXPECT_EQ(t.LocalScale(), Vector3::one());
}

TEST_F(EngineUtilityTest, UnloadingWarnsAndItsHandleCompletesAtTheEndOfTheFrame)
{
    const auto operation = EngineUtility::UnloadUnusedAssets();
    ASSERT_NE(operation, nullptr);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"unloadunuse"});
    EXPECT_EQ(log.Lines()[0].kind, CorvaFramework::LogKind::Warning);
    EXPECT_FALSE(operation->IsDone());
    Step();
    EXPECT_TRUE(operation->IsDone());
}

} // namespace
} // namespace CorvaTest
