#pragma once
// What window scripts ask about the roles in the scene (described in Game.bind under "CL"): names, ids,
// types, attributes, custom data, dye plans, distances, titles, relation names, worn clothes and wings,
// the role's lists, weapon lists, movement keys, level rows and the fast-PK flag. Lists come as shared
// read-only entries that outlive the role data's replacing them. Roles are found by one of the id-text
// rules of FindRole; nothing found answers each query's own default. Only the NPC queries change
// anything: they make an empty NPC role for an id no role has. Main thread only.

#include "framework/config/RowMapView.h"
#include "framework/utility/Logic_define.h"
#include "game/role/base/RoleDataRecords.h"
#include "game/role/base/RoleTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class role_extra;
class title;

namespace CorvaGame
{

class Role;

class RoleQueriesScriptAPI
{
public:
    enum class Lookup
    {
        // "0" is the own role (nothing without one); any other id the live role of that id.
        OwnZero,
        // As OwnZero, then the first live role of `type` whose template id is the id's low 32 bits as
        // a signed value, the own role skipped for players.
        Template,
        // The live role of that id, the own role included; 0 finds nothing.
        Plain,
        // The live role of that id, the own role excluded.
        OthersOnly,
        // The first live role whose nickname is the text exactly; an empty text finds nothing.
        NickName,
    };

    // The unsigned decimal id of a text as the runtime reads one (white space round it and a "+" allowed);
    // none for anything else (a minus before a non-zero number, hexadecimal, too large).
    static std::optional<uint64_t> ParseGuid(std::string_view text);
    // The role a text names by `rule`; null when nothing is found or there is no role manager.
    static Role* FindRole(Lookup rule, std::string_view text, eRoleType type = eRoleType::Player);

    // ---- own role --------------------------------------------------------------------------------
    static std::string GetINickName();
    static std::string GetPlayerSelfGUID();
    static uint32_t GetSelfTemplateID();
    static uint32_t GetSelfDyePlanId(int32_t partIndex);
    static int32_t GetIAttr(int32_t att);
    static int32_t GetIAttr(Logic_define::role_attr att);
    static std::string GetIAttrEx(int32_t att);
    static std::string GetIAttrEx(Logic_define::role_attr_ext att);
    static std::string GetDepositGold();
    static int32_t GetRoleCustomIntData(const std::string& key);
    static std::string GetRoleCustomStrData(const std::string& key);

    // ---- any role --------------------------------------------------------------------------------
    static std::optional<std::string> GetRoleNickNameByGuid(const std::string& guid);
    static std::optional<std::string> GetRoleGuidByNickName(const std::optional<std::string>& nickName);
    static uint32_t GetRoleTemplateID(const std::string& guid);
    static eRoleType GetRoleType(const std::string& guid);
    static int32_t GetRoleAttr(const std::string& guid, int32_t att);
    static int32_t GetRoleAttr(const std::string& guid, Logic_define::role_attr att);
    static bool IsPlayerSelf(const std::string& guid);
    static bool HasRole(const std::string& roleGuid);
    static int32_t GetRoleModelID(uint64_t guid);
    // A new list of copies of the role's buffs, in the role's order; none when no role is found. The role
    // replaces a buff record whole and never changes one, so a copy reads as its record would.
    static std::optional<std::vector<std::shared_ptr<buff_info>>> GetRoleNormalBuffByGuid(const std::string& guid);
    // A nil or empty text answers 0; a text that is not an id is a script error.
    static uint32_t GetRoleColorPlan1(const std::optional<std::string>& guid);
    static uint32_t GetRoleColorPlan2(const std::optional<std::string>& guid);
    // The larger of the x and z tile differences; 0 when either role is missing or the first is the own
    // role. "0" as the second id measures to the own role.
    static int32_t GetRoleDistance(const std::optional<std::string>& firstGuid, const std::string& secondGuid = "0");

    // ---- NPCs: the ids are strict (a text that is not an id is a script error) -----------------------
    static std::optional<std::string> GetNpcNameByGuid(const std::optional<std::string>& id);
    static std::optional<std::string> GetNpcIdByGuid(const std::optional<std::string>& guid);
    static std::optional<std::string> GetNpcTemplateIdByGuid(const std::optional<std::string>& guid);

    // ---- titles and relations --------------------------------------------------------------------
    static std::string GetRoleTitleName(const std::string& guid);
    static uint32_t GetRoleCurrentTitleId(const std::string& guid);
    static int32_t GetRoleTitleCount(const std::string& guid);
    static std::string GetRoleSpouseName(const std::string& guid);
    static std::string GetRoloMasterName(const std::string& guid);
    static std::string GetRoloGuildName(const std::string& guid);
    static std::string GetRoloApprenticeName(const std::string& guid);

    // ---- clothes and wings: the own role's record for "0", the live role's, else the kept one --------
    static int32_t GetRoleCurDressClothId(const std::string& guid);
    static int32_t GetRoleCurDressWingId(const std::string& guid);
    static int32_t GetRoleCurWingLvl(const std::string& guid);
    static int32_t GetRoleCurWingGrade(const std::string& guid);
    static int32_t GetRoleCurWingExp(const std::string& guid);
    // The own role's expiry time as decimal text; "0" without own role or entry.
    static std::string GetMainRoleClothesExpireTimeById(int32_t clothId);
    static std::string GetMainRoleWingsExpireTimeById(int32_t wingid);

    // ---- tables --------------------------------------------------------------------------------
    // The Head column of the template's first role row as decimal text; "1900300010" without one.
    static std::string GetRoleHead(uint32_t id);
    // The point row of the own profession as "Str_Int_Vit_End_Agi"; empty without own role or row.
    static std::string GetPointDateConfig();

    // ---- lists and level rows: shared with the script, read only -------------------------------------
    // The own role's seven-day stamp as decimal text; "0" without own role.
    static std::string GetActivity7TodayTimestamp();
    // The role's own title list (the title notice refills it in place): the own role for "0", else any
    // other role by its id; none (nil) when not found.
    using TitleList = CorvaFramework::KeyListView<std::shared_ptr<const title>>;
    static TitleList GetTitleList(const std::string& roleGuid);
    // The own role's own list of masters or apprentices (a notice replaces it whole); nil without own role.
    using MentorBriefList = CorvaFramework::KeyListView<mentor_brief>;
    static MentorBriefList GetMenorBriefInfo(bool isMaster);
    // The owned clothes or wings of the record the id names (as the worn-cloth queries find it): the
    // record's own list, read only; none (nil) without a record.
    using OwnedLooks = CorvaFramework::KeyListView<EachClothInfo>;
    static OwnedLooks GetRoleAllClothesInfo(const std::string& roleGuid);
    static OwnedLooks GetRoleAllWingInfo(const std::string& roleGuid);
    // The equipment ids of weapons for that role template, level and grade, each once, in the item
    // table's key order; none when the role table has no row for the template at level 1.
    static std::optional<std::vector<uint64_t>> GetWeaponList(uint16_t roleId, int32_t level, uint8_t grade);
    // The level's row of the level table, or a new row halfway between its neighbours; none without
    // own role or a neighbour.
    static std::shared_ptr<role_extra> GetLevelExperience(uint32_t level);

    // ---- fast PK ---------------------------------------------------------------------------------
    static bool GetRoleFastPKState();
    static void SetRoleFastPKState(bool state);

    RoleQueriesScriptAPI() = delete;
};

} // namespace CorvaGame
