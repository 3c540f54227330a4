/*
 * Checks the life of an engine from construction to shutdown: one at a time, a fresh state for
 * each, and a fixed order when it ends. Recorder components write their hooks into a Journal, and
 * the tests compare the joined text. Calls that are not allowed throw std::logic_error when the
 * test makes them directly, whereas one made from a hook is caught by the frame and shows up in
 * the harness's logs.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/platform/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

using namespace Platform::Engine;

namespace CorvaTest
{
namespace
{

TEST(EngineLifetime, OneAtATimeAndEachStartsAfresh)
{
    int firstId = 0;
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        EngineHarness harness;
        // The harness already holds the one engine allowed, so a second constructor call has to
        // throw.
        EXPECT_THROW(EngineInstance{}, std::logic_error);
        EXPECT_EQ(&EngineInstance::Get(), &harness.Engine());
        EXPECT_TRUE(SceneManager::RootObjects().empty());
        EXPECT_EQ(Time::FrameCount(), 0);
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        EXPECT_FALSE(Application::IsQuitRequested());
        SceneObject* object = SceneObject::Create("object");
        if (round == 0)
        {
            // Remembered from round 0. Later rounds must get the same number, which holds only if
            // the ID counter starts again with each engine.
            firstId = object->GetInstanceID();
        }
        EXPECT_EQ(object->GetInstanceID(), firstId);
        // Leaves as much changed state behind as it can: time stopped, quit requested, an object
        // alive and three frames counted. If any of it carried over, the checks at the top of the
        // next round would fail.
        Time::SetTimeScale(0.0f);
        Application::Quit();
        harness.Step(3);
    }
    EXPECT_EQ(EngineInstance::Current(), nullptr);
    EXPECT_THROW(EngineInstance::Get(), std::logic_error);
}

using ApplicationTest = EngineTest;

TEST_F(ApplicationTest, AnswersItsFoldersAndIdentity)
{
    // Paths are compared in generic form, with forward slashes on every platform.
    EXPECT_EQ(Application::PersistentDataPath(), harness.PersistentDataPath().generic_string());
    EXPECT_TRUE(std::filesystem::is_directory(harness.PersistentDataPath())) << "created at start-up";
    EXPECT_EQ(Application::StreamingAssetsPath(), harness.StreamingAssetsPath().generic_string());
    EXPECT_EQ(Application::Identifier(), "com.corva.test");
    EXPECT_EQ(Application::ProductName(), "CorvaTest");
    EXPECT_TRUE(Application::IsPlaying());
    Application::Quit();
    EXPECT_TRUE(Application::IsQuitRequested());
    harness.Engine().Shutdown();
    EXPECT_FALSE(Application::IsPlaying());
}

TEST(ApplicationAssets, UnloadingUnusedAssetsCompletesAtTheEndOfTheFrame)
{
    // Declared before the harness and so destroyed after it, since the recorder may still write
    // while the engine shuts down.
    Journal journal;
    EngineHarness harness;
    Recorder* recorder = SceneObject::Create("r")->AddComponent<Recorder>(journal, "r");
    std::shared_ptr<AsyncOperation> unload;
    recorder->onUpdate = [&]
    {
        if (!unload)
        {
            // Asked for once, in the first frame. The same operation reads "pending" in that
            // Update and "done" in the next, so it completes somewhere between the two.
            unload = Application::UnloadUnusedAssets();
        }
        journal.Add(unload->IsDone() ? "done" : "pending");
    };
    harness.Step(2);
    EXPECT_EQ(journal.Joined(),
              "r.Awake r.OnEnable r.Start r.Update pending r.LateUpdate r.Update done r.LateUpdate");
}

TEST(EngineShutdown, QuitsThenDestroysEverythingAndRefusesMore)
{
    Journal journal;
    bool frameFreed = false;
    {
        EngineHarness harness;
        Recorder* a = SceneObject::Create("a")->AddComponent<Recorder>(journal, "a");
        SceneObject::Create("b")->AddComponent<Recorder>(journal, "b");
        // A destroy hook that makes a new object: that one goes too.
        a->onDestroy = [&] { SceneObject::Create("late")->AddComponent<Recorder>(journal, "late"); };
        // A local of the routine, destroyed together with the coroutine's frame. The loop never
        // ends by itself, so the flag can turn true only when the engine frees a suspended
        // routine.
        struct Guard
        {
            bool& freed;
            ~Guard() { freed = true; }
        };
        a->StartRoutine(
            [&]() -> Routine
            {
                Guard guard{frameFreed};
                for (;;)
                {
                    co_await NextFrame{};
                }
            });
        harness.Step();
        journal.Clear();
        harness.Engine().Shutdown();
        // "late" is made while a is being destroyed, after the Quit round, so it gets Awake and
        // OnEnable but neither Quit nor Start. It is destroyed last, after b, which was already
        // waiting.
        EXPECT_EQ(journal.Joined(),
                  "a.Quit b.Quit a.OnDisable a.OnDestroy late.Awake late.OnEnable b.OnDisable "
                  "b.OnDestroy late.OnDisable late.OnDestroy");
        EXPECT_TRUE(frameFreed);
        EXPECT_TRUE(harness.Engine().IsShutDown());
        EXPECT_THROW(harness.Engine().Step(), std::logic_error);
        EXPECT_THROW(SceneObject::Create("after"), std::logic_error);
        // Shutting down twice is allowed: the second call returns without throwing.
        harness.Engine().Shutdown();
    }
}

TEST(EngineFrames, SteppingFromInsideAFrameIsAnError)
{
    Journal journal;
    EngineHarness harness;
    Recorder* r = SceneObject::Create("r")->AddComponent<Recorder>(journal, "r");
    // The inner Step throws before it counts a frame, so the outer one goes on and FrameCount ends
    // at 1, not 2.
    r->onUpdate = [&] { harness.Engine().Step(); };
    harness.Step();
    EXPECT_EQ(Time::FrameCount(), 1);
    EXPECT_EQ(harness.Logs().Count(LogType::Exception, "EngineInstance::Step inside a frame"), 1u);
}

} // namespace
} // namespace CorvaTest
