#pragma once
// The "GUI" script table's operations on lists, scroll rects, scroll lists and the recycling loop lists,
// with the classes scripts pass. The scroll rect members work on every scroll area, the loop lists
// included. A null control makes a setter or action do nothing and a getter answer 0, false, null or the
// zero vector. Creators forward their arguments unchanged; pivot and anchor default to the centre. The
// GUI script API's registration calls BindClasses, then Register.

#include "framework/gui/controls/GUIList.h"
#include "framework/gui/controls/GUILoopList.h"
#include "framework/gui/controls/GUILoopScrollRect.h"
#include "framework/gui/controls/GUIScrollList.h"
#include "framework/gui/controls/GUIScrollRect.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Platform::Lua
{
class LuaBinder;
class LuaTableBinder;
} // namespace Platform::Lua

namespace CorvaFramework
{

class GUIScriptAPILists
{
public:
    using ElementPtr = std::shared_ptr<UIElement>;
    using ListPtr = std::shared_ptr<GUIList>;
    using ScrollPtr = std::shared_ptr<GUIScrollRect>;
    using ScrollListPtr = std::shared_ptr<GUIScrollList>;
    using LoopPtr = std::shared_ptr<GUILoopScrollRect>;
    using LoopListPtr = std::shared_ptr<GUILoopList>;
    using Vector2 = Platform::Engine::Vector2;
    using TextAnchor = Platform::Engine::TextAnchor;

    // ---- creators --------------------------------------------------------------------------------
    static ListPtr CreateList(const std::string& key, int32_t x, int32_t y, int32_t w, int32_t h, int32_t Max,
                              bool ishorizontal, const ElementPtr& parent, bool autoDepth = false);
    static ScrollPtr CreateScrollRect(const std::string& key, int32_t x, int32_t y, int32_t w, int32_t h,
                                      int32_t Max, bool ishorizontal, Vector2 childSize,
                                      const ElementPtr& parent,
                                      UIAroundPivot childPivot = UIAroundPivot::Center,
                                      UIAnchor childAnchor = UIAnchor::Center, int32_t constraintCount = 1,
                                      bool autoDepth = false);
    static ScrollListPtr CreateScrollList(const std::string& key, int32_t x, int32_t y, int32_t w, int32_t h,
                                          bool ishorizontal, const ElementPtr& parent,
                                          UIAroundPivot childPivot = UIAroundPivot::Center,
                                          UIAnchor childAnchor = UIAnchor::Center, bool autoDepth = false);
    static LoopPtr CreateLoopScrollRect(const std::string& key, int32_t x, int32_t y, int32_t w, int32_t h,
                                        int32_t Max, bool ishorizontal, Vector2 childSize,
                                        const ElementPtr& parent,
                                        UIAroundPivot childPivot = UIAroundPivot::Center,
                                        UIAnchor childAnchor = UIAnchor::Center, int32_t constraintCount = 1,
                                        bool autoDepth = false);
    static LoopListPtr CreateLoopList(const std::string& key, int32_t x, int32_t y, int32_t w, int32_t h,
                                      int32_t Max, bool ishorizontal, Vector2 childSize,
                                      const ElementPtr& parent,
                                      UIAroundPivot childPivot = UIAroundPivot::Center,
                                      UIAnchor childAnchor = UIAnchor::Center, int32_t constraintCount = 1,
                                      bool autoDepth = false);

    // ---- scroll rects (every scroll area) --------------------------------------------------------
    static void SetScrollRectAlignment(const ScrollPtr& obj, TextAnchor value);
    static TextAnchor GetScrollRectAlignment(const ScrollPtr& obj);
    static void SetScrollRectChildAnchor(const ScrollPtr& obj, UIAnchor value);
    static UIAnchor GetScrollRectChildAnchor(const ScrollPtr& obj);
    static void SetScrollRectChildPivot(const ScrollPtr& obj, UIAroundPivot value);
    static UIAroundPivot GetScrollRectChildPivot(const ScrollPtr& obj);
    static void SetScrollRectChildControlHeight(const ScrollPtr& obj, bool value);
    static bool GetScrollRectChildControlHeight(const ScrollPtr& obj);
    static void SetScrollRectChildControlWidth(const ScrollPtr& obj, bool value);
    static bool GetScrollRectChildControlWidth(const ScrollPtr& obj);
    static void SetScrollRectGridLayoutSizeX(const ScrollPtr& obj, int32_t value);
    static int32_t GetScrollRectGridLayoutSizeX(const ScrollPtr& obj);
    static void SetScrollRectGridLayoutSizeY(const ScrollPtr& obj, int32_t value);
    static int32_t GetScrollRectGridLayoutSizeY(const ScrollPtr& obj);
    static void SetScrollRectChildSize(const ScrollPtr& obj, Vector2 value);
    static Vector2 GetScrollRectChildSize(const ScrollPtr& obj);
    static void SetScrollRectChildSpacing(const ScrollPtr& obj, Vector2 value);
    static Vector2 GetScrollRectChildSpacing(const ScrollPtr& obj);
    // The value last written, not the live position (GetNormalizedPosition).
    static void SetScrollRectNormalizedPosition(const ScrollPtr& obj, Vector2 value);
    static Vector2 GetScrollRectNormalizedPosition(const ScrollPtr& obj);
    static void SetScrollRectHorizontal(const ScrollPtr& obj, bool value);
    static bool GetScrollRectHorizontal(const ScrollPtr& obj);
    static void SetScrollRectVertical(const ScrollPtr& obj, bool value);
    static bool GetScrollRectVertical(const ScrollPtr& obj);
    static int32_t ScrollRectGetPreferredWidth(const ScrollPtr& obj);
    static int32_t ScrollRectGetPreferredHeight(const ScrollPtr& obj);
    static Vector2 GetNormalizedPosition(const ScrollPtr& obj);

    // ---- lists -----------------------------------------------------------------------------------
    static void SetGUIListChildSpacing(const ListPtr& obj, Vector2 value);
    static Vector2 GetGUIListChildSpacing(const ListPtr& obj);
    static int32_t GUIListGetPreferredWidth(const ListPtr& obj);
    static int32_t GUIListGetPreferredHeight(const ListPtr& obj);

    // ---- loop scroll rects and loop lists --------------------------------------------------------
    static void SetLoopScrollRectTotalCount(const LoopPtr& obj, int32_t value);
    static int32_t GetLoopScrollRectTotalCount(const LoopPtr& obj);
    static int32_t GetLoopScrollRectGridLayoutPosY(const LoopPtr& obj);
    static void LoopScrollRectRefreshCells(const LoopPtr& obj);
    static void LoopScrollRectInit(const LoopPtr& obj);
    static ElementPtr LoopScrollRectGetChildInPool(const LoopPtr& obj, const std::string& key);
    static int32_t LoopScrollRectGetChildInPoolCount(const LoopPtr& obj);
    static void RegisterProvideDataEvent(const LoopPtr& obj, const std::string& scriptName,
                                         const std::string& methodName, const ElementPtr& child);
    static void RegisterInstantiateTemplate(const LoopPtr& obj, const std::string& scriptName,
                                            const std::string& methodName);
    static Vector2 GetNormalizedPosition(const LoopPtr& obj);
    static void RegisterInstantiateTemplate(const LoopListPtr& obj, const std::string& scriptName,
                                            const std::string& methodName);
    static Vector2 GetNormalizedPosition(const LoopListPtr& obj);
    static int32_t GetPreferredHeight(const LoopListPtr& obj);
    static int32_t GetPreferredWidth(const LoopListPtr& obj);

    static void BindClasses(Platform::Lua::LuaBinder& binder);
    static void Register(Platform::Lua::LuaTableBinder& gui);
};

} // namespace CorvaFramework
