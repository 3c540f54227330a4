/*
 * Reads control texts and image names from their stored string members, bypassing the controls'
 * own getters. A null result has two possible causes, a null control or a null stored text, and
 * callers cannot tell them apart.
 */
#include "framework/gui/script/GUIScriptAPITexts.h"

#include "framework/gui/GUILabel.h"
#include "framework/gui/controls/GUIButton.h"
#include "framework/gui/controls/GUISlider.h"
#include "framework/gui/controls/GUISliderLock.h"
#include "framework/gui/controls/GUISprite.h"

namespace CorvaFramework
{

// The members as stored: the controls' own getters answer "" for a null text.
GUIScriptAPITexts::Text GUIScriptAPITexts::GetLabelText(const std::shared_ptr<GUILabel>& obj)
{
    return obj ? obj->GetMemberString(eUIMember::label_text) : std::nullopt;
}
GUIScriptAPITexts::Text GUIScriptAPITexts::GetButtonText(const std::shared_ptr<GUIButton>& obj)
{
    // Uses the same member id as the label and the unlock slider; the control it is asked of
    // decides whose text comes back.
    return obj ? obj->GetMemberString(eUIMember::label_text) : std::nullopt;
}
GUIScriptAPITexts::Text GUIScriptAPITexts::GetSliderLockText(const std::shared_ptr<GUISliderLock>& obj)
{
    return obj ? obj->GetMemberString(eUIMember::label_text) : std::nullopt;
}
GUIScriptAPITexts::Text GUIScriptAPITexts::GetSpriteSpriteName(const std::shared_ptr<GUISprite>& obj)
{
    // Reads the sprite's name, not a caption, hence a different member id.
    return obj ? obj->GetMemberString(eUIMember::spriteName) : std::nullopt;
}
GUIScriptAPITexts::Text GUIScriptAPITexts::GetSliderFillImgName(const std::shared_ptr<GUISlider>& obj)
{
    return obj ? obj->GetMemberString(eUIMember::slider_fillImgName) : std::nullopt;
}
GUIScriptAPITexts::Text GUIScriptAPITexts::GetSliderBgImgName(const std::shared_ptr<GUISlider>& obj)
{
    // The background and fill names have separate ids on one slider, so either can be null alone.
    return obj ? obj->GetMemberString(eUIMember::slider_bgImgName) : std::nullopt;
}
} // namespace CorvaFramework
