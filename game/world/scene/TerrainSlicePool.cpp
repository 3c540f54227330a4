/*
 * Parks released slices in a queue for reuse: ReleaseSlice adds at the back, NewSlice takes from
 * the front, and m_ItemMax bounds only the parking.
 */
#include "game/world/scene/TerrainSlicePool.h"

#include "game/world/scene/SceneDefine.h"

namespace CorvaGame
{

namespace
{
// Multiplied before the division, so an odd count loses only the half: 5 would give 7.
constexpr int32_t kMostItems = SceneDefine::SCENE_SLICE_POOL_ITEM_COUNT * 3 / 2;
}

TerrainSlicePool::TerrainSlicePool() : m_ItemMax(SceneDefine::SCENE_SLICE_POOL_ITEM_COUNT) {}

std::unique_ptr<SliceGO> TerrainSlicePool::NewSlice(bool _IsExtraItem)
{
    if (!m_PoolItems.empty())
    {
        std::unique_ptr<SliceGO> idle = std::move(m_PoolItems.front());
        m_PoolItems.pop_front();
        return idle;
    }
    if (_IsExtraItem && m_ItemMax < kMostItems)
    {
        ++m_ItemMax;
    }
    return std::make_unique<SliceGO>();
}

void TerrainSlicePool::ReleaseSlice(std::unique_ptr<SliceGO> _GO)
{
    // A slice whose object went with its parent is dropped, so the queue holds live slices only.
    if (_GO == nullptr || _GO->GO() == nullptr)
    {
        return;
    }
    // Compared as signed numbers, so a zero or negative bound from SetMaxCount parks nothing; as
    // unsigned, -1 would be a huge bound.
    if (static_cast<int64_t>(m_PoolItems.size()) >= m_ItemMax)
    {
        OnReleaseSlice(*_GO, true);
        return;
    }
    OnReleaseSlice(*_GO, false);
    m_PoolItems.push_back(std::move(_GO));
}

void TerrainSlicePool::OnReleaseSlice(SliceGO& _GO, bool _IsRelease)
{
    _GO.OnRelease(_IsRelease);
}

void TerrainSlicePool::DontDestroyOnLoad(SliceGO& _GO)
{
    _GO.DontDestroyOnLoad();
}

} // namespace CorvaGame
