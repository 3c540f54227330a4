#pragma once

#include "platform/engine/CameraProjection.h"
#include "platform/engine/SceneObject.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/math/Color.h"

#include <memory>
#include <vector>

namespace Platform::Engine
{

class RenderTexture;

// What a camera does to its target before it draws; the numbers are the engine's.
enum class CameraClearFlags : int
{
    Skybox = 1,
    SolidColor = 2,
    Depth = 3,
    Nothing = 4,
};

// A camera's settings and its projection (world, viewport and screen points). Nothing renders; the
// settings are state that tests and tools read. Defaults are
// the engine's for a new camera.
class Camera : public Behaviour, public CameraProjection
{
public:
    Color BackgroundColor() const noexcept { return m_backgroundColor; }
    void SetBackgroundColor(Color color) noexcept { m_backgroundColor = color; }
    // Cameras draw in increasing depth order.
    float Depth() const noexcept { return m_depth; }
    void SetDepth(float depth) noexcept { m_depth = depth; }
    // Bit n set: objects on layer n are drawn.
    int CullingMask() const noexcept { return m_cullingMask; }
    void SetCullingMask(int mask) noexcept { m_cullingMask = mask; }
    float FarClipPlane() const noexcept { return farClipPlane; }
    void SetFarClipPlane(float distance) noexcept { farClipPlane = distance; }
    bool UseOcclusionCulling() const noexcept { return m_useOcclusionCulling; }
    void SetUseOcclusionCulling(bool use) noexcept { m_useOcclusionCulling = use; }
    bool AllowHDR() const noexcept { return m_allowHDR; }
    void SetAllowHDR(bool allow) noexcept { m_allowHDR = allow; }
    bool AllowMSAA() const noexcept { return m_allowMSAA; }
    void SetAllowMSAA(bool allow) noexcept { m_allowMSAA = allow; }
    // Where the camera renders; null: the screen.
    const std::shared_ptr<RenderTexture>& TargetTexture() const noexcept { return m_targetTexture; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) noexcept
    {
        m_targetTexture = std::move(target);
    }
    // Renders once now, into the target texture (recorded there under the object's name); rendering to
    // the screen leaves no trace.
    void Render();

    // Skybox and SolidColor first fill the target's pixels (with the skybox material's "_Tint", or the
    // background colour without a skybox or tint; SolidColor: the background colour); Depth and Nothing
    // keep what earlier cameras left. Then each renderer the camera sees (enabled, active, its layer in
    // the culling mask), in creation order, fills the next band of an eighth of the rows from the bottom
    // with its first material's "_Color" (white without one); the ninth and later leave no band.
    CameraClearFlags ClearFlags() const noexcept { return m_clearFlags; }
    void SetClearFlags(CameraClearFlags flags) noexcept { m_clearFlags = flags; }
    // The enabled cameras of active objects in drawing order: increasing depth, then creation order.
    static std::vector<Camera*> AllCameras();

    void DumpState(ComponentDump& out) const override;

protected:
    // Projections look through the camera's own transform.
    void Awake() override { SetViewTransform(&GetSceneObject().GetTransform()); }

private:
    Color m_backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    float m_depth = 0.0f;
    int m_cullingMask = -1;
    bool m_useOcclusionCulling = true;
    bool m_allowHDR = true;
    bool m_allowMSAA = true;
    std::shared_ptr<RenderTexture> m_targetTexture;
    CameraClearFlags m_clearFlags = CameraClearFlags::Skybox;
};

} // namespace Platform::Engine
