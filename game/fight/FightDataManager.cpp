#include "game/fight/FightDataManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <optional>

#include "framework/kernel/FrameTimerModule.h"
#include "framework/kernel/LayerModule.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/model/ModelPool.h"
#include "framework/model/ParticleCGameObject.h"
#include "framework/lua/LuaModule.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/MessageIds.h"
#include "framework/settings/DeploymentSettings.h"
#include "game/app/GameStateSupport.h"
#include "game/app/Managers.h"
#include "game/fight/ActionsControl.h"
#include "game/fight/BattleManager.h"
#include "game/fight/FightSkillHooks.h"
#include "game/fight/RoleLineupManager.h"
#include "game/role/FightState.h"
#include "game/role/Role.h"
#include "game/role/RoleAttribute.h"
#include "game/role/RoleController.h"
#include "game/role/RoleData.h"
#include "game/role/RoleManager.h"
#include "game/role/RoleModel.h"
#include "game/role/RoleName.h"
#include "game/role/RoleOutbox.h"
#include "game/role/RolePathfinding.h"
#include "game/role/RoleUtility.h"
#include "game/world/GameSceneManager.h"
#include "game/world/SceneDefine.h"
#include "platform/runtime/NumberText.h"
#include "tables/items.h"
#include "tables/skills.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using CorvaFramework::FM;
namespace
{

using CorvaFramework::Boxed;

CorvaFramework::MessageModule* Bus()
{
    return CorvaFramework::Kernels::Modules() != nullptr ? CorvaFramework::Modules::Message() : nullptr;
}

CorvaFramework::FrameTimerModule* Timers()
{
    return CorvaFramework::Kernels::Modules() != nullptr ? CorvaFramework::Modules::FrameTimer() : nullptr;
}

template <class Id, class... Args> void Raise(Id id, Args&&... args)
{
    RoleOutbox::ToBus(id, std::vector<Boxed>{Boxed(std::forward<Args>(args))...});
}

template <class T> void Send(CorvaFramework::ProtocolPtr<T> request)
{
    RoleOutbox::ToServer(request);
}

Role* Self()
{
    RoleManager* roles = Managers::Role();
    return roles != nullptr ? roles->Self() : nullptr;
}

std::string FightSpeedText()
{
    if (CorvaFramework::Kernels::Modules() != nullptr)
    {
        if (CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script())
        {
            return lua->CallFunctionAndReturn<std::string>("GlobalUtils.GetFightSpeed", nullptr);
        }
    }
    return {};
}

} // namespace

FightDataManager::FightDataManager()
{
    SetIsFighting(false);
    for (const SelectMark mark :
         {SelectMark::TARGET, SelectMark::SKILL, SelectMark::SUMMON, SelectMark::ITEM, SelectMark::FABAO})
    {
        m_ParamData[mark] = 0;
    }
}

FightDataManager::~FightDataManager()
{
    Listen(false);
    if (CorvaFramework::FrameTimerModule* timers = Timers())
    {
        timers->DelTimer(TREE_WATCHDOG_TIMER);
        timers->DelTimer(BOUT_WATCHDOG_TIMER);
    }
}

void FightDataManager::Initialization()
{
    Listen(true);
    BattleManager::Instance().OnInitialization();
}

void FightDataManager::Listen(bool listen)
{
    CorvaFramework::MessageModule* bus = Bus();
    if (bus == nullptr || (!listen && !m_Listening))
    {
        m_Listening = m_Listening && bus != nullptr;
        return;
    }
    const auto disconnected = CorvaFramework::OnMessage(this, &FightDataManager::OnDisconnected);
    const auto instruction = CorvaFramework::OnMessage(this, &FightDataManager::OnInstructionEditFinish);
    const auto command = CorvaFramework::OnMessage(this, &FightDataManager::OnFightCmd);
    const auto selectable = CorvaFramework::OnMessage(this, &FightDataManager::OnSetKezhiVisible);
    const auto exitGame = CorvaFramework::OnMessage(this, &FightDataManager::OnExitGame);
    bus->UnRegister(FM::Disconnected, disconnected);
    bus->UnRegister(NOTIFY::InstructionEditFinish, instruction);
    bus->UnRegister(NOTIFY::FightCmd, command);
    bus->UnRegister(NOTIFY::SetCanSelectEffect, selectable);
    bus->UnRegister(GM::ExitGame, exitGame);
    if (listen)
    {
        bus->Register(FM::Disconnected, disconnected);
        bus->Register(NOTIFY::InstructionEditFinish, instruction);
        bus->Register(NOTIFY::FightCmd, command);
        bus->Register(NOTIFY::SetCanSelectEffect, selectable);
        bus->Register(GM::ExitGame, exitGame);
    }
    m_Listening = listen;
}

void FightDataManager::Clear()
{
    ExitFight();
    // The marker's scene object would outlive the scene it was made in.
    OnExitGame(CorvaFramework::BaseMessage());
    if (CorvaFramework::FrameTimerModule* timers = Timers())
    {
        timers->DelTimer(COUNT_DOWN_TIMER);
    }
}

float FightDataManager::FightSpeedOf(const std::string& text)
{
    if (text.empty())
    {
        return 1.0f;
    }
    float speed = 0;
    if (!Platform::Runtime::TryParse(text, speed) || !std::isfinite(speed))
    {
        CDebug::LogError("FightDataManager: fight speed \"{0}\" is no number, 1 is used", text);
        return 1.0f;
    }
    return speed <= 0.0f ? 0.1f : speed;
}

float FightDataManager::FightSpeed()
{
    return FightState::FightSpeed();
}

void FightDataManager::SetFightSpeed(float speed)
{
    FightState::SetFightSpeed(speed <= 0.0f ? 0.1f : speed);
}

bool FightDataManager::IsFighting() const
{
    return FightState::IsFighting();
}

void FightDataManager::SetIsFighting(bool fighting)
{
    FightState::SetFighting(fighting);
}

std::vector<int>& FightDataManager::EnemyEffectRes()
{
    return FightState::EnemyEffectRes();
}

// ---- entering -------------------------------------------------------------------------------------------

void FightDataManager::OnEnterFight(const NetworkProtocol::FightBeginNtf& notice)
{
    CDebug::Log("------------------------进入战斗------------------------------");
    NoteModelPools();
    FightEndResult = 0;
    SetIsFighting(true);
    m_CurrentSelectIndex = 0;
    FightType = notice.fighttype;
    m_FightersMax = CorvaFramework::DeploymentSettings::GetPositive(FightersMaxSetting, DefaultFightersMax, 65536);
    SetFightSpeed(FightSpeedOf(FightSpeedText()));
    if (GameSceneManager* scene = Managers::Scene())
    {
        scene->OnEnterFightScene();
    }
    Role* self = Self();
    if (self != nullptr && self->Attribute() != nullptr)
    {
        SelfOriginalSp = self->Attribute()->Get(RoleAttribute::role_attr::role_sp);
    }
    FighterPos = notice.fighter_pos;
    FighterID = notice.fighter_id;
    ViewerPos = notice.viewer_pos;
    ViewerID = notice.viewer_id;
    SelfPetID = notice.selfpetid;
    Bout = notice.bout;
    const bool attacker = notice.fighter_pos < RoleLineupManager::ENEMY_SITE_INDEX_MIN;
    OurLineupID = attacker ? notice.attlineup : notice.viclineup;
    OurLineupLv = static_cast<uint16_t>(attacker ? notice.attlineuplv : notice.viclineuplv);
    EnemyLineupID = attacker ? notice.viclineup : notice.attlineup;
    EnemyLineupLv = static_cast<uint16_t>(attacker ? notice.viclineuplv : notice.attlineuplv);
    InitInFightPetInfo();

    Raise(NOTIFY::ScriptRefresh, std::string("MainUI"), true);
    if (self != nullptr && self->Data() != nullptr)
    {
        self->Data()->SetIsFight(true);
    }
    GameStateSupport::OpenWnd("FightUI");
    GameStateSupport::OpenWnd("TimeDownUI");
    Raise(NOTIFY::ScriptRefresh, std::string("TimeDownUI"), true);
    Raise(GM::InFight, true);
    Raise(GM::SeatIdChange, std::to_string(OurLineupID), std::to_string(EnemyLineupID), std::to_string(OurLineupLv),
          std::to_string(EnemyLineupLv));
    CreateSelectEffect();
    // A timer left running by a disconnect goes on: no second one.
    if (CorvaFramework::FrameTimerModule* timers = Timers(); timers != nullptr && !timers->HasTimer(COUNT_DOWN_TIMER))
    {
        timers->AddTimer(
            COUNT_DOWN_TIMER, [](const std::string&) { FightDataManager::Instance().OnCountDownTimer(); }, 1000,
            CorvaFramework::TimerEventType::Repeat);
    }
}

// ---- fighters -------------------------------------------------------------------------------------------

bool FightDataManager::HasRoomFor(uint16_t fighterId)
{
    if (m_FightersData.ContainsKey(fighterId) || m_FightersData.Count() < m_FightersMax)
    {
        return true;
    }
    CDebug::LogError("FightDataManager: fighter {0} dropped, the fight holds {1} fighters already", fighterId,
                     m_FightersData.Count());
    return false;
}

void FightDataManager::OnEnterFightMember(const NetworkProtocol::FightFighterNtf& notice)
{
    const size_t count = std::min<size_t>(notice.size, notice.fighters.size());
    for (size_t i = 0; i < count; ++i)
    {
        const NetworkProtocol::FIGHTER_INFO* entry = notice.fighters[i].get();
        if (entry == nullptr)
        {
            continue;
        }
        if (m_BossInfo != nullptr && entry->fighter_id == m_BossInfo->fighter_id &&
            entry->template_id == m_BossInfo->template_id)
        {
            m_BossInfo->SetInfo(entry);
            if (Role* boss = BattleManager::Instance().GetRoleByBattleID(m_BossInfo->fighter_id);
                boss != nullptr && boss->Name() != nullptr)
            {
                boss->Name()->ShowHp(static_cast<int32_t>(m_BossInfo->hp), static_cast<int32_t>(m_BossInfo->hp_max));
            }
            continue;
        }
        if (!HasRoomFor(entry->fighter_id))
        {
            continue;
        }
        if (entry->fighter_id == FighterID)
        {
            Raise(GM::PlayerNeedCommand, entry->needcommand != 0);
        }
        AddFighter(*entry);
        AddFighterToScene(*entry);
    }
}

void FightDataManager::AddFighter(const NetworkProtocol::FIGHTER_INFO& info)
{
    std::shared_ptr<FighterInfo> record = FighterInfo::Create(info);
    if (std::shared_ptr<FighterInfo>* earlier = m_FightersData.Find(info.fighter_id))
    {
        if (*earlier != m_BossInfo)
        {
            FighterInfo::Destroy(*earlier);
        }
    }
    m_FightersData.Set(info.fighter_id, record);
    if (IsWorldBossFight() && !IsOurSitePos(info.pos) &&
        (m_BossInfo == nullptr || m_BossInfo->fighter_id == info.fighter_id))
    {
        m_BossInfo = record;
        Raise(GM::WorldBossHPChange, static_cast<int32_t>(record->template_id), record->hp, record->hp_max);
    }
}

void FightDataManager::AddFighterToScene(const NetworkProtocol::FIGHTER_INFO& info)
{
    BattleManager::Instance().PushRole(info, RoleUtility::GetEquipModelId(info.template_id, info.weapon));
}

void FightDataManager::DelFighter(uint32_t fighterId, Role* role)
{
    BattleManager& battle = BattleManager::Instance();
    if (role == nullptr)
    {
        role = battle.GetRoleByBattleID(fighterId);
    }
    if (role != nullptr)
    {
        battle.DelRole(role);
    }
    if (std::shared_ptr<FighterInfo>* record = m_FightersData.Find(fighterId))
    {
        FighterInfo::Destroy(*record);
        if (*record == m_BossInfo)
        {
            m_BossInfo.reset();
        }
        m_FightersData.Remove(fighterId);
    }
}

std::shared_ptr<FighterInfo> FightDataManager::TryGetFightInfo(uint32_t fighterId) const
{
    const std::shared_ptr<FighterInfo>* record = m_FightersData.Find(fighterId);
    return record != nullptr ? *record : nullptr;
}

void FightDataManager::OnRecv_FightViewerEnterNtf(const NetworkProtocol::FightViewerEnterNtf& notice)
{
    if (notice.viewer_info == nullptr || !HasRoomFor(notice.viewer_info->fighter_id))
    {
        return;
    }
    NetworkProtocol::FIGHTER_INFO& viewer = *notice.viewer_info;
    if (viewer.group_index == 3)
    {
        // Never wrapped round onto a side's sites.
        viewer.pos = static_cast<uint16_t>(std::min<int>(viewer.pos + RoleLineupManager::VIEWER_SITE_INDEX_MIN, UINT16_MAX));
    }
    AddFighter(viewer);
    AddFighterToScene(viewer);
}

void FightDataManager::OnRecv_FightViewerExitNtf(const NetworkProtocol::FightViewerExitNtf& notice)
{
    DelFighter(notice.viewer_id, nullptr);
}

void FightDataManager::SendRequestFightView(uint8_t view_type, uint64_t target_guid)
{
    auto request = NetworkProtocol::FightViewerReq::Create();
    request->view_type = view_type;
    request->target_guid = target_guid;
    Send(std::move(request));
}

// ---- bouts and the count-down -----------------------------------------------------------------------------

void FightDataManager::EndSelectWithNothing()
{
    // Nothing to choose: the selection ends with the command that sends nothing, and the pet's turn follows.
    SetSelectReadyCmd(10);
}

void FightDataManager::OnBoutReady(const NetworkProtocol::FightBoutNtf& notice)
{
    Bout = notice.bout;
    SetCountDown(true, notice.count_down);
    Raise(GM::TurnRefresh, static_cast<int32_t>(Bout));
    IsPerforming = false;
    Raise(GM::IsInActor, false);
    if (const std::shared_ptr<FighterInfo> own = TryGetFightInfo(FighterID);
        own != nullptr && own->needcommand == 0 && IsFighting())
    {
        EndSelectWithNothing();
    }
    judgeCmdType = 0;
    judgeParam = 0;
    SetCanSelectEffectVisibable(false);
}

void FightDataManager::SetCountDown(bool show, int32_t time)
{
    CountDown = show ? time : -1;
    Raise(GM::TimeCountDown, 0, show ? time : 0);
}

void FightDataManager::OnCountDownTimer()
{
    if (CountDown < 0)
    {
        return;
    }
    --CountDown;
    if (CountDown < 0)
    {
        Raise(GM::TimeCountDown, 1, 1);
        Raise(GM::OperateFinish, true);
    }
    else
    {
        Raise(GM::TimeCountDown, 0, CountDown);
    }
}

void FightDataManager::OnRecv_FightCmdAck(const NetworkProtocol::FightCmdAck& ack)
{
    (void)BattleManager::Instance().GetRoleByBattleID(ack.fighter_id);
}

void FightDataManager::OnRecv_FightCmdStateNtf(const NetworkProtocol::FightCmdStateNtf& notice)
{
    Role* role = BattleManager::Instance().GetRoleByBattleID(notice.fighter_id);
    if (role == nullptr || role->Name() == nullptr || role->Fight() == nullptr)
    {
        return;
    }
    role->Fight()->isReady = (notice.state & ~2) == 0;
    switch (notice.state)
    {
    case 0: role->Name()->ShowTipsInfo(eTipsType::Finish); break;
    case 1: role->Name()->ShowTipsInfo(eTipsType::IN_PREPARE); return;
    case 2: role->Name()->ShowTipsInfo(eTipsType::OffLine); return;
    default: return;
    }
    bool complete = false;
    if (notice.fighter_id == SelfPetID)
    {
        complete = true;
    }
    else if (notice.fighter_id == FighterID)
    {
        const std::shared_ptr<FighterInfo> pet = TryGetFightInfo(SelfPetID);
        if (pet == nullptr || !pet->is_using)
        {
            complete = true;
        }
        else if (pet->hp != 0)
        {
            const Role* petRole = BattleManager::Instance().GetRoleByBattleID(SelfPetID);
            complete = petRole != nullptr && petRole->Fight() != nullptr && petRole->Fight()->isReady;
        }
        else
        {
            complete = pet->die_type == 0;
        }
    }
    if (complete)
    {
        CountDown = -1;
        IsWaitForPerforming = true;
        Raise(GM::TimeCountDown, 1, 1);
        Raise(GM::OperateFinish, true);
    }
}

// ---- playback ---------------------------------------------------------------------------------------------

void FightDataManager::AddClientCmd(Pooled<ActionsControl> tree)
{
    if (tree)
    {
        m_ActionCtrls.push_back(std::move(tree));
    }
}

void FightDataManager::OnBoutData(const NetworkProtocol::FightDataNtf& notice)
{
    if (!m_ActionCtrls.empty())
    {
        // The bout still playing is cut; the server still hears that it is over, once, before the next.
        CDebug::LogWarning("FightDataManager: a fight script came before the {0} trees of the bout playing "
                           "were shown; that bout ends",
                           m_ActionCtrls.size());
        SendBoutEnd();
        ClearActionControl();
    }
    Send(NetworkProtocol::FightBuffReportReq::Create());
    ClearActionControl();
    ClearAllCmdState();
    m_CurrentSelectIndex = 0;
    for (auto& [mark, value] : m_ParamData)
    {
        value = 0;
    }
    IsPetAction = false;
    IsWaitForPerforming = false;
    FightDataParser.ClearData();

    const size_t length = std::min(static_cast<size_t>(std::max(notice.size, 0)), notice.buf.size());
    FightTrees trees;
    bool decoded = true;
    try
    {
        trees = FightBoutScript::Decode(std::span<const uint8_t>(notice.buf.data(), length));
    }
    catch (const std::exception& e)
    {
        CDebug::LogError("FightDataManager: bout {0}: the fight script does not decode: {1}", Bout, e.what());
        trees.clear();
        decoded = false;
    }
    for (Pooled<ActionsControl>& tree : trees)
    {
        AddClientCmd(std::move(tree));
    }
    if (decoded)
    {
        Raise(GM::InFightSkillShow, false, FightDataParser.CurBoutPetSkillId, false);
        Raise(GM::InFightSkillShow, true, FightDataParser.CurBoutPlayerSkillId, false);
    }

    if (m_ActionCtrls.empty())
    {
        IsPerforming = false;
        Raise(GM::IsInActor, false);
        if (const std::shared_ptr<FighterInfo> own = TryGetFightInfo(FighterID);
            own != nullptr && own->needcommand == 0 && IsFighting())
        {
            EndSelectWithNothing();
        }
        SendBoutEnd();
        return;
    }
    // Set before the trees start: a tree may end, and the bout with it, inside its start.
    IsPerforming = true;
    Raise(GM::IsInActor, true);
    judgeCmdType = 0;
    judgeParam = 0;
    SetCanSelectEffectVisibable(true);
    SetCountDown(false, -1);
    ArmBoutWatchdog();
    if (Bout != 0)
    {
        const bool running = std::any_of(m_ActionCtrls.begin(), m_ActionCtrls.end(),
                                          [](const Pooled<ActionsControl>& tree) { return tree->IsRunning(); });
        if (running)
        {
            // Not started here; the watchdog still ends the bout.
            ArmWatchdog();
            return;
        }
        StartSequential();
    }
    else
    {
        StartParallel();
    }
}

void FightDataManager::OnBoutScriptDropped()
{
    if (!IsFighting())
    {
        return;
    }
    // The bout still playing, if any, is cut as a next script cuts it; either way one round end goes out.
    SendBoutEnd();
    ClearActionControl();
    IsPerforming = false;
    Raise(GM::IsInActor, false);
}

void FightDataManager::StartSequential()
{
    m_Starting = true;
    while (m_ActionCtrlIndex < static_cast<int>(m_ActionCtrls.size()))
    {
        m_StartedNext = false;
        const std::shared_ptr<ActionsControl> tree = m_ActionCtrls[static_cast<size_t>(m_ActionCtrlIndex)].Shared();
        tree->RegEndEvent(this, &FightDataManager::OnActionControlEnd);
        ArmWatchdog();
        tree->Start();
        if (!m_StartedNext)
        {
            break;
        }
    }
    m_Starting = false;
}

void FightDataManager::OnActionControlEnd()
{
    if (m_ActionCtrlIndex >= static_cast<int>(m_ActionCtrls.size()))
    {
        return;
    }
    m_ActionCtrls[static_cast<size_t>(m_ActionCtrlIndex)]->UnRegEndEvent(this, &FightDataManager::OnActionControlEnd);
    ++m_ActionCtrlIndex;
    if (m_ActionCtrlIndex < static_cast<int>(m_ActionCtrls.size()))
    {
        if (m_Starting)
        {
            // The starting loop goes on with the next tree, so that trees ending at once nest no calls.
            m_StartedNext = true;
            return;
        }
        StartSequential();
        return;
    }
    SendBoutEnd();
    ClearActionControl();
}

void FightDataManager::StartParallel()
{
    ArmWatchdog();
    for (size_t i = 0; i < m_ActionCtrls.size(); ++i)
    {
        m_ActionCtrls[i]->RegEndEvent(this, &FightDataManager::OnActionSpecialBoutEnd);
    }
    // The trees are kept alive by the queue; a bout that ends inside a start empties it.
    for (size_t i = 0; i < m_ActionCtrls.size(); ++i)
    {
        const std::shared_ptr<ActionsControl> tree = m_ActionCtrls[i].Shared();
        tree->Start();
    }
}

void FightDataManager::OnActionSpecialBoutEnd()
{
    ++m_SpecialBoutActionCount;
    if (m_SpecialBoutActionCount < static_cast<int>(m_ActionCtrls.size()))
    {
        return;
    }
    for (const Pooled<ActionsControl>& tree : m_ActionCtrls)
    {
        tree->UnRegEndEvent(this, &FightDataManager::OnActionSpecialBoutEnd);
    }
    SendBoutEnd();
    ClearActionControl();
    m_SpecialBoutActionCount = 0;
}

void FightDataManager::ClearActionControl()
{
    m_ActionCtrlIndex = 0;
    m_SpecialBoutActionCount = 0;
    DisarmWatchdog();
    // Taken out first: a stopped tree may not call back into the queue.
    std::vector<Pooled<ActionsControl>> trees = std::move(m_ActionCtrls);
    m_ActionCtrls.clear();
    ReleaseAll(trees);
}

void FightDataManager::SendBoutEnd()
{
    DisarmWatchdog();
    Send(NetworkProtocol::FightBuffReportReq::Create());
    std::vector<uint32_t> gone = std::move(m_BountEndDelRoles);
    m_BountEndDelRoles.clear();
    for (const uint32_t id : gone)
    {
        DelFighter(id, nullptr);
    }
    FightDataParser.ClearData();
    IsPerforming = false;
    CDebug::Log("FightDataManager: bout {0} shown, {1} trees", Bout, m_ActionCtrls.size());
    // The server takes the bout from its own count.
    Send(NetworkProtocol::RoundEndReq::Create());
}

namespace
{

// (Re)starts a one-shot watchdog timer whose time comes from a setting.
void ArmOnce(const char* timer, const char* setting, int64_t defaultMs, void (FightDataManager::*fire)())
{
    CorvaFramework::FrameTimerModule* timers = Timers();
    if (timers == nullptr)
    {
        return;
    }
    const int64_t ms = CorvaFramework::DeploymentSettings::GetPositive(setting, defaultMs, INT32_MAX - 1);
    timers->DelTimer(timer);
    timers->AddTimer(
        timer, [fire](const std::string&) { (FightDataManager::Instance().*fire)(); }, static_cast<int>(ms),
        CorvaFramework::TimerEventType::Once);
}

} // namespace

void FightDataManager::ArmWatchdog()
{
    ArmOnce(TREE_WATCHDOG_TIMER, TreeWatchdogSetting, DefaultTreeWatchdogMs, &FightDataManager::OnWatchdog);
}

void FightDataManager::DisarmWatchdog()
{
    if (CorvaFramework::FrameTimerModule* timers = Timers())
    {
        timers->DelTimer(TREE_WATCHDOG_TIMER);
        timers->DelTimer(BOUT_WATCHDOG_TIMER);
    }
}

void FightDataManager::ArmBoutWatchdog()
{
    ArmOnce(BOUT_WATCHDOG_TIMER, BoutWatchdogSetting, DefaultBoutWatchdogMs, &FightDataManager::OnBoutWatchdog);
}

void FightDataManager::OnBoutWatchdog()
{
    if (m_ActionCtrls.empty())
    {
        return;
    }
    CDebug::LogError("FightDataManager: bout {0}: its {1} command trees did not end in time, the bout ends", Bout,
                     m_ActionCtrls.size());
    SendBoutEnd();
    ClearActionControl();
}

void FightDataManager::NoteModelPools()
{
    if (!m_ModelPoolsAtBegin)
    {
        m_ModelPoolsAtBegin = CorvaFramework::ModelPool::RecordCounts();
    }
}

void FightDataManager::TrimModelPools()
{
    if (!m_ModelPoolsAtBegin)
    {
        return;
    }
    const std::map<int32_t, std::size_t> before = std::move(*m_ModelPoolsAtBegin);
    m_ModelPoolsAtBegin.reset();
    // The fight roles' models are idle now; what the fight made beyond the pools' own size goes at once
    // rather than after its idle delay, so a fight of many fighters leaves no memory behind.
    for (const auto& [key, count] : CorvaFramework::ModelPool::RecordCounts())
    {
        const auto found = before.find(key);
        if (count > (found != before.end() ? found->second : 0))
        {
            CorvaFramework::ModelPool::ReleaseIdleBeyond(key, found != before.end() ? found->second : 0);
        }
    }
}

void FightDataManager::OnWatchdog()
{
    if (m_ActionCtrls.empty())
    {
        return;
    }
    CDebug::LogError("FightDataManager: bout {0}: a command tree did not end in time, the bout ends", Bout);
    SendBoutEnd();
    ClearActionControl();
}

// ---- leaving ----------------------------------------------------------------------------------------------

void FightDataManager::OnExitFight(const NetworkProtocol::FightEndNtf& notice)
{
    CDebug::Log("------------------------退出战斗------------------------------ : " + std::to_string(notice.result));
    FightEndResult = notice.result;
    OnExitFightHandle(notice.result);
}

void FightDataManager::OnExitFightHandle(int32_t result)
{
    if (result == 2 || result == 4)
    {
        // The own fighter fell: the walk or patrol it had before the fight does not resume.
        if (Role* self = Self())
        {
            RolePathfinding* pathfinding = self->Pathfinding();
            if (pathfinding != nullptr)
            {
                pathfinding->SetIsPathFindingForPatrol(false);
                pathfinding->OnClearTrackParam();
                pathfinding->ClearTargetPos();
            }
            if (RoleController* controller = self->Controller())
            {
                controller->StopMove(false);
            }
            else if (pathfinding != nullptr)
            {
                pathfinding->StopMove(false);
            }
        }
    }
    if (IsFighting())
    {
        ExitFight();
    }
    if (const std::function<void()>& reset = FightSkillHooks::Current().ResetInFightSkillCd)
    {
        reset();
    }
    Raise(GM::InFight, false, FightEndResult);
    Raise(NOTIFY::ScriptRefresh, std::string("FightUI"), false);
    Raise(NOTIFY::CloseWnd, std::string("TimeDownUI"));
    Raise(NOTIFY::ScriptRefresh, std::string("MainUI"), false);
    if (CorvaFramework::FrameTimerModule* timers = Timers())
    {
        timers->DelTimer(COUNT_DOWN_TIMER);
    }
    FightEndResult = 0;
}

void FightDataManager::ExitFight()
{
    IsPerforming = false;
    SetIsFighting(false);
    FightType = 0;
    m_SpecialBoutActionCount = 0;
    if (GameSceneManager* scene = Managers::Scene())
    {
        scene->OnExitFightScene();
    }
    ClearActionControl();
    m_BountEndDelRoles.clear();
    ClearInFightPets();
    judgeCmdType = 0;
    judgeParam = 0;
    RoleLastUsedSkillId = 0;
    PetLastUsedSkillId = 0;
    ViewerID = 0;
    BattleManager& battle = BattleManager::Instance();
    battle.DelAllRole();
    TrimModelPools();
    battle.PlayerSelfId = 0;
    battle.RoleSelectedId = 0;
    for (const auto& [id, record] : m_FightersData)
    {
        FighterInfo::Destroy(record);
    }
    FighterInfo::Destroy(m_BossInfo);
    m_BossInfo.reset();
    m_FightersData.Clear();
}

void FightDataManager::RefreshFightState(bool isInFight)
{
    if (!isInFight && IsFighting())
    {
        OnExitFightHandle(0);
    }
}

void FightDataManager::OnDisconnected(const CorvaFramework::BaseMessage&)
{
    ExitFight();
}

void FightDataManager::OnInstructionEditFinish(const CorvaFramework::BaseMessage&)
{
    if (IsFighting())
    {
        Raise(GM::InstructionEditFinish);
    }
}

// ---- sites ------------------------------------------------------------------------------------------------

Platform::Engine::Vector3 FightDataManager::GetPositionBySitePos(int pos) const
{
    int lineup = ViewerLineupId;
    if (pos >= RoleLineupManager::OUR_SITE_INDEX_MIN && pos <= RoleLineupManager::OUR_SITE_INDEX_MAX)
    {
        lineup = OurLineupID;
    }
    else if (pos >= RoleLineupManager::ENEMY_SITE_INDEX_MIN && pos <= RoleLineupManager::ENEMY_SITE_INDEX_MAX)
    {
        lineup = EnemyLineupID;
    }
    return RoleLineupManager::Instance().GetPosById(lineup, pos);
}

bool FightDataManager::CheckIsFriend(const std::string& fightId) const
{
    uint32_t id = 0;
    if (!Platform::Runtime::TryParse(fightId, id))
    {
        return false;
    }
    const std::shared_ptr<FighterInfo> record = TryGetFightInfo(id);
    return record != nullptr && IsOurSitePos(record->pos);
}

bool FightDataManager::CheckIsFightPlayer(int fightId) const
{
    const std::shared_ptr<FighterInfo> record = fightId >= 0 ? TryGetFightInfo(static_cast<uint32_t>(fightId)) : nullptr;
    return record == nullptr || record->pos < RoleLineupManager::VIEWER_SITE_INDEX_MIN;
}

uint32_t FightDataManager::GetFighterIdByName(const std::string& name) const
{
    for (const auto& [id, record] : m_FightersData)
    {
        if (record != nullptr && record->name == name)
        {
            return record->fighter_id;
        }
    }
    return 0;
}

// ---- the player's commands ------------------------------------------------------------------------------

namespace
{

// A GUID or id the window sends as decimal text; none (logged) when it is not one.
std::optional<uint64_t> DecimalParameter(const CorvaFramework::BaseMessage& message, int32_t index)
{
    const std::string text = message.Get<std::string>(index);
    uint64_t value = 0;
    if (!Platform::Runtime::TryParse(text, value))
    {
        CDebug::LogError("FightDataManager: fight command parameter {0} is not a number: {1}", index, text);
        return std::nullopt;
    }
    return value;
}

} // namespace

void FightDataManager::OnFightCmd(const CorvaFramework::BaseMessage& message)
{
    if (!IsFighting() || message.Get(0).IsNull())
    {
        return;
    }
    const auto code = message.Get<uint16_t>(0);
    const auto target = [&message] { return static_cast<uint64_t>(message.Get<uint16_t>(1)); };
    switch (code)
    {
    case 0:
    case 6:
    case 7:
        m_ParamData[SelectMark::TARGET] = target();
        break;
    case 1:
    case 2:
        m_ParamData[SelectMark::TARGET] = 0;
        break;
    case 3:
        m_ParamData[SelectMark::TARGET] = target();
        m_ParamData[SelectMark::SKILL] = message.Get<uint16_t>(2);
        break;
    case 4:
    case 8:
    {
        const std::optional<uint64_t> value = DecimalParameter(message, 2);
        if (!value)
        {
            return;
        }
        m_ParamData[SelectMark::TARGET] = target();
        m_ParamData[code == 4 ? SelectMark::ITEM : SelectMark::FABAO] = *value;
        break;
    }
    case 5:
    {
        const std::optional<uint64_t> value = DecimalParameter(message, 1);
        if (!value)
        {
            return;
        }
        m_ParamData[SelectMark::SUMMON] = *value;
        break;
    }
    default:
        break;
    }
    SetSelectReadyCmd(code);
}

void FightDataManager::SetSelectReadyCmd(uint16_t cmd)
{
    if (!IsFighting())
    {
        return;
    }
    m_ReadySelectCmd = cmd;
    EndSelect();
}

void FightDataManager::EndSelect()
{
    switch (m_ReadySelectCmd)
    {
    case 0: SendRequestAttack(); break;
    case 1: SendRequestDefense(); break;
    case 2: SendRequestEscape(); break;
    case 3: SendRequestSpellSkill(); break;
    case 4: SendRequestUseItem(); break;
    case 5: SendRequestSummon(); break;
    case 6: SendRequestCatch(); break;
    case 7: SendRequestProtect(); break;
    case 8: SendRequestUseFabao(); break;
    case 9:
        SendRequestAuto(1);
        ++m_CurrentSelectIndex;
        break;
    default: break;
    }
    const int16_t chosen = m_CurrentSelectIndex++;
    if (m_ReadySelectCmd == 9 || chosen != 0)
    {
        return;
    }
    // The first choice of the bout: the own pet chooses next when it can act (-1 is alive; a death stores
    // its die type).
    const std::shared_ptr<FighterInfo> pet = TryGetFightInfo(SelfPetID);
    if (pet != nullptr && pet->is_using && pet->die_type != 0)
    {
        Raise(GM::IsPetOperator, true);
        IsPetAction = true;
        judgeCmdType = 0;
        judgeParam = 0;
        SetCanSelectEffectVisibable(false);
    }
    else
    {
        Raise(GM::IsPetOperator, false);
        IsPetAction = false;
    }
}

void FightDataManager::SendReadyEndCmd(uint16_t cmd, uint16_t target, uint64_t guid)
{
    if (!IsFighting())
    {
        return;
    }
    CDebug::Test("[{0}] : FightCmdReq  ord= {1}  cmd={2}  target={3}  guid={4}\n", std::string("玩家名称"),
                 std::string("操作者"), cmd, target, guid);
    auto request = NetworkProtocol::FightCmdReq::Create();
    request->cmd = static_cast<uint8_t>(cmd);
    request->target_id = target;
    request->fighter_id = IsPetAction ? SelfPetID : static_cast<uint16_t>(BattleManager::Instance().PlayerSelfId);
    request->param = guid;
    Send(std::move(request));
}

void FightDataManager::SendRequestAttack()
{
    BattleManager& battle = BattleManager::Instance();
    const Role* selected = battle.RoleSelectedId != 0 && battle.RoleSelectedId != battle.PlayerSelfId
                               ? battle.GetRoleByBattleID(static_cast<uint32_t>(battle.RoleSelectedId))
                               : nullptr;
    if (!IsFighting() || IsPerforming || selected == nullptr ||
        TryGetFightInfo(static_cast<uint32_t>(battle.RoleSelectedId)) == nullptr)
    {
        return;
    }
    SendReadyEndCmd(0, static_cast<uint16_t>(m_ParamData[SelectMark::TARGET]), 0);
}

void FightDataManager::SendRequestDefense()
{
    SendReadyEndCmd(1, 0, 0);
}

void FightDataManager::SendRequestEscape()
{
    SendReadyEndCmd(2, 0, 0);
}

void FightDataManager::SendRequestSpellSkill()
{
    SendReadyEndCmd(3, static_cast<uint16_t>(m_ParamData[SelectMark::TARGET]),
                    static_cast<uint16_t>(m_ParamData[SelectMark::SKILL]));
}

void FightDataManager::SendRequestUseItem()
{
    SendReadyEndCmd(4, static_cast<uint16_t>(m_ParamData[SelectMark::TARGET]), m_ParamData[SelectMark::ITEM]);
}

void FightDataManager::SendRequestSummon()
{
    SendReadyEndCmd(5, 0, m_ParamData[SelectMark::SUMMON]);
}

void FightDataManager::SendRequestCatch()
{
    SendReadyEndCmd(6, static_cast<uint16_t>(m_ParamData[SelectMark::TARGET]), 0);
}

void FightDataManager::SendRequestProtect()
{
    SendReadyEndCmd(7, static_cast<uint16_t>(m_ParamData[SelectMark::TARGET]), 0);
}

void FightDataManager::SendRequestUseFabao()
{
    SendReadyEndCmd(8, static_cast<uint16_t>(m_ParamData[SelectMark::TARGET]),
                    static_cast<uint16_t>(m_ParamData[SelectMark::FABAO]));
}

void FightDataManager::SendRequestAuto(uint8_t openSwitch)
{
    if (IsPerforming || IsWaitForPerforming)
    {
        OnSetAutoFightSwitch(openSwitch);
        return;
    }
    SendReadyEndCmd(9, 0, 0);
}

namespace
{

void SendAutoFightSkills(uint8_t openSwitch, uint16_t skill, uint16_t petSkill)
{
    auto request = NetworkProtocol::AutoFightSkillSetReq::Create();
    request->open_switch = openSwitch;
    request->skill_id = skill;
    request->pet_skill_id = petSkill;
    Send(std::move(request));
}

} // namespace

void FightDataManager::OnSetAutoFightSwitch(uint8_t open_switch)
{
    const Role* self = Self();
    if (self == nullptr)
    {
        return;
    }
    const std::shared_ptr<AutoFightData> record = self->Data() != nullptr ? self->Data()->GetAutoFightDate() : nullptr;
    SendAutoFightSkills(open_switch, record != nullptr ? record->skill_id : 0,
                        record != nullptr ? record->pet_skill_id : 0);
}

void FightDataManager::OnSetAutoFightSkill(uint16_t skillID, bool isPet)
{
    const Role* self = Self();
    if (self == nullptr)
    {
        return;
    }
    try
    {
        const std::shared_ptr<AutoFightData> record =
            self->Data() != nullptr ? self->Data()->GetAutoFightDate() : nullptr;
        const AutoFightData stored = record != nullptr ? *record : AutoFightData{};
        SendAutoFightSkills(stored.auto_switch ? 1 : 0, isPet ? stored.skill_id : skillID,
                            isPet ? skillID : stored.pet_skill_id);
    }
    catch (const std::exception& e)
    {
        CDebug::Test("设置自动战斗技能失败，因为:{0} , on skillID: {1} , isPet : {2} ", std::string(e.what()), skillID,
                     isPet);
    }
}

// ---- selectable marks, the selection marker and the command tips -------------------------------------

void FightDataManager::OnSetKezhiVisible(const CorvaFramework::BaseMessage& message)
{
    if (message.Get(0).IsNull())
    {
        return;
    }
    judgeCmdType = message.Get<uint16_t>(0);
    judgeParam = message.Get<uint64_t>(1);
    SetCanSelectEffectVisibable(false);
}

void FightDataManager::SetCanSelectEffectVisibable(bool forceCannotVisible)
{
    const Role* self = Self();
    const std::shared_ptr<AutoFightData> automatic =
        self != nullptr && self->Data() != nullptr ? self->Data()->GetAutoFightDate() : nullptr;
    const bool mayShow = self != nullptr && (automatic == nullptr || !automatic->auto_switch) && !forceCannotVisible;
    const BattleManager& battle = BattleManager::Instance();
    for (const auto& [id, record] : m_FightersData)
    {
        const Role* role = battle.GetRoleByBattleID(id);
        RoleFight* fight = role != nullptr ? role->Fight() : nullptr;
        if (fight != nullptr && fight->keZhiEffect != nullptr)
        {
            fight->SetKeZhiEffectVisible(mayShow && CheckSelectableFighter(static_cast<uint16_t>(id)));
        }
    }
}

bool FightDataManager::ShowsToChooser(uint16_t id) const
{
    return IsPetAction ? id == SelfPetID : id == BattleManager::Instance().PlayerSelfId;
}

namespace
{

// What skills and items share: 0 anyone, 1 the other side, 2 the own side; none for their other rules.
std::optional<bool> SideRule(uint8_t rule, bool ours)
{
    switch (rule)
    {
    case 0: return true;
    case 1: return !ours;
    case 2: return ours;
    default: return std::nullopt;
    }
}

// The fighter bears the own spouse's name; "未婚" names nobody.
bool IsOwnSpouse(uint16_t id)
{
    RoleManager* roles = Managers::Role();
    const Role* role = roles != nullptr ? roles->GetRole(id, true) : nullptr;
    const std::string nickname = role != nullptr && role->Data() != nullptr ? role->Data()->NickName() : std::string();
    const Role* self = Self();
    return !nickname.empty() && nickname != FightDataManager::NoSpouse && self != nullptr && self->Data() != nullptr &&
           nickname == self->Data()->SpouseName();
}

} // namespace

bool FightDataManager::CheckSelectableFighter(uint16_t id) const
{
    const bool ours = CheckIsFriend(std::to_string(id));
    switch (judgeCmdType)
    {
    case 0: return !ShowsToChooser(id);
    case 3:
    case 8:
    {
        const auto row = skillDataPool::Instance().Get(static_cast<uint16_t>(judgeParam));
        if (row == nullptr)
        {
            return false;
        }
        if (const std::optional<bool> side = SideRule(row->ClientChoose, ours))
        {
            return *side;
        }
        switch (row->ClientChoose)
        {
        case 3: return ShowsToChooser(id);
        case 4: return IsOwnSpouse(id);
        case 5:
        {
            const Role* role = BattleManager::Instance().GetRoleByBattleID(id);
            return ours && role != nullptr && role->RoleType() != eRoleType::Pet;
        }
        default: return false;
        }
    }
    case 4:
    {
        const auto row = item_consumableDataPool::Instance().Get(static_cast<uint16_t>(judgeParam));
        if (row == nullptr)
        {
            return false;
        }
        if (const std::optional<bool> side = SideRule(row->Target, ours))
        {
            return *side;
        }
        return row->Target == 3 && id == BattleManager::Instance().PlayerSelfId;
    }
    case 6: return !ours;
    case 7: return ours && !ShowsToChooser(id);
    default: return false;
    }
}

void FightDataManager::CreateSelectEffect()
{
    if (m_SelectEffect != nullptr)
    {
        return;
    }
    m_SelectEffect = CorvaFramework::ParticleCGameObject::CreateParticle(SelectEffectName, SelectEffectId, nullptr);
    if (m_SelectEffect != nullptr)
    {
        m_SelectEffect->Layer(static_cast<int32_t>(CorvaFramework::eLayer::Role));
        m_SelectEffect->DontDestroyOnLoad();
    }
}

void FightDataManager::OnSelectRole(uint16_t fightID)
{
    const Role* role = BattleManager::Instance().GetRoleByBattleID(fightID);
    const RoleModel* model = role != nullptr ? role->Model() : nullptr;
    if (model == nullptr || m_SelectEffect == nullptr)
    {
        return;
    }
    Platform::Engine::Vector3 place = model->LocalPosition();
    place.z /= SceneDefine::SCALE_Z;
    m_SelectEffect->LocalPosition(place);
    m_SelectEffect->Play();
}

void FightDataManager::OnExitGame(const CorvaFramework::BaseMessage&)
{
    if (std::shared_ptr<CorvaFramework::ParticleCGameObject> marker = std::move(m_SelectEffect))
    {
        marker->Destroy();
    }
}

void FightDataManager::ClearAllCmdState()
{
    const BattleManager& battle = BattleManager::Instance();
    for (const auto& [id, record] : m_FightersData)
    {
        if (Role* role = battle.GetRoleByBattleID(id); role != nullptr && role->Name() != nullptr)
        {
            role->Name()->ShowTipsInfo(eTipsType::Finish);
        }
    }
}

bool FightDataManager::ShowWait() const
{
    const Role* self = Self();
    if (self == nullptr || self->Data() == nullptr || !self->Data()->IsHasTeam())
    {
        return false;
    }
    const BattleManager& battle = BattleManager::Instance();
    for (const auto& [id, record] : m_FightersData)
    {
        if (id == SelfPetID || id == battle.PlayerSelfId || !CheckIsFriend(std::to_string(id)))
        {
            continue;
        }
        const Role* role = battle.GetRoleByBattleID(id);
        const RoleFight* fight = role != nullptr ? role->Fight() : nullptr;
        // Fighters of type 3 never wait for a choice.
        if (fight != nullptr && fight->GetFighterInfo() != nullptr && fight->GetFighterInfo()->type != 3 &&
            !fight->isReady)
        {
            return true;
        }
    }
    return false;
}

} // namespace CorvaGame
