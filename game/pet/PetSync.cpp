/*
 * Turns the server's pet notices into changes on the player's pet records and raises messages so
 * that listeners can refresh. The records sit in a carried map and a warehouse map, and a pet
 * notice creates a record or moves the existing one between them. Attribute notices fill a record
 * that must already be found, so a pet's own notice has to come before them. Appear and disappear
 * notices work on scene roles and on the list of shown pets, which takes in only the player's own
 * carried pets. Operation answers change no record here and end in a chat line, a message or
 * nothing.
 */
#include <algorithm>

#include "framework/kernel/MessageModule.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/GameMessageIds.h"
#include "game/app/FeatureSupport.h"
#include "game/app/Managers.h"
#include "game/chat/ChatDataManager.h"
#include "game/growth/SkillDataManager.h"
#include "game/pet/PetDataManager.h"
#include "game/pet/PetSupport.h"
#include "game/role/core/FightState.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RolePathfinding.h"
#include "game/role/base/ShareObjectUtility.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/settings_game.h"
#include "tables/skills.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using Logic_define::pet_container_type;

namespace
{

using FeatureSupport::Raise;

void ChatLine(const std::string& text)
{
    ChatDataManager::Instance().OnSendChatMsg_ClientLocal(text, true);
}

// The pet record field that an attribute id feeds; null for ids no field takes.
int32_t* Int32Field(ClientPetInfo& pet, uint16_t id)
{
    // The pointer leads into the passed record and must not outlive it. For an id without a case,
    // such as 55, the result is null and StorePetAttr drops the value.
    switch (id)
    {
    case 20:
        return &pet.role_point;
    case 36:
        return &pet.role_str;
    case 37:
        return &pet.role_int;
    case 38:
        return &pet.role_vit;
    case 39:
        return &pet.role_end;
    case 40:
        return &pet.role_agi;
    case 51:
        return &pet.role_hp;
    case 52:
        return &pet.role_max_hp;
    case 53:
        return &pet.role_mp;
    case 54:
        return &pet.role_max_mp;
    case 59:
        return &pet.role_phy_atk;
    case 60:
        return &pet.role_phy_def;
    case 61:
        return &pet.role_mag_atk;
    case 62:
        return &pet.role_mag_def;
    case 63:
        return &pet.role_hit;
    case 64:
        return &pet.role_miss;
    case 65:
        return &pet.role_speed;
    case 200:
        return &pet.role_pet_life;
    case 201:
        return &pet.role_pet_closepoint;
    case 202:
        return &pet.role_pet_savvy;
    case 203:
        return &pet.role_growthrate;
    case 204:
        return &pet.role_hp_talent;
    case 206:
        return &pet.role_speed_talent;
    case 207:
        return &pet.role_phyatk_talent;
    case 208:
        return &pet.role_phydef_talent;
    case 209:
        return &pet.role_magatk_talent;
    case 210:
        return &pet.role_magdef_talent;
    case 214:
        return &pet.role_bind_status;
    case 215:
        return &pet.role_fight_status;
    case 241:
        return &pet.role_auto_add_point;
    case 242:
        return &pet.role_auto_str;
    case 243:
        return &pet.role_auto_int;
    case 244:
        return &pet.role_auto_vit;
    case 245:
        return &pet.role_auto_end;
    case 246:
        return &pet.role_auto_agi;
    default:
        return nullptr;
    }
}

// Handles first the ids that need a cast, a table lookup or an allocation; the rest are plain
// int32_t fields and go through Int32Field.
void StorePetAttr(ClientPetInfo& pet, uint16_t id, int32_t value)
{
    switch (id)
    {
    case 0:
        pet.level = static_cast<uint32_t>(value);
        return;
    case 1:
        pet.id = static_cast<uint16_t>(value);
        // Type and carry level are not sent with the id but derived from its table row. Without a
        // row both keep their earlier values while the id is already the new one.
        if (const auto row = petDataPool::Instance().GetOnce(pet.id))
        {
            pet.type = row->Type;
            pet.carry_level = static_cast<int32_t>(row->CarryLevel);
        }
        return;
    case 3:
    case 4:
        // The dye record is made only when a first colour value arrives, so readers of a pet must
        // expect a null dye. Id 3 writes plan 1 and id 4 writes plan 2, each leaving the other as
        // it was.
        if (pet.dye == nullptr)
        {
            pet.dye = std::make_shared<Dye_Info>();
        }
        (id == 3 ? pet.dye->color_plan1 : pet.dye->color_plan2) = static_cast<uint32_t>(value);
        return;
    case 89:
        pet.fight_value = static_cast<uint32_t>(value);
        return;
    default:
        if (int32_t* field = Int32Field(pet, id))
        {
            *field = value;
        }
    }
}

// The ids joined by ",", without a trailing one.
template <class Ids> std::string JoinIds(const Ids& ids, size_t count)
{
    // The count must not exceed the size of the ids, since nothing is checked here; the callers
    // clamp it first. Ids 51 and 53 with count 2 give "51,53", and count 0 gives an empty text.
    std::string text;
    for (size_t i = 0; i < count; ++i)
    {
        if (i > 0)
        {
            text += ',';
        }
        text += std::to_string(ids[i]);
    }
    return text;
}

// The same id has a case in Int32Field, so its value is stored in the record and also drives the
// fight-pet mark in RecvPetAttr.
constexpr uint16_t kFightStatus = 215;
constexpr uint16_t kStealth = 157;
constexpr uint32_t kFallbackShape = 5111;

} // namespace

// ---- the pet notice ----------------------------------------------------------------------------------

void PetDataManager::OnRecv_PetInfoNtf(const NetworkProtocol::PetInfoNtf& protocol)
{
    if (protocol.info == nullptr)
    {
        static CorvaFramework::ReceivedValueLine s_noPet;
        s_noPet.Error("PetInfoNtf without a pet record");
        return;
    }
    const NetworkProtocol::PET_INFO& info = *protocol.info;
    const auto container = static_cast<pet_container_type>(info.container_type);
    // Only these two containers have a map. Without this check any other value would count as "not
    // warehouse" below and put the pet among the carried ones.
    if (container != pet_container_type::pet_panel && container != pet_container_type::pet_warehouse)
    {
        static CorvaFramework::ReceivedValueLine s_container;
        s_container.Warning("PetInfoNtf for pet {0} names container {1}; ignored", std::to_string(info.guid),
                            std::to_string(info.container_type));
        return;
    }
    const bool toWarehouse = container == pet_container_type::pet_warehouse;
    PetPtr record;
    // The target map is searched first, then the other one. A record found in the other map is
    // taken out of it, so that the pet does not end up listed in both.
    if (toWarehouse)
    {
        if (const PetPtr* kept = m_PetWarehouseMap.Find(info.guid))
        {
            record = *kept;
        }
        else if (auto carried = m_PetMap.find(info.guid); carried != m_PetMap.end())
        {
            // The shared pointer is copied before the erase; that copy keeps the record alive
            // while it is in neither map.
            record = carried->second;
            m_PetMap.erase(carried);
        }
    }
    else if (auto carried = m_PetMap.find(info.guid); carried != m_PetMap.end())
    {
        record = carried->second;
    }
    else if (const PetPtr* kept = m_PetWarehouseMap.Find(info.guid))
    {
        // Copy before Remove: kept points at the map's own entry, which the removal takes away.
        record = *kept;
        m_PetWarehouseMap.Remove(info.guid);
    }
    if (record == nullptr)
    {
        // First notice for this GUID: the record starts with default values, and its attributes
        // follow in separate notices.
        record = std::make_shared<ClientPetInfo>();
    }
    // Everything else stays: a pet moving between the maps keeps its attributes, dye and level.
    record->guid = info.guid;
    record->name = info.name;
    record->container_type = info.container_type;
    record->role = info.role;
    record->role_up_exp = info.role_up_exp;
    record->life_time = info.life_time;
    if (toWarehouse)
    {
        m_PetWarehouseMap.Set(info.guid, record);
    }
    else
    {
        // The carried map keeps ascending GUID order by itself.
        m_PetMap[info.guid] = record;
    }
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        // The argument tells listeners which list changed: 1 for the warehouse, 0 for the carried
        // pets.
        bus->Send(GM::PetListUpdate, static_cast<int32_t>(toWarehouse ? 1 : 0));
    }
}

// ---- attributes ------------------------------------------------------------------------------------

void PetDataManager::RecvPetAttr(uint64_t guid, const NetworkProtocol::RoleAttrNtf& protocol)
{
    const PetPtr pet = GetPetInfoByGUID(guid);
    if (pet == nullptr)
    {
        return;
    }
    // The announced number is not relied on alone: with num 3, three names and two values, only
    // two pairs are read. This keeps both index accesses in the loop within bounds.
    const size_t count =
        std::min({static_cast<size_t>(protocol.num), protocol.attr_name.size(), protocol.attr_value.size()});
    bool fightStatusArrived = false;
    for (size_t i = 0; i < count; ++i)
    {
        const uint16_t id = protocol.attr_name[i];
        const int32_t value = protocol.attr_value[i];
        StorePetAttr(*pet, id, value);
        if (id == kFightStatus)
        {
            // Any value but 0 marks this pet as the fighting one; 0 passes GUID 0, which stands
            // for no fight pet.
            SetCurFightPet(value != 0 ? guid : 0);
            fightStatusArrived = true;
        }
    }
    // Raised after the loop, so listeners see the whole batch stored and get one message per
    // notice. The flag also covers a pet whose status has just gone to 0 and which the mark may no
    // longer name.
    if (fightStatusArrived || m_CurFightPet == guid)
    {
        Raise(GM::PetFightInfoUpdate, guid);
    }
    // The text lists every id read, including those that no field took. The last argument tells
    // the two attribute notices apart: 0 here, 1 from RecvPetAttrExt.
    Raise(GM::PetAttrUpdate, guid, JoinIds(protocol.attr_name, count), static_cast<int32_t>(0));
}

void PetDataManager::RecvPetAttrExt(uint64_t guid, const NetworkProtocol::RoleAttrExtNtf& protocol)
{
    const PetPtr pet = GetPetInfoByGUID(guid);
    if (pet == nullptr)
    {
        return;
    }
    const size_t count =
        std::min({static_cast<size_t>(protocol.num), protocol.attr_name.size(), protocol.attr_value.size()});
    for (size_t i = 0; i < count; ++i)
    {
        // Experience is the only extended attribute kept in the record; other ids are merely named
        // in the message.
        if (protocol.attr_name[i] == static_cast<uint16_t>(Logic_define::role_attr_ext::role_exp))
        {
            pet->role_exp = protocol.attr_value[i];
        }
    }
    Raise(GM::PetAttrUpdate, guid, JoinIds(protocol.attr_name, count), static_cast<int32_t>(1));
}

// ---- slots, destruction, skills, item use --------------------------------------------------------------

void PetDataManager::OnRecv_PetSlotNtf(const NetworkProtocol::PetSlotNtf& protocol)
{
    m_normalSlotNum = protocol.normal_num;
    m_lockLevelSlotNum = protocol.level_lock_num;
    m_lockSlotNum = protocol.lock_num;
    // In place: a window keeps this list.
    m_vecLockLevelArray->clear();
    // Guards the iterator range below. With level_lock_num 4 and three levels sent, three are
    // copied while m_lockLevelSlotNum stays 4, so loops over the list should use its own size.
    const size_t count = std::min<size_t>(protocol.level_lock_num, protocol.level_array.size());
    m_vecLockLevelArray->assign(protocol.level_array.begin(),
                                protocol.level_array.begin() + static_cast<std::ptrdiff_t>(count));
    Raise(GM::PetListUpdate);
}

void PetDataManager::OnRecv_PetDestroyNtf(const NetworkProtocol::PetDestroyNtf& protocol)
{
    // The skill list, item use counts, display entry and fight-pet mark stay as they are.
    if (m_PetMap.erase(protocol.pet_guid) == 0)
    {
        // The warehouse is tried only when the carried map held no such pet. An unknown GUID
        // changes nothing, yet the message still goes out.
        m_PetWarehouseMap.Remove(protocol.pet_guid);
    }
    Raise(GM::PetListUpdate);
}

void PetDataManager::OnRecv_PetSkillListNtf(const NetworkProtocol::PetSkillListNtf& protocol)
{
    // A new list replaces the stored one instead of being edited in place, so a holder of the old
    // shared pointer keeps reading unchanged contents. A notice without usable skills stores an
    // empty list, not null.
    auto skills = std::make_shared<SkillList>();
    const size_t count = std::min<size_t>(protocol.num, protocol.info.size());
    for (size_t i = 0; i < count; ++i)
    {
        const auto& entry = protocol.info[i];
        if (entry == nullptr)
        {
            continue;
        }
        // The subtype comes from the skill table, so a skill without a row cannot be completed and
        // is left out.
        const auto row = skillDataPool::Instance().Get(entry->skill_id);
        if (row == nullptr)
        {
            continue;
        }
        skills->push_back(
            std::make_shared<skill_Info>(skill_Info{entry->skill_id, static_cast<uint32_t>(row->SubType),
                                                    entry->bout_cd, entry->time_cd, entry->skill_status}));
    }
    m_mapPetSkills[protocol.pet_guid] = std::move(skills);
    Raise(GM::PetSkillUpdate, protocol.pet_guid);
}

void PetDataManager::OnRecv_PetItemUseCntNtf(const NetworkProtocol::PetItemUseCntNtf& protocol)
{
    std::map<uint16_t, uint16_t> counts;
    const size_t count = std::min({static_cast<size_t>(protocol.item_len), protocol.item_tid_array.size(),
                                   protocol.item_use_cnt_array.size()});
    for (size_t i = 0; i < count; ++i)
    {
        // If an item occurs twice in one notice, the later count wins.
        counts[protocol.item_tid_array[i]] = protocol.item_use_cnt_array[i];
    }
    // A notice is merged, not swapped in: try_emplace leaves an existing entry alone, and the loop
    // then overwrites only the items sent. Stored {7: 2, 8: 1} and received {8: 3} give {7: 2, 8:
    // 3}.
    auto [stored, added] = m_mapItemUseInfo.try_emplace(protocol.guid, counts);
    if (!added)
    {
        for (const auto& [item, used] : counts)
        {
            stored->second[item] = used;
        }
    }
}

// Null means that no counts have come for this pet. Otherwise the pointer leads into the manager's
// own table, so later notices show through it and it must not outlive the entry.
const std::map<uint16_t, uint16_t>* PetDataManager::GetItemUseCounts(uint64_t guid) const
{
    auto found = m_mapItemUseInfo.find(guid);
    return found != m_mapItemUseInfo.end() ? &found->second : nullptr;
}

// ---- the scene ------------------------------------------------------------------------------------------

void PetDataManager::OnRecv_PetAppear(const NetworkProtocol::PetAppearNtf& protocol)
{
    if (protocol.pet_guid == 0)
    {
        static CorvaFramework::ReceivedValueLine s_noGuid;
        s_noGuid.Error("PetAppearNtf: GUID 0 names no pet; dropped");
        return;
    }
    // Runs before the ownership test, because other players' pets need a role in the scene as
    // well; only the display list below is limited to the player's own carried pets.
    OnPetAppear(protocol);
    if (protocol.master_guid == 0 || !ShareObjectUtility::IsSelf(protocol.master_guid) ||
        m_PetMap.find(protocol.pet_guid) == m_PetMap.end())
    {
        return;
    }
    // A repeated appear notice adds no second entry and raises no message, so one erase is enough
    // when the pet leaves.
    if (std::find(m_PetDisplayGUID.begin(), m_PetDisplayGUID.end(), protocol.pet_guid) ==
        m_PetDisplayGUID.end())
    {
        m_PetDisplayGUID.push_back(protocol.pet_guid);
        Raise(GM::PetDisplayUpdate);
    }
}

void PetDataManager::OnPetAppear(const NetworkProtocol::PetAppearNtf& protocol)
{
    RoleManager* roles = Managers::Role();
    if (roles == nullptr)
    {
        return;
    }
    // A role that already exists skips the whole setup below; only its master is refreshed at the
    // end.
    Role* role = roles->GetRole(protocol.pet_guid, true);
    if (role == nullptr)
    {
        role = roles->CreateRole(eRoleType::Pet, protocol.pet_guid);
        if (role == nullptr)
        {
            CDebug::Test("创建宠物显示失败, template_id：{0}", protocol.template_id);
            return;
        }
        const auto row = petDataPool::Instance().GetOnce(protocol.template_id);
        if (row == nullptr)
        {
            CDebug::Test("找不到对应的宠物配置, template_id：{0}", protocol.template_id);
            return;
        }
        uint32_t shape = row->Model;
        if (!AvatarModelConfigDataPool::Instance().Has(static_cast<int32_t>(row->Model)))
        {
            CDebug::Test("找不到宠物对应的AvatarModelConfig, template_id：{0}", protocol.template_id);
            // The pet is still shown when its model has no avatar configuration, with this shape
            // in place of its own.
            shape = kFallbackShape;
        }
        const uint32_t plan1 = protocol.dye != nullptr ? protocol.dye->color_plan1 : 0;
        const uint32_t plan2 = protocol.dye != nullptr ? protocol.dye->color_plan2 : 0;
        role->SetTemplateID(protocol.template_id);
        if (RoleData* data = role->Data())
        {
            data->SetNickName(protocol.name);
            data->SetRoleDyeIDPlan1(plan1);
            data->SetRoleDyeIDPlan2(plan2);
            data->SetCurShapeSavedOnServer(static_cast<int32_t>(shape));
        }
        if (RoleAttribute* attribute = role->Attribute())
        {
            attribute->Set(static_cast<Logic_define::role_attr>(kStealth), protocol.ghost);
        }
        if (RoleModel* model = role->Model())
        {
            model->CurModelDyeIDPlan1 = plan1;
            model->CurModelDyeIDPlan2 = plan2;
            model->SetGrid(protocol.dst_x, protocol.dst_y);
            // The table holds the scale in hundredths: 150 becomes 1.5.
            model->SetScale(static_cast<float>(row->MScale) / 100.0f);
        }
        if (RolePathfinding* path = role->Pathfinding())
        {
            path->SetFollowMove(protocol.master_guid);
        }
    }
    // Stands outside the creation branch so that a repeated notice also updates the master of an
    // existing role.
    if (RoleData* data = role->Data())
    {
        data->SetMasterGuid(protocol.master_guid);
    }
}

// Only the display list changes here; the scene role is not touched. A pet that is not carried or
// not listed raises no message.
void PetDataManager::OnRecv_PetDisappearNtf(uint64_t guid)
{
    if (m_PetMap.find(guid) == m_PetMap.end())
    {
        return;
    }
    auto shown = std::find(m_PetDisplayGUID.begin(), m_PetDisplayGUID.end(), guid);
    if (shown == m_PetDisplayGUID.end())
    {
        return;
    }
    m_PetDisplayGUID.erase(shown);
    Raise(GM::PetDisplayUpdate);
}

// ---- answers --------------------------------------------------------------------------------------------

void PetDataManager::OnRecv_PetOpeAck(const NetworkProtocol::PetOpeAck& protocol)
{
    const uint16_t operation = protocol.operation_type;
    // Comes before the error check, so an operation above 11 stays silent even when it failed.
    if (operation > 11)
    {
        return;
    }
    // A failed operation shows the server's own text and stops, so no success line or update
    // message can follow.
    if (protocol.errcode != 0)
    {
        ChatLine(protocol.errmsg);
        return;
    }
    // Needed only by operations 5 to 8, whose messages carry the GUID. Without a valid pet GUID
    // they succeed without raising anything.
    const bool petNamed = protocol.pet_guid != 0 && ShareObjectUtility::IsPet(protocol.pet_guid);
    switch (operation)
    {
    case 1:
        ChatLine("宠物改名成功");
        break;
    case 2:
        ChatLine(FightState::IsFighting() ? "加点成功，战斗后生效" : "加点成功");
        break;
    case 3:
        ChatLine("放生成功");
        break;
    case 4:
        ChatLine("成功设置该宠物的出战状态");
        break;
    case 5:
        if (petNamed)
        {
            Raise(GM::PetHatchUpdate, protocol.pet_guid);
        }
        break;
    case 6:
        if (petNamed)
        {
            Raise(GM::PetTrainUpdate, protocol.pet_guid);
        }
        break;
    case 7:
        if (petNamed)
        {
            Raise(GM::PetRefineAck, protocol.pet_guid);
        }
        break;
    case 8:
        if (petNamed)
        {
            Raise(GM::PetMergeUpdate, protocol.pet_guid);
        }
        break;
    case 10:
        ChatLine("槽位解锁成功");
        break;
    // Operations 0, 9 and 11 end here: a failure was already reported above, a success gives no
    // sign.
    default:
        break;
    }
}

void PetDataManager::OnRecv_PetPreBlendAck(const NetworkProtocol::PetPreBlendAck& protocol)
{
    // The range is passed on and not stored, so a listener has to take both values from the
    // message.
    Raise(GM::PetRefineUpdate, protocol.min, protocol.max);
}

} // namespace CorvaGame
