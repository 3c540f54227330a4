#pragma once
// The "GUI" script table's item icon buttons, and the item icon a tip makes. A null button makes a
// setter or action do nothing and a getter answer 0, false or null. The creator forwards its arguments
// unchanged. The GUI script API's registration calls Register once the other classes are bound.

#include "framework/gui/GUILabel.h"
#include "framework/gui/controls/GUIItemIconBtn.h"
#include "framework/gui/controls/GUISprite.h"
#include "framework/gui/controls/GUITips.h"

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

    static LabelPtr GetItemIconBtnLabel_Num(const IconPtr& obj);
    static SpritePtr GetItemIconBtnSprite_LeftTop(const IconPtr& obj);
    static SpritePtr GetItemIconBtnSprite_RightTop(const IconPtr& obj);
    static SpritePtr GetItemIconBtnSprite_LeftBottom(const IconPtr& obj);
    static SpritePtr GetItemIconBtnSprite_Select(const IconPtr& obj);
    static SpritePtr GetItemIconBtnSprite_OutLine(const IconPtr& obj);
    static SpritePtr GetItemIconBtnSprite_Icon(const IconPtr& obj);
    static SpritePtr GetItemIconBtnSprite_Bg(const IconPtr& obj);

    // A nil name is stored as the empty text.
    static void SetItemIconBtnCount(const IconPtr& obj, const Text& value);
    static Text GetItemIconBtnCount(const IconPtr& obj);
    static void SetItemIconBtnLeftTopName(const IconPtr& obj, const Text& value);
    static Text GetItemIconBtnLeftTopName(const IconPtr& obj);
    static void SetItemIconBtnRightTopName(const IconPtr& obj, const Text& value);
    static Text GetItemIconBtnRightTopName(const IconPtr& obj);
    static void SetItemIconBtnLeftBottomName(const IconPtr& obj, const Text& value);
    static Text GetItemIconBtnLeftBottomName(const IconPtr& obj);
    static void SetItemIconBtnSelectName(const IconPtr& obj, const Text& value);
    static Text GetItemIconBtnSelectName(const IconPtr& obj);
    static void SetItemIconBtnOutLineName(const IconPtr& obj, const Text& value);
    static Text GetItemIconBtnOutLineName(const IconPtr& obj);
    static void SetItemIconBtnIconName(const IconPtr& obj, const Text& value);
    static Text GetItemIconBtnIconName(const IconPtr& obj);
    static void SetItemIconBtnBgName(const IconPtr& obj, const Text& value);
    static Text GetItemIconBtnBgName(const IconPtr& obj);

    static void SetItemIconBtnIconScale(const IconPtr& obj, float value);
    static float GetItemIconBtnIconScale(const IconPtr& obj);
    static void SetItemIconBtnInteractable(const IconPtr& obj, bool value);
    static bool GetItemIconBtnInteractable(const IconPtr& obj);
    static void SetItemIconBtnIndex(const IconPtr& obj, int32_t value);
    static int32_t GetItemIconBtnIndex(const IconPtr& obj);
    static void ItemIconBtnSelect(const IconPtr& obj);
    static void ItemIconBtnUnSelect(const IconPtr& obj);

    static IconPtr GetTipsGUITips_ItemIcon(const TipsPtr& obj);

    // Binds the class, then the operations into the "GUI" table.
    static void Register(Platform::Lua::LuaBinder& binder, Platform::Lua::LuaTableBinder& gui);
};

} // namespace CorvaFramework
