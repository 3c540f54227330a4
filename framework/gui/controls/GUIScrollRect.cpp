/*
 * Builds a scene tree of main object, viewport and content, and turns stored member values into
 * settings on the engine components of that tree. The typed setters write the property bag;
 * OnSetMember and OnChangedMember carry the value on to the scroll view, the layout group or the
 * content's rect transform. Components are looked up afresh for each use, so a value whose
 * component is absent is stored without effect on the scene. For that reason BuildScrollObjects
 * has to run before members are set. AddChild hangs children under the content, and the
 * preferred-size and position queries read the engine components instead of the bag.
 */
#include "framework/gui/controls/GUIScrollRect.h"

#include "framework/gui/GUILabel.h"
#include "framework/gui/controls/GUIList.h"
#include "framework/log/CDebug.h"
#include "framework/model/CGameObject.h"
#include "framework/richtext/SpriteGraphic.h"
#include "platform/engine/Mask.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace CorvaFramework
{

using Platform::Engine::BaseEventData;
using Platform::Engine::ContentSizeFitter;
using Platform::Engine::HorizontalLayoutGroup;
using Platform::Engine::HorizontalOrVerticalLayoutGroup;
using Platform::Engine::LayoutGroup;
using Platform::Engine::RectOffset;
using Platform::Engine::RectTransform;
using Platform::Engine::SceneObject;
using Platform::Engine::TextAnchor;
using Platform::Engine::VerticalLayoutGroup;
using FitMode = Platform::Engine::ContentSizeFitter::FitMode;

namespace
{
constexpr int32_t Id(eUIMember member)
{
    return static_cast<int32_t>(member);
}
} // namespace

// The view scrolls along one axis: ishorizontal switches that direction on and the other off. The
// element is created before the setters run, because their change handlers can only reach
// components that already exist.
std::shared_ptr<GUIScrollRect> GUIScrollRect::CreateScrollRect(const std::string& key, int32_t x, int32_t y,
                                                               int32_t w, int32_t h, int32_t /*Max*/,
                                                               bool ishorizontal, Vector2 childSize,
                                                               const ElementPtr& parent,
                                                               UIAroundPivot childPivot, UIAnchor childAnchor,
                                                               int32_t constraintCount, bool autoDepth)
{
    auto scroll = UIElement::Create<GUIScrollRect>(key, parent, x, y, w, h, autoDepth);
    scroll->Horizontal(ishorizontal);
    scroll->Vertical(!ishorizontal);
    scroll->ChildSize(childSize);
    if (auto* grid = scroll->GridLayoutGroup())
    {
        using Constraint = Platform::Engine::GridLayoutGroup::Constraint;
        // The constraint fixes the number of lines across the scroll axis, which leaves the
        // content free to grow along it. With ishorizontal true and constraintCount 2, ten
        // children form two rows of five and the content grows in width; with false they form two
        // columns and it grows in height.
        grid->SetConstraint(ishorizontal ? Constraint::FixedRowCount : Constraint::FixedColumnCount);
        grid->SetConstraintCount(constraintCount);
    }
    scroll->FitContentAlongAxis(ishorizontal);
    scroll->ChildAnchor(childAnchor);
    scroll->ChildPivot(childPivot);
    return scroll;
}

// --- members ---

bool GUIScrollRect::Horizontal() const
{
    return GetMember(eUIMember::scrollRect_Horizontal).ToBoolean();
}
void GUIScrollRect::Horizontal(bool value)
{
    SetMember(eUIMember::scrollRect_Horizontal, SValue(value));
}
bool GUIScrollRect::Vertical() const
{
    return GetMember(eUIMember::scrollRect_Vertical).ToBoolean();
}
void GUIScrollRect::Vertical(bool value)
{
    SetMember(eUIMember::scrollRect_Vertical, SValue(value));
}
UIAnchor GUIScrollRect::ChildAnchor() const
{
    return static_cast<UIAnchor>(GetMemberEnum(eUIMember::scrollRect_ChildAnchor));
}
void GUIScrollRect::ChildAnchor(UIAnchor value)
{
    SetMemberEnum(eUIMember::scrollRect_ChildAnchor, static_cast<int32_t>(value));
}
UIAroundPivot GUIScrollRect::ChildPivot() const
{
    return static_cast<UIAroundPivot>(GetMemberEnum(eUIMember::scrollRect_ChildPivot));
}
void GUIScrollRect::ChildPivot(UIAroundPivot value)
{
    SetMemberEnum(eUIMember::scrollRect_ChildPivot, static_cast<int32_t>(value));
}
UIElement::Vector2 GUIScrollRect::ChildSize() const
{
    return GetMember(eUIMember::scrollRect_ChildSize).ToVector2();
}
void GUIScrollRect::ChildSize(Vector2 value)
{
    SetMember(eUIMember::scrollRect_ChildSize, SValue(value));
}
UIElement::Vector2 GUIScrollRect::ChildSpacing() const
{
    return GetMember(eUIMember::scrollRect_ChildSpacing).ToVector2();
}
void GUIScrollRect::ChildSpacing(Vector2 value)
{
    SetMember(eUIMember::scrollRect_ChildSpacing, SValue(value));
}
// Answers the stored value, not the live one: this class does not write a position reached by
// dragging back into the member. GetNormalizedPosition asks the scroll view itself and mirrors
// both axes.
UIElement::Vector2 GUIScrollRect::NormalizedPosition() const
{
    return GetMember(eUIMember::scrollRect_NormalizedPosition).ToVector2();
}
void GUIScrollRect::NormalizedPosition(Vector2 value)
{
    SetMember(eUIMember::scrollRect_NormalizedPosition, SValue(value));
}
// This flag and ChildControlHeight act on a row or column layout. On grid content the value is
// stored and changes no layout, since LineLayoutGroup finds nothing there.
bool GUIScrollRect::ChildControlWidth() const
{
    return GetMember(eUIMember::scrollRect_ChildControlWidth).ToBoolean();
}
void GUIScrollRect::ChildControlWidth(bool value)
{
    SetMember(eUIMember::scrollRect_ChildControlWidth, SValue(value));
}
bool GUIScrollRect::ChildControlHeight() const
{
    return GetMember(eUIMember::scrollRect_ChildControlHeight).ToBoolean();
}
void GUIScrollRect::ChildControlHeight(bool value)
{
    SetMember(eUIMember::scrollRect_ChildControlHeight, SValue(value));
}
int32_t GUIScrollRect::GridLayoutSizeX() const
{
    return GetMember(eUIMember::scrollRect_GridLayoutSizeX).ToInt32();
}
void GUIScrollRect::GridLayoutSizeX(int32_t value)
{
    SetMember(eUIMember::scrollRect_GridLayoutSizeX, SValue(value));
}
int32_t GUIScrollRect::GridLayoutSizeY() const
{
    return GetMember(eUIMember::scrollRect_GridLayoutSizeY).ToInt32();
}
void GUIScrollRect::GridLayoutSizeY(int32_t value)
{
    SetMember(eUIMember::scrollRect_GridLayoutSizeY, SValue(value));
}
// The alignment is kept under the label's alignment key, so the change handler's label_alignment
// case is the one that applies it here.
TextAnchor GUIScrollRect::Alignment() const
{
    return static_cast<TextAnchor>(GetMemberEnum(eUIMember::label_alignment));
}
void GUIScrollRect::Alignment(TextAnchor value)
{
    SetMemberEnum(eUIMember::label_alignment, static_cast<int32_t>(value));
}

// --- scene parts ---

SceneObject* GUIScrollRect::Slot(int32_t key) const
{
    // Null both when the member holds no wrapper and when the wrapper has no scene object, so
    // callers need a single check. The pointer is borrowed and is looked up again on each call
    // instead of being cached.
    const auto wrapper = GetMemberObject<CGameObject>(key);
    return wrapper ? wrapper->Go() : nullptr;
}
std::shared_ptr<CGameObject> GUIScrollRect::Viewport() const
{
    return GetMemberObject<CGameObject>(Enum_Viewport);
}
std::shared_ptr<CGameObject> GUIScrollRect::GridLayout() const
{
    return GetMemberObject<CGameObject>(Enum_GridLayout);
}
Platform::Engine::ScrollRect* GUIScrollRect::ScrollRect() const
{
    // The component is found through the main object, so this answers null until
    // BuildScrollObjects has set that object and OnCreate has added the scroll view to it.
    const auto go = MainGo();
    SceneObject* object = go ? go->Go() : nullptr;
    return object != nullptr ? object->GetComponent<Platform::Engine::ScrollRect>() : nullptr;
}
Platform::Engine::GridLayoutGroup* GUIScrollRect::GridLayoutGroup() const
{
    SceneObject* grid = GridObject();
    return grid != nullptr ? grid->GetComponent<Platform::Engine::GridLayoutGroup>() : nullptr;
}
HorizontalOrVerticalLayoutGroup* GUIScrollRect::LineLayoutGroup() const
{
    SceneObject* grid = GridObject();
    return grid != nullptr ? grid->GetComponent<HorizontalOrVerticalLayoutGroup>() : nullptr;
}
LayoutGroup* GUIScrollRect::AnyLayoutGroup() const
{
    SceneObject* grid = GridObject();
    return grid != nullptr ? grid->GetComponent<LayoutGroup>() : nullptr;
}

// Passing false for withGrid leaves the content without a layout group, so that a derived element
// can add a row or column layout instead; GridLayoutGroup then answers null and the cases that
// depend on it do nothing.
void GUIScrollRect::BuildScrollObjects(bool withGrid)
{
    MainGo(CGameObject::Create(Key(), nullptr, true));
    SceneObject* main = MainGo()->Go();
    auto viewport = CGameObject::Create("Viewport", nullptr, true);
    SetMemberObject(Enum_Viewport, AsObject(viewport));
    viewport->Go()->SetParent(main);
    auto grid = CGameObject::Create("GridLayout", nullptr, true);
    // From here on GridObject finds the content. Everything that configures the content goes
    // through this slot, so it has to be filled before any such call.
    SetMemberObject(Enum_GridLayout, AsObject(grid));
    grid->Go()->SetParent(viewport->Go());

    viewport->Go()->AddComponent<Platform::Engine::RectMask2D>();
    // The mask clips and the graphic gives the pointer something to hit, so a drag can also start
    // in the gaps between children.
    viewport->Go()->AddComponent<SpriteGraphic>()->SetRaycastTarget(true);
    IsRaycastTarget(true);
    grid->Go()->AddComponent<ContentSizeFitter>();
    if (withGrid)
    {
        grid->Go()->AddComponent<Platform::Engine::GridLayoutGroup>();
    }
    // The viewport is stretched after it has been parented to the main object, because the size it
    // takes over is that of its parent.
    UIUtility::SetChildSizeAsParent(viewport->Go()->AddRectTransform());
}

// The position and size arguments are not used here. The scroll view is added last, since it needs
// the rect transforms of the content and the viewport, and both are dereferenced without a null
// check: BuildScrollObjects must have filled the two slots.
void GUIScrollRect::OnCreate(int32_t, int32_t, int32_t, int32_t)
{
    BuildScrollObjects(true);
    auto* scroll = MainGo()->Go()->AddComponent<Platform::Engine::ScrollRect>();
    scroll->SetContent(GridObject()->GetRectTransform());
    scroll->SetViewport(Slot(Enum_Viewport)->GetRectTransform());
}

void GUIScrollRect::OnDestroy() {}

void GUIScrollRect::OnVisible(bool value)
{
    UIElement::OnVisible(value);
}

// Along the scroll axis the content has to take its full preferred size, or there would be nothing
// beyond the viewport to scroll to. Content without a size fitter is left as it is.
void GUIScrollRect::FitContentAlongAxis(bool ishorizontal)
{
    SceneObject* grid = GridObject();
    auto* fitter = grid != nullptr ? grid->GetComponent<ContentSizeFitter>() : nullptr;
    if (fitter == nullptr)
    {
        return;
    }
    fitter->SetHorizontalFit(ishorizontal ? FitMode::PreferredSize : FitMode::MinSize);
    fitter->SetVerticalFit(ishorizontal ? FitMode::MinSize : FitMode::PreferredSize);
}

// Both handlers answer true whatever the event or the state of the element. The base declares its
// own events first, and these two are added to them.
void GUIScrollRect::CollectEventMethods()
{
    UIElement::CollectEventMethods();
    DeclareEventMethod("OnPointerClick", [](const Boxed&, const BaseEventData*) { return true; });
    DeclareEventMethod("OnEndDrag", [](const Boxed&, const BaseEventData*) { return true; });
}

// --- children ---

void GUIScrollRect::AddChild(const ElementPtr& child)
{
    // A null child is ignored, while a child refused further down is destroyed, so after a refusal
    // the caller must not go on using the element it passed in.
    if (!child)
    {
        return;
    }
    // A list placed in a row or column has its size controlled along the line only. In a row its
    // width is controlled and its height is left alone; in a column it is the other way round.
    // Grid content matches neither branch. The flags belong to the layout group, so they affect
    // the other children of that line too.
    if (dynamic_cast<GUIList*>(child.get()) != nullptr && GridObject() != nullptr)
    {
        if (GridObject()->GetComponent<HorizontalLayoutGroup>() != nullptr)
        {
            ChildControlHeight(false);
            ChildControlWidth(true);
        }
        else if (GridObject()->GetComponent<VerticalLayoutGroup>() != nullptr)
        {
            ChildControlWidth(false);
            ChildControlHeight(true);
        }
    }
    // Checked before the child is registered, so a refused scroll area never enters the child
    // collection.
    if (dynamic_cast<GUIScrollRect*>(child.get()) != nullptr)
    {
        CDebug::LogError("GUIScrollRect 不允许嵌套使用");
        child->Destroy();
        return;
    }
    // The child needs its scene object by now, because it is about to be moved under the content.
    const auto childGo = child->MainGo();
    if (!childGo || childGo->Go() == nullptr)
    {
        CDebug::LogError("child 没有实例化");
        child->Destroy();
        return;
    }
    UIElement::AddChild(child);
    if (SceneObject* grid = GridObject())
    {
        // Set after the base call, so the content is the scene parent the child ends up with.
        // Without it the layout group would not arrange the child.
        childGo->Go()->SetParent(grid);
    }
}

// --- sizes and position ---

int32_t GUIScrollRect::PreferredOf(LayoutGroup* group, int axis)
{
    // Both layout passes run on each query, horizontal before vertical, so the answer reflects the
    // current children and not the last engine layout. The fraction is cut off: a preferred width
    // of 120.9 gives 120. A missing group counts as size 0.
    if (group == nullptr)
    {
        return 0;
    }
    group->CalculateLayoutInputHorizontal();
    group->CalculateLayoutInputVertical();
    return static_cast<int32_t>(axis == 0 ? group->PreferredWidth() : group->PreferredHeight());
}

// Measures the grid only; content with a row or column layout gives 0 here, so an element with
// such content has to override this and GetPreferredHeight.
int32_t GUIScrollRect::GetPreferredWidth()
{
    return PreferredOf(GridLayoutGroup(), 0);
}

int32_t GUIScrollRect::GetPreferredHeight()
{
    return PreferredOf(GridLayoutGroup(), 1);
}

// Clamping comes before mirroring, so a view pulled past its edge still answers within 0..1. A
// position of (0.25, 1.1) is clamped to (0.25, 1) and gives (0.75, 0). Without a scroll view the
// answer is (0, 0), which cannot be told apart from a view at (1, 1).
UIElement::Vector2 GUIScrollRect::GetNormalizedPosition()
{
    auto* scroll = ScrollRect();
    if (scroll == nullptr)
    {
        return {0, 0};
    }
    const Vector2 position = scroll->NormalizedPosition();
    return {1 - std::clamp(position.x, 0.0f, 1.0f), 1 - std::clamp(position.y, 0.0f, 1.0f)};
}

void GUIScrollRect::OnRefresh(int32_t, const Boxed&) {}

// An index outside 0..GetChildCount() - 1, an empty slot or a row without a label changes nothing.
void GUIScrollRect::OnRefresh(int32_t index, int32_t data)
{
    if (index < 0 || index >= GetChildCount())
    {
        return;
    }
    // Members 20 and 21 hold the viewport and the content, so rows start at 22: index 3 reads
    // member 25.
    const auto row = GetMemberObject<UIElement>(22 + index);
    if (!row)
    {
        return;
    }
    for (const ElementPtr& child : row->Childrens().Items())
    {
        if (auto* label = dynamic_cast<GUILabel*>(child.get()))
        {
            label->TextString(std::to_string(data));
            // Stops at the first label among the row's direct children; later labels keep their
            // text.
            return;
        }
    }
}

// --- member hooks ---

bool GUIScrollRect::OnSetMember(int32_t key, SValue& value)
{
    // Every set moves the view, also to the position already stored.
    if (key == Enum_NormalizedPosition)
    {
        // The value goes to the scroll view as given, without the mirroring that
        // GetNormalizedPosition applies: setting (0.25, 1) makes that method answer (0.75, 0).
        if (auto* scroll = ScrollRect())
        {
            scroll->SetNormalizedPosition(value.ToVector2());
        }
    }
    return UIElement::OnSetMember(key, value);
}

// One anchor value yields two corners, and both are written so that no half of an earlier anchor
// stays behind.
void GUIScrollRect::ApplyChildAnchor(const SValue& value)
{
    if (SceneObject* grid = GridObject())
    {
        Vector2 min;
        Vector2 max;
        UIUtility::GetAnchor(static_cast<UIAnchor>(SValueHelp::ToEnum(value)), min, max);
        grid->GetRectTransform()->SetAnchorMin(min);
        grid->GetRectTransform()->SetAnchorMax(max);
    }
}

void GUIScrollRect::ApplyChildPivot(const SValue& value)
{
    if (SceneObject* grid = GridObject())
    {
        grid->GetRectTransform()->SetPivot(
            UIUtility::GetPivot(static_cast<UIAroundPivot>(SValueHelp::ToEnum(value))));
    }
}

// The base handles the key first. Each case then looks up its own component and skips the write
// when it is absent; the value remains in the bag but is not applied later by itself.
void GUIScrollRect::OnChangedMember(int32_t key, const SValue& value)
{
    UIElement::OnChangedMember(key, value);
    SceneObject* grid = GridObject();
    switch (static_cast<eUIMember>(key))
    {
    case eUIMember::scrollRect_ChildAnchor:
        ApplyChildAnchor(value);
        break;
    case eUIMember::scrollRect_ChildPivot:
        ApplyChildPivot(value);
        break;
    case eUIMember::scrollRect_ChildSize:
        if (auto* layout = GridLayoutGroup())
        {
            const Vector2 size = value.ToVector2();
            // Only a size of zero on both axes switches the grid off, which leaves children where
            // they are placed. A size of (0, 50) keeps it on and is applied as it stands. The old
            // cell size stays on the disabled grid, and a later non-zero size enables it again.
            const bool off = size.x == 0 && size.y == 0;
            layout->SetEnabled(!off);
            if (!off)
            {
                layout->SetCellSize(size);
            }
        }
        break;
    case eUIMember::scrollRect_ChildSpacing:
        if (auto* layout = GridLayoutGroup())
        {
            layout->SetSpacing(value.ToVector2());
        }
        break;
    case eUIMember::scrollRect_Horizontal:
        if (auto* scroll = ScrollRect())
        {
            scroll->SetHorizontal(value.ToBoolean());
        }
        break;
    case eUIMember::scrollRect_Vertical:
        if (auto* scroll = ScrollRect())
        {
            scroll->SetVertical(value.ToBoolean());
        }
        break;
    case eUIMember::scrollRect_ChildControlWidth:
        if (auto* line = LineLayoutGroup())
        {
            line->SetChildControlWidth(value.ToBoolean());
        }
        break;
    case eUIMember::scrollRect_ChildControlHeight:
        if (auto* line = LineLayoutGroup())
        {
            line->SetChildControlHeight(value.ToBoolean());
        }
        break;
    case eUIMember::scrollRect_PaddingHorizontal:
        if (auto* layout = GridLayoutGroup())
        {
            // Padding is read, changed and written back whole, so the top and bottom set by the
            // vertical case survive. The vector carries two edges: (4, 8) means left 4 and right
            // 8, with fractions cut off.
            RectOffset padding = layout->Padding();
            padding.left = static_cast<int>(value.ToVector2().x);
            padding.right = static_cast<int>(value.ToVector2().y);
            layout->SetPadding(padding);
        }
        break;
    case eUIMember::crollRect_PaddingVertical:
        if (auto* layout = GridLayoutGroup())
        {
            RectOffset padding = layout->Padding();
            // Here x is the top and y the bottom edge; left and right are kept.
            padding.top = static_cast<int>(value.ToVector2().x);
            padding.bottom = static_cast<int>(value.ToVector2().y);
            layout->SetPadding(padding);
        }
        break;
    case eUIMember::scrollRect_GridLayoutSizeX:
        if (grid != nullptr)
        {
            RectTransform* rect = grid->GetRectTransform();
            // Only the width part changes; the current height is read back and kept. The next case
            // does the reverse.
            rect->SetSizeDelta({value.ToSingle(), rect->SizeDelta().y});
        }
        break;
    case eUIMember::scrollRect_GridLayoutSizeY:
        if (grid != nullptr)
        {
            RectTransform* rect = grid->GetRectTransform();
            rect->SetSizeDelta({rect->SizeDelta().x, value.ToSingle()});
        }
        break;
    case eUIMember::label_alignment:
        // Looks for any layout group, so the alignment works for a grid as well as for a row or
        // column.
        if (auto* layout = AnyLayoutGroup())
        {
            layout->SetChildAlignment(static_cast<TextAnchor>(SValueHelp::ToEnum(value)));
        }
        break;
    default:
        break;
    }
}

} // namespace CorvaFramework
