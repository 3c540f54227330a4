#include "framework/serialization/BinaryReader.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "framework/text/Utf16.h"

namespace CorvaFramework
{

void BinaryReader::ThrowEndOfData(const char* what, size_t position, size_t remaining)
{
    throw EndOfStreamError(std::string("end of data while reading ") + what + " at byte " +
                           std::to_string(position) + " (" + std::to_string(remaining) + " left)");
}

int32_t BinaryReader::Read7BitEncodedInt()
{
    if (Remaining() > 0 && m_Bytes[m_Position] < 0x80)
    {
        return m_Bytes[m_Position++]; // one byte: every count below 128
    }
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
    std::string text;
    ReadString(text);
    return text;
}

void BinaryReader::ReadAnyString(std::string& into)
{
    const int32_t length = Read7BitEncodedInt();
    if (length < 0)
    {
        throw InvalidDataError("invalid string length " + std::to_string(length));
    }
    const auto bytes = Take(static_cast<size_t>(length), "a text");
    const char* text = reinterpret_cast<const char*>(bytes.data());
    if (IsAscii(bytes.data(), bytes.size()))
    {
        Assign(into, text, bytes.size());
        return;
    }
    into = Utf16::Sanitize(std::string_view(text, bytes.size()));
}

std::span<const uint8_t> BinaryReader::ReadBytes(size_t count) noexcept
{
    const size_t n = std::min(count, Remaining());
    const auto bytes = m_Bytes.subspan(m_Position, n);
    m_Position += n;
    return bytes;
}

} // namespace CorvaFramework
