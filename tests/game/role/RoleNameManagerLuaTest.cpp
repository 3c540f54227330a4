// The plates' name manager against real LuaJIT: the name offsets of fight actors read once from the
// script's table and read again after a script reload, the marks asked until the script gives one, and
// a new bubble handed to the script by its id text.

#include <string>

#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/lua/LuaModule.h"
#include "framework/message/GameMessageIds.h"
#include "game/role/base/RoleNameManager.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/framework/lua/ScriptPackFixture.h"

#include <gtest/gtest.h>

namespace
{

using CorvaGame::RoleNameManager;

// Only keys 7 and 9 pair a number with a number; the key x and the text under 11 are there to be
// passed over. GetFightName counts its calls in a global and answers empty the first time, so the
// test can tell a repeated question from a kept answer.
const char* kRoleNameLogic = R"lua(RoleNameLogic = {}
RoleNameLogic.RoleNameOffSet = {[7] = 1.5, [9] = -0.25, x = 3, [11] = "far"}
FIGHT_ASKED = 0
function RoleNameLogic.Main() end
function RoleNameLogic.OnClear() end
function RoleNameLogic.GetTeamSpName() return "#IMAGE1#" end
function RoleNameLogic.GetFightName()
    FIGHT_ASKED = FIGHT_ASKED + 1
    if FIGHT_ASKED < 2 then return "" end
    return "#IMAGE2#"
end
function RoleNameLogic.GetDanceSpName() return "#IMAGE3#" end
function RoleNameLogic.DoNameAlpha(id) FADED = id end
)lua";

class RoleNameManagerLuaTest : public CorvaTest::ScriptPackTest
{
protected:
    static std::string Global(CorvaFramework::LuaModule& lua, const std::string& name)
    {
        return lua.LoadStringAndReturn<std::string>("return tostring(" + name + ")", "probe").value_or("<none>");
    }
};

TEST_F(RoleNameManagerLuaTest, OffsetsAreReadOnceUntilAReloadAndMarksAreAskedUntilTheScriptGivesOne)
{
    ASSERT_EQ(Pack({{"Script/Script/Main.lua", "function Main() end"}}), 0);
    CorvaFramework::LuaModule::RegisterFactory();
    {
        // The inner scope ends the kernel before the module's factory entry is removed below.
        CorvaTest::StartedKernelModules kernel(harness);
        CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script();
        ASSERT_NE(lua, nullptr);
        ASSERT_TRUE(RunUntil([&] { return lua->IsRuning(); }, 30));
        RoleNameManager& manager = RoleNameManager::Instance();
        manager.Initialization();
        float off = 0.0f;
        EXPECT_FALSE(manager.GetRoleNameOffByModel(7, off)) << "the plate script is not loaded yet";
        ASSERT_EQ(lua->LoadStringAndReturn<std::string>(std::string(kRoleNameLogic) + "return 'loaded'",
                                                        "RoleNameLogic")
                      .value_or("failed"),
                  "loaded");
        // The lookup before the script was loaded has already stored an empty map, so loading the
        // table afterwards changes nothing by itself.
        EXPECT_FALSE(manager.GetRoleNameOffByModel(7, off)) << "the empty map stays until a reload";

        CorvaFramework::Modules::Message()->SendImmediate(CorvaGame::GM::ReloadScript);
        const struct
        {
            int model;
            bool found;
            float off;
        } cases[] = {{7, true, 1.5f}, {9, true, -0.25f}, {11, false, 0.0f}, {8, false, 0.0f}};
        // Resetting off to 0 for each case shows that a refused lookup writes nothing: 11 holds
        // text and 8 is absent, and both leave 0.
        for (const auto& c : cases)
        {
            off = 0.0f;
            EXPECT_EQ(manager.GetRoleNameOffByModel(c.model, off), c.found) << c.model;
            EXPECT_EQ(off, c.off) << c.model;
        }

        EXPECT_EQ(manager.GetFightName(), "") << "the script's first answer is empty";
        EXPECT_EQ(manager.GetFightName(), "#IMAGE2#");
        EXPECT_EQ(manager.GetFightName(), "#IMAGE2#");
        EXPECT_EQ(Global(*lua, "FIGHT_ASKED"), "2") << "a mark once given is kept";
        EXPECT_EQ(manager.GetTeamSpName(), "#IMAGE1#");
        // The script would answer "#IMAGE3#", but the manager starts with a dance mark of its own
        // and asks only for an empty one.
        EXPECT_EQ(manager.GetDanceSpName(), "#IMAGE3408500000#") << "the dance mark is asked only once emptied";

        manager.DoNameAlpha("4242");
        EXPECT_EQ(Global(*lua, "FADED"), "4242");
        manager.Clear();
    }
    CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.LuaModule");
}

} // namespace
