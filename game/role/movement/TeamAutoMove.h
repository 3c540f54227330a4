#pragma once
// The team walk: the leader's client walks every present member of the map team in a line behind the
// leader, TEAM_ROLE_INTERVAL tiles apart along the leader's path, after sending bunched or straggling
// members to stand points on a line first; a member's client plays the same moves from the server's
// notices. The own role's instance drives the team through the members' path-finding elements; each
// member's own instance walks that member. Main thread only.

#include "game/role/core/IMover.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace CorvaGame
{

// One member's part of the team walk.
class TeamAutoMoveData
{
public:
    using Tile = CorvaFramework::Tile;

    // False while the member goes to its stand point, true once the team sets off.
    bool CanClearTarget = false;
    Tile LeaderTargetPoint = Tile::zero();
    // The stand points of all members that this member's route was built from.
    std::vector<Tile> TeamStandPoints;
    int StandIndex = 0;
    int TeamRoleNum = 0;
    std::vector<Tile> SelfAutoMovePoints;
    // A route was started; cleared only by an empty route.
    bool bTeamMoving = false;
};

class TeamAutoMove : public IMover
{
public:
    enum class TeamMoveState : uint8_t
    {
        TMStopMove = 0,
        TMGoToStandPoint = 1,
        TMGoToStandPointEnd = 2,
        TMMoving = 3,
        Count = 4,
    };

    // Spacing of the members along the leader's path, in tiles.
    static constexpr int TEAM_ROLE_INTERVAL = 4;

    TeamAutoMove() = default;
    explicit TeamAutoMove(Role* host) { m_Host = host; }
    TeamAutoMove(Role* host, Tile targetPos) { UpdateData(host, targetPos); }

    void UpdateData(Role* host, Tile targetPos);

    // The leader starts a team walk to the target.
    void StartAutoMove() override;
    // The server's team move notice: stand points, the leader's path, or snapped stand points and the path.
    void OnSelfTeamMove(int num, const std::vector<uint16_t>& x, const std::vector<uint16_t>& y);
    // Every member reached its stand point: the team sets off.
    void OnNotifySelfClientTeamMove() { OnNotifySelfTeamMove(); }
    void OnSelfTeamAutoMoveChange(int type);
    // Gives this member its route.
    void SetTeamAssignMove(const std::vector<Tile>& _LeaderMoveInfo, int index, int memberNum,
                           const std::vector<Tile>& _StandPointNow, bool _DirMove,
                           const std::vector<Tile>& realStandPointNow);
    void UpdateTeamAutoMoveState(uint8_t state) { m_TeamAutoMoveState = static_cast<TeamMoveState>(state); }
    uint8_t TeamAutoMoveState() const { return static_cast<uint8_t>(m_TeamAutoMoveState); }
    void SetTeamRoleEndAutoMoveClearFlag(bool clear) { m_TeamAutoMoveData.CanClearTarget = clear; }
    void SwitchOnTeamNeedModifyFlag() { m_bTeamNeedModify = true; }
    // Stops or pauses the path finding of the whole map team.
    static void OnStopTeamAutoMove(bool exceptSelf, bool isServer);
    static void OnPauseTeamAutoMove(bool exceptSelf);

    bool OnUpdate() override;
    bool OnEnd() override;
    void StopMove() override;
    void PauseMove() override;
    void ReStartMove() override;
    void Clear();

    // The map team's role ids in walking order, the leader first; struck out: roles not in sight, away
    // from the team, or neither online in it nor robot guards.
    static std::vector<uint64_t> GetTeamOrderRoles();
    // The tiles where the present members of the team order stand now.
    static std::vector<Tile> GetTeamStandPoint();
    // The stand points of a line-up, empty when the team needs none.
    std::vector<Tile> OnTeamAutoMoveStartModify(bool _EnForce);
    // A member's route along the leader's path, with the stand points it was placed by.
    static std::vector<Tile> GetTeamStandPoint(const std::vector<Tile>& _LeaderFindingPath,
                                               const std::vector<Tile>& _StaPoint, int index, int num,
                                               std::vector<Tile>& _TargetStandPoints);

    const std::vector<Tile>& LeaderPathPoints() const { return m_LeaderPathPoints; }
    bool TeamNeedModify() const { return m_bTeamNeedModify; }
    uint32_t TeamAutoMoveMulClick() const { return m_TeamAutoMoveMulClick; }
    const TeamAutoMoveData& Data() const { return m_TeamAutoMoveData; }
    const std::vector<Tile>& MergeTeamPos() const { return m_MergeTeamPos; }
    bool IsPauseCurrentMove() const { return m_PauseCurrentMove; }

private:
    void OnStartSelfTeamMove(const std::vector<Tile>& path);
    void OnSelfTeamMove_GotoStandPoint(const std::vector<Tile>& points);
    bool OnMoveEnd(uint64_t roleId);
    void OnNotifySelfTeamMove();
    void OnSelfTeamMove();
    bool OnTeamStandPointModify(std::vector<Tile>& merged);
    void SetTeamRolePos(const std::vector<Tile>& _TeamPos, const std::vector<Tile>& _TeamRealPos);
    void SetTeamStandPos(const std::vector<Tile>& standPos);
    bool IsValidTeamStandPoint(const std::vector<Tile>& standPoints) const;
    void TeamStandPointMultiPointModify(std::vector<Tile>& route, const std::vector<Tile>& lastRoute,
                                        const std::vector<Tile>& _TeamRealPos, int index, int num) const;
    void StartAssignMove(const std::vector<Tile>& path);
    void PlaceHost(const Vector2& p);
    // The host's attribute 156 asks that its team walks are not sent.
    bool SendsTeamMoves() const;
    // Adds a move-end callback that clears the target.
    void ClearTargetAtMoveEnd();

    std::vector<Tile> m_LeaderPathPoints;
    TeamMoveState m_TeamAutoMoveState = TeamMoveState::TMStopMove;
    bool m_bTeamNeedModify = false;
    uint32_t m_TeamAutoMoveMulClick = 0;
    TeamAutoMoveData m_TeamAutoMoveData;
    std::vector<Tile> m_MergeTeamPos;
    bool m_PauseCurrentMove = false;
    // Lets a move-end callback outliving the mover find nothing.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

} // namespace CorvaGame
