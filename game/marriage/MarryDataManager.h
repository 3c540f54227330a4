#pragma once
// The marriage manager: passes the windows' couple operations to the server, asks the player to confirm
// each operation the server has checked, and follows the server through the wedding steps, each played
// by the movie script the global setting "MarryFunctionName" names. The step is never reset: a reset of
// the game data keeps it. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "game/app/BaseDataManager.h"

namespace CorvaFramework
{
class BaseMessage;
}

namespace NetworkProtocol
{
enum class CoupleOpeType : int32_t;
class CoupleCheckAck;
class MarryInfoNtf;
class MarryStepNtf;
} // namespace NetworkProtocol

namespace CorvaGame
{

class MarryDataManager : public BaseDataManager<MarryDataManager>
{
public:
    static constexpr const char* MarryFunctionSetting = "MarryFunctionName";
    static constexpr const char* BoxKey = "结婚";
    static constexpr int32_t LastStep = 6;

    void Initialization() override;
    void Clear() override {}

    // The window's operation index (parameter 0) and answer flag (parameter 1, yes only when 1).
    void OnMarryOpeUpdate(const CorvaFramework::BaseMessage& message);
    // The operation a window index stands for; none for any other index.
    static std::optional<NetworkProtocol::CoupleOpeType> OperationOfIndex(int32_t index);
    void OnReqCoupleOpe(NetworkProtocol::CoupleOpeType OpeType, bool IsOK);
    void OnReqMarryStepSet(int32_t Step);
    int32_t GetMarryStep() const { return m_CurrentMarryStep; }
    // No upper bound: after the last step it asks for the next one, and the server decides.
    void OnRequestNextMarryStep();

    void OnRecv_CoupleCheckAck(const NetworkProtocol::CoupleCheckAck& protocol);
    void OnRecv_MarryStepNtf(const NetworkProtocol::MarryStepNtf& protocol);
    // The wedding starts for the own role only when it is one of the pair.
    void OnRecv_MarryInfoNtf(const NetworkProtocol::MarryInfoNtf& protocol);

private:
    // The confirmation text and its OK and cancel functions for a checked type; none shows nothing.
    struct Question
    {
        std::string text;
        const char* ok = nullptr;
        const char* cancel = nullptr;
    };
    static std::optional<Question> QuestionFor(const NetworkProtocol::CoupleCheckAck& protocol);
    static void ShowError(int32_t errcode);

    int32_t m_CurrentMarryStep = 0;
};

} // namespace CorvaGame
