// Role data: the group through the master chain, the buff table from a player notice, the expiry maps,
// the own role's name notices and the start under the same-screen limit.

#include "tests/game/role/RoleTestSupport.h"

#include "framework/log/ReceivedValueLine.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/model/CGameObject.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RoleName.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaTest
{
namespace
{

using CorvaGame::eRoleType;
using CorvaGame::Role;
using CorvaGame::RoleData;

// Each test puts roles into the fixture's registry, feeds their data through setters or protocol
// messages, and compares what reads back with a table of cases. Roles find each other by guid
// through that registry, so a guid without a role there leads nowhere. Many tables run on one role
// without a reset between rows, which means a row can depend on what the row before it left
// behind. Tests on bus messages register their listeners first, then change the data and run two
// steps before they compare what was heard.
TEST_F(RoleTest, GroupFollowsTheMasterChain)
{
    Role* player = registry.Add(eRoleType::Player, 4294967298ull);
    Role* pet = registry.Add(eRoleType::Pet, 0x1000000000000001ull);
    Role* a = registry.Add(eRoleType::Pet, 0x1000000000000002ull);
    Role* b = registry.Add(eRoleType::Pet, 0x1000000000000003ull);
    Role* self = registry.Add(eRoleType::Pet, 0x1000000000000004ull);
    player->Data()->SetGroupID(77);
    pet->Data()->SetMasterGuid(player->ID());
    // These two form a ring: a walk from master to master with no stop for repeats would go a, b,
    // a, b without end. The expected answer is group 0.
    a->Data()->SetMasterGuid(b->ID());
    b->Data()->SetMasterGuid(a->ID());
    self->Data()->SetMasterGuid(self->ID());
    Role* orphan = registry.Add(eRoleType::Pet, 0x1000000000000005ull);
    // No role with this guid is added, so the lookup of the master finds nothing and the group
    // falls back to 0.
    orphan->Data()->SetMasterGuid(4294967299ull);

    const struct
    {
        const char* name;
        Role* role;
        uint64_t group;
    } cases[] = {{"a role without master", player, 77},
                 {"a pet takes its master's group", pet, 77},
                 {"two pets naming each other", a, 0},
                 {"a pet naming itself", self, 0},
                 {"a master not in the scene", orphan, 0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.role->Data()->GroupID(), c.group) << c.name;
    }
    // The reverse lookup, from master to pet. Of the five pets only this one names the player as
    // its master, so the answer does not depend on the order of the search.
    EXPECT_EQ(RoleData::GetPet(player->ID()), pet);
    // The write of 5 has no effect on the read, which still goes through the master and gives 77.
    pet->Data()->SetGroupID(5);
    EXPECT_EQ(pet->Data()->GroupID(), 77u) << "a pet's own group is not written";
}

TEST_F(RoleTest, BuffTableFromAPlayerNotice)
{
    Role* player = registry.Add(eRoleType::Player, 4294967298ull);
    auto buff = [](uint16_t id, int32_t param)
    {
        auto record = NetworkProtocol::BUFF_INFO::Create();
        record->id = id;
        record->param = param;
        return record;
    };
    // The announced count and the length of the list are set apart on purpose. A count of 5 with
    // two records keeps both, a count of 1 keeps just the first, and each mismatch costs one
    // warning. In the last row the count fits, and its warning comes from id 4 being listed twice.
    const struct
    {
        const char* name;
        uint16_t count;
        std::vector<std::pair<uint16_t, int32_t>> sent;
        std::vector<std::pair<uint16_t, int32_t>> kept;
        size_t warnings;
    } cases[] = {
        {"all", 2, {{4, 1}, {8, 2}}, {{4, 1}, {8, 2}}, 0},
        {"count beyond the list", 5, {{4, 1}, {8, 2}}, {{4, 1}, {8, 2}}, 1},
        {"count below the list", 1, {{4, 1}, {8, 2}}, {{4, 1}}, 1},
        {"an id twice keeps the last", 3, {{4, 1}, {8, 2}, {4, 9}}, {{4, 9}, {8, 2}}, 1},
    };
    // One player serves all rows, so a refill must drop the former table: after the second row
    // leaves ids 4 and 8, the third must end with id 4 alone.
    for (const auto& c : cases)
    {
        auto notice = NetworkProtocol::PlayerAppearNtf::Create();
        notice->buff_num = c.count;
        for (const auto& [id, param] : c.sent)
        {
            notice->buffs.push_back(buff(id, param));
        }
        // Warnings add up over the rows, so each row is judged by the growth from this point and
        // not by the total.
        const size_t before = Warnings().size();
        // Each case's warning is the first of its kind.
        CorvaFramework::ReceivedValueLine::ForgetAll();
        player->Data()->RefillBuffs(*notice);
        std::vector<std::pair<uint16_t, int32_t>> kept;
        for (const auto& [id, info] : player->Data()->BuffData())
        {
            kept.emplace_back(id, info.param);
        }
        EXPECT_EQ(kept, c.kept) << c.name;
        EXPECT_EQ(Warnings().size() - before, c.warnings) << c.name;
    }
}

TEST_F(RoleTest, ExpiryMapsTakeTheLastOfAnIdListedTwice)
{
    Role* self = registry.Add(eRoleType::Player, 4294967297ull, true);
    auto clothes = std::make_shared<CorvaGame::RoleAllClothInfo>();
    // Each entry is an id and a span that is added to the time given to the update. Id 3 comes
    // twice, with 0 and then with 10.
    clothes->all = {{3, 0}, {4, 60}, {3, 10}};
    self->Data()->SetAllClothInfo(clothes);
    self->Data()->UpdateClothExpireTimeInfo(1000);
    std::vector<std::pair<int32_t, int64_t>> expiry;
    for (const auto& [id, at] : self->Data()->AllClothExpireData())
    {
        expiry.emplace_back(id, at);
    }
    // With 1000 as the base, id 3 gives 1000 + 10 = 1010 from its later entry, and id 4 gives 1000
    // + 60 = 1060.
    EXPECT_EQ(expiry, (std::vector<std::pair<int32_t, int64_t>>{{3, 1010}, {4, 1060}}));
    EXPECT_EQ(Warnings().size(), 1u);
    // This test sets no wing list, so the update has to cope with having none and leaves the map
    // empty.
    self->Data()->UpdateWingExpireTimeInfo(1000);
    EXPECT_EQ(self->Data()->AllWingExpireData().Count(), 0);
}

TEST_F(RoleTest, OnlyTheOwnRoleAnnouncesItsNames)
{
    Role* self = registry.Add(eRoleType::Player, 4294967297ull, true);
    Role* other = registry.Add(eRoleType::Player, 4294967298ull);
    std::vector<std::string> sent;
    auto* bus = CorvaFramework::Modules::Message();
    for (const CorvaGame::GM id : {CorvaGame::GM::SelfNameChange, CorvaGame::GM::GuildNameChange})
    {
        bus->Register(id, CorvaFramework::OnMessage(
                              this,
                              [&sent](const CorvaFramework::BaseMessage& m)
                              {
                                  std::string line = std::to_string(m.ID());
                                  // A blank goes before each parameter, so one that prints as
                                  // empty text still shows as a blank at the end of the line.
                                  for (int32_t i = 0; i < static_cast<int32_t>(m.Params().Count()); ++i)
                                  {
                                      line += " " + m.Get(i).ToString();
                                  }
                                  sent.push_back(line);
                              }));
    }
    // The other role is renamed first while both listeners are in place; had it announced
    // anything, extra lines would stand in the list below.
    other->Data()->SetNickName("Wanderer");
    other->Data()->SetGuildName("Harbour");
    self->Data()->SetNickName("Sample");
    // The same name a second time is no change: one message and one call to the registry are
    // expected for the two writes.
    self->Data()->SetNickName("Sample");
    // The guild message joins both names, as in "Sample_Harbour", so the nickname has to be set
    // before the guild for this text to come out.
    self->Data()->SetGuildName("Harbour");
    Step(2);
    EXPECT_EQ(sent,
              (std::vector<std::string>{
                  std::to_string(static_cast<int32_t>(CorvaGame::GM::SelfNameChange)) + " Sample ",
                  std::to_string(static_cast<int32_t>(CorvaGame::GM::GuildNameChange)) + " Sample_Harbour"}));
    EXPECT_EQ(registry.nameChanges, (std::vector<std::string>{">Sample"}));
    EXPECT_EQ(other->Name()->ShownName(), "Wanderer");
    EXPECT_EQ(self->Data()->NickName(), "Sample");
}

TEST_F(RoleTest, PlayersStartBehindTheSameScreenLimit)
{
    Role* player = registry.Add(eRoleType::Player, 4294967298ull);
    Role* npc = registry.Add(eRoleType::Npc, 3458764513820540929ull);
    EXPECT_FALSE(player->Data()->IsLimitVisible());
    EXPECT_TRUE(npc->Data()->IsLimitVisible());
    npc->Data()->SetIsLimitVisible(false);
    EXPECT_TRUE(npc->Data()->IsLimitVisible()) << "an NPC ignores the write";

    // The shape is stored while the player is still held back by the limit; once the limit is
    // lifted below, the model must carry this shape's id.
    player->Data()->SetCurShapeSavedOnServer(5101);
    player->Data()->SetIsLimitVisible(true);
    EXPECT_EQ(player->Model()->ModelID(), 5101);
    EXPECT_TRUE(player->Model()->Go()->Active());
    player->Attribute()->Set(CorvaGame::Logic_define::role_attr::role_is_stealth, 1);
    player->Data()->SetIsShowRole(true);
    // The limit outranks the rest: with the stealth attribute set and showing the role switched
    // on, the model's object must still turn inactive.
    player->Data()->SetIsLimitVisible(false);
    EXPECT_FALSE(player->Model()->Go()->Active());
    registry.hidden[eRoleType::Player] = true;
    EXPECT_FALSE(player->Data()->IsVisible());
}

} // namespace
} // namespace CorvaTest

namespace CorvaTest
{
namespace
{

// A CUSTOM_INFO body: the integer entries, then the text entries, little-endian.
NetworkProtocol::CUSTOM_INFO::Ptr CustomInfo(const std::vector<std::pair<std::string, int32_t>>& ints)
{
    std::vector<uint8_t> bytes;
    // Writes the lowest byte first, so put(13, 2) appends 13 and then 0. The size picks how many
    // bytes are kept, and higher ones are dropped.
    auto put = [&bytes](uint64_t value, int size)
    {
        for (int i = 0; i < size; ++i)
        {
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        }
    };
    put(ints.size(), 2);
    for (const auto& [name, value] : ints)
    {
        put(name.size(), 4);
        bytes.insert(bytes.end(), name.begin(), name.end());
        put(static_cast<uint32_t>(value), 4);
    }
    // A record without text entries still carries their count, here zero in two bytes.
    put(0, 2);
    auto info = NetworkProtocol::CUSTOM_INFO::Create();
    // The number is the length of the body in bytes, not the count of entries. For one entry named
    // "a" it is 2 + (4 + 1 + 4) + 2 = 13. Being 16 bits wide, it holds at most 65535.
    info->num = static_cast<uint16_t>(bytes.size());
    info->buf = bytes;
    return info;
}

TEST_F(RoleTest, CustomDataAndTheSevenDayNotice)
{
    Role* self = registry.Add(CorvaGame::eRoleType::Player, 4294967297ull, true);
    std::vector<int32_t> sent;
    auto* bus = CorvaFramework::Modules::Message();
    for (const CorvaGame::GM id : {CorvaGame::GM::UpdateCustomData, CorvaGame::GM::UpdateCustomDataSevenDay})
    {
        bus->Register(id, CorvaFramework::OnMessage(this, [&sent](const CorvaFramework::BaseMessage& m)
                                                    { sent.push_back(m.ID()); }));
    }
    const auto data = static_cast<int32_t>(CorvaGame::GM::UpdateCustomData);
    const auto sevenDay = static_cast<int32_t>(CorvaGame::GM::UpdateCustomDataSevenDay);
    // The rows run in order on one role. The second repeats the value 2 and so brings no seven-day
    // message; the third lists the name twice, where the last value, 4, counts and is announced
    // once. The seven-day message is expected ahead of the general one.
    const struct
    {
        std::vector<std::pair<std::string, int32_t>> ints;
        std::vector<int32_t> sent;
        int32_t today;
    } acks[] = {
        {{{"sevenday_today", 2}, {"vip", 3}}, {sevenDay, data}, 2},
        {{{"sevenday_today", 2}}, {data}, 2},
        {{{"sevenday_today", 1}, {"sevenday_today", 4}}, {sevenDay, data}, 4},
    };
    for (const auto& ack : acks)
    {
        sent.clear();
        auto message = NetworkProtocol::PlayerCustomAck::Create();
        message->info = CustomInfo(ack.ints);
        self->Data()->OnRecv_PlayerCustomAck(*message);
        Step(2);
        EXPECT_EQ(sent, ack.sent);
        EXPECT_EQ(self->Data()->GetCustomIntData("sevenday_today"), ack.today);
    }
    EXPECT_EQ(self->Data()->GetCustomIntData("vip"), -1) << "the later records left it out";
    // A missing name reads as -1, so a caller cannot tell it from a stored -1.
    EXPECT_EQ(self->Data()->GetCustomIntData("absent"), -1);
    EXPECT_EQ(self->Data()->GetCustomStrData("absent"), "");
    EXPECT_EQ(self->Data()->Activity7TodayTimestamp(), 1) << "the engine's wall clock starts on the 1st";
}

TEST_F(RoleTest, ACustomRecordReplacesTheCustomDataAndOneThatDoesNotReadChangesNothing)
{
    Role* self = registry.Add(CorvaGame::eRoleType::Player, 4294967297ull, true);
    // Sends one record and returns both values as text, "a,b", where -1 marks a name that is not
    // there.
    const auto ack = [&](NetworkProtocol::CUSTOM_INFO::Ptr info)
    {
        auto message = NetworkProtocol::PlayerCustomAck::Create();
        message->info = std::move(info);
        self->Data()->OnRecv_PlayerCustomAck(*message);
        return std::to_string(self->Data()->GetCustomIntData("a")) + "," +
               std::to_string(self->Data()->GetCustomIntData("b"));
    };
    auto torn = CustomInfo({{"a", 9}, {"b", 9}});
    // The full body has 22 bytes: 2 for the count, 9 for each entry and 2 for the text count.
    // Without the last 5, the entry for a is whole but b's value is torn. The old values must
    // stay, so a readable first entry may not be applied by itself.
    torn->buf.resize(torn->buf.size() - 5);
    // The stated length follows the cut, so the two agree and reading fails inside the entries.
    torn->num = static_cast<uint16_t>(torn->buf.size());
    auto empty = NetworkProtocol::CUSTOM_INFO::Create();
    struct
    {
        const char* what;
        NetworkProtocol::CUSTOM_INFO::Ptr info;
        const char* values;
    } cases[] = {
        {"both names", CustomInfo({{"a", 1}, {"b", 2}}), "1,2"},
        {"the server dropped b", CustomInfo({{"a", 5}}), "5,-1"},
        {"a record cut short", std::move(torn), "5,-1"},
        {"a record without bytes", std::move(empty), "-1,-1"},
    };
    for (auto& c : cases)
    {
        EXPECT_EQ(ack(std::move(c.info)), c.values) << c.what;
    }
}

struct TitleWatch
{
    std::vector<std::string> seen;
    void OnTitle(uint16_t id, std::shared_ptr<CorvaGame::RoleTitleInfo> before,
                 std::shared_ptr<CorvaGame::RoleTitleInfo> after)
    {
        // A missing record is written as "-", so a first title reads "3:->Hero": id 3, nothing
        // before, Hero after.
        seen.push_back(std::to_string(id) + ":" + (before != nullptr ? before->name : "-") + ">" +
                       (after != nullptr ? after->name : "-"));
    }
};

TEST_F(RoleTest, TitleListenersHearTheirIdUntilTheyLeave)
{
    CorvaGame::RoleData* data = registry.Add(CorvaGame::eRoleType::Player, 4294967298ull)->Data();
    TitleWatch watch;
    // The listener is a pointer to a local object plus a member function. Leaving takes the same
    // id, object and function as joining.
    data->RegisterTitleNotify(3, &watch, &TitleWatch::OnTitle);
    data->SetTitle(3, 1, "Hero");
    data->SetTitle(4, 1, "Other");
    data->SetTitle(3, 1, "Hero"); // an equal record: no change
    data->SetTitle(3, 2, "Sage");
    data->UnRegisterTitleNotify(3, &watch, &TitleWatch::OnTitle);
    data->SetTitle(3, 1, "Late");
    EXPECT_EQ(watch.seen, (std::vector<std::string>{"3:->Hero", "3:Hero>Sage"}));
}

} // namespace
} // namespace CorvaTest
