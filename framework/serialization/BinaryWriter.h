#pragma once

// Little-endian writer that appends to a byte buffer it owns.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace CorvaFramework
{

class BinaryWriter
{
public:
    void WriteByte(uint8_t value) { m_Bytes.push_back(value); }
    void WriteUInt16(uint16_t value);
    void WriteInt32(int32_t value);
    void WriteBytes(std::span<const uint8_t> bytes)
    {
        m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
    }

    const std::vector<uint8_t>& Bytes() const noexcept { return m_Bytes; }
    std::vector<uint8_t> TakeBytes() noexcept { return std::move(m_Bytes); }

private:
    std::vector<uint8_t> m_Bytes;
};

} // namespace CorvaFramework
