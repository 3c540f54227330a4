#include "game/net/MessageTransferManager.h"

#include <limits>
#include <stdexcept>
#include <utility>

#include "framework/gui/GUIModule.h"
#include "framework/gui/GUIPanel.h"
#include "framework/kernel/Framework.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/kernel/ProfilerModule.h"
#include "framework/lua/LuaModule.h"
#include "framework/message/GameMessageIds.h"
#include "platform/lua/LuaBoxed.h"
#include "platform/lua/LuaStack.h"

namespace CorvaGame
{

using Platform::Runtime::Boxed;

namespace
{

constexpr std::array<GM, MessageTransferManager::TransferCount> kTransferToScripts = {
    GM::StartUp,
    GM::EnterGame,
    GM::EnterGameSucessed,
    GM::EnterGameFailed,
    GM::CreateRoleSucessed,
    GM::CreateRoleFailed,
    GM::DeleteRoleSucessed,
    GM::DeleteRoleFailed,
    GM::RecoverRoleSucessed,
    GM::RecoverRoleFailed,
    GM::ExitToSelectRole,
    GM::ExitGame,
    GM::SelfAppear,
    GM::LoginSuccessed,
    GM::LoginFailed,
    GM::ExitLogin,
    GM::ClickRole,
    GM::RoleUceEvent,
    GM::NpcDialogBox,
    GM::NpcDialogMovie,
    GM::MainSkillUpdate,
    GM::PracticeSkillUpdate,
    GM::TalentSkillUpdate,
    GM::GuildSkillUpdate,
    GM::UpdateSkillBtn,
    GM::SpouseNameChange,
    GM::SelfNameChange,
    GM::TitleChange,
    GM::MasterNameChange,
    GM::GuildNameChange,
    GM::ApprenticeNameChange,
    GM::MentorRegisterInfoNtf,
    GM::ReliverMentorOrApprentice,
    GM::RegisterMentorOrApprentice,
    GM::QuickLogin_LoginSuccessed,
    GM::QuickLogin_LoginFailed,
    GM::QuickLogin_EnterGameSucessed,
    GM::QuickLogin_EnterGameFailed,
    GM::RefreshBag,
    GM::TeamInfoUpdate,
    GM::TeamSeatInfoUpdate,
    GM::QuestInfoUpdate,
    GM::PetListUpdate,
    GM::PetAttrUpdate,
    GM::PetSkillUpdate,
    GM::PetDisplayUpdate,
    GM::PetTrainUpdate,
    GM::PetHatchUpdate,
    GM::PetRefineAck,
    GM::PetMergeUpdate,
    GM::PetRefiningUpdate,
    GM::PetFightInfoUpdate,
    GM::PetRefineUpdate,
    GM::PetStarUpdate,
    GM::PetLineupUpdate,
    GM::PetAutoSkillUpdate,
    GM::PetShowUpdate,
    GM::FindTreasure,
    GM::ShowLoadingBar,
    GM::OnPathfindingStart,
    GM::ShowForm,
    GM::ShowWnd,
    GM::CloseWnd,
    GM::GuardAttrUpdate,
    GM::GuardInfoUpdate,
    GM::OnRefreshAutoMove,
    GM::OnAutoPathfindingStart,
    GM::OnAutoPathfindingEnd,
    GM::OnAutoPatrolStart,
    GM::OnAutoPatrolEnd,
    GM::RoleLvUp,
    GM::RecvGuardOpeAck,
    GM::SelfPlayerPositionChange,
    GM::EnterScene,
    GM::TimeCountDown,
    GM::TurnRefresh,
    GM::IsInActor,
    GM::InFight,
    GM::AutoFightStateChange,
    GM::IsPetOperator,
    GM::RoleAutoFightSkillIDChange,
    GM::PetAutoFightSkillIDChange,
    GM::SetPetAction,
    GM::SeatIdChange,
    GM::BuffAdd,
    GM::BuffReportNtf,
    GM::OperateFinish,
    GM::InstructionEditFinish,
    GM::PetEscape,
    GM::InFightRoleAttrChange,
    GM::InFightPetAttrChange,
    GM::PlayerNeedCommand,
    GM::GuardSeatInfoUpdate,
    GM::GetNewGuard,
    GM::ShowTimeCountDown,
    GM::ShopItemNumChanged,
    GM::ShopBuyBackItemNumChanged,
    GM::ShowSystemBroadCast,
    GM::HideSystemBroadCast,
    GM::ChatMessageUpdate,
    GM::ShowMessageBubbleUI,
    GM::ChangeMessageBubblePos,
    GM::RestMessageBubble,
    GM::ShowBottomSystemBroadCastUI,
    GM::EmojBagUpdate,
    GM::QueryPlayerNtf,
    GM::FactionInfoRecved,
    GM::FactionOperateBack,
    GM::ApplicationListBack,
    GM::EquipProduceAck,
    GM::EquipRepairAck,
    GM::EquipEnhanceAck,
    GM::GemEmbedAck,
    GM::GemDigAck,
    GM::GemMergeAck,
    GM::EquipRefineryAck,
    GM::MailListUpdate,
    GM::MailStatusUpdate,
    GM::MailAttachmentUpdate,
    GM::MailBodyUpdate,
    GM::MailAddAttachment,
    GM::RoleDyeColAck,
    GM::PlayerBaseInfoNotify,
    GM::RefreshFactionActivity,
    GM::GetFactionList,
    GM::OneKeyJoinFactionBack,
    GM::GetApplicationList,
    GM::CommonInputNotify,
    GM::Loading,
    GM::NetPreConnected,
    GM::NetConnected,
    GM::OnLoadAgencyInfo,
    GM::SelectServer,
    GM::ExchangeItemListUpdate,
    GM::ExchangeItemOperateNotify,
    GM::MallListUpdate,
    GM::MallChartsUpdate,
    GM::MallBuyAck,
    GM::MallQueryPetUpdate,
    GM::RankListUpdate,
    GM::LadderRefreshPlayers,
    GM::DiscipleDeclarationUpdate,
    GM::DiscipleVoteUpdate,
    GM::OneKeyPurchaseNotify,
    GM::FlyFlagSetPos,
    GM::FlyFlagApply,
    GM::LockScreenNotify,
    GM::WorldBossHPChange,
    GM::NormalBuffUpdata,
    GM::GoBackSchoolSuccess,
    GM::CookOrMakeDrugAck,
    GM::RefreshFactionShop,
    GM::StallMoveNtf,
    GM::StallReadyNtf,
    GM::StallNtf,
    GM::StallQueryNtf,
    GM::StallQueryPetInfoAck,
    GM::StallBuyNtf,
    GM::StallCloseNtf,
    GM::ExamBegin,
    GM::ExamEnd,
    GM::ExamQuestionUpdate,
    GM::ExamAnswerItemApplyNotify,
    GM::ExamAnswerNotify,
    GM::RefreshActivityInfo,
    GM::RefreshRedPointInfo,
    GM::UpdateCustomData,
    GM::UpdateBlackListNtf,
    GM::UpdateCustomDataSevenDay,
    GM::ShowActivityCalendar,
    GM::RefreshPvpUI,
    GM::PVPBattleInfoReport,
    GM::PVPBattleEnd,
    GM::PVPBattleTimeState,
    GM::PVPExitMap,
    GM::ItemChange_BattleSeat,
    GM::ContactGuidListUpdate,
    GM::ContactOperateAckNotify,
    GM::ContactDetailUpdate,
    GM::ContactMessageUpdate,
    GM::ContactRoleInfoUpdate,
    GM::ContactLoginNotify,
    GM::ContactOperateNotify,
    GM::ContactGiftGivingAck,
    GM::ContactReddotUpdate,
    GM::UpdateRedDot,
    GM::TradeP2PNtf,
    GM::TradeP2POpenNtf,
    GM::TradeP2PQueryPlayerNtf,
    GM::TradeP2PCloseNtf,
    GM::TradeP2PArrangeNtf,
    GM::QueryPetNtf,
    GM::QueryItemNtf,
    GM::TradeP2PGoldNtf,
    GM::TradeP2PClearNtf,
    GM::TradeP2PLockNtf,
    GM::TradeP2PConfirmNtf,
    GM::TeamLearderOpr,
    GM::BreakLoadBar_Transfer,
    GM::WhetherCanAttackNtf,
    GM::LoginWebService,
    GM::RecordEnd,
    GM::RecordPlay,
    GM::WarehouseMove,
    GM::ResetGameData,
    GM::ConnectServerSuccess,
    GM::SdkLoginSuccess,
    GM::RoleEffectChange,
    GM::RoleClothChange,
    GM::RoleWingChange,
    GM::FangchenmiRet,
    GM::InFightSkillShow,
    GM::RoleTransferSuccess,
    GM::EquipTransferSuccess,
};

CorvaFramework::MessageModule* Bus()
{
    return CorvaFramework::Kernels::Modules() != nullptr ? CorvaFramework::Modules::Message() : nullptr;
}

CorvaFramework::LuaModule* Script()
{
    return CorvaFramework::Kernels::Modules() != nullptr ? CorvaFramework::Modules::Script() : nullptr;
}

bool AlwaysDelivered(int32_t id)
{
    return id == static_cast<int32_t>(GM::ShowForm) || id == static_cast<int32_t>(GM::ShowWnd) ||
           id == static_cast<int32_t>(GM::CloseWnd);
}

std::string WithoutLua(std::string name)
{
    for (size_t at = name.find(".lua"); at != std::string::npos; at = name.find(".lua"))
    {
        name.erase(at, 4);
    }
    return name;
}

// A script without a window, or whose window is gone, receives; the script of a hidden window not.
bool WindowShown(const std::string& scriptName)
{
    if (CorvaFramework::Kernels::Modules() == nullptr)
    {
        return true;
    }
    CorvaFramework::GUIModule* gui = CorvaFramework::Modules::GUI();
    if (gui == nullptr)
    {
        return true;
    }
    const uint64_t guid = gui->FindWndGUIDByScriptName(WithoutLua(scriptName));
    if (guid == 0)
    {
        return true;
    }
    const CorvaFramework::GUIModule::PanelPtr wnd = gui->GetWnd(guid);
    return !wnd || wnd->Visible();
}

// Enumerations reach the scripts as plain integers.
Boxed ScriptValue(const Boxed& value)
{
    if (const std::optional<int64_t> number = value.AsEnum())
    {
        if (*number < std::numeric_limits<int32_t>::min() || *number > std::numeric_limits<int32_t>::max())
        {
            throw std::invalid_argument("an enumeration parameter does not fit an int32");
        }
        return Boxed(static_cast<int32_t>(*number));
    }
    return value;
}

} // namespace

void MessageTransferData::Reset()
{
    MessageID = 0;
    ScriptName.clear();
    MethodName.clear();
    Parameter.clear();
}

void MessageTransferData::Release()
{
    MessageID = 0;
    ScriptName.clear();
    MethodName.clear();
    Parameter = {};
}

MessageTransferManager::MessageTransferManager()
{
    for (size_t i = 0; i < TransferCount; ++i)
    {
        m_TransferToScripts[i] = static_cast<int32_t>(kTransferToScripts[i]);
    }
}

bool MessageTransferManager::OnInitialization()
{
    EnableMono();
    if (Behaviour() != nullptr)
    {
        Behaviour()->StartRoutine([this] { return OnParseMessage(); });
    }
    return true;
}

Platform::Routine MessageTransferManager::OnStart()
{
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        for (int32_t id : m_TransferToScripts)
        {
            bus->Register(
                id, CorvaFramework::OnMessage(this, &MessageTransferManager::OnTransferToScriptsMessage));
        }
    }
    co_await Platform::NextFrame{};
}

void MessageTransferManager::OnStop()
{
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        for (auto id = m_TransferToScripts.rbegin(); id != m_TransferToScripts.rend(); ++id)
        {
            bus->UnRegister(
                *id, CorvaFramework::OnMessage(this, &MessageTransferManager::OnTransferToScriptsMessage));
        }
    }
}

void MessageTransferManager::OnTransferToScriptsMessage(const CorvaFramework::BaseMessage& message)
{
    std::vector<Boxed> values;
    values.reserve(message.Params().Count());
    for (const auto& entry : message.Params())
    {
        values.push_back(ScriptValue(entry.second));
    }
    DataPtr data = TakeIdle();
    data->Reset();
    data->MessageID = message.ID();
    data->Parameter = std::move(values);
    m_TransferToScript.push_back(std::move(data));
}

MessageTransferManager::DataPtr MessageTransferManager::TakeIdle()
{
    if (m_TransferToScriptIdle.empty())
    {
        return std::make_shared<MessageTransferData>();
    }
    DataPtr data = std::move(m_TransferToScriptIdle.back());
    m_TransferToScriptIdle.pop_back();
    return data;
}

MessageTransferManager::DataPtr MessageTransferManager::Create(const MessageTransferData& from)
{
    DataPtr data = TakeIdle();
    data->Reset();
    data->MessageID = from.MessageID;
    data->Parameter = from.Parameter;
    return data;
}

void MessageTransferManager::ReleaseOneMsg(DataPtr data)
{
    if (!data)
    {
        return;
    }
    // A record a script kept is left to it rather than reused under it.
    if (m_TransferToScriptIdle.size() >= static_cast<size_t>(POOL_MAX) || data.use_count() > 1)
    {
        data->Release();
        return;
    }
    data->Reset();
    m_TransferToScriptIdle.push_back(std::move(data));
}

Platform::Routine MessageTransferManager::OnParseMessage()
{
    while (true)
    {
        const int budget =
            CorvaFramework::ProfilerModule::Instance().MessageTransferBalanceConcurrencyReferenceValue();
        const size_t count =
            budget > 0 ? std::min(static_cast<size_t>(budget), m_TransferToScript.size()) : 0;
        for (size_t i = 0; i < count && !m_TransferToScript.empty(); ++i)
        {
            DataPtr message = std::move(m_TransferToScript.front());
            m_TransferToScript.pop_front();
            TransferOne(message);
            ReleaseOneMsg(std::move(message));
        }
        co_await Platform::NextFrame{};
    }
}

void MessageTransferManager::TransferOne(const DataPtr& message)
{
    CorvaFramework::LuaModule* script = Script();
    if (script == nullptr)
    {
        return;
    }
    const auto& events = script->ScriptEvents();
    const auto found = events.find(message->MessageID);
    if (found == events.end())
    {
        return;
    }
    // A copy: a script may register or unregister while it is called.
    const auto registrations = found->second;
    for (const auto& [scriptName, methodName] : registrations)
    {
        if (!AlwaysDelivered(message->MessageID) && !WindowShown(scriptName))
        {
            continue;
        }
        DataPtr delivery = Create(*message);
        delivery->ScriptName = scriptName;
        delivery->MethodName = methodName;
        m_SenderTransferToScript.push_back(std::move(delivery));
    }
    if (!m_SenderTransferToScript.empty())
    {
        OnSenderToScript();
    }
}

void MessageTransferManager::OnSenderToScript()
{
    if (CorvaFramework::LuaModule* script = Script())
    {
        script->CallMessageCenterDispatch([this](Platform::Lua::LuaFunction& dispatch)
                                          { CallMessageCenterDispatch(dispatch); });
    }
}

void MessageTransferManager::CallMessageCenterDispatch(Platform::Lua::LuaFunction& dispatch)
{
    std::vector<DataPtr> sending = std::move(m_SenderTransferToScript);
    m_SenderTransferToScript.clear();
    if (lua_State* L = dispatch.State())
    {
        namespace Detail = Platform::Lua::Detail;
        Detail::StackGuard guard(L);
        Detail::PushTraceback(L);
        dispatch.Push(L);
        for (const DataPtr& data : sending)
        {
            Platform::Lua::Push(L, data);
        }
        Detail::ProtectedCall(L, static_cast<int>(sending.size()), 0, guard.Top() + 1);
    }
    for (DataPtr& data : sending)
    {
        ReleaseOneMsg(std::move(data));
    }
}

} // namespace CorvaGame
