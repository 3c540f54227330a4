// The base view load against the loopback game server, with real scene files, enciphered pictures and a
// shader bundle on disk: it waits for the own role, shows the pictures around it as slices under the
// terrain node and runs the map; pictures it cannot show count as done, a missing one ends the load,
// the previous map's slices go back to the pool once the next map is entered, and a load given up
// before the own role appeared ignores what arrives later.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/config/FrameworkConfig.h"
#include "framework/crypto/ConfigDefine.h"
#include "framework/crypto/TableCipher.h"
#include "framework/net/WireWriter.h"
#include "framework/resource/ResourceServices.h"
#include "game/app/Client.h"
#include "game/app/GameDataManager.h"
#include "game/world/scene/GameScene.h"
#include "game/world/GameSceneManager.h"
#include "game/world/scene/SceneData.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/WorldServices.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Shader.h"
#include "platform/engine/Texture2D.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/settings_framework.h"
#include "tables/settings_game.h"
#include "tables/world.h"
#include "tests/fixtures/ImageFiles.h"
#include "tests/fixtures/PackedFiles.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/game/net/NetManagerTestSupport.h"
#include "tests/game/world/OwnRoleSupport.h"
#include "tests/game/world/SceneFileBuilder.h"

#include <gtest/gtest.h>

namespace
{

namespace fs = std::filesystem;
using CorvaFramework::FrameworkConfig;
using CorvaFramework::PathType;
using CorvaGame::GameSceneManager;
using CorvaGame::Managers;
using CorvaGame::SceneDefine;
using SceneState = CorvaGame::SceneDefine::SceneState;
using CorvaTest::SceneFileBuilder;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector3;

constexpr uint64_t kSelf = 4294967297ull;
constexpr const char* kLoaded = "SceneTerrainLoadAction 首个可视区地形加载完成";

void Write(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

using NetManagerSupport::Body;

SceneObject* Root(const std::string& name)
{
    for (SceneObject* root : Platform::Engine::SceneManager::RootObjects())
    {
        if (root->Name() == name)
        {
            return root;
        }
    }
    return nullptr;
}

size_t Roots(const std::string& name)
{
    const auto roots = Platform::Engine::SceneManager::RootObjects();
    return static_cast<size_t>(std::count_if(roots.begin(), roots.end(),
                                             [&](const SceneObject* root) { return root->Name() == name; }));
}

std::vector<std::string> SliceNames()
{
    std::vector<std::string> names;
    if (SceneObject* terrain = Root(std::string(SceneDefine::TERRAIN_NAME)))
    {
        for (size_t i = 0; i < terrain->ChildCount(); ++i)
        {
            names.push_back(terrain->Child(i)->Name());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The client's managers once a frame, as the application's frame routine runs them.
class ClientUpdater : public Platform::Engine::Behaviour
{
protected:
    void Update() override { CorvaGame::Client::Instance().Update(); }
};

class TerrainBaseViewLoadTest : public NetManagerSupport::NetManagerFixture
{
protected:
    void SetUp() override
    {
        CorvaGame::RegisterWorldServices();
        CorvaFramework::InstallResourceServices();
        NetManagerFixture::SetUp();
        ASSERT_NE(Managers::Scene(), nullptr);
        ASSERT_TRUE(ConnectTo(server));
        SceneObject::Create("ClientUpdater")->AddComponent<ClientUpdater>();
        AddShaderBundle();
        CorvaGame::GameDataManager::Instance().LastEnterRole = kSelf;
    }
    void TearDown() override
    {
        if (HasFailure())
        {
            for (const auto& line : log.Lines())
            {
                std::printf("LOG %s\n", line.text.c_str());
            }
        }
        NetManagerFixture::TearDown();
        for (CorvaFramework::IDataPool* pool : std::initializer_list<CorvaFramework::IDataPool*>{
                 &mapDataPool::Instance(), &SceneTerrainPicConfigDataPool::Instance(),
                 &BundleInfoDataPool::Instance()})
        {
            pool->Clear();
        }
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.ResourceModule");
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.BundleModule");
        CorvaGame::ManagerFactory::Unregister("CorvaGame.GameSceneManager");
        CorvaTest::OwnRole::Forget();
    }

    static GameSceneManager& Scene() { return *Managers::Scene(); }

    // The slice shader in its bundle, under the key the terrain loads it by.
    void AddShaderBundle()
    {
        const fs::path source = sources.Path() / "shader";
        fs::create_directories(source);
        std::ofstream(source / "shader.txt") << "name=Unlit/Texture\nrenderQueue=2000\n";
        std::ofstream(source / "list.txt") << "shader TerrainSlice shader.txt\n";
        const fs::path target =
            fs::path(FrameworkConfig::Instance().GetFullPath(PathType::Resource)) / "shader/terrain.pkg";
        fs::create_directories(target.parent_path());
        fs::create_directories(sources.Path() / "settings");
        const auto id = static_cast<uint32_t>(SceneDefine::TERRAIN_SHAER_RES_KEY);
        const std::string command = std::string(CORVA_PACK_PROGRAM) + " --settings '" +
                                    (sources.Path() / "settings").string() + "' bundle " +
                                    std::to_string(id) + " '" + source.string() + "' list.txt '" +
                                    target.string() + "' 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        auto row = std::make_shared<BundleInfo>();
        row->Key = SceneDefine::TERRAIN_SHAER_RES_KEY;
        row->Path = "Shader/Terrain";
        row->AssetPath = "Assets/ArtResource/Shader/TerrainSlice.shader";
        row->Type = CorvaFramework::AssetType::Shader;
        row->BytesLength = static_cast<int64_t>(fs::file_size(target));
        BundleInfoDataPool::Instance().Add(row->Key, row);
    }

    // A map of 48 by 32 tiles (3 by 2 pictures) with its files, and its terrain row naming `pictures`.
    static void AddMap(uint16_t id, const std::string& key, const std::vector<std::string>& pictures,
                       int32_t rowTilesX = 48)
    {
        auto row = std::make_shared<map>();
        row->Id = id;
        row->KeyName = key;
        row->Logic = key + "_logic";
        mapDataPool::Instance().Add(id, row);
        const fs::path folder = FrameworkConfig::Instance().GetPersistentPath(PathType::SceneData);
        const std::string hash = CorvaGame::SceneData::FileNameHash(row->Logic);
        Write(folder / (hash + ".map"), SceneFileBuilder()
                                            .UInt16(1)
                                            .String(key + "_scene")
                                            .Float(0.16f)
                                            .Int32(0)
                                            .Int32(0)
                                            .Int32(0)
                                            .Bytes());
        Write(folder / (hash + ".logic"),
              SceneFileBuilder::LogicFile(48, 32, std::vector<uint32_t>(48 * 32, 0)));
        auto terrain = std::make_shared<SceneTerrainPicConfig>();
        terrain->SceneName = key + "_scene";
        terrain->MapTileX = rowTilesX;
        terrain->MapTileZ = 32;
        for (const std::string& name : pictures)
        {
            auto pic = std::make_shared<SceneTerrainPicData>();
            pic->ResKey = name;
            terrain->TerrainPicData.push_back(pic);
        }
        SceneTerrainPicConfigDataPool::Instance().Add(terrain->SceneName, terrain);
    }
    // An enciphered, packed picture file in the terrain folder.
    static void AddPicture(const std::string& name, const std::vector<uint8_t>& plain)
    {
        const fs::path folder = fs::path(FrameworkConfig::Instance().GetPersistentPath(PathType::Terrain));
        Write(folder / (name + ".jpg"),
              CorvaTest::Packed(CorvaTest::Deflate(CorvaFramework::TableCipher::Encrypt(plain))));
    }

    bool Send(uint16_t protocolId, const CorvaTest::Bytes& body)
    {
        return server.SendFrame(3, protocolId, body);
    }
    bool EnterMap(const std::string& key)
    {
        auto notice = NetworkProtocol::EnterMapNtf::Create();
        notice->logic = key;
        return Send(NetworkProtocol::EnterMapNtf::protocolid, Body(*notice));
    }
    bool SelfAppears()
    {
        auto notice = NetworkProtocol::PlayerAppearNtf::Create();
        notice->player_guid = kSelf;
        notice->name = "Sample";
        notice->role_id = 1;
        notice->dst_x = 20;
        notice->dst_y = 16;
        notice->dye = NetworkProtocol::DYE_INFO::Create();
        notice->title_info = NetworkProtocol::TITLE_INFO::Create();
        notice->custom = NetworkProtocol::CUSTOM_INFO::Create();
        return Send(NetworkProtocol::PlayerAppearNtf::protocolid, Body(*notice));
    }
    // The map entered and running, the own role placed.
    bool Shown(const std::string& key)
    {
        return EnterMap(key) && SelfAppears() &&
               PumpNetwork([&] { return Scene().KeyName() == key && Scene().IsSceneRunning(); });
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

    // The own role is the role manager's, made by the server's answers and asked through the production
    // scene hooks.
    CorvaTest::OwnRole ownRole;
    CorvaTest::GameServer server;
    CorvaTest::TempFolder sources{"corva-terrain"};
};

TEST_F(TerrainBaseViewLoadTest, TheFirstViewWaitsForTheOwnRoleThenShowsThePicturesAroundItAndRuns)
{
    AddMap(1, "map_a", {"a_0", "a_1", "a_2", "a_3", "a_4", "a_5"});
    for (int i = 0; i < 6; ++i)
    {
        AddPicture("a_" + std::to_string(i), CorvaTest::JpegFile(256, 256));
    }
    ASSERT_TRUE(EnterMap("map_a"));
    ASSERT_TRUE(PumpNetwork([] { return Scene().State() == SceneState::LoadBaseScene; }));
    Step(4);
    EXPECT_EQ(Scene().State(), SceneState::LoadBaseScene) << "no own role yet";
    EXPECT_EQ(Roots("Terrain"), 1u);
    EXPECT_TRUE(SliceNames().empty());

    ASSERT_TRUE(SelfAppears());
    ASSERT_TRUE(PumpNetwork([] { return Scene().IsSceneRunning(); }));
    EXPECT_EQ(Logged(kLoaded), 1u);
    EXPECT_EQ(Scene().SceneRoleLoadStep(), 0);
    EXPECT_EQ(SliceNames(), (std::vector<std::string>{"MapSlice0", "MapSlice1", "MapSlice2", "MapSlice3",
                                                      "MapSlice4", "MapSlice5"}));
    EXPECT_EQ(Scene().SliceTraceCount(), 6u);
    // Picture rows count from the top edge: picture 3 is the bottom-left one.
    SceneObject* terrain = Root("Terrain");
    ASSERT_NE(terrain, nullptr);
    SceneObject* bottomLeft = terrain->FindChild("MapSlice3");
    SceneObject* topRight = terrain->FindChild("MapSlice2");
    ASSERT_NE(bottomLeft, nullptr);
    ASSERT_NE(topRight, nullptr);
    EXPECT_EQ(bottomLeft->GetTransform().LocalPosition(), (Vector3{128, 0, 128}));
    EXPECT_EQ(topRight->GetTransform().LocalPosition(), (Vector3{640, 0, 384}));
    EXPECT_FLOAT_EQ(bottomLeft->GetTransform().LocalScale().x, 256.4F);
    const auto* renderer = bottomLeft->GetComponent<Platform::Engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->Enabled());
    ASSERT_NE(renderer->SharedMaterial(), nullptr);
    EXPECT_EQ(renderer->SharedMaterial()->ShaderName(), "Unlit/Texture");
    EXPECT_TRUE(renderer->SharedMaterial()->MainTexture()->Format() !=
                Platform::Engine::TextureFormat::ETC2_RGBA1)
        << "the picture was decoded into it";
    const std::string key = CorvaFramework::ConfigDefine::CFGFILE_KEY();
    for (const auto& line : log.Lines())
    {
        EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
    }
}

TEST_F(TerrainBaseViewLoadTest, UnshowablePicturesCountAsDoneAMissingOneEndsTheLoadAndTheOldSlicesGoBack)
{
    // a_1 names a file outside the terrain folder, a_2 is no enciphered picture, the row lists one
    // picture more than the map holds.
    AddMap(1, "map_a", {"a_0", "../a_1", "a_2", "a_3", "a_4", "a_5", "a_6"});
    for (const char* name : {"a_0", "a_3", "a_4", "a_5", "a_6"})
    {
        AddPicture(name, CorvaTest::JpegFile(256, 256));
    }
    Write(fs::path(FrameworkConfig::Instance().GetPersistentPath(PathType::Terrain)) / "a_2.jpg",
          {1, 2, 3, 4});
    // Where "../a_1" would lead: a picture that must not be shown.
    AddPicture("../a_1", CorvaTest::JpegFile(256, 256));
    ASSERT_TRUE(Shown("map_a"));
    EXPECT_EQ(SliceNames(), (std::vector<std::string>{"MapSlice0", "MapSlice3", "MapSlice4", "MapSlice5"}));
    EXPECT_EQ(Logged(kLoaded), 1u);

    // No picture of map_b is on the device: the first one ends the load with nothing shown, and the
    // slices of map_a go back to the pool once map_b is entered.
    AddMap(2, "map_b", {"b_0", "b_1", "b_2", "b_3", "b_4", "b_5"});
    ASSERT_TRUE(Shown("map_b"));
    EXPECT_EQ(Logged(kLoaded), 2u);
    EXPECT_TRUE(SliceNames().empty());
    EXPECT_EQ(Roots("Terrain"), 1u);
    EXPECT_EQ(Scene().SliceTraceCount(), 0u);
    EXPECT_EQ(Scene().SlicePool().IdleCount(), 4u);
    const std::string dump = Platform::Engine::SceneManager::Dump();
    EXPECT_EQ(dump.find("MapSlice"), std::string::npos) << dump;

    // Back on map_a, the parked slices are taken again rather than made anew.
    ASSERT_TRUE(Shown("map_a"));
    EXPECT_EQ(SliceNames().size(), 4u);
    EXPECT_EQ(Scene().SlicePool().IdleCount(), 0u);

    // A terrain row whose map size no grid can have is not used: the map still runs.
    AddMap(3, "map_c", {"a_0"}, 2147483647);
    ASSERT_TRUE(Shown("map_c"));
    EXPECT_EQ(Logged("map_c_scene terrain picture row: the map size 2147483647 x 32"), 1u);
}

TEST_F(TerrainBaseViewLoadTest, ALoadGivenUpBeforeTheOwnRoleAppearedIgnoresWhatArrivesLater)
{
    AddMap(1, "map_a", {"a_0", "a_1", "a_2", "a_3", "a_4", "a_5"});
    for (int i = 0; i < 6; ++i)
    {
        AddPicture("a_" + std::to_string(i), CorvaTest::JpegFile(256, 256));
    }
    ASSERT_TRUE(EnterMap("map_a"));
    ASSERT_TRUE(PumpNetwork([] { return Scene().State() == SceneState::LoadBaseScene; }));
    Scene().UnLoadScene();
    ASSERT_TRUE(PumpNetwork([] { return Scene().State() == SceneState::None; }));
    ASSERT_TRUE(SelfAppears());
    Step(8);
    EXPECT_EQ(Scene().State(), SceneState::None);
    EXPECT_EQ(Logged(kLoaded), 0u);
    EXPECT_TRUE(SliceNames().empty());
    EXPECT_EQ(Scene().SliceTraceCount(), 0u);
}

} // namespace
