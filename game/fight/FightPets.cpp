// The session's small services for the fight windows: the own pets as this fight has them, the buffs each
// fighter carries by the server's report, and the commander marks over the fighters.

#include "game/fight/FightDataManager.h"

#include "framework/message/GameMessageIds.h"
#include "game/app/Managers.h"
#include "game/fight/BattleManager.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleName.h"
#include "game/role/base/RoleOutbox.h"
#include "platform/runtime/NumberText.h"

#include <algorithm>

namespace CorvaGame
{
namespace
{

using NetworkProtocol::REPORT_BUFF_INFO;

// Brings one role's in-fight buff table up to a server report, updating or adding by buff id.
// Nothing is removed: a buff that the report leaves out keeps its record and its old remaining
// bouts. A null role, or one without data, is skipped, so callers can pass a failed lookup
// straight in.
void Merge(Role* role, const std::vector<CorvaFramework::ProtocolPtr<REPORT_BUFF_INFO>>& buffs)
{
    RoleData* data = role != nullptr ? role->Data() : nullptr;
    if (data == nullptr)
    {
        return;
    }
    auto& table = data->BuffInfoInFight();
    for (const auto& buff : buffs)
    {
        if (buff == nullptr)
        {
            continue;
        }
        // The existing record is changed in place, so whoever already holds it through a shared
        // pointer sees the new count. An id repeated in one report ends as a single record with
        // the last value: buff 7 with 3 bouts, then buff 7 with 1, leaves 1.
        if (const std::shared_ptr<report_buff_info>* entry = table.Find(buff->buff_id))
        {
            (*entry)->remain_bout = buff->remain_bout;
            continue;
        }
        table.Add(buff->buff_id,
                  std::make_shared<report_buff_info>(report_buff_info{buff->buff_id, buff->remain_bout, 0}));
    }
}

// Handles one side of the fight. A fighter and its pet are separate battle roles, so each is
// looked up by its own id and gets its own buff list; if one has no role, the other is still
// merged.
void MergeGroup(const CorvaFramework::ProtocolPtr<NetworkProtocol::REPORT_GROUP_INFO>& group)
{
    if (group == nullptr)
    {
        return;
    }
    const BattleManager& battle = BattleManager::Instance();
    for (const auto& fighter : group->fighter_list)
    {
        if (fighter == nullptr)
        {
            continue;
        }
        Merge(battle.GetRoleByBattleID(fighter->fight_id), fighter->buff_list);
        Merge(battle.GetRoleByBattleID(fighter->pet_id), fighter->pet_buff_list);
    }
}

} // namespace

// One shared set of pet hooks, built on the first call and handed out by reference. A hook may be
// empty, so the methods below test it before calling.
FightPetSource& FightPetSource::Current()
{
    static FightPetSource source;
    return source;
}

// ---- fight pets -----------------------------------------------------------------------------------------

void FightDataManager::InitInFightPetInfo()
{
    const FightPetSource& pets = FightPetSource::Current();
    if (!pets.GetPetData)
    {
        return;
    }
    // Entries are keyed by the record's own guid, not by the source's key. A pet already in the
    // table gets a fresh copy that discards its fight changes, while pets the source no longer
    // lists stay until ClearInFightPets.
    for (const auto& [guid, record] : pets.GetPetData())
    {
        if (record != nullptr)
        {
            m_InFightPetInfo[record->guid] = CopyClientPetInfo(*record);
        }
    }
}

std::shared_ptr<ClientPetInfo> FightDataManager::CopyClientPetInfo(const ClientPetInfo& info)
{
    auto copy = std::make_shared<ClientPetInfo>(info);
    // Copying the struct alone would leave both records pointing at one dye object, so the copy
    // gets its own. A null dye becomes a default one, which means a copy's dye is never null.
    copy->dye = std::make_shared<Dye_Info>(info.dye != nullptr ? *info.dye : Dye_Info{});
    return copy;
}

// Values are absolute and stored without clamping: with role_hp at 500, a value of 320 leaves 320,
// not 820. A pet that has no copy here, or an attribute outside the switch, is ignored silently.
void FightDataManager::SetInFightPetInfo(RoleAttribute::role_attr attribute, int32_t value, uint64_t guid)
{
    using attr = RoleAttribute::role_attr;
    if (guid == 0)
    {
        const FightPetSource& pets = FightPetSource::Current();
        guid = pets.GetCurFightPet ? pets.GetCurFightPet() : 0;
    }
    const auto found = m_InFightPetInfo.find(guid);
    if (found == m_InFightPetInfo.end() || found->second == nullptr)
    {
        return;
    }
    ClientPetInfo& copy = *found->second;
    switch (attribute)
    {
    case attr::role_hp:
        copy.role_hp = value;
        break;
    case attr::role_max_hp:
        copy.role_max_hp = value;
        break;
    case attr::role_mp:
        copy.role_mp = value;
        break;
    case attr::role_max_mp:
        copy.role_max_mp = value;
        break;
    case attr::role_fight_status:
        copy.role_fight_status = value;
        break;
    default:
        break;
    }
}

// Hands out the table's own record rather than another copy, so later SetInFightPetInfo calls show
// through it. Null when no current pet is known or it was not copied into this fight.
std::shared_ptr<ClientPetInfo> FightDataManager::GetCurrentFightPetInfo() const
{
    const FightPetSource& pets = FightPetSource::Current();
    const uint64_t guid = pets.GetCurFightPet ? pets.GetCurFightPet() : 0;
    const auto found = m_InFightPetInfo.find(guid);
    return found != m_InFightPetInfo.end() ? found->second : nullptr;
}

void FightDataManager::OnRecv_FightAlreadyPetNtf(const NetworkProtocol::FightAlreadyPetNtf& notice)
{
    // The announced count is capped by the list's real length, otherwise the end iterator could
    // run past the list. With num 3 and five guids the first three are kept; with num 5 and two
    // guids, both. The assign replaces the earlier list, so a count of 0 empties it.
    const size_t count = std::min<size_t>(notice.num, notice.pet_guids.size());
    m_AlreadyInfightPet.assign(notice.pet_guids.begin(),
                               notice.pet_guids.begin() + static_cast<std::ptrdiff_t>(count));
}

bool FightDataManager::CheckIsPetAlreadyFight(const std::string& petGuid) const
{
    uint64_t guid = 0;
    if (!Platform::Runtime::TryParse(petGuid, guid))
    {
        return false;
    }
    return std::find(m_AlreadyInfightPet.begin(), m_AlreadyInfightPet.end(), guid) !=
           m_AlreadyInfightPet.end();
}

// Drops the table's references only; a record that a caller still holds from
// GetCurrentFightPetInfo lives on, but no longer receives updates.
void FightDataManager::ClearInFightPets()
{
    m_InFightPetInfo.clear();
    m_AlreadyInfightPet.clear();
}

// ---- buff reports ---------------------------------------------------------------------------------------

void FightDataManager::SendFightBuffReportReq()
{
    auto request = NetworkProtocol::FightBuffReportReq::Create();
    RoleOutbox::ToServer(request);
}

void FightDataManager::OnRecv_FightBuffReportAck(const NetworkProtocol::FightBuffReportAck& ack)
{
    MergeGroup(ack.my_group);
    MergeGroup(ack.enemy_group);
    // Sent after both merges so that listeners read the finished tables. The message carries no
    // data, and it goes out even when both groups were null.
    RoleOutbox::ToBus(GM::BuffReportNtf, std::vector<CorvaFramework::Boxed>{});
}

// None means the text or the role could not be resolved, while an empty array means a known
// fighter without buffs. The array is new but its entries are the live records, so a later
// report's remaining bouts appear in them too.
std::optional<std::vector<std::shared_ptr<report_buff_info>>>
FightDataManager::GetBuffReportReqById(const std::string& roleId) const
{
    uint32_t fighterId = 0;
    if (!Platform::Runtime::TryParse(roleId, fighterId))
    {
        return std::nullopt;
    }
    const Role* role = BattleManager::Instance().GetRoleByBattleID(fighterId);
    RoleData* data = role != nullptr ? role->Data() : nullptr;
    if (data == nullptr)
    {
        return std::nullopt;
    }
    std::vector<std::shared_ptr<report_buff_info>> buffs;
    for (const auto& [id, entry] : data->BuffInfoInFight())
    {
        buffs.push_back(entry);
    }
    return buffs;
}

// ---- commander marks ------------------------------------------------------------------------------------

void FightDataManager::SendFightCommandReq(int32_t opt_type, int32_t target_id, const std::string& command)
{
    if (ViewerID != 0)
    {
        return;
    }
    auto request = NetworkProtocol::FightCommandReq::Create();
    request->opr_type = static_cast<uint16_t>(opt_type);
    request->target_id = static_cast<uint16_t>(target_id);
    request->command = command;
    RoleOutbox::ToServer(request);
}

void FightDataManager::OnRecv_FightCommandNtf(const NetworkProtocol::FightCommandNtf& notice)
{
    RoleManager* roles = Managers::Role();
    if (roles == nullptr)
    {
        return;
    }
    // Tolerates ids without a role or a name plate, since both loops below may meet fighters that
    // are not in the scene.
    const auto show = [roles](uint32_t fighterId, const std::string& command)
    {
        Role* role = roles->GetRole(fighterId, false);
        if (role != nullptr && role->Name() != nullptr)
        {
            role->Name()->ShowCommand(command);
        }
    };
    // Clearing comes first because the notice is treated as the full set of marks: a fighter it
    // does not list ends up with none. A command_num of 0 therefore just wipes them all.
    for (const auto& [id, record] : m_FightersData)
    {
        show(id, {});
    }
    if (notice.command_num == 0)
    {
        return;
    }
    for (const auto& mark : notice.command_list)
    {
        if (mark != nullptr)
        {
            show(mark->target_id, mark->command);
        }
    }
}

} // namespace CorvaGame
