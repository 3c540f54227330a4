#pragma once
// What window scripts ask of the own role's walking and of the map (described in Game.bind under
// "GameGeneralScriptUtility" and "CL"): walks to a map position or an NPC with what they do on
// arrival, stopping, patrols, the current map and its logic size, role logic positions, the key points
// of the current walk, key-name lookups and the z flip. Walks are silently refused while the scene is
// not running, during a fight and without an own role. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math/Vector2.h"

class map;

namespace CorvaGame::MovementScriptAPI
{

// A position on any map; with a left-bottom origin the current map's z is flipped and nothing happens
// on arrival, otherwise the NPC of `npcID`, else the role of `guid` (0 when it is no number), is
// selected there.
void AutoFindPathByMapPos(uint16_t mapId, int32_t x, int32_t y, bool isLeftBottomOrigin, uint16_t npcID,
                          const std::optional<std::string>& guid);
// To an NPC, opening the shop of `itemId` there when it is not 0; not while the own role may not move.
void AutoFindPathByNPCID(uint16_t npcId, uint16_t itemId);
// A client-side stop, except for a following team member.
void StopMove();
bool IsValidTeamMember();

std::shared_ptr<map> GetCurrentMapData();
// 0 while no scene is loaded.
int32_t GetCurrentMapLogicSizeX();
int32_t GetCurrentMapLogicSizeZ();
// A role's logic x and z: "0" is the own role; a text that is no number, or names no role, answers
// the own role's (0 without one).
int32_t GetHostLogicX(const std::optional<std::string>& role_guid);
int32_t GetHostLogicZ(const std::optional<std::string>& role_guid);
// The key points of the own role's current walk (x, z); empty while it stands.
std::vector<Platform::Engine::Vector2> GetMoveKeyPoints();

void StartAutoPatrolByMapInfo(uint16_t mapId, int32_t x, int32_t z, int32_t width, int32_t height);
// The patrol of the map's first auto-experience area in the table's key order; false for a following
// team member, during a fight, or when the map has none.
bool TryStartAutoPatrolByMapId(uint16_t mapId);

std::shared_ptr<map> GetMapByKeyName(const std::optional<std::string>& keyName);
uint16_t GetPetIdByKeyName(const std::optional<std::string>& keyName);
int32_t ChangeLogicPosZ(int32_t logicZ);
int32_t ChangeLogicZToMapZ(int32_t logicZ);

} // namespace CorvaGame::MovementScriptAPI
