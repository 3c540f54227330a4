#pragma once
// Frame layout shared by every connection to a game server: an 8-byte header (signed 32-bit total
// length, unsigned 16-bit module id, unsigned 16-bit protocol id, all little-endian) and the body.

#include <cstdint>
#include <span>

namespace CorvaFramework
{

class NetworkDefine
{
public:
    static constexpr int32_t HEAD_LEN = 8;
    // Longest body a receiver accepts; outgoing frames have no limit of their own.
    static constexpr int32_t MAX_RECV_BODY_LEN = 0x10000;
};

// One frame header as it stands on the wire.
struct FrameHeader
{
    int32_t totalLength = NetworkDefine::HEAD_LEN;
    uint16_t moudleid = 0;
    uint16_t protocolid = 0;

    static FrameHeader Parse(std::span<const uint8_t, NetworkDefine::HEAD_LEN> bytes);
    static FrameHeader ForBody(uint16_t moudleid, uint16_t protocolid, size_t bodyLength);
    void WriteTo(std::span<uint8_t, NetworkDefine::HEAD_LEN> bytes) const;

    // Body length the header announces; negative when the total is below the header's own size.
    int64_t BodyLength() const { return int64_t{totalLength} - NetworkDefine::HEAD_LEN; }
    // A receiver reads the body only when this holds.
    bool IsReceivable() const
    {
        return BodyLength() >= 0 && BodyLength() <= NetworkDefine::MAX_RECV_BODY_LEN;
    }
};

} // namespace CorvaFramework
