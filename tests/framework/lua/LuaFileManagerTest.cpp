/*
 * Runs the script file manager against packs that the tests write themselves: Pack stores the
 * scripts and fills the load list, Load asks for one, and the frames are stepped until the
 * callbacks have come. Record gathers the callbacks in `done`, whose size serves as the progress
 * count, so the numbers given to WaitFor run on through a test. Packing replaces the table as well
 * as writing files, so a test that packs into a second folder has to pack its usual scripts again.
 * The manager and the data pools are singletons shared by everything in the process.
 */
#include "framework/lua/LuaFileManager.h"

#include "framework/kernel/DebugMode.h"
#include "framework/lua/LuaDefine.h"
#include "framework/native/NativeRuntime.h"
#include "tables/launcher.h"
#include "tests/framework/lua/ScriptPackFixture.h"

#include "platform/engine/Application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using namespace CorvaFramework;
namespace fs = std::filesystem;

// One callback of a load; an empty error means that the script was read.
struct Done
{
    std::string name;
    std::string error;
};

class LuaFileManagerTest : public CorvaTest::ScriptPackTest
{
protected:
    // The callback holds the fixture, so a load that was given one has to answer before the test
    // ends.
    OnScriptLoadCall Record()
    {
        return [this](const std::string& name, const std::string& error) { done.push_back({name, error}); };
    }
    std::string Cached(const std::string& name) const
    {
        // The mark keeps a script that is not cached apart from one that is cached but empty.
        const auto file = LuaFileManager::Instance().GetFile(name);
        return file ? std::string(*file) : std::string("<none>");
    }
    void WaitFor(size_t count)
    {
        // `count` is the total since the test began, not a number of further callbacks. A failed
        // ASSERT returns from this helper alone, and the calling test goes on.
        ASSERT_TRUE(RunUntil([&] { return done.size() >= count; }, 50));
    }
    void SetArea(int64_t area)
    {
        // This adds a further row to the pool and leaves the earlier ones in place, which the test
        // of the extra folder's name relies on.
        auto config = std::make_shared<::BootConfig>();
        auto boot = std::make_shared<::BootData>();
        boot->AreaID = area;
        config->Boot.push_back(boot);
        ::BootConfigDataPool::Instance().Add(config);
    }
    // A copy of the stored file of another text below `root`; answers its path.
    fs::path PlaceCopy(const std::string& logical, const std::string& text, const fs::path& root)
    {
        // The copy must be sealed like a stored file, so the text is packed into a scratch folder
        // and the result copied from there. The stored name depends on the logical path, so it is
        // the same below both roots.
        const fs::path target = Stored(logical, root);
        const fs::path scratch = harness.PersistentDataPath() / "scratch";
        EXPECT_EQ(Pack({{logical, text}}, scratch), 0);
        fs::create_directories(target.parent_path());
        fs::copy_file(Stored(logical, scratch), target, fs::copy_options::overwrite_existing);
        // The row's digest is the packaged file's again after this, so a test that wants its copy
        // accepted must set MD5 after calling this helper.
        Pack(scripts); // the packaged table again
        return target;
    }

    std::vector<Done> done;
    // The order counts: the load list and the callbacks of the first test are expected in it.
    const Scripts scripts{{"Script/LuaLib/class.lua", "return {}"},
                          {"Script/Script/Main.lua", "function Main() end"},
                          {"Script/GUIScript/Extend/Tips.lua", "Tips = {}"}};
};

TEST_F(LuaFileManagerTest, PackedScriptsArriveDecipheredUnderTheirBareNames)
{
    ASSERT_EQ(Pack(scripts), 0);
    // The load list keeps the pack's order, each row with its kind and the stored file's digest.
    std::vector<std::string> order;
    for (const auto& [key, row] : ::LuaFileDataPool::Instance().Data())
    {
        order.push_back(key);
        EXPECT_EQ(row->scriptType, static_cast<int32_t>(LuaDefine::GetScriptType(key)));
        EXPECT_EQ(row->MD5, NativeRuntime::GetMD5(Stored(key, harness.StreamingAssetsPath()).string()));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Script/LuaLib/class.lua", "Script/Script/Main.lua",
                                               "Script/GUIScript/Extend/Tips.lua"}));
    // No stored file holds its script in the clear.
    std::ifstream stored(Stored("Script/Script/Main.lua", harness.StreamingAssetsPath()), std::ios::binary);
    // The parentheses around the first iterator keep the line from being parsed as a function
    // declaration.
    const std::string sealed((std::istreambuf_iterator<char>(stored)), std::istreambuf_iterator<char>());
    // The plain text is 'function Main() end', so finding 'Main' here would mean that it was
    // stored unsealed.
    EXPECT_EQ(sealed.find("Main"), std::string::npos);

    for (const auto& [path, text] : scripts)
    {
        // The last argument accepts a cached script when true and asks for a new read when false.
        LuaFileManager::Instance().Load(path, Record(), PathType::UnKnown, true);
    }
    WaitFor(3);
    ASSERT_EQ(done.size(), 3u);
    // Callbacks carry the bare name: 'Script/GUIScript/Extend/Tips.lua' answers as 'Tips'.
    EXPECT_EQ(done[0].name, "class");
    EXPECT_EQ(done[1].name, "Main");
    EXPECT_EQ(done[2].name, "Tips");
    for (const Done& d : done)
    {
        EXPECT_EQ(d.error, "") << d.name;
    }
    // A cached script is found by its bare name, its full path or its file name alike.
    EXPECT_EQ(Cached("Main"), "function Main() end");
    EXPECT_EQ(Cached("Script/GUIScript/Extend/Tips.lua"), "Tips = {}");
    EXPECT_EQ(Cached("class.lua"), "return {}");
    const uint8_t* pointer = nullptr;
    EXPECT_EQ(LuaFileManager::Instance().GetFile("Unknown", pointer), 0);
    EXPECT_EQ(pointer, nullptr);
}

TEST_F(LuaFileManagerTest, OneReadServesLoadsInFlightAndCachedLoadsAnswerAtOnce)
{
    ASSERT_EQ(Pack(scripts), 0);
    LuaFileManager& files = LuaFileManager::Instance();
    std::vector<std::string> order;
    // Both loads are started before a frame is stepped, so the second meets the first one's read
    // in flight. The callbacks add a letter, the name and the error, so 'aMain' shows the order
    // and an empty error at once.
    files.Load(
        "Script/Script/Main.lua",
        [&](const std::string& n, const std::string& e) { order.push_back("a" + n + e); }, PathType::UnKnown,
        true);
    files.Load(
        "Script/Script/Main.lua",
        [&](const std::string& n, const std::string& e) { order.push_back("b" + n + e); }, PathType::UnKnown,
        true);
    ASSERT_TRUE(RunUntil([&] { return order.size() == 2; }, 20));
    EXPECT_EQ(order, (std::vector<std::string>{"aMain", "bMain"}));

    // Cached with no reload: answered inside the call.
    files.Load("Main.lua", Record(), PathType::UnKnown, true);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].name, "Main");

    // Without: read again, and the new bytes replace the old.
    ASSERT_EQ(Pack({{"Script/LuaLib/class.lua", "return {}"},
                    {"Script/Script/Main.lua", "function Main() return 2 end"}}),
              0);
    files.Load("Script/Script/Main.lua", Record(), PathType::UnKnown, false);
    // A new read answers in a later frame, so this has to be checked before any waiting.
    EXPECT_EQ(done.size(), 1u);
    WaitFor(2);
    EXPECT_EQ(Cached("Main"), "function Main() return 2 end");
}

TEST_F(LuaFileManagerTest, AFailedLoadStillCallsBackWithAnError)
{
    ASSERT_EQ(Pack(scripts), 0);
    LuaFileManager& files = LuaFileManager::Instance();
    files.Load("Script/GUIScript/NoSuchUI.lua", Record(), PathType::UnKnown, true);
    // A row whose stored name leaves the folder is refused before anything is read.
    auto row = std::make_shared<::LuaFile>();
    row->luafile = "Script/GUIScript/Evil.lua";
    row->HashName = "../../../../outside";
    row->scriptType = 3;
    ::LuaFileDataPool::Instance().Add(row->luafile, row);
    files.Load("Script/GUIScript/Evil.lua", Record(), PathType::UnKnown, true);
    // A stored file that does not decipher.
    std::ofstream(Stored("Script/Script/Main.lua", harness.StreamingAssetsPath()), std::ios::binary)
        << "garbage!";
    files.Load("Script/Script/Main.lua", Record(), PathType::UnKnown, true);
    // All three loads fail in different ways and still count, in the order in which they were
    // asked for.
    WaitFor(3);
    ASSERT_EQ(done.size(), 3u);
    EXPECT_EQ(done[0].name, "NoSuchUI");
    EXPECT_EQ(done[0].error, FileIOUtility::NotFoundError);
    EXPECT_EQ(done[1].name, "Evil");
    EXPECT_NE(done[1].error, "");
    EXPECT_EQ(done[2].name, "Main");
    EXPECT_NE(done[2].error, "");
    // A failed load must leave no entry behind, or later callers would take the script for cached.
    EXPECT_FALSE(files.HasFile("Main"));
    EXPECT_FALSE(files.HasFile("NoSuchUI"));
    EXPECT_TRUE(log.Contains("LuaFileDataPool 中没有这个文件，请检查 ： Script/GUIScript/NoSuchUI.lua"));
}

TEST_F(LuaFileManagerTest, AnOutsideCopyIsUsedOnlyWhenItsDigestMatches)
{
    // The area number is part of the extra folder's path, here extra/7, so it is set before
    // anything is loaded.
    SetArea(7);
    ASSERT_EQ(Pack(scripts), 0);
    const fs::path extra = harness.PersistentDataPath() / "extra" / "7";
    const fs::path copy = PlaceCopy("Script/Script/Main.lua", "function Main() return 'extra' end", extra);
    LuaFileManager& files = LuaFileManager::Instance();

    // The row's digest is the packaged file's: the copy is refused, the packaged one read.
    files.Load("Script/Script/Main.lua", Record(), PathType::UnKnown, false);
    WaitFor(1);
    EXPECT_EQ(Cached("Main"), "function Main() end");
    EXPECT_TRUE(log.Contains("does not match its digest"));

    // With the copy's digest in the row, the copy wins.
    ::LuaFileDataPool::Instance().Get("Script/Script/Main.lua")->MD5 = NativeRuntime::GetMD5(copy.string());
    // 'Main' is cached from the load before; with true the call would answer from the cache and
    // not look at the copies.
    files.Load("Script/Script/Main.lua", Record(), PathType::UnKnown, false);
    WaitFor(2);
    EXPECT_EQ(Cached("Main"), "function Main() return 'extra' end");

    // A persistent copy loses to the extra one, and is itself checked.
    const fs::path persistent =
        PlaceCopy("Script/Script/Main.lua", "function Main() return 'p' end", harness.PersistentDataPath());
    ::LuaFileDataPool::Instance().Get("Script/Script/Main.lua")->MD5 =
        NativeRuntime::GetMD5(persistent.string());
    // With the extra copy gone the persistent one is next in line, and the row already holds its
    // digest.
    fs::remove(copy);
    files.Load("Script/Script/Main.lua", Record(), PathType::UnKnown, false);
    WaitFor(3);
    EXPECT_EQ(Cached("Main"), "function Main() return 'p' end");
}

TEST_F(LuaFileManagerTest, TheExtraFolderIsNamedAfterTheCurrentBootRecordsArea)
{
    ::BootConfigDataPool::Instance().Clear();
    ::BootConfigDataPool::Instance().Add(std::make_shared<::BootConfig>()); // row 0 without a record
    // This record goes into a later row, so its 7 must not show: row 0 has no record yet, which
    // gives the folder 'extra/0'.
    SetArea(7);
    const std::string persistent = harness.PersistentDataPath().generic_string();
    EXPECT_EQ(LuaFileManager::GetExtraPath("Script/a.png"), persistent + "/extra/0/Script/a.png");
    ::BootConfigDataPool::Instance().GetBoot(0, true)->AreaID = 12;
    // The area is looked up during the call, so a changed record moves the folder at once.
    EXPECT_EQ(LuaFileManager::GetExtraPath("Script/a.png"), persistent + "/extra/12/Script/a.png");
}

TEST_F(LuaFileManagerTest, DebugModeReadsTheScriptsOwnPathFirst)
{
    ASSERT_EQ(Pack(scripts), 0);
    const std::string logical = "Script/GUIScript/Extend/Tips.lua";
    // The developer's copy under the logical path itself, sealed like a stored file.
    const fs::path scratch = harness.PersistentDataPath() / "scratch";
    ASSERT_EQ(Pack({{logical, "Tips = 'dev'"}}, scratch), 0);
    // This is the readable path below the persistent folder, not the hashed name under which a
    // stored file lies.
    const fs::path own = harness.PersistentDataPath() / logical;
    fs::create_directories(own.parent_path());
    fs::copy_file(Stored(logical, scratch), own);
    // The scratch pack replaced the table. The digest of the developer's copy goes into the row
    // after this call, since packing would overwrite it.
    ASSERT_EQ(Pack(scripts), 0);
    ::LuaFileDataPool::Instance().Get(logical)->MD5 = NativeRuntime::GetMD5(own.string());

    LuaFileManager& files = LuaFileManager::Instance();
    // Debug mode is still off, so the copy is passed over although its digest matches the row, and
    // the packaged script is read.
    files.Load(logical, Record(), PathType::UnKnown, false);
    WaitFor(1);
    EXPECT_EQ(Cached("Tips"), "Tips = {}");

    DebugMode::Set(true);
    files.Load(logical, Record(), PathType::UnKnown, false);
    WaitFor(2);
    EXPECT_EQ(Cached("Tips"), "Tips = 'dev'");
    EXPECT_TRUE(
        log.Contains("Debug Read Persistent has lua : " + LuaFileManager::GetPersistentPath(logical)));
}

TEST_F(LuaFileManagerTest, TheCorrespondenceTableNamesTheScriptAndSameNamesShareAnEntry)
{
    // The two scripts differ in folder but share the bare name 'Main'.
    ASSERT_EQ(Pack({{"Script/GUIScript/Main.lua", "gui"}, {"Script/Script/Main.lua", "script"}}), 0);
    auto alias = std::make_shared<::LuaFileCorrespondence>();
    alias->fileName = "Main.lua";
    alias->luafile = "Script/GUIScript/Main.lua";
    ::LuaFileCorrespondenceDataPool::Instance().Add(alias->fileName, alias);
    LuaFileManager& files = LuaFileManager::Instance();
    // A bare file name is not a path of the load list; the correspondence row turns it into the
    // window script's path.
    files.Load("Main.lua", Record(), PathType::UnKnown, false);
    WaitFor(1);
    EXPECT_EQ(Cached("Main"), "gui");
    files.Load("Script/Script/Main.lua", Record(), PathType::UnKnown, false);
    WaitFor(2);
    EXPECT_EQ(Cached("Main"), "script");
    // Both scripts were cached as 'Main', so the second took the first one's place.
    EXPECT_EQ(files.FileCount(), 1u);
}

TEST_F(LuaFileManagerTest, ClearingTheDeferredFilesKeepsTheLoadingWindow)
{
    LuaFileManager& files = LuaFileManager::Instance();
    const auto add = [&](const std::string& name)
    {
        auto bytes = std::make_unique<uint8_t[]>(1);
        bytes[0] = 'x';
        // The manager takes over the buffer; the length is passed apart because the array does not
        // carry it.
        files.AddFile(name, std::move(bytes), 1);
    };
    add("Script/GUIScript/LoadingUI.lua");
    add("BagUI");
    add("Main");
    files.ClearNotPreloadFile({});
    EXPECT_TRUE(log.Contains("没有需要清除的非预加载的文件"));
    // The list holds paths and the cache bare names, so the second path removes 'BagUI'. LoadingUI
    // stays although it is listed, and Main stays because it is not.
    files.ClearNotPreloadFile({"Script/GUIScript/LoadingUI.lua", "Script/GUIScript/BagUI.lua"});
    EXPECT_TRUE(files.HasFile("LoadingUI"));
    EXPECT_FALSE(files.HasFile("BagUI"));
    EXPECT_TRUE(files.HasFile("Main"));
    // The logged number is the length of the list, 2, although a single entry was dropped.
    EXPECT_TRUE(log.Contains("开始清除非预加载的文件，数量为：2"));
    files.ClearAllFile();
    EXPECT_EQ(files.FileCount(), 0u);
}

TEST_F(LuaFileManagerTest, TheLuaLibraryFolderLiesBelowTheApplicationsDataFolder)
{
    EXPECT_EQ(LuaDefine::LuaLibraryDir(),
              Platform::Engine::Application::StreamingAssetsPath() + "/Client/Framework/Modules/Lua/");
    // The comparison above would hold for an empty data folder too, so that case is excluded here.
    EXPECT_FALSE(Platform::Engine::Application::StreamingAssetsPath().empty());
}

TEST(LuaDefineTest, ScriptKindsFromPaths)
{
    // The kind comes from the folder after 'Script'. Backslashes count as slashes and letter case
    // matters, so 'guiscript' has no kind, and neither has a file name without folders.
    const std::pair<const char*, ScriptType> cases[] = {
        {"Script/GUIScript/Extend/Tips.lua", ScriptType::GUIScript},
        {"Script\\LuaLib\\a\\b\\c.lua", ScriptType::LuaLib},
        {"Script/Script/Main.lua", ScriptType::Script},
        {"Script/MovieScript/M.lua", ScriptType::MovieScript},
        {"Script/AdditionScript/A.lua", ScriptType::AdditionScript},
        {"Main.lua", ScriptType::None},
        {"Script/guiscript/X.lua", ScriptType::None},
        {"Script/Other/X.lua", ScriptType::None},
        {"", ScriptType::None},
    };
    for (const auto& [path, type] : cases)
    {
        EXPECT_EQ(LuaDefine::GetScriptType(path), type) << path;
    }
    EXPECT_EQ(LuaDefine::GetScriptType("Script/LuaLib"), ScriptType::LuaLib); // the trailing "/" is added
    EXPECT_EQ(LuaDefine::GetPathType(ScriptType::GUIScript), PathType::GUIScript);
    // A number that stands for no known kind is mapped to UnKnown instead of failing.
    EXPECT_EQ(LuaDefine::GetPathType(static_cast<ScriptType>(6)), PathType::UnKnown);
    EXPECT_EQ(LuaDefine::GetPathType(ScriptType::None), PathType::UnKnown);
    EXPECT_EQ(LuaDefine::GetScriptRelativePath("/data/x/Script/GUIScript/A.lua"), "Script/GUIScript/A.lua");
}

} // namespace
