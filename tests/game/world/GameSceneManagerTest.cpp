// The scene manager against the loopback game server and real scene files on disk: map changes during
// an unload load only the last map and leave nothing of the others, maps that cannot load give up
// through one path (the error box and the request for role selection), the step on a jump point sends
// one jump request and the road's answer loads the field, and how many frames the task adapter takes
// to chain and drop tasks.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/config/FrameworkConfig.h"
#include "framework/gui/BaseSystemMessageBox.h"
#include "framework/kernel/LoomUtility.h"
#include "game/GameServices.h"
#include "game/debug/SceneShowInfoInEditor.h"
#include "game/gui/MessageBoxManger.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RolePathfinding.h"
#include "game/world/GameSceneManager.h"
#include "game/world/SceneLoadBaseAction.h"
#include "game/world/WorldServices.h"
#include "game/world/scene/GameScene.h"
#include "game/world/scene/ISceneTask.h"
#include "game/world/scene/SceneData.h"
#include "game/world/scene/SceneDynamicObjsFlag.h"
#include "game/world/scene/SceneEffectObjsFlag.h"
#include "game/world/scene/TaskAdapter.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/runtime/Format.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/world.h"
#include "tests/fixtures/PollUntil.h"
#include "tests/fixtures/gameserver/ServerScript.h"
#include "tests/game/net/NetManagerTestSupport.h"
#include "tests/game/world/OwnRoleSupport.h"
#include "tests/game/world/SceneFileBuilder.h"

#include <gtest/gtest.h>

namespace
{

namespace fs = std::filesystem;
using CorvaGame::GameSceneManager;
using CorvaGame::Managers;
using SceneState = CorvaGame::SceneDefine::SceneState;
using CorvaTest::SceneFileBuilder;

constexpr const char* kErrorText = "场景数据异常，加载出错！";

void Write(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The client's managers updated once a frame, as the game's frame routine does.
class ClientUpdater : public Platform::Engine::Behaviour
{
protected:
    void Update() override { CorvaGame::Client::Instance().Update(); }
};

class GameSceneManagerTest : public NetManagerSupport::NetManagerFixture
{
protected:
    void SetUp() override
    {
        CorvaGame::RegisterWorldServices();
        CorvaGame::ManagerFactory::Register<CorvaGame::MessageBoxManger>("CorvaGame.MessageBoxManger");
        NetManagerFixture::SetUp();
        ASSERT_NE(Managers::Scene(), nullptr);
        ASSERT_TRUE(ConnectTo(server));
        Platform::Engine::SceneObject::Create("ClientUpdater")->AddComponent<ClientUpdater>();
        Bus().Register(static_cast<int32_t>(CorvaGame::GM::ExitScene),
                       CorvaFramework::OnMessage(this, &GameSceneManagerTest::OnRaised));
    }
    void TearDown() override
    {
        NetManagerFixture::TearDown();
        mapDataPool::Instance().Clear();
        jumpDataPool::Instance().Clear();
        CorvaGame::ManagerFactory::Unregister("CorvaGame.GameSceneManager");
        CorvaGame::ManagerFactory::Unregister("CorvaGame.MessageBoxManger");
    }

    static GameSceneManager& Scene() { return *Managers::Scene(); }
    // A map's load has begun: its files are read (at once, from disk) and it waits for the own role.
    static bool Loading()
    {
        const SceneState state = Scene().State();
        return state == SceneState::LoadConfig || state == SceneState::LoadBaseScene;
    }

    // Steps until the net module has written every queued request.
    bool FlushSends()
    {
        return harness.RunUntil([] { return Net()->SendPackageQueueCount() == 0; }, 10);
    }

    // A map row whose logic name is `logic`; with `sceneName`, its two files are on the device.
    static void AddMap(uint16_t id, const std::string& key, const std::string& logic,
                       const std::string& sceneName)
    {
        auto row = std::make_shared<map>();
        row->Id = id;
        row->KeyName = key;
        row->Name = key + " name";
        row->Logic = logic;
        mapDataPool::Instance().Add(id, row);
        if (!sceneName.empty())
        {
            WriteFiles(logic, sceneName,
                       SceneFileBuilder::LogicFile(40, 30, std::vector<uint32_t>(40 * 30, 0)));
        }
    }
    static void WriteFiles(const std::string& logic, const std::string& sceneName,
                           const std::vector<uint8_t>& grid)
    {
        const fs::path folder = CorvaFramework::FrameworkConfig::Instance().GetPersistentPath(
            CorvaFramework::PathType::SceneData);
        const std::string hash = CorvaGame::SceneData::FileNameHash(logic);
        Write(folder / (hash + ".map"), SceneFileBuilder()
                                            .UInt16(2)
                                            .String(sceneName)
                                            .Float(0.16f)
                                            .Float(4.0f)
                                            .Int32(0)
                                            .Int32(0)
                                            .Int32(0)
                                            .Bytes());
        Write(folder / (hash + ".logic"), grid);
    }
    size_t Logged(const std::string& text) const
    {
        size_t count = 0;
        for (const auto& line : log.Lines())
        {
            count += line.text.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }
    size_t ErrorBoxes() const
    {
        return static_cast<size_t>(std::count_if(
            raisedMessages.begin(), raisedMessages.end(),
            [](const NetManagerSupport::Raised& raised)
            {
                return raised.id == static_cast<int32_t>(CorvaGame::NOTIFY::MessageBox) &&
                       raised.args.size() >= 3 && raised.args[1] == "错误" && raised.args[2] == kErrorText;
            }));
    }
    // The exit requests that reached the server, by exit type.
    std::vector<uint8_t> ExitRequests(size_t expected)
    {
        std::vector<uint8_t> types;
        for (size_t i = 0; i < expected; ++i)
        {
            const auto frame =
                server.WaitForFrame(3, NetworkProtocol::ExitGSReq::protocolid, CorvaTest::kSoon);
            if (!frame)
            {
                break;
            }
            types.push_back(frame->body.empty() ? 0xff : frame->body[0]);
        }
        return types;
    }

    CorvaTest::GameServer server;
};

// The own role made by the role manager and asked through the production scene hooks: none, made but
// not placed by the server yet (its model on tile (0, 0)), and placed on a tile.
class GameSceneManagerSelfTest : public GameSceneManagerTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GameSceneManagerTest::SetUp());
        ASSERT_NE(Managers::Role(), nullptr);
    }
    void TearDown() override
    {
        CorvaTest::OwnRole::DeleteRoles();
        GameSceneManagerTest::TearDown();
        CorvaTest::OwnRole::Forget();
    }
    static CorvaGame::Role* MakeSelf() { return CorvaTest::OwnRole::Make(); }
    static void Place(CorvaGame::Role& self, CorvaFramework::Tile grid) { CorvaTest::OwnRole::Place(self, grid); }
    // The stops the jump requests asked of the own role's path-finding, by whether the server asked.
    static std::vector<bool> Stops(const CorvaGame::Role& self)
    {
        std::vector<bool> stops;
        for (const std::string& request : self.Pathfinding()->Requests())
        {
            if (request == Platform::Runtime::Format("StopMove({0})", false))
            {
                stops.push_back(false);
            }
            else if (request == Platform::Runtime::Format("StopMove({0})", true))
            {
                stops.push_back(true);
            }
        }
        return stops;
    }

    CorvaTest::OwnRole ownRole;
};

TEST_F(GameSceneManagerTest, ChangesDuringAnUnloadLoadOnlyTheLastMapAndLeaveNothingOfTheOthers)
{
    // "map_b" has no files: were it loaded, its files would be fetched and the retry question asked.
    AddMap(1, "map_a", "logic_a", "SceneA");
    AddMap(2, "map_b", "logic_b", "");
    AddMap(3, "map_c", "logic_c", "SceneC");

    Scene().LoadScene("map_a", nullptr);
    EXPECT_TRUE(Loading());
    EXPECT_EQ(Scene().Scene()->Data().SceneName(), "SceneA");
    Step();
    // What map A's effect loading placed in the engine scene.
    Platform::Engine::SceneObject* node = Platform::Engine::SceneObject::Create("EffectObjs");
    CorvaGame::SceneEffectObjsFlag::SetInstance(node->AddComponent<CorvaGame::SceneEffectObjsFlag>());
    for (const char* child : {"map_a_fountain", "map_a_lamp"})
    {
        Platform::Engine::SceneObject::Create(child)->SetParent(node);
    }

    Scene().LoadScene("map_b", nullptr);
    EXPECT_EQ(Scene().State(), SceneState::Unload);
    Scene().LoadScene("map_c", nullptr);
    EXPECT_EQ(Scene().State(), SceneState::Unload);
    EXPECT_EQ(Scene().KeyName(), "map_c");

    ASSERT_TRUE(harness.RunUntil([] { return Loading(); }, 10));
    // The unload's routine reports its end a frame after its clean-up.
    Step();
    EXPECT_EQ(Scene().KeyName(), "map_c");
    EXPECT_EQ(Scene().MapID(), 3);
    EXPECT_EQ(Scene().Name(), "map_c name");
    EXPECT_EQ(Scene().Scene()->Data().SceneName(), "SceneC");
    EXPECT_EQ(Logged("继续上次场景加载：map_c"), 1u);
    EXPECT_EQ(Logged("当前进入地图是：map_c"), 1u);
    EXPECT_EQ(Logged("继续上次场景加载：map_b"), 0u);
    EXPECT_EQ(Logged(CorvaGame::SceneData::RetryQuestion.data()), 0u);
    EXPECT_EQ(Logged("场景卸载完成"), 1u);
    // One unload for the three requests.
    EXPECT_EQ(RaisedCount(static_cast<int32_t>(CorvaGame::GM::ExitScene)), 1u);
    const std::string dump = Platform::Engine::SceneManager::Dump();
    EXPECT_EQ(dump.find("map_a"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("map_b"), std::string::npos) << dump;
    EXPECT_EQ(CorvaGame::SceneEffectObjsFlag::Instance(), nullptr);
    EXPECT_EQ(ErrorBoxes(), 0u);
}

TEST_F(GameSceneManagerTest, LeavingAMapForRoleSelectionLeavesNoneOfItsDynamicObjects)
{
    AddMap(1, "map_a", "logic_a", "SceneA");
    Scene().LoadScene("map_a", nullptr);
    Step();
    // What map A's dynamic object loading put on its node.
    Platform::Engine::SceneObject* node = Platform::Engine::SceneObject::Create("DynamicObjs");
    auto* flag = node->AddComponent<CorvaGame::SceneDynamicObjsFlag>();
    CorvaGame::SceneDynamicObjsFlag::SetInstance(flag);
    flag->AddObj().m_ObjName = "map_a_house";
    ASSERT_EQ(CorvaGame::SceneDynamicObjsFlag::Instance(), flag);
    // The debug overlay, which the game's registration lets the unload destroy.
    CorvaGame::RegisterGameServices();
    auto* overlay =
        Platform::Engine::SceneObject::Create("overlay")->AddComponent<CorvaGame::SceneShowInfoInEditor>();
    ASSERT_EQ(CorvaGame::SceneShowInfoInEditor::Instance(), overlay);
    const Platform::Engine::ObjectRef<CorvaGame::SceneShowInfoInEditor> shown(overlay);

    // No map follows, so no new map's nodes replace the old ones.
    Scene().UnLoadScene();
    ASSERT_TRUE(harness.RunUntil([] { return Scene().State() == SceneState::None; }, 10));
    EXPECT_EQ(CorvaGame::SceneDynamicObjsFlag::Instance(), nullptr);
    EXPECT_EQ(node->GetComponent<CorvaGame::SceneDynamicObjsFlag>(), nullptr);
    EXPECT_FALSE(shown.IsAlive());
    EXPECT_EQ(CorvaGame::SceneShowInfoInEditor::Instance(), nullptr);
    EXPECT_EQ(Logged("场景卸载完成"), 1u);
}

// The base action names the scene it loads in the engine's own log, past the level filter (the unload's
// exception lines, next, are plain lines of the filtered log).
TEST_F(GameSceneManagerTest, TheBaseActionNamesItsSceneInTheEngineLog)
{
    AddMap(1, "map_a", "logic_a", "SceneA");
    Scene().LoadScene("map_a", nullptr);
    Step();
    ASSERT_EQ(Scene().Scene()->Data().SceneName(), "SceneA");
    auto engineLines = std::make_shared<std::vector<std::string>>();
    auto lock = std::make_shared<std::mutex>();
    Platform::Engine::LogSubscription hook = Platform::Engine::EngineLog::SubscribeThreaded(
        [engineLines, lock](const std::string& condition, const std::string&, Platform::Engine::LogType type)
        {
            if (type == Platform::Engine::LogType::Log)
            {
                std::lock_guard<std::mutex> guard(*lock);
                engineLines->push_back(condition);
            }
        });
    {
        const size_t filtered = Logged("加载场景：");
        CorvaGame::SceneLoadBaseAction action;
        action.Start();
        const std::string expected =
            "加载场景：SceneA, ResKey ： " +
            std::to_string(CorvaGame::SceneLoadBaseAction::SceneBundleKey("SceneA")) +
            ", SceneName :SceneA, CurSceneName: " + action.CurSceneName();
        hook.Reset();
        EXPECT_EQ(std::count(engineLines->begin(), engineLines->end(), expected), 1) << expected;
        EXPECT_EQ(Logged("加载场景："), filtered) << "not the level-filtered log";
        action.Stop();
    }
}

TEST_F(GameSceneManagerTest, TheUnloadsExceptionLinesArePlainLines)
{
    AddMap(1, "map_a", "logic_a", "SceneA");
    Scene().LoadScene("map_a", nullptr);
    Step();
    Platform::Engine::SceneObject* node = Platform::Engine::SceneObject::Create("EffectObjs");
    auto* flag = node->AddComponent<CorvaGame::SceneEffectObjsFlag>();
    CorvaGame::SceneEffectObjsFlag::SetInstance(flag);
    CorvaGame::DynamicSceneObj& bad = flag->AddObj();
    bad.m_ObjName = "map_a_lamp";
    bad.m_TemplateKey = "lamp";
    Scene().UnLoadScene();
    ASSERT_TRUE(harness.RunUntil([] { return Scene().State() == SceneState::None; }, 10));
    size_t exceptionLines = 0;
    for (const auto& line : log.Lines())
    {
        if (line.text.starts_with("场景卸载Exception : "))
        {
            ++exceptionLines;
            EXPECT_EQ(line.kind, CorvaFramework::LogKind::Log) << line.text;
        }
    }
    EXPECT_EQ(exceptionLines, 1u);
    EXPECT_EQ(Logged("场景卸载完成"), 1u);
}

TEST_F(GameSceneManagerTest, MapsThatCannotLoadGiveUpWithTheBoxAndTheRequestForRoleSelection)
{
    struct Case
    {
        const char* name;
        const char* key;
        std::vector<uint8_t> grid; // empty: no row for the key
    };
    const std::vector<Case> cases = {
        {"unknown key", "map_nowhere", {}},
        {"grid cut short", "map_cut", SceneFileBuilder().Int32(40).Int32(30).UInt32(0).Bytes()},
        {"negative grid size", "map_negative", SceneFileBuilder::LogicFile(-4, 3, {})},
    };
    uint16_t id = 10;
    size_t exits = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (!c.grid.empty())
        {
            const std::string logic = std::string("logic_") + c.key;
            AddMap(++id, c.key, logic, "");
            WriteFiles(logic, "SceneBad", c.grid);
        }
        raisedMessages.clear();
        Scene().LoadScene(c.key, nullptr);
        ASSERT_TRUE(harness.RunUntil([&] { return ErrorBoxes() == 1; }, 10));
        ++exits;
        EXPECT_EQ(ExitRequests(1), std::vector<uint8_t>{2});
        ASSERT_TRUE(harness.RunUntil([] { return Scene().State() == SceneState::None; }, 10));
        EXPECT_EQ(Scene().KeyName(), "");
        // Nothing follows: a few frames later the scene is still empty and no second box came.
        for (int frame = 0; frame < 4; ++frame)
        {
            Step();
        }
        EXPECT_EQ(Scene().State(), SceneState::None);
        EXPECT_EQ(ErrorBoxes(), 1u);
    }
    EXPECT_EQ(exits, cases.size());
}

// A map whose files cannot be fetched asks to retry; "no" asks the scripts once to go back to the role
// list, which unloads the map, and the load is not also given up as broken (no error box, no exit request
// of its own).
TEST_F(GameSceneManagerTest, NoToTheSceneFilesRetryQuestionAsksOnceToLeaveForTheRoleList)
{
    AddMap(2, "map_b", "logic_b", "");
    int leaves = 0;
    Bus().Register(static_cast<int32_t>(CorvaGame::NOTIFY::BackToSelectRole),
                   CorvaFramework::OnMessage(this, [&](const CorvaFramework::BaseMessage&) { ++leaves; }));
    // As at start-up: the main-thread queue runs, which hands the failed fetch back.
    CorvaFramework::LoomUtility::Initialize();
    CorvaFramework::BaseSystemMessageBox& boxes = CorvaFramework::BaseSystemMessageBox::Instance();
    Scene().LoadScene("map_b", nullptr);
    ASSERT_TRUE(harness.RunUntil([&] { return boxes.IsOpen(); }, 10));
    ASSERT_NE(boxes.Box(), nullptr);
    EXPECT_EQ(boxes.Box()->Content(), std::string(CorvaGame::SceneData::RetryQuestion) +
                                          CorvaGame::SceneData::FileNameHash("logic_b") + ".map");
    ASSERT_TRUE(boxes.Box()->onClick);
    boxes.Box()->onClick(false);
    ASSERT_TRUE(harness.RunUntil([&] { return leaves > 0; }, 10));
    for (int frame = 0; frame < 4; ++frame)
    {
        Step();
    }
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(ErrorBoxes(), 0u);
    EXPECT_FALSE(boxes.IsOpen()) << "no second question";
    EXPECT_EQ(Scene().State(), SceneState::LoadConfig) << "the role list unloads it";
    EXPECT_EQ(Scene().KeyName(), "map_b");
}

TEST_F(GameSceneManagerSelfTest, AStepOnAnOpenJumpPointSendsOneJumpRequest)
{
    AddMap(1, "map_a", "logic_a", "SceneA"); // 40 x 30 tiles
    Scene().LoadScene("map_a", nullptr);
    ASSERT_EQ(Scene().Scene()->LogicSizeZ(), 30);
    // Point 9 covers the bottom left corner, grid tile (0, 0).
    for (uint16_t id : {7, 8, 9})
    {
        auto row = std::make_shared<jump>();
        row->Id = id;
        row->FromLeft = id == 7 ? 10 : id == 8 ? 30 : 0;
        row->FromTop = id == 9 ? 28 : 20;
        row->FromWidth = 2;
        row->FromHeight = id == 9 ? 2 : 3;
        jumpDataPool::Instance().Add(id, row);
    }
    Scene().OnJumpPointNtf(7, true);
    Scene().OnJumpPointNtf(8, false); // closed
    Scene().OnJumpPointNtf(7, true);
    EXPECT_TRUE(Scene().HaveNewJumpPointInfo());
    const auto changed = Scene().GetJumpPointParseLst();
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0].ID, 7);
    EXPECT_FALSE(Scene().HaveNewJumpPointInfo());
    Scene().OnJumpPointNtf(9, true);
    Scene().GetJumpPointParseLst();

    // No own role, then one the server has not placed yet: no tile to check, not even the corner's.
    Scene().CheckJumpPoint();
    CorvaGame::Role* me = MakeSelf();
    ASSERT_NE(me, nullptr);
    ASSERT_EQ(me->Model()->LogicPos(), CorvaFramework::Tile::zero());
    Scene().CheckJumpPoint();
    EXPECT_FALSE(Scene().IsSceneJumpDuration());
    me->Pathfinding()->ClearRequests();
    // Grid rows count from the bottom: server row r is grid row 29 - r.
    struct Step
    {
        int x;
        int row;
        bool jumps;
        bool newMap = false;
    };
    const std::vector<Step> steps = {
        {12, 22, false},                       // just right of the point
        {11, 23, false},                       // just below it
        {31, 21, false},                       // inside the closed point
        {11, 22, true},       {11, 22, false}, // still on the same tile
        {10, 20, true},                        // the next tile of the same point
        {10, 20, true, true},                  // the same tile numbers after entering a map
    };
    std::vector<std::pair<int, int>> expected;
    for (const Step& step : steps)
    {
        if (step.newMap)
        {
            Scene().OnClearJumpPointState();
            Scene().OnJumpPointNtf(7, true);
            Scene().GetJumpPointParseLst();
        }
        ASSERT_NO_FATAL_FAILURE(Place(*me, {step.x, 29 - step.row}));
        Scene().CheckJumpPoint();
        if (step.jumps)
        {
            expected.emplace_back(step.x, step.row);
            EXPECT_TRUE(Scene().IsSceneJumpDuration());
            Scene().SetIsSceneJumpDuration(false);
        }
    }
    // A marker request after the checks: every jump request sent before it has arrived with it.
    Scene().OnClickSceneItem(99);
    ASSERT_TRUE(FlushSends());
    ASSERT_TRUE(server.WaitForFrame(3, NetworkProtocol::ItemPickUp::protocolid, CorvaTest::kSoon));
    std::vector<std::pair<int, int>> sent;
    for (const auto& frame : server.Frames())
    {
        if (frame.protocolId == NetworkProtocol::MapJumpReq::protocolid && frame.body.size() == 4)
        {
            sent.emplace_back(frame.body[0] | frame.body[1] << 8, frame.body[2] | frame.body[3] << 8);
        }
    }
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(Stops(*me), std::vector<bool>(expected.size(), false));
}

TEST_F(GameSceneManagerSelfTest, AnOwnAppearanceFarFromTheOwnRolesTileDelaysTheSameMapTransfer)
{
    AddMap(1, "map_a", "logic_a", "SceneA"); // 40 x 30 tiles
    Scene().LoadScene("map_a", nullptr);
    ASSERT_EQ(Scene().Scene()->LogicSizeZ(), 30);
    Scene().SetState(SceneState::Running);
    Scene().OnPlayerSelfAppear(39, 0);
    EXPECT_FALSE(Scene().IsSameMapTransDelay()) << "no own role";
    CorvaGame::Role* me = MakeSelf();
    ASSERT_NE(me, nullptr);
    Scene().OnPlayerSelfAppear(39, 0);
    EXPECT_FALSE(Scene().IsSameMapTransDelay()) << "an own role not placed yet stands nowhere";
    ASSERT_NO_FATAL_FAILURE(Place(*me, {20, 10}));
    // Server row r is grid row 29 - r.
    struct Case
    {
        int x;
        int row;
        bool far;
    };
    const Case cases[] = {
        {30, 9, false}, // 10 tiles on both axes
        {5, 29, false}, // 15 and 10
        {35, 4, false}, // 15 and 15
        {36, 19, true}, // 16 on x
        {20, 3, true},  // 16 on z
        {4, 29, true},  // 16 on x, the other way
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.row);
        Scene().SetIsSameMapTransDelay(false);
        Scene().OnPlayerSelfAppear(c.x, c.row);
        EXPECT_EQ(Scene().IsSameMapTransDelay(), c.far);
    }
    Scene().SetIsSameMapTransDelay(false);
    Scene().SetState(SceneState::LoadFirstView);
    Scene().OnPlayerSelfAppear(36, 19);
    EXPECT_FALSE(Scene().IsSameMapTransDelay()) << "only while the map runs";
}

TEST_F(GameSceneManagerSelfTest, AJumpGoesOverTheRoadToTheFieldWithOneRequest)
{
    // The road's answers replace the bare server's.
    const auto road = CorvaTest::ServerScript::Load(std::string(CORVA_SOURCE_DIR) +
                                                    "/tests/fixtures/gameserver/road.script");
    road->Attach(server);
    AddMap(1, "map_harbour", "harbour", "Harbour");
    AddMap(2, "map_field", "field", "Field");
    Scene().LoadScene("map_harbour", nullptr);
    auto row = std::make_shared<jump>();
    row->Id = 7;
    row->FromLeft = 10;
    row->FromTop = 20;
    row->FromWidth = 2;
    row->FromHeight = 3;
    jumpDataPool::Instance().Add(7, row);
    Scene().OnJumpPointNtf(7, true);
    CorvaGame::Role* me = MakeSelf();
    ASSERT_NE(me, nullptr);
    ASSERT_NO_FATAL_FAILURE(Place(*me, {11, 29 - 22}));
    Scene().CheckJumpPoint();
    // Standing on, and the pause ended: the same tile asks nothing again.
    Scene().SetIsSceneJumpDuration(false);
    Scene().CheckJumpPoint();
    ASSERT_TRUE(PumpNetwork([] { return Scene().KeyName() == "map_field" && Loading(); }));
    EXPECT_EQ(Scene().MapID(), 2);
    EXPECT_EQ(Scene().Scene()->Data().SceneName(), "Field");
    std::vector<CorvaTest::Bytes> jumps;
    for (const auto& frame : server.Frames())
    {
        if (frame.protocolId == NetworkProtocol::MapJumpReq::protocolid)
        {
            jumps.push_back(frame.body);
        }
    }
    EXPECT_EQ(jumps, (std::vector<CorvaTest::Bytes>{{11, 0, 22, 0}}));
}

TEST_F(GameSceneManagerTest, AGivenEndCallbackReplacesTheStoredOneUntilTheLoadingsEndClearsIt)
{
    AddMap(1, "map_a", "logic_a", "SceneA");
    AddMap(2, "map_b", "logic_b", "");
    std::vector<std::string> ends;
    Scene().LoadScene("map_a", [&] { ends.push_back("a"); });
    Scene().LoadScene("map_b", [&] { ends.push_back("b"); });
    Scene().LoadScene("map_a", nullptr); // keeps b's
    ASSERT_TRUE(Scene().AddEndCall());
    Scene().AddEndCall()();
    EXPECT_EQ(ends, (std::vector<std::string>{"b"}));
    ASSERT_TRUE(CorvaGame::ClientResourceHooks::Current().ClearSceneEndCall);
    CorvaGame::ClientResourceHooks::Current().ClearSceneEndCall();
    EXPECT_FALSE(Scene().AddEndCall());
}

// Frames counted in adapter updates after the first task started; -1: never.
TEST(SceneTaskFrames, ChainingAndDroppingTakeOneUpdateEachAndAClearedTaskChainsNothing)
{
    class EndingAction : public CorvaGame::ISceneLoadAction
    {
    public:
        EndingAction() : ISceneLoadAction("Ending") {}
        void End() { NotifyActionEnd(); }

    protected:
        void OnStart() override {}
    };
    struct Case
    {
        const char* name;
        int endAtUpdate;   // the action reports its end before this update
        int clearAtUpdate; // ClearTask before this update; -1 never
        int chainedStarts;
        int firstDropped;
    };
    const std::vector<Case> cases = {
        {"ends at once", 0, -1, 0, 1},
        {"ends before the third update", 2, -1, 2, 3},
        {"cleared before its end", 2, 1, -1, 1},
        {"cleared after its end was reported", 2, 2, -1, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CorvaGame::TaskAdapter adapter;
        auto first = std::make_shared<CorvaGame::SceneTaskLoader>();
        auto action = std::make_shared<EndingAction>();
        first->AddAction(action, CorvaGame::TaskRuleFactory::Instance().EmptyRule());
        auto chained = std::make_shared<CorvaGame::SceneTaskLoader>();
        chained->AddAction(std::make_shared<EndingAction>(),
                           CorvaGame::TaskRuleFactory::Instance().EmptyRule());
        adapter.AddTask(first.get(), chained, "AfterLoadTerrain");
        adapter.InitTask(first);
        int chainedStarts = -1;
        int firstDropped = -1;
        for (int update = 0; update < 6; ++update)
        {
            if (update == c.endAtUpdate)
            {
                action->End();
            }
            if (update == c.clearAtUpdate)
            {
                adapter.ClearTask();
            }
            adapter.OnUpdate();
            if (chainedStarts < 0 && chained->State == CorvaGame::TaskState::TS_START)
            {
                chainedStarts = update;
            }
            if (firstDropped < 0 &&
                adapter.Task(std::string(CorvaGame::SceneDefine::FIRST_TASK_INNER_KEY)) == nullptr)
            {
                firstDropped = update;
            }
        }
        EXPECT_EQ(chainedStarts, c.chainedStarts);
        EXPECT_EQ(firstDropped, c.firstDropped);
    }
}

} // namespace
