#include "game/world/AStarEngine.h"

#include <algorithm>

namespace CorvaGame::AStarDetail
{

void Scratch::Begin(size_t count)
{
    if (m_Stamp.size() < count)
    {
        m_Stamp.resize(count, 0);
        m_Index.resize(count, -1);
    }
    if (++m_Generation == 0)
    {
        // After 2^32 searches the old stamps could match again.
        std::fill(m_Stamp.begin(), m_Stamp.end(), 0);
        m_Generation = 1;
    }
}

} // namespace CorvaGame::AStarDetail
