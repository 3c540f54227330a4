// The guild messages against hand-written bytes, and the guild rules beside them: member requests
// of the window scripts, event lines and the permission tables.
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/GuildRules.h"

#include "tests/protocol/MessageTestSupport.h"

#include <gtest/gtest.h>

using namespace CorvaFramework;
using namespace NetworkProtocol;
using namespace Logic_define;
using namespace MessageTest;

// The count field, not the length of the list, decides how many ids are written. More ids than the
// count are left out, while fewer make the writing fail.
TEST(GuildMessages, AMemberRequestWritesOnlyAsManyIdsAsItsCount)
{
    auto all = GuildMemberListReq::Create();
    all->query_list = {42}; // the object may hold an id that a count of 0 leaves out
    EXPECT_EQ(Body(*all), B({0, 0}));

    auto two = GuildMemberListReq::Create();
    two->query_num = 2;
    // The second id has eight different bytes, so the expected 8 down to 1 proves that the low
    // byte goes first.
    two->query_list = {1, 0x0102030405060708ull};
    EXPECT_EQ(Body(*two), Concat({B({2, 0}), B({1, 0, 0, 0, 0, 0, 0, 0}), B({8, 7, 6, 5, 4, 3, 2, 1})}));
    // Two ids cannot satisfy a count of 3, and the writer throws instead of padding or lowering
    // the count.
    two->query_num = 3;
    EXPECT_THROW(Body(*two), WireWriteError);
}

TEST(GuildMessages, AScriptsMemberRequestSendsItsCountWithTheFirstIds)
{
    struct Case
    {
        int32_t count;
        const char* ids;
        std::vector<uint64_t> sent;
        bool sendable; // false: no request, nothing is sent
    };
    // The count may fall short of the ids in the text but not exceed them. Text that is no
    // unsigned 64-bit number gives no request at all: "-1" must not wrap round to a huge id as
    // strtoull would let it, and 18446744073709551616 is 2^64, one more than fits.
    const Case cases[] = {
        {2, "11,22", {11, 22}, true}, {2, "11,,22,", {11, 22}, true}, // empty parts are no ids
        {1, " 7 ", {7}, true},        {0, "", {}, true},              // asks for every member
        {1, "11,22", {11}, true},     {0, "11,22", {}, true},         // a smaller count: the first ids
        {3, "11,22", {}, false},      {1, "", {}, false},             // more than there are
        {-1, "", {}, false},          {1, "x1", {}, false},
        {1, "-1", {}, false},         {1, "18446744073709551616", {}, false}, // beyond 64 bits
    };
    for (const Case& c : cases)
    {
        auto request = GuildRules::MemberListRequest(c.count, c.ids);
        // A null result is how the rule reports that nothing is to be sent, so each row first
        // checks for null and looks at the contents only when there is a request.
        ASSERT_EQ(request != nullptr, c.sendable) << c.count << " " << c.ids;
        if (request)
        {
            EXPECT_EQ(request->query_num, c.sent.size());
            EXPECT_EQ(request->query_list, c.sent);
        }
    }
}

TEST(GuildMessages, DeclarationLengthsAreCarriedButNotUsedToRead)
{
    // The declared length of 99 contradicts the text behind it, which has its own two-byte count
    // of 2. A reader that trusted the 99 would run past the end of the body.
    const Bytes brief = Concat({
        B({1, 0, 0, 0, 0, 0, 0, 0}), B({2, 0, 0, 0}), B({1, 0, 'g'}), // guid, guild_id, name
        Zeros(8), B({0, 0}), B({3, 0, 0, 0}), B({4}),                 // leader guid, name, level, job
        B({5, 0, 0, 0}), B({6, 0}), B({7, 0}),                        // level, members, max members
        B({99, 0}), B({2, 0, 'h', 'i'}),                              // declaration_len 99, "hi"
    });
    auto list = Decode<GuildListAck>(Concat({B({1, 1, 0}), brief}));
    ASSERT_EQ(list->guild_list.size(), 1u);
    EXPECT_EQ(list->guild_list[0]->declaration_len, 99);
    EXPECT_EQ(list->guild_list[0]->declaration, "hi");
    EXPECT_EQ(list->guild_list[0]->max_member_count, 7);
    // The 99 must come out again unchanged: writing does not recompute the length from the text.
    EXPECT_EQ(Body(*list), Concat({B({1, 1, 0}), brief}));

    // The same contradiction with the largest 16-bit value: 0xFFFF is announced while just 10
    // bytes follow. The fields in front are zero because their values do not matter here. The
    // event text keeps its line break.
    const Bytes info = Concat({Zeros(12), B({0, 0, 0, 0}), Zeros(28), Zeros(5), Zeros(24), Zeros(8),
                               B({0xFF, 0xFF}), B({1, 0, 'd'}), B({0, 0}), B({3, 0, 'a', '\n', 'b'})});
    auto guild = Decode<GuildAck>(info);
    EXPECT_EQ(guild->guild_info->declaration_len, 0xFFFF);
    EXPECT_EQ(guild->guild_info->declaration, "d");
    EXPECT_EQ(guild->guild_info->event_msg, "a\nb");
    EXPECT_EQ(Body(*guild), info);
}

TEST(GuildMessages, AnOperationAnswerCarriesTheOperationThenItsResult)
{
    // The fields differ in width and sign. FD FF FF FF is -3 with the low byte first, and the last
    // four bytes are the result, which stands outside the operation record.
    const Bytes wire = Concat({B({22}), B({5, 0, 0, 0, 0, 0, 0, 0}), B({1, 0, 's'}), B({2, 0, 0, 0}),
                               B({0xFD, 0xFF, 0xFF, 0xFF}), B({0, 0, 0, 0})});
    auto ack = Decode<GuildOperateAck>(wire);
    EXPECT_EQ(ack->operate_info->operate_type, guild_operate_agree_applicant);
    EXPECT_EQ(ack->operate_info->target_guid, 5u);
    EXPECT_EQ(ack->operate_info->string_param, "s");
    EXPECT_EQ(ack->operate_info->uint_param, 2u);
    EXPECT_EQ(ack->operate_info->int_param, -3);
    EXPECT_EQ(ack->operate_result, 0u);
    EXPECT_EQ(Body(*ack), wire);

    // This list has a four-byte count, unlike the two-byte count of the member request.
    const Bytes applied = Concat({B({2, 0, 0, 0}), B({7, 0, 0, 0}), B({8, 0, 0, 0})});
    EXPECT_EQ(Decode<GuildApplicantGuildListNtf>(applied)->apply_guild_list, (std::vector<uint32_t>{7, 8}));
}

// The text is split at line breaks, empty parts are dropped and the rest is reversed.
// "one\n\nthree" gives one, an empty part and three, and so the result three, one. A trailing line
// break adds no line.
TEST(GuildMessages, EventLinesDropEmptyLinesAndComeLastFirst)
{
    EXPECT_EQ(GuildRules::EventLines("one\n\nthree"), (std::vector<std::string>{"three", "one"}));
    EXPECT_EQ(GuildRules::EventLines("a\nb\n"), (std::vector<std::string>{"b", "a"}));
    EXPECT_TRUE(GuildRules::EventLines("").empty());
    EXPECT_TRUE(GuildRules::EventLines("\n\n").empty());
}

// The first part checks the named sets against their single bits, the second the sets that each
// job gets. A changed bit value therefore shows up both by name and as a number.
TEST(GuildMessages, PermissionSetsAreMadeOfTheirBits)
{
    EXPECT_EQ(guild_permission_join, guild_permission_invite | guild_permission_verify_set |
                                         guild_permission_apply_aduit | guild_permission_apply_clean);
    EXPECT_EQ(guild_permission_member, guild_permission_appoint_job | guild_permission_use_channel |
                                           guild_permission_send_notice | guild_permission_declaration |
                                           guild_permission_expel_member);
    EXPECT_EQ(guild_permission_building, guild_permission_base | guild_permission_wing_room |
                                             guild_permission_vault | guild_permission_academy |
                                             guild_permission_pharmacy);
    EXPECT_EQ(guild_permission_max,
              0xFFFFu & ~(guild_permission_impeach_leader | guild_permission_forbid_talk));
    EXPECT_EQ(guild_permission_leader_max, 0xFFFFu & ~guild_permission_impeach_leader);
    EXPECT_EQ(guild_permission_chief_change, guild_permission_chief_max & ~guild_permission_impeach_leader);
    EXPECT_EQ(guild_permission_elite_max, guild_permission_invite | guild_permission_apply_aduit |
                                              guild_permission_use_channel | guild_permission_send_notice);
    EXPECT_EQ(guild_permission_elite_default, guild_permission_invite | guild_permission_use_channel);
    // Bits 28 to 30, well above the 16 bits that the permission sets use.
    EXPECT_EQ(guild_member_impeach_all, 0x70000000u);

    struct Case
    {
        uint8_t job;
        uint32_t max, change, default_;
    };
    // The numbers are sums of bits: 33 is 32 + 1, and 101 is 64 + 32 + 4 + 1. 1023 is the ten
    // lowest bits, and 895 is the same without 128, just as 65407 is 65535 without 128. The leader
    // has the one row where nothing can be changed.
    const Case cases[] = {
        {guild_member_normal, 33, 33, 33},
        {guild_member_elite, 101, 101, 33},
        {guild_member_fourth_chief, 1023, 895, 1023},
        {guild_member_first_chief, 1023, 895, 1023},
        {guild_member_deputy, 65535, 65407, 65535},
        {guild_member_leader, 65407, 0, 65407},
    };
    for (const Case& c : cases)
    {
        const auto set = GuildRules::PermissionsOf(c.job);
        // Must stop the test on failure, since the lines below read through the optional.
        ASSERT_TRUE(set.has_value()) << int(c.job);
        EXPECT_EQ(set->max, c.max);
        EXPECT_EQ(set->change, c.change);
        EXPECT_EQ(set->default_, c.default_);
        // No bit may be changeable, or set by default, that lies outside the maximum. For the
        // first chief, 895 & ~1023 is 0.
        EXPECT_EQ(set->change & ~set->max, 0u);
        EXPECT_EQ(set->default_ & ~set->max, 0u);
    }
    // The end marker of the job list is not a job, so it gets an empty optional and not a set of
    // zeros.
    EXPECT_FALSE(GuildRules::PermissionsOf(guild_member_job_end).has_value());
}
