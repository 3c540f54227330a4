#pragma once
// One role model inside a raw image preview. Its main object hangs under the preview's root and the
// model under that main object; the model comes from the model pool or the resource module by its
// numeric resource key, takes the element's render layer, the preview's world scale and the model
// rotation.

#include "framework/gui/UIElement.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Platform::Engine
{
class Animation;
class AnimationClip;
struct BaseEventData;
} // namespace Platform::Engine

namespace CorvaFramework
{

class GUIRawImageChild : public UIElement
{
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
    void PrefabName(const std::string& value);
    std::shared_ptr<CGameObject> Prefab() const;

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
    // Clips by resource key; a key without clip is requested and pending.
    std::map<int32_t, std::shared_ptr<Platform::Engine::AnimationClip>> m_AnimationDic;

    virtual bool OnAnimationCallBack(const Boxed& key);

    bool isInitializeCheck() const override;
    void OnCreate(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void OnRelease() override;
    void OnDestroy() override {}
    using UIElement::OnResoure;
    void OnResoure(const std::string& key, const EngineAsset& instance) override;
    void InitializeCallBack() override;
    // Forgets what hangs on the model; the model and the ids stay.
    void Clear();

protected:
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

    // The loaded clip instances, for their release.
    std::map<int32_t, EngineAsset> m_ClipAssets;
    Platform::RoutineHandle m_lastAniCallBack;
};

} // namespace CorvaFramework
