// What the world's registration joins to the layers below it, with every registration of the game made
// and a map entered over the loopback game server from its files on disk: the server's map effects play
// under the current map's effect container, and the keep-alive's silence check waits while a map loads.

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/config/FrameworkConfig.h"
#include "framework/model/ModelServices.h"
#include "framework/model/ParticleCGameObject.h"
#include "framework/model/ParticleModule.h"
#include "framework/resource/ResourceServices.h"
#include "game/GameServices.h"
#include "game/app/Client.h"
#include "game/app/GameDataManager.h"
#include "game/world/GameSceneManager.h"
#include "game/world/scene/SceneData.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/scene/SceneEffectObjsFlag.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/SceneObject.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/scenes.h"
#include "tables/settings_framework.h"
#include "tables/settings_game.h"
#include "tables/world.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/game/net/NetManagerTestSupport.h"
#include "tests/game/world/SceneFileBuilder.h"

#include <gtest/gtest.h>

namespace
{

namespace fs = std::filesystem;
using CorvaFramework::FrameworkConfig;
using CorvaFramework::PathType;
using CorvaGame::Managers;
using CorvaGame::SceneDefine;
using NetManagerSupport::Body;
using SceneState = CorvaGame::SceneDefine::SceneState;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector3;

// The value is 2^32 + 1, so it needs more than 32 bits; a guid cut to 32 bits would read 1 and no
// longer equal the own role's.
constexpr uint64_t kSelf = 4294967297ull;
constexpr uint16_t kMap = 5;
// AddMap makes no row for this id. It serves only as the map id of a notice that must be refused.
constexpr uint16_t kOtherMap = 9;
// Goes into the map row's KeyName and into the enter notice. It differs from the row's Logic, from
// which the names of the map's files are made.
constexpr const char* kMapKey = "map_harbour";
// 48 by 32 tiles.
constexpr int32_t kTilesX = 48;
// The row count that turns server rows into grid rows: grid row = 32 - 1 - server row, and the
// same sum leads back.
constexpr int32_t kTilesZ = 32;
// The id of the effect's configuration row, as the server sends it. The bundle key below is a
// separate number, so the refusal log shows 700 while the played effect's AssetKey is 8301.
constexpr uint64_t kEffect = 700;
constexpr int32_t kEffectRes = 8301;
constexpr const char* kPrompt = "网络异常，请检查网络";

// Makes missing parent folders first, since an ofstream does not create them. Binary mode keeps
// the bytes as built, and an existing file is replaced.
void Write(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The client's managers once a frame, as the application's frame routine runs them.
class ClientUpdater : public Platform::Engine::Behaviour
{
protected:
    void Update() override { CorvaGame::Client::Instance().Update(); }
};

// A function, because the fixture's server member needs its changed option already in its
// initializer.
CorvaTest::GameServerOptions Silent()
{
    CorvaTest::GameServerOptions options;
    options.answerKeepAlive = false;
    return options;
}

// In game, connected to a server that answers no keep-alive, with the resource and particle modules the
// client's start-up installs; the map's files, the terrain shader and an effect bundle are on disk.
class WorldJoinsTest : public NetManagerSupport::NetManagerFixture
{
protected:
    // The data rows and files are made before EnterGame, so they are in place when a test sends
    // its first notice. A failed assertion here returns at once and gtest then skips the test
    // body, though TearDown still runs.
    void SetUp() override
    {
        CorvaFramework::InstallResourceServices();
        CorvaFramework::InstallModelServices();
        CorvaGame::RegisterGameServices();
        NetManagerFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so the managers the
        // tests dereference are checked here again.
        ASSERT_NE(Managers::Scene(), nullptr);
        ASSERT_NE(CorvaFramework::Modules::Particle(), nullptr);
        ASSERT_TRUE(ConnectTo(server));
        SceneObject::Create("ClientUpdater")->AddComponent<ClientUpdater>();
        // The same guid that SelfAppears sends, which makes the appearing player the own role.
        CorvaGame::GameDataManager::Instance().LastEnterRole = kSelf;
        AddMap();
        auto shader = AddBundle(SceneDefine::TERRAIN_SHAER_RES_KEY, "Shader/Terrain",
                                "Assets/ArtResource/Shader/TerrainSlice.shader",
                                {"shader", "TerrainSlice", "name=Unlit/Texture\nrenderQueue=2000\n"});
        ASSERT_NE(shader, nullptr);
        // The row is already in the pool by now; the change goes through the shared pointer that
        // AddBundle returned.
        shader->Type = CorvaFramework::AssetType::Shader;
        ASSERT_NE(AddBundle(kEffectRes, "Effect/Fountain", "Assets/Effect/fx.template",
                            {"template", "fx", "fx|ParticleSystem\nfx/glow|ParticleSystem,MeshRenderer"}),
                  nullptr);
        EnterGame();
    }
    void TearDown() override
    {
        NetManagerFixture::TearDown();
        // The pools are singletons and outlive the fixture, so rows left in them would be seen by
        // the next test in the process. The particle pool is cleared too, although only one test
        // fills it.
        for (CorvaFramework::IDataPool* pool : std::initializer_list<CorvaFramework::IDataPool*>{
                 &mapDataPool::Instance(), &SceneTerrainPicConfigDataPool::Instance(),
                 &SceneDynamicItemConfigDataPool::Instance(), &BundleInfoDataPool::Instance(),
                 &ParticleCfgDataPool::Instance()})
        {
            pool->Clear();
        }
        // Modules are held by name outside the fixture, and SetUp installs them anew for each
        // test.
        for (const char* name : {"CorvaFramework.ResourceModule", "CorvaFramework.BundleModule",
                                 "CorvaFramework.ParticleModule"})
        {
            CorvaFramework::FrameworkFactory::UnregisterModule(name);
        }
    }

    // Dereferences without a check; SetUp has asserted that the manager exists before a test body
    // can run.
    static CorvaGame::GameSceneManager& Scene() { return *Managers::Scene(); }

    // The map row, its scene and grid files, and terrain and object rows without pictures or objects,
    // so the first view ends at once and the map runs.
    static void AddMap()
    {
        // The table's row type named map, not std::map.
        auto row = std::make_shared<map>();
        row->Id = kMap;
        row->KeyName = kMapKey;
        row->Logic = "harbour_logic";
        mapDataPool::Instance().Add(kMap, row);
        const fs::path folder = FrameworkConfig::Instance().GetPersistentPath(PathType::SceneData);
        // Both files take their name from the hash of Logic, not of KeyName, and differ only in
        // the extension.
        const std::string hash = CorvaGame::SceneData::FileNameHash(row->Logic);
        // The scene name written here is the key under which the terrain and object rows below are
        // added, so the three must stay the same.
        Write(folder / (hash + ".map"), CorvaTest::SceneFileBuilder()
                                            .UInt16(1)
                                            .String("harbour_scene")
                                            .Float(0.16f)
                                            .Int32(0)
                                            .Int32(0)
                                            .Int32(0)
                                            .Bytes());
        // One zero cell for each tile: 48 * 32 = 1536 values.
        Write(folder / (hash + ".logic"), CorvaTest::SceneFileBuilder::LogicFile(
                                              kTilesX, kTilesZ, std::vector<uint32_t>(kTilesX * kTilesZ, 0)));
        auto terrain = std::make_shared<SceneTerrainPicConfig>();
        terrain->SceneName = "harbour_scene";
        terrain->MapTileX = kTilesX;
        terrain->MapTileZ = kTilesZ;
        SceneTerrainPicConfigDataPool::Instance().Add(terrain->SceneName, terrain);
        auto objects = std::make_shared<SceneDynamicItemConfig>();
        objects->SceneName = "harbour_scene";
        SceneDynamicItemConfigDataPool::Instance().Add(objects->SceneName, objects);
    }

    struct Source
    {
        std::string kind;
        std::string name;
        std::string content;
    };
    // One asset packed by the packer program into the packaged resource folder, and its bundle row.
    std::shared_ptr<BundleInfo> AddBundle(int32_t key, const std::string& path, const std::string& assetPath,
                                          const Source& source)
    {
        // One folder per key, so the bundles' asset.txt and list.txt do not overwrite each other.
        const fs::path folder = sources.Path() / std::to_string(key);
        fs::create_directories(folder);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the packer reads it.
        std::ofstream(folder / "asset.txt") << source.content;
        // For the effect this gives the line "template fx asset.txt".
        std::ofstream(folder / "list.txt") << source.kind << ' ' << source.name << " asset.txt\n";
        fs::create_directories(sources.Path() / "settings");
        std::string file = path + ".pkg";
        for (char& c : file)
        {
            // The cast to unsigned char is needed because tolower is undefined for negative values
            // other than EOF. "Effect/Fountain" becomes "effect/fountain.pkg" on disk, while the
            // row's Path keeps its capitals.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        const fs::path target = fs::path(FrameworkConfig::Instance().GetFullPath(PathType::Resource)) / file;
        fs::create_directories(target.parent_path());
        // The key is passed as unsigned, so a negative one would appear as its 32-bit value, -1 as
        // 4294967295. The quotes keep paths with spaces together.
        const std::string command = std::string(CORVA_PACK_PROGRAM) + " --settings '" +
                                    (sources.Path() / "settings").string() + "' bundle " +
                                    std::to_string(static_cast<uint32_t>(key)) + " '" + folder.string() +
                                    "' list.txt '" + target.string() + "' 2>/dev/null";
        // The packer's error text is discarded, so a failure shows only as this null. No row has
        // been added then, and the caller's assertion stops the set-up.
        if (std::system(command.c_str()) != 0)
        {
            return nullptr;
        }
        auto row = std::make_shared<BundleInfo>();
        row->Key = key;
        row->Path = path;
        row->AssetPath = assetPath;
        // Read after packing, so the row carries the real size of the packed file.
        row->BytesLength = static_cast<int64_t>(fs::file_size(target));
        BundleInfoDataPool::Instance().Add(row->Key, row);
        return row;
    }

    // Sends the frame only; the tests pump the network afterwards until the effect of the notice
    // can be seen.
    bool Send(uint16_t protocolId, const CorvaTest::Bytes& body)
    {
        return server.SendFrame(3, protocolId, body);
    }
    bool EnterMap()
    {
        auto notice = NetworkProtocol::EnterMapNtf::Create();
        // The notice's logic field carries the row's KeyName, not its Logic.
        notice->logic = kMapKey;
        return Send(NetworkProtocol::EnterMapNtf::protocolid, Body(*notice));
    }
    bool SelfAppears()
    {
        auto notice = NetworkProtocol::PlayerAppearNtf::Create();
        notice->player_guid = kSelf;
        notice->name = "Sample";
        notice->role_id = 1;
        // Server coordinates: row 16 from the top is grid row 32 - 1 - 16 = 15.
        notice->dst_x = 20;
        notice->dst_y = 16;
        notice->dye = NetworkProtocol::DYE_INFO::Create();
        notice->title_info = NetworkProtocol::TITLE_INFO::Create();
        notice->custom = NetworkProtocol::CUSTOM_INFO::Create();
        return Send(NetworkProtocol::PlayerAppearNtf::protocolid, Body(*notice));
    }
    bool MapEffect(uint16_t mapId, uint16_t x, uint16_t y)
    {
        auto notice = NetworkProtocol::NotifyMapEffect::Create();
        notice->effect_id = kEffect;
        notice->map_id = mapId;
        notice->x = x;
        notice->y = y;
        notice->num = 1;
        notice->life = 30000;
        return Send(NetworkProtocol::NotifyMapEffect::protocolid, Body(*notice));
    }

    // Returns a reference to the module's own collection, so a wait that calls it again sees
    // effects added meanwhile.
    static const std::unordered_map<std::string, std::shared_ptr<CorvaFramework::ParticleCGameObject>>&
    Effects()
    {
        return CorvaFramework::Modules::Particle()->Effects();
    }

    CorvaTest::GameServer server{Silent()};
    // Holds only the packer's input; the packed bundles go to the resource folder.
    CorvaTest::TempFolder sources{"corva-world-joins"};
};

TEST_F(WorldJoinsTest, AMapEffectPlaysAtItsTileUnderTheCurrentMapsContainerAndOneForAnotherMapIsRefused)
{
    auto row = std::make_shared<ParticleCfg>();
    row->Id = kEffect;
    row->ResKey = kEffectRes;
    row->Duration = 30.0F;
    ParticleCfgDataPool::Instance().Add(kEffect, row);
    ASSERT_TRUE(EnterMap());
    ASSERT_TRUE(SelfAppears());
    ASSERT_TRUE(PumpNetwork([] { return Scene().IsSceneRunning(); }));
    // The id comes from the map row that the notice named by its key, as the notice itself carries
    // no number.
    ASSERT_EQ(Scene().MapID(), kMap);
    // The effect loading of the running map puts its marker on the map's effect node.
    ASSERT_TRUE(PumpNetwork([] { return CorvaGame::SceneEffectObjsFlag::Instance() != nullptr; }));
    SceneObject& container = CorvaGame::SceneEffectObjsFlag::Instance()->GetSceneObject();
    ASSERT_EQ(container.Name(), SceneDefine::EFFECT_NODE_NAME);

    // The notice for this map comes after the other one, so once it has played both were handled.
    ASSERT_TRUE(MapEffect(kOtherMap, 3, 10));
    ASSERT_TRUE(MapEffect(kMap, 3, 10));
    ASSERT_TRUE(PumpNetwork([] { return !Effects().empty(); }));
    // The full line proves which map and effect were refused. The count of the bare prefix below
    // then shows that this was the sole refusal, so the notice for the current map was not refused
    // as well.
    EXPECT_EQ(log.Count("异常！将要播放的特效不属于当前场景：9, effect_id: 700"), 1u);
    EXPECT_EQ(log.Count("异常！将要播放的特效不属于当前场景："), 1u);
    ASSERT_EQ(Effects().size(), 1u) << "the other map's notice made nothing";
    // A copy of the shared pointer, so the effect stays alive through the later pumping whatever
    // happens to the collection. Taking the first entry is sound because the size was just
    // asserted to be one.
    const std::shared_ptr<CorvaFramework::ParticleCGameObject> effect = Effects().begin()->second;
    ASSERT_NE(effect->Go(), nullptr);
    // Compares addresses, so another node with the same name would not pass.
    EXPECT_EQ(effect->Go()->Parent(), &container);
    EXPECT_EQ(effect->AssetKey(), std::to_string(kEffectRes));
    // Server rows count from the top: row 10 is grid row 32 - 1 - 10 of the map the own role is on.
    const Vector3 tile{3 * SceneDefine::GRID_SIZE_DISTANCE, SceneDefine::ROLE_HEIGHT,
                       21 * SceneDefine::GRID_SIZE_DISTANCE / SceneDefine::SCALE_Z};
    EXPECT_EQ(effect->Go()->GetTransform().LocalPosition(), tile);
    // Its particle asset is loaded below it.
    ASSERT_TRUE(PumpNetwork([&] { return effect->MainGO() != nullptr; }));
    EXPECT_EQ(effect->MainGO()->Go()->Parent(), effect->Go());
}

TEST_F(WorldJoinsTest, ATilesLogTextPrintsTheServerRowOfTheMapTheOwnRoleIsOn)
{
    // Made before any map is entered and never changed. The different texts below therefore show
    // that toString looks up the current map when called, not when the tile is built.
    const CorvaFramework::Tile tile{20, 15};
    EXPECT_EQ(tile.toString(), "x:20,z:15") << "no map yet: the row as it is";
    ASSERT_TRUE(EnterMap());
    ASSERT_TRUE(SelfAppears());
    ASSERT_TRUE(PumpNetwork([] { return Scene().IsSceneRunning(); }));
    // Server rows count from the top of the 32 rows: the own role's row 16 is grid row 15.
    EXPECT_EQ(tile.toString(), "x:20,z:16");
    // The other end of the range: the last grid row, 31, is the server's top row, 32 - 1 - 31 = 0.
    EXPECT_EQ(CorvaFramework::Tile(0, 31).toString(), "x:0,z:0");
    // Differs from toString only in the capital letter, yet does no conversion.
    EXPECT_EQ(tile.ToString(), "(20,15)") << "the plain form keeps the grid row";
}

TEST_F(WorldJoinsTest, TheSilenceCheckWaitsWhileAMapLoadsAndPromptsOnceItRuns)
{
    // The server's last keep-alive return, then none.
    ASSERT_TRUE(Send(NetworkProtocol::ClientKeepAliveRet::protocolid, {}));
    // A tick above zero shows that the return was handled. The server answers none by itself, so
    // this one stays the last.
    ASSERT_TRUE(PumpNetwork([] { return Manager()->LastReciveKeepAliveTick() > 0; }));
    // The silence is measured from this second throughout the test.
    const int64_t armed = Manager()->LastReciveKeepAliveTick();
    ASSERT_TRUE(EnterMap());
    // Without the own role the load goes no further, which lets the test hold it here as long as
    // it needs.
    ASSERT_TRUE(PumpNetwork([] { return Scene().State() == SceneState::LoadBaseScene; }));

    // The map waits for the own role far past the silence limit.
    ASSERT_TRUE(StepToSecond(armed + CorvaGame::NetManager::KEEPALIVE_DELAYTICK + 30));
    EXPECT_EQ(Scene().State(), SceneState::LoadBaseScene);
    EXPECT_GT(Manager()->LastSendKeepAliveTick(), armed) << "keep-alives still go out";
    // An unchanged tick shows that the silence really lasted; a late return would also explain the
    // missing prompt.
    EXPECT_EQ(Manager()->LastReciveKeepAliveTick(), armed);
    // Box, log line and flag are checked one by one here, and all three are expected once the map
    // runs.
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(BoxTexts());
    EXPECT_FALSE(log.Contains("connection lost"));
    EXPECT_FALSE(Manager()->IsShowNetDisConnectMsg());

    ASSERT_TRUE(SelfAppears());
    ASSERT_TRUE(PumpNetwork([] { return Scene().IsSceneRunning(); }));
    // The limit was passed during loading, so no new waiting period is due: the prompt must come
    // by the next second.
    const int64_t running = Now();
    // The watch runs several times a second.
    const int64_t prompted = SecondWhen([this] { return !boxes.empty(); }, running + 1);
    // SecondWhen gives -1 when the condition was not met in time.
    ASSERT_NE(prompted, -1);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kPrompt});
    // The logged time counts from the last return, loading included, not from the start of the
    // map. With the return at second 100 and the prompt at 281 it would read 181 s.
    EXPECT_EQ(log.Count("connection lost: no keep-alive return for " + std::to_string(prompted - armed) +
                        " s (limit 150 s)"),
              1u);
    EXPECT_TRUE(Manager()->IsShowNetDisConnectMsg());
}

} // namespace
