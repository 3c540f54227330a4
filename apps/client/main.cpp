// corva-client: the headless client. Starts the engine with the entry behaviour in its first scene,
// runs the frame loop until the application quits, SIGINT/SIGTERM arrives or --frames frames have run,
// then quits through the entry behaviour (which releases everything and closes the log file). Each
// launcher step (splash, launcher states, framework and client creation, the client's start) is
// printed as "launcher: <step>", each message box shown as "box: <text>" (BoxPlayer answers it for the
// player), the entry into the game as "in game: <role summary>", what the server's notices left in the
// managers as "entry: <values>" (EntryLines), and the map entered and the roles
// coming into sight as their log lines (WorldLines). With --footprint, the memory at the
// settled in-game state (the map running, its roles in, one idle second after) and the CPU time of idle
// in-game frames are printed too, each beside its baseline.
//
// Clocks: with --frames the engine runs on a fixed step of 1/30 s as fast as it can (a deterministic
// run: game time is frames / 30); without it, on the machine's clock, paced to 30 frames a second.
//
// Data folder: --data, else the per-user folder of the XDG base directories ($XDG_DATA_HOME/corva-client,
// else ~/.local/share/corva-client). A folder that cannot be created, or a start-up that fails (no log
// file after the first frame), ends the run with one line on stderr and exit code 1.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <string>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

#include "apps/client/BoxPlayer.h"
#include "apps/client/ClientRegistration.h"
#include "apps/client/ConsoleWriter.h"
#include "apps/client/EntryLines.h"
#include "apps/client/Footprint.h"
#include "apps/client/JoinCheck.h"
#include "apps/client/WorldLines.h"
#include "framework/app/LogModule.h"
#include "framework/app/Main.h"
#include "framework/download/HttpTransfer.h"
#include "framework/fileio/FileIOUtility.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/settings/DeploymentSettings.h"
#include "framework/utility/FileUtility.h"
#include "framework/utility/Tile.h"
#include "game/app/GameDataManager.h"
#include "game/app/GameStateBase.h"
#include "game/app/LauncherProgress.h"
#include "game/app/Managers.h"
#include "game/app/StartupTimeline.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RolePathfinding.h"
#include "game/world/GameSceneManager.h"
#include "game/world/SceneTool.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/runtime/NumberText.h"
#include "platform/sdk/AggregatorSdk.h"
#include "tables/startup/StartUpTables.h"

namespace
{

constexpr double kFrameSeconds = 1.0 / 30.0;
// The client's folder under the per-user data folder.
constexpr const char* kAppFolder = "corva-client";

volatile std::sig_atomic_t g_stop = 0;
// --until-in-game: quit once the start-up timing and the in-game summary are printed.
bool g_untilInGame = false;
// --footprint: the memory before the engine starts, set once the in-game state is reached to measure the
// idle frames, and what they cost.
bool g_footprint = false;
std::optional<CorvaClient::Footprint::Memory> g_memoryBeforeEngine;
bool g_measureIdleFrames = false;
// Frames left to wait for the world to settle before the idle frames are measured; -1 when not waiting.
long long g_settleFramesLeft = -1;
constexpr long long kMostSettleFrames = 900; // thirty seconds
// The memory is read one idle second after the world settled: the first idle frames still let go of
// what the loads held. The engine's unscaled time when it settled and that frame; none when not waiting.
std::optional<double> g_settledAt;
long long g_settledFrame = 0;
constexpr double kIdleSecondsBeforeMemory = 1.0;
std::optional<CorvaClient::Footprint::FrameCpu> g_idleFrameCpu;
// --scene-dump: the file, and whether leaving the game world wrote it already.
std::string g_sceneDump;
bool g_sceneDumped = false;

void WriteSceneDump()
{
    const std::string dump = Platform::Engine::SceneManager::Dump();
    try
    {
        CorvaFramework::FileUtility::ReplaceFile(
            g_sceneDump, std::span(reinterpret_cast<const std::uint8_t*>(dump.data()), dump.size()));
        g_sceneDumped = true;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "corva-client: cannot write the scene dump: %s\n", error.what());
    }
}

// Leaving the game world: the scene as the player last saw it, its roles still standing in it.
void OnGameStateLeft(CorvaGame::GlobalAction state)
{
    if (state == CorvaGame::GlobalAction::InGame && !g_sceneDump.empty())
    {
        WriteSceneDump();
    }
}

// From the program's start; it outlives the bus it listens on.
CorvaGame::StartupTimeline& Timeline()
{
    static CorvaGame::StartupTimeline timeline([] { return std::chrono::steady_clock::now(); });
    return timeline;
}

// The own role's tile as the server names it: the grid that waits for the scene, or, once the scene
// took it, the role's logic tile in the server's rows.
std::optional<CorvaFramework::Tile> ServerTileOf(const CorvaGame::Role* role)
{
    const CorvaGame::RoleModel* model = role != nullptr ? role->Model() : nullptr;
    if (model == nullptr)
    {
        return std::nullopt;
    }
    if (model->ServerInitCachedGrid() != CorvaFramework::Tile::zero())
    {
        return model->ServerInitCachedGrid();
    }
    return CorvaGame::SceneTool::ChangeTile(model->LogicPosX(), model->LogicPosZ());
}

// The own role on entering, as one line: its name and level as the role itself reports them (the role
// list's summary, or on a quick login the archived name, when the role has not appeared yet), the
// server chosen, then the map the role entered and its tile there as the server gave it.
std::string InGameSummary()
{
    const CorvaGame::GameDataManager& data = CorvaGame::GameDataManager::Instance();
    const CorvaGame::RoleManager* roles = CorvaGame::Managers::Role();
    const CorvaGame::Role* self = roles != nullptr ? roles->Self() : nullptr;
    const CorvaGame::RoleData* own = self != nullptr ? self->Data() : nullptr;
    std::string line = "in game: ";
    if (own != nullptr && !own->NickName().empty())
    {
        line += "role " + own->NickName() + ", level " + std::to_string(own->Level());
    }
    else if (const auto brief = data.CurrentBriefInfo() ? data.CurrentBriefInfo()
                                                         : data.FindRoleBriefInfoByName(data.CurrentEnterPlayer))
    {
        // A quick login enters the archived name without choosing from the list; the list still has it.
        line += "role " + brief->name + ", level " + std::to_string(brief->level);
    }
    else if (!data.CurrentEnterPlayer.empty())
    {
        line += "role " + data.CurrentEnterPlayer + ", level unknown";
    }
    else
    {
        line += "no role summary";
    }
    if (!data.ServerName.empty())
    {
        line += ", server " + data.ServerName;
    }
    const CorvaGame::GameSceneManager* scene = CorvaGame::Managers::Scene();
    if (scene != nullptr && !scene->KeyName().empty())
    {
        line += ", map " + scene->KeyName();
    }
    if (const std::optional<CorvaFramework::Tile> tile = own != nullptr && !own->NickName().empty()
                                                              ? ServerTileOf(self)
                                                              : std::nullopt)
    {
        line += ", tile (" + std::to_string(tile->x) + "," + std::to_string(tile->z) + ")";
    }
    return line;
}

// A map shown: its key name and the scene state, which the base view load has made Running.
// The map runs, every role in sight stands in it with its model and the own role is not walking: nothing
// of the world is loading or moving.
bool WorldSettled()
{
    const CorvaGame::GameSceneManager* scene = CorvaGame::Managers::Scene();
    const CorvaGame::RoleManager* roles = CorvaGame::Managers::Role();
    if (scene == nullptr || roles == nullptr || !scene->IsSceneRunning() || roles->Self() == nullptr ||
        (roles->Self()->Pathfinding() != nullptr && roles->Self()->Pathfinding()->IsMoving()))
    {
        return false;
    }
    for (const auto& role : roles->Roles())
    {
        if (CorvaGame::RoleManager::IsLive(role.get()) &&
            (role->Model() == nullptr || !role->Model()->ModelCompleted()))
        {
            return false;
        }
    }
    return true;
}

// Entering the game waits for the own role to appear on its map before it prints its summary.
bool g_summaryPending = false;
// --until-in-game reached the game before the own role appeared: the quit waits for the summary.
bool g_quitAfterSummary = false;

void PrintInGameSummary()
{
    g_summaryPending = false;
    CorvaClient::ConsoleWriter::Out(InGameSummary() + " (frame " +
                                    std::to_string(Platform::Engine::Time::FrameCount()) + ")");
    if (g_quitAfterSummary)
    {
        g_quitAfterSummary = false;
        Platform::Engine::Application::Quit();
    }
}

void OnSelfAppeared(const CorvaFramework::BaseMessage&)
{
    if (g_summaryPending)
    {
        PrintInGameSummary();
    }
}

void OnSceneEntered(const CorvaFramework::BaseMessage&)
{
    const CorvaGame::GameSceneManager* scene = CorvaGame::Managers::Scene();
    if (scene == nullptr)
    {
        return;
    }
    CorvaClient::ConsoleWriter::Out("scene: " + scene->KeyName() +
                                    (scene->IsSceneRunning() ? " Running" : " not running") + " (frame " +
                                    std::to_string(Platform::Engine::Time::FrameCount()) + ")");
}

// The game state entries drive the start-up timing; once in the game, its stages are printed.
void OnGameStateEntered(CorvaGame::GlobalAction state)
{
    // By the first game state every registration has run and the game client has made its managers:
    // each join between features is filled, or named in one error line.
    static bool joinsChecked = false;
    if (!joinsChecked)
    {
        joinsChecked = true;
        CorvaClient::ReportEmptyJoins();
        // Before the connection, so the entry's first notices are printed too.
        CorvaClient::EntryLines::Install();
    }
    CorvaGame::StartupTimeline& timeline = Timeline();
    const bool complete = timeline.Complete();
    if (state == CorvaGame::GlobalAction::LoadConfig)
    {
        // The connection to the game server is made from the configuration loading on.
        if (CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message())
        {
            bus->UnRegister(CorvaFramework::FM::Connected,
                            CorvaFramework::OnMessage(&timeline, &CorvaGame::StartupTimeline::OnConnected));
            bus->Register(CorvaFramework::FM::Connected,
                          CorvaFramework::OnMessage(&timeline, &CorvaGame::StartupTimeline::OnConnected));
        }
    }
    timeline.OnGameStateEntered(state);
    if (state == CorvaGame::GlobalAction::InGame)
    {
        if (CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message())
        {
            const int32_t entered = static_cast<int32_t>(CorvaGame::GM::EnterScene);
            bus->UnRegister(entered, CorvaFramework::OnMessage(&OnSceneEntered));
            bus->Register(entered, CorvaFramework::OnMessage(&OnSceneEntered));
            const int32_t appeared = static_cast<int32_t>(CorvaGame::GM::SelfAppear);
            bus->UnRegister(appeared, CorvaFramework::OnMessage(&OnSelfAppeared));
            bus->Register(appeared, CorvaFramework::OnMessage(&OnSelfAppeared));
            g_summaryPending = true;
        }
        else
        {
            PrintInGameSummary();
        }
    }
    if (!complete && timeline.Complete())
    {
        std::printf("%s\n", timeline.Summary().c_str());
        if (g_footprint)
        {
            // The run loop reads the memory and measures once the map runs and every role stands in it,
            // then quits with --until-in-game: frames that load the map are not idle.
            g_settleFramesLeft = kMostSettleFrames;
        }
        std::fflush(stdout);
        if (g_untilInGame && !g_footprint)
        {
            if (g_summaryPending)
            {
                g_quitAfterSummary = true;
            }
            else
            {
                Platform::Engine::Application::Quit();
            }
        }
    }
}

void OnStopSignal(int)
{
    g_stop = 1;
}

struct Options
{
    std::optional<long long> frames;
    std::string data;
    std::string content;
    std::string sceneDump;
    std::optional<Platform::Sdk::AggregatorUser> sdkLogin;
};

void PrintUsage(std::FILE* out)
{
    std::fputs("usage: corva-client [--frames N] [--until-in-game] [--footprint] [--data DIR] [--content DIR]\n"
               "                   [--scene-dump FILE] [--sdk-login UID,NAME,TOKEN] [--help]\n"
               "  --frames N     run N frames on a fixed 1/30 s step, then quit\n"
               "  --until-in-game  quit once in the game, after printing the start to in-game time and the\n"
               "                 summary of the own role on its map\n"
               "  --footprint    once in the game, print its memory and the CPU time of idle frames\n"
               "                 (their frames come on top of --frames), each beside its baseline\n"
               "  --data DIR     persistent data folder (log file, settings); default\n"
               "                 $XDG_DATA_HOME/corva-client, else ~/.local/share/corva-client\n"
               "  --content DIR  packaged content folder; default ./StreamingAssets\n"
               "  --scene-dump FILE  on leaving the game world (else on quitting), write the scene tree\n"
               "                 (as the engine dumps it) to FILE\n"
               "  --sdk-login UID,NAME,TOKEN  the aggregation SDK stand-in answers a channel build's\n"
               "                 login as this user (its own login screen is not on this machine)\n"
               "  --help         this text\n",
               out);
}

// Answers the exit code to leave with, or none to run.
std::optional<int> Parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--help")
        {
            PrintUsage(stdout);
            return 0;
        }
        if (arg == "--until-in-game")
        {
            g_untilInGame = true;
            continue;
        }
        if (arg == "--footprint")
        {
            g_footprint = true;
            continue;
        }
        if (arg == "--sdk-login" && i + 1 < argc)
        {
            const std::string value = argv[++i];
            const std::size_t first = value.find(',');
            const std::size_t second = first == std::string::npos ? first : value.find(',', first + 1);
            if (second == std::string::npos || first == 0)
            {
                std::fputs("corva-client: --sdk-login needs UID,NAME,TOKEN\n", stderr);
                return 2;
            }
            options.sdkLogin = Platform::Sdk::AggregatorUser{
                value.substr(0, first), value.substr(first + 1, second - first - 1), value.substr(second + 1), ""};
            continue;
        }
        if ((arg == "--frames" || arg == "--data" || arg == "--content" || arg == "--scene-dump") && i + 1 < argc)
        {
            const std::string value = argv[++i];
            if (arg == "--scene-dump")
            {
                options.sceneDump = value;
            }
            else if (arg == "--data")
            {
                options.data = value;
            }
            else if (arg == "--content")
            {
                options.content = value;
            }
            else
            {
                long long frames = 0;
                if (!Platform::Runtime::TryParse(value, frames) || frames < 1)
                {
                    std::fprintf(stderr, "corva-client: --frames needs a whole number >= 1, not '%s'\n",
                                 value.c_str());
                    return 2;
                }
                options.frames = frames;
            }
            continue;
        }
        std::fprintf(stderr, "corva-client: unknown or incomplete option '%s'\n", arg.c_str());
        PrintUsage(stderr);
        return 2;
    }
    return std::nullopt;
}

// An absolute path from the environment, as the XDG base directories require; none otherwise.
std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0' || value[0] != '/')
    {
        return std::nullopt;
    }
    return std::filesystem::path(value);
}

std::optional<std::filesystem::path> HomeFolder()
{
    if (auto home = AbsoluteFromEnvironment("HOME"))
    {
        return home;
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/')
    {
        return std::filesystem::path(found->pw_dir);
    }
    return std::nullopt;
}

// $XDG_DATA_HOME/corva-client, else ~/.local/share/corva-client; none without a home folder.
std::optional<std::filesystem::path> DefaultDataFolder()
{
    if (auto data = AbsoluteFromEnvironment("XDG_DATA_HOME"))
    {
        return *data / kAppFolder;
    }
    if (auto home = HomeFolder())
    {
        return *home / ".local" / "share" / kAppFolder;
    }
    return std::nullopt;
}

// Makes the data folder exist; answers why it cannot be used, or none.
std::optional<std::string> PrepareDataFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
    {
        return error.message();
    }
    if (!std::filesystem::is_directory(folder, error))
    {
        return error ? error.message() : std::make_error_code(std::errc::not_a_directory).message();
    }
    return std::nullopt;
}

// Resolves and creates the data folder; answers the exit code when it cannot be used.
std::optional<int> SetUpDataFolder(Options& options)
{
    std::filesystem::path folder = options.data;
    if (folder.empty())
    {
        const auto found = DefaultDataFolder();
        if (!found)
        {
            std::fputs("corva-client: no home folder for the default data folder; give --data DIR\n", stderr);
            return 1;
        }
        folder = *found;
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (!error)
    {
        folder = absolute;
    }
    if (const auto reason = PrepareDataFolder(folder))
    {
        std::fprintf(stderr, "corva-client: cannot use the data folder %s: %s\n", folder.string().c_str(),
                     reason->c_str());
        return 1;
    }
    options.data = folder.string();
    return std::nullopt;
}

// A content folder named on the command line must exist; without --content the default may be absent
// (the client then runs on its built-in pictures and tables alone).
std::optional<int> CheckContentFolder(const Options& options)
{
    std::error_code error;
    if (options.content.empty() || std::filesystem::is_directory(options.content, error))
    {
        return std::nullopt;
    }
    std::fprintf(stderr, "corva-client: no content folder %s\n", options.content.c_str());
    return 1;
}

// The first exception the engine reports, kept to explain a failed start-up.
class FirstException
{
public:
    FirstException()
        : m_Subscription(Platform::Engine::EngineLog::SubscribeThreaded(
              [this](const std::string& condition, const std::string&, Platform::Engine::LogType type)
              {
                  std::lock_guard<std::mutex> guard(m_Lock);
                  if (type == Platform::Engine::LogType::Exception && m_Text.empty())
                  {
                      m_Text = condition;
                  }
              }))
    {
    }
    std::string Text()
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        return m_Text;
    }

private:
    std::mutex m_Lock;
    std::string m_Text;
    Platform::Engine::LogSubscription m_Subscription;
};

// The engine's console would repeat every log line on stderr, and the lines a reader follows are
// printed on stdout already (WorldLines and this program's own): the console shows only what needs a
// look, the warnings, errors and exceptions, in the engine's console form. The log file keeps every line.
class ConsoleProblems
{
public:
    ConsoleProblems()
        : m_Subscription(Platform::Engine::EngineLog::SubscribeThreaded(
              [](const std::string& condition, const std::string& stackTrace, Platform::Engine::LogType type)
              {
                  const char* name = Name(type);
                  if (name == nullptr)
                  {
                      return;
                  }
                  std::string line = std::string("[") + name + "] " + condition;
                  if (!stackTrace.empty())
                  {
                      line += "\n" + stackTrace;
                  }
                  CorvaClient::ConsoleWriter::ErrLines(line);
              }))
    {
    }

private:
    // The console name of a kind shown; none for plain log lines.
    static const char* Name(Platform::Engine::LogType type)
    {
        switch (type)
        {
        case Platform::Engine::LogType::Error:
            return "Error";
        case Platform::Engine::LogType::Assert:
            return "Assert";
        case Platform::Engine::LogType::Warning:
            return "Warning";
        case Platform::Engine::LogType::Exception:
            return "Exception";
        default:
            return nullptr;
        }
    }

    Platform::Engine::LogSubscription m_Subscription;
};

// Why the start-up failed, or none. The entry behaviour starts the client in the first frame, which
// opens the log file; without it the client cannot run.
std::optional<std::string> StartUpFailure(FirstException& firstException)
{
    if (CorvaFramework::LogModule::Instance().IsOpen())
    {
        return std::nullopt;
    }
    // The log module's own reason names the system's error, without the exception's type.
    std::string reason = CorvaFramework::LogModule::Instance().StartFailure();
    if (reason.empty())
    {
        reason = firstException.Text();
    }
    if (reason.empty())
    {
        reason = "the log file " + CorvaFramework::LogModule::LogFilePath() + " was not created";
    }
    return reason;
}

// The client's registrations, then this program's listeners.
void RegisterFrameworkClasses()
{
    CorvaClient::RegisterClientClasses();
    // The launcher's way through the start-up, one line each.
    CorvaGame::LauncherProgress::SetListener(
        [](const std::string& step)
        {
            Timeline().OnLauncherStep(step);
            CorvaClient::ConsoleWriter::Out("launcher: " + step + " (frame " +
                                            std::to_string(Platform::Engine::Time::FrameCount()) + ")");
        });
    CorvaGame::GameStateBase::SetEnterListener(&OnGameStateEntered);
    CorvaGame::GameStateBase::SetExitListener(&OnGameStateLeft);
    CorvaClient::BoxPlayer::Install();
}

Platform::Engine::EngineOptions EngineOptionsFor(const Options& options)
{
    Platform::Engine::EngineOptions engineOptions;
    engineOptions.persistentDataPath = options.data;
    engineOptions.streamingAssetsPath = options.content;
    if (options.frames)
    {
        // Starts at the machine's local time, so that the log's stamps are today's.
        const auto now =
            Platform::Engine::LocalDateTime::FromTicks(Platform::Engine::SystemClock().LocalNowTicks());
        engineOptions.clock = std::make_unique<Platform::Engine::ManualClock>(kFrameSeconds, now);
    }
    else
    {
        engineOptions.clock = std::make_unique<Platform::Engine::SystemClock>();
    }
    return engineOptions;
}

// The idle frame's baseline: an engine with the same clock and nothing in its scene.
CorvaClient::Footprint::FrameCpu MeasureEmptyEngine(const Options& options)
{
    Platform::Engine::EngineOptions engineOptions = EngineOptionsFor(options);
    engineOptions.consoleLog = false;
    Platform::Engine::EngineInstance engine(std::move(engineOptions));
    engine.Step();
    const CorvaClient::Footprint::FrameCpu cpu =
        CorvaClient::Footprint::MeasureFrames(kFrameSeconds, [&engine] { engine.Step(); });
    engine.Shutdown();
    return cpu;
}

int Run(const Options& options)
{
    if (g_footprint)
    {
        g_memoryBeforeEngine = CorvaClient::Footprint::ReadMemory();
    }
    Platform::Engine::EngineOptions engineOptions = EngineOptionsFor(options);
    engineOptions.consoleLog = false;
    Platform::Engine::EngineInstance engine(std::move(engineOptions));
    const CorvaClient::WorldLines worldLines;
    const ConsoleProblems consoleProblems;
    // Deployment settings (keys and endpoints) before anything reads a table.
    CorvaFramework::DeploymentSettings::Load(Platform::Engine::Application::StreamingAssetsPath(),
                                             Platform::Engine::Application::PersistentDataPath());
    CorvaFramework::HttpTransfer::WarnIfHttpAllowed();
    CorvaFramework::FileIOUtility::Initialize();
    // Worker threads hand their results back through it from the first frame on.
    CorvaFramework::LoomUtility::Initialize();
    // The setting and game tables of the packaged content, each logged with its row count.
    CorvaTables::LoadStartUpTables(Platform::Engine::Application::StreamingAssetsPath());

    auto* entry = Platform::Engine::SceneObject::Create("Main");
    entry->AddComponent<CorvaFramework::Main>();

    long long frames = 0;
    auto next = std::chrono::steady_clock::now();
    auto firstException = std::make_unique<FirstException>();
    while (g_stop == 0 && !Platform::Engine::Application::IsQuitRequested() &&
           (!options.frames || frames < *options.frames))
    {
        engine.Step();
        ++frames;
        CorvaClient::BoxPlayer::Update();
        if (frames == 1)
        {
            const std::optional<std::string> failure = StartUpFailure(*firstException);
            firstException.reset();
            if (failure)
            {
                engine.Shutdown();
                CorvaClient::ConsoleWriter::Err("corva-client: start-up failed: " + *failure);
                return 1;
            }
        }
        if (g_settleFramesLeft >= 0 && (WorldSettled() || g_settleFramesLeft-- == 0))
        {
            if (g_settleFramesLeft < 0)
            {
                std::printf("footprint: the world did not settle in %lld frames; measuring anyway\n",
                            kMostSettleFrames);
            }
            g_settleFramesLeft = -1;
            // Unscaled, so that a paused game still ends the wait.
            g_settledAt = Platform::Engine::Time::UnscaledTime();
            g_settledFrame = static_cast<long long>(Platform::Engine::Time::FrameCount());
        }
        // A millisecond's slack keeps the fixed step's rounding from adding a frame.
        if (g_settledAt &&
            Platform::Engine::Time::UnscaledTime() - *g_settledAt + 1e-3 >= kIdleSecondsBeforeMemory)
        {
            g_settledAt.reset();
            std::printf(
                "footprint: the world settled (frame %lld); memory read one idle second later (frame %lld)\n",
                g_settledFrame, static_cast<long long>(Platform::Engine::Time::FrameCount()));
            std::printf("%s\n", CorvaClient::Footprint::MemoryLine(CorvaClient::Footprint::ReadMemory(),
                                                                   g_memoryBeforeEngine)
                                    .c_str());
            std::fflush(stdout);
            g_measureIdleFrames = true;
        }
        if (g_measureIdleFrames)
        {
            g_measureIdleFrames = false;
            g_idleFrameCpu = CorvaClient::Footprint::MeasureFrames(kFrameSeconds,
                                                                   [&]
                                                                   {
                                                                       engine.Step();
                                                                       ++frames;
                                                                       CorvaClient::BoxPlayer::Update();
                                                                   });
            if (g_untilInGame)
            {
                Platform::Engine::Application::Quit();
            }
            next = std::chrono::steady_clock::now();
        }
        if (!options.frames)
        {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(kFrameSeconds));
            std::this_thread::sleep_until(next);
        }
    }
    // A run that ends before the own role appeared still names what it holds.
    if (g_summaryPending)
    {
        PrintInGameSummary();
    }
    if (!g_sceneDump.empty() && !g_sceneDumped)
    {
        WriteSceneDump();
    }
    // The entry behaviour's quit hook releases the client and closes the log file.
    engine.Shutdown();
    // "log written to PATH", or how much of the log is missing.
    std::printf("corva-client: %lld frames; %s\n", frames, CorvaFramework::LogModule::Instance().Outcome().c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (std::optional<int> exit = Parse(argc, argv, options))
    {
        return *exit;
    }
    g_sceneDump = options.sceneDump;
    Platform::Sdk::AggregatorSdk::SetLoginAnswer(options.sdkLogin);
    if (std::optional<int> exit = SetUpDataFolder(options))
    {
        return *exit;
    }
    if (std::optional<int> exit = CheckContentFolder(options))
    {
        return *exit;
    }
    Timeline(); // the start-up timing starts here
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    RegisterFrameworkClasses();
    try
    {
        const int exit = Run(options);
        if (g_footprint && exit == 0)
        {
            if (!g_idleFrameCpu)
            {
                std::fputs("corva-client: --footprint: the client did not reach the game\n", stderr);
                return 1;
            }
            std::printf("%s\n", CorvaClient::Footprint::CpuLine(*g_idleFrameCpu, MeasureEmptyEngine(options)).c_str());
        }
        return exit;
    }
    catch (const std::exception& error)
    {
        CorvaClient::ConsoleWriter::Err(std::string("corva-client: ") + error.what());
        return 1;
    }
}
