#pragma once
// The element that owns a role's model object and its placement: the model id, the throttled creation
// through the model pool, the completion sequence the other elements wait for, visibility,
// transparency, scale and body effect, the local position in logic units, the logic tile and the
// eight-way facing. Main thread; the pool may answer inside SetModelImmediate.

#include "framework/utility/DataChangeDetectionTile.h"
#include "framework/utility/DataChangeDetectionVector3.h"
#include "framework/utility/Tile.h"
#include "game/role/RoleElement.h"
#include "game/world/Direction8.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/math/Vector3.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace CorvaFramework
{
class BaseMessage;
class CGameObject;
} // namespace CorvaFramework

namespace Platform::Engine
{
class Animation;
class AnimationClip;
class Renderer;
class SceneObject;
class SkinnedMeshRenderer;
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

    // ---- placement ---------------------------------------------------------------------------------
    void SetLocalPositionXZ(float x, float z);
    void SetLocalPosition(Vector3 v);
    void SetPosition(Vector3 v);
    // A server grid position, applied once the scene can take it.
    virtual void SetGrid(int gridX, int gridY);
    void SetDir(eDirection8 d);
    virtual void SetDir(int dir) { SetDir(static_cast<eDirection8>(static_cast<uint8_t>(dir))); }
    void SetOppositeDir(eDirection8 d);
    void Rotate(Vector3 euler);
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

private:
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

    int m_ModelID = NoModel;
    int m_ClothID = 0;
    int m_WingID = 0;
    int32_t m_CurrentModelRes = -1;
    Platform::Engine::ObjectRef<Platform::Engine::Animation> m_Animation;
    std::shared_ptr<CorvaFramework::CGameObject> m_GameObj;
    std::shared_ptr<CorvaFramework::CGameObject> m_ShadowObj;
    std::shared_ptr<CorvaFramework::CGameObject> m_ColliderObj;
    CorvaFramework::Tile m_LogicPos;
    CorvaFramework::DataChangeDetectionTile m_DetectionLogicPos{100};
    float m_ModelHeight = 1.0f;
    eDirection8 m_CurrentDir = eDirection8::Down;
    float m_ModelScale = 1.0f;
    float m_LastSetScale = 1.0f;
    float m_ChangeModelPreSetScale = 0.0f;
    std::string m_BodyEffect;
    bool m_IsHideInSceneItem = false;
    CorvaFramework::Tile m_ServerInitCachedGrid;
    CorvaFramework::DataChangeDetectionVector3 m_CurrentLocalPosition{100};
    std::string m_MainSkinPath;
    std::string m_HeadSkinPath;
    Platform::Engine::ObjectRef<Platform::Engine::SkinnedMeshRenderer> m_MainSkin;
    Platform::Engine::ObjectRef<Platform::Engine::SkinnedMeshRenderer> m_HeadSkin;
    std::array<Platform::Engine::ObjectRef<Platform::Engine::SkinnedMeshRenderer>, BoneCount> m_BonesSkinMesh;
    // The bone nodes; held by their objects, since a transform lives inside its object.
    std::array<Platform::Engine::ObjectRef<Platform::Engine::SceneObject>, BoneCount> m_BonesTransforms;
    bool m_ModelCompleted = false;
    uint64_t m_ModelObjID = 0;
    int m_WaitLoadModelId = NoModel;
    bool m_IsOnSetRoleGrid = false;
    bool m_ListeningSceneLoad = false;
    bool m_ListeningSelfTile = false;
};

} // namespace CorvaGame
