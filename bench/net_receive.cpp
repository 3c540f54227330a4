// Frames per second from a loopback server through the net module's receive thread to the router on
// the main thread, against a plain reader thread and consumer doing the same hand-over in batches.
// The argument is the size of one burst of 72-byte frames. The receive thread pauses after a body at
// most once per 11 ms (10 ms each time), so a burst after a quiet spell starts with one such pause.
// Where those pauses fall against a burst moves the real time of a run by whole pauses, so the goal
// against the paused reader is held on the process's CPU time (every thread, the kernel's socket work
// included; a sleep costs none): the work of the receive path. Real times stay shown against the reader
// that never pauses.
#include "framework/base/ClassState.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/net/IProtocolMoudle.h"
#include "framework/net/NetModule.h"
#include "framework/net/NetworkDefine.h"
#include "framework/net/NetworkUtility.h"
#include "framework/net/ProtocolObjectPool.h"
#include "framework/net/ProtocolPackagePool.h"
#include "framework/net/ProtocolRouter.h"
#include "framework/net/SCliHandPkg.h"
#include "framework/net/WireReader.h"
#include "framework/settings/DeploymentSettings.h"
#include "platform/engine/Engine.h"
#include "platform/net/TcpListener.h"
#include "platform/net/TcpSocket.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

using namespace CorvaFramework;
using namespace std::chrono_literals;

namespace
{

constexpr size_t BodySize = 64;

std::vector<uint8_t> FrameStream(int64_t frameCount)
{
    std::vector<uint8_t> stream;
    const std::vector<uint8_t> body(BodySize, 0x42);
    for (int64_t i = 0; i < frameCount; ++i)
    {
        uint8_t header[NetworkDefine::HEAD_LEN];
        FrameHeader::ForBody(2, static_cast<uint16_t>(i % 50), body.size()).WriteTo(header);
        stream.insert(stream.end(), header, header + sizeof header);
        stream.insert(stream.end(), body.begin(), body.end());
    }
    return stream;
}

// Accepts every connection, answers its hand packet, and streams bytes to the newest one.
class LoopbackServer
{
public:
    LoopbackServer() : m_Listener(Platform::Net::TcpListener::ListenLoopback().TakeValue())
    {
        m_Accept = std::thread([this] { AcceptLoop(); });
    }
    ~LoopbackServer()
    {
        m_Listener.Shutdown();
        m_Accept.join();
        Join();
    }
    uint16_t Port() const { return m_Listener.Port(); }

    void Stream(const std::vector<uint8_t>& bytes)
    {
        std::shared_ptr<Platform::Net::TcpSocket> newest;
        {
            std::lock_guard<std::mutex> guard(m_Lock);
            newest = m_Newest;
        }
        m_Writer = std::thread([newest, &bytes] { newest->SendAll(bytes, 10s); });
    }
    void Join()
    {
        if (m_Writer.joinable())
        {
            m_Writer.join();
        }
    }

private:
    void AcceptLoop()
    {
        while (true)
        {
            auto accepted = m_Listener.Accept(Platform::Net::kWaitForever);
            if (!accepted.Ok())
            {
                return;
            }
            auto socket = std::make_shared<Platform::Net::TcpSocket>(accepted.TakeValue());
            std::array<uint8_t, SCliHandPkg::Length> hand{};
            if (!socket->ReceiveExact(hand, 5s).Ok())
            {
                continue;
            }
            // Registered before the answer, so that a client that has its answer finds its connection
            // the newest when it asks for the stream.
            {
                std::lock_guard<std::mutex> guard(m_Lock);
                m_Newest = socket;
                m_All.push_back(socket);
            }
            const std::array<uint8_t, SCliHandPkgRet::Length> answer = {16};
            socket->SendAll(answer, 5s);
        }
    }

    Platform::Net::TcpListener m_Listener;
    std::thread m_Accept;
    std::thread m_Writer;
    std::mutex m_Lock;
    std::shared_ptr<Platform::Net::TcpSocket> m_Newest;
    std::vector<std::shared_ptr<Platform::Net::TcpSocket>> m_All;
};

class CountingModule : public IProtocolMoudle
{
public:
    explicit CountingModule(bool malformed = false) : m_Malformed(malformed) {}
    uint16_t moudleid() const override { return 2; }
    bool Dispatch(ProtocolPackage& package) override
    {
        bytes += package.Body().size();
        ++count;
        if (m_Malformed)
        {
            throw WireReadError("body too short"); // what a body that does not decode throws
        }
        return true;
    }
    ProtocolObjectPool& GetPools() override { return m_Pools; }
    ProtocolPackagePool& GetPackagePools() override { return m_Packages; }
    int64_t count = 0;
    size_t bytes = 0;

private:
    bool m_Malformed;
    ProtocolObjectPool m_Pools;
    ProtocolPackagePool m_Packages;
};

// The network's clock, moved by hand past the module's one-second wait before it connects.
std::atomic<int64_t> g_UtcMilliseconds{1'700'000'000'000};
int64_t BenchUtcTicks()
{
    return g_UtcMilliseconds.load() * 10'000;
}

void RunNetReceive(benchmark::State& state, bool malformed)
{
    const auto folder = std::filesystem::temp_directory_path() / "corva-bench-net-receive";
    const int64_t frameCount = state.range(0);
    const std::vector<uint8_t> stream = FrameStream(frameCount);
    CountingModule counter(malformed);
    {
        ClassState::ResetAll();
        // A flood of malformed bodies goes on: the run that would close the connection is never reached.
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "deployment.settings", std::ios::binary | std::ios::trunc)
            << "net.malformed.max = " << (malformed ? 1'000'000'000 : 64) << "\n";
        DeploymentSettings::Load(folder.string(), "");
        NetworkUtility::SetUtcClock(&BenchUtcTicks);
        Platform::Engine::EngineOptions options;
        options.persistentDataPath = folder / "persistent";
        options.streamingAssetsPath = folder / "streaming";
        options.consoleLog = false;
        Platform::Engine::EngineInstance engine(std::move(options));
        LoopbackServer server;
        ProtocolRouter::Instance().AddListener(&counter);
        {
            NetModule net;
            net.Initialization();
            CoroutineUtility::Instance()->StartRoutine([&net] { return net.Start(); });
            engine.Step();
            net.Connect("127.0.0.1", server.Port());
            g_UtcMilliseconds += 1001;
            const auto deadline = std::chrono::steady_clock::now() + 10s;
            while (!net.IsConnected() && std::chrono::steady_clock::now() < deadline)
            {
                engine.Step();
                std::this_thread::yield();
            }
            if (!net.IsConnected())
            {
                state.SkipWithError("no connection to the loopback server");
            }
            for (auto _ : state)
            {
                const int64_t target = counter.count + frameCount;
                server.Stream(stream);
                while (counter.count < target)
                {
                    if (!net.WaitForRecvPackages(1, 10s))
                    {
                        state.SkipWithError("frames stopped coming");
                        break;
                    }
                    engine.Step();
                }
                server.Join();
            }
            net.Release();
        }
        engine.Shutdown();
        NetworkUtility::SetUtcClock(nullptr);
        ClassState::ResetAll();
    }
    benchmark::DoNotOptimize(counter.bytes);
    state.SetItemsProcessed(state.iterations() * frameCount);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

void BM_NetReceive(benchmark::State& state)
{
    RunNetReceive(state, false);
}
BENCHMARK(BM_NetReceive)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// A server flooding the client with bodies that do not decode, against the same frames decoding: each
// is dropped and counted and its failure written at most once a second, so what a flood adds to a
// frame is the decoder's throw per body of the frame's budget, never a log line with a stack trace.
void BM_MalformedFlood(benchmark::State& state)
{
    RunNetReceive(state, true);
}
BENCHMARK(BM_MalformedFlood)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_MalformedFlood_Baseline(benchmark::State& state)
{
    RunNetReceive(state, false);
}
BENCHMARK(BM_MalformedFlood_Baseline)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The physical limit of the same work with two threads: a reader that cuts whole frames from each
// read into a batch of owned bodies and hands the batch over with one lock and one wake-up, and a
// consumer (the main thread) that wakes per batch, not per frame, and takes everything queued. With
// pauses, the reader also keeps the client's pause schedule, handing its batch over before it sleeps.
struct PlainFrame
{
    uint16_t moudleid = 0;
    uint16_t protocolid = 0;
    std::vector<uint8_t> body;
};

// The receive thread's pause schedule, which the client keeps: after a frame, at most once per
// 11 ms, a 10 ms sleep (the first one is always taken).
struct PauseSchedule
{
    bool on = false;
    bool paused = false;
    std::chrono::steady_clock::time_point lastPauseEnd;

    bool Due(std::chrono::steady_clock::time_point readTime) const
    {
        return on && (!paused || readTime - lastPauseEnd >= 11ms);
    }
    void Sleep()
    {
        std::this_thread::sleep_for(10ms);
        lastPauseEnd = std::chrono::steady_clock::now();
        paused = true;
    }
};

void RunBaseline(benchmark::State& state, bool pauses)
{
    const int64_t frameCount = state.range(0);
    const std::vector<uint8_t> stream = FrameStream(frameCount);
    LoopbackServer server;
    auto connected = Platform::Net::TcpSocket::Connect(Platform::Net::Endpoint::Loopback(server.Port()), 5s);
    if (!connected.Ok())
    {
        state.SkipWithError("no connection to the loopback server");
        return;
    }
    Platform::Net::TcpSocket socket = connected.TakeValue();
    std::array<uint8_t, SCliHandPkgRet::Length> answer{};
    socket.SendAll(SCliHandPkg{1, 0}.Encode());
    socket.ReceiveExact(answer, 5s);

    std::mutex lock;
    std::condition_variable changed;
    std::vector<PlainFrame> queue;
    std::atomic<bool> stop{false};
    std::thread reader(
        [&]
        {
            std::vector<uint8_t> buffer(size_t{64} * 1024);
            std::vector<PlainFrame> batch;
            PauseSchedule schedule;
            schedule.on = pauses;
            const auto handOver = [&]
            {
                if (batch.empty())
                {
                    return;
                }
                {
                    std::lock_guard<std::mutex> guard(lock);
                    std::move(batch.begin(), batch.end(), std::back_inserter(queue));
                }
                batch.clear();
                changed.notify_one();
            };
            size_t filled = 0;
            while (!stop)
            {
                auto received = socket.Receive(std::span<uint8_t>(buffer).subspan(filled), 100ms);
                if (!received.Ok())
                {
                    if (received.Error().Is(Platform::Net::SocketErrorKind::TimedOut))
                    {
                        continue;
                    }
                    return;
                }
                filled += received.Value();
                const auto readTime = std::chrono::steady_clock::now();
                size_t at = 0;
                while (filled - at >= static_cast<size_t>(NetworkDefine::HEAD_LEN))
                {
                    const FrameHeader header = FrameHeader::Parse(
                        std::span<const uint8_t>(buffer).subspan(at).first<NetworkDefine::HEAD_LEN>());
                    const size_t total = static_cast<size_t>(header.totalLength);
                    if (filled - at < total)
                    {
                        break;
                    }
                    const uint8_t* body = buffer.data() + at + NetworkDefine::HEAD_LEN;
                    batch.push_back({header.moudleid, header.protocolid,
                                     std::vector<uint8_t>(body, body + total - NetworkDefine::HEAD_LEN)});
                    at += total;
                    if (schedule.Due(readTime))
                    {
                        handOver(); // frames are not held back while the thread sleeps
                        schedule.Sleep();
                    }
                }
                std::copy(buffer.begin() + static_cast<std::ptrdiff_t>(at),
                          buffer.begin() + static_cast<std::ptrdiff_t>(filled), buffer.begin());
                filled -= at;
                handOver();
            }
        });
    size_t bytes = 0;
    std::vector<PlainFrame> taken;
    for (auto _ : state)
    {
        server.Stream(stream);
        int64_t frames = 0;
        while (frames < frameCount)
        {
            {
                std::unique_lock<std::mutex> guard(lock);
                if (!changed.wait_for(guard, 10s, [&] { return !queue.empty(); }))
                {
                    state.SkipWithError("frames stopped coming");
                    break;
                }
                taken.swap(queue);
            }
            for (const PlainFrame& frame : taken)
            {
                bytes += frame.body.size();
                ++frames;
            }
            taken.clear();
        }
        server.Join();
    }
    stop = true;
    reader.join();
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * frameCount);
}
void BM_NetReceive_Baseline(benchmark::State& state)
{
    RunBaseline(state, false);
}
BENCHMARK(BM_NetReceive_Baseline)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The same reader keeping the client's pause schedule: the work the client is asked to do, set against
// the client's on CPU time.
void BM_NetReceive_Paused(benchmark::State& state)
{
    RunBaseline(state, true);
}
BENCHMARK(BM_NetReceive_Paused)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

} // namespace
