/*
 * Checks what an event does with handlers whose receiver is a behaviour that gets destroyed, next
 * to handlers on a plain struct and a lambda. Handlers append to a vector owned by the test, so
 * its content shows who was called and in which order. Both immediate and deferred destruction are
 * covered.
 */
#include "platform/engine/Behaviour.h"
#include "platform/engine/SceneObject.h"
#include "platform/runtime/Event.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Platform::Engine;

namespace CorvaTest
{
namespace
{

class Listener : public Behaviour
{
public:
    std::vector<int>* heard = nullptr;
    int id = 0;
    // Encodes receiver and argument in one number: id 2 with value 6 gives 206. The pointer is not
    // checked, so heard must be set before the first Invoke.
    void OnValue(int value) { heard->push_back(id * 100 + value); }
};

// A plain class: nothing watches it.
struct PlainListener
{
    std::vector<int>* heard = nullptr;
    void OnValue(int value) { heard->push_back(value); }
};

using EventReceiverTest = EngineTest;

TEST_F(EventReceiverTest, ADestroyedBehavioursSubscriptionsAreSkippedAndRemoved)
{
    std::vector<int> heard;
    Platform::Runtime::Event<int> changed;
    auto* first = SceneObject::Create("first")->AddComponent<Listener>();
    auto* second = SceneObject::Create("second")->AddComponent<Listener>();
    first->heard = second->heard = &heard;
    first->id = 1;
    second->id = 2;
    PlainListener plain{&heard};
    changed.Add(first, &Listener::OnValue);
    changed.Add(second, &Listener::OnValue);
    changed.Add(&plain, &PlainListener::OnValue);
    changed.Invoke(5);
    EXPECT_EQ(heard, (std::vector<int>{105, 205, 5}));

    Object::DestroyImmediate(first);
    EXPECT_EQ(changed.Count(), 2) << "no longer counted";
    heard.clear();
    changed.Invoke(6);
    EXPECT_EQ(heard, (std::vector<int>{206, 6}));

    // Destroyed by an earlier handler of the same call: skipped there already.
    Platform::Runtime::Event<int> ordered;
    // Destroying the scene object takes its component `second` along. This handler was added first
    // and so runs before the one it disables.
    ordered.Add([&](int) { Object::DestroyImmediate(&second->GetSceneObject()); });
    ordered.Add(second, &Listener::OnValue);
    heard.clear();
    ordered.Invoke(7);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(ordered.Count(), 1);
    EXPECT_FALSE(changed.Remove(second, &Listener::OnValue)) << "a dead receiver matches nothing";
    // `second` died with its scene object, so only the plain listener is left here.
    EXPECT_EQ(changed.Count(), 1);
}

TEST_F(EventReceiverTest, RemovalByReceiverAndMethodStillWorksWhileTheReceiverLives)
{
    std::vector<int> heard;
    Platform::Runtime::Event<int> changed;
    auto* listener = SceneObject::Create("listener")->AddComponent<Listener>();
    listener->heard = &heard;
    changed.Add(listener, &Listener::OnValue);
    changed.Add(listener, &Listener::OnValue);
    // The pair was added twice and one Remove takes away one entry, so Invoke(1) is heard once.
    EXPECT_TRUE(changed.Remove(listener, &Listener::OnValue));
    changed.Invoke(1);
    EXPECT_EQ(heard, (std::vector<int>{1}));
    Object::Destroy(listener);
    // Destroy is deferred, unlike DestroyImmediate; the step lets it take effect before the check.
    Step();
    EXPECT_TRUE(changed.Empty());
}

} // namespace
} // namespace CorvaTest
