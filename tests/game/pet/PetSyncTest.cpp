// The pet notices on the manager's own handlers: records created and moved, attributes with the fight
// pet, skill lists, the pets shown in the scene, item use counts and the operation answers.

#include <functional>

#include "game/role/core/FightState.h"
#include "game/role/core/RoleData.h"
#include "tests/game/pet/PetSyncTestSupport.h"

namespace
{

using namespace PetTest;

// The table rows are set up once for each test, while the pet state is reset by the tests that run
// through several cases.
class PetSyncTest : public PetFixture
{
protected:
    void SetUp() override
    {
        PetFixture::SetUp();
        // Row 7 has kind 4 and carry level 35, the values a record takes over when attribute 1
        // names this template.
        AddPetRow(7, 4, 35);
        // The second number becomes the skill's level in the record, whatever level the notice
        // carries.
        AddSkillRow(101, 4);
        AddSkillRow(102, 6);
    }
    void TearDown() override
    {
        // The fighting flag is static and outlives the fixture, so a case that sets it would
        // otherwise change the texts expected by later tests.
        CorvaGame::FightState::SetFighting(false);
        PetFixture::TearDown();
    }
    static std::string Text(uint64_t guid) { return std::to_string(guid); }
};

// Each case starts from a cleared manager, acts, compares the raised messages and only then checks
// the state. A new case has to build all the pets it needs in its own act.
TEST_F(PetSyncTest, TheNoticesChangeTheStateAndTellTheWindows)
{
    const uint64_t a = PetGuid(10);
    // Any GUID except SelfId will do: a pet with this master belongs to someone else.
    const uint64_t other = SelfId + 9;
    struct Case
    {
        std::string name;
        std::function<void()> act;
        // The exact messages in their order; an empty list demands that none is left after the
        // act.
        std::vector<Raised> raised;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"carried notices for 30, 10, 20 keep the GUID order",
         [&]
         {
             // The numbers are neither rising nor falling, so neither the order of arrival nor its
             // reverse would pass for the GUID order.
             for (const uint64_t n : {30, 10, 20})
             {
                 Pets().OnRecv_PetInfoNtf(*PetNotice(PetGuid(n), 0));
             }
         },
         {{Id(GM::PetListUpdate), {"0"}}, {Id(GM::PetListUpdate), {"0"}}, {Id(GM::PetListUpdate), {"0"}}},
         [&]
         {
             EXPECT_EQ(Pets().GetPetGUIDs(), (std::vector<uint64_t>{PetGuid(10), PetGuid(20), PetGuid(30)}));
             EXPECT_EQ(Pets().GetPetInfoByGUID(PetGuid(30))->role_up_exp, 500);
         }},
        {"a warehouse notice moves the same record with its attributes",
         [&]
         {
             // The level is written straight into the record. Finding 12 again after the move
             // shows that the notice updates the old record instead of building a new one.
             AddPet(a, 0)->level = 12;
             // Drops what the setup raised, so that the expected list holds the messages of the
             // notice alone.
             TakeRaised();
             Pets().OnRecv_PetInfoNtf(*PetNotice(a, 1, "Kept"));
         },
         {{Id(GM::PetListUpdate), {"1"}}},
         [&]
         {
             // The pet must have left the carried map; a copy in both containers would count 1
             // here.
             EXPECT_EQ(Pets().GetPetCount(), 0);
             EXPECT_EQ(Pets().GetWareHousePetGUIDs(), (std::vector<uint64_t>{a}));
             const auto record = Pets().GetPetInfoByGUID(a);
             ASSERT_NE(record, nullptr);
             EXPECT_EQ(record->level, 12u);
             EXPECT_EQ(record->name, "Kept");
             EXPECT_EQ(record->container_type, 1);
         }},
        {"attribute 215 with 0 ends the fight pet, whichever it was",
         [&]
         {
             AddPet(a, 0);
             // The fight pet is 99 while the notice is about pet 10. Its 0 still clears the fight
             // pet, and the message names pet 10, the one in the notice.
             Pets().SetCurFightPet(PetGuid(99));
             TakeRaised();
             Pets().RecvPetAttr(a, *Attributes(a, {215}, {0}));
         },
         {{Id(GM::PetFightInfoUpdate), {Text(a)}}, {Id(GM::PetAttrUpdate), {Text(a), "215", "0"}}},
         [&] { EXPECT_EQ(Pets().GetCurFightPet(), 0u); }},
        {"ids 0 and 20 are joined by one comma",
         [&]
         {
             AddPet(a, 0);
             TakeRaised();
             // Id 0 stands first on purpose: it must appear in the text as a digit, giving "0,20"
             // and not "20" or ",20".
             Pets().RecvPetAttr(a, *Attributes(a, {0, 20}, {31, 4}));
             Pets().RecvPetAttr(a, *Attributes(a, {89}, {777}));
         },
         {{Id(GM::PetAttrUpdate), {Text(a), "0,20", "0"}}, {Id(GM::PetAttrUpdate), {Text(a), "89", "0"}}},
         [&]
         {
             const auto record = Pets().GetPetInfoByGUID(a);
             EXPECT_EQ(record->level, 31u);
             EXPECT_EQ(record->role_point, 4);
             EXPECT_EQ(record->fight_value, 777u);
         }},
        {"a template id takes the row's kind and carry level; a missing row keeps them",
         [&]
         {
             AddPet(a, 0);
             // Attribute 1 names template 7 and so brings in kind 4 and carry level 35. Ids 3 and
             // 4 set the two dye colours, and 215 with 1 makes this pet the fight pet.
             Pets().RecvPetAttr(a, *Attributes(a, {1, 3, 4, 215}, {7, 5, 6, 1}));
             // No row 8 is set up here: the record takes the new id 8 but keeps the kind and carry
             // level from row 7.
             Pets().RecvPetAttr(a, *Attributes(a, {1, 205}, {8, 3}));
             // The messages are not this case's subject; taking them here is what lets the
             // expected list be empty.
             TakeRaised();
         },
         {},
         [&]
         {
             const auto record = Pets().GetPetInfoByGUID(a);
             EXPECT_EQ(record->id, 8);
             EXPECT_EQ(record->type, 4);
             EXPECT_EQ(record->carry_level, 35);
             EXPECT_EQ(record->dye->color_plan1, 5u);
             EXPECT_EQ(record->dye->color_plan2, 6u);
             EXPECT_EQ(Pets().GetCurFightPet(), a);
         }},
        {"a skill missing from the table is left out",
         [&] {
             // 999 has no skill row and stands in the middle, so the skill after it has to close
             // the gap.
             Pets().OnRecv_PetSkillListNtf(*SkillNotice(a, {101, 999, 102}));
         },
         {{Id(GM::PetSkillUpdate), {Text(a)}}},
         [&]
         {
             const auto skills = Pets().GetPetSkills(a);
             ASSERT_NE(skills, nullptr);
             // The entries are read by index below. A failed ASSERT leaves only this lambda, so
             // the remaining cases still run.
             ASSERT_EQ(skills->size(), 2u);
             EXPECT_EQ((*skills)[0]->skill_id, 101);
             EXPECT_EQ((*skills)[0]->skill_lv, 4u) << "the row's SubType, not the wire level";
             // Place 1 holds skill 102 with the 6 of its own row, not a blank entry for 999.
             EXPECT_EQ((*skills)[1]->skill_lv, 6u);
             EXPECT_EQ((*skills)[1]->bout_cd, 2);
             EXPECT_EQ(Pets().GetPetSkillsCount(Text(a)), 2);
         }},
        {"another player's pet enters the scene but not the shown list",
         [&] { Pets().OnRecv_PetAppear(*AppearNotice(PetGuid(5), 7, other)); },
         {},
         [&]
         {
             CorvaGame::Role* role = Roles().GetRole(PetGuid(5), true);
             ASSERT_NE(role, nullptr);
             EXPECT_EQ(role->RoleType(), CorvaGame::eRoleType::Pet);
             EXPECT_EQ(role->TemplateID(), 7);
             EXPECT_EQ(role->Data()->MasterGuid(), other);
             EXPECT_EQ(role->Data()->RoleDyeIDPlan1(), 3u);
             EXPECT_EQ(Pets().GetPetDisplayGUID(), 0u);
         }},
        {"the same own pet shown twice is listed once",
         [&]
         {
             AddPet(a, 0);
             TakeRaised();
             Pets().OnRecv_PetAppear(*AppearNotice(a, 7, SelfId));
             // The second notice finds the pet already listed, so it adds nothing and raises no
             // second message.
             Pets().OnRecv_PetAppear(*AppearNotice(a, 7, SelfId));
         },
         {{Id(GM::PetDisplayUpdate), {}}},
         [&]
         {
             EXPECT_EQ(Pets().GetPetDisplayGUID(), a);
             // One call empties the list, which shows that the pet was not held twice. Its message
             // comes after the case's own comparison and is therefore taken and checked here.
             Pets().OnRecv_PetDisappearNtf(a);
             EXPECT_EQ(Pets().GetPetDisplayGUID(), 0u);
             EXPECT_EQ(TakeRaised(), (std::vector<Raised>{{Id(GM::PetDisplayUpdate), {}}}));
         }},
        {"item use counts of two items add up",
         [&]
         {
             auto once = PetItemUseCntNtf::Create();
             once->guid = a;
             once->item_len = 1;
             once->item_tid_array = {7};
             once->item_use_cnt_array = {1};
             Pets().OnRecv_PetItemUseCntNtf(*once);
             auto twice = PetItemUseCntNtf::Create();
             twice->guid = a;
             twice->item_len = 2;
             // Item 9 has no count at its place and is left out; item 8 is paired with the 2.
             twice->item_tid_array = {8, 9};
             twice->item_use_cnt_array = {2}; // shorter than item_len: read as far as both go
             Pets().OnRecv_PetItemUseCntNtf(*twice);
         },
         {},
         [&]
         {
             const auto* counts = Pets().GetItemUseCounts(a);
             ASSERT_NE(counts, nullptr);
             // Item 7 comes from the first notice, so a later notice adds to the pet's counts
             // instead of replacing them.
             EXPECT_EQ(*counts, (std::map<uint16_t, uint16_t>{{7, 1}, {8, 2}}));
         }},
        {"a slot notice keeps as many levels as it names and both arrays hold",
         [&]
         {
             auto slots = PetSlotNtf::Create();
             slots->normal_num = 3;
             // The notice announces three levels but carries two; the list below must end at 50,
             // with no made-up third entry.
             slots->level_lock_num = 3;
             slots->level_array = {30, 50};
             slots->lock_num = 2;
             Pets().OnRecv_PetSlotNtf(*slots);
         },
         {{Id(GM::PetListUpdate), {}}},
         [&]
         {
             EXPECT_EQ(Pets().GetNormalSlotNum(), 3);
             // The announced number is kept as it came and may exceed the length of the level
             // list, so it cannot serve as a bound for reading that list.
             EXPECT_EQ(Pets().GetlockLevelSlotNum(), 3);
             EXPECT_EQ(Pets().GetLockLevelArray(), (std::vector<int32_t>{30, 50}));
             EXPECT_EQ(Pets().GetLockSlotNum(), 2);
         }},
        {"a destroy notice for an unknown pet still tells the windows",
         [&]
         {
             AddPet(a, 1);
             TakeRaised();
             auto gone = PetDestroyNtf::Create();
             gone->pet_guid = a;
             Pets().OnRecv_PetDestroyNtf(*gone);
             // The record went with the first call; this one finds nothing to remove and must
             // still raise the list update.
             Pets().OnRecv_PetDestroyNtf(*gone);
         },
         {{Id(GM::PetListUpdate), {}}, {Id(GM::PetListUpdate), {}}},
         [&] { EXPECT_EQ(Pets().GetPetInfoByGUID(a), nullptr); }},
        {"an attribute notice for an unknown pet is dropped",
         [&] { Pets().RecvPetAttr(a, *Attributes(a, {0}, {5})); },
         {},
         [&] { EXPECT_EQ(Pets().GetPetInfoByGUID(a), nullptr); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Pets().Clear();
        // The role from the case with another player's pet is held by the roles, not by the pet
        // manager, so it is removed separately.
        Roles().DeleteRole(PetGuid(5));
        // Taken last, so that nothing raised by the reset counts towards the case.
        TakeRaised();
        c.act();
        // This has to come before the check, since a check may send notices and take messages
        // itself.
        EXPECT_EQ(TakeRaised(), c.raised);
        c.check();
    }
}

TEST_F(PetSyncTest, OperationAnswersShowTheirLineOrTellTheirWindow)
{
    const uint64_t a = PetGuid(3);
    struct Case
    {
        uint16_t operation;
        // Any value but 0 shows the server's own text, except for operation 12, which stays silent
        // either way.
        int32_t errcode;
        uint64_t pet;
        // Only the answer to operation 2 depends on this: in a fight its line adds that the points
        // take effect afterwards.
        bool fighting;
        std::vector<Raised> raised;
    };
    const auto bubble = [](const std::string& text) { return Raised{Id(NOTIFY::ShowMessageBubble), {text}}; };
    // On success, operations 1 to 4 and 10 show a fixed line, while 5 to 8 raise a message with
    // the pet's GUID for a window. Those need a pet's GUID: operation 5 with GUID 0 and operation
    // 6 with the player's GUID raise nothing.
    const std::vector<Case> cases = {
        {0, 0, a, false, {}},
        {9, 5, a, false, {bubble("refused")}},
        {1, 0, a, false, {bubble("宠物改名成功")}},
        {2, 0, a, false, {bubble("加点成功")}},
        {2, 0, a, true, {bubble("加点成功，战斗后生效")}},
        {3, 0, a, false, {bubble("放生成功")}},
        {4, 0, a, false, {bubble("成功设置该宠物的出战状态")}},
        {4, 1, a, false, {bubble("refused")}},
        {5, 0, a, false, {{Id(GM::PetHatchUpdate), {std::to_string(a)}}}},
        {5, 0, 0, false, {}},
        {6, 0, SelfId, false, {}},
        {6, 0, a, false, {{Id(GM::PetTrainUpdate), {std::to_string(a)}}}},
        {7, 0, a, false, {{Id(GM::PetRefineAck), {std::to_string(a)}}}},
        {8, 0, a, false, {{Id(GM::PetMergeUpdate), {std::to_string(a)}}}},
        {8, 2, a, false, {bubble("refused")}},
        {10, 0, a, false, {bubble("槽位解锁成功")}},
        {12, 0, a, false, {}},
        {12, 3, a, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.operation) + " err " + std::to_string(c.errcode) + " pet " +
                     std::to_string(c.pet));
        // Set for every case, so the one fighting case does not carry over into those after it.
        CorvaGame::FightState::SetFighting(c.fighting);
        auto answer = PetOpeAck::Create();
        answer->pet_guid = c.pet;
        answer->operation_type = c.operation;
        answer->errcode = c.errcode;
        // The text is filled in even when the error code is 0, so the successful cases also prove
        // that it is then ignored.
        answer->errmsg = "refused";
        Pets().OnRecv_PetOpeAck(*answer);
        // Taking the messages empties the store as well, so the next case starts without
        // leftovers.
        EXPECT_EQ(TakeRaised(), c.raised);
    }
}

TEST_F(PetSyncTest, APreBlendAnswerTellsTheRangeOnly)
{
    auto answer = PetPreBlendAck::Create();
    // A negative lower end must reach the window with its sign, as the text "-3".
    answer->min = -3;
    answer->max = 40;
    Pets().OnRecv_PetPreBlendAck(*answer);
    // The message carries the two ends and nothing else, so the window cannot learn from it which
    // pet was meant.
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{{Id(GM::PetRefineUpdate), {"-3", "40"}}}));
}

TEST_F(PetSyncTest, APetEnteringTheSceneTakesItsRowsLooks)
{
    // With the avatar table empty, the shape 5200 of the row below finds no model and the role
    // falls back to 5111.
    AvatarModelConfigDataPool::Instance().Clear();
    // The 150 is a scale in percent, which the model receives as 1.5.
    AddPetRow(8, 1, 0, 5200, 150);
    Pets().OnRecv_PetAppear(*AppearNotice(PetGuid(6), 8, SelfId + 9));
    CorvaGame::Role* role = Roles().GetRole(PetGuid(6), true);
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->Data()->CurShapeSavedOnServer(), 5111) << "no avatar model row for 5200";
    EXPECT_EQ(role->Model()->CurModelDyeIDPlan2, 4u);
    EXPECT_FLOAT_EQ(role->Model()->LastSetScale(), 1.5f);

    // A template the pet table lacks leaves the role as it was made, with a line at test level.
    CorvaFramework::CDebug::IsTestState = true;
    Pets().OnRecv_PetAppear(*AppearNotice(PetGuid(7), 77, SelfId + 9));
    // The flag is static, so it is put back before the checks: a failing ASSERT would leave the
    // test and skip a reset placed further down.
    CorvaFramework::CDebug::IsTestState = false;
    ASSERT_NE(Roles().GetRole(PetGuid(7), true), nullptr);
    EXPECT_EQ(Roles().GetRole(PetGuid(7), true)->TemplateID(), 0);
    // The role exists, but neither the template nor the master of the notice has been written to
    // it.
    EXPECT_EQ(Roles().GetRole(PetGuid(7), true)->Data()->MasterGuid(), 0u);
    EXPECT_EQ(log.Count("找不到对应的宠物配置, template_id：77"), 1u);

    // GUID 0 names nothing: no role is made for it.
    Pets().OnRecv_PetAppear(*AppearNotice(0, 8, SelfId + 9));
    EXPECT_EQ(Roles().GetRole(0, true), nullptr);
    EXPECT_EQ(log.Count("PetAppearNtf: GUID 0 names no pet; dropped"), 1u);

    // A pet already in the scene only takes its new master.
    Pets().OnRecv_PetAppear(*AppearNotice(PetGuid(6), 8, SelfId + 10));
    // This reads through the pointer fetched before the second notice, which relies on the role
    // being kept and not made anew.
    EXPECT_EQ(role->Data()->MasterGuid(), SelfId + 10);
}

} // namespace
