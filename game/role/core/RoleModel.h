#pragma once
// The element that owns a role's model object and its placement: the model id, the throttled creation
// through the model pool, the completion sequence the other elements wait for, visibility,
// transparency, scale and body effect, the local position in logic units, the logic tile and the
// eight-way facing (RoleModelLook.cpp, RoleModelPlacement.cpp); and what hangs on the model: effects,
// shadow quad, click box, clothes, wing and dye (RoleModelEffects.cpp, RoleModelDress.cpp). Main thread;
// the pool may answer inside SetModelImmediate.

#include "framework/utility/DataChangeDetectionTile.h"
#include "framework/utility/DataChangeDetectionVector3.h"
#include "framework/utility/Tile.h"
#include "game/role/core/RoleElement.h"
#include "game/world/scene/Direction8.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"
#include "platform/runtime/OrderedDictionary.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace CorvaFramework
{
class Asset;
class BaseMessage;
class CGameObject;
class ParticleCGameObject;
} // namespace CorvaFramework

namespace Platform::Engine
{
class Animation;
class AnimationClip;
struct Bounds;
class BoxCollider;
class MeshRenderer;
class Renderer;
class SceneObject;
class SkinnedMeshRenderer;
class Texture2D;
class TrailRenderer;
class Transform;
} // namespace Platform::Engine

namespace CorvaGame
{

class RoleModel : public RoleElement
{
public:
    using Vector3 = Platform::Engine::Vector3;
    using OnLocalPositionChanged = std::function<void(Vector3 oldValue, Vector3 newValue)>;

    static constexpr int NoModel = -1;
    static constexpr int BoneCount = 17;
    static constexpr int32_t RoleLayer = 20;
    // The frame-rate halving needs at least this rate to mean anything.
    static constexpr int MinFrameRateForInterval = 3;
    static inline const Vector3 ORIROT{0.0f, 0.0f, 0.0f};
    static inline const Vector3 ModelBaseScale{0.7f, 0.7f, 0.7f};
    static constexpr const char* WAIT_LOAD_NAME = "waitLoadPlayer";
    static constexpr const char* WAIT_SHADOW_NAME = "waitRoleShadow";
    static constexpr const char* WAIT_COLLIDER_NAME = "waitRoleCollider";
    static constexpr int32_t SHADOW_RES = 2054167210;
    // A fighter's shadow is drawn larger than a scene role's.
    static constexpr float FighterShadowScale = 1.5f;
    static constexpr int MarryCarFirstModel = 5352;
    static constexpr int MarryCarCount = 3;
    using MarryCarOffsets = std::array<std::array<Vector3, 8>, MarryCarCount>;
    // Counted particle effects: particle id -> the effect ids of its copies, oldest first.
    using ParticleIDs = Platform::Runtime::OrderedDictionary<int64_t, std::vector<uint64_t>>;

    RoleModel();
    ~RoleModel() override;

    void OnInternalMessage(eRoleEleInternalMessage id, const std::string& data) override;
    void OnInitialization() override;
    void OnClear() override;
    void OnFrameUpdate() override;
    void OnPlayerAppear(const NetworkProtocol::PlayerAppearNtf& protocol) override;
    void OnNpcAppear(const NetworkProtocol::NPCAppearNtf& protocol) override;
    void OnRoleAppNtf(const NetworkProtocol::RoleAppNtf& protocol) override;
    void Copy(const RoleElement& source) override;
    virtual float LocalPositionX() const;
    virtual float LocalPositionY() const;
    virtual float LocalPositionZ() const;

    // Deferred creations that may start per frame: the global configuration's "RoleInvokeLimitCnt"
    // (0 or less counts as 1), 1 while the row is missing or does not parse.
    static int roleInvokeLimitCnt();

    // Asks for a model: at once for fighters, puppets and the own role, else at a later frame step.
    virtual void SetModel(int modelID);
    virtual void SetModelImmediate(int modelID);
    virtual void DestroyModel();
    // Shows or hides model and shadow; a role limited from view can be hidden but not shown.
    virtual void SetVisable(bool v);
    virtual void SetSystemSettingVisible(bool v);
    virtual void SetSystemSettingEffectVisible(bool v);
    // Transparency 0 to 255 on every renderer of the model.
    virtual void SetRoleModelAlpha(int alpha);
    void HideInSceneItem();
    void RecoverInSceneItem();
    virtual void SetScale(float s);
    void SetBodyEffect(const std::string& text);
    void SetDefultAnimation(const std::shared_ptr<Platform::Engine::AnimationClip>& clip);
    // Hangs `target` on a bone of the model: no offset, no rotation, unit scale, role layer, active.
    void AttachToBone(int bone, Platform::Engine::Transform* target);

    // ---- effects, shadow and click box --------------------------------------------------------------
    // Switches the named effect of a caller's key on or off; the effect id, 0 when refused. The
    // parameter text is "<resource key>;<node path>[;r,g,b,a...]".
    uint64_t CreateRoleEffect(const std::string& _UserGUID, bool _IsAdd, const std::string& _Param);
    // Adds one copy of a particle effect, or removes the newest; the effect id, 0 when none to remove.
    uint64_t CreateParticleRoleEffect(int64_t _ID, bool _IsAdd);
    // Adds and removes copies until each particle id has its count and absent ids have none.
    void OnRoleEffectChange(const std::vector<std::pair<int64_t, int>>& counts);
    // Shows or hides the direct children of a model node ("/" the model itself); kept until clear while
    // no model is completed.
    void SetEffectVisible(const std::string& nodePath, bool isShow);
    void ShowLevelUpEffect();
    void ShowDanceEffect();
    void StopDanceEffect();
    void SetBoxState(bool enable);
    const ParticleIDs& ParticleIDMap() const { return m_ParticleIDMap; }

    // ---- clothes, wings, dye ------------------------------------------------------------------------
    void OnRoleClothDressChange();
    void OnRoleWingDressChange();
    void SetDyePlan(uint32_t plan1, uint32_t plan2);

    // ---- placement ---------------------------------------------------------------------------------
    void SetLocalPositionXZ(float x, float z);
    void SetLocalPosition(Vector3 v);
    void SetPosition(Vector3 v);
    // A server grid position, applied once the scene can take it.
    virtual void SetGrid(int gridX, int gridY);
    void SetDir(eDirection8 d);
    virtual void SetDir(int dir) { SetDir(static_cast<eDirection8>(static_cast<uint8_t>(dir))); }
    void SetOppositeDir(eDirection8 d);
    // Turns toward the logic position (x, z) by the attack-direction rule; from the same tile that is Up.
    void SetLookAt(int x, int z);
    void Rotate(Vector3 euler);
    // Sets the model object's world rotation; the facing stays what it was.
    void SetRotation(Platform::Engine::Quaternion rotation);
    void AddMonitorLocalPosition(void (*listener)(Vector3, Vector3));
    void DelMonitorLocalPosition(void (*listener)(Vector3, Vector3));
    template <class C> void AddMonitorLocalPosition(C* receiver, void (C::*method)(Vector3, Vector3))
    {
        m_CurrentLocalPosition.UnRegister(receiver, method);
        m_CurrentLocalPosition.Register(receiver, method);
    }
    template <class C> void DelMonitorLocalPosition(C* receiver, void (C::*method)(Vector3, Vector3))
    {
        m_CurrentLocalPosition.UnRegister(receiver, method);
    }

    Vector3 LocalPosition() const { return m_CurrentLocalPosition.Get(); }
    CorvaFramework::Tile LogicPos() const { return m_LogicPos; }
    int LogicPosX() const { return m_LogicPos.x; }
    int LogicPosZ() const { return m_LogicPos.z; }
    eDirection8 CurrentDirection() const { return m_CurrentDir; }
    // The grid position that waits for the scene; the zero tile when none waits.
    CorvaFramework::Tile ServerInitCachedGrid() const { return m_ServerInitCachedGrid; }
    // The logic tile of a logic position: each coordinate times 6.25, halves to the even neighbour.
    static CorvaFramework::Tile LogicTileOf(float x, float z);

    // ---- readers -----------------------------------------------------------------------------------
    // The waiting id first, so every reader sees the model asked for.
    int ModelID() const { return m_WaitLoadModelId != NoModel ? m_WaitLoadModelId : m_ModelID; }
    int ClothID() const { return m_ClothID; }
    void ClothID(int value) { m_ClothID = value; }
    uint32_t CurModelDyeIDPlan1 = 0;
    uint32_t CurModelDyeIDPlan2 = 0;
    const std::shared_ptr<CorvaFramework::CGameObject>& Go() const { return m_GameObj; }
    // Asks for what a walk step's placement reads in the wrapper (its handle, the position and the held
    // angles), ahead of it.
    void PrefetchPlacement() const;
    Vector3 Position() const;
    float ModelScale() const { return m_ModelScale; }
    float LastSetScale() const { return m_LastSetScale; }
    bool IsHideInSceneItem() const { return m_IsHideInSceneItem; }
    Platform::Engine::Animation* animation() const;
    bool ModelCompleted() const { return m_ModelCompleted; }
    float ModelHeight() const { return m_ModelHeight; }
    void ModelHeight(float value) { m_ModelHeight = value; }
    int32_t CurrentModelRes() const { return m_CurrentModelRes; }
    uint64_t ModelObjID() const { return m_ModelObjID; }
    Platform::Engine::SkinnedMeshRenderer* MainSkin() const;
    Platform::Engine::Transform* Bone(int bone) const;
    int WingID() const { return m_WingID; }
    int WingGradeNum() const { return m_WingGradeNum; }
    int32_t WingResId() const { return m_WingResId; }
    Platform::Engine::BoxCollider* Box() const;
    // The world bounds of the click box (corners through the model object's transform); empty at the
    // origin without a box.
    Platform::Engine::Bounds bounds() const;
    // The fight view's renderer-saving operation; no step of the model calls it, clear empties it.
    void SetTempShdaerCall(std::function<void()> call) { m_TempShdaerCall = std::move(call); }
    const std::function<void()>& TempShdaerCall() const { return m_TempShdaerCall; }
    const std::shared_ptr<CorvaFramework::CGameObject>& ShadowObj() const { return m_ShadowObj; }
    const std::shared_ptr<CorvaFramework::CGameObject>& ColliderObj() const { return m_ColliderObj; }
    Platform::Engine::MeshRenderer* ShadowMeshRender() const;
    // The effect object of an id; none while it loads or when it is off.
    CorvaFramework::CGameObject* EffectObj(uint64_t id) const;
    bool IsEffectLoading(uint64_t id) const;
    const std::shared_ptr<CorvaFramework::CGameObject>& HeadCloth() const { return m_NewHeadGo; }
    const std::shared_ptr<CorvaFramework::CGameObject>& WingObj() const { return m_WingObj; }
    const std::shared_ptr<CorvaFramework::CGameObject>& WingEffectOnModel() const
    {
        return m_WingUpgradeEffectOnModel;
    }
    const std::shared_ptr<CorvaFramework::CGameObject>& WingEffectOnWing1() const
    {
        return m_WingUpgradeEffectOnWing1;
    }
    const std::shared_ptr<CorvaFramework::CGameObject>& WingEffectOnWing2() const
    {
        return m_WingUpgradeEffectOnWing2;
    }
    const std::vector<Platform::Engine::ObjectRef<Platform::Engine::TrailRenderer>>& Trails() const
    {
        return m_Trails;
    }

private:
    // Effects (RoleModelEffects.cpp).
    uint64_t NextEffectId();
    void RecordEffect(uint64_t id, bool on);
    void LoadEffect(uint64_t id, int32_t resKey, const std::string& param);
    void LoadParticleEffect(uint64_t id, int64_t particleId);
    void LoadNamedEffect(uint64_t id, const std::string& param);
    void OnEffectLoaded(int32_t key, CorvaFramework::Asset& asset);
    void DeleteEffect(uint64_t id);
    void DeleteAllEffects();
    void LoadAllEffects();
    void ApplyEffectSwitch(const std::string& nodePath, bool isShow);
    void ApplyStoredEffectSwitches();
    void DestroyDanceEffect();
    void DestroyLevelUpEffect();
    void CollectTrails(Platform::Engine::SceneObject* go);
    void ClearTrails();
    void LoadShadow();
    void OnShadowTexture(CorvaFramework::Asset& asset);
    void OnShadowShader(CorvaFramework::Asset& asset);
    void SetUpShadow();
    void DetachShadow();
    void BuildCollider();
    void DetachCollider();
    // Dress (RoleModelDress.cpp).
    void RefreshDye();
    void CheckCloth();
    void SetModelKeepWeapon(int modelID);
    void AttachHeadCloth(int32_t resKey);
    void RevertHeadCloth();
    void CheckWing();
    void AttachWing(int wingId);
    void OnWingLoaded(int wingId, CorvaFramework::Asset& asset);
    void DestroyWing();
    void ShowBuiltInWing(bool show);
    Platform::Engine::SceneObject* SpineNode() const;
    void AttachWingGradeOnModel();
    void AttachWingGradeOnWing();
    void ApplyMarryCarOffset();
    const MarryCarOffsets& MarryCarOffsetData();
    // Loads a resource for this element; the answer is dropped once the element is gone or destroyed.
    void LoadForModel(int32_t key, std::function<void(RoleModel&, int32_t, CorvaFramework::Asset&)> ready);

    void OnCreateModel(int32_t resKey, Platform::Engine::SceneObject* go, uint64_t dataID);
    void OnModelHandle();
    void ReadSkinPaths(int32_t resKey);
    void FindSkinsAndBones();
    void RecordModelRes(int32_t resKey) const;
    void CancelPendingCreation();
    void ApplyAlpha(float alpha);
    void OnSceneLoadLogic(const CorvaFramework::BaseMessage& message);
    void OnSelfTileChanged(CorvaFramework::Tile oldValue, CorvaFramework::Tile newValue);
    void ApplyCachedGrid();
    void ListenToSceneLoad(bool listen);
    bool IsLimited() const;
    void RestoreScale();
    bool FacingStands(eDirection8 d) const;
    void TurnTo(eDirection8 d);

    int m_ModelID = NoModel;
    int m_ClothID = 0;
    int m_WingID = 0;
    int m_WingGradeNum = 0;
    // What a walking frame reads and writes, together at the front (the element is fetched a line or two
    // ahead of its update); a holder's change path sits at its end.
    std::shared_ptr<CorvaFramework::CGameObject> m_GameObj;
    eDirection8 m_CurrentDir = eDirection8::Down;
    // What a full turn to `dir` left: the rotation of `transform` under a parent turned `parent`, and the
    // angles held for the reset. Once a second full turn from that state gave it back bit for bit, the
    // same turn on the untouched state is skipped: it would only write the same values again.
    struct Facing
    {
        const Platform::Engine::Transform* transform = nullptr;
        eDirection8 dir = eDirection8::None;
        bool hasParent = false;
        bool confirmed = false;
        Platform::Engine::Quaternion parent;
        Platform::Engine::Quaternion local;
        Vector3 held;
    };
    Facing m_Facing;
    CorvaFramework::Tile m_LogicPos;
    CorvaFramework::DataChangeDetectionVector3 m_CurrentLocalPosition{100};
    CorvaFramework::DataChangeDetectionTile m_DetectionLogicPos{100};
    std::shared_ptr<CorvaFramework::ParticleCGameObject> m_LevelUpEffect;
    std::shared_ptr<CorvaFramework::ParticleCGameObject> m_StartDanceEffect;
    int32_t m_CurrentModelRes = -1;
    Platform::Engine::ObjectRef<Platform::Engine::Animation> m_Animation;
    std::shared_ptr<CorvaFramework::CGameObject> m_ShadowObj;
    std::shared_ptr<CorvaFramework::CGameObject> m_ColliderObj;
    Platform::Engine::ObjectRef<Platform::Engine::MeshRenderer> m_ShadowMeshRender;
    float m_ModelHeight = 1.0f;
    float m_ModelScale = 1.0f;
    float m_LastSetScale = 1.0f;
    float m_ChangeModelPreSetScale = 0.0f;
    std::string m_BodyEffect;
    bool m_IsHideInSceneItem = false;
    std::vector<Platform::Engine::ObjectRef<Platform::Engine::TrailRenderer>> m_Trails;
    CorvaFramework::Tile m_ServerInitCachedGrid;
    std::string m_MainSkinPath;
    Platform::Engine::ObjectRef<Platform::Engine::BoxCollider> m_Box;
    std::string m_HeadSkinPath;
    std::shared_ptr<CorvaFramework::CGameObject> m_NewHeadGo;
    std::shared_ptr<CorvaFramework::CGameObject> m_WingObj;
    int32_t m_WingResId = 0;
    std::shared_ptr<CorvaFramework::CGameObject> m_WingUpgradeEffectOnModel;
    std::shared_ptr<CorvaFramework::CGameObject> m_WingUpgradeEffectOnWing1;
    std::shared_ptr<CorvaFramework::CGameObject> m_WingUpgradeEffectOnWing2;
    Platform::Engine::ObjectRef<Platform::Engine::SkinnedMeshRenderer> m_MainSkin;
    Platform::Engine::ObjectRef<Platform::Engine::SkinnedMeshRenderer> m_HeadSkin;
    Platform::Engine::ObjectRef<Platform::Engine::SkinnedMeshRenderer> m_WingSkin;
    Platform::Engine::ObjectRef<Platform::Engine::SkinnedMeshRenderer> m_HeadClothSkin;
    std::array<Platform::Engine::ObjectRef<Platform::Engine::SkinnedMeshRenderer>, BoneCount> m_BonesSkinMesh;
    // The bone nodes; held by their objects, since a transform lives inside its object.
    std::array<Platform::Engine::ObjectRef<Platform::Engine::SceneObject>, BoneCount> m_BonesTransforms;
    bool m_ModelCompleted = false;
    std::shared_ptr<Platform::Engine::Texture2D> m_ShadowTexture;
    std::function<void()> m_TempShdaerCall;
    uint64_t m_ModelObjID = 0;
    int m_WaitLoadModelId = NoModel;
    std::optional<MarryCarOffsets> MARRY_CAR_OFFSET_DATA;
    bool m_IsOnSetRoleGrid = false;
    Platform::Runtime::OrderedDictionary<std::string, std::pair<uint64_t, std::string>> m_UserIDMap;
    ParticleIDs m_ParticleIDMap;
    std::vector<std::pair<uint64_t, bool>> m_Effects;
    // An entry without a wrapper while its resource loads.
    Platform::Runtime::OrderedDictionary<uint64_t, std::shared_ptr<CorvaFramework::CGameObject>> m_EffectObjs;
    Platform::Runtime::OrderedDictionary<int32_t, std::vector<std::pair<uint64_t, std::string>>>
        m_EffectDataCache;
    Platform::Runtime::OrderedDictionary<std::string, bool> m_EffectSwitchData;
    // Resource answers that outlive the element see it gone.
    std::shared_ptr<RoleModel*> m_Self;
    bool m_ListeningSceneLoad = false;
    bool m_ListeningSelfTile = false;
};

} // namespace CorvaGame
