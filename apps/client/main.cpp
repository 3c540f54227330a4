// corva-client: the headless client. Starts the engine with the entry behaviour in its first scene,
// runs the frame loop until the application quits, SIGINT/SIGTERM arrives or --frames frames have run,
// then quits through the entry behaviour (which releases everything and closes the log file).
//
// Clocks: with --frames the engine runs on a fixed step of 1/30 s as fast as it can (a deterministic
// run: game time is frames / 30); without it, on the machine's clock, paced to 30 frames a second.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/KernelModules.h"
#include "framework/kernel/KernelServices.h"
#include "framework/config/ConfigFileManager.h"
#include "framework/config/DeploymentSettings.h"
#include "framework/utility/FileIOUtility.h"
#include "framework/kernel/InputModule.h"
#include "framework/net/NetHooks.h"
#include "framework/net/NetModule.h"
#include "protocol/messages/KeepAliveReturn.h"
#include "framework/kernel/Main.h"
#include "framework/log/LogModule.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/runtime/NumberText.h"

namespace
{

constexpr double kFrameSeconds = 1.0 / 30.0;

volatile std::sig_atomic_t g_stop = 0;

void OnStopSignal(int)
{
    g_stop = 1;
}

struct Options
{
    std::optional<long long> frames;
    std::string data;
    std::string content;
};

void PrintUsage(std::FILE* out)
{
    std::fputs("usage: corva-client [--frames N] [--data DIR] [--content DIR] [--help]\n"
               "  --frames N     run N frames on a fixed 1/30 s step, then quit\n"
               "  --data DIR     persistent data folder (log file, settings); default ./PersistentData\n"
               "  --content DIR  packaged content folder; default ./StreamingAssets\n"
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
        if ((arg == "--frames" || arg == "--data" || arg == "--content") && i + 1 < argc)
        {
            const std::string value = argv[++i];
            if (arg == "--data")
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

// The classes of this layer that the framework creates by name.
void RegisterFrameworkClasses()
{
    CorvaFramework::RegisterKernelModules();
    CorvaFramework::FrameworkFactory::RegisterModule<CorvaFramework::InputModule>(
        "CorvaFramework.InputModule");
    CorvaFramework::NetModule::RegisterFactory();
    CorvaFramework::ConnectKernelServices();
    CorvaFramework::ConfigFileManager::ConnectServices();
    // The keep-alive return is taken on the receive thread and never queued.
    static NetworkProtocol::KeepAliveReturn keepAlive;
    CorvaFramework::NetHooks::Current().RecvFrameCheck = [](uint16_t moudleid, uint16_t protocolid) {
        return keepAlive.OnFrame(moudleid, protocolid);
    };
}

int Run(const Options& options)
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
    Platform::Engine::EngineInstance engine(std::move(engineOptions));
    // Deployment settings (keys and endpoints) before anything reads a table.
    CorvaFramework::DeploymentSettings::Load(Platform::Engine::Application::StreamingAssetsPath(),
                                             Platform::Engine::Application::PersistentDataPath());
    CorvaFramework::FileIOUtility::Initialize();

    auto* entry = Platform::Engine::SceneObject::Create("Main");
    entry->AddComponent<CorvaFramework::Main>();

    long long frames = 0;
    auto next = std::chrono::steady_clock::now();
    while (g_stop == 0 && !Platform::Engine::Application::IsQuitRequested() &&
           (!options.frames || frames < *options.frames))
    {
        engine.Step();
        ++frames;
        if (!options.frames)
        {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(kFrameSeconds));
            std::this_thread::sleep_until(next);
        }
    }
    // The entry behaviour's quit hook releases the client and closes the log file.
    engine.Shutdown();
    std::printf("corva-client: %lld frames; log written to %s\n", frames,
                CorvaFramework::LogModule::LogFilePath().c_str());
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
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    RegisterFrameworkClasses();
    try
    {
        return Run(options);
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "corva-client: %s\n", error.what());
        return 1;
    }
}
