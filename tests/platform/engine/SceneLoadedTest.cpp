/*
 * Registers three scene-loaded handlers, queues a load and steps one frame, so that what the
 * handlers record shows the state they run in. The first handler removes the second during the
 * round and the third throws, yet the load completes. A second load then shows that the removed
 * handlers stay silent.
 */
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using namespace Platform::Engine;

class SceneLoadedTest : public CorvaTest::EngineTest
{
};

TEST_F(SceneLoadedTest, HandlersSeeTheNewSceneBeforeTheOperationCompletesAndRemovedOnesAreSkipped)
{
    std::vector<std::string> calls;
    SceneObject::Create("old");
    // The first handler reads this by reference, so it must be assigned before the handlers run:
    // LoadScene only queues, and Step runs the round.
    std::shared_ptr<AsyncOperation> load;
    int second = 0;
    const int first = SceneManager::AddSceneLoaded(
        [&](const std::string& name, int index)
        {
            calls.push_back(
                "a:" + name + ":" + std::to_string(index) + ":" + SceneManager::ActiveSceneName() + ":" +
                std::to_string(SceneManager::RootObjects().size()) + (load->IsDone() ? ":done" : ":pending"));
            SceneManager::RemoveSceneLoaded(second); // removed within the round: not called
        });
    second =
        SceneManager::AddSceneLoaded([&](const std::string& name, int) { calls.push_back("b:" + name); });
    SceneManager::AddSceneLoaded([&](const std::string&, int) { throw std::runtime_error("handler broke"); });
    EXPECT_GT(first, 0);
    EXPECT_NE(first, second);

    load = SceneManager::LoadScene("Fight", 3);
    Step();
    EXPECT_TRUE(load->IsDone()) << "a throwing handler does not stop the load";
    // The 0 means "old" had already left the roots, and the lack of a "b:" entry shows the second
    // handler was skipped.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:Fight:3:Fight:0:pending"}));
    EXPECT_NE(harness.Logs().Text().find("handler broke"), std::string::npos);

    calls.clear();
    SceneManager::RemoveSceneLoaded(first);
    SceneManager::RemoveSceneLoaded(12345);
    load = SceneManager::LoadScene("Town");
    Step();
    EXPECT_TRUE(calls.empty());
}

} // namespace
