/*
 * Moves a read cursor and a write cursor independently through one byte vector. At does the bounds
 * check before memory is touched, and the cursor moves after the access, so a failed typed read or
 * write leaves it in place. writeBlob and writeString log and drop what does not fit, while append
 * enlarges the vector.
 */
#include "framework/net/MemoryStreamEx.h"

#include "framework/log/CDebug.h"

#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace CorvaFramework
{

MemoryStreamEx::MemoryStreamEx() : datas_(BUFFER_MAX) {}

void MemoryStreamEx::clear()
{
    rpos = 0;
    wpos = 0;
    // A buffer of BUFFER_MAX bytes or fewer keeps its size and its old bytes.
    if (datas_.size() > static_cast<size_t>(BUFFER_MAX))
    {
        datas_.assign(BUFFER_MAX, 0);
    }
}

uint8_t* MemoryStreamEx::At(int64_t position, size_t count)
{
    // The limit is the buffer's size, not wpos. Negative positions are refused before the cast: -1
    // plus a count of 1 would wrap to 0 and pass.
    if (position < 0 || static_cast<uint64_t>(position) + count > datas_.size())
    {
        throw std::out_of_range("memorystream: " + std::to_string(count) + " bytes at " +
                                std::to_string(position) + " pass the end of a buffer of " +
                                std::to_string(datas_.size()));
    }
    return datas_.data() + position;
}

float MemoryStreamEx::readFloat()
{
    return std::bit_cast<float>(ReadLE<uint32_t>());
}

double MemoryStreamEx::readDouble()
{
    return std::bit_cast<double>(ReadLE<uint64_t>());
}

void MemoryStreamEx::writeFloat(float value)
{
    WriteLE(std::bit_cast<uint32_t>(value));
}

void MemoryStreamEx::writeDouble(double value)
{
    WriteLE(std::bit_cast<uint64_t>(value));
}

// rpos moves once the zero is found; without one, At throws at the buffer's end and rpos stays.
std::string MemoryStreamEx::readString()
{
    std::string text;
    for (int64_t i = rpos;; ++i)
    {
        const uint8_t byte = *At(i, 1);
        if (byte == 0)
        {
            rpos = static_cast<int32_t>(i + 1);
            return text;
        }
        text += byte > 127 ? '?' : static_cast<char>(byte);
    }
}

std::vector<uint8_t> MemoryStreamEx::readBlob()
{
    const int32_t start = rpos;
    const uint32_t size = readUint32();
    try
    {
        const uint8_t* p = At(rpos, size);
        std::vector<uint8_t> blob(p, p + size);
        rpos += static_cast<int32_t>(size);
        return blob;
    }
    catch (const std::out_of_range&)
    {
        // Undoes the four length bytes already consumed, so the blob can be read again from its
        // length.
        rpos = start;
        throw;
    }
}

// The field fills the upper mantissa and lowest exponent bits of a float in [2, 512); the sign goes
// on after the 2 is taken off again.
float MemoryStreamEx::PackedFloat(uint32_t field, uint32_t sign)
{
    // 0x40000000 is 2.0f. The 11-bit value 0x080 shifted by 15 gives 0x40400000, which is 3.0f, so
    // the result is 1.0.
    const float value = std::bit_cast<float>(0x40000000u | field) - 2.0f;
    // Setting the sign before the subtraction would turn 3 into -3 - 2 = -5 instead of -1.
    return std::bit_cast<float>(std::bit_cast<uint32_t>(value) | sign);
}

std::pair<float, float> MemoryStreamEx::readPackXZ()
{
    const uint8_t* p = At(rpos, 3);
    // Big-endian, unlike the typed reads. Each 12-bit half is a sign and 11 value bits: 08 08 80
    // gives x = 1.0 and z = -1.0.
    const uint32_t d = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    rpos += 3;
    const float x = PackedFloat(((d >> 12) & 0x7FF) << 15, (d & 0x800000u) << 8);
    const float z = PackedFloat((d & 0x7FF) << 15, (d & 0x800u) << 20);
    return {x, z};
}

float MemoryStreamEx::readPackY()
{
    // Fifteen value bits shifted by 12 leave 11 for the mantissa and 4 for the exponent, so 0x0400
    // is 1.0 and 0x7FFF is 131038.
    const uint32_t d = readUint16();
    return PackedFloat((d & 0x7FFF) << 12, (d & 0x8000u) << 16);
}

void MemoryStreamEx::writeBlob(std::span<const uint8_t> blob)
{
    // space() wraps to a huge number once wpos passes the end, hence the second test. Checking
    // before the length goes out keeps a lone length from being written.
    if (static_cast<uint64_t>(space()) < blob.size() + 4 || static_cast<int64_t>(datas_.size()) < wpos)
    {
        CDebug::Log("memorystream::writeBlob: no free!");
        return;
    }
    writeUint32(static_cast<uint32_t>(blob.size()));
    std::memcpy(At(wpos, blob.size()), blob.data(), blob.size());
    wpos += static_cast<int32_t>(blob.size());
}

void MemoryStreamEx::writeString(std::string_view utf8)
{
    // One output byte per UTF-16 unit: a code point beyond the basic plane takes two.
    std::string ascii;
    for (size_t i = 0; i < utf8.size();)
    {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the sequence length; a stray continuation byte counts as one.
        const size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        ascii += lead < 0x80 ? static_cast<char>(lead) : '?';
        if (n == 4)
        {
            ascii += '?';
        }
        i += n;
    }
    if (static_cast<uint64_t>(space()) < ascii.size() + 1 || static_cast<int64_t>(datas_.size()) < wpos)
    {
        CDebug::Log("memorystream::writeString: no free!");
        return;
    }
    std::memcpy(At(wpos, ascii.size() + 1), ascii.c_str(), ascii.size() + 1);
    wpos += static_cast<int32_t>(ascii.size() + 1);
}

void MemoryStreamEx::append(std::span<const uint8_t> source, int32_t offset, int32_t size)
{
    if (offset < 0 || size < 0 || static_cast<uint64_t>(offset) + static_cast<uint64_t>(size) > source.size())
    {
        throw std::out_of_range("memorystream::append: source range outside its array");
    }
    if (space() < static_cast<uint32_t>(size) || static_cast<int64_t>(datas_.size()) < wpos)
    {
        // With 5840 bytes, wpos 5800 and size 100, the buffer grows to 6040. The int32 limit
        // exists because the positions are int32_t.
        const int64_t grown = static_cast<int64_t>(datas_.size()) + 2 * int64_t{size};
        if (grown > std::numeric_limits<int32_t>::max())
        {
            throw std::overflow_error("Arithmetic operation resulted in an overflow.");
        }
        std::vector<uint8_t> bigger(static_cast<size_t>(grown));
        std::memcpy(bigger.data(), datas_.data(), std::min<size_t>(static_cast<size_t>(wpos), datas_.size()));
        datas_ = std::move(bigger);
    }
    std::memcpy(At(wpos, static_cast<size_t>(size)), source.data() + offset, static_cast<size_t>(size));
    wpos += size;
}

std::vector<uint8_t> MemoryStreamEx::getbuffer() const
{
    // readSkip and the public positions can put rpos past wpos, which would make an invalid range.
    if (rpos < 0 || rpos > wpos || static_cast<size_t>(wpos) > datas_.size())
    {
        throw std::out_of_range("memorystream::getbuffer: positions outside the buffer");
    }
    return std::vector<uint8_t>(datas_.begin() + rpos, datas_.begin() + wpos);
}

std::string MemoryStreamEx::toString() const
{
    std::string text;
    int counter = 0;
    for (uint8_t byte : getbuffer())
    {
        // The 200th byte clears the text and starts the new one, so 250 unread bytes show the last
        // 51.
        if (++counter > 199)
        {
            text.clear();
            counter = 0;
        }
        text += std::to_string(byte);
        text += ' ';
    }
    return text;
}

} // namespace CorvaFramework
