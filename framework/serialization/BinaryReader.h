#pragma once

// Little-endian reader over a byte span with explicit bounds. It never reads past its data: a value
// that does not fit in what remains raises EndOfStreamError and leaves the position where it was
// (bytes of a value read before, such as a text's length, stay read).

#include <cstddef>
#include <cstdint>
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
    explicit BinaryReader(std::span<const uint8_t> bytes) noexcept : m_Bytes(bytes) {}

    size_t Position() const noexcept { return m_Position; }
    size_t Remaining() const noexcept { return m_Bytes.size() - m_Position; }

    uint8_t ReadByte();
    int8_t ReadSByte();
    // One byte; any non-zero byte is true.
    bool ReadBoolean();
    int16_t ReadInt16();
    uint16_t ReadUInt16();
    int32_t ReadInt32();
    uint32_t ReadUInt32();
    int64_t ReadInt64();
    uint64_t ReadUInt64();
    float ReadSingle();
    double ReadDouble();

    // 7 bits a byte, lowest first, the top bit set on every byte but the last; at most five bytes.
    int32_t Read7BitEncodedInt();
    // A 7-bit-encoded UTF-8 byte count, then the bytes; ill-formed bytes read as U+FFFD. A count larger
    // than what remains raises EndOfStreamError before anything is allocated.
    std::string ReadString();

    // Up to `count` bytes: fewer, down to none, when fewer remain (as a stream that ends early).
    std::span<const uint8_t> ReadBytes(size_t count) noexcept;

private:
    std::span<const uint8_t> Take(size_t count, const char* what);
    uint64_t ReadLittleEndian(size_t width, const char* what);

    std::span<const uint8_t> m_Bytes;
    size_t m_Position = 0;
};

} // namespace CorvaFramework
