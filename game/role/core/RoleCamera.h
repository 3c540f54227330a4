#pragma once
// The camera element: owns the two world cameras (the scene camera looking straight down on the map
// pictures at pixel scale, the role camera looking at the role models at a slant) and keeps them on the
// followed role, places them for fights, shakes the role camera and lands the map pictures on whole
// pixels for the screen's height. One pair of cameras exists in the whole client; a second element
// reuses them. Main thread.

#include <memory>
#include <string>

#include "game/role/core/RoleElement.h"
#include "platform/engine/Routine.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"

namespace Platform::Engine
{
class Camera;
class ColliderRaycaster;
} // namespace Platform::Engine

namespace CorvaFramework
{
class CGameObject;
}

namespace CorvaGame
{

class RoleCamera : public RoleElement
{
public:
    using Vector2 = Platform::Engine::Vector2;
    using Vector3 = Platform::Engine::Vector3;

    RoleCamera();
    ~RoleCamera() override;

    // ---- class-wide -----------------------------------------------------------------------------
    // Set: the follow step leaves the cameras where they are.
    static bool ManualControl();
    static void SetManualControl(bool value);
    static float FIGHT_CAM_DIS();
    static float FIGHT_CAMERA_SIZE();
    static const std::shared_ptr<CorvaFramework::CGameObject>& SceneCameraObject();
    static const std::shared_ptr<CorvaFramework::CGameObject>& RoleCameraObject();
    static constexpr float m_DivideNum = 1000.0f;

    // ---- element --------------------------------------------------------------------------------
    void OnInitialization() override;
    void OnClear() override;
    void OnUpdate() override;
    void OnInternalMessage(eRoleEleInternalMessage id, const std::string& data) override;

    // The scene camera's local position in pixels; zero without one.
    Vector3 LocalPosition() const;
    Platform::Engine::Camera* RoleCam() const;
    Vector3 RoleCameraLocalPosition() const;
    Platform::Engine::ColliderRaycaster* RoleCamRaycaster() const;
    Platform::Engine::ColliderRaycaster* SceneCamRaycaster() const;

    void InitFightCameraSize();
    virtual void SetName(const std::string& name);
    void SetSize(float size);
    // The cameras look at (x, z) from the next follow step on.
    void Move(float x, float z, bool limitInScene, bool isCameraSmoothMove);
    void SetFightCamera(bool isFight);
    static float GetMoveSpeed(int32_t diff) { return static_cast<float>(-diff); }
    // Moves a position to the thousandths that land the map pictures on whole pixels of this screen.
    void OnScreenAdapterModify(Vector2& position) const;
    void OnScreenAdapterModify2(int32_t& ix, int32_t& iz) const;
    void OnMoveCamera(Vector2 position);
    void OnSmoothMoveCamera(Vector2 position);
    void SettttttSceneCamera(float z);
    Platform::RoutineHandle ShakeCamera(float minX, float maxX, float minY, float maxY, float frequency,
                                        float time);
    void StopShake(const Platform::RoutineHandle& handle);

    const Vector3& FIGHT_CAMERA_POS() const { return m_FightCameraPos; }
    float CAM_DIS() const { return m_CamDis; }
    bool IsShaking() const { return m_IsShaking; }
    Vector2 TargetMovePos() const { return m_TargetMovePos; }
    bool CameraSmoothFlag() const { return m_CameraSmoothFlag; }

private:
    Platform::Routine Shake(std::weak_ptr<bool> alive, float minX, float maxX, float minY, float maxY,
                            float frequency, float time);
    bool IsFollowed() const;
    // The scene camera's adapted local position for a plane position.
    static Vector3 SceneCameraPosition(Vector2 position, const RoleCamera& self);

    Vector3 m_FightCameraPos;
    float m_CamDis = 0.0f;
    bool m_IsShaking = false;
    int32_t m_Scale = 1;
    Vector2 m_TargetMovePos;
    bool m_CameraSmoothFlag = true;
    int32_t m_DivideNumLength = 4;
    Vector3 m_SceneCameraTargetPos;
    Vector3 m_RoleCameraTargetPos;
    Vector3 m_SceneCameraVelocity;
    Vector3 m_RoleCameraVelocity;
    // Shakes started by this element end when it goes.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

} // namespace CorvaGame
