/*
 * Drives two object pools against a live scene: one clones a template, the other hands out objects
 * it was given or that a creation callback makes. Both fixtures supply a root object to act as the
 * pools' parent and a log capture for checking warnings. The tests call Instantiate and Recovery
 * in turn, then compare returned pointers, the counters and the text of the scene tree. Count
 * follows tracked objects that are out, IdleCount those waiting inside. Where Recovery should
 * destroy an object, an ObjectRef is taken beforehand and read after a frame step, because the raw
 * pointer may be dead by then.
 */
#include "framework/resource/GameObjectPool.h"
#include "framework/resource/GameObjectStaticPool.h"
#include "platform/engine/ObjectRef.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/resource/SceneTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace CorvaFramework;
using CorvaTest::CDebugCapture;
using CorvaTest::EngineTest;
using Platform::Engine::ObjectRef;
using Platform::Engine::SceneObject;

namespace
{

class GameObjectPoolTest : public EngineTest
{
protected:
    CDebugCapture logs;
    // Members are initialised in declaration order, so the template enters the scene before the
    // pool's parent; the expected scene texts list cell ahead of pool.
    SceneObject* prefab = SceneObject::Create("cell");
    SceneObject* root = SceneObject::Create("pool");
};

TEST_F(GameObjectPoolTest, ZeroCountsStillPoolOneCopyThenHandOutUntrackedCopies)
{
    // The second argument is the number of copies made up front, the fourth the limit on tracked
    // copies.
    GameObjectPool pool(prefab, 0, &root->GetTransform(), 0);
    EXPECT_EQ(ResourceTest::SceneTree(), "cell [active]\npool [active]\n");

    // With a limit of 0, this request finds a count of 0, which is not yet past the limit, so the
    // clone is tracked and placed under root. The next request finds 1 and gets a copy at scene
    // root level that the pool does not own.
    SceneObject* pooled = pool.Instantiate();
    ASSERT_NE(pooled, nullptr);
    EXPECT_TRUE(pool.Owns(*pooled));
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_EQ(ResourceTest::SceneTree(), "cell [active]\npool [active]\n  cell(Clone) [active]\n");

    SceneObject* untracked = pool.Instantiate();
    ASSERT_NE(untracked, nullptr);
    EXPECT_FALSE(pool.Owns(*untracked));
    EXPECT_EQ(pool.Count(), 1) << "untracked copies are not counted";
    EXPECT_EQ(ResourceTest::SceneTree(),
              "cell [active]\npool [active]\n  cell(Clone) [active]\ncell(Clone) [active]\n");

    ObjectRef<SceneObject> untrackedRef(untracked);
    pool.Recovery(untracked);
    pool.Recovery(pooled);
    Step();
    EXPECT_FALSE(untrackedRef.IsAlive()) << "a copy the pool never took in is destroyed";
    // Only the tracked object lowers the count, from 1 to 0; handing back the untracked copy must
    // leave it alone, or it would end at -1.
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_EQ(pool.IdleCount(), 1U);
    EXPECT_EQ(ResourceTest::SceneTree(), "cell [active]\npool [active]\n  cell(Clone) [inactive]\n");

    EXPECT_EQ(pool.Instantiate(), pooled) << "the idle object is handed out again";
}

TEST_F(GameObjectPoolTest, IdleObjectsGoOutLastInFirstAndTheLimitAllowsOneMore)
{
    GameObjectPool pool(prefab, 2, &root->GetTransform(), 2);
    EXPECT_EQ(pool.IdleCount(), 2U);
    EXPECT_EQ(root->ChildCount(), 2U);
    // Both preloaded copies are children of root in order of creation, so index 1 is the newer one
    // and has to go out first.
    SceneObject* last = root->Child(1);
    EXPECT_EQ(pool.Instantiate(), last);
    pool.Instantiate();
    // The two idle objects bring the count to 2. That is not past the limit of 2, so a third
    // tracked copy is made; the fourth request sees 3 and gets an untracked one.
    SceneObject* third = pool.Instantiate();
    EXPECT_TRUE(pool.Owns(*third)) << "the limit is checked before the count grows past it";
    SceneObject* fourth = pool.Instantiate();
    EXPECT_FALSE(pool.Owns(*fourth));
    EXPECT_EQ(pool.Count(), 3);

    // An object placed by its user keeps its local placement when it comes back.
    third->GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    pool.Recovery(third);
    EXPECT_EQ(third->Parent(), root);
    EXPECT_EQ(third->GetTransform().LocalPosition(), Platform::Engine::Vector3(1.0f, 2.0f, 3.0f));
}

TEST_F(GameObjectPoolTest, ASecondRecoveryOfTheSameObjectIsIgnoredWithAWarning)
{
    // Nothing is preloaded and the limit of 5 is never reached, so both copies are tracked and the
    // counters move only through Instantiate and Recovery.
    GameObjectPool pool(prefab, 0, &root->GetTransform(), 5);
    SceneObject* first = pool.Instantiate();
    SceneObject* second = pool.Instantiate();
    pool.Recovery(first);
    pool.Recovery(first);
    EXPECT_TRUE(logs.Contains("Trying to recover an idle object twice cell(Clone)"));
    // Two objects went out and one hand-back was accepted. Had the duplicate been taken too, there
    // would be 2 idle entries for one object and a count of 0.
    EXPECT_EQ(pool.IdleCount(), 1U);
    EXPECT_EQ(pool.Count(), 1);

    // Two users never get the same object.
    SceneObject* again = pool.Instantiate();
    // The single idle entry has just gone out, so this call must make a new copy.
    SceneObject* other = pool.Instantiate();
    EXPECT_EQ(again, first);
    EXPECT_NE(other, first);
    EXPECT_NE(other, second);

    // Handed out again, it is no longer idle: its next recovery is taken.
    pool.Recovery(again);
    EXPECT_EQ(pool.IdleCount(), 1U);
    EXPECT_EQ(pool.Instantiate(), first);
}

TEST_F(GameObjectPoolTest, ObjectsOfAnotherPoolAndDestroyedIdleObjectsAreNotHandedOut)
{
    GameObjectPool pool(prefab, 1, &root->GetTransform(), 5);
    // Both pools share one parent, so a pool cannot tell its own objects by their place in the
    // tree.
    GameObjectPool otherPool(prefab, 0, &root->GetTransform(), 5);
    SceneObject* stranger = otherPool.Instantiate();
    ObjectRef<SceneObject> strangerRef(stranger);
    pool.Recovery(stranger);
    Step();
    EXPECT_FALSE(strangerRef.IsAlive());

    // A scene load or a caller may destroy an idle object under the pool.
    SceneObject* idle = root->Child(0);
    // The pool is not told of this destruction and may still list the object as idle, so
    // Instantiate has to pass over the dead entry and make a live, active copy.
    Platform::Engine::Object::DestroyImmediate(idle);
    SceneObject* fresh = pool.Instantiate();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsAlive());
    EXPECT_TRUE(fresh->ActiveSelf());

    // Asking for 3 preloaded copies of a null template must neither fail in construction nor leave
    // null entries to hand out.
    GameObjectPool empty(nullptr, 3, nullptr, 3);
    EXPECT_EQ(empty.Instantiate(), nullptr) << "no template, nothing to copy";
}

class GameObjectStaticPoolTest : public EngineTest
{
protected:
    CDebugCapture logs;
    SceneObject* root = SceneObject::Create("list");
};

TEST_F(GameObjectStaticPoolTest, AnEmptyPoolWithoutACallbackAnswersNullWithAWarning)
{
    GameObjectStaticPool pool;
    EXPECT_EQ(pool.Instantiate(), nullptr);
    EXPECT_TRUE(logs.Contains("No object available & cannot grow pool."));
    EXPECT_EQ(pool.MaxCount(), 0);
}

TEST_F(GameObjectStaticPoolTest, GivenObjectsGoOutAndComeBackThroughTheCallback)
{
    // The null in the middle makes the array length (3) differ from the number of usable objects
    // (2).
    std::vector<SceneObject*> cells = {SceneObject::Create("a"), nullptr, SceneObject::Create("b")};
    GameObjectStaticPool pool(cells, &root->GetTransform());
    EXPECT_EQ(pool.MaxCount(), 3) << "the array's length, null elements included";
    EXPECT_EQ(pool.IdleCount(), 2U);
    EXPECT_EQ(ResourceTest::SceneTree(), "list [active]\n  a [inactive]\n  b [inactive]\n");

    std::vector<std::string> recovered;
    pool.recovery = [&recovered](SceneObject* go) { recovered.push_back(go->Name()); };
    // The last object given goes out first, as in the cloning pool, and is activated on the way.
    SceneObject* b = pool.Instantiate();
    EXPECT_EQ(b, cells[2]);
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_EQ(ResourceTest::SceneTree(), "list [active]\n  a [inactive]\n  b [active]\n");

    pool.Recovery(b);
    pool.Recovery(b);
    // The callback runs only for an accepted hand-back, so the duplicate adds no second name and
    // does not push the count below 0.
    EXPECT_EQ(recovered, std::vector<std::string>{"b"}) << "the second hand-back is ignored";
    EXPECT_TRUE(logs.Contains("Trying to recover an idle object twice b"));
    EXPECT_EQ(pool.Count(), 0);

    SceneObject* stranger = SceneObject::Create("stranger");
    ObjectRef<SceneObject> strangerRef(stranger);
    // An object from outside is reported and destroyed without reaching the recovery callback, so
    // the list of names stays at one entry.
    pool.Recovery(stranger);
    EXPECT_TRUE(logs.Contains("Trying to add object to incorrect pool stranger "));
    Step();
    EXPECT_FALSE(strangerRef.IsAlive());
    EXPECT_EQ(recovered.size(), 1U);
}

TEST_F(GameObjectStaticPoolTest, ThePoolGrowsThroughTheCreationCallback)
{
    GameObjectStaticPool pool({}, &root->GetTransform());
    int made = 0;
    pool.createInstantiate = [&made]
    {
        ++made;
        return SceneObject::Create("cell" + std::to_string(made));
    };
    SceneObject* first = pool.Instantiate();
    SceneObject* second = pool.Instantiate();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(pool.MaxCount(), 0) << "growing through the callback leaves the maximum";
    pool.Recovery(first);
    // An idle object is preferred to the creation callback, so made stays at 2.
    EXPECT_EQ(pool.Instantiate(), first);
    EXPECT_EQ(made, 2);

    SceneObject* extra = SceneObject::Create("extra");
    pool.AddObjToStaticPool(extra);
    pool.AddObjToStaticPool(extra);
    // Each call raises the maximum, the repeated one included, while the object becomes idle just
    // once. The second Instantiate below therefore finds nothing idle and falls back to the
    // callback.
    EXPECT_EQ(pool.MaxCount(), 2);
    EXPECT_EQ(pool.Instantiate(), extra);
    EXPECT_NE(pool.Instantiate(), extra) << "an object added twice is still handed out once";

    // A callback that destroys the object it is told of still ends the object's time out.
    const int out = pool.Count();
    // The object is already gone when the callback returns, so the pool's bookkeeping must not
    // depend on it being alive.
    pool.recovery = [](SceneObject* go) { Platform::Engine::Object::DestroyImmediate(go); };
    pool.Recovery(second);
    EXPECT_EQ(pool.Count(), out - 1);
}

} // namespace
