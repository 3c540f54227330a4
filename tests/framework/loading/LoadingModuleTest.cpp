/*
 * Runs the loading module's task chain and checks the progress and exit reports it gives. Begin
 * puts closing tasks (clean-up, yield, collection) behind the tasks added so far and fixes the
 * total; finished tasks then move the chain on, steps raise OnUpdateProcess, and the end raises
 * OnExit with the current count, the total and the map key. Tests either let the frames run until
 * the module is idle, or hold the resource answers back to stop the chain at a chosen task.
 */
#include "framework/kernel/AppServices.h"
#include "framework/kernel/Modules.h"
#include "framework/kernel/ProfilerModule.h"
#include "framework/loading/LoadingModule.h"
#include "framework/loading/LoadingResTask.h"
#include "framework/loading/LoadingServices.h"
#include "framework/loading/LoadingYieldTask.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/InGameClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace
{
using namespace CorvaFramework;

using Report = std::tuple<int, int, std::string>;

class LoadingModuleTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        // Both listeners are added before the test body runs, so the reports made inside Begin
        // itself are recorded too.
        loading.OnUpdateProcess.Add(
            [this](int current, int total, const std::string&)
            {
                steps.push_back(current);
                totals.push_back(total);
            });
        loading.OnExit.Add([this](int current, int total, const std::string& key)
                           { exits.emplace_back(current, total, key); });
    }

    // Resource loads that answer when the test says so.
    void HoldResourceAnswers()
    {
        // Every key gets an asset type, because a key without one is requested as key 0 and the
        // held keys could not be told apart.
        LoadingServices::Current().BundleAssetType = [](int32_t) { return std::optional<int32_t>(3); };
        LoadingServices::Current().LoadResource = [this](int32_t key, int32_t, AssetCall done)
        { held.emplace_back(key, std::move(done)); };
    }
    // The index follows the order of the requests, not the key. The asset is null, and that still
    // counts as an answer and moves the chain on.
    void Answer(size_t index) { held[index].second(held[index].first, nullptr); }

    LoadingModule& loading = *Modules::Loading();
    std::vector<int> steps;
    std::vector<int> totals;
    std::vector<Report> exits;
    std::vector<std::pair<int32_t, AssetCall>> held;
};

TEST_F(LoadingModuleTest, AOneResourceChainReportsFourStepsOfThree)
{
    loading.SetMapKey("map01");
    loading.AddLoadingRes(1001);
    EXPECT_EQ(loading.Count(), 1);
    loading.Begin();
    EXPECT_TRUE(loading.IsRunning());
    EXPECT_EQ(loading.TotalProcess(), 3); // 1 + clean-up 0 + yield 1 + collection 1
    EXPECT_TRUE(exits.empty());           // the closing tasks end in later frames
    RunUntil([&] { return !loading.IsRunning(); }, 10);
    // The clean-up task reports a step but adds 0 to the total, so the count ends one past it:
    // resource, clean-up, yield and collection make 4 of 3.
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(totals, (std::vector<int>{3, 3, 3, 3}));
    EXPECT_EQ(exits, (std::vector<Report>{{4, 3, "map01"}}));
    EXPECT_EQ(loading.Count(), 0);
    // The exit report still carried the map key; it is cleared once the chain has ended.
    EXPECT_EQ(loading.CurrentMapName(), "");
}

TEST_F(LoadingModuleTest, AnEmptyChainEndsAtOnce)
{
    int entered = 0;
    loading.OnEnter.Add([&] { ++entered; });
    loading.SetMapKey("InitLoad");
    loading.Ready();
    EXPECT_TRUE(loading.IsReading());
    EXPECT_EQ(entered, 1);
    loading.Begin();
    // With nothing to load no closing tasks are added either, so the exit comes inside Begin with
    // 0 of 0.
    EXPECT_EQ(exits, (std::vector<Report>{{0, 0, "InitLoad"}}));
    EXPECT_FALSE(loading.IsReading());
    EXPECT_FALSE(loading.IsRunning());
}

TEST_F(LoadingModuleTest, ASecondBeginWhileRunningChangesNothing)
{
    HoldResourceAnswers();
    loading.AddLoadingRes(5);
    loading.Begin();
    // The count already includes the closing tasks. A second Begin that was not ignored would add
    // them again and could request the resource twice.
    const int count = loading.Count();
    loading.Begin();
    EXPECT_EQ(loading.Count(), count);
    EXPECT_EQ(loading.TotalProcess(), 3);
    EXPECT_EQ(held.size(), 1u);
}

TEST_F(LoadingModuleTest, TasksAddedWhileRunningRunButAreNotInTheTotal)
{
    HoldResourceAnswers();
    loading.AddLoadingRes(5);
    loading.Begin();
    loading.AddLoadingRes(6);
    Answer(0);
    RunUntil([&] { return held.size() == 2; }, 10);
    Answer(1);
    RunUntil([&] { return !loading.IsRunning(); }, 10);
    ASSERT_EQ(exits.size(), 1u);
    // Two resources and three closing tasks make 5 steps, while the total stays at the 3 fixed
    // when Begin ran.
    EXPECT_EQ(exits[0], (Report{5, 3, ""}));
}

TEST_F(LoadingModuleTest, AbandoningALoadReportsTheCountsSoFarAndLateAnswersChangeNothing)
{
    HoldResourceAnswers();
    // Raw pointers only: a pool does not hand out a task that someone still holds.
    std::vector<LoadingResTask*> tasks;
    for (int32_t key : {1, 2, 3})
    {
        std::shared_ptr<LoadingResTask> task = loading.AddTask<LoadingResTask>();
        task->Set(key, nullptr);
        tasks.push_back(task.get());
    }
    loading.Begin();
    Answer(0);
    ASSERT_EQ(held.size(), 2u); // the second task waits for its resource
    loading.OnEnd();            // the scene data was broken
    // One task had finished; the total of 5 is three resources, the yield and the collection.
    EXPECT_EQ(exits, (std::vector<Report>{{1, 5, ""}}));
    EXPECT_EQ(loading.Count(), 0);
    EXPECT_FALSE(loading.IsRunning());

    // A new chain reuses the second task; its late answer from the old chain must not advance it.
    std::shared_ptr<LoadingResTask> reused = loading.AddTask<LoadingResTask>();
    // The case only means something if the pool returns the very object that the old answer still
    // points to.
    ASSERT_EQ(reused.get(), tasks[1]);
    reused->Set(9, nullptr);
    reused.reset();
    loading.Begin();
    // The third request belongs to the new chain, so index 1 is the stale answer and index 2 the
    // valid one.
    ASSERT_EQ(held.size(), 3u);
    steps.clear();
    Answer(1);
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(loading.IsRunning());
    // The reused task and the three closing tasks are all still there.
    EXPECT_EQ(loading.Count(), 4);
    Answer(2);
    // The clean-up runs to its end inside the same call, so one answer gives two steps; the yield
    // after it needs a later frame.
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
    RunUntil([&] { return !loading.IsRunning(); }, 10);
    EXPECT_EQ(exits.back(), (Report{4, 3, ""}));
}

TEST_F(LoadingModuleTest, ATaskThatEndsTheLoadAtOnceLeavesTheModuleIdle)
{
    // Key 0 is answered during execution, so OnEnd runs while Begin is still on the stack, and
    // before any step: 0 of 3.
    loading.AddTask<LoadingResTask>()->Set(0, [this](int32_t, const AssetRef&) { loading.OnEnd(); });
    loading.Begin();
    EXPECT_EQ(exits, (std::vector<Report>{{0, 3, ""}}));
    EXPECT_FALSE(loading.IsRunning());
    EXPECT_EQ(loading.Count(), 0);
    // The module must take a new chain after that and end it normally, with a second exit report.
    loading.AddLoadingRes(0);
    loading.Begin();
    EXPECT_TRUE(loading.IsRunning());
    RunUntil([&] { return !loading.IsRunning(); }, 10);
    EXPECT_EQ(exits.size(), 2u);
}

TEST_F(LoadingModuleTest, ARoutineStillWaitingFromAnEndedChainIsIgnored)
{
    loading.AddTask<LoadingYieldTask>()->Set(Platform::WaitForSeconds{0.1f});
    loading.Begin();
    loading.Clear();
    loading.AddTask<LoadingYieldTask>()->Set(Platform::WaitForSeconds{1.0f});
    loading.Begin();
    steps.clear();
    Advance(200); // the first wait is over: nothing may move
    EXPECT_TRUE(steps.empty());
    // The one-second wait and the three closing tasks; had the old routine been heeded, its task
    // would be gone from the count.
    EXPECT_EQ(loading.Count(), 4);
    RunUntil([&] { return !loading.IsRunning(); }, 100);
    EXPECT_EQ(exits.back(), (Report{4, 3, ""}));
}

TEST_F(LoadingModuleTest, EveryFinishedTaskKeepsTheConnectionAndTheProfilerInformed)
{
    int keepAlives = 0;
    LoadingServices::Current().SendKeepAliveManual = [&] { ++keepAlives; };
    loading.AddLoadingRes(0);
    loading.Begin();
    RunUntil([&] { return !loading.IsRunning(); }, 10);
    // The keep-alive follows the finish of a task, not its step: a resource task with key 0
    // reports no step but still counts here, next to the three closing tasks.
    EXPECT_EQ(keepAlives, 4);
    EXPECT_EQ(loading.CloseTime(), 1000);
}

// A long load is player activity: each finished task restarts the low-power idle time, so a load whose
// steps are each shorter than the idle limit never lets the game fall into low power.
TEST_F(LoadingModuleTest, ALongLoadCountsAsActivityForTheLowPowerRule)
{
    AppServices::Install(std::shared_ptr<IGameClient>(std::make_shared<CorvaTest::InGameClient>()));
    ProfilerModule& profiler = ProfilerModule::Instance();
    // The idle limit is 2 s, so the waits of 1.5 s below stay under it one by one but pass it when
    // added up.
    profiler.SetLowPowerModeTime(2.0f);
    profiler.Init();
    HoldResourceAnswers();
    for (int32_t key : {1001, 1002, 1003})
    {
        loading.AddLoadingRes(key);
    }
    loading.Begin();
    // Each resource answers 1.5 s after the one before: 4.5 s of loading, never 2 s without a step.
    for (size_t answer = 0; answer < 3; ++answer)
    {
        Advance(1500);
        // Checked before the answer is given, because the answer restarts the idle time and would
        // hide a wrong result.
        profiler.Update();
        EXPECT_FALSE(ProfilerModule::IsLowPower()) << "before answer " << answer;
        Answer(answer);
    }
    RunUntil([&] { return !loading.IsRunning(); }, 10);
    profiler.Update();
    EXPECT_FALSE(ProfilerModule::IsLowPower());
    // Without steps the same wait is idle time.
    Advance(2500);
    profiler.Update();
    EXPECT_TRUE(ProfilerModule::IsLowPower());
    // The installed client is shared state, so it is taken out again before the next test.
    AppServices::Install(std::shared_ptr<IGameClient>());
}

} // namespace
