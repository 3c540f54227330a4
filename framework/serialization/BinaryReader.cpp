#include "framework/serialization/BinaryReader.h"

#include <algorithm>
#include <bit>
#include <string>

#include "framework/text/Utf16.h"

namespace CorvaFramework
{

namespace
{
// Out of line, so that the bounds check of every read stays small enough to inline.
[[noreturn]] [[gnu::noinline]] void ThrowEndOfData(const char* what, size_t position, size_t remaining)
{
    throw EndOfStreamError(std::string("end of data while reading ") + what + " at byte " +
                           std::to_string(position) + " (" + std::to_string(remaining) + " left)");
}
} // namespace

inline std::span<const uint8_t> BinaryReader::Take(size_t count, const char* what)
{
    if (count > Remaining()) [[unlikely]]
    {
        ThrowEndOfData(what, m_Position, Remaining());
    }
    const auto bytes = m_Bytes.subspan(m_Position, count);
    m_Position += count;
    return bytes;
}

inline uint64_t BinaryReader::ReadLittleEndian(size_t width, const char* what)
{
    const auto b = Take(width, what);
    uint64_t value = 0;
    for (size_t i = width; i-- > 0;)
    {
        value = (value << 8) | b[i];
    }
    return value;
}

uint8_t BinaryReader::ReadByte()
{
    return Take(1, "a byte")[0];
}

int8_t BinaryReader::ReadSByte()
{
    return static_cast<int8_t>(Take(1, "a byte")[0]);
}

bool BinaryReader::ReadBoolean()
{
    return Take(1, "a boolean")[0] != 0;
}

int16_t BinaryReader::ReadInt16()
{
    return static_cast<int16_t>(ReadLittleEndian(2, "a 16-bit integer"));
}

uint16_t BinaryReader::ReadUInt16()
{
    return static_cast<uint16_t>(ReadLittleEndian(2, "a 16-bit integer"));
}

int32_t BinaryReader::ReadInt32()
{
    return static_cast<int32_t>(ReadLittleEndian(4, "a 32-bit integer"));
}

uint32_t BinaryReader::ReadUInt32()
{
    return static_cast<uint32_t>(ReadLittleEndian(4, "a 32-bit integer"));
}

int64_t BinaryReader::ReadInt64()
{
    return static_cast<int64_t>(ReadLittleEndian(8, "a 64-bit integer"));
}

uint64_t BinaryReader::ReadUInt64()
{
    return ReadLittleEndian(8, "a 64-bit integer");
}

float BinaryReader::ReadSingle()
{
    return std::bit_cast<float>(static_cast<uint32_t>(ReadLittleEndian(4, "a float")));
}

double BinaryReader::ReadDouble()
{
    return std::bit_cast<double>(ReadLittleEndian(8, "a double"));
}

int32_t BinaryReader::Read7BitEncodedInt()
{
    uint32_t value = 0;
    for (int shift = 0; shift < 35; shift += 7)
    {
        const uint8_t b = Take(1, "a 7-bit encoded integer")[0];
        if (shift == 28 && b > 0x0F)
        {
            throw InvalidDataError("too many bytes in what should have been a 7 bit encoded Int32");
        }
        value |= static_cast<uint32_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0)
        {
            return static_cast<int32_t>(value);
        }
    }
    throw InvalidDataError("too many bytes in what should have been a 7 bit encoded Int32");
}

std::string BinaryReader::ReadString()
{
    const int32_t length = Read7BitEncodedInt();
    if (length < 0)
    {
        throw InvalidDataError("invalid string length " + std::to_string(length));
    }
    const auto bytes = Take(static_cast<size_t>(length), "a text");
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Most table texts are ASCII, which needs no check beyond this.
    if (std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b < 0x80; }))
    {
        return std::string(text);
    }
    return Utf16::Sanitize(text);
}

std::span<const uint8_t> BinaryReader::ReadBytes(size_t count) noexcept
{
    const size_t n = std::min(count, Remaining());
    const auto bytes = m_Bytes.subspan(m_Position, n);
    m_Position += n;
    return bytes;
}

} // namespace CorvaFramework
