#include "framework/gui/script/GUIScriptAPIControls.h"

#include "framework/gui/script/GUIScriptAPIClassMembers.h"
#include "framework/gui/controls/GUISlider.h"
#include "framework/gui/script/GUIScriptNilGuard.h"
#include "platform/lua/LuaBinder.h"
#include "platform/lua/LuaEngineValues.h"

namespace CorvaFramework
{

namespace
{

using GUIScriptNilGuard::Read_;
using Api = GUIScriptAPIControls;
using ElementPtr = Api::ElementPtr;
using ButtonPtr = Api::ButtonPtr;
using LabelPtr = Api::LabelPtr;
using InputPtr = Api::InputPtr;
using TogglePtr = Api::TogglePtr;
using SpritePtr = Api::SpritePtr;
using MaskSpritePtr = Api::MaskSpritePtr;
using FramePtr = Api::FramePtr;
using Color = Api::Color;
using Text = Api::Text;
using eTransition = Api::eTransition;
using TextAnchor = Api::TextAnchor;
using InputType = GUIInputField::InputType;
using ContentType = GUIInputField::ContentType;
using LineType = GUIInputField::LineType;

void BindControlEnums(Platform::Lua::LuaBinder& binder)
{
    binder.Enum<eTransition>("Transition", {{"None", eTransition::None},
                                            {"ColorTint", eTransition::ColorTint},
                                            {"SpriteSwap", eTransition::SpriteSwap},
                                            {"Animation", eTransition::Animation}});
    binder.Enum<GUILabelType>(
        "LabelType",
        {{"Free", GUILabelType::Free}, {"ConstW", GUILabelType::ConstW}, {"ConstH", GUILabelType::ConstH}});
    binder.Enum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                           {"UpperCenter", TextAnchor::UpperCenter},
                                           {"UpperRight", TextAnchor::UpperRight},
                                           {"MiddleLeft", TextAnchor::MiddleLeft},
                                           {"MiddleCenter", TextAnchor::MiddleCenter},
                                           {"MiddleRight", TextAnchor::MiddleRight},
                                           {"LowerLeft", TextAnchor::LowerLeft},
                                           {"LowerCenter", TextAnchor::LowerCenter},
                                           {"LowerRight", TextAnchor::LowerRight}});
    binder.Enum<SpriteType>("SpriteType", {{"Simple", SpriteType::Simple},
                                           {"Sliced", SpriteType::Sliced},
                                           {"Tiled", SpriteType::Tiled},
                                           {"Filled", SpriteType::Filled}});
    binder.Enum<SpriteFillMethod>("SpriteFillMethod",
                                  {{"Horizontal_Left", SpriteFillMethod::Horizontal_Left},
                                   {"Horizontal_Right", SpriteFillMethod::Horizontal_Right},
                                   {"Vertical_Bottom", SpriteFillMethod::Vertical_Bottom},
                                   {"Vertical_Top", SpriteFillMethod::Vertical_Top},
                                   {"Radial90_BottomLeft", SpriteFillMethod::Radial90_BottomLeft},
                                   {"Radial90_TopLeft", SpriteFillMethod::Radial90_TopLeft},
                                   {"Radial90_TopRight", SpriteFillMethod::Radial90_TopRight},
                                   {"Radial90_BottomRight", SpriteFillMethod::Radial90_BottomRight},
                                   {"Radial180_Bottom", SpriteFillMethod::Radial180_Bottom},
                                   {"Radial180_Left", SpriteFillMethod::Radial180_Left},
                                   {"Radial180_Top", SpriteFillMethod::Radial180_Top},
                                   {"Radial180_Right", SpriteFillMethod::Radial180_Right},
                                   {"Radial360_Bottom", SpriteFillMethod::Radial360_Bottom},
                                   {"Radial360_Right", SpriteFillMethod::Radial360_Right},
                                   {"Radial360_Top", SpriteFillMethod::Radial360_Top},
                                   {"Radial360_Left", SpriteFillMethod::Radial360_Left}});
    binder.Enum<InputType>("InputField.InputType", {{"Standard", InputType::Standard},
                                                    {"AutoCorrect", InputType::AutoCorrect},
                                                    {"Password", InputType::Password}});
    binder.Enum<ContentType>("InputField.ContentType", {{"Standard", ContentType::Standard},
                                                        {"Autocorrected", ContentType::Autocorrected},
                                                        {"IntegerNumber", ContentType::IntegerNumber},
                                                        {"DecimalNumber", ContentType::DecimalNumber},
                                                        {"Alphanumeric", ContentType::Alphanumeric},
                                                        {"Name", ContentType::Name},
                                                        {"EmailAddress", ContentType::EmailAddress},
                                                        {"Password", ContentType::Password},
                                                        {"Pin", ContentType::Pin},
                                                        {"Custom", ContentType::Custom}});
    binder.Enum<LineType>("InputField.LineType", {{"SingleLine", LineType::SingleLine},
                                                  {"MultiLineSubmit", LineType::MultiLineSubmit},
                                                  {"MultiLineNewline", LineType::MultiLineNewline}});
}

} // namespace

// ---- creators ------------------------------------------------------------------------------------

ButtonPtr GUIScriptAPIControls::CreateButton(const std::string& key, const std::string& sprite, int32_t x,
                                             int32_t y, const ElementPtr& parent, eTransition transition,
                                             const Text& text, int32_t w, int32_t h, bool autoSize,
                                             bool autoDepth)
{
    return GUIButton::CreateButton(key, sprite, x, y, parent, transition, text.value_or(""), w, h, autoSize,
                                   autoDepth);
}

LabelPtr GUIScriptAPIControls::CreateText(const std::string& key, const Text& text, int32_t x, int32_t y,
                                          const ElementPtr& parent, int32_t w, int32_t h,
                                          const std::string& font_name, bool isRich, bool autoDepth,
                                          bool autoSize)
{
    return GUILabel::CreateText(key, text.value_or(""), x, y, parent, w, h, font_name, isRich, autoDepth,
                                autoSize);
}

InputPtr GUIScriptAPIControls::CreateInputField(const std::string& key, const std::string& targetGraphic,
                                                const Text& placeholderText, int32_t x, int32_t y,
                                                const ElementPtr& parent, eTransition transition,
                                                const std::string& font_name, int32_t w, int32_t h,
                                                int32_t borderX, int32_t borderY, InputType inputFieldType,
                                                ContentType contentType, bool autoDepth)
{
    return GUIInputField::CreateInputField(key, targetGraphic, placeholderText.value_or(""), x, y, parent,
                                           transition, font_name, w, h, borderX, borderY, inputFieldType,
                                           contentType, autoDepth);
}

TogglePtr GUIScriptAPIControls::CreateToggle(const std::string& key, const std::string& targetGraphic,
                                             const std::string& graphic, int32_t x, int32_t y,
                                             const ElementPtr& parent, eTransition transition, bool isOn,
                                             int32_t w, int32_t h, bool autoDepth)
{
    return GUIToggle::CreateToggle(key, targetGraphic, graphic, x, y, parent, transition, isOn, w, h,
                                   autoDepth);
}

SpritePtr GUIScriptAPIControls::CreateSprite(const std::string& key, const std::string& sprite, int32_t x,
                                             int32_t y, const ElementPtr& parent, bool autoSize, int32_t w,
                                             int32_t h, bool autoDepth)
{
    return GUISprite::CreateSprite(key, sprite, x, y, parent, autoSize, w, h, autoDepth);
}

MaskSpritePtr GUIScriptAPIControls::CreateMaskSprite(const std::string& key, const std::string& sprite,
                                                     int32_t x, int32_t y, const ElementPtr& parent,
                                                     bool autoSize, int32_t w, int32_t h, bool autoDepth)
{
    return GUIMaskSprite::CreateMaskSprite(key, sprite, x, y, parent, autoSize, w, h, autoDepth);
}

FramePtr GUIScriptAPIControls::CreateSpriteFrame(const std::string& key, const std::string& TextureName,
                                                 int32_t x, int32_t y, const ElementPtr& parent,
                                                 bool autoDepth, int32_t w, int32_t h)
{
    return GUISpriteFrame::CreateSpriteFrame(key, TextureName, x, y, parent, autoDepth, w, h);
}

// ---- buttons -------------------------------------------------------------------------------------

void GUIScriptAPIControls::SetButtonLabel_Color(const ButtonPtr& obj, Color value)
{
    if (obj)
    {
        obj->Label_Color(value);
    }
}
Color GUIScriptAPIControls::GetButtonLabel_Color(const ButtonPtr& obj)
{
    return Read_(obj, Color::white(), [](const GUIButton& b) { return b.Label_Color(); });
}
void GUIScriptAPIControls::SetButtonPressedColor(const ButtonPtr& obj, Color value)
{
    if (obj)
    {
        obj->PressedColor(value);
    }
}
Color GUIScriptAPIControls::GetButtonPressedColor(const ButtonPtr& obj)
{
    return Read_(obj, Color::white(), [](const GUIButton& b) { return b.PressedColor(); });
}
void GUIScriptAPIControls::SetButtonDisabledColor(const ButtonPtr& obj, Color value)
{
    if (obj)
    {
        obj->DisabledColor(value);
    }
}
Color GUIScriptAPIControls::GetButtonDisabledColor(const ButtonPtr& obj)
{
    return Read_(obj, Color::white(), [](const GUIButton& b) { return b.DisabledColor(); });
}
void GUIScriptAPIControls::SetInteractable(const ButtonPtr& obj, bool value)
{
    if (obj)
    {
        obj->Interactable(value);
    }
}
bool GUIScriptAPIControls::GetInteractable(const ButtonPtr& obj)
{
    return Read_(obj, false, [](const GUIButton& b) { return b.Interactable(); });
}
void GUIScriptAPIControls::SetButtonFontSize(const ButtonPtr& obj, int32_t value)
{
    if (obj)
    {
        obj->FontSize(value);
    }
}
int32_t GUIScriptAPIControls::GetButtonFontSize(const ButtonPtr& obj)
{
    return Read_(obj, 0, [](const GUIButton& b) { return b.FontSize(); });
}
void GUIScriptAPIControls::SetButtonText(const ButtonPtr& obj, const Text& value)
{
    if (obj)
    {
        obj->TextString(value.value_or(""));
    }
}
Text GUIScriptAPIControls::GetButtonText(const ButtonPtr& obj)
{
    return Read_(obj, Text(), [](const GUIButton& b) { return b.TextString(); });
}
void GUIScriptAPIControls::SetButtonPlayClickSound(const ButtonPtr& obj, bool value)
{
    if (obj)
    {
        obj->PlayClickSound(value);
    }
}
bool GUIScriptAPIControls::GetButtonPlayClickSound(const ButtonPtr& obj)
{
    return Read_(obj, false, [](const GUIButton& b) { return b.PlayClickSound(); });
}
void GUIScriptAPIControls::SetButtonSpriteName(const ButtonPtr& obj, const Text& value)
{
    if (obj)
    {
        obj->SetButtonSpriteName(value.value_or(""));
    }
}
Text GUIScriptAPIControls::GetButtonSpriteName(const ButtonPtr& obj)
{
    return obj ? obj->GetButtonSpriteName() : std::nullopt;
}
void GUIScriptAPIControls::Select(const ButtonPtr& obj)
{
    if (obj)
    {
        obj->Select();
    }
}

// ---- plain labels --------------------------------------------------------------------------------

float GUIScriptAPIControls::GetLabelLabelPreferHeight(const LabelPtr& obj)
{
    return Read_(obj, 0.0f, [](const GUILabel& l) { return l.PreferHeight(); });
}
float GUIScriptAPIControls::GetLabelLabelPreferWidth(const LabelPtr& obj)
{
    return Read_(obj, 0.0f, [](const GUILabel& l) { return l.PreferWidth(); });
}
bool GUIScriptAPIControls::GetLabelLabelActive(const LabelPtr& obj)
{
    return Read_(obj, false, [](const GUILabel& l) { return l.GOActive(); });
}
void GUIScriptAPIControls::SetLabelLabelType(const LabelPtr& obj, GUILabelType value)
{
    if (obj)
    {
        obj->LabelType(value);
    }
}
GUILabelType GUIScriptAPIControls::GetLabelLabelType(const LabelPtr& obj)
{
    return Read_(obj, GUILabelType::Free, [](const GUILabel& l) { return l.LabelType(); });
}
void GUIScriptAPIControls::SetLabelText(const LabelPtr& obj, const Text& value)
{
    if (obj)
    {
        obj->TextString(value.value_or(""));
    }
}
Text GUIScriptAPIControls::GetLabelText(const LabelPtr& obj)
{
    return Read_(obj, Text(), [](const GUILabel& l) { return l.TextString(); });
}
void GUIScriptAPIControls::SetLabelFontSize(const LabelPtr& obj, int32_t value)
{
    if (obj)
    {
        obj->FontSize(value);
    }
}
int32_t GUIScriptAPIControls::GetLabelFontSize(const LabelPtr& obj)
{
    return Read_(obj, 0, [](const GUILabel& l) { return l.FontSize(); });
}
void GUIScriptAPIControls::SetLabelLineSpacing(const LabelPtr& obj, float value)
{
    if (obj)
    {
        obj->LineSpacing(value);
    }
}
float GUIScriptAPIControls::GetLabelLineSpacing(const LabelPtr& obj)
{
    return Read_(obj, 0.0f, [](const GUILabel& l) { return l.LineSpacing(); });
}
void GUIScriptAPIControls::SetLabelAlignment(const LabelPtr& obj, TextAnchor value)
{
    if (obj)
    {
        obj->Alignment(value);
    }
}
TextAnchor GUIScriptAPIControls::GetLabelAlignment(const LabelPtr& obj)
{
    return Read_(obj, TextAnchor::UpperLeft, [](const GUILabel& l) { return l.Alignment(); });
}
void GUIScriptAPIControls::LabelSetAutoSize(const LabelPtr& obj, bool autoSize)
{
    if (obj)
    {
        obj->SetAutoSize(autoSize);
    }
}
void GUIScriptAPIControls::LabelSetFontSizeBestFit(const LabelPtr& obj)
{
    if (obj)
    {
        obj->SetFontSizeBestFit();
    }
}

// ---- input fields --------------------------------------------------------------------------------

void GUIScriptAPIControls::SetInteractable(const InputPtr& obj, bool value)
{
    if (obj)
    {
        obj->Interactable(value);
    }
}
bool GUIScriptAPIControls::GetInteractable(const InputPtr& obj)
{
    return Read_(obj, false, [](const GUIInputField& f) { return f.Interactable(); });
}
void GUIScriptAPIControls::SetInputFontSize(const InputPtr& obj, int32_t value)
{
    if (obj)
    {
        obj->FontSize(value);
    }
}
int32_t GUIScriptAPIControls::GetInputFontSize(const InputPtr& obj)
{
    return Read_(obj, 0, [](const GUIInputField& f) { return f.FontSize(); });
}
void GUIScriptAPIControls::SetInputTextColor(const InputPtr& obj, Color value)
{
    if (obj)
    {
        obj->TextColor(value);
    }
}
Color GUIScriptAPIControls::GetInputTextColor(const InputPtr& obj)
{
    return Read_(obj, Color::white(), [](const GUIInputField& f) { return f.TextColor(); });
}
void GUIScriptAPIControls::SetInputInputLength(const InputPtr& obj, int32_t value)
{
    if (obj)
    {
        obj->InputLength(value);
    }
}
int32_t GUIScriptAPIControls::GetInputInputLength(const InputPtr& obj)
{
    return Read_(obj, 0, [](const GUIInputField& f) { return f.InputLength(); });
}
void GUIScriptAPIControls::SetInputIsCharLengthEqually(const InputPtr& obj, bool value)
{
    if (obj)
    {
        obj->IsCharLengthEqually(value);
    }
}
bool GUIScriptAPIControls::GetInputIsCharLengthEqually(const InputPtr& obj)
{
    return Read_(obj, false, [](const GUIInputField& f) { return f.IsCharLengthEqually(); });
}
Text GUIScriptAPIControls::GetInputPlaceholderText(const InputPtr& obj)
{
    return obj ? obj->PlaceholderText() : std::nullopt;
}
void GUIScriptAPIControls::SetInputLabelAlignment(const InputPtr& obj, TextAnchor value)
{
    if (obj)
    {
        obj->LabelAlignment(value);
    }
}
TextAnchor GUIScriptAPIControls::GetInputLabelAlignment(const InputPtr& obj)
{
    return Read_(obj, TextAnchor::UpperLeft, [](const GUIInputField& f) { return f.LabelAlignment(); });
}
void GUIScriptAPIControls::SetInputPlaceholderAlignment(const InputPtr& obj, TextAnchor value)
{
    if (obj)
    {
        obj->PlaceholderAlignment(value);
    }
}
TextAnchor GUIScriptAPIControls::GetInputPlaceholderAlignment(const InputPtr& obj)
{
    return Read_(obj, TextAnchor::UpperLeft, [](const GUIInputField& f) { return f.PlaceholderAlignment(); });
}
void GUIScriptAPIControls::SetInputLineType(const InputPtr& obj, LineType value)
{
    if (obj)
    {
        obj->InputLineType(value);
    }
}
LineType GUIScriptAPIControls::GetInputLineType(const InputPtr& obj)
{
    return Read_(obj, LineType::SingleLine, [](const GUIInputField& f) { return f.InputLineType(); });
}
ContentType GUIScriptAPIControls::GetInputContentType(const InputPtr& obj)
{
    return Read_(obj, ContentType::Standard, [](const GUIInputField& f) { return f.InputContentType(); });
}
InputType GUIScriptAPIControls::GetInputInputType(const InputPtr& obj)
{
    return Read_(obj, InputType::Standard, [](const GUIInputField& f) { return f.InputFieldType(); });
}
void GUIScriptAPIControls::SetPlaceholderTxtColor(const InputPtr& obj, Color value)
{
    if (obj)
    {
        obj->SetPlaceholderTxtColor(value);
    }
}
void GUIScriptAPIControls::SetInputText(const InputPtr& obj, const Text& value)
{
    if (obj)
    {
        obj->SetInputText(value.value_or(""));
    }
}
Text GUIScriptAPIControls::GetInputText(const InputPtr& obj)
{
    return Read_(obj, Text(), [](const GUIInputField& f) { return f.GetInputText(); });
}
void GUIScriptAPIControls::Select(const InputPtr& obj)
{
    if (obj)
    {
        obj->Select();
    }
}
void GUIScriptAPIControls::UnSelect(const InputPtr& obj)
{
    if (obj)
    {
        obj->UnSelect();
    }
}
void GUIScriptAPIControls::MoveTextEnd(const InputPtr& obj)
{
    if (obj)
    {
        obj->MoveTextEnd();
    }
}

// ---- pictures and frame animations ---------------------------------------------------------------

void GUIScriptAPIControls::SetSpriteSpriteName(const SpritePtr& obj, const Text& value)
{
    if (obj)
    {
        obj->SpriteName(value.value_or(""));
    }
}
Text GUIScriptAPIControls::GetSpriteSpriteName(const SpritePtr& obj)
{
    return Read_(obj, Text(), [](const GUISprite& s) { return s.SpriteName(); });
}
void GUIScriptAPIControls::SetSpriteMiniMapMode(const SpritePtr& obj, bool value)
{
    if (obj)
    {
        obj->MiniMapMode(value);
    }
}
bool GUIScriptAPIControls::GetSpriteMiniMapMode(const SpritePtr& obj)
{
    return Read_(obj, false, [](const GUISprite& s) { return s.MiniMapMode(); });
}
void GUIScriptAPIControls::SetImageFillAmount(const SpritePtr& obj, float value)
{
    if (obj)
    {
        obj->ImageFillAmount(value);
    }
}
float GUIScriptAPIControls::GetImageFillAmount(const SpritePtr& obj)
{
    return Read_(obj, 0.0f, [](const GUISprite& s) { return s.ImageFillAmount(); });
}
void GUIScriptAPIControls::SetImageFillMethod(const SpritePtr& obj, SpriteFillMethod value)
{
    if (obj)
    {
        obj->ImageFillMethod(value);
    }
}
SpriteFillMethod GUIScriptAPIControls::GetImageFillMethod(const SpritePtr& obj)
{
    return Read_(obj, SpriteFillMethod::Horizontal_Left,
                 [](const GUISprite& s) { return s.ImageFillMethod(); });
}
void GUIScriptAPIControls::SetSpriteType(const SpritePtr& obj, SpriteType value)
{
    if (obj)
    {
        obj->ImageType(value);
    }
}
SpriteType GUIScriptAPIControls::GetSpriteType(const SpritePtr& obj)
{
    return Read_(obj, SpriteType::Simple, [](const GUISprite& s) { return s.ImageType(); });
}
void GUIScriptAPIControls::SetInteractable(const SpritePtr& obj, bool value)
{
    if (obj)
    {
        obj->Interactable(value);
    }
}
bool GUIScriptAPIControls::GetInteractable(const SpritePtr& obj)
{
    return Read_(obj, false, [](const GUISprite& s) { return s.Interactable(); });
}
void GUIScriptAPIControls::SetImageGray(const SpritePtr& obj, bool value)
{
    if (obj)
    {
        obj->ImageGray(value);
    }
}
bool GUIScriptAPIControls::GetImageGray(const SpritePtr& obj)
{
    return Read_(obj, false, [](const GUISprite& s) { return s.ImageGray(); });
}
void GUIScriptAPIControls::Stop(const FramePtr& obj)
{
    if (obj)
    {
        obj->Stop();
    }
}
void GUIScriptAPIControls::Play(const FramePtr& obj)
{
    if (obj)
    {
        obj->Play();
    }
}
void GUIScriptAPIControls::SetFrameId(const FramePtr& obj, const std::string& frameid)
{
    if (obj)
    {
        obj->SetFrameId(frameid);
    }
}

// ---- toggles -------------------------------------------------------------------------------------

void GUIScriptAPIControls::SetInteractable(const TogglePtr& obj, bool value)
{
    if (obj)
    {
        obj->Interactable(value);
    }
}
bool GUIScriptAPIControls::GetInteractable(const TogglePtr& obj)
{
    return Read_(obj, false, [](const GUIToggle& t) { return t.Interactable(); });
}
void GUIScriptAPIControls::SetToggleIsOn(const TogglePtr& obj, bool isOn)
{
    if (obj)
    {
        obj->SetToggleIsOn(isOn);
    }
}
bool GUIScriptAPIControls::GetToggleisOn(const TogglePtr& obj)
{
    return Read_(obj, false, [](const GUIToggle& t) { return t.isOn(); });
}

// ---- registration --------------------------------------------------------------------------------

void GUIScriptAPIControls::BindClasses(Platform::Lua::LuaBinder& binder)
{
    BindControlEnums(binder);
    GUIScriptAPIClassMembers::BindClasses(binder);
}

void GUIScriptAPIControls::Register(Platform::Lua::LuaTableBinder& gui)
{
    using Key = const std::string&;
    using Parent = const ElementPtr&;
    using T = eTransition;

    // Creators: one form per count of trailing arguments left out.
    gui.Function(
        "CreateButton",
        [](Key key, Key sprite, int32_t x, int32_t y, Parent parent, T transition)
        { return Api::CreateButton(key, sprite, x, y, parent, transition); },
        [](Key key, Key sprite, int32_t x, int32_t y, Parent parent, T transition, const Text& text)
        { return Api::CreateButton(key, sprite, x, y, parent, transition, text); },
        [](Key key, Key sprite, int32_t x, int32_t y, Parent parent, T transition, const Text& text,
           int32_t w) { return Api::CreateButton(key, sprite, x, y, parent, transition, text, w); },
        [](Key key, Key sprite, int32_t x, int32_t y, Parent parent, T transition, const Text& text,
           int32_t w, int32_t h)
        { return Api::CreateButton(key, sprite, x, y, parent, transition, text, w, h); },
        [](Key key, Key sprite, int32_t x, int32_t y, Parent parent, T transition, const Text& text,
           int32_t w, int32_t h, bool autoSize)
        { return Api::CreateButton(key, sprite, x, y, parent, transition, text, w, h, autoSize); },
        &Api::CreateButton);
    gui.Function(
        "CreateText",
        [](Key key, const Text& text, int32_t x, int32_t y, Parent parent)
        { return Api::CreateText(key, text, x, y, parent); },
        [](Key key, const Text& text, int32_t x, int32_t y, Parent parent, int32_t w)
        { return Api::CreateText(key, text, x, y, parent, w); },
        [](Key key, const Text& text, int32_t x, int32_t y, Parent parent, int32_t w, int32_t h)
        { return Api::CreateText(key, text, x, y, parent, w, h); },
        [](Key key, const Text& text, int32_t x, int32_t y, Parent parent, int32_t w, int32_t h, Key font)
        { return Api::CreateText(key, text, x, y, parent, w, h, font); },
        [](Key key, const Text& text, int32_t x, int32_t y, Parent parent, int32_t w, int32_t h, Key font,
           bool isRich) { return Api::CreateText(key, text, x, y, parent, w, h, font, isRich); },
        [](Key key, const Text& text, int32_t x, int32_t y, Parent parent, int32_t w, int32_t h, Key font,
           bool isRich, bool autoDepth)
        { return Api::CreateText(key, text, x, y, parent, w, h, font, isRich, autoDepth); },
        &Api::CreateText);
    gui.Function(
        "CreateInputField",
        [](Key key, Key graphic, const Text& placeholder, int32_t x, int32_t y, Parent parent, T transition)
        { return Api::CreateInputField(key, graphic, placeholder, x, y, parent, transition); },
        [](Key key, Key graphic, const Text& placeholder, int32_t x, int32_t y, Parent parent, T transition,
           Key font)
        { return Api::CreateInputField(key, graphic, placeholder, x, y, parent, transition, font); },
        [](Key key, Key graphic, const Text& placeholder, int32_t x, int32_t y, Parent parent, T transition,
           Key font, int32_t w)
        { return Api::CreateInputField(key, graphic, placeholder, x, y, parent, transition, font, w); },
        [](Key key, Key graphic, const Text& placeholder, int32_t x, int32_t y, Parent parent, T transition,
           Key font, int32_t w, int32_t h)
        { return Api::CreateInputField(key, graphic, placeholder, x, y, parent, transition, font, w, h); },
        [](Key key, Key graphic, const Text& placeholder, int32_t x, int32_t y, Parent parent, T transition,
           Key font, int32_t w, int32_t h, int32_t borderX) {
            return Api::CreateInputField(key, graphic, placeholder, x, y, parent, transition, font, w, h,
                                         borderX);
        },
        [](Key key, Key graphic, const Text& placeholder, int32_t x, int32_t y, Parent parent, T transition,
           Key font, int32_t w, int32_t h, int32_t borderX, int32_t borderY)
        {
            return Api::CreateInputField(key, graphic, placeholder, x, y, parent, transition, font, w, h,
                                         borderX, borderY);
        },
        [](Key key, Key graphic, const Text& placeholder, int32_t x, int32_t y, Parent parent, T transition,
           Key font, int32_t w, int32_t h, int32_t borderX, int32_t borderY, InputType inputType)
        {
            return Api::CreateInputField(key, graphic, placeholder, x, y, parent, transition, font, w, h,
                                         borderX, borderY, inputType);
        },
        [](Key key, Key graphic, const Text& placeholder, int32_t x, int32_t y, Parent parent, T transition,
           Key font, int32_t w, int32_t h, int32_t borderX, int32_t borderY, InputType inputType,
           ContentType contentType)
        {
            return Api::CreateInputField(key, graphic, placeholder, x, y, parent, transition, font, w, h,
                                         borderX, borderY, inputType, contentType);
        },
        &Api::CreateInputField);
    gui.Function(
        "CreateToggle",
        [](Key key, Key target, Key graphic, int32_t x, int32_t y, Parent parent, T transition)
        { return Api::CreateToggle(key, target, graphic, x, y, parent, transition); },
        [](Key key, Key target, Key graphic, int32_t x, int32_t y, Parent parent, T transition, bool isOn)
        { return Api::CreateToggle(key, target, graphic, x, y, parent, transition, isOn); },
        [](Key key, Key target, Key graphic, int32_t x, int32_t y, Parent parent, T transition, bool isOn,
           int32_t w) { return Api::CreateToggle(key, target, graphic, x, y, parent, transition, isOn, w); },
        [](Key key, Key target, Key graphic, int32_t x, int32_t y, Parent parent, T transition, bool isOn,
           int32_t w, int32_t h)
        { return Api::CreateToggle(key, target, graphic, x, y, parent, transition, isOn, w, h); },
        &Api::CreateToggle);

    gui.Function(
        "CreateSprite",
        [](Key key, Key sprite, int32_t x, int32_t y, Parent parent)
        { return Api::CreateSprite(key, sprite, x, y, parent); },
        [](Key key, Key sprite, int32_t x, int32_t y, Parent parent, bool autoSize)
        { return Api::CreateSprite(key, sprite, x, y, parent, autoSize); },
        [](Key key, Key sprite, int32_t x, int32_t y, Parent parent, bool autoSize, int32_t w)
        { return Api::CreateSprite(key, sprite, x, y, parent, autoSize, w); },
        [](Key key, Key sprite, int32_t x, int32_t y, Parent parent, bool autoSize, int32_t w, int32_t h)
        { return Api::CreateSprite(key, sprite, x, y, parent, autoSize, w, h); },
        &Api::CreateSprite);
    gui.Function(
        "CreateMaskSprite",
        [](Key key, Key sprite, int32_t x, int32_t y, Parent parent)
        { return Api::CreateMaskSprite(key, sprite, x, y, parent); },
        [](Key key, Key sprite, int32_t x, int32_t y, Parent parent, bool autoSize)
        { return Api::CreateMaskSprite(key, sprite, x, y, parent, autoSize); },
        [](Key key, Key sprite, int32_t x, int32_t y, Parent parent, bool autoSize, int32_t w)
        { return Api::CreateMaskSprite(key, sprite, x, y, parent, autoSize, w); },
        [](Key key, Key sprite, int32_t x, int32_t y, Parent parent, bool autoSize, int32_t w, int32_t h)
        { return Api::CreateMaskSprite(key, sprite, x, y, parent, autoSize, w, h); },
        &Api::CreateMaskSprite);
    gui.Function(
        "CreateSpriteFrame",
        [](Key key, Key texture, int32_t x, int32_t y, Parent parent)
        { return Api::CreateSpriteFrame(key, texture, x, y, parent); },
        [](Key key, Key texture, int32_t x, int32_t y, Parent parent, bool autoDepth)
        { return Api::CreateSpriteFrame(key, texture, x, y, parent, autoDepth); },
        [](Key key, Key texture, int32_t x, int32_t y, Parent parent, bool autoDepth, int32_t w)
        { return Api::CreateSpriteFrame(key, texture, x, y, parent, autoDepth, w); },
        &Api::CreateSpriteFrame);

    // Names several controls share, in the order their forms are tried.
    gui.Function("SetInteractable", static_cast<void (*)(const SpritePtr&, bool)>(&Api::SetInteractable),
                 static_cast<void (*)(const TogglePtr&, bool)>(&Api::SetInteractable),
                 static_cast<void (*)(const ButtonPtr&, bool)>(&Api::SetInteractable),
                 static_cast<void (*)(const InputPtr&, bool)>(&Api::SetInteractable));
    gui.Function("GetInteractable", static_cast<bool (*)(const SpritePtr&)>(&Api::GetInteractable),
                 static_cast<bool (*)(const TogglePtr&)>(&Api::GetInteractable),
                 static_cast<bool (*)(const ButtonPtr&)>(&Api::GetInteractable),
                 static_cast<bool (*)(const InputPtr&)>(&Api::GetInteractable));
    gui.Function("Select", static_cast<void (*)(const InputPtr&)>(&Api::Select),
                 static_cast<void (*)(const ButtonPtr&)>(&Api::Select));

    // Buttons.
    gui.Function<&Api::SetButtonLabel_Color>("SetButtonLabel_Color");
    gui.Function<&Api::GetButtonLabel_Color>("GetButtonLabel_Color");
    gui.Function<&Api::SetButtonPressedColor>("SetButtonPressedColor");
    gui.Function<&Api::GetButtonPressedColor>("GetButtonPressedColor");
    gui.Function<&Api::SetButtonDisabledColor>("SetButtonDisabledColor");
    gui.Function<&Api::GetButtonDisabledColor>("GetButtonDisabledColor");
    gui.Function<&Api::SetButtonFontSize>("SetButtonFontSize");
    gui.Function<&Api::GetButtonFontSize>("GetButtonFontSize");
    gui.Function<&Api::SetButtonText>("SetButtonText");
    gui.Function<&Api::GetButtonText>("GetButtonText");
    gui.Function<&Api::SetButtonPlayClickSound>("SetButtonPlayClickSound");
    gui.Function<&Api::GetButtonPlayClickSound>("GetButtonPlayClickSound");
    gui.Function<&Api::SetButtonSpriteName>("SetButtonSpriteName");
    gui.Function<&Api::GetButtonSpriteName>("GetButtonSpriteName");

    // Plain labels.
    gui.Function<&Api::GetLabelLabelPreferHeight>("GetLabelLabelPreferHeight");
    gui.Function<&Api::GetLabelLabelPreferWidth>("GetLabelLabelPreferWidth");
    gui.Function<&Api::GetLabelLabelActive>("GetLabelLabelActive");
    gui.Function<&Api::SetLabelLabelType>("SetLabelLabelType");
    gui.Function<&Api::GetLabelLabelType>("GetLabelLabelType");
    gui.Function<&Api::SetLabelText>("SetLabelText");
    gui.Function<&Api::GetLabelText>("GetLabelText");
    gui.Function<&Api::SetLabelFontSize>("SetLabelFontSize");
    gui.Function<&Api::GetLabelFontSize>("GetLabelFontSize");
    gui.Function<&Api::SetLabelLineSpacing>("SetLabelLineSpacing");
    gui.Function<&Api::GetLabelLineSpacing>("GetLabelLineSpacing");
    gui.Function<&Api::SetLabelAlignment>("SetLabelAlignment");
    gui.Function<&Api::GetLabelAlignment>("GetLabelAlignment");
    gui.Function<&Api::LabelSetAutoSize>("LabelSetAutoSize");
    gui.Function<&Api::LabelSetFontSizeBestFit>("LabelSetFontSizeBestFit");

    // Input fields.
    gui.Function<&Api::SetInputFontSize>("SetInputFontSize");
    gui.Function<&Api::GetInputFontSize>("GetInputFontSize");
    gui.Function<&Api::SetInputTextColor>("SetInputTextColor");
    gui.Function<&Api::GetInputTextColor>("GetInputTextColor");
    gui.Function<&Api::SetInputInputLength>("SetInputInputLength");
    gui.Function<&Api::GetInputInputLength>("GetInputInputLength");
    gui.Function<&Api::SetInputIsCharLengthEqually>("SetInputIsCharLengthEqually");
    gui.Function<&Api::GetInputIsCharLengthEqually>("GetInputIsCharLengthEqually");
    gui.Function<&Api::GetInputPlaceholderText>("GetInputPlaceholderText");
    gui.Function<&Api::SetInputLabelAlignment>("SetInputLabelAlignment");
    gui.Function<&Api::GetInputLabelAlignment>("GetInputLabelAlignment");
    gui.Function<&Api::SetInputPlaceholderAlignment>("SetInputPlaceholderAlignment");
    gui.Function<&Api::GetInputPlaceholderAlignment>("GetInputPlaceholderAlignment");
    gui.Function<&Api::SetInputLineType>("SetInputLineType");
    gui.Function<&Api::GetInputLineType>("GetInputLineType");
    gui.Function<&Api::GetInputContentType>("GetInputContentType");
    gui.Function<&Api::GetInputInputType>("GetInputInputType");
    gui.Function<&Api::SetPlaceholderTxtColor>("SetPlaceholderTxtColor");
    gui.Function<&Api::SetInputText>("SetInputText");
    gui.Function<&Api::GetInputText>("GetInputText");
    gui.Function<&Api::UnSelect>("UnSelect");
    gui.Function<&Api::MoveTextEnd>("MoveTextEnd");

    // Pictures and frame animations.
    gui.Function<&Api::SetSpriteSpriteName>("SetSpriteSpriteName");
    gui.Function<&Api::GetSpriteSpriteName>("GetSpriteSpriteName");
    gui.Function<&Api::SetSpriteMiniMapMode>("SetSpriteMiniMapMode");
    gui.Function<&Api::GetSpriteMiniMapMode>("GetSpriteMiniMapMode");
    gui.Function<&Api::SetImageFillAmount>("SetImageFillAmount");
    gui.Function<&Api::GetImageFillAmount>("GetImageFillAmount");
    gui.Function<&Api::SetImageFillMethod>("SetImageFillMethod");
    gui.Function<&Api::GetImageFillMethod>("GetImageFillMethod");
    gui.Function<&Api::SetSpriteType>("SetSpriteType");
    gui.Function<&Api::GetSpriteType>("GetSpriteType");
    gui.Function<&Api::SetImageGray>("SetImageGray");
    gui.Function<&Api::GetImageGray>("GetImageGray");
    gui.Function<&Api::Stop>("Stop");
    gui.Function<&Api::Play>("Play");
    gui.Function<&Api::SetFrameId>("SetFrameId");

    // Toggles.
    gui.Function<&Api::SetToggleIsOn>("SetToggleIsOn");
    gui.Function<&Api::GetToggleisOn>("GetToggleisOn");
}

} // namespace CorvaFramework
