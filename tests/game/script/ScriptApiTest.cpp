// The script faces "CL" and "LD" against real LuaJIT, installed by the game layer's registration: the
// script message table, the notifications on the bus, the message boxes drawn by their window scripts,
// the message id enumerations, and the login's game data.

#include "tests/game/gui/MessageBoxTestSupport.h"

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/MessageIds.h"
#include "framework/net/NetModule.h"
#include "game/app/GameDataManager.h"
#include "game/launcher/LauncherPreLoad.h"
#include "tables/launcher.h"
#include "tables/settings_game.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace CorvaTest
{
namespace
{

using CorvaFramework::UM;
using CorvaGame::GM;
using CorvaGame::NOTIFY;

// ShopLogic is a known script file; its functions note their arguments with their Lua types.
constexpr const char* kReceivers = R"lua(
local function note(name, ...)
  local parts = {}
  for i = 1, select("#", ...) do
    local v = select(i, ...)
    parts[#parts + 1] = tostring(v) .. ":" .. type(v)
  end
  Log(name .. "(" .. table.concat(parts, ",") .. ")")
end
function ShopLogic.A(...) note("A", ...) end
function ShopLogic.B(...) note("B", ...) end
function ShopLogic.Bag(...) note("Bag", ...) end
)lua";

class ScriptApiTest : public MessageBoxTest
{
protected:
    void SetUp() override
    {
        MessageBoxTest::SetUp();
        BootConfigDataPool::Instance().Clear(); // the game data's area starts with no boot entry
        CorvaFramework::NetModule::RegisterFactory();
        ASSERT_NO_FATAL_FAILURE(StartBoxes());
        Lua(kReceivers);
    }
    void TearDown() override
    {
        MessageBoxTest::TearDown();
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.NetModule");
    }

    std::vector<std::pair<std::string, std::string>> Pairs(int32_t id)
    {
        auto& events = script->ScriptEvents();
        const auto it = events.find(id);
        return it == events.end() ? std::vector<std::pair<std::string, std::string>>{} : it->second;
    }

    static int32_t Id(auto value) { return static_cast<int32_t>(value); }
    CorvaGame::GameDataManager& Data() { return CorvaGame::GameDataManager::Instance(); }
};

TEST_F(ScriptApiTest, APairIsRegisteredOnceAndOneUnregistrationRemovesIt)
{
    Lua(R"lua(
CL.RegisterMessage(GM.RefreshBag, "ShopLogic", "Bag")
CL.RegisterMessage(GM.RefreshBag, "ShopLogic", "Bag")
CL.RegisterMessage(GM.RefreshBag, "shoplogic", "Bag")
CL.RegisterMessage(GM.PetListUpdate, "ShopLogic", "Bag"))lua");
    const std::vector<std::pair<std::string, std::string>> both{{"ShopLogic", "Bag"}, {"shoplogic", "Bag"}};
    EXPECT_EQ(Pairs(Id(GM::RefreshBag)), both);

    // Delivered once, to the known spelling only ("shoplogic.lua" is no script file).
    Lua("LOG = {}");
    const std::vector<CorvaFramework::Boxed> values{CorvaFramework::Boxed(7)};
    script->SendScriptMessage(Id(GM::RefreshBag), &values);
    EXPECT_EQ(LuaLog(), "Bag(7:number)");

    Lua(R"lua(CL.UnRegisterMessage(GM.RefreshBag, "ShopLogic", "Bag")
CL.UnRegisterMessage(GM.StartUp, "ShopLogic", "Bag"))lua");
    EXPECT_EQ(Pairs(Id(GM::RefreshBag)),
              (std::vector<std::pair<std::string, std::string>>{{"shoplogic", "Bag"}}));
    EXPECT_EQ(Pairs(Id(GM::PetListUpdate)).size(), 1u);
    EXPECT_TRUE(Pairs(Id(GM::StartUp)).empty());
}

// The sends call the registered pairs at once, filtered by the exact script spelling and the function;
// the values are the remaining arguments; an unknown script or function is passed over quietly.
TEST_F(ScriptApiTest, SendsReachThePairsTheirFilterNames)
{
    const int32_t refresh = Id(UM::OnScriptRefresh);
    script->RegisterScriptMessage(refresh, "ShopLogic", "A");
    script->RegisterScriptMessage(refresh, "Nowhere", "A");
    script->RegisterScriptMessage(refresh, "ShopLogic.lua", "B");
    script->RegisterScriptMessage(refresh, "ShopLogic", "Missing");

    struct Case
    {
        const char* call;
        const char* log;
    };
    const Case cases[] = {
        {"CL.SendMessage(UM.OnScriptRefresh, 1, 'two', true)", "A(1:number,two:string,true:boolean) "
                                                               "B(1:number,two:string,true:boolean)"},
        {"CL.SendMessage(UM.OnScriptRefresh)", "A() B()"},
        {"CL.SendMessageToScript(UM.OnScriptRefresh, 'ShopLogic', 3)", "A(3:number)"},
        {"CL.SendMessageToScript(UM.OnScriptRefresh, 'ShopLogic.lua', 3)", "B(3:number)"},
        {"CL.SendMessageToScript(UM.OnScriptRefresh, 'Nowhere', 3)", ""},
        {"CL.SendMessageToScriptEx(UM.OnScriptRefresh, 'ShopLogic', 'A', 'x')", "A(x:string)"},
        {"CL.SendMessageToScriptEx(UM.OnScriptRefresh, 'ShopLogic', 'B', 'x')", ""},
        {"CL.SendMessage(UM.TipsClosed, 1)", ""},
        // Enumeration values as message values arrive as their numbers.
        {"CL.SendMessageToScript(UM.OnScriptRefresh, 'ShopLogic', GM.RefreshBag, NOTIFY.OpenWnd, "
         "UM.TipsClosed)",
         "A(10000054:number,10000229:number,1000003:number)"},
    };
    for (const Case& c : cases)
    {
        Lua("LOG = {}");
        EXPECT_EQ(Lua(std::string("return Try(function() ") + c.call + " end)"), "ok") << c.call;
        EXPECT_EQ(LuaLog(), c.log) << c.call;
    }
    // Nothing was loaded for the unknown script.
    EXPECT_EQ(Lua("return tostring(Nowhere)"), "nil");
}

// An error inside one registered function is the script module's to report; the send goes on to the
// pairs after it and returns normally to its caller.
TEST_F(ScriptApiTest, AnErrorInOneRegisteredFunctionLeavesTheLaterPairsCalled)
{
    Lua("function ShopLogic.Fail() error('broken handler') end");
    const int32_t refresh = Id(UM::OnScriptRefresh);
    script->RegisterScriptMessage(refresh, "ShopLogic", "Fail");
    script->RegisterScriptMessage(refresh, "ShopLogic", "A");
    Lua("LOG = {}");
    EXPECT_EQ(Lua("return Try(function() CL.SendMessage(UM.OnScriptRefresh, 4) end)"), "ok");
    EXPECT_EQ(LuaLog(), "A(4:number)");
}

TEST_F(ScriptApiTest, NotificationsReachTheBusHandlersInALaterFrame)
{
    std::vector<std::vector<std::string>> seen;
    CorvaFramework::Modules::Message()->Register(
        Id(NOTIFY::SubmitForm),
        CorvaFramework::OnMessage(this,
                                  [&seen](const CorvaFramework::BaseMessage& m)
                                  {
                                      std::vector<std::string> values;
                                      for (int32_t i = 0; i < static_cast<int32_t>(m.Params().Count()); ++i)
                                      {
                                          values.push_back(m.Get<std::string>(i));
                                      }
                                      seen.push_back(values);
                                  }));
    EXPECT_EQ(Lua(R"lua(return Try(function()
  CL.SendNotify(NOTIFY.SubmitForm, "a", "b")
  CL.SendNotify(NOTIFY.SubmitForm)
  CL.SendNotify(NOTIFY.MailQuery, "nobody listens")
end))lua"),
              "ok");
    EXPECT_TRUE(seen.empty());
    ASSERT_TRUE(RunUntil([&] { return seen.size() == 2; }, 10));
    EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{{"a", "b"}, {}}));
}

// The binding checks the arguments: an enumeration parameter takes the enumeration's values only,
// and a call fitting no form names the table and the function.
TEST_F(ScriptApiTest, CallsThatFitNoFormAreScriptErrorsNamingTheFunction)
{
    for (const char* call : {"CL.SendNotify(10000229)", "CL.RegisterMessage(GM.StartUp, 'ShopLogic')",
                             "CL.SendMessage(GM.StartUp)", "CL.MessageBox(MessageBoxType.NeedSure, 'k')",
                             "LD.SetGameDataGroupID('three')"})
    {
        const std::string error = Lua(std::string("return Try(function() ") + call + " end)");
        const std::string name = std::string(call).substr(0, std::string(call).find('('));
        EXPECT_NE(error.find("invalid arguments to method: " + name), std::string::npos)
            << call << ": " << error;
    }
}

TEST_F(ScriptApiTest, TheEnumerationsCarryTheirNumbers)
{
    EXPECT_EQ(Lua(R"lua(return table.concat({GM.None:ToInt(), GM.StartUp:ToInt(), GM.ShowForm:ToInt(),
  GM.EquipTransferSuccess:ToInt(), GM.Count:ToInt(), NOTIFY.None:ToInt(), NOTIFY.OpenWnd:ToInt(),
  NOTIFY.LuaSDKCall:ToInt(), NOTIFY.Count:ToInt(), tostring(GM.IntToEnum(10000088))}, " "))lua"),
              "9999999 10000000 10000088 10000227 10000228 10000228 10000229 10000407 10000408 ShowForm");
    // Every member is there once, each with its own number.
    EXPECT_EQ(Lua(R"lua(local function count(e)
  local n, distinct, seen = 0, 0, {}
  for k, v in pairs(e) do
    if k ~= "IntToEnum" then
      n = n + 1
      if not seen[v:ToInt()] then distinct = distinct + 1 end
      seen[v:ToInt()] = true
    end
  end
  return n .. "/" .. distinct
end
return count(GM) .. " " .. count(NOTIFY))lua"),
              "230/230 181/181");
}

// A box left to its defaults: NeedSure without both functions is DonotNeedSure, and the empty texts
// become the fixed ones; removal by its record closes it, the list box reaches its own script.
TEST_F(ScriptApiTest, MessageBoxesTakeTheirDefaultsAndReachTheirScripts)
{
    EXPECT_EQ(Run(R"lua(CL.MessageBox(MessageBoxType.NeedSure, "k1", "Sell?", "ShopLogic", "OnOk"))lua",
                  "MessageBoxUIBasic.Main MessageBoxUIBasic.Show(k1:Sell?)"),
              "MessageBoxUIBasic.Main MessageBoxUIBasic.Show(k1:Sell?)");
    EXPECT_EQ(Lua("return MessageBoxUIBasic.record"),
              "DonotNeedSure|k1|Sell?|ShopLogic|OnOk||Basic|确定|取消|提示|130|46|178,92,30,255|0||0");
    EXPECT_EQ(Run(R"lua(CL.MessageBox(MessageBoxType.NeedSure, "k2", "Buy?", "ShopLogic", "OnOk", "OnCancel",
  MessageBoxStyle.Basic, "Yes", "No", "Shop", 200, 100, "1,2,3,4", 5, "OnTime", MessageBoxTimeDownPosition.SureBtn)
CL.MessageBoxRemove(MessageBoxUIBasic.record))lua",
                  "MessageBoxUIBasic.Show(k2:Buy?)"),
              "MessageBoxUIBasic.Show(k2:Buy?)");
    EXPECT_EQ(Lua("return MessageBoxUIBasic.record"),
              "NeedSure|k2|Buy?|ShopLogic|OnOk|OnCancel|Basic|Yes|No|Shop|200|100|1,2,3,4|5|OnTime|2");
    EXPECT_EQ(Run("CL.RemoveMessageBoxByMessageKey('k2')", "MessageBoxUIBasic.Close"),
              "MessageBoxUIBasic.Close");
    EXPECT_EQ(
        Run("CL.MessageListBox('list1', 'ShopLogic')", "MessageBoxListUI.Main MessageBoxListUI.Show(list1)"),
        "MessageBoxListUI.Main MessageBoxListUI.Show(list1)");
    // Empty texts are passed over.
    EXPECT_EQ(Lua("return Try(function() CL.MessageBoxRemove('') CL.RemoveSeverBoxByDialogueId('') "
                  "CL.MessageBoxReSend('') CL.ReleaseBubbleByIndex(-1) end)"),
              "ok");
}

// A missing row gives its id, values or not; the values fill the placeholders in order.
TEST_F(ScriptApiTest, GameTextsAreFilledWithTheValues)
{
    auto& lang = GameLangDataPool::Instance();
    lang.Clear();
    ASSERT_EQ(
        lang.FromXml("<root><content ID=\"5\" Text=\"{0} waits {1} s\"/><content ID=\"6\" Text=\"bad {x\"/>"
                     "</root>",
                     false),
        CorvaFramework::LoadResult::Success());
    EXPECT_EQ(Lua("return table.concat({CL.GString(777), CL.GString(777, 'x'), CL.GString(5), "
                  "CL.GString(5, 'Alia', 30)}, '|')"),
              "777|777|{0} waits {1} s|Alia waits 30 s");
    // Placeholders the values cannot fill, or a malformed one, are the script's error.
    for (const char* call : {"CL.GString(5, 'Alia')", "CL.GString(6, 1)", "CL.FString(-999999, 1)"})
    {
        const bool raises = std::string(call).find("FString") == std::string::npos;
        EXPECT_EQ(Lua(std::string("return tostring(pcall(function() return ") + call + " end))"),
                  raises ? "false" : "true")
            << call;
    }
    lang.Clear();
}

TEST_F(ScriptApiTest, LauncherPreloadKeysAreListedOnce)
{
    Lua("CL.AddLauncherPreLoadKey(41) CL.AddLauncherPreLoadSprite(41) CL.AddLauncherPreLoadSprite(0) "
        "CL.AddLauncherPreLoadSprite(42)");
    EXPECT_EQ(CorvaGame::LauncherPreLoad::Instance().Preloads(), (std::vector<int32_t>{41, 42}));
}

// Each setter stores its value for the getter, 64-bit role ids included; the area also becomes the
// boot entry's area and the network module's zone, the server index nothing else.
TEST_F(ScriptApiTest, GameDataSettersStoreWhatTheGettersRead)
{
    BootConfigDataPool::Instance().GetBoot(-1, true);
    CorvaFramework::NetModule* net = CorvaFramework::Modules::Net();
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(Lua(R"lua(
LD.SetGameDataInputLimit(true)
LD.SetGameDataGroupID(-3)
LD.SetGameDataServerName("East")
LD.SetGameDataServerIndex(4000000000)
LD.SetGameDataLastSelectRole(uint64.new("18446744073709551615"))
LD.SetGameDataLastEnterRole(12345)
LD.SetCurrentEnterPlayer("Alia")
LD.SetFangChenMi(true)
return table.concat({tostring(LD.GetGameDataInputLimit()), LD.GetGameDataGroupID(), LD.GetGameDataServerName(),
  string.format("%d", LD.GetGameDataServerIndex()), tostring(LD.GetGameDataLastSelectRole()),
  tostring(LD.GetGameDataLastEnterRole()), LD.GetCurrentEnterPlayer(), tostring(LD.GetFangChenMi())}, " "))lua"),
              "true -3 East 4000000000 18446744073709551615 12345 Alia true");
    EXPECT_EQ(Data().LastSelectRole, std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(Data().ServerIndex, 4000000000u);
    EXPECT_EQ(net->ZoneID(), 0u);
    EXPECT_EQ(BootConfigDataPool::Instance().GetAreaID(), 0);

    EXPECT_EQ(Lua("LD.SetGameDataAreaID(101) return string.format('%d', LD.GetGameDataAreaID())"), "101");
    EXPECT_EQ(Data().AreaID(), 101u);
    EXPECT_EQ(BootConfigDataPool::Instance().GetAreaID(), 101);
    EXPECT_EQ(net->ZoneID(), 101u);
    BootConfigDataPool::Instance().Clear();
}

// The role summaries: nil before the list and for a missing role, the live summaries otherwise.
TEST_F(ScriptApiTest, RoleSummariesAreTheLiveObjectsOrNil)
{
    EXPECT_EQ(
        Lua("return tostring(LD.GetRoleBriefInfos()) .. ' ' .. tostring(LD.FindRoleBriefInfoByName('Alia'))"),
        "nil nil");
    auto alia = std::make_shared<CorvaGame::Role_Brief_Info>();
    alia->guid = 0x8000000000000001ull;
    alia->name = "Alia";
    alia->job = 3;
    alia->dye = std::make_shared<CorvaGame::Dye_Info>();
    alia->dye->color_plan2 = 9;
    auto bo = std::make_shared<CorvaGame::Role_Brief_Info>();
    bo->guid = 7;
    bo->name = "Bo";
    Data().RoleBriefInfos = std::vector<CorvaGame::GameDataManager::RoleBrief>{alia, bo};

    EXPECT_EQ(Lua(R"lua(local a = LD.FindRoleBriefInfoByName("Alia")
local b = LD.FindRoleBriefByID(7)
return table.concat({a.name, tostring(a.guid), a.job, a.dye.color_plan2, b.name, #LD.GetRoleBriefInfos(),
  tostring(LD.FindRoleBriefInfoByName("alia")), tostring(LD.FindRoleBriefByID(8))}, " "))lua"),
              "Alia 9223372036854775809 3 9 Bo 2 nil nil");
    // Scripts read the summaries but do not change them.
    EXPECT_NE(Lua("return Try(function() LD.FindRoleBriefByID(7).name = 'Eve' end)"), "ok");
    EXPECT_EQ(bo->name, "Bo");

    // The list a script hands back holds the same objects; nil clears it.
    Lua("LD.SetRoleBriefInfos({LD.FindRoleBriefByID(7)}) "
        "LD.SetCurrentEnterPlayer(LD.GetRoleBriefInfos()[1].name)");
    ASSERT_TRUE(Data().RoleBriefInfos.has_value());
    EXPECT_EQ(*Data().RoleBriefInfos, std::vector<CorvaGame::GameDataManager::RoleBrief>{bo});
    EXPECT_EQ(Data().CurrentEnterPlayer, "Bo");
    Lua("LD.SetRoleBriefInfos(nil)");
    EXPECT_FALSE(Data().RoleBriefInfos.has_value());

    // The array itself: a summary replaced in place (a recovered role) shows in a kept one; the next list
    // is a new array and leaves the kept one as it was.
    Data().RoleBriefInfos = std::vector<CorvaGame::GameDataManager::RoleBrief>{alia, bo};
    EXPECT_EQ(Lua("KeptRoles = LD.GetRoleBriefInfos() return #KeptRoles .. ' ' .. KeptRoles[2].name"), "2 Bo");
    auto eve = std::make_shared<CorvaGame::Role_Brief_Info>();
    eve->guid = 7;
    eve->name = "Eve";
    (*Data().RoleBriefInfos)[1] = eve;
    EXPECT_EQ(Lua("return KeptRoles[2].name .. ' ' .. tostring(rawequal(KeptRoles, LD.GetRoleBriefInfos()))"),
              "Eve true");
    Data().RoleBriefInfos = std::vector<CorvaGame::GameDataManager::RoleBrief>{alia};
    EXPECT_EQ(Lua("return #KeptRoles .. ' ' .. #LD.GetRoleBriefInfos() .. ' ' .. KeptRoles[2].name"), "2 1 Eve");
}

} // namespace
} // namespace CorvaTest
