#pragma once
// A started net module on a fresh engine, its notices and the packages its dispatch hands to the
// router, and a small message to send.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/base/CoroutineUtility.h"
#include "framework/net/BaseProtocol.h"
#include "framework/net/IProtocolMoudle.h"
#include "framework/net/NetModule.h"
#include "framework/net/ProtocolObjectPool.h"
#include "framework/net/ProtocolRouter.h"
#include "framework/net/WireReader.h"
#include "framework/net/WireWriter.h"
#include "tests/fixtures/gameserver/GameServer.h"
#include "tests/framework/net/NetModuleTestSupport.h"

namespace NetModuleTest
{

// A message of module 2, protocol 9, whose body is its text's bytes.
class EchoMessage : public CorvaFramework::BaseProtocol
{
public:
    static constexpr uint16_t Module = 2;
    static constexpr uint16_t Protocol = 9;

    uint16_t GetMoudleID() const override { return Module; }
    uint16_t GetProtocolID() const override { return Protocol; }
    void Reset() override { text.clear(); }
    CorvaFramework::PackagePtr ToPackage() const override { return BuildPackage(Packages()); }
    void WriteBody(CorvaFramework::WireWriter& writer) const override
    {
        writer.WriteBytes(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }

    static CorvaFramework::ProtocolPackagePool& Packages()
    {
        static CorvaFramework::ProtocolPackagePool pool;
        return pool;
    }

    std::string text;
};

// Records what the router hands to one module id; its handler throws for the protocols told to.
class RecordingModule : public CorvaFramework::IProtocolMoudle
{
public:
    explicit RecordingModule(uint16_t id) : m_Id(id) {}

    enum class Throw
    {
        StdException,
        Int,       // a value not derived from std::exception
        Malformed, // what a body that does not decode throws
    };

    struct Received
    {
        uint16_t protocolid;
        CorvaTest::Bytes body;
    };

    uint16_t moudleid() const override { return m_Id; }
    bool Dispatch(CorvaFramework::ProtocolPackage& package) override
    {
        const auto body = package.Body();
        received.push_back({package.protocolid, CorvaTest::Bytes(body.begin(), body.end())});
        const auto thrown = throws.find(package.protocolid);
        if (thrown != throws.end())
        {
            if (thrown->second == Throw::Int)
            {
                throw 42;
            }
            if (thrown->second == Throw::Malformed)
            {
                throw CorvaFramework::WireReadError("body too short");
            }
            throw std::runtime_error("handler failed");
        }
        return true;
    }
    CorvaFramework::ProtocolObjectPool& GetPools() override { return m_Pools; }
    CorvaFramework::ProtocolPackagePool& GetPackagePools() override { return m_Packages; }

    std::vector<Received> received;
    std::map<uint16_t, Throw> throws;

private:
    uint16_t m_Id;
    CorvaFramework::ProtocolObjectPool m_Pools;
    CorvaFramework::ProtocolPackagePool m_Packages;
};

// The protocol ids of what a module received, in order.
inline std::vector<uint16_t> Protocols(const std::vector<RecordingModule::Received>& received)
{
    std::vector<uint16_t> ids;
    for (const RecordingModule::Received& r : received)
    {
        ids.push_back(r.protocolid);
    }
    return ids;
}

struct Notice
{
    CorvaFramework::NetNotice notice;
    std::vector<int32_t> args;
    friend bool operator==(const Notice&, const Notice&) = default;
};

class NetModuleFixture : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        CorvaFramework::NetHooks::Current().PostNotice =
            [this](CorvaFramework::NetNotice notice, const std::vector<int32_t>& args)
        {
            notices.push_back({notice, args});
            if (throwOnNotice)
            {
                throw 7; // the bus is the game's code: it may throw anything
            }
        };
        CorvaFramework::ProtocolRouter::Instance().AddListener(&module2);
        CorvaFramework::ProtocolRouter::Instance().AddListener(&module3);
        net.Initialization();
        CorvaFramework::CoroutineUtility::Instance()->StartRoutine([this] { return net.Start(); });
        Step();
        // What the start said (the plain-TCP notice) is kept apart from what the cases look at.
        startLines = log.Lines();
        log.Clear();
    }
    void TearDown() override
    {
        net.Release();
        CorvaTest::EngineTest::TearDown();
    }

    // Connects through the probe (after the module's one-second wait); true once frames can flow.
    bool ConnectTo(const CorvaTest::GameServer& server, uint32_t zone = 7)
    {
        net.SetZoneID(zone);
        notices.clear();
        if (!net.Connect("127.0.0.1", server.Port()))
        {
            return false;
        }
        clock.Advance(1001);
        return PumpUntil(harness, log,
                         [this] {
                             return !notices.empty() &&
                                    notices.back().notice == CorvaFramework::NetNotice::Connected;
                         });
    }

    // Waits until the receive thread has queued `count` packages, then dispatches them in one frame.
    void DispatchReceived(size_t count)
    {
        ASSERT_TRUE(net.WaitForRecvPackages(count, 10s)) << net.RecvPackageQueueCount() << " queued";
        Step();
    }

    CorvaFramework::ProtocolPtr<EchoMessage> Echo(const std::string& text)
    {
        auto message = messages.Pop<EchoMessage>();
        message->text = text;
        return message;
    }

    // Counts the notices of one kind.
    size_t NoticeCount(CorvaFramework::NetNotice notice) const
    {
        return static_cast<size_t>(std::count_if(notices.begin(), notices.end(),
                                                 [&](const Notice& n) { return n.notice == notice; }));
    }

    WaitingLog log;
    std::vector<WaitingLog::Line> startLines;
    FrozenUtcClock clock;
    std::vector<Notice> notices;
    bool throwOnNotice = false;
    RecordingModule module2{2};
    RecordingModule module3{3};
    CorvaFramework::ProtocolObjectPool messages;
    CorvaFramework::NetModule net;
};

} // namespace NetModuleTest
