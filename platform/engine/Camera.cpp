/*
 * Imitates drawing with flat colours: Render records a pass in the target texture, fills it as the
 * clear flags ask and paints one band of rows for each of the first renderers in view. The pixels
 * therefore change with the flags, the culling mask and the materials. Without a target texture
 * Render does nothing. AllCameras gives the drawing order, but Render itself handles one camera
 * and does not consult it.
 */
#include "platform/engine/Camera.h"

#include <algorithm>

#include "platform/engine/ComponentDump.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Renderer.h"

namespace Platform::Engine
{

namespace
{

constexpr int RendererBands = 8;

// A missing or destroyed skybox, or one without a tint, falls through to the background colour, so
// the caller gets a colour in every case.
Color ClearColor(const Camera& camera)
{
    if (camera.ClearFlags() == CameraClearFlags::Skybox)
    {
        const std::shared_ptr<Material> skybox = RenderSettings::Skybox();
        if (skybox && !skybox->IsDestroyed() && skybox->HasProperty("_Tint"))
        {
            return skybox->GetColor("_Tint");
        }
    }
    return camera.BackgroundColor();
}

Color32 BandColor(const Renderer& renderer)
{
    const std::shared_ptr<Material> material = renderer.SharedMaterial();
    if (material && material->HasProperty("_Color"))
    {
        return Color32(material->GetColor("_Color"));
    }
    return Color32(255, 255, 255, 255);
}

const char* ToString(CameraClearFlags flags)
{
    switch (flags)
    {
    case CameraClearFlags::Skybox: return "Skybox";
    case CameraClearFlags::SolidColor: return "SolidColor";
    case CameraClearFlags::Depth: return "Depth";
    case CameraClearFlags::Nothing: return "Nothing";
    }
    return "Unknown";
}

} // namespace

// Nothing is drawn in the headless engine; a render into a target is recorded there, with a fill of
// its pixels that follows the clear flags and the renderers the camera sees.
void Camera::Render()
{
    if (!m_targetTexture)
    {
        return;
    }
    RenderTexture& target = *m_targetTexture;
    // Recorded before the fill, so the pass is noted even when the fill fails below.
    target.Draw(GetSceneObject().Name());
    const bool clears =
        m_clearFlags == CameraClearFlags::Skybox || m_clearFlags == CameraClearFlags::SolidColor;
    // With Depth or Nothing, Fill runs only while the target has no pixels yet and makes them
    // transparent black; later passes skip it and keep what is there.
    if ((clears || target.Pixels().empty()) &&
        !target.Fill(clears ? Color32(ClearColor(*this)) : Color32(0, 0, 0, 0)))
    {
        EngineLog::LogWarning("Camera " + GetSceneObject().Name() + ": target too large for a pixel fill");
        return;
    }
    // A height of 100 gives 100 / 8 = 12 rows a band, so eight bands cover 96 rows and the last 4
    // keep the fill. The minimum of 1 prevents empty bands on targets lower than 8 rows.
    const int bandRows = std::max(1, target.Height() / RendererBands);
    int band = 0;
    for (Renderer* renderer : Object::FindObjectsOfType<Renderer>())
    {
        // Layer 5 is tested as bit 1 << 5 = 32; the default mask of -1 has every bit set.
        const bool seen =
            renderer->Enabled() && (m_cullingMask & (1 << renderer->GetSceneObject().Layer())) != 0;
        if (seen && band < RendererBands)
        {
            target.FillRows(band * bandRows, bandRows, BandColor(*renderer));
            // Counts only renderers that were seen, so hidden ones leave no gap between bands.
            ++band;
        }
    }
}

std::vector<Camera*> Camera::AllCameras()
{
    std::vector<Camera*> cameras;
    for (Camera* camera : Object::FindObjectsOfType<Camera>())
    {
        if (camera->IsActiveAndEnabled())
        {
            cameras.push_back(camera);
        }
    }
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    return cameras;
}

void Camera::DumpState(ComponentDump& out) const
{
    out.Value("depth", m_depth);
    out.Value("clearFlags", ToString(m_clearFlags));
    out.Value("cullingMask", m_cullingMask);
}

} // namespace Platform::Engine
