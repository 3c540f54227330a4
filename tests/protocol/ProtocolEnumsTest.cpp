// The enumerations of the message descriptions: every one that the message layouts declare, in the
// type registry under its full name with all its members, and spot values of the generated C++.
#include "protocol/dispatch/ProtocolEnums.h"

#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientGSMessages.h"
#include "protocol/messages/FightDataMessages.h"
#include "protocol/messages/LogicDefine.h"

#include "platform/runtime/TypeRegistry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

using namespace NetworkProtocol;
using Platform::Runtime::TypeInfo;
using Platform::Runtime::TypeKind;
using Platform::Runtime::TypeRegistry;

namespace
{

// Looks an enumeration up by its dotted registry name and gives null if there is none, which is
// why callers assert on the result before using it. Registration runs before each lookup, so every
// test works alone and in any order; Register therefore has to stand being called many times.
const TypeInfo* Registered(const char* fullName)
{
    ProtocolEnums::Register();
    return TypeRegistry::Instance().Find(fullName);
}

} // namespace

// Checks the list and the generated code against each other in both directions: each listed name
// must be registered with the right number of members, and each generated name must be in the
// list. A new enumeration fails this test until it gets a row.
TEST(ProtocolEnums, EveryEnumerationOfTheMessagesIsRegisteredWithAllItsMembers)
{
    // One expected enumeration. The count is of names, not of distinct values, and cannot be
    // worked out from the largest value alone. FightActionType runs from -1 to 10 and has 12
    // members, but role_attr has 440 members while its role_attr_max is 500.
    struct Case
    {
        // Namespace, enclosing class if there is one, and enumeration, joined by dots. The same
        // class name occurs under two namespaces, as in NetworkProtocol.Logic_define and
        // CorvaGame.Logic_define, so the prefix is part of the key.
        const char* fullName;
        // Names that share a value each count: guild_member_job_begin and guild_member_normal are
        // both 0 and make two of the 10 members of guild_member_job.
        size_t members;
    };
    // By the message layouts that declare them, with their bounds and aliases counted as members.
    const Case cases[] = {
        {"NetworkProtocol.EObjType", 16},
        {"NetworkProtocol.Logic_define.guild_operate_type", 25},
        {"NetworkProtocol.Logic_define.guild_member_job", 10},
        {"NetworkProtocol.Logic_define.guild_permission", 35},
        {"NetworkProtocol.Logic_define.guild_building_type", 5},
        {"NetworkProtocol.Logic_define.guild_status", 5},
        {"NetworkProtocol.Logic_define.guild_member_status", 7},
        {"NetworkProtocol.Logic_define.guild_config_type", 1},
        {"NetworkProtocol.Logic_define.rank_list_type", 21},
        {"NetworkProtocol.Logic_define.eMail_Type", 2},
        {"NetworkProtocol.MailStatus", 5},
        {"NetworkProtocol.ClientType", 4},
        {"CorvaGame.Logic_define.role_attr", 440},
        {"CorvaGame.Logic_define.role_attr_ext", 20},
        {"NetworkProtocol.Logic_define.player_switch_type", 13},
        {"NetworkProtocol.QuestDataDefine.quest_state", 9},
        {"NetworkProtocol.Logic_define.MoneyExchType", 6},
        {"NetworkProtocol.Logic_define.warehousecoin_operation_type", 2},
        {"NetworkProtocol.Logic_define.container_type", 9},
        {"NetworkProtocol.Logic_define.item_equip_site", 12},
        {"NetworkProtocol.Logic_define.item_pet_equip_site", 5},
        {"NetworkProtocol.Logic_define.item_create_ntf", 3},
        {"NetworkProtocol.Logic_define.item_attr", 28},
        {"NetworkProtocol.FightActionType", 12},
        {"NetworkProtocol.FightResultType", 13},
        {"NetworkProtocol.FightWinLoseType", 7},
        {"NetworkProtocol.FighterType", 5},
        {"NetworkProtocol.fight_group_side", 5},
        {"NetworkProtocol.TeamOperationType", 15},
        {"NetworkProtocol.TeamJoinResponseType", 5},
        {"CorvaGame.ECmdType", 44},
        {"NetworkProtocol.pet_container_type", 2},
        {"NetworkProtocol.pet_train_sub_type", 19},
        {"NetworkProtocol.eGuardOpeType", 4},
        {"NetworkProtocol.eLineupSetOpeType", 11},
        {"NetworkProtocol.expand_site_type", 4},
        {"NetworkProtocol.ContactType", 5},
        {"NetworkProtocol.ContactConfigType", 5},
        {"NetworkProtocol.CoupleCheckType", 7},
        {"NetworkProtocol.CoupleOpeType", 8},
        {"NetworkProtocol.pvp_entry_type", 4},
        {"NetworkProtocol.pvp_battlefield_count_down_type", 5},
        {"NetworkProtocol.pvp_fight_camp_type", 4},
        {"NetworkProtocol.TransferType", 7},
        {"NetworkProtocol.AutoHealType", 5},
    };
    // Filled while the rows are checked and used afterwards for the reverse check. Being a set, it
    // holds a name once even if a row is repeated, so its size is the number of different names.
    std::set<std::string> listed;
    for (const Case& c : cases)
    {
        listed.insert(c.fullName);
        const TypeInfo* type = Registered(c.fullName);
        // A missing type ends the whole test here, because the next two checks dereference the
        // pointer. The rows after it and the reverse check are then not run, so one failure may
        // hide others.
        ASSERT_NE(type, nullptr) << c.fullName;
        // The registry can be asked about types in general, so finding the name is not enough: it
        // must also be known as an enumeration.
        EXPECT_TRUE(type->IsEnum()) << c.fullName;
        EXPECT_EQ(type->EnumMembers().size(), c.members) << c.fullName;
    }
    // And no enumeration of the descriptions is missing from the list above.
    for (const char* name : ProtocolEnums::FullNames())
    {
        // The failure message gives the generated name that still needs a row above.
        EXPECT_EQ(listed.count(name), 1u) << name;
    }
    // The loop has shown that every generated name is listed. As long as no generated name
    // repeats, equal sizes then also mean that the list holds nothing the generator does not know.
    EXPECT_EQ(ProtocolEnums::FullNames().size(), listed.size());
}

// Compares each number in three places: the C++ enumerator, the member in the registry and the
// literal written here. The enumerator and the registry could agree with each other and both be
// off, which only the literal would show.
TEST(ProtocolEnums, SpotValuesOfTheGeneratedEnumerations)
{
    // One member to check. The registry name and the C++ type are given separately because their
    // spelling can differ: role_attr is registered under CorvaGame, yet is reached here through
    // the same unqualified Logic_define as the guild enumerations.
    struct Case
    {
        const char* fullName;
        // The SPOT macro makes this text from the enumerator itself, so the name looked up in the
        // registry is always spelled like the C++ one, and a misspelled member does not compile.
        const char* member;
        // Widened to 64 bits so that one field serves every underlying type: -1 of
        // FIGHT_ACTION_NONE stays negative and 0x70000000 of guild_member_impeach_all fits.
        int64_t cpp; // the generated C++ member
        // The expected number, which both the enumerator and the registry member are held against.
        int64_t value;
    };
    // clang-format off
#define SPOT(fullName, Type, member, value) {fullName, #member, static_cast<int64_t>(Type::member), value}
    // clang-format on
    const Case cases[] = {
        SPOT("CorvaGame.ECmdType", CorvaGame::ECmdType, CMD_DEFENSE, 8),
        SPOT("CorvaGame.ECmdType", CorvaGame::ECmdType, CMD_DEL_FIGHTER, 10),
        SPOT("CorvaGame.ECmdType", CorvaGame::ECmdType, CMD_CATCH, 42),
        SPOT("CorvaGame.ECmdType", CorvaGame::ECmdType, CMD_COUNT, 43),
        SPOT("NetworkProtocol.FightActionType", FightActionType, FIGHT_ACTION_NONE, -1),
        SPOT("NetworkProtocol.FightActionType", FightActionType, FIGHT_ACTION_TYPE_AUTO, 9),
        SPOT("NetworkProtocol.FightActionType", FightActionType, FIGHT_ACTION_TYPE_MAX, 10),
        SPOT("NetworkProtocol.FightResultType", FightResultType, FIGHT_RESULT_PVE_FIELD, 8),
        SPOT("NetworkProtocol.FightResultType", FightResultType, FIGHT_RESULT_MAX, 12),
        SPOT("NetworkProtocol.FightWinLoseType", FightWinLoseType, FIGHT_WIN_LOSE_ESCAPE, 6),
        SPOT("NetworkProtocol.FighterType", FighterType, FIGHTER_TYPE_NONE, -1),
        SPOT("NetworkProtocol.FighterType", FighterType, FIGHTER_TYPE_GUARD, 3),
        SPOT("NetworkProtocol.fight_group_side", fight_group_side, fight_group_side_viewer, 3),
        SPOT("NetworkProtocol.TeamOperationType", TeamOperationType, TEAM_OPERATION_AUTO_MATCH, 12),
        SPOT("NetworkProtocol.TeamOperationType", TeamOperationType, TEAM_OPERATION_COUNT, 14),
        SPOT("NetworkProtocol.TeamJoinResponseType", TeamJoinResponseType, GS_JOIN_RESPONSE_ACCEPT, 1),
        SPOT("NetworkProtocol.TeamJoinResponseType", TeamJoinResponseType, GS_JOIN_RESPONSE_QUEST_FORBIDDEN,
             3),
        SPOT("NetworkProtocol.TeamJoinResponseType", TeamJoinResponseType, GS_JOIN_RESPONSE_COUNT, 4),
        SPOT("NetworkProtocol.pet_container_type", pet_container_type, pet_warehouse, 1),
        SPOT("NetworkProtocol.pet_train_sub_type", pet_train_sub_type, pet_train_hantch, 10),
        SPOT("NetworkProtocol.pet_train_sub_type", pet_train_sub_type, pet_train_recover_super, 18),
        SPOT("NetworkProtocol.eGuardOpeType", eGuardOpeType, GUARD_UP_QUALITY, 3),
        SPOT("NetworkProtocol.eLineupSetOpeType", eLineupSetOpeType, LINEUP_SET_SEAT, 3),
        SPOT("NetworkProtocol.eLineupSetOpeType", eLineupSetOpeType, LINEUP_EX_POS, 6),
        SPOT("NetworkProtocol.eLineupSetOpeType", eLineupSetOpeType, LINEUP_OPE_END, 10),
        SPOT("NetworkProtocol.expand_site_type", expand_site_type, pet_slot_expand, 3),
        SPOT("NetworkProtocol.ContactType", ContactType, CONTACT_BLACKLIST, 3),
        SPOT("NetworkProtocol.ContactConfigType", ContactConfigType, CONTACT_CONFIG_FRIEND_ONLINE_REMIND, 8),
        SPOT("NetworkProtocol.ContactConfigType", ContactConfigType, CONTACT_CONFIG_AUTO_REPLY_MESSAGE, 16),
        SPOT("NetworkProtocol.CoupleCheckType", CoupleCheckType, CHECK_WEDDING_WALK, 6),
        SPOT("NetworkProtocol.CoupleOpeType", CoupleOpeType, COUPLE_OPE_DIV_SUE_SURE, 5),
        SPOT("NetworkProtocol.CoupleOpeType", CoupleOpeType, COUPLE_OPE_END, 7),
        SPOT("NetworkProtocol.pvp_entry_type", pvp_entry_type, pvp_entry_at_once, 3),
        SPOT("NetworkProtocol.pvp_battlefield_count_down_type", pvp_battlefield_count_down_type,
             pvp_battlefield_count_down_fight_end, 4),
        SPOT("NetworkProtocol.pvp_fight_camp_type", pvp_fight_camp_type, pvp_fight_camp_total, 3),
        SPOT("NetworkProtocol.TransferType", TransferType, kTransferToQuest, 5),
        SPOT("NetworkProtocol.AutoHealType", AutoHealType, kPetCP, 4),
        SPOT("NetworkProtocol.EObjType", EObjType, E_OBJ_DUMMY, 14),
        SPOT("NetworkProtocol.EObjType", EObjType, E_OBJ_TYPE_NUM, 15),
        SPOT("NetworkProtocol.ClientType", ClientType, kIOS, 2),
        SPOT("NetworkProtocol.MailStatus", MailStatus, eMail_DeleteMail, 4),
        SPOT("NetworkProtocol.Logic_define.guild_operate_type", Logic_define::guild_operate_type,
             guild_operate_agree_applicant, 22),
        SPOT("NetworkProtocol.Logic_define.guild_member_job", Logic_define::guild_member_job,
             guild_member_normal, 0),
        SPOT("NetworkProtocol.Logic_define.guild_member_job", Logic_define::guild_member_job,
             guild_member_leader, 7),
        SPOT("NetworkProtocol.Logic_define.guild_permission", Logic_define::guild_permission,
             guild_permission_max, 64383),
        SPOT("NetworkProtocol.Logic_define.guild_permission", Logic_define::guild_permission,
             guild_permission_elite_default, 33),
        SPOT("NetworkProtocol.Logic_define.guild_member_status", Logic_define::guild_member_status,
             guild_member_impeach_all, 0x70000000),
        SPOT("NetworkProtocol.Logic_define.guild_building_type", Logic_define::guild_building_type,
             guild_building_base, 1),
        SPOT("NetworkProtocol.Logic_define.guild_building_type", Logic_define::guild_building_type,
             guild_building_academy, 4),
        SPOT("NetworkProtocol.Logic_define.guild_building_type", Logic_define::guild_building_type,
             guild_building_pharmacy, 5),
        SPOT("NetworkProtocol.Logic_define.rank_list_type", Logic_define::rank_list_type, rank_list_total,
             21),
        SPOT("NetworkProtocol.Logic_define.eMail_Type", Logic_define::eMail_Type, eMail_Type_User, 1),
        SPOT("NetworkProtocol.Logic_define.container_type", Logic_define::container_type, container_type_max,
             8),
        SPOT("NetworkProtocol.Logic_define.item_attr", Logic_define::item_attr, item_warehouse_move, 26),
        SPOT("NetworkProtocol.Logic_define.player_switch_type", Logic_define::player_switch_type,
             player_switch_type_athletics, 8),
        SPOT("NetworkProtocol.Logic_define.MoneyExchType", Logic_define::MoneyExchType, kBindIngot, 4),
        SPOT("NetworkProtocol.QuestDataDefine.quest_state", QuestDataDefine::quest_state, quest_delete, 8),
        SPOT("CorvaGame.Logic_define.role_attr", Logic_define::role_attr, role_exam_qualified, 191),
        SPOT("CorvaGame.Logic_define.role_attr", Logic_define::role_attr, role_dyn_att0, 300),
        SPOT("CorvaGame.Logic_define.role_attr", Logic_define::role_attr, role_attr_max, 500),
        SPOT("CorvaGame.Logic_define.role_attr_ext", Logic_define::role_attr_ext, role_gold_deposit, 6),
    };
#undef SPOT
    for (const Case& c : cases)
    {
        // Checked before the registry is touched, so a wrong C++ value is reported even if the
        // type turns out not to be registered.
        EXPECT_EQ(c.cpp, c.value) << c.fullName << "." << c.member;
        const TypeInfo* type = Registered(c.fullName);
        ASSERT_NE(type, nullptr) << c.fullName;
        // The search goes by name, so members that share a value stay apart: guild_member_normal
        // is found under its own name with value 0, although the value 0 is shown as
        // guild_member_job_begin.
        const auto* member = type->FindEnumMember(c.member);
        // The line after this reads through the pointer, so a missing member has to stop the test.
        ASSERT_NE(member, nullptr) << c.fullName << "." << c.member;
        EXPECT_EQ(member->value, c.value) << c.fullName << "." << c.member;
    }
}

// Covers the way from a number to its text, the opposite of the lookup by name above, along with
// the declared integer type and the way back from the C++ type to the registry entry.
TEST(ProtocolEnums, ValuesShowTheirNamesAtTheirDeclaredWidth)
{
    // One number to turn into text, together with the integer type its enumeration is declared
    // with.
    struct Case
    {
        const char* fullName;
        // Need not belong to a member: 99 is in no TeamJoinResponseType and has to come back as
        // its digits.
        int64_t value;
        // If several members have the value, this is the first one declared. For 0 in
        // guild_member_job that is guild_member_job_begin and not guild_member_normal.
        const char* text;
        // The width cannot be told from the values: EObjType is a byte and TeamJoinResponseType a
        // 32-bit integer, though the members of both are small numbers.
        TypeKind underlying;
    };
    // The rows cover a negative value, a count member, a shared value, an unsigned 32-bit type, a
    // plain byte value and a number without a member.
    const Case cases[] = {
        {"NetworkProtocol.FighterType", -1, "FIGHTER_TYPE_NONE", TypeKind::Int32},
        {"CorvaGame.ECmdType", 43, "CMD_COUNT", TypeKind::Int32}, // also the act-failed command's number
        {"NetworkProtocol.Logic_define.guild_member_job", 0, "guild_member_job_begin",
         TypeKind::Byte}, // first of two
        {"NetworkProtocol.Logic_define.guild_permission", 32768, "guild_permission_pharmacy",
         TypeKind::UInt32},
        {"NetworkProtocol.EObjType", 3, "E_OBJ_NPC", TypeKind::Byte},
        {"NetworkProtocol.TeamJoinResponseType", 99, "99", TypeKind::Int32}, // no member: the number
    };
    for (const Case& c : cases)
    {
        const TypeInfo* type = Registered(c.fullName);
        ASSERT_NE(type, nullptr) << c.fullName;
        // Unknown values must give text as well and not fail, since a number from the wire may
        // have no member.
        EXPECT_EQ(type->EnumToString(c.value), c.text) << c.fullName;
        // The underlying type is a registry entry of its own, reached by pointer, so it is checked
        // before its kind is read.
        ASSERT_NE(type->EnumUnderlyingType(), nullptr) << c.fullName;
        EXPECT_EQ(type->EnumUnderlyingType()->Kind(), c.underlying) << c.fullName;
        // Looks the entry up again by its C++ type and compares addresses. Both keys must lead to
        // the same entry, so two enumerations registered with one C++ type by mistake could not
        // both pass.
        EXPECT_EQ(TypeRegistry::Instance().Find(*type->CppType()), type) << c.fullName;
    }
}
