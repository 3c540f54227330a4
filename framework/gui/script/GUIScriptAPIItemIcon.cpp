/*
 * Creates item icon buttons for scripts and sets their texts and image names. The setters share
 * one pattern: a null button is skipped, and an absent text is turned into an empty one before the
 * button's own member is called. The creator has no such guard and hands even a null parent on to
 * GUIItemIconBtn.
 */
#include "framework/gui/script/GUIScriptAPIItemIcon.h"

namespace CorvaFramework
{

using Api = GUIScriptAPIItemIcon;

Api::IconPtr GUIScriptAPIItemIcon::CreateItemIconBtn(const std::string& key, const std::string& sprite,
                                                     int32_t x, int32_t y, const ElementPtr& parent,
                                                     int32_t w, int32_t h, bool autoSize,
                                                     const std::string& FontName, bool autoDepth)
{
    // Arguments go by position, and x, y, w and h share one type, so a swapped pair would still
    // compile.
    return GUIItemIconBtn::CreateItemIconBtn(key, sprite, x, y, parent, w, h, autoSize, FontName, autoDepth);
}

void GUIScriptAPIItemIcon::SetItemIconBtnCount(const IconPtr& obj, const Text& value)
{
    if (obj)
    {
        // The count arrives as text, not as a number, so it needs the same nil handling as the
        // names below.
        obj->ItemCount(value.value_or(""));
    }
}
void GUIScriptAPIItemIcon::SetItemIconBtnLeftTopName(const IconPtr& obj, const Text& value)
{
    if (obj)
    {
        obj->LeftTopName(value.value_or(""));
    }
}
void GUIScriptAPIItemIcon::SetItemIconBtnRightTopName(const IconPtr& obj, const Text& value)
{
    if (obj)
    {
        obj->RightTopName(value.value_or(""));
    }
}
void GUIScriptAPIItemIcon::SetItemIconBtnLeftBottomName(const IconPtr& obj, const Text& value)
{
    if (obj)
    {
        obj->LeftBottomName(value.value_or(""));
    }
}
void GUIScriptAPIItemIcon::SetItemIconBtnSelectName(const IconPtr& obj, const Text& value)
{
    if (obj)
    {
        // value_or supplies the empty text because the optional may hold nothing; dereferencing it
        // directly would be undefined for a nil argument.
        obj->SelectName(value.value_or(""));
    }
}
void GUIScriptAPIItemIcon::SetItemIconBtnOutLineName(const IconPtr& obj, const Text& value)
{
    if (obj)
    {
        obj->OutLineName(value.value_or(""));
    }
}
void GUIScriptAPIItemIcon::SetItemIconBtnIconName(const IconPtr& obj, const Text& value)
{
    if (obj)
    {
        obj->IconName(value.value_or(""));
    }
}
void GUIScriptAPIItemIcon::SetItemIconBtnBgName(const IconPtr& obj, const Text& value)
{
    if (obj)
    {
        obj->BgName(value.value_or(""));
    }
}
// ---- values and actions --------------------------------------------------------------------------

} // namespace CorvaFramework
