/*
 * Readies the per-cell node lookup for a search; it grows to the largest count seen and never
 * shrinks.
 */
#include "game/world/pathing/AStarEngine.h"

namespace CorvaGame::AStarDetail
{

void Scratch::Begin(size_t count)
{
    for (int32_t cell : m_Bound)
        m_NodeOf[static_cast<size_t>(cell)] = -1;
    m_Bound.clear();
    if (m_NodeOf.size() < count)
        m_NodeOf.resize(count, -1);
}

} // namespace CorvaGame::AStarDetail
