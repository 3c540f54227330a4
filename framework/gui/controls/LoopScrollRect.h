#pragma once
// The recycling scroll view: only the cells that can be seen exist under the content. As the content
// moves, rows of cells that leave the view go back to the pool and rows that come into view are taken
// from it and filled by the data source; the content is shifted by what the layout moved, so what is on
// screen stays put. A grid on the content makes rows of its constraint count; a line makes rows of one.
// The ends of the list are the ends of the content, so the elastic pull and inertia behave as in a plain
// scroll view.

#include "framework/kernel/InitOnStart.h"
#include "platform/engine/ScrollRect.h"

#include <cstdint>

namespace Platform::Engine
{
class RectTransform;
class SceneObject;
} // namespace Platform::Engine

namespace CorvaFramework
{

class GameObjectStaticPool;
class LoopScrollDataSource;

class LoopScrollRect : public Platform::Engine::ScrollRect, public ILoopScrollList
{
public:
    LoopScrollDataSource* dataSource = nullptr;
    int32_t totalCount = 0;

    void InitGameObjPool(GameObjectStaticPool* pool) noexcept { m_pool = pool; }
    void SetTotalCount(int count) override { totalCount = count; }

    // From item `offset`: every cell back to the pool, then cells at the end until the view is filled;
    // the content starts again at its anchored start. Only while playing and with a pool.
    void RefillCells(int offset) override;
    // The cells on screen get their items again, from the first one shown; cells past the count go back.
    void RefreshCells();

    int32_t ItemTypeStart() const noexcept { return m_itemTypeStart; }
    int32_t ItemTypeEnd() const noexcept { return m_itemTypeEnd; }
    // Cells under the content now.
    int32_t CellCount() const;

    // Where the shown items sit in the whole list (the plain view's measure while every item is shown).
    Platform::Engine::Vector2 NormalizedPosition() override;

    void LateUpdate() override;

protected:
    explicit LoopScrollRect(int axis) : m_axis(axis) {}
    void OnContentMoved() override;

private:
    struct Extent
    {
        float start = 0;
        float end = 0;
    };
    int32_t ConstraintCount() const;
    float Spacing() const;
    // Along the scroll axis, measured forward (down for a vertical list, right for a horizontal one), in
    // the viewport's space.
    Extent CellExtent(Platform::Engine::SceneObject& cell) const;
    Extent ViewExtent() const;
    Platform::Engine::SceneObject* ContentChild(int32_t index) const;
    bool AddCell(int32_t item, bool atStart);
    void ReturnCell(Platform::Engine::SceneObject* cell);
    bool AddRow(bool atStart);
    void RemoveRow(bool atStart);
    void Relayout();
    // Adds and drops rows until the view is covered and nothing lies wholly outside it.
    void UpdateItems();
    // Runs `change`, then shifts the content so that the reference cell is where it was.
    template <class Change> void KeepInPlace(Platform::Engine::SceneObject* reference, Change&& change);

    int m_axis;
    GameObjectStaticPool* m_pool = nullptr;
    int32_t m_itemTypeStart = 0;
    int32_t m_itemTypeEnd = 0;
    bool m_updating = false;
};

class LoopVerticalScrollRect final : public LoopScrollRect
{
public:
    LoopVerticalScrollRect() : LoopScrollRect(1) {}
};

class LoopHorizontalScrollRect final : public LoopScrollRect
{
public:
    LoopHorizontalScrollRect() : LoopScrollRect(0) {}
};

} // namespace CorvaFramework
