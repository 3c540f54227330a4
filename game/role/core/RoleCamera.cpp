/*
 * Turns a target on the map plane into positions for two shared cameras, the map camera at 100
 * times plane units and the role camera set back at a slant. Move only stores the target; OnUpdate
 * measures the gap in whole pixels, adapts the new position to the screen's height and passes it
 * to OnMoveCamera, which places both. Fights bypass that path: SetFightCamera writes a fixed
 * place, angle and size, which OnUpdate restores when the role camera has left its place and no
 * shake runs. OnInitialization must come first, as without the cameras the placing calls show
 * nothing.
 */
#include "game/role/core/RoleCamera.h"

#include <cmath>

#include "framework/base/ClassStatic.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/LayerModule.h"
#include "framework/model/CGameObject.h"
#include "framework/serialization/StringParseUtility.h"
#include "game/app/Managers.h"
#include "game/role/core/FightState.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/world/scene/GameScene.h"
#include "game/world/GameSceneManager.h"
#include "game/world/scene/SceneDefine.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ColliderRaycaster.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/Time.h"
#include "platform/engine/math/Mathf.h"
#include "tables/settings_game.h"

namespace CorvaGame
{

using CorvaFramework::CGameObject;
using CorvaFramework::eLayer;
using CorvaFramework::LayerModule;
using Platform::Engine::Camera;
using Platform::Engine::ColliderRaycaster;
using Platform::Engine::Mathf;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

namespace
{

// Camera heights are divided by this to get the horizontal setback, so the angle must not be 0. A
// camera 10 high tilted by 45 degrees stands 10 behind the point it looks at; at 30 degrees it
// stands about 17.3 behind.
float DegTan(float degrees)
{
    return std::tan(degrees * Mathf::Deg2Rad);
}

// The one pair of world cameras and what every camera element shares.
struct RoleCameraShared
{
    bool ManualControl = false;
    std::shared_ptr<CGameObject> SceneCamera;
    std::shared_ptr<CGameObject> RoleCamera;
    // How far behind its target the fight camera stands so that its slanted centre line meets the
    // ground there. The constructor subtracts it from the fight origin's z.
    float FightCamDis = SceneDefine::FIGHT_CAMERA_HEIGHT_DISTANCE / DegTan(SceneDefine::FIGHT_ORIROT_X);
    // Starts at the floor value; InitFightCameraSize can only keep it or raise it.
    float FightCameraSize = SceneDefine::FIGHT_CAMERA_SIZE;
};

RoleCameraShared& Shared()
{
    return CorvaFramework::ClassStatic<RoleCameraShared>();
}

// The result must fit 32 bits. Callers pass positions multiplied by 1000, which limits a
// coordinate to about 2.1 million either way.
int32_t RoundToInt(float value)
{
    return static_cast<int32_t>(Mathf::Round(value));
}

// Decimal places, halves to even, in double precision.
float RoundTo(float value, int32_t digits)
{
    // With digits 1 the scale is 10, so 123.46 becomes 1234.6, rounds to 1235 and returns as
    // 123.5.
    const double scale = std::pow(10.0, digits);
    return static_cast<float>(std::nearbyint(static_cast<double>(value) * scale) / scale);
}

// Odd heights (after their trailing zeros) put the map pictures on odd thousandths.
bool IsOddScreen()
{
    // Read anew on each call, so a changed resolution takes effect with the next position.
    int32_t height = Platform::Engine::Screen::Height();
    // Zero must leave here: 0 % 10 is 0 and 0 / 10 stays 0, so the loop below would never end.
    if (height < 1)
    {
        return false;
    }
    // 1080 is cut to 108 and counts as even; 750 is cut to 75 and counts as odd, although the full
    // height is an even number.
    while (height % 10 == 0)
    {
        height /= 10;
    }
    return height % 2 == 1;
}

// Returns a borrowed pointer that is valid only while the camera object lives, or null at the
// first link that is absent, so callers need just one check.
Camera* CameraOf(const std::shared_ptr<CGameObject>& object)
{
    Platform::Engine::SceneObject* go = object ? object->Go() : nullptr;
    return go != nullptr ? go->GetComponent<Camera>() : nullptr;
}

ColliderRaycaster* RaycasterOf(const std::shared_ptr<CGameObject>& object)
{
    Platform::Engine::SceneObject* go = object ? object->Go() : nullptr;
    return go != nullptr ? go->GetComponent<ColliderRaycaster>() : nullptr;
}

float SceneCameraSize()
{
    const GameSceneManager* scene = Managers::Scene();
    return scene != nullptr ? scene->CameraSize() : SceneDefine::CAMERA_SIZE;
}

// A global configuration row read as a float; the default for a missing row or one that does not read.
float GlobalFloat(const std::string& key, float fallback)
{
    const auto row = GameGlobalConfigDataPool::Instance().Get(key);
    return row ? CorvaFramework::StringParseUtility::FloatParse(row->Value, fallback) : fallback;
}

// The role the cameras follow: the one of the follow id, else the own role.
Role* FollowedRole()
{
    // The own role stands in only when the follow id is 0. With an id set, the lookup's result is
    // returned as it is, without falling back.
    RoleManager* roles = Managers::Role();
    if (roles == nullptr)
    {
        return nullptr;
    }
    return roles->CameraFollowID != 0 ? roles->GetRole(roles->CameraFollowID, false) : roles->Self();
}

} // namespace

// Both setbacks are height divided by the tangent of the tilt. They are fixed here for the
// element's lifetime, and the fight position doubles as the value OnUpdate compares the role
// camera with.
RoleCamera::RoleCamera()
    : m_FightCameraPos(static_cast<float>(SceneDefine::FIGHT_ORIGIN_X),
                       SceneDefine::FIGHT_CAMERA_HEIGHT_DISTANCE,
                       static_cast<float>(SceneDefine::FIGHT_ORIGIN_Z) - Shared().FightCamDis),
      m_CamDis(SceneDefine::CAMERA_ROLE_HEIGHT_DISTANCE / DegTan(SceneDefine::ORIROT_X))
{
}

RoleCamera::~RoleCamera() = default;

bool RoleCamera::ManualControl()
{
    return Shared().ManualControl;
}

void RoleCamera::SetManualControl(bool value)
{
    Shared().ManualControl = value;
}

float RoleCamera::FIGHT_CAM_DIS()
{
    return Shared().FightCamDis;
}

float RoleCamera::FIGHT_CAMERA_SIZE()
{
    return Shared().FightCameraSize;
}

// The reference is to the shared slot itself, which becomes empty when the own role's element is
// cleared. A copied pointer keeps the wrapper but not the destroyed scene object.
const std::shared_ptr<CGameObject>& RoleCamera::SceneCameraObject()
{
    return Shared().SceneCamera;
}

const std::shared_ptr<CGameObject>& RoleCamera::RoleCameraObject()
{
    return Shared().RoleCamera;
}

void RoleCamera::OnInitialization()
{
    RoleCameraShared& shared = Shared();
    const float size = SceneCameraSize();
    // Each camera is checked separately, so an element that finds one or both present leaves their
    // settings alone and creates only what is absent.
    if (!shared.SceneCamera)
    {
        shared.SceneCamera = CGameObject::Create("SceneCamera");
        Platform::Engine::SceneObject* go = shared.SceneCamera->Go();
        auto* camera = go->AddComponent<Camera>();
        go->SetTag("MainCamera");
        shared.SceneCamera->LocalPosition({0.0f, SceneDefine::CAMERA_HEIGHT_DISTANCE, 0.0f});
        shared.SceneCamera->LocalEulerAngles({90.0f, 0.0f, 0.0f});
        shared.SceneCamera->LocalScale({1.0f, 1.0f, 1.0f});
        camera->SetCullingMask(LayerModule::LayerToMask(eLayer::Default));
        // This camera works at pixel scale, so its size is the role camera's size times PIX_MP.
        // SetSize keeps the same ratio; changing one without the other would make map and roles
        // zoom apart.
        camera->orthographicSize = size * SceneDefine::PIX_MP;
        camera->SetUseOcclusionCulling(false);
        camera->orthographic = true;
        camera->SetEnabled(true);
        camera->SetBackgroundColor(Platform::Engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
        // The raycaster listens to the same layer the camera draws. The role camera does likewise
        // with the role layer, which keeps hits on the map and hits on roles apart.
        go->AddComponent<ColliderRaycaster>()->SetEventMask(LayerModule::LayerToMask(eLayer::Default));
        // Both cameras survive scene loads, so nothing but an explicit Destroy, as in OnClear,
        // ends them.
        shared.SceneCamera->DontDestroyOnLoad();
    }
    if (!shared.RoleCamera)
    {
        shared.RoleCamera = CGameObject::Create("wait_attach_role_cam");
        Platform::Engine::SceneObject* go = shared.RoleCamera->Go();
        auto* camera = go->AddComponent<Camera>();
        go->AddComponent<ColliderRaycaster>()->SetEventMask(LayerModule::LayerToMask(eLayer::Role));
        go->SetTag("Player");
        shared.RoleCamera->LocalPosition({0.0f, SceneDefine::CAMERA_ROLE_HEIGHT_DISTANCE, 0.0f});
        shared.RoleCamera->LocalEulerAngles({static_cast<float>(SceneDefine::ORIROT_X), 0.0f, 0.0f});
        shared.RoleCamera->LocalScale({1.0f, 1.0f, 1.0f});
        // Only depth is cleared, so the picture drawn by cameras of lower depth stays visible
        // beneath the role models. Clearing colour here would wipe out the map.
        camera->SetClearFlags(Platform::Engine::CameraClearFlags::Depth);
        camera->SetCullingMask(LayerModule::LayerToMask(eLayer::Role));
        camera->SetDepth(1.0f);
        camera->orthographicSize = size;
        camera->orthographic = true;
        camera->SetEnabled(true);
        camera->SetBackgroundColor(Platform::Engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
        camera->SetUseOcclusionCulling(false);
        shared.RoleCamera->DontDestroyOnLoad();
        InitFightCameraSize();
    }
    SetUpdateMode(UpdateType::Normal);
}

void RoleCamera::OnClear()
{
    // Running shakes hold only a weak reference to the old token. Replacing it expires that
    // reference, and each shake returns after its next frame wait without touching this element
    // again.
    m_Alive = std::make_shared<bool>(true);
    // A shake ended through the token returns before its own reset of this flag, so it has to be
    // reset here; left set, it would keep OnUpdate from restoring the fight position.
    m_IsShaking = false;
    // Every role's element shares the one pair, so clearing another role must not take the cameras
    // away from the own one.
    if (Host() == nullptr || !Host()->IsSelf())
    {
        return;
    }
    RoleCameraShared& shared = Shared();
    // The loop goes over the addresses of the shared slots, so reset empties the slots themselves
    // and a later OnInitialization builds a new pair.
    for (std::shared_ptr<CGameObject>* camera : {&shared.SceneCamera, &shared.RoleCamera})
    {
        if (*camera)
        {
            (*camera)->Destroy();
            camera->reset();
        }
    }
}

void RoleCamera::OnInternalMessage(eRoleEleInternalMessage id, const std::string& data)
{
    (void)id;
    (void)data;
}

Vector3 RoleCamera::LocalPosition() const
{
    const auto& scene = Shared().SceneCamera;
    return scene ? scene->LocalPosition() : Vector3{};
}

Camera* RoleCamera::RoleCam() const
{
    return CameraOf(Shared().RoleCamera);
}

Vector3 RoleCamera::RoleCameraLocalPosition() const
{
    const auto& role = Shared().RoleCamera;
    return role ? role->LocalPosition() : Vector3{};
}

ColliderRaycaster* RoleCamera::RoleCamRaycaster() const
{
    return RaycasterOf(Shared().RoleCamera);
}

ColliderRaycaster* RoleCamera::SceneCamRaycaster() const
{
    return RaycasterOf(Shared().SceneCamera);
}

// The size grows as the screen gets taller in relation to its width. With the default arguments,
// 1920 by 1080 gives 0.5625 * 6.4 + 0.2 = 3.8, and 1024 by 768 gives 0.75 * 6.4 + 0.2 = 5.0. The
// result is stored for SetFightCamera to apply; the camera itself is not changed here.
void RoleCamera::InitFightCameraSize()
{
    const float width = static_cast<float>(Platform::Engine::Screen::Width());
    const float height = static_cast<float>(Platform::Engine::Screen::Height());
    const float a = GlobalFloat("FightCameraSizeArg1", 6.4f);
    const float b = GlobalFloat("FightCameraSizeArg2", 0.2f);
    // A screen without width (headless, before the first resolution) would divide by zero and give an
    // infinite or NaN size; it takes the floor, 3.8.
    const float size = width > 0.0f ? height / width * a + b : 0.0f;
    // fmax returns the other operand when one is NaN, so even a NaN size ends at the floor.
    Shared().FightCameraSize = std::fmax(size, SceneDefine::FIGHT_CAMERA_SIZE);
}

void RoleCamera::SetName(const std::string& name)
{
    if (const auto& role = Shared().RoleCamera)
    {
        role->Name(name + "_Camera");
    }
}

void RoleCamera::SetSize(float size)
{
    if (Camera* role = CameraOf(Shared().RoleCamera))
    {
        role->orthographicSize = size;
    }
    if (Camera* scene = CameraOf(Shared().SceneCamera))
    {
        scene->orthographicSize = size * SceneDefine::PIX_MP;
    }
}

// Decides which element may drive the shared cameras in the follow step. With follow id 0 that is
// the own role's, otherwise the one whose host has that id; without this test each role's update
// would pull the cameras to its own target.
bool RoleCamera::IsFollowed() const
{
    const RoleManager* roles = Managers::Role();
    if (Host() == nullptr || Host()->Camera() == nullptr)
    {
        return false;
    }
    const uint64_t follow = roles != nullptr ? roles->CameraFollowID : 0;
    return follow == 0 ? Host()->IsSelf() : Host()->ID() == follow;
}

// The order of the checks matters. Manual control and a scene that is not running stop everything,
// the fight placement included. The fight branch comes before the follow test, so during a fight
// it is not tied to the followed role.
void RoleCamera::OnUpdate()
{
    const GameSceneManager* scene = Managers::Scene();
    if (ManualControl() || scene == nullptr || !scene->IsSceneRunning() || scene->IsSameMapTransDelay())
    {
        return;
    }
    if (FightState::IsFighting())
    {
        // A shake moves the role camera off the fight position on purpose. Placing it again then
        // would erase the shake's offset, which the shake later subtracts.
        if (!m_IsShaking && RoleCameraLocalPosition() != m_FightCameraPos)
        {
            SetFightCamera(true);
        }
        return;
    }
    if (!IsFollowed())
    {
        return;
    }
    const Vector3 current = LocalPosition();
    const auto pixels = [](float value)
    {
        const float cut = std::trunc(value);
        // 2147483520 is the largest float below 2^31. Casting a NaN, an infinity or a value
        // outside the range to int32_t is undefined, so these count as no distance.
        return std::isfinite(cut) && std::fabs(cut) < 2147483520.0f ? static_cast<int32_t>(cut) : 0;
    };
    // The scene camera sits at 100 times the plane position, hence the division. Cutting toward
    // zero ignores gaps below one pixel, so the camera rests instead of trembling. If PIX_MP were
    // 100, a camera at 5.00 with its target at 5.257 would give -25.7, cut to -25.
    const int32_t dx = pixels(SceneDefine::PIX_MP * (current.x / 100.0f - m_TargetMovePos.x));
    const int32_t dz = pixels(SceneDefine::PIX_MP * (current.z / 100.0f - m_TargetMovePos.y));
    if (dx == 0 && dz == 0)
    {
        return;
    }
    Vector2 position;
    if (m_CameraSmoothFlag)
    {
        const float scale = static_cast<float>(m_Scale);
        // GetMoveSpeed flips the sign, because the difference is current minus target. A dx of -25
        // thus moves the camera forward by 25 pixels' worth, divided by the scale; at scale 1 the
        // whole-pixel gap closes in one step.
        position = {current.x / 100.0f + GetMoveSpeed(dx) / SceneDefine::PIX_MP / scale,
                    current.z / 100.0f + GetMoveSpeed(dz) / SceneDefine::PIX_MP / scale};
        OnScreenAdapterModify(position);
    }
    else
    {
        // Here the stored target itself is adapted, so the next step compares the camera with the
        // place it was really given. The smooth branch adapts only its local position and leaves
        // the target as requested.
        OnScreenAdapterModify(m_TargetMovePos);
        position = m_TargetMovePos;
    }
    OnMoveCamera(position);
}

// Calls between two updates overwrite one another, so only the last target counts. Clamping needs
// a current scene; without one the target is stored as given.
void RoleCamera::Move(float x, float z, bool limitInScene, bool isCameraSmoothMove)
{
    m_TargetMovePos = {x, z};
    if (limitInScene)
    {
        const GameSceneManager* manager = Managers::Scene();
        if (const GameScene* scene = manager != nullptr ? manager->Scene() : nullptr)
        {
            scene->ClampPos(m_TargetMovePos);
        }
    }
    m_CameraSmoothFlag = isCameraSmoothMove;
    // A jump of half a screen or more is shown at once rather than cut to the pixel.
    const Vector3 current = LocalPosition();
    // The gap is taken per axis after clamping and counted in grid cells, and either axis alone is
    // enough. This check can only switch smoothing off, so it has to follow the assignment of the
    // caller's flag.
    const float grid = static_cast<float>(SceneDefine::GRID_SIZE);
    const float far = static_cast<float>(SceneDefine::ONE_HALF_SCREEN_LOGIC_SIZE);
    if (std::fabs(current.x - m_TargetMovePos.x * SceneDefine::PIX_MP) / grid >= far ||
        std::fabs(current.z - m_TargetMovePos.y * SceneDefine::PIX_MP) / grid >= far)
    {
        m_CameraSmoothFlag = false;
    }
}

// Follow steps change positions only, so the angle and size set for a fight stay until this is
// called with false.
void RoleCamera::SetFightCamera(bool isFight)
{
    const auto& roleCamera = Shared().RoleCamera;
    Vector2 target;
    if (isFight)
    {
        // Plane positions carry z multiplied by SCALE_Z, and OnMoveCamera divides by it again for
        // the role camera. The world origin's z therefore has to be scaled before it is passed on.
        target = {static_cast<float>(SceneDefine::FIGHT_ORIGIN_X),
                  static_cast<float>(SceneDefine::FIGHT_ORIGIN_Z) * SceneDefine::SCALE_Z};
        OnMoveCamera(target);
        if (roleCamera)
        {
            roleCamera->LocalPosition(m_FightCameraPos);
            roleCamera->LocalEulerAngles({static_cast<float>(SceneDefine::FIGHT_ORIROT_X), 0.0f, 0.0f});
        }
        if (Camera* camera = RoleCam())
        {
            camera->orthographicSize = FIGHT_CAMERA_SIZE();
        }
    }
    else
    {
        const Role* followed = FollowedRole();
        const RoleModel* model = followed != nullptr ? followed->Model() : nullptr;
        if (model != nullptr)
        {
            // Move runs first because it clamps the target, which is read back below. Smoothing is
            // off, so the next follow step goes straight to the target instead of travelling there
            // from the fight.
            Move(model->LocalPositionX(), model->LocalPositionZ(), true, false);
        }
        else
        {
            Move(0.0f, 0.0f, true, false);
        }
        target = m_TargetMovePos;
        if (roleCamera)
        {
            roleCamera->LocalPosition({target.x, SceneDefine::CAMERA_ROLE_HEIGHT_DISTANCE,
                                       target.y / SceneDefine::SCALE_Z - m_CamDis});
            roleCamera->LocalEulerAngles({static_cast<float>(SceneDefine::ORIROT_X), 0.0f, 0.0f});
        }
        if (Camera* camera = RoleCam())
        {
            camera->orthographicSize = SceneCameraSize();
        }
    }
    if (const auto& sceneCamera = Shared().SceneCamera)
    {
        // Replaces the adapted tenths with whole numbers: a target of 12.346 puts the map camera
        // at 1235, where SceneCameraPosition would keep a decimal.
        sceneCamera->LocalPosition({Mathf::Round(target.x * 100.0f), SceneDefine::CAMERA_HEIGHT_DISTANCE,
                                    Mathf::Round(target.y * 100.0f)});
    }
}

// Works in thousandths and picks the neighbour of the required parity on the side where the exact
// value lies. On an even screen 1.2353 rounds to 1235, which is odd and below the value, so it
// becomes 1.236; 1.2347 also rounds to 1235 but becomes 1.234. On an odd screen the even results
// move instead.
void RoleCamera::OnScreenAdapterModify(Vector2& position) const
{
    const float d = m_DivideNum;
    const int32_t bx = RoundToInt(position.x * d);
    int32_t bz = RoundToInt(position.y * d);
    const auto nextOf = [&](int32_t b, float value) {
        return value > static_cast<float>(b) / d ? static_cast<float>(b + 1) / d
                                                 : static_cast<float>(b - 1) / d;
    };
    if (!IsOddScreen())
    {
        // Signed remainders: only positive odd values move.
        position.x = bx % 2 == 1 ? nextOf(bx, position.x) : static_cast<float>(bx) / d;
        if (bz % 2 == 1)
        {
            bz = static_cast<float>(bz) / d < position.y ? bz + 1 : bz - 1;
        }
        // The second coordinate also avoids thousandths ending in 0, as 1240 becomes 1242. Adding
        // 2 keeps the parity just chosen; the odd branch does the same for a last digit of 1, as
        // 1241 becomes 1243.
        if (bz % 10 == 0)
        {
            bz += 2;
        }
    }
    else
    {
        position.x = (bx & 1) != 0 ? static_cast<float>(bx) / d : nextOf(bx, position.x);
        if ((bz & 1) == 0)
        {
            bz = static_cast<float>(bz) / d < position.y ? bz + 1 : bz - 1;
        }
        if (bz % 10 == 1)
        {
            bz += 2;
        }
    }
    position.y = static_cast<float>(bz) / d;
    position.x = RoundTo(position.x, m_DivideNumLength);
    position.y = RoundTo(position.y, m_DivideNumLength);
}

// A coarser adjustment than OnScreenAdapterModify: it sees only integers, so it steps up by one
// without knowing which side was nearer. On an odd screen 12346 becomes 12347; on an even one
// 12345 becomes 12346. Values that already have the right parity pass unchanged.
void RoleCamera::OnScreenAdapterModify2(int32_t& ix, int32_t& iz) const
{
    const bool odd = IsOddScreen();
    for (int32_t* value : {&ix, &iz})
    {
        if (odd ? (*value & 1) == 0 : *value % 2 == 1)
        {
            *value += 1;
        }
    }
}

Vector3 RoleCamera::SceneCameraPosition(Vector2 position, const RoleCamera& self)
{
    int32_t ix = RoundToInt(position.x * 1000.0f);
    int32_t iz = RoundToInt(position.y * 1000.0f);
    self.OnScreenAdapterModify2(ix, iz);
    return {RoundTo(static_cast<float>(ix) / 10.0f, 1), SceneDefine::CAMERA_HEIGHT_DISTANCE,
            RoundTo(static_cast<float>(iz) / 10.0f, 1)};
}

void RoleCamera::OnMoveCamera(Vector2 position)
{
    const auto& sceneCamera = Shared().SceneCamera;
    if (!sceneCamera)
    {
        return;
    }
    sceneCamera->LocalPosition(SceneCameraPosition(position, *this));
    if (const auto& roleCamera = Shared().RoleCamera)
    {
        // The role camera takes the unadapted position. Its z returns to world scale and is then
        // set back by m_CamDis, so the slanted view centres on the target rather than beyond it.
        roleCamera->LocalPosition({position.x, SceneDefine::CAMERA_ROLE_HEIGHT_DISTANCE,
                                   position.y / SceneDefine::SCALE_Z - m_CamDis});
    }
}

// Aims at the same two positions as OnMoveCamera but eases toward them. The velocities are members
// because the damping updates them and needs them again in the next call; resetting them between
// calls would break the motion's continuity.
void RoleCamera::OnSmoothMoveCamera(Vector2 position)
{
    const auto& sceneCamera = Shared().SceneCamera;
    if (!sceneCamera)
    {
        return;
    }
    const float dt = Platform::Engine::Time::DeltaTime();
    const auto damp = [dt](Vector3 current, Vector3 target, Vector3& velocity)
    {
        return Vector3{Platform::Engine::SmoothDamp(current.x, target.x, velocity.x, dt, dt),
                       Platform::Engine::SmoothDamp(current.y, target.y, velocity.y, dt, dt),
                       Platform::Engine::SmoothDamp(current.z, target.z, velocity.z, dt, dt)};
    };
    m_SceneCameraTargetPos = SceneCameraPosition(position, *this);
    sceneCamera->LocalPosition(
        damp(sceneCamera->LocalPosition(), m_SceneCameraTargetPos, m_SceneCameraVelocity));
    m_RoleCameraTargetPos = {position.x, SceneDefine::CAMERA_ROLE_HEIGHT_DISTANCE,
                             position.y / SceneDefine::SCALE_Z - m_CamDis};
    if (const auto& roleCamera = Shared().RoleCamera)
    {
        roleCamera->LocalPosition(
            damp(roleCamera->LocalPosition(), m_RoleCameraTargetPos, m_RoleCameraVelocity));
    }
}

// Moves the map camera alone, in its own scale of 100 per plane unit. The follow step reads its
// start from this camera, so unless manual control is on, a later step can move it back to the
// target.
void RoleCamera::SettttttSceneCamera(float z)
{
    if (const auto& sceneCamera = Shared().SceneCamera)
    {
        sceneCamera->LocalPositionZ(z);
    }
}

Platform::RoutineHandle RoleCamera::ShakeCamera(float minX, float maxX, float minY, float maxY,
                                                float frequency, float time)
{
    CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance();
    if (host == nullptr)
    {
        return {};
    }
    // The token is captured weakly, since a strong copy would keep it from ever expiring. Shake
    // takes its arguments by value, so its coroutine frame does not depend on this lambda's
    // captures.
    return host->StartRoutine([this, alive = std::weak_ptr<bool>(m_Alive), minX, maxX, minY, maxY, frequency,
                               time] { return Shake(alive, minX, maxX, minY, maxY, frequency, time); });
}

void RoleCamera::StopShake(const Platform::RoutineHandle& handle)
{
    if (CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance())
    {
        host->StopRoutine(handle);
    }
}

Platform::Routine RoleCamera::Shake(std::weak_ptr<bool> alive, float minX, float maxX, float minY, float maxY,
                                    float frequency, float time)
{
    m_IsShaking = true;
    // A frequency of 0 gives an endless interval: the camera never moves.
    const float interval = 1.0f / frequency;
    float elapsed = 0.0f;
    float accumulator = 0.0f;
    Vector3 offset;
    // The shared slot is read anew at each use, because the camera can be destroyed while the
    // coroutine waits. The returned copy keeps the wrapper alive during the step.
    const auto camera = [] { return Shared().RoleCamera; };
    while (true)
    {
        if (accumulator >= interval)
        {
            // Subtracting the interval keeps the remainder, so the average rate holds at uneven
            // frame times. At frequency 10 the interval is 0.1; frames of 0.03 reach 0.12 after
            // the fourth, one jump follows and 0.02 carries over. At most one jump happens per
            // frame.
            accumulator -= interval;
            if (const auto role = camera())
            {
                // The previous offset is removed before a new one is drawn, so offsets do not add
                // up and the camera stays around its base position.
                role->LocalPosition(role->LocalPosition() - offset);
                offset = {Platform::Engine::Random::Range(minX, maxX),
                          Platform::Engine::Random::Range(minY, maxY) * SceneDefine::SCALE_Z, 0.0f};
                role->LocalPosition(role->LocalPosition() + offset);
            }
        }
        co_await Platform::NextFrame{};
        // This has to be the first thing after the wait: the element may be gone by then, and only
        // locals may be used until the token is known to be alive.
        if (alive.expired())
        {
            co_return;
        }
        const float dt = Platform::Engine::Time::DeltaTime();
        accumulator += dt;
        elapsed += dt;
        if (elapsed >= time)
        {
            if (const auto role = camera())
            {
                // Takes back the last offset, so a shake that runs its full time leaves no
                // displacement of its own behind.
                role->LocalPosition(role->LocalPosition() - offset);
            }
            m_IsShaking = false;
            co_return;
        }
    }
}

} // namespace CorvaGame
