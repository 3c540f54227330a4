// The exam: begin, questions held back while a judgement shows, judgements, aids and the end, with the
// window's answer and aid requests.

#include "game/activity/ExamDataManager.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "framework/gui/GUIPanel.h"
#include "framework/gui/GUIScript.h"
#include "framework/kernel/FrameTimerModule.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/net/NetModule.h"
#include "game/app/FeatureSupport.h"
#include "game/chat/ChatDataManager.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "platform/engine/DateTimeText.h"
#include "platform/engine/Time.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/settings_game.h"

namespace CorvaGame
{

using CorvaFramework::BaseMessage;
using CorvaFramework::CDebug;
using Platform::Runtime::Boxed;

namespace
{

// The aids' texts, by aid index.
constexpr std::array<const char*, 3> AidTexts = {"天官赐福，通过考官", "地官赦罪，去掉一个错误答案",
                                                 "水官解厄，战斗胜利则通过此考官"};

using FeatureSupport::Bus;
using FeatureSupport::Raise;
using FeatureSupport::Send;

// The module test comes first, so the window lookup only runs when a GUI module exists. True means
// the window exists, shown or hidden; IsExamWndVisible is the stricter test.
bool HasExamWnd()
{
    return CorvaFramework::Modules::GUI() != nullptr &&
           CorvaFramework::GUIScript::HasWnd(ExamDataManager::ExamWnd);
}

bool IsExamWndVisible()
{
    if (!HasExamWnd())
    {
        return false;
    }
    const auto wnd = CorvaFramework::GUIScript::GetWnd(ExamDataManager::ExamWnd);
    // A null window counts as hidden, so callers never need to test for one themselves.
    return wnd != nullptr && wnd->Visible();
}

// The device's local time as the exam's log lines show it.
std::string LocalTimeText()
{
    std::string text =
        Platform::Engine::FormatDateTime(Platform::Engine::Time::LocalNow(), "yyyy/MM/dd HH:mm:ss.fff");
    // The cast to unsigned char matters: toupper is undefined for negative char values. Digits and
    // separators pass through unchanged.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The global setting as a number of T, or none when the key is missing or does not parse.
template <class T> std::optional<T> GlobalNumber(const std::string& key)
{
    const auto row = GameGlobalConfigDataPool::Instance().Get(key);
    T value{};
    // A missing row and unparsable text give the same empty result, so each caller picks its own
    // fallback with value_or.
    if (row == nullptr || !Platform::Runtime::TryParse(row->Value, value))
    {
        return std::nullopt;
    }
    return value;
}

} // namespace

// ---- lifecycle -----------------------------------------------------------------------------------------

void ExamDataManager::Initialization()
{
    BaseDataManager::Initialization();
    m_QuestionInfo.fill(std::string());
    m_FuncTimes.fill(0);
    if (CorvaFramework::FrameTimerModule* timers = CorvaFramework::Modules::FrameTimer())
    {
        timers->DelTimer(DelayShowAnswer);
    }
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        using CorvaFramework::OnMessage;
        // These two handlers carry the window's requests to the Send functions below. Without a
        // message module nothing is registered, and only direct calls to those functions send a
        // request.
        bus->Register(NOTIFY::ExamAnswerReq, OnMessage(this, &ExamDataManager::OnExamAnswerReq));
        bus->Register(NOTIFY::ExamAnswerItemApplyReq,
                      OnMessage(this, &ExamDataManager::OnExamAnswerItemApplyReq));
    }
}

// Puts every field back to its starting value from the class definition. Type and question index
// go to -1 because question numbers count from 0, so 0 would look like a real question. The
// message registrations made in Initialization stay.
void ExamDataManager::Clear()
{
    m_ExamType = -1;
    m_IsInExam = false;
    m_StartTime = 0;
    m_EndTime = 0;
    m_QuestionIndex = -1;
    m_QuestionAnswerIndex = 0;
    m_QuestionInfo.fill(std::string());
    m_RewardGold_ThisTime = 0;
    m_RewardExp_ThisTime = 0;
    m_RewardGold = 0;
    m_RewardExp = 0;
    m_RightAnswerNum = 0;
    m_ThisQuestionEndTime = 0;
    m_FuncTimes.fill(0);
    m_ExtraErrorTime = 0;
    m_ExamBeginData.clear();
    m_IsShowAnswer = false;
    // A held question of the last exam must not show after a reset.
    RemoveTimers();
}

void ExamDataManager::RemoveTimers()
{
    if (CorvaFramework::FrameTimerModule* timers = CorvaFramework::Modules::FrameTimer())
    {
        timers->DelTimer(DelayShowAnswer);
    }
}

// ---- reading -------------------------------------------------------------------------------------------

std::vector<std::string> ExamDataManager::GetExamQuestionData() const
{
    // Experience comes first, then gold, so readers must keep to the positions. Both values change
    // only with a begin notice or Clear; the running totals in an answer ack go to the window and
    // are not stored here.
    return {std::to_string(m_RewardExp), std::to_string(m_RewardGold)};
}

// ---- requests ------------------------------------------------------------------------------------------

void ExamDataManager::OnExamAnswerReq(const BaseMessage& message)
{
    // Both parameters must be present before they are read: question index first, answer index
    // second. A shorter message is dropped without a request.
    if (message.Params().Count() < 2)
    {
        return;
    }
    SendExamAnswerReq(message.Get<uint8_t>(0), message.Get<uint8_t>(1));
}

void ExamDataManager::OnExamAnswerItemApplyReq(const BaseMessage& message)
{
    if (message.Params().Count() < 1)
    {
        return;
    }
    SendExamAnswerItemApplyReq(message.Get<uint8_t>(0));
}

void ExamDataManager::SendExamAnswerReq(uint8_t questionIndex, uint8_t answerIndex)
{
    // The log counts from 1 while the request counts from 0: question 0 with answer 2 is logged as
    // 1 and 3 but sent as 0 and 2.
    CDebug::Test("题号{0}您选择了第{1}个选项，已发送给服务器， 发送时间{2}", questionIndex + 1,
                 answerIndex + 1, LocalTimeText());
    auto request = NetworkProtocol::ExamAnswerReq::Create();
    request->num = questionIndex;
    request->answer = answerIndex;
    Send(request);
}

// The type is the aid's index, the same one that selects an entry of AidTexts and m_FuncTimes when
// the ack returns. Nothing is deducted here; the remaining count changes when the ack arrives.
void ExamDataManager::SendExamAnswerItemApplyReq(uint8_t type)
{
    auto request = NetworkProtocol::ExamAnswerItemApplyReq::Create();
    request->type = type;
    Send(request);
}

// ---- server notices ------------------------------------------------------------------------------------

void ExamDataManager::OnRecv_ExamBeginNtf(const NetworkProtocol::ExamBeginNtf& protocol)
{
    m_ExamType = protocol.type;
    m_StartTime = protocol.exam_begin_time;
    m_EndTime = protocol.active_stop_time;
    m_IsInExam = true;
    // The order must match AidTexts, because the aid ack uses one index for both arrays.
    m_FuncTimes = {protocol.tianguan, protocol.diguan, protocol.shuiguan};
    // Only types 2 and 3 read a penalty setting; other types, and a missing or unparsable setting,
    // use 1 per wrong answer. With a setting of 5 and 3 wrong answers m_ExtraErrorTime is 15; with
    // the fallback it is 3.
    uint32_t penalty = 1;
    if (m_ExamType == 3 || m_ExamType == 2)
    {
        penalty =
            GlobalNumber<uint32_t>(m_ExamType == 3 ? "ThirdExamOvertime" : "SecondExamOvertime").value_or(1);
    }
    m_ExtraErrorTime = penalty * protocol.wrong_num;
    m_RightAnswerNum = protocol.right_num;
    m_RewardExp = protocol.total_reward_exp;
    m_RewardGold = protocol.total_reward_gold;
    CDebug::Test("开始答题：ExamBeginNtf, 时间:{0}", LocalTimeText());
    CDebug::Test("开始答题咯, 开始时间:{0}, 结束时间：{1}, 类型：{2}", m_StartTime, m_EndTime, m_ExamType);
    // Eight comma-separated fields whose positions are the format: begin, stop, type, wrong,
    // right, then the three aid counts. Example: "100,700,2,1,4,1,0,1". The wrong count is the raw
    // one, without the penalty.
    m_ExamBeginData = std::to_string(protocol.exam_begin_time) + "," +
                      std::to_string(protocol.active_stop_time) + "," + std::to_string(protocol.type) + "," +
                      std::to_string(protocol.wrong_num) + "," + std::to_string(protocol.right_num) + "," +
                      std::to_string(protocol.tianguan) + "," + std::to_string(protocol.diguan) + "," +
                      std::to_string(protocol.shuiguan);
    // A window that already exists, even a hidden one, is not opened again and the judgement flag
    // is kept. For a new window the flag is cleared, so its first question does not wait for an
    // old judgement.
    if (!HasExamWnd())
    {
        m_IsShowAnswer = false;
        GameGeneralScriptUtility::SendNotify(NOTIFY::OpenWnd,
                                             std::vector<Boxed>{Boxed(std::string(ExamWnd))});
    }
}

// Stores the question first, then shows it at once or leaves it to the timer. The timer carries no
// question of its own and reads these fields when it fires, so a later question arriving during
// the wait replaces the held one.
void ExamDataManager::OnRecv_ExamQuestionInfoNtf(const NetworkProtocol::ExamQuestionInfoNtf& protocol)
{
    m_QuestionIndex = protocol.num;
    m_QuestionInfo = {protocol.question, protocol.answer1, protocol.answer2, protocol.answer3,
                      protocol.answer4};
    m_RightAnswerNum = protocol.right_num;
    m_ThisQuestionEndTime = protocol.limit_time;
    CDebug::Test("更新题目：ExamQuestionInfoNtf, 时间:{0}", LocalTimeText());
    // Without a visible window there is no judgement to keep readable, and type 2 never waits;
    // both go straight to the update.
    if (!IsExamWndVisible() || m_ExamType == 2)
    {
        m_IsShowAnswer = false;
    }
    else if (m_IsShowAnswer)
    {
        // The judgement stays readable for the delay; no delay shows the question at once.
        int64_t delay = GlobalNumber<int32_t>("AnswerDisplayTime").value_or(DefaultAnswerDisplayTime);
        delay = std::min<int64_t>(delay, std::numeric_limits<int32_t>::max() - 1);
        CorvaFramework::FrameTimerModule* timers = CorvaFramework::Modules::FrameTimer();
        // AddTimer failing while HasTimer is true means a wait is already running, and it will
        // show the new question too. If neither holds, the code falls through and shows the
        // question now, so it is not lost. A setting of 0 or less also skips the wait; an
        // unparsable one waits the default 1300.
        if (delay > 0 && timers != nullptr &&
            (timers->AddTimer(
                 DelayShowAnswer, [](const std::string& key) { Instance().NotifyExamQuestionUpdate(key); },
                 static_cast<int>(delay), CorvaFramework::TimerEventType::Once) ||
             timers->HasTimer(DelayShowAnswer)))
        {
            // m_IsShowAnswer stays true during the wait and is cleared by SendQuestionUpdate.
            return;
        }
    }
    SendQuestionUpdate();
}

void ExamDataManager::NotifyExamQuestionUpdate(const std::string& /*key*/)
{
    SendQuestionUpdate();
}

// The single exit for questions, immediate or held. Clearing the flag here means the next question
// waits only if another judgement has been shown since.
void ExamDataManager::SendQuestionUpdate()
{
    Raise(GM::ExamQuestionUpdate, m_QuestionIndex, m_QuestionInfo[0], m_QuestionInfo[1], m_QuestionInfo[2],
          m_QuestionInfo[3], m_QuestionInfo[4], static_cast<int32_t>(m_RightAnswerNum),
          static_cast<int32_t>(m_ThisQuestionEndTime));
    m_IsShowAnswer = false;
}

void ExamDataManager::OnRecv_ExamAnswerAck(const NetworkProtocol::ExamAnswerAck& protocol)
{
    // A judgement nobody can see is dropped whole, and the flag stays as it was, so it causes no
    // delay for the next question.
    if (!IsExamWndVisible())
    {
        return;
    }
    m_IsShowAnswer = true;
    Raise(GM::ExamAnswerNotify, static_cast<int32_t>(protocol.num), static_cast<int32_t>(protocol.result),
          static_cast<int32_t>(protocol.right_answer), static_cast<int32_t>(protocol.sel_answer),
          protocol.cur_reward_gold, protocol.cur_reward_exp, protocol.total_reward_gold,
          protocol.total_reward_exp, protocol.find_next_npc);
}

void ExamDataManager::OnRecv_ExamAnswerItemApplyAck(const NetworkProtocol::ExamAnswerItemApplyAck& protocol)
{
    // The bound protects both arrays, each with three entries. A type of 3 or more changes nothing
    // here but is still logged and passed to the window.
    if (protocol.type < AidTexts.size())
    {
        if (protocol.result == 0)
        {
            // The chat manager's rule holds: its client-made lines go to its own personal channel; the
            // exam's "channel 1" is the board flag, so the text also shows as a bubble.
            ChatDataManager::Instance().OnSendChatMsg_ClientLocal(AidTexts[protocol.type], true);
        }
        // The server's count replaces the stored one whatever the result; only the chat text
        // depends on result 0.
        m_FuncTimes[protocol.type] = protocol.count;
    }
    CDebug::Test("使用道具：ExamAnswerItemApplyAck, 时间:{0}", LocalTimeText());
    Raise(GM::ExamAnswerItemApplyNotify, static_cast<int32_t>(protocol.type),
          static_cast<int32_t>(protocol.count), static_cast<int32_t>(protocol.result),
          static_cast<int32_t>(protocol.answer));
}

// Only the in-exam flag changes. Type, times, counts and rewards stay readable until the next
// begin notice or Clear.
void ExamDataManager::OnRecv_ExamEndNtf(const NetworkProtocol::ExamEndNtf& protocol)
{
    m_IsInExam = false;
    CDebug::Test("答题结束, 结束时间：{0}, 持续时间: {1}秒, 答对{2}题", LocalTimeText(),
                 protocol.total_use_time, protocol.total_right_num);
    Raise(GM::ExamEnd, static_cast<int32_t>(protocol.total_right_num),
          static_cast<int32_t>(protocol.total_use_time));
}

} // namespace CorvaGame
