/*
 * Hands the script table's tip calls on to GUITips, keeping no state of its own. Every method
 * takes the tip first and meets a nil one in one of two ways: the Icon, CornerMark and
 * LabelsParent_Scr accessors test it inline and stay quiet, while the building operations pass it
 * through Require, which throws before GUITips is entered.
 */
#include "framework/gui/script/GUIScriptAPITips.h"

#include <stdexcept>

namespace CorvaFramework
{

namespace
{

using Api = GUIScriptAPITips;
using TipsPtr = Api::TipsPtr;
using SpritePtr = Api::SpritePtr;
using Text = Api::Text;

// The building operations have no nil guard: the script hears of its mistake.
const TipsPtr& Require(const TipsPtr& tips)
{
    // The same reference comes back, so the check can sit inside the argument list of a GUITips
    // call; nothing is copied, and the result is valid only as long as the caller's pointer.
    if (!tips)
    {
        throw std::invalid_argument("tips is nil");
    }
    return tips;
}

} // namespace

void GUIScriptAPITips::SetTipsGUITips_Icon(const TipsPtr& obj, const SpritePtr& value)
{
    if (obj)
    {
        // Only the tip is checked: a nil value is assigned like any other.
        obj->Icon = value;
    }
}
SpritePtr GUIScriptAPITips::GetTipsGUITips_Icon(const TipsPtr& obj)
{
    // Null has two readings here, a nil tip or a tip whose icon is null, and the script cannot
    // tell them apart.
    return obj ? obj->Icon : nullptr;
}
void GUIScriptAPITips::SetTipsGUITips_CornerMark(const TipsPtr& obj, const SpritePtr& value)
{
    if (obj)
    {
        obj->CornerMark = value;
    }
}
SpritePtr GUIScriptAPITips::GetTipsGUITips_CornerMark(const TipsPtr& obj)
{
    return obj ? obj->CornerMark : nullptr;
}
SpritePtr GUIScriptAPITips::GetTipsLabelsParent_Scr(const TipsPtr& obj)
{
    return obj ? obj->LabelsParent_Scr : nullptr;
}

Api::LabelPtr GUIScriptAPITips::GetLabel(const TipsPtr& tips, int32_t index)
{
    return GUITips::GetLabel(Require(tips), index);
}
void GUIScriptAPITips::AddIcon(const TipsPtr& tips, const std::string& spriteName, const Text& itemIconName,
                               const Text& itemIconSprite_Bottom)
{
    GUITips::AddIcon(Require(tips), spriteName, itemIconName, itemIconSprite_Bottom);
}
void GUIScriptAPITips::AddCornerMark(const TipsPtr& tips, const std::string& spriteName, bool isBaseIcon,
                                     UIAnchor anchor, UIAroundPivot pivot, int32_t posX, int32_t posY)
{
    GUITips::AddCornerMark(Require(tips), spriteName, isBaseIcon, anchor, pivot, posX, posY);
}
void GUIScriptAPITips::AddLabel(const TipsPtr& tips, const std::string& value, int32_t x, bool isLabelParent,
                                int32_t fontSize, int32_t defaultHeight)
{
    GUITips::AddLabel(Require(tips), value, x, isLabelParent, fontSize, defaultHeight);
}
void GUIScriptAPITips::AddCutLine(const TipsPtr& tips, bool isTipsChild, int32_t y)
{
    GUITips::AddCutLine(Require(tips), isTipsChild, y);
}

} // namespace CorvaFramework
