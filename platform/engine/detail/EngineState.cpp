/*
 * Sets up an engine's state from its options, advances its clocks and closes each frame. Client
 * code and systems run through RunGuarded, so an exception from one is logged and the rest of the
 * frame goes on. EndOfFrame works in a fixed order: routines, destroys, scene loads, async
 * operations, systems, and last the release of what the frame left behind.
 */
#include "platform/engine/detail/EngineState.h"

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/GuidSource.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/detail/LogHub.h"
#include "platform/engine/detail/SharedContext.h"
#include "platform/engine/detail/TypeName.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace Platform::Engine::detail
{

namespace
{

// An empty path becomes the fallback name under the working directory. If it can't be made
// absolute, the path is returned as it stands instead of throwing.
std::filesystem::path Absolute(const std::filesystem::path& given, const char* fallback)
{
    std::error_code error;
    std::filesystem::path path = given.empty() ? std::filesystem::current_path(error) / fallback : given;
    auto absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute;
}

} // namespace

void TimeState::BeginFrame(ClockSource& clock)
{
    double unscaled = clock.BeginFrame();
    // A NaN, infinite or negative step would spoil the running totals for good, so it counts as a
    // frame of no length.
    if (!std::isfinite(unscaled) || unscaled < 0)
    {
        unscaled = 0;
    }
    // With a time scale of 0.5, a step of 0.02 adds 0.02 to unscaledTime and 0.01 to gameTime. The
    // totals add the double values, not the rounded floats.
    const double scaled = unscaled * static_cast<double>(timeScale);
    ++frameCount;
    unscaledDeltaTime = static_cast<float>(unscaled);
    deltaTime = static_cast<float>(scaled);
    unscaledTime += unscaled;
    gameTime += scaled;
}

EngineState::EngineState(EngineOptions options)
    : identifier(std::move(options.identifier)), productName(std::move(options.productName)),
      platform(options.platform), activeSceneName(std::move(options.firstSceneName)),
      clock(options.clock ? std::shared_ptr<ClockSource>(std::move(options.clock))
                          : std::make_shared<ManualClock>()),
      log(std::make_shared<LogHub>(options.consoleLog)), device(std::make_shared<DeviceSimulation>())
{
    const auto persistent = Absolute(options.persistentDataPath, "PersistentData");
    std::error_code error;
    std::filesystem::create_directories(persistent, error);
    // A folder that can't be created is logged and start-up continues with the same path.
    if (error)
    {
        log->Write(LogType::Error,
                   "Cannot create the persistent data folder " + persistent.string() + ": " + error.message(),
                   {});
    }
    persistentDataPath = persistent.generic_string();
    streamingAssetsPath = Absolute(options.streamingAssetsPath, "StreamingAssets").generic_string();
    // A seeded run repeats its ids only under the manual clock; a real run draws its seed.
    std::uint64_t guidSeed = options.guidSeed;
    if (dynamic_cast<const ManualClock*>(clock.get()) == nullptr)
    {
        std::random_device device;
        // Two draws fill the upper and lower 32 bits of the seed.
        guidSeed = (std::uint64_t{device()} << 32) ^ device();
    }
    guids = std::make_shared<GuidSource>(guidSeed);
}

EngineState::~EngineState() = default;

void EngineState::RunSystems(FrameStage stage)
{
    const auto& list = stageSystems[static_cast<std::size_t>(stage)];
    // The count is fixed before the loop and the list is read by index, because a system may add
    // another to this stage, which can move the list's storage.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        EngineSystem* system = list[i];
        RunGuarded(
            *this,
            [&]
            {
                if (stage == FrameStage::EndOfFrame)
                {
                    system->EndOfFrame();
                }
                else
                {
                    system->RunStage(stage);
                }
            },
            [&] { return std::string("in stage ") + ToString(stage) + " of " + TypeName(typeid(*system)); });
    }
}

void EngineState::ScreenResized()
{
    if (eventSystem != nullptr)
    {
        eventSystem->FitRootCanvases();
    }
}

void EngineState::EndOfFrame()
{
    routines.RunEndOfFrame();
    objects.ProcessDeferredDestroys();
    // The queue is taken over first, so a load requested by a handler below waits for the next end
    // of frame. Several loads queued in one frame run in turn, and the last one names the active
    // scene.
    auto loads = std::move(sceneLoads);
    sceneLoads.clear();
    for (auto& load : loads)
    {
        objects.DestroyNonSurvivors();
        activeSceneName = load.name;
        time.levelLoadTime = time.gameTime;
        // Handlers removed by an earlier one in this round are skipped, since their owners may be gone.
        std::vector<int> ids;
        // Only the ids are noted, as a handler may add or remove subscriptions while the round
        // runs; one added during it is first called for the next load.
        for (const auto& entry : sceneLoadedHandlers)
        {
            ids.push_back(entry.first);
        }
        for (const int id : ids)
        {
            const auto found = std::find_if(sceneLoadedHandlers.begin(), sceneLoadedHandlers.end(),
                                            [id](const auto& entry) { return entry.first == id; });
            if (found == sceneLoadedHandlers.end())
            {
                continue;
            }
            // Copied, so that the handler stays alive while it runs even if it removes its own
            // subscription.
            const auto handler = found->second;
            RunGuarded(
                *this, [&] { handler(load.name, load.buildIndex); },
                [&] { return "in the scene-loaded handler of " + load.name; });
        }
        // Completed after the handlers, with the new scene name and load time already set.
        load.operation->Complete();
    }
    auto operations = std::move(endOfFrameOperations);
    endOfFrameOperations.clear();
    for (auto& operation : operations)
    {
        operation->Complete();
    }
    // Due operations are gathered before any is completed, so the list isn't being erased from
    // while completion code runs. One with dueFrame 12 completes at the end of frame 12.
    std::vector<DelayedOperation> due;
    std::erase_if(delayedOperations, [&](DelayedOperation& delayed) {
        if (delayed.dueFrame > time.frameCount)
        {
            return false;
        }
        due.push_back(std::move(delayed));
        return true;
    });
    for (auto& delayed : due)
    {
        delayed.operation->Complete();
    }
    RunSystems(FrameStage::EndOfFrame);
    // Comes after everything above that may still use objects destroyed in this frame.
    objects.Reclaim();
    routines.Compact();
    invokes.Compact();
}

void LogEscaped(std::exception_ptr error, const std::string& where)
{
    EngineLog::LogException(std::move(error), where);
}

} // namespace Platform::Engine::detail
