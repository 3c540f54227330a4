#include "framework/net/WireReader.h"

namespace CorvaFramework
{

void WireReader::ThrowShort(size_t count) const
{
    throw WireReadError("end of body: " + std::to_string(count) + " bytes needed at offset " +
                        std::to_string(m_Pos) + ", " + std::to_string(Remaining()) + " left");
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
