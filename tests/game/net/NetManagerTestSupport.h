#pragma once
// A client in game with its network manager, a started framework kernel with the net module, and a
// loopback game server. The network's tick counts follow the engine's manual clock, so a test moves
// minutes of silence by stepping frames of an eighth of a second.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/KernelServices.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetHooks.h"
#include "framework/net/NetModule.h"
#include "framework/net/NetworkUtility.h"
#include "framework/net/WireWriter.h"
#include "game/app/Client.h"
#include "game/app/GameDataManager.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/net/NetManager.h"
#include "platform/engine/Time.h"
#include "tables/launcher.h"
#include "tests/fixtures/PollUntil.h"
#include "tests/fixtures/gameserver/GameServer.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/framework/net/NetModuleTestSupport.h"
#include "tests/game/app/PendingServerList.h"
#include "tests/game/net/LoginRoadClientDB.h"

namespace NetManagerSupport
{

// NetworkUtility's clock on the engine's wall clock (UTC in the harness).
class EngineUtcClock
{
public:
    EngineUtcClock() { CorvaFramework::NetworkUtility::SetUtcClock(&Ticks); }
    ~EngineUtcClock() { CorvaFramework::NetworkUtility::SetUtcClock(nullptr); }
    EngineUtcClock(const EngineUtcClock&) = delete;
    EngineUtcClock& operator=(const EngineUtcClock&) = delete;

private:
    static int64_t Ticks()
    {
        static const int64_t epoch = Platform::Engine::LocalDateTime{1970, 1, 1, 0, 0, 0, 0}.ToTicks();
        return Platform::Engine::Time::LocalNowTicks() - epoch;
    }
};

struct Box
{
    std::string text;
    std::function<void(bool)> answer;
};

// A bus message a fixture recorded: its id and its parameters as texts.
struct Raised
{
    int32_t id = 0;
    std::vector<std::string> args;
    bool operator==(const Raised&) const = default;
};

inline int32_t Id(CorvaGame::GM id)
{
    return static_cast<int32_t>(id);
}
inline int32_t Id(CorvaGame::NOTIFY id)
{
    return static_cast<int32_t>(id);
}

// Group 3 of the server list holds the one loopback server "Loopback" of area 7 on the port, and the
// game's data has it chosen.
inline void ChooseLoopbackServer(uint16_t port)
{
    auto group = std::make_shared<ServerList>();
    group->GroupID = 3;
    auto entry = std::make_shared<ServerData>();
    entry->GroupID = 3;
    entry->ServerName = "Loopback";
    entry->ServerIP = "127.0.0.1";
    entry->ServerPort = port;
    entry->AreaID = 7;
    group->ServerInfo.push_back(entry);
    ServerListDataPool::Instance().Add(3, group);
    CorvaGame::GameDataManager& data = CorvaGame::GameDataManager::Instance();
    data.GroupID = 3;
    data.ServerName = "Loopback";
    data.SetAreaID(7);
}

// The wire body of a message, as the game server sends it.
template <class Message> CorvaTest::Bytes Body(const Message& message)
{
    CorvaFramework::WireWriter writer;
    Message::ToStream(writer, message);
    return CorvaTest::Bytes(writer.Bytes().begin(), writer.Bytes().end());
}

inline CorvaTest::EngineHarnessOptions EighthSecondFrames()
{
    CorvaTest::EngineHarnessOptions options;
    options.frameDelta = 0.125;
    return options;
}

class NetManagerFixture : public CorvaTest::EngineTest
{
protected:
    NetManagerFixture() : CorvaTest::EngineTest(EighthSecondFrames()) {}

    void SetUp() override
    {
        CorvaFramework::NetModule::RegisterFactory();
        CorvaGame::ManagerFactory::Register<CorvaGame::NetManager>("CorvaGame.NetManager");
        LoginRoadClientDB::NormalLogins() = 0;
        // The login layer's own handlers when a test registered them, else the stand-in.
        if (!CorvaGame::NetManagerHooks::Current().MakeClientDB)
        {
            CorvaGame::NetManagerHooks::Current().MakeClientDB = []
            { return std::make_unique<LoginRoadClientDB>(); };
        }
        // Going to the server list stays there: its list download never answers.
        CorvaTest::PendingServerList::Install();
        kernel = std::make_unique<CorvaTest::StartedKernelModules>(harness);
        CorvaFramework::NetHooks::Current().DisplaySystemBox = [this](const std::string& text,
                                                                      std::function<void(bool)> answer) {
            boxes.push_back({text, std::move(answer)});
        };
        for (int32_t id : {static_cast<int32_t>(CorvaGame::NOTIFY::MessageBox),
                           static_cast<int32_t>(CorvaGame::NOTIFY::OpenWnd),
                           static_cast<int32_t>(CorvaGame::NOTIFY::CloseWnd),
                           static_cast<int32_t>(CorvaGame::GM::ResetGameData)})
        {
            Bus().Register(id, CorvaFramework::OnMessage(this, &NetManagerFixture::OnRaised));
        }
        CorvaGame::Client::Instance().OnInitialization();
        ASSERT_NE(Manager(), nullptr);
        bool started = false;
        CorvaFramework::CoroutineUtility::Instance()->StartRoutine(
            [this, &started]() -> Platform::Routine
            {
                co_await Manager()->Start();
                started = true;
            });
        ASSERT_TRUE(harness.RunUntil([&] { return started; }, 10));
    }
    void TearDown() override
    {
        if (CorvaFramework::NetModule* net = Net())
        {
            net->Disconnect(true, 0);
        }
        CorvaGame::Client::Instance().Release();
        kernel.reset();
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.NetModule");
        // Other suites' clients must not get a network manager.
        CorvaGame::ManagerFactory::Unregister("CorvaGame.NetManager");
        CorvaGame::ManagerFactory::Unregister("CorvaGame.MessageTransferManager");
        CorvaTest::EngineTest::TearDown();
    }

    void OnRaised(const CorvaFramework::BaseMessage& message)
    {
        Raised raised{message.ID(), {}};
        for (int32_t i = 0; i < 3; ++i)
        {
            if (!message.Get(i).IsNull())
            {
                raised.args.push_back(message.Get<std::string>(i));
            }
        }
        raisedMessages.push_back(raised);
    }

    static CorvaGame::NetManager* Manager() { return CorvaGame::Managers::Net(); }
    static CorvaFramework::NetModule* Net() { return CorvaFramework::Modules::Net(); }
    static CorvaFramework::MessageModule& Bus() { return *CorvaFramework::Modules::Message(); }
    static int64_t Now() { return CorvaFramework::NetworkUtility::GetTickCount(); }

    void EnterGame() { CorvaGame::Client::Instance().FSM().Transition(CorvaGame::GameState::InGame); }

    // The net module's notices go over the message bus: the kernel services as the client's start-up
    // connects them.
    static void PostNoticesOnTheBus() { CorvaFramework::ConnectKernelServices(); }

    bool ConnectTo(const CorvaTest::GameServer& server)
    {
        if (!Net()->Connect("127.0.0.1", server.Port()))
        {
            return false;
        }
        // The module waits a second before it probes the address; the probe and the connect then run on
        // their threads while the clock stands still.
        Advance(1001);
        if (!NetModuleTest::PumpUntil(
                harness, log, [] { return Net()->IsConnected(); }, CorvaTest::kSoon))
        {
            return false;
        }
        // The module's own start of the connection (its notice and watches) runs in the next frame.
        Step();
        return true;
    }

    // Every state a test pumps for follows from a loopback frame, so it comes soon.
    bool PumpNetwork(const std::function<bool()>& condition)
    {
        return NetModuleTest::PumpNetwork(harness, log, *Net(), condition, CorvaTest::kSoon);
    }

    // Steps frames until the tick count is `second`; false when it had passed already.
    bool StepToSecond(int64_t second)
    {
        if (Now() > second)
        {
            return false;
        }
        while (Now() < second)
        {
            Step();
        }
        return true;
    }
    // As StepToSecond, with a server that answers keep-alives: after each keep-alive the clock stands
    // until its return has arrived, so the real time an answer takes never reads as game-clock silence.
    bool StepToSecondAnswered(int64_t second)
    {
        if (Now() > second)
        {
            return false;
        }
        while (Now() < second)
        {
            Step();
            CorvaGame::NetManager* manager = Manager();
            const auto answered = [manager]
            { return manager->LastReciveKeepAliveTick() >= manager->LastSendKeepAliveTick(); };
            if (!answered() && !PumpNetwork(answered))
            {
                return false;
            }
        }
        return true;
    }
    // Steps frames until the condition holds; answers the second of the frame in which it came true, or
    // -1 once the clock has gone past `lastSecond` without it.
    int64_t SecondWhen(const std::function<bool()>& condition, int64_t lastSecond)
    {
        while (!condition())
        {
            if (Now() > lastSecond)
            {
                return -1;
            }
            Step();
        }
        return Now();
    }
    // Steps through the rest of the current second: the net module's 0.8 s watch runs at least once.
    void StepThroughSecond()
    {
        const int64_t second = Now();
        while (Now() == second)
        {
            Step();
        }
    }

    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const Box& box : boxes)
        {
            texts.push_back(box.text);
        }
        return texts;
    }
    size_t RaisedCount(int32_t id) const
    {
        size_t count = 0;
        for (const Raised& raised : raisedMessages)
        {
            count += raised.id == id ? 1 : 0;
        }
        return count;
    }
    // The same for the raisings of `id` with exactly these arguments (a window notice for one window).
    size_t RaisedCount(int32_t id, const std::vector<std::string>& args) const
    {
        size_t count = 0;
        for (const Raised& raised : raisedMessages)
        {
            count += raised.id == id && raised.args == args ? 1 : 0;
        }
        return count;
    }

    // The messages delivered since the last call, each as its name (from `name`) and its arguments
    // ("ShowWnd StallUI"), after one more frame.
    template <class NameOf> std::vector<std::string> TakeRaisedTexts(NameOf&& name)
    {
        Step();
        std::vector<std::string> texts;
        for (const Raised& raised : raisedMessages)
        {
            std::string text = name(raised.id);
            for (const std::string& arg : raised.args)
            {
                text += " " + arg;
            }
            texts.push_back(text);
        }
        raisedMessages.clear();
        return texts;
    }

    NetModuleTest::WaitingLog log;
    EngineUtcClock utc;
    std::unique_ptr<CorvaTest::StartedKernelModules> kernel;
    std::vector<Box> boxes;
    std::vector<Raised> raisedMessages;
};

} // namespace NetManagerSupport
