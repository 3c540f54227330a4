#pragma once
// The "GUI" script table's operations on buttons, plain labels, input fields, pictures, frame animations
// and toggles that are more than a member call (GUI.bind binds the rest to the controls, nil-guarded):
// the creators, which take a nil text as empty, and the text setters, which do the same. A null control
// makes a setter do nothing and a getter answer null.

#include "framework/gui/GUILabel.h"
#include "framework/gui/controls/GUIButton.h"
#include "framework/gui/controls/GUIInputField.h"
#include "framework/gui/controls/GUIMaskSprite.h"
#include "framework/gui/controls/GUISprite.h"
#include "framework/gui/controls/GUISpriteFrame.h"
#include "framework/gui/controls/GUIToggle.h"
#include "platform/engine/math/Color.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace CorvaFramework
{

class GUIScriptAPIControls
{
public:
    using ElementPtr = std::shared_ptr<UIElement>;
    using ButtonPtr = std::shared_ptr<GUIButton>;
    using LabelPtr = std::shared_ptr<GUILabel>;
    using InputPtr = std::shared_ptr<GUIInputField>;
    using TogglePtr = std::shared_ptr<GUIToggle>;
    using SpritePtr = std::shared_ptr<GUISprite>;
    using MaskSpritePtr = std::shared_ptr<GUIMaskSprite>;
    using FramePtr = std::shared_ptr<GUISpriteFrame>;
    using Color = Platform::Engine::Color;
    using Text = std::optional<std::string>;
    using eTransition = GUISelectable::eTransition;
    using TextAnchor = Platform::Engine::TextAnchor;

    // A button's drag as scripts start it: with no pointer data. False for nil.
    static bool OnDrag(const ButtonPtr& obj, const Platform::Runtime::Boxed& key);

    // ---- creators --------------------------------------------------------------------------------
    static ButtonPtr CreateButton(const std::string& key, const std::string& sprite, int32_t x, int32_t y,
                                  const ElementPtr& parent, eTransition transition,
                                  const Text& text = std::nullopt, int32_t w = 0, int32_t h = 0,
                                  bool autoSize = true, bool autoDepth = false);
    static LabelPtr CreateText(const std::string& key, const Text& text, int32_t x, int32_t y,
                               const ElementPtr& parent, int32_t w = 0, int32_t h = 0,
                               const std::string& font_name = "system", bool isRich = false,
                               bool autoDepth = false, bool autoSize = true);
    static InputPtr
    CreateInputField(const std::string& key, const std::string& targetGraphic, const Text& placeholderText,
                     int32_t x, int32_t y, const ElementPtr& parent, eTransition transition,
                     const std::string& font_name = "system", int32_t w = 0, int32_t h = 0,
                     int32_t borderX = 0, int32_t borderY = 0,
                     GUIInputField::InputType inputFieldType = GUIInputField::InputType::Standard,
                     GUIInputField::ContentType contentType = GUIInputField::ContentType::Standard,
                     bool autoDepth = false);
    static TogglePtr CreateToggle(const std::string& key, const std::string& targetGraphic,
                                  const std::string& graphic, int32_t x, int32_t y, const ElementPtr& parent,
                                  eTransition transition, bool isOn = true, int32_t w = 0, int32_t h = 0,
                                  bool autoDepth = false);

    static SpritePtr CreateSprite(const std::string& key, const std::string& sprite, int32_t x, int32_t y,
                                  const ElementPtr& parent, bool autoSize = true, int32_t w = 0,
                                  int32_t h = 0, bool autoDepth = false);
    static MaskSpritePtr CreateMaskSprite(const std::string& key, const std::string& sprite, int32_t x,
                                          int32_t y, const ElementPtr& parent, bool autoSize = true,
                                          int32_t w = 0, int32_t h = 0, bool autoDepth = false);
    static FramePtr CreateSpriteFrame(const std::string& key, const std::string& TextureName, int32_t x,
                                      int32_t y, const ElementPtr& parent, bool autoDepth = false,
                                      int32_t w = 0, int32_t h = 0);

    static void SetButtonText(const ButtonPtr& obj, const Text& value);
    static void SetButtonSpriteName(const ButtonPtr& obj, const Text& value);

    static void SetLabelText(const LabelPtr& obj, const Text& value);

    // A password field's entry never comes back: the reading is its mask.
    static void SetInputText(const InputPtr& obj, const Text& value);

    // ---- pictures and frame animations -------------------------------------------------------------
    static void SetSpriteSpriteName(const SpritePtr& obj, const Text& value);
};

} // namespace CorvaFramework
