#include "platform/engine/LayoutGroup.h"

#include "platform/engine/ComponentDump.h"
#include "platform/engine/Image.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Platform::Engine
{

namespace
{

float RectSize(const RectTransform& rect, int axis)
{
    const Rect r = rect.GetRect();
    return axis == 0 ? r.width : r.height;
}

// Layout of one object: its group or fitter; the tree above it is what a rebuild starts from.
bool HasLayoutController(const SceneObject& object)
{
    return object.ActiveInHierarchy() && object.GetRectTransform() != nullptr &&
           (object.GetComponent<LayoutGroup>() != nullptr ||
            object.GetComponent<ContentSizeFitter>() != nullptr);
}

// The layout components enabled since the layout pass last looked, so that a frame does not search
// every component of the scene. Disabled ones leave at the next pass and come back when enabled.
std::vector<ObjectRef<Behaviour>>& Registered()
{
    static std::vector<ObjectRef<Behaviour>> registered;
    return registered;
}

void Register(Behaviour* behaviour)
{
    auto& registered = Registered();
    if (std::find(registered.begin(), registered.end(), ObjectRef<Behaviour>(behaviour)) == registered.end())
    {
        registered.emplace_back(behaviour);
    }
}

bool IsOn(const Behaviour* behaviour)
{
    return behaviour != nullptr && behaviour->IsActiveAndEnabled();
}

// Pre-order list of the objects below (and with) root that carry layout components.
void CollectControllers(SceneObject& root, std::vector<SceneObject*>& out)
{
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty())
    {
        SceneObject* object = stack.back();
        stack.pop_back();
        if (!object->ActiveInHierarchy())
        {
            continue;
        }
        if (HasLayoutController(*object))
        {
            out.push_back(object);
        }
        for (std::size_t i = object->ChildCount(); i > 0; --i)
        {
            stack.push_back(object->Child(i - 1));
        }
    }
}

void Rebuild(SceneObject& root)
{
    std::vector<SceneObject*> controllers;
    CollectControllers(root, controllers);
    for (int axis = 0; axis < 2; ++axis)
    {
        // Inputs bottom-up, so that a group reads the sizes of the groups below it.
        for (auto it = controllers.rbegin(); it != controllers.rend(); ++it)
        {
            if (auto* group = (*it)->GetComponent<LayoutGroup>(); IsOn(group))
            {
                axis == 0 ? group->CalculateLayoutInputHorizontal() : group->CalculateLayoutInputVertical();
            }
        }
        // Sizes and places top-down: an object's fitter first, then its group places the children.
        for (SceneObject* object : controllers)
        {
            if (auto* fitter = object->GetComponent<ContentSizeFitter>(); IsOn(fitter))
            {
                fitter->SetLayout(axis);
            }
            if (auto* group = object->GetComponent<LayoutGroup>(); IsOn(group))
            {
                axis == 0 ? group->SetLayoutHorizontal() : group->SetLayoutVertical();
            }
        }
    }
}

SceneObject& LayoutRoot(SceneObject& object)
{
    SceneObject* root = &object;
    for (SceneObject* parent = object.Parent(); parent != nullptr; parent = parent->Parent())
    {
        if (HasLayoutController(*parent))
        {
            root = parent;
        }
    }
    return *root;
}

} // namespace

// --- LayoutUtility ---

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis)
{
    const SceneObject& object = rect.GetSceneObject();
    if (auto* element = object.GetComponent<LayoutElement>(); IsOn(element))
    {
        const float value = axis == 0 ? element->MinWidth() : element->MinHeight();
        if (value >= 0)
        {
            return value;
        }
    }
    if (auto* group = object.GetComponent<LayoutGroup>(); IsOn(group))
    {
        return axis == 0 ? group->MinWidth() : group->MinHeight();
    }
    return 0;
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis)
{
    const SceneObject& object = rect.GetSceneObject();
    if (auto* element = object.GetComponent<LayoutElement>(); IsOn(element))
    {
        const float value = axis == 0 ? element->PreferredWidth() : element->PreferredHeight();
        if (value >= 0)
        {
            return std::max(value, GetMinSize(rect, axis));
        }
    }
    if (auto* group = object.GetComponent<LayoutGroup>(); IsOn(group))
    {
        return axis == 0 ? group->PreferredWidth() : group->PreferredHeight();
    }
    // An image asks for its sprite's size, so a fitter on a picture sizes it to the sprite.
    if (auto* image = object.GetComponent<Image>(); IsOn(image))
    {
        return std::max(axis == 0 ? image->PreferredWidth() : image->PreferredHeight(),
                        GetMinSize(rect, axis));
    }
    return GetMinSize(rect, axis);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis)
{
    const SceneObject& object = rect.GetSceneObject();
    if (auto* element = object.GetComponent<LayoutElement>(); IsOn(element))
    {
        const float value = axis == 0 ? element->FlexibleWidth() : element->FlexibleHeight();
        if (value >= 0)
        {
            return value;
        }
    }
    if (auto* group = object.GetComponent<LayoutGroup>(); IsOn(group))
    {
        return axis == 0 ? group->FlexibleWidth() : group->FlexibleHeight();
    }
    return 0;
}

// --- LayoutGroup ---

void LayoutGroup::OnEnable()
{
    Register(this);
}

RectTransform& LayoutGroup::Rect() const
{
    return GetSceneObject().AddRectTransform();
}

std::vector<RectTransform*> LayoutGroup::RectChildren() const
{
    std::vector<RectTransform*> children;
    const SceneObject& object = GetSceneObject();
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
    {
        SceneObject* child = object.Child(i);
        if (child == nullptr || !child->ActiveInHierarchy() || child->GetRectTransform() == nullptr)
        {
            continue;
        }
        if (auto* element = child->GetComponent<LayoutElement>(); IsOn(element) && element->IgnoreLayout())
        {
            continue;
        }
        children.push_back(child->GetRectTransform());
    }
    return children;
}

float LayoutGroup::AlignmentOnAxis(int axis) const
{
    const int alignment = static_cast<int>(m_childAlignment);
    return axis == 0 ? static_cast<float>(alignment % 3) * 0.5f : static_cast<float>(alignment / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const
{
    const float required = requiredSpaceWithoutPadding +
                           static_cast<float>(axis == 0 ? m_padding.Horizontal() : m_padding.Vertical());
    const float surplus = RectSize(Rect(), axis) - required;
    return static_cast<float>(axis == 0 ? m_padding.left : m_padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size)
{
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos,
                                        size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos)
{
    SetChildAlongAxis(child, axis, pos, RectSize(child, axis));
}

// --- HorizontalOrVerticalLayoutGroup ---

void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis, float& min,
                                                 float& preferred) const
{
    if (!Controls(axis))
    {
        min = preferred = RectSize(child, axis);
        return;
    }
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = std::max(min, LayoutUtility::GetPreferredSize(child, axis));
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis)
{
    const float padding = static_cast<float>(axis == 0 ? m_padding.Horizontal() : m_padding.Vertical());
    const bool alongOtherAxis = m_isVertical != (axis == 1);
    float totalMin = padding;
    float totalPreferred = padding;
    const auto children = RectChildren();
    for (RectTransform* child : children)
    {
        float min = 0;
        float preferred = 0;
        ChildSizes(*child, axis, min, preferred);
        if (alongOtherAxis)
        {
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
        }
        else
        {
            totalMin += min + m_spacing;
            totalPreferred += preferred + m_spacing;
        }
    }
    if (!alongOtherAxis && !children.empty())
    {
        totalMin -= m_spacing;
        totalPreferred -= m_spacing;
    }
    m_totalMin[axis] = totalMin;
    m_totalPreferred[axis] = std::max(totalMin, totalPreferred);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis)
{
    const float size = RectSize(Rect(), axis);
    const bool alongOtherAxis = m_isVertical != (axis == 1);
    const float padding = static_cast<float>(axis == 0 ? m_padding.Horizontal() : m_padding.Vertical());
    const auto children = RectChildren();
    if (alongOtherAxis)
    {
        const float innerSize = size - padding;
        for (RectTransform* child : children)
        {
            float min = 0;
            float preferred = 0;
            ChildSizes(*child, axis, min, preferred);
            const float required = std::clamp(
                innerSize, min, Expands(axis) ? std::max(innerSize, preferred) : std::max(min, preferred));
            const float start = StartOffset(axis, required);
            if (Controls(axis))
            {
                SetChildAlongAxis(*child, axis, start, required);
            }
            else
            {
                const float inCell = (required - RectSize(*child, axis)) * AlignmentOnAxis(axis);
                SetChildAlongAxis(*child, axis, start + inCell);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? m_padding.left : m_padding.top);
    if (m_totalPreferred[axis] < size && !Expands(axis))
    {
        pos = StartOffset(axis, m_totalPreferred[axis] - padding);
    }
    // Surplus space goes to the children evenly when they are expanded.
    float extra = 0;
    if (Expands(axis) && !children.empty() && m_totalPreferred[axis] < size)
    {
        extra = (size - m_totalPreferred[axis]) / static_cast<float>(children.size());
    }
    for (RectTransform* child : children)
    {
        float min = 0;
        float preferred = 0;
        ChildSizes(*child, axis, min, preferred);
        const float childSize = preferred + extra;
        if (Controls(axis))
        {
            SetChildAlongAxis(*child, axis, pos, childSize);
        }
        else
        {
            const float inCell = (childSize - RectSize(*child, axis)) * AlignmentOnAxis(axis);
            SetChildAlongAxis(*child, axis, pos + inCell);
        }
        pos += childSize + m_spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::DumpState(ComponentDump& out) const
{
    out.Value("spacing", std::to_string(static_cast<int>(m_spacing)));
}

// --- GridLayoutGroup ---

void GridLayoutGroup::CellCounts(int childCount, int& countX, int& countY) const
{
    const int n = std::max(childCount, 1);
    if (m_constraint == Constraint::FixedColumnCount)
    {
        countX = m_constraintCount;
        countY = (n + countX - 1) / countX;
    }
    else if (m_constraint == Constraint::FixedRowCount)
    {
        countY = m_constraintCount;
        countX = (n + countY - 1) / countY;
    }
    else
    {
        const float width = RectSize(Rect(), 0) - static_cast<float>(m_padding.Horizontal());
        const float step = m_cellSize.x + m_spacing.x;
        countX =
            step > 0 ? std::max(1, static_cast<int>(std::floor((width + m_spacing.x + 0.001f) / step))) : 1;
        countY = (n + countX - 1) / countX;
    }
}

void GridLayoutGroup::CalculateLayoutInputHorizontal()
{
    const int n = static_cast<int>(RectChildren().size());
    int minColumns = 1;
    int preferredColumns = 1;
    if (m_constraint == Constraint::FixedColumnCount)
    {
        minColumns = preferredColumns = m_constraintCount;
    }
    else if (m_constraint == Constraint::FixedRowCount)
    {
        minColumns = preferredColumns = (n + m_constraintCount - 1) / m_constraintCount;
    }
    else
    {
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    const auto width = [this](int columns)
    {
        return static_cast<float>(m_padding.Horizontal()) +
               (m_cellSize.x + m_spacing.x) * static_cast<float>(columns) - m_spacing.x;
    };
    m_totalMin[0] = width(minColumns);
    m_totalPreferred[0] = width(preferredColumns);
}

void GridLayoutGroup::CalculateLayoutInputVertical()
{
    const int n = static_cast<int>(RectChildren().size());
    int countX = 1;
    int rows = 1;
    CellCounts(n, countX, rows);
    if (m_constraint == Constraint::FixedRowCount)
    {
        rows = m_constraintCount;
    }
    else
    {
        rows = (n + countX - 1) / countX;
    }
    const float height = static_cast<float>(m_padding.Vertical()) +
                         (m_cellSize.y + m_spacing.y) * static_cast<float>(rows) - m_spacing.y;
    m_totalMin[1] = m_totalPreferred[1] = height;
}

void GridLayoutGroup::SetCellsAlongAxis(int axis)
{
    const auto children = RectChildren();
    const int n = static_cast<int>(children.size());
    if (n == 0)
    {
        return;
    }
    int countX = 1;
    int countY = 1;
    CellCounts(n, countX, countY);
    const bool byRows = m_startAxis == Axis::Horizontal;
    const int perMainAxis = byRows ? countX : countY;
    const int actualX =
        byRows ? std::clamp(countX, 1, n) : std::clamp(countX, 1, (n + perMainAxis - 1) / perMainAxis);
    const int actualY =
        byRows ? std::clamp(countY, 1, (n + perMainAxis - 1) / perMainAxis) : std::clamp(countY, 1, n);
    const float cell = axis == 0 ? m_cellSize.x : m_cellSize.y;
    const float spacing = axis == 0 ? m_spacing.x : m_spacing.y;
    const int count = axis == 0 ? actualX : actualY;
    const float required = static_cast<float>(count) * cell + static_cast<float>(count - 1) * spacing;
    const float start = StartOffset(axis, required);
    for (int i = 0; i < n; ++i)
    {
        const int main = i % perMainAxis;
        const int cross = i / perMainAxis;
        const int x = byRows ? main : cross;
        const int y = byRows ? cross : main;
        SetChildAlongAxis(*children[static_cast<std::size_t>(i)], axis,
                          start + (cell + spacing) * static_cast<float>(axis == 0 ? x : y), cell);
    }
}

void GridLayoutGroup::DumpState(ComponentDump& out) const
{
    out.Value("cell", std::to_string(static_cast<int>(m_cellSize.x)) + "x" +
                          std::to_string(static_cast<int>(m_cellSize.y)));
}

// --- ContentSizeFitter ---

void ContentSizeFitter::OnEnable()
{
    Register(this);
}

void ContentSizeFitter::SetLayout(int axis)
{
    const FitMode mode = m_fit[axis];
    if (mode == FitMode::Unconstrained)
    {
        return;
    }
    RectTransform& rect = GetSceneObject().AddRectTransform();
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis)
                                                : LayoutUtility::GetPreferredSize(rect, axis);
    if (RectSize(rect, axis) != size)
    {
        rect.SetSizeWithCurrentAnchors(
            axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
    }
}

// --- LayoutRebuilder ---

void LayoutRebuilder::RunStage(FrameStage stage)
{
    if (stage != FrameStage::Layout)
    {
        return;
    }
    auto& registered = Registered();
    std::erase_if(registered, [](const ObjectRef<Behaviour>& entry) { return !IsOn(entry.Get()); });
    std::vector<SceneObject*> roots;
    for (const ObjectRef<Behaviour>& entry : registered)
    {
        SceneObject& root = LayoutRoot(entry.Get()->GetSceneObject());
        if (std::find(roots.begin(), roots.end(), &root) == roots.end())
        {
            roots.push_back(&root);
        }
    }
    for (SceneObject* root : roots)
    {
        Rebuild(*root);
    }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect)
{
    Rebuild(LayoutRoot(rect.GetSceneObject()));
}

} // namespace Platform::Engine
