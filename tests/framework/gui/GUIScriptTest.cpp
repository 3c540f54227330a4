/*
 * Starts the framework with a few small Lua window scripts and checks how they are opened, closed,
 * called, messaged, unloaded and reloaded, from Lua and from C++. Each test calls StartScripts
 * under ASSERT_NO_FATAL_FAILURE, because a fatal assertion inside it would otherwise end only that
 * helper. A script whose file isn't held is read over later steps, so tests wait for it, while a
 * held one runs within the call. Results are read from two growing records: the Lua log the
 * scripts write, and the window messages, which Messages() returns after one more step.
 */
#include "tests/framework/gui/GUIScriptTestSupport.h"

#include "framework/gui/GUIPanelGroup.h"
#include "framework/kernel/AppServices.h"
#include "framework/loading/LoadingServices.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Screen.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>

namespace CorvaTest
{
namespace
{

using namespace CorvaFramework;
using Boxed = Platform::Runtime::Boxed;

TEST_F(WindowScriptTest, ALuaWindowOpensFromItsScriptWithTheParameter)
{
    ASSERT_NO_FATAL_FAILURE(StartScripts());
    ASSERT_FALSE(Held("ShopUI"));
    // A script opens the window; the file is read, run, and its Main builds the window.
    Lua("GUI.OpenWnd('ShopUI', 7)");
    EXPECT_EQ(gui->GetWnd("ShopUI"), nullptr) << "the file is still being read";
    ASSERT_TRUE(WaitForWnd("ShopUI"));
    const auto wnd = gui->GetWnd("ShopUI");
    EXPECT_EQ(LuaLog(), "ShopUI.Main(7)");
    EXPECT_EQ(wnd->ScriptName(), "ShopUI");
    EXPECT_TRUE(wnd->Visible());
    EXPECT_EQ(wnd->PanelGroup(), eCanvasGroup::Normal);
    EXPECT_EQ(wnd->MainGo()->Go()->Parent(),
              gui->GetRootGroup(eCanvasGroup::Normal)->PanelGroupObject()->Go());
    // The script keeps what GUI.CreateWnd returned in ShopUI.wnd. Comparing in Lua shows that a
    // later lookup gives a window equal to it.
    EXPECT_EQ(Lua("return tostring(GUI.GetWnd('ShopUI') == ShopUI.wnd)"), "true");
    EXPECT_EQ(Messages(), "ShowWnd(ShopUI,7)") << "a freshly loaded script left a visible window";
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(WindowScriptTest, OpeningAnOpenWindowOnlyTellsItTheNewParameter)
{
    ASSERT_NO_FATAL_FAILURE(StartScripts());
    GUIScript::OpenWnd("ShopUI", Boxed("a"), false);
    ASSERT_TRUE(WaitForWnd("ShopUI"));
    ASSERT_EQ(Messages(), "ShowWnd(ShopUI,a)");
    GUIScript::OpenWnd("ShopUI", Boxed("b"), false);
    // Recorded messages are not cleared between calls, so the expected text holds both openings,
    // each with its own parameter.
    EXPECT_EQ(Messages(), "ShowWnd(ShopUI,a) ShowWnd(ShopUI,b)");
    EXPECT_EQ(LuaLog(), "ShopUI.Main(a)") << "Main is not called again";
}

TEST_F(WindowScriptTest, AHeldScriptIsRunInTheCallAndOnlyAVisibleWindowIsAnnounced)
{
    ASSERT_NO_FATAL_FAILURE(StartScripts());
    struct Case
    {
        const char* name;
        const char* main;
        bool visible;
    };
    for (const Case c : {Case{"ShopUI", "ShopUI.Main(1)", true}, Case{"QuietUI", "QuietUI.Main(1)", false},
                         Case{"NoteUI", "NoteUI.Main(1)", false}})
    {
        bool loaded = false;
        // This only brings the file into the manager; the script isn't run yet, so OpenWnd below
        // finds it held.
        LuaFileManager::Instance().Load(
            std::string(c.name) + ".lua", [&](auto&&...) { loaded = true; }, PathType::GUIScript, false);
        ASSERT_TRUE(RunUntil([&] { return loaded; }, 30)) << c.name;
        Lua("LOG = {}");
        // Messages accumulate over the three cases, so a case is judged by whether its own call
        // added one. QuietUI hides its window and NoteUI creates none, so neither adds any.
        const std::string before = Messages();
        GUIScript::OpenWnd(c.name, Boxed(1), false);
        // No step lies between OpenWnd and this check, so Main must already have run inside the
        // call.
        EXPECT_EQ(LuaLog(), c.main) << "called within OpenWnd";
        EXPECT_EQ(Messages() != before, c.visible) << c.name;
    }
    EXPECT_EQ(Messages(), "ShowWnd(ShopUI,1)");
}

TEST_F(WindowScriptTest, AParameterAndFunctionStayWithTheirOwnRequestWhileFilesAreRead)
{
    ASSERT_NO_FATAL_FAILURE(StartScripts());
    // Both loads wait for their files; the second request must not change what the first calls.
    GUIScript::OpenWnd("ShopUI", Boxed("first"), false);
    GUIScript::OpenWnd("NoteUI", Boxed("second"), false);
    // Both calls name the same script while its file is still being read. Neither may replace the
    // other, and they must run in the order they were made.
    gui->CallFunction("PingUI", "Ping", Boxed("a"), true);
    gui->CallFunction("PingUI", "Pong", Boxed("b"), true);
    ASSERT_TRUE(RunUntil([&] { return Held("ShopUI") && Held("NoteUI") && Held("PingUI"); }, 40));
    // The file being held doesn't yet mean the waiting calls have run, so one more step is given.
    Step();
    const std::string calls = LuaLog();
    // The files may finish in any order, so each entry is searched for on its own; only Ping
    // before Pong is fixed.
    EXPECT_NE(calls.find("ShopUI.Main(first)"), std::string::npos) << calls;
    EXPECT_NE(calls.find("NoteUI.Main(second)"), std::string::npos) << calls;
    EXPECT_NE(calls.find("PingUI.Ping(a) PingUI.Pong(b)"), std::string::npos) << calls;
    EXPECT_EQ(Messages(), "ShowWnd(ShopUI,first)");
}

TEST_F(WindowScriptTest, CallFunctionLoadsOnlyWhenAskedAndPassesOneOrNoArgument)
{
    ASSERT_NO_FATAL_FAILURE(StartScripts());
    log.Clear();
    // PingUI's functions already exist in Lua, as Main.lua defines them. The call is dropped all
    // the same, because what counts is whether the script's file is held.
    gui->CallFunction("PingUI", "Ping", Boxed("x"), false);
    Step(3);
    EXPECT_FALSE(Held("PingUI"));
    EXPECT_EQ(LuaLog(), "");
    EXPECT_FALSE(log.Contains("PingUI")) << "nothing is logged";

    // The name may carry the .lua ending; the file is still found under the plain name afterwards.
    gui->CallFunction("PingUI.lua", "Ping", Boxed(), true);
    ASSERT_TRUE(RunUntil([&] { return Held("PingUI"); }, 30));
    Step();
    EXPECT_EQ(LuaLog(), "PingUI.Ping(nil)") << "a null parameter passes no argument";

    // A held script is called at once; several arguments go through CallFunctionEx.
    const GUIModule::ScriptArgs args{Boxed(1), Boxed("two")};
    gui->CallFunctionEx(std::string("PingUI"), "Many", false, &args);
    EXPECT_EQ(LuaLog(), "PingUI.Ping(nil) PingUI.Many(1,two)");
    // A missing script name is refused with an exception, unlike a script that is merely not held,
    // which is passed over silently.
    EXPECT_THROW(gui->CallFunctionEx(std::nullopt, "Many", false, &args), std::invalid_argument);
}

TEST_F(WindowScriptTest, CallFunctionExLoadsRunsAndCallsAScriptThatIsNotHeld)
{
    ASSERT_NO_FATAL_FAILURE(StartScripts());
    gui->CallFunctionEx(std::string("ShopUI"), "OnTips", false, nullptr);
    Step(3);
    EXPECT_FALSE(Held("ShopUI")) << "without checkHas nothing is read";
    const GUIModule::ScriptArgs args{Boxed("x")};
    gui->CallFunctionEx(std::string("ShopUI"), "OnTips", true, &args);
    // The log must equal this one entry, so the wait also shows that Main is not called: the file
    // is run and then only the named function.
    ASSERT_TRUE(RunUntil([&] { return LuaLog() == "ShopUI.OnTips(x)"; }, 30)) << LuaLog();
}

TEST_F(WindowScriptTest, UIMessagesReachOnlyScriptsThatOwnAWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartScripts());
    GUIScript::OpenWnd("ShopUI", Boxed(), false);
    GUIScript::OpenWnd("NoteUI", Boxed(), false);
    ASSERT_TRUE(RunUntil([&] { return LuaLog() == "ShopUI.Main(nil) NoteUI.Main(nil)"; }, 40)) << LuaLog();
    // The items of the Lua table arrive as separate arguments, x and 3.
    Lua("LOG = {} GUI.SendUIMessage(UM.TipsClosed, {'x', 3})");
    EXPECT_EQ(LuaLog(), "ShopUI.OnTips(x,3)") << "NoteUI has no window, so it never registered";
    Lua("GUI.SendUIMessageToScript(UM.TipsClosed, 'ShopUI', nil)");
    // ShopUI registered OnTips and not Other for this message, so nothing is called and the log
    // gains only the entry of the line before, where nil gave an empty argument list.
    Lua("GUI.SendUIMessageToMethod(UM.TipsClosed, 'ShopUI', 'Other', {1})");
    EXPECT_EQ(LuaLog(), "ShopUI.OnTips(x,3) ShopUI.OnTips()");
    Lua("GUI.UnRegisterUIMessage(UM.TipsClosed, 'ShopUI', 'OnTips') GUI.SendUIMessage(UM.TipsClosed, {})");
    EXPECT_EQ(LuaLog(), "ShopUI.OnTips(x,3) ShopUI.OnTips()");
}

TEST_F(WindowScriptTest, LiftingOnTopCountsTheVisibleWindowsOfTheLayerOnly)
{
    ASSERT_NO_FATAL_FAILURE(StartScripts());
    for (const auto& [name, depth, visible] :
         {std::tuple{"A", 4, true}, std::tuple{"B", 9, true}, std::tuple{"Hidden", 20, false}})
    {
        auto wnd = Wnd(name);
        wnd->Depth(depth);
        wnd->Visible(visible);
    }
    auto shop = Wnd("ShopUI");
    shop->Depth(2);
    GUIScript::OpenWnd("ShopUI", Boxed(), false);
    EXPECT_EQ(shop->Depth(), 2) << "without isTop the depth stays";
    GUIScript::OpenWnd("ShopUI", Boxed(), true);
    // The highest visible window is B at 9, so the lifted window gets 9 + 1 = 10. The hidden
    // window at 20 is not counted.
    EXPECT_EQ(shop->Depth(), 10);
    EXPECT_EQ(Messages(), "ShowWnd(ShopUI,null) ShowWnd(ShopUI,null)");

    // On another layer the count starts at the layer's lowest depth, so the window stays in range.
    auto top = Wnd("TopUI", eCanvasGroup::Top, false);
    GUIScript::OpenWnd("TopUI", Boxed(), true);
    // The test puts no other window on the Top layer, so the result is one above that layer's
    // lowest depth; the depths of the Normal layer play no part.
    EXPECT_EQ(top->Depth(), CanvasGroupDefine::GetMinDepth(eCanvasGroup::Top) + 1);
}

TEST_F(WindowScriptTest, OpeningInTopKeepsATemporaryDepthAboveEveryWindowOfTheLayer)
{
    ASSERT_NO_FATAL_FAILURE(StartScripts());
    struct Case
    {
        int32_t hiddenDepth;
        int32_t tempDepth;
    };
    // Hidden windows do count here. With one at 12 the temporary depth is 12 + 3 = 15; with one at
    // 4997 the same step would give 5000, but the depth stops at 4998.
    for (const Case c : {Case{12, 15}, Case{4997, 4998}})
    {
        auto hidden = Wnd("Hidden");
        hidden->Depth(c.hiddenDepth);
        hidden->Visible(false);
        auto shop = Wnd("ShopUI");
        GUIScript::OpenWndInTop("ShopUI", Boxed());
        // The qualified call reads the base element's own depth, which the temporary one leaves
        // untouched beside it.
        EXPECT_EQ(shop->GUIPanel::UIElement::Depth(), 1) << "no other window is visible";
        EXPECT_TRUE(shop->IsTempDepth());
        EXPECT_EQ(shop->Depth(), c.tempDepth);
        EXPECT_EQ(shop->PanelUI()->SortingOrder(), c.tempDepth);
        gui->DestroyWnd("Hidden");
        gui->DestroyWnd("ShopUI");
        // The update lets the destroyed windows go, so the next row can create its windows under
        // the same names.
        gui->Update();
    }
}

TEST_F(WindowScriptTest, ClosingHidesALiveWindowAndTellsTheScripts)
{
    ASSERT_NO_FATAL_FAILURE(StartScripts());
    GUIScript::CloseWnd("ShopUI");
    EXPECT_EQ(Messages(), "") << "no live window: nothing is sent";
    auto shop = Wnd("ShopUI");
    GUIScript::CloseWnd("ShopUI");
    EXPECT_FALSE(shop->Visible());
    EXPECT_EQ(gui->GetWnd("ShopUI"), shop) << "it stays registered";
    EXPECT_EQ(Messages(), "CloseWnd(ShopUI)");

    // The application's window service and the loading hooks reach the same windows.
    IGUIWindows& windows = AppServices::GUIWindows();
    EXPECT_FALSE(windows.IsWndVisible("ShopUI"));
    shop->Visible(true);
    EXPECT_TRUE(windows.IsWndVisible("ShopUI"));
    EXPECT_FALSE(windows.IsWndVisible("NoWnd"));
    windows.CloseWnd("ShopUI");
    EXPECT_FALSE(shop->Visible());
    LoadingServices& services = LoadingServices::Current();
    services.LoadWndScript("NoteUI", Boxed("pre"));
    services.OpenWnd("QuietUI", Boxed("open"), true);
    // ShopUI was created from C++ here and its script never ran, so the log holds just these two
    // entries, both from scripts loaded through the hooks.
    ASSERT_TRUE(RunUntil([&] { return LuaLog() == "NoteUI.Main(pre) QuietUI.Main(open)"; }, 40)) << LuaLog();
}

TEST_F(WindowScriptTest, LoadScriptCallsTheCallerOnlyAfterASuccessfulLoad)
{
    ASSERT_NO_FATAL_FAILURE(StartScripts());
    GUIScript::LoadScript("CallerUI.lua", "Loaded", "NoteUI", Boxed(5));
    ASSERT_TRUE(RunUntil([&] { return Held("NoteUI"); }, 30));
    Step();
    EXPECT_EQ(LuaLog(), "CallerUI.Loaded(5)") << "the loaded script is run, not opened";
    // The global table exists only because the file was run, though Main is missing from the log.
    EXPECT_EQ(Lua("return tostring(NoteUI ~= nil)"), "true");

    GUIScript::LoadScript("CallerUI", "Loaded", "MissingUI", Boxed(6));
    // There is no event to wait for when a load fails, so a fixed number of steps is given in
    // which a wrong call could show up.
    Step(5);
    EXPECT_EQ(LuaLog(), "CallerUI.Loaded(5)") << "a failed load calls nothing";

    // Unloading calls the script's Destroy and drops its file.
    GUIScript::OpenWnd("ShopUI", Boxed(), false);
    ASSERT_TRUE(WaitForWnd("ShopUI"));
    gui->UnLoadScript("ShopUI");
    EXPECT_FALSE(Held("ShopUI"));
    EXPECT_EQ(LuaLog(), "CallerUI.Loaded(5) ShopUI.Main(nil) ShopUI.Destroy");
}

TEST_F(WindowScriptTest, ElementsAreFoundByGuidTextAndProjectedToTheScreen)
{
    Platform::Engine::Screen::SetResolution(1920, 1080);
    ASSERT_NO_FATAL_FAILURE(StartScripts());
    auto shop = Wnd("ShopUI");
    EXPECT_EQ(GUIScript::GetByGuid(shop->GetGuid()), shop);
    EXPECT_EQ(GUIScript::GetByGuid(std::nullopt), nullptr);
    EXPECT_EQ(GUIScript::GetByGuid(std::string()), nullptr);
    EXPECT_EQ(GUIScript::GetByGuid(std::string("12")), nullptr);
    // The text has to be a number as a whole: an unknown number just finds nothing, while trailing
    // letters throw.
    EXPECT_THROW(GUIScript::GetByGuid(std::string("12ab")), std::exception);

    // An element at the middle of the screen, with and without a window to scale to.
    auto box = UIElement::Create<BoxElement>("Box", nullptr, 0, 0, 10, 10, false);
    box->MainGo()->Position({960.0f, 540.0f, 0.0f});
    const auto point = GUIScript::GetScreenPoint(box);
    EXPECT_NEAR(point.x, 960.0f, 0.01f);
    EXPECT_NEAR(point.y, 540.0f, 0.01f);
    const auto scaled = GUIScript::GetScreenPointEx(box, nullptr);
    // 960 is half of 1920, and the result is the same half of an area 1280 wide; likewise 540 of
    // 1080 becomes 360 of 720.
    EXPECT_NEAR(scaled.x, 640.0f, 0.01f);
    EXPECT_NEAR(scaled.y, 360.0f, 0.01f);
    EXPECT_EQ(scaled.z, 0.0f);
    shop->Width(100);
    shop->Height(50);
    const auto inWindow = GUIScript::GetScreenPointEx(box, shop);
    // With a window the point is scaled to the window's size instead, so the middle becomes half
    // of 100 and half of 50.
    EXPECT_NEAR(inWindow.x, 50.0f, 0.01f);
    EXPECT_NEAR(inWindow.y, 25.0f, 0.01f);
    EXPECT_EQ(GUIScript::GetScreenPointEx(nullptr, shop), Platform::Engine::Vector3::zero());
    // The resolution is shared by the whole process, so it is put back for the tests that follow.
    Platform::Engine::Screen::SetResolution(Platform::Engine::Screen::DefaultWidth,
                                            Platform::Engine::Screen::DefaultHeight);
}

} // namespace
} // namespace CorvaTest

namespace CorvaTest
{
namespace
{

// A window released in this frame is still registered: a reload of the whole state runs its script again
// (an open window's script), where the visibility alone would take it for a script without a window.
TEST_F(WindowScriptTest, AReloadRunsTheScriptOfAReleasedButStillRegisteredWindowAgain)
{
    ASSERT_NO_FATAL_FAILURE(StartScripts());
    GUIScript::OpenWnd("ShopUI", Boxed(1), false);
    ASSERT_TRUE(WaitForWnd("ShopUI"));
    gui->DestroyWnd("ShopUI");
    // No step or update may come between the destruction and the reload, as the window has to be
    // still registered while GetWnd already returns null.
    ASSERT_TRUE(gui->WndScriptHas("ShopUI"));
    ASSERT_EQ(gui->GetWnd("ShopUI"), nullptr);
    script->ReloadAll();
    // The reload starts a new Lua state in which ShopUI is nil until its file runs again, so a
    // value here proves the second run.
    EXPECT_TRUE(RunUntil([&] { return Lua("return tostring(ShopUI ~= nil)") == "true"; }, 30))
        << "the window script ran in the new state";
}

} // namespace
} // namespace CorvaTest
