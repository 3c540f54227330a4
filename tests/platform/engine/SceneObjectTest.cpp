/*
 * Checks how scene objects behave as a tree: lookup by path, reparenting, inherited activity,
 * layers, hide flags, survival across a scene load and the text dump. The tests build small
 * hierarchies on the engine fixture and read the state back; refused calls are recognised by
 * unchanged state and by the number of logged errors. The load and dump tests also need Step,
 * because a queued load and the frame number only advance with frames.
 */
#include "platform/engine/SceneObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/platform/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace Platform::Engine;

namespace CorvaTest
{
namespace
{

class SceneObjectTest : public EngineTest
{
protected:
    // Shared with the Recorder components by reference; a test interested in one frame clears it
    // just before that frame.
    Journal journal;
};

TEST_F(SceneObjectTest, ChildrenAreFoundByPath)
{
    SceneObject* root = SceneObject::Create("root");
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b");
    SceneObject* c = SceneObject::Create("c");
    SceneObject* secondA = SceneObject::Create("a");
    a->SetParent(root);
    b->SetParent(a);
    c->SetParent(b);
    secondA->SetParent(root);
    c->SetActive(false);
    // Two children of root are named "a", and the lookup gives the first in sibling order.
    // Inactive objects are found too, since c is switched off. A path starts at the direct
    // children, so "b" alone finds nothing, and an empty segment, as in "a//b", "/a" or "a/",
    // matches nothing.
    const struct
    {
        const char* path;
        SceneObject* expected;
    } cases[] = {
        {"a", a},          {"a/b", b},      {"a/b/c", c},    {"a/x", nullptr}, {"", nullptr},
        {"a//b", nullptr}, {"/a", nullptr}, {"a/", nullptr}, {"b", nullptr},
    };
    for (const auto& test : cases)
    {
        EXPECT_EQ(root->FindChild(test.path), test.expected) << '"' << test.path << '"';
    }
    EXPECT_EQ(root->ChildCount(), 2u);
    EXPECT_EQ(root->Child(1), secondA);
    EXPECT_EQ(root->Child(2), nullptr);
    EXPECT_EQ(&c->Root(), root);
    EXPECT_EQ(SceneManager::RootObjects(), (std::vector<SceneObject*>{root}));
}

TEST_F(SceneObjectTest, ActiveInHierarchyFollowsEveryAncestor)
{
    SceneObject* root = SceneObject::Create("root");
    SceneObject* child = SceneObject::Create("child");
    SceneObject* grandChild = SceneObject::Create("grandChild");
    child->SetParent(root);
    grandChild->SetParent(child);
    child->SetActive(false);
    EXPECT_TRUE(root->ActiveInHierarchy());
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_FALSE(grandChild->ActiveInHierarchy());
    EXPECT_TRUE(grandChild->ActiveSelf());
    // Reparenting alone changes the answer: grandChild leaves the inactive child for the active
    // root, and its own flag is never touched.
    grandChild->SetParent(root);
    EXPECT_TRUE(grandChild->ActiveInHierarchy());
    root->SetActive(false);
    EXPECT_FALSE(grandChild->ActiveInHierarchy());
    child->SetActive(true);
    EXPECT_FALSE(child->ActiveInHierarchy()) << "its parent is still inactive";
}

TEST_F(SceneObjectTest, ParentsThatWouldMakeACycleOrAreDestroyedAreRefused)
{
    SceneObject* root = SceneObject::Create("root");
    SceneObject* child = SceneObject::Create("child");
    child->SetParent(root);
    root->SetParent(child);
    EXPECT_EQ(root->Parent(), nullptr);
    root->SetParent(root);
    EXPECT_EQ(root->Parent(), nullptr);
    // One error comes from the child as parent and one from root as its own parent; both get the
    // same message.
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "its own descendant"), 2u);

    SceneObject* gone = SceneObject::Create("gone");
    Object::DestroyImmediate(gone);
    SceneObject* orphan = SceneObject::Create("orphan");
    child->SetParent(nullptr);
    EXPECT_EQ(root->ChildCount(), 0u);
    // On leaving its parent, child goes back ahead of orphan, which was created later, rather than
    // to the end of the roots.
    EXPECT_EQ(SceneManager::RootObjects(), (std::vector<SceneObject*>{root, child, orphan}));
}

TEST_F(SceneObjectTest, LayersOutsideZeroToThirtyOneAreRefused)
{
    SceneObject* object = SceneObject::Create("object");
    const struct
    {
        int layer;
        int expected;
    } cases[] = {{5, 5}, {31, 31}, {0, 0}, {-1, 0}, {32, 0}};
    for (const auto& test : cases)
    {
        // Starting from 0 keeps a case independent of the one before, so the expected 0 for -1 and
        // 32 means the refused call left the layer alone.
        object->SetLayer(0);
        object->SetLayer(test.layer);
        EXPECT_EQ(object->Layer(), test.expected) << test.layer;
    }
    // Only -1 and 32 log an error; the limits 0 and 31 and the resets to 0 are accepted.
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "[0...31]"), 2u);
}

TEST_F(SceneObjectTest, HideFlagsAreRecordedAsTheEnginesBits)
{
    // Checked at compile time: 53 is 32 + 16 + 4 + 1 and 49 is the same without the 4, which
    // DontSaveInEditor adds.
    static_assert((HideFlags::HideInHierarchy | HideFlags::DontSave) == static_cast<HideFlags>(53));
    static_assert((HideFlags::HideInHierarchy | HideFlags::DontSaveInBuild |
                   HideFlags::DontUnloadUnusedAsset) == static_cast<HideFlags>(49));
    static_assert((HideFlags::DontSaveInEditor | HideFlags::DontSaveInBuild |
                   HideFlags::DontUnloadUnusedAsset) == HideFlags::DontSave);
    SceneObject* object = SceneObject::Create("hidden");
    object->SetHideFlags(static_cast<HideFlags>(53));
    EXPECT_TRUE(HasFlags(object->GetHideFlags(), HideFlags::HideInHierarchy));
    EXPECT_TRUE(HasFlags(object->GetHideFlags(), HideFlags::DontUnloadUnusedAsset));
    EXPECT_FALSE(HasFlags(object->GetHideFlags(), HideFlags::NotEditable));
}

TEST_F(SceneObjectTest, SceneLoadKeepsOnlyMarkedHierarchies)
{
    SceneObject* kept = SceneObject::Create("kept");
    SceneObject* keptChild = SceneObject::Create("keptChild");
    keptChild->SetParent(kept);
    Object::DontDestroyOnLoad(keptChild); // the mark goes on the root
    SceneObject* viaComponent = SceneObject::Create("viaComponent");
    // Marking a component keeps the object it sits on.
    Object::DontDestroyOnLoad(viaComponent->AddComponent<Host>());
    SceneObject* dropped = SceneObject::Create("dropped");
    SceneObject* droppedChild = SceneObject::Create("droppedChild");
    droppedChild->SetParent(dropped);
    droppedChild->AddComponent<Recorder>(journal, "droppedChild");

    Step(3);
    EXPECT_DOUBLE_EQ(Time::TimeSinceLevelLoad(), 3 * ManualClock::DefaultFrameDelta);
    auto load = SceneManager::LoadScene("Fight");
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(SceneManager::RootObjects().size(), 3u) << "the load happens at the end of the frame";
    // Drops what the first three frames recorded, leaving only the frame in which the load
    // happens.
    journal.Clear();
    Step();
    EXPECT_TRUE(load->IsDone());
    // An object about to be dropped still gets its full Update and LateUpdate in that frame;
    // disabling and destroying come after.
    EXPECT_EQ(journal.Joined(),
              "droppedChild.Update droppedChild.LateUpdate droppedChild.OnDisable droppedChild.OnDestroy");
    EXPECT_EQ(SceneManager::RootObjects(), (std::vector<SceneObject*>{kept, viaComponent}));
    EXPECT_EQ(kept->FindChild("keptChild"), keptChild);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Fight");
    // The level clock restarts with the new scene, while game time runs on: three frames before
    // the load plus the one that performed it make four.
    EXPECT_DOUBLE_EQ(Time::TimeSinceLevelLoad(), 0.0);
    EXPECT_DOUBLE_EQ(Time::GameTime(), 4 * ManualClock::DefaultFrameDelta);
}

TEST_F(SceneObjectTest, DumpShowsTheTree)
{
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* panel = SceneObject::Create("Panel");
    panel->SetParent(root);
    panel->SetLayer(5);
    panel->SetActive(false);
    SceneObject* label = SceneObject::Create("Label");
    label->SetParent(panel);
    label->AddComponent<Recorder>(journal, "label")->SetEnabled(false);
    SceneObject* host = SceneObject::Create("CorvaFramework.CoroutineUtility");
    host->SetHideFlags(static_cast<HideFlags>(49));
    host->AddComponent<Host>();
    Object::DontDestroyOnLoad(host);
    Step(2);
    // Nesting adds two spaces a level. Panel is switched off itself and reads "inactive", while
    // Label is only off through Panel and reads "inactive in hierarchy". Its component's own
    // disabled state is shown separately, after the component's name.
    EXPECT_EQ(SceneManager::Dump(),
              "scene 'Main' at frame 2\n"
              "  Root [active]\n"
              "    Panel [inactive, layer 5]\n"
              "      Label [inactive in hierarchy] CorvaTest::Recorder (disabled)\n"
              "  CorvaFramework.CoroutineUtility [active, hide flags 49, survives scene loads] "
              "CorvaTest::Host\n");
}

} // namespace
} // namespace CorvaTest
