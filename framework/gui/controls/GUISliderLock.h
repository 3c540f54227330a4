#pragma once
// The slide-to-unlock control: a background, a caption over it, a fill inside a fill area and a handle
// inside a slide area, over the unlock component. Only the handle catches the pointer. The unlock reaches
// the scripts once; presses and releases reach them only while the control is interactable. Ready once
// its fill sprite has arrived or failed.

#include "framework/gui/controls/GUISelectable.h"
#include "framework/gui/controls/SliderLock.h"
#include "platform/engine/Image.h"
#include "platform/engine/Text.h"

#include <memory>
#include <string>

namespace CorvaFramework
{

class GUISliderLock : public GUISelectable
{
public:
    static constexpr int32_t Enum_Handle = 20;
    static constexpr int32_t Enum_HandleAreaRect = 21;
    static constexpr int32_t Enum_Label = 22;
    static constexpr int32_t Enum_Fill = 23;
    static constexpr int32_t Enum_FillAreaRect = 24;
    static constexpr int32_t Enum_Bg = 26;
    static constexpr int32_t Enum_Label_Color = 694;

    static std::shared_ptr<GUISliderLock> CreateSliderLock(const std::string& key, const std::string& handle,
                                                           const std::string& fill, const std::string& bg, int32_t x,
                                                           int32_t y, int32_t w, int32_t h, const ElementPtr& parent,
                                                           bool interactable, eTransition transition, int32_t dir,
                                                           bool autoSize, bool autoDepth);

    using GUISelectable::NormalSprite;
    std::string FillImgName() const;
    void FillImgName(const std::string& value);
    std::string BgImgName() const;
    void BgImgName(const std::string& value);
    int32_t Direction() const;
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
    virtual std::string TextString() const;
    virtual void TextString(const std::string& value);
    virtual Platform::Engine::Color Label_Color() const;
    virtual void Label_Color(Platform::Engine::Color value);
    std::string FontName() const;
    int32_t FontSize() const;
    void FontSize(int32_t value);

    std::shared_ptr<CGameObject> Handle() const;
    std::shared_ptr<CGameObject> Fill() const;
    std::shared_ptr<CGameObject> Bg() const;
    std::shared_ptr<CGameObject> Label() const;
    Platform::Engine::Text* LabelText() const;
    Platform::Engine::Image* HandleImg() const;
    Platform::Engine::Image* FillImg() const;
    Platform::Engine::Image* BgImg() const;
    SliderLock* m_Slider() const;

    // The name stored for a sprite member; "" for any other key.
    std::string GetSpriteName(int32_t key) const;
    void ClearSliderSprite();
    void OnSliderUnlockHandle();
    void ReSize();

    bool isInitializeCheck() const override;
    void OnCreate(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void OnDestroy() override;
    void OnSize(int32_t width, int32_t height) override;
    void OnResoureSprite(const std::string& name,
                         const std::shared_ptr<Platform::Engine::Sprite>& sprite) override;
    // A font becomes the caption's font; anything else is ignored.
    void OnResoure(const std::string& key, const EngineAsset& instance) override;
    using UIElement::OnResoure;

protected:
    void FontName(const std::string& value);
    void Direction(int32_t value);
    void Interactable(bool value);
    void IsAutoSize(bool value);
    bool OnSetMember(int32_t key, SValue& value) override;
    void OnChangedMember(int32_t key, const SValue& value) override;
    void CollectEventMethods() override;

private:
    Platform::Engine::SceneObject* Slot(int32_t key) const;
    Platform::Engine::Image* ImageOf(int32_t key) const;

    // The caption's font while this element holds it.
    EngineAsset m_Font;
};

} // namespace CorvaFramework
