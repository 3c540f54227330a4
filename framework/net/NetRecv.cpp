// The receive direction: the receive queue, the net module's receive thread, which cuts frames out of
// its reads, and the dispatch routine, which hands them to the router on the main thread.
#include "framework/net/NetRecv.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "framework/base/TypeName.h"
#include "framework/kernel/ProfilerModule.h"
#include "framework/log/CDebug.h"
#include "framework/net/NetModule.h"
#include "framework/net/NetModuleConnection.h"
#include "framework/net/NetworkDefine.h"
#include "framework/net/NetworkUtility.h"
#include "framework/net/RecvSlab.h"

namespace CorvaFramework
{

void NetRecvQueue::SetLimits(const NetFlowLimits& limits)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Limits = limits;
}

bool NetRecvQueue::AboveHighLocked() const
{
    return CountLocked() >= m_Limits.recvHighCount || m_Bytes >= m_Limits.recvHighBytes;
}

void NetRecvQueue::ResumeIfDrainedLocked()
{
    if (m_Paused && CountLocked() <= m_Limits.recvLowCount && m_Bytes <= m_Limits.recvLowBytes)
    {
        m_Paused = false;
        m_Changed.notify_all();
    }
}

void NetRecvQueue::TakeLocked(std::vector<PackagePtr>& into, size_t end)
{
    if (m_Head == 0 && end == m_Packages.size() && into.empty())
    {
        into.swap(m_Packages); // the whole queue: its storage changes hands
        m_Packages.clear();
        return;
    }
    into.insert(into.end(), std::make_move_iterator(m_Packages.begin() + static_cast<ptrdiff_t>(m_Head)),
                std::make_move_iterator(m_Packages.begin() + static_cast<ptrdiff_t>(end)));
    m_Head = end;
    if (m_Head == m_Packages.size())
    {
        m_Packages.clear();
        m_Head = 0;
    }
    else if (m_Head * 2 >= m_Packages.size())
    {
        m_Packages.erase(m_Packages.begin(), m_Packages.begin() + static_cast<ptrdiff_t>(m_Head));
        m_Head = 0;
    }
}

void NetRecvQueue::Push(PackagePtr package)
{
    bool waited = false;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Bytes += WireSize(*package);
        m_Packages.push_back(std::move(package));
        waited = m_Waiters > 0;
    }
    if (waited)
    {
        m_Changed.notify_all();
    }
}

NetRecvQueue::Level NetRecvQueue::PushAll(std::vector<PackagePtr>& batch)
{
    bool waited = false;
    Level level;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        waited = m_Waiters > 0 && !batch.empty();
        for (const PackagePtr& package : batch)
        {
            m_Bytes += WireSize(*package);
        }
        if (CountLocked() == 0)
        {
            // Into an empty queue the batch moves as a whole, and the batch keeps the queue's storage.
            m_Packages.clear();
            m_Head = 0;
            m_Packages.swap(batch);
        }
        else
        {
            m_Packages.insert(m_Packages.end(), std::make_move_iterator(batch.begin()),
                              std::make_move_iterator(batch.end()));
        }
        level = {CountLocked(), m_Bytes, m_Limits.recvHighCount, m_Limits.recvHighBytes};
    }
    batch.clear();
    if (waited)
    {
        m_Changed.notify_all();
    }
    return level;
}

NetRecvQueue::Level NetRecvQueue::CurrentLevel() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return {CountLocked(), m_Bytes, m_Limits.recvHighCount, m_Limits.recvHighBytes};
}

size_t NetRecvQueue::Count() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return CountLocked();
}

size_t NetRecvQueue::Bytes() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Bytes;
}

bool NetRecvQueue::WaitFor(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_Lock);
    ++m_Waiters;
    const bool reached = m_Changed.wait_for(lock, timeout, [&] { return CountLocked() >= count; });
    --m_Waiters;
    return reached;
}

void NetRecvQueue::Clear()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Packages.clear();
    m_Head = 0;
    m_Bytes = 0;
    ResumeIfDrainedLocked();
}

void NetRecvQueue::Wake()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Changed.notify_all();
}

bool NetRecvQueue::IsPaused() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Paused;
}

bool NetRecvQueue::WaitForPaused(std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_Lock);
    return m_Changed.wait_for(lock, timeout, [this] { return m_Paused; });
}

namespace
{

constexpr uint16_t kGameServerModule = 3;
constexpr uint16_t kKeepAliveReturn = 154;
// The receive thread looks at the body deadline at least this often while no byte comes.
constexpr std::chrono::milliseconds kRecvSlice{1000};
// Pauses closer together than this are skipped.
constexpr std::chrono::milliseconds kPauseGap{11};
// The pause while frames cannot flow (the state is not NETSTATE_RUN).
constexpr int kIdlePauseMs = 10;

// RoleAttrNtf and RoleAttrExtNtf: shorter pauses, and they never use up the dispatch budget.
bool IsAttributeNotice(uint16_t moudleid, uint16_t protocolid)
{
    return moudleid == kGameServerModule && (protocolid == 19 || protocolid == 20);
}

int BasePause()
{
    return ProfilerModule::IsLowPower() ? 2 : 1;
}

} // namespace

// The receive thread's own block: whole reads of up to 64 KiB, out of which frames are cut. A frame
// that came whole is lent in place, so the block is written over only once its packages are back; while
// they are out, reads go on behind them, and the waiting bytes move to another block when too little
// room is left.
struct NetModule::RecvContext
{
    static constexpr size_t kCapacity = size_t{64} * 1024;
    // Less room than this behind the waiting bytes moves them to another block, when packages still
    // read the current one; reads into a short tail would only take more calls.
    static constexpr size_t kMinRoom = size_t{16} * 1024;

    explicit RecvContext(ProtocolPackagePool& pool) : slab(pool) {}

    std::function<bool(uint16_t, uint16_t)> frameCheck;
    RecvChunkOwner chunk{kCapacity};
    // The block given up last, taken again once its packages are back.
    RecvChunkOwner spare;
    size_t begin = 0;
    size_t end = 0;
    bool paused = false;
    std::chrono::steady_clock::time_point lastPauseEnd;
    // The clock is read once per read: pauses measure their gap from the time of the last read.
    std::chrono::steady_clock::time_point readTime;
    // Frames cut from the current read, handed on together once no whole frame is left.
    std::vector<PackagePtr> batch;
    size_t batchBytes = 0;
    NetRecvQueue::Level level;
    RecvSlab slab;

    size_t Size() const { return end - begin; }
    std::span<const uint8_t> Data() const { return std::span<const uint8_t>(chunk->Data() + begin, Size()); }
    void Consume(size_t count) { begin += count; }
    // Room behind the waiting bytes (a reader asks for more only when fewer than a header's worth, or
    // the rest of a body, are left). Without packages out, the waiting bytes move to the front first.
    std::span<uint8_t> Space()
    {
        if (chunk->Unshared())
        {
            if (begin > 0)
            {
                std::memmove(chunk->Data(), chunk->Data() + begin, Size());
                end -= begin;
                begin = 0;
            }
        }
        else if (kCapacity - end < kMinRoom)
        {
            RecvChunkOwner next = spare && spare->Unshared() ? std::move(spare) : RecvChunkOwner(kCapacity);
            std::memcpy(next->Data(), chunk->Data() + begin, Size());
            end -= begin;
            begin = 0;
            spare = std::exchange(chunk, std::move(next));
        }
        return std::span<uint8_t>(chunk->Data() + end, kCapacity - end);
    }
    void Commit(size_t count) { end += count; }
};

void NetModule::OnRecv(std::shared_ptr<NetConnection> connection,
                       std::function<bool(uint16_t, uint16_t)> frameCheck)
{
    SetCurrentThreadName("net");
    RecvContext context(m_RecvPackagePools);
    context.frameCheck = std::move(frameCheck);
    context.level = m_RecvPackageQueue.CurrentLevel();
    context.batch.reserve(256);
    while (!m_IsExitThread)
    {
        try
        {
            if (!RecvPass(*connection, context))
            {
                break;
            }
        }
        catch (const std::exception& e)
        {
            CDebug::LogWarning(FullTypeName(typeid(e)) + ": " + e.what());
        }
        catch (...)
        {
            // The frame check is the game's code; whatever it throws must not end the thread.
            CDebug::LogWarning("unknown exception: not derived from std::exception");
        }
    }
    if (!m_IsExitThread)
    {
        FlushBatch(context);
    }
    m_RecvThreadEnded = true;
}

bool NetModule::HoldsWholeFrame(const RecvContext& context)
{
    if (context.Size() < static_cast<size_t>(NetworkDefine::HEAD_LEN))
    {
        return false;
    }
    const FrameHeader header = FrameHeader::Parse(context.Data().first<NetworkDefine::HEAD_LEN>());
    return header.IsReceivable() &&
           context.Size() - NetworkDefine::HEAD_LEN >= static_cast<size_t>(header.BodyLength());
}

void NetModule::FlushBatch(RecvContext& context)
{
    if (!context.batch.empty())
    {
        context.level = m_RecvPackageQueue.PushAll(context.batch);
        context.batchBytes = 0;
    }
}

bool NetModule::RecvPass(NetConnection& connection, RecvContext& context)
{
    if (!connection.IsConnected())
    {
        return false; // closed here or found broken; nothing more will come
    }
    if (CurrentNetStatus() != NetStatus::NETSTATE_RUN)
    {
        FlushBatch(context);
        std::unique_lock<std::mutex> lock(m_PauseLock);
        m_PauseWake.wait_for(lock, std::chrono::milliseconds(kIdlePauseMs),
                             [this] { return m_IsExitThread.load(); });
        return true;
    }
    return m_RecvStage == eRecvStage::Head ? RecvHead(connection, context) : RecvBody(connection, context);
}

bool NetModule::RecvHead(NetConnection& connection, RecvContext& context)
{
    if (!HoldsWholeFrame(context))
    {
        FlushBatch(context); // what this read held is handed on before waiting or closing
    }
    if (context.Size() < static_cast<size_t>(NetworkDefine::HEAD_LEN))
    {
        // A header that has begun may take as long as a body.
        if (context.Size() > 0)
        {
            const int64_t started = m_LastRecvProtocolTime.load();
            const int64_t now = NetworkUtility::GetTickCount();
            if (started == 0)
            {
                SetRecvDeadline(now);
            }
            else if (now - started > RECV_PROTOCOL_BODY_TIME)
            {
                CloseFromRecv(connection, true,
                              FormatLogText("Protocol Receiving timeout : header {0} of {1} bytes",
                                            context.Size(), NetworkDefine::HEAD_LEN));
                return false;
            }
        }
        return Fill(connection, context);
    }
    const FrameHeader header = FrameHeader::Parse(context.Data().first<NetworkDefine::HEAD_LEN>());
    context.Consume(NetworkDefine::HEAD_LEN);
    m_RecvMoudleId = header.moudleid;
    m_RecvProtocolId = header.protocolid;
    if (!header.IsReceivable())
    {
        // The stream cannot be resynchronised after a bad length; nothing is allocated from it.
        CloseFromRecv(connection, true,
                      header.BodyLength() < 0
                          ? FormatLogText("Protocol Size Length Under Limit : {0}-{1}-{2}", header.moudleid,
                                          header.protocolid, header.totalLength)
                          : FormatLogText("Protocol Size Length Over Limit : {0}-{1}", header.moudleid,
                                          header.protocolid));
        return false;
    }
    if (header.BodyLength() == 0)
    {
        m_NeedLength = NetworkDefine::HEAD_LEN;
        ClearRecvDeadline();
        TakeFrameInPlace(connection, context, header.moudleid, header.protocolid, context.begin, 0);
    }
    else if (context.Size() >= static_cast<size_t>(header.BodyLength()))
    {
        // The whole body came with the header: no deadline runs and the stage stays Head.
        const auto length = static_cast<size_t>(header.BodyLength());
        m_NeedLength = NetworkDefine::HEAD_LEN;
        ClearRecvDeadline();
        const size_t offset = context.begin;
        context.Consume(length);
        Pause(context, BasePause());
        TakeFrameInPlace(connection, context, header.moudleid, header.protocolid, offset, length);
        Pause(context,
              IsAttributeNotice(header.moudleid, header.protocolid) ? BasePause() * 5 : BasePause() * 10);
        return !m_IsExitThread;
    }
    else
    {
        m_NeedLength = static_cast<int32_t>(header.BodyLength());
        // The deadline is taken before the stage says Body, so a test that saw the stage can move the clock.
        SetRecvDeadline(NetworkUtility::GetTickCount());
        m_RecvStage = eRecvStage::Body;
        m_RecvBody = context.slab.Alloc(static_cast<size_t>(m_NeedLength));
        m_RecvBodyFilled = 0;
    }
    Pause(context, BasePause());
    return !m_IsExitThread;
}

bool NetModule::RecvBody(NetConnection& connection, RecvContext& context)
{
    const auto need = static_cast<size_t>(m_NeedLength);
    const size_t count = std::min(context.Size(), need - m_RecvBodyFilled);
    std::memcpy(m_RecvBody.data() + m_RecvBodyFilled, context.Data().data(), count);
    context.Consume(count);
    m_RecvBodyFilled += count;
    if (m_RecvBodyFilled < need)
    {
        const int64_t started = m_LastRecvProtocolTime.load();
        // Closed rather than awaited further, as a frame that has begun must end in time: a sender that
        // stalls inside a frame would hold every frame behind it, and outside the game no keep-alive
        // watches the connection.
        if (started != 0 && NetworkUtility::GetTickCount() - started > RECV_PROTOCOL_BODY_TIME)
        {
            CloseFromRecv(connection, true,
                          FormatLogText("Protocol Receiving timeout : {0}-{1}-{2}-{3}", m_RecvMoudleId,
                                        m_RecvProtocolId, m_RecvBodyFilled, need));
            return false;
        }
        return Fill(connection, context);
    }
    const uint16_t moudleid = m_RecvMoudleId;
    const uint16_t protocolid = m_RecvProtocolId;
    m_RecvStage = eRecvStage::Head;
    m_NeedLength = NetworkDefine::HEAD_LEN;
    ClearRecvDeadline();
    m_RecvBodyFilled = 0;
    TakeFrame(connection, context, moudleid, protocolid, std::exchange(m_RecvBody, {}), need);
    Pause(context, IsAttributeNotice(moudleid, protocolid) ? BasePause() * 5 : BasePause() * 10);
    return !m_IsExitThread;
}

bool NetModule::Fill(NetConnection& connection, RecvContext& context)
{
    auto received = connection.stream->Receive(context.Space(), kRecvSlice);
    if (received.Ok())
    {
        context.Commit(received.Value());
        context.readTime = std::chrono::steady_clock::now();
        context.slab.Stamp(ProtocolPackage::StampNow());
        return true;
    }
    if (received.Error().Is(Platform::Net::SocketErrorKind::TimedOut))
    {
        return true;
    }
    if (m_IsExitThread || m_Lingering || !connection.IsConnected())
    {
        return false; // closed here, or the server's answer to our end after an exit request
    }
    if (m_RecvStage == eRecvStage::Body)
    {
        CloseFromRecv(connection, true,
                      FormatLogText("Protocol Receiving interrupted : {0}-{1}-{2}-{3}", m_RecvMoudleId,
                                    m_RecvProtocolId, m_RecvBodyFilled, m_NeedLength));
    }
    else if (context.Size() > 0)
    {
        CloseFromRecv(connection, true,
                      FormatLogText("Protocol Receiving interrupted : header {0} of {1} bytes",
                                    context.Size(), NetworkDefine::HEAD_LEN));
    }
    else
    {
        CloseFromRecv(connection, false, "Connection to the server ended: " + received.Error().Text());
    }
    return false;
}

bool NetModule::AdmitFrame(NetConnection& connection, RecvContext& context, uint16_t moudleid,
                           uint16_t protocolid, size_t length)
{
    const bool taken = context.frameCheck ? context.frameCheck(moudleid, protocolid)
                                          : moudleid == kGameServerModule && protocolid == kKeepAliveReturn;
    // Module 0 belongs to no module: the hand packet's answer has this shape.
    if (taken || moudleid == 0)
    {
        return false;
    }
    const size_t frameBytes = NetworkDefine::HEAD_LEN + length;
    const NetRecvQueue::Level& level = context.level;
    if (level.count + context.batch.size() >= level.highCount ||
        level.bytes + context.batchBytes >= level.highBytes)
    {
        // Perhaps at the high-water mark: past it nothing more is read until the main thread has
        // drained the queue; no header has begun meanwhile, so no deadline runs while the thread waits.
        FlushBatch(context);
        m_RecvPackageQueue.WaitForRoom([&] { return m_IsExitThread.load() || !connection.IsConnected(); });
        context.level = m_RecvPackageQueue.CurrentLevel();
    }
    if (m_IsExitThread)
    {
        return false;
    }
    context.batchBytes += frameBytes;
    return true;
}

void NetModule::TakeFrame(NetConnection& connection, RecvContext& context, uint16_t moudleid,
                          uint16_t protocolid, std::vector<uint8_t> buffer, size_t length)
{
    if (!AdmitFrame(connection, context, moudleid, protocolid, length))
    {
        m_RecvPackagePools.Free(std::move(buffer));
        return;
    }
    context.batch.push_back(context.slab.Lend(moudleid, protocolid, std::move(buffer), length));
}

void NetModule::TakeFrameInPlace(NetConnection& connection, RecvContext& context, uint16_t moudleid,
                                 uint16_t protocolid, size_t offset, size_t length)
{
    if (AdmitFrame(connection, context, moudleid, protocolid, length))
    {
        context.batch.push_back(
            context.slab.LendInPlace(moudleid, protocolid, *context.chunk, offset, length));
    }
}

void NetModule::CloseFromRecv(NetConnection& connection, bool error, const std::string& line)
{
    // Nothing when the connection has ended already: whoever ended it has said so.
    connection.EndWith(
        [&]
        {
            if (error)
            {
                CDebug::LogError(line);
            }
            else
            {
                CDebug::LogWarning(line);
            }
        });
}

void NetModule::ClearRecvDeadline()
{
    if (m_LastRecvProtocolTime.load() != 0)
    {
        SetRecvDeadline(0);
    }
}

void NetModule::SetRecvDeadline(int64_t seconds)
{
    {
        std::lock_guard<std::mutex> guard(m_RecvStateLock);
        m_LastRecvProtocolTime = seconds;
    }
    m_RecvStateChanged.notify_all();
}

bool NetModule::WaitForRecvDeadline(std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_RecvStateLock);
    return m_RecvStateChanged.wait_for(lock, timeout, [this] { return m_LastRecvProtocolTime.load() != 0; });
}

bool NetModule::IsRecvPaused() const
{
    return m_RecvPackageQueue.IsPaused();
}

bool NetModule::WaitForRecvPaused(std::chrono::milliseconds timeout) const
{
    return m_RecvPackageQueue.WaitForPaused(timeout);
}

void NetModule::Pause(RecvContext& context, int milliseconds)
{
    if (context.paused && context.readTime - context.lastPauseEnd < kPauseGap)
    {
        return;
    }
    FlushBatch(context); // frames are not held back while the thread sleeps
    {
        std::unique_lock<std::mutex> lock(m_PauseLock);
        m_PauseWake.wait_for(lock, std::chrono::milliseconds(milliseconds),
                             [this] { return m_IsExitThread.load(); });
    }
    context.lastPauseEnd = std::chrono::steady_clock::now();
    context.paused = true;
}

size_t NetModule::RecvPackageQueueCount() const
{
    return m_RecvPackageQueue.Count();
}

bool NetModule::WaitForRecvPackages(size_t count, std::chrono::milliseconds timeout) const
{
    return m_RecvPackageQueue.WaitFor(count, timeout);
}

Platform::Routine NetModule::OnRecvDispatch()
{
    while (true)
    {
        RunMainThreadActions();
        if (m_TempRecvPackageQueueIndex == 0)
        {
            // Last frame's packages go back together, under one lock of the receive pool.
            m_RecvPackagePools.ReturnAll(m_TempRecvPackageQueue);
        }
        m_RecvPackageQueue.TakeInto(m_TempRecvPackageQueue, NetBudget(),
                                    [](const ProtocolPackage& package)
                                    { return IsAttributeNotice(package.moudleid, package.protocolid); });
        const uint64_t disconnects = DisconnectCount();
        while (m_TempRecvPackageQueueIndex < m_TempRecvPackageQueue.size())
        {
            PackagePtr& package = m_TempRecvPackageQueue[m_TempRecvPackageQueueIndex++];
            Dispatch(package, package->moudleid, package->protocolid);
            // A handler that closed the connection (a kick, a refused entry) or a malformed run: the
            // rest came from the connection just closed.
            if (DisconnectCount() != disconnects || CloseOnMalformedRun())
            {
                break;
            }
        }
        m_TempRecvPackageQueueIndex = 0;
        ReportClosedConnection();
        co_await Platform::NextFrame{};
    }
}

void NetModule::ReportClosedConnection()
{
    if (CurrentNetStatus() != NetStatus::NETSTATE_RUN)
    {
        return;
    }
    const auto connection = Connection();
    // Frames read before the end still count: the report waits until the thread is done and they are out.
    if (connection && !connection->IsConnected() && m_RecvThreadEnded && m_RecvPackageQueue.Count() == 0)
    {
        Disconnect(false, 0);
    }
}

void NetModule::Dispatch(PackagePtr& package, uint16_t moudleid, uint16_t protocolid)
{
    // The package stays in the frame's list: the next frame gives them all back under one lock.
    if (m_DispatchGuard.Dispatch(*package, moudleid, protocolid) && m_FrameWatch)
    {
        m_FrameWatch(FrameWay::Handled, moudleid, protocolid);
    }
}

bool NetModule::CloseOnMalformedRun()
{
    const size_t run = m_DispatchGuard.MalformedRun();
    if (run < m_FlowLimits.malformedMax || CurrentNetStatus() != NetStatus::NETSTATE_RUN)
    {
        return false;
    }
    CDebug::LogError("protocol error: {0} malformed frames in a row from {1}:{2}; the connection is closed",
                     run, CurrentIP(), CurrentPort());
    Disconnect(false, 0);
    return true;
}

} // namespace CorvaFramework
