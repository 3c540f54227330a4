#pragma once
// The "GUI" script table's operations on buttons, plain labels, input fields, pictures, frame
// animations and toggles, with the
// classes and enumerations those scripts pass. Each operation takes the control class it acts on, so a
// name shared by several controls (SetInteractable, GetInteractable, Select) picks the form by the
// object's class; nil fits every form and reaches the first, which does nothing. A null control makes a
// setter or action do nothing and a getter answer 0, false, null or opaque white. Creators forward
// their arguments unchanged. The GUI script API's registration calls BindClasses, then Register.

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

namespace Platform::Lua
{
class LuaBinder;
class LuaTableBinder;
} // namespace Platform::Lua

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

    // ---- buttons ---------------------------------------------------------------------------------
    static void SetButtonLabel_Color(const ButtonPtr& obj, Color value);
    static Color GetButtonLabel_Color(const ButtonPtr& obj);
    static void SetButtonPressedColor(const ButtonPtr& obj, Color value);
    static Color GetButtonPressedColor(const ButtonPtr& obj);
    static void SetButtonDisabledColor(const ButtonPtr& obj, Color value);
    static Color GetButtonDisabledColor(const ButtonPtr& obj);
    static void SetInteractable(const ButtonPtr& obj, bool value);
    static bool GetInteractable(const ButtonPtr& obj);
    static void SetButtonFontSize(const ButtonPtr& obj, int32_t value);
    static int32_t GetButtonFontSize(const ButtonPtr& obj);
    static void SetButtonText(const ButtonPtr& obj, const Text& value);
    static Text GetButtonText(const ButtonPtr& obj);
    static void SetButtonPlayClickSound(const ButtonPtr& obj, bool value);
    static bool GetButtonPlayClickSound(const ButtonPtr& obj);
    static void SetButtonSpriteName(const ButtonPtr& obj, const Text& value);
    static Text GetButtonSpriteName(const ButtonPtr& obj);
    static void Select(const ButtonPtr& obj);

    // ---- plain labels ----------------------------------------------------------------------------
    static float GetLabelLabelPreferHeight(const LabelPtr& obj);
    static float GetLabelLabelPreferWidth(const LabelPtr& obj);
    static bool GetLabelLabelActive(const LabelPtr& obj);
    static void SetLabelLabelType(const LabelPtr& obj, GUILabelType value);
    static GUILabelType GetLabelLabelType(const LabelPtr& obj);
    static void SetLabelText(const LabelPtr& obj, const Text& value);
    static Text GetLabelText(const LabelPtr& obj);
    static void SetLabelFontSize(const LabelPtr& obj, int32_t value);
    static int32_t GetLabelFontSize(const LabelPtr& obj);
    static void SetLabelLineSpacing(const LabelPtr& obj, float value);
    static float GetLabelLineSpacing(const LabelPtr& obj);
    static void SetLabelAlignment(const LabelPtr& obj, TextAnchor value);
    static TextAnchor GetLabelAlignment(const LabelPtr& obj);
    static void LabelSetAutoSize(const LabelPtr& obj, bool autoSize);
    static void LabelSetFontSizeBestFit(const LabelPtr& obj);

    // ---- input fields ----------------------------------------------------------------------------
    static void SetInteractable(const InputPtr& obj, bool value);
    static bool GetInteractable(const InputPtr& obj);
    static void SetInputFontSize(const InputPtr& obj, int32_t value);
    static int32_t GetInputFontSize(const InputPtr& obj);
    static void SetInputTextColor(const InputPtr& obj, Color value);
    static Color GetInputTextColor(const InputPtr& obj);
    static void SetInputInputLength(const InputPtr& obj, int32_t value);
    static int32_t GetInputInputLength(const InputPtr& obj);
    static void SetInputIsCharLengthEqually(const InputPtr& obj, bool value);
    static bool GetInputIsCharLengthEqually(const InputPtr& obj);
    static Text GetInputPlaceholderText(const InputPtr& obj);
    static void SetInputLabelAlignment(const InputPtr& obj, TextAnchor value);
    static TextAnchor GetInputLabelAlignment(const InputPtr& obj);
    static void SetInputPlaceholderAlignment(const InputPtr& obj, TextAnchor value);
    static TextAnchor GetInputPlaceholderAlignment(const InputPtr& obj);
    static void SetInputLineType(const InputPtr& obj, GUIInputField::LineType value);
    static GUIInputField::LineType GetInputLineType(const InputPtr& obj);
    static GUIInputField::ContentType GetInputContentType(const InputPtr& obj);
    static GUIInputField::InputType GetInputInputType(const InputPtr& obj);
    static void SetPlaceholderTxtColor(const InputPtr& obj, Color value);
    // A password field's entry never comes back: the reading is its mask.
    static void SetInputText(const InputPtr& obj, const Text& value);
    static Text GetInputText(const InputPtr& obj);
    static void Select(const InputPtr& obj);
    static void UnSelect(const InputPtr& obj);
    static void MoveTextEnd(const InputPtr& obj);

    // ---- pictures and frame animations -------------------------------------------------------------
    static void SetSpriteSpriteName(const SpritePtr& obj, const Text& value);
    static Text GetSpriteSpriteName(const SpritePtr& obj);
    static void SetSpriteMiniMapMode(const SpritePtr& obj, bool value);
    static bool GetSpriteMiniMapMode(const SpritePtr& obj);
    static void SetImageFillAmount(const SpritePtr& obj, float value);
    static float GetImageFillAmount(const SpritePtr& obj);
    static void SetImageFillMethod(const SpritePtr& obj, SpriteFillMethod value);
    static SpriteFillMethod GetImageFillMethod(const SpritePtr& obj);
    static void SetSpriteType(const SpritePtr& obj, SpriteType value);
    static SpriteType GetSpriteType(const SpritePtr& obj);
    static void SetInteractable(const SpritePtr& obj, bool value);
    static bool GetInteractable(const SpritePtr& obj);
    static void SetImageGray(const SpritePtr& obj, bool value);
    static bool GetImageGray(const SpritePtr& obj);
    // The animation stops at the frame it shows.
    static void Stop(const FramePtr& obj);
    static void Play(const FramePtr& obj);
    static void SetFrameId(const FramePtr& obj, const std::string& frameid);

    // ---- toggles ---------------------------------------------------------------------------------
    static void SetInteractable(const TogglePtr& obj, bool value);
    static bool GetInteractable(const TogglePtr& obj);
    static void SetToggleIsOn(const TogglePtr& obj, bool isOn);
    static bool GetToggleisOn(const TogglePtr& obj);

    // The control classes with the members scripts reach on them, and the enumerations the operations
    // take.
    static void BindClasses(Platform::Lua::LuaBinder& binder);
    static void Register(Platform::Lua::LuaTableBinder& gui);
};

} // namespace CorvaFramework
