#pragma once

#include "platform/engine/Camera.h"
#include "platform/engine/Texture2D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Testkit
{

// Draws the current engine's cameras the way a frame's drawing would, for tests and the client's own
// tools (icons, previews, reports): into their render targets, in the cameras' drawing order. Main
// thread, between frames.
class RenderDriver
{
public:
    // Renders every camera of Camera::AllCameras() that has a target, in that order; answers the names
    // of their objects in the order they drew.
    static std::vector<std::string> DrawCameras();
    // Renders the camera once into a temporary square target of `size` pixels (its own target is put
    // back afterwards), reads that into a new texture of the same size and releases the target.
    static std::unique_ptr<Engine::Texture2D> Capture(Engine::Camera& camera, int size);
    // Capture, encoded as a JPEG file.
    static std::vector<std::uint8_t> CaptureJpeg(Engine::Camera& camera, int size, int quality = 75);

    RenderDriver() = delete;
};

} // namespace Platform::Testkit
