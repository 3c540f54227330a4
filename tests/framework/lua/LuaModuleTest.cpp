/*
 * Takes the script module through whole lives: a pack is put in place, the module is initialised,
 * its start routine is stepped until it reports that it runs, and Release ends it. The pack comes
 * before the start because the preload list is built from its table. What happened inside the
 * state is read back from Lua globals, chiefly the LOG table to which the test scripts append, so
 * the order of its entries is the order of execution. On this base the tests cover messages,
 * deferred and unlisted scripts, reloads, the looper, scene loads, the profiler, the limits on
 * scripts and the instruction budget.
 */
#include "framework/lua/LuaModule.h"

#include "framework/base/CoroutineUtility.h"
#include "framework/config/FrameworkConfig.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/Framework.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/Modules.h"
#include "framework/lua/LuaFileManager.h"
#include "platform/runtime/TypeRegistry.h"
#include "framework/native/NativeRuntime.h"
#include "framework/settings/DeploymentSettings.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/SceneManager.h"
#include "platform/runtime/BoxedList.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/framework/lua/ScriptPackFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace CorvaFramework;
namespace fs = std::filesystem;
using Platform::Runtime::Boxed;

// LOG is created here, so Main.lua has to run before the scripts that append to it. The first
// entry is the name field of the table that the library returns to require, which shows that the
// library came from the cached file.
const char* kMain = R"lua(LOG = {}
local class = require "class"
table.insert(LOG, class.name)
function Main() table.insert(LOG, "Main") end
function OnLevelWasLoaded(level) table.insert(LOG, "level" .. level) end
)lua";
// Running the file logs 'MMC', while its functions log other words, so loading the script and
// calling into it can be told apart.
const char* kCenter = R"lua(MainMessageCenter = {}
function MainMessageCenter.Main() table.insert(LOG, "center") end
function MainMessageCenter.OnMessageDispatch(a, b) table.insert(LOG, "dispatch:" .. a .. b) end
table.insert(LOG, "MMC")
)lua";
// OnMsg walks its arguments with select, so a nil passed on would be counted and show as 'nil'.
// The second pair of parentheses cuts select's results down to one value. Self is defined with a
// colon and logs whether its table was passed.
const char* kTips = R"lua(Tips = {}
function Tips.OnMsg(...)
  local parts = {}
  for i = 1, select("#", ...) do parts[#parts + 1] = tostring((select(i, ...))) end
  table.insert(LOG, "OnMsg(" .. table.concat(parts, ",") .. ")")
end
function Tips.Again() table.insert(LOG, "Again") end
function Tips:Self() table.insert(LOG, "self:" .. tostring(self == Tips)) end
function Tips.Number(a) return a * 2 end
)lua";

class LuaModuleTest : public CorvaTest::ScriptPackTest
{
protected:
    // Six scripts, of which four are preloaded and two, BagUI and Intro, are deferred. The
    // deferred ones stand between the others, so the lists show that the table's order survives
    // the sorting out. The parameter replaces the text of Main.lua alone.
    Scripts Pack6(const std::string& main = kMain)
    {
        return {{"Script/LuaLib/class.lua", "return { name = 'class' }"},
                {"Script/Script/Main.lua", main},
                {"Script/GUIScript/BagUI.lua", "BagUI = {} table.insert(LOG, 'BagUI')"},
                {"Script/Script/MainMessageCenter.lua", kCenter},
                {"Script/MovieScript/Intro.lua", "Intro = {}"},
                {"Script/GUIScript/Extend/Tips.lua", kTips}};
    }
    // Starts the module as the kernel does: initialised, then its start routine to the end.
    void Start(LuaModule& module)
    {
        module.Initialization();
        CoroutineUtility::Instance()->StartRoutine(module.Start());
        // The limit of 50 turns a start that hangs into a failure; the ASSERT then leaves this
        // helper, not the test that called it.
        ASSERT_TRUE(RunUntil([&] { return module.IsRuning(); }, 50));
    }
    std::string Log(LuaModule& module)
    {
        // The chunk runs in the module's current state, so after a reload it sees the new state's
        // LOG and none of the old entries.
        return module.LoadStringAndReturn<std::string>("return table.concat(LOG, ' ')", "probe")
            .value_or("<none>");
    }
};

TEST_F(LuaModuleTest, APackBootsInTheListsOrderAndRunsMainOnce)
{
    ASSERT_EQ(Pack(Pack6()), 0);
    LuaModule module;
    // The start is written out here because the helper would run past the frames that this test
    // looks at.
    module.Initialization();
    CoroutineUtility::Instance()->StartRoutine(module.Start());
    // The preload list: libraries, scripts and the shared window scripts, in the table's order.
    EXPECT_EQ(module.Urls(), (std::vector<std::string>{"Script/LuaLib/class.lua", "Script/Script/Main.lua",
                                                       "Script/Script/MainMessageCenter.lua",
                                                       "Script/GUIScript/Extend/Tips.lua"}));
    // BagUI is a window script outside the Extend folder and Intro a movie script, so neither is
    // preloaded. The types in the next check belong to these paths by index.
    EXPECT_EQ(module.NotPreloadUrls(),
              (std::vector<std::string>{"Script/GUIScript/BagUI.lua", "Script/MovieScript/Intro.lua"}));
    EXPECT_EQ(module.NotPreloadurlTypes(),
              (std::vector<PathType>{PathType::GUIScript, PathType::MovieScript}));
    EXPECT_TRUE(log.Contains("m_LoadTotalCount： 4，NotPreloadUrlsCount:2"));
    // The reads complete one a frame, in the list's order; no state before the last.
    std::vector<std::string> cached;
    for (int frame = 0; frame < 20 && !module.IsRuning(); ++frame)
    {
        // Checked before each step: a state that was built while reads were still open would be
        // caught in the following round.
        EXPECT_TRUE(module.GetMainState() == nullptr || module.LoadCount() == 4);
        Step();
        // A name is noted in the first frame in which it is cached. Two names arriving in the same
        // frame would be noted in the order of this inner list.
        for (const char* name : {"class", "Main", "MainMessageCenter", "Tips"})
        {
            if (LuaFileManager::Instance().HasFile(name) &&
                std::find(cached.begin(), cached.end(), name) == cached.end())
            {
                cached.push_back(name);
            }
        }
    }
    ASSERT_TRUE(module.IsRuning());
    EXPECT_EQ(cached, (std::vector<std::string>{"class", "Main", "MainMessageCenter", "Tips"}));
    EXPECT_FALSE(LuaFileManager::Instance().HasFile("BagUI"));
    // 'class' comes from the require in Main.lua, 'Main' from the call of its function, and 'MMC'
    // from running the message center afterwards. Tips is cached but not run, so it has left
    // nothing.
    EXPECT_EQ(Log(module), "class Main MMC");
    EXPECT_NE(module.GetLooper(), nullptr);

    module.OnLevelLoaded(3);
    module.CallMessageCenterMain();
    EXPECT_EQ(Log(module), "class Main MMC level3 center");
    module.Release();
    EXPECT_EQ(module.GetMainState(), nullptr);
    // Release gives up the cached files along with the state.
    EXPECT_EQ(LuaFileManager::Instance().FileCount(), 0u);
}

TEST_F(LuaModuleTest, AMissingMainIsLoggedNotCalledAndAFailedLoadEndsTheCount)
{
    // This Main.lua still creates LOG, which the message center needs, but defines no function
    // Main.
    ASSERT_EQ(Pack(Pack6("LOG = {}")), 0);
    // The row stays in the table, so the script is still on the preload list and its read fails.
    fs::remove(Stored("Script/GUIScript/Extend/Tips.lua", harness.StreamingAssetsPath()));
    LuaModule module;
    Start(module);
    // A failed load counts like a finished one; otherwise the count would stop at 3 and the module
    // would not get to run.
    EXPECT_EQ(module.LoadCount(), 4);
    EXPECT_TRUE(log.Contains("Tips luaData err : File not found"));
    EXPECT_TRUE(log.Contains("defines no global function Main"));
    EXPECT_EQ(Log(module), "MMC");
    module.Release();
}

TEST_F(LuaModuleTest, ScriptMessagesReachTheirFunctionsWithTheirArguments)
{
    ASSERT_EQ(Pack(Pack6()), 0);
    LuaModule module;
    Start(module);
    module.LoadScript("Tips"); // cached at start-up; its window would run it
    module.RegisterScriptMessage(7, "Tips", "OnMsg");
    module.RegisterScriptMessage(7, "Tips", "OnMsg");
    module.RegisterScriptMessage(7, "Tips.lua", "Again");
    // Three registrations leave two entries, because the repeated pair of script and function is
    // taken once.
    ASSERT_EQ(module.ScriptEvents()[7].size(), 2u);
    // The boxed type is a vector of numbers, which makes this list an array; its values are joined
    // with '#', so 1, 2 and 3 arrive as '1#2#3'.
    auto list = std::make_shared<Platform::Runtime::BoxedList>(
        Platform::Runtime::TypeOf<std::vector<int32_t>>(), std::vector<Boxed>{Boxed(1), Boxed(2), Boxed(3)});
    // A byte array is joined as the other arrays are; a list that is no array is skipped as an object.
    auto notArray = Platform::Runtime::BoxedList::Create(
        Platform::Runtime::TypeRegistry::Instance().ListOf(Platform::Runtime::TypeOf<int32_t>()));
    notArray->Add(Boxed(4));
    // Nine values go in and six arguments come out: the null, the uint32_t and the list that is no
    // array are left out, and the later ones move up without a gap.
    const LuaModule::Args args{Boxed(true), Boxed(5),           Boxed("txt"),
                               Boxed(),     Boxed(2.5),         Boxed::List(list),
                               Boxed(uint32_t{9}), Boxed::List(notArray), Boxed::Bytes({1, 2, 250})};
    module.SendScriptMessage(7, &args);
    EXPECT_EQ(Log(module), "class Main MMC OnMsg(true,5,txt,2.5,1#2#3,1#2#250) Again");

    // Names compare exactly: "Tips" and "Tips.lua" are two scripts.
    module.SendScriptMessageToScript(7, "Tips.lua", nullptr);
    // A null argument list calls the function without arguments, hence 'OnMsg()'.
    module.SendScriptMessageToMethod(7, "Tips", "OnMsg", nullptr);
    // No script is registered for message 8, so this adds nothing to LOG.
    module.SendScriptMessage(8, nullptr);
    EXPECT_EQ(Log(module), "class Main MMC OnMsg(true,5,txt,2.5,1#2#3,1#2#250) Again Again OnMsg()");

    // Scripts not cached get nothing; a method call passes its table.
    module.RegisterScriptMessage(9, "BagUI", "OnMsg");
    module.SendScriptMessage(9, nullptr);
    module.CallFunction("Tips:Self");
    // A missing function yields the return type's default, 0 for a number.
    EXPECT_EQ(module.CallFunctionAndReturn<int32_t>("Tips.Missing", nullptr), 0);
    const LuaModule::Args four{Boxed(21)};
    EXPECT_EQ(module.CallFunctionAndReturn<int32_t>("Tips.Number", &four), 42);
    EXPECT_FALSE(module.CallFunction("Tips.Missing", &four));

    module.UnRegisterScriptAllMessage("Tips");
    EXPECT_TRUE(module.ScriptEvents()[7] ==
                (std::vector<std::pair<std::string, std::string>>{{"Tips.lua", "Again"}}));
    module.UnRegisterScriptMessage(7, "Tips.lua", "Again");
    EXPECT_TRUE(module.ScriptEvents()[7].empty());

    // The module hands over the function and the callback makes the call, so the arguments are the
    // caller's choice; 'a' and 'b' give 'dispatch:ab'.
    module.CallMessageCenterDispatch([](Platform::Lua::LuaFunction& dispatch)
                                     { dispatch.Call(std::string("a"), std::string("b")); });
    EXPECT_EQ(Log(module),
              "class Main MMC OnMsg(true,5,txt,2.5,1#2#3,1#2#250) Again Again OnMsg() self:true dispatch:ab");
    module.Release();
}

// A box window prints the server's text it shows: a text with newlines and control characters stays one
// information line with them escaped, and the tabs between print's arguments stay tabs.
TEST_F(LuaModuleTest, APrintedTextFromOutsideForgesNoLogLine)
{
    ASSERT_EQ(Pack(Pack6()), 0);
    LuaModule module;
    Start(module);
    // Start-up has logged lines of its own, and the comparison below is with the complete list.
    log.Clear();
    // In the raw literal the escapes reach Lua unchanged: \27, \0 and \7 are single control
    // characters there, and the doubled backslash is one.
    ASSERT_TRUE(module.LoadString(
        R"lua(print("Box: 提示: no\n[Error --- 12:00:00] : forged\27[31m\0\7\\", "two\tthree", nil))lua",
        "box"));
    // A newline becomes a backslash and 'n', and other control characters become \x with two hex
    // digits, so 27 gives \x1B. A backslash is doubled, which keeps a typed one apart from an
    // escape. The tab inside 'two\tthree' is escaped too, and the real tabs left are the
    // separators.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Box: 提示: no\\n[Error --- 12:00:00] : forged\\x1B[31m"
                                                     "\\x00\\x07\\\\\ttwo\\tthree\tnil"}));
    EXPECT_TRUE(log.Errors().empty());
    module.Release();
}
TEST_F(LuaModuleTest, DeferredGroupsWaitForEveryLoad)
{
    Scripts scripts = Pack6();
    // The 25 windows join BagUI and Intro, which makes the deferred list long enough to have a
    // group 2 but no group 3.
    for (int i = 0; i < 25; ++i)
    {
        scripts.push_back(
            {"Script/GUIScript/W" + std::to_string(i) + ".lua", "W" + std::to_string(i) + " = {}"});
    }
    ASSERT_EQ(Pack(scripts), 0);
    // W21 falls into the same group as W24, so the group has to finish although one of its reads
    // fails.
    fs::remove(Stored("Script/GUIScript/W21.lua", harness.StreamingAssetsPath()));
    LuaModule module;
    Start(module);
    ASSERT_EQ(module.NotPreloadUrlsCount(), 27); // BagUI, Intro, W0..W24
    bool done = false;
    CoroutineUtility::Instance()->StartRoutine(module.LoadNotPreloadScripts(2, [&] { done = true; }));
    // The reads have just been started; a callback now would mean that the routine did not wait
    // for them.
    EXPECT_FALSE(done);
    int frames = 0;
    // The number of frames is bounded, so a group that never finishes fails the check below
    // instead of hanging the run.
    while (!done && frames < 30)
    {
        Step();
        ++frames;
    }
    EXPECT_TRUE(done);
    EXPECT_TRUE(LuaFileManager::Instance().HasFile("W24"));
    EXPECT_FALSE(LuaFileManager::Instance().HasFile("W21"));
    EXPECT_TRUE(log.Contains("W21 luaData err : File not found"));
    // Past the end, or all cached: at once.
    bool past = false;
    CoroutineUtility::Instance()->StartRoutine(module.LoadNotPreloadScripts(3, [&] { past = true; }));
    EXPECT_TRUE(past);
    bool cachedAgain = false;
    CoroutineUtility::Instance()->StartRoutine(module.LoadNotPreloadScripts(2, [&] { cachedAgain = true; }));
    EXPECT_TRUE(cachedAgain); // the missing W21 fails inside its load
    module.Release();
}

TEST_F(LuaModuleTest, AdditionScriptsWithoutRowsLoadAndReloadPathsRunTheNewFiles)
{
    // The loader knows a single resource, a configuration that names the folder for addition
    // scripts; for other names it reports that there is none.
    FrameworkConfig::SetResourceLoader(
        [](const std::string& name) -> std::optional<std::string>
        {
            return name == "Config/FrameworkConfig"
                       ? std::optional<std::string>(
                             R"(<conf><Paths><Path Key="AdditionScript" Value="../../Script/AdditionScript/"/></Paths></conf>)")
                       : std::nullopt;
        });
    ASSERT_EQ(Pack(Pack6()), 0);
    LuaModule module;
    Start(module);
    // An empty root leaves just the stored name of Main.lua, which the table lists.
    const std::string hashed = Stored("Script/Script/Main.lua", "").filename().string();
    // Two scripts in the persistent addition folder that the table does not list.
    const fs::path scratch = harness.PersistentDataPath() / "scratch";
    ASSERT_EQ(Pack({{"Script/AdditionScript/Extra1.lua", "table.insert(LOG, 'Extra1')"},
                    {"Script/AdditionScript/Sub/Extra2.lua", "table.insert(LOG, 'Extra2')"}},
                   scratch),
              0);
    const fs::path folder = harness.PersistentDataPath() / "Script" / "AdditionScript";
    fs::create_directories(folder / "Sub");
    // The copies lie under readable names with a .png ending instead of their hashed names, so
    // nothing in the load list leads to them.
    fs::copy_file(Stored("Script/AdditionScript/Extra1.lua", scratch), folder / "Extra1.png");
    fs::copy_file(Stored("Script/AdditionScript/Sub/Extra2.lua", scratch), folder / "Sub" / "Extra2.png");
    // This file has the stored name of a script in the table, so the walk over the folder has to
    // pass it by.
    fs::copy_file(Stored("Script/AdditionScript/Extra1.lua", scratch), folder / hashed);
    // Their digests, as an update record would give them.
    for (const char* name : {"Extra1", "Extra2"})
    {
        auto row = std::make_shared<::LuaFileCorrespondence>();
        // The key is the file's path below the persistent folder with its .png ending, for example
        // 'Script/AdditionScript/Sub/Extra2.png'.
        row->fileName = std::string("Script/AdditionScript/") +
                        (name == std::string("Extra2") ? "Sub/" : "") + name + ".png";
        row->luafile = row->fileName;
        row->MD5 = NativeRuntime::GetMD5(
            (name == std::string("Extra2") ? folder / "Sub" / "Extra2.png" : folder / "Extra1.png").string());
        ::LuaFileCorrespondenceDataPool::Instance().Add(row->fileName, row);
    }
    Pack(Pack6()); // the packaged table again (the scratch pack replaced it)
    bool done = false;
    CoroutineUtility::Instance()->StartRoutine(
        module.LoadLuaFileWithoutConfig(PathType::AdditionScript, [&] { done = true; }));
    // The missing packaged and extra folders end their passes at once; the persistent one waits for its
    // two reads, and so does the routine.
    EXPECT_FALSE(done);
    EXPECT_TRUE(log.Contains("fileName: Script/AdditionScript/Extra1.png"));
    EXPECT_FALSE(log.Contains("fileName: Script/AdditionScript/" + hashed)); // a listed script is skipped
    ASSERT_TRUE(RunUntil([&] { return done; }, 20));
    EXPECT_TRUE(LuaFileManager::Instance().HasFile("Extra1"));
    EXPECT_TRUE(LuaFileManager::Instance().HasFile("Extra2"));
    // Loading without the table has just cached the two scripts; running them takes a LoadScript
    // call, with or without '.lua' in the name.
    module.LoadScript("Extra1");
    module.LoadScript("Extra2.lua");
    EXPECT_EQ(Log(module), "class Main MMC Extra1 Extra2");

    // A changed library file: re-required, the module is loaded again from the new file.
    ASSERT_EQ(Pack({{"Script/LuaLib/class.lua", "return { name = 'class2' }"},
                    {"Script/Script/Main.lua", kMain},
                    {"Script/Script/MainMessageCenter.lua", kCenter},
                    {"Script/GUIScript/Extend/Tips.lua", kTips}}),
              0);
    bool required = false;
    module.ReRequireScript(
        "Script/LuaLib/class.lua", [&] { required = true; }, true);
    ASSERT_TRUE(RunUntil([&] { return required; }, 10));
    // A plain require would hand back the table kept in package.loaded, so 'class2' shows that the
    // old entry was replaced.
    EXPECT_EQ(module.LoadStringAndReturn<std::string>("return require('class').name", "probe"), "class2");

    // The whole state again: Main is not called a second time, the required module comes back.
    module.ReloadAll();
    ASSERT_TRUE(RunUntil(
        [&] {
            return module.LoadStringAndReturn<bool>("return package.loaded.class ~= nil", "p")
                .value_or(false);
        },
        10));
    // LOG is new with the state. Main.lua has run again and required the new library, but its
    // function was not called, and the addition scripts have not been run again.
    EXPECT_EQ(Log(module), "class2 MMC");
    module.Release();
}

TEST_F(LuaModuleTest, TheApplicationsScriptServiceReachesTheRunningModule)
{
    ASSERT_EQ(Pack(Pack6()), 0);
    // The kernel creates the module through its factory, so the registration has to come before
    // the kernel starts.
    LuaModule::RegisterFactory();
    {
        // The braces end the kernel, and the module with it, before the factory is taken away.
        CorvaTest::StartedKernelModules kernel(harness);
        LuaModule* module = Modules::Script();
        ASSERT_NE(module, nullptr);
        ASSERT_TRUE(RunUntil([&] { return module->IsRuning(); }, 30));
        // At start-up Tips was merely cached; it has to run before its functions can be found.
        module->LoadScript("Tips.lua");
        AppServices::Script().RegisterScriptMessage(11, "Tips", "OnMsg");
        AppServices::Script().SendScriptMessage(11, {Boxed(1), Boxed("x")});
        EXPECT_TRUE(AppServices::Script().CallFunction("Tips.OnMsg", {"y"}));
        EXPECT_EQ(Log(*module), "class Main MMC OnMsg(1,x) OnMsg(y)");
    }
    FrameworkFactory::UnregisterModule("CorvaFramework.LuaModule");
}

} // namespace

namespace
{

// Adds nothing to the fixture; the separate name makes the check of the sample pack a suite of its
// own.
class SamplePackTest : public LuaModuleTest
{
};

TEST_F(SamplePackTest, TheSampleContentsPackIsCurrentAndBoots)
{
    const fs::path content = fs::path(CORVA_SOURCE_DIR) / "content";
    // Packing the sources again gives the files the sample content holds.
    const fs::path fresh = harness.PersistentDataPath() / "fresh";
    // The settings and the packed scripts both go into the fresh folder, so the walk below
    // compares the two kinds of output with the sample content.
    const std::string command = std::string(CORVA_PACK_PROGRAM) + " --settings " + fresh.string() +
                                " script " + (content / "ScriptSource").string() + " " + fresh.string() +
                                " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const auto& entry : fs::recursive_directory_iterator(fresh))
    {
        if (entry.is_regular_file())
        {
            const fs::path relative = entry.path().lexically_relative(fresh);
            // Each file that the packer wrote must exist in the content under the same relative
            // path, byte for byte.
            EXPECT_EQ(FileUtility::ReadAllBytes(entry.path().string()),
                      FileUtility::ReadAllBytes((content / relative).string()))
                << relative << " is stale: pack content/ScriptSource into content again";
        }
    }
    fs::copy(content / "Script", harness.StreamingAssetsPath() / "Script", fs::copy_options::recursive);
    // The scripts were copied instead of packed by the fixture, so their table has to be loaded
    // from the content as well.
    LoadTable(content);
    LuaModule module;
    Start(module);
    EXPECT_TRUE(log.Contains("scripts booted: Main"));
    EXPECT_TRUE(log.Errors().empty());
    module.Release();
}

} // namespace

namespace
{

TEST_F(LuaModuleTest, TableScriptsAreRequiredAgainOneAfterTheOther)
{
    Scripts scripts = Pack6();
    // Running one of these two scripts appends its letter to ORDER, so the string records both the
    // order and the number of the runs.
    scripts.push_back({"Script/Script/item_table.lua", "ORDER = (ORDER or '') .. 'i' return {}"});
    scripts.push_back({"Script/Script/role_table.lua", "ORDER = (ORDER or '') .. 'r' return {}"});
    scripts.push_back({"Script/GUIScript/PetUI.lua", "PETS = (PETS or 0) + 1 return {}"});
    ASSERT_EQ(Pack(scripts), 0);
    LuaModule module;
    Start(module);
    const auto order = [&]
    { return module.LoadStringAndReturn<std::string>("return ORDER or ''", "o").value_or("?"); };
    module.RequireScript("item_table.lua"); // the name without ".lua"
    module.RequireScript("role_table");
    EXPECT_EQ(order(), "ir");

    module.ClearRequiredFile();
    EXPECT_TRUE(log.Contains("ClearRequiredFile : Script/Script/item_table.lua"));
    // Waits for the first change and not for the final text, so that the state between the two
    // loads can be looked at.
    ASSERT_TRUE(RunUntil([&] { return order() != "ir"; }, 10));
    // 'ir' plus one more 'i': item_table has run again while role_table has not.
    EXPECT_EQ(order(), "iri"); // the second waits for the first
    ASSERT_TRUE(RunUntil([&] { return order() == "irir"; }, 10));

    // A reload of everything requires the loaded modules again, except PetUI.
    LuaFileManager::Instance().Load("Script/GUIScript/PetUI.lua", nullptr, PathType::UnKnown, true);
    // PetUI is a deferred window script, so it is cached by hand before it can be required.
    ASSERT_TRUE(RunUntil([] { return LuaFileManager::Instance().HasFile("PetUI"); }, 10));
    module.RequireScript("PetUI");
    ASSERT_TRUE(
        RunUntil([&] { return module.LoadStringAndReturn<int32_t>("return PETS or 0", "p") == 1; }, 10));
    module.ReloadAll();
    // ORDER starts empty in the new state, so 'ir' means that both modules ran exactly once more.
    ASSERT_TRUE(RunUntil([&] { return order() == "ir"; }, 10));
    // PETS would be set if PetUI had run in the new state, whatever package.loaded says.
    EXPECT_EQ(module.LoadStringAndReturn<bool>("return package.loaded.PetUI == nil and PETS == nil", "p"),
              true);
    EXPECT_EQ(Log(module), "class MMC");

    // A missing function is reported unless the caller says otherwise.
    log.Clear();
    // The leading false keeps quiet about a missing function; the same call without it is expected
    // to log an error.
    module.CallFunction(false, "Nobody.Home");
    EXPECT_TRUE(log.Errors().empty());
    module.CallFunction("Nobody.Home");
    EXPECT_FALSE(log.Errors().empty());
    module.Release();
}

} // namespace

namespace
{

TEST_F(LuaModuleTest, WithoutPreloadsTheStateIsBuiltInTheFirstStep)
{
    // The window script is deferred, so the preload list is empty and there is no read to wait
    // for.
    ASSERT_EQ(Pack({{"Script/GUIScript/BagUI.lua", "BagUI = {}"}}), 0);
    LuaModule module;
    module.Initialization();
    Platform::RoutineHandle start = CoroutineUtility::Instance()->StartRoutine(module.Start());
    // StartRoutine runs the routine up to its first wait, which is enough to build the state; the
    // module reports that it runs one step later.
    EXPECT_NE(module.GetMainState(), nullptr);
    EXPECT_FALSE(module.IsRuning());
    Step();
    EXPECT_TRUE(module.IsRuning());
    // No Main.lua in the cache: reported, and the module runs on.
    EXPECT_TRUE(log.Contains("Main"));
    // Three passes over missing folders end at once.
    bool done = false;
    CoroutineUtility::Instance()->StartRoutine(
        module.LoadLuaFileWithoutConfig(PathType::AdditionScript, [&] { done = true; }));
    EXPECT_TRUE(done);
    module.Release();
}

} // namespace

namespace
{

// TICKS counts the calls of Update, which makes the looper's passes readable from outside. This
// Main.lua requires no library and its Main logs nothing, so LOG begins with 'MMC'.
const char* kTicking = R"lua(LOG = {}
function Main() end
function Update() TICKS = (TICKS or 0) + 1 end
function OnLevelWasLoaded(level) table.insert(LOG, "level" .. level) end
)lua";

TEST_F(LuaModuleTest, TheLooperDrivesTheStateAndIsReplacedByAReloadAndGoneAfterRelease)
{
    ASSERT_EQ(Pack(Pack6(kTicking)), 0);
    LuaModule module;
    Start(module);
    LuaLooper* first = module.GetLooper();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetLuaState(), module.GetMainState());
    // The start may already have ticked some frames, so the three steps are measured from the
    // present count.
    const int before = module.LoadStringAndReturn<int>("return TICKS", "p").value_or(0);
    Step(3);
    EXPECT_EQ(module.LoadStringAndReturn<int>("return TICKS", "p").value_or(0), before + 3);
    // The endless coroutine leaves its trace in OLD as long as its state is stepped.
    ASSERT_TRUE(module.LoadString("StartCoroutine(function() while true do OLD = (OLD or 0) + 1 "
                                  "coroutine.yield() end end)",
                                  "p"));

    // The reference can tell that its object is gone, which the raw pointer cannot; `first` must
    // not be used after the reload.
    const Platform::Engine::ObjectRef<LuaLooper> old(first);
    module.ReloadAll();
    EXPECT_FALSE(old.IsAlive());
    ASSERT_NE(module.GetLooper(), nullptr);
    EXPECT_EQ(module.GetLooper()->GetLuaState(), module.GetMainState());
    Step(2);
    // TICKS is unset in the new state, so two steps give exactly 2. A larger number would mean
    // that the count was carried over or that two loopers were ticking.
    EXPECT_EQ(module.LoadStringAndReturn<int>("return TICKS", "p").value_or(0), 2) << "the new state ticks";
    EXPECT_FALSE(module.LoadStringAndReturn<bool>("return OLD ~= nil", "p").value_or(true))
        << "the old state's routine is gone with it";

    const Platform::Engine::ObjectRef<LuaLooper> second(module.GetLooper());
    module.Release();
    EXPECT_FALSE(second.IsAlive());
    EXPECT_EQ(module.GetLooper(), nullptr);
    EXPECT_EQ(module.GetMainState(), nullptr);
}

} // namespace

namespace
{

TEST_F(LuaModuleTest, SceneLoadsReachOnLevelWasLoadedUntilRelease)
{
    ASSERT_EQ(Pack(Pack6(kTicking)), 0);
    LuaModule module;
    Start(module);
    // The scene load reaches the module during the step that follows; the second argument arrives
    // in the script as the level.
    Platform::Engine::SceneManager::LoadScene("Town", 2);
    Step();
    EXPECT_EQ(Log(module), "MMC level2");
    module.ReloadAll(); // the subscription outlives a reload
    Platform::Engine::SceneManager::LoadScene("Fight", 4);
    Step();
    // The reload began a new LOG, so 'level2' is gone. A single 'level4' also shows that the
    // reload did not subscribe a second time.
    EXPECT_EQ(Log(module), "MMC level4");
    module.Release();
    Platform::Engine::SceneManager::LoadScene("Town", 2);
    Step(); // a released module hears nothing
}

TEST_F(LuaModuleTest, ASceneLoadBeforeTheStateExistsIsIgnored)
{
    ASSERT_EQ(Pack(Pack6(kTicking)), 0);
    LuaModule module;
    module.Initialization();
    // The module is initialised but its start routine has not begun, so there is no state that
    // could take the call.
    Platform::Engine::SceneManager::LoadScene("Town", 1);
    Step();
    CoroutineUtility::Instance()->StartRoutine(module.Start());
    ASSERT_TRUE(RunUntil([&] { return module.IsRuning(); }, 50));
    Platform::Engine::SceneManager::LoadScene("Fight", 7);
    Step();
    // There is no 'level1': the early scene load is dropped and not kept for later.
    EXPECT_EQ(Log(module), "MMC level7");
    module.Release();
}

} // namespace

namespace
{

TEST_F(LuaModuleTest, TheAttachedProfilerCountsTheCallsUntilDetached)
{
    ASSERT_EQ(Pack(Pack6()), 0);
    LuaModule module;
    Start(module);
    module.DetachProfiler(); // none attached: nothing to stop
    module.AttachProfiler();
    module.AttachProfiler(); // attached already: the counts are kept
    module.OnLevelLoaded(1);
    module.OnLevelLoaded(1);
    module.DetachProfiler();
    module.OnLevelLoaded(1);
    // pairs walks a table in no fixed order, so the entries are sorted before they are joined.
    const char* report = "local k = {} for n, c in pairs(require('profiler').report()) do "
                         "k[#k + 1] = n .. '=' .. c end table.sort(k) return table.concat(k, ';')";
    EXPECT_EQ(module.LoadStringAndReturn<std::string>(report, "p"),
              "? Main.lua:5=2;? [C]:-1=1;insert [C]:-1=2")
        << "OnLevelWasLoaded twice, with its table.insert, then the call that stops";
    module.Release();
}

} // namespace

namespace
{

// Answers, space-separated, what a script still reaches of what the state keeps from scripts; "" when
// nothing.
const char* kSandbox = R"lua(local reached = {}
local function gone(name, value) if value ~= nil then reached[#reached + 1] = name end end
for _, name in ipairs({ "io", "ffi", "jit", "debug", "loadfile", "dofile" }) do gone(name, _G[name]) end
for _, name in ipairs({ "execute", "remove", "rename", "exit", "getenv", "tmpname", "setlocale" }) do
  gone("os." .. name, os[name])
end
gone("string.dump", string.dump)
gone("package.loadlib", package.loadlib)
if package.path ~= "" or package.cpath ~= "" or #package.loaders ~= 2 then reached[#reached + 1] = "package paths" end
for _, name in ipairs({ "io", "ffi", "jit", "jit.util", "debug", "socket", "socket.core", "mime.core" }) do
  if pcall(require, name) then reached[#reached + 1] = "require " .. name end
end
if require("os").execute ~= nil then reached[#reached + 1] = "require os" end
-- Lua bytecode starts with "\27"; the loaders refuse it before reading further.
local bytecode = string.char(27) .. "LJ" .. string.char(2, 10) .. "return 1"
local function pieces() local sent = false return function() if not sent then sent = true return bytecode end end end
for name, try in pairs({ load = function() return load(bytecode) end,
                          loadstring = function() return loadstring(bytecode) end,
                          ["load with a reader"] = function() return load(pieces()) end,
                          ["load in binary mode"] = function() return load(bytecode, "b", "b") end }) do
  local chunk, message = try()
  if chunk ~= nil or not tostring(message):find("wrong mode", 1, true) then reached[#reached + 1] = name end
end
-- What scripts need stays.
for _, kept in ipairs({ os.time, os.clock, os.date, os.difftime, string.format, table.concat, math.floor,
                        bit.band, coroutine.wrap, require("lpeg").match, require("cjson").encode,
                        require("struct").pack, load("return 1") }) do
  if type(kept) ~= "function" then reached[#reached + 1] = "a kept function is missing" end
end
return table.concat(reached, " ")
)lua";

const char* kQuietMain = "LOG = {} function Main() end function OnLevelWasLoaded() end\n";

TEST_F(LuaModuleTest, ScriptsReachNoOperatingSystemFacilityNativeCodeOrBytecode)
{
    ASSERT_EQ(Pack({{"Script/Script/Main.lua", kQuietMain},
                    {"Script/Script/MainMessageCenter.lua", kCenter},
                    {"Script/Script/Sandbox.lua", kSandbox}}),
              0);
    LuaModule module;
    Start(module);
    // The sandbox script requires cjson among the functions that must stay, so the library has to
    // be opened first.
    module.OpenCJson();
    EXPECT_EQ(module.LoadScriptAndReturn<std::string>("Sandbox"), "");
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
    module.Release();
}

TEST_F(LuaModuleTest, CJsonIsRequiredOnlyAfterOpenCJson)
{
    ASSERT_EQ(Pack({{"Script/Script/Main.lua", kQuietMain}, {"Script/Script/MainMessageCenter.lua", kCenter}}),
              0);
    LuaModule module;
    module.OpenCJson(); // before start-up there is no state: nothing happens
    Start(module);
    // tostring takes the first of pcall's results, the success flag, so neither the module nor an
    // error text gets into the answer.
    const char* kReached =
        "return tostring(pcall(require, 'cjson')) .. ' ' .. tostring(pcall(require, 'cjson.safe'))";
    EXPECT_EQ(module.LoadStringAndReturn<std::string>(kReached, "probe"), "false false");
    module.OpenCJson();
    EXPECT_EQ(module.LoadStringAndReturn<std::string>(kReached, "probe"), "true true");
    // The plain module encodes; the safe one answers nil for the broken text '{' where the plain
    // one would raise an error.
    EXPECT_EQ(module.LoadStringAndReturn<std::string>(
                  "return require('cjson').encode({ a = 1 }) .. tostring(require('cjson.safe').decode('{'))",
                  "probe"),
              "{\"a\":1}nil");
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
    module.Release();
}

TEST_F(LuaModuleTest, ACallPastTheSettingsBudgetEndsWithItsTracebackAndTheNextRunsInFull)
{
    const char* const kBudgetWarning =
        "lua.call.max.instructions is not a whole number from 1 to 2147483647; the built-in default is used";
    // An absent setting gives the default without a warning. 4294967296 is 2 to the power of 32
    // and would wrap to 0 in 32 bits; it has to be refused as out of range, like 0 and -3.
    const struct
    {
        const char* line;
        int32_t budget;
        // Null when the round looks for no warning.
        const char* warning;
    } cases[] = {
        {"", Platform::Lua::LuaState::DefaultCallBudget, nullptr},
        {"lua.call.max.instructions = 100000", 100000, nullptr},
        {"lua.call.max.instructions = 0", Platform::Lua::LuaState::DefaultCallBudget, kBudgetWarning},
        {"lua.call.max.instructions = -3", Platform::Lua::LuaState::DefaultCallBudget, kBudgetWarning},
        {"lua.call.max.instructions = 4294967296", Platform::Lua::LuaState::DefaultCallBudget, kBudgetWarning},
    };
    ASSERT_EQ(Pack({{"Script/Script/Main.lua", std::string(kQuietMain) +
                                                   "function Spin() while true do end end\n"
                                                   "function Work() for i = 1, 60000 do end return 7 end"},
                    {"Script/Script/MainMessageCenter.lua", kCenter}}),
              0);
    // The settings are the process's: the next tests find the defaults again.
    const struct Forget
    {
        // A destructor also runs when a failed ASSERT leaves the test early.
        ~Forget() { CorvaFramework::DeploymentSettings::Load("", ""); }
    } forget;
    for (const auto& c : cases)
    {
        const fs::path settings = harness.PersistentDataPath() / "settings";
        fs::create_directories(settings);
        // The temporary stream replaces the previous round's file and closes it at the end of the
        // statement, so the text is complete when Load reads it.
        std::ofstream(settings / "deployment.settings") << c.line << "\n";
        CorvaFramework::DeploymentSettings::Load(settings.string(), "");
        // The log is cleared after the settings are loaded, so the expected warning has to come
        // from the module's start, not from loading the file.
        log.Clear();
        LuaModule module;
        Start(module);
        ASSERT_NE(module.GetMainState(), nullptr);
        EXPECT_EQ(module.GetMainState()->CallBudget(), c.budget) << c.line;
        EXPECT_TRUE(log.Errors().empty()) << c.line;
        if (c.warning != nullptr)
        {
            EXPECT_TRUE(log.Contains(c.warning)) << c.line;
        }
        // Spin loops without end and would take the default budget to its limit in the other
        // rounds, so it runs with the small one.
        if (c.budget == 100000)
        {
            log.Clear();
            module.CallFunction("Spin");
            ASSERT_EQ(log.Errors().size(), 1u);
            EXPECT_NE(
                log.Errors()[0].find("Main.lua:2: the script ran past its budget of 100000 instructions"),
                std::string::npos)
                << log.Errors()[0];
            EXPECT_NE(log.Errors()[0].find("stack traceback:"), std::string::npos) << log.Errors()[0];
            // The call that was stopped must leave the state usable and take nothing from the next
            // call's budget.
            EXPECT_EQ(module.CallFunctionAndReturn<int>("Work", nullptr), 7);
        }
        module.Release();
    }
}

} // namespace
