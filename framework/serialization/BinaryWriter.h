#pragma once

// Little-endian writer that appends to a byte buffer it owns.

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace CorvaFramework
{

class BinaryWriter
{
public:
    void WriteByte(uint8_t value) { m_Bytes.push_back(value); }
    void WriteSByte(int8_t value) { m_Bytes.push_back(static_cast<uint8_t>(value)); }
    // One byte: 1 for true, 0 for false.
    void WriteBoolean(bool value) { m_Bytes.push_back(value ? 1 : 0); }
    void WriteInt16(int16_t value);
    void WriteUInt16(uint16_t value);
    void WriteInt32(int32_t value);
    void WriteUInt32(uint32_t value);
    void WriteInt64(int64_t value);
    void WriteUInt64(uint64_t value);
    void WriteSingle(float value);
    void WriteDouble(double value);
    void WriteBytes(std::span<const uint8_t> bytes)
    {
        m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
    }

    // 7 bits a byte, lowest first, the top bit set on every byte but the last.
    void Write7BitEncodedInt(int32_t value);
    // The UTF-8 byte count (7-bit encoded), then the bytes; ill-formed input is written as U+FFFD.
    void WriteString(std::string_view text);

    const std::vector<uint8_t>& Bytes() const noexcept { return m_Bytes; }
    std::vector<uint8_t> TakeBytes() noexcept { return std::move(m_Bytes); }

private:
    void WriteLittleEndian(uint64_t value, int width);

    std::vector<uint8_t> m_Bytes;
};

} // namespace CorvaFramework
