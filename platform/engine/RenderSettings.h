#pragma once

#include <memory>

namespace Platform::Engine
{

class Material;

// The scene's render settings: the skybox material cameras with Skybox clear flags fill with. Per
// engine, none at first. Main thread.
class RenderSettings
{
public:
    static std::shared_ptr<Material> Skybox();
    static void SetSkybox(std::shared_ptr<Material> material);

    RenderSettings() = delete;
};

} // namespace Platform::Engine
