#pragma once
// Shared by the tests of the net module, the server probe, the session and the latency probe: a
// frozen wall clock for the network's tick counts, a log that can be waited on, frame pumping until a
// condition holds, and a loopback listener that never accepts.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "framework/log/CDebug.h"
#include "framework/net/NetworkUtility.h"
#include "platform/net/TcpListener.h"
#include "platform/net/TcpSocket.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"

namespace NetModuleTest
{

using namespace std::chrono_literals;

// NetworkUtility's clock, standing still unless a test moves it: connect costs come out as 0 and no
// deadline passes by itself. It also counts the reads made by the receive thread ("net"), which reads
// the clock when a body's header has arrived and while it waits for the body.
class FrozenUtcClock
{
public:
    explicit FrozenUtcClock(int64_t startMs = 1'700'000'000'000)
    {
        s_Milliseconds = startMs;
        s_NetReads = 0;
        CorvaFramework::NetworkUtility::SetUtcClock(&Ticks);
    }
    ~FrozenUtcClock() { CorvaFramework::NetworkUtility::SetUtcClock(nullptr); }
    FrozenUtcClock(const FrozenUtcClock&) = delete;
    FrozenUtcClock& operator=(const FrozenUtcClock&) = delete;

    void Advance(int64_t milliseconds) { s_Milliseconds += milliseconds; }

    int NetReads() const
    {
        std::lock_guard<std::mutex> guard(s_Lock);
        return s_NetReads;
    }
    bool WaitForNetReads(int count, std::chrono::milliseconds timeout) const
    {
        std::unique_lock<std::mutex> lock(s_Lock);
        return s_Changed.wait_for(lock, timeout, [&] { return s_NetReads >= count; });
    }

private:
    static int64_t Ticks()
    {
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        if (std::string_view(name) == "net")
        {
            {
                std::lock_guard<std::mutex> guard(s_Lock);
                ++s_NetReads;
            }
            s_Changed.notify_all();
        }
        return s_Milliseconds.load() * 10'000;
    }
    static inline std::atomic<int64_t> s_Milliseconds{0};
    static inline std::mutex s_Lock;
    static inline std::condition_variable s_Changed;
    static inline int s_NetReads = 0;
};

// The leveled log's bare lines from every thread, with a wait for the next one.
class WaitingLog
{
public:
    WaitingLog()
    {
        CorvaFramework::CDebug::ResetForTests();
        CorvaFramework::CDebug::IsEditorUse = true;
        CorvaFramework::CDebug::IsTestState = true;
        CorvaFramework::CDebug::SetConsole(
            [this](CorvaFramework::LogKind kind, const std::string& line)
            {
                {
                    std::lock_guard<std::mutex> guard(m_Lock);
                    m_Lines.push_back({kind, line});
                }
                m_Changed.notify_all();
            });
    }
    ~WaitingLog() { CorvaFramework::CDebug::ResetForTests(); }
    WaitingLog(const WaitingLog&) = delete;
    WaitingLog& operator=(const WaitingLog&) = delete;

    using Line = CorvaTest::CDebugCapture::Line;

    std::vector<Line> Lines() const
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        return m_Lines;
    }
    size_t Count(const std::string& fragment) const
    {
        const auto lines = Lines();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                                 [&](const Line& line)
                                                 { return line.text.find(fragment) != std::string::npos; }));
    }
    bool Contains(const std::string& fragment) const { return Count(fragment) > 0; }
    // Lines of error or warning level.
    std::vector<std::string> Complaints() const
    {
        std::vector<std::string> texts;
        for (const Line& line : Lines())
        {
            if (line.kind != CorvaFramework::LogKind::Log)
            {
                texts.push_back(line.text);
            }
        }
        return texts;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Lines.clear();
    }
    // Waits for a line after the first `seen`, at most `timeout`; answers the count of lines.
    size_t WaitForMore(size_t seen, std::chrono::milliseconds timeout) const
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        m_Changed.wait_for(lock, timeout, [&] { return m_Lines.size() > seen; });
        return m_Lines.size();
    }

private:
    mutable std::mutex m_Lock;
    mutable std::condition_variable m_Changed;
    std::vector<Line> m_Lines;
};

// Steps frames until the condition holds. The worker threads report their steps through the log, so
// between frames this waits for the next log line (a few milliseconds at most, as some steps log
// nothing). Fails the test when the condition still does not hold after `timeout`.
inline bool PumpUntil(CorvaTest::EngineHarness& harness, const WaitingLog& log,
                      const std::function<bool()>& condition, std::chrono::milliseconds timeout = 20s)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    size_t seen = log.Lines().size();
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            ADD_FAILURE() << "condition not reached within " << timeout.count() << " ms";
            return false;
        }
        harness.Step();
        seen = log.WaitForMore(seen, 2ms);
    }
    return true;
}

// A loopback listener whose accept queue is full: a connect to it neither succeeds nor fails until
// its own time-out.
class NeverAcceptingListener
{
public:
    NeverAcceptingListener()
    {
        auto listener = Platform::Net::TcpListener::ListenLoopback(0, 0);
        EXPECT_TRUE(listener.Ok());
        m_Listener = listener.TakeValue();
        auto filler = Platform::Net::TcpSocket::Connect(m_Listener.LocalAddress(), 2000ms);
        EXPECT_TRUE(filler.Ok());
        if (filler.Ok())
        {
            m_Filler = filler.TakeValue();
        }
    }
    uint16_t Port() const { return m_Listener.Port(); }

private:
    Platform::Net::TcpListener m_Listener;
    Platform::Net::TcpSocket m_Filler;
};

} // namespace NetModuleTest
