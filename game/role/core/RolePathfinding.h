#pragma once
// The element that finds paths and moves its role along them: it picks and keeps one mover of each
// kind, drives the current one once a frame, reports the own role's position to the server and runs the
// action asked for at the end of a walk. Every request is recorded too, so the controller's calls can
// be followed.

#include "framework/utility/Tile.h"
#include "game/role/core/RoleElement.h"
#include "game/world/scene/Direction8.h"
#include "platform/engine/math/Vector2.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace CorvaGame
{

// The mover kinds.
enum class AutoMoveType : int32_t
{
    None = 0,
    SimpleMove = 1,
    AdvanvedMove = 2,
    DirectJumpMove = 3,
    DirectMoveToPoint = 4,
    TeamMove = 5,
    FollowMove = 6,
    PatrolMove = 7,
};

// What the current mover waits for.
enum class MoveState : int32_t
{
    Init = 0,
    ReadyMove = 1,
    OnMove = 2,
    Pause = 3,
    WaitOnContinue = 4,
    Finish = 5,
};

// What happens when a walk ends.
enum class MoveEndAction : int32_t
{
    None = 0,
    SelectNpc = 1,
    OpenShop = 2,
    PickUpItem = 3,
    OpenStall = 4,
};

class IMover;
class TeamAutoMove;

class RolePathfinding : public RoleElement
{
public:
    using Tile = CorvaFramework::Tile;

    // The requests kept at most; older ones are dropped first.
    static constexpr std::size_t MaxRecorded = 32;
    // The longest time between two reports of a walking role, in milliseconds.
    static constexpr int32_t CHECK_INTEV = 2000;
    // Resumes of one refused walk to one target before it is stopped.
    static constexpr int32_t MaxMoveExceptionTimes = 5;

    RolePathfinding();
    ~RolePathfinding() override;

    // Milliseconds to walk one pixel (a tile is 16).
    virtual void SetMoveSpeed(float speed) { m_MoveSpeed = speed; }
    float MoveSpeed() const { return m_MoveSpeed; }

    // The zero tile is no target and is ignored.
    virtual void StartAutoMove(Tile TargetPos, bool bForceMove);
    virtual void StartAutoMove(uint16_t NPCID);
    virtual void StartAutoMove(uint16_t MapID, Tile TargetPos, bool DirectJump, bool IsLTOriginPoint);
    virtual void StartAutoPatrol(uint16_t mapId, int x, int z, int width, int height, int TrackQuest,
                                 int TrackNumID);
    virtual void SetFollowMove(uint64_t id);
    virtual void SetMoveEndActon(MoveEndAction action, std::vector<std::any> params, eDirection8 facing);
    void AddOnMoveEndCallback(AutoMoveType kind, std::function<void()> callback);
    virtual void PauseMove();
    virtual void ReStartMove();
    virtual void StopMove(bool isServer);
    virtual void OnStopTeamAutoMove(bool isServer);

    // ---- the team walk: what the team data and the team mover ask of the element ----
    // A team walk to a client tile, for the leader or a team walking without a team state.
    void SetTeamMove(Tile target);
    void SetTeamAssignMove(const std::vector<Tile>& leaderPath, int index, int memberNum,
                           const std::vector<Tile>& standPoints, bool direct,
                           const std::vector<Tile>& realStandPoints);
    void OnSelfTeamMove(int count, const std::vector<uint16_t>& xs, const std::vector<uint16_t>& ys);
    void OnNotifySelfClientTeamMove();
    void OnSelfTeamAutoMoveChange(int type);
    void UpdateTeamMoveState(uint8_t state);
    // 99 outside a team walk.
    uint8_t GetTeamMoveState() const;
    void SwitchOnTeamNeedModifyFlag();
    void SetTeamRoleEndAutoMoveClearFlag(bool clear);
    void JoinNewTeam();
    // The team's side of a patrol: false for a solo patrol, which the patrol mover walks.
    bool StartTeamAutoPatrol(uint16_t mapId);
    TeamAutoMove* FindTeamMover() const;
    // The team mover, made when missing with the host and, when asked, the zero target.
    TeamAutoMove& TeamMover(bool withZeroTarget);
    // ---- end of the team walk ----

    virtual bool IsMoving() const;
    // Asks for the mover a walk step drives (its first lines: the state, the walk's place and its
    // segment), ahead of the step; nothing without one.
    void PrefetchMover() const
    {
        if (const char* mover = reinterpret_cast<const char*>(static_cast<IMover*>(m_CurrentMover)))
        {
            for (int line = 0; line < 4; ++line)
            {
                __builtin_prefetch(mover + line * 64);
            }
        }
    }
    virtual MoveState MoverState() const;
    virtual bool IsPauseMoveTypeNone() const { return m_PauseMoveType == AutoMoveType::None; }
    IMover* Mover() const { return m_CurrentMover; }
    AutoMoveType MoveType() const { return m_MoveType; }
    AutoMoveType PauseMoveType() const { return m_PauseMoveType; }
    MoveEndAction PendingMoveEndAction() const { return m_MoveEndAction; }
    const std::vector<std::any>& PendingMoveEndParams() const { return m_MoveEndParams; }
    // The key points still to walk, each as (tile x, tile z).
    std::vector<Platform::Engine::Vector2> GetMoveKeyPoints() const;

    void OnInitialization() override;
    void OnUpdate() override;
    void OnClear() override;
    void OnMoveEnd();

    // What the movers ask while walking: the jump point test once a frame, the final tile at once and a
    // tile on the way, which the element may send by time and distance.
    virtual void CheckJumpPoint();
    virtual void SynSelfPosition(bool enforce);
    virtual void SynSelfPositionWithThread(int x, int z);
    // Applies one client tile for sending and sends it unless a transfer has just been asked for.
    void SynSelfPosition(int x, int z);
    // The squared tile distance beyond which a walking role reports early.
    int32_t SyncMinDistance() const;
    // The server accepted the request `idx`; `position` is its client tile.
    void OnSynSuccess(Tile position, uint32_t idx);
    // A refused walk that may be resumed: true when it was.
    bool OnParseMoveFailException();
    bool CanParseMoveFailException();
    Tile LastSynPosition() const { return m_LastSynPosition; }
    Tile LastApplySynPosition() const { return m_LastApplySynPosition; }
    int64_t LastSynTime() const { return m_LastSynTime; }
    uint32_t EndSynIdxReq() const { return m_EndSynIdx_Req; }
    uint32_t EndSynIdxSuc() const { return m_EndSynIdx_Suc; }
    int32_t MoveExceptionTimes() const { return m_MoveExceptionTimes; }

    // The requests in the order they came, each as "Operation(arguments)".
    const std::vector<std::string>& Requests() const { return m_Requests; }
    void ClearRequests() { m_Requests.clear(); }
    // The tiles handed on for reports, each as "x,z", oldest dropped first as the requests are.
    const std::vector<std::string>& PositionReports() const { return m_PositionReports; }
    int JumpPointChecks() const { return m_JumpPointChecks; }

    // ---- patrol and walks across maps ----
    using PatrolPoints = std::vector<std::pair<int32_t, int32_t>>;
    // Squared tile distances a drawn patrol tile must exceed from the role: patrol points, rectangle.
    static constexpr int32_t PatrolPointMinDistance = 15;
    static constexpr int32_t PatrolAreaMinDistance = 50;
    // A map has been entered: the patrol, the transfer or the walk over jump points goes on.
    virtual void OnJumpMapContinueMove();
    // The next patrol tile, a map tile: a drawn patrol point of the map, else a drawn tile of the
    // rectangle; its corner when every draw fails.
    Tile GetNextReachablePatrolTile();
    // "x,z;x,z;..." into points, skipping those that are not two integers; none for an empty text.
    static std::optional<PatrolPoints> ParsePatrolPoints(const std::string& text);
    const std::map<int32_t, PatrolPoints>& StoredPatrolPoints() const { return autrolPatrolPointsDic; }
    void SeedPatrolRandom(uint32_t seed) { m_PatrolRandom.seed(seed); }
    virtual void ClearTargetPos();
    virtual void OnClearTrackParam();
    virtual void OnMeetTrackCount(uint32_t questId, uint32_t counterId);
    bool IsPathFindingForPatrol() const { return m_bPathFindingInPatrol; }
    void SetIsPathFindingForPatrol(bool value) { m_bPathFindingInPatrol = value; }
    int32_t TrackQuestID() const { return m_TrackQuestID; }
    int32_t TrackNumID() const { return m_TrackNumID; }
    void OnPlayerAppear(const NetworkProtocol::PlayerAppearNtf& protocol) override;
    void OnNpcAppear(const NetworkProtocol::NPCAppearNtf& protocol) override;

private:
    void SetAdvancedMove(uint16_t mapId, Tile target, bool isMapTile);
    void SetPatrolMove(uint16_t mapId, int x, int z, int width, int height);
    IMover* KeptMover(AutoMoveType kind) const;
    // A uniform draw of one of `count` numbers from `from` on; `from` when there are none.
    int32_t DrawPatrol(int32_t from, int32_t count);
    const PatrolPoints* PatrolPointsOf(int32_t mapId);
    static void Record(std::vector<std::string>& list, std::string entry);
    void Record(std::string request) { Record(m_Requests, std::move(request)); }

    bool IsSelfHost() const;
    // Makes or refreshes the mover of `kind` and starts it.
    template <class T, class Refresh> void Install(AutoMoveType kind, Refresh refresh);
    void SetAutoMove(Tile target);
    void SetDirectMove(int x, int y);
    void SetDirectJumpMove(uint16_t mapId, Tile target, bool isPatrol);
    void ClearPatrolMarks();
    void DoEndMoveAction();
    void OpenShopOf(uint16_t itemId);
    void ClearMoveException();
    void AnnounceWalk();

    // The mover driven each frame. Without one the frame update has nothing to do and rests; giving it
    // one wakes the update, wherever the mover is given.
    class CurrentMover
    {
    public:
        explicit CurrentMover(RolePathfinding& owner) : m_Owner(owner) {}
        CurrentMover(const CurrentMover&) = delete;
        CurrentMover& operator=(const CurrentMover&) = delete;
        CurrentMover& operator=(IMover* mover)
        {
            m_Mover = mover;
            if (mover != nullptr)
            {
                m_Owner.SetUpdateIdle(false);
            }
            return *this;
        }
        operator IMover*() const { return m_Mover; }
        IMover* operator->() const { return m_Mover; }

    private:
        RolePathfinding& m_Owner;
        IMover* m_Mover = nullptr;
    };

    // What a walking frame reads and writes, together at the front: the element is fetched a line or
    // two ahead of its update, and the mover after it (PrefetchMover).
    AutoMoveType m_MoveType = AutoMoveType::None;
    CurrentMover m_CurrentMover{*this};
    // The walk of the current mover has been announced in the log.
    bool m_WalkAnnounced = false;
    int m_JumpPointChecks = 0;
    Tile m_LastApplySynPosition = Tile::zero();
    AutoMoveType m_PauseMoveType = AutoMoveType::None;
    std::map<AutoMoveType, std::unique_ptr<IMover>> m_IMovers;
    float m_MoveSpeed = 6.25f;
    int64_t m_LastSynTime = 0;
    uint32_t m_EndSynIdx_Req = 0;
    // The index of the last position request that went out (positions applied in a jump period are not sent).
    uint32_t m_LastSentSynIdx = 0;
    uint32_t m_EndSynIdx_Suc = 0;
    Tile m_LastSynPosition = Tile::zero();
    MoveEndAction m_MoveEndAction = MoveEndAction::None;
    std::vector<std::any> m_MoveEndParams;
    eDirection8 m_MoveEndDirection = eDirection8::Max;
    AutoMoveType m_MoveExceptionType = AutoMoveType::None;
    Tile m_MoveExceptionTarget = Tile::zero();
    int32_t m_MoveExceptionTimes = 0;
    bool m_bPathFindingInPatrol = false;
    int32_t m_TrackQuestID = 0;
    int32_t m_TrackNumID = 0;
    std::map<AutoMoveType, std::function<void()>> onMoveEndCallback;
    std::vector<std::string> m_Requests;
    std::vector<std::string> m_PositionReports;

    // The patrol's area and points, and its own draws (5 KB), so they never move the shared random
    // sequence; tests seed it. Last, out of the walking frame's lines.
    int32_t m_MapPatrolPosX = 0;
    int32_t m_MapPatrolPosZ = 0;
    int32_t m_PatrolMapWidth = 0;
    int32_t m_PatrolMapHeight = 0;
    int32_t m_PatrolMapID = 0;
    std::map<int32_t, PatrolPoints> autrolPatrolPointsDic;
    std::mt19937 m_PatrolRandom{std::random_device{}()};
};

} // namespace CorvaGame
