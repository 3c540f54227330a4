/*
 * Appends numbers and texts to the writer's byte buffer, lowest byte first. The fixed-width writes
 * all go through WriteLittleEndian.
 */
#include "framework/serialization/BinaryWriter.h"

#include <bit>
#include <stdexcept>
#include <string>

#include "framework/text/Utf16.h"

namespace CorvaFramework
{

// Shifting makes the result independent of the host's byte order: 0x1234 with width 2 gives 34 12.
void BinaryWriter::WriteLittleEndian(uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
    {
        m_Bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

void BinaryWriter::WriteInt16(int16_t value)
{
    WriteLittleEndian(static_cast<uint16_t>(value), 2);
}

void BinaryWriter::WriteUInt16(uint16_t value)
{
    WriteLittleEndian(value, 2);
}

void BinaryWriter::WriteInt32(int32_t value)
{
    WriteLittleEndian(static_cast<uint32_t>(value), 4);
}

void BinaryWriter::WriteUInt32(uint32_t value)
{
    WriteLittleEndian(value, 4);
}

void BinaryWriter::WriteInt64(int64_t value)
{
    WriteLittleEndian(static_cast<uint64_t>(value), 8);
}

void BinaryWriter::WriteUInt64(uint64_t value)
{
    WriteLittleEndian(value, 8);
}

void BinaryWriter::WriteSingle(float value)
{
    // The bit pattern is kept, not the rounded value: 1.0f gives 00 00 80 3F.
    WriteLittleEndian(std::bit_cast<uint32_t>(value), 4);
}

void BinaryWriter::WriteDouble(double value)
{
    WriteLittleEndian(std::bit_cast<uint64_t>(value), 8);
}

void BinaryWriter::Write7BitEncodedInt(int32_t value)
{
    // Unsigned, so that the shift brings in zeros and the loop ends; a negative value takes five
    // bytes. 300 gives AC 02.
    auto rest = static_cast<uint32_t>(value);
    while (rest >= 0x80)
    {
        m_Bytes.push_back(static_cast<uint8_t>(rest | 0x80));
        rest >>= 7;
    }
    m_Bytes.push_back(static_cast<uint8_t>(rest));
}

void BinaryWriter::WriteString(std::string_view text)
{
    // Cleaned before it is measured, since replacing ill-formed bytes can change the length.
    const std::string utf8 = Utf16::Sanitize(text);
    // Tested before the first write, so a throw leaves the buffer as it was.
    if (utf8.size() > static_cast<size_t>(INT32_MAX))
    {
        throw std::length_error("text too long for a binary stream");
    }
    Write7BitEncodedInt(static_cast<int32_t>(utf8.size()));
    WriteBytes(std::span(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()));
}

} // namespace CorvaFramework
