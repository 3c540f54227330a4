/*
 * Registers a recording module for each module type and checks the order in which the framework
 * initialises, starts, updates and releases them. The modules append to one global event list from
 * their hooks, and the tests filter that list by prefix and compare it with the order of the
 * enumeration. OnInitialization creates the modules at once, while OnCreate is a coroutine that
 * needs frames to pass before all of them have started. Further tests cover a module that refuses
 * to initialise, replacement and self-unregistration in the registry, and the wait for base
 * configuration.
 */
#include "framework/kernel/Framework.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/Modules.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace CorvaFramework;

// Shared by all recording modules and emptied in SetUp. Tests empty it again just before the step
// they measure, so that earlier events do not count.
std::vector<std::string> g_events;

// One recording module class stands for each of the thirteen types.
class RecordingModule : public Module
{
public:
    explicit RecordingModule(ModuleType type, bool initOk = true) : m_Type(type), m_InitOk(initOk) {}
    ModuleType Type() const override { return m_Type; }

protected:
    // Records the event before answering, so a refusing module still shows that it was asked.
    bool OnInitialization() override
    {
        g_events.push_back(std::string("init ") + ToString(m_Type));
        return m_InitOk;
    }
    // Records at once, then waits a frame, so a module's start is not finished in the frame in
    // which it began.
    Platform::Routine OnStart() override
    {
        g_events.push_back(std::string("start ") + ToString(m_Type));
        co_await Platform::NextFrame{};
    }
    void OnUpdate() override { g_events.push_back(std::string("update ") + ToString(m_Type)); }
    void OnRelease() override { g_events.push_back(std::string("release ") + ToString(m_Type)); }

private:
    ModuleType m_Type;
    bool m_InitOk;
};

class FrameworkTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        g_events.clear();
        for (int i = 0; i < static_cast<int>(ModuleType::Count); ++i)
        {
            auto type = static_cast<ModuleType>(i);
            // Worked out at registration, not when the module is built, so refusedType must have
            // its value before SetUp runs.
            bool ok = type != refusedType;
            // Captures by value: the factory is called later, from OnInitialization, when the loop
            // variables no longer exist.
            FrameworkFactory::RegisterModule(std::string("CorvaFramework.") + ToString(type), [type, ok] {
                return std::unique_ptr<IModule>(std::make_unique<RecordingModule>(type, ok));
            });
        }
    }
    void TearDown() override
    {
        for (int i = 0; i < static_cast<int>(ModuleType::Count); ++i)
        {
            // Uses the same names as SetUp, so none of the recording factories stays registered
            // after the test.
            FrameworkFactory::UnregisterModule(std::string("CorvaFramework.") +
                                               ToString(static_cast<ModuleType>(i)));
        }
        CorvaTest::EngineTest::TearDown();
    }

    std::vector<std::string> EventsStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const auto& e : g_events)
        {
            // Searching backwards from position 0 can match only at the start. With the prefix
            // "init ", the event "init TimerModule" gives "TimerModule"; the space in the prefix
            // is needed for the rest to equal a type name.
            if (e.rfind(prefix, 0) == 0)
            {
                out.push_back(e.substr(prefix.size()));
            }
        }
        return out;
    }

    // The expected order for initialisation, start and update: the enumeration from 0 up to, but
    // without, Count.
    static std::vector<std::string> AllTypeNames()
    {
        std::vector<std::string> names;
        for (int i = 0; i < static_cast<int>(ModuleType::Count); ++i)
        {
            names.push_back(ToString(static_cast<ModuleType>(i)));
        }
        return names;
    }

    // Count matches no type in the SetUp loop, so by default no module refuses.
    ModuleType refusedType = ModuleType::Count;
};

TEST_F(FrameworkTest, ThirteenModulesInitialiseStartUpdateAndReleaseInOrder)
{
    Framework& framework = Framework::Instance();
    EXPECT_EQ(framework.OnInitialization(), HRESULT::Succeed);
    EXPECT_EQ(framework.TotalCount(), 13);
    EXPECT_EQ(EventsStartingWith("init "), AllTypeNames());
    ModulesKernel* kernel = Kernels::Modules();
    ASSERT_NE(kernel, nullptr);
    EXPECT_NE(kernel->Module(ModuleType::TimerModule), nullptr); // created, not started

    int createCalls = 0;
    // Called with the number of modules; the counter checks later that creation reported itself
    // once, not once per module.
    framework.AddCreateCall([&](int total) {
        EXPECT_EQ(total, 13);
        ++createCalls;
    });
    bool created = false;
    CoroutineUtility::Instance()->StartRoutine([&]() -> Platform::Routine {
        co_await Framework::Instance().OnCreate();
        created = true;
    });
    int frames = 0;
    // The limit of 40 frames turns a creation that never finishes into a failed assertion instead
    // of an endless loop.
    while (!created && frames < 40)
    {
        Step();
        framework.Update();
        ++frames;
    }
    ASSERT_TRUE(created);
    // Each of the 13 starts waits a frame, so fewer frames would mean that modules did not start
    // one after another.
    EXPECT_GE(frames, 13);
    EXPECT_TRUE(kernel->IsRuning());
    EXPECT_EQ(createCalls, 1);
    EXPECT_EQ(EventsStartingWith("start "), AllTypeNames());
    // Updates run from initialisation on, also while modules start.
    auto updates = EventsStartingWith("update ");
    ASSERT_GE(updates.size(), 13u);
    // The first 13 entries are one full round, each module once and in enumeration order.
    EXPECT_EQ(std::vector<std::string>(updates.begin(), updates.begin() + 13), AllTypeNames());

    g_events.clear();
    framework.Release();
    auto releases = EventsStartingWith("release ");
    auto reversed = AllTypeNames();
    std::reverse(reversed.begin(), reversed.end());
    // Modules go in reverse order, so one that was initialised later is released before those that
    // came ahead of it.
    EXPECT_EQ(releases, reversed);
    EXPECT_EQ(kernel->Module(ModuleType::TimerModule), nullptr);
    EXPECT_EQ(Modules::CallCondition<Module>(ModuleType::InputModule), nullptr);
}

class FrameworkRefusedModuleTest : public FrameworkTest
{
protected:
    // Done in the constructor because GoogleTest runs SetUp after it, and SetUp reads the value.
    FrameworkRefusedModuleTest() { refusedType = ModuleType::AudioModule; }
};

TEST_F(FrameworkRefusedModuleTest, StaysRegisteredButIsNeitherUpdatedNorAnswered)
{
    Framework& framework = Framework::Instance();
    framework.OnInitialization();
    EXPECT_EQ(framework.TotalCount(), 13);
    // A refused module stays in the count of 13 but is answered as null, like an absent one; the
    // update round below has 12 entries.
    EXPECT_EQ(Modules::CallCondition<Module>(ModuleType::AudioModule), nullptr);
    EXPECT_NE(Modules::CallCondition<Module>(ModuleType::GUIModule), nullptr);
    g_events.clear();
    framework.Update();
    auto updates = EventsStartingWith("update ");
    EXPECT_EQ(updates.size(), 12u);
    EXPECT_EQ(std::count(updates.begin(), updates.end(), "AudioModule"), 0);
}

TEST_F(FrameworkTest, ReRegisteringATypeReleasesTheOldModuleAndAppendsTheNew)
{
    Framework& framework = Framework::Instance();
    framework.OnInitialization();
    ModulesKernel* kernel = Kernels::Modules();
    g_events.clear();
    kernel->Register(std::make_unique<RecordingModule>(ModuleType::TimerModule));
    // The old module is released before the new one initialises, so the two are never active
    // together.
    EXPECT_EQ(g_events, (std::vector<std::string>{"release TimerModule", "init TimerModule"}));
    g_events.clear();
    framework.Update();
    auto updates = EventsStartingWith("update ");
    ASSERT_EQ(updates.size(), 13u);
    EXPECT_EQ(updates.back(), "TimerModule");
}

// A module's release still finds it registered (its OnRelease may reach itself or unregister itself);
// it is dropped only afterwards.
TEST_F(FrameworkTest, AModuleIsStillRegisteredDuringItsReleaseAndGoneAfter)
{
    // Looks itself up by both routes from within its own release. With the flag set it also asks
    // to be unregistered again, which must not start a second release.
    class SelfLookingModule : public Module
    {
    public:
        explicit SelfLookingModule(std::vector<std::string>& seen, bool unregisterItself)
            : m_Seen(seen), m_UnregisterItself(unregisterItself)
        {
        }
        ModuleType Type() const override { return ModuleType::NetModule; }

    protected:
        void OnRelease() override
        {
            ModulesKernel* kernel = Kernels::Modules();
            m_Seen.push_back(kernel->Module(ModuleType::NetModule) == this ? "registered" : "gone");
            m_Seen.push_back(Modules::CallCondition<Module>(ModuleType::NetModule) == this ? "answered"
                                                                                           : "not answered");
            if (m_UnregisterItself)
            {
                kernel->UnRegister(this); // its own release is already under way
            }
        }

    private:
        std::vector<std::string>& m_Seen;
        bool m_UnregisterItself;
    };

    Framework::Instance().OnInitialization();
    ModulesKernel* kernel = Kernels::Modules();
    for (bool unregisterItself : {false, true})
    {
        std::vector<std::string> seen;
        // On the first pass this also replaces the recording module of the same type. The list in
        // seen outlives the module, which is gone by the end of the pass.
        kernel->Register(std::make_unique<SelfLookingModule>(seen, unregisterItself));
        IModule* module = kernel->Module(ModuleType::NetModule);
        kernel->UnRegister(module);
        // Two entries also mean one release: a second run of OnRelease would have added two more.
        EXPECT_EQ(seen, (std::vector<std::string>{"registered", "answered"})) << unregisterItself;
        EXPECT_EQ(kernel->Module(ModuleType::NetModule), nullptr) << unregisterItself;
    }
    g_events.clear();
    Framework::Instance().Update();
    // The recording NetModule was replaced and its successors were unregistered, so 12 of the 13
    // types are left.
    EXPECT_EQ(EventsStartingWith("update ").size(), 12u);
}

// A module that releases itself (not through the registry) and unregisters itself meanwhile is off the
// lists at once: a later module of its type is registered without releasing it a second time.
TEST_F(FrameworkTest, AModuleUnregisteredDuringItsOwnReleaseIsNotReleasedAgain)
{
    class SelfReleasingModule : public Module
    {
    public:
        explicit SelfReleasingModule(int& releases) : m_Releases(releases) {}
        ModuleType Type() const override { return ModuleType::NetModule; }

    protected:
        void OnRelease() override
        {
            ++m_Releases;
            Kernels::Modules()->UnRegister(this);
        }

    private:
        // Lives in the test, so the count can still be read once the module is gone.
        int& m_Releases;
    };

    Framework::Instance().OnInitialization();
    ModulesKernel* kernel = Kernels::Modules();
    int releases = 0;
    kernel->Register(std::make_unique<SelfReleasingModule>(releases));
    IModule* first = kernel->Module(ModuleType::NetModule);
    ASSERT_NE(first, nullptr);
    // Called on the module directly, so the registry first hears of it through UnRegister inside
    // OnRelease. The pointer is not used after this call.
    first->Release();
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(kernel->Module(ModuleType::NetModule), nullptr) << "unregistered while releasing";

    g_events.clear();
    kernel->Register(std::make_unique<RecordingModule>(ModuleType::NetModule));
    EXPECT_EQ(releases, 1) << "the released module is not released again";
    // No "release" entry here either: the new module finds no predecessor of its type to release.
    EXPECT_EQ(g_events, (std::vector<std::string>{"init NetModule"}));
    EXPECT_NE(kernel->Module(ModuleType::NetModule), nullptr);
    Framework::Instance().Update();
    EXPECT_EQ(EventsStartingWith("update ").size(), 13u);
}

TEST_F(FrameworkTest, SecondInitialisationReplacesTheKernelAndGrowsTheCount)
{
    Framework& framework = Framework::Instance();
    framework.OnInitialization();
    framework.OnInitialization();
    // The count is added to, not reset: 13 + 13 = 26.
    EXPECT_EQ(framework.TotalCount(), 26);
    EXPECT_TRUE(Kernels::CallCondition(KernelType::ModulesKernel));
}

TEST_F(FrameworkTest, BaseConfigPoolsAreAllAwaitedBeforeTheKernelsStart)
{
    struct Source : IBaseConfigSource
    {
        std::vector<std::function<void()>> pending;
        int PoolCount() const override { return 3; }
        // Keeps the callback instead of calling it, so the test decides when each pool counts as
        // loaded.
        void LoadAsyn(int, std::function<void()> done) override { pending.push_back(std::move(done)); }
    };
    auto source = std::make_shared<Source>();
    Framework::SetBaseConfigSource(source);
    Framework& framework = Framework::Instance();
    framework.OnInitialization();
    bool created = false;
    CoroutineUtility::Instance()->StartRoutine([&]() -> Platform::Routine {
        co_await Framework::Instance().OnCreate();
        created = true;
    });
    Step(3);
    EXPECT_TRUE(EventsStartingWith("start ").empty());
    // All three loads were requested although none has finished, so they run side by side and only
    // the start of the modules waits for them.
    ASSERT_EQ(source->pending.size(), 3u);
    for (auto& done : source->pending)
    {
        done();
    }
    RunUntil([&] { return created; }, 40);
    // The source is set through a static call and would outlast the test; a later creation would
    // then wait for callbacks that nobody runs.
    Framework::SetBaseConfigSource(nullptr);
}

} // namespace
