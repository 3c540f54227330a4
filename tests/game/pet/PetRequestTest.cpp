// The pet windows' requests as the loopback game server takes them, the checks that refuse them, and the
// recommended auto-fight skill.

#include "tests/game/pet/PetRequestTestSupport.h"

#include <cmath>

namespace
{

using namespace PetRequestTest;

// SetUp hands P1 and P2 to the manager as carried pets, while Stranger never gets a notice. A
// refused request for Stranger therefore shows a carried check, and a sent one shows that the
// handler has none.
const uint64_t P1 = PetGuid(1);
const uint64_t P2 = PetGuid(2);
const uint64_t Stranger = PetGuid(9);

std::string S(uint64_t value)
{
    return std::to_string(value);
}
Boxed T(const std::string& text)
{
    return Boxed(text);
}
// The decimal text keeps all 64 bits. PetGuid(1) is 1152921504606846977, which a double would
// round to 1152921504606846976, one off.
Boxed T(uint64_t value)
{
    return Boxed(std::to_string(value));
}

// One bus request and the exact server texts it must lead to, in order. An empty sent list means
// the request has to be refused without a frame leaving the client.
struct Case
{
    std::string what;
    NOTIFY id;
    std::vector<Boxed> parameters;
    std::vector<std::string> sent;
};

class PetRequestTest : public PetFixture
{
protected:
    void SetUp() override
    {
        PetFixture::SetUp();
        AddPet(P1);
        AddPet(P2);
        Step();
        // The log counts in the tests are exact, so whatever the setup and the two pet notices
        // wrote has to go before the first request.
        log.Clear();
    }
    // Each case's request, and what the server took for it.
    void Run(const std::vector<Case>& cases)
    {
        // The cases share one manager and run in table order with no reset between them, so a
        // state change made by one is seen by the next. Releasing P2 twice in a row works because
        // the request alone does not drop the pet from the client's list.
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            Notify(c.id, c.parameters);
            // Sent() consumes what it returns, so a frame that one case sends by mistake fails
            // that case and does not spill into the next.
            EXPECT_EQ(Sent(), c.sent);
        }
    }
};

TEST_F(PetRequestTest, TheFifteenHandlersAreOnTheBus)
{
    // Initialization, called in the fixture's SetUp, is what puts these handlers on the bus. The
    // fixture's own recorders listen to other ids, so they can't make this check pass by
    // themselves.
    for (NOTIFY id : {NOTIFY::PetAddPoint, NOTIFY::PetRename, NOTIFY::PetSelectFight, NOTIFY::PetSlotUnlcok,
                      NOTIFY::PetReleasePet, NOTIFY::PetLock, NOTIFY::PetShow, NOTIFY::PetHatch,
                      NOTIFY::PetTrain, NOTIFY::PetMerge, NOTIFY::PetRefine, NOTIFY::PetPreBlend,
                      NOTIFY::PetEquipmentOperate, NOTIFY::PetMove, NOTIFY::PetAutoAddPoint})
    {
        EXPECT_TRUE(Bus().IsRegister(id)) << Id(id);
    }
}

TEST_F(PetRequestTest, CarriedPetRequestsSendEveryFieldAndRefuseOthers)
{
    // Amounts left out are sent as 0 and a negative one goes out unchanged, so {P1, -7} becomes
    // "-7 0 0 0 0". The double case fails even though P1 is carried: P1 is 2^60 + 1, the double
    // holds 2^60, and a number above 2^53 is not taken as a GUID at all.
    const std::vector<Case> cases = {
        {"points",
         NOTIFY::PetAddPoint,
         {T(P1), Boxed(1), Boxed(2), Boxed(3), Boxed(4), Boxed(5)},
         {"addpoint " + S(P1) + " 1 2 3 4 5"}},
        {"points missing read 0",
         NOTIFY::PetAddPoint,
         {T(P1), Boxed(-7)},
         {"addpoint " + S(P1) + " -7 0 0 0 0"}},
        {"points without parameters", NOTIFY::PetAddPoint, {}, {}},
        {"points with an empty GUID", NOTIFY::PetAddPoint, {T("")}, {}},
        {"points with a bad GUID", NOTIFY::PetAddPoint, {T("1x"), Boxed(1)}, {}},
        {"points of a stranger", NOTIFY::PetAddPoint, {T(Stranger), Boxed(1)}, {}},
        {"fight on", NOTIFY::PetSelectFight, {T(P1), Boxed(true)}, {"fight " + S(P1) + " 1"}},
        {"fight off", NOTIFY::PetSelectFight, {T(P2), Boxed(false)}, {"fight " + S(P2) + " 0"}},
        {"fight missing", NOTIFY::PetSelectFight, {T(P2)}, {"fight " + S(P2) + " 0"}},
        {"fight of a stranger", NOTIFY::PetSelectFight, {T(Stranger), Boxed(true)}, {}},
        {"fight with a GUID above 2^53 as a floating-point number",
         NOTIFY::PetSelectFight,
         {Boxed(static_cast<double>(P1)), Boxed(true)},
         {}},
        {"release", NOTIFY::PetReleasePet, {T(P2)}, {"release " + S(P2)}},
        {"release as a 64-bit number", NOTIFY::PetReleasePet, {Boxed(P2)}, {"release " + S(P2)}},
        {"release with an empty GUID", NOTIFY::PetReleasePet, {T("")}, {}},
        {"release of a stranger", NOTIFY::PetReleasePet, {T(Stranger)}, {}},
        {"lock", NOTIFY::PetLock, {T(P1)}, {"lock " + S(P1)}},
        {"lock of a stranger", NOTIFY::PetLock, {T(Stranger)}, {}},
        {"lock without parameters", NOTIFY::PetLock, {}, {}},
        {"train",
         NOTIFY::PetTrain,
         {T(P1), Boxed(11), T("77"), Boxed(3), Boxed(500)},
         {"train " + S(P1) + " 11 77 3 500"}},
        {"train of a stranger",
         NOTIFY::PetTrain,
         {T(Stranger), Boxed(11), T("77"), Boxed(3), Boxed(500)},
         {}},
        {"train with a bad item GUID",
         NOTIFY::PetTrain,
         {T(P1), Boxed(11), T("-1"), Boxed(3), Boxed(500)},
         {}},
        {"train without an item GUID", NOTIFY::PetTrain, {T(P1)}, {}},
    };
    Run(cases);

    // Strangers are named at the test level, except for the lock and the training.
    for (const std::string& line :
         {"想要加点的宠物不存在列表中:" + S(Stranger), "想要出战的宠物不存在列表中:" + S(Stranger),
          "想要放生的宠物不存在列表中:" + S(Stranger)})
    {
        EXPECT_EQ(log.Count(line), 1u) << line << "\n" << log.Text();
    }
    // The three lines checked above already make up this total. A line with the same words for the
    // refused lock or training would raise it to 4.
    EXPECT_EQ(log.Count("不存在列表中"), 3u) << log.Text();
    // The table has five unusable GUID values: two empty texts, "1x", "-1" and the large double. A
    // count of 3 fits the empty texts being refused without a line, so logging those as well would
    // break this check.
    EXPECT_EQ(log.Count("is not a GUID"), 3u) << log.Text();
}

// The limit counts neither bytes nor characters. Eleven letters and the emoji are 12 characters
// but 11 + 2 = 13 units and pass; twelve letters and the emoji are 13 characters but 14 units and
// are refused. Thirteen Chinese characters pass although they take 39 bytes in UTF-8.
TEST_F(PetRequestTest, ARenameIsSentUpToThirteenUtf16Units)
{
    const std::string emoji = "\xF0\x9F\x98\x80"; // one 4-byte character, two UTF-16 units
    // The name and what the server reads; the wire's code page has no emoji and carries "?" for it.
    const std::vector<std::pair<std::string, std::optional<std::string>>> names = {
        {std::string(13, 'a'), std::string(13, 'a')},
        {std::string(14, 'a'), std::nullopt},
        {std::string(11, 'a') + emoji, std::string(11, 'a') + "?"},
        {std::string(12, 'a') + emoji, std::nullopt},
        {"小白小白小白小白小白小白小", "小白小白小白小白小白小白小"}, // 13 characters of 3 bytes each
        {"小白小白小白小白小白小白小白", std::nullopt},               // 14
        {"", std::nullopt},
    };
    for (const auto& [name, received] : names)
    {
        SCOPED_TRACE(name);
        Notify(NOTIFY::PetRename, {T(P1), Boxed(name)});
        EXPECT_EQ(Sent(), received ? std::vector<std::string>{"rename " + S(P1) + " " + *received}
                                   : std::vector<std::string>{});
    }
    // A missing name is refused like an empty one. The stranger's request below carries a valid
    // name, so only the carried check can stop it.
    Notify(NOTIFY::PetRename, {T(P1)});
    Notify(NOTIFY::PetRename, {T(Stranger), Boxed(std::string("ok"))});
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(log.Count("想要改名的宠物不存在列表中:" + S(Stranger)), 1u) << log.Text();
}

// A stranger's GUID goes out here as long as it can be read. What still stops a request is a
// missing parameter or an unreadable GUID; hatch is the exception for missing ones and sends
// zeros.
TEST_F(PetRequestTest, RequestsWithoutTheCarriedCheckPassTheirParametersThrough)
{
    // This is 2^64 - 2. A detour through a double would turn it into 2^64 and a signed 64-bit
    // value would print as -2, so its exact digits in the server's text rule out both.
    const uint64_t big = 18446744073709551614u; // type bits above 2^53
    // Floating-point GUIDs stop at a bound, not at the first inexact value: 2^53 passes, while
    // 2^53 + 2 is refused although a double holds it exactly. The bound for single precision is
    // 2^24, so 16777218 is refused too. Merge and refine end in the same request: merge sends type
    // 8 with an optional item, refine sends its third parameter as the type and needs all four.
    const std::vector<Case> cases = {
        {"unlock of slot 3", NOTIFY::PetSlotUnlcok, {Boxed(3)}, {"unlock"}},
        {"unlock without a slot", NOTIFY::PetSlotUnlcok, {}, {}},
        {"show a stranger", NOTIFY::PetShow, {T(Stranger), Boxed(2)}, {"show " + S(Stranger) + " 2"}},
        {"show without a state", NOTIFY::PetShow, {T(P1)}, {"show " + S(P1) + " 0"}},
        {"show without parameters", NOTIFY::PetShow, {}, {}},
        {"show with a bad GUID", NOTIFY::PetShow, {T("p1"), Boxed(1)}, {}},
        {"hatch from numbers",
         NOTIFY::PetHatch,
         {Boxed(big), Boxed(uint64_t{77})},
         {"hatch " + S(big) + " 77"}},
        {"hatch from texts", NOTIFY::PetHatch, {T(big), T("77")}, {"hatch " + S(big) + " 77"}},
        {"hatch without parameters reads 0", NOTIFY::PetHatch, {}, {"hatch 0 0"}},
        // A script's number names a GUID where it holds it exactly.
        {"hatch from a floating-point number", NOTIFY::PetHatch, {Boxed(1.0), Boxed(uint64_t{77})}, {"hatch 1 77"}},
        {"hatch from a literal 0", NOTIFY::PetHatch, {Boxed(0.0), Boxed(5.0)}, {"hatch 0 5"}},
        {"hatch from a single-precision number", NOTIFY::PetHatch, {Boxed(3.0f), Boxed(77.0)}, {"hatch 3 77"}},
        {"hatch from 2^53", NOTIFY::PetHatch, {Boxed(9007199254740992.0), Boxed(1.0)}, {"hatch 9007199254740992 1"}},
        {"hatch from above 2^53", NOTIFY::PetHatch, {Boxed(9007199254740994.0), Boxed(1.0)}, {}},
        {"hatch from above 2^24 in single precision", NOTIFY::PetHatch, {Boxed(16777218.0f), Boxed(1.0)}, {}},
        {"hatch from a fraction", NOTIFY::PetHatch, {Boxed(0.5), Boxed(1.0)}, {}},
        {"hatch from a negative number", NOTIFY::PetHatch, {Boxed(-1.0), Boxed(1.0)}, {}},
        {"hatch from not a number", NOTIFY::PetHatch, {Boxed(std::nan("")), Boxed(1.0)}, {}},
        {"merge of two", NOTIFY::PetMerge, {T(P1), T(P2)}, {"merge " + S(P1) + " " + S(P2) + " 8 0 [] []"}},
        {"merge with an item",
         NOTIFY::PetMerge,
         {T(P1), T(P2), T(big)},
         {"merge " + S(P1) + " " + S(P2) + " 8 1 [" + S(big) + "] [1]"}},
        {"merge with a bad item", NOTIFY::PetMerge, {T(P1), T(P2), T("x")}, {}},
        {"merge without a side pet", NOTIFY::PetMerge, {T(P1)}, {}},
        {"refine",
         NOTIFY::PetRefine,
         {T(P1), T(P2), Boxed(15), T("77")},
         {"merge " + S(P1) + " " + S(P2) + " 15 1 [77] [1]"}},
        {"refine with three parameters", NOTIFY::PetRefine, {T(P1), T(P2), Boxed(15)}, {}},
        {"refine with a bad side pet", NOTIFY::PetRefine, {T(P1), T(""), Boxed(15), T("77")}, {}},
        {"pre-blend",
         NOTIFY::PetPreBlend,
         {T(P1), T(P2), Boxed(3), T("77")},
         {"preblend " + S(P1) + " " + S(P2) + " 77 3"}},
        {"pre-blend with three parameters", NOTIFY::PetPreBlend, {T(P1), T(P2), Boxed(3)}, {}},
        {"move to the warehouse", NOTIFY::PetMove, {T(P1), Boxed(1)}, {"move " + S(P1) + " 1"}},
        {"move with a bad GUID", NOTIFY::PetMove, {T("x"), Boxed(1)}, {}},
    };
    Run(cases);
}

// A role of 0 stands for the player, and SelfId takes its place before sending: {0, P1} goes out
// as SelfId to P1, {P1, 0} as P1 to SelfId. With 0 on both sides there is no pet in the move and
// it is refused, as is item 0. A site of -1 passes through unchanged.
TEST_F(PetRequestTest, AnEquipmentMoveNamesThePlayerOnTheSideLeftZero)
{
    const std::vector<Case> cases = {
        {"put on",
         NOTIFY::PetEquipmentOperate,
         {T("0"), T(P1), Boxed(2), Boxed(5), T("77")},
         {"itemmove " + S(SelfId) + " " + S(P1) + " 2 5 77"}},
        {"take off",
         NOTIFY::PetEquipmentOperate,
         {T(P1), T("0"), Boxed(3), Boxed(-1), T("77")},
         {"itemmove " + S(P1) + " " + S(SelfId) + " 3 -1 77"}},
        {"between pets",
         NOTIFY::PetEquipmentOperate,
         {T(P1), T(P2), Boxed(2), Boxed(1), T("77")},
         {"itemmove " + S(P1) + " " + S(P2) + " 2 1 77"}},
        {"both roles 0", NOTIFY::PetEquipmentOperate, {T("0"), T("0"), Boxed(2), Boxed(5), T("77")}, {}},
        {"item 0", NOTIFY::PetEquipmentOperate, {T("0"), T(P1), Boxed(2), Boxed(5), T("0")}, {}},
        {"a bad item", NOTIFY::PetEquipmentOperate, {T("0"), T(P1), Boxed(2), Boxed(5), T("7x")}, {}},
        {"no item", NOTIFY::PetEquipmentOperate, {T("0"), T(P1), Boxed(2), Boxed(5)}, {}},
    };
    Run(cases);
}

// The sum of the five amounts decides, and only while the switch is off: 2+1+1+1+1 = 6 is sent as
// five zeros, 1+1+1+1+1 = 5 is sent as it stands. With the switch on even 25 stays. There is no
// carried check, so a stranger and GUID 0 are both sent.
TEST_F(PetRequestTest, AutomaticPointsAreZeroedOnlyWhenSwitchedOffWithSixOrMore)
{
    // Builds the handler's seven parameters: GUID, switch and five amounts. Passing only four
    // amounts gives the six-parameter case, which is refused.
    const auto points = [](uint64_t guid, int32_t on, std::vector<int32_t> amounts)
    {
        std::vector<Boxed> parameters = {T(guid), Boxed(on)};
        for (const int32_t amount : amounts)
        {
            parameters.push_back(Boxed(amount));
        }
        return parameters;
    };
    const std::vector<Case> cases = {
        {"off, sum 6",
         NOTIFY::PetAutoAddPoint,
         points(P1, 0, {2, 1, 1, 1, 1}),
         {"auto " + S(P1) + " 0 0 0 0 0 0"}},
        {"off, sum 5",
         NOTIFY::PetAutoAddPoint,
         points(P1, 0, {1, 1, 1, 1, 1}),
         {"auto " + S(P1) + " 0 1 1 1 1 1"}},
        {"on, sum 25",
         NOTIFY::PetAutoAddPoint,
         points(P1, 1, {5, 5, 5, 5, 5}),
         {"auto " + S(P1) + " 1 5 5 5 5 5"}},
        {"a stranger",
         NOTIFY::PetAutoAddPoint,
         points(Stranger, 1, {0, 0, 0, 0, 5}),
         {"auto " + S(Stranger) + " 1 0 0 0 0 5"}},
        {"six parameters", NOTIFY::PetAutoAddPoint, points(P1, 1, {1, 1, 1, 1}), {}},
        {"GUID 0", NOTIFY::PetAutoAddPoint, points(0, 1, {1, 1, 1, 1, 1}), {"auto 0 1 1 1 1 1 1"}},
    };
    Run(cases);
    // Everything but the GUID stays valid, so the refusal can only come from the text "guid". GUID
    // 0 in the table above is readable and is sent.
    std::vector<Boxed> bad = points(P1, 1, {1, 1, 1, 1, 1});
    bad[0] = T("guid");
    Notify(NOTIFY::PetAutoAddPoint, bad);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PetRequestTest, AShowDuringAFightWritesTheChatLineAndSendsNothing)
{
    // The flag is static and outlives the test. If the ASSERT below ends the test early, the
    // fixture's TearDown is what clears it for the next one.
    CorvaGame::FightState::SetFighting(true);
    Notify(NOTIFY::PetShow, {T(P1), Boxed(1)});
    // Sent() pushes a pet move of its own through the manager to mark the end. It works here only
    // because a fight does not block moves.
    EXPECT_TRUE(Sent().empty());
    auto& chat = CorvaGame::ChatDataManager::Instance();
    ASSERT_EQ(chat.GetTypeCount(20), 1);
    EXPECT_EQ(chat.GetMsgByType_WithIndex(20, 1)->message, "战斗中不能进行该操作");
    EXPECT_EQ(TakeRaised(), (std::vector<std::string>{std::to_string(Id(NOTIFY::ShowMessageBubble)) +
                                                      " '战斗中不能进行该操作'"}));

    // Only the show is refused in a fight.
    Notify(NOTIFY::PetLock, {T(P1)});
    EXPECT_EQ(Sent(), (std::vector<std::string>{"lock " + S(P1)}));
    CorvaGame::FightState::SetFighting(false);
    Notify(NOTIFY::PetShow, {T(P1), Boxed(1)});
    EXPECT_EQ(Sent(), (std::vector<std::string>{"show " + S(P1) + " 1"}));
}

// ---- the recommended auto-fight skill ----------------------------------------------------------------

void AddSkillRow(uint16_t id, uint8_t type, uint8_t grade, uint8_t clientChoose = 0)
{
    auto row = std::make_shared<skill>();
    row->Id = id;
    row->Type = type;
    row->SubType = grade;
    row->ClientChoose = clientChoose;
    skillDataPool::Instance().Add(id, row);
}

PetDataManager::SkillList Skills(const std::vector<uint16_t>& ids)
{
    PetDataManager::SkillList skills;
    for (const uint16_t id : ids)
    {
        auto entry = std::make_shared<CorvaGame::skill_Info>();
        entry->skill_id = id;
        skills.push_back(entry);
    }
    // Every list ends in a null entry, so each case also checks that the choice skips nulls. The
    // list for no ids is a single null, not an empty list.
    skills.push_back(nullptr);
    return skills;
}

// Only rows of Type 1 compete, and the highest SubType wins. On a tie the row with ClientChoose
// set wins wherever it stands: 104 beats 102 and 103 at grade 3. Between 102 and 103, both without
// it, the first in the list stays. When nothing qualifies the answer is 1.
TEST_F(PetRequestTest, TheRecommendedSkillIsTheManualSkillOfTheHighestGrade)
{
    AddSkillRow(101, 1, 2);
    AddSkillRow(102, 1, 3);
    AddSkillRow(103, 1, 3);
    AddSkillRow(104, 1, 3, 1);
    AddSkillRow(105, 2, 5); // not a manual skill
    AddSkillRow(106, 1, 1, 1);
    const std::vector<std::pair<std::vector<uint16_t>, uint16_t>> cases = {
        {{101, 102}, 102}, {{102, 101}, 102}, {{102, 103}, 102},
        {{102, 104}, 104}, {{104, 103}, 104}, {{105, 999}, 1}, // a passive skill and one without a row
        {{}, 1},           {{105, 106}, 106}, {{999, 101, 105}, 101},
    };
    for (const auto& [ids, chosen] : cases)
    {
        EXPECT_EQ(PetDataManager::ChooseRecommendAutoSkill(Skills(ids)), chosen)
            << ::testing::PrintToString(ids);
    }

    // The fight manager keeps the player's own skill and switch and sets the pet's.
    auto automatic = self->Data()->GetAutoFightDate();
    ASSERT_NE(automatic, nullptr);
    // Three distinct values show which field changes. In "autoskill 1 7 104" the switch and the
    // player's 7 are kept and the pet's 8 gives way to 104, whose grade 3 beats the grade 2 of
    // 101.
    automatic->auto_switch = true;
    automatic->skill_id = 7;
    automatic->pet_skill_id = 8;
    CorvaGame::FightDataManager::Instance().OnSetAutoFightSkill(
        PetDataManager::ChooseRecommendAutoSkill(Skills({101, 104})), true);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"autoskill 1 7 104"}));

    // A pet that is not carried, or one without a skill list, sends nothing.
    Pets().SetPetRecommendAutoSkill(Stranger);
    // P1 is carried but has no skill list yet, so this has to run before the skill notice below.
    // Afterwards the same call sends a request.
    Pets().SetPetRecommendAutoSkill(P1);
    EXPECT_TRUE(Sent().empty());

    // The carried pet's list from the skill notice picks the same way.
    auto notice = NetworkProtocol::PetSkillListNtf::Create();
    notice->pet_guid = P1;
    // 105 has the highest grade but Type 2, and 102 ties with 104 at grade 3 without ClientChoose.
    // The expected 104 thus needs both the type filter and the tie rule to work on a list from the
    // wire.
    for (const uint16_t id : {102, 104, 105})
    {
        auto entry = NetworkProtocol::SKILL_INFO::Create();
        entry->skill_id = id;
        notice->info.push_back(std::move(entry));
    }
    notice->num = static_cast<uint16_t>(notice->info.size());
    Pets().OnRecv_PetSkillListNtf(*notice);
    Pets().SetPetRecommendAutoSkill(P1);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"autoskill 1 7 104"}));
}

} // namespace
