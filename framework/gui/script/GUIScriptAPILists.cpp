/*
 * Creates lists, scroll rects, scroll lists and their looping forms for scripts. Each creator
 * passes its arguments to the static creator of the matching control and returns that control's
 * shared pointer as it comes. Nothing is checked or kept here, so a null parent or an odd size
 * reaches the control unchanged. The default arguments are declared in the header alone and are
 * filled in at the call, before these bodies run.
 */
#include "framework/gui/script/GUIScriptAPILists.h"

namespace CorvaFramework
{

namespace
{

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
    // Takes no child size, pivot or anchor, unlike the scroll creators below, so the parent
    // follows directly after ishorizontal.
    return GUIList::CreateList(key, x, y, w, h, Max, ishorizontal, parent, autoDepth);
}

ScrollPtr GUIScriptAPILists::CreateScrollRect(const std::string& key, int32_t x, int32_t y, int32_t w,
                                              int32_t h, int32_t Max, bool ishorizontal, Vector2 childSize,
                                              const ElementPtr& parent, UIAroundPivot childPivot,
                                              UIAnchor childAnchor, int32_t constraintCount, bool autoDepth)
{
    // Every parameter is passed explicitly, so a default declared by GUIScrollRect itself would
    // not take effect on this path. Changing what a caller gets for an omitted argument means
    // changing this class's header.
    return GUIScrollRect::CreateScrollRect(key, x, y, w, h, Max, ishorizontal, childSize, parent, childPivot,
                                           childAnchor, constraintCount, autoDepth);
}

Api::ScrollListPtr GUIScriptAPILists::CreateScrollList(const std::string& key, int32_t x, int32_t y,
                                                       int32_t w, int32_t h, bool ishorizontal,
                                                       const ElementPtr& parent, UIAroundPivot childPivot,
                                                       UIAnchor childAnchor, bool autoDepth)
{
    // The scroll list has no Max, child size or constraint count, so its argument order differs
    // from that of the scroll rects and a call cannot be copied from one to the other.
    return GUIScrollList::CreateScrollList(key, x, y, w, h, ishorizontal, parent, childPivot, childAnchor,
                                           autoDepth);
}

LoopPtr GUIScriptAPILists::CreateLoopScrollRect(const std::string& key, int32_t x, int32_t y, int32_t w,
                                                int32_t h, int32_t Max, bool ishorizontal, Vector2 childSize,
                                                const ElementPtr& parent, UIAroundPivot childPivot,
                                                UIAnchor childAnchor, int32_t constraintCount, bool autoDepth)
{
    // Has the same parameter list as CreateScrollRect, but returns a GUILoopScrollRect. Keep
    // constraintCount before autoDepth: int32_t and bool convert to each other implicitly, so
    // swapping them could go unnoticed.
    return GUILoopScrollRect::CreateLoopScrollRect(key, x, y, w, h, Max, ishorizontal, childSize, parent,
                                                   childPivot, childAnchor, constraintCount, autoDepth);
}

LoopListPtr GUIScriptAPILists::CreateLoopList(const std::string& key, int32_t x, int32_t y, int32_t w,
                                              int32_t h, int32_t Max, bool ishorizontal, Vector2 childSize,
                                              const ElementPtr& parent, UIAroundPivot childPivot,
                                              UIAnchor childAnchor, int32_t constraintCount, bool autoDepth)
{
    // Max and the child size go straight through without a range check, so zero or negative values
    // are left to GUILoopList.
    return GUILoopList::CreateLoopList(key, x, y, w, h, Max, ishorizontal, childSize, parent, childPivot,
                                       childAnchor, constraintCount, autoDepth);
}

// ---- scroll rects --------------------------------------------------------------------------------

// ---- lists ---------------------------------------------------------------------------------------

// ---- loop scroll rects and loop lists ------------------------------------------------------------

} // namespace CorvaFramework
