// The exam on a client connected to a loopback game server: the held question on the injected clock,
// the window's part, the aids, the begin and the requests.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "framework/gui/GUIPanel.h"
#include "framework/gui/GUIScript.h"
#include "framework/gui/script/GUIServices.h"
#include "framework/kernel/Framework.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/net/WireReader.h"
#include "game/activity/ExamDataManager.h"
#include "game/activity/ExamServices.h"
#include "game/chat/ChatDataManager.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/SceneObject.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/settings_game.h"
#include "tests/game/role/RoleServerTestSupport.h"

namespace
{

using namespace NetworkProtocol;
using CorvaGame::ExamDataManager;
using CorvaGame::GM;
using CorvaGame::NOTIFY;
using NetManagerSupport::Id;
using Platform::Runtime::Boxed;

// Writes one settings row, with the key as both its ID and its place in the pool. The pool is a
// process-wide singleton, so a row outlives the test that added it until something clears it;
// TearDown does so here.
void SetGlobal(const std::string& key, const std::string& value)
{
    auto row = std::make_shared<GameGlobalConfig>();
    row->ID = key;
    row->Value = value;
    GameGlobalConfigDataPool::Instance().Add(key, row);
}

// Updates the framework, and with it the timers, each engine frame.
class FrameworkDriver : public Platform::Engine::Behaviour
{
protected:
    void Update() override { CorvaFramework::Framework::Instance().Update(); }
};

class ExamTest : public CorvaTest::RoleServerFixture
{
protected:
    void RegisterManagers() override { CorvaFramework::InstallGUIServices(); }
    void SetUp() override
    {
        // A fatal assertion leaves just the function it stands in. Without this wrapper a failed
        // base set-up would return here and the rest would run against a client that has no
        // server.
        ASSERT_NO_FATAL_FAILURE(RoleServerFixture::SetUp());
        Platform::Engine::SceneObject::Create("framework driver")->AddComponent<FrameworkDriver>();
        // Both managers are singletons, so they are reset before the test as well as after it: the
        // chat lines and exam state that a test compares have to start empty.
        CorvaGame::ChatDataManager::ResetInstanceForTests();
        ExamDataManager::ResetInstanceForTests();
        // These are the messages whose full argument lists the tests compare. They go to OnHeard,
        // because the question text alone has eight arguments.
        for (GM id :
             {GM::ExamQuestionUpdate, GM::ExamAnswerItemApplyNotify, GM::ExamAnswerNotify, GM::ExamEnd})
        {
            Bus().Register(Id(id), CorvaFramework::OnMessage(this, &ExamTest::OnHeard));
        }
        CorvaGame::RegisterExamServices();
        Exam().Initialization();
        Step();
        // Start-up may already have sent frames and raised messages. Taking the frame count and
        // emptying the record after one step makes each test see just what it causes itself.
        seen = server.Frames().size();
        raisedMessages.clear();
    }
    void TearDown() override
    {
        ExamDataManager::ResetInstanceForTests();
        CorvaGame::ChatDataManager::ResetInstanceForTests();
        GameGlobalConfigDataPool::Instance().Clear();
        RoleServerFixture::TearDown();
    }

    static ExamDataManager& Exam() { return ExamDataManager::Instance(); }

    // The manager treats a missing, a hidden and a visible window differently, so each test
    // decides for itself whether to open one. The caller keeps the pointer when it needs to hide
    // the window later.
    static std::shared_ptr<CorvaFramework::GUIPanel> OpenExamWnd()
    {
        return CorvaFramework::GUIPanel::CreateWnd("ExamUI", "ExamUI", 0, 0,
                                                   CorvaFramework::eCanvasGroup::Normal, true, 0, 0);
    }

    // Sends one message through the real connection and pumps until handled() holds. The condition
    // should be false beforehand, or the wait can end before the message has arrived. A failed
    // assertion here returns from this helper, not from the calling test.
    template <class Message> void Receive(const Message& message, const std::function<bool()>& handled)
    {
        ASSERT_TRUE(server.SendFrame(3, Message::protocolid, NetManagerSupport::Body(message)));
        ASSERT_TRUE(PumpNetwork(handled));
    }

    // Waits for IsInExam, so a test that begins twice has to call Clear in between. The wrong
    // count is a parameter because ExtraErrorTime is worked out from it.
    void Begin(uint8_t type, uint8_t wrong = 0)
    {
        ExamBeginNtf begin;
        begin.type = type;
        begin.active_stop_time = 2000;
        begin.exam_begin_time = 1000;
        begin.wrong_num = wrong;
        begin.right_num = 4;
        begin.total_reward_gold = 600;
        // More than 32 bits can hold (4294967295 at most), so a narrowing on the way to
        // GetExamQuestionData would change the expected text.
        begin.total_reward_exp = 7000000000;
        begin.tianguan = 1;
        begin.diguan = 2;
        begin.shuiguan = 3;
        Receive(begin, [] { return Exam().IsInExam(); });
    }

    // The wait is on QuestionIndex, which moves when the question arrives, even if its display is
    // held back. That lets a test get past this call and then check that no QuestionUpdate has
    // been raised yet. Sending the number already current would not wait.
    void Question(uint8_t num)
    {
        ExamQuestionInfoNtf question;
        question.num = num;
        question.question = "问" + std::to_string(num);
        question.answer1 = "甲";
        question.answer2 = "乙";
        question.answer3 = "丙";
        question.answer4 = "丁";
        question.right_num = 5;
        question.limit_time = 30;
        Receive(question, [num] { return Exam().QuestionIndex() == num; });
    }

    // A judgement that the window shows.
    void Judge(uint8_t num)
    {
        ExamAnswerAck answer;
        answer.num = num;
        answer.result = 1;
        answer.right_answer = 2;
        answer.sel_answer = 3;
        answer.cur_reward_gold = 10;
        answer.cur_reward_exp = 20;
        answer.total_reward_gold = 30;
        answer.total_reward_exp = 40;
        // The largest unsigned 64-bit value; a signed or narrower step on the way to the notice
        // would print something else.
        answer.find_next_npc = 18446744073709551615ull;
        // IsShowAnswer turns true only with the window visible, so this helper needs an open
        // window. The hidden-window case sends its answer by hand instead.
        Receive(answer, [] { return Exam().IsShowAnswer(); });
    }

    std::vector<std::string> TakeRaised()
    {
        return TakeRaisedTexts([](int32_t id) { return Name(id); });
    }

    // The requests the server took since the last call; an answer to question 255 marks the end.
    std::vector<std::string> Sent()
    {
        // The marker travels the same connection as the requests before it, so once the server has
        // it, the earlier ones are there too. No test may use 255 255 as a real answer.
        Exam().SendExamAnswerReq(255, 255);
        return RequestsBeforeMarker(
            "answer 255 255", seen,
            [](const CorvaTest::ClientFrame& frame) -> std::string
            {
                // The body is decoded only after the protocol id has matched, since the bytes mean
                // nothing to the other message type.
                CorvaFramework::WireReader reader(frame.body);
                if (frame.protocolId == ExamAnswerReq::protocolid)
                {
                    const auto r = ExamAnswerReq::FromStream(reader);
                    return "answer " + std::to_string(r->num) + " " + std::to_string(r->answer);
                }
                if (frame.protocolId == ExamAnswerItemApplyReq::protocolid)
                {
                    return "aid " + std::to_string(ExamAnswerItemApplyReq::FromStream(reader)->type);
                }
                return "";
            });
    }

    // Reads the lines of chat type 20. The index runs from 1 up to and including the count, and
    // index 1 is the newest line, as the aid test shows: the later text comes first.
    static std::vector<std::string> ChatLines()
    {
        auto& chat = CorvaGame::ChatDataManager::Instance();
        std::vector<std::string> lines;
        for (int32_t i = 1; i <= chat.GetTypeCount(20); ++i)
        {
            lines.push_back(chat.GetMsgByType_WithIndex(20, i)->message);
        }
        return lines;
    }

    // Every argument, where the shared recorder keeps three.
    void OnHeard(const CorvaFramework::BaseMessage& message)
    {
        // Arguments are kept in order and as text, so numbers and strings can be compared in one
        // joined line such as "ExamEnd 9 4000".
        NetManagerSupport::Raised raised{message.ID(), {}};
        for (int32_t i = 0; i < static_cast<int32_t>(message.Params().Count()); ++i)
        {
            raised.args.push_back(message.Get<std::string>(i));
        }
        raisedMessages.push_back(raised);
    }

    // The number of server frames already accounted for. SetUp moves it past the start-up traffic,
    // and Sent reads from there on.
    size_t seen = 0;

private:
    static std::string Name(int32_t id)
    {
        static const std::vector<std::pair<int32_t, std::string>> names = {
            {Id(GM::ExamQuestionUpdate), "QuestionUpdate"},
            {Id(GM::ExamAnswerItemApplyNotify), "AidNotify"},
            {Id(GM::ExamAnswerNotify), "AnswerNotify"},
            {Id(GM::ExamEnd), "ExamEnd"},
            {Id(NOTIFY::OpenWnd), "OpenWnd"}};
        for (const auto& [known, name] : names)
        {
            if (known == id)
            {
                return name;
            }
        }
        // An id outside the table shows up as its number, so an unexpected message still appears
        // in a failed comparison instead of vanishing.
        return std::to_string(id);
    }
};

// What Question(3) has to produce: number, text, the four answers, right_num 5 and limit_time 30.
// Change it together with that helper.
const std::string Question3 = "QuestionUpdate 3 问3 甲 乙 丙 丁 5 30";

// A judgement on show holds the next question until AnswerDisplayTime has passed. A missing row
// and a text that is no number both fall back to 1300 ms.
TEST_F(ExamTest, AQuestionAfterAShownJudgementWaitsForTheDisplayDelay)
{
    struct Case
    {
        const char* setting; // null: no row
        int32_t delayMs;     // 0: at once
    };
    for (const Case c : {Case{nullptr, 1300}, Case{"500", 500}, Case{"不是数", 1300}})
    {
        SCOPED_TRACE(c.setting != nullptr ? c.setting : "none");
        // Removes the row of the case before, so the first case really runs without a setting and
        // no value carries over.
        GameGlobalConfigDataPool::Instance().Clear();
        if (c.setting != nullptr)
        {
            SetGlobal("AnswerDisplayTime", c.setting);
        }
        auto wnd = OpenExamWnd();
        Begin(1);
        Question(2);
        Judge(2);
        // Drops the messages of question 2 and its judgement; from here on the record tells only
        // what question 3 does.
        TakeRaised();
        Question(3);
        if (c.delayMs > 0)
        {
            // The frames step game time by an eighth of a second.
            Advance(c.delayMs - 250);
            // The look falls 250 ms, two frames, before the delay ends: at 250 ms for a setting of
            // 500 and at 1050 ms for the default of 1300. The judgement must still be on show
            // then.
            EXPECT_EQ(TakeRaised(), std::vector<std::string>{});
            EXPECT_TRUE(Exam().IsShowAnswer());
            Advance(500);
        }
        // By now 250 ms more than the delay have passed, for example 750 ms for a setting of 500.
        // Showing the question also ends the display of the judgement.
        EXPECT_EQ(TakeRaised(), std::vector<std::string>{Question3});
        EXPECT_FALSE(Exam().IsShowAnswer());
        // Fired once only.
        Advance(1000);
        EXPECT_EQ(TakeRaised(), std::vector<std::string>{});
        // Ends the exam so that the next case's Begin has a change of IsInExam to wait for. The
        // window goes as well, since each case opens its own under the same name.
        Exam().Clear();
        CorvaFramework::GUIScript::DestroyWnd("ExamUI");
        Step();
    }
}

// The timer module refuses a delay of zero or less, which would hold the question for good.
TEST_F(ExamTest, NoDisplayDelayShowsTheQuestionAtOnce)
{
    for (const char* setting : {"0", "-20"})
    {
        SCOPED_TRACE(setting);
        SetGlobal("AnswerDisplayTime", setting);
        auto wnd = OpenExamWnd();
        Begin(1);
        // No question came before this one: the judgement on show is enough to make the next
        // question a candidate for holding.
        Judge(2);
        TakeRaised();
        Question(3);
        EXPECT_EQ(TakeRaised(), std::vector<std::string>{Question3});
        EXPECT_FALSE(Exam().IsShowAnswer());
        Exam().Clear();
    }
}

// Two separate reasons not to hold a question: an exam of type 2, even with the window visible,
// and a window that is hidden when the question arrives.
TEST_F(ExamTest, ATypeTwoExamOrAHiddenWindowShowsTheQuestionAtOnce)
{
    {
        auto wnd = OpenExamWnd();
        Begin(2);
        Judge(1);
        // In order: question number, result, right answer, chosen answer, the gold and experience
        // of this question, the two totals, and the next NPC.
        EXPECT_EQ(TakeRaised(),
                  std::vector<std::string>{"AnswerNotify 1 1 2 3 10 20 30 40 18446744073709551615"});
        Question(3);
        EXPECT_EQ(TakeRaised(), std::vector<std::string>{Question3});
    }
    // Resets the question number to -1. Without it the second Question(3) would find the number
    // already at 3 and not wait for its message.
    Exam().Clear();
    auto wnd = OpenExamWnd();
    Begin(1);
    Judge(1);
    // Hidden only after the judgement, which needs a visible window to be shown. So it is the
    // window's state at the question's arrival that counts.
    wnd->Visible(false);
    Question(3);
    EXPECT_EQ(TakeRaised(),
              (std::vector<std::string>{"AnswerNotify 1 1 2 3 10 20 30 40 18446744073709551615", Question3}));
    EXPECT_FALSE(Exam().IsShowAnswer());

    // A judgement with the window hidden shows nothing and holds no question back.
    ExamAnswerAck answer;
    answer.num = 4;
    // Nothing observable changes when this answer is handled, so there is no condition to wait
    // for. The end message sent after it serves instead: frames are handled in order, so once the
    // exam has ended the answer has been dealt with.
    ASSERT_TRUE(server.SendFrame(3, ExamAnswerAck::protocolid, NetManagerSupport::Body(answer)));
    ExamEndNtf end;
    Receive(end, [] { return !Exam().IsInExam(); });
    EXPECT_EQ(TakeRaised(), std::vector<std::string>{"ExamEnd 0 0"});
    EXPECT_FALSE(Exam().IsShowAnswer());
}

// The aid's type is the index into FuncTimes, and result 0 means granted. The cases build on each
// other: counts and chat lines carry over from one to the next.
TEST_F(ExamTest, AidAnswersUpdateTheCountsAndPostTheTextOnlyWhenGranted)
{
    Begin(1);
    TakeRaised();
    struct Case
    {
        uint8_t type, count, result;
        std::array<uint32_t, 3> counts;
        std::vector<std::string> chat;
    };
    // Begin left the counts at 1, 2, 3. Type 1 sets the second to 0 and posts its text; type 0
    // with result 2 sets the first to 5 without a text; type 3 lies past the three counts and
    // changes neither, though its notice still goes out; type 2 sets the third to 1 and posts.
    const std::vector<Case> cases = {
        {1, 0, 0, {1, 0, 3}, {"地官赦罪，去掉一个错误答案"}},
        {0, 5, 2, {5, 0, 3}, {"地官赦罪，去掉一个错误答案"}},
        {3, 9, 0, {5, 0, 3}, {"地官赦罪，去掉一个错误答案"}},
        {2, 1, 0, {5, 0, 1}, {"水官解厄，战斗胜利则通过此考官", "地官赦罪，去掉一个错误答案"}},
    };
    for (const Case& c : cases)
    {
        // A uint8_t would be printed as a character, so it is widened for the trace.
        SCOPED_TRACE(int(c.type));
        ExamAnswerItemApplyAck aid;
        aid.type = c.type;
        aid.count = c.count;
        aid.result = c.result;
        aid.answer = 4;
        // Works because the record is empty at this point: TakeRaised clears it before the loop
        // and again in each round.
        Receive(aid, [&] { return !raisedMessages.empty(); });
        EXPECT_EQ(TakeRaised(),
                  std::vector<std::string>{"AidNotify " + std::to_string(c.type) + " " +
                                           std::to_string(c.count) + " " + std::to_string(c.result) + " 4"});
        EXPECT_EQ(Exam().FuncTimes(), c.counts);
        EXPECT_EQ(ChatLines(), c.chat);
    }
}

TEST_F(ExamTest, ABeginOpensTheWindowOnlyWhenItIsMissing)
{
    SetGlobal("ThirdExamOvertime", "15");
    Begin(3, 2);
    EXPECT_EQ(TakeRaised(), std::vector<std::string>{"OpenWnd ExamUI"});
    // Begin time, stop time, type, wrong count, right count, then the three aid counts. The two
    // times stand in the opposite order to the one Begin fills them in.
    EXPECT_EQ(Exam().GetExamBeginData(), "1000,2000,3,2,4,1,2,3");
    // Experience comes first, gold second.
    EXPECT_EQ(Exam().GetExamQuestionData(), (std::vector<std::string>{"7000000000", "600"}));
    // Two wrong answers at the configured 15 each give 30.
    EXPECT_EQ(Exam().ExtraErrorTime(), 30u);
    EXPECT_EQ(Exam().FuncTimes(), (std::array<uint32_t, 3>{1, 2, 3}));

    // With the window present the second begin must not ask for it again. The Clear that follows
    // lets Begin wait for a fresh start.
    auto wnd = OpenExamWnd();
    Exam().Clear();
    Begin(2, 2);
    EXPECT_EQ(TakeRaised(), std::vector<std::string>{});
    // No second-exam setting: one per wrong answer.
    EXPECT_EQ(Exam().ExtraErrorTime(), 2u);

    Exam().Clear();
    EXPECT_EQ(Exam().GetExamQuestionData(), (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(Exam().GetExamBeginData(), "");
    // -1 stands for no exam and no question.
    EXPECT_EQ(Exam().ExamType(), -1);
    EXPECT_EQ(Exam().QuestionIndex(), -1);
}

TEST_F(ExamTest, ClearDropsAHeldQuestion)
{
    auto wnd = OpenExamWnd();
    Begin(1);
    Judge(1);
    Question(3);
    TakeRaised();
    Exam().Clear();
    // Well past the default 1300 ms, which applies as no setting was added; a timer that survived
    // Clear would have fired by now.
    Advance(3000);
    EXPECT_EQ(TakeRaised(), std::vector<std::string>{});
}

TEST_F(ExamTest, TheWindowsRequestsAndTheEnd)
{
    // The window makes its requests through the bus, with boxed bytes: question number, then
    // answer.
    Bus().SendImmediate(Id(NOTIFY::ExamAnswerReq), {Boxed(uint8_t{2}), Boxed(uint8_t{1})});
    // An answer request with one argument and an aid request with none lead to no frame; the
    // expected list below holds just the two complete ones.
    Bus().SendImmediate(Id(NOTIFY::ExamAnswerReq), {Boxed(uint8_t{7})});
    Bus().SendImmediate(Id(NOTIFY::ExamAnswerItemApplyReq), {Boxed(uint8_t{2})});
    Bus().SendImmediate(Id(NOTIFY::ExamAnswerItemApplyReq), {});
    EXPECT_EQ(Sent(), (std::vector<std::string>{"answer 2 1", "aid 2"}));

    Begin(1);
    ExamEndNtf end;
    end.total_right_num = 9;
    end.total_use_time = 4000;
    Receive(end, [] { return !Exam().IsInExam(); });
    // No window was opened here, so the begin asks for one first. The end carries the number of
    // right answers and then the time used.
    EXPECT_EQ(TakeRaised(), (std::vector<std::string>{"OpenWnd ExamUI", "ExamEnd 9 4000"}));
}

} // namespace
