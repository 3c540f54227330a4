#pragma once
// What the fight windows of scripts read of the running fight and send for the player (described in
// Game.bind under "GameGeneralScriptUtility" and "CL"): auto fight, fighters and sites, the player's
// commands, buff reports, viewer mode, the in-fight HP, MP and SP, and the battlefield's values. Fighter
// ids and GUIDs come as decimal text; a text that is no number answers false, 0 or null and sends
// nothing. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/role/base/RoleDataRecords.h"
#include "platform/engine/math/Vector3.h"
#include "protocol/messages/ClientGSMessages.h"

class seat;

namespace CorvaGame
{
class ClientPetInfo;
class PetInfoDic;
} // namespace CorvaGame

namespace CorvaGame::FightScriptAPI
{

using BuffReports = std::optional<std::vector<std::shared_ptr<report_buff_info>>>;

// ---- auto fight ---------------------------------------------------------------------------------------
// While a bout plays back (or waits to) the setting message with `openSwitch`; between bouts command 9.
void OnAutoFightBtnClick(uint8_t openSwitch);
// The setting message with `openSwitch` and the stored skills; the stored switch stays.
void SetAutoFightStatusOutFightScene(uint8_t openSwitch);
bool OnGetAutoFightState();
// Stores the skill in the own role's data only.
void OnSetAutoFightSkill(bool isPet, uint16_t skillId);
uint16_t OnGetAutoFightSkill(bool isPet);
// Sends the skill in its slot with the other stored values.
void OnSetAutoFightSkill(uint16_t skillID, bool isPet);

// ---- fight state and commands ------------------------------------------------------------------------
void SendFightBuffReportReq();
// A new list of the fighter role's own buff records (a later buff report shows in them), empty when it has
// none; null for no number or no such role.
BuffReports GetBuffReportReqById(const std::optional<std::string>& roleId);
bool CheckIsFriend(const std::optional<std::string>& roleId);
// True also for a fighter the fight lacks; false for a viewer.
bool CheckIsFightPlayer(int32_t roleId);
bool CheckIsPetAlreadyFight(const std::optional<std::string>& petGuid);
// The first seat row of that lineup in the table's key order.
std::shared_ptr<seat> GetSeatByLineUpId(uint8_t lineUpid);
uint16_t GetLastUsedSkillId(bool isRole);
uint64_t GetSelfOrPetFighterId(bool isRole);
// "0" is the own role; false for no number or no such role.
bool GetFightState(const std::optional<std::string>& guid);
bool IsWorldBossFight();
void SendRequestFightView(int32_t view_type, const std::optional<std::string>& target_guid);
bool GetFightViewState();
// Nothing while watching.
void SendCommandReq(int32_t opt_type, int32_t target_id, const std::string& command);
// 0 outside a fight. The pet's current values come from its fighter, else from the pet manager's record;
// its maxima from the in-fight pet records.
int32_t GetInfightRoleHp(bool isPet);
int32_t GetInfightRoleMp(bool isPet);
int32_t GetInfightRoleHpMax(bool isPet);
int32_t GetInfightRoleMpMax(bool isPet);
int32_t GetInfightRoleSp();
int32_t GetInfightPetCount();
// The fight manager's own records.
std::shared_ptr<PetInfoDic> GetPetData();
std::shared_ptr<ClientPetInfo> GetCurrentFightPetInfo();
// 0 when no fighter has that name.
uint16_t GetFighterIdByName(const std::string& name);
// In units of the canvas reference resolution with the screen centre as origin; zero without an own role
// or its camera.
Platform::Engine::Vector3 GetLineupScreenPos(int32_t lineupId, int32_t siteId);
bool MakeSureEscape();

// ---- the battlefield ---------------------------------------------------------------------------------
void PVPBattleFiledEntryReq(NetworkProtocol::pvp_entry_type entry_type);
void PVPBattleFiledReportReq();
// Leaves the battlefield at once, without waiting for an answer.
void PVPBattleFiledExitReq();
bool PVPBattleState();
int32_t PVPEnterRemainTime();
int32_t PVPSelfCamp();

} // namespace CorvaGame::FightScriptAPI
