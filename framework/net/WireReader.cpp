/*
 * Builds the error texts for reads and counts that do not fit; each function ends in a throw,
 * which keeps string building out of the in-line read paths.
 */
#include "framework/net/WireReader.h"

namespace CorvaFramework
{

void WireReader::ThrowShortAt(size_t count, size_t position) const
{
    throw WireReadError("end of body: " + std::to_string(count) + " bytes needed at offset " +
                        std::to_string(position) + ", " + std::to_string(m_Bytes.size() - position) + " left");
}

void WireReader::ThrowShortInRun(const size_t* sizes, size_t fields) const
{
    size_t position = m_Pos;
    for (size_t i = 0; i < fields; ++i)
    {
        // With sizes 4, 2, 8 and 5 bytes left, the 4 fits, then 2 exceeds the 1 left and is
        // reported at m_Pos + 4. Position grows only by sizes that fitted, so the subtraction
        // cannot wrap.
        if (sizes[i] > m_Bytes.size() - position)
        {
            ThrowShortAt(sizes[i], position);
        }
        position += sizes[i];
    }
    ThrowShortAt(0, position); // not reached: the run did not fit, so one of its fields does not
}

void WireReader::ThrowNegative(int64_t count) const
{
    throw WireReadError("negative count " + std::to_string(count) + " at offset " + std::to_string(m_Pos));
}

void WireReader::ThrowCount(uint64_t entries, uint64_t perEntry) const
{
    throw WireReadError("count " + std::to_string(entries) + " of at least " + std::to_string(perEntry) +
                        " bytes each at offset " + std::to_string(m_Pos) + " exceeds the " +
                        std::to_string(Remaining()) + " bytes left");
}

} // namespace CorvaFramework
