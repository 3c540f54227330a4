// The session's services for the fight windows against the loopback server: the own pets copied for the
// fight and changed there while the pet manager's records stay, the pets that have fought already, the
// buff reports merged into the fight roles' tables, and the commander marks on the fighters' plates.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/gui/GUILabel.h"
#include "framework/gui/UIElement.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/WireReader.h"
#include "game/fight/BattleManager.h"
#include "game/fight/ClientPetInfo.h"
#include "game/fight/FightDataManager.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleName.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/game/fight/FightSessionTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using CorvaGame::BattleManager;
using CorvaGame::ClientPetInfo;
using CorvaGame::GM;
using CorvaGame::report_buff_info;
using CorvaGame::Role;
using CorvaGame::TopName;
using attr = CorvaGame::RoleAttribute::role_attr;
using namespace NetworkProtocol;

constexpr uint64_t kSelf = FightSessionTesting::SelfGuid;
// Pet GUIDs past 2^53, where a double would merge neighbours.
constexpr uint64_t kFightingPet = FightSessionTesting::PetGuid(1);
constexpr uint64_t kOtherPet = FightSessionTesting::PetGuid(2);

// The fixture gives the pet manager two pets before each test, then leaves it to the test to call
// Enter, because what happens before and after the fight matters to the cases. Server messages go
// through Receive with a condition, so a test goes on once the effect of a message can be seen
// rather than right after sending it. Pets are addressed by GUID, fight roles by their 16-bit
// battle id.
class FightPetsTest : public FightSessionTesting::FightSessionFixture
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp returns from that function alone, so it is wrapped to
        // stop here before the pets are sent over a session that did not come up.
        ASSERT_NO_FATAL_FAILURE(FightSessionFixture::SetUp());
        RegisterPets();
        for (const uint64_t guid : {kFightingPet, kOtherPet})
        {
            // The values pair with the attributes by position: hp 50, max hp 80, mp 20, max mp 30,
            // speed 12. The tests compare against these numbers later. The name takes its digit
            // from the low four bits of the GUID, which gives "Pet1" for the fighting pet.
            ASSERT_TRUE(ReceivePet(guid, "Pet" + std::to_string(guid & 0xF),
                                   {U(attr::role_hp), U(attr::role_max_hp), U(attr::role_mp), U(attr::role_max_mp),
                                    U(attr::role_speed)},
                                   {50, 80, 20, 30, 12}));
        }
        // A fight status of 0 for any pet would clear the fighting pet: only the fighting one names it.
        ASSERT_TRUE(ReceivePetAttributes(kFightingPet, {U(attr::role_fight_status)}, {1}));
        // The tests pass GUID 0 to mean the fighting pet, so one must be set before the fight is
        // entered.
        ASSERT_EQ(Pets().GetCurFightPet(), kFightingPet);
        Bus().Register(
            GM::BuffReportNtf,
            CorvaFramework::OnMessage(this, [this](const CorvaFramework::BaseMessage&) { ++reports; }));
    }
    void TearDown() override
    {
        // The pet manager is a singleton, so it is reset as well, or the two pets would still be
        // there for the next test.
        FightSessionFixture::TearDown();
        CorvaGame::PetDataManager::ResetInstanceForTests();
    }

    static uint16_t U(attr attribute) { return static_cast<uint16_t>(attribute); }
    static std::shared_ptr<ClientPetInfo> Record(uint64_t guid) { return Pets().GetPetInfoByGUID(guid); }

    static CorvaGame::FightDataManager& S() { return Session(); }
    // The callers below dereference the result without a check, so the id must belong to a fighter
    // that Enter has brought in.
    static Role* FightRole(uint16_t id) { return BattleManager::Instance().GetRoleByBattleID(id); }

    // The own player 1 and pet 2, a mate 3, and 101 on the other side.
    bool Enter()
    {
        // Only the own player has a GUID here; the other three carry 0 and are told apart by their
        // battle ids.
        auto fighters = FightFighterNtf::Create();
        fighters->fighters.push_back(FightSessionTesting::Fighter(kSelf, 1, 1, "Self"));
        fighters->fighters.push_back(FightSessionTesting::Fighter(0, 2, 2, "Pet"));
        fighters->fighters.push_back(FightSessionTesting::Fighter(0, 3, 3, "Mate"));
        fighters->fighters.push_back(FightSessionTesting::Fighter(0, 101, 101, "Foe"));
        fighters->size = static_cast<uint16_t>(fighters->fighters.size());
        // The fighters are sent only if the fight has begun, and the wait for all four makes their
        // data present on return. Tests assert the result, since everything after it relies on the
        // fight roles.
        return Begin(1) && Receive(*fighters, [] { return S().FightersData().Count() == 4; });
    }
    // Updates the four fight roles by hand before the step. It needs a successful Enter.
    void Frame()
    {
        for (const uint16_t id : kFighters)
        {
            FightRole(id)->Update();
        }
        Step();
    }
    // Tells three states apart: "<no block>" when the plate or its banner does not exist, an empty
    // string when the banner exists but is hidden, and the label's text when it is visible. An
    // empty result therefore also proves that the plate was built, which a plain null check folded
    // into "" would hide.
    static std::string Mark(uint16_t id)
    {
        const auto block = FightRole(id)->Name()->TopElement(TopName::InFight);
        const auto banner = block != nullptr ? block->FindChild("commandSprite", true) : nullptr;
        if (banner == nullptr)
        {
            return "<no block>";
        }
        const auto text =
            std::dynamic_pointer_cast<CorvaFramework::GUILabel>(banner->FindChild("commandText", true));
        return banner->Visible() ? text->TextString() : "";
    }
    // Writes the role's buff table as "id:remaining/shown " in the table's own order, so one
    // string comparison covers ids, counts, flags and order. Buff 7 with 2 bouts left and shown
    // gives "7:2/1 "; the trailing space belongs to the expected strings.
    static std::string Table(uint16_t id)
    {
        std::string out;
        for (const auto& [buffId, entry] : FightRole(id)->Data()->BuffInfoInFight())
        {
            out += std::to_string(buffId) + ":" + std::to_string(entry->remain_bout) + "/" +
                   std::to_string(entry->need_show) + " ";
        }
        return out;
    }
    using Buffs = std::vector<std::pair<uint16_t, uint16_t>>;
    static void Fill(std::vector<REPORT_BUFF_INFO::Ptr>& list, const Buffs& buffs)
    {
        for (const auto& [id, remain] : buffs)
        {
            auto buff = REPORT_BUFF_INFO::Create();
            buff->buff_id = id;
            buff->remain_bout = remain;
            list.push_back(std::move(buff));
        }
    }
    // Builds one fighter's report with its pet's buffs beside its own. Both counts come from the
    // lists, so they cannot disagree with what follows them: Entry(1, 2, {{7, 2}, {9, 4}}, {{11,
    // 1}}) has buff_num 2 and pet_buff_num 1.
    static REPORT_FIGHTER_INFO::Ptr Entry(uint16_t fighter, uint16_t pet, const Buffs& buffs,
                                          const Buffs& petBuffs)
    {
        auto entry = REPORT_FIGHTER_INFO::Create();
        entry->fight_id = fighter;
        entry->pet_id = pet;
        entry->buff_num = static_cast<uint16_t>(buffs.size());
        Fill(entry->buff_list, buffs);
        entry->pet_buff_num = static_cast<uint16_t>(petBuffs.size());
        Fill(entry->pet_buff_list, petBuffs);
        return entry;
    }

    // Must name the same ids as Enter, because Frame looks up and updates a role for each of them.
    const std::vector<uint16_t> kFighters = {1, 2, 3, 101};
    // Raised by the handler registered in SetUp; a test waits on it to know that a buff report has
    // been handled.
    int reports = 0;
};

TEST_F(FightPetsTest, TheFightChangesItsCopiesOfThePetsAndThePetManagersRecordsStay)
{
    ASSERT_TRUE(Enter());
    ASSERT_EQ(S().GetPetCount(), 2) << "the carried pets";
    // The checks compare pointers first and contents second: equal contents alone would also hold
    // if the fight used the manager's own record.
    const auto copy = S().GetCurrentFightPetInfo();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, Record(kFightingPet)) << "a copy, not the record";
    EXPECT_EQ(copy->guid, kFightingPet);
    EXPECT_EQ(copy->name, "Pet1");
    EXPECT_EQ(copy->role_speed, 12) << "every field is copied";
    // The dye is a pointer inside the pet, so a member-by-member copy would still share it with
    // the manager's record.
    ASSERT_NE(copy->dye, nullptr);
    EXPECT_NE(copy->dye, Record(kFightingPet)->dye) << "the copy has its own dye record";
    EXPECT_EQ(S().GetPetData().count(kOtherPet), 1u) << "GUIDs past 2^53 stay apart";

    // One write to the copies: guid is what the call is given, with 0 standing for the fighting
    // pet, and written is the pet whose copy must change, or 0 when neither may.
    struct Case
    {
        attr attribute;
        int32_t value;
        uint64_t guid;
        int32_t ClientPetInfo::*field;
        uint64_t written;
    };
    // The rows cover GUID 0, each pet named outright, an attribute that is not taken over (speed
    // stays 12) and a GUID that has no copy. The first row brings the fighting pet's hp from 50 to
    // 10, the second the other pet's max hp from 80 to 90.
    const Case cases[] = {
        {attr::role_hp, 10, 0, &ClientPetInfo::role_hp, kFightingPet},
        {attr::role_max_hp, 90, kOtherPet, &ClientPetInfo::role_max_hp, kOtherPet},
        {attr::role_mp, 5, kFightingPet, &ClientPetInfo::role_mp, kFightingPet},
        {attr::role_max_mp, 40, 0, &ClientPetInfo::role_max_mp, kFightingPet},
        {attr::role_fight_status, 1, 0, &ClientPetInfo::role_fight_status, kFightingPet},
        {attr::role_speed, 99, 0, &ClientPetInfo::role_speed, 0},
        {attr::role_hp, 1, 0x8000000000000003ull, &ClientPetInfo::role_hp, 0},
    };
    for (const Case& c : cases)
    {
        // The values are read anew for each row because the rows build on one another: by the last
        // row the fighting pet's hp is 10, not 50. A shared_ptr has no ->* operator, hence the raw
        // pointer.
        const int32_t before = S().GetPetData().at(kFightingPet).get()->*c.field;
        const int32_t otherBefore = S().GetPetData().at(kOtherPet).get()->*c.field;
        S().SetInFightPetInfo(c.attribute, c.value, c.guid);
        EXPECT_EQ(S().GetPetData().at(kFightingPet).get()->*c.field,
                  c.written == kFightingPet ? c.value : before)
            << static_cast<int>(c.attribute);
        // The other pet is checked in every row too, so a write that lands on the wrong copy
        // shows.
        EXPECT_EQ(S().GetPetData().at(kOtherPet).get()->*c.field,
                  c.written == kOtherPet ? c.value : otherBefore)
            << static_cast<int>(c.attribute);
    }
    EXPECT_EQ(Record(kFightingPet)->role_hp, 50) << "the pet manager's record stays";
    EXPECT_EQ(Record(kOtherPet)->role_max_hp, 80);

    // The pet called back by its fight status: none fights, and the fight's copy no longer does.
    ASSERT_TRUE(ReceivePetAttributes(kFightingPet, {U(attr::role_fight_status)}, {0}));
    EXPECT_EQ(S().GetCurrentFightPetInfo(), nullptr) << "no fighting pet";
    EXPECT_EQ(S().GetPetData().at(kFightingPet)->role_fight_status, 0);
    EXPECT_EQ(Record(kFightingPet)->role_fight_status, 0);
    // With no fighting pet, GUID 0 names nobody, so the hp stays at the 10 written by the first
    // row.
    S().SetInFightPetInfo(attr::role_hp, 3, 0);
    EXPECT_EQ(S().GetPetData().at(kFightingPet)->role_hp, 10);

    S().ExitFight();
    EXPECT_EQ(S().GetPetCount(), 0) << "emptied with the fight";
}

TEST_F(FightPetsTest, TheAlreadyFoughtPetsComeFromTheirNoticeAndGoWithTheFight)
{
    ASSERT_TRUE(Enter());
    auto notice = FightAlreadyPetNtf::Create();
    // The first GUID is 2^53 + 1, the first whole number a double cannot hold; the second is the
    // largest 64-bit value.
    notice->pet_guids = {9007199254740993ull, 18446744073709551615ull};
    notice->num = 2;
    ASSERT_TRUE(Receive(*notice, [] { return S().m_AlreadyInfightPet.size() == 2; }));
    struct Case
    {
        const char* text;
        bool fought;
    };
    // The false rows sit next to the listed GUIDs on purpose. 9007199254740992 is what 2^53 + 1
    // becomes as a double. 2^64 would match the largest value if parsing stopped at the limit, and
    // "-1" would match it if the sign wrapped around.
    const Case cases[] = {{"9007199254740993", true},
                          {"9007199254740992", false},
                          {"18446744073709551615", true},
                          {"18446744073709551616", false},
                          {"abc", false},
                          {"-1", false},
                          {"", false}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(S().CheckIsPetAlreadyFight(c.text), c.fought) << c.text;
    }
    notice->pet_guids = {5};
    notice->num = 1;
    // The size goes from 2 to 1, so the wait cannot be satisfied by the list of the first notice.
    ASSERT_TRUE(Receive(*notice, [] { return S().m_AlreadyInfightPet.size() == 1; }));
    EXPECT_FALSE(S().CheckIsPetAlreadyFight("9007199254740993")) << "replaced";
    S().ExitFight();
    EXPECT_FALSE(S().CheckIsPetAlreadyFight("5"));
}

TEST_F(FightPetsTest, ABuffReportMergesIntoTheFightRolesTablesAndKeepsWhatItNoLongerNames)
{
    ASSERT_TRUE(Enter());
    auto& own = FightRole(1)->Data()->BuffInfoInFight();
    // Two buffs are in the table before the report, both shown. The report names 7 again but not
    // 8, which separates an update from a buff that is merely left out.
    own.Add(7, std::make_shared<report_buff_info>(report_buff_info{7, 3, 1}));
    own.Add(8, std::make_shared<report_buff_info>(report_buff_info{8, 1, 1}));
    auto ack = FightBuffReportAck::Create();
    ack->my_group = REPORT_GROUP_INFO::Create();
    // Fighter 1 takes 7 down from 3 to 2 and gains 9, while its pet's buff 11 goes to the table of
    // role 2.
    ack->my_group->fighter_list.push_back(Entry(1, 2, {{7, 2}, {9, 4}}, {{11, 1}}));
    // No role has id 150, so buff 13 goes nowhere, yet fighter 3 still gets buff 12.
    ack->my_group->fighter_list.push_back(Entry(3, 150, {{12, 5}}, {{13, 5}}));
    ack->my_group->fighter_num = 2;
    ack->enemy_group = REPORT_GROUP_INFO::Create();
    // The reverse case: 555 has no role, but its pet id 101 does, so the two ids must be looked up
    // independently.
    ack->enemy_group->fighter_list.push_back(Entry(555, 101, {{14, 1}}, {{15, 2}}));
    ack->enemy_group->fighter_num = 1;
    ASSERT_TRUE(Receive(*ack, [this] { return reports == 1; }));
    EXPECT_EQ(Table(1), "7:2/1 8:1/1 9:4/0 ") << "a known buff takes the new count, a new one is not shown";
    EXPECT_EQ(Table(2), "11:1/0 ") << "the pet's buffs";
    EXPECT_EQ(Table(3), "12:5/0 ") << "a pet without a fight role is skipped";
    EXPECT_EQ(Table(101), "15:2/0 ") << "a fighter without a role is skipped, its pet is not";

    struct Case
    {
        const char* id;
        std::optional<size_t> entries;
    };
    // An id without a role gives no value at all rather than an empty list. 4294967297 is 2^32 + 1
    // and would turn into fighter 1, who has a role, if it were cut to 32 bits or fewer.
    const Case cases[] = {{"1", 3},
                          {"2", 1},
                          {"555", std::nullopt},
                          {"4294967297", std::nullopt},
                          {"abc", std::nullopt},
                          {"-1", std::nullopt}};
    for (const Case& c : cases)
    {
        const auto buffs = S().GetBuffReportReqById(c.id);
        EXPECT_EQ(buffs.has_value(), c.entries.has_value()) << c.id;
        if (buffs && c.entries)
        {
            EXPECT_EQ(buffs->size(), *c.entries) << c.id;
        }
    }
    const auto first = S().GetBuffReportReqById("1");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ((*first)[2]->buff_id, 9) << "in table order";

    // Compared as a difference, so requests sent earlier in the test do not matter.
    const size_t before = SentSettled(FightBuffReportReq::protocolid);
    S().SendFightBuffReportReq();
    EXPECT_EQ(SentSettled(FightBuffReportReq::protocolid), before + 1);
}

TEST_F(FightPetsTest, ACommandNoticeClearsEveryMarkThenShowsItsOwn)
{
    ASSERT_TRUE(Enter());
    Frame();
    Frame();
    ASSERT_NE(Mark(1), "<no block>");
    auto notice = FightCommandNtf::Create();
    const auto mark = [](uint16_t sponsor, uint16_t target, const std::string& command)
    {
        auto info = FIGHT_COMMAND_INFO::Create();
        info->sponsor_id = sponsor;
        info->target_id = target;
        info->command = command;
        return info;
    };
    // The text is two three-byte UTF-8 characters, so the command must come through as bytes, not
    // as single-byte letters.
    notice->command_list.push_back(mark(1, 101, "\xE9\x9B\x86\xE7\x81\xAB"));
    notice->command_list.push_back(mark(1, 3, "Guard"));
    // Nobody in the fight has id 999, so this entry marks no plate.
    notice->command_list.push_back(mark(1, 999, "Nobody"));
    notice->command_num = 3;
    // The condition runs a frame on each poll, so the roles keep being updated while the test
    // waits for the notice.
    ASSERT_TRUE(Receive(*notice,
                        [this]
                        {
                            Frame();
                            return Mark(3) == "Guard";
                        }));
    EXPECT_EQ(Mark(101), "\xE9\x9B\x86\xE7\x81\xAB");
    EXPECT_EQ(Mark(1), "");
    EXPECT_EQ(Mark(2), "");

    // The same message object is sent again, so the old entries are removed and the count is set
    // to match.
    notice->command_list.clear();
    notice->command_list.push_back(mark(3, 2, "Heal"));
    notice->command_num = 1;
    ASSERT_TRUE(Receive(*notice,
                        [this]
                        {
                            Frame();
                            return Mark(2) == "Heal";
                        }));
    EXPECT_EQ(Mark(3), "") << "the bout's marks replace the last ones";
    EXPECT_EQ(Mark(101), "");

    notice->command_list.clear();
    notice->command_num = 0;
    ASSERT_TRUE(Receive(*notice,
                        [this]
                        {
                            Frame();
                            // Holds only for a plate that exists with its mark hidden, since a
                            // missing one reads "<no block>".
                            return Mark(2).empty();
                        }));
    for (const uint16_t id : kFighters)
    {
        EXPECT_EQ(Mark(id), "") << id;
    }
}

TEST_F(FightPetsTest, AMarkRequestGoesOutUnlessViewing)
{
    ASSERT_TRUE(Enter());
    // Decodes the mark requests the server has received into "type target command" strings. Module
    // and protocol id are both matched before the body is read as this message.
    const auto requests = [this]
    {
        std::vector<std::string> sent;
        for (const CorvaTest::ClientFrame& frame : server.Frames())
        {
            if (frame.moduleId == 3 && frame.protocolId == FightCommandReq::protocolid)
            {
                CorvaFramework::WireReader reader(frame.body);
                const auto request = FightCommandReq::FromStream(reader);
                sent.push_back(std::to_string(request->opr_type) + " " + std::to_string(request->target_id) +
                               " " + request->command);
            }
        }
        return sent;
    };
    S().SendFightCommandReq(2, 101, "\xE9\x9B\x86\xE7\x81\xAB");
    // The count is dropped; the call is made so that the request has reached the server before its
    // frames are read.
    SentSettled(FightCommandReq::protocolid);
    EXPECT_EQ(requests(), std::vector<std::string>{"2 101 \xE9\x9B\x86\xE7\x81\xAB"});
    // The list still holds the first request, so a second one sent while viewing would make the
    // size 2.
    S().ViewerID = 5;
    S().SendFightCommandReq(1, 3, "Guard");
    SentSettled(FightCommandReq::protocolid);
    EXPECT_EQ(requests().size(), 1u) << "a viewer marks nothing";
}

} // namespace
