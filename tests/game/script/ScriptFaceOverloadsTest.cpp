// Script-face overloads through the running client's own script state (real LuaJIT, the game's
// production registration): the attribute queries take the attribute enumerations as well as numbers,
// a role's type arrives as an enumeration value, and the GameGeneralScriptUtility twins take the same
// arguments and defaults as "CL" (notifications reach the bus, boxes the box manager and its scripts).

#include "tests/game/gui/MessageBoxTestSupport.h"

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/OnMessage.h"
#include "framework/utility/Logic_define.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/role/RoleServices.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/world/WorldServices.h"
#include "tests/game/script/ScriptValues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <source_location>
#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using CorvaGame::eRoleType;
using CorvaGame::Role;
using CorvaGame::RoleManager;
using role_attr = CorvaGame::Logic_define::role_attr;
using role_attr_ext = CorvaGame::Logic_define::role_attr_ext;

// Fits reduces a call to "ok" or "error" and drops the message. A function that doesn't exist
// answers "error" too, since pcall fails on nil, so an "error" row says something about the
// arguments only beside rows where the same function works.
constexpr const char* kHelpers = R"lua(
function Fits(f, ...)
  local ok = pcall(f, ...)
  return ok and "ok" or "error"
end)lua";

class ScriptFaceOverloadsTest : public MessageBoxTest
{
protected:
    // Both service registrations come before StartBoxes, and the role manager must exist after it,
    // because the tests create their roles through it. The helper chunk comes last, as it needs
    // the running script state.
    void SetUp() override
    {
        MessageBoxTest::SetUp();
        CorvaGame::RegisterWorldServices();
        CorvaGame::RegisterRoleServices();
        ASSERT_NO_FATAL_FAILURE(StartBoxes());
        ASSERT_NE(CorvaGame::Managers::Role(), nullptr);
        Lua(kHelpers);
    }
    void TearDown() override
    {
        // TearDown also runs when an assertion ended SetUp early, so the manager may be missing
        // here. The roles go while the base fixture is still up.
        if (RoleManager* roles = CorvaGame::Managers::Role())
        {
            roles->DeleteAllRole(false);
        }
        MessageBoxTest::TearDown();
        // The factory entries outlive a single test, so they are taken out again once the base has
        // shut down.
        CorvaGame::ManagerFactory::Unregister("CorvaGame.RoleManager");
        CorvaGame::ManagerFactory::Unregister("CorvaGame.GameSceneManager");
    }
    // Puts the whole chunk under pcall, so that an error in one expression comes back as "error:
    // ..." text and shows in the comparison. The default for `where` is evaluated at the call,
    // which makes a failure point to the test's line and not to this helper.
    void ExpectValues(const std::string& statements, const std::vector<ScriptValue>& values,
                      std::source_location where = std::source_location::current())
    {
        CorvaTest::ExpectValues(Lua("local ok, r = pcall(function()\n" + ValuesChunk(statements, values) +
                                    "\nend) return ok and r or ('error: ' .. tostring(r))"),
                                values, where);
    }
    // Dereferences without a check; SetUp has asserted the manager before a test body runs.
    static RoleManager& Roles() { return *CorvaGame::Managers::Role(); }
};

TEST_F(ScriptFaceOverloadsTest, AttributeQueriesTakeTheEnumerationsAndNumbers)
{
    // Without an own role every form answers its default.
    ExpectValues("local A, X = Logic_define.role_attr, Logic_define.role_attr_ext",
                 {{"CL.GetIAttr(A.role_level)", "0"},
                  {"CL.GetIAttrEx(X.role_gold) == ''", "true"},
                  {"CL.GetRoleAttr('0', A.role_level)", "0"}});

    // Created only after the first block of queries, which needs a client without roles. The own
    // role is found under its id '7' and also under '0'; no role has the id 12, so that query
    // falls back to 0.
    Role* self = Roles().CreateSelf(eRoleType::Player, 7);
    Role* other = Roles().CreateRole(eRoleType::Npc, 42);
    ASSERT_NE(self, nullptr);
    ASSERT_NE(other, nullptr);
    self->Attribute()->Set(role_attr::role_level, 35);
    self->Attribute()->Set(role_attr::role_job, 4);
    self->Attribute()->Set(role_attr::role_mag_burst_rate, 78);
    self->Attribute()->Set(role_attr_ext::role_gold_deposit, int64_t{-2});
    // 2^40 = 1099511627776 doesn't fit in 32 bits, so a query that narrowed the value on its way
    // to the script would show. The -2 above does the same for the sign.
    self->Attribute()->Set(role_attr_ext::role_attr_ext_reserved10, int64_t{1} << 40);
    other->Attribute()->Set(role_attr::role_level, 60);

    // The plain numbers are those of the members: 0 is role_level and 6 is role_gold_deposit. An
    // enumeration value is not taken as a number, though: X.role_gold fails in GetIAttr, which
    // accepts the number 0.
    ExpectValues("local A, X = Logic_define.role_attr, Logic_define.role_attr_ext",
                 {// The enumeration forms.
                  {"CL.GetIAttr(A.role_level)", "35"},
                  {"CL.GetIAttr(A.role_job)", "4"},
                  {"CL.GetIAttr(A.role_mag_burst_rate)", "78"},
                  {"CL.GetIAttrEx(X.role_gold_deposit)", "-2"},
                  {"CL.GetIAttrEx(X.role_attr_ext_reserved10)", "1099511627776"},
                  {"CL.GetRoleAttr('0', A.role_level)", "35"},
                  {"CL.GetRoleAttr('7', A.role_job)", "4"},
                  {"CL.GetRoleAttr('42', A.role_level)", "60"},
                  {"CL.GetRoleAttr('12', A.role_level)", "0"},
                  // The number forms answer the same.
                  {"CL.GetIAttr(0)", "35"},
                  {"CL.GetIAttrEx(6)", "-2"},
                  {"CL.GetRoleAttr('42', 0)", "60"},
                  // A value of the other enumeration, or of another one, fits no form.
                  {"Fits(CL.GetIAttr, X.role_gold)", "error"},
                  {"Fits(CL.GetIAttrEx, A.role_level)", "error"},
                  {"Fits(CL.GetRoleAttr, '0', eRoleType.Npc)", "error"},
                  {"Fits(CL.GetIAttr)", "error"}});
}

TEST_F(ScriptFaceOverloadsTest, RoleTypeArrivesAsAnEnumerationValue)
{
    ASSERT_NE(Roles().CreateSelf(eRoleType::Player, 7), nullptr);
    ASSERT_NE(Roles().CreateRole(eRoleType::Npc, 42), nullptr);
    // A role that isn't there, or an id that is no number, gives the member Count, whose number is
    // 5, and not nil or an error. As text a value reads as its member's name, while == compares it
    // with the member of the global eRoleType.
    ExpectValues("", {{"CL.GetRoleType('0') == eRoleType.Player", "true"},
                      {"CL.GetRoleType('42')", "Npc"},
                      {"CL.GetRoleType('42') == eRoleType.Npc", "true"},
                      {"CL.GetRoleType('12')", "Count"},
                      {"CL.GetRoleType('x'):ToInt()", "5"},
                      {"type(CL.GetRoleType('0'))", "userdata"}});
}

// Both globals carry the same box faces: the defaults left out arrive in the box text as the manager
// fills them, and the notification forms answer the box as its button would.
TEST_F(ScriptFaceOverloadsTest, BoxTwinsTakeTheDefaultsAndNotificationForms)
{
    // The order matters: "CL" goes first and opens the windows, and the expected texts of the
    // second pass rely on that.
    for (const std::string face : {"CL", "GameGeneralScriptUtility"})
    {
        SCOPED_TRACE(face);
        // The box windows open with the first box; the second face finds them open.
        const std::string shown = face == "CL" ? "MessageBoxUIBasic.Main " : "";
        EXPECT_EQ(Run(face + ".MessageBox(MessageBoxType.DonotNeedSure, 'd', 'D', 'ShopLogic', 'OnOk')",
                      shown + "MessageBoxUIBasic.Show(d:D)"),
                  shown + "MessageBoxUIBasic.Show(d:D)");
        // The call gave the first five fields, up to OnOk; the manager filled in the rest, from
        // the style Basic and the button texts onwards.
        EXPECT_EQ(Lua("return MessageBoxUIBasic.record"),
                  "DonotNeedSure|d|D|ShopLogic|OnOk||Basic|确定|取消|提示|130|46|178,92,30,255|0||0");
        // Without values the answer is ignored; with the box text it calls the ok function.
        EXPECT_EQ(Run("GameGeneralScriptUtility.SendNotify(NOTIFY.MessageBoxSure)", ""), "");
        // The record carries the box's key and its script function, which is how the answer finds
        // ShopLogic.OnOk and passes it 'd'. Both passes answer through GameGeneralScriptUtility,
        // so a box opened by "CL" is also closed by the twin.
        EXPECT_EQ(Run("GameGeneralScriptUtility.SendNotify(NOTIFY.MessageBoxSure, MessageBoxUIBasic.record)",
                      "ShopLogic.OnOk(d) MessageBoxUIBasic.Close"),
                  "ShopLogic.OnOk(d) MessageBoxUIBasic.Close");

        // The list has a window of its own, whose Main runs at its first opening, whatever the
        // message box did before.
        const std::string listShown = face == "CL" ? "MessageBoxListUI.Main " : "";
        EXPECT_EQ(Run(face + ".MessageListBox('one', 'x')", listShown + "MessageBoxListUI.Show(one)"),
                  listShown + "MessageBoxListUI.Show(one)");
        // Only the first two of the five fields were given; the other three stay empty.
        EXPECT_EQ(Lua("return MessageBoxListUI.record"), "one|x|||");
        EXPECT_EQ(
            Run("GameGeneralScriptUtility.SendNotify(NOTIFY.MessageListBoxNext, MessageBoxListUI.record)",
                "MessageBoxListUI.Close"),
            "MessageBoxListUI.Close");
    }
}

TEST_F(ScriptFaceOverloadsTest, NotifyTwinReachesTheBusInEveryForm)
{
    std::vector<std::string> heard;
    // The handler refers to the local `heard`, so it has to be unregistered before this test
    // returns. The same object serves both calls.
    const CorvaFramework::OnMessage hear(this,
                                         [&heard](const CorvaFramework::BaseMessage& m) {
                                             // One entry is "id:first,second"; a value that wasn't
                                             // sent reads as empty text, so a bare notification
                                             // leaves "id:,".
                                             heard.push_back(std::to_string(m.ID()) + ":" +
                                                             m.Get<std::string>(0) + "," +
                                                             m.Get<std::string>(1));
                                         });
    CorvaFramework::Modules::Message()->Register(CorvaGame::NOTIFY::EnterLowPower, hear);
    // The number as text, for the call that passes a plain integer in place of the enumeration
    // value.
    const std::string id = std::to_string(static_cast<int32_t>(CorvaGame::NOTIFY::EnterLowPower));
    for (const std::string& call :
         std::vector<std::string>{"GameGeneralScriptUtility.SendNotify(NOTIFY.EnterLowPower)",
                                  "GameGeneralScriptUtility.SendNotify(NOTIFY.EnterLowPower, 'a', 'b')",
                                  "GameGeneralScriptUtility.SendNotify(" + id + ", 'c')",
                                  "CL.SendNotify(NOTIFY.EnterLowPower, 'e')"})
    {
        // The error's own text is returned in place of "ok", so a form that doesn't fit shows why.
        EXPECT_EQ(Lua("local ok, e = pcall(function() " + call + " end) return ok and 'ok' or tostring(e)"),
                  "ok")
            << call;
    }
    // A member of GM is no notification id, and the enumeration's type alone is enough to refuse
    // it.
    EXPECT_EQ(Lua("return Fits(GameGeneralScriptUtility.SendNotify, GM.StartUp)"), "error");
    // The messages are waited for, not expected at once after the calls. The comparison below then
    // checks their order as well as their values.
    RunUntil([&] { return heard.size() == 4; }, 10);
    CorvaFramework::Modules::Message()->UnRegister(CorvaGame::NOTIFY::EnterLowPower, hear);
    EXPECT_EQ(heard, (std::vector<std::string>{id + ":,", id + ":a,b", id + ":c,", id + ":e,"}));
}

} // namespace
} // namespace CorvaTest
