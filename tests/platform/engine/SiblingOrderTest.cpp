// Sibling order while many siblings leave one parent, or the roots, in one go: those that remain keep
// their order and their indices, whether the order is read after every change, inside the hooks that the
// changes run, or only at the end.
#include "platform/engine/Behaviour.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace Platform::Engine;

namespace CorvaTest
{
namespace
{

std::vector<SceneObject*> ChildrenOf(const SceneObject& parent)
{
    std::vector<SceneObject*> children;
    for (std::size_t i = 0; i < parent.ChildCount(); ++i)
    {
        children.push_back(parent.Child(i));
    }
    return children;
}

// The roots among `mine`, in the scene's root order.
std::vector<SceneObject*> RootsAmong(const std::vector<SceneObject*>& mine)
{
    std::vector<SceneObject*> roots;
    for (SceneObject* root : SceneManager::RootObjects())
    {
        if (std::find(mine.begin(), mine.end(), root) != mine.end())
        {
            roots.push_back(root);
        }
    }
    return roots;
}

void ExpectIndices(const std::vector<SceneObject*>& expected, const std::string& what)
{
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(expected[i]->GetTransform().GetSiblingIndex(), static_cast<int>(i))
            << what << ": " << expected[i]->Name();
    }
}

// Copies its object's children in order each time they change.
class ChildWatcher : public Behaviour
{
public:
    void OnTransformChildrenChanged() override { seen.push_back(ChildrenOf(GetSceneObject())); }
    std::vector<std::vector<SceneObject*>> seen;
};

// Destroys the given sibling when it is destroyed itself.
class TakesSiblingAlong : public Behaviour
{
public:
    void OnDestroy() override { Object::DestroyImmediate(sibling); }
    SceneObject* sibling = nullptr;
};

class SiblingOrderTest : public EngineTest
{
protected:
    std::vector<SceneObject*> MakeChildren(SceneObject& parent, int count)
    {
        std::vector<SceneObject*> children;
        for (int i = 0; i < count; ++i)
        {
            children.push_back(SceneObject::Create("c" + std::to_string(i)));
            children.back()->SetParent(&parent);
        }
        return children;
    }

    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* elsewhere = SceneObject::Create("elsewhere");
};

struct RemovalCase
{
    const char* name;
    // Whether child i of 120 leaves.
    std::function<bool(int)> leaves;
    // Moved under another parent rather than destroyed.
    bool moved;
    // The order read after every removal, not only at the end.
    bool readEachTime;
};

TEST_F(SiblingOrderTest, RemainingChildrenKeepTheirOrderAndIndices)
{
    const RemovalCase cases[] = {
        {"every other one", [](int i) { return i % 2 == 1; }, false, false},
        {"all but every tenth, read each time", [](int i) { return i % 10 != 0; }, false, true},
        {"a block in the middle, moved away", [](int i) { return i >= 30 && i < 100; }, true, false},
        {"all but the first and the last, moved, read each time", [](int i) { return i > 0 && i < 119; }, true,
         true},
        {"every one", [](int) { return true; }, false, false},
    };
    for (const RemovalCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SceneObject* holder = SceneObject::Create("holder");
        std::vector<SceneObject*> expected = MakeChildren(*holder, 120);
        const std::vector<SceneObject*> all = expected;
        for (int i = 0; i < 120; ++i)
        {
            if (!c.leaves(i))
            {
                continue;
            }
            if (c.moved)
            {
                all[i]->SetParent(elsewhere);
            }
            else
            {
                Object::DestroyImmediate(all[i]);
            }
            std::erase(expected, all[i]);
            if (c.readEachTime)
            {
                ASSERT_EQ(ChildrenOf(*holder), expected) << "after child " << i;
            }
        }
        EXPECT_EQ(holder->ChildCount(), expected.size());
        EXPECT_EQ(ChildrenOf(*holder), expected);
        ExpectIndices(expected, "what remains");
        EXPECT_EQ(holder->Child(expected.size()), nullptr);

        // Those that come after the removals go last, and moving one still counts every sibling.
        SceneObject* late = SceneObject::Create("late");
        late->SetParent(holder);
        const std::size_t middle = (expected.size() + 1) / 2;
        late->GetTransform().SetSiblingIndex(static_cast<int>(middle));
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(middle), late);
        EXPECT_EQ(ChildrenOf(*holder), expected);
        ExpectIndices(expected, "after the late one moved");
        Object::DestroyImmediate(holder);
    }
}

TEST_F(SiblingOrderTest, HooksThatRunDuringTheRemovalsSeeTheSiblingsAsTheyAre)
{
    auto* watcher = parent->AddComponent<ChildWatcher>();
    std::vector<SceneObject*> expected = MakeChildren(*parent, 40);
    // Each even child takes its odd neighbour along as it goes: removals inside a removal.
    for (std::size_t i = 0; i + 1 < expected.size(); i += 2)
    {
        expected[i]->AddComponent<TakesSiblingAlong>()->sibling = expected[i + 1];
    }
    watcher->seen.clear();
    std::vector<std::vector<SceneObject*>> wanted;
    // Walking the children down from the last, destroying one of each pair by its index.
    for (std::size_t i = parent->ChildCount(); i >= 2; i -= 2)
    {
        SceneObject* first = parent->Child(i - 2);
        SceneObject* second = parent->Child(i - 1);
        ASSERT_EQ(first, expected[i - 2]);
        // The parent hears of the neighbour first, from inside the first one's destroy hook, while the
        // first one is still its child.
        std::erase(expected, second);
        wanted.push_back(expected);
        std::erase(expected, first);
        wanted.push_back(expected);
        Object::DestroyImmediate(first);
        ASSERT_EQ(ChildrenOf(*parent), expected);
    }
    EXPECT_EQ(watcher->seen, wanted);
    EXPECT_EQ(parent->ChildCount(), 0u);
}

TEST_F(SiblingOrderTest, DestroyingAParentTakesItsChildrenInTheirOrder)
{
    std::vector<SceneObject*> children = MakeChildren(*parent, 50);
    std::vector<std::string> destroyed;
    struct Recorder : Behaviour
    {
        std::vector<std::string>* log = nullptr;
        void OnDestroy() override { log->push_back(GetSceneObject().Name()); }
    };
    for (SceneObject* child : children)
    {
        child->AddComponent<Recorder>()->log = &destroyed;
    }
    // A few move away first, so the destroy walks a list with gaps.
    for (std::size_t i = 5; i < 50; i += 7)
    {
        children[i]->SetParent(elsewhere);
    }
    std::vector<std::string> wanted;
    for (std::size_t i = 0; i < 50; ++i)
    {
        if (i < 5 || (i - 5) % 7 != 0)
        {
            wanted.push_back(children[i]->Name());
        }
    }
    Object::Destroy(parent);
    Step();
    EXPECT_EQ(destroyed, wanted);
    ASSERT_EQ(elsewhere->ChildCount(), 7u);
    destroyed.clear();
    Object::DestroyImmediate(elsewhere);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"c5", "c12", "c19", "c26", "c33", "c40", "c47"}));
}

// The roots an object rejoins are placed as one by one: before the first root created after it.
std::vector<SceneObject*> RejoinOneByOne(std::vector<SceneObject*> roots, SceneObject* object)
{
    const auto place = std::find_if(roots.begin(), roots.end(), [object](const SceneObject* root)
                                    { return root->GetInstanceID() > object->GetInstanceID(); });
    roots.insert(place, object);
    return roots;
}

TEST_F(SiblingOrderTest, RootsThatLeaveAndComeBackInAnyOrderStandInCreationOrder)
{
    std::vector<SceneObject*> mine;
    for (int i = 0; i < 90; ++i)
    {
        mine.push_back(SceneObject::Create("r" + std::to_string(i)));
    }
    std::vector<SceneObject*> expected = mine;
    // Two thirds go under a parent, then come back in a scrambled order, nothing read in between.
    std::vector<SceneObject*> leaving;
    for (std::size_t i = 0; i < mine.size(); ++i)
    {
        if (i % 3 != 0)
        {
            leaving.push_back(mine[i]);
            mine[i]->SetParent(parent);
            std::erase(expected, mine[i]);
        }
    }
    EXPECT_EQ(RootsAmong(mine), expected);
    for (std::size_t step = 0; step < leaving.size(); ++step)
    {
        SceneObject* back = leaving[(step * 37) % leaving.size()];
        back->SetParent(nullptr);
        expected = RejoinOneByOne(expected, back);
    }
    EXPECT_EQ(RootsAmong(mine), expected);
    ExpectIndices(SceneManager::RootObjects(), "every root");
    EXPECT_TRUE(std::is_sorted(expected.begin(), expected.end(), [](const SceneObject* a, const SceneObject* b)
                               { return a->GetInstanceID() < b->GetInstanceID(); }));
    EXPECT_EQ(parent->ChildCount(), 0u);

    // Once a root is moved out of creation order, one that comes back still goes before the first root
    // created after it, wherever that one now stands.
    mine.back()->GetTransform().SetAsFirstSibling();
    expected.pop_back();
    expected.insert(expected.begin(), mine.back());
    for (std::size_t i : {10u, 50u, 20u, 88u})
    {
        mine[i]->SetParent(parent);
        std::erase(expected, mine[i]);
    }
    for (std::size_t i : {50u, 88u, 10u, 20u})
    {
        mine[i]->SetParent(nullptr);
        expected = RejoinOneByOne(expected, mine[i]);
        ASSERT_EQ(RootsAmong(mine), expected) << "after " << mine[i]->Name();
    }
    // The moved last one stands first, so each that came back went ahead of the first later-made root.
    EXPECT_EQ(std::vector<SceneObject*>(expected.begin(), expected.begin() + 6),
              (std::vector<SceneObject*>{mine[10], mine[20], mine[50], mine[88], mine[89], mine[0]}));
    const std::vector<SceneObject*> roots = SceneManager::RootObjects();
    ExpectIndices(roots, "every root");
}

} // namespace
} // namespace CorvaTest
