/*
 * Moves the registered camera path players forward by the frame's delta in the stage Animation,
 * and empties the shared rendering state at shut-down.
 */
#include "platform/engine/detail/RenderingSystem.h"

#include <algorithm>

#include "platform/engine/CameraPath.h"
#include "platform/engine/Material.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Shader.h"
#include "platform/engine/Time.h"
#include "platform/engine/detail/EngineState.h"

namespace Platform::Engine::detail
{

RenderingSystem& Rendering()
{
    return *State().rendering;
}

void RenderingSystem::RunStage(FrameStage stage)
{
    if (stage != FrameStage::Animation)
    {
        return;
    }
    const float delta = Time::DeltaTime();
    // Players made or destroyed by a path's end handler wait for the next frame or drop out.
    const std::vector<CameraPathPlayer*> players = cameraPathPlayers;
    for (CameraPathPlayer* player : players)
    {
        // Looked up by address first: an earlier Advance may have taken this player off the list,
        // and then the pointer from the copy must not be dereferenced.
        const bool registered =
            std::find(cameraPathPlayers.begin(), cameraPathPlayers.end(), player) != cameraPathPlayers.end();
        if (registered && player->IsAlive() && player->IsActiveAndEnabled())
        {
            player->Advance(delta);
        }
    }
}

void RenderingSystem::Shutdown()
{
    temporaries.clear();
    shaders.clear();
    skybox.reset();
    cameraPathPlayers.clear();
}

} // namespace Platform::Engine::detail
