// Arbitrary fighter lists and bout scripts through the fight session of a client with its kernel, scene
// and role managers on a manual clock. Every fight starts with the own fighter 1 at site 1; the input is
// then a run of frames: one byte of kind, two bytes of length (little endian), then the bytes.
//   kind % 3 == 0: a FightFighterNtf body, read with the message's own reader (a body that does not read
//                  is dropped, as the network layer drops it);
//   kind % 3 == 1: a FightDataNtf whose size field is the frame's first two bytes and whose script is the
//                  rest, so the size may lie;
//   kind % 3 == 2: a FightBoutNtf body.
// Every bout ends exactly once, within the tree watchdog's time; the fighter table and the fight roles
// never pass the fighter cap; after the exit no fight role, record, action or timer is left.
#include "framework/app/KernelModules.h"
#include "framework/base/ClassState.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/FrameTimerModule.h"
#include "framework/kernel/Framework.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/net/WireReader.h"
#include "framework/settings/DeploymentSettings.h"
#include "game/app/Client.h"
#include "game/app/Managers.h"
#include "game/fight/ActionFrameworkState.h"
#include "game/fight/FightDataManager.h"
#include "game/fight/FightServices.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleFight.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/RoleServices.h"
#include "game/world/scene/GameScene.h"
#include "game/world/GameSceneManager.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/pathing/SearchPath.h"
#include "game/world/WorldServices.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "protocol/messages/ClientGSMessages.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <unistd.h>

using namespace NetworkProtocol;
using CorvaFramework::CDebug;
using CorvaFramework::LogKind;
using CorvaGame::FightDataManager;

namespace
{

constexpr uint64_t kSelf = 4294967297ull;
constexpr double kFrameSeconds = 0.125;
// The watchdog closes a hanging bout after this long; a bout gets twice as long before it counts as lost.
constexpr int kWatchdogMs = 2000;
constexpr int kBoutFrames = static_cast<int>(2 * kWatchdogMs / 1000.0 / kFrameSeconds) + 4;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "fight session: %s\n", what);
    std::abort();
}

FightDataManager& Session()
{
    return FightDataManager::Instance();
}

// The kernel's modules (timers, bus) step once an engine frame, as the client's own driver steps them.
class FrameworkDriver : public Platform::Engine::Behaviour
{
protected:
    void Update() override { CorvaFramework::Framework::Instance().Update(); }
};

// One client for the whole run: inputs follow each other in it, each a fight from entry to exit.
class Client
{
public:
    Client()
    {
        m_folder = std::filesystem::temp_directory_path() / ("corva-fuzz-fight-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder / "persistent");
        std::ofstream(m_folder / "persistent" / "deployment.settings")
            << "fight.tree.watchdog.ms = " << kWatchdogMs << "\n";

        CDebug::SetConsole([this](LogKind, const std::string& line) { Heard(line); });
        Platform::Engine::EngineOptions options;
        options.persistentDataPath = m_folder / "persistent";
        options.streamingAssetsPath = m_folder / "streaming";
        std::filesystem::create_directories(options.streamingAssetsPath);
        options.clock = std::make_unique<Platform::Engine::ManualClock>(kFrameSeconds,
                                                                        Platform::Engine::LocalDateTime{2024, 1, 1});
        m_engine = std::make_unique<Platform::Engine::EngineInstance>(std::move(options));
        CorvaFramework::DeploymentSettings::Load("", (m_folder / "persistent").string());

        CorvaFramework::RegisterKernelModules();
        CorvaFramework::Framework::Instance().OnInitialization();
        bool started = false;
        CorvaFramework::CoroutineUtility::Instance()->StartRoutine(
            [&started]() -> Platform::Routine
            {
                co_await CorvaFramework::Framework::Instance().OnCreate();
                started = true;
            });
        for (int frame = 0; frame < 20 && !started; ++frame)
        {
            Step();
        }
        if (!started)
        {
            Fail("the kernel does not start");
        }
        Platform::Engine::SceneObject::Create("framework driver")->AddComponent<FrameworkDriver>();
        CorvaGame::RegisterWorldServices();
        CorvaGame::RegisterRoleServices();
        CorvaGame::RegisterFightServices();
        CorvaGame::Client::Instance().OnInitialization();
        if (CorvaGame::Managers::Scene() == nullptr || CorvaGame::Managers::Role() == nullptr)
        {
            Fail("no scene or role manager");
        }
        CorvaGame::GameScene& scene = *CorvaGame::Managers::Scene()->Scene();
        scene.Data().LogicData().SetTileXZ(1000, 1000);
        scene.Data().LogicData().SetMapTileXZ(1000, 1000);
        scene.InitMapData(CorvaGame::SceneDefine::CAMERA_SIZE);
        CorvaGame::Managers::Scene()->SetState(CorvaGame::SceneDefine::SceneState::Running);
        CorvaGame::SearchPath::Instance().SetScene(&scene);
        if (CorvaGame::Managers::Role()->CreateSelf(CorvaGame::eRoleType::Player, kSelf) == nullptr)
        {
            Fail("no own role");
        }
        Session().Initialization();
        std::atexit(&Client::TearDown);
    }
    // The client is released explicitly, as the game releases it, before the static objects it uses go:
    // the handler is registered once they are all made, so it runs before their destructors.
    ~Client() = delete;
    static void TearDown()
    {
        Client& client = Instance();
        Session().Clear();
        CorvaGame::Managers::Role()->DeleteAllRole(false);
        CorvaGame::Client::Instance().Release();
        CorvaFramework::Framework::Instance().Release();
        client.m_engine->Shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(client.m_folder, ignored);
    }
    static Client& Instance()
    {
        static Client& client = *new Client();
        return client;
    }

    void Step() { m_engine->Step(); }
    int BoutEnds() const { return m_boutEnds; }

private:
    void Heard(const std::string& line)
    {
        if (line.find("FightDataManager: bout ") != std::string::npos && line.find(" shown, ") != std::string::npos)
        {
            ++m_boutEnds;
        }
    }

    std::filesystem::path m_folder;
    std::unique_ptr<Platform::Engine::EngineInstance> m_engine;
    int m_boutEnds = 0;
};

size_t Actors()
{
    CorvaGame::RoleManager::RoleList actors;
    CorvaGame::Managers::Role()->FindRole(CorvaGame::eRoleType::Actor, actors, true);
    return actors.size();
}

void CheckCaps()
{
    const auto cap = static_cast<size_t>(FightDataManager::DefaultFightersMax);
    if (static_cast<size_t>(Session().FightersData().Count()) > cap)
    {
        Fail("the fighter table passes its cap");
    }
    if (Actors() > cap)
    {
        Fail("fight roles pass the fighter cap");
    }
}

void Enter()
{
    auto begin = FightBeginNtf::Create();
    begin->fighter_pos = 1;
    begin->fighter_id = 1;
    begin->attlineup = 1;
    begin->viclineup = 2;
    begin->bout = 1;
    Session().OnEnterFight(*begin);
    auto own = FIGHTER_INFO::Create();
    own->guid = kSelf;
    own->fighter_id = 1;
    own->pos = 1;
    own->needcommand = 1;
    own->hp = own->hp_max = 100;
    own->dye = DYE_INFO::Create();
    auto fighters = FightFighterNtf::Create();
    fighters->fighters.push_back(std::move(own));
    fighters->size = 1;
    Session().OnEnterFightMember(*fighters);
    if (!Session().IsFighting())
    {
        Fail("the fight does not start");
    }
}

template <class Message> typename Message::Ptr Read(std::span<const uint8_t> body)
{
    try
    {
        CorvaFramework::WireReader reader(body);
        return Message::FromStream(reader);
    }
    catch (const CorvaFramework::WireReadError&)
    {
        return nullptr;
    }
}

void Script(Client& client, std::span<const uint8_t> body)
{
    auto notice = FightDataNtf::Create();
    if (body.size() >= 2)
    {
        notice->size = static_cast<int32_t>(body[0] | (body[1] << 8));
        notice->buf.assign(body.begin() + 2, body.end());
    }
    const int before = client.BoutEnds();
    Session().OnBoutData(*notice);
    for (int frame = 0; frame < kBoutFrames && client.BoutEnds() == before; ++frame)
    {
        client.Step();
    }
    if (client.BoutEnds() != before + 1)
    {
        Fail(client.BoutEnds() == before ? "a bout never ends" : "a bout ends more than once");
    }
    // Nothing more ends it later.
    client.Step();
    if (client.BoutEnds() != before + 1)
    {
        Fail("a bout ends more than once");
    }
}

void Exit(Client& client)
{
    auto end = FightEndNtf::Create();
    end->result = 1;
    Session().OnExitFight(*end);
    client.Step();
    client.Step();
    if (Session().IsFighting() || Actors() != 0 || Session().FightersData().Count() != 0)
    {
        Fail("the exit leaves fighters behind");
    }
    if (CorvaGame::ActionFrameworkState::Issued() != CorvaGame::ActionFrameworkState::InUse{} ||
        CorvaGame::ActionFrameworkState::RoutineRunning())
    {
        Fail("the exit leaves actions behind");
    }
    CorvaFramework::FrameTimerModule* timers = CorvaFramework::Modules::FrameTimer();
    if (timers->HasTimer(FightDataManager::COUNT_DOWN_TIMER) || timers->HasTimer(FightDataManager::TREE_WATCHDOG_TIMER))
    {
        Fail("the exit leaves timers behind");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Client& client = Client::Instance();
    Enter();
    size_t at = 0;
    while (at + 3 <= size)
    {
        const uint8_t kind = data[at];
        const size_t length = std::min<size_t>(data[at + 1] | (data[at + 2] << 8), size - at - 3);
        const std::span<const uint8_t> body(data + at + 3, length);
        at += 3 + length;
        switch (kind % 3)
        {
        case 0:
            if (auto fighters = Read<FightFighterNtf>(body))
            {
                Session().OnEnterFightMember(*fighters);
            }
            break;
        case 1:
            Script(client, body);
            break;
        default:
            if (auto bout = Read<FightBoutNtf>(body))
            {
                Session().OnBoutReady(*bout);
            }
            break;
        }
        CheckCaps();
    }
    Exit(client);
    return 0;
}
