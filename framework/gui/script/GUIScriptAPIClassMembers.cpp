#include "framework/gui/script/GUIScriptAPIClassMembers.h"

#include "framework/gui/GUILabel.h"
#include "framework/gui/GUIRichText.h"
#include "framework/gui/GUIUrlText.h"
#include "framework/gui/controls/GUIButton.h"
#include "framework/gui/controls/GUIInputField.h"
#include "framework/gui/controls/GUIMaskSprite.h"
#include "framework/gui/controls/GUIRawImageTexture.h"
#include "framework/gui/controls/GUISlider.h"
#include "framework/gui/controls/GUISprite.h"
#include "framework/gui/controls/GUISpriteFrame.h"
#include "framework/gui/controls/GUIToggle.h"
#include "platform/lua/LuaBinder.h"
#include "platform/lua/LuaBoxed.h"
#include "platform/lua/LuaEngineValues.h"

namespace CorvaFramework
{

namespace
{

using Platform::Engine::Color;
using Platform::Engine::FontStyle;
using Platform::Engine::HorizontalWrapMode;
using Platform::Engine::TextAnchor;
using Platform::Engine::VerticalWrapMode;
using Platform::Runtime::Boxed;

// Picks the reading or the writing form of a property whose accessors share one name.
template <class T, class V> constexpr auto Get(V (T::*getter)() const)
{
    return getter;
}
template <class T, class V> constexpr auto Set(void (T::*setter)(V))
{
    return setter;
}

void BindTextEnums(Platform::Lua::LuaBinder& binder)
{
    binder.Enum<FontStyle>("FontStyle", {{"Normal", FontStyle::Normal},
                                         {"Bold", FontStyle::Bold},
                                         {"Italic", FontStyle::Italic},
                                         {"BoldAndItalic", FontStyle::BoldAndItalic}});
    binder.Enum<HorizontalWrapMode>("HorizontalWrapMode",
                                    {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
    binder.Enum<VerticalWrapMode>("VerticalWrapMode",
                                  {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}});
}

void BindLabel(Platform::Lua::LuaBinder& binder)
{
    using L = GUILabel;
    binder.Class<GUILabel, UIElement>("GUILabel")
        .Function<&L::CreateText>("CreateText")
        .Function<&L::SetAutoSize>("SetAutoSize")
        .Function<&L::SetFontSizeBestFit>("SetFontSizeBestFit")
        .Property("PreferHeight", &L::PreferHeight)
        .Property("PreferWidth", &L::PreferWidth)
        .Property("GOActive", &L::GOActive)
        .Property("LabelType", Get<L, GUILabelType>(&L::LabelType), Set<L, GUILabelType>(&L::LabelType))
        .Property("TextString", Get<L, std::string>(&L::TextString), Set<L, const std::string&>(&L::TextString))
        .Property("Style", Get<L, FontStyle>(&L::Style), Set<L, FontStyle>(&L::Style))
        .Property("FontSize", Get<L, int32_t>(&L::FontSize), Set<L, int32_t>(&L::FontSize))
        .Property("LineSpacing", Get<L, float>(&L::LineSpacing), Set<L, float>(&L::LineSpacing))
        .Property("Alignment", Get<L, TextAnchor>(&L::Alignment), Set<L, TextAnchor>(&L::Alignment))
        .Property("FontName", Get<L, std::string>(&L::FontName))
        .Property("CacheAutoSize", Get<L, bool>(&L::CacheAutoSize))
        .Property("AutoSize", Get<L, bool>(&L::AutoSize))
        .Property("IsRichText", Get<L, bool>(&L::IsRichText))
        .Property("IsAlignByGeometry", Get<L, bool>(&L::IsAlignByGeometry))
        .Property("HorizontalOverflow", Get<L, HorizontalWrapMode>(&L::HorizontalOverflow))
        .Property("VerticalOverflow", Get<L, VerticalWrapMode>(&L::VerticalOverflow))
        .Property("IsBestFit", Get<L, bool>(&L::IsBestFit))
        .Property("BestFitMaxSize", Get<L, int32_t>(&L::BestFitMaxSize))
        .Property("BestFitMinSize", Get<L, int32_t>(&L::BestFitMinSize));
    binder.Class<GUIRichText, GUILabel>("GUIRichText");
    binder.Class<GUIUrlText, GUILabel>("GUIUrlText");
}

void BindSelectable(Platform::Lua::LuaBinder& binder)
{
    using S = GUISelectable;
    binder.Class<GUISelectable, UIElement>("GUISelectable")
        .Property("NormalSprite", Get<S, std::optional<std::string>>(&S::NormalSprite))
        .Property("HighlightSprite", Get<S, std::optional<std::string>>(&S::HighlightSprite))
        .Property("PressSprite", Get<S, std::optional<std::string>>(&S::PressSprite))
        .Property("DisableSprite", Get<S, std::optional<std::string>>(&S::DisableSprite))
        .Property("Transition", Get<S, S::eTransition>(&S::Transition));
}

void BindButton(Platform::Lua::LuaBinder& binder)
{
    using B = GUIButton;
    binder.Class<GUIButton, GUISelectable>("GUIButton")
        .Function<&B::CreateButton>("CreateButton")
        .Function<&B::Select>("Select")
        .Function<&B::SetButtonSpriteName>("SetButtonSpriteName")
        .Function<&B::GetButtonSpriteName>("GetButtonSpriteName")
        .Function<&B::ImageAutoSize>("ImageAutoSize")
        // A script has no pointer data to pass.
        .Function("OnDrag", [](const std::shared_ptr<B>& self, const Boxed& key)
                  { return self && self->OnDrag(key, nullptr); })
        .Property("NormalColor", Get<B, Color>(&B::NormalColor), Set<B, Color>(&B::NormalColor))
        .Property("HighlightedColor", Get<B, Color>(&B::HighlightedColor), Set<B, Color>(&B::HighlightedColor))
        .Property("Label_Color", Get<B, Color>(&B::Label_Color), Set<B, Color>(&B::Label_Color))
        .Property("PressedColor", Get<B, Color>(&B::PressedColor), Set<B, Color>(&B::PressedColor))
        .Property("DisabledColor", Get<B, Color>(&B::DisabledColor), Set<B, Color>(&B::DisabledColor))
        .Property("Interactable", Get<B, bool>(&B::Interactable), Set<B, bool>(&B::Interactable))
        .Property("FontSize", Get<B, int32_t>(&B::FontSize), Set<B, int32_t>(&B::FontSize))
        .Property("TextString", Get<B, std::string>(&B::TextString), Set<B, const std::string&>(&B::TextString))
        .Property("PlayClickSound", Get<B, bool>(&B::PlayClickSound), Set<B, bool>(&B::PlayClickSound))
        .Property("AutoSize", Get<B, bool>(&B::AutoSize));
}

void BindInputField(Platform::Lua::LuaBinder& binder)
{
    using I = GUIInputField;
    binder.Class<GUIInputField, GUISelectable>("GUIInputField")
        .Function<&I::CreateInputField>("CreateInputField")
        .Function<&I::SetInputText>("SetInputText")
        .Function<&I::GetInputText>("GetInputText")
        .Function<&I::Select>("Select")
        .Function<&I::UnSelect>("UnSelect")
        .Function<&I::MoveTextEnd>("MoveTextEnd")
        .Function<&I::SetPlaceholderTxtColor>("SetPlaceholderTxtColor")
        .Function<&I::AutoSize>("AutoSize")
        .Function<&I::OnValueChanged>("OnValueChanged")
        .Function<&I::OnInputStrLengthLimit>("OnInputStrLengthLimit")
        .Property("Interactable", Get<I, bool>(&I::Interactable), Set<I, bool>(&I::Interactable))
        .Property("FontSize", Get<I, int32_t>(&I::FontSize), Set<I, int32_t>(&I::FontSize))
        .Property("TextColor", Get<I, Color>(&I::TextColor), Set<I, Color>(&I::TextColor))
        .Property("InputLength", Get<I, int32_t>(&I::InputLength), Set<I, int32_t>(&I::InputLength))
        .Property("IsCharLengthEqually", Get<I, bool>(&I::IsCharLengthEqually),
                  Set<I, bool>(&I::IsCharLengthEqually))
        .Property("LabelAlignment", Get<I, TextAnchor>(&I::LabelAlignment), Set<I, TextAnchor>(&I::LabelAlignment))
        .Property("PlaceholderAlignment", Get<I, TextAnchor>(&I::PlaceholderAlignment),
                  Set<I, TextAnchor>(&I::PlaceholderAlignment))
        .Property("InputLineType", Get<I, I::LineType>(&I::InputLineType), Set<I, I::LineType>(&I::InputLineType))
        .Property("FontName", Get<I, std::string>(&I::FontName))
        .Property("HorizontalOverflow", Get<I, HorizontalWrapMode>(&I::HorizontalOverflow))
        .Property("VerticalOverflow", Get<I, VerticalWrapMode>(&I::VerticalOverflow))
        // The entry as GetInputText gives it: a password field answers its mask.
        .Property("Text", &I::GetInputText)
        .Property("PlaceholderText", Get<I, std::optional<std::string>>(&I::PlaceholderText))
        .Property("InputContentType", Get<I, I::ContentType>(&I::InputContentType))
        .Property("InputFieldType", Get<I, I::InputType>(&I::InputFieldType));
}

} // namespace

void GUIScriptAPIClassMembers::BindClasses(Platform::Lua::LuaBinder& binder)
{
    BindTextEnums(binder);
    BindLabel(binder);
    BindSelectable(binder);
    BindButton(binder);
    BindInputField(binder);
    binder.Class<GUIToggle, GUISelectable>("GUIToggle");
    binder.Class<GUISlider, GUISelectable>("GUISlider");
    binder.Class<GUISprite, UIElement>("GUISprite");
    binder.Class<GUIMaskSprite, GUISprite>("GUIMaskSprite");
    binder.Class<GUIRawImageTexture, UIElement>("GUIRawImageTexture");
    binder.Class<GUISpriteFrame, GUIRawImageTexture>("GUISpriteFrame");
}

} // namespace CorvaFramework
