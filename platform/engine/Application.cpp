#include "platform/engine/Application.h"

#include "platform/engine/detail/EngineState.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Platform::Engine
{

std::string Application::PersistentDataPath()
{
    return detail::State().persistentDataPath;
}

std::string Application::StreamingAssetsPath()
{
    return detail::State().streamingAssetsPath;
}

std::string Application::Identifier()
{
    return detail::State().identifier;
}

std::string Application::ProductName()
{
    return detail::State().productName;
}

RuntimePlatform Application::Platform()
{
    return detail::State().platform;
}

bool Application::IsPlaying()
{
    return detail::State().isPlaying;
}

void Application::Quit()
{
    detail::State().quitRequested = true;
}

bool Application::IsQuitRequested()
{
    return detail::State().quitRequested;
}

std::shared_ptr<AsyncOperation> Application::UnloadUnusedAssets()
{
    // Nothing holds assets yet; the operation still completes at the end of the frame, as callers expect.
    // What the allocator keeps free (start-up and loading left it behind) goes back to the system, as
    // the engine's unload gives back what no asset uses.
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    auto operation = std::make_shared<AsyncOperation>();
    detail::State().endOfFrameOperations.push_back(operation);
    return operation;
}

int Application::TargetFrameRate()
{
    return detail::State().targetFrameRate;
}

void Application::SetTargetFrameRate(int framesPerSecond)
{
    detail::State().targetFrameRate = framesPerSecond;
}

Platform::Runtime::Event<>& Application::lowMemory()
{
    return detail::State().lowMemory;
}

void Application::RaiseLowMemory()
{
    detail::State().lowMemory.Invoke();
}

} // namespace Platform::Engine
