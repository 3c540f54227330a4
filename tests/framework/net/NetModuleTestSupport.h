#pragma once
// Shared by the tests of the net module, the server probe, the session and the latency probe: a
// frozen wall clock for the network's tick counts, a log that can be waited on, frame pumping until a
// condition holds, a loopback listener that never accepts, a connector that holds connects until the
// test lets them go, and deployment settings written to a real file.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "framework/kernel/MainThreadHandOver.h"
#include "framework/log/CDebug.h"
#include "framework/net/NetHooks.h"
#include "framework/net/NetModule.h"
#include "framework/net/NetworkUtility.h"
#include "framework/settings/DeploymentSettings.h"
#include "platform/net/TcpListener.h"
#include "platform/net/TcpSocket.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/TempFolder.h"

namespace NetModuleTest
{

using namespace std::chrono_literals;

// NetworkUtility's clock, standing still unless a test moves it: connect costs come out as 0 and no
// deadline passes by itself. A test that moves it against a thread's deadline first waits until the
// thread has taken its deadline from the clock (the module's own state), so the two stay ordered.
class FrozenUtcClock
{
public:
    explicit FrozenUtcClock(int64_t startMs = 1'700'000'000'000)
    {
        s_Milliseconds = startMs;
        CorvaFramework::NetworkUtility::SetUtcClock(&Ticks);
    }
    ~FrozenUtcClock() { CorvaFramework::NetworkUtility::SetUtcClock(nullptr); }
    FrozenUtcClock(const FrozenUtcClock&) = delete;
    FrozenUtcClock& operator=(const FrozenUtcClock&) = delete;

    void Advance(int64_t milliseconds) { s_Milliseconds += milliseconds; }

private:
    static int64_t Ticks() { return s_Milliseconds.load() * 10'000; }
    static inline std::atomic<int64_t> s_Milliseconds{0};
};

// What a run's first connect says while net.tls is off.
inline constexpr const char* kPlainTcpNotice =
    "game connection: net.tls is off, so login tokens and the password proof go over plain TCP";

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
    // Every line, for a failure message.
    std::string Text() const
    {
        std::string text;
        for (const Line& line : Lines())
        {
            text += line.text + "\n";
        }
        return text;
    }
    // The texts of the lines from the `first`-th on.
    std::vector<std::string> Texts(size_t first = 0) const
    {
        std::vector<std::string> texts;
        const std::vector<Line> lines = Lines();
        for (size_t i = first; i < lines.size(); ++i)
        {
            texts.push_back(lines[i].text);
        }
        return texts;
    }
    // Lines of error or warning level, but for the plain-TCP notice of a run's first connect: the
    // tests' own setting (net.tls off), which NetTlsTest checks.
    std::vector<std::string> Complaints() const
    {
        std::vector<std::string> texts;
        for (const Line& line : Lines())
        {
            if (line.kind != CorvaFramework::LogKind::Log && line.text != kPlainTcpNotice)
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

// Steps frames until the condition holds, with the game clock standing still: the frames only let the
// main thread take what the worker threads hand over, so the game time that passes never depends on
// how fast the machine is; a test moves time itself. The worker threads report their steps through
// the log, so between frames this waits for the next log line (a few milliseconds at most, as some
// steps log nothing). Fails the test when the condition still does not hold after `timeout`.
inline bool PumpUntil(CorvaTest::EngineHarness& harness, const WaitingLog& log,
                      const std::function<bool()>& condition, std::chrono::milliseconds timeout = 20s)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const double delta = harness.Clock().FrameDelta();
    harness.Clock().SetFrameDelta(0);
    size_t seen = log.Lines().size();
    bool held = true;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            ADD_FAILURE() << "condition not reached within " << timeout.count() << " ms";
            held = false;
            break;
        }
        harness.Step();
        seen = log.WaitForMore(seen, 2ms);
    }
    harness.Clock().SetFrameDelta(delta);
    return held;
}

// Frames until the condition holds, the game clock moving only while the client waits on it: while
// the net module waits on its threads no frame runs until their result is handed over; while it is
// connected the frames only take what the threads hand over, with the clock still; otherwise (the
// second before a connect) frames take their usual time. So the game time that passes never depends
// on how fast the machine is. Fails the test after `timeout` of real time or 30 s of the game clock.
inline bool PumpNetwork(CorvaTest::EngineHarness& harness, const WaitingLog& log,
                        const CorvaFramework::NetModule& net, const std::function<bool()>& condition,
                        std::chrono::milliseconds timeout = 20s)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const int64_t lastMs = CorvaFramework::NetworkUtility::GetTickCountM() + 30'000;
    size_t seen = log.Lines().size();
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline ||
            CorvaFramework::NetworkUtility::GetTickCountM() > lastMs)
        {
            ADD_FAILURE() << "condition not reached within " << timeout.count()
                          << " ms (or 30 s of the game clock); the net module is "
                          << CorvaFramework::ToString(net.CurrentNetStatus());
            return false;
        }
        const uint64_t handed = CorvaFramework::MainThreadHandOver::Count();
        if (net.WaitsOnNetwork())
        {
            CorvaFramework::MainThreadHandOver::WaitBeyond(handed, 100ms);
            continue;
        }
        if (net.IsConnected())
        {
            const double delta = harness.Clock().FrameDelta();
            harness.Clock().SetFrameDelta(0);
            harness.Step();
            harness.Clock().SetFrameDelta(delta);
            seen = log.WaitForMore(seen, 2ms);
            continue;
        }
        harness.Step();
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

// The name the system gives the calling thread.
inline std::string ThreadName()
{
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

// A connector for NetHooks::SystemConnect that holds the connects made on threads whose name starts
// with the prefix until Release, then lets them connect for real (or refuses them); other connects
// pass at once. It also tells when every worker that took a copy of it has let it go, which is when
// that worker has ended.
class HeldConnector
{
public:
    explicit HeldConnector(std::string threadPrefix) : m_State(std::make_shared<State>())
    {
        m_State->prefix = std::move(threadPrefix);
    }
    // A connect still held is refused, so that no worker waits for good.
    ~HeldConnector() { Release(true); }
    HeldConnector(const HeldConnector&) = delete;
    HeldConnector& operator=(const HeldConnector&) = delete;

    CorvaFramework::NetConnector Hook() const { return Connector{m_State, Token(m_State)}; }

    bool WaitUntilHeld(size_t count, std::chrono::milliseconds timeout = 10s) const
    {
        std::unique_lock<std::mutex> lock(m_State->lock);
        return m_State->changed.wait_for(lock, timeout, [&] { return m_State->held >= count; });
    }
    size_t Held() const
    {
        std::lock_guard<std::mutex> guard(m_State->lock);
        return m_State->held;
    }
    // Lets the held connects go on: for real, or refused.
    void Release(bool refuse = false)
    {
        {
            std::lock_guard<std::mutex> guard(m_State->lock);
            m_State->released = true;
            m_State->refuse = refuse;
        }
        m_State->changed.notify_all();
    }
    // Waits until no copy is left but `kept` (the hooks' own); the workers that had one have ended.
    bool WaitUntilLetGo(size_t kept, std::chrono::milliseconds timeout = 10s) const
    {
        std::unique_lock<std::mutex> lock(m_State->lock);
        return m_State->changed.wait_for(lock, timeout, [&] { return m_State->copies <= kept; });
    }

private:
    struct State
    {
        std::string prefix;
        std::mutex lock;
        std::condition_variable changed;
        size_t held = 0;
        size_t copies = 0;
        bool released = false;
        bool refuse = false;
    };
    // Counts the live copies of the connector.
    struct Token
    {
        explicit Token(std::shared_ptr<State> state) : state(std::move(state)) { Count(+1); }
        Token(const Token& other) : state(other.state) { Count(+1); }
        Token& operator=(const Token&) = delete;
        ~Token() { Count(-1); }
        void Count(int change) const
        {
            {
                std::lock_guard<std::mutex> guard(state->lock);
                state->copies = static_cast<size_t>(static_cast<int>(state->copies) + change);
            }
            state->changed.notify_all();
        }
        std::shared_ptr<State> state;
    };
    struct Connector
    {
        std::shared_ptr<State> state;
        Token token;
        Platform::Net::SocketResult<Platform::Net::TcpSocket>
        operator()(const Platform::Net::Endpoint& to, std::chrono::milliseconds timeout,
                   const Platform::Net::TcpOptions& options) const
        {
            if (ThreadName().starts_with(state->prefix))
            {
                std::unique_lock<std::mutex> lock(state->lock);
                ++state->held;
                state->changed.notify_all();
                state->changed.wait(lock, [&] { return state->released; });
                --state->held;
                if (state->refuse)
                {
                    return Platform::Net::SocketError(Platform::Net::SocketErrorKind::Refused, "connect");
                }
            }
            return Platform::Net::TcpSocket::Connect(to, timeout, options);
        }
    };
    std::shared_ptr<State> m_State;
};

// Deployment settings from a real file, loaded at once (the next Connect or session reads them).
class SettingsFile
{
public:
    explicit SettingsFile(const std::string& text)
    {
        std::ofstream(m_Folder.Path() / "deployment.settings", std::ios::binary) << text;
        CorvaFramework::DeploymentSettings::Load(m_Folder.Path().string(), "");
    }

private:
    CorvaTest::TempFolder m_Folder{"corva-net-settings"};
};

} // namespace NetModuleTest
