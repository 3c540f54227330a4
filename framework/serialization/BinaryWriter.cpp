#include "framework/serialization/BinaryWriter.h"

namespace CorvaFramework
{

void BinaryWriter::WriteUInt16(uint16_t value)
{
    m_Bytes.push_back(static_cast<uint8_t>(value));
    m_Bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void BinaryWriter::WriteInt32(int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
    {
        m_Bytes.push_back(static_cast<uint8_t>(v >> shift));
    }
}

} // namespace CorvaFramework
