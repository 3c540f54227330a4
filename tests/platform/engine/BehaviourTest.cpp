/*
 * Pins down when the engine calls a behaviour's hooks and how objects and components are found,
 * destroyed and referred to. Most tests attach Recorder components that write "label.Hook" into
 * the fixture's journal, act or step a frame, and compare the joined text, so the order across
 * objects is checked along with the calls themselves. The journal is cleared between phases,
 * because hooks also run inside AddComponent and SetEnabled. The others use small behaviour
 * classes and the captured log.
 */
#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/platform/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Platform::Engine;

namespace CorvaTest
{
namespace
{

class BehaviourTest : public EngineTest
{
protected:
    // Without an object the recorder gets a new root object named after its label. Awake, and
    // OnEnable if the object is active, are in the journal before this returns.
    Recorder& Add(const std::string& label, SceneObject* object = nullptr)
    {
        if (object == nullptr)
        {
            object = SceneObject::Create(label);
        }
        return *object->AddComponent<Recorder>(journal, label);
    }

    // Shared by the test's recorders, so one string shows how their hooks interleave.
    Journal journal;
};

TEST_F(BehaviourTest, HooksRunInTheEnginesOrder)
{
    Recorder& a = Add("a");
    EXPECT_EQ(journal.Joined(), "a.Awake a.OnEnable") << "created and enabled inside AddComponent";
    journal.Clear();
    Step();
    EXPECT_EQ(journal.Joined(), "a.Start a.Update a.LateUpdate");
    journal.Clear();
    Step();
    EXPECT_EQ(journal.Joined(), "a.Update a.LateUpdate");
    journal.Clear();
    Object::Destroy(&a);
    EXPECT_EQ(journal.Joined(), "") << "deferred to the end of the frame";
    // The destroyed behaviour still gets its whole last frame; OnDisable and OnDestroy follow
    // after LateUpdate.
    Step();
    EXPECT_EQ(journal.Joined(), "a.Update a.LateUpdate a.OnDisable a.OnDestroy");
}

TEST_F(BehaviourTest, StartsBeforeAnyUpdateInCreationOrderAndNewcomersWaitAFrame)
{
    Recorder& a = Add("a");
    Add("b");
    a.onUpdate = [this, &a]
    {
        // This runs in the middle of a's Update, so late's Awake and OnEnable land between
        // a.Update and b.Update. Its Start comes at the head of the next frame, before any Update
        // there.
        Add("late");
        a.onUpdate = nullptr;
    };
    journal.Clear();
    Step();
    EXPECT_EQ(journal.Joined(),
              "a.Start b.Start a.Update late.Awake late.OnEnable b.Update a.LateUpdate b.LateUpdate");
    journal.Clear();
    Step();
    EXPECT_EQ(journal.Joined(),
              "late.Start a.Update b.Update late.Update a.LateUpdate b.LateUpdate late.LateUpdate");
}

TEST_F(BehaviourTest, DisabledAndInactiveBehavioursGetNoFrames)
{
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child");
    child->SetParent(parent);
    parent->SetActive(false);
    Recorder& sleeper = Add("sleeper", child);
    EXPECT_EQ(journal.Joined(), "sleeper.Awake") << "no enable hook while inactive in the hierarchy";
    Recorder& off = Add("off");
    // Adding "off" has already recorded its Awake and OnEnable, and this adds OnDisable; the clear
    // below drops all three.
    off.SetEnabled(false);
    journal.Clear();
    Step();
    EXPECT_EQ(journal.Joined(), "") << "no Start for disabled or inactive behaviours";

    parent->SetActive(true);
    off.SetEnabled(true);
    EXPECT_EQ(journal.Joined(), "sleeper.OnEnable off.OnEnable");
    journal.Clear();
    // Start was only put off: it runs in the first frame in which the behaviour is active and
    // enabled, still ahead of every Update.
    Step();
    EXPECT_EQ(journal.Joined(),
              "sleeper.Start off.Start sleeper.Update off.Update sleeper.LateUpdate off.LateUpdate");
    journal.Clear();
    parent->SetActive(false);
    // The second call changes nothing, so it must not produce another OnDisable.
    parent->SetActive(false);
    EXPECT_EQ(journal.Joined(), "sleeper.OnDisable");
    // The sleeper's own enabled flag was never changed; the inactive parent alone makes this
    // false.
    EXPECT_FALSE(sleeper.IsActiveAndEnabled());
}

TEST_F(BehaviourTest, HooksMayDestroyAndCreateWhileTheFrameIterates)
{
    Recorder& a = Add("a");
    Recorder& b = Add("b");
    Recorder& c = Add("c");
    Step();
    ObjectRef<Recorder> bRef = &b;
    // Goes through b's object, so b is gone before its turn and gets no Update in this frame.
    a.onUpdate = [&b] { Object::DestroyImmediate(&b.GetSceneObject()); };
    // Here the behaviour destroys itself inside its own Update. The frame goes on, but c gets no
    // LateUpdate.
    c.onUpdate = [&c] { Object::DestroyImmediate(&c); };
    journal.Clear();
    Step();
    EXPECT_EQ(journal.Joined(),
              "a.Update b.OnDisable b.OnDestroy c.Update c.OnDisable c.OnDestroy a.LateUpdate");
    EXPECT_FALSE(bRef);
    journal.Clear();
    // The callback holds a plain reference to b, which no longer exists, so it has to go before
    // the next step.
    a.onUpdate = nullptr;
    Step();
    EXPECT_EQ(journal.Joined(), "a.Update a.LateUpdate");
}

TEST_F(BehaviourTest, HandlesReadAsNoneOnceDestroyed)
{
    Recorder& a = Add("a");
    ObjectRef<Recorder> component = &a;
    ObjectRef<SceneObject> object = &a.GetSceneObject();
    // A handle converts to a handle of a base class and follows the same object, so it reads as
    // none at the same moment.
    ObjectRef<Behaviour> asBase = component;
    Object::Destroy(&a.GetSceneObject());
    EXPECT_TRUE(component) << "a deferred destroy takes effect at the end of the frame";
    Step();
    EXPECT_FALSE(component);
    EXPECT_FALSE(object);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(component.Get(), nullptr);
    EXPECT_TRUE(component == nullptr);
    // Access through an empty handle throws, while Get hands back null for callers that want to
    // test it.
    EXPECT_THROW(component->Enabled(), MissingReferenceError);

    Recorder& b = Add("b");
    ObjectRef<Recorder> immediate = &b;
    // Destroys the component alone. Its scene object lives on as the only root, since the first
    // one went with the step above, and holds no components now.
    Object::DestroyImmediate(&b);
    EXPECT_FALSE(immediate);
    EXPECT_NE(object, ObjectRef<SceneObject>(SceneManager::RootObjects().at(0)))
        << "none differs from a live object";
    EXPECT_EQ(SceneManager::RootObjects().at(0)->ComponentCount(), 0u);
}

// Base, Derived and Other override no hooks. They give the searches a base class, a class below it
// and an unrelated one.
class Base : public Behaviour
{
};
class Derived : public Base
{
};
class Other : public Behaviour
{
};

TEST_F(BehaviourTest, ComponentsAreFoundByClassAndBaseClass)
{
    SceneObject* object = SceneObject::Create("object");
    Derived* derived = object->AddComponent<Derived>();
    EXPECT_EQ(object->GetComponent<Base>(), derived);
    EXPECT_EQ(object->GetComponent<Behaviour>(), derived);
    EXPECT_EQ(object->GetComponent<Other>(), nullptr);
    EXPECT_EQ(derived->GetComponent<Derived>(), derived);
    // Derived counts as a Base, so nothing is added. That is why the object ends with two
    // behaviours and not three.
    EXPECT_EQ(object->GetOrAddComponent<Base>(), derived);
    Other* other = object->GetOrAddComponent<Other>();
    EXPECT_NE(other, nullptr);
    EXPECT_EQ(object->GetOrAddComponent<Other>(), other);
    EXPECT_EQ(object->GetComponents<Behaviour>().size(), 2u);
}

TEST_F(BehaviourTest, FindObjectsOfTypeListsLoadedOnesInCreationOrder)
{
    SceneObject* first = SceneObject::Create("first");
    SceneObject* hidden = SceneObject::Create("hidden");
    SceneObject* last = SceneObject::Create("last");
    Base* a = first->AddComponent<Base>();
    Derived* b = last->AddComponent<Derived>();
    // Added last, though its object was created before "last". The expected lists therefore show
    // that the order is that of the components, not of their objects.
    Base* sleeping = hidden->AddComponent<Base>();
    hidden->SetActive(false);
    // Destroyed at once, so it is missing even from the list that includes inactive ones.
    Derived* gone = last->AddComponent<Derived>();
    Object::DestroyImmediate(gone);
    EXPECT_EQ(Object::FindObjectsOfType<Base>(), (std::vector<Base*>{a, b}));
    EXPECT_EQ(Object::FindObjectsOfType<Base>(true), (std::vector<Base*>{a, b, sleeping}));
    EXPECT_EQ(Object::FindObjectOfType<Derived>(), b);
    EXPECT_EQ(Object::FindObjectOfType<Other>(), nullptr);
}

class Throwing : public Behaviour
{
public:
    int updates = 0;

protected:
    void Update() override
    {
        // Counts before throwing, so the test can tell that the hook ran again in the second
        // frame.
        ++updates;
        throw std::out_of_range("bad index");
    }
};

TEST_F(BehaviourTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn)
{
    Throwing* thrower = SceneObject::Create("thrower")->AddComponent<Throwing>();
    Add("after");
    journal.Clear();
    Step(2);
    // An exception doesn't disable the behaviour: it is called in both frames and leaves one
    // record for each.
    EXPECT_EQ(thrower->updates, 2);
    EXPECT_EQ(journal.Joined(), "after.Start after.Update after.LateUpdate after.Update after.LateUpdate");
    const auto records = harness.Logs().Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].type, LogType::Exception);
    EXPECT_EQ(records[0].condition, "std::out_of_range: bad index");
    EXPECT_NE(records[0].stackTrace.find("Update of"), std::string::npos) << records[0].stackTrace;
}

TEST_F(BehaviourTest, FocusAndPauseGoToEnabledBehavioursAndQuitToAll)
{
    Add("on");
    Recorder& off = Add("off");
    off.SetEnabled(false);
    journal.Clear();
    harness.Engine().SetApplicationFocus(false);
    EXPECT_EQ(journal.Joined(), "on.Focus(False)");
    journal.Clear();
    harness.Engine().SetApplicationPause(true);
    harness.Engine().SetApplicationPause(false);
    EXPECT_EQ(journal.Joined(), "on.Pause(True) on.Pause(False)");
    journal.Clear();
    harness.Engine().Shutdown();
    // Quit reaches the disabled behaviour too. At the destruction that follows, "off" gets no
    // OnDisable, because it already had one when it was disabled.
    EXPECT_EQ(journal.Joined(), "on.Quit off.Quit on.OnDisable on.OnDestroy off.OnDestroy");
}

TEST_F(BehaviourTest, DestroyingAnObjectRunsItsChildrensHooksToo)
{
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child");
    child->SetParent(parent);
    Add("p", parent);
    Add("c", child);
    ObjectRef<SceneObject> childRef = child;
    journal.Clear();
    Object::DestroyImmediate(parent);
    // The parent's behaviour finishes both hooks before the child's begins.
    EXPECT_EQ(journal.Joined(), "p.OnDisable p.OnDestroy c.OnDisable c.OnDestroy");
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(SceneManager::RootObjects().empty());
}

TEST_F(BehaviourTest, AddingToAnObjectThatIsBeingDestroyedIsRefused)
{
    SceneObject* object = SceneObject::Create("dying");
    Recorder& r = Add("r", object);
    // Starts out non-null, so the null checked below proves both that the hook ran and that
    // AddComponent refused.
    Recorder* late = &r;
    r.onDestroy = [&] { late = object->AddComponent<Recorder>(journal, "late"); };
    Object::DestroyImmediate(object);
    EXPECT_EQ(late, nullptr);
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "being destroyed"), 1u);
}

} // namespace
} // namespace CorvaTest
