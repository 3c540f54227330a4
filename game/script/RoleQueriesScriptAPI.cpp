/*
 * Answers script questions about roles by turning an id text or nickname into a live role, then
 * reading one value from its data, attributes or model. Most role queries go through FindRole,
 * whose rule decides what "0" means and whether the own role counts; own-role queries start from
 * SelfRole, and clothes and wings go through RecordOf, which can fall back to a record the role
 * manager kept. A failed lookup usually gives a neutral default, while the strict id readers raise
 * a Lua error instead. No state is held here: the role manager and the table pools are asked anew
 * on each call, and only the NPC queries and the fast-PK setter can change anything.
 */
#include "game/script/RoleQueriesScriptAPI.h"

#include "framework/log/CDebug.h"
#include "framework/utility/Logic_define.h"
#include "game/app/Managers.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "platform/lua/LuaException.h"
#include "platform/runtime/NumberText.h"
#include "tables/items.h"
#include "tables/world.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace CorvaGame
{

namespace
{

using Lookup = RoleQueriesScriptAPI::Lookup;
using role_attr = Logic_define::role_attr;
using role_attr_ext = Logic_define::role_attr_ext;

// Takes the manager so that callers already holding it need not fetch it again. The liveness test
// means an own role that is set but no longer live counts as no own role.
Role* Self(const RoleManager& roles)
{
    Role* self = roles.Self();
    return RoleManager::IsLive(self) ? self : nullptr;
}

// Covers both a missing role manager and a missing own role with null, so callers need a single
// check.
Role* SelfRole()
{
    const RoleManager* roles = Managers::Role();
    return roles != nullptr ? Self(*roles) : nullptr;
}

// Merges "no such role" and "no data" into one null. A text that is not an id also ends here as
// null and raises no error.
RoleData* DataOf(Lookup rule, const std::string& guid)
{
    Role* role = RoleQueriesScriptAPI::FindRole(rule, guid);
    return role != nullptr ? role->Data() : nullptr;
}

RoleData* SelfData()
{
    Role* self = SelfRole();
    return self != nullptr ? self->Data() : nullptr;
}

// The ids scripts give where a wrong text is their own mistake.
uint64_t StrictGuid(std::string_view text)
{
    // ParseGuid keeps a bad text apart from the valid id 0, so "0" passes here while "12x" raises
    // the error below.
    const std::optional<uint64_t> id = RoleQueriesScriptAPI::ParseGuid(text);
    if (!id)
    {
        throw Platform::Lua::LuaException("not a role id: \"" + std::string(text) + "\"");
    }
    return *id;
}

// The NPC role of an id, made empty when no role has it; null when a role of another type has it.
Role* NpcRole(const std::string& guid)
{
    RoleManager* roles = Managers::Role();
    // The text is only checked when a role manager exists: without one, even a malformed id gives
    // null and no error.
    return roles != nullptr ? roles->GetOrCreateRole(eRoleType::Npc, StrictGuid(guid)) : nullptr;
}

// For callers that go on to dereference the role: it never returns null. The error is raised both
// when a role of another type has the id and when there is no role manager.
Role* NpcRoleOrError(const std::string& guid)
{
    Role* npc = NpcRole(guid);
    if (npc == nullptr)
    {
        throw Platform::Lua::LuaException("no NPC role has the id " + guid);
    }
    return npc;
}

std::optional<role_attr> AttrOf(int32_t att)
{
    // Scripts pass plain numbers, so the range is tested before the cast. The max enumerator is
    // the end mark and no attribute, hence >= and not >.
    if (att < 0 || att >= static_cast<int32_t>(role_attr::role_attr_max))
    {
        return std::nullopt;
    }
    return static_cast<role_attr>(att);
}

// The same check against the extended enumeration's own end. The two number ranges are separate,
// so one number can name a different attribute in each.
std::optional<role_attr_ext> AttrExtOf(int32_t att)
{
    if (att < 0 || att >= static_cast<int32_t>(role_attr_ext::role_attr_ext_max))
    {
        return std::nullopt;
    }
    return static_cast<role_attr_ext>(att);
}

// The member pointer picks which name is read. A missing role, an unreadable id and an empty name
// all give the same fallback text, so scripts cannot tell them apart.
std::string NameOr(const std::string& guid, const std::string& (RoleData::*name)() const, const char* none)
{
    const RoleData* data = DataOf(Lookup::OwnZero, guid);
    if (data == nullptr || (data->*name)().empty())
    {
        return none;
    }
    return (data->*name)();
}

// The clothes or wing record scripts mean by an id: the own role's for 0, the live role's, else the one
// the role manager kept for that id.
template <class Record>
std::shared_ptr<const Record> RecordOf(const std::string& guid,
                                       const std::shared_ptr<Record>& (RoleData::*own)() const,
                                       std::shared_ptr<const Record> (RoleManager::*kept)(uint64_t) const)
{
    // The lenient parse is used: a text that is no id means no record, not a script error.
    const std::optional<uint64_t> id = RoleQueriesScriptAPI::ParseGuid(guid);
    const RoleManager* roles = Managers::Role();
    if (!id || roles == nullptr)
    {
        return nullptr;
    }
    // Passing false lets the own role be found by its real id as well as by 0.
    Role* role = *id == 0 ? Self(*roles) : roles->GetRole(*id, false);
    if (role != nullptr && (role->Data()->*own)() != nullptr)
    {
        return (role->Data()->*own)();
    }
    // Reached when no live role was found and also when the live role has no record yet. For "0"
    // without a usable own role the manager is asked with id 0.
    return (roles->*kept)(*id);
}

// Binds the live getter and the kept getter of the same kind of record. The two must stay paired,
// or a role would answer differently once it is no longer live.
std::shared_ptr<const RoleAllClothInfo> ClothOf(const std::string& guid)
{
    return RecordOf(guid, &RoleData::AllClothInfo, &RoleManager::SharedRoleCurDressInfoByGuid);
}

std::shared_ptr<const RoleAllWingInfo> WingOf(const std::string& guid)
{
    return RecordOf(guid, &RoleData::AllWingInfo, &RoleManager::SharedRoleCurWingInfoByGuid);
}

// The record's own list of owned looks, shared with the record: a collection that comes later replaces
// the record whole and leaves the held list as it was. None without a record.
template <class Record> RoleQueriesScriptAPI::OwnedLooks LooksOf(const std::shared_ptr<const Record>& record)
{
    if (record == nullptr)
    {
        return RoleQueriesScriptAPI::OwnedLooks(nullptr);
    }
    // This shared pointer points at the list but owns the whole record. A script holding the list
    // therefore keeps the record alive even after the role has switched to a new one.
    return RoleQueriesScriptAPI::OwnedLooks(
        std::shared_ptr<const std::vector<EachClothInfo>>(record, &record->all));
}

// Find gives a pointer to the stored time, null when the id has no entry. A missing own role takes
// the same path, so both read as "0".
std::string ExpiryOf(const RoleData::ExpireMap& (RoleData::*expiry)() const, int32_t id)
{
    const RoleData* data = SelfData();
    const int64_t* time = data != nullptr ? (data->*expiry)().Find(id) : nullptr;
    return time != nullptr ? std::to_string(*time) : "0";
}

uint32_t ColorPlan(const std::optional<std::string>& guid, uint32_t RoleModel::*plan)
{
    // Nil and empty are answered before the strict check, so a script may pass an unset id without
    // raising an error.
    if (!guid || guid->empty())
    {
        return 0;
    }
    // Called only for the error it raises; the value is dropped. FindRole alone would turn a
    // malformed id into a silent 0.
    StrictGuid(*guid);
    // The own role is left out, so its id gives 0 here. Its plans come from GetSelfDyePlanId,
    // which reads the role data and not the model.
    Role* role = RoleQueriesScriptAPI::FindRole(Lookup::OthersOnly, *guid);
    const RoleModel* model = role != nullptr ? role->Model() : nullptr;
    return model != nullptr ? model->*plan : 0;
}

} // namespace

std::optional<uint64_t> RoleQueriesScriptAPI::ParseGuid(std::string_view text)
{
    // The result is optional because 0 is a meaningful id: several lookup rules read it as the own
    // role, so it cannot also stand for a failed parse.
    uint64_t id = 0;
    if (!Platform::Runtime::TryParse(text, id))
    {
        return std::nullopt;
    }
    return id;
}

Role* RoleQueriesScriptAPI::FindRole(Lookup rule, std::string_view text, eRoleType type)
{
    const RoleManager* roles = Managers::Role();
    if (roles == nullptr)
    {
        return nullptr;
    }
    // Handled before the parse because the text is a name here; ParseGuid would reject nearly
    // every nickname.
    if (rule == Lookup::NickName)
    {
        return roles->GetRoleByName(std::string(text));
    }
    const std::optional<uint64_t> id = ParseGuid(text);
    if (!id)
    {
        return nullptr;
    }
    switch (rule)
    {
    case Lookup::OwnZero:
        return *id == 0 ? Self(*roles) : roles->GetRole(*id, false);
    case Lookup::Template:
    {
        // The full id is tried first, so a live role with that id wins over one whose template has
        // the same number.
        Role* role = *id == 0 ? Self(*roles) : roles->GetRole(*id, false);
        if (role == nullptr)
        {
            // Keeps the low 32 bits and reads them as signed: "4294967301" (2^32 + 5) becomes
            // template 5, and "4294967295" becomes -1.
            const auto templateId = static_cast<int32_t>(static_cast<uint32_t>(*id));
            // The role found comes back through the role argument, which is null on entry. With
            // "0" and no own role, this searches for template 0.
            roles->FindRoleOnceUnSafe(type, templateId, role, type == eRoleType::Player);
        }
        return role;
    }
    case Lookup::Plain:
        // Zero is refused before the manager is asked, so under this rule it never stands for the
        // own role.
        return *id == 0 ? nullptr : roles->GetRole(*id, false);
    case Lookup::OthersOnly:
        // Zero gets no special meaning here; it is looked up like any other id.
        return roles->GetRole(*id, true);
    // Already answered above. The case stays so that the switch names each rule, and it falls
    // through to the null below.
    case Lookup::NickName:
        break;
    }
    return nullptr;
}

// ---- own role ------------------------------------------------------------------------------------

std::string RoleQueriesScriptAPI::GetINickName()
{
    const RoleData* data = SelfData();
    return data != nullptr ? data->NickName() : std::string();
}

std::string RoleQueriesScriptAPI::GetPlayerSelfGUID()
{
    // Without an own role the answer is "0", the same text the own-zero rule reads as the own
    // role. Passing it on to such a query then finds nothing.
    const Role* self = SelfRole();
    return std::to_string(self != nullptr ? self->ID() : 0);
}

uint32_t RoleQueriesScriptAPI::GetSelfTemplateID()
{
    const Role* self = SelfRole();
    // The default is 1 here, while GetRoleTemplateID answers 0 when no role is found.
    return self != nullptr ? self->TemplateID() : 1;
}

uint32_t RoleQueriesScriptAPI::GetSelfDyePlanId(int32_t partIndex)
{
    const RoleData* data = SelfData();
    if (data == nullptr)
    {
        return 0;
    }
    // Any index below 2, negatives included, reads the first plan; 2 and above read the second.
    return partIndex < 2 ? data->RoleDyeIDPlan1() : data->RoleDyeIDPlan2();
}

int32_t RoleQueriesScriptAPI::GetIAttr(int32_t att)
{
    const Role* self = SelfRole();
    const std::optional<role_attr> attr = AttrOf(att);
    // An attribute number out of range, a missing own role and a real value of zero all read as 0.
    return self != nullptr && attr && self->Attribute() != nullptr ? self->Attribute()->Get(*attr) : 0;
}

int32_t RoleQueriesScriptAPI::GetIAttr(role_attr att)
{
    return GetIAttr(static_cast<int32_t>(att));
}

std::string RoleQueriesScriptAPI::GetIAttrEx(role_attr_ext att)
{
    return GetIAttrEx(static_cast<int32_t>(att));
}

std::string RoleQueriesScriptAPI::GetIAttrEx(int32_t att)
{
    const Role* self = SelfRole();
    const std::optional<role_attr_ext> attr = AttrExtOf(att);
    // Failure gives an empty text, not "0", so scripts can tell it from an attribute that really
    // is zero.
    if (self == nullptr || !attr || self->Attribute() == nullptr)
    {
        return {};
    }
    return std::to_string(self->Attribute()->Get(*attr));
}

std::string RoleQueriesScriptAPI::GetDepositGold()
{
    const Role* self = SelfRole();
    // As with the extended attributes, an empty text means the amount could not be read, while "0"
    // is a real amount.
    if (self == nullptr || self->Attribute() == nullptr)
    {
        return {};
    }
    return std::to_string(self->Attribute()->GetDepositGold());
}

int32_t RoleQueriesScriptAPI::GetRoleCustomIntData(const std::string& key)
{
    const RoleData* data = SelfData();
    // The -1 covers only the missing own role; what an unknown key gives is up to the role data.
    return data != nullptr ? data->GetCustomIntData(key) : -1;
}

std::string RoleQueriesScriptAPI::GetRoleCustomStrData(const std::string& key)
{
    const RoleData* data = SelfData();
    return data != nullptr ? data->GetCustomStrData(key) : std::string();
}

// ---- any role ------------------------------------------------------------------------------------

std::optional<std::string> RoleQueriesScriptAPI::GetRoleNickNameByGuid(const std::string& guid)
{
    const RoleData* data = DataOf(Lookup::OwnZero, guid);
    // Nil means no role was found. A role that has no nickname yet gives an empty text instead.
    return data != nullptr ? std::optional<std::string>(data->NickName()) : std::nullopt;
}

std::optional<std::string> RoleQueriesScriptAPI::GetRoleGuidByNickName(const std::optional<std::string>& nickName)
{
    const Role* role = nickName ? FindRole(Lookup::NickName, *nickName) : nullptr;
    return role != nullptr ? std::optional<std::string>(std::to_string(role->ID())) : std::nullopt;
}

uint32_t RoleQueriesScriptAPI::GetRoleTemplateID(const std::string& guid)
{
    const Role* role = FindRole(Lookup::OwnZero, guid);
    return role != nullptr ? role->TemplateID() : 0;
}

eRoleType RoleQueriesScriptAPI::GetRoleType(const std::string& guid)
{
    const Role* role = FindRole(Lookup::OwnZero, guid);
    // Count is the enumeration's end value and serves as "no role found", so callers should test
    // for it before using the type as an index.
    return role != nullptr ? role->RoleType() : eRoleType::Count;
}

int32_t RoleQueriesScriptAPI::GetRoleAttr(const std::string& guid, role_attr att)
{
    return GetRoleAttr(guid, static_cast<int32_t>(att));
}

int32_t RoleQueriesScriptAPI::GetRoleAttr(const std::string& guid, int32_t att)
{
    const Role* role = FindRole(Lookup::OwnZero, guid);
    const std::optional<role_attr> attr = AttrOf(att);
    return role != nullptr && attr && role->Attribute() != nullptr ? role->Attribute()->Get(*attr) : 0;
}

bool RoleQueriesScriptAPI::IsPlayerSelf(const std::string& guid)
{
    // The plain rule makes "0" answer false, although other queries read it as the own role.
    // Testing for null first also keeps two missing roles from comparing equal.
    const Role* role = FindRole(Lookup::Plain, guid);
    return role != nullptr && role == SelfRole();
}

bool RoleQueriesScriptAPI::HasRole(const std::string& roleGuid)
{
    // Asks the manager directly, so "0" is not turned into the own role as it is under the
    // own-zero rule. An unreadable id is simply false.
    const std::optional<uint64_t> id = ParseGuid(roleGuid);
    const RoleManager* roles = Managers::Role();
    return id && roles != nullptr && roles->GetRole(*id, false) != nullptr;
}

int32_t RoleQueriesScriptAPI::GetRoleModelID(uint64_t guid)
{
    const RoleManager* roles = Managers::Role();
    // The id is a number here and 0 is not mapped to the own role.
    const Role* role = roles != nullptr ? roles->GetRole(guid, false) : nullptr;
    return role != nullptr && role->Model() != nullptr ? role->Model()->ModelID() : 0;
}

std::optional<std::vector<std::shared_ptr<buff_info>>> RoleQueriesScriptAPI::GetRoleNormalBuffByGuid(
    const std::string& guid)
{
    RoleData* data = DataOf(Lookup::OwnZero, guid);
    if (data == nullptr)
    {
        // Nil tells a missing role apart from a role without buffs, which gives an empty list.
        return std::nullopt;
    }
    // A new list of copies where the runtime hands the role's own records: the role data keeps its buffs
    // by value (a table slot can move), every change stores a new record and none is changed in place,
    // and scripts only read them, so a copy reads exactly as the role's record would.
    std::vector<std::shared_ptr<buff_info>> buffs;
    for (const auto& [id, buff] : data->BuffData())
    {
        buffs.push_back(std::make_shared<buff_info>(buff));
    }
    return buffs;
}

uint32_t RoleQueriesScriptAPI::GetRoleColorPlan1(const std::optional<std::string>& guid)
{
    return ColorPlan(guid, &RoleModel::CurModelDyeIDPlan1);
}

uint32_t RoleQueriesScriptAPI::GetRoleColorPlan2(const std::optional<std::string>& guid)
{
    return ColorPlan(guid, &RoleModel::CurModelDyeIDPlan2);
}

int32_t RoleQueriesScriptAPI::GetRoleDistance(const std::optional<std::string>& firstGuid,
                                              const std::string& secondGuid)
{
    if (!firstGuid)
    {
        return 0;
    }
    // A malformed first id is logged and answered with 0, while a malformed second id raises a
    // script error below. Keep the difference in mind when changing either check.
    if (!ParseGuid(*firstGuid))
    {
        CorvaFramework::CDebug::LogError("模型guid参数错误:" + *firstGuid);
        return 0;
    }
    const Role* first = FindRole(Lookup::OthersOnly, *firstGuid);
    if (first == nullptr)
    {
        return 0;
    }
    // Only the exact text "0" means the own role. A variant such as "00" passes the strict check
    // and is then looked up as id 0 among the other roles.
    if (secondGuid != "0")
    {
        StrictGuid(secondGuid);
    }
    // The own role's real id finds nothing under this rule, so the distance to it must be asked
    // for with "0".
    const Role* second = secondGuid == "0" ? SelfRole() : FindRole(Lookup::OthersOnly, secondGuid);
    if (second == nullptr || first->Model() == nullptr || second->Model() == nullptr)
    {
        return 0;
    }
    const CorvaFramework::Tile a = first->Model()->LogicPos();
    const CorvaFramework::Tile b = second->Model()->LogicPos();
    // Widened: positions far apart must not overflow the difference.
    const int64_t dx = std::llabs(static_cast<int64_t>(a.x) - b.x);
    const int64_t dz = std::llabs(static_cast<int64_t>(a.z) - b.z);
    // The larger axis counts, so a diagonal step costs one: tiles (10, 4) and (7, 9) differ by 3
    // and 5 and give 5. The cap keeps a widened difference from wrapping to a negative number in
    // the narrower return type.
    return static_cast<int32_t>(std::min<int64_t>(std::max(dx, dz), INT32_MAX));
}

// ---- NPCs ----------------------------------------------------------------------------------------

std::optional<std::string> RoleQueriesScriptAPI::GetNpcNameByGuid(const std::optional<std::string>& id)
{
    if (!id)
    {
        return std::nullopt;
    }
    // May create an empty NPC role, so an unknown id normally gives that new role's nickname and
    // not nil. Nil is left for an id held by another type of role, or for no role manager.
    const Role* npc = NpcRole(*id);
    return npc != nullptr ? std::optional<std::string>(npc->Data()->NickName()) : std::nullopt;
}

std::optional<std::string> RoleQueriesScriptAPI::GetNpcIdByGuid(const std::optional<std::string>& guid)
{
    if (!guid)
    {
        return std::nullopt;
    }
    // Raises an error instead of returning null, so the role is used below without a check.
    const Role* npc = NpcRoleOrError(*guid);
    const RoleModel* model = npc->Model();
    // A model with a cloth id is identified by the special NPC id from the role data. Otherwise
    // the model id is the answer, or "0" while the role has no model.
    if (model != nullptr && model->ClothID() != 0)
    {
        return std::to_string(npc->Data()->SpecialNpcTid());
    }
    return std::to_string(model != nullptr ? model->ModelID() : 0);
}

std::optional<std::string> RoleQueriesScriptAPI::GetNpcTemplateIdByGuid(const std::optional<std::string>& guid)
{
    if (!guid)
    {
        return std::nullopt;
    }
    // Reading the template may itself create the NPC role, so asking for an unknown id leaves an
    // empty role behind in the manager.
    return std::to_string(NpcRoleOrError(*guid)->TemplateID());
}

// ---- titles and relations ------------------------------------------------------------------------

std::string RoleQueriesScriptAPI::GetRoleTitleName(const std::string& guid)
{
    const RoleData* data = DataOf(Lookup::OwnZero, guid);
    return data != nullptr ? data->GetTitleName() : std::string();
}

uint32_t RoleQueriesScriptAPI::GetRoleCurrentTitleId(const std::string& guid)
{
    const RoleData* data = DataOf(Lookup::OwnZero, guid);
    return data != nullptr ? data->GetCurrentTitleId() : 0;
}

int32_t RoleQueriesScriptAPI::GetRoleTitleCount(const std::string& guid)
{
    const RoleData* data = DataOf(Lookup::OwnZero, guid);
    return data != nullptr ? static_cast<int32_t>(data->GetTitleList().size()) : 0;
}

std::string RoleQueriesScriptAPI::GetRoleSpouseName(const std::string& guid)
{
    // The fallback is the Chinese text for "unmarried"; the other relation names fall back to the
    // one for "none".
    return NameOr(guid, &RoleData::SpouseName, "未婚");
}

std::string RoleQueriesScriptAPI::GetRoloMasterName(const std::string& guid)
{
    return NameOr(guid, &RoleData::MasterName, "无");
}

std::string RoleQueriesScriptAPI::GetRoloGuildName(const std::string& guid)
{
    return NameOr(guid, &RoleData::GuildName, "无");
}

std::string RoleQueriesScriptAPI::GetRoloApprenticeName(const std::string& guid)
{
    return NameOr(guid, &RoleData::ApprenticeName, "无");
}

// ---- clothes and wings ---------------------------------------------------------------------------

int32_t RoleQueriesScriptAPI::GetRoleCurDressClothId(const std::string& guid)
{
    const std::shared_ptr<const RoleAllClothInfo> cloth = ClothOf(guid);
    return cloth != nullptr ? cloth->dressed_id : 0;
}

int32_t RoleQueriesScriptAPI::GetRoleCurDressWingId(const std::string& guid)
{
    // The wing queries share this lookup, so they can still answer for a role that is no longer
    // live as long as the manager kept its record.
    const std::shared_ptr<const RoleAllWingInfo> wing = WingOf(guid);
    return wing != nullptr ? wing->dressed_id : 0;
}

int32_t RoleQueriesScriptAPI::GetRoleCurWingLvl(const std::string& guid)
{
    const std::shared_ptr<const RoleAllWingInfo> wing = WingOf(guid);
    return wing != nullptr ? wing->level : 0;
}

int32_t RoleQueriesScriptAPI::GetRoleCurWingGrade(const std::string& guid)
{
    const std::shared_ptr<const RoleAllWingInfo> wing = WingOf(guid);
    return wing != nullptr ? wing->grade : 0;
}

int32_t RoleQueriesScriptAPI::GetRoleCurWingExp(const std::string& guid)
{
    const std::shared_ptr<const RoleAllWingInfo> wing = WingOf(guid);
    return wing != nullptr ? wing->exp : 0;
}

std::string RoleQueriesScriptAPI::GetMainRoleClothesExpireTimeById(int32_t clothId)
{
    return ExpiryOf(&RoleData::AllClothExpireData, clothId);
}

std::string RoleQueriesScriptAPI::GetMainRoleWingsExpireTimeById(int32_t wingid)
{
    return ExpiryOf(&RoleData::AllWingExpireData, wingid);
}

// ---- tables ------------------------------------------------------------------------------------

std::string RoleQueriesScriptAPI::GetRoleHead(uint32_t id)
{
    // Template ids are 16-bit: a wider number names no row.
    const std::vector<std::shared_ptr<role>> rows =
        id <= UINT16_MAX ? roleDataPool::Instance().GetByKey1(static_cast<uint16_t>(id)) : std::vector<std::shared_ptr<role>>{};
    // The same default serves an id that is too wide, a template without rows and an empty first
    // row.
    return rows.empty() || rows.front() == nullptr ? "1900300010" : std::to_string(rows.front()->Head);
}

std::string RoleQueriesScriptAPI::GetPointDateConfig()
{
    const Role* self = SelfRole();
    if (self == nullptr || self->Attribute() == nullptr)
    {
        return {};
    }
    // The point table is keyed by a 16-bit profession, so the attribute value is narrowed to that
    // width before the lookup.
    const auto job = static_cast<uint16_t>(self->Attribute()->Get(role_attr::role_job));
    const std::shared_ptr<point> row = pointDataPool::Instance().Get(job);
    if (row == nullptr)
    {
        return {};
    }
    std::string text;
    // The order of this list is the order of the fields in the text, which scripts must split in
    // the same way.
    for (const uint8_t value : {row->Str, row->Int, row->Vit, row->End, row->Agi})
    {
        // The separator goes before each value except the first, as text is empty only then: 5, 3,
        // 0, 2, 1 gives "5_3_0_2_1". A zero is still written, so there are five fields whenever a
        // row exists.
        text += (text.empty() ? "" : "_") + std::to_string(value);
    }
    return text;
}

// ---- lists and level rows -----------------------------------------------------------------------

std::string RoleQueriesScriptAPI::GetActivity7TodayTimestamp()
{
    const RoleData* data = SelfData();
    return std::to_string(data != nullptr ? data->Activity7TodayTimestamp() : 0);
}

RoleQueriesScriptAPI::TitleList RoleQueriesScriptAPI::GetTitleList(const std::string& roleGuid)
{
    const RoleData* data = roleGuid == "0" ? SelfData() : nullptr;
    if (data == nullptr)
    {
        // Also reached for "0" when there is no own role; id 0 is then looked up among the others.
        // The own role's real id is excluded by this rule, so scripts must use "0" for it.
        data = DataOf(Lookup::OthersOnly, roleGuid);
    }
    return TitleList(data != nullptr ? data->SharedTitleList() : nullptr);
}

// Entries are shares of their list, which a notice replaces whole and never changes in place, so an
// entry a script keeps stays valid.
RoleQueriesScriptAPI::MentorBriefList RoleQueriesScriptAPI::GetMenorBriefInfo(bool isMaster)
{
    const RoleData* data = SelfData();
    if (data == nullptr)
    {
        return MentorBriefList(nullptr);
    }
    // The view takes a share of the list, so it stays readable after a notice has given the role
    // data a new one.
    return MentorBriefList(isMaster ? data->SharedMasterInfo() : data->SharedApprenticeInfo());
}

RoleQueriesScriptAPI::OwnedLooks RoleQueriesScriptAPI::GetRoleAllClothesInfo(const std::string& roleGuid)
{
    return LooksOf(ClothOf(roleGuid));
}

RoleQueriesScriptAPI::OwnedLooks RoleQueriesScriptAPI::GetRoleAllWingInfo(const std::string& roleGuid)
{
    return LooksOf(WingOf(roleGuid));
}

std::optional<std::vector<uint64_t>> RoleQueriesScriptAPI::GetWeaponList(uint16_t roleId, int32_t level, uint8_t grade)
{
    // The level 1 row only serves to prove that the template exists; nothing is read from it.
    if (!roleDataPool::Instance().Has(roleId, 1))
    {
        CorvaFramework::CDebug::Test("role == null");
        return std::nullopt;
    }
    const itemDataPool& items = itemDataPool::Instance();
    const item_equipDataPool& equips = item_equipDataPool::Instance();
    std::vector<uint64_t> weapons;
    // Walks the whole item table on each call, so the cost grows with the table and not with the
    // number of matches.
    for (const uint16_t key : items.GetAllKeys())
    {
        const std::shared_ptr<item> row = items.Get(key);
        // The item row's own columns are tested first, so the equipment table is only asked about
        // rows that pass them all.
        if (row == nullptr || row->Type != 1 || row->Level != level || row->Sex != 0 || row->User != 1 ||
            row->Grade != grade || row->BindType != 1)
        {
            continue;
        }
        // Both tables use the same key. An item without an equipment row is skipped by the null
        // check below.
        const std::shared_ptr<item_equip> equip = equips.Get(key);
        // A weapon can name up to three role templates, and a match in any one is enough: with
        // Role1 2 and Role2 5, it is listed for 2 and for 5.
        if (equip != nullptr && equip->Type == 1 &&
            (equip->Role1 == roleId || equip->Role2 == roleId || equip->Role3 == roleId))
        {
            weapons.push_back(equip->Id);
        }
    }
    // An empty list means that the template exists but nothing matched; nil is kept for an unknown
    // template.
    return weapons;
}

std::shared_ptr<role_extra> RoleQueriesScriptAPI::GetLevelExperience(uint32_t level)
{
    // The own role is only a precondition: none of its values are used, and the row depends on
    // level alone.
    return SelfRole() != nullptr ? role_extraDataPool::Get_role_extra(level) : nullptr;
}

// ---- fast PK -------------------------------------------------------------------------------------

bool RoleQueriesScriptAPI::GetRoleFastPKState()
{
    const RoleManager* roles = Managers::Role();
    // Reads as off when there is no role manager.
    return roles != nullptr && roles->FastPK();
}

void RoleQueriesScriptAPI::SetRoleFastPKState(bool state)
{
    // Without a role manager the new state is dropped silently, so a later read still gives false.
    if (RoleManager* roles = Managers::Role())
    {
        roles->SetFastPK(state);
    }
}

} // namespace CorvaGame
