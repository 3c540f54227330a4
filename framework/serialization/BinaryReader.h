#pragma once

// Little-endian reader over a byte span with explicit bounds. It never reads past its data: a value
// that does not fit in what remains raises EndOfStreamError and leaves the position where it was
// (bytes of a value read before, such as a text's length, stay read).

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>

namespace CorvaFramework
{

class EndOfStreamError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Bytes that cannot be a value of the form read (a variable-length count that runs too long, a
// negative text length).
class InvalidDataError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class BinaryReader
{
public:
    explicit BinaryReader(std::span<const uint8_t> bytes) noexcept
        : m_Begin(bytes.data()), m_At(bytes.data()), m_End(bytes.data() + bytes.size())
    {
    }

    size_t Position() const noexcept { return static_cast<size_t>(m_At - m_Begin); }
    size_t Remaining() const noexcept { return static_cast<size_t>(m_End - m_At); }

    // Inline: the generated rows read their columns through them.
    uint8_t ReadByte() { return Take(1, "a byte")[0]; }
    int8_t ReadSByte() { return static_cast<int8_t>(Take(1, "a byte")[0]); }
    // One byte; any non-zero byte is true.
    bool ReadBoolean() { return Take(1, "a boolean")[0] != 0; }
    int16_t ReadInt16() { return static_cast<int16_t>(ReadLittleEndian(2, "a 16-bit integer")); }
    uint16_t ReadUInt16() { return static_cast<uint16_t>(ReadLittleEndian(2, "a 16-bit integer")); }
    int32_t ReadInt32() { return static_cast<int32_t>(ReadLittleEndian(4, "a 32-bit integer")); }
    uint32_t ReadUInt32() { return static_cast<uint32_t>(ReadLittleEndian(4, "a 32-bit integer")); }
    int64_t ReadInt64() { return static_cast<int64_t>(ReadLittleEndian(8, "a 64-bit integer")); }
    uint64_t ReadUInt64() { return ReadLittleEndian(8, "a 64-bit integer"); }
    float ReadSingle() { return std::bit_cast<float>(static_cast<uint32_t>(ReadLittleEndian(4, "a float"))); }
    double ReadDouble() { return std::bit_cast<double>(ReadLittleEndian(8, "a double")); }

    // 7 bits a byte, lowest first, the top bit set on every byte but the last; at most five bytes.
    int32_t Read7BitEncodedInt();
    // A 7-bit-encoded UTF-8 byte count, then the bytes; ill-formed bytes read as U+FFFD. A count larger
    // than what remains raises EndOfStreamError before anything is allocated.
    std::string ReadString();
    // The same straight into `text`.
    void ReadString(std::string& text) { m_At = ReadStringAt(m_At, text); }

    // The position as a pointer, for a reader of several values in a row (the generated rows) that keeps it
    // in a local rather than in this reader, whose member each value would store and load back: At hands
    // it out, FixedAt and ReadStringAt take and answer it, and MoveTo gives it back before any other read.
    const uint8_t* At() const noexcept { return m_At; }
    // `at` is a position this reader answered.
    void MoveTo(const uint8_t* at) noexcept
    {
        assert(at >= m_Begin && at <= m_End);
        m_At = at;
    }
    // `at` when `count` bytes remain from it, else null; nothing is read.
    const uint8_t* FixedAt(const uint8_t* at, size_t count) const noexcept
    {
        if (count > static_cast<size_t>(m_End - at))
        {
            return nullptr;
        }
        if (count > 0 && at == nullptr)
        {
            __builtin_unreachable();
        }
        return at;
    }
    // ReadString(text) from `at`; answers the position after the text. The reader's own position is
    // where ReadString would have left it only when this throws. The empty text and the one-character
    // text, which most table texts are (the table form writes an empty text as " "), are read in line;
    // any other out of line.
    const uint8_t* ReadStringAt(const uint8_t* at, std::string& text)
    {
        if (at != m_End)
        {
            if (*at == 0)
            {
                // A row's text is empty before it is read, so it is seldom cleared.
                if (!text.empty())
                {
                    text.clear();
                }
                return at + 1;
            }
            if (*at == 1 && m_End - at > 1 && at[1] < 0x80)
            {
                if (!text.empty())
                {
                    text.clear();
                }
                // Always room (a string holds short texts in itself); checked, so the append below
                // carries no growth path.
                if (text.capacity() != 0) [[likely]]
                {
                    text.push_back(static_cast<char>(at[1]));
                    return at + 2;
                }
            }
        }
        return ReadFilledStringAt(at, text);
    }

    // Up to `count` bytes: fewer, down to none, when fewer remain (as a stream that ends early).
    std::span<const uint8_t> ReadBytes(size_t count) noexcept;

private:
    const uint8_t* ReadFilledStringAt(const uint8_t* at, std::string& text);
    void ReadAnyString(std::string& text);
    // Out of line, so that the bounds check of every read stays small enough to inline.
    [[noreturn]] [[gnu::noinline]] static void ThrowEndOfData(const char* what, size_t position, size_t remaining);
    std::span<const uint8_t> Take(size_t count, const char* what)
    {
        if (count > Remaining()) [[unlikely]]
        {
            ThrowEndOfData(what, Position(), Remaining());
        }
        const std::span<const uint8_t> bytes(m_At, count);
        m_At += count;
        return bytes;
    }
    uint64_t ReadLittleEndian(size_t width, const char* what)
    {
        const auto b = Take(width, what);
        uint64_t value = 0;
        for (size_t i = width; i-- > 0;)
        {
            value = (value << 8) | b[i];
        }
        return value;
    }

    // Pointers rather than a span and an index: a column's read then loads two words, not three.
    const uint8_t* m_Begin;
    const uint8_t* m_At;
    const uint8_t* m_End;
};

} // namespace CorvaFramework
