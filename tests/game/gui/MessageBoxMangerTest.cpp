// The message boxes against real window scripts: records reach the script of their style, loaded on
// first use; the script's answers call the functions the box's caller named; queues show the next box.

#include "tests/game/gui/MessageBoxTestSupport.h"

#include "framework/kernel/MessageModule.h"
#include "framework/log/CDebug.h"
#include "framework/message/MessageIds.h"
#include "game/app/GlobalImpl.h"
#include "protocol/messages/GlobalMessages.h"

#include "tests/fixtures/CDebugCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <ostream>
#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using CorvaGame::MessageBoxManger;

// One step of a scenario: a chunk the caller or the player's press runs, and what LOG reads after it.
struct BoxStep
{
    // Runs in the Lua state the earlier steps left, so it sees the boxes they queued.
    const char* lua;
    // The whole of LOG, compared exactly and in order. An empty string is matched as soon as LOG
    // has been emptied, so such a step watches for little more than two frames; where something
    // slow must not happen, the test needs a longer wait of its own.
    const char* log;
};

// Holds bare pointers, not copies: a chunk put together at run time has to outlive the Play call,
// which it does when it is built inside the call's own expression.
struct Scenario
{
    // In the table below this becomes part of the gtest name, so there it must be unique and made
    // of letters, digits or underscores. Scenarios built inside a test use it only as a label in
    // failure messages.
    const char* name;
    std::vector<BoxStep> steps;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Scenario; without it a parameter would be printed as raw bytes.
void PrintTo(const Scenario& scenario, std::ostream* os)
{
    *os << scenario.name;
}

// GameGeneralScriptUtility.MessageBox with the defaults of a plain box.
constexpr const char* kBox = R"lua(
function Box(kind, key, text, ok, cancel, style, timeEnd)
  GameGeneralScriptUtility.MessageBox(kind, key, text, "ShopLogic", ok or "OnOk", cancel or "OnCancel",
    style or MessageBoxStyle.Basic, "", "", "", 300, 200, "", 0, timeEnd or "", MessageBoxTimeDownPosition.TopLeft)
end
function Plain(key, text) Box(MessageBoxType.DonotNeedSure, key, text) end
)lua";

class MessageBoxMangerTest : public MessageBoxTest
{
protected:
    void SetUp() override
    {
        MessageBoxTest::SetUp();
        // An ASSERT that fails in StartBoxes leaves only that function; the wrapper ends SetUp as
        // well, so kBox is not run on a framework that did not start.
        ASSERT_NO_FATAL_FAILURE(StartBoxes());
        Lua(kBox);
    }

    // Steps build on one another and are compared with EXPECT, so a scenario goes on after a
    // mismatch and later steps may fail as a mere consequence. Look at the lowest reported index
    // first; it counts from 0.
    void Play(const Scenario& scenario)
    {
        int index = 0;
        for (const BoxStep& step : scenario.steps)
        {
            EXPECT_EQ(Run(step.lua, step.log), step.log)
                << scenario.name << ", step " << index << ": " << step.lua;
            ++index;
        }
    }
};

// Each row gets a fresh fixture, so Main is logged with the first record a window script receives.
// In the first row a is on show while b and c wait: answering a brings c, answering c brings b,
// and answering b closes the window. A NeedSure box stays after its answer until removed by key,
// unless it names no cancel function. In the last row, kept bars would split 'k|x' and 'one|two'
// into four fields and push the function names two places along; the wide bar keeps each a single
// field.
const Scenario kOrdinary[] = {
    {"NewestWaitingBoxFirst",
     {{"Plain('a', 'A')", "MessageBoxUIBasic.Main MessageBoxUIBasic.Show(a:A)"},
      {"Plain('b', 'B') Plain('c', 'C')", ""},
      {"MessageBoxUIBasic.Press(10000257)", "ShopLogic.OnOk(a) MessageBoxUIBasic.Show(c:C)"},
      {"MessageBoxUIBasic.Press(10000258)", "ShopLogic.OnCancel(c) MessageBoxUIBasic.Show(b:B)"},
      {"MessageBoxUIBasic.Press(10000257)", "ShopLogic.OnOk(b) MessageBoxUIBasic.Close"}}},
    {"NeedSureStaysUntilRemovedByKey",
     {{"Box(MessageBoxType.NeedSure, 'n', 'N') Plain('p', 'P')",
       "MessageBoxUIBasic.Main MessageBoxUIBasic.Show(n:N)"},
      {"MessageBoxUIBasic.Press(10000257)", "ShopLogic.OnOk(n)"},
      {"GameGeneralScriptUtility.RemoveMessageBoxByMessageKey('other')", ""},
      {"GameGeneralScriptUtility.RemoveMessageBoxByMessageKey('')", ""},
      {"GameGeneralScriptUtility.RemoveMessageBoxByMessageKey('n')", "MessageBoxUIBasic.Show(p:P)"},
      {"MessageBoxUIBasic.Press(10000257)", "ShopLogic.OnOk(p) MessageBoxUIBasic.Close"}}},
    {"NeedSureWithoutCancelIsPlain",
     {{"Box(MessageBoxType.NeedSure, 'n', 'N', 'OnOk', '')",
       "MessageBoxUIBasic.Main MessageBoxUIBasic.Show(n:N)"},
      {"MessageBoxUIBasic.Press(10000257)", "ShopLogic.OnOk(n) MessageBoxUIBasic.Close"}}},
    {"CountDownEndFallsBackToCancel",
     {{"Box(MessageBoxType.DonotNeedSure, 't', 'T', 'OnOk', 'OnCancel', MessageBoxStyle.Basic, 'OnTime')"
       " Plain('u', 'U')",
       "MessageBoxUIBasic.Main MessageBoxUIBasic.Show(t:T)"},
      {"MessageBoxUIBasic.Press(10000259)", "ShopLogic.OnTime(t) MessageBoxUIBasic.Show(u:U)"},
      {"MessageBoxUIBasic.Press(10000259)", "ShopLogic.OnCancel(u) MessageBoxUIBasic.Close"}}},
    {"SameBoxTwiceIsQueuedOnce",
     {{"Plain('a', 'A') Plain('a', 'A')", "MessageBoxUIBasic.Main MessageBoxUIBasic.Show(a:A)"},
      {"MessageBoxUIBasic.Press(10000257)", "ShopLogic.OnOk(a) MessageBoxUIBasic.Close"}}},
    {"AnswerWithoutParameterIsIgnored",
     {{"Plain('a', 'A')", "MessageBoxUIBasic.Main MessageBoxUIBasic.Show(a:A)"},
      {"GameGeneralScriptUtility.SendNotify(10000257)", ""},
      {"MessageBoxUIBasic.Press(10000257)", "ShopLogic.OnOk(a) MessageBoxUIBasic.Close"}}},
    {"ReSendWithEmptyQueueCloses",
     {{"GameGeneralScriptUtility.MessageBoxReSend('')", ""},
      {"GameGeneralScriptUtility.MessageBoxReSend('x')", "MessageBoxUIBasic.Main MessageBoxUIBasic.Close"}}},
    {"CloseGoesToTheLastStyle",
     {{"Box(MessageBoxType.DonotNeedSure, 'o', 'O', 'OnOk', 'OnCancel', MessageBoxStyle.Opposite)",
       "MessageBoxUIOpposite.Main MessageBoxUIOpposite.Show(o:O)"},
      {"MessageBoxUIOpposite.Press(10000257)", "ShopLogic.OnOk(o) MessageBoxUIOpposite.Close"}}},
    {"BarInTextCannotShiftTheAnswer",
     {{"Box(MessageBoxType.DonotNeedSure, 'k|x', 'one|two', 'OnOk', 'OnCancel')",
       "MessageBoxUIBasic.Main MessageBoxUIBasic.Show(k｜x:one｜two)"},
      {"MessageBoxUIBasic.Press(10000258)", "ShopLogic.OnCancel(k｜x) MessageBoxUIBasic.Close"}}},
};

// The parameter sits on a subclass, which leaves the TEST_F cases below free to use the plain
// fixture without one.
class OrdinaryBoxScenario : public MessageBoxMangerTest, public ::testing::WithParamInterface<Scenario>
{
};

TEST_P(OrdinaryBoxScenario, Plays)
{
    Play(GetParam());
}

// Names each instance after its scenario instead of its index, so one row can be picked with a
// filter such as *NewestWaitingBoxFirst.
INSTANTIATE_TEST_SUITE_P(Boxes, OrdinaryBoxScenario, ::testing::ValuesIn(kOrdinary),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageBoxMangerTest, ARemovalByRecordOnlyTakesTheShownBox)
{
    Play({"remove",
          {{"Plain('a', 'A') Plain('b', 'B')", "MessageBoxUIBasic.Main MessageBoxUIBasic.Show(a:A)"}}});
    // Messages() also holds the box on show, so with a on show and b waiting its size is 2 and
    // back() is b.
    const std::string waiting = boxes->Messages().back();
    // The chunk is a temporary whose c_str() stays valid to the end of this statement, which
    // covers the Play call. The record fits into a single-quoted Lua string because it holds no
    // quote or backslash.
    Play({"remove", {{("GameGeneralScriptUtility.MessageBoxRemove('" + waiting + "')").c_str(), ""}}});
    EXPECT_EQ(boxes->Messages().size(), 2u);
    const std::string current = boxes->CurrentMessage();
    Play({"remove",
          {{("GameGeneralScriptUtility.MessageBoxRemove('" + current + "')").c_str(),
            "MessageBoxUIBasic.Show(b:B)"}}});
}

TEST_F(MessageBoxMangerTest, ANotifiedBoxTakesTheFixedDefaults)
{
    CorvaFramework::Modules::Message()->Send(CorvaGame::NOTIFY::MessageBox, 0, std::string("k"),
                                             std::string("text"));
    ASSERT_TRUE(
        RunUntil([&] { return LuaLog() == "MessageBoxUIBasic.Main MessageBoxUIBasic.Show(k:text)"; }, 40))
        << LuaLog();
    // The fields are kind, key, text, window script, confirm and cancel functions, style, two
    // button labels, title, width, height, colour, count-down, count-down function and its
    // position. The kind was sent as 0 and arrives as DonotNeedSure; script and functions stay
    // empty because the notification named none.
    EXPECT_EQ(boxes->CurrentMessage(),
              "DonotNeedSure|k|text||||Basic|确定|取消|提示|130|46|178,92,30,255|0||0");
    // With four to six parameters the script and its functions are read too; with seven the style.
    Lua("LOG = {}");
    CorvaFramework::Modules::Message()->Send(CorvaGame::NOTIFY::MessageBox, 1, std::string("n"),
                                             std::string("t"), std::string("ShopLogic"), std::string("OnOk"),
                                             std::string("OnCancel"), 2);
    Step(2);
    // The first box has had no answer, so the new one waits and is read from back(), not from
    // CurrentMessage(). Here 1 became NeedSure and 2 became Opposite.
    EXPECT_EQ(boxes->Messages().back(),
              "NeedSure|n|t|ShopLogic|OnOk|OnCancel|Opposite|确定|取消|提示|130|46|178,92,30,255|0||0");
}

TEST_F(MessageBoxMangerTest, AServerPopUpNoticeBecomesABoxWithItsBarsReplaced)
{
    NetworkProtocol::PopDlgMsgNtf notice;
    // With its bars kept, this text would fill three fields of the record: A as the text, B as the
    // window script and OnOk as the confirm function. With wide bars it stays one text and those
    // fields stay empty.
    notice.msg = "A|B|OnOk";
    ASSERT_NE(CorvaGame::GlobalImpl::Registered(), nullptr);
    CorvaGame::GlobalImpl::Registered()->OnRecv_PopDlgMsgNtf(notice);
    ASSERT_TRUE(RunUntil(
        [&] { return LuaLog() == "MessageBoxUIBasic.Main MessageBoxUIBasic.Show(PopDlgMsgNtf:A｜B｜OnOk)"; },
        40))
        << LuaLog();
    EXPECT_EQ(boxes->CurrentMessage(),
              "DonotNeedSure|PopDlgMsgNtf|A｜B｜OnOk||||Basic|确定|取消|提示|130|46|178,92,30,255|0||0");
}

TEST_F(MessageBoxMangerTest, AFailedScriptLoadIsLoggedAndTheNextBoxLoadsItsScriptAgain)
{
    CorvaFramework::CDebug::IsTestState = true;
    // Drops what the start of the fixture logged, so the search below cannot match an earlier
    // line.
    log.Clear();
    // No window script of this style exists.
    Play({"missing",
          {{"Box(MessageBoxType.DonotNeedSure, 'i', 'I', 'OnOk', 'OnCancel', MessageBoxStyle.Intensive)",
            ""}}});
    // The step above is content with an empty LOG and returns after a few frames, while the load
    // may fail later; hence the separate wait.
    ASSERT_TRUE(RunUntil([&] { return log.Contains("加载错误：MessageBoxUIIntensive，"); }, 40));
    EXPECT_EQ(boxes->Messages().size(), 1u) << "the queue keeps the box";
    // The caller gives up on it; a later box of a style that exists is shown.
    Play({"missing",
          {{"GameGeneralScriptUtility.RemoveMessageBoxByMessageKey('i') Plain('a', 'A')",
            "MessageBoxUIBasic.Main MessageBoxUIBasic.Show(a:A)"}}});
    // The flag is static, so leaving it set would reach the cases that run later in the same
    // process.
    CorvaFramework::CDebug::IsTestState = false;
}

// The listener hears each box a loaded window script receives, with the text it shows; never the
// closing "0", nor a box whose script could not be loaded.
TEST_F(MessageBoxMangerTest, TheShownListenerHearsEveryBoxAWindowScriptReceives)
{
    std::vector<std::string> shown;
    MessageBoxManger::SetShownListener([&](const std::string& script, const std::string& text)
                                       { shown.push_back(script + ": " + text); });
    Play({"shown",
          {{"Plain('a', 'A') Plain('b', 'B')", "MessageBoxUIBasic.Main MessageBoxUIBasic.Show(a:A)"},
           {"MessageBoxUIBasic.Press(10000257)", "ShopLogic.OnOk(a) MessageBoxUIBasic.Show(b:B)"},
           {"MessageBoxUIBasic.Press(10000257)", "ShopLogic.OnOk(b) MessageBoxUIBasic.Close"}}});
    // The steps log two boxes and one close, but the listener has two entries. It is given the
    // text field (A), not the key (a).
    EXPECT_EQ(shown, (std::vector<std::string>{"MessageBoxUIBasic: A", "MessageBoxUIBasic: B"}));

    shown.clear();
    Play({"missing",
          {{"Box(MessageBoxType.DonotNeedSure, 'i', 'I', 'OnOk', 'OnCancel', MessageBoxStyle.Intensive)",
            ""}}});
    // Leaves time for the missing script's load to fail. Were that box reported, it would land in
    // `shown` ahead of the server box and break the exact comparison below.
    Step(40);
    boxes->SendServerReqMessageBox("asked", "ok", 7, 30);
    ASSERT_TRUE(RunUntil([&] { return !shown.empty(); }, 40));
    EXPECT_EQ(shown, std::vector<std::string>{"ServerReqMessageBox: asked"});
    // The listener is set through a static call and refers to the local vector, so it has to come
    // off before the vector goes.
    MessageBoxManger::SetShownListener(nullptr);
}

TEST_F(MessageBoxMangerTest, ServerRequestBoxesCloseOnlyOnTheirOwnDialogueId)
{
    boxes->SendServerReqMessageBox("first|x", "ok", 7, 30);
    boxes->SendServerReqMessageBox("second", "ok", 8, 30);
    ASSERT_TRUE(RunUntil(
        [&] { return LuaLog() == "ServerReqMessageBox.Main ServerReqMessageBox.Show(first｜x:ok:7)"; }, 40))
        << LuaLog();
    // With 7 on show and 8 waiting, an answer for 8 changes nothing and an answer for 7 brings up
    // the second box. Removal with an empty id is ignored; removing 8, by then on show, closes the
    // window because nothing else waits.
    Play({"server",
          {{"ServerReqMessageBox.Answer('8')", ""},
           {"ServerReqMessageBox.Answer('7')", "ServerReqMessageBox.Show(second:ok:8)"},
           {"GameGeneralScriptUtility.RemoveSeverBoxByDialogueId('')", ""},
           {"GameGeneralScriptUtility.RemoveSeverBoxByDialogueId('8')", "ServerReqMessageBox.Close"}}});
    // A wrong answer only clears the wait: the next box re-sends the one on screen.
    boxes->SendServerReqMessageBox("third", "ok", 9, 30);
    Play({"server", {{"ServerReqMessageBox.Answer('1')", ""}}});
    Lua("LOG = {}");
    boxes->SendServerReqMessageBox("fourth", "ok", 10, 30);
    // LOG is read without stepping a frame: the script is loaded by now, so the record reaches it
    // within the call.
    EXPECT_EQ(LuaLog(), "ServerReqMessageBox.Show(third:ok:9)");
}

TEST_F(MessageBoxMangerTest, ServerRequestBoxesWaitingStopAtTheirLimitWithOneLine)
{
    CorvaTest::CDebugCapture logs;
    // Each id makes a distinct record, so the last two of these go over the limit and are refused.
    for (uint32_t id = 1; id <= MessageBoxManger::MaxServerBoxes + 2; ++id)
    {
        boxes->SendServerReqMessageBox("box", "ok", id, 30);
    }
    EXPECT_EQ(boxes->SeverMessages().size(), MessageBoxManger::MaxServerBoxes);
    const auto dropped = [&]
    {
        const std::vector<std::string> errors = logs.Errors();
        return std::count_if(errors.begin(), errors.end(),
                             [](const std::string& e)
                             { return e.find("server boxes wait already") != std::string::npos; });
    };
    // The second drop comes within the second of the first: held back.
    EXPECT_EQ(dropped(), 1);
    // A box already waiting is no new one.
    boxes->SendServerReqMessageBox("box", "ok", 1, 30);
    EXPECT_EQ(dropped(), 1);
}

TEST_F(MessageBoxMangerTest, ListBoxesShowNewestFirstAndCallTheConfirmedBoxsFunction)
{
    // Here one is on show while two is queued twice. Unlike ordinary boxes, equal list boxes are
    // both kept, so two is shown twice. Answering one shows the next box first and calls one's
    // function afterwards, which puts OnList behind Show(two). The boxes named two have no
    // function, so their answers log nothing more.
    Play({"list",
          {{"GameGeneralScriptUtility.MessageListBox('one', 'x', 'ShopLogic', 'OnList', '')",
            "MessageBoxListUI.Main MessageBoxListUI.Show(one)"},
           {"GameGeneralScriptUtility.MessageListBox('two', 'x', '', '', '')"
            " GameGeneralScriptUtility.MessageListBox('two', 'x', '', '', '')",
            ""},
           {"MessageBoxListUI.Next()", "MessageBoxListUI.Show(two) ShopLogic.OnList"},
           {"MessageBoxListUI.Next()", "MessageBoxListUI.Show(two)"},
           {"MessageBoxListUI.Next()", "MessageBoxListUI.Close"},
           // The only box: the close goes out first, then its own function is called.
           {"GameGeneralScriptUtility.MessageListBox('three', 'x', 'ShopLogic', 'OnList', '')",
            "MessageBoxListUI.Show(three)"},
           {"MessageBoxListUI.Next()", "MessageBoxListUI.Close ShopLogic.OnList"}}});
}

TEST_F(MessageBoxMangerTest, DisconnectionKeepsBoxesInTheLoginStatesOnly)
{
    Play({"setup", {{"Plain('a', 'A')", "MessageBoxUIBasic.Main MessageBoxUIBasic.Show(a:A)"}}});
    boxes->SendServerReqMessageBox("s", "ok", 7, 30);
    ASSERT_TRUE(RunUntil(
        [&] {
            // A current record may still be waiting for its script to load, so the drawing is
            // awaited too; a late Show would otherwise fall into the LOG that has to stay empty
            // below.
            return boxes->CurrentSeverMessage() == "s|ok|7|30" &&
                   LuaLog().find("Show(s") != std::string::npos;
        },
        40));
    boxes->SendListBox("l", "x", "", "", "");
    ASSERT_TRUE(RunUntil([&] { return LuaLog().find("MessageBoxListUI.Show(l)") != std::string::npos; }, 40));

    CorvaGame::Client& client = CorvaGame::Client::Instance();
    client.FSM().Transition(CorvaGame::GameState::Login);
    ASSERT_EQ(client.FSM().CurrentStateID(), CorvaGame::GlobalAction::Login);
    // Straight to the box manager: on the bus the network manager takes a kick to the server list
    // before the box manager hears it.
    Lua("LOG = {}");
    boxes->OnDisconnected(
        *CorvaFramework::BaseMessage::Create(static_cast<int32_t>(CorvaGame::NOTIFY::KickBackToLogin)));
    Step(2);
    EXPECT_EQ(LuaLog(), "") << "nothing closes";
    EXPECT_FALSE(boxes->CurrentMessage().empty());

    client.FSM().Transition(CorvaGame::GameState::SelectServer);
    Lua("LOG = {}");
    CorvaFramework::Modules::Message()->Send(CorvaFramework::FM::Disconnected);
    ASSERT_TRUE(RunUntil([&] { return boxes->CurrentMessage().empty(); }, 10));
    Step(2);
    // The ordinary window hears the close twice and the server window once. The list window hears
    // none, in keeping with its record still being current below.
    EXPECT_EQ(LuaLog(), "MessageBoxUIBasic.Close MessageBoxUIBasic.Close ServerReqMessageBox.Close");
    EXPECT_TRUE(boxes->Messages().empty());
    EXPECT_TRUE(boxes->SeverMessages().empty());
    EXPECT_EQ(boxes->CurrentList(), "l|x|||") << "list boxes stay";
}

TEST_F(MessageBoxMangerTest, LeavingForRoleSelectionDropsTheQueueAndTheNextBoxIsShown)
{
    Play({"exit",
          {{"Plain('a', 'A') Plain('b', 'B')", "MessageBoxUIBasic.Main MessageBoxUIBasic.Show(a:A)"}}});
    CorvaFramework::Modules::Message()->Send(CorvaGame::GM::ExitToSelectRole);
    // The empty chunk only waits. Run empties LOG after the message was sent, so the close is seen
    // because it arrives on a later frame. Once c is confirmed the window closes instead of
    // showing b, which proves that the queue was dropped.
    Play({"exit",
          {{"", "MessageBoxUIBasic.Close"},
           {"Plain('c', 'C')", "MessageBoxUIBasic.Show(c:C)"},
           {"MessageBoxUIBasic.Press(10000257)", "ShopLogic.OnOk(c) MessageBoxUIBasic.Close"}}});
}

TEST_F(MessageBoxMangerTest, AReleasedManagerHearsNothingAndALateLoadIsDropped)
{
    // No frame passes between this request and the release, so the window script has not finished
    // loading when the manager is released.
    Lua("Plain('a', 'A')");
    boxes->Release();
    Step(40);
    // Main would log as well, so an empty LOG means that the window script was not even started.
    EXPECT_EQ(LuaLog(), "") << "the load completes after the release";
    Lua("GameGeneralScriptUtility.SendNotify(10000256, 0, 'k', 't')");
    Step(3);
    EXPECT_EQ(LuaLog(), "");
}

} // namespace
} // namespace CorvaTest
