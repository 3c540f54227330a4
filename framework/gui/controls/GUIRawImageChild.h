#pragma once
// One role model inside a raw image preview. Its main object hangs under the preview's root and the
// model under that main object; the model comes from the model pool or the resource module by its
// numeric resource key, takes the element's render layer, the preview's world scale and the model
// rotation.

#include "framework/gui/UIElement.h"

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/ObjectRef.h"

namespace Platform::Engine
{
class Animation;
class AnimationClip;
class Material;
class SceneObject;
class SkinnedMeshRenderer;
struct BaseEventData;
} // namespace Platform::Engine

namespace CorvaFramework
{

class ParticleCGameObject;

// A model arrives through LoadModel's own pool or resource callbacks; nothing loads one through the
// element's resource loading, so OnResoure takes clips only and has no model branch. Tests reach the
// protected PrefabName writer and Clear through GUIRawImageChildTestAccess.
class GUIRawImageChild : public UIElement
{
    friend struct GUIRawImageChildTestAccess;

public:
    static constexpr int32_t EnumAnimationName = static_cast<int32_t>(eUIMember::spriteName);
    static constexpr int32_t EnumIsAnimation = static_cast<int32_t>(eUIMember::spriteName2);
    static constexpr int32_t EnumPrefabRotation = static_cast<int32_t>(eUIMember::spriteName3);
    static constexpr int32_t EnumPrefabName = static_cast<int32_t>(eUIMember::font_name);
    static constexpr int32_t EnumPrefab = static_cast<int32_t>(eUIMember::poolgo);
    static constexpr float prefabSize = 0.7f;
    static constexpr const char* MODEL_DEFAULT_ROOT_NAME = "Bip001";

    // None, and nothing made, when parent is not a raw image preview.
    static std::shared_ptr<GUIRawImageChild> CreateRawImageChild(bool isAnimation, const std::string& key,
                                                                 const std::string& PrefabName, int32_t x,
                                                                 int32_t y, const ElementPtr& parent);
    static std::shared_ptr<GUIRawImageChild>
    CreateRawImageChildWithPool(bool isAnimation, const std::string& key, const std::string& PrefabName,
                                int32_t x, int32_t y, const ElementPtr& parent);
    static std::shared_ptr<GUIRawImageChild>
    CreateRawImageChildWithClothId(bool isAnimation, const std::string& key, const std::string& PrefabName,
                                   int32_t x, int32_t y, const ElementPtr& parent, int32_t clothId);

    // Role movements whose clip loops as the default clip; every other movement plays once.
    static constexpr int32_t NONE = -1;
    static constexpr int32_t STAND_W1 = 0;
    static constexpr int32_t STAND_W2 = 1;
    static constexpr int32_t WAVE = 4;
    static constexpr int32_t SALUTE = 5;
    static constexpr int32_t ATTSTAND_W1 = 13;
    static constexpr int32_t ATTSTAND_W2 = 14;

    // Chooses the model from the avatar model table (the clothing's row when it has one).
    void SetModelID(int32_t id);
    // Plays the role movement's clip of the model's animation table; nothing before a model id is set.
    void PlayAnimation(int32_t movement);
    // Requests the clip of that name, or plays it again when it is there.
    void CacheAnimation(const std::string& animationName);
    void SetPrefabLossyScale(float size);
    void SetLocalScale(float x, float y, float z);
    void SetEulerAngles(int32_t x, int32_t y, int32_t z);
    void SetLocalPosition(float x, float y, float z);
    Vector3 GetLocalScale() const;
    Vector3 GetEulerAngles() const;
    Vector3 GetLocalPosition() const;
    // Turns the model about its vertical axis by minus the drag's horizontal movement.
    void Rotate(const Boxed& key, const Platform::Engine::BaseEventData* eventData);

    Vector3 ModleRotation() const;
    void ModleRotation(Vector3 value);
    bool IsAnimation() const;
    void IsAnimation(bool value);
    std::string AnimationName() const;
    void AnimationName(const std::string& value);
    std::string PrefabName() const;
    std::shared_ptr<CGameObject> Prefab() const;
    // The model's animation component; none without model.
    Platform::Engine::Animation* Animation() const { return ModelAnimation(); }

    // --- dress: weapons, wing, dye ---
    using WeaponList = std::vector<std::shared_ptr<CGameObject>>;
    // Changes weapon, movement and weapon effect when anything differs; roleModelId 0 keeps the model id.
    void ReplaceWeapon(int32_t weaponId, int32_t move, int32_t roleModelId, int64_t effectId);
    // 0 removes the wing and shows the model's own wing node again.
    void RefreshWingById(int32_t wingId);
    // 0 removes the upgrade effects; nothing while no wing id is set.
    void RefreshWingUpgradeEffect(int32_t gradeNum);
    // Loads the upgrade effect of grade m_WingGradeNum that hangs on the model itself (the script's
    // "ReadTableUtil.GetWingUpgradeResId1"); on arrival it replaces the one there before.
    void AttachWingGradeEffectOnModel();
    void RefreshDyeSkin(uint32_t planId1, uint32_t planId2);
    virtual void WeaponCallBack(const WeaponList& list);

    // --- particle effects and node switches ---
    // "id,count;id,count": makes the instance counts match; an empty text changes nothing.
    void UpdateRoleParticleEffect(const std::string& _EffectDatas);
    // The instance id added or removed; 0 when there was none to remove.
    uint64_t CreateParticleRoleEffect(uint64_t _ID, bool _IsAdd);
    void SetRoleParticleEffectVisible(const std::string& nodePath, bool isShow, const std::string& param);
    void UpdateEffectLst(int64_t key, bool value);
    // The last instance id handed out, across all previews.
    static uint64_t& ROLE_EFFECT_ID();

    // --- shaders ---
    static std::string GetReplaceShaderName(const std::string& name);
    static void ReplaceShader(Platform::Engine::Material* material);
    // Children first, then the shared materials of the object's sprite mesh and of every renderer.
    static void ReplaceShader(Platform::Engine::SceneObject* go);

    bool isCreateWithPool = false;
    uint64_t prefabCallBackId = 0;
    int32_t m_ClothId = 0;
    int32_t m_ClothResId = 0;
    int32_t m_LastModelId = -1;
    int32_t m_LastModelWeapenId = -1;
    std::string m_MainSkinPath;
    std::string m_HeadSkinPath;
    int32_t m_LastRoleMovement = NONE;
    std::string m_LastRoleMovementRes;
    int64_t m_LastWeaponEffectId = 0;
    uint64_t createId1 = 0;
    uint64_t createId2 = 0;
    WeaponList mWeapon;
    std::vector<std::shared_ptr<ParticleCGameObject>> mEffectsOnWeapon;
    int32_t m_WingId = 0;
    int32_t m_WingResId = 0;
    int32_t m_WingGradeNum = 0;
    std::shared_ptr<CGameObject> m_WingPrefab;
    std::shared_ptr<CGameObject> m_WingUpgradeEffectOnWing1;
    std::shared_ptr<CGameObject> m_WingUpgradeEffectOnWing2;
    std::shared_ptr<CGameObject> m_WingUpgradeEffectOnModel;
    std::shared_ptr<CGameObject> m_HeadPrefab;
    Platform::Engine::ObjectRef<Platform::Engine::SkinnedMeshRenderer> m_PrefabMainSkin;
    Platform::Engine::ObjectRef<Platform::Engine::SkinnedMeshRenderer> m_PrefabHeadSkin;
    // Wanted instances per effect id, oldest first, in the order the ids first appeared.
    std::vector<std::pair<uint64_t, std::vector<uint64_t>>> m_ParticleIDMap;
    // The effect object per instance; none while it loads.
    std::map<uint64_t, std::shared_ptr<CGameObject>> m_EffectObjs;
    // Loads waiting per resource key: (instance, parameter text), oldest first.
    std::map<int32_t, std::vector<std::pair<uint64_t, std::string>>> m_EffectDataCache;
    // Node switches by path, in the order first set: (show, names).
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> m_EffectSwitchData;
    std::vector<std::pair<int64_t, bool>> m_Effects;
    // Clips by resource key; a key without clip is requested and pending.
    std::map<int32_t, std::shared_ptr<Platform::Engine::AnimationClip>> m_AnimationDic;

    virtual bool OnAnimationCallBack(const Boxed& key);
    // The clip pool's arrival form (nothing in the client requests clips through the pool): the request
    // is forgotten; a clip for a destroyed element, or none, goes back to the pool; a clip still asked
    // for in m_AnimationDic plays as a loaded one does, any other goes back too.
    void OnCreateAnimationClip(int32_t resKey, const std::shared_ptr<Platform::Engine::AnimationClip>& clip,
                               const std::any& parameter, uint64_t requestId);
    // Pending clip-pool requests.
    std::set<uint64_t> m_ClipPoolRequests;

    bool isInitializeCheck() const override;
    void OnCreate(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void OnRelease() override;
    void OnDestroy() override {}
    using UIElement::OnResoure;
    void OnResoure(const std::string& key, const EngineAsset& instance) override;
    void InitializeCallBack() override;

protected:
    // The decimal resource key of the model; writing another name tears the old model down first.
    void PrefabName(const std::string& value);
    // Forgets what hangs on the model; the model and the ids stay.
    void Clear();

    void CollectEventMethods() override;
    bool OnSetMember(int32_t key, SValue& value) override;
    void OnChangedMember(int32_t key, const SValue& value) override;

private:
    static std::shared_ptr<GUIRawImageChild> Make(bool isAnimation, const std::string& key,
                                                  const std::string& PrefabName, int32_t x, int32_t y,
                                                  const ElementPtr& parent, bool withPool,
                                                  const int32_t* clothId);
    std::shared_ptr<GUIRawImageChild> Self();
    void LoadModel(int32_t key);
    // The model's arrival: wraps it, hangs it under the main object, places and scales it.
    void OnResourePrefab(int32_t key, Platform::Engine::SceneObject* object, EngineAsset source);
    void ScaleToWorld(float size);
    // A clip of m_AnimationDic arrived (none: not a clip): added to the model and played when named.
    void OnClip(int32_t key, std::shared_ptr<Platform::Engine::AnimationClip> clip);
    Platform::Engine::Animation* ModelAnimation() const;
    // The model's engine object; none without model.
    Platform::Engine::SceneObject* ModelGo() const;
    // True while the element lives, is not destroyed and has no model yet: a routine waits on.
    static bool WaitsForModel(const std::weak_ptr<GUIRawImageChild>& self);
    int32_t MapMovement(int32_t movement) const;
    bool NeedReplaceWeapon(int32_t weaponId, int32_t move, int64_t effectId, int32_t roleModelId) const;
    void DestroyWeapons(bool objects);
    void OnWeaponEffect(const std::string& key, Platform::Engine::SceneObject* result);
    // The NodePath of the first Spine1 bone of the model's bone row (row 0 with `fallback`); "" for none.
    std::string Spine1Path(bool fallback) const;
    void DestroyWing();
    void DealSpecialRoleWingNode(bool visible);
    void OnWingArrived(Platform::Engine::SceneObject* go, EngineAsset source);
    void AttachWingUpgradeEffect();
    void OnWingUpgradeArrived(const class Asset& asset);
    void OnWingGradeOnModelArrived(const class Asset& asset);
    // Loads bundle `key` and hands it to `arrived` while this child lives and is not destroyed.
    void LoadForSelf(int32_t key, void (GUIRawImageChild::*arrived)(const class Asset&));
    void LoadHeadAttachment();
    void OnHeadArrived(Platform::Engine::SceneObject* go, EngineAsset source);
    void DestroyDyedMaterials();
    // The effects' part of the arrival routine: the backlog loaded and the switches applied again.
    void AfterArrival();
    // An arrival of a resource no longer asked for: the effects and switches again, onto a model only.
    void AfterOtherArrival();
    void LoadAllRoleEffect();
    void OnSetRoleEffectVisible();
    void DelAllEffects();
    void OnLoadParticleEffect(uint64_t id, uint64_t instance);
    void DelRoleEffect(uint64_t instance);
    void OnRoleEffectArrived(int32_t key, const class Asset& asset);
    // The default effect node when a path is empty: "Bip001", or "/" for a model without that child.
    std::string DefaultEffectNode() const;
    void ApplySwitch(const std::string& nodePath, bool isShow, const std::string& param);

    // The loaded clip instances, for their release.
    std::map<int32_t, EngineAsset> m_ClipAssets;
    Platform::RoutineHandle m_lastAniCallBack;
    std::vector<std::shared_ptr<Platform::Engine::Material>> m_DyedMaterials;
};

} // namespace CorvaFramework
