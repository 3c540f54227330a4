#include "framework/gui/script/GUIScriptAPIControls.h"

#include "framework/gui/controls/GUISlider.h"

namespace CorvaFramework
{

namespace
{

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

} // namespace

bool GUIScriptAPIControls::OnDrag(const ButtonPtr& obj, const Platform::Runtime::Boxed& key)
{
    return obj && obj->OnDrag(key, nullptr);
}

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

void GUIScriptAPIControls::SetButtonText(const ButtonPtr& obj, const Text& value)
{
    if (obj)
    {
        obj->TextString(value.value_or(""));
    }
}
void GUIScriptAPIControls::SetButtonSpriteName(const ButtonPtr& obj, const Text& value)
{
    if (obj)
    {
        obj->SetButtonSpriteName(value.value_or(""));
    }
}
// ---- plain labels --------------------------------------------------------------------------------

void GUIScriptAPIControls::SetLabelText(const LabelPtr& obj, const Text& value)
{
    if (obj)
    {
        obj->TextString(value.value_or(""));
    }
}
// ---- input fields --------------------------------------------------------------------------------

void GUIScriptAPIControls::SetInputText(const InputPtr& obj, const Text& value)
{
    if (obj)
    {
        obj->SetInputText(value.value_or(""));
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
// ---- toggles -------------------------------------------------------------------------------------

} // namespace CorvaFramework
