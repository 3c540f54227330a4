#pragma once
// The "GUI" script table's tip operations (described in GUI.bind; the creators of tips and texture
// views are the controls' own). A null tip makes the field setters do nothing and the field getters
// answer null; the building operations (GetLabel, AddIcon, AddCornerMark, AddLabel, AddCutLine) raise
// a script error for a nil tip instead.

#include "framework/gui/controls/GUIRawImageTexture.h"
#include "framework/gui/controls/GUISprite.h"
#include "framework/gui/controls/GUITips.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace CorvaFramework
{

class GUIScriptAPITips
{
public:
    using ElementPtr = std::shared_ptr<UIElement>;
    using TipsPtr = std::shared_ptr<GUITips>;
    using SpritePtr = std::shared_ptr<GUISprite>;
    using LabelPtr = std::shared_ptr<GUILabel>;
    using TexturePtr = std::shared_ptr<GUIRawImageTexture>;
    using Text = std::optional<std::string>;

    static void SetTipsGUITips_Icon(const TipsPtr& obj, const SpritePtr& value);
    static SpritePtr GetTipsGUITips_Icon(const TipsPtr& obj);
    static void SetTipsGUITips_CornerMark(const TipsPtr& obj, const SpritePtr& value);
    static SpritePtr GetTipsGUITips_CornerMark(const TipsPtr& obj);
    static SpritePtr GetTipsLabelsParent_Scr(const TipsPtr& obj);

    static LabelPtr GetLabel(const TipsPtr& tips, int32_t index);
    static void AddIcon(const TipsPtr& tips, const std::string& spriteName,
                        const Text& itemIconName = std::nullopt,
                        const Text& itemIconSprite_Bottom = std::nullopt);
    static void AddCornerMark(const TipsPtr& tips, const std::string& spriteName, bool isBaseIcon = true,
                              UIAnchor anchor = UIAnchor::TopLeft,
                              UIAroundPivot pivot = UIAroundPivot::TopLeft, int32_t posX = 0,
                              int32_t posY = 0);
    static void AddLabel(const TipsPtr& tips, const std::string& value, int32_t x, bool isLabelParent = false,
                         int32_t fontSize = 22, int32_t defaultHeight = 25);
    static void AddCutLine(const TipsPtr& tips, bool isTipsChild = false, int32_t y = 0);
};

} // namespace CorvaFramework
