/*
 * Checks how systems added to an engine run inside its frame, how they end, and that nothing they
 * or the engine hold reaches the next engine. JournalSystem and Recorder write each call into a
 * shared Journal, and the tests compare the joined text, so the order of calls is what is being
 * checked. Exceptions thrown by a system or hook during a frame do not reach the test: the engine
 * logs them, and the tests count them in the harness's logs. The later tests build engines in
 * blocks of their own to look at what is left after one is gone.
 */
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Time.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/platform/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

using namespace Platform::Engine;

namespace CorvaTest
{
namespace
{

// Writes "<label>.<stage>" for every call into a journal.
class JournalSystem final : public EngineSystem
{
public:
    JournalSystem(Journal& journal, std::string label) : m_journal(journal), m_label(std::move(label)) {}
    ~JournalSystem() override
    {
        // The flag belongs to the test and has to outlive the system, which may be destroyed as
        // late as the engine itself.
        if (destroyed != nullptr)
        {
            *destroyed = true;
        }
    }

    void RunStage(FrameStage stage) override
    {
        // Written before onRun, so the call is in the journal even when onRun throws.
        m_journal.Add(m_label + "." + ToString(stage));
        if (onRun)
        {
            onRun(stage);
        }
    }
    void EndOfFrame() override { m_journal.Add(m_label + ".EndOfFrame"); }
    void Shutdown() override { m_journal.Add(m_label + ".Shutdown"); }

    std::function<void(FrameStage)> onRun;
    bool* destroyed = nullptr;

private:
    Journal& m_journal;
    std::string m_label;
};

class EngineSystemTest : public EngineTest
{
protected:
    JournalSystem& Add(const std::string& label, std::initializer_list<FrameStage> stages)
    {
        return harness.Engine().AddSystem(std::make_unique<JournalSystem>(journal, label), stages);
    }

    Journal journal;
};

TEST_F(EngineSystemTest, SystemsRunAtTheirStagesInTheDocumentedFrameOrder)
{
    // The stages are listed out of frame order on purpose: the list says where a system runs, not
    // when. Both systems share EventSystem, where a goes first because it was added first.
    Add("a", {FrameStage::EndOfFrame, FrameStage::Layout, FrameStage::EventSystem});
    Add("b", {FrameStage::ImmediateDrawing, FrameStage::Animation, FrameStage::EventSystem});
    Recorder* r = SceneObject::Create("r")->AddComponent<Recorder>(journal, "r");
    Recorder* doomed = SceneObject::Create("d")->AddComponent<Recorder>(journal, "d");
    // Destroy takes effect late in the frame. The doomed component still gets its Update and
    // LateUpdate, and its OnDisable and OnDestroy come after the end-of-frame routine.
    r->onUpdate = [&] { Object::Destroy(doomed); };
    r->StartRoutine(
        [&]() -> Routine
        {
            co_await NextFrame{};
            journal.Add("routine");
            co_await WaitForEndOfFrame{};
            journal.Add("end-of-frame routine");
        });
    // Drops the Awake and OnEnable lines written while the components were added, leaving a single
    // frame to compare.
    journal.Clear();
    Step();
    EXPECT_EQ(journal.Joined(),
              "a.EventSystem b.EventSystem r.Start d.Start r.Update d.Update routine b.Animation "
              "r.LateUpdate d.LateUpdate a.Layout b.ImmediateDrawing end-of-frame routine "
              "d.OnDisable d.OnDestroy a.EndOfFrame");
}

TEST_F(EngineSystemTest, OneAddedWhileItsStageRunsStartsNextFrameAndAThrowingOneIsLoggedOnly)
{
    JournalSystem& first = Add("first", {FrameStage::Animation});
    first.onRun = [&](FrameStage)
    {
        // Limited to frame 1, or the second Step would add another "late". The throw comes after
        // the add, so a failing system still leaves the new one registered.
        if (Time::FrameCount() == 1)
        {
            Add("late", {FrameStage::Animation});
        }
        throw std::runtime_error("system failed");
    };
    Step();
    EXPECT_EQ(journal.Joined(), "first.Animation");
    journal.Clear();
    Step();
    EXPECT_EQ(journal.Joined(), "first.Animation late.Animation");
    // One failure for each of the two frames: a system that throws is not removed and runs again
    // next time.
    EXPECT_EQ(harness.Logs().Count(LogType::Exception, "system failed"), 2u);
    EXPECT_EQ(Time::FrameCount(), 2);
}

TEST_F(EngineSystemTest, TheHarnessRunsOneStageAloneOutsideAFrame)
{
    Add("a", {FrameStage::Layout, FrameStage::EndOfFrame});
    harness.RunStage(FrameStage::Layout);
    // No system is registered for Animation yet, so this adds nothing to the journal.
    harness.RunStage(FrameStage::Animation);
    harness.RunStage(FrameStage::EndOfFrame);
    EXPECT_EQ(journal.Joined(), "a.Layout a.EndOfFrame");
    EXPECT_EQ(Time::FrameCount(), 0) << "no frame ran";

    JournalSystem& b = Add("b", {FrameStage::Animation});
    // The refusal is thrown inside a system's stage and so ends up in the log, which is why the
    // test counts records instead of using EXPECT_THROW.
    b.onRun = [&](FrameStage) { harness.Engine().RunStage(FrameStage::Layout); };
    Step();
    EXPECT_EQ(harness.Logs().Count(LogType::Exception, "RunStage inside a frame"), 1u);
}

TEST_F(EngineSystemTest, AddingIsRefusedWithoutStagesOrSystemAndAfterShutDown)
{
    EXPECT_THROW(Add("none", {}), std::invalid_argument);
    EXPECT_THROW(harness.Engine().AddSystem(std::unique_ptr<JournalSystem>(), {FrameStage::Layout}),
                 std::invalid_argument);
    harness.Engine().Shutdown();
    EXPECT_THROW(Add("late", {FrameStage::Layout}), std::logic_error);
}

TEST(EngineSystemShutdown, SystemsShutDownAfterTheSceneInReverseOrderAndGoWithTheEngine)
{
    // Journal and flag stand outside the block because the systems still write to them while the
    // engine shuts down and is destroyed.
    Journal journal;
    bool destroyed = false;
    {
        EngineHarness harness;
        auto& a =
            harness.Engine().AddSystem(std::make_unique<JournalSystem>(journal, "a"), {FrameStage::Layout});
        a.destroyed = &destroyed;
        harness.Engine().AddSystem(std::make_unique<JournalSystem>(journal, "b"), {FrameStage::Layout});
        SceneObject::Create("r")->AddComponent<Recorder>(journal, "r");
        journal.Clear();
        harness.Engine().Shutdown();
        EXPECT_EQ(journal.Joined(), "r.Quit r.OnDisable r.OnDestroy b.Shutdown a.Shutdown");
        EXPECT_FALSE(destroyed) << "kept until the engine goes";
    }
    EXPECT_TRUE(destroyed);
}

// Everything an engine holds starts afresh in the next one: screen, simulated device, systems.
TEST(EngineIsolation, TwoEnginesInOneProcessShareNoState)
{
    Journal journal;
    // Read while no engine exists, as the value the second engine must show again once the
    // simulated phone is gone.
    const std::string machineModel = SystemInfo::Values().deviceModel;
    {
        EngineHarness first;
        Screen::SetResolution(800, 600);
        SystemInfoValues phone;
        phone.deviceModel = "Test Phone";
        SystemInfo::SimulateDevice(phone);
        SystemInfo::SimulateReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
        first.Engine().AddSystem(std::make_unique<JournalSystem>(journal, "first"), {FrameStage::Layout});
        first.Step();
        EXPECT_EQ(Screen::Width(), 800);
        EXPECT_EQ(SystemInfo::Values().deviceModel, "Test Phone");
    }
    // Nobody calls Shutdown here; the line is written when the harness leaves its block and takes
    // the engine down.
    EXPECT_EQ(journal.Joined(), "first.Layout first.Shutdown");
    journal.Clear();
    {
        EngineHarness second;
        EXPECT_EQ(Screen::Width(), Screen::DefaultWidth);
        EXPECT_EQ(Screen::Height(), Screen::DefaultHeight);
        EXPECT_EQ(SystemInfo::Values().deviceModel, machineModel);
        // What the machine itself reports can vary, so the test just rules out the simulated
        // value.
        EXPECT_NE(SystemInfo::InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
        second.Step();
    }
    EXPECT_EQ(journal.Joined(), "") << "the first engine's system went with it";
}

TEST(EngineIsolation, ASimulationMadeWithoutAnEngineIsNotAnEnginesAndTheOtherWayRound)
{
    ASSERT_EQ(EngineInstance::Current(), nullptr);
    SystemInfoValues standalone;
    standalone.deviceModel = "Standalone";
    // Set outside an engine, this one is hidden while the harness lives and is back in force
    // afterwards, untouched by the simulation made inside.
    SystemInfo::SimulateDevice(standalone);
    {
        EngineHarness harness;
        EXPECT_NE(SystemInfo::Values().deviceModel, "Standalone");
        SystemInfoValues inside;
        inside.deviceModel = "Inside";
        SystemInfo::SimulateDevice(inside);
        EXPECT_EQ(SystemInfo::Values().deviceModel, "Inside");
    }
    EXPECT_EQ(SystemInfo::Values().deviceModel, "Standalone");
    // The standalone simulation has outlived a whole engine, so it is taken back here rather than
    // left for tests that run later in the process.
    SystemInfo::SimulateDevice(std::nullopt);
    EXPECT_THROW(Screen::Width(), std::logic_error) << "the screen is an engine's";
}

TEST(EngineLifetimeDeathTest, DestroyingTheEngineInsideAFrameAbortsWithAMessage)
{
    // In this style the child process starts the test program anew and runs this test up to the
    // death statement, instead of carrying on from a fork of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const TempFolder folder("corva-engine-death");
    // The engine is built inside the statement, so it exists in the child alone. It is held by
    // unique_ptr to let the hook destroy the engine that is running it. The message is matched
    // against the child's stderr and must appear there although consoleLog is off.
    EXPECT_DEATH(
        {
            EngineOptions options;
            options.persistentDataPath = folder.Path() / "persistent";
            options.streamingAssetsPath = folder.Path() / "streaming";
            options.consoleLog = false;
            auto engine = std::make_unique<EngineInstance>(std::move(options));
            Journal journal;
            Recorder* r = SceneObject::Create("r")->AddComponent<Recorder>(journal, "r");
            r->onUpdate = [&] { engine.reset(); };
            engine->Step();
        },
        "the engine was destroyed inside a frame");
}

TEST(EngineLifetime, ShuttingDownFromAHookIsRefused)
{
    Journal journal;
    EngineHarness harness;
    Recorder* r = SceneObject::Create("r")->AddComponent<Recorder>(journal, "r");
    // Shutdown throws inside the hook; the frame logs that and finishes, and the engine stays in
    // use.
    r->onUpdate = [&] { harness.Engine().Shutdown(); };
    harness.Step();
    EXPECT_FALSE(harness.Engine().IsShutDown());
    EXPECT_EQ(harness.Logs().Count(LogType::Exception, "Shutdown inside a frame"), 1u);
}

} // namespace
} // namespace CorvaTest
