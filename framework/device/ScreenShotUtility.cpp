/*
 * Draws the cameras one after another into a single shared target, then copies that target into a
 * texture.
 */
#include "framework/device/ScreenShotUtility.h"

#include "platform/engine/Camera.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Texture2D.h"

namespace CorvaFramework
{

using namespace Platform::Engine;

std::unique_ptr<Texture2D> ScreenShotUtility::ScreenShoot(const std::vector<Camera*>& cameras)
{
    const int width = Screen::Width();
    const int height = Screen::Height();
    auto target = std::make_shared<RenderTexture>(width, height, 0);
    for (Camera* camera : cameras)
    {
        if (camera == nullptr || !camera->Enabled())
        {
            continue;
        }
        // The camera's own target is held here while the shared one is in place, so the camera
        // returns to its former output after the render.
        std::shared_ptr<RenderTexture> own = camera->TargetTexture();
        camera->SetTargetTexture(target);
        camera->Render();
        camera->SetTargetTexture(std::move(own));
    }
    auto shot = std::make_unique<Texture2D>(width, height, TextureFormat::RGB24, false);
    // ReadPixels reads from the active render texture, so the target must be active first.
    RenderTexture::SetActive(target);
    shot->ReadPixels(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    shot->Apply();
    RenderTexture::SetActive(nullptr);
    return shot;
}

} // namespace CorvaFramework
