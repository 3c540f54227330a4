/*
 * Keeps one role's model object through its whole life: a request is checked, started at once or
 * left waiting, answered by the model pool, fitted out, announced and finally torn down. Appear
 * notices store dye and body effect, then call SetModel, SetGrid and SetDir; SetModel either goes
 * straight to SetModelImmediate or leaves an id that OnFrameUpdate picks up. The pool answers into
 * OnCreateModel, which hands the object to OnModelHandle and then raises ModelLoadCompleted.
 * m_ModelCompleted is the hinge between creation and teardown, since DestroyModel does nothing
 * before it is set. The frame counter and the creation limit are shared by all role models, so one
 * role's start can delay another's.
 */
#include "game/role/core/RoleModel.h"

#include "framework/base/ClassStatic.h"
#include "framework/kernel/ProfilerModule.h"
#include "framework/log/CDebug.h"
#include "framework/model/CGameObject.h"
#include "framework/model/ModelPool.h"
#include "framework/utility/PathUtility.h"
#include "game/app/Managers.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleFight.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModelParts.h"
#include "game/role/core/RoleNeighbours.h"
#include "game/role/base/RoleUtility.h"
#include "game/world/scene/SceneDefine.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Animator.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SkinnedMeshRenderer.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/settings_framework.h"
#include "tables/settings_game.h"
#include "tables/world.h"

#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>

namespace CorvaGame
{
namespace
{

using CorvaFramework::CDebug;
using CorvaFramework::CGameObject;
using CorvaFramework::ModelPool;
using CorvaFramework::Tile;
using Platform::Engine::SceneObject;
using Platform::Engine::SkinnedMeshRenderer;

// Cannot collide with a cached limit, because the stored value is raised to at least 1.
constexpr int kNotRead = -999;
// The same three ids follow from MarryCarFirstModel and MarryCarCount in the class (5352 to 5354),
// so both places have to change together.
constexpr uint32_t kMarryCarModels[] = {5352, 5353, 5354};

// What all role models share: the cached limit and the creations started in the current frame.
struct RoleModelStatics
{
    int _roleInvokeLimitCnt = kNotRead;
    int64_t frameId = 0;
    // Counts deferred starts only; a model asked for directly through SetModelImmediate does not
    // use up the frame's allowance.
    int roleInvokeCnt = 0;
};

RoleModelStatics& Statics()
{
    return CorvaFramework::ClassStatic<RoleModelStatics>();
}

using RoleModelParts::FirstBelow;
using RoleModelParts::SceneTakesGrid;

// Looks at the components of `go` itself, not at its children. The components are gone when it
// returns, so a caller can add a fresh one right after.
template <class T> void RemoveAll(SceneObject* go)
{
    for (T* component : go->GetComponents<T>())
    {
        Platform::Engine::Object::DestroyImmediate(component);
    }
}

// NoModel is harmless here: -1 becomes 4294967295 in the cast and matches no entry.
bool IsMarryCar(int modelId)
{
    return std::find(std::begin(kMarryCarModels), std::end(kMarryCarModels),
                     static_cast<uint32_t>(modelId)) != std::end(kMarryCarModels);
}

// The notice's dye plans; none without a dye record.
std::pair<uint32_t, uint32_t> DyeOf(const CorvaFramework::ProtocolPtr<NetworkProtocol::DYE_INFO>& dye)
{
    return dye != nullptr ? std::pair{dye->color_plan1, dye->color_plan2}
                          : std::pair<uint32_t, uint32_t>{0, 0};
}

bool Contains(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

// m_Self is a shared cell holding this element's address. Whoever keeps a copy of the shared
// pointer can check the cell before touching the element.
RoleModel::RoleModel() : m_Self(std::make_shared<RoleModel*>(this))
{
    SetIntervalUpdateTime(10.0f);
    SetIntervalUpdateFrame(1);
}

// The cell's content is nulled rather than the pointer reset, because copies of the shared pointer
// may still be held elsewhere and must read null from now on.
RoleModel::~RoleModel()
{
    *m_Self = nullptr;
    ListenToSceneLoad(false);
}

// The configuration is read until it parses once, then the cached number is used. A missing or
// unreadable row returns 1 without storing it, so a later call tries again. "5" gives 5, while "0"
// gives 1 and is cached as 1.
int RoleModel::roleInvokeLimitCnt()
{
    RoleModelStatics& statics = Statics();
    if (statics._roleInvokeLimitCnt != kNotRead)
    {
        return statics._roleInvokeLimitCnt;
    }
    const auto row = GameGlobalConfigDataPool::Instance().Get("RoleInvokeLimitCnt");
    int32_t parsed = 0;
    if (row == nullptr || !Platform::Runtime::TryParse(row->Value, parsed))
    {
        return 1;
    }
    // A limit of none or below would stop every deferred model for good.
    statics._roleInvokeLimitCnt = std::max(parsed, 1);
    return statics._roleInvokeLimitCnt;
}

// ---- life cycle -------------------------------------------------------------------------------------

void RoleModel::OnInitialization()
{
    Subscribe({eRoleEleInternalMessage::RoleVisible, eRoleEleInternalMessage::SystemSettingRoleVisible});
    SetUpdateMode(UpdateType::Frame);
    const int fps =
        CorvaFramework::ProfilerModule::Exists() ? CorvaFramework::ProfilerModule::Instance().NowFPS() : 0;
    // At 60 frames per second the interval becomes 30 frames. Below 3, or without a profiler,
    // where fps is 0, it stays 1; halving a rate of 1 would give 0.
    SetIntervalUpdateFrame(fps >= MinFrameRateForInterval ? fps / 2 : 1);
    m_GameObj = CGameObject::Create(WAIT_LOAD_NAME);
    m_GameObj->DontDestroyOnLoad();
    if (m_ShadowObj == nullptr)
    {
        m_ShadowObj = CGameObject::Create(WAIT_SHADOW_NAME);
        m_ShadowObj->DontDestroyOnLoad();
    }
    if (m_ColliderObj == nullptr)
    {
        m_ColliderObj = CGameObject::Create(WAIT_COLLIDER_NAME);
        m_ColliderObj->DontDestroyOnLoad();
    }
    SetDir(eDirection8::Down);
    m_DetectionLogicPos.Clear();
    SetScale(1.0f);
    ListenToSceneLoad(true);
    // Only the own role reports its tile changes. The registration follows the Clear above, which
    // would otherwise come after it.
    if (Host() != nullptr && Host()->IsSelf())
    {
        m_DetectionLogicPos.Register(this, &RoleModel::OnSelfTileChanged);
        m_ListeningSelfTile = true;
    }
}

void RoleModel::OnClear()
{
    SetUpdateMode(UpdateType::Not);
    Unsubscribe({eRoleEleInternalMessage::RoleVisible, eRoleEleInternalMessage::SystemSettingRoleVisible});
    m_TempShdaerCall = nullptr;
    // Has to come before the teardown below: DestroyModel returns early for a model that is still
    // being created, so it would leave the pool request open.
    CancelPendingCreation();
    SetDir(eDirection8::Down);
    m_CurrentLocalPosition.ClearData();
    m_DetectionLogicPos.ClearData();
    // The element goes back to the element pool: a reused one must not report the previous role's tile
    // (tile (0, 0) tells the map's load that the own role is not placed yet) nor start the previous
    // role's waiting model at its first frame step (the waiting id is reset below for that).
    m_LogicPos = Tile::zero();
    m_ServerInitCachedGrid = Tile::zero();
    RecoverInSceneItem();
    m_IsHideInSceneItem = false;
    m_ShadowTexture.reset();
    m_ShadowMeshRender.Reset();
    if (m_ShadowObj != nullptr)
    {
        m_ShadowObj->SetTransformParent(nullptr);
        m_ShadowObj->Active(false);
    }
    m_EffectSwitchData.Clear();
    m_ModelHeight = 1.0f;
    m_LastSetScale = 1.0f;
    m_ChangeModelPreSetScale = 0.0f;
    m_BodyEffect.clear();
    DestroyLevelUpEffect();
    DestroyDanceEffect();
    // Runs while the shadow and click box wrappers still exist, since it detaches both from the
    // model. They are destroyed just after.
    DestroyModel();
    m_UserIDMap.Clear();
    m_ParticleIDMap.Clear();
    for (auto* wrapper : {&m_ShadowObj, &m_ColliderObj})
    {
        if (*wrapper != nullptr)
        {
            (*wrapper)->Destroy();
            wrapper->reset();
        }
    }
    if (m_ModelID == NoModel && m_GameObj != nullptr)
    {
        m_GameObj->Destroy();
    }
    m_ModelID = NoModel;
    m_WaitLoadModelId = NoModel;
    m_ClothID = 0;
    m_CurrentModelRes = -1;
    CurModelDyeIDPlan1 = 0;
    CurModelDyeIDPlan2 = 0;
    m_Animation.Reset();
    ListenToSceneLoad(false);
    m_GameObj.reset();
}

// The message is only a signal and its text is ignored. The state is read from the role's data at
// arrival, so the data must be updated before the message is sent.
void RoleModel::OnInternalMessage(eRoleEleInternalMessage id, const std::string&)
{
    if (IsDestroy() || Host() == nullptr || Host()->Data() == nullptr)
    {
        return;
    }
    const RoleData& data = *Host()->Data();
    if (id == eRoleEleInternalMessage::SystemSettingRoleVisible)
    {
        SetSystemSettingVisible(data.SystemSettingRoleVisible());
        SetSystemSettingEffectVisible(false);
    }
    else if (id == eRoleEleInternalMessage::RoleVisible)
    {
        SetVisable(data.IsVisible());
    }
}

void RoleModel::OnFrameUpdate()
{
    RoleModelStatics& statics = Statics();
    const int64_t frame = Platform::Engine::Time::FrameCount();
    // The first role model stepped in a new frame resets the shared count, and later ones in that
    // frame add to it. With a limit of 2 and five waiting models stepped in the same frame, two
    // start and three keep waiting.
    if (statics.frameId < frame)
    {
        statics.roleInvokeCnt = 0;
    }
    statics.frameId = frame;
    if (m_WaitLoadModelId != NoModel && statics.roleInvokeCnt < roleInvokeLimitCnt())
    {
        // Cleared after the call, so callbacks inside it still read the waiting id.
        SetModelImmediate(m_WaitLoadModelId);
        m_WaitLoadModelId = NoModel;
        // Counted even when SetModelImmediate found nothing to create, for example because the id
        // was already the current one.
        ++statics.roleInvokeCnt;
    }
    if (m_IsOnSetRoleGrid && SceneTakesGrid())
    {
        m_IsOnSetRoleGrid = false;
        ApplyCachedGrid();
    }
    // Nothing waits for a frame step until a model or a grid is asked for (SetModel, SetGrid).
    SetFrameUpdateIdle(m_WaitLoadModelId == NoModel && !m_IsOnSetRoleGrid);
}

// ---- model choice and creation ----------------------------------------------------------------------

bool RoleModel::IsLimited() const
{
    // A role without host or data counts as not limited, so its model can still be created.
    const RoleData* data = Host() != nullptr ? Host()->Data() : nullptr;
    return data != nullptr && !data->IsLimitVisible();
}

// A request for a limited role is dropped, not queued, so the model has to be asked for again once
// the role may be seen.
void RoleModel::SetModel(int modelID)
{
    if (IsLimited())
    {
        return;
    }
    const Role* host = Host();
    if (host != nullptr &&
        (host->RoleType() == eRoleType::Actor || host->RoleType() == eRoleType::Puppet || host->IsSelf()))
    {
        SetModelImmediate(modelID);
        return;
    }
    // Overwrites an id that is still waiting: two requests before the next frame step create only
    // the second model.
    m_WaitLoadModelId = modelID;
    SetFrameUpdateIdle(false);
}

// The id is zeroed along with the request, so calling this twice, or with nothing pending, does
// nothing.
void RoleModel::CancelPendingCreation()
{
    if (m_ModelObjID != 0)
    {
        ModelPool::CancelCreate(m_ModelObjID);
        m_ModelObjID = 0;
    }
}

void RoleModel::SetModelImmediate(int modelID)
{
    if (IsLimited())
    {
        return;
    }
    // NoModel is not a way to remove a model: an existing one stays as it is, and DestroyModel is
    // the call for that.
    if (modelID == NoModel)
    {
        if (m_ModelID == NoModel)
        {
            RefreshDye();
        }
        return;
    }
    // Also true while this id is still being created, so a repeated request does not start a
    // second creation. The dye is redone because the notices change the dye plans before they ask
    // for the model.
    if (modelID == m_ModelID)
    {
        RefreshDye();
        return;
    }
    CancelPendingCreation();
    DestroyModel();
    // Set before the table lookup, so an id without a row is still remembered as the current one,
    // with m_ModelCompleted left false.
    m_ModelID = modelID;
    const auto row = AvatarModelConfigDataPool::Instance().Get(modelID);
    if (row == nullptr)
    {
        return;
    }
    CancelPendingCreation();
    // Must be set before the pool is asked: the answer may arrive inside Create, and OnCreateModel
    // turns away a key that differs from this one.
    m_CurrentModelRes = row->ResKey;
    const bool longCache = Host() != nullptr && Host()->ModelCacheTimeLong();
    // The callback holds a bare `this`, so a pending creation has to be cancelled before the
    // element goes away. OnClear does this through CancelPendingCreation.
    const uint64_t id = ModelPool::Create(
        m_CurrentModelRes, true,
        [this](int32_t key, SceneObject* go, uint64_t dataID) { OnCreateModel(key, go, dataID); }, nullptr,
        longCache ? 3 : 0, CacheType::Normal, false, longCache ? 600.0f : 60.0f);
    // A pool that answered at once has finished the creation already.
    m_ModelObjID = m_ModelCompleted ? 0 : id;
}

// Takes over the pool's object and completes the model. The order matters: skin paths are read
// before OnModelHandle searches for the skins, and the completion flag is set before the cloth
// check.
void RoleModel::OnCreateModel(int32_t resKey, SceneObject* go, uint64_t)
{
    // An answer can come too late, after the element was destroyed or another resource was asked
    // for. The object is then handed back to the pool, as nobody else holds it.
    if (IsDestroy() || resKey != m_CurrentModelRes || go == nullptr)
    {
        CDebug::Test("OnCreateModel : {0}  {1}  {2} {3}", IsDestroy(), resKey, m_CurrentModelRes, ModelID());
        if (go != nullptr)
        {
            ModelPool::Destroy(resKey, go);
        }
        return;
    }
    ReadSkinPaths(resKey);
    m_ModelObjID = 0;
    // The position of the wrapper's present object is noted before the model takes its place and
    // is written back afterwards. Only x and z are carried over, since OnModelHandle sets the
    // height.
    const float x = m_GameObj->LocalPositionX();
    const float z = m_GameObj->LocalPositionZ();
    const RoleData* data = Host() != nullptr ? Host()->Data() : nullptr;
    m_GameObj->SetGameObject(data != nullptr ? data->NickName() : std::string(), go, false, true, true);
    m_GameObj->DontDestroyOnLoad();
    m_GameObj->LocalPositionX(x);
    m_GameObj->LocalPositionZ(z);
    m_GameObj->ResKey(resKey);
    m_GameObj->Active(false);
    SetVisable(data == nullptr || data->IsVisible());
    OnModelHandle();
    LoadShadow();
    // DestroyModel refuses to work while this is false, so it has to be set before CheckCloth,
    // which may replace the model.
    m_ModelCompleted = true;
    // A whole-body cloth replaces this model at once and clears the flag again; a replacement the pool
    // answered inside the check has announced itself already.
    CheckCloth();
    if (m_ModelCompleted && m_GameObj != nullptr && m_GameObj->Go() == go)
    {
        // Announced before effects and wing are loaded, so a listener must not expect them to be
        // there yet.
        SendInternalMessage(eRoleEleInternalMessage::ModelLoadCompleted, std::string());
        LoadAllEffects();
        CheckWing();
        ApplyStoredEffectSwitches();
        // A line of the client's own: the run shows each model arriving in place by it.
        CDebug::Log("RoleModel: {0} model {1} ready", Host() != nullptr ? Host()->ID() : 0, m_ModelID);
    }
    // Recorded for the resource that arrived, even when the cloth check has already replaced the
    // model.
    RecordModelRes(resKey);
}

// The skin node names are derived from the asset's file name by cutting at the last underscore:
// "role_12_body" gives "role_12" for the main skin and "role_12_head" for the head. A name without
// an underscore is used whole for the main skin.
void RoleModel::ReadSkinPaths(int32_t resKey)
{
    const auto bundle = BundleInfoDataPool::Instance().Get(resKey);
    const std::string path = RoleUtility::WithoutClone(
        bundle != nullptr ? CorvaFramework::PathUtility::GetFileNameWithoutExtension(bundle->AssetPath)
                          : std::string());
    m_MainSkinPath = path;
    if (const auto underscore = path.rfind('_'); underscore != std::string::npos)
    {
        m_MainSkinPath = path.substr(0, underscore);
        m_HeadSkinPath = m_MainSkinPath + "_head";
    }
}

// Fits a fresh model object with the state the element has kept: layer, height, scale, body
// effect, facing, dye and grid. Whatever was set before the model arrived takes effect here.
void RoleModel::OnModelHandle()
{
    SceneObject* go = m_GameObj->Go();
    RoleUtility::SetLayerBelow(go, RoleLayer);
    m_GameObj->LocalPositionY(SceneDefine::ROLE_HEIGHT);
    SetScale(m_LastSetScale);
    SetBodyEffect(m_BodyEffect);

    RemoveAll<Platform::Engine::Animator>(go);
    RemoveAll<Platform::Engine::Animation>(go);
    Platform::Engine::Animation* animation = nullptr;
    // A car model without children falls through to the other branch and gets its animation on the
    // object itself.
    if (IsMarryCar(ModelID()) && go->ChildCount() > 0)
    {
        // The car's animation drives its first child, with the clips the car brings.
        animation = go->Child(0)->GetOrAddComponent<Platform::Engine::Animation>();
    }
    else
    {
        animation = go->AddComponent<Platform::Engine::Animation>();
    }
    m_Animation = animation;
    // A fighter keeps animating while out of view, so its bout's timing never stalls.
    const bool fighter = Host() != nullptr && Host()->RoleType() == eRoleType::Actor;
    animation->SetAnimatePhysics(false);
    animation->SetCullingType(fighter ? Platform::Engine::AnimationCullingType::AlwaysAnimate
                                      : Platform::Engine::AnimationCullingType::BasedOnRenderers);
    CollectTrails(go);

    // Has to precede the collider and dye steps below; the collider is built only when a main skin
    // was found.
    FindSkinsAndBones();
    SetDir(m_CurrentDir);
    if (m_MainSkin)
    {
        BuildCollider();
        SetSystemSettingVisible(true);
        // A row for the model overrides the built box and supplies the height. Without one, the
        // height is the box's extent along z, and with neither row nor box the previous height
        // stays.
        if (const auto range = ModelRangeDataPool::Instance().Get(m_ModelID))
        {
            if (m_Box)
            {
                m_Box->SetCenter({range->CenterX, range->CenterY, range->CenterZ});
                m_Box->SetSize({range->SizeX, range->SizeY, range->SizeZ});
            }
            m_ModelHeight = range->RightPosHeight;
        }
        else if (m_Box)
        {
            m_ModelHeight = m_Box->Size().z;
        }
    }
    RefreshDye();
    // Through SetGrid: a model that finishes while the next map still loads its configuration keeps the
    // pair for the frame step, or it would stand at the previous map's height.
    SetGrid(m_ServerInitCachedGrid.x, m_ServerInitCachedGrid.z);
}

// Main skin and bones both have a fallback: the first skinned renderer below the object, and bone
// row 0. The head skin has none and stays empty when its node is missing.
void RoleModel::FindSkinsAndBones()
{
    SceneObject* go = m_GameObj->Go();
    const auto skinAt = [go](const std::string& path) -> SkinnedMeshRenderer*
    {
        SceneObject* node = path.empty() ? nullptr : go->FindChild(path);
        return node != nullptr ? node->GetComponent<SkinnedMeshRenderer>() : nullptr;
    };
    m_MainSkin = skinAt(m_MainSkinPath);
    m_HeadSkin = skinAt(m_HeadSkinPath);
    if (!m_MainSkin)
    {
        m_MainSkin = FirstBelow<SkinnedMeshRenderer>(go);
    }
    // Emptied first, so a bone this model lacks does not keep pointing into the previous one.
    m_BonesSkinMesh = {};
    m_BonesTransforms = {};
    auto bones = ModelBoneConfigDataPool::Instance().Get(ModelID());
    if (bones == nullptr)
    {
        bones = ModelBoneConfigDataPool::Instance().Get(0);
    }
    if (bones == nullptr)
    {
        return;
    }
    for (const auto& entry : bones->BoneData)
    {
        if (entry == nullptr)
        {
            continue;
        }
        const int type = static_cast<int>(entry->BoneType);
        SceneObject* node = entry->NodePath.empty() ? nullptr : go->FindChild(entry->NodePath);
        // Valid types are 0 to 16. An entry with another type, an empty path or a node the model
        // lacks is skipped, and Bone then returns null for that slot.
        if (node == nullptr || type < 0 || type >= BoneCount)
        {
            continue;
        }
        m_BonesTransforms[static_cast<std::size_t>(type)] = node;
        m_BonesSkinMesh[static_cast<std::size_t>(type)] = FirstBelow<SkinnedMeshRenderer>(node);
    }
}

// Files the resource key under the own role's list or the others' list. Scene roles add an entry
// at each creation, so a key may repeat there; fighters add a key only when the list lacks it. A
// fighter without fight data counts as one of the others.
void RoleModel::RecordModelRes(int32_t resKey) const
{
    RoleManager* roles = Managers::Role();
    const Role* host = Host();
    if (roles == nullptr || host == nullptr)
    {
        return;
    }
    switch (host->RoleType())
    {
    case eRoleType::Player:
    case eRoleType::Npc:
    case eRoleType::Puppet:
        (host->IsSelf() ? roles->SelfModelRes : roles->NonMajorModelRes).push_back(resKey);
        break;
    case eRoleType::Actor:
    {
        // The own lineup's models are kept with the own role's.
        const RoleFight* fight = host->Fight();
        std::vector<int>& keys =
            fight != nullptr && fight->IsOurLineUp() ? roles->SelfModelRes : roles->NonMajorModelRes;
        if (!Contains(keys, resKey))
        {
            keys.push_back(resKey);
        }
        break;
    }
    // Pets are not recorded in either list.
    case eRoleType::Pet:
    case eRoleType::Count:
        break;
    }
}

// Takes apart a completed model and leaves the element ready for the next one. The m_GameObj
// wrapper itself is kept, because OnCreateModel puts the next object into it. A waiting id is left
// alone, so a deferred request survives.
void RoleModel::DestroyModel()
{
    if (m_ModelID == NoModel || !m_ModelCompleted)
    {
        return;
    }
    // Only the model object's own: a marriage car keeps its child's animation for its next use.
    if (SceneObject* go = m_GameObj != nullptr ? m_GameObj->Go() : nullptr)
    {
        RemoveAll<Platform::Engine::Animation>(go);
    }
    m_Animation.Reset();
    // Shadow and click box objects are created once in OnInitialization and reused, so they must
    // come off the model before it is destroyed.
    DetachShadow();
    DetachCollider();
    DestroyWing();
    // Sent while the flag is still true and the object still stands, so listeners can take their
    // own things off the model.
    SendInternalMessage(eRoleEleInternalMessage::DestroyModel, std::string());
    m_ModelCompleted = false;
    if (m_Box)
    {
        Platform::Engine::Object::DestroyImmediate(m_Box.Get());
        m_Box.Reset();
    }
    DeleteAllEffects();
    m_Effects.clear();
    m_EffectDataCache.Clear();
    DestroyDanceEffect();
    // Head cloth and built-in wing are put back while the skin references below are still set. A
    // model object can be used again, and the next user must find it in its original shape.
    RevertHeadCloth();
    ShowBuiltInWing(true);
    m_Trails.clear();
    m_MainSkin.Reset();
    m_HeadSkin.Reset();
    m_WingSkin.Reset();
    m_HeadClothSkin.Reset();
    m_BonesSkinMesh = {};
    m_BonesTransforms = {};
    if (m_GameObj != nullptr)
    {
        m_GameObj->Destroy();
    }
    m_ModelID = NoModel;
    m_ClothID = 0;
    m_WingID = 0;
}

// ---- readers ----------------------------------------------------------------------------------------

Platform::Engine::Animation* RoleModel::animation() const
{
    return m_Animation.Get();
}

Platform::Engine::SkinnedMeshRenderer* RoleModel::MainSkin() const
{
    return m_MainSkin.Get();
}

// Null for an index outside 0 to 16, for a bone the model lacks and while no model is in place.
// The transform lives inside its node, so it should not be kept beyond the model.
Platform::Engine::Transform* RoleModel::Bone(int bone) const
{
    SceneObject* node =
        bone >= 0 && bone < BoneCount ? m_BonesTransforms[static_cast<std::size_t>(bone)].Get() : nullptr;
    return node != nullptr ? &node->GetTransform() : nullptr;
}

// The world position from the wrapper, or the zero vector without one; LocalPosition returns the
// element's own tracked value instead.
RoleModel::Vector3 RoleModel::Position() const
{
    return m_GameObj != nullptr ? m_GameObj->Position() : Vector3{};
}

float RoleModel::LocalPositionX() const
{
    return LocalPosition().x;
}

float RoleModel::LocalPositionY() const
{
    return LocalPosition().y;
}

float RoleModel::LocalPositionZ() const
{
    return LocalPosition().z;
}

// ---- appear notices ---------------------------------------------------------------------------------

void RoleModel::OnPlayerAppear(const NetworkProtocol::PlayerAppearNtf& protocol)
{
    // Body effect and dye are stored before SetModel, because an immediate creation may finish
    // inside that call and reads both in OnModelHandle.
    m_BodyEffect = protocol.body_effect;
    std::tie(CurModelDyeIDPlan1, CurModelDyeIDPlan2) = DyeOf(protocol.dye);
    SetModel(protocol.shape);
    SetGrid(protocol.dst_x, protocol.dst_y);
    SetDir(static_cast<eDirection8>(protocol.dir));
}

void RoleModel::OnNpcAppear(const NetworkProtocol::NPCAppearNtf& protocol)
{
    std::tie(CurModelDyeIDPlan1, CurModelDyeIDPlan2) = DyeOf(protocol.dye);
    if (const auto row = npcDataPool::Instance().Get(protocol.template_id))
    {
        // The table holds the scale in hundredths: 150 gives 1.5.
        SetScale(static_cast<float>(row->MScale) / 100.0f);
        // A model id the avatar table does not know is replaced by the default shape, since
        // SetModelImmediate would create nothing for it.
        const bool known = AvatarModelConfigDataPool::Instance().Has(static_cast<int32_t>(row->Model));
        SetModel(known ? static_cast<int>(row->Model) : static_cast<int>(Role::DefaultShape));
    }
    else
    {
        // Without a table row no model is asked for, but scale, grid and facing are still set.
        SetScale(1.0f);
    }
    SetGrid(protocol.dst_x, protocol.dst_y);
    // Only the low three bits are the facing, so 9 becomes 1 and the result stays within the eight
    // directions.
    SetDir(static_cast<eDirection8>(protocol.dir & 7));
}

// Decides between the notice's shape and the model of a worn cloth. Without a cloth, or with a
// cloth type of 1 or more, shape and dye come from the notice. For other types the shape is
// compared with the role's base model: if it differs, it is used undyed; if it is the same, the
// cloth's own model is used.
void RoleModel::OnRoleAppNtf(const NetworkProtocol::RoleAppNtf& protocol)
{
    m_BodyEffect = protocol.body_effect;
    const RoleData* data = Host() != nullptr ? Host()->Data() : nullptr;
    if (data == nullptr || !data->IsDressingCloth())
    {
        std::tie(CurModelDyeIDPlan1, CurModelDyeIDPlan2) = DyeOf(protocol.dye);
        SetModel(protocol.shape);
        return;
    }
    const int32_t cloth = data->AllClothInfo()->dressed_id;
    const int32_t clothType =
        RoleUtility::ReadTableInt("ReadTableUtil.GetClothTypeByClothId", cloth).value_or(0);
    const auto clothRes = RoleUtility::ReadTableInt("ReadTableUtil.GetClothResIdByClothId", cloth);
    // A special NPC template, when set, takes precedence over the host's own template for finding
    // the base model.
    const uint32_t templateId = data->SpecialNpcTid() != 0 ? data->SpecialNpcTid() : Host()->TemplateID();
    const auto roleRow = roleDataPool::Instance().GetOnce(templateId);
    // A missing role row gives 0, so a nonzero shape then takes the branch for a differing one.
    const int baseModel = roleRow != nullptr ? static_cast<int>(roleRow->Model) : 0;
    if (clothType >= 1)
    {
        std::tie(CurModelDyeIDPlan1, CurModelDyeIDPlan2) = DyeOf(protocol.dye);
        SetModel(protocol.shape);
    }
    else if (baseModel != protocol.shape)
    {
        CurModelDyeIDPlan1 = 0;
        CurModelDyeIDPlan2 = 0;
        SetModel(protocol.shape);
    }
    else if (const int target = clothRes.value_or(protocol.shape); target != ModelID())
    {
        CurModelDyeIDPlan1 = 0;
        CurModelDyeIDPlan2 = 0;
        SetModel(target);
    }
}

// A source of another element type is ignored. The dye plans are copied first, since SetModel may
// apply them at once.
void RoleModel::Copy(const RoleElement& source)
{
    const auto* other = dynamic_cast<const RoleModel*>(&source);
    if (other == nullptr)
    {
        return;
    }
    CurModelDyeIDPlan1 = other->CurModelDyeIDPlan1;
    CurModelDyeIDPlan2 = other->CurModelDyeIDPlan2;
    // ModelID prefers the waiting id, so a copy taken before the source's model has started still
    // asks for the right one.
    SetModel(other->ModelID());
    // SetGrid expects a server grid position, so the logic z is converted back to a grid row
    // first, while x is passed on unchanged.
    SetGrid(other->LogicPosX(), RoleNeighbours::Current().LogicZToGridRow(other->LogicPosZ()));
    SetDir(other->CurrentDirection());
}

} // namespace CorvaGame
