#include "framework/serialization/BinaryReader.h"

#include <algorithm>
#include <string>

namespace CorvaFramework
{

std::span<const uint8_t> BinaryReader::Take(size_t count, const char* what)
{
    if (count > Remaining())
    {
        throw EndOfStreamError(std::string("end of data while reading ") + what + " at byte " +
                               std::to_string(m_Position) + " (" + std::to_string(Remaining()) + " left)");
    }
    const auto bytes = m_Bytes.subspan(m_Position, count);
    m_Position += count;
    return bytes;
}

uint8_t BinaryReader::ReadByte()
{
    return Take(1, "a byte")[0];
}

uint16_t BinaryReader::ReadUInt16()
{
    const auto b = Take(2, "a 16-bit integer");
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

int32_t BinaryReader::ReadInt32()
{
    const auto b = Take(4, "a 32-bit integer");
    const uint32_t v = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                       (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return static_cast<int32_t>(v);
}

std::span<const uint8_t> BinaryReader::ReadBytes(size_t count) noexcept
{
    const size_t n = std::min(count, Remaining());
    const auto bytes = m_Bytes.subspan(m_Position, n);
    m_Position += n;
    return bytes;
}

} // namespace CorvaFramework
