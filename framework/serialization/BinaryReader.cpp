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
    if (m_At != m_End && *m_At < 0x80)
    {
        return *m_At++; // one byte: every count below 128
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

namespace
{
uint64_t Load64(const uint8_t* bytes)
{
    uint64_t word;
    std::memcpy(&word, bytes, 8);
    return word;
}

uint32_t Load32(const uint8_t* bytes)
{
    uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

// Whole words, the last one overlapping those before, so that a short text takes no byte loop.
[[gnu::always_inline]] inline bool IsAscii(const uint8_t* bytes, size_t count)
{
    uint64_t high = 0;
    if (count >= 8)
    {
        // The first and last words cover a text of up to 16 bytes, as most are, without a loop.
        high = Load64(bytes) | Load64(bytes + count - 8);
        for (size_t i = 8; i + 8 < count; i += 8)
        {
            high |= Load64(bytes + i);
        }
    }
    else if (count >= 4)
    {
        high = Load32(bytes) | Load32(bytes + count - 4);
    }
    else
    {
        for (size_t i = 0; i < count; ++i)
        {
            high |= bytes[i];
        }
    }
    return (high & 0x8080808080808080ull) == 0;
}

// Out of line, so that the short texts' path saves no registers for it.
[[gnu::noinline]] void AssignLong(std::string& text, const char* bytes, size_t count)
{
    text = std::string(bytes, count);
}

// A text that fits the string's own buffer is copied over in place (no temporary to build and move); a
// longer one is built fresh and moved in, so its heap block gets its exact size rather than the doubled
// capacity of an assignment that grows the buffer.
[[gnu::always_inline]] inline void Assign(std::string& text, const char* bytes, size_t count)
{
#if defined(__GNUC__)
    // With the bound of a one-byte count known, the compiler copies through `rep movs`, which is slow to
    // start for the short texts of tables; unbounded, it calls the library's copy.
    asm("" : "+r"(count));
#endif
    // Emptied and appended to: the library's append into room it has is a shorter path than the
    // general replace behind assign(). A row's text is empty before it is read, so it is seldom cleared.
    if (count <= text.capacity())
    {
        if (!text.empty())
        {
            text.clear();
        }
        text.append(bytes, count);
        return;
    }
    AssignLong(text, bytes, count);
}
} // namespace

// The form table texts take first: a length below 128 and ASCII bytes, which need no decoding.
const uint8_t* BinaryReader::ReadFilledStringAt(const uint8_t* at, std::string& text)
{
    if (at != m_End && *at < 0x80)
    {
        const size_t length = *at;
        if (length < static_cast<size_t>(m_End - at))
        {
            const uint8_t* bytes = at + 1;
            if (IsAscii(bytes, length))
            {
                // Kept here as well, should the copy throw.
                const uint8_t* next = bytes + length;
                m_At = next;
                Assign(text, reinterpret_cast<const char*>(bytes), length);
                return next;
            }
        }
    }
    m_At = at;
    ReadAnyString(text);
    return m_At;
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
    const std::span<const uint8_t> bytes(m_At, n);
    m_At += n;
    return bytes;
}

} // namespace CorvaFramework
