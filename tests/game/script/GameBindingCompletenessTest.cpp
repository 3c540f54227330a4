// The game's script faces are what Game.bind describes, no more and no less: in the state the script
// module builds after the game layer's registration, every described name is registered, and every name
// registered under a table, class or enumeration the description owns is described.

#include "tests/game/gui/MessageBoxTestSupport.h"

#include "game/script/GameBindings.h"
#include "platform/lua/LuaState.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace CorvaTest
{
namespace
{

using Name = std::pair<std::string, std::string>;

std::string Show(const Name& name)
{
    return name.second.empty() ? name.first : name.first + "." + name.second;
}

std::set<Name> Described()
{
    std::set<Name> described;
    for (const auto& [owner, name] : CorvaGame::BindGameDescriptionNames())
    {
        EXPECT_TRUE(described.emplace(owner, name).second) << "described twice: " << Show({owner, name});
    }
    return described;
}

// The registered names under the description's owners that it does not describe.
std::vector<Name> Undescribed(const std::set<Name>& described, const std::vector<Name>& registered)
{
    std::set<std::string> owners;
    for (const Name& name : described)
    {
        owners.insert(name.first);
    }
    std::vector<Name> strays;
    for (const Name& name : registered)
    {
        if (owners.count(name.first) != 0 && described.count(name) == 0)
        {
            strays.push_back(name);
        }
    }
    return strays;
}

class GameBindingCompletenessTest : public MessageBoxTest
{
};

TEST_F(GameBindingCompletenessTest, EveryDescribedNameIsRegisteredAndEveryRegisteredNameIsDescribed)
{
    ASSERT_NO_FATAL_FAILURE(StartBoxes());
    const std::set<Name> described = Described();
    // The faces scripts lean on most are there: each table, the box enumerations, the classes handed out.
    for (const Name& name : {Name{"CL", "MessageBox"}, Name{"CL", "SendNotify"},
                             Name{"LD", "FindRoleBriefByID"}, Name{"GameGeneralScriptUtility", "SendNotify"},
                             Name{"MessageBoxStyle", "ForceSure"}, Name{"Role_Brief_Info", "dye"},
                             Name{"Dye_Info", "color_plan2"}, Name{"MessageTransferData", "Parameter"}})
    {
        EXPECT_EQ(described.count(name), 1u) << Show(name);
    }

    ASSERT_NE(script->GetMainState(), nullptr);
    const std::vector<Name> registered = Platform::Lua::ListBoundNames(*script->GetMainState());
    const std::set<Name> registeredSet(registered.begin(), registered.end());
    for (const Name& name : described)
    {
        EXPECT_EQ(registeredSet.count(name), 1u) << "described, not registered: " << Show(name);
    }
    for (const Name& name : Undescribed(described, registered))
    {
        ADD_FAILURE() << "registered, not described: " << Show(name);
    }
}

// The game's registration makes a class's or table's rows when a script first reaches it: the first
// touch works, later ones find the same functions, and names nobody registered still fail.
TEST_F(GameBindingCompletenessTest, AFaceReachedFirstByAScriptWorksAndUnknownNamesStillFail)
{
    ASSERT_NO_FATAL_FAILURE(StartBoxes());
    Platform::Lua::LuaState* state = script->GetMainState();
    ASSERT_NE(state, nullptr);
    const struct
    {
        const char* expression;
        const char* answer;
    } cases[] = {
        {"type(LD.FindRoleBriefByID) .. type(CL.MessageBox)", "functionfunction"},
        {"tostring(rawequal(CL.MessageBox, CL.MessageBox))", "true"},
        {"type(CFG.GetTotalCount_BootConfig)", "function"},
        {"tostring(CL.NoSuchFace) .. tostring(Role_Brief_Info.NoSuchFace)", "nilnil"},
        {"Try(function() CL.NoSuchFace() end):match('attempt to call field') or 'other'",
         "attempt to call field"},
        {"Try(function() CFG.GetTotalCount_BootConfig({}) end):match('invalid arguments to method: [%w._]+') "
         "or "
         "'other'",
         "invalid arguments to method: CorvaGame.GameConfigScriptAPI.GetTotalCount_BootConfig"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(state->DoStringAndReturn<std::string>(std::string("return ") + c.expression, "=test"),
                  c.answer)
            << c.expression;
    }
}

TEST(GameBindingCompleteness, ANameAddedByHandBesideTheDescriptionIsFound)
{
    Platform::Lua::LuaState state;
    CorvaGame::BindGameDescription(state);
    EXPECT_TRUE(Undescribed(Described(), Platform::Lua::ListBoundNames(state)).empty());
    Platform::Lua::LuaBinder(state).Static("CL").Function("Undescribed", [] { return 1; });
    EXPECT_EQ(Undescribed(Described(), Platform::Lua::ListBoundNames(state)),
              (std::vector<Name>{{"CL", "Undescribed"}}));
}

} // namespace
} // namespace CorvaTest
