#pragma once
// The "GUI" script face's text readings that keep a null text apart from the empty one: a text a
// script set to nil reads back as nil, one set to "" as "". Nil for a nil control.

#include <memory>
#include <optional>
#include <string>

namespace CorvaFramework
{

class GUIButton;
class GUILabel;
class GUISlider;
class GUISliderLock;
class GUISprite;

class GUIScriptAPITexts
{
public:
    using Text = std::optional<std::string>;

    static Text GetLabelText(const std::shared_ptr<GUILabel>& obj);
    static Text GetButtonText(const std::shared_ptr<GUIButton>& obj);
    static Text GetSliderLockText(const std::shared_ptr<GUISliderLock>& obj);
    static Text GetSpriteSpriteName(const std::shared_ptr<GUISprite>& obj);
    static Text GetSliderFillImgName(const std::shared_ptr<GUISlider>& obj);
    static Text GetSliderBgImgName(const std::shared_ptr<GUISlider>& obj);

    GUIScriptAPITexts() = delete;
};

} // namespace CorvaFramework
