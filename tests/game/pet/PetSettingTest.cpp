// The pet windows' settings (stars, the lineup, the shown pets, auto skills), who may join a fight, and
// the carried pets in the windows' order.

#include "game/team/TeamSeatData.h"
#include "game/team/TeamSeatHooks.h"
#include "tests/game/pet/PetRequestTestSupport.h"

namespace
{

using namespace PetRequestTest;
using CorvaGame::TeamSeatHooks;

const uint64_t P1 = PetGuid(1);
const uint64_t P2 = PetGuid(2);

std::string S(uint64_t value)
{
    return std::to_string(value);
}

class PetSettingTest : public PetFixture
{
protected:
    void SetUp() override
    {
        PetFixture::SetUp();
        TeamSeatHooks::Current() = {};
    }
    void TearDown() override
    {
        TeamSeatHooks::Current() = {};
        PetFixture::TearDown();
    }
    // The team stands with `count` guards of its lineup.
    void WithGuards(size_t count)
    {
        TeamSeatHooks& hooks = TeamSeatHooks::Current();
        hooks.Seats = [this] { return &seats; };
        hooks.HasSelfRole = [] { return true; };
        hooks.GuardLineup = [count](uint8_t) -> std::optional<std::vector<uint64_t>>
        {
            std::vector<uint64_t> lineup(4, 0);
            for (size_t i = 0; i < count; ++i)
            {
                lineup[i] = (uint64_t{4} << 60) | (i + 1);
            }
            return lineup;
        };
    }
    size_t LogCount(const std::string& fragment) const { return log.Count(fragment); }

    CorvaGame::TeamSeatData seats;
};

TEST_F(PetSettingTest, StarTextsAreStoredOneByOneOrAsMatchingLists)
{
    Pets().SetPetStarInfo(P1, "3,a");
    Pets().SetPetStarInfo(P1, "4,b");
    EXPECT_EQ(Pets().GetPetStarInfo(P1), "4,b");
    EXPECT_EQ(Pets().GetPetStarInfo(P2), "");
    EXPECT_EQ(TakeRaised(),
              (std::vector<std::string>{RaisedText(GM::PetStarUpdate, "u64 " + S(P1) + " '3,a'"),
                                        RaisedText(GM::PetStarUpdate, "u64 " + S(P1) + " '4,b'")}));

    // Unequal lists: one error line, nothing stored, no message.
    Pets().SetAllPetStarInfo("5,6", "a;b;c");
    EXPECT_EQ(Pets().GetPetStarInfo(5), "");
    EXPECT_EQ(LogCount("设置的数据不匹配"), 1u);
    // An empty text changes nothing either.
    Pets().SetAllPetStarInfo("", "a");
    Pets().SetAllPetStarInfo("5", "");
    EXPECT_TRUE(TakeRaised().empty());

    // A part that is no number is skipped; the other pets' texts stay.
    Pets().SetAllPetStarInfo("x,5", "s1;s2");
    EXPECT_EQ(Pets().GetPetStarInfo(5), "s2");
    EXPECT_EQ(Pets().GetPetStarInfo(P1), "4,b");
    EXPECT_EQ(TakeRaised(), (std::vector<std::string>{RaisedText(GM::PetStarUpdate, "i32 0 ''")}));

    // Empty parts keep their places.
    Pets().SetAllPetStarInfo("7,,8", "a;;b");
    EXPECT_EQ(Pets().GetPetStarInfo(7), "a");
    EXPECT_EQ(Pets().GetPetStarInfo(8), "b");
    EXPECT_EQ(LogCount("设置的数据不匹配"), 1u);
}

TEST_F(PetSettingTest, TheLineupAndTheShownListKeepEveryNumberAndNameThePlayersPets)
{
    // The name's control characters are logged as escapes, so it cannot start a log line of its own.
    AddPet(9, 1, 1, "nine\n[Error --- 0] : x\a");
    struct List
    {
        std::string what;
        void (PetDataManager::*set)(const std::string&);
        const std::vector<uint64_t>& (PetDataManager::*get)() const;
        bool (PetDataManager::*holds)(uint64_t) const;
        std::string line;
        GM update;
    };
    const std::vector<List> lists = {
        {"lineup", &PetDataManager::SetPetLineUpInfo, &PetDataManager::GetPetLineUpInfo,
         &PetDataManager::IsPetInLineUp, "上阵index:2, guid:9, name:nine\\n[Error --- 0] : x\\x07",
         GM::PetLineupUpdate},
        {"shown", &PetDataManager::SetPetShowInfo, &PetDataManager::GetPetShowInfo,
         &PetDataManager::IsPetShow, "显示index:2, guid:9, name:nine\\n[Error --- 0] : x\\x07",
         GM::PetShowUpdate},
    };
    for (const List& list : lists)
    {
        SCOPED_TRACE(list.what);
        log.Clear();
        (Pets().*list.set)("7,x,9");
        EXPECT_EQ((Pets().*list.get)(), (std::vector<uint64_t>{7, 9}));
        EXPECT_EQ(LogCount("index:"), 1u) << log.Text();
        EXPECT_EQ(LogCount(list.line), 1u) << log.Text();
        EXPECT_EQ(TakeRaised(), (std::vector<std::string>{RaisedText(list.update)}));
        EXPECT_TRUE((Pets().*list.holds)(7));
        EXPECT_FALSE((Pets().*list.holds)(8));

        // GUID 0 may stand in the list but is never in it.
        (Pets().*list.set)("0,7");
        EXPECT_EQ((Pets().*list.get)(), (std::vector<uint64_t>{0, 7}));
        EXPECT_FALSE((Pets().*list.holds)(0));

        (Pets().*list.set)("");
        EXPECT_TRUE((Pets().*list.get)().empty());
        EXPECT_EQ(TakeRaised(), (std::vector<std::string>{RaisedText(list.update), RaisedText(list.update)}));
    }
    // The two lists are apart.
    Pets().SetPetLineUpInfo("7");
    EXPECT_TRUE(Pets().IsPetInLineUp(7));
    EXPECT_FALSE(Pets().IsPetShow(7));
}

TEST_F(PetSettingTest, ALineupPetJoinsAFightBesideAsManyGuardsAsItsPosition)
{
    AddPet(P1);
    AddPet(P2);
    Pets().SetPetLineUpInfo(S(P1) + "," + S(P2) + "," + S(P2));
    struct Case
    {
        size_t guards;
        bool first, second;
    };
    for (const Case& c :
         {Case{0, false, false}, Case{1, true, false}, Case{2, true, true}, Case{4, true, true}})
    {
        SCOPED_TRACE(c.guards);
        WithGuards(c.guards);
        EXPECT_EQ(Pets().IsPetCanJoinFight(P1), c.first);
        EXPECT_EQ(Pets().IsPetCanJoinFight(P2), c.second);
        EXPECT_FALSE(Pets().IsPetCanJoinFight(PetGuid(3)));
        // Without a fight pet, GUID 0 is the fight pet.
        EXPECT_TRUE(Pets().IsPetCanJoinFight(0));
    }
    // No seat data: no guards.
    TeamSeatHooks::Current() = {};
    EXPECT_FALSE(Pets().IsPetCanJoinFight(P1));
}

TEST_F(PetSettingTest, AnAutoSkillIsKeptForPetGuidsOnly)
{
    const uint64_t guard = (uint64_t{4} << 60) | 1;
    Pets().SetPetAutoSkill(guard, 5);
    Pets().SetPetAutoSkill(0, 5);
    Pets().SetPetAutoSkill(SelfId, 5);
    EXPECT_EQ(Pets().GetPetAutoSkill(guard), 0);
    EXPECT_EQ(Pets().GetPetAutoSkill(0), 0);
    EXPECT_TRUE(TakeRaised().empty());

    Pets().SetPetAutoSkill(P1, 65535);
    Pets().SetPetAutoSkill(P2, 3);
    Pets().SetPetAutoSkill(P2, 4);
    EXPECT_EQ(Pets().GetPetAutoSkill(P1), 65535);
    EXPECT_EQ(Pets().GetPetAutoSkill(P2), 4);
    EXPECT_EQ(TakeRaised(),
              (std::vector<std::string>{RaisedText(GM::PetAutoSkillUpdate, "u64 " + S(P1) + " u16 65535"),
                                        RaisedText(GM::PetAutoSkillUpdate, "u64 " + S(P2) + " u16 3"),
                                        RaisedText(GM::PetAutoSkillUpdate, "u64 " + S(P2) + " u16 4")}));
}

TEST_F(PetSettingTest, TheSortedListPutsTheLineupFirstThenKindStarsAndLevel)
{
    struct Pet
    {
        uint64_t n;
        uint16_t type;
        uint32_t level;
        std::optional<std::string> stars;
    };
    const std::vector<Pet> pets = {
        {1, 1, 5, std::nullopt},                                      // 1 star
        {2, 1, 1, "3,x"},        {3, 1, 1, "12,y"}, {4, 1, 9, "z,1"}, // no number: 0 stars
        {5, 2, 1, std::nullopt}, {6, 1, 9, "3"},    {7, 1, 5, ""},    // empty: 1 star, equal to pet 1
        {8, 1, 1, "4"},
    };
    for (const Pet& pet : pets)
    {
        AddPet(PetGuid(pet.n), pet.type, pet.level);
        if (pet.stars)
        {
            Pets().SetPetStarInfo(PetGuid(pet.n), *pet.stars);
        }
    }
    // The lineup's pets in its order, skipping those not carried.
    Pets().SetPetLineUpInfo(S(PetGuid(8)) + ",77," + S(PetGuid(1)));
    std::vector<uint64_t> expected;
    for (const uint64_t n : {8, 1, 5, 3, 6, 2, 7, 4})
    {
        expected.push_back(PetGuid(n));
    }
    EXPECT_EQ(Pets().GetSortedPetGUIDs(), expected);

    // Without a lineup: pets 1 and 7 keep the carried map's order.
    Pets().SetPetLineUpInfo("");
    expected = {};
    for (const uint64_t n : {5, 3, 8, 6, 2, 1, 7, 4})
    {
        expected.push_back(PetGuid(n));
    }
    EXPECT_EQ(Pets().GetSortedPetGUIDs(), expected);

    // A lineup pet named twice is listed twice.
    Pets().SetPetLineUpInfo(S(PetGuid(4)) + "," + S(PetGuid(4)));
    const std::vector<uint64_t> sorted = Pets().GetSortedPetGUIDs();
    ASSERT_EQ(sorted.size(), 9u);
    EXPECT_EQ(sorted[0], PetGuid(4));
    EXPECT_EQ(sorted[1], PetGuid(4));
    EXPECT_EQ(sorted[2], PetGuid(5));
}

} // namespace
