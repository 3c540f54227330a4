#pragma once
// Idle terrain slices kept for reuse across map changes, first in first out. The pool never refuses a
// slice: it makes a new one whenever none is idle; its bound only limits how many idle ones it keeps.

#include <cstdint>
#include <deque>
#include <memory>

#include "game/world/scene/SliceGO.h"

namespace CorvaGame
{

class TerrainSlicePool
{
public:
    TerrainSlicePool();

    // An idle slice as it was parked (hidden, no parent), or a new one. An extra slice that had to be
    // made raises the bound by one, up to one and a half times the normal bound.
    std::unique_ptr<SliceGO> NewSlice(bool _IsExtraItem);
    // Parks the slice while fewer than the bound are idle, destroys it otherwise.
    void ReleaseSlice(std::unique_ptr<SliceGO> _GO);
    void OnReleaseSlice(SliceGO& _GO, bool _IsRelease);
    void DontDestroyOnLoad(SliceGO& _GO);
    // Takes effect on later releases; idle slices beyond it stay until taken.
    void SetMaxCount(int32_t _Count) { m_ItemMax = _Count; }

    int32_t MaxCount() const { return m_ItemMax; }
    std::size_t IdleCount() const { return m_PoolItems.size(); }

private:
    int32_t m_ItemMax;
    std::deque<std::unique_ptr<SliceGO>> m_PoolItems;
};

} // namespace CorvaGame
