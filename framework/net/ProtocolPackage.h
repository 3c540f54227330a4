#pragma once
// One frame in memory: module id, protocol id and body. Outgoing packages carry a body of exactly
// the encoded length; incoming ones carry a pooled buffer that may be longer than the frame body,
// so the frame's own body length travels with it and decoders see only those bytes. A received frame
// that came whole in one read reads its body in place, in the receive thread's block (RecvChunk).

#include "framework/net/RecvChunk.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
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
    // The body buffer; empty stands for no body. A package that reads its body in place may keep a
    // buffer here for a later frame, which is then not its body.
    std::vector<uint8_t> body;
    // How many bytes the frame's body has: at the start of body, or in place.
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
        m_Chunk.Reset();
        body = std::move(buffer);
        bodyLength = std::min(length, body.size());
    }
    // The body is length bytes at offset in the chunk (which must hold them), read in place; the
    // package takes a reference of the chunk's owner (RecvChunk::RetainForLend), so this is for the
    // owner's thread. A buffer the package kept stays kept.
    void SetInPlace(uint16_t moudleid_, uint16_t protocolid_, RecvChunk& chunk, size_t offset, size_t length,
                    std::chrono::system_clock::time_point stamp)
    {
        moudleid = moudleid_;
        protocolid = protocolid_;
        time = stamp;
        chunk.RetainForLend();
        m_Chunk = RecvChunkRef::Adopt(chunk);
        m_ChunkOffset = static_cast<uint32_t>(offset);
        bodyLength = length;
    }

    // The stamp is informational only: the coarse clock keeps it cheap on the receive path.
    static std::chrono::system_clock::time_point StampNow() noexcept;

    // The frame's body bytes, never the leftovers of a reused buffer.
    std::span<const uint8_t> Body() const
    {
        return m_Chunk.get() != nullptr
                   ? std::span<const uint8_t>(m_Chunk.get()->Data() + m_ChunkOffset, bodyLength)
                   : std::span<const uint8_t>(body).first(bodyLength);
    }
    // The body is read in place (SetInPlace), not from body.
    bool IsInPlace() const { return m_Chunk.get() != nullptr; }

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
        m_Chunk.Reset();
    }

private:
    friend class ProtocolPackagePool;

    // The chunk's reference is the caller's now (to give back with others of the same chunk at once).
    RecvChunk* TakeChunk() noexcept { return m_Chunk.Release(); }

    // Behind NeedLock, so that the package still fits one line.
    uint32_t m_ChunkOffset = 0; // where the body starts in m_Chunk
    RecvChunkRef m_Chunk;       // the block the body is read in
};

static_assert(sizeof(ProtocolPackage) == 64, "a package is one cache line");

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
