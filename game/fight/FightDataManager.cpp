/*
 * Holds the state of one fight from its begin notice to its exit and keeps the fighters' records
 * in step with the roles in the scene. The begin notice sets the own id, side and lineups, which
 * later decide which fighter is asked for a command and where a site lies. Fighter and viewer
 * notices then fill a capped table keyed by fighter id and pass the same entry to BattleManager,
 * which makes the role. The end notice, a disconnect and Clear all meet in ExitFight, which
 * deletes roles before records. Model pool counts noted at entry are both the baseline for
 * trimming and the sign that a fight began.
 */
#include "game/fight/FightDataManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "framework/base/ClassStatic.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/gui/GUIScript.h"
#include "framework/kernel/FrameTimerModule.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/lua/LuaModule.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/MessageIds.h"
#include "framework/model/ModelPool.h"
#include "framework/settings/DeploymentSettings.h"
#include "game/app/Managers.h"
#include "game/fight/BattleManager.h"
#include "game/fight/FightSkillHooks.h"
#include "game/fight/RoleLineupManager.h"
#include "game/role/base/RoleUtility.h"
#include "game/role/core/FeatureSupport.h"
#include "game/role/core/FightState.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleController.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleName.h"
#include "game/role/core/RolePathfinding.h"
#include "game/world/GameSceneManager.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Shader.h"
#include "platform/runtime/NumberText.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace CorvaGame
{

using CorvaFramework::CDebug;
using FeatureSupport::Bus;
using FeatureSupport::Raise;
using FeatureSupport::Self;
using FeatureSupport::Send;
using CorvaFramework::FM;
namespace
{

// The shared materials the fight shader took go back to the roles' shader, and the table empties.
void RestoreSharedMaterials()
{
    // Taken by reference, so the clear at the end empties BattleManager's own table and a second
    // call returns at once.
    RoleFight::SharedRendererMap& renderers = BattleManager::Instance().sharedMaterialDic;
    if (renderers.empty())
    {
        return;
    }
    const std::shared_ptr<Platform::Engine::Shader> shader =
        Platform::Engine::Shader::Find("Customer/RoleAlpha/Raw");
    for (const auto& [modelId, renderer] : renderers)
    {
        // The table holds handles, not owners: a renderer that is gone gives null here and its
        // entry is passed over.
        Platform::Engine::Renderer* kept = renderer.Get();
        const std::shared_ptr<Platform::Engine::Material> material =
            kept != nullptr ? kept->SharedMaterial() : nullptr;
        // When the shader is not found the materials keep the one they have, yet the table is
        // still emptied below.
        if (material != nullptr && shader != nullptr)
        {
            material->SetShader(shader);
        }
    }
    renderers.clear();
}

// Asks the Lua side for the speed as text. Without a script module the result is empty, which
// FightSpeedOf reads as normal speed, 1.
std::string FightSpeedText()
{
    if (CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script())
    {
        return lua->CallFunctionAndReturn<std::string>("GlobalUtils.GetFightSpeed", nullptr);
    }
    return {};
}

} // namespace

FightDataManager::FightDataManager()
{
    // The flag lives in FightState rather than in this object, so constructing the manager also
    // resets what other readers of that state see.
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
    if (CorvaFramework::FrameTimerModule* timers = CorvaFramework::Modules::FrameTimer())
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
    // Nothing can be done without a bus, and nothing needs undoing when no handler was registered.
    // Either way the flag ends false: a missing bus forces it, and with a bus this branch is
    // reached only when it was false already.
    if (bus == nullptr || (!listen && !m_Listening))
    {
        m_Listening = m_Listening && bus != nullptr;
        return;
    }
    // The handlers are built anew on each call, so removing one relies on the bus matching an
    // equal pair of object and method, not the same handler instance.
    const auto disconnected = CorvaFramework::OnMessage(this, &FightDataManager::OnDisconnected);
    const auto instruction = CorvaFramework::OnMessage(this, &FightDataManager::OnInstructionEditFinish);
    const auto command = CorvaFramework::OnMessage(this, &FightDataManager::OnFightCmd);
    const auto selectable = CorvaFramework::OnMessage(this, &FightDataManager::OnSetKezhiVisible);
    const auto exitGame = CorvaFramework::OnMessage(this, &FightDataManager::OnExitGame);
    // Removal comes first even when registering, so a second Initialization leaves one
    // registration per message instead of two, which would run each handler twice.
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

// Leaves the fight without the window and message steps of OnExitFightHandle. ExitFight does not
// stop the count-down timer, so it is deleted here.
void FightDataManager::Clear()
{
    ExitFight();
    // The marker's scene object would outlive the scene it was made in.
    OnExitGame(CorvaFramework::BaseMessage());
    if (CorvaFramework::FrameTimerModule* timers = CorvaFramework::Modules::FrameTimer())
    {
        timers->DelTimer(COUNT_DOWN_TIMER);
    }
}

// Turns the script's text into a usable speed: an empty text or \"abc\" gives 1, \"1.5\" gives
// 1.5, and \"0\" or \"-2\" gives 0.1, so the result is finite and above zero.
float FightDataManager::FightSpeedOf(const std::string& text)
{
    if (text.empty())
    {
        return 1.0f;
    }
    float speed = 0;
    // A text that is no number would end the entry half done (fighting, with no windows, lineups or
    // count-down): it gives 1 as an empty one does.
    if (!Platform::Runtime::TryParse(text, speed) || !std::isfinite(speed))
    {
        CDebug::LogError("FightDataManager: fight speed \"{0}\" is no number, 1 is used", text);
        return 1.0f;
    }
    // Only zero and negative values are replaced; a small positive speed such as 0.05 passes
    // unchanged.
    return speed <= 0.0f ? 0.1f : speed;
}

float FightDataManager::FightSpeed()
{
    return FightState::FightSpeed();
}

// Applies the same replacement of non-positive values as FightSpeedOf, for callers that hand in a
// number directly.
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
    // Must come before any fighter's role is made, or the fight's own models would count as having
    // been there before it and TrimModelPools would keep them.
    NoteModelPools();
    FightEndResult = 0;
    SetIsFighting(true);
    m_CurrentSelectIndex = 0;
    FightType = notice.fighttype;
    // Read again at every entry, so a changed setting takes effect with the next fight; HasRoomFor
    // compares against this copy.
    m_FightersMax = CorvaFramework::DeploymentSettings::GetPositive(FightersMaxSetting, DefaultFightersMax, 65536);
    SetFightSpeed(FightSpeedOf(FightSpeedText()));
    if (GameSceneManager* scene = Managers::Scene())
    {
        scene->OnEnterFightScene();
    }
    Role* self = Self();
    if (self != nullptr && self->Attribute() != nullptr)
    {
        // Kept from the attribute as it stands at entry, before any of the fight's records arrive;
        // without an own role the earlier value stays.
        SelfOriginalSp = self->Attribute()->Get(RoleAttribute::role_attr::role_sp);
    }
    FighterPos = notice.fighter_pos;
    FighterID = notice.fighter_id;
    ViewerPos = notice.viewer_pos;
    ViewerID = notice.viewer_id;
    SelfPetID = notice.selfpetid;
    Bout = notice.bout;
    // The notice names lineups by attacker and defender, the client by own and enemy side. With
    // attacker lineup 3 and defender lineup 5, a fighter below the first enemy site gets 3 as its
    // own and 5 as the enemy's; from that site on it gets 5 and 3.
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
    // Opened on top by the window layer itself; the closing goes through the driver's notice.
    CorvaFramework::GUIScript::OpenWnd("FightUI", Platform::Runtime::Boxed(), true);
    CorvaFramework::GUIScript::OpenWnd("TimeDownUI", Platform::Runtime::Boxed(), true);
    Raise(NOTIFY::ScriptRefresh, std::string("TimeDownUI"), true);
    Raise(GM::InFight, true);
    // Needs the four lineup fields set above; ids and levels travel as text, own id first, then
    // the enemy's id, then the levels in the same order.
    Raise(GM::SeatIdChange, std::to_string(OurLineupID), std::to_string(EnemyLineupID), std::to_string(OurLineupLv),
          std::to_string(EnemyLineupLv));
    CreateSelectEffect();
    // A timer left running by a disconnect goes on: no second one.
    if (CorvaFramework::FrameTimerModule* timers = CorvaFramework::Modules::FrameTimer();
        timers != nullptr && !timers->HasTimer(COUNT_DOWN_TIMER))
    {
        timers->AddTimer(
            COUNT_DOWN_TIMER, [](const std::string&) { FightDataManager::Instance().OnCountDownTimer(); }, 1000,
            CorvaFramework::TimerEventType::Repeat);
    }
}

// ---- fighters -------------------------------------------------------------------------------------------

bool FightDataManager::HasRoomFor(uint16_t fighterId) const
{
    // A known id passes even when the table is full, because AddFighter replaces its record and
    // the count does not grow. With a cap of 2 and fighters 7 and 8 held, another entry for 8 is
    // taken and one for 9 is refused.
    return m_FightersData.ContainsKey(fighterId) || m_FightersData.Count() < m_FightersMax;
}

void FightDataManager::OnEnterFightMember(const NetworkProtocol::FightFighterNtf& notice)
{
    // The stated size and the entries really present can differ; the smaller bounds the loop, so
    // it never reads past the vector.
    const size_t count = std::min<size_t>(notice.size, notice.fighters.size());
    size_t dropped = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const NetworkProtocol::FIGHTER_INFO* entry = notice.fighters[i].get();
        if (entry == nullptr)
        {
            continue;
        }
        // The known boss is refreshed in place, with no new record and no second role pushed. Both
        // id and template must match: the same id with another template goes through the normal
        // path as a new fighter.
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
            ++dropped;
            continue;
        }
        // The test uses FighterID from the begin notice, so that notice has to be handled first
        // for the own fighter to be recognised.
        if (entry->fighter_id == FighterID)
        {
            Raise(GM::PlayerNeedCommand, entry->needcommand != 0);
        }
        // The record goes in before the role is pushed, so TryGetFightInfo already finds the
        // fighter while its role is being made.
        AddFighter(*entry);
        AddFighterToScene(*entry);
    }
    if (dropped > 0)
    {
        // One line for the notice, however many of its fighters are past the cap.
        static CorvaFramework::ReceivedValueLine s_dropped;
        s_dropped.Error("FightDataManager: {0} of the fighters dropped, the fight holds {1} fighters already",
                        dropped, m_FightersData.Count());
    }
}

// Stores a fresh record for the fighter, replacing an earlier one with the same id, and picks the
// boss in a world boss fight.
void FightDataManager::AddFighter(const NetworkProtocol::FIGHTER_INFO& info)
{
    std::shared_ptr<FighterInfo> record = FighterInfo::Create(info);
    if (std::shared_ptr<FighterInfo>* earlier = m_FightersData.Find(info.fighter_id))
    {
        // The boss record is shared with m_BossInfo, so it is not destroyed here while that
        // pointer still refers to it.
        if (*earlier != m_BossInfo)
        {
            FighterInfo::Destroy(*earlier);
        }
    }
    m_FightersData.Set(info.fighter_id, record);
    // The first fighter added on a site that is not ours becomes the boss and keeps the place
    // until it is removed. If 101 arrives and then 102, 101 stays the boss; a later entry for 101
    // puts its new record in place and announces its health again.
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

// Removes the role and the record independently, so a fighter that has only one of them is still
// cleaned up. A caller without the role at hand passes null and it is looked up by id.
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
        // Compared before the removal, since record points into the table. Dropping the boss
        // pointer keeps later notices from refreshing a deleted record and lets another enemy
        // become the boss.
        if (*record == m_BossInfo)
        {
            m_BossInfo.reset();
        }
        m_FightersData.Remove(fighterId);
    }
}

// Returns a shared pointer by value, null for an unknown id, so a caller's record stays allocated
// even if the fighter leaves the table meanwhile.
std::shared_ptr<FighterInfo> FightDataManager::TryGetFightInfo(uint32_t fighterId) const
{
    const std::shared_ptr<FighterInfo>* record = m_FightersData.Find(fighterId);
    return record != nullptr ? *record : nullptr;
}

void FightDataManager::OnRecv_FightViewerEnterNtf(const NetworkProtocol::FightViewerEnterNtf& notice)
{
    if (notice.viewer_info == nullptr)
    {
        return;
    }
    if (!HasRoomFor(notice.viewer_info->fighter_id))
    {
        static CorvaFramework::ReceivedValueLine s_dropped;
        s_dropped.Error("FightDataManager: viewer {0} dropped, the fight holds {1} fighters already",
                        notice.viewer_info->fighter_id, m_FightersData.Count());
        return;
    }
    // The notice is const but the info behind its pointer is not: the site shift below changes the
    // notice's own data, and handling the same notice twice would shift it twice.
    NetworkProtocol::FIGHTER_INFO& viewer = *notice.viewer_info;
    if (viewer.group_index == 3)
    {
        // Never wrapped round onto a side's sites.
        viewer.pos = static_cast<uint16_t>(std::min<int>(viewer.pos + RoleLineupManager::VIEWER_SITE_INDEX_MIN, UINT16_MAX));
    }
    // Viewers share the fighters' table and count towards its cap. Record and role both take the
    // shifted site, which is what CheckIsFightPlayer later tells viewers by.
    AddFighter(viewer);
    AddFighterToScene(viewer);
}

void FightDataManager::OnRecv_FightViewerExitNtf(const NetworkProtocol::FightViewerExitNtf& notice)
{
    // Viewers are held as ordinary fighters, so the same removal serves them, with the role looked
    // up by id.
    DelFighter(notice.viewer_id, nullptr);
}

void FightDataManager::SendRequestFightView(uint8_t view_type, uint64_t target_guid)
{
    auto request = NetworkProtocol::FightViewerReq::Create();
    request->view_type = view_type;
    request->target_guid = target_guid;
    Send(std::move(request));
}

// ---- the model pools -------------------------------------------------------------------------------------

void FightDataManager::NoteModelPools()
{
    // Only the first noting counts: a second begin without an exit between keeps the counts from
    // before the first, so the trim covers both fights' models.
    if (!m_ModelPoolsAtBegin)
    {
        m_ModelPoolsAtBegin = CorvaFramework::ModelPool::RecordCounts();
    }
}

namespace
{

// One shared instance holds both members, reached through ClassStatic by the test setter and by
// the routine that waits for the trim, rather than being part of a manager object.
struct MemoryTrimSeam
{
    std::function<void()> trim;
    // The routine that trims once the fight's objects are freed.
    Platform::RoutineHandle pending;
};

std::function<void()>& MemoryTrimSlot()
{
    return CorvaFramework::ClassStatic<MemoryTrimSeam>().trim;
}

// Frames from the fight's exit to the trim. The exit's deferred destroys are freed at the end of its
// frame; the plates and marks it released are destroyed in the next frame's passes and freed at that
// frame's end: the trim runs in the frame after.
constexpr int kFramesBeforeTrim = 2;

} // namespace

// Replaces the real trim until it is called again; an empty function brings the default back,
// since ReleaseFreeMemory tests the slot before using it.
void FightDataManager::SetMemoryTrimForTests(std::function<void()> trim)
{
    MemoryTrimSlot() = std::move(trim);
}

// Runs the injected trim if there is one, otherwise asks glibc to return free heap pages to the
// system. On other C libraries it does nothing.
void FightDataManager::ReleaseFreeMemory()
{
    if (const std::function<void()>& injected = MemoryTrimSlot())
    {
        injected();
        return;
    }
#if defined(__GLIBC__)
    // A big fight's fighters leave the heap mostly free but resident; glibc keeps such pages otherwise.
    malloc_trim(0);
#endif
}

void FightDataManager::TrimModelPools()
{
    if (!m_ModelPoolsAtBegin)
    {
        return;
    }
    const std::map<int32_t, std::size_t> before = std::move(*m_ModelPoolsAtBegin);
    // A moved-from optional still holds a value, so it has to be reset by hand; otherwise the next
    // NoteModelPools would keep an emptied baseline and the next ExitFight would think a fight had
    // begun.
    m_ModelPoolsAtBegin.reset();
    // The fight roles' models are idle now; what the fight made beyond the pools' own size goes at once
    // rather than after its idle delay, so a fight of many fighters leaves no memory behind.
    for (const auto& [key, count] : CorvaFramework::ModelPool::RecordCounts())
    {
        const auto found = before.find(key);
        // A model with 3 records before the fight and 10 now is cut back towards 3, one that was
        // absent before towards 0, and one with no growth is left alone. Only idle records go, so
        // a model still in use can stay above its old count.
        if (count > (found != before.end() ? found->second : 0))
        {
            CorvaFramework::ModelPool::ReleaseIdleBeyond(key, found != before.end() ? found->second : 0);
        }
    }
}

// ---- leaving ----------------------------------------------------------------------------------------------

void FightDataManager::OnExitFight(const NetworkProtocol::FightEndNtf& notice)
{
    CDebug::Log("------------------------退出战斗------------------------------ : " + std::to_string(notice.result));
    // Stored before the handler runs, because the handler sends this field with its InFight
    // message and then sets it back to zero.
    FightEndResult = notice.result;
    OnExitFightHandle(notice.result);
}

// Ends the fight for the rest of the client. The state is torn down only if a fight is on, but the
// messages, the window closing and the timer removal run regardless, so a late end notice after a
// disconnect still clears the screen.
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
            // The controller is asked to stop when there is one; a role without it is stopped
            // through its pathfinding instead.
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
        // Has to precede ExitFight, which deletes the roles: once their renderers are gone the
        // handles in the table would lead to no material to restore.
        RestoreSharedMaterials();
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
    if (CorvaFramework::FrameTimerModule* timers = CorvaFramework::Modules::FrameTimer())
    {
        timers->DelTimer(COUNT_DOWN_TIMER);
    }
    // Reset only after the InFight message above has carried the value out.
    FightEndResult = 0;
}

// Resets the fight's state and can be called with no fight running. It sends no window messages
// itself and leaves the count-down timer alone; the callers that need that do it.
void FightDataManager::ExitFight()
{
    // Only a fight that began is left; the exit also runs on a disconnect or a clear outside one.
    const bool left = m_ModelPoolsAtBegin.has_value();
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
    // The order matters: deleting the roles is what makes their models idle, and TrimModelPools
    // releases idle ones only. The records are destroyed after the roles that stand for them.
    battle.DelAllRole();
    TrimModelPools();
    // Cleared at every exit, not only at release: fighter ids are reused from fight to fight, so a
    // stale own id or last click would mark a fighter of the next fight as the own one or as chosen.
    battle.PlayerSelfId = 0;
    battle.RoleSelectedId = 0;
    for (const auto& [id, record] : m_FightersData)
    {
        FighterInfo::Destroy(record);
    }
    FighterInfo::Destroy(m_BossInfo);
    m_BossInfo.reset();
    m_FightersData.Clear();
    // The answer was taken at the top because TrimModelPools has since reset the optional it is
    // read from.
    if (left)
    {
        ReleaseFreeMemoryOnceFreed();
    }
}

void FightDataManager::ReleaseFreeMemoryOnceFreed()
{
    Platform::RoutineHandle& pending = CorvaFramework::ClassStatic<MemoryTrimSeam>().pending;
    // A trim already waiting serves this exit too, so fights ended in quick succession do not
    // stack routines.
    if (pending.IsRunning())
    {
        return;
    }
    CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance();
    if (host == nullptr)
    {
        // The application is quitting: no later frame comes.
        ReleaseFreeMemory();
        return;
    }
    // For an exit in frame 10 the loop waits through frame 11 and the trim runs in frame 12. The
    // routine captures nothing, so it does not depend on the manager still being there.
    pending = host->StartRoutine(
        []() -> Platform::Routine
        {
            for (int frame = 0; frame < kFramesBeforeTrim; ++frame)
            {
                co_await Platform::NextFrame{};
            }
            ReleaseFreeMemory();
        });
}

// Brings the client in line when it still believes in a fight that is over. It leaves with result
// 0, so the own role's walk is not stopped; a true argument changes nothing.
void FightDataManager::RefreshFightState(bool isInFight)
{
    if (!isInFight && IsFighting())
    {
        OnExitFightHandle(0);
    }
}

void FightDataManager::OnDisconnected(const CorvaFramework::BaseMessage&)
{
    // Clears the fighting flag, so a later RefreshFightState(false) finds nothing to leave.
    ExitFight();
}

// Passes the edit notice on to the game's listeners only during a fight; outside one it is
// dropped.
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
    // Viewer sites, and any number outside both sides' ranges, use the viewer lineup. The site
    // number is passed on as it is, not counted from the start of its side.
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

// Takes the id as text. A text that is no number and an id with no record both give false, so
// false does not prove the fighter is an enemy.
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

// Answers false only for a fighter known to stand on a viewer site; an unknown id counts as a
// player. Negative ids skip the lookup, as the cast would turn -1 into 4294967295.
bool FightDataManager::CheckIsFightPlayer(int fightId) const
{
    const std::shared_ptr<FighterInfo> record = fightId >= 0 ? TryGetFightInfo(static_cast<uint32_t>(fightId)) : nullptr;
    return record == nullptr || record->pos < RoleLineupManager::VIEWER_SITE_INDEX_MIN;
}

// Walks the whole table, viewers included, and returns the first match in table order, so of two
// fighters with one name only one can be found. Zero means no match.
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

} // namespace CorvaGame
