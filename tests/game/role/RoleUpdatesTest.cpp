// The game server's updates of roles in sight against the loopback game server: attribute values with
// counts beyond their arrays and ids beyond their enumeration, buffs added and removed, titles, the
// spouse's name, speech bubbles, and objects' custom data handed to the role manager key by key, a key
// whose JSON does not read skipped on its own.

#include <string>
#include <vector>

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/net/WireWriter.h"
#include "game/app/ManagerFactory.h"
#include "game/app/PlayerTextGate.h"
#include "game/role/RoleServices.h"
#include "game/role/RoleUpdates.h"
#include "game/role/core/FightState.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleNeighbours.h"
#include "game/script/ScriptServices.h"
#include "game/world/GameSceneManager.h"
#include "game/world/WorldServices.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/world.h"
#include "tests/game/role/RoleServerTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using CorvaGame::eRoleType;
using CorvaGame::Managers;
using CorvaGame::RoleAttribute;
using namespace NetworkProtocol;

// Both ids lie just above 32 bits, at 2^32 + 1 and 2^32 + 2, so an id narrowed to 32 bits along
// the way would become 1 or 2 and the expectations would no longer match.
constexpr uint64_t kSelf = 4294967297ull;
constexpr uint64_t kOther = 4294967298ull;

using NetManagerSupport::Body;

// The role manager with the custom-data operations recorded.
class RecordingRoleManager : public CorvaGame::RoleManager
{
public:
    // Static because the manager is registered by type and no test holds the instance. One line is
    // added per call, in call order, so comparing the whole vector checks order and absence as
    // well as content.
    static inline std::vector<std::string> heard;

    // Like the other overrides here, it does not call the base class, so the written line is the
    // only effect. The ending keeps two cases apart: "owned 0" for a list that is there but empty,
    // "no list" when hasAll is false.
    void OnObjClothInfoUpdate(uint64_t guid, const CorvaGame::RoleAllClothInfo& info) override
    {
        heard.push_back(
            "clothes " + std::to_string(guid) + " " + std::to_string(info.dressed_id) +
            (info.hasAll ? " owned " + std::to_string(info.all.size()) : std::string(" no list")));
    }
    void OnObjCustomNtf(uint64_t, const std::string& effects) override
    {
        heard.push_back("effects " + effects);
    }
    // Only a missing list is mentioned. The number of wings in a list that is present is not
    // written, so these lines cannot show it.
    void OnObjWingInfoUpdate(uint64_t, const CorvaGame::RoleAllWingInfo& info) override
    {
        heard.push_back("wings " + std::to_string(info.dressed_id) + " grade " + std::to_string(info.grade) +
                        (info.hasAll ? "" : " no list"));
    }
    void OnObjPlayAnimNtf(uint64_t, const std::string& animation) override
    {
        heard.push_back("animation " + animation);
    }
    void OnObjGuardQualityEffectUpdate(uint64_t, const std::string& effect) override
    {
        heard.push_back("quality " + effect);
    }
    void OnPasturePetInfoUpdate(uint64_t, const CorvaGame::PasturePetInfo& info) override
    {
        heard.push_back("pasture " + std::to_string(info.max_place_time) + " " +
                        std::to_string(info.player_guid));
    }
};

// Tests build notices, push them through the loopback server with Receive, then look at the two
// roles, at the recorded manager calls or at the log. Some cases call a RoleUpdates handler
// directly, to hand it a message whose count and list disagree.
class RoleUpdatesTest : public CorvaTest::RoleServerFixture
{
protected:
    void RegisterManagers() override
    {
        // Registered under the role manager's name, so the factory builds the recording class in
        // its place. The list is static and outlives a test, so it is emptied here, or lines from
        // one test would fail the comparison in the next.
        CorvaGame::ManagerFactory::Register<RecordingRoleManager>("CorvaGame.RoleManager");
        RecordingRoleManager::heard.clear();
    }
    void SetUp() override
    {
        // A fatal failure in the base set-up returns here, before a role is created on a fixture
        // that is only half built.
        ASSERT_NO_FATAL_FAILURE(RoleServerFixture::SetUp());
        self = Roles().CreateSelf(eRoleType::Player, kSelf);
        other = Roles().CreateRole(eRoleType::Player, kOther);
        ASSERT_NE(self, nullptr);
        ASSERT_NE(other, nullptr);
        CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message();
        // Both handlers only count. They run when the bus delivers, which may be later than the
        // call that caused the message, so a test calls Settle before it reads buffNotices.
        bus->Register(CorvaGame::GM::NormalBuffUpdata,
                      CorvaFramework::OnMessage(this, [this](const auto&) { ++buffNotices; }));
        bus->Register(kSettled, CorvaFramework::OnMessage(this, [this](const auto&) { ++settled; }));
    }
    void TearDown() override
    {
        RoleServerFixture::TearDown();
        // The bubble call that SetUpBubbles installs captures this fixture. Replacing the whole
        // set of calls keeps it from being used after the fixture is gone.
        CorvaGame::RoleNeighbours::Current() = {};
    }

    // The bus delivers in order: once a message sent now arrives, every earlier one has.
    static constexpr int32_t kSettled = 99999999;
    bool Settle()
    {
        // Read before the send, so the wait is for this message and not for one from an earlier
        // Settle: with settled at 1, it ends when the count reaches 2.
        const int expected = settled + 1;
        CorvaFramework::Modules::Message()->Send(kSettled, std::vector<Platform::Runtime::Boxed>{});
        return PumpNetwork([&] { return settled == expected; });
    }

    // Sends the notices, then a talk notice the test waits for: everything before it has been handled.
    template <class... Messages> bool Receive(const Messages&... messages)
    {
        // The fold sends the messages in argument order and stops at the first that fails, which
        // makes Receive return false without waiting.
        bool sent = (server.SendFrame(3, Messages::protocolid, Body(messages)) && ...);
        // The number makes each marker unique. With a fixed text, a second Receive would find the
        // previous marker still last in bubbles and return before its own notices were handled.
        // The wait relies on SetUpBubbles having been called, since nothing else fills bubbles.
        const std::string marker = "marker " + std::to_string(++markers);
        auto talk = RoleTalkNtf::Create();
        talk->role_guid = kSelf;
        talk->msg = marker;
        sent = sent && server.SendFrame(3, RoleTalkNtf::protocolid, Body(*talk));
        return sent && PumpNetwork([&] { return !bubbles.empty() && bubbles.back() == marker; });
    }

    // Packs key and value pairs into the blob of an ObjCustomNtf: two 16-bit numbers, the second
    // being the count of pairs, then each key and value as a 32-bit length and its bytes. With
    // each number at its type's width, {"RoleEffect", "fx"} gives 2 + 2 + 4 + 10 + 4 + 2 = 24
    // bytes.
    static CUSTOM_INFO::Ptr Custom(const std::vector<std::pair<std::string, std::string>>& texts)
    {
        CorvaFramework::WireWriter writer;
        const auto text = [&writer](const std::string& value)
        {
            // The length is in bytes, with no terminator after the text. An empty value is a
            // length of 0 and nothing more, so it still reaches the reader as a key that is
            // present.
            writer.Write<int32_t>(static_cast<int32_t>(value.size()));
            writer.WriteBytes(std::span(reinterpret_cast<const uint8_t*>(value.data()), value.size()));
        };
        writer.Write<uint16_t>(0);
        writer.Write<uint16_t>(static_cast<uint16_t>(texts.size()));
        for (const auto& [key, value] : texts)
        {
            text(key);
            text(value);
        }
        auto info = CUSTOM_INFO::Create();
        info->buf.assign(writer.Bytes().begin(), writer.Bytes().end());
        // Counts the bytes of the blob, not its pairs. The field has 16 bits, so a test's blob has
        // to stay below 65536 bytes.
        info->num = static_cast<uint16_t>(info->buf.size());
        return info;
    }

    CorvaGame::Role* self = nullptr;
    CorvaGame::Role* other = nullptr;
    std::vector<std::string> bubbles;
    int markers = 0;
    int buffNotices = 0;
    int settled = 0;

    // The bubble call as the script layer's registration installs it, with each text it is handed
    // written down before it goes on to the role's plate.
    void SetUpBubbles()
    {
        CorvaGame::RegisterScriptServices();
        // Copied before the call is replaced and held by value in the wrapper. Had the wrapper
        // looked it up when called, it would find itself and recurse without end.
        auto production = CorvaGame::RoleNeighbours::Current().SetRoleBubbleChat;
        ASSERT_TRUE(production);
        CorvaGame::RoleNeighbours::Current().SetRoleBubbleChat =
            [this, production](const std::string& guid, const std::string& text, eRoleType type)
        {
            // A bubble for another role or type fails the test and leaves the wrapper at once, so
            // it is neither recorded nor passed on. Every entry in bubbles therefore belongs to
            // the own role.
            ASSERT_EQ(guid, std::to_string(kSelf));
            ASSERT_EQ(type, eRoleType::Player);
            bubbles.push_back(text);
            production(guid, text, type);
        };
    }
};

TEST_F(RoleUpdatesTest, AttributesTakeNoMoreEntriesThanTheArraysAndSkipIdsBeyondTheirEnumeration)
{
    SetUpBubbles();
    auto values = RoleAttrNtf::Create();
    values->role_guid = kOther;
    values->num = 3;
    // The unknown id 600 stands between two good ones, so finding role_max_mp at 300 afterwards
    // shows that the bad entry is skipped and does not end the loop.
    values->attr_name = {static_cast<uint16_t>(RoleAttribute::role_attr::role_max_hp), 600,
                         static_cast<uint16_t>(RoleAttribute::role_attr::role_max_mp)};
    values->attr_value = {900, 1, 300};
    auto wide = RoleAttrExtNtf::Create();
    wide->player_guid = kSelf;
    wide->num = 2;
    wide->attr_name = {static_cast<uint16_t>(RoleAttribute::role_attr_ext::role_exp), 19};
    // 2^40 does not fit in 32 bits, so the check below also shows that the extended attributes
    // keep their full 64-bit value.
    wide->attr_value = {int64_t{1} << 40, 5};
    auto unseen = RoleAttrNtf::Create();
    unseen->role_guid = 4294967299ull; // not in sight
    unseen->num = 1;
    unseen->attr_name = {static_cast<uint16_t>(RoleAttribute::role_attr::role_max_hp)};
    unseen->attr_value = {1};
    ASSERT_TRUE(Receive(*values, *wide, *unseen));

    EXPECT_EQ(other->Attribute()->Get(RoleAttribute::role_attr::role_max_hp), 900);
    EXPECT_EQ(other->Attribute()->Get(RoleAttribute::role_attr::role_max_mp), 300);
    EXPECT_EQ(self->Attribute()->Get(RoleAttribute::role_attr_ext::role_exp), int64_t{1} << 40);
    EXPECT_TRUE(log.Contains("RoleAttrNtf: attribute 600 of 4294967298 is no attribute"));
    EXPECT_TRUE(log.Contains("RoleAttrExtNtf: attribute 19 of 4294967297 is no attribute"));

    // A message built in code may count more entries than its arrays hold: the arrays win.
    values->num = 9;
    // Leaves a count of 9, two names and one value. Only the first pair is complete, so
    // role_max_hp becomes 901 and nothing is read past the shorter array.
    values->attr_name.pop_back();
    values->attr_value = {901};
    CorvaGame::RoleUpdates::OnRecv_RoleAttrNtf(*values);
    EXPECT_EQ(other->Attribute()->Get(RoleAttribute::role_attr::role_max_hp), 901);
}

TEST_F(RoleUpdatesTest, BuffsAreAddedReplacedAndRemovedAndTheOwnRoleAnnouncesEveryChange)
{
    SetUpBubbles();
    // The count is a parameter apart from the list, so that a case can make the two disagree.
    const auto buffs =
        [](uint64_t guid, uint16_t type, std::vector<std::pair<uint16_t, int32_t>> list, uint16_t num)
    {
        auto notice = BuffUpdateNtf::Create();
        notice->role_guid = guid;
        notice->update_type = type;
        notice->buff_num = num;
        for (const auto& [id, param] : list)
        {
            auto entry = BUFF_INFO::Create();
            entry->id = id;
            entry->param = param;
            entry->host = guid;
            notice->buff_list.push_back(std::move(entry));
        }
        return notice;
    };
    // The first notice adds buffs 7 and 8, the second repeats 7 with a new param. That leaves two
    // buffs, and two announcements: one per notice, not one per entry.
    ASSERT_TRUE(Receive(*buffs(kSelf, 1, {{7, 1}, {8, 2}}, 2), *buffs(kSelf, 1, {{7, 5}}, 1)));
    auto& data = self->Data()->BuffData();
    EXPECT_EQ(data.Count(), 2);
    EXPECT_EQ(data.At(7).param, 5) << "a refresh replaces the buff";
    // Receive waits for the talk bubble, not for the message bus, so the announcements may still
    // be under way until this returns.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(buffNotices, 2);
    // Built in code: the smaller of the count and the list.
    CorvaGame::RoleUpdates::OnRecv_BuffUpdateNtf(*buffs(kSelf, 1, {{8, 6}, {9, 3}}, 1));
    // The count of 1 admits only buff 8, which takes param 6, and leaves 9 out. The next call
    // claims 4 entries but lists one, so 9 is added and the total becomes 3.
    EXPECT_EQ(data.Count(), 2);
    EXPECT_EQ(data.At(8).param, 6);
    CorvaGame::RoleUpdates::OnRecv_BuffUpdateNtf(*buffs(kSelf, 1, {{9, 3}}, 4));
    EXPECT_EQ(data.Count(), 3);
    data.Remove(9);
    // The direct calls above may have announcements waiting. They are drained first, then the
    // counter is set back to 2, so that the 3 expected at the end means exactly one more.
    ASSERT_TRUE(Settle());
    buffNotices = 2;

    // Buff 8 is present and 42 is not, so only 7 remains. The two entries in one notice still make
    // a single announcement.
    ASSERT_TRUE(Receive(*buffs(kSelf, 2, {{8, 0}, {42, 0}}, 2), *buffs(kOther, 1, {{3, 1}}, 1)));
    EXPECT_EQ(data.KeysSnapshot(), (std::vector<uint16_t>{7}));
    EXPECT_EQ(other->Data()->BuffData().Count(), 1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(buffNotices, 3) << "a removal of a buff it lacks still announces; another role's does not";
}

TEST_F(RoleUpdatesTest, TitlesTheSpouseAndTheBubbleReachTheOwnRole)
{
    SetUpBubbles();
    auto titles = RoleTitleInfoNtf::Create();
    titles->cur_title_id = 2;
    titles->num = 2;
    // Three titles go into the list while num stays 2, so the third must not arrive.
    for (uint16_t id : {1, 2, 3})
    {
        auto info = TITLE_INFO::Create();
        info->id = id;
        info->type = 1;
        info->name = "title" + std::to_string(id);
        titles->title_infos.push_back(std::move(info));
    }
    auto spouse = RoleSpouseInfoNtf::Create();
    spouse->spouse_name = "Moon";
    ASSERT_TRUE(Receive(*titles, *spouse));
    const auto& list = self->Data()->GetTitleList();
    // Fatal on purpose: the lines below index the second entry, which has to exist.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->Id, 2);
    EXPECT_EQ(list[1]->Name, "title2");
    EXPECT_EQ(self->Data()->SpouseName(), "Moon");

    // Appearance: the own role's also tells the fight state its flag; another role's does not.
    const std::size_t refreshed = CorvaGame::FightState::Refreshed().size();
    auto looks = RoleAppNtf::Create();
    looks->player_guid = kSelf;
    looks->fight_flag = 1;
    looks->dye = DYE_INFO::Create();
    looks->title_info = TITLE_INFO::Create();
    auto otherLooks = RoleAppNtf::Create();
    otherLooks->player_guid = kOther;
    otherLooks->dye = DYE_INFO::Create();
    otherLooks->title_info = TITLE_INFO::Create();
    // The list still holds three entries, but a count of 0 has to empty the titles stored by the
    // first notice.
    titles->num = 0;
    ASSERT_TRUE(Receive(*titles, *looks, *otherLooks));
    ASSERT_EQ(CorvaGame::FightState::Refreshed().size(), refreshed + 1);
    EXPECT_TRUE(CorvaGame::FightState::Refreshed().back());
    EXPECT_TRUE(self->Data()->GetTitleList().empty());
    EXPECT_EQ(bubbles.size(), 2u) << "only the markers spoke";

    // A player's words reach the bubble's rich text escaped.
    auto talk = RoleTalkNtf::Create();
    talk->role_guid = kSelf;
    talk->msg = "<color=red>hi</color>";
    ASSERT_TRUE(Receive(*talk));
    // Each Receive adds one marker: two from before, then the talk text at index 2, then this
    // call's own marker at index 3.
    ASSERT_EQ(bubbles.size(), 4u);
    EXPECT_EQ(bubbles[2], CorvaGame::PlayerTextGate::Pass("<color=red>hi</color>"));
    // Checked apart from the comparison with the gate, which would also hold if the gate let the
    // text through unchanged.
    EXPECT_EQ(bubbles[2].find('<'), std::string::npos);
}

TEST_F(RoleUpdatesTest, CustomDataReachesTheManagerKeyByKeyAndAJsonValueThatDoesNotReadIsSkippedAlone)
{
    SetUpBubbles();
    auto custom = ObjCustomNtf::Create();
    custom->obj_guid = kOther;
    custom->info =
        Custom({{"clothes", ""},
                {"RoleEffect", "fx"},
                {"wings", "{\"dressed_id\": 3, \"grade\": 2, \"all\": [{\"id\": 3, \"last_time\": 0}]}"},
                {"RoleAnimation", ""},
                {"GuardQualityEffect", "gold"},
                {"AssociatedPasturePet", "{\"max_place_time\": 60, \"player_guid\": 4294967297}"}});
    ASSERT_TRUE(Receive(*custom));
    // Six keys give five lines. An empty "clothes" value still reaches the manager, as an empty
    // collection, while an empty "RoleAnimation" makes no call.
    EXPECT_EQ(RecordingRoleManager::heard,
              (std::vector<std::string>{"clothes 4294967298 0 owned 0", "effects fx", "wings 3 grade 2",
                                        "quality gold", "pasture 60 4294967297"}));

    RecordingRoleManager::heard.clear();
    // Three ways of not reading: text where a number belongs, JSON that breaks off, and a negative
    // number for an unsigned id. "RoleAnimation" stands among them, so its line shows that the
    // keys after a bad one are still handled.
    custom->info = Custom({{"clothes", "{\"dressed_id\": \"x\"}"},
                           {"wings", "[1, 2"},
                           {"RoleAnimation", "wave"},
                           {"AssociatedPasturePet", "{\"player_guid\": -1}"}});
    ASSERT_TRUE(Receive(*custom));
    EXPECT_EQ(RecordingRoleManager::heard, (std::vector<std::string>{"animation wave"}));
    EXPECT_TRUE(log.Contains("ObjCustomNtf: \"clothes\" skipped"));
    EXPECT_TRUE(log.Contains("ObjCustomNtf: \"wings\" skipped"));
    EXPECT_TRUE(log.Contains("ObjCustomNtf: \"AssociatedPasturePet\" skipped"));

    // A torn blob hands nothing on.
    RecordingRoleManager::heard.clear();
    custom->info = Custom({{"RoleEffect", "fx"}});
    // Cuts the last byte of "fx", so the value's length says 2 where one byte is left. num is set
    // to the new size, which puts the tear inside the blob and not between num and the buffer.
    // Receive still has to see its marker, so the messages that follow are handled.
    custom->info->buf.resize(custom->info->buf.size() - 1);
    custom->info->num = static_cast<uint16_t>(custom->info->buf.size());
    ASSERT_TRUE(Receive(*custom));
    EXPECT_TRUE(RecordingRoleManager::heard.empty());
}

// An empty value is an empty list; an object without "all", or with a null one, has no list at all.
TEST_F(RoleUpdatesTest, ACollectionWithoutItsListIsToldApartFromAnEmptyOne)
{
    SetUpBubbles();
    auto custom = ObjCustomNtf::Create();
    custom->obj_guid = kOther;
    // Each row is the value of the "clothes" key and the one line the manager should record for
    // it.
    const std::string cases[][2] = {
        {"", "clothes 4294967298 0 owned 0"},
        {"{\"dressed_id\": 4, \"all\": []}", "clothes 4294967298 4 owned 0"},
        {"{\"dressed_id\": 4}", "clothes 4294967298 4 no list"},
        {"{\"dressed_id\": 4, \"all\": null}", "clothes 4294967298 4 no list"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c[0]);
        RecordingRoleManager::heard.clear();
        custom->info = Custom({{"clothes", c[0]}});
        ASSERT_TRUE(Receive(*custom));
        EXPECT_EQ(RecordingRoleManager::heard, (std::vector<std::string>{c[1]}));
    }
    RecordingRoleManager::heard.clear();
    // The same distinction for wings: without "all" the dressed id and the grade are still read,
    // and only the list is reported missing.
    custom->info = Custom({{"wings", "{\"dressed_id\": 3, \"grade\": 2}"}});
    ASSERT_TRUE(Receive(*custom));
    EXPECT_EQ(RecordingRoleManager::heard, (std::vector<std::string>{"wings 3 grade 2 no list"}));
}

} // namespace
