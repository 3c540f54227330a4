/*
 * Holds what the client knows of one role and passes changes on to its name plate, camera, model
 * and, for the own role, the message bus. Appear notices fill it through the setters, which store
 * a value before announcing it, so listeners read the new one. A changed same-screen limit goes
 * out as an internal message, comes back to this element and there decides the model's shape and
 * visibility. Pets hang on their masters through a class-wide map shared by all role data:
 * linking, finding and unlinking a pet go through it, and a pet's group is read from its master.
 */
#include "game/role/core/RoleData.h"

#include "framework/base/ClassStatic.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/lua/LuaModule.h"
#include "framework/message/GameMessageIds.h"
#include "game/app/FeatureSupport.h"
#include "game/app/Managers.h"
#include "game/archive/ArchiverManager.h"
#include "game/role/base/IRoleRegistry.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleCamera.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RoleName.h"
#include "game/role/core/RoleNeighbours.h"
#include "game/role/base/RoleUtility.h"
#include "platform/engine/Time.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientGSMessages.h"
#include "protocol/messages/CustomInfoData.h"
#include "tables/world.h"

#include <algorithm>
#include <unordered_set>

namespace CorvaGame
{
namespace
{

using Logic_define::role_attr;

constexpr int kTitlePoolCount = 100;

// Master GUID to pet GUID, for the whole run.
using MasterPetMap = std::unordered_map<uint64_t, uint64_t>;

// Holds one pet per master; a later link for the same master replaces the earlier one. Entries do
// not own roles and can outlive them, so GetPet checks what it finds.
MasterPetMap& MasterPets()
{
    return CorvaFramework::ClassStatic<MasterPetMap>();
}

using FeatureSupport::Bus;

// Without a message bus the announcement is dropped; the callers have stored their value by then.
template <class... A> void Announce(GM id, A&&... args)
{
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        bus->Send(id, std::forward<A>(args)...);
    }
}

// Gives 0 without a host or an attribute element, so the callers below cannot tell a missing
// attribute from one that is 0.
int32_t Attr(const RoleElement& element, role_attr att)
{
    const Role* host = element.Host();
    const RoleAttribute* attribute = host != nullptr ? host->Attribute() : nullptr;
    return attribute != nullptr ? attribute->Get(att) : 0;
}

int32_t TodayDayOfMonth()
{
    return Platform::Engine::Time::LocalNow().day;
}

// The expiry of each owned entry; an id listed twice keeps its last entry, with a warning.
template <class Entries> void RebuildExpiry(RoleData::ExpireMap& expiry, const Entries& entries, int64_t now)
{
    expiry.Clear();
    for (const auto& entry : entries)
    {
        // With now at 1000, a last_time of 3600 expires at 4600; a last_time below 1 is stored as
        // 0 instead of a time already reached.
        const int64_t at = entry.last_time < 1 ? 0 : now + entry.last_time;
        if (expiry.ContainsKey(entry.id))
        {
            static CorvaFramework::ReceivedValueLine s_twice;
            s_twice.Warning("RoleData: id {0} is listed twice; the last entry counts", entry.id);
        }
        expiry.Set(entry.id, at);
    }
}

} // namespace

// The mentor lists start as empty lists, not null pointers, and OnClear puts empty lists back.
RoleData::RoleData() : m_TitleInfos(kTitlePoolCount), m_AutoFightData(kTitlePoolCount)
{
    SetTitleList({});
    SetMasterInfo({});
    SetApprenticeInfo({});
}

// Refills the list in place, so whoever shares it sees the new rows.
void RoleData::SetTitleList(TitleRows list)
{
    *m_TitleList = std::move(list);
}

// Puts a new constant list in place of the old one: a reader still holding the old pointer keeps
// its rows unchanged.
void RoleData::SetMasterInfo(std::vector<mentor_brief> list)
{
    m_MasterInfo = std::make_shared<const std::vector<mentor_brief>>(std::move(list));
}

void RoleData::SetApprenticeInfo(std::vector<mentor_brief> list)
{
    m_ApprenticeInfo = std::make_shared<const std::vector<mentor_brief>>(std::move(list));
}

bool RoleData::IsSelfRole() const
{
    return Host() != nullptr && Host()->IsSelf();
}

bool RoleData::IsLimitVisible() const
{
    // Without a host the type is Count, which the limit does not cover, so the answer is true.
    const eRoleType type = Host() != nullptr ? Host()->RoleType() : eRoleType::Count;
    if (type != eRoleType::Player && type != eRoleType::Pet)
    {
        return true;
    }
    return m_LimitVisible;
}

// Leaves the same-screen limit out; ApplyLimitVisible combines the two.
bool RoleData::IsVisible() const
{
    const eRoleType type = Host() != nullptr ? Host()->RoleType() : eRoleType::Count;
    return IRoleRegistry::TypeVisible(type) && m_IsLocalClientShowRole &&
           Attr(*this, role_attr::role_is_stealth) == 0;
}

bool RoleData::IsHasTeam() const
{
    return Attr(*this, role_attr::role_has_team) != 0;
}

bool RoleData::IsAutoGame() const
{
    return Attr(*this, role_attr::role_off_active_move) == 2;
}

// A role without attributes can move.
bool RoleData::IsMoveAble() const
{
    const Role* host = Host();
    const RoleAttribute* attribute = host != nullptr ? host->Attribute() : nullptr;
    return attribute == nullptr || !attribute->Is_Role_off_active_move();
}

bool RoleData::IsRobotGuard() const
{
    return Attr(*this, role_attr::role_job) == 0;
}

int32_t RoleData::Level() const
{
    return Attr(*this, role_attr::role_level);
}

uint64_t RoleData::player_guid() const
{
    // 0 stands for no host.
    return Host() != nullptr ? Host()->ID() : 0;
}

// Climbs from pet to master until a role without a master is reached and returns that role's
// group: a pet whose master has group 5 is in group 5, whatever its own m_GroupID holds. A master
// that is not registered gives 0.
uint64_t RoleData::GroupID() const
{
    if (Host() == nullptr)
    {
        return 0;
    }
    // A chain the server sent may loop; a visited set and a depth limit stop it.
    std::unordered_set<const RoleData*> visited;
    const RoleData* data = this;
    for (int depth = 0; depth <= MaxMasterChainDepth; ++depth)
    {
        if (data->m_Master_guid == 0)
        {
            return data->m_GroupID;
        }
        // Meeting the same data again means the links form a loop, for example a role that is its
        // own master; this ends in the warning below.
        if (!visited.insert(data).second)
        {
            break;
        }
        const Role* master = IRoleRegistry::Find(data->m_Master_guid);
        data = master != nullptr ? master->Data() : nullptr;
        if (data == nullptr)
        {
            return 0;
        }
    }
    static CorvaFramework::ReceivedValueLine s_endless;
    s_endless.Warning("RoleData: the master chain of {0} does not end; no group", player_guid());
    return 0;
}

bool RoleData::IsInChangeModelBuff() const
{
    // Without a table row there is no model to compare with, and the role counts as unchanged.
    const auto row = roleDataPool::Instance().GetOnce(Host() != nullptr ? Host()->TemplateID() : 0);
    if (row == nullptr)
    {
        return false;
    }
    // A negative shape counts as changed. It is tested before the cast, which would turn it into a
    // large unsigned number.
    return !(m_CurShapeSavedOnServer >= 0 && static_cast<uint32_t>(m_CurShapeSavedOnServer) == row->Model);
}

void RoleData::SetNickName(const std::string& value)
{
    // An unchanged name stops here, so repeated appear notices do not write the archive or
    // announce again.
    if (value == m_NickName)
    {
        return;
    }
    if (Host() != nullptr)
    {
        if (RoleCamera* camera = Host()->Camera())
        {
            camera->SetName(value);
        }
        if (RoleName* name = Host()->Name())
        {
            name->SetName(value);
        }
    }
    // The new name is in place before anyone is told, and the old one is kept for the messages. An
    // empty name is stored and shown but neither archived nor announced.
    const std::string old = std::exchange(m_NickName, value);
    if (IsSelfRole() && !value.empty())
    {
        if (Managers::CallCondition(ManagerType::ArchiverManager))
        {
            if (ArchiverManager* archives = Managers::Archiver())
            {
                archives->SetData("UserArchiver", "roleName", Platform::Runtime::Boxed(value));
            }
        }
        Announce(GM::SelfNameChange, value, old);
        if (IRoleRegistry* registry = IRoleRegistry::Current())
        {
            registry->OnSelfNameChange(value, old);
        }
    }
}

// Announces the value joined to the nickname current at that moment: nickname "A" and guild "B"
// give "A_B". There is no test for an unchanged value, so each call on the own role announces.
void RoleData::SetLinkedName(std::string& field, const std::string& value, GM id)
{
    field = value;
    if (IsSelfRole())
    {
        Announce(id, Platform::Runtime::Format("{0}_{1}", m_NickName, value));
    }
}

void RoleData::SetSpouseName(const std::string& value)
{
    SetLinkedName(m_SpouseName, value, GM::SpouseNameChange);
}

void RoleData::SetGuildName(const std::string& value)
{
    SetLinkedName(m_GuildName, value, GM::GuildNameChange);
}

void RoleData::SetMasterName(const std::string& value)
{
    SetLinkedName(m_MasterName, value, GM::MasterNameChange);
}

void RoleData::SetApprenticeName(const std::string& value)
{
    SetLinkedName(m_ApprenticeName, value, GM::ApprenticeNameChange);
}

// The message carries m_CurrentTitleID, so the ID has to be set before this call, as
// SetCurrentTitle does.
void RoleData::SetTitleName(const std::string& value)
{
    m_TitleName = value;
    if (IsSelfRole())
    {
        Announce(GM::TitleChange, Platform::Runtime::Format("{0}_{1}", m_NickName, GetTitleName()),
                 static_cast<int32_t>(m_CurrentTitleID));
    }
}

void RoleData::SetIsFight(bool value)
{
    m_IsFight = value;
    if (IsSelfRole())
    {
        // The message carries shared ownership of the role. If no shared pointer owns it at this
        // time, the flag is stored without an announcement.
        if (std::shared_ptr<Role> role = Host()->weak_from_this().lock())
        {
            Announce(GM::IsFightChange, role);
        }
    }
}

void RoleData::SetIsShowRole(bool value)
{
    m_IsLocalClientShowRole = value;
    // Sent even when the flag has not changed. This element's own handler does not react to it.
    SendInternalMessage(eRoleEleInternalMessage::RoleVisible, "");
}

void RoleData::SetIsLimitVisible(bool value)
{
    const eRoleType type = Host() != nullptr ? Host()->RoleType() : eRoleType::Count;
    if (type != eRoleType::Player && type != eRoleType::Pet)
    {
        return;
    }
    // Compared before the store and used at the end: the message goes out only on a real change,
    // after the flag is stored, because ApplyLimitVisible reads the flag back.
    const bool changed = m_LimitVisible != value;
    m_LimitVisible = value;
    // The flag passes from a master to its pet and no further, whatever links the server sent.
    static bool passingToPet = false;
    // Runs even when the own flag is unchanged, so the pet is brought into line each time. The
    // second test keeps a role from being treated as its own pet.
    if (Role* pet = passingToPet ? nullptr : GetPet(player_guid()); pet != nullptr && pet != Host())
    {
        passingToPet = true;
        // Resets the flag however this scope is left, even by an exception. As the flag is shared
        // by all role data, leaving it true would stop every later master from passing its limit
        // on.
        const std::unique_ptr<bool, void (*)(bool*)> passed(&passingToPet, [](bool* flag) { *flag = false; });
        // While other players' pets are shielded, another player's pet is hidden even if its
        // master becomes visible, and the own pet keeps its flag.
        if (RoleNeighbours::Current().ShieldsOtherPlayerPet())
        {
            if (!IsSelfRole())
            {
                pet->Data()->SetIsLimitVisible(false);
            }
        }
        else
        {
            pet->Data()->SetIsLimitVisible(value);
        }
    }
    if (changed)
    {
        SendInternalMessage(eRoleEleInternalMessage::RoleLimitVisible, "");
    }
}

void RoleData::SetGroupID(uint64_t value)
{
    // A role with a master takes its group through the chain in GroupID, so none is stored for it.
    if (Host() == nullptr || m_Master_guid != 0)
    {
        return;
    }
    m_GroupID = value;
}

// Reads m_IsTeamLeader, so that flag must be up to date first. For leader 7, team 900 makes the
// group 900, and team 0 brings it back to 7. A plain member's group stays as it was when a team is
// set.
void RoleData::SetTeamGuid(uint64_t value)
{
    m_TeamGuid = value;
    if (value != 0 && m_IsTeamLeader)
    {
        SetGroupID(value);
    }
    else if (value == 0)
    {
        SetGroupID(player_guid());
    }
}

// Moves this pet's entry in the shared map from the old master to the new one; 0 only unlinks. The
// old entry has to be dealt with before m_Master_guid is overwritten, since that field is the key
// to find it.
void RoleData::SetMasterGuid(uint64_t value)
{
    MasterPetMap& pets = MasterPets();
    if (m_Master_guid != 0)
    {
        if (const auto found = pets.find(m_Master_guid); found == pets.end())
        {
            static CorvaFramework::ReceivedValueLine s_noMaster;
            s_noMaster.Warning("宠物和主人关系映射异常");
        }
        else if (found->second == player_guid())
        {
            // Erased only while it still names this pet: another pet may have been linked to the
            // same master since, and its entry must stay.
            pets.erase(found);
        }
    }
    m_Master_guid = value;
    if (value == 0)
    {
        return;
    }
    if (Host() == nullptr)
    {
        static CorvaFramework::ReceivedValueLine s_noHost;
        s_noHost.Warning("宠物数据错误，Host null");
    }
    else
    {
        pets[value] = player_guid();
    }
    // A newly linked pet takes over its master's present limit. If the master is not registered,
    // the pet keeps its own.
    if (const Role* master = IRoleRegistry::Find(value); master != nullptr && master->Data() != nullptr)
    {
        SetIsLimitVisible(master->Data()->IsLimitVisible());
    }
}

Role* RoleData::GetPet(uint64_t master)
{
    const MasterPetMap& pets = MasterPets();
    const auto found = pets.find(master);
    if (found == pets.end())
    {
        return nullptr;
    }
    Role* pet = IRoleRegistry::Find(found->second);
    // The entry may be stale, so the GUID must still belong to a pet with data; SetIsLimitVisible
    // relies on this and uses the data unchecked.
    return pet != nullptr && pet->Data() != nullptr && pet->RoleType() == eRoleType::Pet ? pet : nullptr;
}

void RoleData::ClearMasterPetMap()
{
    MasterPets().clear();
}

// Replaces all buffs with those of the notice.
void RoleData::RefillBuffs(const NetworkProtocol::PlayerAppearNtf& protocol)
{
    m_Buffdata.Clear();
    // The smaller of the two counts bounds the loop: with 3 announced and 2 sent, 2 are read, and
    // likewise with 2 announced and 3 sent.
    const size_t count = std::min<size_t>(protocol.buff_num, protocol.buffs.size());
    if (protocol.buff_num != protocol.buffs.size())
    {
        static CorvaFramework::ReceivedValueLine s_short;
        s_short.Warning("RoleData: {0} buffs announced, {1} sent", protocol.buff_num, protocol.buffs.size());
    }
    for (size_t i = 0; i < count; ++i)
    {
        const auto& buff = protocol.buffs[i];
        if (buff == nullptr)
        {
            continue;
        }
        if (m_Buffdata.ContainsKey(buff->id))
        {
            static CorvaFramework::ReceivedValueLine s_twice;
            s_twice.Warning("RoleData: buff {0} is listed twice; the last entry counts", buff->id);
        }
        m_Buffdata.Set(buff->id, buff_info{buff->id, buff->start_time, buff->param, buff->host});
    }
}

// Replaces the record stored under this ID. The title shown does not change until SetCurrentTitle
// is called.
void RoleData::SetTitle(uint16_t id, uint8_t type, const std::string& name)
{
    m_TitleInfos.Set(id, std::make_shared<RoleTitleInfo>(RoleTitleInfo{id, type, name}));
}

uint8_t RoleData::GetTitleType(uint16_t id) const
{
    const auto title = m_TitleInfos.Get(id);
    // An unknown title reads as type 0, and as an empty name in the method below.
    return title != nullptr ? title->type : 0;
}

std::string RoleData::GetTitleName(uint16_t id) const
{
    const auto title = m_TitleInfos.Get(id);
    return title != nullptr ? title->name : std::string();
}

// The title must have been stored with SetTitle first, or its name comes out empty; ID 0 takes the
// title off without a lookup. The ID is set before SetTitleName because the message sent there
// carries it. The name plate is updated for other roles too.
void RoleData::SetCurrentTitle(uint16_t id)
{
    m_CurrentTitleID = id;
    const std::string name = id == 0 ? std::string() : GetTitleName(id);
    SetTitleName(name);
    if (Host() != nullptr)
    {
        if (RoleName* plate = Host()->Name())
        {
            plate->SetTitleId(id, name);
        }
    }
}

// Changes the record in place and creates one if there is none, as after OnClear. Since storing
// the same record back raises no change, the setters for the switch and the two skills send their
// own message; the other three change the record silently.
template <class Change> void RoleData::ChangeAutoFight(Change change)
{
    std::shared_ptr<AutoFightData> record = m_AutoFightData.Get();
    if (record == nullptr)
    {
        record = std::make_shared<AutoFightData>();
    }
    change(*record);
    // The same record stored back: its listeners see no change.
    m_AutoFightData.Set(record);
}

void RoleData::SetAutoFightData_Switch(bool value)
{
    ChangeAutoFight([value](AutoFightData& d) { d.auto_switch = value; });
    Announce(GM::AutoFightStateChange, value);
}

void RoleData::SetAutoFightData_SkillID(uint16_t value)
{
    ChangeAutoFight([value](AutoFightData& d) { d.skill_id = value; });
    Announce(GM::RoleAutoFightSkillIDChange, std::to_string(value));
}

void RoleData::SetAutoFightData_PetSkillID(uint16_t value)
{
    ChangeAutoFight([value](AutoFightData& d) { d.pet_skill_id = value; });
    Announce(GM::PetAutoFightSkillIDChange, std::to_string(value));
}

void RoleData::SetAutoFightData_RemainCount(uint16_t value)
{
    ChangeAutoFight([value](AutoFightData& d) { d.remain_count = value; });
}

void RoleData::SetAutoFightData_RemainCountTime(uint16_t value)
{
    ChangeAutoFight([value](AutoFightData& d) { d.remain_count_time = value; });
}

void RoleData::SetAutoFightData_SkillSetResult(bool value)
{
    ChangeAutoFight([value](AutoFightData& d) { d.skill_set_result = value; });
}

int32_t RoleData::GetCustomIntData(const std::string& key) const
{
    const int32_t* value = m_CustomInfoINT.Find(key);
    // A stored -1 looks the same as an absent key; the text version below does the same with an
    // empty string.
    return value != nullptr ? *value : -1;
}

std::string RoleData::GetCustomStrData(const std::string& key) const
{
    const std::string* value = m_CustomInfoSTR.Find(key);
    return value != nullptr ? *value : std::string();
}

void RoleData::OnRecv_PlayerCustomAck(const NetworkProtocol::PlayerCustomAck& protocol)
{
    NetworkProtocol::CustomInfoData data;
    // The record is the whole custom data: it replaces the maps, so a name the server dropped reads as
    // absent. A record without bytes empties them. One that does not read (logged by the parser) is
    // dropped whole and the maps keep their values: part of a torn record would lose the rest of what
    // the server holds.
    if (protocol.info != nullptr &&
        (NetworkProtocol::CustomInfoData::Parse(protocol.info->buf, protocol.info->num, data) ||
         std::min<size_t>(protocol.info->num, protocol.info->buf.size()) == 0))
    {
        m_CustomInfoINT = std::move(data.Ints);
        m_CustomInfoSTR = std::move(data.Texts);
        // Looked up in the new map and compared with the remembered value, so the seven-day
        // message goes out only when the value differs. If the key is missing, the remembered
        // value and its day stay.
        if (const int32_t* today = m_CustomInfoINT.Find("sevenday_today");
            today != nullptr && *today != m_Activity7Today)
        {
            m_Activity7Today = *today;
            m_Activity7TodayTimestamp = TodayDayOfMonth();
            Announce(GM::UpdateCustomDataSevenDay);
        }
    }
    // Sent for each answer, even one whose record was dropped and left the maps unchanged.
    Announce(GM::UpdateCustomData);
}

// Turns remaining times into points in time counted from nowSeconds. The map is cleared first, so
// without cloth info it ends up empty instead of keeping old entries.
void RoleData::UpdateClothExpireTimeInfo(int64_t nowSeconds)
{
    m_AllClothExpireData.Clear();
    if (m_AllClothInfo != nullptr)
    {
        RebuildExpiry(m_AllClothExpireData, m_AllClothInfo->all, nowSeconds);
    }
}

void RoleData::UpdateWingExpireTimeInfo(int64_t nowSeconds)
{
    m_AllWingExpireData.Clear();
    if (m_AllWingInfo != nullptr)
    {
        RebuildExpiry(m_AllWingExpireData, m_AllWingInfo->all, nowSeconds);
    }
}

// Gives the role its starting visibility from the shield settings and the limit, before any notice
// has filled in the rest.
void RoleData::OnInitialization()
{
    m_AutoFightData.Set(std::make_shared<AutoFightData>());
    m_GroupID = 0;
    const RoleNeighbours& neighbours = RoleNeighbours::Current();
    const eRoleType type = Host() != nullptr ? Host()->RoleType() : eRoleType::Count;
    // The own role is exempt from the shield even if it has the shielded type.
    if (!IsSelfRole() && type == RoleNeighbours::ShieldRoleType)
    {
        m_SystemSettingRoleVisible = !neighbours.ShieldsOtherPlayer();
    }
    else if (neighbours.ShieldsOtherPlayerPet() && type == eRoleType::Pet)
    {
        // While other players' pets are shielded, only the pet with the displayed GUID is let
        // through.
        m_SystemSettingRoleVisible = player_guid() == neighbours.PetDisplayGUID();
    }
    else
    {
        m_SystemSettingRoleVisible = true;
    }
    // Players and pets start hidden by the same-screen limit until the shown-player pass admits them.
    SetIsLimitVisible(type != eRoleType::Player && type != eRoleType::Pet);
    // From here on a changed limit reaches ApplyLimitVisible through OnInternalMessage; OnClear
    // takes the registration back.
    RegisterInternalMessage(eRoleEleInternalMessage::RoleLimitVisible);
}

void RoleData::OnInternalMessage(eRoleEleInternalMessage id, const std::string&)
{
    if (id == eRoleEleInternalMessage::RoleLimitVisible)
    {
        ApplyLimitVisible();
    }
}

// Chooses the model and shows or hides it. A role outside the limit is only hidden and no model is
// set for it.
void RoleData::ApplyLimitVisible()
{
    RoleModel* model = Host() != nullptr ? Host()->Model() : nullptr;
    if (model == nullptr)
    {
        return;
    }
    if (IsLimitVisible())
    {
        // The server's shape is the default. A worn cloth replaces it only if the role has its
        // normal model, the cloth's type is below 1 and a resource is found: with shape 100 and a
        // cloth of type 0 with resource 250, the model is 250. If either table read gives nothing,
        // 100 stays.
        int32_t shape = m_CurShapeSavedOnServer;
        if (!IsInChangeModelBuff() && IsDressingCloth())
        {
            const int32_t cloth = m_AllClothInfo->dressed_id;
            if (const auto type = RoleUtility::ReadTableInt("ReadTableUtil.GetClothTypeByClothId", cloth);
                type.has_value() && *type < 1)
            {
                if (const auto res = RoleUtility::ReadTableInt("ReadTableUtil.GetClothResIdByClothId", cloth))
                {
                    shape = *res;
                }
            }
        }
        model->SetModel(shape);
    }
    // Follows SetModel, so the model is chosen before it is shown. Both the limit and the role's
    // own visibility must agree.
    model->SetVisable(IsLimitVisible() && IsVisible());
}

// Puts the own player and its team members into one group under the own ID, and any other player
// into a group of its own. With self 1, member 2 and stranger 3, the groups are 1, 1 and 3.
void RoleData::SetGroupOfAppear()
{
    if (Host() == nullptr || Host()->RoleType() != eRoleType::Player)
    {
        return;
    }
    const uint64_t self = IRoleRegistry::CurrentSelfID();
    SetGroupID(RoleNeighbours::Current().IsTeamMember(player_guid()) || IsSelfRole() ? self : player_guid());
}

// The title is stored first because SetCurrentTitle looks its name up by ID.
void RoleData::ApplyTitle(uint16_t id, uint8_t type, const std::string& name)
{
    SetTitle(id, type, name);
    SetCurrentTitle(id);
}

void RoleData::OnPlayerAppear(const NetworkProtocol::PlayerAppearNtf& p)
{
    // The own appearance starts the master-to-pet map afresh; pets enter it again when
    // SetMasterGuid links them.
    if (IsSelfRole())
    {
        ClearMasterPetMap();
    }
    // Goes before the guild name, whose message contains the nickname.
    SetNickName(p.name);
    SetGuildName(p.guild_name);
    m_IsTeamLeader = p.teamleader_flag != 0;
    SetIsFight(p.fight_flag != 0);
    // Without dye data in the notice the former colours stay; a missing title likewise leaves the
    // current one.
    if (p.dye != nullptr)
    {
        m_RoleDyeIdPlan1 = p.dye->color_plan1;
        m_RoleDyeIdPlan2 = p.dye->color_plan2;
    }
    m_CurShapeSavedOnServer = p.shape;
    if (p.title_info != nullptr)
    {
        ApplyTitle(p.title_info->id, p.title_info->type, p.title_info->name);
    }
    m_Head_Buff_Id = p.head_buff_id;
    m_StallName = p.stall_name;
    SetGroupOfAppear();
}

void RoleData::OnNpcAppear(const NetworkProtocol::NPCAppearNtf& p)
{
    SetNickName(p.name);
    if (p.dye != nullptr)
    {
        m_RoleDyeIdPlan1 = p.dye->color_plan1;
        m_RoleDyeIdPlan2 = p.dye->color_plan2;
    }
    if (const auto row = npcDataPool::Instance().Get(p.template_id))
    {
        // The table holds the scale in percent: 150 becomes 1.5. Without a row the scale stays as
        // it was.
        m_LogicScale = static_cast<float>(row->MScale) / 100.0f;
    }
}

// Refreshes a role from the shorter notice; dye colours, stall name and group keep their values.
void RoleData::OnRoleAppNtf(const NetworkProtocol::RoleAppNtf& p)
{
    SetGuildName(p.guild_name);
    m_IsTeamLeader = p.teamleader_flag != 0;
    SetIsFight(p.fight_flag != 0);
    SetNickName(p.name);
    m_CurShapeSavedOnServer = p.shape;
    if (p.title_info != nullptr)
    {
        ApplyTitle(p.title_info->id, p.title_info->type, p.title_info->name);
    }
    m_Head_Buff_Id = p.head_buff_id;
}

// Puts most fields back without going through their setters, so clearing announces no empty names
// or changed flags. The host must still be set: the SetMasterGuid call at the end compares the map
// entry with player_guid(), which is 0 without a host, and the entry would then stay.
void RoleData::OnClear()
{
    m_TitleInfos.Clear();
    SetTitleList({});
    m_CurrentTitleID = 0;
    m_AutoFightData.Clear();
    m_Buffdata.Clear();
    m_BuffInfoInFight.Clear();
    SetMasterInfo({});
    SetApprenticeInfo({});
    m_LogicScale = 1.0f;
    // Emptied directly, so a role that appears next under the same name is not taken for unchanged
    // by SetNickName.
    m_NickName.clear();
    m_SpouseName.clear();
    m_TitleName.clear();
    m_MasterName.clear();
    m_GuildName.clear();
    m_ApprenticeName.clear();
    m_IsTeamLeader = false;
    m_IsTempLeaveTeam = false;
    m_IsFight = false;
    m_IsLocalClientShowRole = true;
    m_SystemSettingRoleVisible = true;
    m_AllClothInfo.reset();
    m_AllWingInfo.reset();
    if (Host() != nullptr)
    {
        m_GroupID = 0;
    }
    m_LimitVisible = false;
    m_SpecialNpcTid = 0;
    m_IsShowingWeapon = true;
    m_IsDancing = false;
    m_Head_Buff_Id = 0;
    m_StallName.clear();
    UnRegisterInternalMessage(eRoleEleInternalMessage::RoleLimitVisible);
    // Written while the old master is still known, so that the shared master-to-pet map loses this pet;
    // clearing the master first would leave the entry behind until the next own appearance.
    SetMasterGuid(0);
}

// The source must be a RoleData, as the cast does not check it. The group, master link, limit
// flag, buffs and server shape are not taken over and keep this role's own values.
void RoleData::Copy(const RoleElement& source)
{
    const auto& other = static_cast<const RoleData&>(source);
    m_TitleInfos.Copy(other.m_TitleInfos);
    // Its own list with the same rows: a later notice refills one role data's list, not both.
    *m_TitleList = *other.m_TitleList;
    m_CurrentTitleID = other.m_CurrentTitleID;
    m_AutoFightData.Copy(other.m_AutoFightData);
    m_LogicScale = other.m_LogicScale;
    // Goes through the setter so that the camera and name plate get the name; the other names are
    // assigned without any message.
    SetNickName(other.m_NickName);
    m_SpouseName = other.m_SpouseName;
    m_TitleName = other.m_TitleName;
    m_MasterName = other.m_MasterName;
    m_GuildName = other.m_GuildName;
    m_ApprenticeName = other.m_ApprenticeName;
    m_IsTeamLeader = other.m_IsTeamLeader;
    m_IsTempLeaveTeam = other.m_IsTempLeaveTeam;
    m_IsFight = other.m_IsFight;
    m_IsLocalClientShowRole = other.m_IsLocalClientShowRole;
    m_RoleDyeIdPlan1 = other.m_RoleDyeIdPlan1;
    m_RoleDyeIdPlan2 = other.m_RoleDyeIdPlan2;
    // Cloth and wing info are taken over without their expiry maps, which need the update methods
    // above to be rebuilt.
    m_AllClothInfo = other.m_AllClothInfo;
    m_AllWingInfo = other.m_AllWingInfo;
}

} // namespace CorvaGame
