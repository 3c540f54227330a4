// The transfer of game messages to the scripts through the real script module: the per-frame budget,
// one dispatch call per message with one record per registration, enumerations as integers, messages
// no script registered for, records held back while the dispatch function is missing, the record
// pool's limit, and (with the real GUI module) the scripts of hidden windows.

#include <memory>
#include <string>

#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/lua/LuaModule.h"
#include "framework/message/GameMessageIds.h"
#include "game/app/ManagerType.h"
#include "game/net/MessageTransferManager.h"
#include "game/script/GameBindings.h"
#include "tests/framework/gui/GuiTestSupport.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/framework/lua/ScriptPackFixture.h"

#include <gtest/gtest.h>

namespace
{

using CorvaFramework::LuaModule;
using CorvaGame::GM;
using CorvaGame::MessageTransferManager;

// Each call logs its records as "id:script.method(parameters)", joined by "|".
const char* kCenter = R"lua(MainMessageCenter = {}
DISPATCHES = {}
function MainMessageCenter.OnMessageDispatch(...)
  local parts = {}
  for i = 1, select("#", ...) do
    local data = select(i, ...)
    local params = {}
    for k, v in ipairs(data.Parameter) do params[k] = tostring(v) .. ":" .. type(v) end
    parts[#parts + 1] = data.MessageID .. ":" .. data.ScriptName .. "." .. data.MethodName .. "(" ..
      table.concat(params, ",") .. ")"
  end
  table.insert(DISPATCHES, table.concat(parts, "|"))
end
)lua";

// Initialises and starts the manager as the client shell does; true once it has started.
bool StartTransfer(MessageTransferManager& manager, CorvaTest::EngineHarness& harness)
{
    // Initialization runs directly, whereas Start is a coroutine that needs the engine's frames to
    // finish.
    manager.Initialization();
    bool started = false;
    CorvaFramework::CoroutineUtility::Instance()->StartRoutine(
        [&manager, &started]() -> Platform::Routine
        {
            co_await manager.Start();
            // Reached once Start has run to its end, so a start that hangs makes RunUntil give up
            // at its limit of 5 and answer false instead of blocking the test.
            started = true;
        });
    return harness.RunUntil([&] { return started; }, 5);
}

// Runs the manager on started kernel modules with a script pack whose Main does nothing and whose
// message center records the calls. Tests send on the bus, step a frame, then read DISPATCHES back
// through the script module.
class MessageTransferManagerTest : public CorvaTest::ScriptPackTest
{
protected:
    void SetUp() override
    {
        CorvaTest::ScriptPackTest::SetUp();
        LuaModule::AddBinder(&CorvaGame::BindGameDescription);
        ASSERT_EQ(Pack({{"Script/Script/Main.lua", "function Main() end"},
                        {"Script/Script/MainMessageCenter.lua", kCenter}}),
                  0);
        // The kernel modules are created in the next step, so the script module has to be known to
        // the factory by then; otherwise Script() has nothing to return.
        LuaModule::RegisterFactory();
        kernel = std::make_unique<CorvaTest::StartedKernelModules>(harness);
        ASSERT_NE(Script(), nullptr);
        // The manager hands its messages to the scripts, so it is started only once the script
        // module runs.
        ASSERT_TRUE(RunUntil([this] { return Script()->IsRuning(); }, 30));
        ASSERT_TRUE(StartTransfer(manager, harness));
    }
    void TearDown() override
    {
        // The manager goes first, while the bus and the script module it works with still exist;
        // resetting the kernel ends those.
        manager.Stop();
        manager.Release();
        kernel.reset();
        // The registration is static and would outlast this fixture, so it is taken back by name.
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.LuaModule");
        CorvaTest::ScriptPackTest::TearDown();
    }

    static LuaModule* Script() { return CorvaFramework::Modules::Script(); }
    static CorvaFramework::MessageModule& Bus() { return *CorvaFramework::Modules::Message(); }
    static int32_t Id(GM id) { return static_cast<int32_t>(id); }

    // The answer is -1 when the probe returns no value, so a failed probe cannot pass for zero
    // calls.
    int Calls() { return Script()->LoadStringAndReturn<int32_t>("return #DISPATCHES", "probe").value_or(-1); }
    // The index counts from 1 as Lua tables do: Call(1) is the oldest call.
    std::string Call(int index)
    {
        return Script()
            ->LoadStringAndReturn<std::string>("return DISPATCHES[" + std::to_string(index) + "]", "probe")
            .value_or("<none>");
    }

    std::unique_ptr<CorvaTest::StartedKernelModules> kernel;
    MessageTransferManager manager;
};

TEST_F(MessageTransferManagerTest, ListensToTheGameMessagesButTheFourteenLeftToOthers)
{
    const auto& ids = manager.TransferToScripts();
    EXPECT_EQ(ids.front(), Id(GM::StartUp));
    EXPECT_EQ(ids[1], Id(GM::EnterGame));
    EXPECT_EQ(ids.back(), Id(GM::EquipTransferSuccess));
    // A sample of the ids left out. Each has to be missing from the manager's list and from the
    // bus, so nothing else in this fixture may listen to them either.
    for (GM left : {GM::None, GM::Count, GM::MessageBox, GM::BackToSelectRole, GM::ReloadScript})
    {
        EXPECT_EQ(std::count(ids.begin(), ids.end(), Id(left)), 0) << Id(left);
        EXPECT_FALSE(Bus().IsRegister(Id(left)));
    }
    EXPECT_TRUE(Bus().IsRegister(Id(GM::RefreshBag)));
}

TEST_F(MessageTransferManagerTest, ABudgetOfTwentySpreadsFiftyMessagesOverThreeFrames)
{
    // With a single registration each message makes one call of one record, so the call count
    // equals the messages handed on.
    Script()->RegisterScriptMessage(Id(GM::RefreshBag), "BagUI", "OnRefresh");
    for (int32_t i = 0; i < 50; ++i)
    {
        Bus().SendImmediate(GM::RefreshBag, i, std::string("t"));
    }
    // Sending only queues: all 50 wait here, and no script is called before the next frame.
    EXPECT_EQ(manager.QueuedCount(), 50u);
    // The totals after each frame: 20, then 20 more, then the last 10. The fourth frame finds
    // nothing left and must not repeat a call.
    for (int expected : {20, 40, 50, 50})
    {
        Step();
        EXPECT_EQ(Calls(), expected);
    }
    // The first and the last call carry the first and the last message sent (0 and 49), so the
    // order survives the split over frames.
    EXPECT_EQ(Call(1), std::to_string(Id(GM::RefreshBag)) + ":BagUI.OnRefresh(0:number,t:string)");
    EXPECT_EQ(Call(50), std::to_string(Id(GM::RefreshBag)) + ":BagUI.OnRefresh(49:number,t:string)");
    EXPECT_EQ(manager.QueuedCount(), 0u);
    EXPECT_EQ(manager.PendingCount(), 0u);
}

TEST_F(MessageTransferManagerTest, OneCallCarriesARecordPerRegistrationInItsOrder)
{
    // Two scripts register for the same id, one with the .lua ending and one without; the names
    // reach the dispatch function just as registered.
    Script()->RegisterScriptMessage(Id(GM::ShowWnd), "Tips.lua", "OnShow");
    Script()->RegisterScriptMessage(Id(GM::ShowWnd), "BagUI", "OnShow");
    // An enumeration parameter reaches the scripts as a plain integer.
    Bus().SendImmediate(GM::ShowWnd, CorvaGame::ManagerType::NetManager);
    Step();
    ASSERT_EQ(Calls(), 1);
    const std::string id = std::to_string(Id(GM::ShowWnd));
    // Both records sit in one call, parted by "|", and NetManager arrives as the number 3.
    EXPECT_EQ(Call(1), id + ":Tips.lua.OnShow(3:number)|" + id + ":BagUI.OnShow(3:number)");
}

TEST_F(MessageTransferManagerTest, AMessageWithoutRegistrationsIsFreedWithoutACall)
{
    Bus().SendImmediate(GM::RefreshBag, 1);
    Bus().SendImmediate(Id(GM::MessageBox), {}); // not listened to
    // Only RefreshBag is queued: the manager listens to it even though no script has registered
    // for it.
    EXPECT_EQ(manager.QueuedCount(), 1u);
    // Read after the send, so that the rise by one below is the record this frame gives back.
    const size_t idle = manager.IdleCount();
    Step();
    EXPECT_EQ(Calls(), 0);
    EXPECT_EQ(manager.QueuedCount(), 0u);
    EXPECT_EQ(manager.IdleCount(), idle + 1);
}

TEST_F(MessageTransferManagerTest, TheFreeListKeepsTwoHundredRecords)
{
    for (int i = 0; i < 250; ++i)
    {
        // The temporary is the record's only owner, so the pool may take it. Of the 250 offered,
        // those beyond 200 are dropped.
        manager.ReleaseOneMsg(std::make_shared<CorvaGame::MessageTransferData>());
    }
    EXPECT_EQ(manager.IdleCount(), 200u);
    // A record a script still holds is not taken back into the pool.
    auto kept = std::make_shared<CorvaGame::MessageTransferData>();
    auto holder = kept;
    // The fixture's manager already holds 200 and would refuse any record; an empty one shows that
    // the second owner is the reason.
    MessageTransferManager fresh;
    fresh.ReleaseOneMsg(kept);
    EXPECT_EQ(fresh.IdleCount(), 0u);
}

TEST_F(MessageTransferManagerTest, RecordsPreparedWithoutADispatchFunctionGoOutAheadWithTheNextCall)
{
    // SAVED is a global so that a later chunk can put the function back. The space ending the
    // first literal parts the two Lua statements.
    ASSERT_TRUE(Script()->LoadString("SAVED = MainMessageCenter.OnMessageDispatch "
                                     "MainMessageCenter.OnMessageDispatch = nil",
                                     "probe"));
    Script()->RegisterScriptMessage(Id(GM::RefreshBag), "BagUI", "OnRefresh");
    Bus().SendImmediate(GM::RefreshBag, 1);
    Step();
    EXPECT_EQ(Calls(), 0);
    // The message has left the queue, but its record waits here for a dispatch function.
    EXPECT_EQ(manager.PendingCount(), 1u);

    ASSERT_TRUE(Script()->LoadString("MainMessageCenter.OnMessageDispatch = SAVED", "probe"));
    // A message no script registered for still sends what is waiting.
    Bus().SendImmediate(GM::RoleLvUp, 7);
    Step();
    ASSERT_EQ(Calls(), 1);
    // RoleLvUp has no registration and so adds no record of its own: the call carries the held
    // RefreshBag record with its 1, and the 7 appears nowhere.
    EXPECT_EQ(Call(1), std::to_string(Id(GM::RefreshBag)) + ":BagUI.OnRefresh(1:number)");
    EXPECT_EQ(manager.PendingCount(), 0u);

    // A further message shows that the held record went out once: the second call carries the 2
    // alone.
    Bus().SendImmediate(GM::RefreshBag, 2);
    Step();
    ASSERT_EQ(Calls(), 2);
    EXPECT_EQ(Call(2), std::to_string(Id(GM::RefreshBag)) + ":BagUI.OnRefresh(2:number)");
}

const char* RecordingCenter()
{
    return kCenter;
}

// The GUI module the client runs: a script that owns a window hears a message only while the window
// is visible, except ShowForm, ShowWnd and CloseWnd.
class MessageTransferWindowsTest : public CorvaTest::GuiTest
{
protected:
    void SetUp() override
    {
        CorvaTest::GuiTest::SetUp();
        LuaModule::AddBinder(&CorvaGame::BindGameDescription);
        // Start can fail with a fatal assertion of its own, which would only leave Start; the
        // wrapper ends this SetUp as well.
        ASSERT_NO_FATAL_FAILURE(Start(true));
        ASSERT_TRUE(RunUntil([] { return Script()->IsRuning(); }, 30));
        // The recorder is loaded as a chunk into the running script module here, not packed as in
        // the fixture above.
        ASSERT_TRUE(Script()->LoadString(RecordingCenter(), "center"));
        ASSERT_TRUE(StartTransfer(manager, harness));
    }
    void TearDown() override
    {
        manager.Stop();
        manager.Release();
        CorvaTest::GuiTest::TearDown();
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.LuaModule");
    }

    static LuaModule* Script() { return CorvaFramework::Modules::Script(); }
    static int32_t Id(GM id) { return static_cast<int32_t>(id); }
    // The whole record as one string: " / " parts the calls, "|" the records within a call.
    std::string Dispatches()
    {
        return Script()
            ->LoadStringAndReturn<std::string>("return table.concat(DISPATCHES, ' / ')", "probe")
            .value_or("<none>");
    }

    MessageTransferManager manager;
};

TEST_F(MessageTransferWindowsTest, TheScriptOfAHiddenWindowHearsOnlyTheWindowMessages)
{
    auto bag = Wnd("BagUI");
    ASSERT_NE(bag, nullptr);
    // Visibility matters only for a script that owns a window, so the test first makes sure that
    // BagUI is found as one.
    ASSERT_NE(gui->FindWndGUIDByScriptName("BagUI"), 0u);
    for (GM id : {GM::RefreshBag, GM::ShowWnd})
    {
        // Registered with the .lua ending although the window was looked up without it: the
        // visibility rule has to match both forms. Tips, for which the test opens no window, is
        // the control.
        Script()->RegisterScriptMessage(Id(id), "BagUI.lua", "OnMsg");
        Script()->RegisterScriptMessage(Id(id), "Tips", "OnMsg");
    }
    CorvaFramework::MessageModule& bus = *CorvaFramework::Modules::Message();
    const std::string refresh = std::to_string(Id(GM::RefreshBag));
    const std::string show = std::to_string(Id(GM::ShowWnd));

    bag->Visible(false);
    bus.SendImmediate(GM::RefreshBag, 1);
    bus.SendImmediate(GM::ShowWnd, 2);
    Step();
    // While the bag is hidden, RefreshBag reaches Tips alone, but ShowWnd still reaches both
    // scripts in registration order.
    EXPECT_EQ(Dispatches(), refresh + ":Tips.OnMsg(1:number) / " + show + ":BagUI.lua.OnMsg(2:number)|" + show +
                                ":Tips.OnMsg(2:number)");

    bag->Visible(true);
    bus.SendImmediate(GM::RefreshBag, 3);
    Step();
    // The two earlier calls are still in the record, so only the text behind the last separator,
    // three characters long, is compared. Visible again, BagUI hears RefreshBag.
    EXPECT_EQ(Dispatches().substr(Dispatches().rfind(" / ") + 3),
              refresh + ":BagUI.lua.OnMsg(3:number)|" + refresh + ":Tips.OnMsg(3:number)");
}

} // namespace
