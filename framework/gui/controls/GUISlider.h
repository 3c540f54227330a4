#pragma once
// The value slider of the windows: a background, a fill inside a fill area and a handle inside a slide
// area, over the hooked engine slider. Scripts hear a value change only when it starts at the slider
// (a drag), never for a value they store themselves. The element is ready once its fill sprite has
// arrived or failed.

#include "framework/gui/controls/ExtSlider.h"
#include "framework/gui/controls/GUISelectable.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"

#include <memory>
#include <string>

namespace CorvaFramework
{

class GUISlider : public GUISelectable
{
public:
    static constexpr int32_t Enum_Handle = 20;
    static constexpr int32_t Enum_HandleAreaRect = 21;
    static constexpr int32_t Enum_Fill = 23;
    static constexpr int32_t Enum_FillAreaRect = 24;
    static constexpr int32_t Enum_Bg = 26;

    static std::shared_ptr<GUISlider> CreateSlider(const std::string& key, const std::string& handle,
                                                   const std::string& fill, const std::string& bg, int32_t x,
                                                   int32_t y, int32_t w, int32_t h, const ElementPtr& parent,
                                                   float value, bool interactable, eTransition transition,
                                                   float min, float max, int32_t dir, bool autoSize,
                                                   bool autoDepth);

    using GUISelectable::NormalSprite;
    std::string FillImgName() const;
    void FillImgName(const std::string& value);
    std::string BgImgName() const;
    void BgImgName(const std::string& value);
    int32_t Direction() const;
    float Value() const;
    void Value(float value);
    float Max() const;
    float Min() const;
    Vector2 HandleSize() const;
    void HandleSize(Vector2 value);
    Vector2 FillSize() const;
    void FillSize(Vector2 value);
    Vector2 BgSize() const;
    void BgSize(Vector2 value);
    bool Interactable() const;
    bool IsAutoSize() const;
    UIAroundPivot HandlePivot() const;
    void HandlePivot(UIAroundPivot value);

    std::shared_ptr<CGameObject> Handle() const;
    std::shared_ptr<CGameObject> Fill() const;
    std::shared_ptr<CGameObject> Bg() const;
    Platform::Engine::Image* HandleImg() const;
    Platform::Engine::Image* FillImg() const;
    Platform::Engine::Image* BgImg() const;
    ExtSlider* m_Slider() const;

    // The name stored for a sprite member; "" for any other key.
    std::string GetSpriteName(int32_t key) const;
    void ClearSliderSprite();
    void OnSliderValueChange(float value);
    void ReSize();

    bool isInitializeCheck() const override;
    void OnCreate(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void OnDestroy() override;
    void OnSize(int32_t width, int32_t height) override;
    void OnResoureSprite(const std::string& name,
                         const std::shared_ptr<Platform::Engine::Sprite>& sprite) override;

protected:
    void Direction(int32_t value);
    void Max(float value);
    void Min(float value);
    void Interactable(bool value);
    void IsAutoSize(bool value);
    bool OnSetMember(int32_t key, SValue& value) override;
    void OnChangedMember(int32_t key, const SValue& value) override;
    void CollectEventMethods() override;

private:
    Platform::Engine::SceneObject* Slot(int32_t key) const;
    Platform::Engine::Image* ImageOf(int32_t key) const;
};

} // namespace CorvaFramework
