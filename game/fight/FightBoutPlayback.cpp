// The bout's trees and their playback: the bout notice and its count-down, the script made into trees,
// the trees played in turn (all at once in the opening bout), and the watchdogs that end a bout whose
// trees do not.
#include "game/fight/FightDataManager.h"

#include <algorithm>
#include <exception>

#include "framework/kernel/FrameTimerModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/GameMessageIds.h"
#include "framework/settings/DeploymentSettings.h"
#include "game/fight/ActionsControl.h"
#include "game/fight/BattleManager.h"
#include "game/role/core/FeatureSupport.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleName.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using FeatureSupport::Raise;
using FeatureSupport::Send;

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
    else if (notice.fighter_id == BattleManager::Instance().PlayerSelfId)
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
    // A bout still playing is cut: its queued trees are dropped, and its end is never sent.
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
    // The decoder logs its own errors; what still escapes it (an allocation that fails) drops the bout's
    // trees, and the bout still ends with its RoundEndReq below, as a dropped script frame does: without
    // it the server would wait on this client and the fight would stall.
    try
    {
        trees = FightDataParser.Decode(std::span<const uint8_t>(notice.buf.data(), length), *this);
    }
    catch (const std::exception& e)
    {
        static CorvaFramework::ReceivedValueLine s_undecoded;
        s_undecoded.Error("FightDataManager: bout {0}: the fight script does not decode: {1}", Bout,
                          std::string(e.what()));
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
    if (Bout != 0 && std::any_of(m_ActionCtrls.begin(), m_ActionCtrls.end(),
                                 [](const Pooled<ActionsControl>& tree) { return tree->IsRunning(); }))
    {
        // Not started here and not shown as playing (the marks and the countdown stay as they are); the
        // watchdogs still end the bout.
        ArmBoutWatchdog();
        ArmWatchdog();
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

// (Re)starts a one-shot watchdog timer whose time comes from a setting. It counts unscaled time, so that
// a time scale of 0 cannot hold a bout.
void ArmOnce(const char* timer, const char* setting, int64_t defaultMs, void (FightDataManager::*fire)())
{
    CorvaFramework::FrameTimerModule* timers = CorvaFramework::Modules::FrameTimer();
    if (timers == nullptr)
    {
        return;
    }
    const int64_t ms = CorvaFramework::DeploymentSettings::GetPositive(setting, defaultMs, INT32_MAX - 1);
    timers->DelTimer(timer);
    timers->AddTimer(
        timer, [fire](const std::string&) { (FightDataManager::Instance().*fire)(); }, static_cast<int>(ms),
        CorvaFramework::TimerEventType::Once, CorvaFramework::FrameTimerModule::Clock::Unscaled);
}

} // namespace

void FightDataManager::ArmWatchdog()
{
    ArmOnce(TREE_WATCHDOG_TIMER, TreeWatchdogSetting, DefaultTreeWatchdogMs, &FightDataManager::OnWatchdog);
}

void FightDataManager::DisarmWatchdog()
{
    if (CorvaFramework::FrameTimerModule* timers = CorvaFramework::Modules::FrameTimer())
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
    static CorvaFramework::ReceivedValueLine s_treesLate;
    s_treesLate.Error("FightDataManager: bout {0}: its {1} command trees did not end in time, the bout ends",
                      Bout, m_ActionCtrls.size());
    SendBoutEnd();
    ClearActionControl();
}

void FightDataManager::OnWatchdog()
{
    if (m_ActionCtrls.empty())
    {
        return;
    }
    static CorvaFramework::ReceivedValueLine s_treeLate;
    s_treeLate.Error("FightDataManager: bout {0}: a command tree did not end in time, the bout ends", Bout);
    SendBoutEnd();
    ClearActionControl();
}

} // namespace CorvaGame
