/*
 * Runs the script module on a small packed script set and checks that an element's guid reaches a
 * Lua handler exactly once, when its creation finishes. The probe appends the arguments of each
 * call to the global LOG, which the test reads back through the module. The set-up goes in a fixed
 * order: pack the scripts, register the factory, start the kernel, wait until the module runs,
 * then load and register the probe, and only then create elements.
 */
#include "framework/gui/UIElement.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/Modules.h"
#include "framework/lua/LuaModule.h"
#include "tests/framework/gui/UIElementTestSupport.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/framework/lua/ScriptPackFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace CorvaFramework;

namespace
{

// Writes one LOG entry per call, with the arguments joined by commas, so an extra argument or a
// repeated call changes the compared text. LOG must already exist: Main.lua creates it.
const char* kProbe = R"lua(Probe = {}
function Probe.OnCreated(...)
  local parts = {}
  for i = 1, select("#", ...) do parts[#parts + 1] = tostring((select(i, ...))) end
  table.insert(LOG, table.concat(parts, ","))
end
)lua";

class UIElementScriptTest : public CorvaTest::ScriptPackTest
{
};

TEST_F(UIElementScriptTest, FinishingCreationTellsTheScriptsTheGuidOnce)
{
    ASSERT_EQ(Pack({{"Script/Script/Main.lua", "LOG = {} function Main() end"},
                    {"Script/Script/MainMessageCenter.lua",
                     "MainMessageCenter = {} function MainMessageCenter.Main() end "
                     "function MainMessageCenter.OnMessageDispatch() end"},
                    {"Script/GUIScript/Extend/Probe.lua", kProbe}}),
              0);
    LuaModule::RegisterFactory();
    {
        CorvaTest::StartedKernelModules kernel(harness);
        LuaModule* module = Modules::Script();
        ASSERT_NE(module, nullptr);
        ASSERT_TRUE(RunUntil([&] { return module->IsRuning(); }, 30));
        module->LoadScript("Probe.lua");
        module->RegisterScriptMessage(1000000, "Probe", "OnCreated");
        const auto log = [module] {
            return module->LoadStringAndReturn<std::string>("return table.concat(LOG, ' ')", "probe")
                .value_or("");
        };

        const auto plain = UIElement::Create<UIElement>("Plain", nullptr, 0, 0, 0, 0, false);
        EXPECT_EQ(log(), plain->GetGuid());

        // A control whose content arrives later is announced when it arrives, and only then.
        const auto late = UIElement::Create<CorvaTest::LateElement>("Late", nullptr, 0, 0, 0, 0, false);
        // The late element exists but is not ready, so LOG still holds only the first guid.
        EXPECT_EQ(log(), plain->GetGuid());
        late->ready = true;
        late->IsInitialize(true);
        late->IsInitialize(true);
        EXPECT_EQ(log(), plain->GetGuid() + " " + late->GetGuid());
        plain->Destroy();
        late->Destroy();
    }
    // The kernel object has left its scope by now, so the factory is removed only after the
    // modules that used it are gone.
    FrameworkFactory::UnregisterModule("CorvaFramework.LuaModule");
}

} // namespace
