// A window script that never returns from a click is ended by the call budget; the frames go on.
#include "framework/settings/DeploymentSettings.h"
#include "platform/testkit/UiDriver.h"
#include "tests/framework/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace CorvaFramework;
using Platform::Runtime::Boxed;
using Platform::Testkit::UiDriver;

namespace
{

// A box that passes its clicks on to the scripts.
class ClickBox : public CorvaTest::BoxElement
{
protected:
    void CollectEventMethods() override
    {
        UIElement::CollectEventMethods();
        DeclareEventMethod("OnPointerClick",
                           [](const Boxed&, const Platform::Engine::BaseEventData*) { return true; });
    }
};

class WindowScriptBudgetTest : public CorvaTest::GuiTest
{
protected:
    void SetUp() override
    {
        // The base runs first because the settings file goes into the harness's data path.
        GuiTest::SetUp();
        const std::filesystem::path settings = harness.PersistentDataPath() / "settings";
        std::filesystem::create_directories(settings);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before Load reads it.
        std::ofstream(settings / "deployment.settings") << "lua.call.max.instructions = 100000\n";
        DeploymentSettings::Load(settings.string(), "");
    }

    void TearDown() override
    {
        // Settings are loaded through a static function and would outlast the fixture, so they are
        // loaded again once the GUI is down.
        GuiTest::TearDown();
        DeploymentSettings::Load("", "");
    }
};

TEST_F(WindowScriptBudgetTest, AnEndlessClickCallbackIsEndedAndTheNextFrameRuns)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    LuaModule* script = Modules::Script();
    ASSERT_NE(script, nullptr);
    ASSERT_TRUE(script->LoadString(R"lua(TICKS = 0
function Update() TICKS = TICKS + 1 end
function BagUI.Spin(key) table.insert(LOG, "spin " .. key) while true do end end
function BagUI.After(key) table.insert(LOG, "after " .. key) end
)lua",
                                   "bag"));
    const auto bag = Wnd("BagUI");
    const auto button = UIElement::Create<ClickBox>("Spin", bag, 10, 10, 100, 40, true);
    button->RegisterEvent(UCE::PointerClick);
    // Both functions hang on the same event and run in this order, so Spin is ended before After
    // gets its turn.
    button->RegisterScriptUIEvent(UCE::PointerClick, "BagUI", "Spin");
    button->RegisterScriptUIEvent(UCE::PointerClick, "BagUI", "After");
    Step();
    // Clears the captured log, so that the errors counted below come from the clicks.
    log.Clear();

    UiDriver::Click("UI Camera/_Group_Normal/BagUI/Spin");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("the script ran past its budget of 100000 instructions"),
              std::string::npos)
        << log.Errors()[0];
    // The traceback is the message's text: one line, its line feeds escaped (tabs stay).
    EXPECT_NE(log.Errors()[0].find("stack traceback:\\n\t[string \"bag\"]:3:"), std::string::npos)
        << log.Errors()[0];
    EXPECT_EQ(LuaLog(), "spin Spin after Spin") << "the next function of the click runs in full";

    // Read after the click, so that only the two frames stepped next count, however many the click
    // itself took.
    const int ticks = script->LoadStringAndReturn<int>("return TICKS", "probe").value_or(-1);
    Step(2);
    EXPECT_EQ(script->LoadStringAndReturn<int>("return TICKS", "probe"), ticks + 2) << "the frames go on";
    UiDriver::Click("UI Camera/_Group_Normal/BagUI/Spin");
    EXPECT_EQ(log.Errors().size(), 2u) << "the window still hears its clicks";
    // The Lua log is not cleared between the clicks, so both runs appear in it.
    EXPECT_EQ(LuaLog(), "spin Spin after Spin spin Spin after Spin");
}

} // namespace
