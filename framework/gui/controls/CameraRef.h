#pragma once
// The off-screen preview camera of one render layer, shared by reference count among the raw image
// previews on that layer. It keeps one square target per texture edge asked for and points the camera at
// the edge asked for last. Main thread.

#include "framework/kernel/LayerModule.h"
#include "framework/resource/RefObject.h"

#include <cstdint>
#include <map>
#include <memory>

namespace Platform::Engine
{
class Camera;
class RenderTexture;
} // namespace Platform::Engine

namespace CorvaFramework
{

class CGameObject;

class CameraRef : public RefObject
{
public:
    // Makes "CameraRaw", kept across scene loads, seeing only `layer`, aimed at a new imgSize target;
    // starts with one reference.
    CameraRef(eLayer layer, int32_t imgSize);
    ~CameraRef() override;
    CameraRef(const CameraRef&) = delete;
    CameraRef& operator=(const CameraRef&) = delete;

    using RefObject::AddRef;
    // Points the camera at the target of that edge (made on first use), then adds a reference.
    void AddRef(int32_t imgSize);
    // Points the camera at the target of that edge when there is one.
    void UseTexture(int32_t imgSize);

    const std::shared_ptr<CGameObject>& Camera() const noexcept { return m_Camera; }
    // None once destroyed.
    Platform::Engine::Camera* CameraComponent() const;
    const std::map<int32_t, std::shared_ptr<Platform::Engine::RenderTexture>>& rt() const noexcept
    {
        return m_rt;
    }

protected:
    void Destroy() override;

private:
    std::shared_ptr<Platform::Engine::RenderTexture> TextureOf(int32_t imgSize);

    std::shared_ptr<CGameObject> m_Camera;
    std::map<int32_t, std::shared_ptr<Platform::Engine::RenderTexture>> m_rt;
};

} // namespace CorvaFramework
