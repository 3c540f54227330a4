/*
 * Turns the battlefield's server notices and map changes into local state, interface messages and
 * scene effects. OnEnterMap opens a battle and starts the delayed wall routine, or ends the battle
 * and tears the walls down. The reports supply self_camp, which decides the wall to hide; since
 * camp and walls may arrive in either order, StopAirWall runs after both. The count-down timer can
 * also end the battle through OnExitPVP. The fighter lists and the brief report are shared with
 * script views, so they are changed in place.
 */
#include "game/activity/PVPDataManager.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/FrameTimerModule.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/model/ParticleCGameObject.h"
#include "framework/net/NetModule.h"
#include "game/app/FeatureSupport.h"
#include "game/app/Managers.h"
#include "game/growth/GuardSupport.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/gui/MainUICallbacks.h"
#include "game/gui/MessageBoxManger.h"
#include "game/world/scene/GameScene.h"
#include "game/world/GameSceneManager.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/SceneTool.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/settings_game.h"
#include "tables/world.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

namespace
{

constexpr const char* EntryText = "武道会30秒将开启，是否立刻进入武道会场地？(进入场地时将自动解除组队状态)";
constexpr int32_t EntryBoxSeconds = 25;

using FeatureSupport::Raise;
using FeatureSupport::Send;

// Used by both OnExitPVP and Clear, so a count-down of one battle cannot run on and end the next.
void RemoveCountDownTimer()
{
    if (CorvaFramework::FrameTimerModule* timers = CorvaFramework::Modules::FrameTimer())
    {
        timers->DelTimer(PVPDataManager::COUNT_DOWN_TIMER);
    }
}

// A grid cell "x,y"; none for anything else.
std::optional<std::pair<int32_t, int32_t>> ParseCell(const std::string& text)
{
    // The text is split at the first comma and both halves must parse: "12,7" gives (12, 7), while
    // "12" has no comma and gives none.
    const size_t comma = text.find(',');
    if (comma == std::string::npos)
    {
        return std::nullopt;
    }
    const auto number = [](std::string_view piece) -> std::optional<int32_t>
    {
        int32_t value = 0;
        if (!Platform::Runtime::TryParse(piece, value))
        {
            return std::nullopt;
        }
        return value;
    };
    const std::string_view whole(text);
    const auto x = number(whole.substr(0, comma));
    const auto y = number(whole.substr(comma + 1));
    if (!x || !y)
    {
        return std::nullopt;
    }
    return std::make_pair(*x, *y);
}

// The remaining share of a camp, such as 6 of 8 giving 0.75. A total of 0, as before a camp has
// any fighters, gives 0 instead of a division by zero.
float Ratio(int32_t remain, int32_t total)
{
    return total == 0 ? 0.0f : static_cast<float>(remain) / static_cast<float>(total);
}

} // namespace

void PVPDataManager::Clear()
{
    CountDown = 0;
    m_EntryEndTime = 0;
    m_ActivityId = 0;
    // The lists are emptied rather than replaced, because views from SharedPvpFightInfo hold the
    // same vectors. self_info is handed out as a plain pointer and can simply be dropped.
    red_list_info->clear();
    blue_list_info->clear();
    self_info.reset();
    isInPvpBattle = false;
    m_FirstIn = true;
    RemoveCountDownTimer();
    DestroyAirWall();
}

// ---- the battlefield map ------------------------------------------------------------------------------

uint32_t PVPDataManager::PVPMap()
{
    // 0 stands for not read yet. The map id is cached after the first successful read, and while
    // the settings row is absent each call tries again.
    if (m_PVPMap != 0)
    {
        return m_PVPMap;
    }
    if (const auto row = globalDataPool::Instance().Get(1))
    {
        m_PVPMap = row->PVPMap;
    }
    return m_PVPMap;
}

bool PVPDataManager::IsOnPVPMap()
{
    const GameSceneManager* scenes = Managers::Scene();
    return scenes != nullptr && scenes->MapID() == PVPMap();
}

// Sorts a map change into arrival, departure or neither. A change between two other maps does
// nothing, because isInPvpBattle is then false.
void PVPDataManager::OnEnterMap()
{
    if (IsOnPVPMap())
    {
        OnEnterPVP();
        if (CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance();
            host != nullptr && !m_HasWallRoutine)
        {
            // At most one wall routine is pending: m_HasWallRoutine blocks a second start until
            // the routine has run or DestroyAirWall has cancelled it. The routine gets m_Life as a
            // weak pointer, through which it can tell that it was cancelled.
            m_WallRoutine = host->StartRoutine(DelayCreateAirWall(m_Life));
            m_HasWallRoutine = true;
        }
    }
    else if (isInPvpBattle)
    {
        OnExitPVP();
        DestroyAirWall();
        // Re-armed so that the next visit announces its camp again.
        m_FirstIn = true;
    }
}

// Reached on arrival and also from a time notice of type 2 received on the map.
void PVPDataManager::OnEnterPVP()
{
    isInPvpBattle = true;
    GameGeneralScriptUtility::SendNotify(static_cast<int32_t>(NOTIFY::OpenWnd),
                                         {Platform::Runtime::Boxed(std::string("PVPBattleUI"))});
}

void PVPDataManager::OnExitPVP()
{
    isInPvpBattle = false;
    // With the camp back at 0, StopAirWall hides neither wall in the next battle until a report
    // names the new camp.
    self_camp = 0;
    RemoveCountDownTimer();
    Raise(GM::PVPExitMap);
}

// ---- the air walls ------------------------------------------------------------------------------------

Platform::Routine PVPDataManager::DelayCreateAirWall(std::weak_ptr<bool> life)
{
    // Everything after this wait runs in a later frame, when the battle may already be over, so
    // the life token is checked before the manager is touched.
    co_await Platform::WaitForSeconds{WallDelaySeconds};
    if (life.expired())
    {
        co_return;
    }
    PVPDataManager& self = Instance();
    // The flag and handle are cleared before the walls are made. The routine is finishing by
    // itself, so DestroyAirWall must not try to stop it, and a later arrival may start a new one.
    self.m_HasWallRoutine = false;
    self.m_WallRoutine.Reset();
    self.CreateAirWall();
}

void PVPDataManager::CreateAirWall()
{
    CreateOneAirWall(airWall_1, "AirWall_1", -50.0f);
    CreateOneAirWall(airWall_2, "AirWall_2", 50.0f);
    // If a report named the camp during the delay, StopAirWall found no walls to hide then.
    // Calling it again here hides the right one as soon as it exists.
    StopAirWall();
}

void PVPDataManager::CreateOneAirWall(std::shared_ptr<CorvaFramework::ParticleCGameObject>& wall,
                                      const std::string& key, float angle)
{
    // A standing wall is kept, so a repeated call neither duplicates the effect nor loses the
    // pointer needed to destroy it.
    if (wall != nullptr)
    {
        return;
    }
    const auto row = GameGlobalConfigDataPool::Instance().Get(key);
    const std::optional<std::pair<int32_t, int32_t>> cell =
        row != nullptr ? ParseCell(row->Value) : std::nullopt;
    if (!cell)
    {
        // The cell is read before the effect is made: a wall at a made-up cell would block the field
        // somewhere else, so a missing or bad setting leaves this wall out and the other one stands.
        CDebug::LogError("PVPDataManager: the setting " + key + " is not a grid cell \"x,y\"; no wall");
        return;
    }
    wall = CorvaFramework::ParticleCGameObject::CreateParticle(key, AirWallEffect, nullptr);
    // On failure the member stays null, which StopAirWall and DestroyAirWall both allow for.
    if (wall == nullptr)
    {
        return;
    }
    wall->Layer(AirWallLayer);
    float height = 0.0f;
    if (const GameSceneManager* scenes = Managers::Scene(); scenes != nullptr && scenes->Scene() != nullptr)
    {
        height = scenes->Scene()->RealSize().y;
    }
    const float x = static_cast<float>(cell->first) * SceneDefine::GRID_SIZE_DISTANCE;
    // Rows count down from the top edge of the scene while z grows upward, hence the subtraction
    // from the height. Row 4 lies 5 cells below the top, as the 1 added reaches the cell's lower
    // edge. The sum is done in 64 bits, so the largest int32 row does not overflow. Dividing by
    // SCALE_Z turns the result into scene depth.
    const float z = (height - static_cast<float>(static_cast<int64_t>(cell->second) + 1) *
                                  SceneDefine::GRID_SIZE_DISTANCE) /
                    SceneDefine::SCALE_Z;
    wall->LocalPosition({x, SceneDefine::ROLE_HEIGHT, z});
    wall->LocalEulerAngles({0.0f, angle, 0.0f});
    wall->Play();
}

// Camp 1 hides the second wall and camp 2 the first. Any other camp leaves both walls and
// m_FirstIn as they are, so the choice can still be made when a report arrives.
void PVPDataManager::StopAirWall()
{
    if (self_camp == 1)
    {
        if (airWall_2 != nullptr)
        {
            airWall_2->Active(false);
        }
        m_FirstIn = false;
    }
    else if (self_camp == 2)
    {
        if (airWall_1 != nullptr)
        {
            airWall_1->Active(false);
        }
        m_FirstIn = false;
    }
}

void PVPDataManager::DestroyAirWall()
{
    // The pending routine is stopped before m_Life is replaced. Replacing the token then expires
    // the weak pointer of any routine that is still waiting.
    if (m_HasWallRoutine)
    {
        if (CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance())
        {
            host->StopRoutine(m_WallRoutine);
        }
        m_WallRoutine.Reset();
        m_HasWallRoutine = false;
    }
    // A routine that could not be stopped (its host gone) finds a new life and does nothing.
    m_Life = std::make_shared<bool>(true);
    // The loop goes over the addresses of the members, so reset clears the members themselves and
    // the next CreateOneAirWall makes new walls.
    for (auto* wall : {&airWall_1, &airWall_2})
    {
        if (*wall != nullptr)
        {
            (*wall)->Destroy();
            wall->reset();
        }
    }
}

// ---- requests -----------------------------------------------------------------------------------------

void PVPDataManager::OnRecv_PVPBattleFiledEntryReq(uint8_t entryType)
{
    // Despite its prefix this method sends: it is the entry request, with entry_type passed on
    // unchanged.
    auto request = NetworkProtocol::PVPBattleFiledEntryReq::Create();
    request->entry_type = entryType;
    Send(request);
}

void PVPDataManager::OnRecv_PVPBattleFiledReportReq()
{
    auto request = NetworkProtocol::PVPBattleFiledReportReq::Create();
    Send(request);
}

void PVPDataManager::OnRecv_PVPBattleFiledExitReq()
{
    auto request = NetworkProtocol::PVPBattleFiledExitReq::Create();
    Send(request);
    // The battle is closed locally right away, without waiting for an answer: the timer goes and
    // PVPExitMap is raised.
    OnExitPVP();
}

std::string PVPDataManager::GetTimeDownStateAndEndtime() const
{
    if (!isInPvpBattle)
    {
        return "0";
    }
    // Type and end time are joined by an underscore, so type 4 with end time 90 reads "4_90".
    // Outside a battle the answer is a bare "0", which a caller must handle before splitting.
    return std::to_string(m_CountDown.countDownType) + "_" + std::to_string(m_CountDown.countDownEndTime);
}

// ---- notices ------------------------------------------------------------------------------------------

void PVPDataManager::OnRecv_PVPBattleFiledEntryNtf(const NetworkProtocol::PVPBattleFiledEntryNtf& protocol)
{
    m_EntryEndTime = protocol.end_time;
    m_ActivityId = protocol.activity_id;
    // A player already on the battlefield map needs no invitation. For others the box names two
    // script callbacks for its buttons and gets EntryBoxSeconds as its time limit.
    if (!IsOnPVPMap())
    {
        if (MessageBoxManger* boxes = Managers::MessageBox())
        {
            boxes->SendMessageBox(MessageBoxType::DonotNeedSure, "Activity", EntryText, MainUI::Script,
                                  "OnEntryPvpBattleYes", "OnEntryPvpBattleNo", MessageBoxStyle::NoCoverClose,
                                  "立即进入", "稍后进入", "", 130, 46, "", EntryBoxSeconds, "",
                                  MessageBoxTimeDownPosition::TopLeft);
        }
        // Holds the tick count at the moment of the invitation, not a duration.
        m_EnterPvpRemainTime = static_cast<int32_t>(SceneTool::GetTickCount());
    }
    // Recorded on the map or off it, under the same type 2 that a time notice uses, so
    // GetTimeDownStateAndEndtime can report the entry's end time once the battle state is set.
    m_CountDown = {2, m_EntryEndTime};
}

void PVPDataManager::OnRecv_PVPBattleFiledTimeNtf(const NetworkProtocol::PVPBattleFiledTimeNtf& protocol)
{
    m_CountDown = {protocol.time_type, protocol.end_time};
    if (protocol.time_type == 4)
    {
        // Seconds past the int32 range would wrap below 0 and the count-down would never run out.
        CountDown = static_cast<int32_t>(std::min<uint32_t>(protocol.end_time, INT32_MAX));
        // A live timer goes on counting (the module refuses a second); one marked for deletion is
        // replaced.
        if (CorvaFramework::FrameTimerModule* timers = CorvaFramework::Modules::FrameTimer())
        {
            // The callback goes through Instance instead of capturing this. As CountDown is set
            // before this call, a timer that is already live simply continues from the new value.
            timers->AddTimer(
                COUNT_DOWN_TIMER, [](const std::string&) { PVPDataManager::Instance().OnCountDownTimer(); },
                1000, CorvaFramework::TimerEventType::Repeat);
        }
    }
    else if (protocol.time_type == 2 && IsOnPVPMap())
    {
        OnEnterPVP();
    }
    Raise(GM::PVPBattleTimeState, static_cast<int32_t>(protocol.time_type),
          static_cast<int32_t>(protocol.end_time));
}

void PVPDataManager::OnCountDownTimer()
{
    // Below 0 the count has run out, and a further tick must not end the battle a second time.
    if (CountDown < 0)
    {
        return;
    }
    --CountDown;
    // The exit comes on passing 0, not on reaching it: a count of 3 goes 2, 1, 0, -1, so OnExitPVP
    // runs on the fourth tick.
    if (CountDown < 0)
    {
        OnExitPVP();
    }
}

void PVPDataManager::OnRecv_PVPBattleFiledReportNtf(const NetworkProtocol::PVPBattleFiledReportNtf& protocol)
{
    self_camp = protocol.self_camp;
    red_score = protocol.red_score;
    red_total_num = protocol.red_total_num;
    blue_score = protocol.blue_score;
    blue_total_num = protocol.blue_total_num;
    const auto fill = [](std::vector<FightInfoPtr>& list, const auto& records, uint32_t count)
    {
        // Clearing and refilling the same vector keeps script views current. The count is capped
        // at the records present and null records are skipped, so a claim of 5 with 4 records, one
        // of them null, leaves 3 lines.
        list.clear();
        const size_t claimed = std::min<size_t>(count, records.size());
        for (size_t i = 0; i < claimed; ++i)
        {
            if (records[i] != nullptr)
            {
                list.push_back(Copy(*records[i]));
            }
        }
    };
    fill(*blue_list_info, protocol.blue_list_info, protocol.blue_list_num);
    fill(*red_list_info, protocol.red_list_info, protocol.red_list_num);
    // Each report makes a new object or null, so a pointer taken earlier through
    // GetPvpSelfFightInfo keeps showing the older report.
    self_info = protocol.self_info != nullptr ? Copy(*protocol.self_info) : nullptr;
    Raise(GM::PVPBattleInfoReport, static_cast<int32_t>(red_total_num), static_cast<int32_t>(red_score),
          static_cast<int32_t>(blue_total_num), static_cast<int32_t>(blue_score),
          static_cast<int32_t>(protocol.red_remain_num), static_cast<int32_t>(protocol.blue_remain_num),
          static_cast<int32_t>(protocol.win_camp), static_cast<int32_t>(self_camp));
}

void PVPDataManager::OnRecv_PVPBattleFiledBriefReportNtf(
    const NetworkProtocol::PVPBattleFiledBriefReportNtf& protocol)
{
    // The fields are written into the existing object; putting a new one in its place would leave
    // script holders with the old numbers.
    briefReport->red_total = static_cast<int32_t>(protocol.red_total);
    briefReport->red_remain = static_cast<int32_t>(protocol.red_remain);
    briefReport->blue_total = static_cast<int32_t>(protocol.blue_total);
    briefReport->blue_remain = static_cast<int32_t>(protocol.blue_remain);
    briefReport->self_camp = protocol.self_camp;
    briefReport->self_pvp_score = static_cast<int32_t>(protocol.self_pvp_score);
    briefReport->self_remain_count = static_cast<int32_t>(protocol.self_remain_count);
    briefReport->fight_end_time = static_cast<int32_t>(protocol.fight_end_time);
    self_camp = protocol.self_camp;
    // The camp is announced on the first brief report of a visit only, since such notices repeat
    // during the battle. StopAirWall follows because the walls may already stand, raised while the
    // camp was still unknown.
    if (m_FirstIn)
    {
        if (self_camp == 2)
        {
            GuardSupport::Bubble("您被分配到了蓝队");
        }
        else if (self_camp == 1)
        {
            GuardSupport::Bubble("您被分配到了红队");
        }
        StopAirWall();
    }
    m_FirstIn = false;
    int32_t ownRemain = 0;
    int32_t enemyRemain = 0;
    float ownRatio = 0.0f;
    float enemyRatio = 0.0f;
    const PVPBattleBriefReport& b = *briefReport;
    // The red and blue numbers are turned into own and enemy ones. For camp 2 with blue 6 of 8 and
    // red 3 of 10, the own side gets 6 and 0.75 and the enemy 3 and 0.3. With any other camp than
    // 1 or 2 all four stay 0.
    if (self_camp == 2)
    {
        ownRemain = b.blue_remain;
        enemyRemain = b.red_remain;
        ownRatio = Ratio(b.blue_remain, b.blue_total);
        enemyRatio = Ratio(b.red_remain, b.red_total);
    }
    else if (self_camp == 1)
    {
        ownRemain = b.red_remain;
        enemyRemain = b.blue_remain;
        ownRatio = Ratio(b.red_remain, b.red_total);
        enemyRatio = Ratio(b.blue_remain, b.blue_total);
    }
    Raise(GM::RefreshPvpUI, ownRemain, enemyRemain, b.self_pvp_score, b.self_remain_count, b.fight_end_time,
          ownRatio, enemyRatio, static_cast<int32_t>(self_camp));
}

void PVPDataManager::OnRecv_PVPBattleFiledResultNtf(const NetworkProtocol::PVPBattleFiledResultNtf& protocol)
{
    // Results other than 3 and 4 are ignored: 3 shows the victory text and 4 the consoling one.
    if (protocol.result != 3 && protocol.result != 4)
    {
        return;
    }
    GuardSupport::Bubble(protocol.result == 3 ? "恭喜您获得胜利" : "胜败乃兵家常事");
    // The result travels as text, "3" or "4", so a listener has to read a string here and not an
    // integer.
    Raise(GM::PVPBattleEnd, std::to_string(protocol.result));
}

// Makes a line that owns its data, so the lists outlive the notice they were filled from.
PVPDataManager::FightInfoPtr PVPDataManager::Copy(const NetworkProtocol::PVP_FIGHTER_INFO& info)
{
    auto line = std::make_shared<pvp_fight_info>();
    line->camp_rank = info.camp_rank;
    line->player_guid = info.player_guid;
    line->player_name = info.player_name;
    line->pvp_score = static_cast<int32_t>(info.pvp_score);
    line->fight_score = static_cast<int32_t>(info.fight_score);
    line->win_count = info.win_count;
    line->lose_count = info.lose_count;
    line->is_alive = info.is_alive;
    return line;
}

} // namespace CorvaGame
