#pragma once
// The quiz: the exam's state from the server's begin, question, judgement, aid and end notices, the exam
// window's messages, and the answer and aid requests. A question that arrives while the last judgement is
// on screen waits for the display delay. Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/app/BaseDataManager.h"

namespace CorvaFramework
{
class BaseMessage;
}

namespace NetworkProtocol
{
class ExamAnswerAck;
class ExamAnswerItemApplyAck;
class ExamBeginNtf;
class ExamEndNtf;
class ExamQuestionInfoNtf;
} // namespace NetworkProtocol

namespace CorvaGame
{

class ExamDataManager : public BaseDataManager<ExamDataManager>
{
public:
    static constexpr const char* DelayShowAnswer = "DelayShowAnswer";
    static constexpr const char* ExamWnd = "ExamUI";
    static constexpr int32_t DefaultAnswerDisplayTime = 1300;

    void Initialization() override;
    void Clear() override;

    // The total experience and gold of the begin notice, in decimal.
    std::vector<std::string> GetExamQuestionData() const;
    const std::string& GetExamBeginData() const { return m_ExamBeginData; }
    void SendExamAnswerReq(uint8_t questionIndex, uint8_t answerIndex);
    void SendExamAnswerItemApplyReq(uint8_t type);

    void OnRecv_ExamBeginNtf(const NetworkProtocol::ExamBeginNtf& protocol);
    void OnRecv_ExamQuestionInfoNtf(const NetworkProtocol::ExamQuestionInfoNtf& protocol);
    void OnRecv_ExamAnswerItemApplyAck(const NetworkProtocol::ExamAnswerItemApplyAck& protocol);
    void OnRecv_ExamAnswerAck(const NetworkProtocol::ExamAnswerAck& protocol);
    void OnRecv_ExamEndNtf(const NetworkProtocol::ExamEndNtf& protocol);

    // The held question, shown when the display delay ends.
    void NotifyExamQuestionUpdate(const std::string& key);

    int32_t ExamType() const { return m_ExamType; }
    bool IsInExam() const { return m_IsInExam; }
    uint32_t StartTime() const { return m_StartTime; }
    uint32_t EndTime() const { return m_EndTime; }
    int32_t QuestionIndex() const { return m_QuestionIndex; }
    uint32_t RightAnswerNum() const { return m_RightAnswerNum; }
    uint32_t ExtraErrorTime() const { return m_ExtraErrorTime; }
    const std::array<uint32_t, 3>& FuncTimes() const { return m_FuncTimes; }
    bool IsShowAnswer() const { return m_IsShowAnswer; }

private:
    void OnExamAnswerReq(const CorvaFramework::BaseMessage& message);
    void OnExamAnswerItemApplyReq(const CorvaFramework::BaseMessage& message);
    void SendQuestionUpdate();
    static void RemoveTimers();

    int32_t m_ExamType = -1;
    bool m_IsInExam = false;
    uint32_t m_StartTime = 0;
    uint32_t m_EndTime = 0;
    int32_t m_QuestionIndex = -1;
    int32_t m_QuestionAnswerIndex = 0;
    std::array<std::string, 5> m_QuestionInfo;
    uint32_t m_RewardGold_ThisTime = 0;
    uint32_t m_RewardExp_ThisTime = 0;
    int64_t m_RewardGold = 0;
    int64_t m_RewardExp = 0;
    uint32_t m_RightAnswerNum = 0;
    uint32_t m_ThisQuestionEndTime = 0;
    std::array<uint32_t, 3> m_FuncTimes{};
    uint32_t m_ExtraErrorTime = 0;
    std::string m_ExamBeginData;
    bool m_IsShowAnswer = false;
};

} // namespace CorvaGame
