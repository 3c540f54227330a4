#pragma once
// The send direction of a connection to the game server.
//
// Threads: the main thread encodes a message into its package, queues it in the transport's send queue
// (capped in bytes; a send that does not fit is refused) and, in the send routine, moves at most the
// frame's budget of queued packages to the connection's writer as wire frames. The writer thread
// ("net-send" for the net module, "net-session" for a session) is the only one that writes frames to
// the stream (over TLS, the stream orders its calls with the reader's); urgent frames (the keep-alive, the
// exit request) go before every frame it has not begun. Only the writer's buffer is shared between the two
// threads, and it is locked.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "framework/net/NetStream.h"
#include "framework/net/ProtocolPackage.h"

namespace CorvaFramework
{

// The outgoing side of a connection: frames wait in a capped buffer that the writer thread drains,
// so the main thread never waits for the peer. Urgent frames (the keep-alive) go before every normal
// frame that has not begun to go out. A frame that is not out within the stream deadline of being
// handed over (measured on the network's tick count, so tests move it) fails the writer once, as does
// a write error: the failure callback runs on the writer thread, everything still waiting is dropped
// and nothing more is written.
class NetWriter
{
public:
    struct Failure
    {
        Platform::Net::SocketError error;
        uint16_t moudleid = 0;
        uint16_t protocolid = 0;
        size_t length = 0;
    };
    using WrittenCallback = std::function<void()>;
    using FailureCallback = std::function<void(const Failure& failure)>;

    NetWriter(std::shared_ptr<NetStream> stream, size_t capacity, int64_t deadlineMs, WrittenCallback written,
              FailureCallback failed);
    // Stops and joins the thread.
    ~NetWriter();
    NetWriter(const NetWriter&) = delete;
    NetWriter& operator=(const NetWriter&) = delete;

    void Start(std::string_view threadName);
    // Wakes the thread, which ends without writing more; waits for it.
    void Stop();

    // False (nothing kept) when the frame does not fit in what the buffer has left.
    bool Push(std::vector<uint8_t> frame, uint16_t moudleid, uint16_t protocolid, bool urgent);
    bool HasRoom(size_t bytes) const;
    size_t PendingBytes() const;
    // Waits until the urgent frames handed over so far are out (or the writer failed or stopped), at
    // most `timeout`; true when they are out. Lets a request written just before closing leave.
    bool WaitForUrgentOut(std::chrono::milliseconds timeout) const;
    // The frame being written has waited a whole slice without the peer taking a byte (for tests).
    bool IsStalled() const;
    bool WaitForStalled(std::chrono::milliseconds timeout) const;
    // Until every frame taken has been written (false on a time-out, a stop or a failed write).
    bool WaitForDrained(std::chrono::milliseconds timeout) const;

private:
    struct Frame
    {
        std::vector<uint8_t> bytes;
        uint16_t moudleid = 0;
        uint16_t protocolid = 0;
        int64_t deadlineMs = 0; // tick count by which the frame must be out
    };
    void Run(std::string name);
    void SetStalled(bool stalled);
    // The error that ended the frame; none once it is out, or when the writer was stopped.
    std::optional<Platform::Net::SocketError> Write(const Frame& frame);

    const std::shared_ptr<NetStream> m_Stream;
    const size_t m_Capacity;
    const int64_t m_DeadlineMs;
    const WrittenCallback m_Written;
    const FailureCallback m_Failed;

    mutable std::mutex m_Lock;
    mutable std::condition_variable m_Changed;
    std::deque<Frame> m_Urgent;
    std::deque<Frame> m_Normal;
    size_t m_Bytes = 0; // waiting and in the frame being written
    bool m_Stop = false;
    bool m_Broken = false; // failed once; takes nothing more
    bool m_Stalled = false;
    bool m_WritingUrgent = false; // the frame being written came from the urgent lane
    std::thread m_Thread;
};

class BaseProtocol;

// The message's package for the send queue; none (logged) when the message cannot give one.
PackagePtr ToSendPackage(const BaseProtocol& message);
// The frame of a package as it goes on the wire: the 8-byte header, then the body.
void WriteFrame(const ProtocolPackage& package, std::vector<uint8_t>& out);

} // namespace CorvaFramework
