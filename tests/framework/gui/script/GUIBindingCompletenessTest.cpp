// The GUI face is what GUI.bind describes, no more and no less: every described name is registered in a
// script state, and every name the registration puts under the "GUI" table, the GUI classes and their
// enumerations is described.
#include "framework/gui/script/GUIBindings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "platform/lua/LuaState.h"

namespace CorvaTest
{
namespace
{

using Name = std::pair<std::string, std::string>;

std::string Show(const Name& name)
{
    return name.second.empty() ? name.first : name.first + "." + name.second;
}

TEST(GUIBindingCompleteness, EveryDescribedNameIsRegisteredAndEveryRegisteredNameIsDescribed)
{
    std::set<Name> described;
    for (const auto& [owner, name] : CorvaFramework::BindGUIScriptAPINames())
        EXPECT_TRUE(described.emplace(owner, name).second) << "described twice: " << Show({owner, name});

    Platform::Lua::LuaState state;
    CorvaFramework::BindGUIScriptAPI(state);
    std::set<Name> registered;
    for (const auto& name : Platform::Lua::ListBoundNames(state))
        registered.insert(name);

    for (const auto& name : described)
        EXPECT_TRUE(registered.count(name)) << "described, not registered: " << Show(name);
    for (const auto& name : registered)
        EXPECT_TRUE(described.count(name)) << "registered, not described: " << Show(name);
    // The faces scripts lean on most are there.
    for (const Name& name : {Name{"GUI", "CreateButton"}, Name{"GUI", "SetVisible"}, Name{"GUIButton", "Interactable"},
                             Name{"InputField.ContentType", "Password"}, Name{"GUILoopList", ""}})
        EXPECT_TRUE(described.count(name)) << Show(name);
}

TEST(GUIBindingCompleteness, ANameAddedByHandBesideTheDescriptionIsFound)
{
    Platform::Lua::LuaState state;
    CorvaFramework::BindGUIScriptAPI(state);
    Platform::Lua::LuaBinder(state).Static("GUI").Function("Undescribed", [] { return 1; });
    std::set<Name> described;
    for (const auto& [owner, name] : CorvaFramework::BindGUIScriptAPINames())
        described.emplace(owner, name);
    int strays = 0;
    for (const auto& name : Platform::Lua::ListBoundNames(state))
        strays += described.count(name) == 0 ? 1 : 0;
    EXPECT_EQ(strays, 1);
}

} // namespace
} // namespace CorvaTest
