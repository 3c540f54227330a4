#pragma once
// The 3D preview host of a window: a raw image showing the render target of a preview camera. The
// previewed models hang under a root of the control's own that survives scene loads. While it renders,
// the control owns one of four reserved render layers; that layer's camera sees only it and is shared by
// reference count among the controls on the layer, so up to four previews render without seeing each
// other or the world.

#include "framework/gui/UIElement.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace Platform::Engine
{
class Animation;
class Camera;
class Material;
class RawImage;
struct BaseEventData;
} // namespace Platform::Engine

namespace CorvaFramework
{

class CameraRef;
class GUIRawImageChild;

class GUIRawImage : public UIElement
{
public:
    static constexpr int32_t EnumAnimationName = static_cast<int32_t>(eUIMember::spriteName);
    static constexpr int32_t EnumCameraData = static_cast<int32_t>(eUIMember::spriteName1);
    static constexpr int32_t EnumIsAnimation = static_cast<int32_t>(eUIMember::spriteName2);
    static constexpr int32_t EnumPrefabRotation = static_cast<int32_t>(eUIMember::spriteName3);
    static constexpr int32_t EnumPrefabName = static_cast<int32_t>(eUIMember::font_name);
    static constexpr int32_t EnumRoot = static_cast<int32_t>(eUIMember::go) + 2;
    static constexpr int32_t ImgSize = 512;
    static constexpr float prefabSize = 0.7f;

    // The layers a preview can own, in the order they are handed out.
    static constexpr std::array<eLayer, 4> RenderLayers{eLayer::RoleImage, eLayer::RoleImage2,
                                                        eLayer::RoleImage3, eLayer::RoleImage4};

    // Size 0 by 0 takes the texture edge of lv; a name that is not empty makes the model child.
    static std::shared_ptr<GUIRawImage> CreateRawImage(bool isAnimation, const std::string& key,
                                                       const std::string& PrefabName, int32_t x, int32_t y,
                                                       const ElementPtr& parent, int32_t lv, bool autoDepth,
                                                       int32_t w, int32_t h);
    // 256, 512, 1024, 2048 for levels 1 to 4; 512 otherwise.
    static int32_t TextureEdge(int32_t lv);

    // --- properties ---
    Vector3 ModleRotation() const;
    void ModleRotation(Vector3 value);
    bool IsAnimation() const;
    void IsAnimation(bool value);
    std::string CameraData() const;
    void CameraData(const std::optional<std::string>& value);
    int32_t CameraCullingMask() const;
    std::string AnimationName() const;
    void AnimationName(const std::string& value);
    std::string PrefabName() const;
    // The model child while it is registered and not released.
    std::shared_ptr<GUIRawImageChild> Prefab() const;
    void Prefab(const std::shared_ptr<GUIRawImageChild>& child);
    Platform::Engine::Animation* Animation() const;
    std::shared_ptr<CGameObject> RootCG() const;
    Platform::Engine::SceneObject* RootObj() const;
    Platform::Engine::RawImage* RawImage() const;
    bool GOActive() const;
    // The shared camera of the layer the culling mask names; none while not rendering.
    std::shared_ptr<CorvaFramework::CameraRef> CameraRef() const;
    Platform::Engine::Camera* Camera() const;
    int32_t imgSize() const noexcept { return m_imgSize; }
    void imgSize(int32_t value) noexcept { m_imgSize = value; }

    using UIElement::Visible;
    bool Visible() const override;
    void Visible(bool value) override;

    // --- operations ---
    void AddToCamera();
    void AddCameraCullingMask(eLayer layer);
    void SetPrefabLossyScale(float size);
    void CacheAnimation(const std::string& animationName);
    // Passed on to the model child; nothing without one.
    void ReplaceWeapon(int32_t weaponId, int32_t move, int32_t roleModelId, int64_t effectId);
    void UpdateRoleParticleEffect(const std::string& _EffectDatas);
    void RefreshDyeSkin(uint32_t planId1, uint32_t planId2);
    void RefreshWingById(int32_t wingId);
    void RefreshWingUpgradeEffect(int32_t gradeNum);
    // The preview keeps no extra objects of its own: these do nothing, answer zero or none.
    void SetCGameObjLocalScale(int32_t /*index*/, float /*x*/, float /*y*/, float /*z*/) {}
    void SetCGameObjEulerAngles(int32_t /*index*/, float /*x*/, float /*y*/, float /*z*/) {}
    void SetCGameObjLocalPosition(int32_t /*index*/, float /*x*/, float /*y*/, float /*z*/) {}
    void RemoveCGameObj(int32_t /*index*/) {}
    void SetCGameObjVisible(int32_t /*index*/, bool /*tmp*/) {}
    void AddCGameObj(int32_t /*index*/, const std::string& /*name*/, bool /*isChild*/) {}
    Vector3 GetCGameObjLocalScale(int32_t /*index*/, float /*x*/, float /*y*/, float /*z*/) const
    {
        return Vector3::zero();
    }
    Vector3 GetCGameObjEulerAngles(int32_t /*index*/, float /*x*/, float /*y*/, float /*z*/) const
    {
        return Vector3::zero();
    }
    Vector3 GetCGameObjLocalPosition(int32_t /*index*/) const { return Vector3::zero(); }
    std::shared_ptr<CGameObject> GetCGameObj(int32_t /*index*/) const { return nullptr; }
    bool OnDrag(const Boxed& key, const Platform::Engine::BaseEventData* eventData);
    bool OnPointerClick(const Boxed& key, const Platform::Engine::BaseEventData* eventData);
    void AutoSize();

    // --- class operations ---
    static void EnqueueRender(const std::shared_ptr<GUIRawImage>& raw);
    static void DequeueRender(const std::shared_ptr<GUIRawImage>& raw);
    static void CheckRawDic();
    static std::string GetReplaceShaderName(const std::string& name);
    static void ReplaceShader(Platform::Engine::Material* material);
    // Children first, then the shared materials of the object's sprite mesh and of every renderer.
    static void ReplaceShader(Platform::Engine::SceneObject* go);
    // Owner guid per reserved layer (0: free), in hand-out order.
    static const std::array<std::pair<eLayer, uint64_t>, 4>& rawDic();
    // The layers that have a camera, with it.
    static const std::map<eLayer, std::shared_ptr<CorvaFramework::CameraRef>>& CamDic();
    // Frees every layer and destroys every camera (between tests).
    static void ResetClassState();

    // --- element overrides ---
    bool isInitializeCheck() const override;
    void OnCreate(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void OnDestroy() override;
    void AddChild(const ElementPtr& child) override;
    void OnVisible(bool value) override;
    using UIElement::OnResoure;
    void OnResoure(const std::string& key, const EngineAsset& instance) override;

protected:
    bool OnSetMember(int32_t key, SValue& value) override;
    void OnChangedMember(int32_t key, const SValue& value) override;
    void CollectEventMethods() override;

private:
    struct State;
    static State& Shared();
    std::shared_ptr<GUIRawImage> Self();
    void CreateCam(eLayer layer);
    void ReleaseCam();
    void ApplyCameraData(const std::string& text);

    std::string prefabGuid;
    int32_t m_imgSize = ImgSize;
    EngineAsset m_MatAsset;
};

} // namespace CorvaFramework
