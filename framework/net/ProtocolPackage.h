#pragma once
// One frame in memory: module id, protocol id and body. Outgoing packages carry a body of exactly
// the encoded length; incoming ones carry a pooled buffer that may be longer than the frame body,
// so the frame's own body length travels with it and decoders see only those bytes.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace CorvaFramework
{

// One cache line each: a received package is touched at every step of the receive path (lend, queue,
// dispatch, return), each after a whole batch of others, and a package split over two lines missed on both.
class alignas(64) ProtocolPackage
{
public:
    uint16_t moudleid = 0;
    uint16_t protocolid = 0;
    // The body buffer; empty stands for no body.
    std::vector<uint8_t> body;
    // How many bytes at the start of body belong to this frame.
    size_t bodyLength = 0;
    // Local time of the last Set (of the read that brought a received frame); nothing reads it.
    std::chrono::system_clock::time_point time;
    // The package came from a locked pop of its pool.
    bool NeedLock = false;

    ProtocolPackage() = default;
    ProtocolPackage(uint16_t moudleid, uint16_t protocolid);
    ProtocolPackage(uint16_t moudleid, uint16_t protocolid, std::vector<uint8_t> body);

    // The body is not changed.
    void Set(uint16_t moudleid_, uint16_t protocolid_)
    {
        moudleid = moudleid_;
        protocolid = protocolid_;
        time = StampNow();
    }
    // The whole buffer is the body.
    void Set(uint16_t moudleid, uint16_t protocolid, std::vector<uint8_t> body);
    // Only the first length bytes of the buffer are the body (length is cut to the buffer).
    void Set(uint16_t moudleid_, uint16_t protocolid_, std::vector<uint8_t>&& buffer, size_t length)
    {
        Set(moudleid_, protocolid_, std::move(buffer), length, StampNow());
    }
    // As above, stamped with a time the caller read (once for many packages).
    void Set(uint16_t moudleid_, uint16_t protocolid_, std::vector<uint8_t>&& buffer, size_t length,
             std::chrono::system_clock::time_point stamp)
    {
        moudleid = moudleid_;
        protocolid = protocolid_;
        time = stamp;
        body = std::move(buffer);
        bodyLength = std::min(length, body.size());
    }

    // The stamp is informational only: the coarse clock keeps it cheap on the receive path.
    static std::chrono::system_clock::time_point StampNow() noexcept;

    // The frame's body bytes, never the leftovers of a reused buffer.
    std::span<const uint8_t> Body() const { return std::span<const uint8_t>(body).first(bodyLength); }

    // Ids to 0, no body, NeedLock false; time is kept.
    void Reset()
    {
        ResetKeepingBuffer();
        body = {};
    }
    // As Reset, but the body buffer stays for a later frame (the body itself is empty).
    void ResetKeepingBuffer()
    {
        moudleid = 0;
        protocolid = 0;
        bodyLength = 0;
        NeedLock = false;
    }
};

class ProtocolPackagePool;

// Gives a package back to the pool it came from (or deletes it when it has none).
struct PackageReturn
{
    ProtocolPackagePool* pool = nullptr;
    void operator()(ProtocolPackage* package) const noexcept;
};

// An owned package that returns to its pool on every path.
using PackagePtr = std::unique_ptr<ProtocolPackage, PackageReturn>;

} // namespace CorvaFramework
