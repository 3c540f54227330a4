#include "framework/gui/script/GUIScriptAPILists.h"

#include "framework/gui/script/GUIScriptNilGuard.h"
#include "platform/lua/LuaBinder.h"
#include "platform/lua/LuaEngineValues.h"

namespace CorvaFramework
{

namespace
{

using GUIScriptNilGuard::Write_;
using GUIScriptNilGuard::Read_;
using Api = GUIScriptAPILists;
using ElementPtr = Api::ElementPtr;
using ListPtr = Api::ListPtr;
using ScrollPtr = Api::ScrollPtr;
using LoopPtr = Api::LoopPtr;
using LoopListPtr = Api::LoopListPtr;
using Vector2 = Api::Vector2;
using TextAnchor = Api::TextAnchor;

} // namespace

// ---- creators ------------------------------------------------------------------------------------

ListPtr GUIScriptAPILists::CreateList(const std::string& key, int32_t x, int32_t y, int32_t w, int32_t h,
                                      int32_t Max, bool ishorizontal, const ElementPtr& parent,
                                      bool autoDepth)
{
    return GUIList::CreateList(key, x, y, w, h, Max, ishorizontal, parent, autoDepth);
}

ScrollPtr GUIScriptAPILists::CreateScrollRect(const std::string& key, int32_t x, int32_t y, int32_t w,
                                              int32_t h, int32_t Max, bool ishorizontal, Vector2 childSize,
                                              const ElementPtr& parent, UIAroundPivot childPivot,
                                              UIAnchor childAnchor, int32_t constraintCount, bool autoDepth)
{
    return GUIScrollRect::CreateScrollRect(key, x, y, w, h, Max, ishorizontal, childSize, parent, childPivot,
                                           childAnchor, constraintCount, autoDepth);
}

Api::ScrollListPtr GUIScriptAPILists::CreateScrollList(const std::string& key, int32_t x, int32_t y,
                                                       int32_t w, int32_t h, bool ishorizontal,
                                                       const ElementPtr& parent, UIAroundPivot childPivot,
                                                       UIAnchor childAnchor, bool autoDepth)
{
    return GUIScrollList::CreateScrollList(key, x, y, w, h, ishorizontal, parent, childPivot, childAnchor,
                                           autoDepth);
}

LoopPtr GUIScriptAPILists::CreateLoopScrollRect(const std::string& key, int32_t x, int32_t y, int32_t w,
                                                int32_t h, int32_t Max, bool ishorizontal, Vector2 childSize,
                                                const ElementPtr& parent, UIAroundPivot childPivot,
                                                UIAnchor childAnchor, int32_t constraintCount, bool autoDepth)
{
    return GUILoopScrollRect::CreateLoopScrollRect(key, x, y, w, h, Max, ishorizontal, childSize, parent,
                                                   childPivot, childAnchor, constraintCount, autoDepth);
}

LoopListPtr GUIScriptAPILists::CreateLoopList(const std::string& key, int32_t x, int32_t y, int32_t w,
                                              int32_t h, int32_t Max, bool ishorizontal, Vector2 childSize,
                                              const ElementPtr& parent, UIAroundPivot childPivot,
                                              UIAnchor childAnchor, int32_t constraintCount, bool autoDepth)
{
    return GUILoopList::CreateLoopList(key, x, y, w, h, Max, ishorizontal, childSize, parent, childPivot,
                                       childAnchor, constraintCount, autoDepth);
}

// ---- scroll rects --------------------------------------------------------------------------------

void GUIScriptAPILists::SetScrollRectAlignment(const ScrollPtr& obj, TextAnchor value)
{
    Write_(obj, [&](GUIScrollRect& s) { s.Alignment(value); });
}
TextAnchor GUIScriptAPILists::GetScrollRectAlignment(const ScrollPtr& obj)
{
    return Read_(obj, TextAnchor::UpperLeft, [](const GUIScrollRect& s) { return s.Alignment(); });
}
void GUIScriptAPILists::SetScrollRectChildAnchor(const ScrollPtr& obj, UIAnchor value)
{
    Write_(obj, [&](GUIScrollRect& s) { s.ChildAnchor(value); });
}
UIAnchor GUIScriptAPILists::GetScrollRectChildAnchor(const ScrollPtr& obj)
{
    return Read_(obj, UIAnchor::TopLeft, [](const GUIScrollRect& s) { return s.ChildAnchor(); });
}
void GUIScriptAPILists::SetScrollRectChildPivot(const ScrollPtr& obj, UIAroundPivot value)
{
    Write_(obj, [&](GUIScrollRect& s) { s.ChildPivot(value); });
}
UIAroundPivot GUIScriptAPILists::GetScrollRectChildPivot(const ScrollPtr& obj)
{
    return Read_(obj, UIAroundPivot::TopLeft, [](const GUIScrollRect& s) { return s.ChildPivot(); });
}
void GUIScriptAPILists::SetScrollRectChildControlHeight(const ScrollPtr& obj, bool value)
{
    Write_(obj, [&](GUIScrollRect& s) { s.ChildControlHeight(value); });
}
bool GUIScriptAPILists::GetScrollRectChildControlHeight(const ScrollPtr& obj)
{
    return Read_(obj, false, [](const GUIScrollRect& s) { return s.ChildControlHeight(); });
}
void GUIScriptAPILists::SetScrollRectChildControlWidth(const ScrollPtr& obj, bool value)
{
    Write_(obj, [&](GUIScrollRect& s) { s.ChildControlWidth(value); });
}
bool GUIScriptAPILists::GetScrollRectChildControlWidth(const ScrollPtr& obj)
{
    return Read_(obj, false, [](const GUIScrollRect& s) { return s.ChildControlWidth(); });
}
void GUIScriptAPILists::SetScrollRectGridLayoutSizeX(const ScrollPtr& obj, int32_t value)
{
    Write_(obj, [&](GUIScrollRect& s) { s.GridLayoutSizeX(value); });
}
int32_t GUIScriptAPILists::GetScrollRectGridLayoutSizeX(const ScrollPtr& obj)
{
    return Read_(obj, 0, [](const GUIScrollRect& s) { return s.GridLayoutSizeX(); });
}
void GUIScriptAPILists::SetScrollRectGridLayoutSizeY(const ScrollPtr& obj, int32_t value)
{
    Write_(obj, [&](GUIScrollRect& s) { s.GridLayoutSizeY(value); });
}
int32_t GUIScriptAPILists::GetScrollRectGridLayoutSizeY(const ScrollPtr& obj)
{
    return Read_(obj, 0, [](const GUIScrollRect& s) { return s.GridLayoutSizeY(); });
}
void GUIScriptAPILists::SetScrollRectChildSize(const ScrollPtr& obj, Vector2 value)
{
    Write_(obj, [&](GUIScrollRect& s) { s.ChildSize(value); });
}
Vector2 GUIScriptAPILists::GetScrollRectChildSize(const ScrollPtr& obj)
{
    return Read_(obj, Vector2(), [](const GUIScrollRect& s) { return s.ChildSize(); });
}
void GUIScriptAPILists::SetScrollRectChildSpacing(const ScrollPtr& obj, Vector2 value)
{
    Write_(obj, [&](GUIScrollRect& s) { s.ChildSpacing(value); });
}
Vector2 GUIScriptAPILists::GetScrollRectChildSpacing(const ScrollPtr& obj)
{
    return Read_(obj, Vector2(), [](const GUIScrollRect& s) { return s.ChildSpacing(); });
}
void GUIScriptAPILists::SetScrollRectNormalizedPosition(const ScrollPtr& obj, Vector2 value)
{
    Write_(obj, [&](GUIScrollRect& s) { s.NormalizedPosition(value); });
}
Vector2 GUIScriptAPILists::GetScrollRectNormalizedPosition(const ScrollPtr& obj)
{
    return Read_(obj, Vector2(), [](const GUIScrollRect& s) { return s.NormalizedPosition(); });
}
void GUIScriptAPILists::SetScrollRectHorizontal(const ScrollPtr& obj, bool value)
{
    Write_(obj, [&](GUIScrollRect& s) { s.Horizontal(value); });
}
bool GUIScriptAPILists::GetScrollRectHorizontal(const ScrollPtr& obj)
{
    return Read_(obj, false, [](const GUIScrollRect& s) { return s.Horizontal(); });
}
void GUIScriptAPILists::SetScrollRectVertical(const ScrollPtr& obj, bool value)
{
    Write_(obj, [&](GUIScrollRect& s) { s.Vertical(value); });
}
bool GUIScriptAPILists::GetScrollRectVertical(const ScrollPtr& obj)
{
    return Read_(obj, false, [](const GUIScrollRect& s) { return s.Vertical(); });
}
int32_t GUIScriptAPILists::ScrollRectGetPreferredWidth(const ScrollPtr& obj)
{
    return Read_(obj, 0, [](GUIScrollRect& s) { return s.GetPreferredWidth(); });
}
int32_t GUIScriptAPILists::ScrollRectGetPreferredHeight(const ScrollPtr& obj)
{
    return Read_(obj, 0, [](GUIScrollRect& s) { return s.GetPreferredHeight(); });
}
Vector2 GUIScriptAPILists::GetNormalizedPosition(const ScrollPtr& obj)
{
    return Read_(obj, Vector2(), [](GUIScrollRect& s) { return s.GetNormalizedPosition(); });
}

// ---- lists ---------------------------------------------------------------------------------------

void GUIScriptAPILists::SetGUIListChildSpacing(const ListPtr& obj, Vector2 value)
{
    Write_(obj, [&](GUIList& l) { l.ChildSpacing(value); });
}
Vector2 GUIScriptAPILists::GetGUIListChildSpacing(const ListPtr& obj)
{
    return Read_(obj, Vector2(), [](const GUIList& l) { return l.ChildSpacing(); });
}
int32_t GUIScriptAPILists::GUIListGetPreferredWidth(const ListPtr& obj)
{
    return Read_(obj, 0, [](GUIList& l) { return l.GetPreferredWidth(); });
}
int32_t GUIScriptAPILists::GUIListGetPreferredHeight(const ListPtr& obj)
{
    return Read_(obj, 0, [](GUIList& l) { return l.GetPreferredHeight(); });
}

// ---- loop scroll rects and loop lists ------------------------------------------------------------

void GUIScriptAPILists::SetLoopScrollRectTotalCount(const LoopPtr& obj, int32_t value)
{
    Write_(obj, [&](GUILoopScrollRect& l) { l.TotalCount(value); });
}
int32_t GUIScriptAPILists::GetLoopScrollRectTotalCount(const LoopPtr& obj)
{
    return Read_(obj, 0, [](const GUILoopScrollRect& l) { return l.TotalCount(); });
}
int32_t GUIScriptAPILists::GetLoopScrollRectGridLayoutPosY(const LoopPtr& obj)
{
    return Read_(obj, 0, [](const GUILoopScrollRect& l) { return l.GridLayoutPosY(); });
}
void GUIScriptAPILists::LoopScrollRectRefreshCells(const LoopPtr& obj)
{
    Write_(obj, [](GUILoopScrollRect& l) { l.LoopScrollRectRefreshCells(); });
}
void GUIScriptAPILists::LoopScrollRectInit(const LoopPtr& obj)
{
    Write_(obj, [](GUILoopScrollRect& l) { l.LoopScrollRectInit(); });
}
ElementPtr GUIScriptAPILists::LoopScrollRectGetChildInPool(const LoopPtr& obj, const std::string& key)
{
    return Read_(obj, ElementPtr(), [&](const GUILoopScrollRect& l) { return l.GetChildInPool(key); });
}
int32_t GUIScriptAPILists::LoopScrollRectGetChildInPoolCount(const LoopPtr& obj)
{
    return Read_(obj, 0, [](const GUILoopScrollRect& l) { return l.GetChildInPoolCount(); });
}
void GUIScriptAPILists::RegisterProvideDataEvent(const LoopPtr& obj, const std::string& scriptName,
                                                 const std::string& methodName, const ElementPtr& child)
{
    Write_(obj, [&](GUILoopScrollRect& l) { l.RegisterProvideDataEvent(scriptName, methodName, child); });
}
void GUIScriptAPILists::RegisterInstantiateTemplate(const LoopPtr& obj, const std::string& scriptName,
                                                    const std::string& methodName)
{
    Write_(obj, [&](GUILoopScrollRect& l) { l.RegisterInstantiateTemplate(scriptName, methodName); });
}
Vector2 GUIScriptAPILists::GetNormalizedPosition(const LoopPtr& obj)
{
    return Read_(obj, Vector2(), [](GUILoopScrollRect& l) { return l.GetNormalizedPosition(); });
}
void GUIScriptAPILists::RegisterInstantiateTemplate(const LoopListPtr& obj, const std::string& scriptName,
                                                    const std::string& methodName)
{
    Write_(obj, [&](GUILoopList& l) { l.RegisterInstantiateTemplate(scriptName, methodName); });
}
Vector2 GUIScriptAPILists::GetNormalizedPosition(const LoopListPtr& obj)
{
    return Read_(obj, Vector2(), [](GUILoopList& l) { return l.GetNormalizedPosition(); });
}
int32_t GUIScriptAPILists::GetPreferredHeight(const LoopListPtr& obj)
{
    return Read_(obj, 0, [](GUILoopList& l) { return l.GetPreferredHeight(); });
}
int32_t GUIScriptAPILists::GetPreferredWidth(const LoopListPtr& obj)
{
    return Read_(obj, 0, [](GUILoopList& l) { return l.GetPreferredWidth(); });
}

// ---- registration --------------------------------------------------------------------------------

void GUIScriptAPILists::BindClasses(Platform::Lua::LuaBinder& binder)
{
    binder.Class<GUIList, UIElement>("GUIList");
    binder.Class<GUIScrollRect, UIElement>("GUIScrollRect");
    binder.Class<GUIScrollList, GUIScrollRect>("GUIScrollList");
    binder.Class<GUILoopScrollRect, GUIScrollRect>("GUILoopScrollRect");
    binder.Class<GUILoopList, GUILoopScrollRect>("GUILoopList");
}

void GUIScriptAPILists::Register(Platform::Lua::LuaTableBinder& gui)
{
    using Key = const std::string&;
    using Parent = const ElementPtr&;
    using Pivot = UIAroundPivot;
    using Anchor = UIAnchor;

    // Creators: one form per count of trailing arguments left out.
    gui.Function(
        "CreateList",
        [](Key k, int32_t x, int32_t y, int32_t w, int32_t h, int32_t m, bool hz, Parent p)
        { return Api::CreateList(k, x, y, w, h, m, hz, p); },
        &Api::CreateList);
    gui.Function(
        "CreateScrollRect",
        [](Key k, int32_t x, int32_t y, int32_t w, int32_t h, int32_t m, bool hz, Vector2 cs, Parent p)
        { return Api::CreateScrollRect(k, x, y, w, h, m, hz, cs, p); },
        [](Key k, int32_t x, int32_t y, int32_t w, int32_t h, int32_t m, bool hz, Vector2 cs, Parent p,
           Pivot cp) { return Api::CreateScrollRect(k, x, y, w, h, m, hz, cs, p, cp); },
        [](Key k, int32_t x, int32_t y, int32_t w, int32_t h, int32_t m, bool hz, Vector2 cs, Parent p,
           Pivot cp, Anchor ca) { return Api::CreateScrollRect(k, x, y, w, h, m, hz, cs, p, cp, ca); },
        [](Key k, int32_t x, int32_t y, int32_t w, int32_t h, int32_t m, bool hz, Vector2 cs, Parent p,
           Pivot cp, Anchor ca, int32_t n)
        { return Api::CreateScrollRect(k, x, y, w, h, m, hz, cs, p, cp, ca, n); },
        &Api::CreateScrollRect);
    gui.Function(
        "CreateScrollList",
        [](Key k, int32_t x, int32_t y, int32_t w, int32_t h, bool hz, Parent p)
        { return Api::CreateScrollList(k, x, y, w, h, hz, p); },
        [](Key k, int32_t x, int32_t y, int32_t w, int32_t h, bool hz, Parent p, Pivot cp)
        { return Api::CreateScrollList(k, x, y, w, h, hz, p, cp); },
        [](Key k, int32_t x, int32_t y, int32_t w, int32_t h, bool hz, Parent p, Pivot cp, Anchor ca)
        { return Api::CreateScrollList(k, x, y, w, h, hz, p, cp, ca); },
        &Api::CreateScrollList);
    gui.Function(
        "CreateLoopScrollRect",
        [](Key k, int32_t x, int32_t y, int32_t w, int32_t h, int32_t m, bool hz, Vector2 cs, Parent p)
        { return Api::CreateLoopScrollRect(k, x, y, w, h, m, hz, cs, p); },
        [](Key k, int32_t x, int32_t y, int32_t w, int32_t h, int32_t m, bool hz, Vector2 cs, Parent p,
           Pivot cp) { return Api::CreateLoopScrollRect(k, x, y, w, h, m, hz, cs, p, cp); },
        [](Key k, int32_t x, int32_t y, int32_t w, int32_t h, int32_t m, bool hz, Vector2 cs, Parent p,
           Pivot cp, Anchor ca) { return Api::CreateLoopScrollRect(k, x, y, w, h, m, hz, cs, p, cp, ca); },
        [](Key k, int32_t x, int32_t y, int32_t w, int32_t h, int32_t m, bool hz, Vector2 cs, Parent p,
           Pivot cp, Anchor ca, int32_t n)
        { return Api::CreateLoopScrollRect(k, x, y, w, h, m, hz, cs, p, cp, ca, n); },
        &Api::CreateLoopScrollRect);
    gui.Function(
        "CreateLoopList",
        [](Key k, int32_t x, int32_t y, int32_t w, int32_t h, int32_t m, bool hz, Vector2 cs, Parent p)
        { return Api::CreateLoopList(k, x, y, w, h, m, hz, cs, p); },
        [](Key k, int32_t x, int32_t y, int32_t w, int32_t h, int32_t m, bool hz, Vector2 cs, Parent p,
           Pivot cp) { return Api::CreateLoopList(k, x, y, w, h, m, hz, cs, p, cp); },
        [](Key k, int32_t x, int32_t y, int32_t w, int32_t h, int32_t m, bool hz, Vector2 cs, Parent p,
           Pivot cp, Anchor ca) { return Api::CreateLoopList(k, x, y, w, h, m, hz, cs, p, cp, ca); },
        [](Key k, int32_t x, int32_t y, int32_t w, int32_t h, int32_t m, bool hz, Vector2 cs, Parent p,
           Pivot cp, Anchor ca, int32_t n)
        { return Api::CreateLoopList(k, x, y, w, h, m, hz, cs, p, cp, ca, n); },
        &Api::CreateLoopList);

    // Scroll rects.
    gui.Function<&Api::SetScrollRectAlignment>("SetScrollRectAlignment");
    gui.Function<&Api::GetScrollRectAlignment>("GetScrollRectAlignment");
    gui.Function<&Api::SetScrollRectChildAnchor>("SetScrollRectChildAnchor");
    gui.Function<&Api::GetScrollRectChildAnchor>("GetScrollRectChildAnchor");
    gui.Function<&Api::SetScrollRectChildPivot>("SetScrollRectChildPivot");
    gui.Function<&Api::GetScrollRectChildPivot>("GetScrollRectChildPivot");
    gui.Function<&Api::SetScrollRectChildControlHeight>("SetScrollRectChildControlHeight");
    gui.Function<&Api::GetScrollRectChildControlHeight>("GetScrollRectChildControlHeight");
    gui.Function<&Api::SetScrollRectChildControlWidth>("SetScrollRectChildControlWidth");
    gui.Function<&Api::GetScrollRectChildControlWidth>("GetScrollRectChildControlWidth");
    gui.Function<&Api::SetScrollRectGridLayoutSizeX>("SetScrollRectGridLayoutSizeX");
    gui.Function<&Api::GetScrollRectGridLayoutSizeX>("GetScrollRectGridLayoutSizeX");
    gui.Function<&Api::SetScrollRectGridLayoutSizeY>("SetScrollRectGridLayoutSizeY");
    gui.Function<&Api::GetScrollRectGridLayoutSizeY>("GetScrollRectGridLayoutSizeY");
    gui.Function<&Api::SetScrollRectChildSize>("SetScrollRectChildSize");
    gui.Function<&Api::GetScrollRectChildSize>("GetScrollRectChildSize");
    gui.Function<&Api::SetScrollRectChildSpacing>("SetScrollRectChildSpacing");
    gui.Function<&Api::GetScrollRectChildSpacing>("GetScrollRectChildSpacing");
    gui.Function<&Api::SetScrollRectNormalizedPosition>("SetScrollRectNormalizedPosition");
    gui.Function<&Api::GetScrollRectNormalizedPosition>("GetScrollRectNormalizedPosition");
    gui.Function<&Api::SetScrollRectHorizontal>("SetScrollRectHorizontal");
    gui.Function<&Api::GetScrollRectHorizontal>("GetScrollRectHorizontal");
    gui.Function<&Api::SetScrollRectVertical>("SetScrollRectVertical");
    gui.Function<&Api::GetScrollRectVertical>("GetScrollRectVertical");
    gui.Function<&Api::ScrollRectGetPreferredWidth>("ScrollRectGetPreferredWidth");
    gui.Function<&Api::ScrollRectGetPreferredHeight>("ScrollRectGetPreferredHeight");
    // Shared names, in the order their forms are tried; each reaches the same virtual operation.
    gui.Function("GetNormalizedPosition",
                 static_cast<Vector2 (*)(const ScrollPtr&)>(&Api::GetNormalizedPosition),
                 static_cast<Vector2 (*)(const LoopPtr&)>(&Api::GetNormalizedPosition),
                 static_cast<Vector2 (*)(const LoopListPtr&)>(&Api::GetNormalizedPosition));
    gui.Function("RegisterInstantiateTemplate",
                 static_cast<void (*)(const LoopPtr&, Key, Key)>(&Api::RegisterInstantiateTemplate),
                 static_cast<void (*)(const LoopListPtr&, Key, Key)>(&Api::RegisterInstantiateTemplate));

    // Lists.
    gui.Function<&Api::SetGUIListChildSpacing>("SetGUIListChildSpacing");
    gui.Function<&Api::GetGUIListChildSpacing>("GetGUIListChildSpacing");
    gui.Function<&Api::GUIListGetPreferredWidth>("GUIListGetPreferredWidth");
    gui.Function<&Api::GUIListGetPreferredHeight>("GUIListGetPreferredHeight");

    // Loop scroll rects and loop lists.
    gui.Function<&Api::SetLoopScrollRectTotalCount>("SetLoopScrollRectTotalCount");
    gui.Function<&Api::GetLoopScrollRectTotalCount>("GetLoopScrollRectTotalCount");
    gui.Function<&Api::GetLoopScrollRectGridLayoutPosY>("GetLoopScrollRectGridLayoutPosY");
    gui.Function<&Api::LoopScrollRectRefreshCells>("LoopScrollRectRefreshCells");
    gui.Function<&Api::LoopScrollRectInit>("LoopScrollRectInit");
    gui.Function<&Api::LoopScrollRectGetChildInPool>("LoopScrollRectGetChildInPool");
    gui.Function<&Api::LoopScrollRectGetChildInPoolCount>("LoopScrollRectGetChildInPoolCount");
    gui.Function<&Api::RegisterProvideDataEvent>("RegisterProvideDataEvent");
    gui.Function<&Api::GetPreferredHeight>("GetPreferredHeight");
    gui.Function<&Api::GetPreferredWidth>("GetPreferredWidth");
}

} // namespace CorvaFramework
