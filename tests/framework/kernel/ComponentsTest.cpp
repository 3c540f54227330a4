/*
 * Checks how a keyed bag of components finds, adds, replaces and drops components on a small tree
 * of scene objects, root/panel/button, built anew for each test. Attach takes a start object, a
 * key, a child path and whether to add what is missing; the bag then answers by key, and the tests
 * compare its answer with what the scene object itself holds. Detaching and clearing are checked
 * on both sides, as a key can go while its component stays. The last test leaves the bag aside and
 * checks how a start-up component drives a scroll list.
 */
#include "framework/kernel/Components.h"
#include "framework/kernel/InitOnStart.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "tests/fixtures/EngineHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace CorvaTest
{
namespace
{

using namespace CorvaFramework;
using Platform::Engine::Camera;
using Platform::Engine::Object;
using Platform::Engine::SceneObject;

// An empty behaviour, so that there is a second component class beside Camera that no object in
// the tree has until a test adds it.
class Marker : public Platform::Engine::Behaviour
{
};

class ComponentsTest : public EngineTest
{
protected:
    void SetUp() override
    {
        root = SceneObject::Create("root");
        auto* child = SceneObject::Create("panel");
        child->SetParent(root);
        SceneObject::Create("button")->SetParent(child);
    }

    SceneObject* root = nullptr;
    Components bag;
};

TEST_F(ComponentsTest, AttachFindsOnTheObjectOrAChildAndAddsOnlyWhenAsked)
{
    EXPECT_FALSE(bag.Attach<Camera>(root, "camera", "", false)) << "missing and not to be added";
    EXPECT_FALSE(bag.Has("camera"));
    EXPECT_TRUE(bag.Attach<Camera>(root, "camera", "", true));
    EXPECT_EQ(bag.Get<Camera>("camera"), root->GetComponent<Camera>());

    EXPECT_FALSE(bag.Attach<Marker>(root, "marker", "panel/missing", true)) << "no such child";
    EXPECT_FALSE(bag.Has("marker"));
    // This overload takes the class as a value, not as a template argument. The Marker goes on the
    // button at the end of the path, and the bag keeps that path under the key.
    ASSERT_TRUE(bag.Attach(root, "marker", ComponentClass::Of<Marker>(), "panel/button", true));
    SceneObject* button = root->FindChild("panel/button");
    EXPECT_EQ(bag.Get("marker"), button->GetComponent<Marker>());
    EXPECT_EQ(*bag.AllComponentPaths().Find("marker"), "panel/button");
    EXPECT_EQ(bag.Get<Camera>("marker"), nullptr) << "another class";

    // A failed attach leaves the key's earlier component; a successful one replaces it.
    EXPECT_FALSE(bag.Attach<Camera>(root, "marker", "panel", false));
    EXPECT_EQ(bag.Get("marker"), button->GetComponent<Marker>());
    // Nothing may be added here, yet it succeeds: the root already has the Camera that the
    // "camera" key added above.
    EXPECT_TRUE(bag.Attach<Camera>(root, "marker", "", false));
    EXPECT_EQ(bag.Get("marker"), root->GetComponent<Camera>());

    EXPECT_FALSE(bag.Attach<Camera>(root, nullptr, "", true)) << "no key";
    EXPECT_FALSE(bag.Attach<Camera>(nullptr, "x", "", true)) << "no object";
}

TEST_F(ComponentsTest, KeysCompareTextsByValueAndObjectsByIdentity)
{
    // Both ints are 0, so only their addresses tell them apart; a comparison by value would find
    // the second under the first one's key.
    int first = 0;
    int second = 0;
    ASSERT_TRUE(bag.Attach<Camera>(root, &first, "", true));
    EXPECT_TRUE(bag.Has(&first));
    EXPECT_FALSE(bag.Has(&second));
    // The key is put together at run time and looked up with a literal, so the match must come
    // from the characters and not from a shared pointer.
    ASSERT_TRUE(bag.Attach<Camera>(root, std::string("cam") + "era", "", false));
    EXPECT_TRUE(bag.Has("camera"));
    ASSERT_TRUE(bag.Attach<Camera>(root, 7, "", false));
    EXPECT_TRUE(bag.Has(7));
    EXPECT_FALSE(bag.Has(8));
    EXPECT_FALSE(bag.Has(nullptr));
}

TEST_F(ComponentsTest, ADestroyedComponentReadsAsAbsentUntilDetached)
{
    ASSERT_TRUE(bag.Attach<Marker>(root, "marker", "panel", true));
    // The component is destroyed behind the bag's back. Look-ups then report it absent, but the
    // entry and its path stay until Detach, which must cope with a component that is already gone.
    Object::DestroyImmediate(bag.Get("marker"));
    EXPECT_FALSE(bag.Has("marker"));
    EXPECT_EQ(bag.Get("marker"), nullptr);
    EXPECT_EQ(bag.AllComponents().Count(), 1) << "the key stays";
    bag.Detach("marker", true);
    EXPECT_EQ(bag.AllComponents().Count(), 0);
    EXPECT_EQ(bag.AllComponentPaths().Count(), 0);
}

TEST_F(ComponentsTest, DetachDestroysOnlyWhenAskedAndClearDestroysNothing)
{
    ASSERT_TRUE(bag.Attach<Camera>(root, "camera", "", true));
    ASSERT_TRUE(bag.Attach<Marker>(root, "marker", "panel", true));
    Camera* camera = root->GetComponent<Camera>();
    bag.Detach("camera", false);
    EXPECT_FALSE(bag.Has("camera"));
    EXPECT_EQ(root->GetComponent<Camera>(), camera);
    // Attaching without leave to add works because the earlier Detach left the Camera on the root;
    // the next Detach then destroys it.
    bag.Attach<Camera>(root, "camera", "", false);
    bag.Detach("camera", true);
    EXPECT_EQ(root->GetComponent<Camera>(), nullptr);
    bag.Detach("unknown", true);
    bag.Clear();
    EXPECT_FALSE(bag.Has("marker"));
    EXPECT_NE(root->FindChild("panel")->GetComponent<Marker>(), nullptr);
}

// Stands for the GUI's recycling scroll list.
class FakeScrollList : public Platform::Engine::Behaviour, public ILoopScrollList
{
public:
    void SetTotalCount(int count) override { calls.push_back("count " + std::to_string(count)); }
    void RefillCells(int offset) override { calls.push_back("refill " + std::to_string(offset)); }
    // Both methods write to one list, so the order between setting the count and refilling is
    // checked too.
    std::vector<std::string> calls;
};

// Init(false) with 12 passes on only the count. Init(true) with 3 sends the count first and then a
// refill from offset 0, giving "count 12", "count 3", "refill 0".
TEST_F(ComponentsTest, InitOnStartGivesTheScrollListItsCountAndRefillsWhenAsked)
{
    auto* list = root->AddComponent<FakeScrollList>();
    auto* init = root->AddComponent<InitOnStart>();
    EXPECT_EQ(init->totalCount, -1);
    init->totalCount = 12;
    init->Init(false);
    init->totalCount = 3;
    init->Init(true);
    EXPECT_THAT(list->calls, testing::ElementsAre("count 12", "count 3", "refill 0"));
    // Without a scroll list nothing happens.
    root->FindChild("panel")->AddComponent<InitOnStart>()->Init(true);
}

} // namespace
} // namespace CorvaTest
