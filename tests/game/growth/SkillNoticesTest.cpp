// The skill manager's stores: the table lists of a job and the five notices with the messages they
// raise.

#include "tests/game/growth/SkillTestSupport.h"

namespace SkillTest
{
namespace
{

using namespace NetworkProtocol;

// Hands notices straight to the manager's handlers with no server between, then checks the stores,
// the red point flags and the bus messages that result.
class SkillNoticesTest : public SkillFixture
{
protected:
    void SetUp() override
    {
        SkillFixture::SetUp();
        Spell(1011, 0, 1, 1); // the school's main skill
        Spell(1012, 0, 1);
        Spell(1013, 0, 1);
        // The two school skills besides the main one are later sent at levels 2 and 3, so these
        // rows price them, and the money set below meets the price exactly.
        CostRow(2, 100, 50);
        CostRow(3, 100, 50);
        SetMoney(100, 50);
    }
    void Main(const std::vector<std::pair<uint16_t, uint32_t>>& entries)
    {
        auto notice = MainSkillUpdateNtf::Create();
        notice->num = static_cast<uint16_t>(entries.size());
        for (const auto& [id, level] : entries)
        {
            notice->info.push_back(Entry<MAIN_SKILL_INFO>(id, level));
        }
        Skills().OnRecvMainSkillUpdateNtf(*notice);
    }
    void Fight(uint16_t type, const std::vector<std::pair<uint16_t, uint32_t>>& entries)
    {
        auto notice = SkillUpdateNtf::Create();
        notice->update_type = type;
        notice->num = static_cast<uint16_t>(entries.size());
        for (const auto& [id, level] : entries)
        {
            notice->info.push_back(Entry<SKILL_INFO>(id, level));
        }
        Skills().OnRecv_SkillUpdateNtf(*notice);
    }
    void Talent(const std::vector<uint16_t>& ids)
    {
        auto notice = TalentSkillUpdateNtf::Create();
        notice->num = static_cast<uint16_t>(ids.size());
        notice->talent_ids = ids;
        Skills().OnRecvTalentSkillNtf(*notice);
    }
    // Text in the order the store gives its values. Every entry ends in a space, so an expected
    // text needs it too, as in "501@2 502@4 ".
    std::string FightStore() const
    {
        std::string text;
        for (const auto& info : Skills().InFightSkills().Values())
        {
            text += std::to_string(info->skill_id) + "@" + std::to_string(info->skill_lv) + " ";
        }
        return text;
    }
    // Gives false both for a stored false and for an id with no state at all, so a false result
    // does not show that the id is known.
    bool State(uint16_t id) const
    {
        const bool* state = Skills().MainSkillStates().Find(id);
        return state != nullptr && *state;
    }
};

TEST_F(SkillNoticesTest, AMainSkillNoticeTellsEveryEntryWithTheButtonJustBeforeTheLast)
{
    // With three entries the button message falls between the second and the third.
    Main({{1011, 3}, {1012, 2}, {1013, 1}});
    EXPECT_EQ(RaisedTexts(),
              (std::vector<std::string>{"main:1011_3", "main:1012_2", "btn:none", "main:1013_1"}));
    EXPECT_TRUE(Skills().GetIsShowRedPoint(0));
    EXPECT_EQ(Skills().GetMainSkillLevel_ById(1012), 2u);

    // An empty notice empties the store and puts the flag out, yet the three states remain. The
    // earlier messages were taken above, so the last check sees what this notice alone raised.
    Main({});
    EXPECT_EQ(Skills().MainSkills().Count(), 0);
    EXPECT_EQ(Skills().MainSkillStates().Count(), 3) << "the states stay";
    EXPECT_FALSE(Skills().GetIsShowRedPoint(0));
    EXPECT_TRUE(RaisedTexts().empty());

    Main({{4444, 1}});
    EXPECT_EQ(RaisedTexts(), (std::vector<std::string>{"main:4444_1"})) << "no spell row: no button";
}

// The cap on the other school skills is the main skill's level. At main level 5, 1012 at level 2
// and 1013 at level 3 are both below it and their costs are met, so a notice that names neither of
// them marks both.
TEST_F(SkillNoticesTest, OnlyTheMainSkillAsLastEntryRecomputesEverySchoolSkill)
{
    Main({{1012, 2}});
    EXPECT_FALSE(State(1012)) << "capped by a main skill not yet known";
    Main({{1013, 3}});
    EXPECT_FALSE(State(1012)) << "another school skill recomputes only itself";
    Main({{1011, 5}});
    EXPECT_TRUE(State(1012));
    EXPECT_TRUE(State(1013));
    EXPECT_TRUE(Skills().GetIsShowRedPoint(0));
}

// One store is carried through the steps, so their order matters. Type 1 replaces the whole
// content, type 3 adds or changes entries, type 2 removes by id whatever the level says, and type
// 7 changes nothing.
TEST_F(SkillNoticesTest, TheFightSkillStoreFollowsTheUpdateTypes)
{
    SkillRow(501);
    SkillRow(502);
    struct Step
    {
        uint16_t type;
        std::vector<std::pair<uint16_t, uint32_t>> entries;
        std::string store;
    };
    // The first step removes from an empty store. The last one replaces the content with an empty
    // list, which leaves nothing.
    for (const Step& step :
         {Step{2, {{501, 1}}, ""}, Step{1, {{501, 1}, {999, 1}}, "501@1 "},
          Step{3, {{502, 4}, {501, 2}}, "501@2 502@4 "}, Step{7, {{501, 9}}, "501@2 502@4 "},
          Step{2, {{501, 0}, {999, 0}}, "502@4 "}, Step{1, {}, ""}})
    {
        Fight(step.type, step.entries);
        EXPECT_EQ(FightStore(), step.store) << "update type " << step.type;
    }
    EXPECT_FALSE(log.Contains("999")) << "a skill without its row is left out with no line";
    EXPECT_TRUE(RaisedTexts().empty());
}

TEST_F(SkillNoticesTest, TalentNoticesTellNewIdsOnlyAndNumZeroEmptiesTheList)
{
    // The second notice repeats 302, which raises nothing and is not stored twice; 303 is
    // appended. Every new id is preceded by its own button message.
    Talent({301, 302});
    Talent({302, 303});
    EXPECT_EQ(RaisedTexts(), (std::vector<std::string>{"btn:none", "talent:301", "btn:none", "talent:302",
                                                       "btn:none", "talent:303"}));
    EXPECT_EQ(Skills().TalentSkills(), (std::vector<uint16_t>{301, 302, 303}));
    Talent({});
    EXPECT_TRUE(Skills().TalentSkills().empty());
    EXPECT_TRUE(RaisedTexts().empty());
}

// The same notice is sent twice. Practice messages come again for ids already known, unlike
// talents, and the added function row, open from level 1, brings the button in before the last
// entry.
TEST_F(SkillNoticesTest, ThePracticeButtonNeedsThePracticeFunctionRow)
{
    auto notice = PracticeSkillNtf::Create();
    notice->num = 2;
    notice->practice_skills = Entries<PRACTICE_SKILL_INFO>({{61, 1, 5}, {62, 1, 5}});
    Skills().OnRecvPracticeSkillNtf(*notice);
    EXPECT_EQ(RaisedTexts(), (std::vector<std::string>{"practice:61", "practice:62"}));
    FunctionRow(3, "修炼技能", 1);
    Skills().OnRecvPracticeSkillNtf(*notice);
    EXPECT_EQ(RaisedTexts(), (std::vector<std::string>{"practice:61", "btn:none", "practice:62"}));
    EXPECT_EQ(Skills().GetPracticeSkillInfo_ById(62)->skill_exp, 5u);
}

// The count of 3 exceeds the two entries, and the handler must stop at the end of the array. Both
// entries are stored with a state each.
TEST_F(SkillNoticesTest, GuildNoticesTellTheIdAsANumberWithoutTheButton)
{
    auto notice = GuildSkillNtf::Create();
    notice->skill_num = 3; // one more than the array holds
    notice->guild_skills = Entries<GUILD_SKILL_INFO>({{71, 2, 9}, {72, 1, 0}});
    Skills().OnRecvGuildSkillNtf(*notice);
    EXPECT_EQ(RaisedTexts(), (std::vector<std::string>{"guild:71", "guild:72"}));
    EXPECT_EQ(Skills().GetFactionSkillById(71)->skill_exp, 9u);
    EXPECT_EQ(Skills().FactionSkillStates().Count(), 2);
}

// For job 1 the lists take rows of job 1 and job 0, so 1021 of job 2 is left out. A main skill
// goes to the front when its row is met, which puts 1031 ahead of 1011. Type 9 ends up in none of
// the lists.
TEST_F(SkillNoticesTest, TheJobListsTakeEveryJobsRowsAndPutTheLaterMainSkillFirst)
{
    Spell(1021, 0, 2, 1); // another job's
    Spell(1031, 0, 0, 1); // every job's, a second main skill
    Spell(2001, 1, 0);
    Spell(2101, 2, 1);
    Spell(2201, 3, 0);
    Spell(2301, 4, 1);
    Spell(2401, 9, 1); // no kind
    Skills().GetRoleSkillConfigInfo(1);
    std::vector<uint16_t> heart;
    const auto rows = Skills().GetHeartSkill();
    ASSERT_TRUE(rows);
    for (const auto& row : *rows)
    {
        heart.push_back(row->Id);
    }
    EXPECT_EQ(heart, (std::vector<uint16_t>{1031, 1011, 1012, 1013}));
    EXPECT_EQ(Skills().GetPracticeSkillCount(), 1);
    EXPECT_EQ(Skills().GetTalentSkill()->size(), 1u);
    EXPECT_EQ(Skills().GetFactionSkillList()->size(), 1u);
    EXPECT_EQ(Skills().OtherSkillList().size(), 1u);
}

TEST_F(SkillNoticesTest, ClearEmptiesTheStoresButKeepsTheFlags)
{
    // Level 3 has a cost row that the money meets, so this lights flag 0 and stores one state.
    // Both are still there after Clear.
    Main({{1011, 3}});
    Talent({301});
    Skills().GetRoleSkillConfigInfo(1);
    Skills().Clear();
    EXPECT_EQ(Skills().MainSkills().Count(), 0);
    EXPECT_TRUE(Skills().TalentSkills().empty());
    EXPECT_FALSE(Skills().GetHeartSkill());
    EXPECT_TRUE(Skills().GetIsShowRedPoint(0));
    EXPECT_EQ(Skills().MainSkillStates().Count(), 1);
}

} // namespace
} // namespace SkillTest
