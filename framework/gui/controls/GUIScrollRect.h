#pragma once
// A scrollable area: the main object carries the scroll view, its "Viewport" child clips and catches
// the pointer, and the viewport's "GridLayout" child is the scrolled content that lays the child
// elements out in equal cells. Children added to the element move under the content. A scroll area
// inside another is refused.

#include "framework/gui/UIElement.h"
#include "platform/engine/LayoutGroup.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/TextGenerator.h"

#include <memory>
#include <string>

namespace CorvaFramework
{

class GUIScrollRect : public UIElement
{
public:
    static constexpr int32_t Enum_Viewport = 20;
    static constexpr int32_t Enum_GridLayout = 21;
    static constexpr int32_t Enum_NormalizedPosition = 678;

    // `Max` has no effect.
    static std::shared_ptr<GUIScrollRect>
    CreateScrollRect(const std::string& key, int32_t x, int32_t y, int32_t w, int32_t h, int32_t Max,
                     bool ishorizontal, Vector2 childSize, const ElementPtr& parent, UIAroundPivot childPivot,
                     UIAnchor childAnchor, int32_t constraintCount, bool autoDepth);

    bool Horizontal() const;
    void Horizontal(bool value);
    bool Vertical() const;
    void Vertical(bool value);
    UIAnchor ChildAnchor() const;
    void ChildAnchor(UIAnchor value);
    UIAroundPivot ChildPivot() const;
    void ChildPivot(UIAroundPivot value);
    Vector2 ChildSize() const;
    void ChildSize(Vector2 value);
    Vector2 ChildSpacing() const;
    void ChildSpacing(Vector2 value);
    Vector2 NormalizedPosition() const;
    void NormalizedPosition(Vector2 value);
    bool ChildControlWidth() const;
    void ChildControlWidth(bool value);
    bool ChildControlHeight() const;
    void ChildControlHeight(bool value);
    int32_t GridLayoutSizeX() const;
    void GridLayoutSizeX(int32_t value);
    int32_t GridLayoutSizeY() const;
    void GridLayoutSizeY(int32_t value);
    virtual Platform::Engine::TextAnchor Alignment() const;
    virtual void Alignment(Platform::Engine::TextAnchor value);

    std::shared_ptr<CGameObject> Viewport() const;
    std::shared_ptr<CGameObject> GridLayout() const;
    // The engine scroll view on the main object; null without one.
    Platform::Engine::ScrollRect* ScrollRect() const;

    virtual int32_t GetPreferredWidth();
    virtual int32_t GetPreferredHeight();
    // (1 - x, 1 - y) of the scroll view's normalized position, each clamped to 0..1 first.
    virtual Vector2 GetNormalizedPosition();

    // Writes `data` into the first label of the row element stored under member 22 + index.
    void OnRefresh(int32_t index, int32_t data);
    // Data of any other kind refreshes nothing.
    void OnRefresh(int32_t index, const Boxed& data);

    void OnCreate(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void OnDestroy() override;
    void OnVisible(bool value) override;
    void AddChild(const ElementPtr& child) override;

protected:
    bool OnSetMember(int32_t key, SValue& value) override;
    void OnChangedMember(int32_t key, const SValue& value) override;
    void CollectEventMethods() override;

    // Main object, viewport (stretched, clipping, catching the pointer) and content with its size
    // fitter; a grid layout on the content when asked.
    void BuildScrollObjects(bool withGrid);
    Platform::Engine::SceneObject* Slot(int32_t key) const;
    Platform::Engine::SceneObject* GridObject() const { return Slot(Enum_GridLayout); }
    Platform::Engine::GridLayoutGroup* GridLayoutGroup() const;
    // The horizontal or vertical layout group on the content, if any.
    Platform::Engine::HorizontalOrVerticalLayoutGroup* LineLayoutGroup() const;
    // Grid, line or any other layout group on the content.
    Platform::Engine::LayoutGroup* AnyLayoutGroup() const;
    // Fits the content to its preferred size along the scroll axis and to its minimum across it.
    void FitContentAlongAxis(bool ishorizontal);
    // The grid object's anchors and pivot from the stored members.
    void ApplyChildAnchor(const SValue& value);
    void ApplyChildPivot(const SValue& value);
    static int32_t PreferredOf(Platform::Engine::LayoutGroup* group, int axis);
};

} // namespace CorvaFramework
