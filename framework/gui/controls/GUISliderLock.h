#pragma once
// The slide-to-unlock control: a background, a caption over it, a fill inside a fill area and a handle
// inside a slide area, over the unlock component. Only the handle catches the pointer. The unlock reaches
// the scripts once; presses and releases reach them only while the control is interactable. Ready once
// its fill sprite has arrived or failed.

#include "framework/gui/controls/GUISliderBase.h"
#include "framework/gui/controls/SliderLock.h"
#include "platform/engine/Text.h"

#include <memory>
#include <string>

namespace CorvaFramework
{

class GUISliderLock : public GUISliderBase
{
public:
    static constexpr int32_t Enum_Label = 22;
    static constexpr int32_t Enum_Label_Color = 694;

    static std::shared_ptr<GUISliderLock> CreateSliderLock(const std::string& key, const std::string& handle,
                                                           const std::string& fill, const std::string& bg,
                                                           int32_t x, int32_t y, int32_t w, int32_t h,
                                                           const ElementPtr& parent, bool interactable,
                                                           eTransition transition, int32_t dir, bool autoSize,
                                                           bool autoDepth);

    virtual std::string TextString() const;
    virtual void TextString(const std::optional<std::string>& value);
    virtual Platform::Engine::Color Label_Color() const;
    virtual void Label_Color(Platform::Engine::Color value);
    std::string FontName() const;
    int32_t FontSize() const;
    void FontSize(int32_t value);

    std::shared_ptr<CGameObject> Label() const;
    Platform::Engine::Text* LabelText() const;
    SliderLock* m_Slider() const;

    void OnSliderUnlockHandle();

    void OnCreate(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void OnDestroy() override;
    // A font becomes the caption's font; anything else is ignored.
    void OnResoure(const std::string& key, const EngineAsset& instance) override;
    using UIElement::OnResoure;

protected:
    void FontName(const std::string& value);
    bool OnSetMember(int32_t key, SValue& value) override;
    void OnChangedMember(int32_t key, const SValue& value) override;
    void CollectEventMethods() override;

private:
    // The caption's font while this element holds it.
    EngineAsset m_Font;
};

} // namespace CorvaFramework
