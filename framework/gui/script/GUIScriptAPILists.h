#pragma once
// The "GUI" script table's operations on lists, scroll rects, scroll lists and the recycling loop lists
// that are more than a member call (GUI.bind binds the rest, nil-guarded). The scroll rect members work
// on every scroll area, the loop lists included. A null control makes a setter or action do nothing and
// a getter answer 0, false, null or the zero vector. Creators forward their arguments unchanged; pivot
// and anchor default to the centre.

#include "framework/gui/controls/GUIList.h"
#include "framework/gui/controls/GUILoopList.h"
#include "framework/gui/controls/GUILoopScrollRect.h"
#include "framework/gui/controls/GUIScrollList.h"
#include "framework/gui/controls/GUIScrollRect.h"

#include <cstdint>
#include <memory>
#include <string>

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
};

} // namespace CorvaFramework
