#pragma once

// Little-endian reader over a byte span with explicit bounds. It never reads past its data: a value
// that does not fit in what remains raises EndOfStreamError and leaves the position where it was.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace CorvaFramework
{

class EndOfStreamError : public std::runtime_error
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
    uint16_t ReadUInt16();
    int32_t ReadInt32();

    // Up to `count` bytes: fewer, down to none, when fewer remain (as a stream that ends early).
    std::span<const uint8_t> ReadBytes(size_t count) noexcept;

private:
    std::span<const uint8_t> Take(size_t count, const char* what);

    std::span<const uint8_t> m_Bytes;
    size_t m_Position = 0;
};

} // namespace CorvaFramework
