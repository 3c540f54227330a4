// The server's forms, NPC dialogues and message boxes, sent by a loopback game server and checked against
// the managers and windows they reach.

#include "framework/gui/GUIPanel.h"
#include "framework/gui/GUIScript.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/Modules.h"
#include "framework/lua/LuaModule.h"
#include "framework/net/WireText.h"
#include "game/growth/EnhanceDataManager.h"
#include "game/growth/GuardDataManager.h"
#include "game/quest/QuestDataManager.h"
#include "game/role/core/RolePathfinding.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/IntegerTextCases.h"
#include "tests/game/team/TeamTestSupport.h"

#include <zlib.h>

#include <algorithm>
#include <map>

namespace TeamTest
{
namespace
{

using CorvaGame::EnhanceDataManager;
using CorvaGame::GuardDataManager;
using CorvaGame::QuestDataManager;

// The result is in wire encoding, where a Chinese character need not take as many bytes as in
// UTF-8. Lengths sent or expected by the tests are therefore measured on this result and not on
// the literal.
std::vector<int8_t> Gbk(const std::string& utf8)
{
    const std::string encoded = CorvaFramework::WireText::Encode(utf8);
    return std::vector<int8_t>(encoded.begin(), encoded.end());
}

// The buffer starts at compressBound, the worst case for this input, and compress2 overwrites size
// with the bytes it really wrote. Without the final resize the unused tail of zeros would be sent
// as part of the form and counted in its length field.
std::vector<int8_t> Deflate(const std::vector<int8_t>& plain)
{
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    std::vector<int8_t> out(size);
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                        reinterpret_cast<const Bytef*>(plain.data()), static_cast<uLong>(plain.size()),
                        Z_BEST_COMPRESSION),
              Z_OK);
    out.resize(size);
    return out;
}

// A bus message with every parameter as text.
struct Heard
{
    int32_t id = 0;
    std::vector<std::string> args;
    // The default comparison covers the id and the arguments in order. Comparing two lists of
    // Heard therefore checks the number of messages, their sequence and their texts in one
    // assertion.
    bool operator==(const Heard&) const = default;
};

// The value is 0x300000000000002A: 3 in the top four bits and 42 in the low ones. The dialogue
// message is expected to carry it in full as decimal text, so a GUID cut to 32 bits on the way
// would show up.
constexpr uint64_t NpcId = (uint64_t{3} << 60) | 42;
constexpr uint64_t LeaderId = 9001;

// The script module is registered before the fixture starts the framework.
struct ScriptModuleRegistration
{
    ScriptModuleRegistration()
    {
        CorvaFramework::FrameworkFactory::RegisterModule<CorvaFramework::LuaModule>(
            "CorvaFramework.LuaModule");
    }
};

// ScriptModuleRegistration stands first because C++ constructs base classes in the order they are
// listed. With the two swapped, TeamFixture would be constructed before the script module is
// registered.
class QuestFormsTest : private ScriptModuleRegistration, public TeamFixture
{
protected:
    // The base fixture comes up first, then the three managers are replaced by fresh ones, so
    // rules or dialogues of an earlier test cannot leak in. The form handlers and the recorder are
    // registered after that.
    void SetUp() override
    {
        TeamFixture::SetUp();
        EnhanceDataManager::ResetInstanceForTests();
        GuardDataManager::ResetInstanceForTests();
        QuestDataManager::ResetInstanceForTests();
        CorvaGame::RegisterQuestForms();
        // The recorder hears these six ids and nothing else. A test that expects another message,
        // such as NOTIFY::OpenWnd, has to register for it itself, and an id added here can appear
        // in the exact lists that the other tests compare.
        for (int32_t id :
             {Id(GM::ShowForm), Id(GM::ShowWnd), Id(GM::NpcDialogBox), Id(GM::RoleTransferSuccess),
              Id(GM::EquipTransferSuccess), Id(NOTIFY::GetFactionList)})
        {
            Bus().Register(id, CorvaFramework::OnMessage(this, &QuestFormsTest::OnHeard));
        }
        // NpcDialogMovieUI is left out on purpose of this list: the tests that need the cinematic
        // window create it themselves, and the others run without one.
        for (const char* window :
             {"RoleDyeingUI", "HangUpUI", "PetDyeingUI", "NpcDialogBoxUI", "CommitItemUI"})
        {
            CorvaFramework::GUIPanel::CreateWnd(window, window, 0, 0, CorvaFramework::eCanvasGroup::Normal,
                                                true, 0, 0);
        }
        // Whatever the set-up itself raised is delivered and thrown away here, so the first
        // TakeHeard of a test returns the test's own messages.
        TakeHeard();
    }
    // The managers are reset while the base fixture is still up, and the module registration goes
    // last. It must be removed, because the constructor registers the same name again for the next
    // test.
    void TearDown() override
    {
        EnhanceDataManager::ResetInstanceForTests();
        GuardDataManager::ResetInstanceForTests();
        QuestDataManager::ResetInstanceForTests();
        TeamFixture::TearDown();
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.LuaModule");
    }

    // The script module, started; null when it does not start.
    CorvaFramework::LuaModule* StartedScripts()
    {
        CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script();
        if (lua == nullptr)
        {
            return nullptr;
        }
        CorvaFramework::CoroutineUtility::Instance()->StartRoutine([lua]() -> Platform::Routine
                                                                   { co_await lua->Start(); });
        // Start is a coroutine, so the harness runs until the main Lua state exists. The wait is
        // bounded by the second argument; when it runs out the result is null, which callers turn
        // into a fatal assertion before using the module.
        return harness.RunUntil([lua] { return lua->GetMainState() != nullptr; }, 20) ? lua : nullptr;
    }

    void OnHeard(const CorvaFramework::BaseMessage& message)
    {
        Heard entry{message.ID(), {}};
        // The number of parameters is not known here, so reading stops at the first null one. A
        // null in the middle of a message would hide the parameters after it. Numbers are read as
        // text too: a width of 300 is recorded as "300".
        for (int32_t i = 0; !message.Get(i).IsNull(); ++i)
        {
            entry.args.push_back(message.Get<std::string>(i));
        }
        heard.push_back(entry);
    }
    std::vector<Heard> TakeHeard()
    {
        // The step comes first so that messages still queued on the bus reach OnHeard. The swap
        // then leaves heard empty, and the next call returns just what arrived after this one.
        Step();
        std::vector<Heard> taken;
        taken.swap(heard);
        return taken;
    }

    // The size field is the byte count of the content as sent, so it is the compressed size for a
    // deflated form; it has 16 bits, which limits a form to 65535 bytes. The comp flag is not
    // derived from the bytes, which lets a test mark plain text as compressed.
    void Form(const std::string& name, const std::vector<int8_t>& content, int8_t comp = 0)
    {
        auto form = ShowFormNtf::Create();
        form->form_name = name;
        form->size = static_cast<uint16_t>(content.size());
        form->form_content = content;
        form->comp = comp;
        Receive({{ShowFormNtf::protocolid, NetManagerSupport::Body(*form)}}, 3);
    }
    // Text given as a string goes through Gbk and is sent with comp 0. Tests that want a
    // compressed or a falsely marked form pass bytes to the other overload.
    void Form(const std::string& name, const std::string& text) { Form(name, Gbk(text)); }

    // One quest of the NPC's list. In the dialogue message it comes back as title, id and state
    // joined by bars, so {"Q", 7, 3} is found again as "Q|7|3".
    struct State
    {
        std::string title;
        uint32_t id;
        uint8_t state;
    };
    // Width, height and NPC are fixed, and the expected messages repeat them as "300", "200" and
    // NpcId. The text length is that of the bytes sent, and num is kept equal to the number of
    // items so that the record is well formed.
    void Talk(const std::vector<int8_t>& text, const std::vector<State>& states, int8_t comp = 0)
    {
        auto ack = NpcTalkAck::Create();
        ack->width = 300;
        ack->height = 200;
        ack->npc_guid = NpcId;
        ack->func_text_len = static_cast<uint16_t>(text.size());
        ack->func_text = text;
        ack->quest_states = QUEST_STATES_INFO::Create();
        ack->quest_states->num = static_cast<uint16_t>(states.size());
        for (const State& s : states)
        {
            auto item = QUEST_STATE_ITEM::Create();
            item->title = s.title;
            item->template_id = s.id;
            item->state = s.state;
            ack->quest_states->item.push_back(std::move(item));
        }
        ack->comp = comp;
        ack->half_body_name = "";
        Receive({{NpcTalkAck::protocolid, NetManagerSupport::Body(*ack)}}, 3);
    }
    void Box(uint32_t dialogue, const std::string& text)
    {
        auto request = MsgDlgReq::Create();
        request->dlg_id = dialogue;
        // The timeout is the same for each box and returns as the last field of the stored
        // message, after the dialogue id: a box with id 5 ends in "|5|30".
        request->timeout = 30;
        request->str = Gbk(text);
        request->str_len = static_cast<uint32_t>(request->str.size());
        Receive({{MsgDlgReq::protocolid, NetManagerSupport::Body(*request)}}, 3);
    }

    // The manager's list is copied into a std::map, which sorts by GUID. The comparison with the
    // expected list therefore does not depend on the order in which the manager walks its members.
    static std::map<uint64_t, int32_t> FollowList()
    {
        std::map<uint64_t, int32_t> list;
        for (const auto& [guid, place] : Team().MapTeamGUIDs())
        {
            list[guid] = place;
        }
        return list;
    }

    std::vector<Heard> heard;
};

// Only the type differs between rows. The tests tell tables apart by their number of rows, not by
// what a row holds, and the numbers are written as JSON strings.
std::string Rule(int type)
{
    return "{\"Equip_Type\":\"" + std::to_string(type) +
           "\",\"Equip_SubType\":\"2\",\"Sex\":\"0\",\"Gem_Type\":[\"5\"]}";
}

TEST_F(QuestFormsTest, EveryFormIsShownAndTheWindowFormsOpenTheirWindows)
{
    struct Case
    {
        std::string form;
        std::vector<Heard> after; // what follows GM.ShowForm
    };
    const Case cases[] = {
        {"RoleDyeingWnd", {{Id(GM::ShowWnd), {"RoleDyeingUI"}}}},
        {"DoublePointWnd", {{Id(GM::ShowWnd), {"HangUpUI"}}}},
        {"PetDyeingWnd", {{Id(GM::ShowWnd), {"PetDyeingUI"}}}},
        {"HandInWnd", {{Id(GM::ShowWnd), {"CommitItemUI", "##1##"}}}},
        {"GuildListWnd", {{Id(NOTIFY::GetFactionList), {}}}},
        {"SomeOtherWnd", {}},
        {"roledyeingwnd", {}}, // names are compared exactly
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.form);
        Form(c.form, "内容");
        // ShowForm leads the list for known and unknown names alike and carries the decoded text.
        // As whole lists are compared, an unexpected window for "SomeOtherWnd" fails the test just
        // as a missing one for "RoleDyeingWnd" does.
        std::vector<Heard> expected{{Id(GM::ShowForm), {c.form, "内容"}}};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(TakeHeard(), expected);
    }
}

TEST_F(QuestFormsTest, GemInlayTableSetsTheRulesWhenOnAndOnlyTheSwitchWhenOff)
{
    EnhanceDataManager& enhance = EnhanceDataManager::Instance();
    Form("GemInlayTable", "{\"switch\":\"on\",\"table\":[" + Rule(1) + "," + Rule(2) + "]}");
    EXPECT_TRUE(enhance.InitGemInlayRule());
    EXPECT_TRUE(enhance.NewGemInlayRuleSwitch());
    ASSERT_EQ(enhance.GemInlayRules().size(), 2u);

    // This table has one row while two are stored, so the count shows whether an "off" form
    // touched the rules: it stays 2 and only the switch changes.
    Form("GemInlayTable", "{\"switch\":\"off\",\"table\":[" + Rule(3) + "]}");
    EXPECT_FALSE(enhance.NewGemInlayRuleSwitch());
    EXPECT_EQ(enhance.GemInlayRules().size(), 2u); // the old rules are kept

    // Compressed, as large forms come.
    Form("GemInlayTable", Deflate(Gbk("{\"switch\":\"on\",\"table\":[" + Rule(4) + "]}")), 1);
    EXPECT_TRUE(enhance.NewGemInlayRuleSwitch());
    // The count falls from 2 to 1, which shows that a new table replaces the old rules; appending
    // would have given 3.
    EXPECT_EQ(enhance.GemInlayRules().size(), 1u);

    // Contents that are no JSON object, or an invalid stream, change nothing.
    CorvaTest::CDebugCapture log;
    // Three ways to fail: valid JSON that is an array, JSON cut short, and plain text marked as
    // compressed. The last one says "off", so if its bytes were read as text despite the failed
    // inflation, the switch would turn and the check below would catch it.
    Form("GemInlayTable", "[1,2]");
    Form("GemInlayTable", "{\"switch\":");
    Form("GemInlayTable", Gbk("{\"switch\":\"off\"}"), 1);
    EXPECT_TRUE(enhance.NewGemInlayRuleSwitch());
    EXPECT_EQ(enhance.GemInlayRules().size(), 1u);
    EXPECT_TRUE(log.Contains("ShowFormNtf: compressed text is not a valid zlib stream"));
}

TEST_F(QuestFormsTest, TransferFormsReportSuccessOnlyForAnObjectWithoutError)
{
    struct Case
    {
        std::string form;
        std::string content;
        // The log line the form is expected to write, or empty when it should write none. An
        // "EquipTransfer" object with neither GUID nor ErrMsg is such a case: it counts as neither
        // success nor failure.
        std::string line;
        std::vector<Heard> raised;
    };
    const Case cases[] = {
        {"RoleTransfer", "{}", "转角成功", {{Id(GM::RoleTransferSuccess), {}}}},
        {"RoleTransfer", "{\"ErrMsg\":\"no\"}", "转角失败", {}},
        {"RoleTransfer", "[]", "转角失败", {}},
        {"RoleTransfer", "", "转角失败", {}},
        {"RoleTransfer", "not json", "转角失败", {}},
        {"EquipTransfer",
         "{\"GUID\":\"123\"}",
         "装备转换成功：123",
         {{Id(GM::EquipTransferSuccess), {"123"}}}},
        {"EquipTransfer", "{\"GUID\":\"1\",\"ErrMsg\":\"x\"}", "装备转换失败", {}},
        {"EquipTransfer", "\"text\"", "装备转换失败", {}},
        {"EquipTransfer", "{}", "", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.form + " " + c.content);
        CorvaTest::CDebugCapture log;
        Form(c.form, c.content);
        // ShowForm is expected even for broken content, since the text is passed on as it came.
        // Only the success message that may follow depends on what the content says.
        std::vector<Heard> expected{{Id(GM::ShowForm), {c.form, c.content}}};
        expected.insert(expected.end(), c.raised.begin(), c.raised.end());
        EXPECT_EQ(TakeHeard(), expected);
        // These lines are checked for absence as well as presence, so a form that logs both
        // success and failure is caught. The search is for a part of a line, which works because
        // none of the three texts contains another.
        for (const char* line : {"转角成功", "转角失败", "装备转换失败"})
        {
            EXPECT_EQ(log.Contains(line), c.line == line) << line;
        }
        // The success line of an equipment transfer ends in the GUID, so just its beginning is
        // compared. rfind with position 0 is a starts-with test: "装备转换成功：123" gives 0 and expects
        // the line, the other texts give npos and expect none.
        EXPECT_EQ(log.Contains("装备转换成功："), c.line.rfind("装备转换成功：", 0) == 0);
        if (!c.line.empty())
        {
            EXPECT_TRUE(log.Contains(c.line));
        }
    }
}

// Test counts its calls and TestPar appends its arguments, closed by a semicolon. A repeated or
// reordered call thus changes the result that the test reads back.
constexpr const char* kScripts = R"lua(
QuestLogic = {tests = 0, par = ""}
function QuestLogic.Test() QuestLogic.tests = QuestLogic.tests + 1 end
function QuestLogic.TestPar(text, count) QuestLogic.par = QuestLogic.par .. text .. tostring(count) .. ";" end
)lua";

TEST_F(QuestFormsTest, TheGuildListHandlerIsRegisteredAndTheLogicScriptHearsTheTexts)
{
    CorvaFramework::LuaModule* lua = StartedScripts();
    ASSERT_NE(lua, nullptr);
    ASSERT_TRUE(lua->LoadString(kScripts, "QuestFormsScripts"));

    // The form is sent twice and a single handler is expected afterwards, so a second guild list
    // must not register OnRecvFactionList again.
    Form("GuildListWnd", "");
    Form("GuildListWnd", "");
    EXPECT_EQ(lua->ScriptEvents()[Id(GM::GetFactionList)],
              (std::vector<std::pair<std::string, std::string>>{{"MainUI", "OnRecvFactionList"}}));

    QuestDataManager::Instance().SetLogicScript("QuestLogic");
    Roles().CreateRole(CorvaGame::eRoleType::Npc, NpcId)->Data()->SetNickName("村长");
    // One quest state and one function make two entries, which is the 2 that TestPar hears in
    // "ParseQuestStates=2;". The empty item parsed after it is what raises the Test counter to 1.
    Talk(Gbk("你好#A*1*B"), {{"Q", 7, 3}});
    EXPECT_EQ(lua->LoadStringAndReturn<std::string>("return QuestLogic.par", "par"), "ParseQuestStates=2;");
    QuestDataManager::Instance().ParseQuestTalkIterm({});
    EXPECT_EQ(lua->LoadStringAndReturn<int32_t>("return QuestLogic.tests", "tests"), 1);
}

TEST_F(QuestFormsTest, ShieldListReplacesTheBlackList)
{
    // A person takes six fields with the name in second place, so these twelve fields name 甲 and
    // 乙. The next form holds one person, and 甲 must be gone then: the list is replaced, not
    // extended.
    Form("ShieldList", "1,甲,3,4,5,6,7,乙,9,10,11,12");
    EXPECT_TRUE(CorvaGame::ChatDataManager::Instance().IsRoleInBlackList(std::string("甲")));
    EXPECT_TRUE(CorvaGame::ChatDataManager::Instance().IsRoleInBlackList(std::string("乙")));
    Form("ShieldList", "1,丙,3,4,5,6");
    EXPECT_FALSE(CorvaGame::ChatDataManager::Instance().IsRoleInBlackList(std::string("甲")));
    EXPECT_TRUE(CorvaGame::ChatDataManager::Instance().IsRoleInBlackList(std::string("丙")));
}

// One follow-list form on a team holding the own role: the list it leaves and whether the own role's
// path finder heard of a change.
struct FollowCase
{
    const char* name;
    std::map<uint64_t, int32_t> current;
    // An entry such as a[1]=x12345x holds the place in brackets and the GUID in base 32 between
    // the x marks. For "678" that is 6*1024 + 7*32 + 8 = 6376, so b[2]=x678x gives {6376, 2}.
    std::string text;
    std::map<uint64_t, int32_t> expected;
    // This follows the number of members, not who they are. Going from {5, 6} to {1117317, 6376}
    // changes both members but keeps the count at 2, so nothing is reported; going from one member
    // to two is.
    bool reported;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure;
    // without it the parameter would be shown as raw bytes.
    friend void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.name; }
};

// Base-32 GUID texts: "12345" is 1117317, "678" is 6376, "9" is 9.
const FollowCase FollowCases[] = {
    {"two members join an empty list", {}, "a[1]=x12345x,b[2]=x678x", {{1117317, 1}, {6376, 2}}, true},
    {"the same count reports nothing",
     {{5, 1}, {6, 2}},
     "a[1]=x12345x,b[2]=x678x",
     {{1117317, 1}, {6376, 2}},
     false},
    {"an empty list stays empty", {}, "", {}, false},
    {"more members", {{5, 1}}, "a[1]=x12345x,b[2]=x678x", {{1117317, 1}, {6376, 2}}, true},
    {"fewer members", {{5, 1}, {6, 2}}, "a[1]=x12345x", {{1117317, 1}}, true},
    {"all members leave", {{5, 1}}, "", {}, true},
    {"a later entry replaces an earlier one", {}, "a[1]=x9x,b[3]=x9x", {{9, 3}}, true},
    {"entries of another shape are skipped",
     {},
     "nobracket=x9x,c[x]=x9x,d[=x9x,e[1]=xy,f[1]=x9x=y,g[2]x9x,h[4]=x678x",
     {{6376, 4}},
     true},
};

class QuestFormsFollowTest : public QuestFormsTest, public testing::WithParamInterface<FollowCase>
{
};

TEST_P(QuestFormsFollowTest, NotifyFollowMembersReplacesTheFollowList)
{
    const FollowCase& c = GetParam();
    ReceiveTeam({{LeaderId, "Leader"}, {SelfId, "Me"}});
    SetAttr(self, CorvaGame::Logic_define::role_attr::role_has_team, 1);
    TeamDataManager::FollowGroup current;
    for (const auto& [guid, place] : c.current)
    {
        current.Set(guid, place);
    }
    // The starting list is put straight into the manager, so that the form under test is the one
    // change the path finder could react to.
    Team().MapTeamGUIDs(current);
    // A report is recognised by the path finder switching to TeamMove. If it were in that mode
    // already, the cases that expect no report would fail and the others would prove nothing, so
    // the test stops here.
    ASSERT_NE(self->Pathfinding()->MoveType(), CorvaGame::AutoMoveType::TeamMove);
    Form("NotifyFollowMembers", c.text);
    EXPECT_EQ(FollowList(), c.expected);
    EXPECT_EQ(self->Pathfinding()->MoveType() == CorvaGame::AutoMoveType::TeamMove, c.reported);
}

// The suffix is built from the index because GoogleTest does not accept the spaces in the case
// names; the readable name still comes from PrintTo.
INSTANTIATE_TEST_SUITE_P(Cases, QuestFormsFollowTest, testing::ValuesIn(FollowCases),
                         [](const testing::TestParamInfo<FollowCase>& info)
                         { return "Case" + std::to_string(info.index); });

TEST_F(QuestFormsTest, TheNpcDialogueSplitsItsTextAndMarksTheQuestStates)
{
    Roles().CreateRole(CorvaGame::eRoleType::Npc, NpcId)->Data()->SetNickName("村长");
    const std::string npc = std::to_string(NpcId);
    struct Case
    {
        const char* name;
        std::vector<int8_t> text;
        int8_t comp;
        std::string shown;
        // The number of entries, a comma, then the entries joined by colons. "2,||
        // |Q|7|3:|A|B|1|99" is quest Q with its mark in front, followed by the function A*1*B,
        // whose id 1 stands behind the two texts. The ">C" of the input does not appear.
        std::string states;
    };
    const Case cases[] = {
        {"a greeting and one function", Gbk("你好#A*1*B>C"), 0, "你好", "2,|| |Q|7|3:|A|B|1|99"},
        {"compressed", Deflate(Gbk("你好#A*1*B>C")), 1, "你好", "2,|| |Q|7|3:|A|B|1|99"},
        {"no function part", Gbk("你好"), 0, "你好", "1,|| |Q|7|3"},
        {"no text", {}, 0, "", "1,|| |Q|7|3"},
        {"the word nil", Gbk("nil"), 0, "", "1,|| |Q|7|3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Talk(c.text, {{"Q", 7, 3}}, c.comp);
        // The message reports the length as it came over the wire, not that of the shown text. For
        // the compressed case it is the deflated size, and for "nil" it is 3 although the shown
        // text is empty.
        const std::string length = std::to_string(c.text.size());
        EXPECT_EQ(TakeHeard(),
                  (std::vector<Heard>{
                      {Id(GM::ShowWnd), {"NpcDialogBoxUI"}},
                      {Id(GM::NpcDialogBox), {"NpcTalkAck", "300", "200", npc, length, c.shown, c.states}}}));
    }
}

// A movie window whose script fails: the failure's own text is logged, the talk still opens the window
// and the leader's skip still reaches the windows.
// A function's quest id is read in the runtime's integer form; one that is no number ends the handler
// with one line and no dialogue.
TEST_F(QuestFormsTest, AFunctionsQuestIdIsReadInTheRuntimesFormAndOneThatIsNoNumberShowsNoDialogue)
{
    Roles().CreateRole(CorvaGame::eRoleType::Npc, NpcId)->Data()->SetNickName("村长");
    CorvaTest::CDebugCapture log;
    for (const CorvaTest::IntegerTextCase& c : CorvaTest::IntegerTextCases())
    {
        SCOPED_TRACE("quest id \"" + c.text + "\"");
        Talk(Gbk("你好#A*" + c.text + "*B"), {{"Q", 7, 3}});
        const std::vector<Heard> got = TakeHeard();
        if (c.read)
        {
            // The size checks are fatal because the last argument is indexed next. It must hold
            // the id as the number that was read, not the text that was sent, so a spelling with
            // extra characters is expected to come out normalised.
            ASSERT_EQ(got.size(), 2u);
            ASSERT_EQ(got[1].args.size(), 7u);
            EXPECT_EQ(got[1].args[6], "2,|| |Q|7|3:|A|B|" + std::to_string(c.value) + "|99");
        }
        else
        {
            // An unreadable id stops the handler before its first message, so not even the window
            // is asked for.
            EXPECT_EQ(got, std::vector<Heard>{});
        }
    }
    // The capture spans the whole loop, so this needs at least one unreadable text among the
    // shared cases.
    EXPECT_TRUE(log.Contains("has no quest number; no dialogue shown"));
}

TEST_F(QuestFormsTest, AFailingMovieWindowScriptIsLoggedWithItsErrorAndTheTalkGoesOn)
{
    CorvaFramework::LuaModule* lua = StartedScripts();
    ASSERT_NE(lua, nullptr);
    ASSERT_TRUE(lua->LoadString(R"lua(
NpcDialogMovieUI = {}
function NpcDialogMovieUI.ShowMovieWnd(name, text) error("movie broke") end
function NpcDialogMovieUI.OnTeamTearderOpr(opr) error("skip broke") end
)lua",
                                "MovieScripts"));
    CorvaFramework::GUIPanel::CreateWnd("NpcDialogMovieUI", "NpcDialogMovieUI", 0, 0,
                                        CorvaFramework::eCanvasGroup::Normal, true, 0, 0);
    // The fixture's recorder does not listen to these two messages, so the test registers its own
    // handlers, which fill the locals by reference.
    std::vector<std::string> opened;
    size_t relayed = 0;
    Bus().Register(Id(NOTIFY::OpenWnd),
                   CorvaFramework::OnMessage(this, [&opened](const CorvaFramework::BaseMessage& m)
                                             { opened.push_back(m.Get<std::string>(0)); }));
    Bus().Register(
        Id(GM::TeamLearderOpr),
        CorvaFramework::OnMessage(this, [&relayed](const CorvaFramework::BaseMessage&) { ++relayed; }));
    CorvaTest::CDebugCapture log;

    auto talk = NpcQuestTalkAck::Create();
    talk->npc_guid = NpcId;
    talk->talk_effect = 2;
    talk->talk_text = Gbk("scene");
    talk->talk_len = static_cast<uint32_t>(talk->talk_text.size());
    // The handler is called directly, without the loopback server. The OpenWnd it raises still
    // goes over the bus, so the TakeHeard that follows is needed to deliver it before opened is
    // read.
    QuestDataManager::Instance().OnRecv_NpcQuestTalkAck(*talk);
    TakeHeard();
    // A line that starts with `start` and holds the script's error `error`.
    const auto logged = [&log](const std::string& start, const std::string& error)
    {
        const std::vector<std::string> lines = log.Texts();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line)
                           { return line.rfind(start, 0) == 0 && line.find(error) != std::string::npos; });
    };
    EXPECT_TRUE(logged("Call Method NpcDialogMovieUI.ShowMovieWnd Exception! ", "movie broke"))
        << "the error's text is on the line";
    EXPECT_EQ(opened, std::vector<std::string>{"NpcDialogMovieUI"}) << "the window is opened instead";

    // The own role is made a plain team member, with the leader flag off, before the leader's
    // operation arrives.
    SetAttr(self, CorvaGame::Logic_define::role_attr::role_has_team, 1);
    self->Data()->SetIsTeamLeader(false);
    auto skip = TeamLeaderOprNtf::Create();
    skip->opr = 10;
    QuestDataManager::Instance().OnRecv_TeamLeaderOprNtf(*skip);
    TakeHeard();
    EXPECT_TRUE(logged("CallFunction Error:", "skip broke"));
    EXPECT_EQ(relayed, 1u) << "a failed call still relays the operation";
}

TEST_F(QuestFormsTest, TheFightTestNpcShowsTheStatesAsTheyCame)
{
    // The nickname is what selects this behaviour. Compared with the other NPC, the greeting comes
    // out empty, the function A*1*B is dropped and the quests are joined without a mark in front:
    // "2,Q|7|3:R|8|4".
    Roles().CreateRole(CorvaGame::eRoleType::Npc, NpcId)->Data()->SetNickName("战斗测试官员");
    Talk(Gbk("开战#A*1*B"), {{"Q", 7, 3}, {"R", 8, 4}});
    const std::vector<Heard> got = TakeHeard();
    ASSERT_EQ(got.size(), 2u);
    ASSERT_EQ(got[1].args.size(), 7u);
    EXPECT_EQ(got[1].args[5], "");
    EXPECT_EQ(got[1].args[6], "2,Q|7|3:R|8|4");
}

TEST_F(QuestFormsTest, UnShowFlagAndBrokenTextsOpenNoDialogue)
{
    // The cinematic window serves as a witness. It must stay visible through both texts that open
    // nothing and vanish with the first proper dialogue, which shows that it is closed as part of
    // showing one and not on receipt.
    auto movie = CorvaFramework::GUIPanel::CreateWnd("NpcDialogMovieUI", "NpcDialogMovieUI", 0, 0,
                                                     CorvaFramework::eCanvasGroup::Normal, true, 0, 0);
    ASSERT_TRUE(movie->Visible());
    Talk(Gbk("[#UnShowFlag#]"), {});
    Talk(Gbk("not a zlib stream"), {}, 1);
    EXPECT_EQ(TakeHeard(), std::vector<Heard>{});
    EXPECT_TRUE(movie->Visible());

    // A shown dialogue closes the cinematic one first.
    Talk(Gbk("你好"), {});
    EXPECT_FALSE(movie->Visible());
}

TEST_F(QuestFormsTest, MessageBoxesTakeTheirButtonsFromTheMarks)
{
    CorvaGame::MessageBoxManger& boxes = *CorvaGame::Managers::MessageBox();
    Box(5, "确定吗？#BUTTON1#Yes#BUTTONEND##BUTTON-2#No#BUTTONEND#");
    ASSERT_EQ(boxes.SeverMessages().size(), 1u);
    // The text before the first mark comes first, then each button as number and label with an
    // underscore after both, then the dialogue id and the timeout. Button numbers may be negative,
    // as "-2_No_" shows.
    EXPECT_EQ(boxes.SeverMessages()[0], "确定吗？|1_Yes_-2_No_|5|30");

    // No text: no box; too many buttons: dropped with an error.
    CorvaTest::CDebugCapture log;
    Box(6, "");
    std::string many = "选";
    // Counting from 0 to 32 gives 33 buttons, one above the limit. The whole box is dropped, not
    // shortened to 32, so the number of stored boxes stays at 1.
    for (int i = 0; i < 33; ++i)
    {
        many += "#BUTTON" + std::to_string(i) + "#b#BUTTONEND#";
    }
    Box(7, many);
    EXPECT_EQ(boxes.SeverMessages().size(), 1u);
    EXPECT_TRUE(log.Contains("MsgDlgReq: a box with more than 32 buttons; dropped"));
}

} // namespace
} // namespace TeamTest
