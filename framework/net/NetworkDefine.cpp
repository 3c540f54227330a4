/*
 * Converts a frame header between its struct and its eight bytes on the wire. ForBody works out
 * the total from a body length, WriteTo stores the fields at offsets 0, 4 and 6, and Parse reads
 * them back without judging them, so a receiver checks IsReceivable before it reads a body.
 */
#include "framework/net/NetworkDefine.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace CorvaFramework
{

namespace
{
template <class T> T LoadLE(const uint8_t* p)
{
    T value;
    // Copies instead of casting the pointer, because p may have any alignment.
    std::memcpy(&value, p, sizeof(T));
    return value;
}
template <class T> void StoreLE(uint8_t* p, T value)
{
    std::memcpy(p, &value, sizeof(T));
}
} // namespace

FrameHeader FrameHeader::Parse(std::span<const uint8_t, NetworkDefine::HEAD_LEN> bytes)
{
    FrameHeader header;
    header.totalLength = LoadLE<int32_t>(bytes.data());
    header.moudleid = LoadLE<uint16_t>(bytes.data() + 4);
    header.protocolid = LoadLE<uint16_t>(bytes.data() + 6);
    return header;
}

FrameHeader FrameHeader::ForBody(uint16_t moudleid, uint16_t protocolid, size_t bodyLength)
{
    // The header counts towards the total, so the longest body is 2147483647 - 8 = 2147483639
    // bytes. Testing first keeps the cast and the addition below within int32_t.
    if (bodyLength > static_cast<size_t>(std::numeric_limits<int32_t>::max() - NetworkDefine::HEAD_LEN))
    {
        throw std::length_error("frame body too long for its 32-bit length");
    }
    return FrameHeader{static_cast<int32_t>(bodyLength) + NetworkDefine::HEAD_LEN, moudleid, protocolid};
}

void FrameHeader::WriteTo(std::span<uint8_t, NetworkDefine::HEAD_LEN> bytes) const
{
    StoreLE(bytes.data(), totalLength);
    StoreLE(bytes.data() + 4, moudleid);
    StoreLE(bytes.data() + 6, protocolid);
}

} // namespace CorvaFramework
