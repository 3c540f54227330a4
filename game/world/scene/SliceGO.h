#pragma once
// One terrain slice: a flat textured quad that shows one terrain picture under a terrain node. Slices are
// costly to make (an object, a material copy and a texture each), so the slice pool parks and reuses them.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/engine/ObjectRef.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"

namespace Platform::Engine
{
class MeshRenderer;
class SceneObject;
class Shader;
class Transform;
} // namespace Platform::Engine

namespace CorvaGame
{

class SliceGO
{
public:
    // Takes the next instance id and clones the shared, never shown slice template (made on first use).
    SliceGO();
    // A slice that was not destroyed through OnRelease(true) takes its object, material and texture along.
    ~SliceGO();
    SliceGO(const SliceGO&) = delete;
    SliceGO& operator=(const SliceGO&) = delete;

    // None once destroyed, or once the engine destroyed the object with its parent.
    Platform::Engine::SceneObject* GO() const { return m_SliceGO.Get(); }
    Platform::Engine::MeshRenderer* GOMeshRender() const;
    int64_t InstanceID() const { return m_InstanceID; }

    void SetInfo(bool _Activity, const std::string& _Name, Platform::Engine::Transform* _Parent,
                 Platform::Engine::Vector3 _Position, Platform::Engine::Quaternion _Rotation,
                 Platform::Engine::Vector3 _Scale);
    void SetUV(Platform::Engine::Vector2 _Scale, Platform::Engine::Vector2 _Offset);
    // Takes the shader when it differs, then decodes the picture (JPEG or PNG) into the main texture; an
    // empty picture changes the shader only, one that does not decode keeps the old look (logged).
    void SetTexture(const std::shared_ptr<Platform::Engine::Shader>& _Shader,
                    std::span<const uint8_t> ImgBytes);
    // True destroys object, material and texture at once; false parks the slice, hidden, without parent.
    void OnRelease(bool _IsRelease);
    // Detached and kept over a scene change.
    void DontDestroyOnLoad();

    // Slices ever made in this run (class-wide, reset with the class-wide state).
    static int64_t InstanceCount();

private:
    Platform::Engine::ObjectRef<Platform::Engine::SceneObject> m_SliceGO;
    int64_t m_InstanceID = 0;
};

} // namespace CorvaGame
