/*
 * Checks the element tree: guid registration, depth order, searches, visibility, and the two walks
 * that take a tree down. Release marks elements as destroyed and Destroy then unlinks them, while
 * the static UIElement::Elements() map holds created elements by guid until they are destroyed.
 * Because that map is shared, the tests destroy what they create, and several end by expecting it
 * to be empty. The last tests use very deep chains to show that searching, releasing, destroying
 * and resetting do not recurse.
 */
#include "framework/base/ClassState.h"
#include "framework/base/CoroutineUtility.h"
#include "tests/framework/gui/UIElementTestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

using namespace CorvaFramework;
using CorvaTest::CanvasElement;
using CorvaTest::JournalElement;
using CorvaTest::LateElement;
using CorvaTest::OpenElement;
using CorvaTest::SceneElement;
using CorvaTest::UIElementTest;
using ElementPtr = UIElement::ElementPtr;

namespace
{

TEST_F(UIElementTest, CreationRegistersTheGuidAndPlacesTheElement)
{
    const auto parent = Make<SceneElement>("Parent");
    parent->Pivot(UIAroundPivot::Center);
    parent->Anchor(UIAnchor::Bottom);
    // Pivot and anchor are set on the parent before the child is created, because the child takes
    // both over at creation. The root made below has no parent and gets TopLeft for both.
    const auto child = Make<SceneElement>("Child", parent, false, 10, 20, 30, 40);

    ASSERT_EQ(UIElement::Elements().count(child->Guid()), 1u);
    EXPECT_EQ(UIElement::Elements().at(child->Guid()), child);
    EXPECT_EQ(child->GetGuid(), std::to_string(child->Guid()));
    EXPECT_EQ(child->Path(), "Parent/Child");
    EXPECT_TRUE(child->IsInitialize());
    EXPECT_TRUE(child->Visible());
    EXPECT_EQ(child->ParentElement(), parent);
    EXPECT_EQ(child->Pivot(), UIAroundPivot::Center);
    EXPECT_EQ(child->Anchor(), UIAnchor::Bottom);
    EXPECT_EQ(child->Layer(), eLayer::UI);
    EXPECT_EQ(child->X(), 10);
    // Centre pivots count y downwards: the scene keeps the negated value.
    EXPECT_EQ(child->Y(), -20);
    EXPECT_EQ(child->Width(), 30);
    EXPECT_EQ(child->Height(), 40);
    EXPECT_EQ(child->Scale(), Platform::Engine::Vector3::one());
    EXPECT_EQ(child->MainGo()->Go()->GetTransform().Parent(), &parent->MainGo()->Go()->GetTransform());

    const auto root = Make("Root");
    EXPECT_EQ(root->Pivot(), UIAroundPivot::TopLeft);
    EXPECT_EQ(root->Anchor(), UIAnchor::TopLeft);
    EXPECT_EQ(root->Path(), "Root");
    root->Destroy();
    child->Destroy();
    parent->Destroy();
    EXPECT_TRUE(UIElement::Elements().empty());
}

TEST_F(UIElementTest, ACollidingOrZeroGuidIsDrawnAgainInsteadOfFailingTheCreation)
{
    // First takes 41. Second draws 41, which is taken, then 0, which is not a valid guid, then 41
    // again, and at last 42. The queue must hold as many values as are drawn, since front() on an
    // empty deque is undefined.
    std::deque<uint64_t> draws{41, 41, 0, 41, 42};
    // The source refers to the local queue, so it has to be replaced before the queue goes out of
    // scope; the constant source set further down does that.
    UIElement::SetGuidSource(
        [&draws]
        {
            const uint64_t next = draws.front();
            draws.pop_front();
            return next;
        });
    const auto first = Make("First");
    const auto second = Make("Second");
    EXPECT_EQ(first->Guid(), 41u);
    EXPECT_EQ(second->Guid(), 42u);
    EXPECT_TRUE(draws.empty());
    EXPECT_EQ(UIElement::Elements().size(), 2u);

    // A source that never yields a free id fails the creation rather than spinning.
    UIElement::SetGuidSource([] { return uint64_t{41}; });
    EXPECT_THROW(Make("Third"), std::runtime_error);
    // The failed creation leaves no entry behind: the map still holds just the first two elements.
    EXPECT_EQ(UIElement::Elements().size(), 2u);
    first->Destroy();
    second->Destroy();
}

TEST_F(UIElementTest, AutomaticDepthFollowsTheChildCountWithinTheLayerRange)
{
    const auto parent = Make("Parent");
    for (int index = 0; index < 3; ++index)
    {
        // The returned pointer can be dropped because the parent's child list keeps the element
        // alive.
        Make("Child" + std::to_string(index), parent, true);
    }
    const auto fourth = Make("Fourth", parent, true);
    EXPECT_EQ(fourth->Min_Depth(), 0);
    EXPECT_EQ(fourth->Max_Depth(), 4999);
    // Three children were listed before this one, so its depth is the range minimum plus the
    // count: 0 + 3.
    EXPECT_EQ(fourth->Depth(), 3);

    // A child on another layer gets that layer's range; the depth is clamped into it.
    auto top = std::make_shared<UIElement>();
    // Group and automatic order are set before AddChild, which works out range and depth. With
    // four children already listed the result is 15000 + 4 = 15004.
    top->PanelGroup(eCanvasGroup::Top);
    top->Auto_Depth_Order(true);
    parent->AddChild(top);
    EXPECT_EQ(top->Min_Depth(), 15000);
    EXPECT_EQ(top->Max_Depth(), 19999);
    EXPECT_EQ(top->Depth(), 15004);

    // A layer canvas parents its children without listing them.
    const auto canvas = Make<CanvasElement>("Canvas");
    const auto window = Make("Window", canvas, true);
    EXPECT_EQ(window->ParentElement(), canvas);
    EXPECT_EQ(canvas->GetChildCount(), 0);
    // The canvas child count stays 0, so a window added to it starts at the bottom of the range.
    EXPECT_EQ(window->Depth(), 0);

    // The canvas has no list entry through which to reach the window, so the window is destroyed
    // by itself.
    window->Destroy();
    canvas->Destroy();
    parent->Destroy();
}

TEST_F(UIElementTest, ChildrenStayOrderedByDepthAndEqualDepthsKeepTheirOrder)
{
    const auto parent = Make("Parent");
    const auto make = [&parent](const std::string& key, int32_t depth)
    {
        auto child = std::make_shared<UIElement>();
        child->Key(key);
        // The depth is set before the child is added, since AddChild uses it to pick the place in
        // the list.
        child->Depth(depth);
        parent->AddChild(child);
        return child;
    };
    make("b5", 5);
    make("a1", 1);
    make("c5", 5);
    make("d3", 3);
    make("e1", 1);
    std::vector<std::string> keys;
    for (int32_t index = 0; index < parent->GetChildCount(); ++index)
    {
        keys.push_back(parent->GetChild(index)->Key());
    }
    // A new child goes behind those of equal depth. The list grows as b5; a1 b5; a1 b5 c5; a1 d3
    // b5 c5; a1 e1 d3 b5 c5.
    EXPECT_EQ(keys, (std::vector<std::string>{"a1", "e1", "d3", "b5", "c5"}));
    // A child already listed is not added twice.
    parent->AddChild(parent->GetChild(0));
    EXPECT_EQ(parent->GetChildCount(), 5);
    parent->Destroy();
}

TEST_F(UIElementTest, ARemovedChildStaysListedUntilTheParentsNextUpdateDestroysIt)
{
    const auto parent = Make("Parent");
    const auto kept = Make("Kept", parent);
    const auto removed = Make<SceneElement>("Removed", parent);
    const auto grandchild = Make("Grandchild", removed);
    // Taken now because the element loses its go member when it is destroyed, and the test still
    // has to ask the scene object about its state.
    const auto object = removed->MainGo();

    // Removal releases the whole subtree at once but leaves the entry in the list. The count
    // therefore stays 2 while GetChild(1) gives null, so code that walks children by index must
    // expect null entries until the next Update.
    parent->RemoveChild(removed);
    EXPECT_TRUE(removed->IsDestroy());
    EXPECT_TRUE(grandchild->IsDestroy());
    EXPECT_EQ(parent->GetChildCount(), 2);
    EXPECT_EQ(parent->GetChild(1), nullptr);
    EXPECT_EQ(parent->FindChild("Removed", false), nullptr);
    EXPECT_EQ(UIElement::Elements().count(removed->Guid()), 1u);

    // The parent's Update does the second half: it drops the list entry, takes both guids out of
    // the map and destroys the scene object.
    parent->Update();
    EXPECT_EQ(parent->GetChildCount(), 1);
    EXPECT_EQ(parent->GetChild(0), kept);
    EXPECT_EQ(UIElement::Elements().count(removed->Guid()), 0u);
    EXPECT_EQ(UIElement::Elements().count(grandchild->Guid()), 0u);
    EXPECT_EQ(removed->ParentElement(), nullptr);
    EXPECT_FALSE(removed->HasMember(eUIMember::go));
    EXPECT_TRUE(object->IsDestroy());
    parent->Destroy();
}

TEST_F(UIElementTest, ReleaseGoesFromTheLastChildUpAndDestroyFollowsTheListOrder)
{
    std::vector<std::string> journal;
    const auto make = [&journal](const std::string& key, const ElementPtr& parent)
    {
        auto element = UIElement::Create<JournalElement>(key, parent, 0, 0, 0, 0, true);
        // Set after creation, so the journal holds only what happens later. The element merely
        // borrows the vector, which must outlive its last call.
        element->journal = &journal;
        return element;
    };
    const auto root = make("root", nullptr);
    const auto a = make("a", root);
    make("a1", a);
    make("a2", a);
    make("b", root);

    root->Destroy();
    // The tree is root with a and b, and a holds a1 and a2. Both walks visit children before their
    // parent, but release starts from the last child and destroy from the first. The whole tree is
    // released before the first element is destroyed, so OnDestroy never runs while another
    // element of the tree is unreleased.
    EXPECT_EQ(journal, (std::vector<std::string>{"release:b", "release:a2", "release:a1", "release:a",
                                                 "release:root", "destroy:a1", "destroy:a2", "destroy:a",
                                                 "destroy:b", "destroy:root"}));
    EXPECT_TRUE(UIElement::Elements().empty());
    EXPECT_EQ(root->GetChildCount(), 0);

    // Release is idempotent; destroying a released element does not release it again.
    journal.clear();
    const auto lone = make("lone", nullptr);
    lone->Release();
    lone->Release();
    lone->Destroy();
    EXPECT_EQ(journal, (std::vector<std::string>{"release:lone", "destroy:lone"}));
}

TEST_F(UIElementTest, ReleaseEmptiesTheUserData)
{
    const auto element = Make<OpenElement>("Element");
    element->m_UserData["name"] = "value";
    element->Release();
    EXPECT_TRUE(element->m_UserData.empty());
    element->Destroy();
}

TEST_F(UIElementTest, FindChildSearchesEachLevelBeforeItsSubtrees)
{
    const auto root = Make("root");
    const auto first = Make("first", root);
    const auto deep = Make("key", first);
    const auto direct = Make("key", root);
    // Both elements are keyed "key", and first comes earlier in the list. The direct child still
    // wins, because a level is compared in full before its subtrees are entered.
    EXPECT_EQ(root->FindChild("key", true), direct);
    EXPECT_EQ(first->FindChild("key", true), deep);
    EXPECT_EQ(root->FindChild("absent", true), nullptr);

    // Released children are not matched, but their subtrees are searched.
    direct->Release();
    EXPECT_EQ(root->FindChild("key", false), nullptr);
    EXPECT_EQ(root->FindChild("key", true), deep);

    const auto c = Make("c", deep);
    // Each path segment names a child one level further down, starting below root. A segment that
    // matches nothing gives null wherever it stands, and so does an empty path.
    EXPECT_EQ(root->FindChildByPath("first/key/c", '/'), c);
    EXPECT_EQ(root->FindChildByPath("first/none/c", '/'), nullptr);
    EXPECT_EQ(root->FindChildByPath("first/key/none", '/'), nullptr);
    EXPECT_EQ(root->FindChildByPath("none/key/c", '/'), nullptr);
    EXPECT_EQ(root->FindChildByPath("", '/'), nullptr);

    // The search by type starts with the element itself, so asking for the base type returns root.
    EXPECT_EQ(root->FindChild<UIElement>(), root);
    const auto scene = Make<SceneElement>("scene", first);
    EXPECT_EQ(root->FindChild<SceneElement>(), scene);
    // The six are root, first, both elements keyed "key", c and scene, so the released one is
    // counted here although FindChild passes over it.
    EXPECT_EQ(root->FindAll<UIElement>(false).size(), 6u);
    root->Destroy();
}

TEST_F(UIElementTest, AnUninitialisedElementStaysHiddenUntilItsContentArrives)
{
    const auto element = Make<LateElement>("Late");
    EXPECT_FALSE(element->IsInitialize());
    EXPECT_FALSE(element->MainGo()->Go()->ActiveSelf());
    // Only the wish is stored: Visible() reports true at once, while the scene object stays
    // inactive until initialisation finishes.
    element->Visible(true);
    EXPECT_TRUE(element->Visible());
    EXPECT_FALSE(element->MainGo()->Go()->ActiveSelf());
    EXPECT_EQ(element->initializeCallBacks, 0);

    element->ready = true;
    element->IsInitialize(true);
    EXPECT_TRUE(element->IsInitialize());
    EXPECT_TRUE(element->MainGo()->Go()->ActiveSelf());
    EXPECT_EQ(element->initializeCallBacks, 1);
    // A second write of true is equal and finishes nothing again.
    element->IsInitialize(true);
    EXPECT_EQ(element->initializeCallBacks, 1);
    element->Destroy();
}

TEST_F(UIElementTest, AnElementAskedHiddenBeforeItsContentArrivesStaysHidden)
{
    const auto element = Make<LateElement>("Late");
    element->Visible(false);
    element->ready = true;
    // Finishing applies the stored wish instead of simply showing the element, so the earlier
    // Visible(false) holds.
    element->IsInitialize(true);
    EXPECT_FALSE(element->Visible());
    EXPECT_FALSE(element->MainGo()->Go()->ActiveSelf());
    element->Destroy();
}

TEST_F(UIElementTest, ShowingAParentAgainShowsOnlyTheDescendantsThatWereVisible)
{
    const auto parent = Make<CorvaTest::OpenSceneElement>("Parent");
    const auto shown = Make<SceneElement>("Shown", parent);
    const auto hidden = Make<SceneElement>("Hidden", parent);
    const auto leaf = Make<SceneElement>("Leaf", shown);
    hidden->Visible(false);
    // The trigger components follow each change of the element's own visibility.
    std::vector<bool> switched;
    parent->m_EventTriggerSwitch = [&switched](bool on) { switched.push_back(on); };
    // The parent is visible already, so this call changes nothing and must not reach the switch.
    // That is why the record below starts with false.
    parent->Visible(true);

    parent->Visible(false);
    for (const UIElement::ElementPtr& element :
         std::vector<UIElement::ElementPtr>{parent, shown, hidden, leaf})
    {
        EXPECT_FALSE(element->MainGo()->Go()->ActiveSelf()) << element->Key();
    }
    // Hiding the parent switches off the scene objects below it but leaves each descendant's own
    // flag alone. Those flags decide what comes back: shown and leaf do, hidden does not.
    EXPECT_TRUE(shown->Visible());

    parent->Visible(true);
    EXPECT_TRUE(parent->MainGo()->Go()->ActiveSelf());
    EXPECT_EQ(switched, (std::vector<bool>{false, true}));
    EXPECT_TRUE(shown->MainGo()->Go()->ActiveSelf());
    EXPECT_TRUE(leaf->MainGo()->Go()->ActiveSelf());
    EXPECT_FALSE(hidden->MainGo()->Go()->ActiveSelf());
    EXPECT_FALSE(hidden->Visible());
    parent->Destroy();
}

Platform::Routine Forever(bool& ended)
{
    // The loop never ends by itself, so the marker's destructor runs only when the coroutine frame
    // is destroyed. The flag thus proves that the frame was freed and not just paused; it is held
    // by reference and must outlive the routine.
    struct Marker
    {
        bool& ended;
        ~Marker() { ended = true; }
    } marker{ended};
    while (true)
    {
        co_await Platform::NextFrame{};
    }
}

TEST_F(UIElementTest, DestroyStopsRunningRoutinesAndLogsResourcesStillHeld)
{
    const auto element = Make<OpenElement>("Holder");
    bool ended = false;
    CoroutineUtility* host = CoroutineUtility::Instance();
    ASSERT_NE(host, nullptr);
    const Platform::RoutineHandle handle = host->StartRoutine(Forever(ended));
    element->cur_CoroutineList.emplace_back(std::make_pair(false, handle));
    // An empty slot, as a stopped routine leaves behind; Destroy has to step over it.
    element->cur_CoroutineList.emplace_back(std::nullopt);
    element->m_ResoureNames.Add(1234, 9001);
    // Sprite names, duplicates included, are cleared without a message. Only the resource entry is
    // logged, by its second value and the element's key.
    element->m_SpriteNames = {"a", "b", "a"};
    // The routine survives a frame, so it is Destroy that ends it below.
    Step();
    ASSERT_TRUE(handle.IsRunning());

    element->Destroy();
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(ended);
    EXPECT_TRUE(element->cur_CoroutineList.empty());
    EXPECT_TRUE(element->m_SpriteNames.empty());
    EXPECT_EQ(logs.Errors(), (std::vector<std::string>{"Resoure leak : 9001 , at Holder"}));
}

// Overrides the walks' entry points as controls do, calling the element's own after their work.
class CountingElement : public UIElement
{
public:
    int releases = 0;
    int destroys = 0;
    void Release() override
    {
        ++releases;
        // The base call does the real work; the counter only shows that the walk came in through
        // the virtual method.
        UIElement::Release();
    }
    void Destroy() override
    {
        ++destroys;
        UIElement::Destroy();
    }
};

TEST_F(UIElementTest, TheWalksCallEachElementsOwnReleaseAndDestroyOnce)
{
    const auto root = Make<CountingElement>("root");
    const auto middle = Make<CountingElement>("middle", root);
    const auto leaf = Make<CountingElement>("leaf", middle);
    const auto other = Make<CountingElement>("other", root);
    // Only root is destroyed directly. A walk that bypassed the overrides would leave counts of 0
    // below it, and one that started again inside each override would push the lower elements
    // above 1.
    root->Destroy();
    for (const auto& element : {root, middle, leaf, other})
    {
        EXPECT_EQ(element->releases, 1) << element->Key();
        EXPECT_EQ(element->destroys, 1) << element->Key();
        EXPECT_TRUE(element->IsDestroy()) << element->Key();
    }
    EXPECT_TRUE(UIElement::Elements().empty());
}

// A chain this deep overflows the stack of any walk that recurses once per level.
constexpr int kDeepLevels = 100000;

TEST_F(UIElementTest, ADeepTreeIsSearchedReleasedAndDestroyedWithoutRecursion)
{
    const auto root = Make("level0");
    ElementPtr bottom = root;
    // Root is level 0 and the loop adds levels 1 to 99999, which makes the 100000 elements that
    // FindAll has to return.
    for (int level = 1; level < kDeepLevels; ++level)
    {
        auto next = std::make_shared<UIElement>();
        next->Key("level" + std::to_string(level));
        bottom->AddChild(next);
        bottom = next;
    }
    bottom->Key("bottom");
    EXPECT_EQ(root->FindChild("bottom", true), bottom);
    EXPECT_EQ(root->FindChild("absent", true), nullptr);
    EXPECT_EQ(root->FindAll<UIElement>(false).size(), static_cast<std::size_t>(kDeepLevels));
    // Building the path climbs all levels too. Only the first 14 characters are compared, the
    // length of "level0/level1/".
    EXPECT_EQ(bottom->Path().substr(0, 14), "level0/level1/");

    root->Release();
    EXPECT_TRUE(bottom->IsDestroy());
    root->Destroy();
    EXPECT_EQ(bottom->ParentElement(), nullptr);
    EXPECT_EQ(root->GetChildCount(), 0);
    EXPECT_TRUE(UIElement::Elements().empty());
}

TEST_F(UIElementTest, TheClassResetFreesTreesLeftAliveWithoutRecursion)
{
    const auto root = Make("level0");
    ElementPtr bottom = root;
    for (int level = 1; level < kDeepLevels; ++level)
    {
        auto next = std::make_shared<UIElement>();
        bottom->AddChild(next);
        bottom = next;
    }
    const std::weak_ptr<UIElement> watchRoot = root;
    const std::weak_ptr<UIElement> watchBottom = bottom;
    // Drops the test's own reference to the last element, so watchBottom can expire once the reset
    // has taken the tree apart. Root is still held here, which is why it survives with an empty
    // child list.
    bottom.reset();
    ClassState::ResetAll();
    EXPECT_TRUE(UIElement::Elements().empty());
    EXPECT_EQ(root->GetChildCount(), 0);
    EXPECT_TRUE(watchBottom.expired());
    EXPECT_FALSE(watchRoot.expired());
}

} // namespace
