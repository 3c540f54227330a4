// The streaming of a running map against the loopback game server, real picture files on disk and the
// HTTP peer's update mirror: the watched role's zone changes release the slices that left and load the
// new pictures one file a frame, missing pictures are fetched, checked against their listed digest and
// shown, damaged ones are deleted and counted off, what arrives after a stop builds nothing, the
// first-view variant fetches what it misses, and a map without shelter never streams its shelter.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/base/CoroutineUtility.h"
#include "framework/config/FrameworkConfig.h"
#include "framework/crypto/TableCipher.h"
#include "framework/download/DownloadModule.h"
#include "framework/download/DownloadProcess.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/kernel/MainThreadHandOver.h"
#include "framework/resource/ResourceServices.h"
#include "framework/resource/UpdateResourceQueries.h"
#include "framework/utility/FileUtility.h"
#include "game/app/Client.h"
#include "game/app/GameDataManager.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/world/GameSceneManager.h"
#include "game/world/SceneShelterLoadAction.h"
#include "game/world/SceneTerrainFirstViewLoadAction.h"
#include "game/world/SceneTerrainLoadAction.h"
#include "game/world/SceneTool.h"
#include "game/world/WorldServices.h"
#include "game/world/scene/GameScene.h"
#include "game/world/scene/ISceneTask.h"
#include "game/world/scene/SceneData.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/scene/SliceGO.h"
#include "game/world/scene/TaskAdapter.h"
#include "game/world/scene/TaskRules.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/settings_framework.h"
#include "tables/settings_game.h"
#include "tables/world.h"
#include "tests/fixtures/ImageFiles.h"
#include "tests/fixtures/PackedFiles.h"
#include "tests/fixtures/PollUntil.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/fixtures/httppeer/HttpPeer.h"
#include "tests/framework/download/DownloadTestSupport.h"
#include "tests/game/net/NetManagerTestSupport.h"
#include "tests/game/world/OwnRoleSupport.h"
#include "tests/game/world/SceneFileBuilder.h"

#include <gtest/gtest.h>

namespace
{

namespace fs = std::filesystem;
using CorvaFramework::DownloadModule;
using CorvaFramework::FrameworkConfig;
using CorvaFramework::PathType;
using CorvaFramework::Tile;
using CorvaGame::GameSceneManager;
using CorvaGame::Managers;
using CorvaGame::SceneDefine;
using CorvaGame::SceneTool;
using CorvaTest::SceneFileBuilder;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector3;

// Both ids lie above the 32-bit range (2^32 + 1 and 2^32 + 2), so code that cut them to 32 bits
// would end up with 1 and 2 and no longer find the roles.
constexpr uint64_t kSelf = 4294967297ull;
constexpr uint64_t kOther = 4294967298ull;
// 20 pictures by 2: wider than any view, so a move sideways changes what is seen.
constexpr int32_t kTilesX = 320;
constexpr int32_t kTilesZ = 32;
// A picture covers 16 by 16 tiles: 320 / 16 = 20 columns and 32 / 16 = 2 rows, so the map has 40
// zones, numbered 0 to 39.
constexpr int32_t kCols = kTilesX / 16;
constexpr int32_t kRows = kTilesZ / 16;

// Creates the folders on the way and replaces a file that is already there. The stream is a
// temporary that closes at the end of the statement, so the bytes can be read back as soon as this
// returns.
void Write(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Built from the inside out: a 256 by 256 JPEG is encrypted, then deflated, then packed. A loader
// has to undo the layers in the reverse order, which is why the tests can use a few plain bytes as
// a damaged picture.
std::vector<uint8_t> PackedPicture()
{
    return CorvaTest::Packed(
        CorvaTest::Deflate(CorvaFramework::TableCipher::Encrypt(CorvaTest::JpegFile(256, 256))));
}

using NetManagerSupport::Body;

// Looks at root objects only and returns the first of that name, or null when there is none.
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

// Sorted, because the order of the children depends on which file came in first, and because the
// set operations in the tests need sorted input. A node that does not exist gives an empty list,
// the same as a node without slices.
std::vector<std::string> SliceNames(const std::string& node = std::string(SceneDefine::TERRAIN_NAME))
{
    std::vector<std::string> names;
    if (SceneObject* terrain = Root(node))
    {
        for (size_t i = 0; i < terrain->ChildCount(); ++i)
        {
            names.push_back(terrain->Child(i)->Name());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The slice names of the view around a role model standing on a grid tile, as the streaming converts the
// zones.
std::vector<std::string> ViewSlices(const Tile& tile)
{
    // The buffer has the full index count, but only the first `size` entries are filled by the
    // call and read below.
    std::vector<int32_t> buffer(SceneDefine::SLICE_INDEX_COUNT);
    int32_t size = 0;
    const float gsd = SceneDefine::GRID_SIZE_DISTANCE;
    SceneTool::GetRoleViewZoneIndex(Vector3{static_cast<float>(tile.x) * gsd, 0.0f, static_cast<float>(tile.z) * gsd},
                                    &buffer, size, false);
    std::vector<std::string> names;
    for (int32_t i = 0; i < size; ++i)
    {
        const int32_t z = buffer[static_cast<size_t>(i)];
        // The view reaches past the edge of the map near its borders; indices outside 0 to 39 have
        // no slice.
        if (z >= 0 && z < kCols * kRows)
        {
            // Zones count rows from the bottom, slice names from the top, so the row is flipped
            // and the column stays. Zone 0 becomes 0 + 20 * (2 - 0 - 1) = MapSlice20, and zone 25
            // (row 1, column 5) becomes 5 + 20 * (2 - 1 - 1) = MapSlice5.
            names.push_back("MapSlice" + std::to_string(z % kCols + kCols * (kRows - z / kCols - 1)));
        }
    }
    // Text order, the same as in SliceNames: MapSlice10 comes before MapSlice2. The two lists can
    // be compared directly only because both sort this way.
    std::sort(names.begin(), names.end());
    return names;
}

// The number is that of the slice name and not of the view's zone index: w_5 is the picture of
// MapSlice5. The tests rely on this when they turn a slice name into a file.
std::string Picture(int32_t zone)
{
    return "w_" + std::to_string(zone);
}

// Ties the client's update to the engine's frames: as a component on a scene object it runs with
// each frame the tests step.
class ClientUpdater : public Platform::Engine::Behaviour
{
protected:
    void Update() override { CorvaGame::Client::Instance().Update(); }
};

// The on-demand list of the test: the digests of the files the mirror serves.
class ListedDigests final : public CorvaFramework::IUpdateResourceQueries
{
public:
    explicit ListedDigests(std::map<std::string, std::string>& digests) : m_Digests(digests) {}
    bool IsUnupdateResourceHas(const std::string&) override { return false; }
    bool ConfirmUnupdateResource(const std::string&) override { return false; }
    void RemoveUnupdateResource(const std::string&) override {}
    // No value for a file that was never served, so an unlisted file can be told from one listed
    // with a wrong digest.
    std::optional<std::string> UnupdateResourceDigest(const std::string& fileName) override
    {
        const auto found = m_Digests.find(fileName);
        return found == m_Digests.end() ? std::nullopt : std::optional<std::string>(found->second);
    }

private:
    // A reference to the fixture's map and not a copy: tests add digests with Serve long after
    // this object was installed, and they have to be seen. The map must therefore outlive the
    // installed object, which TearDown takes out again.
    std::map<std::string, std::string>& m_Digests;
};

// Runs the real client against a game server and an HTTP mirror, both inside the process. A test
// writes a map and its pictures with AddMap and AddAllPictures, enters it with Shown, moves the
// role with Place or the camera with Follow, and lets frames pass with Step, StepUntil or Settled.
// It then compares the slices under the terrain node with those ViewSlices works out for the same
// tile. Pictures to be downloaded are removed from the device and put on the mirror with Serve.
class TerrainStreamingTest : public NetManagerSupport::NetManagerFixture
{
protected:
    // The mirror serves the `served` folder, so that member has to be declared, and thereby
    // constructed, before `peer`.
    TerrainStreamingTest() : peer(served.Path().string()) {}

    void SetUp() override
    {
        // Both registrations come before the base set-up, and the scene manager is asked for only
        // after it.
        CorvaGame::RegisterWorldServices();
        CorvaFramework::InstallResourceServices();
        NetManagerFixture::SetUp();
        ASSERT_NE(Managers::Scene(), nullptr);
        ASSERT_TRUE(ConnectTo(server));
        SceneObject::Create("ClientUpdater")->AddComponent<ClientUpdater>();
        AddShaderBundle();
        // The same id that Shown puts into the appear message, so that the role which appears is
        // taken for the own one.
        CorvaGame::GameDataManager::Instance().LastEnterRole = kSelf;
        CorvaFramework::LoomUtility::Initialize();
        DownloadModule::StartUp();
        // Maps the downloader's plain path numbers to the framework's folders, so a download lands
        // where LocalPicture looks for it.
        DownloadModule::SetPathTypeSource(
            {[](int type) { return FrameworkConfig::Instance().GetSrcPath(static_cast<PathType>(type)); },
             [](int type) { return std::to_string(type); }});
        // The address for prompt answers; tests that need a download to be still running replace
        // it with the delay path.
        DownloadModule::SetUrls({peer.HttpsBase() + "fail/0"});
        CorvaFramework::IUpdateResourceQueries::Install(std::make_shared<ListedDigests>(digests));
    }
    void TearDown() override
    {
        // The log is printed for failed tests only, as a wait that ran out says little by itself.
        if (HasFailure())
        {
            for (const auto& line : log.Lines())
            {
                std::printf("LOG %s\n", line.text.c_str());
            }
        }
        // Downloads end first, because the path source and the digest list removed next are what
        // they work with.
        DownloadModule::End();
        DownloadModule::SetPathTypeSource({});
        CorvaFramework::IUpdateResourceQueries::Install(nullptr);
        NetManagerFixture::TearDown();
        // These tables are singletons of the process, so a row left here would turn up in the next
        // test, where the map ids and names are used again.
        for (CorvaFramework::IDataPool* pool : std::initializer_list<CorvaFramework::IDataPool*>{
                 &mapDataPool::Instance(), &SceneTerrainPicConfigDataPool::Instance(),
                 &SceneShelterPicConfigDataPool::Instance(), &BundleInfoDataPool::Instance()})
        {
            pool->Clear();
        }
        // Takes back what SetUp registered, so that the next fixture starts without these modules.
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.ResourceModule");
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.BundleModule");
        CorvaGame::ManagerFactory::Unregister("CorvaGame.GameSceneManager");
        CorvaTest::OwnRole::Forget();
    }

    // The watched role is the real own role, asked through the production scene hooks: its model stands
    // on a grid tile.
    void Place(Tile tile)
    {
        CorvaGame::Role* self = Managers::Role()->Self();
        ASSERT_NE(self, nullptr);
        ASSERT_NE(self->Model(), nullptr);
        // Remembered because the tests work out the expected view from it and the next Shown
        // announces the role at this place.
        watched = tile;
        Stand(*self, tile);
    }
    // The camera follows another role standing on a grid tile.
    void Follow(Tile tile)
    {
        CorvaGame::Role* other = Managers::Role()->CreateRole(CorvaGame::eRoleType::Player, kOther);
        ASSERT_NE(other, nullptr);
        ASSERT_NE(other->Model(), nullptr);
        Stand(*other, tile);
        // Switched last, when the other role already has a model standing on its tile.
        Managers::Role()->CameraFollowID = kOther;
    }
    static void Stand(CorvaGame::Role& role, Tile tile) { CorvaTest::OwnRole::Place(role, tile); }

    // Dereferences without a check; SetUp has asserted that the manager exists.
    static GameSceneManager& Scene() { return *Managers::Scene(); }

    // Gives null when the terrain task is not there yet or when the action is of another type. The
    // action belongs to the scene that is running, so the pointer must be fetched again after
    // another map has been entered.
    template <class A> static A* Action(const std::string& name)
    {
        CorvaGame::ISceneTask* task = Scene().Scene()->Adapter().Task("AfterLoadTerrain");
        return task != nullptr ? dynamic_cast<A*>(task->Action(name)) : nullptr;
    }
    // Null until the map's terrain task exists. Shown waits for it, which is why the tests use the
    // result unchecked afterwards.
    static CorvaGame::SceneTerrainLoadAction* Streaming()
    {
        return Action<CorvaGame::SceneTerrainLoadAction>("DynamicTerrainLoadAction");
    }

    void AddShaderBundle() { AddShaderBundle(SceneDefine::TERRAIN_SHAER_RES_KEY, "terrain"); }
    // A slice shader in its bundle, under the key an action loads it by.
    void AddShaderBundle(int32_t key, const std::string& name)
    {
        const fs::path source = sources.Path() / ("shader_" + name);
        fs::create_directories(source);
        // The bundle's source is two text files: the shader's description and a list that names it
        // for the pack program.
        std::ofstream(source / "shader.txt") << "name=Unlit/" << name << "\nrenderQueue=2000\n";
        std::ofstream(source / "list.txt") << "shader TerrainSlice shader.txt\n";
        const fs::path target = fs::path(FrameworkConfig::Instance().GetFullPath(PathType::Resource)) /
                                ("shader/" + name + ".pkg");
        fs::create_directories(target.parent_path());
        fs::create_directories(sources.Path() / "settings");
        const auto id = static_cast<uint32_t>(key);
        // The real pack program builds the bundle, so loading it goes through the production
        // format. The paths are quoted for the shell and its error output is dropped; a failure
        // shows in the exit code alone.
        const std::string command = std::string(CORVA_PACK_PROGRAM) + " --settings '" +
                                    (sources.Path() / "settings").string() + "' bundle " +
                                    std::to_string(id) + " '" + source.string() + "' list.txt '" +
                                    target.string() + "' 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        auto row = std::make_shared<BundleInfo>();
        row->Key = key;
        row->Path = "Shader/" + name;
        row->AssetPath = "Assets/ArtResource/Shader/" + name + ".shader";
        row->Type = CorvaFramework::AssetType::Shader;
        // Taken from the finished file, so the row can be filled only after the pack program has
        // run.
        row->BytesLength = static_cast<int64_t>(fs::file_size(target));
        BundleInfoDataPool::Instance().Add(row->Key, row);
    }

    // The wide map with one picture file per zone, w_0 ... w_39; its picture list may name only the first
    // `pictures` of them.
    static void AddMap(uint16_t id, const std::string& key, int32_t pictures = kCols * kRows)
    {
        auto row = std::make_shared<map>();
        row->Id = id;
        row->KeyName = key;
        row->Logic = key + "_logic";
        mapDataPool::Instance().Add(id, row);
        const fs::path folder = FrameworkConfig::Instance().GetPersistentPath(PathType::SceneData);
        // The files on disk are named after a hash of the logic name, and the .map and .logic file
        // share it.
        const std::string hash = CorvaGame::SceneData::FileNameHash(row->Logic);
        // The scene name written here, the key plus "_scene", is the one the picture tables are
        // looked up by; it must match the row's SceneName below.
        Write(folder / (hash + ".map"), SceneFileBuilder()
                                            .UInt16(1)
                                            .String(key + "_scene")
                                            .Float(0.16f)
                                            .Int32(0)
                                            .Int32(0)
                                            .Int32(0)
                                            .Bytes());
        Write(folder / (hash + ".logic"),
              SceneFileBuilder::LogicFile(kTilesX, kTilesZ, std::vector<uint32_t>(kTilesX * kTilesZ, 0)));
        auto terrain = std::make_shared<SceneTerrainPicConfig>();
        terrain->SceneName = key + "_scene";
        terrain->MapTileX = kTilesX;
        terrain->MapTileZ = kTilesZ;
        // Entry i names the picture of slice i. With 20 pictures the list ends at w_19, the last
        // of the top row, and the bottom row's w_20 to w_39 stay unnamed.
        for (int32_t i = 0; i < pictures; ++i)
        {
            auto pic = std::make_shared<SceneTerrainPicData>();
            pic->ResKey = Picture(i);
            terrain->TerrainPicData.push_back(pic);
        }
        SceneTerrainPicConfigDataPool::Instance().Add(terrain->SceneName, terrain);
    }
    static fs::path LocalPicture(const std::string& name)
    {
        return fs::path(FrameworkConfig::Instance().GetPersistentPath(PathType::Terrain)) / (name + ".jpg");
    }
    static void AddAllPictures()
    {
        // Writes all 40 files whatever the map's list says, so a test with a short list shows the
        // effect of the list and not of absent files.
        for (int32_t i = 0; i < kCols * kRows; ++i)
        {
            Write(LocalPicture(Picture(i)), PackedPicture());
        }
    }
    // A picture on the mirror, listed with the digest of `listed` (the served bytes by default).
    void Serve(const std::string& name, const std::vector<uint8_t>& bytes,
               std::optional<std::vector<uint8_t>> listed = std::nullopt)
    {
        Write(served.Path() / "Scene" / "Terrain" / (name + ".jpg"), bytes);
        // The digest normally belongs to the served bytes. Passing other bytes as `listed` makes
        // an intact download fail its check.
        digests[name + ".jpg"] = CorvaFramework::FileUtility::GetMD5HashFromBytes(listed.value_or(bytes));
    }
    // Searches the mirror's log for the name with its extension, so w_1 does not match a request
    // for w_11.jpg.
    bool Requested(const std::string& name) const
    {
        for (const std::string& line : peer.RequestLog())
        {
            if (line.find(name + ".jpg") != std::string::npos)
            {
                return true;
            }
        }
        return false;
    }

    bool Send(uint16_t protocolId, const CorvaTest::Bytes& body)
    {
        return server.SendFrame(3, protocolId, body);
    }
    bool Shown(const std::string& key)
    {
        auto enter = NetworkProtocol::EnterMapNtf::Create();
        enter->logic = key;
        auto appear = NetworkProtocol::PlayerAppearNtf::Create();
        appear->player_guid = kSelf;
        appear->name = "Sample";
        appear->role_id = 1;
        appear->dst_x = watched.x;
        // The server counts rows from the other side: z = 16 is sent as 32 - 1 - 16 = 15. Placed
        // checks that the client turns it back into the same tile.
        appear->dst_y = kTilesZ - 1 - watched.z;
        appear->dye = NetworkProtocol::DYE_INFO::Create();
        appear->title_info = NetworkProtocol::TITLE_INFO::Create();
        appear->custom = NetworkProtocol::CUSTOM_INFO::Create();
        // The order matters and each step needs the one before: the map is entered, the role
        // appears, the scene runs, the streaming action exists, its first pass is done, and the
        // role stands where expected. The chain stops at the first step that fails.
        return Send(NetworkProtocol::EnterMapNtf::protocolid, Body(*enter)) &&
               Send(NetworkProtocol::PlayerAppearNtf::protocolid, Body(*appear)) &&
               PumpNetwork([&] { return Scene().KeyName() == key && Scene().IsSceneRunning(); }) &&
               StepUntil([] { return Streaming() != nullptr; }) && Settled() && Placed();
    }
    // The appear put the own role's model on `watched`.
    bool Placed() const
    {
        const CorvaGame::Role* self = Managers::Role()->Self();
        // Reports the mismatch here, where the cause is known, and also returns it, so that the
        // caller's assertion on Shown ends the test.
        EXPECT_TRUE(self != nullptr && self->Model() != nullptr && self->Model()->LogicPos() == watched);
        return self != nullptr && self->Model() != nullptr && self->Model()->LogicPos() == watched;
    }
    // The streaming's pass for the watched role's place is done (it starts in the frame after a move).
    bool Settled()
    {
        // Right after a move HaveChangeZone is still false. Without this frame the wait below
        // would be satisfied at once, before the pass had begun.
        Step();
        return StepUntil([] { return !Streaming()->HaveChangeZone(); });
    }
    // Steps frames until the condition holds, waiting for another thread's next hand-over when a few
    // frames do not bring it.
    bool StepUntil(const std::function<bool()>& condition)
    {
        // Read before the condition is checked: a hand-over that arrives between the check and the
        // wait is already beyond this count, so the wait returns at once instead of missing it.
        uint64_t seen = CorvaFramework::MainThreadHandOver::Count();
        int frames = 0;
        while (!condition())
        {
            // Up to 30 frames are run without waiting, which is enough for work the main thread
            // can finish alone. Only then does the loop block for another thread. The condition is
            // checked before each frame, so one that already holds costs no frame.
            if (frames < 30)
            {
                Step();
                ++frames;
                continue;
            }
            // Bounded by kSoon, so a condition that can no longer come true fails the test instead
            // of hanging it.
            if (!CorvaFramework::MainThreadHandOver::WaitBeyond(seen, CorvaTest::kSoon))
            {
                ADD_FAILURE() << "condition never held";
                return false;
            }
            seen = CorvaFramework::MainThreadHandOver::Count();
            // The hand-over may need several frames to take effect, so the full number is granted
            // again.
            frames = 0;
        }
        return true;
    }
    // Counts lines and not occurrences: a line that contains the text twice counts once.
    size_t Logged(const std::string& text) const
    {
        size_t count = 0;
        for (const auto& line : log.Lines())
        {
            count += line.text.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

public:
    // Keeps the names of the windows that were hidden, which is what a false second value means;
    // messages that show a window are dropped. It is public because each test body is a derived
    // class, and C++ does not let that form `&TerrainStreamingTest::OnWindow` for a protected
    // member.
    void OnWindow(const CorvaFramework::BaseMessage& message)
    {
        if (!message.Get<bool>(1))
        {
            windows.push_back(message.Get<std::string>(0));
        }
    }

protected:
    // The own role is the role manager's, made by the server's answers and asked through the production
    // scene hooks.
    CorvaTest::OwnRole ownRole;
    CorvaTest::GameServer server;
    std::vector<std::string> windows;
    CorvaTest::TempFolder sources{"corva-streaming"};
    // Must stay above `peer`, which is constructed with this folder's path.
    CorvaTest::TempFolder served{"corva-streaming-served"};
    DownloadTest::Settings trust{DownloadTest::TrustPeer()};
    CorvaTest::HttpPeer peer;
    // Filled by Serve and read through the installed ListedDigests, which refers to this very map.
    std::map<std::string, std::string> digests;
    // Where the own role stands; the server's appear places it there.
    Tile watched{120, 16};
};

TEST_F(TerrainStreamingTest, StandingStillCostsNothingAndAZoneSidewaysSwapsOnlyTheEdgesOneFileAFrame)
{
    AddMap(1, "map_w");
    AddAllPictures();
    ASSERT_TRUE(Shown("map_w"));
    EXPECT_EQ(Logged("SceneTerrainLoadAction 动态处理地形"), 1u);
    const std::vector<std::string> first = ViewSlices(watched);
    EXPECT_EQ(SliceNames(), first);
    // The first view's slices are adopted: the streaming's first pass builds none.
    const int64_t made = CorvaGame::SliceGO::InstanceCount();
    // Frames without a move: the count of slices ever made would give away one that was built and
    // released again, which the names alone would not show.
    Step(10);
    EXPECT_EQ(CorvaGame::SliceGO::InstanceCount(), made);
    EXPECT_FALSE(Streaming()->HaveChangeZone());

    // A move inside the stand zone changes nothing.
    Place({watched.x + 3, watched.z});
    // From x = 120 to 123 the role stays in column 123 / 16 = 7, so no pass starts.
    Step(5);
    EXPECT_EQ(SliceNames(), first);
    EXPECT_EQ(CorvaGame::SliceGO::InstanceCount(), made);

    // One picture to the right: the column that left goes back in the frame of the change, then the new
    // column comes one file a frame.
    Place({watched.x + 16, watched.z});
    // Now x = 139 and the column is 139 / 16 = 8, one further to the right.
    const std::vector<std::string> next = ViewSlices(watched);
    std::vector<std::string> kept;
    std::set_intersection(first.begin(), first.end(), next.begin(), next.end(), std::back_inserter(kept));
    // Both checks keep the test from passing emptily: at least one slice has to leave and at least
    // one has to come.
    ASSERT_LT(kept.size(), first.size());
    ASSERT_LT(kept.size(), next.size());
    // The first frame after the move only gives slices back; the loading starts in the next one,
    // so exactly the kept ones remain.
    Step();
    EXPECT_EQ(SliceNames(), kept);
    const size_t fresh = next.size() - kept.size();
    // Every frame has to add exactly one slice. Two files in one frame, or a frame without any,
    // would break the count at that step.
    for (size_t file = 1; file <= fresh; ++file)
    {
        Step();
        EXPECT_EQ(SliceNames().size(), kept.size() + file) << "one file a frame";
    }
    EXPECT_EQ(SliceNames(), next);
    EXPECT_FALSE(Streaming()->HaveChangeZone());
    // The scene's own record has to agree with what hangs under the node, with no released slice
    // left in it.
    EXPECT_EQ(Scene().SliceTraceCount(), next.size());
    EXPECT_TRUE(peer.RequestLog().empty()) << "every picture was on the device";

    // A far move into the bottom-left corner (zone 0) loads its ground.
    Place(Tile{1, 1});
    // The number of frames is not pinned for this move: almost the whole view is new, and only the
    // final state counts.
    ASSERT_TRUE(Settled());
    EXPECT_EQ(SliceNames(), ViewSlices(watched));
    EXPECT_NE(std::find(SliceNames().begin(), SliceNames().end(), "MapSlice" + std::to_string(kCols)),
              SliceNames().end());
}

// The map's picture list names only the top row's pictures: the bottom row's zones have no file, are
// counted off, and the streaming goes on with every later move.
TEST_F(TerrainStreamingTest, ZonesAShortPictureListNamesNoFileForAreCountedOffAndTheStreamingGoesOn)
{
    // Only w_0 to w_19 are listed, although all 40 files are on the device.
    AddMap(1, "map_w", kCols);
    AddAllPictures();
    ASSERT_TRUE(Shown("map_w"));
    // Keeps the names whose number is below 20, that is, the slices of the top row.
    const auto topRow = [](const std::vector<std::string>& names)
    {
        std::vector<std::string> top;
        for (const std::string& name : names)
        {
            if (std::stoi(name.substr(std::string("MapSlice").size())) < kCols)
            {
                top.push_back(name);
            }
        }
        return top;
    };
    // Place updates `watched`, so the steps add up: x goes from 120 to 136, 152 and 168. A pass
    // left busy by the unlisted zones would already fail the first wait.
    for (int32_t step = 1; step <= 3; ++step)
    {
        SCOPED_TRACE(step);
        Place({watched.x + 16, watched.z});
        ASSERT_TRUE(Settled());
        const std::vector<std::string> view = ViewSlices(watched);
        // Without a bottom row in view there would be no unlisted zone to count off.
        ASSERT_LT(topRow(view).size(), view.size()) << "the view covers both rows";
        EXPECT_EQ(topRow(SliceNames()), topRow(view));
        EXPECT_EQ(SliceNames(), topRow(SliceNames())) << "nothing of the bottom row is built";
    }
    // A zone without a listed file must not turn into a download either.
    EXPECT_TRUE(peer.RequestLog().empty());
}

TEST_F(TerrainStreamingTest, TheCameraFollowingAnotherRoleStreamsThatRoleAndNeverDetectsATransfer)
{
    AddMap(1, "map_w");
    AddAllPictures();
    ASSERT_TRUE(Shown("map_w"));
    // The own role jumps far as well: no transfer while the camera follows another role.
    const Tile other{200, 16};
    // An assertion inside a helper only leaves the helper; this wrapper makes a failure there end
    // the test as well.
    ASSERT_NO_FATAL_FAILURE(Follow(other));
    // The two roles stand in columns 40 / 16 = 2 and 200 / 16 = 12, far enough apart that the
    // slices tell whose view was loaded.
    Place(Tile{40, 16});
    ASSERT_TRUE(Settled());
    EXPECT_EQ(SliceNames(), ViewSlices(other));
    EXPECT_EQ(Streaming()->IsMapTransfer(), 0);
}

TEST_F(TerrainStreamingTest, ASameMapTransferWithNothingToLoadHidesTheLoadingWindowAtOnce)
{
    AddMap(1, "map_w");
    AddAllPictures();
    ASSERT_TRUE(Shown("map_w"));
    Bus().Register(static_cast<int32_t>(CorvaGame::NOTIFY::WndVisable),
                   CorvaFramework::OnMessage(this, &TerrainStreamingTest::OnWindow));
    const Tile start = watched;
    // A transfer delay keeps the old slices while the new ones come: 16 cells right loads one column.
    Scene().SetIsSameMapTransDelay(true);
    // The delay was set before the move: the column that falls out of view stays, and the way back
    // further down depends on it.
    Place({watched.x + 16, watched.z});
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(StepUntil([] { return !Scene().IsSameMapTransDelay(); })) << "ended once its files were in";
    // Back by 16 cells: every slice is still there, so the window is hidden in the frame of the change.
    Scene().SetIsSameMapTransDelay(true);
    // Drops the messages of the first transfer, so that the final check sees those of the second
    // alone.
    windows.clear();
    const int64_t made = CorvaGame::SliceGO::InstanceCount();
    Place(start);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Streaming()->IsMapTransfer(), 0);
    // The flag has to clear itself on this path too, although no file arrives that could end the
    // delay.
    EXPECT_FALSE(Scene().IsSameMapTransDelay());
    EXPECT_EQ(CorvaGame::SliceGO::InstanceCount(), made) << "nothing was loaded";
    // One more frame is given before the recorded messages are read. The list must then hold
    // exactly one entry, so a second hide message would fail as well.
    Step();
    EXPECT_EQ(windows, (std::vector<std::string>{"Loading"}));
}

TEST_F(TerrainStreamingTest, MissingPicturesAreFetchedCheckedAndShownDamagedOnesAreDeletedAndThePassEnds)
{
    AddMap(1, "map_w");
    AddAllPictures();
    ASSERT_TRUE(Shown("map_w"));
    // Two pictures of the column that comes into view one picture to the right.
    const std::vector<std::string> first = ViewSlices(watched);
    const Tile right{watched.x + 16, watched.z};
    std::vector<std::string> fresh;
    const std::vector<std::string> next = ViewSlices(right);
    // What is in the new view and not in the old one: the slices that have to be loaded after the
    // move.
    std::set_difference(next.begin(), next.end(), first.begin(), first.end(), std::back_inserter(fresh));
    ASSERT_GE(fresh.size(), 2u);
    // Cutting off the 8 characters of "MapSlice" leaves the number, which is also the picture's
    // number.
    const std::string missing = Picture(std::stoi(fresh[0].substr(8)));
    const std::string undecodable = Picture(std::stoi(fresh[1].substr(8)));
    fs::remove(LocalPicture(missing));
    fs::remove(LocalPicture(undecodable));
    Serve(missing, PackedPicture());
    // Served with its true digest, so the download passes the check and only the unpacking fails.
    // The digest failure is a separate case further down.
    Serve(undecodable, {1, 2, 3, 4, 5, 6, 7, 8});

    Place(right);
    ASSERT_TRUE(StepUntil([&] { return Requested(missing) && Requested(undecodable); }));
    // The pass has to end although one of its pictures can never be shown; a zone that is not
    // counted off would keep it busy.
    ASSERT_TRUE(Settled());
    const std::vector<std::string> names = SliceNames();
    EXPECT_NE(std::find(names.begin(), names.end(), fresh[0]), names.end()) << "the fetched one is shown";
    EXPECT_EQ(std::find(names.begin(), names.end(), fresh[1]), names.end());
    EXPECT_TRUE(fs::exists(LocalPicture(missing))) << "kept once its digest matched";
    EXPECT_FALSE(fs::exists(LocalPicture(undecodable))) << "a download that does not unpack is deleted";
    EXPECT_EQ(Logged("Terrain图块异常，将被删除："), 1u);

    // A damaged local picture is deleted and counted off; a download whose digest differs fails.
    Write(LocalPicture(missing), {9, 9, 9});
    fs::remove(LocalPicture(undecodable));
    // The bytes are a good picture, but the listed digest is that of a single zero byte, so the
    // check refuses them before they are unpacked.
    Serve(undecodable, PackedPicture(), std::vector<uint8_t>{0});
    // Far enough away (x goes from 136 to 296) that the column leaves the view and has to be
    // loaded again on the way back.
    Place(Tile{watched.x + 160, watched.z});
    ASSERT_TRUE(Settled());
    Place(right);
    ASSERT_TRUE(StepUntil([&] { return Logged("Terrain图块下载失败：" + undecodable + ".jpg") == 1; }));
    ASSERT_TRUE(Settled());
    EXPECT_FALSE(fs::exists(LocalPicture(missing)));
    EXPECT_FALSE(fs::exists(LocalPicture(undecodable))) << "refused bytes are never kept";
    // Names the reason for the refusal: the failed download above must come from the digest and
    // not from the connection.
    EXPECT_EQ(Logged("its digest differs from the listed one"), 1u);
}

TEST_F(TerrainStreamingTest, APictureOfNoBytesIsCountedOffAndThePassEnds)
{
    AddMap(1, "map_w");
    AddAllPictures();
    ASSERT_TRUE(Shown("map_w"));
    const std::vector<std::string> first = ViewSlices(watched);
    const Tile right{watched.x + 16, watched.z};
    const std::vector<std::string> next = ViewSlices(right);
    std::vector<std::string> fresh;
    std::set_difference(next.begin(), next.end(), first.begin(), first.end(), std::back_inserter(fresh));
    ASSERT_GE(fresh.size(), 2u);
    // The pass waits for one picture the mirror answers late; the others come from the device.
    const std::string late = Picture(std::stoi(fresh[0].substr(8)));
    fs::remove(LocalPicture(late));
    Serve(late, PackedPicture());
    // The late answer leaves time to look at the pass while exactly one picture is outstanding.
    DownloadModule::SetUrls({peer.HttpsBase() + "delay/1000"});
    Place(right);
    ASSERT_TRUE(StepUntil([] { return Streaming()->Fetch().InFlightCount() == 1; }));
    // The pictures on the device are in by now, so the one still counted is the late one.
    ASSERT_TRUE(StepUntil([] { return Streaming()->NeedLoadCount() == 1; }));
    ASSERT_TRUE(Streaming()->HaveChangeZone());

    // Its bytes turn out empty: nothing shows its zone, and the pass ends with the report.
    Streaming()->OnTerrainLoadEnd(late, {});
    // The end of the load was reported by hand with empty bytes, without waiting for the mirror.
    // The report has to do both things: write the line and take the picture off the count.
    EXPECT_EQ(Logged(late + " @@@ 读取失败！"), 1u);
    EXPECT_FALSE(Streaming()->HaveChangeZone()) << "the pass is not left busy";
    EXPECT_EQ(Streaming()->NeedLoadCount(), 0);
    const std::vector<std::string> names = SliceNames();
    EXPECT_EQ(std::find(names.begin(), names.end(), fresh[0]), names.end());
    // Exactly one zone stays bare, the one whose bytes were empty.
    EXPECT_EQ(names.size(), next.size() - 1) << "the other new pictures are shown";

    // A key that is none of the map's pictures builds nothing and counts nothing off.
    Streaming()->OnTerrainLoadEnd("w_x", {});
    // The count stays at 0 and does not drop to -1; a negative count would disturb the balance of
    // the next pass.
    EXPECT_EQ(Streaming()->NeedLoadCount(), 0);
    EXPECT_EQ(Logged("@@@ 读取失败！"), 1u);
}

TEST_F(TerrainStreamingTest, ADownloadThatCompletesAfterTheStopBuildsNothing)
{
    AddMap(1, "map_w");
    AddAllPictures();
    ASSERT_TRUE(Shown("map_w"));
    const Tile right{watched.x + 16, watched.z};
    std::vector<std::string> fresh;
    const std::vector<std::string> first = ViewSlices(watched);
    const std::vector<std::string> next = ViewSlices(right);
    std::set_difference(next.begin(), next.end(), first.begin(), first.end(), std::back_inserter(fresh));
    ASSERT_FALSE(fresh.empty());
    const std::string late = Picture(std::stoi(fresh[0].substr(8)));
    fs::remove(LocalPicture(late));
    // The mirror answers after a second of real time, when the map is gone.
    Serve(late, PackedPicture());
    DownloadModule::SetUrls({peer.HttpsBase() + "delay/1000"});
    Place(right);
    ASSERT_TRUE(StepUntil([&] { return Streaming()->Fetch().InFlightCount() == 1; }));
    // Task ids start at 1, so the only running download is found under that number.
    EXPECT_EQ(Streaming()->Fetch().InFlight(1)->first, late);
    // The map is unloaded while the request is still open; the wait below goes on until the scene
    // has reported that it is gone.
    Scene().UnLoadScene();
    ASSERT_TRUE(PumpNetwork([] { return Scene().State() == SceneDefine::SceneState::None; }));
    // The download ends after the stop; its hand-over reaches the main thread and builds nothing.
    ASSERT_TRUE(StepUntil(
        []
        {
            // The download is over when no process has a task left; a process that does not exist
            // counts as idle.
            for (int pid = 0; pid < DownloadModule::ThreadCount; ++pid)
            {
                if (DownloadModule::Process(pid) != nullptr && DownloadModule::Process(pid)->TaskCount() > 0)
                {
                    return false;
                }
            }
            return true;
        }));
    // An idle downloader does not yet mean that its result was handled: these frames let the
    // hand-over run on the main thread, where a wrong build would happen.
    Step(5);
    // Rules out the trivial explanation that nothing was built because nothing had been asked for.
    EXPECT_TRUE(Requested(late));
    const std::vector<std::string> names = SliceNames();
    EXPECT_EQ(std::find(names.begin(), names.end(), fresh[0]), names.end());
    EXPECT_FALSE(fs::exists(LocalPicture(late))) << "nothing of it is kept";
}

TEST_F(TerrainStreamingTest, TheFirstViewVariantFetchesWhatItMissesWithTaskIdsOneAndTwoAndThenEnds)
{
    AddMap(1, "map_w");
    AddAllPictures();
    ASSERT_TRUE(Shown("map_w"));
    const std::vector<std::string> view = ViewSlices(watched);
    ASSERT_GE(view.size(), 3u);
    const std::string a = Picture(std::stoi(view[0].substr(8)));
    const std::string b = Picture(std::stoi(view[1].substr(8)));
    const std::string damaged = Picture(std::stoi(view[2].substr(8)));
    fs::remove(LocalPicture(a));
    fs::remove(LocalPicture(b));
    // A device file that does not read is counted off and left where it is, as the base view does.
    Write(LocalPicture(damaged), {1, 2, 3, 4});
    // A starting value, so the later check sees only lines written by this action and not by the
    // streaming of the running map.
    const size_t damagedLines = Logged("Terrain图块异常，将被删除：");
    Serve(a, PackedPicture());
    Serve(b, PackedPicture());
    // The scene's nodes exist: its terrain node is named after the scene.
    SceneObject::Create("map_w_scene");
    // The mirror answers after a second, so both requests are seen in flight.
    DownloadModule::SetUrls({peer.HttpsBase() + "delay/1000"});
    // The action is made and started by hand, next to the running map, and builds its slices under
    // the node created above.
    auto action = std::make_shared<CorvaGame::SceneTerrainFirstViewLoadAction>();
    action->Init(nullptr, CorvaGame::TaskRuleFactory::Instance().Create<CorvaGame::TerrainLoadRule>(
                              CorvaGame::TerrainLoadRuleData{}));
    action->Start();
    ASSERT_TRUE(StepUntil([&] { return action->Fetch().InFlightCount() == 2; }));
    // Ids 1 and 2 were handed out, one for each missing picture; the damaged one exists on the
    // device and took none.
    EXPECT_EQ(action->Fetch().NextTaskId(), 3);
    // An id that is not in flight gives an empty key, which fails the comparison instead of
    // reading an empty optional.
    std::vector<std::string> keys{
        action->Fetch().InFlight(1).value_or(std::pair<std::string, std::string>()).first,
        action->Fetch().InFlight(2).value_or(std::pair<std::string, std::string>()).first};
    // Which of the two pictures gets which id is left open, so both lists are sorted before they
    // are compared.
    std::sort(keys.begin(), keys.end());
    std::vector<std::string> wanted{a, b};
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(keys, wanted);
    ASSERT_TRUE(StepUntil([&] { return action->State == CorvaGame::TaskState::TS_NOTIFYEND; }));
    EXPECT_LE(action->NeedLoadCount(), 0);
    const std::vector<std::string> shown = SliceNames("map_w_scene");
    // The two fetched pictures are there, and only the damaged one is missing.
    EXPECT_EQ(shown.size(), view.size() - 1);
    EXPECT_EQ(std::find(shown.begin(), shown.end(), view[2]), shown.end());
    // Here the variant differs from the streaming, which deletes a file it cannot read.
    EXPECT_TRUE(fs::exists(LocalPicture(damaged)));
    EXPECT_EQ(Logged("Terrain图块异常，将被删除："), damagedLines);
    action->Stop();
}

// The first view's routine over frames (nothing in the start sequence starts it): one listed picture a
// frame from the device, each followed by the loading window's progress, the first at 0 percent.
TEST_F(TerrainStreamingTest, TheFirstViewsPictureRoutineShowsOnePictureAFrameWithTheLoadingProgress)
{
    AddMap(1, "map_w");
    AddAllPictures();
    ASSERT_TRUE(Shown("map_w"));
    SceneObject* node = SceneObject::Create("map_w_scene");
    auto action = std::make_shared<CorvaGame::SceneTerrainFirstViewLoadAction>();
    action->Init(nullptr, CorvaGame::TaskRuleFactory::Instance().Create<CorvaGame::TerrainLoadRule>(
                              CorvaGame::TerrainLoadRuleData{}));
    action->Start();
    // A complete normal start comes first, so that every slice of the view exists before the
    // routine runs.
    ASSERT_TRUE(StepUntil([&] { return action->State == CorvaGame::TaskState::TS_NOTIFYEND; }));
    const std::size_t count = node->ChildCount();
    ASSERT_GE(count, 2u);
    // Hiding the slices makes the routine's work visible: it shows one after the other, and the
    // active ones can be counted.
    for (std::size_t i = 0; i < count; ++i)
    {
        node->Child(i)->SetActive(false);
    }
    std::vector<std::string> progress;
    Bus().Register(static_cast<int32_t>(CorvaGame::NOTIFY::ScriptRefresh),
                   CorvaFramework::OnMessage(this,
                                             [&](const CorvaFramework::BaseMessage& message)
                                             {
                                                 // Other windows may use the same notification; only
                                                 // the loading window's text is collected.
                                                 if (message.Get<std::string>(0) == "Loading")
                                                 {
                                                     progress.push_back(message.Get<std::string>(1));
                                                 }
                                             }));
    const auto activeSlices = [&]
    {
        std::size_t active = 0;
        for (std::size_t i = 0; i < node->ChildCount(); ++i)
        {
            active += node->Child(i)->ActiveSelf() ? 1 : 0;
        }
        return active;
    };
    // A routine runs up to its first pause when it is started, so the first slice is active
    // without a frame in between.
    CorvaFramework::CoroutineUtility::Instance()->StartRoutine([&] { return action->OnLoadTerrainEnu(); });
    EXPECT_EQ(activeSlices(), 1u) << "the first picture at once";
    ASSERT_TRUE(StepUntil([&] { return activeSlices() == count; }));
    // Spare frames after the last slice, so that a late or surplus progress message would be in
    // the list too.
    Step(3);
    EXPECT_EQ(node->ChildCount(), count) << "the slices are taken up again, not made anew";
    std::vector<std::string> expected;
    // The percentage is cut and not rounded: with 8 slices the fourth (i = 3) gives 3 / 8 * 100 =
    // 37.5, sent as 37. The last one is (count - 1) / count, so the routine itself never reports
    // 100.
    for (std::size_t i = 0; i < count; ++i)
    {
        expected.push_back(
            "2," +
            std::to_string(static_cast<int32_t>(static_cast<float>(i) / static_cast<float>(count) * 100.0F)) +
            ",100,tip1");
    }
    EXPECT_EQ(progress, expected);
    action->Stop();
}

TEST_F(TerrainStreamingTest, AMapWithoutShelterNeverStreamsAndAViewOfEmptyShelterZonesStartsNothing)
{
    AddMap(1, "map_w");
    AddAllPictures();
    ASSERT_TRUE(Shown("map_w"));
    auto* shelter = Action<CorvaGame::SceneShelterLoadAction>("ShelterLoadAction");
    ASSERT_NE(shelter, nullptr);
    // The map has no shelter row. That is reported once when it is entered and must not be
    // repeated by the later moves.
    EXPECT_EQ(Logged("读取场景遮挡配置失败：map_w_scene"), 1u);
    // Three pictures sideways, which certainly changes the zones and would start a pass if the map
    // had a shelter.
    Place({watched.x + 48, watched.z});
    Step(6);
    EXPECT_EQ(shelter->UpdateStarts(), 0);
    EXPECT_TRUE(SliceNames(std::string(SceneDefine::TERRAIN_SHELTER_NAME)).empty());

    // A map whose shelter row lists only empty zones around the role: nothing starts.
    auto row = std::make_shared<SceneShelterPicConfig>();
    row->SceneName = "map_v_scene";
    auto pic = std::make_shared<SceneTerrainPicData>();
    pic->ResKey = "s_0";
    row->TerrainPicData.push_back(pic);
    for (int32_t i = 0; i < kCols * kRows; ++i)
    {
        // Zone 19 is the last column of the top row. It is the only one not listed as empty, so
        // the row has one picture and 39 empty zones.
        if (i == kCols - 1)
        {
            continue; // the one shelter picture, far right
        }
        auto empty = std::make_shared<SceneTerrainPicData>();
        empty->ResKey = std::to_string(i);
        row->EmptyPicIndex.push_back(empty);
    }
    SceneShelterPicConfigDataPool::Instance().Add(row->SceneName, row);
    AddMap(2, "map_v");
    // Set before the map is entered, because Shown lets the role appear at this place. Column 40 /
    // 16 = 2 is far from the picture in column 19.
    Place(Tile{40, 16});
    ASSERT_TRUE(Shown("map_v"));
    // Fetched anew: the earlier pointer belongs to the map that was left.
    shelter = Action<CorvaGame::SceneShelterLoadAction>("ShelterLoadAction");
    ASSERT_NE(shelter, nullptr);
    // This move does change the view, so the zero below means that the empty zones were recognised
    // and not that nothing had happened.
    Place({watched.x + 16, watched.z});
    Step(6);
    EXPECT_EQ(shelter->UpdateStarts(), 0);
    EXPECT_FALSE(shelter->HaveChangeZone());
}

TEST_F(TerrainStreamingTest, AShelterPictureAroundTheOwnRoleIsShownOverTheGroundAndADamagedOneIsCountedOff)
{
    // The shelter loads its shader under a key of its own; SetUp has prepared only the terrain's
    // bundle.
    AddShaderBundle(CorvaGame::SceneShelterLoadAction::TERRAIN_SHAER_RES_KEY, "shelter");
    AddMap(1, "map_w");
    AddAllPictures();
    ASSERT_TRUE(Shown("map_w"));
    const std::vector<std::string> view = ViewSlices(watched);
    ASSERT_GE(view.size(), 2u);
    const int32_t shown = std::stoi(view[0].substr(8));
    const int32_t damaged = std::stoi(view[1].substr(8));
    // Two shelter pictures, every other zone empty.
    auto row = std::make_shared<SceneShelterPicConfig>();
    row->SceneName = "map_v_scene";
    // The picture list has no entries for empty zones, so its order carries the assignment. `view`
    // is in text order, where a larger number can come first, hence the minimum and the maximum.
    for (const int32_t zone : {std::min(shown, damaged), std::max(shown, damaged)})
    {
        auto pic = std::make_shared<SceneTerrainPicData>();
        pic->ResKey = "s_" + std::to_string(zone);
        row->TerrainPicData.push_back(pic);
    }
    for (int32_t i = 0; i < kCols * kRows; ++i)
    {
        // Every zone is named exactly once, either with a picture or as empty: 2 pictures and 38
        // empty zones.
        if (i != shown && i != damaged)
        {
            auto empty = std::make_shared<SceneTerrainPicData>();
            empty->ResKey = std::to_string(i);
            row->EmptyPicIndex.push_back(empty);
        }
    }
    SceneShelterPicConfigDataPool::Instance().Add(row->SceneName, row);
    const fs::path folder = FrameworkConfig::Instance().GetPersistentPath(PathType::Terrain);
    Write(folder / ("s_" + std::to_string(shown) + ".png"),
          CorvaTest::Packed(CorvaTest::Deflate(CorvaFramework::TableCipher::Encrypt(
              CorvaTest::PngFile(256, 256, {0, 0, 0, 0}, {255, 0, 0, 255})))));
    // Three bytes that do not unpack; the file exists, so it is read and not fetched.
    Write(folder / ("s_" + std::to_string(damaged) + ".png"), {7, 7, 7});
    AddMap(2, "map_v");
    ASSERT_TRUE(Shown("map_v"));
    auto* shelter = Action<CorvaGame::SceneShelterLoadAction>("ShelterLoadAction");
    ASSERT_NE(shelter, nullptr);
    // Both conditions are needed: HaveChangeZone is also false before the first pass has started,
    // so the count of starts has to be checked with it.
    ASSERT_TRUE(StepUntil([&] { return shelter->UpdateStarts() > 0 && !shelter->HaveChangeZone(); }));
    const std::string sliceName = "MapSlice" + std::to_string(shown);
    EXPECT_EQ(SliceNames(std::string(SceneDefine::TERRAIN_SHELTER_NAME)),
              (std::vector<std::string>{sliceName}));
    SceneObject* node = Root(std::string(SceneDefine::TERRAIN_SHELTER_NAME));
    ASSERT_NE(node, nullptr);
    // The height is set on the parent node, which is why the slice's own y below is 0.
    EXPECT_FLOAT_EQ(node->GetTransform().LocalPosition().y, SceneDefine::SHELTER_HEIGHT_DISTANCE);
    SceneObject* slice = node->FindChild(sliceName);
    ASSERT_NE(slice, nullptr);
    EXPECT_FLOAT_EQ(slice->GetTransform().LocalScale().x, 256.0F) << "shelter slices do not overlap";
    const int32_t c = shown % kCols;
    const int32_t r = shown / kCols;
    // The position is the centre of the picture, hence the added 128, with the rows flipped
    // because slice numbers start at the top. For zone 5 (c = 5, r = 0) that gives x = 256 * 5 +
    // 128 = 1408 and z = 256 * (2 - 1 - 0) + 128 = 384.
    EXPECT_EQ(slice->GetTransform().LocalPosition(),
              (Vector3{256.0F * static_cast<float>(c) + 128.0F, 0,
                       256.0F * static_cast<float>(kRows - 1 - r) + 128.0F}));
    EXPECT_FALSE(fs::exists(folder / ("s_" + std::to_string(damaged) + ".png")));
    EXPECT_EQ(Logged("Shelter图块异常，将被删除："), 1u);
}

TEST_F(TerrainStreamingTest, PastTheSliceCapTheSlicesOutsideTheViewGoBackFirst)
{
    AddMap(1, "map_w");
    AddAllPictures();
    ASSERT_TRUE(Shown("map_w"));
    // Worked out before the move, since its size becomes the cap: the new view just fits, with no
    // room for a single old slice.
    const std::vector<std::string> next = ViewSlices(Tile{watched.x + 32, watched.z});
    // The setting has to be in force before the move below and stays so until the end of the test;
    // the text repeats the peer's own setting and adds the cap.
    DownloadTest::Settings capped{DownloadTest::TrustPeer() +
                                  "scene.slice.max = " + std::to_string(next.size()) + "\n"};
    // A transfer delay keeps the old slices shown; the cap gives back those out of view instead.
    Scene().SetIsSameMapTransDelay(true);
    Place({watched.x + 32, watched.z});
    ASSERT_TRUE(Settled());
    // The delay alone would have left the old columns in this list. Giving back slices of the new
    // view instead would leave a gap in it.
    EXPECT_EQ(SliceNames(), next);
    EXPECT_LE(Scene().SliceTraceCount(), next.size());
    EXPECT_EQ(Logged("scene.slice.max"), 0u) << "the view itself fits";
}

} // namespace
