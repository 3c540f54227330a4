/*
 * Renders cameras on demand and reads their pictures back into textures or JPEG bytes. Capture
 * borrows two pieces of shared state, the camera's target and the active render texture, and puts
 * both back before it returns.
 */
#include "platform/testkit/RenderDriver.h"

#include "platform/engine/ImageConversion.h"
#include "platform/engine/RenderTexture.h"

namespace Platform::Testkit
{

using Engine::Camera;
using Engine::RenderTexture;

std::vector<std::string> RenderDriver::DrawCameras()
{
    std::vector<std::string> drawn;
    for (Camera* camera : Camera::AllCameras())
    {
        // Cameras without a target are neither drawn nor named in the result.
        if (camera->TargetTexture())
        {
            camera->Render();
            drawn.push_back(camera->GetSceneObject().Name());
        }
    }
    return drawn;
}

std::unique_ptr<Engine::Texture2D> RenderDriver::Capture(Camera& camera, int size)
{
    const std::shared_ptr<RenderTexture> target = RenderTexture::GetTemporary(size, size, 24);
    const std::shared_ptr<RenderTexture> ownTarget = camera.TargetTexture();
    camera.SetTargetTexture(target);
    camera.Render();
    camera.SetTargetTexture(ownTarget);
    // ReadPixels takes its pixels from the active render texture, so the target must be active
    // during the read and may be released only afterwards.
    const std::shared_ptr<RenderTexture> active = RenderTexture::Active();
    RenderTexture::SetActive(target);
    auto texture = std::make_unique<Engine::Texture2D>(target->Width(), target->Height(),
                                                       Engine::TextureFormat::RGB24, false);
    texture->ReadPixels(
        {0.0F, 0.0F, static_cast<float>(target->Width()), static_cast<float>(target->Height())}, 0, 0);
    texture->Apply();
    RenderTexture::SetActive(active);
    RenderTexture::ReleaseTemporary(target);
    return texture;
}

std::vector<std::uint8_t> RenderDriver::CaptureJpeg(Camera& camera, int size, int quality)
{
    // The captured texture is a temporary that lives until encoding has finished.
    return Engine::ImageConversion::EncodeToJPG(*Capture(camera, size), quality);
}

} // namespace Platform::Testkit
