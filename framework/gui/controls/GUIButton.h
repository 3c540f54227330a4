#pragma once
// The push button: an image showing the normal sprite and the engine button on the main scene object,
// with a caption in the child text object "Text". The state sprites follow the selectable base; the
// tints apply to the button's colour block only under a colour-tint transition. Without a transition a
// button that is not interactable shows the grey materials on its image and caption.

#include "framework/gui/GUITextElementServices.h"
#include "framework/gui/controls/GUISelectable.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Material.h"
#include "platform/engine/Text.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace CorvaFramework
{

class GUIButton : public GUISelectable
{
public:
    using Color = Platform::Engine::Color;

    // The members of the caption object and the caption colour.
    static constexpr eUIMember Enum_Label = eUIMember::go_1;
    static constexpr eUIMember Enum_Label_Color = eUIMember::btn_Label_Color;

    GUIButton() = default;

    // Width and height both 0 take the sprite's size from the sprite table. The normal sprite is set
    // before the transition, since sprite swap derives the state sprites from its name.
    static std::shared_ptr<GUIButton> CreateButton(const std::string& key, const std::string& sprite,
                                                   int32_t x, int32_t y, const ElementPtr& parent,
                                                   eTransition transition, const std::string& text, int32_t w,
                                                   int32_t h, bool autoSize, bool autoDepth);

    // The state tints; a write is kept only under a colour-tint transition.
    virtual Color NormalColor() const;
    virtual void NormalColor(Color value);
    virtual Color HighlightedColor() const;
    virtual void HighlightedColor(Color value);
    virtual Color Label_Color() const;
    virtual void Label_Color(Color value);
    virtual Color PressedColor() const;
    virtual void PressedColor(Color value);
    virtual Color DisabledColor() const;
    virtual void DisabledColor(Color value);
    virtual std::string TextString() const;
    virtual void TextString(const std::optional<std::string>& value);
    virtual bool AutoSize() const;
    virtual void AutoSize(bool value);
    std::string FontName() const;
    void FontName(const std::string& value);
    int32_t FontSize() const;
    void FontSize(int32_t value);
    using GUISelectable::Interactable;
    bool PlayClickSound() const { return m_PlayClickSound; }
    void PlayClickSound(bool value) { m_PlayClickSound = value; }

    Platform::Engine::Button* ButtonComponent() const;
    Platform::Engine::Image* Img() const;
    // The caption object's text component; null without one.
    Platform::Engine::Text* LabelText() const;
    std::shared_ptr<CGameObject> Label() const;

    // A parameterless click listener on the engine button.
    void AddButtonOnClickEvent(std::function<void()> action);
    // Makes the button the event system's selected object.
    void Select();
    // Only while the button component exists; otherwise nothing, and the read gives none.
    void SetButtonSpriteName(const std::optional<std::string>& name);
    std::optional<std::string> GetButtonSpriteName() const;
    // The image takes its sprite's native size; nothing without a sprite.
    void ImageAutoSize();

    // Pointer handlers by name: true lets the event go on to the scripts.
    bool OnPointerClick(const Boxed& key, const Platform::Engine::BaseEventData* data);
    bool OnPointerDown(const Boxed& key, const Platform::Engine::BaseEventData* data);
    bool OnPointerUp(const Boxed& key, const Platform::Engine::BaseEventData* data);
    bool OnPointerEnter(const Boxed& key, const Platform::Engine::BaseEventData* data);
    bool OnPointerExit(const Boxed& key, const Platform::Engine::BaseEventData* data);
    bool OnDrag(const Boxed& key, const Platform::Engine::BaseEventData* data);

    bool isInitializeCheck() const override;
    void OnCreate(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void OnDestroy() override;
    void OnResoureSprite(const std::string& name,
                         const std::shared_ptr<Platform::Engine::Sprite>& sprite) override;
    using UIElement::OnResoure;
    // The caption's font and the two grey materials arrive under their keys.
    void OnResoure(const std::string& key, const EngineAsset& instance) override;

    using GUISelectable::NormalSprite;
    using GUISelectable::Transition;

protected:
    bool OnSetMember(int32_t key, SValue& value) override;
    void OnChangedMember(int32_t key, const SValue& value) override;
    void CollectEventMethods() override;

private:
    // Removes the highlighted, pressed and disabled sprites and empties their names.
    void ClearButtonSprite();
    // Auto size: a content-size fitter on the main object keeps it at its image's sprite size.
    void FitToPreferredSize(bool fit);
    void SetTint(int32_t key, Color value);
    void ApplyTint(int32_t key, Color value);
    // The outline members act on the caption; the shadow stays on the main object.
    void ApplyCaptionOutline(int32_t key, const SValue& value);
    // Asks for each grey material not held yet; the held ones are applied again.
    void LoadGrayMaterials();
    // An interactable button clears the material of its image and caption, a disabled one shows the grey
    // ones.
    void ApplyGrayMaterials();
    void ReleaseCaptionFont();
    void ReleaseGrayMaterials();

    bool m_PlayClickSound = false;
    TextElementResource m_Font;
    bool m_HoldsFont = false;
    // The held grey instances (image, caption) and the materials made of them.
    EngineAsset m_GrayMatAsset;
    EngineAsset m_GrayFontMatAsset;
    std::shared_ptr<Platform::Engine::Material> m_GrayMaterial;
    std::shared_ptr<Platform::Engine::Material> m_GrayFontMaterial;
};

} // namespace CorvaFramework
