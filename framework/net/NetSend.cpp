// The send direction: the net module's send queue and send routine, the encoding of a message into its
// wire frame, and the writer thread that drains a connection's outbound buffer.
#include "framework/net/NetSend.h"

#include <algorithm>
#include <span>
#include <string>

#include "framework/log/CDebug.h"
#include "framework/net/BaseProtocol.h"
#include "framework/net/NetModule.h"
#include "framework/net/NetModuleConnection.h"
#include "framework/net/NetModuleSupport.h"
#include "framework/net/NetworkDefine.h"

namespace CorvaFramework
{

namespace
{

// The writer looks at its deadline and its stop flag at least this often while the peer reads nothing.
constexpr std::chrono::milliseconds kWriteSlice{100};

// Counts header and body just as WriteFrame lays them out, so the bytes added when a message is
// queued equal the bytes taken off when it is handed to the writer.
size_t FrameBytes(const ProtocolPackage& package)
{
    return NetworkDefine::HEAD_LEN + package.Body().size();
}

} // namespace

NetWriter::NetWriter(std::shared_ptr<NetStream> stream, size_t capacity, int64_t deadlineMs,
                     WrittenCallback written, FailureCallback failed)
    : m_Stream(std::move(stream)), m_Capacity(capacity), m_DeadlineMs(deadlineMs),
      m_Written(std::move(written)), m_Failed(std::move(failed))
{
}

NetWriter::~NetWriter()
{
    // The thread uses the lock, the lanes and the callbacks of this object, so it has to be joined
    // before the members go.
    Stop();
}

void NetWriter::Start(std::string_view threadName)
{
    // The name is copied into a string of its own because the view may point at text that is gone
    // by the time the thread reads it. Frames pushed before this call wait in their lane until the
    // thread looks.
    m_Thread = std::thread(&NetWriter::Run, this, std::string(threadName));
}

// Must not be called from the writer thread, and so not from the callbacks, since a thread cannot
// join itself. A second call finds nothing to join and does no harm, which lets the destructor
// follow an explicit stop.
void NetWriter::Stop()
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        // Set under the lock so that Run cannot test its wait condition, miss the change and then
        // sleep through the notification.
        m_Stop = true;
    }
    m_Changed.notify_all();
    if (m_Thread.joinable())
    {
        m_Thread.join();
    }
}

bool NetWriter::Push(std::vector<uint8_t> frame, uint16_t moudleid, uint16_t protocolid, bool urgent)
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        // Both lanes and the frame being written share one capacity, and urgent frames get no
        // extra room. With a capacity of 1000 and 950 bytes pending, a frame of 50 is taken and
        // one of 60 is refused.
        if (m_Stop || m_Broken || m_Bytes + frame.size() > m_Capacity)
        {
            return false;
        }
        // The size has to be added before the frame is moved into its lane, which leaves the
        // vector empty. The deadline set below runs from this hand-over, so time spent waiting
        // behind other frames counts: with 15000 ms, a frame pushed at tick 40000 is due by tick
        // 55000.
        m_Bytes += frame.size();
        (urgent ? m_Urgent : m_Normal)
            .push_back(Frame{std::move(frame), moudleid, protocolid, NetNowMs() + m_DeadlineMs});
    }
    m_Changed.notify_all();
    return true;
}

// Applies the same test as Push. The writer thread only frees bytes, so with a single pushing
// thread a true answer holds until its next Push, unless the writer stops or fails in between.
bool NetWriter::HasRoom(size_t bytes) const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return !m_Stop && !m_Broken && m_Bytes + bytes <= m_Capacity;
}

size_t NetWriter::PendingBytes() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Bytes;
}

bool NetWriter::IsStalled() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Stalled;
}

bool NetWriter::WaitForStalled(std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_Lock);
    // Neither a stop nor a failure ends this wait early; without a stall it lasts the whole
    // time-out.
    return m_Changed.wait_for(lock, timeout, [this] { return m_Stalled; });
}

bool NetWriter::WaitForDrained(std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_Lock);
    // A failure also sets m_Bytes to 0, so m_Broken is tested again after the wait; otherwise
    // dropped frames would pass for written ones.
    return m_Changed.wait_for(lock, timeout, [this] { return m_Stop || m_Broken || m_Bytes == 0; }) &&
           !m_Broken && m_Bytes == 0;
}

bool NetWriter::WaitForUrgentOut(std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_Lock);
    // An empty urgent lane is not enough: Run takes a frame out of its lane before writing it, and
    // m_WritingUrgent covers that span. Normal frames do not hold up this wait.
    return m_Changed.wait_for(lock, timeout,
                              [this]
                              { return m_Stop || m_Broken || (m_Urgent.empty() && !m_WritingUrgent); }) &&
           !m_Broken && m_Urgent.empty() && !m_WritingUrgent;
}

void NetWriter::SetStalled(bool stalled)
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        // Write calls this after each successful or timed-out send, so the waiters are woken just
        // when the state changes.
        if (m_Stalled == stalled)
        {
            return;
        }
        m_Stalled = stalled;
    }
    m_Changed.notify_all();
}

void NetWriter::Run(std::string name)
{
    SetCurrentThreadName(name);
    while (true)
    {
        Frame frame;
        {
            std::unique_lock<std::mutex> lock(m_Lock);
            m_Changed.wait(lock, [this] { return m_Stop || !m_Urgent.empty() || !m_Normal.empty(); });
            if (m_Stop)
            {
                return;
            }
            // The lane is chosen between frames, so a frame that has begun is finished first and
            // frames never mix on the wire. If A is going out, B waits as normal and U is pushed
            // as urgent, the order is A, U, B.
            m_WritingUrgent = !m_Urgent.empty();
            std::deque<Frame>& lane = m_WritingUrgent ? m_Urgent : m_Normal;
            // The frame leaves the lane here but stays in m_Bytes until it has been written, so
            // its room is not given away early.
            frame = std::move(lane.front());
            lane.pop_front();
        }
        // Runs without the lock, so Push on the main thread does not wait for a slow peer.
        const std::optional<Platform::Net::SocketError> error = Write(frame);
        if (!error && m_Written)
        {
            // Before the bytes leave the count: a drained writer has told of every write it made.
            m_Written();
        }
        {
            std::lock_guard<std::mutex> guard(m_Lock);
            m_Bytes -= frame.bytes.size();
            m_Stalled = false;
            m_WritingUrgent = false;
            // A stop during the write ends the thread without the failure callback, even when the
            // write returned an error.
            if (m_Stop)
            {
                return;
            }
            if (error)
            {
                // The stream cannot be trusted after part of a frame: nothing more goes out.
                m_Broken = true;
                m_Urgent.clear();
                m_Normal.clear();
                m_Bytes = 0;
            }
        }
        // The waiters learn of a failure before the callback below runs. The callback is called
        // without the lock, so it may use methods of this writer that take it.
        m_Changed.notify_all();
        if (error)
        {
            if (m_Failed)
            {
                m_Failed(Failure{*error, frame.moudleid, frame.protocolid, frame.bytes.size()});
            }
            return;
        }
    }
}

// Sends the frame piece by piece: if the stream takes 200 of 300 bytes, the next pass offers the
// last 100. The deadline is checked after a send and while bytes remain, so a frame whose last
// bytes leave late still counts as out.
std::optional<Platform::Net::SocketError> NetWriter::Write(const Frame& frame)
{
    std::span<const uint8_t> rest(frame.bytes);
    while (!rest.empty())
    {
        {
            std::lock_guard<std::mutex> guard(m_Lock);
            if (m_Stop)
            {
                return std::nullopt;
            }
        }
        const auto sent = m_Stream->Send(rest, kWriteSlice);
        // A time-out here means that one slice passed without progress. It marks the writer as
        // stalled and the loop tries again; other errors end the frame at once.
        if (!sent.Ok() && !sent.Error().Is(Platform::Net::SocketErrorKind::TimedOut))
        {
            return sent.Error();
        }
        if (sent.Ok())
        {
            rest = rest.subspan(sent.Value());
        }
        SetStalled(!sent.Ok());
        // A peer that takes a trickle is as good as gone once a frame is this late.
        if (!rest.empty() && NetNowMs() > frame.deadlineMs)
        {
            return Platform::Net::SocketError(Platform::Net::SocketErrorKind::TimedOut, "send", 0,
                                              "the frame was not out within the stream deadline");
        }
    }
    return std::nullopt;
}

PackagePtr ToSendPackage(const BaseProtocol& message)
{
    PackagePtr package = message.ToPackage();
    if (!package)
    {
        CDebug::LogError("Error : {0} , {1}", message.GetMoudleID(), message.GetProtocolID());
    }
    return package;
}

void WriteFrame(const ProtocolPackage& package, std::vector<uint8_t>& out)
{
    // The resize below comes first, because the header view and the copy both need the full length
    // in place. A body of 20 bytes gives a frame of HEAD_LEN + 20.
    const std::span<const uint8_t> body = package.Body();
    out.resize(NetworkDefine::HEAD_LEN + body.size());
    FrameHeader::ForBody(package.moudleid, package.protocolid, body.size())
        .WriteTo(std::span<uint8_t>(out).first<NetworkDefine::HEAD_LEN>());
    std::copy(body.begin(), body.end(), out.begin() + NetworkDefine::HEAD_LEN);
}

// Covers what the writer holds. Packages still in m_SendPackageQueue are counted in
// m_SendQueueBytes, and callers that need the total add the two.
size_t NetModule::SendBufferedBytes() const
{
    const auto connection = Connection();
    return connection && connection->writer ? connection->writer->PendingBytes() : 0;
}

bool NetModule::WaitForSendStalled(std::chrono::milliseconds timeout) const
{
    const auto connection = Connection();
    return connection && connection->writer && connection->writer->WaitForStalled(timeout);
}

bool NetModule::WaitForSendDrained(std::chrono::milliseconds timeout) const
{
    // The queue is emptied by OnSendDispatch, not by the writer thread, so waiting here could not
    // drain it.
    if (!m_SendPackageQueue.empty())
    {
        return false;
    }
    const auto connection = Connection();
    return !connection || !connection->writer || connection->writer->WaitForDrained(timeout);
}
Platform::Routine NetModule::OnSendDispatch()
{
    while (true)
    {
        const auto connection = Connection();
        if (IsEnableSend())
        {
            // Fixes this frame's share before the loop: with 50 packages queued and a budget of
            // 20, at most 20 go out and the rest wait for later frames.
            const size_t count = std::min(m_SendPackageQueue.size(), NetBudget());
            for (size_t i = 0; i < count && IsEnableSend() && !m_SendPackageQueue.empty(); ++i)
            {
                // What the writer cannot take yet waits here for a later frame.
                const size_t bytes = FrameBytes(*m_SendPackageQueue.front());
                // Asked before the package is popped, since one that Push refused would be lost.
                // Breaking off instead of trying a smaller package further back keeps the order of
                // sending.
                if (!connection->writer->HasRoom(bytes))
                {
                    break;
                }
                PackagePtr package = std::move(m_SendPackageQueue.front());
                m_SendPackageQueue.pop_front();
                // From here on the bytes are counted by the writer, so they must leave the queue's
                // count or QueueMessage would count them twice.
                m_SendQueueBytes -= bytes;
                SocketSend(package);
            }
        }
        co_await Platform::NextFrame{};
    }
}

bool NetModule::IsEnableSend() const
{
    const auto connection = Connection();
    return CurrentNetStatus() == NetStatus::NETSTATE_RUN && connection && connection->IsConnected();
}

// Takes the package over: the caller's pointer is empty afterwards, whether or not the frame was
// accepted.
bool NetModule::SocketSend(PackagePtr& package)
{
    const auto connection = Connection();
    if (CurrentNetStatus() != NetStatus::NETSTATE_RUN || !connection)
    {
        package.reset();
        return false;
    }
    if (!package)
    {
        m_WriteIOException = 0;
        return false;
    }
    return PushToWriter(*connection, std::move(package), false);
}

bool NetModule::PushToWriter(NetConnection& connection, PackagePtr package, bool urgent)
{
    // The package is released before the push, yet a refusal still has to name its ids, so they
    // are copied here. The package must not be null.
    const uint16_t moudleid = package->moudleid;
    const uint16_t protocolid = package->protocolid;
    if (!connection.IsConnected())
    {
        CDebug::Log("can not write  mid={0}  pid={1}", moudleid, protocolid);
        // The write that would follow fails on the ended stream; it counts as a failed write, which the
        // game's network manager reads.
        ++m_WriteIOException;
        return false;
    }
    std::vector<uint8_t> frame;
    WriteFrame(*package, frame);
    package.reset();
    // Read before the move, which empties the vector, so that RefuseSend can log the real length.
    const size_t bytes = frame.size();
    if (!connection.writer->Push(std::move(frame), moudleid, protocolid, urgent))
    {
        RefuseSend(moudleid, protocolid, bytes);
        return false;
    }
    m_SendRefusedLogged = false;
    return true;
}

void NetModule::RefuseSend(uint16_t moudleid, uint16_t protocolid, size_t bytes)
{
    // One line for a stretch of refusals; every refused send still answers false.
    if (!std::exchange(m_SendRefusedLogged, true))
    {
        CDebug::LogWarning("Send buffer full, send refused  mid={0}  pid={1}  len={2}  waiting={3}", moudleid,
                           protocolid, bytes, SendBufferedBytes() + m_SendQueueBytes);
    }
}

// Null stands both for a missing connection and for a message that gives no package; callers treat
// the two alike.
PackagePtr NetModule::EncodeForSend(const BaseProtocol& message) const
{
    return IsConnected() ? ToSendPackage(message) : nullptr;
}

bool NetModule::QueueMessage(const BaseProtocol& message)
{
    PackagePtr package = EncodeForSend(message);
    if (!package)
    {
        return false;
    }
    const size_t bytes = FrameBytes(*package);
    // The limit spans the writer's buffer and the queue together. With a limit of 1000, 600 bytes
    // in the writer and 300 queued, a frame of 100 is taken and one of 101 is refused.
    if (SendBufferedBytes() + m_SendQueueBytes + bytes > m_FlowLimits.sendBufferBytes)
    {
        RefuseSend(package->moudleid, package->protocolid, bytes);
        return false;
    }
    m_SendQueueBytes += bytes;
    const uint16_t moudleid = package->moudleid;
    const uint16_t protocolid = package->protocolid;
    m_SendPackageQueue.push_back(std::move(package));
    m_SendRefusedLogged = false;
    if (m_FrameWatch)
    {
        m_FrameWatch(FrameWay::Queued, moudleid, protocolid);
    }
    return true;
}

// Passes by the send queue and its byte count, so the writer's own capacity alone decides. The
// result tells whether the message could be encoded while connected, not whether the writer took
// it.
bool NetModule::WriteMessageNow(const BaseProtocol& message)
{
    PackagePtr package = EncodeForSend(message);
    if (!package)
    {
        return false;
    }
    const auto connection = Connection();
    if (CurrentNetStatus() == NetStatus::NETSTATE_RUN && connection)
    {
        // Before everything queued, and before what the writer has not begun.
        PushToWriter(*connection, std::move(package), true);
    }
    return true;
}

} // namespace CorvaFramework
