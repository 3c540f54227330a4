/*
 * Turns each move or position request into a line of text and keeps it in one of two bounded
 * lists. The public operations format their arguments and hand the text to Record, which drops the
 * oldest entry once a list is full. No path is searched for here.
 */
#include "game/role/RolePathfinding.h"

#include "platform/runtime/Format.h"

namespace CorvaGame
{

using Platform::Runtime::Format;

void RolePathfinding::StartAutoMove(Tile TargetPos, bool bForceMove)
{
    if (TargetPos == Tile::zero())
    {
        return;
    }
    Record(Format("StartAutoMove({0}, {1}, {2})", TargetPos.x, TargetPos.z, bForceMove));
}

void RolePathfinding::StartAutoMove(uint16_t NPCID)
{
    Record(Format("StartAutoMove({0})", NPCID));
}

void RolePathfinding::StartAutoMove(uint16_t MapID, Tile TargetPos, bool DirectJump, bool IsLTOriginPoint)
{
    // A zero tile is recorded here like any other; only the overload without a map drops it.
    Record(Format("StartAutoMove({0}, {1}, {2}, {3}, {4})", MapID, TargetPos.x, TargetPos.z, DirectJump,
                  IsLTOriginPoint));
}

void RolePathfinding::StartAutoPatrol(uint16_t mapId, int x, int z, int width, int height, int TrackQuest,
                                      int TrackNumID)
{
    Record(Format("StartAutoPatrol({0}, {1}, {2}, {3}, {4}, {5}, {6})", mapId, x, z, width, height,
                  TrackQuest, TrackNumID));
}

void RolePathfinding::ReStartMove()
{
    Record("ReStartMove()");
}

void RolePathfinding::StopMove(bool isServer)
{
    Record(Format("StopMove({0})", isServer));
}

void RolePathfinding::OnStopTeamAutoMove(bool isServer)
{
    Record(Format("OnStopTeamAutoMove({0})", isServer));
}

void RolePathfinding::SynSelfPosition(bool enforce)
{
    Record(Format("SynSelfPosition({0})", enforce));
}

void RolePathfinding::SynSelfPositionWithThread(int x, int z)
{
    // Kept apart from the requests, so frequent reports cannot push requests out.
    Record(m_PositionReports, Format("{0},{1}", x, z));
}

void RolePathfinding::Record(std::vector<std::string>& list, std::string entry)
{
    // Making room before adding holds the list at MaxRecorded: with 32 entries the first goes, the
    // rest move up in order and the new one is again the 32nd.
    if (list.size() >= MaxRecorded)
    {
        list.erase(list.begin());
    }
    list.push_back(std::move(entry));
}

} // namespace CorvaGame
