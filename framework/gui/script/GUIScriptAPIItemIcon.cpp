#include "framework/gui/script/GUIScriptAPIItemIcon.h"

#include "platform/lua/LuaBinder.h"

namespace CorvaFramework
{

using Api = GUIScriptAPIItemIcon;

Api::IconPtr GUIScriptAPIItemIcon::CreateItemIconBtn(const std::string& key, const std::string& sprite,
                                                     int32_t x, int32_t y, const ElementPtr& parent,
                                                     int32_t w, int32_t h, bool autoSize,
                                                     const std::string& FontName, bool autoDepth)
{
    return GUIItemIconBtn::CreateItemIconBtn(key, sprite, x, y, parent, w, h, autoSize, FontName, autoDepth);
}

// ---- slots ---------------------------------------------------------------------------------------
Api::LabelPtr GUIScriptAPIItemIcon::GetItemIconBtnLabel_Num(const IconPtr& obj)
{
    return obj ? obj->CornerMarkNum() : nullptr;
}
Api::SpritePtr GUIScriptAPIItemIcon::GetItemIconBtnSprite_LeftTop(const IconPtr& obj)
{
    return obj ? obj->CornerMarkLeftTop() : nullptr;
}
Api::SpritePtr GUIScriptAPIItemIcon::GetItemIconBtnSprite_RightTop(const IconPtr& obj)
{
    return obj ? obj->CornerMarkRightTop() : nullptr;
}
Api::SpritePtr GUIScriptAPIItemIcon::GetItemIconBtnSprite_LeftBottom(const IconPtr& obj)
{
    return obj ? obj->CornerMarkLeftBottom() : nullptr;
}
Api::SpritePtr GUIScriptAPIItemIcon::GetItemIconBtnSprite_Select(const IconPtr& obj)
{
    return obj ? obj->SelectSp() : nullptr;
}
Api::SpritePtr GUIScriptAPIItemIcon::GetItemIconBtnSprite_OutLine(const IconPtr& obj)
{
    return obj ? obj->OutLine() : nullptr;
}
Api::SpritePtr GUIScriptAPIItemIcon::GetItemIconBtnSprite_Icon(const IconPtr& obj)
{
    return obj ? obj->Icon() : nullptr;
}
Api::SpritePtr GUIScriptAPIItemIcon::GetItemIconBtnSprite_Bg(const IconPtr& obj)
{
    return obj ? obj->Bg() : nullptr;
}
void GUIScriptAPIItemIcon::SetItemIconBtnCount(const IconPtr& obj, const Text& value)
{
    if (obj)
    {
        obj->ItemCount(value.value_or(""));
    }
}
Api::Text GUIScriptAPIItemIcon::GetItemIconBtnCount(const IconPtr& obj)
{
    return obj ? obj->ItemCount() : std::nullopt;
}
void GUIScriptAPIItemIcon::SetItemIconBtnLeftTopName(const IconPtr& obj, const Text& value)
{
    if (obj)
    {
        obj->LeftTopName(value.value_or(""));
    }
}
Api::Text GUIScriptAPIItemIcon::GetItemIconBtnLeftTopName(const IconPtr& obj)
{
    return obj ? obj->LeftTopName() : std::nullopt;
}
void GUIScriptAPIItemIcon::SetItemIconBtnRightTopName(const IconPtr& obj, const Text& value)
{
    if (obj)
    {
        obj->RightTopName(value.value_or(""));
    }
}
Api::Text GUIScriptAPIItemIcon::GetItemIconBtnRightTopName(const IconPtr& obj)
{
    return obj ? obj->RightTopName() : std::nullopt;
}
void GUIScriptAPIItemIcon::SetItemIconBtnLeftBottomName(const IconPtr& obj, const Text& value)
{
    if (obj)
    {
        obj->LeftBottomName(value.value_or(""));
    }
}
Api::Text GUIScriptAPIItemIcon::GetItemIconBtnLeftBottomName(const IconPtr& obj)
{
    return obj ? obj->LeftBottomName() : std::nullopt;
}
void GUIScriptAPIItemIcon::SetItemIconBtnSelectName(const IconPtr& obj, const Text& value)
{
    if (obj)
    {
        obj->SelectName(value.value_or(""));
    }
}
Api::Text GUIScriptAPIItemIcon::GetItemIconBtnSelectName(const IconPtr& obj)
{
    return obj ? obj->SelectName() : std::nullopt;
}
void GUIScriptAPIItemIcon::SetItemIconBtnOutLineName(const IconPtr& obj, const Text& value)
{
    if (obj)
    {
        obj->OutLineName(value.value_or(""));
    }
}
Api::Text GUIScriptAPIItemIcon::GetItemIconBtnOutLineName(const IconPtr& obj)
{
    return obj ? obj->OutLineName() : std::nullopt;
}
void GUIScriptAPIItemIcon::SetItemIconBtnIconName(const IconPtr& obj, const Text& value)
{
    if (obj)
    {
        obj->IconName(value.value_or(""));
    }
}
Api::Text GUIScriptAPIItemIcon::GetItemIconBtnIconName(const IconPtr& obj)
{
    return obj ? obj->IconName() : std::nullopt;
}
void GUIScriptAPIItemIcon::SetItemIconBtnBgName(const IconPtr& obj, const Text& value)
{
    if (obj)
    {
        obj->BgName(value.value_or(""));
    }
}
Api::Text GUIScriptAPIItemIcon::GetItemIconBtnBgName(const IconPtr& obj)
{
    return obj ? obj->BgName() : std::nullopt;
}
// ---- values and actions --------------------------------------------------------------------------

void GUIScriptAPIItemIcon::SetItemIconBtnIconScale(const IconPtr& obj, float value)
{
    if (obj)
    {
        obj->IconScale(value);
    }
}
float GUIScriptAPIItemIcon::GetItemIconBtnIconScale(const IconPtr& obj)
{
    return obj ? obj->IconScale() : 0.0f;
}
void GUIScriptAPIItemIcon::SetItemIconBtnInteractable(const IconPtr& obj, bool value)
{
    if (obj)
    {
        obj->Interactable(value);
    }
}
bool GUIScriptAPIItemIcon::GetItemIconBtnInteractable(const IconPtr& obj)
{
    return obj ? obj->Interactable() : false;
}
void GUIScriptAPIItemIcon::SetItemIconBtnIndex(const IconPtr& obj, int32_t value)
{
    if (obj)
    {
        obj->Index(value);
    }
}
int32_t GUIScriptAPIItemIcon::GetItemIconBtnIndex(const IconPtr& obj)
{
    return obj ? obj->Index() : 0;
}
void GUIScriptAPIItemIcon::ItemIconBtnSelect(const IconPtr& obj)
{
    if (obj)
    {
        obj->Select();
    }
}
void GUIScriptAPIItemIcon::ItemIconBtnUnSelect(const IconPtr& obj)
{
    if (obj)
    {
        obj->UnSelect();
    }
}

Api::IconPtr GUIScriptAPIItemIcon::GetTipsGUITips_ItemIcon(const TipsPtr& obj)
{
    return obj ? obj->ItemIcon() : nullptr;
}

// ---- registration --------------------------------------------------------------------------------

void GUIScriptAPIItemIcon::Register(Platform::Lua::LuaBinder& binder, Platform::Lua::LuaTableBinder& gui)
{
    binder.Class<GUIItemIconBtn, GUISelectable>("GUIItemIconBtn");

    using Key = const std::string&;
    using Parent = const ElementPtr&;
    // One form per count of trailing arguments left out.
    gui.Function(
        "CreateItemIconBtn",
        [](Key k, Key s, int32_t x, int32_t y, Parent p) { return Api::CreateItemIconBtn(k, s, x, y, p); },
        [](Key k, Key s, int32_t x, int32_t y, Parent p, int32_t w)
        { return Api::CreateItemIconBtn(k, s, x, y, p, w); },
        [](Key k, Key s, int32_t x, int32_t y, Parent p, int32_t w, int32_t h)
        { return Api::CreateItemIconBtn(k, s, x, y, p, w, h); },
        [](Key k, Key s, int32_t x, int32_t y, Parent p, int32_t w, int32_t h, bool as)
        { return Api::CreateItemIconBtn(k, s, x, y, p, w, h, as); },
        [](Key k, Key s, int32_t x, int32_t y, Parent p, int32_t w, int32_t h, bool as, Key f)
        { return Api::CreateItemIconBtn(k, s, x, y, p, w, h, as, f); },
        &Api::CreateItemIconBtn);
    gui.Function<&Api::GetItemIconBtnLabel_Num>("GetItemIconBtnLabel_Num");
    gui.Function<&Api::GetItemIconBtnSprite_LeftTop>("GetItemIconBtnSprite_LeftTop");
    gui.Function<&Api::GetItemIconBtnSprite_RightTop>("GetItemIconBtnSprite_RightTop");
    gui.Function<&Api::GetItemIconBtnSprite_LeftBottom>("GetItemIconBtnSprite_LeftBottom");
    gui.Function<&Api::GetItemIconBtnSprite_Select>("GetItemIconBtnSprite_Select");
    gui.Function<&Api::GetItemIconBtnSprite_OutLine>("GetItemIconBtnSprite_OutLine");
    gui.Function<&Api::GetItemIconBtnSprite_Icon>("GetItemIconBtnSprite_Icon");
    gui.Function<&Api::GetItemIconBtnSprite_Bg>("GetItemIconBtnSprite_Bg");
    gui.Function<&Api::SetItemIconBtnCount>("SetItemIconBtnCount");
    gui.Function<&Api::GetItemIconBtnCount>("GetItemIconBtnCount");
    gui.Function<&Api::SetItemIconBtnLeftTopName>("SetItemIconBtnLeftTopName");
    gui.Function<&Api::GetItemIconBtnLeftTopName>("GetItemIconBtnLeftTopName");
    gui.Function<&Api::SetItemIconBtnRightTopName>("SetItemIconBtnRightTopName");
    gui.Function<&Api::GetItemIconBtnRightTopName>("GetItemIconBtnRightTopName");
    gui.Function<&Api::SetItemIconBtnLeftBottomName>("SetItemIconBtnLeftBottomName");
    gui.Function<&Api::GetItemIconBtnLeftBottomName>("GetItemIconBtnLeftBottomName");
    gui.Function<&Api::SetItemIconBtnSelectName>("SetItemIconBtnSelectName");
    gui.Function<&Api::GetItemIconBtnSelectName>("GetItemIconBtnSelectName");
    gui.Function<&Api::SetItemIconBtnOutLineName>("SetItemIconBtnOutLineName");
    gui.Function<&Api::GetItemIconBtnOutLineName>("GetItemIconBtnOutLineName");
    gui.Function<&Api::SetItemIconBtnIconName>("SetItemIconBtnIconName");
    gui.Function<&Api::GetItemIconBtnIconName>("GetItemIconBtnIconName");
    gui.Function<&Api::SetItemIconBtnBgName>("SetItemIconBtnBgName");
    gui.Function<&Api::GetItemIconBtnBgName>("GetItemIconBtnBgName");
    gui.Function<&Api::SetItemIconBtnIconScale>("SetItemIconBtnIconScale");
    gui.Function<&Api::GetItemIconBtnIconScale>("GetItemIconBtnIconScale");
    gui.Function<&Api::SetItemIconBtnInteractable>("SetItemIconBtnInteractable");
    gui.Function<&Api::GetItemIconBtnInteractable>("GetItemIconBtnInteractable");
    gui.Function<&Api::SetItemIconBtnIndex>("SetItemIconBtnIndex");
    gui.Function<&Api::GetItemIconBtnIndex>("GetItemIconBtnIndex");
    gui.Function<&Api::ItemIconBtnSelect>("ItemIconBtnSelect");
    gui.Function<&Api::ItemIconBtnUnSelect>("ItemIconBtnUnSelect");
    gui.Function<&Api::GetTipsGUITips_ItemIcon>("GetTipsGUITips_ItemIcon");
}

} // namespace CorvaFramework
