/*
 * Answers the fight windows' questions and passes their commands to the managers that own the
 * data. Most functions forward one call and add the answer for a missing role, an empty id or no
 * running fight. The helpers at the top carry the shared work: SelfData and StoredAutoFight reach
 * the own role's auto fight settings, while InfightValue and InfightMax read a field, picked by
 * member pointer, from a fighter or a pet record. No fight state is stored here; the one static
 * object is the pet map's view, which holds a callback and not the map.
 */
#include "game/script/FightScriptAPI.h"

#include "framework/gui/CanvasHelper.h"
#include "game/activity/PVPDataManager.h"
#include "game/app/Managers.h"
#include "game/fight/BattleManager.h"
#include "game/fight/FightDataManager.h"
#include "game/fight/RoleLineupManager.h"
#include "game/pet/PetDataManager.h"
#include "game/role/core/FeatureSupport.h"
#include "game/role/core/FightState.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleCamera.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleFight.h"
#include "game/role/core/RoleManager.h"
#include "game/script/PetsScriptAPI.h"
#include "game/script/RoleQueriesScriptAPI.h"
#include "game/settings/SystemSettingManager.h"
#include "game/world/scene/SceneDefine.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Screen.h"
#include "tables/skills.h"

namespace CorvaGame::FightScriptAPI
{

namespace
{

FightDataManager& Fight()
{
    return FightDataManager::Instance();
}

using FeatureSupport::Self;

// Null without an own role as well as for a role without data, so a single test is enough for
// callers.
RoleData* SelfData()
{
    Role* self = Self();
    return self != nullptr ? self->Data() : nullptr;
}

std::shared_ptr<AutoFightData> StoredAutoFight()
{
    RoleData* data = SelfData();
    return data != nullptr ? data->GetAutoFightDate() : nullptr;
}

// Null when the role or its fight part is missing. The raw pointer does not keep the info alive,
// so callers read their field at once and do not store it.
const FighterInfo* FighterInfoOf(const Role* role)
{
    return role != nullptr && role->Fight() != nullptr ? role->Fight()->GetFighterInfo().get() : nullptr;
}

// The fight role of the own fighter or of the own pet; for the pet that has left the scene, the pet
// manager's record when it is the current fighting pet.
int32_t InfightValue(bool isPet, uint32_t FighterInfo::*value, int32_t ClientPetInfo::*petValue)
{
    if (!Fight().IsFighting())
    {
        return 0;
    }
    BattleManager& battle = BattleManager::Instance();
    const Role* role = nullptr;
    if (isPet)
    {
        role = battle.GetRoleByBattleID(Fight().SelfPetID);
        const uint64_t current = PetDataManager::Instance().GetCurFightPet();
        // The record is used only when no role has the pet's battle id. A pet that is in the scene
        // but has no fighter info answers 0 and not the record's value.
        if (role == nullptr && current != 0)
        {
            const auto pet = PetDataManager::Instance().GetPetInfoByGUID(current);
            return pet != nullptr ? (*pet).*petValue : 0;
        }
    }
    else
    {
        role = battle.GetRoleByBattleID(Fight().FighterID);
    }
    // A role that was not found arrives here as null and becomes 0, so callers cannot tell it from
    // a true value of 0.
    const FighterInfo* info = FighterInfoOf(role);
    return info != nullptr ? static_cast<int32_t>(info->*value) : 0;
}

int32_t InfightMax(bool isPet, uint32_t FighterInfo::*value, int32_t ClientPetInfo::*petValue)
{
    if (!Fight().IsFighting())
    {
        return 0;
    }
    // Unlike InfightValue, a pet's maximum is taken straight from the current fight pet's record
    // and never from its role in the scene. A pet's present value and its maximum can therefore
    // come from two different sources.
    if (isPet)
    {
        const std::shared_ptr<ClientPetInfo> pet = Fight().GetCurrentFightPetInfo();
        return pet != nullptr ? (*pet).*petValue : 0;
    }
    const FighterInfo* info = FighterInfoOf(BattleManager::Instance().GetRoleByBattleID(Fight().FighterID));
    return info != nullptr ? static_cast<int32_t>(info->*value) : 0;
}

} // namespace

// ---- auto fight ---------------------------------------------------------------------------------------

void OnAutoFightBtnClick(uint8_t openSwitch)
{
    // Goes out as a request through the fight manager, whereas SetAutoFightStatusOutFightScene
    // below calls the manager's switch setter.
    Fight().SendRequestAuto(openSwitch);
}

void SetAutoFightStatusOutFightScene(uint8_t openSwitch)
{
    Fight().OnSetAutoFightSwitch(openSwitch);
}

bool OnGetAutoFightState()
{
    const std::shared_ptr<AutoFightData> stored = StoredAutoFight();
    // Without stored settings auto fight counts as off.
    return stored != nullptr && stored->auto_switch;
}

void OnSetAutoFightSkill(bool isPet, uint16_t skillId)
{
    // This overload writes into the own role's data directly, and without that data the choice is
    // dropped. The overload with the skill id first goes through the fight manager, so the order
    // of the arguments decides which path runs.
    RoleData* data = SelfData();
    if (data == nullptr)
    {
        return;
    }
    if (isPet)
    {
        data->SetAutoFightData_PetSkillID(skillId);
    }
    else
    {
        data->SetAutoFightData_SkillID(skillId);
    }
}

uint16_t OnGetAutoFightSkill(bool isPet)
{
    const std::shared_ptr<AutoFightData> stored = StoredAutoFight();
    // A skill id of 0 is the answer when no settings are stored, for the role and the pet alike.
    if (stored == nullptr)
    {
        return 0;
    }
    return isPet ? stored->pet_skill_id : stored->skill_id;
}

void OnSetAutoFightSkill(uint16_t skillID, bool isPet)
{
    Fight().OnSetAutoFightSkill(skillID, isPet);
}

// ---- fight state and commands ------------------------------------------------------------------------

void SendFightBuffReportReq()
{
    Fight().SendFightBuffReportReq();
}

BuffReports GetBuffReportReqById(const std::optional<std::string>& roleId)
{
    // An empty id is answered as none without asking the manager.
    if (!roleId.has_value() || roleId->empty())
    {
        return std::nullopt;
    }
    return Fight().GetBuffReportReqById(*roleId);
}

bool CheckIsFriend(const std::optional<std::string>& roleId)
{
    return roleId.has_value() && !roleId->empty() && Fight().CheckIsFriend(*roleId);
}

bool CheckIsFightPlayer(int32_t roleId)
{
    return Fight().CheckIsFightPlayer(roleId);
}

bool CheckIsPetAlreadyFight(const std::optional<std::string>& petGuid)
{
    // Only a missing id is stopped here; an empty text still goes to the manager, unlike in
    // CheckIsFriend.
    return petGuid.has_value() && Fight().CheckIsPetAlreadyFight(*petGuid);
}

std::shared_ptr<seat> GetSeatByLineUpId(uint8_t lineUpid)
{
    const seatDataPool& seats = seatDataPool::Instance();
    // Walks the whole table, since the rows are fetched by key and not by lineup id. If several
    // rows share the lineup id, the first in key list order wins; no match gives null.
    for (const auto key : seats.GetAllKeys())
    {
        auto row = seats.Get(key);
        if (row != nullptr && row->LineupId == lineUpid)
        {
            return row;
        }
    }
    return nullptr;
}

uint16_t GetLastUsedSkillId(bool isRole)
{
    return isRole ? Fight().RoleLastUsedSkillId : Fight().PetLastUsedSkillId;
}

uint64_t GetSelfOrPetFighterId(bool isRole)
{
    // The flag has the opposite sense of isPet in the hit point queries: true means the player.
    // The pet's id is widened to the 64-bit result.
    return isRole ? BattleManager::Instance().PlayerSelfId : uint64_t{Fight().SelfPetID};
}

bool GetFightState(const std::optional<std::string>& guid)
{
    return guid.has_value() && FightState::GetFightState(*guid);
}

bool IsWorldBossFight()
{
    return Fight().IsWorldBossFight();
}

void SendRequestFightView(int32_t view_type, const std::optional<std::string>& target_guid)
{
    const std::optional<uint64_t> guid =
        target_guid.has_value() ? RoleQueriesScriptAPI::ParseGuid(*target_guid) : std::nullopt;
    // A missing id, or a text that ParseGuid answers with none, sends nothing.
    if (guid.has_value())
    {
        // Only the low byte of the view type is sent: 258 goes out as 2, and -1 as 255.
        Fight().SendRequestFightView(static_cast<uint8_t>(view_type & 0xFF), *guid);
    }
}

bool GetFightViewState()
{
    return Fight().IsViewing();
}

void SendCommandReq(int32_t opt_type, int32_t target_id, const std::string& command)
{
    Fight().SendFightCommandReq(opt_type, target_id, command);
}

int32_t GetInfightRoleHp(bool isPet)
{
    // The two member pointers name the same quantity in both sources, so they have to be changed
    // together.
    return InfightValue(isPet, &FighterInfo::hp, &ClientPetInfo::role_hp);
}

int32_t GetInfightRoleMp(bool isPet)
{
    return InfightValue(isPet, &FighterInfo::mp, &ClientPetInfo::role_mp);
}

int32_t GetInfightRoleHpMax(bool isPet)
{
    return InfightMax(isPet, &FighterInfo::hp_max, &ClientPetInfo::role_max_hp);
}

int32_t GetInfightRoleMpMax(bool isPet)
{
    return InfightMax(isPet, &FighterInfo::mp_max, &ClientPetInfo::role_max_mp);
}

int32_t GetInfightRoleSp()
{
    // Outside a fight the answer is 0, whatever the manager's field still holds.
    return Fight().IsFighting() ? Fight().SelfOriginalSp : 0;
}

int32_t GetInfightPetCount()
{
    return Fight().GetPetCount();
}

// The fight manager's own in-fight map behind one shared read-only view, not a copy per call.
std::shared_ptr<PetInfoDic> GetPetData()
{
    // Built on the first call and shared by all later ones. The callback tests Exists before
    // Instance, so without a fight data manager the view's source is null.
    static const std::shared_ptr<PetInfoDic> view = std::make_shared<PetInfoDic>(PetInfoDic::Source(
        []() { return FightDataManager::Exists() ? &FightDataManager::Instance().GetPetData() : nullptr; }));
    return view;
}

std::shared_ptr<ClientPetInfo> GetCurrentFightPetInfo()
{
    return Fight().GetCurrentFightPetInfo();
}

uint16_t GetFighterIdByName(const std::string& name)
{
    return static_cast<uint16_t>(Fight().GetFighterIdByName(name));
}

Platform::Engine::Vector3 GetLineupScreenPos(int32_t lineupId, int32_t siteId)
{
    const Role* self = Self();
    Platform::Engine::Camera* camera =
        self != nullptr && self->Camera() != nullptr ? self->Camera()->RoleCam() : nullptr;
    // Without the own role or its camera the answer is the zero vector, which in the coordinates
    // returned below is also the middle of the canvas.
    if (camera == nullptr)
    {
        return Platform::Engine::Vector3::zero();
    }
    const Platform::Engine::Vector3 site = RoleLineupManager::Instance().GetPosById(lineupId, siteId);
    // Only the depth is rescaled before the projection; x and y go in as the lineup table gives
    // them.
    const Platform::Engine::Vector3 screen =
        camera->WorldToScreenPoint({site.x, site.y, site.z / SceneDefine::SCALE_Z});
    const Platform::Engine::Vector2 canvas = CorvaFramework::CanvasHelper::GetReferenceResolution();
    const float width = static_cast<float>(Platform::Engine::Screen::Width());
    const float height = static_cast<float>(Platform::Engine::Screen::Height());
    // Turns screen pixels into canvas units and moves the origin to the middle. With a 1280 x 720
    // canvas on a 1920 x 1080 screen, pixel 1440, 810 becomes 960 - 640 = 320 and 540 - 360 = 180.
    // The depth passes through unchanged.
    return {canvas.x * screen.x / width - canvas.x * 0.5f, canvas.y * screen.y / height - canvas.y * 0.5f,
            screen.z};
}

bool MakeSureEscape()
{
    return SystemSettingManager::Instance().MakeSureEscape();
}

// ---- the battlefield ---------------------------------------------------------------------------------

void PVPBattleFiledEntryReq(NetworkProtocol::pvp_entry_type entry_type)
{
    // The manager is given the entry type as a single byte, hence the cast from the enum.
    PVPDataManager::Instance().OnRecv_PVPBattleFiledEntryReq(static_cast<uint8_t>(entry_type));
}

void PVPBattleFiledReportReq()
{
    PVPDataManager::Instance().OnRecv_PVPBattleFiledReportReq();
}

void PVPBattleFiledExitReq()
{
    PVPDataManager::Instance().OnRecv_PVPBattleFiledExitReq();
}

bool PVPBattleState()
{
    return PVPDataManager::Instance().IsInPvpBattle();
}

int32_t PVPEnterRemainTime()
{
    return PVPDataManager::Instance().EnterPvpRemainTime();
}

int32_t PVPSelfCamp()
{
    return PVPDataManager::Instance().SelfCamp();
}

} // namespace CorvaGame::FightScriptAPI
