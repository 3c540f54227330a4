#include "framework/app/GameApp.h"
#include "framework/app/LogModule.h"
#include "framework/app/Main.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/Framework.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/InputModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "platform/engine/Camera.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace CorvaTest
{
namespace
{

using namespace CorvaFramework;
using Platform::Engine::LogType;
using Platform::Engine::SceneObject;
using testing::ElementsAre;
using testing::EndsWith;

using Journal = std::vector<std::string>;

// Each stand-in writes "<service> <call>" into the shared journal.
struct Recording
{
    explicit Recording(Journal& journal) : journal(journal) {}
    void Note(const std::string& what) { journal.push_back(what); }
    Journal& journal;
};

struct CrashReporter : ICrashReporter, Recording
{
    using Recording::Recording;
    void SetDebugMode(bool on) override { Note(std::string("crash debug ") + (on ? "on" : "off")); }
    void SetAutoReportLogLevel(int level) override { Note("crash level " + std::to_string(level)); }
    void SetAutoQuitApplication(bool on) override
    {
        Note(std::string("crash autoquit ") + (on ? "on" : "off"));
    }
    void Init() override { Note("crash Init"); }
    void EnableExceptionHandler() override { Note("crash EnableExceptionHandler"); }
};

struct EnvVariables : ISystemEnvVariables, Recording
{
    using Recording::Recording;
    void Initialization(const std::string& key) override { Note("env Initialization " + key); }
    void Save() override { Note("env Save"); }
};

struct NativeRuntime : INativeRuntime, Recording
{
    using Recording::Recording;
    // Answers from the real disk and writes no entry, so the expected journals do not depend on
    // how often a path is asked for.
    bool Exists(const std::string& path) override { return std::filesystem::exists(path); }
    // The entry carries the debug mode as it stands at this call, which shows that the mode is
    // already decided when the native side is initialised.
    void Init() override { Note("native Init debug " + std::string(GameApp::IsDebugMode() ? "on" : "off")); }
    void Release() override { Note("native Release"); }
};

struct Download : IDownloadModule, Recording
{
    using Recording::Recording;
    void StartUp() override { Note("download StartUp"); }
    void End() override { Note("download End"); }
};

struct Splash : ILauncherSplash, Recording
{
    using Recording::Recording;
    void SetEndAutoDestroy(bool on) override
    {
        Note(std::string("splash EndAutoDestroy ") + (on ? "on" : "off"));
    }
    void SetCallEnd(std::function<void()> end) override
    {
        Note("splash CallEnd");
        // Kept so that a test can play the end of the splash itself by calling it; a test that
        // never does leaves the ending to the guard.
        callEnd = std::move(end);
    }
    void Run() override { Note("splash Run"); }
    void Exit() override
    {
        Note("splash Exit");
        callEnd = nullptr;
        exited = true;
    }
    std::function<void()> callEnd;
    bool exited = false;
};

struct Launcher : ILauncher, Recording
{
    using Recording::Recording;
    void AddSplash(SceneObject& entry) override { Note("launcher AddSplash on " + entry.Name()); }
    // Answers null once Exit has run, as a destroyed splash would, so code that asks again after
    // the end has to cope with null.
    ILauncherSplash* Splash() override { return splash.exited ? nullptr : &splash; }
    void InitializeFSM() override { Note("launcher InitializeFSM"); }
    void EnterSetup() override { Note("launcher EnterSetup"); }
    void OpenMaskBack(const std::string& tip) override { Note("launcher OpenMaskBack '" + tip + "'"); }
    void PreLoad(std::function<void()> end) override
    {
        Note("launcher PreLoad");
        // Calls back before returning, so whatever the game does after preloading stands in the
        // journal directly behind "launcher PreLoad", with no frame in between.
        end();
    }
    // The word struct is needed because the method Splash() hides the type of that name in this
    // scope. The journal passed on is the reference in the Recording base, which is initialised
    // before this member.
    struct Splash splash
    {
        journal
    };
};

struct Client : IGameClient, Recording
{
    using Recording::Recording;
    void Update() override
    {
        // The frame is recorded before the throw, so a failing update still counts as one that
        // ran; the retry test relies on this.
        updateFrames.push_back(Platform::Engine::Time::FrameCount());
        if (throwInUpdate)
        {
            throw std::runtime_error("client failed");
        }
    }
    void Start() override { Note("client Start"); }
    void Release() override { Note("client Release"); }
    void ExitClient() override { Note("client ExitClient"); }
    bool IsInGame() const override { return false; }
    std::vector<std::int64_t> updateFrames;
    bool throwInUpdate = false;
};

struct Managers : IManagers, Recording
{
    using Recording::Recording;
    void NetAutoReEnterGame(bool notice) override
    {
        Note(std::string("net AutoReEnterGame ") + (notice ? "on" : "off"));
    }
    void NetExitGame() override { Note("net ExitGame"); }
    void LoadArchives() override { Note("archiver Load"); }
};

struct Script : NoScriptModule, Recording
{
    using Recording::Recording;
    void CallFunction(const std::string& name) override { Note("script " + name); }
    // Both overloads write the same entry and the arguments are dropped, so the journal tells
    // which function was called but not with what.
    bool CallFunction(const std::string& name, const std::vector<std::string>&) override
    {
        Note("script " + name);
        return true;
    }
    void CallMessageCenterMain() override { Note("script MainMessageCenter.Main"); }
};

struct UpdateManager : IUpdateManager, Recording
{
    using Recording::Recording;
    void MoveTempFolderFile() override { Note("update MoveTempFolderFile"); }
    void SaveHasDownloadResourceInfo(bool closing) override
    {
        Note(std::string("update SaveHasDownloadResourceInfo ") + (closing ? "closing" : "running"));
    }
};

struct FileIO : IFileIO, Recording
{
    using Recording::Recording;
    void CloseCurrentThread() override { Note("fileio CloseThread"); }
};

struct BugReporter : IBugReporter, Recording
{
    using Recording::Recording;
    void Enable() override { Note("bugreporter Enable"); }
};

// A framework module whose update is recorded and can be made to throw in one frame.
struct FrameworkProbe
{
    std::vector<std::int64_t> updateFrames;
    // The default -1 matches none of the frames the tests run, so the module does not throw unless
    // a test sets a frame.
    std::int64_t throwInFrame = -1;
};
// The factory creates the module from its registered type, which leaves no way to hand it a
// reference; it finds the running test's probe through this pointer instead.
FrameworkProbe* g_probe = nullptr;

// Its type and the name it is registered under in SetUp both say RecordModule; it takes that
// module's place in the framework.
class ProbeModule : public Module
{
public:
    ModuleType Type() const override { return ModuleType::RecordModule; }

protected:
    void OnUpdate() override
    {
        const std::int64_t frame = Platform::Engine::Time::FrameCount();
        // Recorded before the check, so the frame that throws is in the list as well.
        g_probe->updateFrames.push_back(frame);
        if (frame == g_probe->throwInFrame)
        {
            throw std::runtime_error("module failed");
        }
    }
    // Goes to the log rather than the journal, because the quit test checks its place among the
    // log lines and in the file.
    void OnRelease() override { CDebug::Log("probe module released"); }
};

class GameAppTest : public EngineTest
{
protected:
    void SetUp() override
    {
        // Set before the module type is registered, as OnUpdate dereferences the pointer without a
        // check.
        g_probe = &probe;
        AppServices::Install(std::make_shared<CrashReporter>(journal));
        AppServices::Install(std::make_shared<EnvVariables>(journal));
        AppServices::Install(std::make_shared<NativeRuntime>(journal));
        AppServices::Install(std::make_shared<Download>(journal));
        // The launcher and the client are fixture members, not temporaries like the others,
        // because tests reach into them to end the splash or make an update throw.
        AppServices::Install(launcher);
        AppServices::Install(client);
        AppServices::Install(std::make_shared<Managers>(journal));
        AppServices::Install(std::make_shared<Script>(journal));
        AppServices::Install(std::make_shared<UpdateManager>(journal));
        AppServices::Install(std::make_shared<FileIO>(journal));
        AppServices::Install(std::make_shared<BugReporter>(journal));
        FrameworkFactory::RegisterModule<ProbeModule>("CorvaFramework.RecordModule");
        FrameworkFactory::RegisterModule<InputModule>("CorvaFramework.InputModule");
    }
    void TearDown() override
    {
        // The engine is torn down first and the probe pointer cleared last, so a module updated or
        // released during the tear-down still finds its probe. The registrations go through static
        // calls and are not owned by the fixture, so they are undone by hand.
        EngineTest::TearDown();
        FrameworkFactory::UnregisterModule("CorvaFramework.RecordModule");
        FrameworkFactory::UnregisterModule("CorvaFramework.InputModule");
        g_probe = nullptr;
    }

    // The first scene's entry behaviour; the engine starts it in the next frame.
    void CreateEntry() { SceneObject::Create("Main")->AddComponent<Main>(); }
    // Costs one frame: the entry is created now but started by the Step. A following Step(3)
    // therefore runs frames 2 to 4.
    void StartClient()
    {
        CreateEntry();
        Step();
    }
    // What the launcher's set-up does before it starts the game.
    void CreateFrameworkAndStartGame()
    {
        // The framework comes first, since the modules it creates are part of the game that
        // StartUpGame sets going.
        Framework::Instance().OnInitialization();
        GameApp::Instance().StartUpGame();
    }
    std::string LogFile() const
    {
        // Binary mode keeps the line ends as they were written. A file that cannot be opened gives
        // an empty string, not an error.
        std::ifstream file(harness.PersistentDataPath() / "log_content.log", std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    Journal Since(std::size_t start) const
    {
        // The start is a journal size noted earlier. It stays a valid offset because entries are
        // appended and not removed.
        return Journal(journal.begin() + static_cast<long>(start), journal.end());
    }
    // The updates that ran in frames [from, to].
    static std::vector<std::int64_t> Between(const std::vector<std::int64_t>& frames, std::int64_t from,
                                             std::int64_t to)
    {
        std::vector<std::int64_t> out;
        std::copy_if(frames.begin(), frames.end(), std::back_inserter(out),
                     [&](std::int64_t f) { return f >= from && f <= to; });
        return out;
    }

    // Counts texts equal to the whole argument; a longer line that merely contains it does not
    // count.
    long CountLines(const std::string& text) const
    {
        const auto texts = log.Texts();
        return std::count(texts.begin(), texts.end(), text);
    }

    CDebugCapture log;
    // Declared before the launcher and the client, whose initialisers bind references to it;
    // members are initialised in the order of their declaration.
    Journal journal;
    FrameworkProbe probe;
    std::shared_ptr<Launcher> launcher = std::make_shared<Launcher>(journal);
    std::shared_ptr<Client> client = std::make_shared<Client>(journal);
};

TEST_F(GameAppTest, TheStartUpRoadRunsInOrderAndOpensTheMaskCamera)
{
    StartClient();
    // ElementsAre wants the complete sequence, so an additional call fails the test just as a
    // missing or misplaced one does. All of it happens within frame 1.
    EXPECT_THAT(journal, ElementsAre("crash debug off", "crash level 5", "crash autoquit off", "crash Init",
                                     "crash EnableExceptionHandler", "launcher AddSplash on Main",
                                     "env Initialization com.corva.test", "native Init debug off",
                                     "download StartUp", "launcher InitializeFSM",
                                     "splash EndAutoDestroy off", "splash CallEnd", "splash Run"));
    EXPECT_THAT(log.Texts(), ElementsAre(">>> StartUp", ">>> Initialization"));
    EXPECT_TRUE(GameApp::Instance().IsRuning());
    EXPECT_FALSE(GameApp::Instance().IsCreated());

    SceneObject* mask = GameApp::Instance().MaskCameraObj();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->Name(), "Mask");
    const Platform::Engine::Camera* camera = mask->GetComponent<Platform::Engine::Camera>();
    ASSERT_EQ(camera, GameApp::Instance().MaskCamera());
    EXPECT_EQ(camera->BackgroundColor(), Platform::Engine::Color::white());
    EXPECT_EQ(camera->Depth(), -100.0f);
    EXPECT_EQ(camera->CullingMask(), 0);
    EXPECT_EQ(camera->FarClipPlane(), 1.0f);
    EXPECT_FALSE(camera->UseOcclusionCulling());
    EXPECT_FALSE(camera->AllowHDR());
    EXPECT_FALSE(camera->AllowMSAA());
    // Opening again must keep the same object; a second camera would show up here as a different
    // pointer.
    GameApp::Instance().OpenMaskCamera();
    EXPECT_EQ(GameApp::Instance().MaskCameraObj(), mask) << "opened once";

    EXPECT_TRUE(Platform::Engine::Object::FindObjectOfType<Main>()->GetSceneObject().SurvivesSceneLoad());
    // Searching backwards from position 0 can match nowhere but at the start, so this checks how
    // the file begins without reading through the rest.
    EXPECT_EQ(LogFile().rfind("\t CLIENT FRAMEWORK VERSION : 1.0.0.0\n\n", 0), 0u);
}

// Runs the start-up twice, with the parameter telling whether the marker file is there.
class DebugMarkerTest : public GameAppTest, public testing::WithParamInterface<bool>
{
};

TEST_P(DebugMarkerTest, TheMarkersPresenceAloneDecidesDebugMode)
{
    if (GetParam())
    {
        // Written before StartClient, because the native Init in the first frame already reports
        // the mode. The temporary stream creates the file and closes it at the end of the
        // statement.
        std::ofstream(harness.PersistentDataPath() / "qv_dbg.cert").flush(); // empty
    }
    StartClient();
    EXPECT_EQ(GameApp::IsDebugMode(), GetParam());
    EXPECT_THAT(journal, testing::Contains(std::string("native Init debug ") + (GetParam() ? "on" : "off")));
}

// Gives the two runs readable names in the test output in place of the indices 0 and 1.
INSTANTIATE_TEST_SUITE_P(Marker, DebugMarkerTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info)
                         { return info.param ? "Present" : "Absent"; });

TEST_F(GameAppTest, ASplashEndingAfterThreeSecondsEndsItOnceAndTheGuardStaysQuiet)
{
    StartClient();
    Advance(3000);
    // Noted after the three seconds, so the start-up entries and anything written while waiting
    // stay out of the comparison.
    const std::size_t mark = journal.size();
    ASSERT_TRUE(launcher->splash.callEnd);
    EXPECT_FALSE(GameApp::Instance().SplashEnd());
    launcher->splash.callEnd();
    EXPECT_TRUE(GameApp::Instance().SplashEnd());
    EXPECT_THAT(Since(mark), ElementsAre("splash Exit", "launcher OpenMaskBack ''", "launcher EnterSetup"));
    // 3000 + 7000 ms takes the clock past the guard's nine seconds. Still three entries means that
    // the guard found the splash ended and did nothing.
    Advance(7000);
    EXPECT_EQ(Since(mark).size(), 3u);
    EXPECT_FALSE(log.Contains("CheckSplashEnd2"));
    EXPECT_EQ(CountLines(">>> OnSplashEnd"), 1);
}

TEST_F(GameAppTest, TheNineSecondGuardEndsASplashThatNeverCallsBack)
{
    StartClient();
    const std::size_t mark = journal.size();
    // 8900 ms lies just short of nine seconds and the further 200 make 9100, so the guard has to
    // act between the two checks.
    Advance(8900);
    EXPECT_TRUE(Since(mark).empty());
    Advance(200);
    EXPECT_THAT(Since(mark), ElementsAre("splash Exit", "launcher OpenMaskBack ''", "launcher EnterSetup"));
    const auto texts = log.Texts();
    const auto end = std::find(texts.begin(), texts.end(), ">>> OnSplashEnd");
    ASSERT_NE(end, texts.end());
    // The step past the found line is checked before it is dereferenced. The guard's own line must
    // come directly after the one that OnSplashEnd logs.
    ASSERT_NE(end + 1, texts.end());
    EXPECT_EQ(*(end + 1), "CheckSplashEnd2");
}

TEST_F(GameAppTest, TheGuardUsesTheSimpleTimersKeyAndNineSeconds)
{
    // Records what the guard asks for and keeps its callback, so the test can fire it at once
    // without letting nine seconds pass.
    struct Timer : ISplashGuardTimer
    {
        bool AddTimer(int key, std::function<void(int)> callback, int seconds) override
        {
            added.push_back(std::to_string(key) + " " + std::to_string(seconds));
            // The parameter has the same name as the member, so the member needs this-> to be
            // reached.
            this->callback = std::move(callback);
            return true;
        }
        std::vector<std::string> added;
        std::function<void(int)> callback;
    };
    auto timer = std::make_shared<Timer>();
    // Has to be installed before the start, since the guard is set during the first frame and
    // would otherwise go to whatever timer was there.
    AppServices::Install(timer);
    StartClient();
    EXPECT_THAT(timer->added, ElementsAre("999999999 9"));
    timer->callback(GameApp::TimeKey);
    EXPECT_TRUE(log.Contains("CheckSplashEnd2"));
}

TEST_F(GameAppTest, BeforeTheGameStartsTheFramesAlternateBetweenFlushingAndUpdating)
{
    // Initialised before the client starts so that the probe module exists from the first frame
    // on; its list can then be compared with the client's as a whole.
    Framework::Instance().OnInitialization();
    StartClient(); // frame 1: the routine's first pass flushes and waits
    Step(9);
    EXPECT_THAT(client->updateFrames, ElementsAre(2, 4, 6, 8, 10));
    EXPECT_EQ(probe.updateFrames, client->updateFrames);
    // The counter holds the frame of the last flush. Odd frames flush and even ones update, so
    // after frame 10 it still reads 9.
    EXPECT_EQ(CDebug::frameCount.load(), 9) << "frame 10 updated without a flush";
}

TEST_F(GameAppTest, FromStartUpGameOnEveryFrameFlushesAndUpdates)
{
    StartClient();
    Step();
    const std::size_t mark = journal.size();
    CreateFrameworkAndStartGame();
    EXPECT_THAT(Since(mark), ElementsAre("archiver Load", "bugreporter Enable", "script StartGame",
                                         "script MainMessageCenter.Main", "launcher PreLoad", "client Start",
                                         "update MoveTempFolderFile"));
    EXPECT_TRUE(log.Contains("Start up game"));
    EXPECT_TRUE(log.Contains("Enter..."));
    // Drops the update of frame 2, which belongs to the alternating phase before the game started.
    client->updateFrames.clear();
    Step(4);
    // Frames 3 to 6 each updated, and the counter at 6 shows that the last of them flushed too; in
    // the alternating phase it could not do both.
    EXPECT_EQ(CDebug::frameCount.load(), 6);
    EXPECT_THAT(Between(client->updateFrames, 3, 6), ElementsAre(3, 4, 5, 6));
}

TEST_F(GameAppTest, AnExceptionInAnUpdateCostsTheRestOfThatFrameAndANewRoutineRunsTheNext)
{
    StartClient();
    CreateFrameworkAndStartGame();
    Step(3); // frames 2..4
    probe.throwInFrame = 5;
    Step(); // frame 5
    EXPECT_THAT(Between(probe.updateFrames, 5, 5), ElementsAre(5));
    // Modules are updated before the client, so a module that throws leaves the client without its
    // update in that frame.
    EXPECT_TRUE(Between(client->updateFrames, 5, 5).empty()) << "the client update of that frame is skipped";
    EXPECT_FALSE(GameApp::Instance().IsRuning());
    ASSERT_EQ(log.Errors().size(), 1u);
    // The type's name is written with a dot where C++ has two colons.
    EXPECT_THAT(log.Errors()[0], testing::StartsWith("std.runtime_error: module failed"));
    Step(); // frame 6: a new routine flushes and runs all three updates
    EXPECT_TRUE(GameApp::Instance().IsRuning());
    EXPECT_EQ(CDebug::frameCount.load(), 6);
    EXPECT_THAT(Between(probe.updateFrames, 6, 6), ElementsAre(6));
    EXPECT_THAT(Between(client->updateFrames, 6, 6), ElementsAre(6));
    Step(2);
    // Two routines running side by side would list a frame twice, as in 7, 7, 8, 8; the exact list
    // rules that out.
    EXPECT_THAT(Between(client->updateFrames, 7, 8), ElementsAre(7, 8)) << "one routine, once a frame";
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(GameAppTest, AnUpdateThatKeepsThrowingIsRetriedEveryFrameWithoutLimit)
{
    StartClient();
    CreateFrameworkAndStartGame();
    Step(); // frame 2
    client->throwInUpdate = true;
    Step(4); // frames 3..6: each replacement routine dies in its first pass
    EXPECT_THAT(Between(client->updateFrames, 3, 6), ElementsAre(3, 4, 5, 6));
    // Four frames, four throws, four errors: the failure is neither reported twice in a frame nor
    // silenced after the first time.
    EXPECT_EQ(log.Errors().size(), 4u) << "one error line a frame";
    EXPECT_FALSE(GameApp::Instance().IsRuning());
    client->throwInUpdate = false;
    Step(2); // frames 7, 8
    EXPECT_TRUE(GameApp::Instance().IsRuning());
    EXPECT_THAT(Between(client->updateFrames, 7, 8), ElementsAre(7, 8));
    EXPECT_EQ(log.Errors().size(), 4u);
}

TEST_F(GameAppTest, OnlyTheEnginesAssertsAndExceptionsComeBackAsErrors)
{
    StartClient();
    Platform::Engine::EngineLog::Write(LogType::Warning, "a warning", "w-stack");
    Platform::Engine::EngineLog::Write(LogType::Error, "an error", "e-stack");
    Platform::Engine::EngineLog::Write(LogType::Log, "a line", "");
    // An engine entry of type Error does not come back either, just like a warning or a plain
    // line; what follows shows the two types that do.
    EXPECT_TRUE(log.Errors().empty());
    Platform::Engine::EngineLog::Write(LogType::Assert, "x > 0", "at Check()");
    Platform::Engine::EngineLog::Write(LogType::Exception, "bad", "at Run()");
    // The engine's stack comes as text, so it stays on the message's line, its line feeds escaped.
    EXPECT_THAT(log.Errors(), ElementsAre("x > 0\\n\\nat Check()", "bad\\n\\nat Run()"));
}

TEST_F(GameAppTest, AssertsFromAnotherThreadReachTheLogFileAtTheNextFlush)
{
    StartClient();
    std::thread worker(
        []
        {
            for (int i = 0; i < 50; ++i)
            {
                Platform::Engine::EngineLog::Write(LogType::Assert, "worker " + std::to_string(i),
                                                   "at Work()");
            }
        });
    // Frames run while the worker is still writing, so flushes and writes overlap. How many lines
    // each flush catches is open, and nothing is checked until the worker has ended.
    for (int frame = 0; frame < 4; ++frame)
    {
        Step();
    }
    worker.join();
    // The game has not been started, so frames alternate between flushing and updating. Two steps
    // are needed to be sure of one flush after the join: of frames 6 and 7, it is 7 that flushes.
    Step(2);
    EXPECT_EQ(log.Errors().size(), 50u);
    const std::string file = LogFile();
    EXPECT_NE(file.find("worker 0\\n\\nat Work()"), std::string::npos);
    EXPECT_NE(file.find("worker 49\\n\\nat Work()"), std::string::npos);
}

TEST_F(GameAppTest, RegainingFocusAsksTheNetworkToReEnterTheGame)
{
    StartClient();
    const std::size_t mark = journal.size();
    harness.Engine().SetApplicationFocus(false);
    harness.Engine().SetApplicationFocus(true);
    // Losing the focus adds no entry; the single one comes from regaining it.
    EXPECT_THAT(Since(mark), ElementsAre("net AutoReEnterGame on"));
    EXPECT_TRUE(log.Contains("OnApplicationFocus : False"));
    EXPECT_TRUE(log.Contains("OnApplicationFocus : True"));
    EXPECT_EQ(CountLines("得到焦点，重新进入游戏"), 1);
}

TEST_F(GameAppTest, QuittingExitsTheGameThenReleasesInOrderAndClosesTheLog)
{
    StartClient();
    CreateFrameworkAndStartGame();
    Step();
    // Shows that the input module was there, so the null after the shutdown is the effect of the
    // release and not of a module that never existed.
    ASSERT_NE(Modules::Input(), nullptr);
    const std::size_t mark = journal.size();
    harness.Engine().Shutdown();
    EXPECT_THAT(Since(mark), ElementsAre("net ExitGame", "client ExitClient", "fileio CloseThread",
                                         "download End", "env Save", "client Release", "native Release",
                                         "update SaveHasDownloadResourceInfo closing"));
    EXPECT_EQ(GameApp::Instance().MaskCameraObj(), nullptr);
    EXPECT_EQ(Modules::Input(), nullptr) << "released modules are not answered";
    const auto texts = log.Texts();
    const auto released = std::find(texts.begin(), texts.end(), "probe module released");
    ASSERT_NE(released, texts.end());
    // Nothing may be logged between the module's release and the closing line, and the file has to
    // end with the same two lines, so the log is closed after both.
    EXPECT_EQ(*(released + 1), "Release End");
    EXPECT_THAT(LogFile(), EndsWith("probe module released\nRelease End\n"));
    EXPECT_EQ(LogModule::Instance().CacheLog(), "") << "closed";
}

// The count a line "[N more like this left out]" tells; 0 for a line without one.
uint64_t CountTold(const std::string& text)
{
    constexpr std::string_view kHead = "[";
    constexpr std::string_view kTail = " more like this left out]";
    const size_t tail = text.find(kTail);
    // Looks for the bracket backwards from the tail, so an earlier bracket in the message does no
    // harm: "a [b] [24 more like this left out]" gives 24. Without a tail the head counts as
    // missing too.
    const size_t head = tail == std::string::npos ? tail : text.rfind(kHead, tail);
    uint64_t count = 0;
    if (head != std::string::npos)
    {
        // Leaves the count at 0 when no digits follow the bracket.
        std::from_chars(text.data() + head + 1, text.data() + tail, count);
    }
    return count;
}

// A site refuses a flood and then nothing more: the client's frame loop tells the count it held back
// since its last line within a second of the last refusal, without a refusal to carry it; every refusal
// is either written or counted. A burst (all in one frame) and a spread flood (one every fourth frame).
TEST_F(GameAppTest, AFloodsLastHeldRefusalsAreToldWithinASecondOfTheLast)
{
    StartClient();
    CreateFrameworkAndStartGame();
    Step();
    struct Case
    {
        const char* name;
        int refusals;
        int framesApart;
    };
    // Zero frames apart puts all 500 refusals into one frame; four frames apart spreads the 60
    // over many flushes, so counts can be told along the way as well as at the end.
    const Case cases[] = {{"burst", 500, 0}, {"spread", 60, 4}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ReceivedValueLine site;
        // The index of the first text of this case; the log keeps the lines of the case before,
        // which must not be counted again.
        const size_t before = log.Texts().size();
        for (int i = 0; i < c.refusals; ++i)
        {
            Step(c.framesApart);
            site.Error("MoveNtf: tile {0} is outside the map", i);
        }
        const int64_t last = Platform::Engine::Time::TickCount();
        const auto since = [&]
        {
            const std::vector<std::string> texts = log.Texts();
            return std::vector<std::string>(texts.begin() + static_cast<long>(before), texts.end());
        };
        // The limit of 2000 ms keeps a count that is never told from looping forever. The real
        // bound, kIntervalMs, is checked afterwards.
        while (site.LeftOut() > 0 && Platform::Engine::Time::TickCount() - last <= 2000)
        {
            Step();
        }
        EXPECT_EQ(site.LeftOut(), 0u);
        EXPECT_LE(Platform::Engine::Time::TickCount() - last, ReceivedValueLine::kIntervalMs);
        uint64_t accounted = 0;
        for (const std::string& text : since())
        {
            // A written refusal stands for itself and the count it carries. A line that starts
            // with the bracket repeats an old refusal, so its count alone is added. One line
            // written and 499 told afterwards would make 1 + 499 = 500.
            accounted += text.starts_with("MoveNtf: tile ") ? 1 + CountTold(text) : 0;
            accounted += text.starts_with("[") ? CountTold(text) : 0;
        }
        EXPECT_EQ(accounted, static_cast<uint64_t>(c.refusals));
        ASSERT_FALSE(since().empty());
        EXPECT_THAT(
            since().back(),
            testing::MatchesRegex(
                R"(\[[0-9]+ more like this left out\] since: MoveNtf: tile [0-9]+ is outside the map)"));
        EXPECT_THAT(LogFile(), testing::HasSubstr(since().back() + "\n"));
        Step(40);
    }
}

// What a site still holds when the client quits is told in the log file's last lines.
TEST_F(GameAppTest, RefusalsStillHeldAtTheQuitAreToldInTheLogFile)
{
    StartClient();
    CreateFrameworkAndStartGame();
    Step();
    ReceivedValueLine site;
    // No frame runs between the 25 warnings, so item 0 is written and the other 24 are held until
    // the shutdown tells their count.
    for (int i = 0; i < 25; ++i)
    {
        site.Warning("ItemNtf: unknown item {0}", i);
    }
    harness.Engine().Shutdown();
    EXPECT_EQ(site.LeftOut(), 0u);
    const std::string file = LogFile();
    EXPECT_THAT(file, testing::HasSubstr("ItemNtf: unknown item 0\n"));
    EXPECT_THAT(file, testing::HasSubstr("[24 more like this left out] since: ItemNtf: unknown item 0\n"));
}

TEST_F(GameAppTest, ASecondEntryBehaviourIsReportedButNotRefused)
{
    CreateEntry();
    CreateEntry();
    Step();
    // Both entries exist before the frame that starts them, so each of the two counts 2 and
    // reports it, and both go on to start up.
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "Main Count = 2"), 2u);
    EXPECT_EQ(CountLines(">>> StartUp"), 2);
}

} // namespace
} // namespace CorvaTest
