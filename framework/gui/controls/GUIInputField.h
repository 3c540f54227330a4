#pragma once
// The text entry of the windows: a background image and the engine input field on the main scene
// object, a "Text" child for the entry and a "PlaceholderText" child. Every entry passes the length
// limit before it is kept; a cut raises the length-limit event. A password field hands scripts a fixed
// mask and never shows, logs or dumps its entry.

#include "framework/gui/GUITextElementServices.h"
#include "framework/gui/controls/GUISelectable.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Text.h"

#include <functional>
#include <optional>
#include <string>

namespace CorvaFramework
{

class GUIInputField : public GUISelectable
{
public:
    using InputType = Platform::Engine::InputField::InputType;
    using ContentType = Platform::Engine::InputField::ContentType;
    using LineType = Platform::Engine::InputField::LineType;

    static constexpr int32_t Enum_TextComponent = 20;
    static constexpr int32_t Enum_Placeholder = 21;
    // What scripts get for a non-empty password entry, whatever its length.
    static constexpr const char* PasswordMask = "******";

    static std::shared_ptr<GUIInputField>
    CreateInputField(const std::string& key, const std::string& targetGraphic,
                     const std::string& placeholderText, int32_t x, int32_t y, const ElementPtr& parent,
                     eTransition transition, const std::string& font_name, int32_t w, int32_t h,
                     int32_t borderX, int32_t borderY, InputType inputFieldType, ContentType contentType,
                     bool autoDepth);

    void SetInputText(const std::string& text);
    std::string GetInputText() const;
    void Select();
    void UnSelect();
    void MoveTextEnd();
    void SetPlaceholderTxtColor(Platform::Engine::Color colour);
    void AutoSize();
    void OnValueChanged(const std::string& text);
    // Called by name by the element's event dispatch; true lets the event reach the scripts.
    bool OnPointerClick(const Boxed& key, const Platform::Engine::BaseEventData* eventData);
    bool OnEndEdit(const Boxed& key, const Platform::Engine::BaseEventData* eventData);

    // --- members ---
    using GUISelectable::DisableSprite;
    using GUISelectable::HighlightSprite;
    using GUISelectable::NormalSprite;
    using GUISelectable::PressSprite;
    using GUISelectable::Transition;
    virtual int32_t FontSize() const;
    virtual void FontSize(int32_t value);
    virtual std::string FontName() const;
    virtual void FontName(const std::string& value);
    virtual Platform::Engine::Color TextColor() const;
    virtual void TextColor(Platform::Engine::Color value);
    virtual int32_t InputLength() const;
    virtual void InputLength(int32_t value);
    virtual bool IsCharLengthEqually() const;
    virtual void IsCharLengthEqually(bool value);
    virtual Platform::Engine::HorizontalWrapMode HorizontalOverflow() const;
    virtual void HorizontalOverflow(Platform::Engine::HorizontalWrapMode value);
    virtual Platform::Engine::VerticalWrapMode VerticalOverflow() const;
    virtual void VerticalOverflow(Platform::Engine::VerticalWrapMode value);
    // The accepted entry; writing it passes the length limit.
    virtual std::string Text() const;
    virtual void Text(const std::string& value);
    virtual std::optional<std::string> PlaceholderText() const;
    virtual void PlaceholderText(const std::string& value);
    virtual LineType InputLineType() const;
    virtual void InputLineType(LineType value);
    virtual ContentType InputContentType() const;
    virtual void InputContentType(ContentType value);
    virtual InputType InputFieldType() const;
    virtual void InputFieldType(InputType value);
    virtual bool OnInputStrLengthLimit(const Boxed& newText);
    using GUISelectable::Interactable;
    Platform::Engine::TextAnchor LabelAlignment() const;
    void LabelAlignment(Platform::Engine::TextAnchor value);
    Platform::Engine::TextAnchor PlaceholderAlignment() const;
    void PlaceholderAlignment(Platform::Engine::TextAnchor value);
    bool IsPassword() const;

    // --- scene parts (null when missing) ---
    Platform::Engine::InputField* InputField() const;
    std::shared_ptr<CGameObject> TextComponent() const;
    std::shared_ptr<CGameObject> Placeholder() const;
    Platform::Engine::Text* TextUI() const;
    Platform::Engine::Text* PlaceholderUI() const;
    Platform::Engine::Image* TargetGraphicImg() const;

    // --- element overrides ---
    bool isInitializeCheck() const override;
    void OnCreate(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void OnDestroy() override;
    void OnResoureSprite(const std::string& name,
                         const std::shared_ptr<Platform::Engine::Sprite>& sprite) override;
    using UIElement::OnResoure;
    // The font arrives under its resource key.
    virtual void OnResoure(const std::string& name, const TextElementResource& resource);
    // A loaded instance from the element's resource book: its font, when it holds one, arrives as above.
    void OnResoure(const std::string& key, const EngineAsset& instance) override;

protected:
    bool OnSetMember(int32_t key, SValue& value) override;
    void OnChangedMember(int32_t key, const SValue& value) override;
    void CollectEventMethods() override;

private:
    void ReleaseFont();
    void EachText(const std::function<void(Platform::Engine::Text&)>& apply) const;

    TextElementResource m_Font;
    bool m_HoldsFont = false;
};

} // namespace CorvaFramework
