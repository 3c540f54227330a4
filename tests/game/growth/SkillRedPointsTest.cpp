// The skill red points as tables of cases (school, talent, practice codes 0 to 5, guild codes 0 to 2)
// and the queries that read the lists and stores.

#include "tests/game/growth/SkillTestSupport.h"

namespace SkillTest
{
namespace
{

using namespace NetworkProtocol;

constexpr uint16_t Practice = 61;
constexpr uint16_t GuildSkill = 71;
// Serves as practice experience material in one test and as the item a talent asks for in another.
constexpr uint16_t ExpItem = 31501;

// Prices come from one global row, and the cases vary gold, items, levels and contribution around
// those limits. Most checks call the update method directly and compare the code it returns.
class SkillRedPointsTest : public SkillFixture
{
protected:
    void SetUp() override
    {
        SkillFixture::SetUp();
        auto config = std::make_shared<global>();
        config->Id = 1;
        // Practice has no separate price for ten times: code 2 appears at 1000 gold, ten times
        // this value, while 900 still gives code 1. The guild prices below are set separately for
        // one and for ten.
        config->PracticeGold1 = 100;
        config->FactionSkillGold1 = 100;
        config->FactionSkillGold10 = 1000;
        config->FactionSkillFC1 = 10;
        config->FactionSkillFC10 = 50;
        globalDataPool::Instance().Add(1, config);
    }
    void PracticeSkill(uint32_t level)
    {
        auto notice = PracticeSkillNtf::Create();
        notice->num = 1;
        notice->practice_skills = Entries<PRACTICE_SKILL_INFO>({{Practice, level}});
        Skills().OnRecvPracticeSkillNtf(*notice);
    }
    void GuildSkillAt(uint32_t level)
    {
        auto notice = GuildSkillNtf::Create();
        notice->skill_num = 1;
        notice->guild_skills = Entries<GUILD_SKILL_INFO>({{GuildSkill, level}});
        Skills().OnRecvGuildSkillNtf(*notice);
    }
    // Opens the practice function at level 20 and caps practice at 40 for a role of level 30. Both
    // materials have type 19, but 31403 must stay out of the experience item list, which the
    // practice test compares as a whole.
    void PracticeRows()
    {
        FunctionRow(3, "修炼技能", 20);
        auto cap = std::make_shared<skill_practice_levelmax>();
        cap->Level = 30;
        cap->PracticeLevelMax = 40;
        skill_practice_levelmaxDataPool::Instance().Add(30, cap);
        auto material = std::make_shared<item_material>();
        material->Id = ExpItem;
        material->Type = 19;
        item_materialDataPool::Instance().Add(ExpItem, material);
        auto excluded = std::make_shared<item_material>();
        excluded->Id = 31403;
        excluded->Type = 19;
        item_materialDataPool::Instance().Add(31403, excluded);
    }
    // Puts the role in a guild whose level 2 academy teaches up to level 10. The hooks stand in
    // for the guild manager, and the contribution is captured by value because the hook is called
    // after this method has returned.
    void GuildRows(uint32_t contribution)
    {
        self->Attribute()->Set(role_attr::role_has_guild_id, 8);
        auto academy = std::make_shared<faction_building>();
        academy->Id = 40;
        academy->Type = 4;
        academy->Level = 2;
        academy->SkillLevel = 10;
        faction_buildingDataPool::Instance().Add(40, academy);
        CorvaGame::SkillHooks& hooks = CorvaGame::SkillHooks::Current();
        hooks.SelfAcademyLevel = [] { return std::optional<uint8_t>(2); };
        hooks.SelfSurplusContribution = [contribution] { return std::optional<uint32_t>(contribution); };
    }
};

TEST_F(SkillRedPointsTest, ASchoolSkillIsMarkedBelowItsCapWhenTheCurrentLevelsCostsAreMet)
{
    Spell(1011, 0, 0, 1);
    Spell(1012, 0);
    CostRow(29, 100, 50);
    CostRow(4, 100, 50);
    auto notice = MainSkillUpdateNtf::Create();
    notice->num = 1;
    // The stored level 5 of the main skill is the cap for 1012 in the cases below.
    notice->info = Entries<MAIN_SKILL_INFO>({{1011, 5}});
    Skills().OnRecvMainSkillUpdateNtf(*notice);
    struct Case
    {
        uint16_t id;
        uint16_t level;
        int64_t exp;
        int64_t gold;
        bool expected;
    };
    // The level is passed in, so 1011 can be tried at 29 while the store holds 5. 1012 is marked
    // at 4 but not at 5, its cap, and at 3 it has no cost row, so no amount of money marks it.
    // 4444 has no spell row.
    for (const Case& c :
         {Case{1011, 29, 100, 50, true}, Case{1011, 30, 1000, 1000, false}, Case{1011, 29, 99, 50, false},
          Case{1011, 29, 100, 49, false}, Case{1012, 4, 100, 50, true}, Case{1012, 5, 1000, 1000, false},
          Case{1012, 3, 1000, 1000, false}, Case{4444, 1, 1000, 1000, false}})
    {
        SetMoney(c.exp, c.gold);
        EXPECT_EQ(Skills().UpdateMainSkillRedPointState(c.id, c.level), c.expected)
            << c.id << " at " << c.level << " with " << c.exp << "/" << c.gold;
    }
}

TEST_F(SkillRedPointsTest, PracticeCodesFollowGoldAndTheExperienceItem)
{
    PracticeRows();
    PracticeSkill(5);
    struct Case
    {
        int64_t gold;
        bool item;
        int32_t code;
    };
    uint64_t guid = 900;
    // Without the item, gold for none, one or ten learnings gives 0, 1 or 2; with it, ten gives 3,
    // one gives 4 and none gives 5. The item cases come last because the item stays in the bag
    // once given.
    for (const Case& c : {Case{99, false, 0}, Case{900, false, 1}, Case{1000, false, 2}, Case{1000, true, 3},
                          Case{900, true, 4}, Case{99, true, 5}})
    {
        if (c.item && Items().GetItemAmountByItemId(ExpItem, container_type::container_type_bag) == 0)
        {
            GiveItem(++guid, ExpItem);
        }
        SetMoney(0, c.gold);
        EXPECT_EQ(Skills().UpdatePracticeSkillRedPointState(Practice), c.code) << c.gold << " " << c.item;
    }
    EXPECT_EQ(Skills().PracticleExpItems(), (std::vector<uint16_t>{ExpItem}));
    // The last case left 99 gold and the item, which is code 5, and that is enough to light the
    // flag.
    Skills().RefreshPracticeSkillRedPoint();
    EXPECT_TRUE(Skills().GetIsShowRedPoint(2));

    SetLevel(19);
    EXPECT_EQ(Skills().UpdatePracticeSkillRedPointState(Practice), 0) << "below the function's level";
    // Back to level 30, the level that has a cap row, so that the practice level 40 is what gives
    // 0 here.
    SetLevel(30);
    PracticeSkill(40);
    EXPECT_EQ(Skills().UpdatePracticeSkillRedPointState(Practice), 0) << "at the level cap";
    EXPECT_EQ(Skills().UpdatePracticeSkillRedPointState(62), 0) << "not a known practice skill";
}

TEST_F(SkillRedPointsTest, WithoutExperienceMaterialsThePracticeRuleLooksForTheDefaultItems)
{
    FunctionRow(3, "修炼技能", 20);
    auto cap = std::make_shared<skill_practice_levelmax>();
    cap->Level = 30;
    cap->PracticeLevelMax = 40;
    skill_practice_levelmaxDataPool::Instance().Add(30, cap);
    PracticeSkill(5);
    // One gold short of a single practice, so the item given next is what turns code 0 into 5. The
    // default item is found in the bag without being added to the experience item list.
    SetMoney(0, 99);
    EXPECT_EQ(Skills().UpdatePracticeSkillRedPointState(Practice), 0);
    GiveItem(901, 31402);
    EXPECT_EQ(Skills().UpdatePracticeSkillRedPointState(Practice), 5);
    EXPECT_TRUE(Skills().PracticleExpItems().empty());
}

TEST_F(SkillRedPointsTest, GuildCodesFollowGoldAndContribution)
{
    struct Case
    {
        int64_t gold;
        uint32_t contribution;
        int32_t code;
    };
    // One learning needs at least 100 gold and 10 contribution. Ten need more than 1000 gold,
    // since exactly 1000 still gives 1, and at least 50 contribution: 1001 gold with 49 gives 1,
    // with 50 gives 2.
    for (const Case& c : {Case{99, 100, 0}, Case{100, 9, 0}, Case{100, 10, 1}, Case{1000, 100, 1},
                          Case{1001, 49, 1}, Case{1001, 50, 2}})
    {
        GuildRows(c.contribution);
        // Money and guild data are set before the notice, because its arrival already works out
        // the red point.
        SetMoney(0, c.gold);
        GuildSkillAt(3);
        EXPECT_EQ(Skills().UpdateFactionSkillRedPoint(GuildSkill), c.code) << c.gold << " " << c.contribution;
        EXPECT_EQ(Skills().GetIsShowRedPoint(3), c.code > 0);
    }
    GuildSkillAt(10);
    EXPECT_EQ(Skills().UpdateFactionSkillRedPoint(GuildSkill), 0) << "at the academy's skill level";
    // Back below the academy's limit, with the gold and contribution of the last case still in
    // place, so leaving the guild is the one reason for the flag to go out.
    GuildSkillAt(3);
    self->Attribute()->Set(role_attr::role_has_guild_id, 0);
    Skills().RefreshFactionSkillRedPoint();
    EXPECT_FALSE(Skills().GetIsShowRedPoint(3)) << "left the guild";
    CorvaGame::SkillHooks::Current() = {};
    self->Attribute()->Set(role_attr::role_has_guild_id, 8);
    EXPECT_EQ(Skills().UpdateFactionSkillRedPoint(GuildSkill), 0) << "no guild record";
}

TEST_F(SkillRedPointsTest, ATalentIsMarkedFromItsLevelWithItsItemInTheBag)
{
    auto talent = Spell(2101, 2);
    talent->TalentLevel = 30;
    talent->TalentItem = ExpItem;
    Skills().GetRoleSkillConfigInfo(1);
    EXPECT_FALSE(Skills().GetIsShowRedPoint(1));
    GiveItem(902, ExpItem);
    Skills().RefreshIsShowRedPoint_All();
    EXPECT_TRUE(Skills().GetIsShowRedPoint(1));
    SetLevel(29);
    EXPECT_FALSE(Skills().IsShowTalentRedPoint(2101));
    // Restores the level the talent needs, so that the flag goes out because the talent is learned
    // and not because of the level.
    SetLevel(30);
    auto notice = TalentSkillUpdateNtf::Create();
    notice->num = 1;
    notice->talent_ids = {2101};
    Skills().OnRecvTalentSkillNtf(*notice);
    EXPECT_FALSE(Skills().GetIsShowRedPoint(1)) << "already learned";
    EXPECT_FALSE(Skills().GetIsShowRedPoint(4));
}

TEST_F(SkillRedPointsTest, TheQueriesReadTheListsAndStores)
{
    // Five talents on three different levels: the count asked for below is that of the levels, 3,
    // not of the talents.
    for (const auto& [id, level] :
         {std::pair{2101, 1}, std::pair{2102, 1}, std::pair{2103, 2}, std::pair{2104, 2}, std::pair{2105, 3}})
    {
        Spell(static_cast<uint16_t>(id), 2)->TalentLevel = static_cast<uint8_t>(level);
    }
    auto school = Spell(1011, 0, 0, 1);
    school->Skill1 = 501;
    // Counts as a skill of the school, which gives 2, but is dropped from the list of skill rows,
    // which gives 1.
    school->Skill2 = 777; // no skill row
    SkillRow(501);
    SkillRow(1235);
    SkillRow(1238);
    Skills().GetRoleSkillConfigInfo(1);
    EXPECT_EQ(Skills().GetTalentSkillCount(), 3);
    EXPECT_EQ(Skills().GetTalentSkill_ByLevel(2)->size(), 2u);
    EXPECT_FALSE(Skills().GetTalentSkill_ByLevel(9));
    EXPECT_EQ(Skills().GetTalentLevel_ById(2105), 3);
    EXPECT_EQ(Skills().GetTalentLevel_ById(9), -1);
    EXPECT_EQ(Skills().GetSchoolSkillCount(1011), 2);
    EXPECT_EQ(Skills().GetSkillListById(1011).size(), 1u);

    // The store holds both 1235 and 1238, and the lookup for 1234 answers 1238. For 1244 it finds
    // nothing and answers 0.
    auto fight = SkillUpdateNtf::Create();
    fight->update_type = 1;
    fight->num = 2;
    fight->info = Entries<SKILL_INFO>({{1238, 1}, {1235, 1}});
    Skills().OnRecv_SkillUpdateNtf(*fight);
    EXPECT_EQ(Skills().GetEquipTalentSkillBySkill(1234), 1238);
    EXPECT_EQ(Skills().GetEquipTalentSkillBySkill(1244), 0);
    EXPECT_EQ(Skills().GetInFightskillList()->size(), 2u);

    EXPECT_FALSE(Skills().GetSkillInfo(0, 1011)) << "an empty learned store";
    auto learned = std::make_shared<CorvaGame::skill_Info>();
    learned->skill_id = 777;
    // The learned store is separate from the fight store filled above. 777 is found through the
    // second skill of 1011, although it has no table row.
    Skills().SkillDic()->Set(777, learned);
    EXPECT_EQ(Skills().GetSkillInfo(0, 1011), learned);
    EXPECT_FALSE(Skills().GetSkillInfo(5, 1011));
}

} // namespace
} // namespace SkillTest
