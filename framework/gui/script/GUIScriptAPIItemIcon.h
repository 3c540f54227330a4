#pragma once
// The "GUI" script table's item icon buttons that are more than a member call (GUI.bind binds the rest,
// nil-guarded), and the item icon a tip makes. A null button makes a setter or action do nothing and a
// getter answer 0, false or null. The creator forwards its arguments unchanged.

#include "framework/gui/GUILabel.h"
#include "framework/gui/controls/GUIItemIconBtn.h"
#include "framework/gui/controls/GUISprite.h"
#include "framework/gui/controls/GUITips.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace CorvaFramework
{

class GUIScriptAPIItemIcon
{
public:
    using ElementPtr = std::shared_ptr<UIElement>;
    using IconPtr = std::shared_ptr<GUIItemIconBtn>;
    using SpritePtr = std::shared_ptr<GUISprite>;
    using LabelPtr = std::shared_ptr<GUILabel>;
    using TipsPtr = std::shared_ptr<GUITips>;
    using Text = std::optional<std::string>;

    static IconPtr CreateItemIconBtn(const std::string& key, const std::string& sprite, int32_t x, int32_t y,
                                     const ElementPtr& parent, int32_t w = 0, int32_t h = 0,
                                     bool autoSize = true, const std::string& FontName = "system",
                                     bool autoDepth = true);

    // A nil name is stored as the empty text.
    static void SetItemIconBtnCount(const IconPtr& obj, const Text& value);
    static void SetItemIconBtnLeftTopName(const IconPtr& obj, const Text& value);
    static void SetItemIconBtnRightTopName(const IconPtr& obj, const Text& value);
    static void SetItemIconBtnLeftBottomName(const IconPtr& obj, const Text& value);
    static void SetItemIconBtnSelectName(const IconPtr& obj, const Text& value);
    static void SetItemIconBtnOutLineName(const IconPtr& obj, const Text& value);
    static void SetItemIconBtnIconName(const IconPtr& obj, const Text& value);
    static void SetItemIconBtnBgName(const IconPtr& obj, const Text& value);
};

} // namespace CorvaFramework
