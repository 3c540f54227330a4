// The couple operations and their confirmation boxes, and the wedding steps.

#include "game/marriage/MarryDataManager.h"

#include "framework/log/CDebug.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/OnMessage.h"
#include "framework/utility/Logic_define.h"
#include "game/app/GameDataManager.h"
#include "game/gui/MainUICallbacks.h"
#include "game/gui/MessageBoxManger.h"
#include "game/marriage/MarriageHooks.h"
#include "game/marriage/MarriageSupport.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleName.h"
#include "protocol/errors/Error.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/settings_game.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using NetworkProtocol::CoupleOpeType;
using namespace MarriageSupport;

namespace
{

constexpr const char* BoxColor = "178,92,30,255";

// A player's name as box text: inert for the rich-text mark-up.
std::string NameText(const std::string& name)
{
    return RoleName::EscapeRichText(name);
}

} // namespace

void MarryDataManager::Initialization()
{
    // Without a bus nothing is registered, and the windows' operations then do not reach
    // OnMarryOpeUpdate by message.
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        bus->Register(NOTIFY::MarryOpeUpdate,
                      CorvaFramework::OnMessage(this, &MarryDataManager::OnMarryOpeUpdate));
    }
}

// The switch keeps the windows' numbering apart from the values of the enum. An index outside 0 to
// 4, such as 5 or -1, gives none, and OnMarryOpeUpdate then sends nothing.
std::optional<CoupleOpeType> MarryDataManager::OperationOfIndex(int32_t index)
{
    switch (index)
    {
    case 0:
        return CoupleOpeType::COUPLE_OPE_MARRY;
    case 1:
        return CoupleOpeType::COUPLE_OPE_DIV_DISCUSS;
    case 2:
        return CoupleOpeType::COUPLE_OPE_DIV_SUE;
    case 3:
        return CoupleOpeType::COUPLE_OPE_DIV_SUE_SURE;
    case 4:
        return CoupleOpeType::COUPLE_OPE_DIV_DIRECT;
    default:
        return std::nullopt;
    }
}

void MarryDataManager::OnMarryOpeUpdate(const CorvaFramework::BaseMessage& message)
{
    // Without the operation index there is no operation; a missing answer flag reads 0, a no.
    if (message.Params().Count() < 1)
    {
        return;
    }
    const std::optional<CoupleOpeType> operation = OperationOfIndex(message.Get<int32_t>(0));
    if (!operation)
    {
        return;
    }
    OnReqCoupleOpe(*operation, message.Get<int32_t>(1) == 1);
}

void MarryDataManager::OnReqCoupleOpe(CoupleOpeType OpeType, bool IsOK)
{
    auto request = NetworkProtocol::CoupleOpeReq::Create();
    request->type = static_cast<uint8_t>(OpeType);
    request->is_ok = IsOK ? 1 : 0;
    Send(request);
}

void MarryDataManager::OnReqMarryStepSet(int32_t Step)
{
    CDebug::Test("------>请求结婚步骤：{0}", Step);
    auto request = NetworkProtocol::MarryStepSet::Create();
    // Only the low byte is sent: 7 goes out as 7, 256 would go out as 0.
    request->step = static_cast<uint8_t>(Step & 0xFF);
    Send(request);
}

void MarryDataManager::OnRequestNextMarryStep()
{
    // Starting from 0 this asks for step 1, and after step 6 for step 7. The stored step is not
    // advanced here, so repeated calls ask for the same step until OnRecv_MarryStepNtf stores a
    // new one.
    OnReqMarryStepSet(m_CurrentMarryStep + 1);
}

void MarryDataManager::ShowError(int32_t errcode)
{
    const std::optional<std::string>& desc = Error::GetDesc(errcode);
    // A code without a description gives an empty text. The box is still sent, and the log line
    // names the code.
    const std::string text = desc.value_or("");
    CDebug::Log("{0}, Error Code : {1}", text, Error::CodeName(static_cast<EErrCode>(errcode)));
    if (MessageBoxManger* boxes = Managers::MessageBox())
    {
        // This box only informs: its key, script and both function names are empty, unlike the
        // question box in OnRecv_CoupleCheckAck.
        boxes->SendMessageBox(MessageBoxType::DonotNeedSure, "", text, "", "", "", MessageBoxStyle::Basic,
                              "确定", "取消", "提示", 130, 46, BoxColor, 0, "",
                              MessageBoxTimeDownPosition::TopLeft);
    }
}

std::optional<MarryDataManager::Question>
MarryDataManager::QuestionFor(const NetworkProtocol::CoupleCheckAck& protocol)
{
    // The own role is used unchecked here, so a caller must first make sure that Self() is not
    // null, as OnRecv_CoupleCheckAck does.
    const Role* self = Self();
    const RoleData* data = self->Data();
    // Without role data the name stays empty and the divorce questions are asked all the same.
    const std::string spouse = data != nullptr ? NameText(data->SpouseName()) : std::string();
    // The word for the spouse follows from the own role: a man reads the word for wife, anyone
    // else the word for husband. Only the two lawsuit questions use it.
    const std::string word = GameDataManager::IsMan(self->TemplateID()) ? "娘子" : "夫君";
    // The type is a received number cast to the enum, so it may match no enumerator. Whatever has
    // no case here, COUPLE_OPE_MARRY included, falls to the default and asks nothing.
    switch (static_cast<CoupleOpeType>(protocol.type))
    {
    case CoupleOpeType::COUPLE_OPE_START:
    {
        // A marriage is asked about only inside a team, since the partner's name is taken from the
        // team list below.
        const RoleAttribute* attrs = self->Attribute();
        if (attrs == nullptr || attrs->Get(Logic_define::role_attr::role_has_team) == 0)
        {
            return std::nullopt;
        }
        const MarriageHooks& hooks = MarriageHooks::Current();
        // With exactly two in the team, the one who is not the own role must be the partner. In a
        // team of three the loop below could name the wrong person.
        if (hooks.RoleCount() != 2)
        {
            return std::nullopt;
        }
        for (const MarriageTeamMember& member : hooks.Members())
        {
            // The list may begin with either member: for own ID 10 and members 10 and 20, the
            // first is passed over and the name of 20 is used.
            if (member.guid != self->ID())
            {
                return Question{"您是否确定与" + NameText(member.name) + "结婚？",
                                MainUI::OnMarryIsPromisedYes, MainUI::OnMarryIsPromisedNo};
            }
        }
        // Reached when the list holds nobody but the own role, or nobody at all, although the
        // count was 2.
        return std::nullopt;
    }
    case CoupleOpeType::COUPLE_OPE_DIV_DISCUSS:
        // The fee comes from the notice: a bind_gold of 500 is written into the question as 500.
        return Question{"离婚需要各自交纳" + std::to_string(protocol.bind_gold) +
                            "银币的离婚费用，您是否确定与" + spouse + "离婚？",
                        MainUI::OnMarryIsDivorceYes, MainUI::OnMarryIsDivorceNo};
    case CoupleOpeType::COUPLE_OPE_DIV_SUE:
        return Question{"您是否要发起对您的" + word + spouse + "的离婚起诉？", MainUI::OnMarryIsDivorce2Yes,
                        MainUI::OnMarryIsDivorce2No};
    case CoupleOpeType::COUPLE_OPE_DIV_DIRECT:
        return Question{"您是否要消耗“休书”，与" + spouse + "直接离婚？", MainUI::OnMarryUseXiushuYes,
                        MainUI::OnMarryUseXiushuNo};
    case CoupleOpeType::COUPLE_OPE_DIV_SUE_SURE:
        // The marker is the window script's to fill.
        return Question{"离婚需要交纳$XXXXXX$银币的离婚费用，您是否确认与您的" + word + spouse + "离婚？",
                        MainUI::OnMarryUseMoneyAnswerYes, MainUI::OnMarryUseMoneyAnswerNo};
    default:
        return std::nullopt;
    }
}

void MarryDataManager::OnRecv_CoupleCheckAck(const NetworkProtocol::CoupleCheckAck& protocol)
{
    // Checked before anything else because QuestionFor dereferences the own role; without one,
    // even an error is not shown.
    if (Self() == nullptr)
    {
        return;
    }
    if (protocol.errcode != 0)
    {
        // An error ends the notice here, so the player is never asked to confirm an operation that
        // the server refused.
        ShowError(protocol.errcode);
        return;
    }
    const std::optional<Question> question = QuestionFor(protocol);
    if (!question)
    {
        return;
    }
    if (MessageBoxManger* boxes = Managers::MessageBox())
    {
        // The answer comes back through the script function names in the question, so each
        // operation has its own pair while the box key is the same for all.
        boxes->SendMessageBox(MessageBoxType::NeedSure, BoxKey, question->text, MainUI::Script, question->ok,
                              question->cancel, MessageBoxStyle::NoCoverClose, "确定", "取消", "提示", 130,
                              46, BoxColor, 0, "", MessageBoxTimeDownPosition::TopLeft);
    }
}

void MarryDataManager::OnRecv_MarryStepNtf(const NetworkProtocol::MarryStepNtf& protocol)
{
    const int32_t step = protocol.step;
    // Valid steps are 1 to 6. Any other number keeps the stored step and plays nothing.
    if (step < 1 || step > LastStep)
    {
        CDebug::Log("Marry步骤参数异常！");
        return;
    }
    // Stored before the movie starts, so a script that asks for the step gets the new one.
    m_CurrentMarryStep = step;
    CDebug::Log("进入结婚流程，当前步骤：{0}", step);
    // One setting names the script for all steps. The step is not passed along, and without the
    // row the step is kept but no movie plays.
    const auto row = GameGlobalConfigDataPool::Instance().Get(MarryFunctionSetting);
    if (row != nullptr)
    {
        MarriageHooks::Current().PlayMovie(row->Value);
    }
}

void MarryDataManager::OnRecv_MarryInfoNtf(const NetworkProtocol::MarryInfoNtf& protocol)
{
    const Role* self = Self();
    if (self == nullptr || self->Data() == nullptr)
    {
        return;
    }
    const std::string& nick = self->Data()->NickName();
    // An own role without a name yet is not one of a pair the server names.
    if (nick.empty() || (nick != protocol.role1_name && nick != protocol.role2_name))
    {
        return;
    }
    // Story mode goes on before step 1 is requested. The stored step is left alone until the
    // server answers with a MarryStepNtf.
    MarriageHooks::Current().StoryMode(true);
    OnReqMarryStepSet(1);
}

} // namespace CorvaGame
