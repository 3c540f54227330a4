/*
 * Creates a camera that draws one layer into square render textures, and swaps its target as
 * different edge lengths are asked for. Textures are made on demand and kept by edge length until
 * Destroy drops them along with the camera object. After that CameraComponent gives null, so the
 * methods that aim the camera leave it alone.
 */
#include "framework/gui/controls/CameraRef.h"

#include "framework/model/CGameObject.h"
#include "platform/engine/Camera.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/SceneObject.h"

namespace CorvaFramework
{

using Platform::Engine::RenderTexture;

namespace
{
constexpr int32_t kDepthBuffer = 12;
}

CameraRef::CameraRef(eLayer layer, int32_t imgSize)
{
    m_Camera = CGameObject::Create("CameraRaw");
    auto* camera = m_Camera->Go()->AddComponent<Platform::Engine::Camera>();
    camera->SetUseOcclusionCulling(false);
    camera->SetBackgroundColor(Platform::Engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    camera->SetTargetTexture(TextureOf(imgSize));
    m_Camera->DontDestroyOnLoad();
    camera->SetCullingMask(LayerModule::LayerToMask(layer));
    AddRef();
}

CameraRef::~CameraRef() = default;

Platform::Engine::Camera* CameraRef::CameraComponent() const
{
    Platform::Engine::SceneObject* object = m_Camera ? m_Camera->Go() : nullptr;
    return object != nullptr ? object->GetComponent<Platform::Engine::Camera>() : nullptr;
}

std::shared_ptr<RenderTexture> CameraRef::TextureOf(int32_t imgSize)
{
    // The index operator puts an empty entry in the map for a new edge, and the test below fills
    // it, so asking for 256 twice gives the same texture.
    auto& texture = m_rt[imgSize];
    if (!texture)
    {
        texture = std::make_shared<RenderTexture>(imgSize, imgSize, kDepthBuffer);
    }
    return texture;
}

void CameraRef::AddRef(int32_t imgSize)
{
    if (auto* camera = CameraComponent())
    {
        camera->SetTargetTexture(TextureOf(imgSize));
    }
    AddRef();
}

void CameraRef::UseTexture(int32_t imgSize)
{
    // Uses find rather than TextureOf so that an edge nobody asked for does not allocate a
    // texture.
    const auto found = m_rt.find(imgSize);
    auto* camera = CameraComponent();
    if (found != m_rt.end() && camera != nullptr)
    {
        camera->SetTargetTexture(found->second);
    }
}

void CameraRef::Destroy()
{
    m_rt.clear();
    if (auto* camera = CameraComponent())
    {
        // Detaches the target while the camera component can still be reached; once m_Camera is
        // reset, CameraComponent finds nothing.
        camera->SetTargetTexture(nullptr);
    }
    if (m_Camera)
    {
        m_Camera->Destroy();
        m_Camera.reset();
    }
}

} // namespace CorvaFramework
