#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/FrameTimerModule.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using namespace CorvaFramework;

// Updates the module once a frame, as the module kernel does.
class FrameDriver : public Platform::Engine::Behaviour
{
public:
    std::function<void()> onUpdate;

protected:
    void Update() override
    {
        if (onUpdate)
        {
            onUpdate();
        }
    }
};

class TimerFrameTest : public CorvaTest::EngineTest
{
protected:
    TimerFrameTest() : CorvaTest::EngineTest(Options()) {}

    static CorvaTest::EngineHarnessOptions Options()
    {
        CorvaTest::EngineHarnessOptions options;
        options.frameDelta = 0.3;
        return options;
    }

    void SetUp() override
    {
        timer = std::make_unique<FrameTimerModule>();
        timer->Initialization();
        CoroutineUtility::Instance()->StartRoutine([this]() -> Platform::Routine
                                                   { co_await timer->Start(); });
        auto* driver = Platform::Engine::SceneObject::Create("driver")->AddComponent<FrameDriver>();
        driver->onUpdate = [this]
        {
            ++frame;
            timer->Update();
        };
    }

    FrameTimerModule::CallBack Record()
    {
        return [this](const std::string& key) { fired.push_back(key + "@" + std::to_string(frame)); };
    }

    std::unique_ptr<FrameTimerModule> timer;
    std::vector<std::string> fired;
    int frame = 0;
};

TEST_F(TimerFrameTest, ARepeatingTimerCarriesTheRemainderOverToItsNextPeriod)
{
    ASSERT_TRUE(timer->IsRunning());
    ASSERT_TRUE(timer->AddTimer("r", Record(), 1000, TimerEventType::Repeat));
    EXPECT_FALSE(timer->HasTimer("r")); // pending until the next update
    Step(7);
    // Counted from frame 1: 1.2 s in frame 4 (0.2 carried), 1.1 s in frame 7.
    EXPECT_EQ(fired, (std::vector<std::string>{"r@4", "r@7"}));
}

TEST_F(TimerFrameTest, AOnceTimerFiresOnceAndLeavesTheTableAtTheNextUpdate)
{
    ASSERT_TRUE(timer->AddTimer("o", Record(), 500, TimerEventType::Once));
    Step(2);
    EXPECT_EQ(fired, (std::vector<std::string>{"o@2"}));
    EXPECT_TRUE(timer->HasTimer("o"));
    Step();
    EXPECT_FALSE(timer->HasTimer("o"));
    Step(3);
    EXPECT_EQ(fired.size(), 1u);

    // Once fired, its key is marked for deletion and may be added again.
    ASSERT_TRUE(timer->AddTimer("o", Record(), 300, TimerEventType::Once));
    Step();
    EXPECT_TRUE(timer->AddTimer("o", Record(), 300, TimerEventType::Once));
    Step();
    EXPECT_EQ(fired, (std::vector<std::string>{"o@2", "o@7", "o@8"}));
}

// A timer counts game time unless it asks for unscaled time: a time scale of 0 holds the one, not the
// other, and a pooled event reused for a plain timer counts game time again.
TEST_F(TimerFrameTest, AnUnscaledTimerRunsWhateverTheTimeScale)
{
    struct Case
    {
        float scale;
        std::vector<std::string> fired;
    };
    // 0.3 s frames from frame 1; 800 ms of real time end in frame 3, of game time at half speed in 6.
    const Case cases[] = {{0.0f, {"real@3"}}, {0.5f, {"real@3", "game@6"}}, {2.0f, {"game@2", "real@3"}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scale);
        fired.clear();
        frame = 0;
        Platform::Engine::Time::SetTimeScale(c.scale);
        ASSERT_TRUE(timer->AddTimer("game", Record(), 800, TimerEventType::Once));
        ASSERT_TRUE(
            timer->AddTimer("real", Record(), 800, TimerEventType::Once, FrameTimerModule::Clock::Unscaled));
        Step(8);
        EXPECT_EQ(fired, c.fired);
        timer->DelTimer("game");
        timer->DelTimer("real");
        Step();
    }
    Platform::Engine::Time::SetTimeScale(1.0f);
}

TEST_F(TimerFrameTest, DeletingAndAddingAgainInOneFrameReplacesTheTimer)
{
    ASSERT_TRUE(timer->AddTimer("k", Record(), 300, TimerEventType::Repeat));
    Step();
    ASSERT_EQ(fired, (std::vector<std::string>{"k@1"}));
    timer->DelTimer("k");
    timer->DelTimer("k"); // marked once only
    ASSERT_TRUE(timer->AddTimer("k", Record(), 600, TimerEventType::Repeat));
    EXPECT_FALSE(timer->AddTimer("k", Record(), 600, TimerEventType::Repeat)); // pending already
    Step();
    EXPECT_TRUE(timer->HasTimer("k"));
    EXPECT_EQ(fired, (std::vector<std::string>{"k@1"})); // the old one is gone, the new one counts 0.3 s
    Step();
    EXPECT_EQ(fired, (std::vector<std::string>{"k@1", "k@3"}));
}

TEST_F(TimerFrameTest, ATimerReAddedFromItsOwnCallbackRunsAgain)
{
    std::function<void(const std::string&)> again = [&](const std::string& key)
    {
        fired.push_back(key + "@" + std::to_string(frame));
        timer->DelTimer(key);
        EXPECT_TRUE(timer->AddTimer(key, again, 300, TimerEventType::Once));
    };
    ASSERT_TRUE(timer->AddTimer("self", again, 300, TimerEventType::Once));
    Step(3);
    EXPECT_EQ(fired, (std::vector<std::string>{"self@1", "self@2", "self@3"}));
}

TEST_F(TimerFrameTest, APendingTimerDeletedBeforeItsFirstUpdateNeverRuns)
{
    ASSERT_TRUE(timer->AddTimer("p", Record(), 300, TimerEventType::Repeat));
    timer->DelTimer("p");
    Step(3);
    EXPECT_TRUE(fired.empty());
    EXPECT_FALSE(timer->HasTimer("p"));
    EXPECT_TRUE(timer->AddTimer("p", Record(), 300, TimerEventType::Repeat));
}

TEST_F(TimerFrameTest, AThrowingCallbackSkipsTheRestOfTheSweep)
{
    int throws = 0;
    ASSERT_TRUE(timer->AddTimer(
        "bad",
        [&](const std::string&)
        {
            ++throws;
            throw std::runtime_error("callback broke");
        },
        300, TimerEventType::Repeat));
    ASSERT_TRUE(timer->AddTimer("good", Record(), 300, TimerEventType::Repeat));
    auto* driver = Platform::Engine::Object::FindObjectOfType<FrameDriver>();
    driver->onUpdate = [&]
    {
        ++frame;
        try
        {
            timer->Update();
        }
        catch (const std::runtime_error&)
        {
        }
    };
    Step(2);
    EXPECT_EQ(throws, 2); // it kept its elapsed time and fires again at the next update
    EXPECT_TRUE(fired.empty());
}

TEST_F(TimerFrameTest, RefusedAdditionsAndTheStoppedState)
{
    for (int time : {std::numeric_limits<int>::max(), 0, -5})
    {
        EXPECT_FALSE(timer->AddTimer("a", Record(), time, TimerEventType::Once));
    }
    EXPECT_FALSE(timer->AddTimer("a", nullptr, 100, TimerEventType::Once));
    EXPECT_FALSE(timer->AddTimer("a", Record(), 100, TimerEventType::None));
    EXPECT_FALSE(timer->AddTimer("", Record(), 100, TimerEventType::Once));

    ASSERT_TRUE(timer->AddTimer("s", Record(), 300, TimerEventType::Repeat));
    timer->Stop();
    Step(2);
    EXPECT_TRUE(fired.empty()); // nothing while stopped
    timer->Release();
    EXPECT_FALSE(timer->HasTimer("s"));
}

} // namespace

namespace
{
// A server notice can ask for tens of thousands of timers in one frame; the pending set must stay
// consistent with the pending list while they are added, removed and re-added.
TEST_F(TimerFrameTest, ABurstOfPendingTimersKeepsItsNamesConsistent)
{
    constexpr int count = 20000;
    for (int i = 0; i < count; ++i)
    {
        ASSERT_TRUE(timer->AddTimer("e" + std::to_string(i), Record(), 300, TimerEventType::Once));
    }
    EXPECT_FALSE(timer->AddTimer("e7", Record(), 300, TimerEventType::Once)); // already pending
    timer->DelTimer("e7");
    timer->DelTimer("never-added");
    EXPECT_TRUE(timer->AddTimer("e7", Record(), 600, TimerEventType::Once));
    Step(1); // the 300 ms ones are due in the frame that registers them
    EXPECT_EQ(fired.size(), static_cast<size_t>(count - 1));
    EXPECT_TRUE(timer->HasTimer("e7"));
    EXPECT_FALSE(timer->AddTimer("e7", Record(), 300, TimerEventType::Once));
    Step(1);
    EXPECT_EQ(fired.back(), "e7@2");
}
} // namespace
