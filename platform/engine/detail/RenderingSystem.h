#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EngineSystem.h"

namespace Platform::Engine
{
class CameraPathPlayer;
class Material;
class RenderTexture;
class Shader;
} // namespace Platform::Engine

namespace Platform::Engine::detail
{

// The current engine's rendering state: temporary render targets, shaders by name, the skybox slot,
// the count of full collections; and at stage Animation the camera paths that play, in the order their
// players were made.
class RenderingSystem final : public EngineSystem
{
public:
    void RunStage(FrameStage stage) override;
    void Shutdown() override;

    std::vector<std::shared_ptr<RenderTexture>> temporaries;
    std::map<std::string, std::shared_ptr<Shader>> shaders;
    std::shared_ptr<Material> skybox;
    int fullCollections = 0;
    std::vector<CameraPathPlayer*> cameraPathPlayers;
};

// The current engine's; throws std::logic_error without an engine.
RenderingSystem& Rendering();

} // namespace Platform::Engine::detail
