/*
 * Tests the kinds of loading tasks one by one, largely apart from the module that normally chains
 * them. Make ties a task's step and finish callbacks to counters, the service calls are replaced
 * by lambdas that record or hold back what is asked of them, and a test then sets a task up,
 * executes it and moves the frames. Steps and finishes are counted apart because they are
 * independent: a step is progress to show, a finish lets a chain go on, and several tasks finish
 * without any step.
 */
#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/loading/LoadingBytesTask.h"
#include "framework/loading/LoadingCleanupCachedBundleTask.h"
#include "framework/loading/LoadingConfigTask.h"
#include "framework/loading/LoadingCoroutineTask.h"
#include "framework/loading/LoadingGCTask.h"
#include "framework/loading/LoadingLuaFileWithoutConfigTask.h"
#include "framework/loading/LoadingModule.h"
#include "framework/loading/LoadingNotPreloadScriptsTask.h"
#include "framework/loading/LoadingPreInstantiateAnimationClipTask.h"
#include "framework/loading/LoadingPreInstantiateGoTask.h"
#include "framework/loading/LoadingResTask.h"
#include "framework/loading/LoadingServices.h"
#include "framework/loading/LoadingTerrainPicTask.h"
#include "framework/loading/LoadingUIPreOperationTask.h"
#include "framework/loading/LoadingYieldTask.h"
#include "framework/loading/WaitingForContinueMoveTask.h"
#include "framework/message/GameMessageIds.h"
#include "platform/engine/Time.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/kernel/FrameworkTextScriptRecorder.h"
#include "tests/framework/kernel/MessageKernelModules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace CorvaFramework;
using Platform::Engine::Time;

class LoadingTaskKindsTest : public CorvaTest::EngineTest
{
protected:
    // A task on its own: its steps and its finish are counted here instead of by the module.
    template <class T> std::shared_ptr<T> Make()
    {
        // The callbacks are set right after creation and hold this, so a task must not run on
        // after the test. A test that needs another step callback replaces Process before it
        // executes the task.
        std::shared_ptr<T> task = LoadingTask::Create<T>();
        task->Process = [this] { ++steps; };
        task->ExcuteEndCall = [this](LoadingTask&)
        {
            ++finished;
            // Keeps the frame of the latest finish, which tells a task that ends inside OnExcute
            // from one that ends frames later.
            finishedFrame = Time::FrameCount();
        };
        return task;
    }

    // A reference to the services the tasks themselves use, so a function assigned through it
    // takes effect at once, also for tasks already made.
    LoadingServices& services = LoadingServices::Current();
    std::vector<std::string> calls;
    int steps = 0;
    int finished = 0;
    // No frame has this number, so it stands for no finish yet.
    int64_t finishedFrame = -1;
};

TEST_F(LoadingTaskKindsTest, AResourceTaskForKeyZeroOrAnUnknownKey)
{
    std::vector<std::string> answers;
    auto record = [&](int32_t key, const AssetRef& asset)
    { answers.push_back(std::to_string(key) + (asset ? " asset" : " none")); };
    services.LoadResource = [&](int32_t key, int32_t cache, AssetCall done)
    {
        calls.push_back("Load " + std::to_string(key) + " cache " + std::to_string(cache));
        done(key, nullptr);
    };
    auto zero = Make<LoadingResTask>();
    // Key 0 never reaches the resource layer: the callback gets the key and no asset, and the task
    // finishes without a step.
    zero->Set(0, record);
    zero->OnExcute();
    EXPECT_EQ(answers, (std::vector<std::string>{"0 none"}));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(finished, 1);

    auto unknown = Make<LoadingResTask>();
    // No asset type is set up for 77, so the request goes out with key 0. Unlike the task set to 0
    // itself, this one asks the resource layer and reports a step.
    unknown->Set(77, record);
    unknown->OnExcute();
    EXPECT_EQ(calls, (std::vector<std::string>{"Load 0 cache 1"})); // the resource layer refuses key 0
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(unknown->IsRunning);
}

TEST_F(LoadingTaskKindsTest, AConfigTaskCountsEachReadOnTheMainThread)
{
    LoomUtility::Initialize();
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread> readers;
    services.LoadConfigAsyn = [&](IDataPool*, std::function<void()> end)
    {
        // Each read gets a real thread, so the end callbacks arrive off the main thread and in no
        // fixed order.
        readers.emplace_back(std::move(end)); // the reader thread calls the end callback
    };
    std::vector<std::thread::id> stepThreads;
    // Only the addresses matter: these bytes are not pools, so the replaced loader must never look
    // inside the pointers it gets.
    char pools[3];
    auto task = Make<LoadingConfigTask>();
    task->Process = [&] { stepThreads.push_back(std::this_thread::get_id()); };
    task->Set(reinterpret_cast<IDataPool*>(&pools[0]));
    // Set adds to what is there instead of replacing it: one pool and then two give a total of 3.
    task->Set({reinterpret_cast<IDataPool*>(&pools[1]), reinterpret_cast<IDataPool*>(&pools[2])});
    EXPECT_EQ(task->TotalCount, 3);
    task->OnExcute();
    EXPECT_TRUE(task->IsRunning);
    for (auto& reader : readers)
    {
        reader.join();
    }
    // The joined threads have already called their end callbacks, yet nothing was counted: the
    // steps wait for the main thread's next frame.
    EXPECT_TRUE(stepThreads.empty());
    Step();
    // Three entries, one step for each pool, all with the main thread's id; the task then finishes
    // once, not once for each pool.
    EXPECT_EQ(stepThreads, (std::vector<std::thread::id>(3, mainThread)));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(task->IsRunning);

    auto empty = Make<LoadingConfigTask>();
    // Set by hand to show that a task without pools finishes but does not touch the flag.
    empty->IsRunning = true;
    empty->OnExcute();
    EXPECT_EQ(finished, 2);
    EXPECT_TRUE(empty->IsRunning); // left as it was
}

TEST_F(LoadingTaskKindsTest, TheSynchronousConfigFormReadsOnePoolAFrame)
{
    services.LoadConfig = [&](IDataPool*)
    {
        calls.push_back("Load " + std::to_string(Time::FrameCount()));
        return true;
    };
    char pools[2];
    auto task = Make<LoadingConfigTask>();
    task->Set({reinterpret_cast<IDataPool*>(&pools[0]), reinterpret_cast<IDataPool*>(&pools[1])});
    // The synchronous form is called directly here, since OnExcute takes the asynchronous way.
    task->OnLoad();
    Step(2);
    // The first pool is read inside the call, in frame 0, and the second in frame 1; the finish
    // follows in frame 2, a frame after the last read.
    EXPECT_EQ(calls, (std::vector<std::string>{"Load 0", "Load 1"}));
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(finishedFrame, 2);
}

TEST_F(LoadingTaskKindsTest, WindowTasks)
{
    CorvaTest::CDebugCapture log;
    // The one window that counts as open; the others take the path that loads or opens them.
    std::vector<std::string> open = {"Bag"};
    services.HasWindow = [&](const std::string& name)
    { return std::find(open.begin(), open.end(), name) != open.end(); };
    services.OpenWnd = [&](const std::string& name, const Boxed& par, bool top)
    { calls.push_back("Open " + name + " " + CorvaFramework::DescribeParam(par) + (top ? " top" : "")); };
    services.LoadWndScript = [&](const std::string& name, const Boxed&) { calls.push_back("Load " + name); };
    services.HideWnd = [&](const std::string& name) { calls.push_back("Hide " + name); };

    auto already = Make<LoadingUIPreOperationTask>();
    already->Set("Bag", Boxed());
    already->OnExcute();
    EXPECT_TRUE(calls.empty());
    // For a window that is already open the step comes at once, but the finish waits for the next
    // frame.
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(finished, 0);
    Step();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(log.Contains("LoadingUIPreOperationTask panel != null   : Bag"));

    auto unnamed = Make<LoadingUIPreOperationTask>();
    unnamed->Set("", Boxed());
    unnamed->OnExcute();
    // Still 1 from the task before: a task without a window name reports no step, though it too
    // finishes a frame later.
    EXPECT_EQ(steps, 1);
    Step();
    EXPECT_EQ(finished, 2);

    auto hidden = Make<LoadingUIPreOperationTask>();
    // With false as the second argument the window is not opened: its script is loaded and the
    // window is then hidden, in that order.
    hidden->Set("Map", false, Boxed(3), true);
    hidden->OnExcute();
    EXPECT_EQ(calls, (std::vector<std::string>{"Load Map", "Hide Map"}));
    EXPECT_TRUE(log.Contains("LoadingUIPreOperationTask close wnd    : Map"));

    // A fresh module opens its window visibly, as on every later load.
    calls.clear();
    Modules::Loading()->AddLoadingUICreate("Main", Boxed(5));
    Modules::Loading()->Begin();
    EXPECT_EQ(calls, (std::vector<std::string>{"Open Main 5"}));
    EXPECT_TRUE(log.Contains("LoadingUIPreOperationTask ,OnExcute : Main"));
    EXPECT_TRUE(log.Contains("LoadingUIPreOperationTask OpenWnd   : Main"));
}

TEST_F(LoadingTaskKindsTest, PreInstantiationTasks)
{
    // The key carries its own type here: 601 gives 6, 1001 gives 10 and 1201 gives 12.
    services.BundleAssetType = [](int32_t key) { return std::optional<int32_t>(key / 100); };
    AssetCall pending;
    services.CreateModel = [&](int32_t key, AssetCall done)
    {
        calls.push_back("CreateModel " + std::to_string(key));
        // Kept instead of called, so the test decides when the pool answers; a later creation
        // overwrites it.
        pending = std::move(done);
    };
    services.DestroyModel = [&](int32_t key, const AssetRef&)
    { calls.push_back("DestroyModel " + std::to_string(key) + " finished " + std::to_string(finished)); };
    services.CreateClip = [&](int32_t key, AssetCall done)
    {
        calls.push_back("CreateClip " + std::to_string(key));
        pending = std::move(done);
    };
    services.DestroyClip = [&](int32_t key, const AssetRef&)
    { calls.push_back("DestroyClip " + std::to_string(key) + " finished " + std::to_string(finished)); };
    std::vector<int32_t> skipped;

    auto picture = Make<LoadingPreInstantiateGoTask>();
    picture->Set(601, [&](int32_t key, const AssetRef&) { skipped.push_back(key); }); // asset type 6
    picture->OnExcute();
    // Type 6 is not instantiated; the callback gets key 0 instead of 601, and the task finishes
    // without a step.
    EXPECT_EQ(skipped, (std::vector<int32_t>{0}));
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(picture->IsRunning);

    auto model = Make<LoadingPreInstantiateGoTask>();
    model->Set(1001, nullptr); // asset type 10
    model->OnExcute();
    ASSERT_TRUE(pending);
    pending(1001, std::make_shared<int>(1));
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(finished, 2);
    EXPECT_TRUE(model->IsRunning); // left set once the pool answered

    auto clip = Make<LoadingPreInstantiateAnimationClipTask>();
    clip->Set(1201, nullptr); // asset type 12
    clip->OnExcute();
    pending(1201, std::make_shared<int>(2));
    EXPECT_EQ(steps, 2);
    // The two kinds differ in order: the model is destroyed while the count is still 1, before its
    // own finish makes it 2, but the clip only after its finish has made it 3.
    EXPECT_EQ(calls, (std::vector<std::string>{"CreateModel 1001", "DestroyModel 1001 finished 1",
                                               "CreateClip 1201", "DestroyClip 1201 finished 3"}));
}

TEST_F(LoadingTaskKindsTest, TerrainPicturesAtOnceOrAFrameLater)
{
    services.LoadTerrainPic = [](const std::string& path) {
        return path == "map.bytes" ? LoadedBytes(std::vector<uint8_t>{1, 2}) : LoadedBytes();
    };
    std::vector<std::string> answers;
    auto record = [&](const std::string& path, const LoadedBytes& bytes)
    { answers.push_back(path + (bytes ? " " + std::to_string(bytes->size()) : " none")); };
    auto now = Make<LoadingTerrainPicTask>();
    // With false as the last argument the load, the answer and the finish all happen inside
    // OnExcute, still in frame 0.
    now->Set("map.bytes", record, LoadingValues::CacheTypeNormal, false);
    now->OnExcute();
    EXPECT_EQ(finishedFrame, 0);
    auto later = Make<LoadingTerrainPicTask>();
    // With true the finish is put off to the next frame, so the count stays at 1 until Step.
    later->Set("missing.bytes", record, LoadingValues::CacheTypeNormal, true);
    later->OnExcute();
    EXPECT_EQ(finished, 1);
    Step();
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(finishedFrame, 1);
    auto empty = Make<LoadingTerrainPicTask>();
    empty->Set("", record, LoadingValues::CacheTypeNormal, false);
    empty->OnExcute();
    EXPECT_EQ(answers, (std::vector<std::string>{"map.bytes 2", "missing.bytes none", " none"}));
    // The missing picture still counts as a step because it was tried; the empty path is answered
    // but reports none.
    EXPECT_EQ(steps, 2);
}

TEST_F(LoadingTaskKindsTest, ByteDownloads)
{
    std::function<void(const std::string&, const LoadedBytes&, const std::string&)> answer;
    // Holds the download's callback back, so the task stays unfinished until the test answers.
    services.RequestBytes = [&](const std::string&, auto done) { answer = std::move(done); };
    std::vector<std::string> answers;
    auto record = [&](const std::string& url, const LoadedBytes& bytes, const std::string& error)
    { answers.push_back(url + (bytes ? " bytes" : " none") + " [" + error + "]"); };
    auto empty = Make<LoadingBytesTask>();
    empty->Set("", record);
    empty->OnExcute();
    // An empty address is answered and finished at once, without waiting for a download and
    // without a step.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(steps, 0);

    auto failing = Make<LoadingBytesTask>();
    failing->Set("http://127.0.0.1/list", record);
    failing->OnExcute();
    EXPECT_EQ(finished, 1);
    answer("http://127.0.0.1/list", LoadedBytes(), "404");
    // A failed download finishes and steps like a good one, so it cannot hold up a chain; the
    // error text only reaches the callback.
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(answers, (std::vector<std::string>{" none []", "http://127.0.0.1/list none [404]"}));
}

TEST_F(LoadingTaskKindsTest, RoutineYieldAndCleanUpTasks)
{
    int bundleCleanups = 0;
    services.CleanupCachedBundle = [&] { ++bundleCleanups; };
    auto cleanup = Make<LoadingCleanupCachedBundleTask>();
    cleanup->OnExcute();
    EXPECT_EQ(bundleCleanups, 1);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(finished, 1);
    // A total of 0 with one reported step: this is why a whole chain's count ends one past its
    // total.
    EXPECT_EQ(cleanup->TotalCount, 0);

    bool ranToItsEnd = false;
    auto routine = Make<LoadingCoroutineTask>();
    // The flag is passed as a parameter, not captured: the lambda is a temporary that is gone
    // after this statement, and a coroutine reads captures through it. Parameters live in the
    // coroutine's own frame, and the reference in it points to the local above.
    routine->Set(
        [](bool& done) -> Platform::Routine
        {
            co_await Platform::NextFrame{};
            co_await Platform::NextFrame{};
            done = true;
        }(ranToItsEnd));
    routine->OnExcute();
    Step(2);
    EXPECT_TRUE(ranToItsEnd);
    EXPECT_EQ(finished, 2);
    // The routine ends after its second wait, in frame 2, and its task finishes in that same
    // frame.
    EXPECT_EQ(finishedFrame, 2);

    auto yield = Make<LoadingYieldTask>();
    yield->Set(Platform::WaitForSeconds{0.5f});
    yield->OnExcute();
    // 0.4 s is short of the 0.5 s wait; the next 0.2 s take it past.
    Advance(400);
    EXPECT_EQ(finished, 2);
    Advance(200);
    EXPECT_EQ(finished, 3);
    EXPECT_EQ(steps, 3);
}

TEST_F(LoadingTaskKindsTest, ScriptTasks)
{
    CorvaTest::CDebugCapture log;
    CDebug::IsTestState = true;
    CorvaTest::ScriptRecorder script;
    auto gc = Make<LoadingGCTask>();
    gc->Set(1);
    gc->OnExcute();
    EXPECT_EQ(script.calls, (std::vector<std::string>{"GC"}));
    EXPECT_TRUE(log.Contains("回收GC"));
    // The collection is requested at once, but the finish waits a frame.
    EXPECT_EQ(finished, 0);
    Step();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(steps, 1);

    auto batch = Make<LoadingNotPreloadScriptsTask>();
    batch->Set(2);
    batch->OnExcute();
    EXPECT_EQ(script.calls.size(), 1u); // a frame first
    Step();
    EXPECT_EQ(script.calls.back(), "LoadNotPreloadScripts 2");
    // The script call came in the first frame; the finish needs one more.
    Step();
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(batch->IsRunning);

    auto addition = Make<LoadingLuaFileWithoutConfigTask>();
    // Unlike the batch before, this task calls the script at once; the clearing and the finish
    // both come in the next frame.
    addition->OnExcute();
    EXPECT_EQ(script.calls.back(), "LoadLuaFileWithoutConfig 21");
    Step();
    EXPECT_EQ(script.calls.back(), "ClearRequiredFile");
    EXPECT_EQ(finished, 3);
    EXPECT_EQ(steps, 1); // the script loads report no steps
}

TEST_F(LoadingTaskKindsTest, WaitingForContinueMoveOnlyInTheGame)
{
    // Registering the listener and delivering its event both need the message module running, so
    // this stays alive to the end of the test.
    CorvaTest::StartedKernelModules kernel(harness);
    struct Listener
    {
        std::vector<int64_t> frames;
        void OnEnterScene(const BaseMessage&) { frames.push_back(Time::FrameCount()); }
    } listener;
    Modules::Message()->Register(CorvaGame::GM::EnterScene, OnMessage(&listener, &Listener::OnEnterScene));

    auto outside = Make<WaitingForContinueMoveTask>();
    // Outside the game there is nothing to wait for: the task finishes inside the call and sends
    // no event.
    outside->OnExcute();
    EXPECT_EQ(finished, 1);
    Step();
    EXPECT_TRUE(listener.frames.empty());

    services.IsInGame = [] { return true; };
    auto inside = Make<WaitingForContinueMoveTask>();
    inside->OnExcute();
    EXPECT_TRUE(inside->IsRunning);
    const double start = Time::GameTime();
    RunUntil([&] { return finished == 2; }, 200);
    // Only a lower bound, because the finish falls on a frame and may come a little after the wait
    // is over.
    EXPECT_GE(Time::GameTime() - start, 1.5);
    Step(); // the event is queued on the bus
    // Exactly one event in all, from the task in the game.
    EXPECT_EQ(listener.frames.size(), 1u);
}

} // namespace
