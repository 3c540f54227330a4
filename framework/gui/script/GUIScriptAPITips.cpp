#include "framework/gui/script/GUIScriptAPITips.h"

#include "platform/lua/LuaBinder.h"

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
    if (!tips)
    {
        throw std::invalid_argument("tips is nil");
    }
    return tips;
}

} // namespace

Api::TipsPtr GUIScriptAPITips::CreateTips(const std::string& key, const std::string& bgName, int32_t x,
                                          int32_t y, const ElementPtr& parent, int32_t w, int32_t h,
                                          int32_t maxHeight, int32_t exHeight, bool autoSize, bool autoPos,
                                          const ElementPtr& ele, const ElementPtr& panel, bool autoDepth)
{
    return GUITips::CreateTips(key, bgName, x, y, parent, w, h, maxHeight, exHeight, autoSize, autoPos, ele,
                               panel, autoDepth);
}

Api::TexturePtr GUIScriptAPITips::CreateRawImageTexture(const std::string& key,
                                                        const std::string& TextureName, int32_t x, int32_t y,
                                                        const ElementPtr& parent, bool autoDepth, int32_t w,
                                                        int32_t h)
{
    return GUIRawImageTexture::CreateRawImageTexture(key, TextureName, x, y, parent, autoDepth, w, h);
}

void GUIScriptAPITips::SetTipsGUITips_Icon(const TipsPtr& obj, const SpritePtr& value)
{
    if (obj)
    {
        obj->Icon = value;
    }
}
SpritePtr GUIScriptAPITips::GetTipsGUITips_Icon(const TipsPtr& obj)
{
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
SpritePtr GUIScriptAPITips::GetTipsGUITips_ItemIconSprite_Bottom_Guid(const TipsPtr& obj)
{
    return obj ? obj->itemIconSprite_Bottom() : nullptr;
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

// ---- registration --------------------------------------------------------------------------------

void GUIScriptAPITips::BindClasses(Platform::Lua::LuaBinder& binder)
{
    binder.Class<GUITips, UIElement>("GUITips");
}

void GUIScriptAPITips::Register(Platform::Lua::LuaTableBinder& gui)
{
    using Key = const std::string&;
    using Parent = const ElementPtr&;
    using Tips = const TipsPtr&;

    // One form per count of trailing arguments left out.
    gui.Function(
        "CreateTips",
        [](Key k, Key bg, int32_t x, int32_t y, Parent p) { return Api::CreateTips(k, bg, x, y, p); },
        [](Key k, Key bg, int32_t x, int32_t y, Parent p, int32_t w)
        { return Api::CreateTips(k, bg, x, y, p, w); },
        [](Key k, Key bg, int32_t x, int32_t y, Parent p, int32_t w, int32_t h)
        { return Api::CreateTips(k, bg, x, y, p, w, h); },
        [](Key k, Key bg, int32_t x, int32_t y, Parent p, int32_t w, int32_t h, int32_t mh)
        { return Api::CreateTips(k, bg, x, y, p, w, h, mh); },
        [](Key k, Key bg, int32_t x, int32_t y, Parent p, int32_t w, int32_t h, int32_t mh, int32_t eh)
        { return Api::CreateTips(k, bg, x, y, p, w, h, mh, eh); },
        [](Key k, Key bg, int32_t x, int32_t y, Parent p, int32_t w, int32_t h, int32_t mh, int32_t eh,
           bool as) { return Api::CreateTips(k, bg, x, y, p, w, h, mh, eh, as); },
        [](Key k, Key bg, int32_t x, int32_t y, Parent p, int32_t w, int32_t h, int32_t mh, int32_t eh,
           bool as, bool ap) { return Api::CreateTips(k, bg, x, y, p, w, h, mh, eh, as, ap); },
        [](Key k, Key bg, int32_t x, int32_t y, Parent p, int32_t w, int32_t h, int32_t mh, int32_t eh,
           bool as, bool ap, Parent e) { return Api::CreateTips(k, bg, x, y, p, w, h, mh, eh, as, ap, e); },
        [](Key k, Key bg, int32_t x, int32_t y, Parent p, int32_t w, int32_t h, int32_t mh, int32_t eh,
           bool as, bool ap, Parent e, Parent pn)
        { return Api::CreateTips(k, bg, x, y, p, w, h, mh, eh, as, ap, e, pn); },
        &Api::CreateTips);
    gui.Function(
        "CreateRawImageTexture",
        [](Key k, Key t, int32_t x, int32_t y, Parent p)
        { return Api::CreateRawImageTexture(k, t, x, y, p); },
        [](Key k, Key t, int32_t x, int32_t y, Parent p, bool ad)
        { return Api::CreateRawImageTexture(k, t, x, y, p, ad); },
        [](Key k, Key t, int32_t x, int32_t y, Parent p, bool ad, int32_t w)
        { return Api::CreateRawImageTexture(k, t, x, y, p, ad, w); },
        &Api::CreateRawImageTexture);

    gui.Function<&Api::SetTipsGUITips_Icon>("SetTipsGUITips_Icon");
    gui.Function<&Api::GetTipsGUITips_Icon>("GetTipsGUITips_Icon");
    gui.Function<&Api::SetTipsGUITips_CornerMark>("SetTipsGUITips_CornerMark");
    gui.Function<&Api::GetTipsGUITips_CornerMark>("GetTipsGUITips_CornerMark");
    gui.Function<&Api::GetTipsGUITips_ItemIconSprite_Bottom_Guid>(
        "GetTipsGUITips_ItemIconSprite_Bottom_Guid");
    gui.Function<&Api::GetTipsLabelsParent_Scr>("GetTipsLabelsParent_Scr");
    gui.Function<&Api::GetLabel>("GetLabel");
    gui.Function(
        "AddIcon", [](Tips t, Key s) { Api::AddIcon(t, s); },
        [](Tips t, Key s, const Text& n) { Api::AddIcon(t, s, n); }, &Api::AddIcon);
    gui.Function(
        "AddCornerMark", [](Tips t, Key s) { Api::AddCornerMark(t, s); },
        [](Tips t, Key s, bool b) { Api::AddCornerMark(t, s, b); },
        [](Tips t, Key s, bool b, UIAnchor a) { Api::AddCornerMark(t, s, b, a); },
        [](Tips t, Key s, bool b, UIAnchor a, UIAroundPivot p) { Api::AddCornerMark(t, s, b, a, p); },
        [](Tips t, Key s, bool b, UIAnchor a, UIAroundPivot p, int32_t x)
        { Api::AddCornerMark(t, s, b, a, p, x); },
        &Api::AddCornerMark);
    gui.Function(
        "AddLabel", [](Tips t, Key v, int32_t x) { Api::AddLabel(t, v, x); },
        [](Tips t, Key v, int32_t x, bool lp) { Api::AddLabel(t, v, x, lp); },
        [](Tips t, Key v, int32_t x, bool lp, int32_t fs) { Api::AddLabel(t, v, x, lp, fs); },
        &Api::AddLabel);
    gui.Function(
        "AddCutLine", [](Tips t) { Api::AddCutLine(t); }, [](Tips t, bool c) { Api::AddCutLine(t, c); },
        &Api::AddCutLine);
}

} // namespace CorvaFramework
