// Game-server classes against bytes written out by hand: where arrays under one count sit, where
// nested records sit, and the widths and signs of their fields.
#include "protocol/messages/ClientGSMessages.h"

#include "framework/net/WireReader.h"
#include "framework/net/WireWriter.h"
#include "tests/framework/net/NetTestSupport.h"
#include "tests/protocol/GameServer2Samples.h"
#include "tests/protocol/MessageTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace CorvaFramework;
using namespace NetworkProtocol;
using CatalogSamples::Encode;
using NetTest::B;
using NetTest::Bytes;
using NetTest::Concat;
using namespace MessageTest;

namespace
{

// A sword: name "剑" (GB2312 BD A3), battle site -1, two extension bytes.
const Bytes kSword =
    Concat({U64(0x1122334455667788ull), U16(0x0102), B({2, 0, 0xBD, 0xA3}), U64(9), U16(5), U32(30),
            B({0xFF, 0xFF}), U16(3), B({1}), U32(0x01020304), U16(3), U16(2), B({0xAA, 0xBB})});

// Builds the object that kSword spells out in bytes, so encoding it must give those bytes. ext_len
// is a field of its own and is set by hand beside ext_data, so a change to one has to be made to
// the other and to kSword. Each call returns a fresh object, which a test may put into a message.
ITEM_INFO::Ptr Sword()
{
    auto item = ITEM_INFO::Create();
    item->guid = 0x1122334455667788ull;
    item->id = 0x0102;
    // On the wire this name is two GB2312 bytes, so its count there is 2, whatever length the
    // literal has in memory.
    item->name = "剑";
    item->role = 9;
    item->site = 5;
    item->level = 30;
    item->battle_site = -1;
    item->amount = 3;
    item->is_bound = 1;
    item->life = 0x01020304;
    item->container = 3;
    item->ext_len = 2;
    item->ext_data = {0xAA, 0xBB};
    return item;
}

// An item with an empty name and no extension: the record's 39 fixed bytes.
Bytes PlainItem(uint64_t guid)
{
    // In wire order: guid, id 7, empty name, role, site, level, battle site, amount 1, bound flag,
    // life, container 3, extension count. That is 8+2+2+8+2+4+2+2+1+4+2+2 = 39 bytes.
    return Concat(
        {U64(guid), U16(7), U16(0), U64(0), U16(0), U32(0), U16(0), U16(1), B({0}), U32(0), U16(3), U16(0)});
}

// The pet's 29 signed 32-bit values from role_hp to role_fight_status, skipping the dye between
// role_pet_closepoint and role_str: value 101 + i for the i-th.
Bytes PetValues(int first, int count)
{
    Bytes values;
    // first is an index into the 29 values, not a value itself. PetValues(0, 7) gives 101 to 107
    // and PetValues(7, 22) goes on with 108 to 129, so the two calls around the dye form one
    // unbroken run.
    for (int i = first; i < first + count; ++i)
    {
        values = Concat({values, I32(101 + i)});
    }
    return values;
}

// Writes a whole pet record around the parts the tests vary. name must bring its own two-byte
// count, while skills is the bare entries and skillNum has to match how many there are. With an
// empty name and no skills the record is 169 bytes: 37 up to the experience, 28 of values, 8 of
// dye, 88 of values, two counts of 2 and the 4-byte life time.
Bytes Pet(uint64_t guid, const Bytes& name, const Bytes& skills, uint16_t skillNum)
{
    // The U16(0) after the skills is the count of an empty equipment list, and 600 is the life
    // time that closes the record.
    return Concat({U64(guid), U16(44), U32(12), name, B({2}), U64(0x0E00000000000001ull), U32(3456), I64(-5),
                   PetValues(0, 7), U32(0x11), U32(0x22), PetValues(7, 22), U16(skillNum), skills, U16(0),
                   U32(600)});
}

} // namespace

// Holds the item record in both directions. The encoder is compared with hand-written bytes first,
// so a mistake made alike in encoder and decoder cannot cancel itself out.
TEST(GameServerFixtures, ItemInfo)
{
    // The 39 fixed bytes already include the name's count and the extension's count, so just the
    // two name bytes and the two extension bytes come on top, 43 in all.
    EXPECT_EQ(kSword.size(), 39u + 2 + 2);
    EXPECT_EQ(ITEM_INFO::MinWireSize, 39u);
    EXPECT_EQ(Encode(*Sword()), kSword);

    auto item = DecodeWhole<ITEM_INFO>(kSword);
    EXPECT_EQ(item->guid, 0x1122334455667788ull);
    EXPECT_EQ(item->name, "剑");
    EXPECT_EQ(item->site, 5);
    // FF FF has to come back as -1, which an unsigned 16-bit field would give as 65535.
    EXPECT_EQ(item->battle_site, -1);
    EXPECT_EQ(item->life, 0x01020304u);
    EXPECT_EQ(item->container, 3);
    EXPECT_EQ(item->ext_data, (std::vector<uint8_t>{0xAA, 0xBB}));
}

TEST(GameServerFixtures, PetDetailInfo)
{
    // One skill entry: id, two more numbers, the cooldown 900 and the status byte, 2+4+2+4+1 = 13
    // bytes.
    const Bytes skill = Concat({U16(301), U32(4), U16(2), U32(900), B({1})});
    const Bytes wire = Pet(0x1000000000000007ull, B({2, 0, 'a', 'b'}), skill, 1);
    // Over the fixed 169 bytes come the two letters of the name and one 13-byte skill.
    EXPECT_EQ(wire.size(), 169u + 2 + 13);
    EXPECT_EQ(PET_DETAIL_INFO::MinWireSize, 169u);
    EXPECT_EQ(SKILL_INFO::MinWireSize, 13u);

    auto pet = DecodeWhole<PET_DETAIL_INFO>(wire);
    EXPECT_EQ(pet->tid, 44);
    EXPECT_EQ(pet->level, 12u);
    EXPECT_EQ(pet->name, "ab");
    EXPECT_EQ(pet->type, 2);
    EXPECT_EQ(pet->role_exp, -5);
    EXPECT_EQ(pet->role_hp, 101);
    // 107 is the last value before the dye and 108 the first after it. If the dye were read at
    // another place, these two neighbours would no longer hold their numbers.
    EXPECT_EQ(pet->role_pet_closepoint, 107);
    ASSERT_NE(pet->dye, nullptr);
    EXPECT_EQ(pet->dye->color_plan2, 0x22u);
    EXPECT_EQ(pet->role_str, 108);
    // The 29th value, 101 + 28. It comes out right only if none of the fields before it is
    // missing, doubled or of another width.
    EXPECT_EQ(pet->role_fight_status, 129);
    ASSERT_EQ(pet->skill_info.size(), 1u);
    EXPECT_EQ(pet->skill_info[0]->skill_id, 301);
    EXPECT_EQ(pet->skill_info[0]->time_cd, 900u);
    EXPECT_EQ(pet->skill_info[0]->skill_status, 1);
    EXPECT_TRUE(pet->equip_info.empty());
    EXPECT_EQ(pet->life_time, 600u);
    EXPECT_EQ(Encode(*pet), wire);
}

// Both arrays stand under the single count num. A layout of id and value in pairs would have the
// same length, so the size alone proves nothing and the bytes themselves are compared.
TEST(GameServerFixtures, RoleAttrNtfPutsAllIdsBeforeAllValues)
{
    auto ntf = RoleAttrNtf::Create();
    ntf->role_guid = 7;
    ntf->num = 2;
    ntf->attr_name = {18, 82};
    ntf->attr_value = {5, -1};
    // After the guid: count 2, ids 18 and 82 in two bytes each, then 5 and -1 in four bytes each.
    const Bytes wire = Concat({U64(7), B({2, 0, 18, 0, 82, 0, 5, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})});
    EXPECT_EQ(Encode(*ntf), wire);
    EXPECT_EQ(wire.size(), 10u + 6 * 2);

    auto back = DecodeWhole<RoleAttrNtf>(wire);
    EXPECT_EQ(back->attr_name, (std::vector<uint16_t>{18, 82}));
    EXPECT_EQ(back->attr_value, (std::vector<int32_t>{5, -1}));
    // A count of 0 ends the message right after its ten fixed bytes and leaves the arrays empty.
    EXPECT_EQ(DecodeWhole<RoleAttrNtf>(Concat({U64(7), U16(0)}))->attr_value.size(), 0u);
}

TEST(GameServerFixtures, GemEmbedReq)
{
    auto req = GemEmbedReq::Create();
    req->equip_guid = 0x0A;
    req->gem_num = 1;
    req->gem_guid = {0x0B};
    req->drill_index = {2};
    EXPECT_EQ(Encode(*req),
              Concat({U64(0x0A), B({1}), U64(0x0B), B({2})})); // 18 bytes, as the client sends it

    // With two gems the order shows: both 8-byte guids first, then both drill bytes. With one gem,
    // grouped and paired layouts give the same bytes, so the request above could not tell them
    // apart.
    const Bytes two = Concat({U64(0x0A), B({2}), U64(0x0B), U64(0x0C), B({3, 4})});
    auto back = DecodeWhole<GemEmbedReq>(two);
    EXPECT_EQ(back->gem_guid, (std::vector<uint64_t>{0x0B, 0x0C}));
    EXPECT_EQ(back->drill_index, (std::vector<uint8_t>{3, 4}));
    EXPECT_EQ(Encode(*back), two);
}

TEST(GameServerFixtures, TradeStallQueryNtfWithTwoItemsKeepsEachArrayWhole)
{
    // The first item has a name and an extension and the second has neither, 43 bytes and then 39,
    // so the second is found only if the first is read to its true length. Then come both prices,
    // both amounts, the pet count 0, the offline flag and its time.
    const Bytes wire = Concat({U64(0x55), B({2, 0, 'a', 'b'}), B({2}), kSword, PlainItem(0x66), I64(-1000),
                               I64(2000), U16(3), U16(4), B({0}), B({1}), U32(60)});
    auto ntf = DecodeWhole<TradeStallQueryNtf>(wire);
    EXPECT_EQ(ntf->stall_name, "ab");
    ASSERT_EQ(ntf->item_infos.size(), 2u);
    EXPECT_EQ(ntf->item_infos[0]->name, "剑");
    EXPECT_EQ(ntf->item_infos[1]->guid, 0x66u);
    EXPECT_EQ(ntf->item_prices, (std::vector<int64_t>{-1000, 2000})); // after the second record
    EXPECT_EQ(ntf->item_amounts, (std::vector<uint16_t>{3, 4}));
    EXPECT_TRUE(ntf->pet_infos.empty());
    EXPECT_EQ(ntf->offline_stall, 1);
    EXPECT_EQ(ntf->offline_stall_time, 60u);
    EXPECT_EQ(Encode(*ntf), wire);

    // An empty stall is 17 bytes.
    EXPECT_EQ(TradeStallQueryNtf::MinWireSize, 17u);
    // Two items announced but only one record and its price there.
    EXPECT_THROW(DecodeWhole<TradeStallQueryNtf>(Concat({U64(0x55), U16(0), B({2}), kSword, I64(1)})),
                 WireReadError);
}

TEST(GameServerFixtures, TradeP2PArrangeNtfCarriesBothRecordsWhateverItsType)
{
    // An empty name and no skills bring the pet down to its least size, 169 bytes.
    const Bytes pet = Pet(0x1000000000000008ull, B({0, 0}), {}, 0);
    ASSERT_EQ(pet.size(), 169u);
    const Bytes wire = Concat({U64(0x21), B({0, 1}), PlainItem(0), pet});
    EXPECT_EQ(wire.size(), 8u + 1 + 1 + 39 + 169);

    auto ntf = DecodeWhole<TradeP2PArrangeNtf>(wire);
    // Type 1 still comes with an item record and a pet record, so a reader cannot use the type to
    // skip one of them.
    EXPECT_EQ(ntf->type, 1);
    ASSERT_NE(ntf->item_info, nullptr);
    ASSERT_NE(ntf->pet_info, nullptr);
    EXPECT_EQ(ntf->pet_info->guid, 0x1000000000000008ull);
    EXPECT_EQ(ntf->pet_info->life_time, 600u);
    EXPECT_EQ(Encode(*ntf), wire);

    auto item = TradeP2PArrangeNtf::Create();
    item->player_guid = 0x21;
    item->item_info = Sword();
    EXPECT_THROW(Encode(*item), WireWriteError); // the pet record must be there too
}

// Dump hides the two texts behind their byte counts, while decoding and encoding still carry them
// unchanged. The field name in the dump is spelled as in the class, so renaming the field changes
// the expected text too.
TEST(GameServerFixtures, WarehousePasswordsShowOnlyTheirLength)
{
    const Bytes wire = Concat({B({1}), B({6, 0}), Bytes(6, '7'), B({3, 0}), Bytes(3, '8')});
    auto rsp = DecodeWhole<InputWareHousePswRsp>(wire);
    EXPECT_EQ(rsp->verfiy_psw, "777777");
    EXPECT_EQ(rsp->Dump(), "InputWareHousePswRsp{type=1, verfiy_psw=<6 bytes>, modify_psw=<3 bytes>}");
    EXPECT_EQ(Encode(*rsp), wire);
}

TEST(GameServerFixtures, BodySizesOfCountedAndEmptyMessages)
{
    EXPECT_EQ(SKILL_INFO::MinWireSize, 13u);
    EXPECT_EQ(MAIN_SKILL_INFO::MinWireSize, 6u);
    EXPECT_EQ(PRACTICE_SKILL_INFO::MinWireSize, 10u);
    EXPECT_EQ(GUILD_SKILL_INFO::MinWireSize, 10u);
    EXPECT_EQ(ITEM_GUID_NUM::MinWireSize, 12u);

    // These messages have no fields, so an encoded body is zero bytes long.
    EXPECT_TRUE(Encode(*LevelUpReq::Create()).empty());
    EXPECT_TRUE(Encode(*TradeP2PClearReq::Create()).empty());
    EXPECT_TRUE(Encode(*TradeP2PConfirme::Create()).empty());
    EXPECT_TRUE(Encode(*TradeP2PClose::Create()).empty());

    // The same grouped layout as RoleAttrNtf but with 64-bit values, so an entry costs 10 bytes,
    // not 6: 10 + 10 * 2 = 30.
    auto ext = RoleAttrExtNtf::Create();
    ext->player_guid = 3;
    ext->num = 2;
    ext->attr_name = {0, 4};
    ext->attr_value = {-2, 7};
    EXPECT_EQ(Encode(*ext), Concat({U64(3), U16(2), U16(0), U16(4), I64(-2), I64(7)})); // 10 + 10 * num

    // The two web page messages differ in the width of the count before the address: two bytes
    // here, four in OpenWebPageNtf.
    auto page = WebPageNtf::Create();
    page->url_len = 3;
    page->url = {'a', 'b', 'c'};
    EXPECT_EQ(Encode(*page).size(), 2u + 3);
    auto open = OpenWebPageNtf::Create();
    open->url_len = 3;
    open->url = {'a', 'b', 'c'};
    EXPECT_EQ(Encode(*open), Concat({U32(3), B({'a', 'b', 'c'})}));

    // The last two zero bytes come from what is left unset here; unset fields are still written.
    auto form = SubmitForm::Create();
    form->script_name = "s";
    form->function_name = "f";
    EXPECT_EQ(Encode(*form), B({1, 0, 's', 1, 0, 'f', 0, 0}));

    // The role is a single byte here, between the name and the message text, unlike the 64-bit
    // role of an item.
    auto chat = RelationChatNtf::Create();
    chat->type = 5;
    chat->chat_message = CHAT_MSG::Create();
    chat->chat_message->role_name = "n";
    chat->chat_message->role = 2;
    chat->chat_message->message = "m";
    EXPECT_EQ(Encode(*chat), B({5, 1, 0, 'n', 2, 1, 0, 'm'}));

    auto practice = PracticeSkillReq::Create();
    practice->skill_id = 0x0102;
    practice->practice_type = 1;
    // The id 0x0102 goes out low byte first as 02 01, then the type, then a two-byte item count of
    // 0.
    EXPECT_EQ(Encode(*practice), B({2, 1, 1, 0, 0}));
    practice->practice_type = 3;
    practice->item_num = 2;
    for (uint64_t guid : {0x0Aull, 0x0Bull})
    {
        auto item = ITEM_GUID_NUM::Create();
        item->item_guid = guid;
        // The counts are 0x0B and 0x0C, so the first count equals the second guid in value but
        // takes four bytes where the guid takes eight.
        item->item_count = static_cast<uint32_t>(guid) + 1;
        practice->item_list.push_back(std::move(item));
    }
    EXPECT_EQ(Encode(*practice), Concat({B({2, 1, 3, 2, 0}), U64(0x0A), U32(0x0B), U64(0x0B), U32(0x0C)}));

    auto main = DecodeWhole<MainSkillUpdateNtf>(Concat({U16(2), U16(7), U32(1), U16(8), U32(2)}));
    ASSERT_EQ(main->info.size(), 2u); // 2 + 6 * num
    EXPECT_EQ(main->info[1]->skill_lv, 2u);
    const Bytes skill = Concat({U16(9), U32(3), U16(1), U32(60), B({1})});
    // The U16(2) in front is a field of its own; the entry count is the U16(1) after it. One skill
    // makes 4 + 13 = 17 bytes.
    auto fight = DecodeWhole<SkillUpdateNtf>(Concat({U16(2), U16(1), skill})); // 4 + 13 * num
    ASSERT_EQ(fight->info.size(), 1u);
    EXPECT_EQ(fight->info[0]->time_cd, 60u);

    auto give = GiveStuffReq::Create();
    give->target_guid = 1;
    give->gold = -1;
    // Only the length is held here, so this notices a changed width but not a changed order.
    EXPECT_EQ(Encode(*give).size(), 18u);
}

// The two large counts have the top bit set and would turn negative in a signed 32-bit number. The
// count 3 is an ordinary one that merely exceeds the bytes present. All of them must end in the
// same WireReadError.
TEST(GameServerFixtures, TextByteCountsOfTwoToThe31OrMoreAreRefused)
{
    for (uint32_t count : {0x80000000u, 0xFFFFFFFFu, 3u})
    {
        SCOPED_TRACE(count);
        EXPECT_THROW(DecodeWhole<MsgDlgReq>(Concat({U32(1), U32(0), U32(count), B({'a', 'b'})})),
                     WireReadError);
        EXPECT_THROW(DecodeWhole<OpenWebPageNtf>(Concat({U32(count), B({'a', 'b'})})), WireReadError);
        // The text count is the fourth number here, and a single byte follows it, so even 3 asks
        // for more than there is.
        EXPECT_THROW(DecodeWhole<InputDlgReq>(Concat({U32(1), U32(0), U32(0), U32(count), B({'a'})})),
                     WireReadError);
    }
}
