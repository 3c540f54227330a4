/*
 * Drives a role's two-state machine and, for the own role, turns touches into walks. Each update
 * runs the machine first; then, unless a fight, story mode or a scene jump forbids it, the press
 * timing is worked out, a touch becomes a cell in m_ClickPos, and the walk is asked for if the
 * role's data allows it. Automatic moves enter walking before the path-finding element gets its
 * order, and stopping returns to standing before that element is told. m_CurrentState holds the
 * state asked for last and decides whether a request reaches the machine at all.
 */
#include "game/role/core/RoleController.h"

#include "framework/gui/GUIModule.h"
#include "framework/kernel/Framework.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/kernel/ProfilerModule.h"
#include "framework/message/GameMessageIds.h"
#include "game/app/Managers.h"
#include "game/role/core/FightState.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleNeighbours.h"
#include "game/role/core/RolePathfinding.h"
#include "game/world/GameSceneManager.h"
#include "game/world/SceneTool.h"
#include "platform/engine/Input.h"

#include <cmath>
#include <limits>
#include <string>

namespace CorvaGame
{

namespace
{

using Platform::Engine::Input;
using Platform::Engine::Touch;
using Platform::Engine::TouchPhase;

bool IsStoryMode()
{
    return RoleNeighbours::Current().StoryMode();
}

bool IsSelfTeamMoveWithoutTeamState()
{
    return RoleNeighbours::Current().SelfTeamMovesWithoutTeamState();
}

// A screen coordinate cut toward zero; what no integer holds (NaN included) becomes the least one,
// which no screen area contains.
int32_t TruncPixel(float value)
{
    // Negated so that NaN, which fails both comparisons, takes this branch. As a float the largest
    // int32_t becomes 2147483648, so the strict comparison keeps that value out of the cast below,
    // where it would be undefined behaviour.
    if (!(value > static_cast<float>(std::numeric_limits<int32_t>::min()) &&
          value < static_cast<float>(std::numeric_limits<int32_t>::max())))
    {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

bool IsOverUI(Platform::Engine::Vector2 position)
{
    const CorvaFramework::GUIModule* gui = CorvaFramework::Modules::GUI();
    // Without a GUI module the position counts as open ground.
    return gui != nullptr && gui->IsPointerOverUI(position);
}

bool IsHeld(TouchPhase phase)
{
    return phase == TouchPhase::Moved || phase == TouchPhase::Stationary;
}

void ShowBubble(const std::string& text)
{
    if (CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message())
    {
        bus->Send(NOTIFY::ShowMessageBubble, text);
    }
}

} // namespace

RoleController::RoleController() = default;
RoleController::~RoleController() = default;

template <class T> void RoleController::AddState()
{
    auto state = std::make_shared<T>();
    state->SetHost(Host());
    m_FSM.AddState(std::move(state));
}

void RoleController::OnInitialization()
{
    m_FSM.SetOwner(this);
    AddState<RoleIdleState>();
    AddState<RoleMoveState>();
    // Set directly, not through ChangeState: a request for Idle is then a repeat and is ignored
    // until another state has been asked for.
    m_CurrentState = eRoleState::Idle;
    SetUpdateMode(UpdateType::Normal);
}

void RoleController::OnClear()
{
    // None differs from both states in use, so a later request for either is not dropped as a
    // repeat.
    m_CurrentState = eRoleState::None;
    m_FSM.Clear();
    m_ClickPos = Tile::zero();
}

void RoleController::ChangeState(eRoleState eState)
{
    if (eState == m_CurrentState)
    {
        return;
    }
    // The machine goes first, so code that runs during the transition still reads the old state
    // from CurrentState().
    m_FSM.Transition(eState);
    m_CurrentState = eState;
}

void RoleController::Walk(int TargetPosX, int TargetPosZ)
{
    RoleMoveState* move = m_FSM.GetState<RoleMoveState>(eRoleAction::Move);
    if (move != nullptr)
    {
        move->SetTarget(TargetPosX, TargetPosZ);
    }
    // ChangeState would drop a second request for Walk, so a role already walking is refreshed
    // instead; this is how a new tap redirects it. The target is stored beforehand for both cases.
    if (m_CurrentState != eRoleState::Walk)
    {
        ChangeState(eRoleState::Walk);
    }
    else if (move != nullptr)
    {
        move->Refresh();
    }
}

void RoleController::EnterWalkForAutoMove()
{
    Walk(0, 0);
    ChangeState(eRoleState::Walk);
}

void RoleController::StartAutoMove(Tile TargetPos, bool bForceMove)
{
    // Comes before the path-finding call because it sets the zero cell as target; run afterwards,
    // it could undo what path-finding has set up.
    EnterWalkForAutoMove();
    if (RolePathfinding* pathfinding = Host() != nullptr ? Host()->Pathfinding() : nullptr)
    {
        pathfinding->StartAutoMove(TargetPos, bForceMove);
    }
}

void RoleController::StartAutoMove(uint16_t NPCID)
{
    EnterWalkForAutoMove();
    if (RolePathfinding* pathfinding = Host() != nullptr ? Host()->Pathfinding() : nullptr)
    {
        pathfinding->StartAutoMove(NPCID);
    }
}

void RoleController::StartAutoMove(uint16_t MapID, Tile TargetPos, bool DirectJump, bool IsLTOriginPoint)
{
    EnterWalkForAutoMove();
    if (RolePathfinding* pathfinding = Host() != nullptr ? Host()->Pathfinding() : nullptr)
    {
        pathfinding->StartAutoMove(MapID, TargetPos, DirectJump, IsLTOriginPoint);
    }
}

void RoleController::StartAutoPatrol(uint16_t mapId, int x, int z, int width, int height, int TrackQuest,
                                     int TrackNumID)
{
    // Checked before walking is entered, so a refused patrol leaves the present state and target
    // as they are.
    if (FightState::IsFighting())
    {
        return;
    }
    EnterWalkForAutoMove();
    if (RolePathfinding* pathfinding = Host() != nullptr ? Host()->Pathfinding() : nullptr)
    {
        pathfinding->StartAutoPatrol(mapId, x, z, width, height, TrackQuest, TrackNumID);
    }
}

void RoleController::ReStartMove()
{
    RolePathfinding* pathfinding = Host() != nullptr ? Host()->Pathfinding() : nullptr;
    // Tested before walking is entered: otherwise a standing role with no paused move would change
    // to walking without a path.
    if (pathfinding == nullptr || pathfinding->IsPauseMoveTypeNone())
    {
        return;
    }
    EnterWalkForAutoMove();
    pathfinding->ReStartMove();
}

void RoleController::StopMove(bool isServer)
{
    ChangeState(eRoleState::Idle);
    Role* host = Host();
    RolePathfinding* pathfinding = host != nullptr ? host->Pathfinding() : nullptr;
    if (pathfinding == nullptr)
    {
        return;
    }
    const RoleData* data = host->Data();
    // A member on temporary leave counts as outside the team and stops alone.
    const bool inTeam = data != nullptr && data->IsHasTeam() && !data->IsTempLeaveTeam();
    // Covers the own role whose data shows no team while RoleNeighbours still reports a team move.
    // The host cannot be null here, because the path-finding element came from it.
    const bool teamWithoutState =
        host->IsSelf() && data != nullptr && !data->IsHasTeam() && IsSelfTeamMoveWithoutTeamState();
    if (inTeam || teamWithoutState)
    {
        pathfinding->OnStopTeamAutoMove(isServer);
    }
    else
    {
        pathfinding->StopMove(isServer);
    }
}

void RoleController::OnUpdate()
{
    // Runs before the checks below, so a walk under way goes on during a fight, story mode or a
    // scene jump; only touches are ignored then.
    m_FSM.Update();
    Role* host = Host();
    if (host == nullptr || !host->IsSelf())
    {
        // Another role's controller only runs its machine, which wakes it when it has work again.
        if (!m_FSM.HasFrameWork())
        {
            SetUpdateIdle(true);
        }
        return;
    }
    const RoleData* data = host->Data();
    const GameSceneManager* scene = Managers::Scene();
    if (data == nullptr || data->IsFight() || IsStoryMode() ||
        (scene != nullptr && scene->IsSceneJumpDuration()))
    {
        return;
    }
    UpdateTouches();
}

void RoleController::UpdateTouches()
{
    // Must come first: it grants canMove_Press, which the loop below uses up.
    SetPressedMoveState();
    // Reset each time, so the cell of an earlier touch is not walked to again.
    m_ClickPos = Tile::invalid();
    const int count = Input::TouchCount();
    for (int i = 0; i < count; ++i)
    {
        const Touch touch = Input::GetTouch(i);
        const int32_t x = TruncPixel(touch.position.x);
        const int32_t y = TruncPixel(touch.position.y);
        const bool valid = SceneTool::IsValidScreenArea(x, y);
        if (valid)
        {
            // Kept even for a touch over the UI; the press effect below is placed by it.
            m_currentMousePositionX = touch.position.x;
            m_currentMousePositionY = touch.position.y;
        }
        // A tap asks on its first frame, a held finger only while canMove_Press is set. The first
        // accepted touch clears that flag, so two held fingers give one walk. Of several taps in
        // one frame the last one wins. A held finger over the UI leaves the flag set for a later
        // frame.
        const bool asks = touch.phase == TouchPhase::Began || (IsHeld(touch.phase) && canMove_Press);
        if (asks && valid && !IsOverUI(touch.position))
        {
            m_ClickPos = SceneTool::ScreenPos2LogicPos(x, y);
            canMove_Press = false;
        }
    }
    // No cell was picked: the press effect follows the last valid position while the long hold
    // lasts and is hidden otherwise.
    if (m_ClickPos.x == -1 || m_ClickPos.z == -1)
    {
        if (GameSceneManager* scene = Managers::Scene())
        {
            if (canPlayPressEffect)
            {
                scene->PlayPressScreenEffect(SceneTool::ScreenPos2LogicPos_X(m_currentMousePositionX),
                                             SceneTool::ScreenPos2LogicPos_Y(m_currentMousePositionY));
            }
            else
            {
                scene->HidePressScreenEffect();
            }
        }
        return;
    }
    WalkToClickPos();
}

// Times the hold on one tick counter. With the first finger down at 10000, exactly 1500 have
// passed at 11500 and nothing happens; at 11501 canMove_Press is granted, and if the finger stays
// down the next grant comes at 12502 at the earliest.
void RoleController::SetPressedMoveState()
{
    const int64_t now = SceneTool::GetTickCountM();
    const int count = Input::TouchCount();
    if (count == 0)
    {
        isPress = false;
        canMove_Press = false;
        canPlayPressEffect = false;
        if (GameSceneManager* scene = Managers::Scene())
        {
            scene->HidePressScreenEffect();
        }
    }
    else
    {
        // Only the first touch starts the hold time; a further finger put down later does not
        // restart it.
        const TouchPhase first = Input::GetTouch(0).phase;
        if (first == TouchPhase::Began)
        {
            currentSeconds = now;
            isPress = true;
            canPlayPressEffect = false;
        }
        else if (IsHeld(first))
        {
            isPress = true;
        }
        // One lifted finger ends the press for this frame even if another is down. If the first
        // touch is still held, the next frame resumes the press with its old start time.
        for (int i = 0; i < count; ++i)
        {
            const TouchPhase phase = Input::GetTouch(i).phase;
            if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled)
            {
                isPress = false;
                canMove_Press = false;
                canPlayPressEffect = false;
            }
        }
    }
    if (isPress && now - currentSeconds > pressSeconds && now - preMillisecond > mixMillisecond)
    {
        canPlayPressEffect = true;
        preMillisecond = now;
        canMove_Press = true;
    }
}

void RoleController::WalkToClickPos()
{
    // Host and data are used unchecked, since OnUpdate has tested both before UpdateTouches gets
    // here.
    const RoleData* data = Host()->Data();
    if (data->IsAutoGame())
    {
        ShowBubble(data->IsDancing() ? "正在跳舞辅助中，无法自由移动" : "正在辅助中，无法自由移动");
        return;
    }
    if (data->IsHasTeam() && !data->IsTeamLeader() && !data->IsTempLeaveTeam())
    {
        ShowBubble("队伍中无法移动");
        return;
    }
    // Refused without a bubble, unlike the two cases above.
    if (!data->IsMoveAble())
    {
        return;
    }
    if (CorvaFramework::ProfilerModule::Exists())
    {
        CorvaFramework::ProfilerModule::Instance().MarkUsing();
    }
    GameSceneManager* scene = Managers::Scene();
    if (scene != nullptr)
    {
        scene->CancleAutoMoveFlagOnce();
    }
    Walk(m_ClickPos.x, m_ClickPos.z);
    if (scene == nullptr)
    {
        return;
    }
    // True for a walk that belongs to a long hold; a plain tap gets the floor effect.
    if (canPlayPressEffect)
    {
        scene->PlayPressScreenEffect(m_ClickPos.x, m_ClickPos.z);
    }
    else
    {
        scene->PlayClickFloorEffect(m_ClickPos.x, m_ClickPos.z);
    }
}

} // namespace CorvaGame
