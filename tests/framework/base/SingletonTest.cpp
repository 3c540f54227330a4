/*
 * Checks the lifetime rules of three kinds of shared instance: a plain singleton, a component
 * singleton that lives on its own scene object, and the host that runs coroutines. Instance()
 * creates the object on first use and then answers the same one. Once the current component
 * instance has been destroyed, Instance() answers null and creates no replacement. The sample
 * classes count their callbacks in static fields, which outlive a test and so are reset before
 * use.
 */
#include "framework/base/Singleton.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/base/SingletonBehaviour.h"
#include "tests/fixtures/EngineHarness.h"

#include "platform/engine/SceneManager.h"

#include <gtest/gtest.h>

namespace CorvaFramework
{
// Named as a real singleton of the client would be, so the object name can be checked.
class SampleTimerModule : public SingletonBehaviour<SampleTimerModule>
{
public:
    static inline int awakes = 0;
    static inline int starts = 0;
    static inline int destroys = 0;
    static inline bool instanceDuringAwake = false;
    void OnAwake() override
    {
        ++awakes;
        // True only if the instance is already registered when OnAwake runs; otherwise the nested
        // call could not answer this object.
        instanceDuringAwake = Instance() == this; // re-enters the creation lock
    }
    void OnStart() override { ++starts; }

protected:
    void OnInheritDestroy() override { ++destroys; }
};
} // namespace CorvaFramework

namespace
{
using namespace CorvaFramework;
using Platform::Engine::Object;
using Platform::Engine::SceneObject;

struct Counted : Singleton<Counted>
{
    static inline int constructed = 0;
    Counted() { ++constructed; }
};

TEST(Singleton, CreatesOnceOnFirstAccess)
{
    // Drops an instance left by an earlier run in this process, so the constructor count starts
    // from a known state.
    Counted::ResetInstanceForTests();
    Counted::constructed = 0;
    Counted& a = Counted::Instance();
    Counted& b = Counted::Instance();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(Counted::constructed, 1);
    Counted::ResetInstanceForTests();
}

class SingletonBehaviourTest : public CorvaTest::EngineTest
{
protected:
    // The counters are static, so without this reset a test would see the callbacks of the one
    // before it.
    void SetUp() override
    {
        SampleTimerModule::awakes = SampleTimerModule::starts = SampleTimerModule::destroys = 0;
        SampleTimerModule::instanceDuringAwake = false;
    }
};

TEST_F(SingletonBehaviourTest, OneHiddenPersistentObjectNamedAfterTheClass)
{
    SampleTimerModule* first = SampleTimerModule::Instance();
    ASSERT_NE(first, nullptr);
    // Creation runs OnAwake before Instance() returns; no frame has been stepped yet.
    EXPECT_EQ(SampleTimerModule::awakes, 1);
    EXPECT_TRUE(SampleTimerModule::instanceDuringAwake);
    EXPECT_EQ(SampleTimerModule::Instance(), first);
    auto all = Object::FindObjectsOfType<SampleTimerModule>(true);
    ASSERT_EQ(all.size(), 1u);
    // Taken by address, as the checks below are about the object that carries the component.
    SceneObject* object = &first->GetSceneObject();
    EXPECT_EQ(object->Name(), "CorvaFramework.SampleTimerModule");
    // The flags are pinned as a whole number; the coroutine host further down expects 49 instead.
    EXPECT_EQ(static_cast<int>(object->GetHideFlags()), 53);
    EXPECT_TRUE(object->SurvivesSceneLoad());
    Step();
    // The start count is read after a frame, unlike the awake count, which is already 1 when
    // Instance() returns.
    EXPECT_EQ(SampleTimerModule::starts, 1);

    // The instance must outlast a scene change, and the step lets the load take effect before the
    // pointers are compared.
    Platform::Engine::SceneManager::LoadScene("Other");
    Step();
    EXPECT_EQ(SampleTimerModule::Instance(), first);
}

TEST_F(SingletonBehaviourTest, DestroyingTheInstanceSwitchesToQuittingForGood)
{
    SampleTimerModule* first = SampleTimerModule::Instance();
    Object::DestroyImmediate(&first->GetSceneObject());
    EXPECT_EQ(SampleTimerModule::destroys, 1);
    // Asking again after the destruction must neither return the dead object nor build a new one;
    // the search below confirms that none exists.
    EXPECT_EQ(SampleTimerModule::Instance(), nullptr);
    EXPECT_TRUE(Object::FindObjectsOfType<SampleTimerModule>(true).empty());
}

TEST_F(SingletonBehaviourTest, DestroyingASecondUnregisteredBehaviourAlsoQuits)
{
    SampleTimerModule* first = SampleTimerModule::Instance();
    auto* other = SceneObject::Create("extra");
    auto* second = other->AddComponent<SampleTimerModule>(); // registers itself, as one placed in a scene
    // The later component takes over as the answer of Instance(), although the first still exists.
    EXPECT_EQ(SampleTimerModule::Instance(), second);
    (void)first;
    Object::DestroyImmediate(other);
    // The first behaviour is still alive here, yet it is not brought back as the instance.
    EXPECT_EQ(SampleTimerModule::Instance(), nullptr);
}

class CoroutineUtilityTest : public CorvaTest::EngineTest
{
};

TEST_F(CoroutineUtilityTest, CreatesOneHiddenHost)
{
    CoroutineUtility* host = CoroutineUtility::Instance();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(CoroutineUtility::Instance(), host);
    EXPECT_EQ(host->GetSceneObject().Name(), "CorvaFramework.CoroutineUtility");
    EXPECT_EQ(static_cast<int>(host->GetSceneObject().GetHideFlags()), 49);
    EXPECT_TRUE(host->GetSceneObject().SurvivesSceneLoad());
}

TEST_F(CoroutineUtilityTest, TwoPlacedHostsAnswerTheFirstAndCreateNothing)
{
    auto* a = SceneObject::Create("a")->AddComponent<CoroutineUtility>();
    SceneObject::Create("b")->AddComponent<CoroutineUtility>();
    EXPECT_EQ(CoroutineUtility::Instance(), a);
    // The count stays at the two placed hosts, so the lookup found one of them and did not add a
    // third.
    EXPECT_EQ(Object::FindObjectsOfType<CoroutineUtility>(true).size(), 2u);
}

TEST_F(CoroutineUtilityTest, RoutinesEndWithTheHostAndTheHostIsNotRecreated)
{
    CoroutineUtility* host = CoroutineUtility::Instance();
    int steps = 0;
    auto handle = host->StartRoutine([&steps]() -> Platform::Routine {
        // The loop has no end of its own, so only the destruction of the host can stop it.
        for (;;)
        {
            ++steps;
            co_await Platform::NextFrame{};
        }
    });
    Step(2);
    // One pass runs up to the first co_await at the start and one more for each of the two frames:
    // 1 + 2 = 3.
    EXPECT_EQ(steps, 3);
    Object::DestroyImmediate(&host->GetSceneObject());
    Step(2);
    // Two further frames add nothing, as the routine went with its host.
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(CoroutineUtility::Instance(), nullptr);
}

} // namespace
