// Stall, NPC talk and quest, money and warehouse, mall, keep-alive and check, and custom-data
// messages of the game server against bytes written out by hand: field order, widths and signs,
// arrays under one count kept whole, fixed arrays, and the sizes of empty bodies.
#include "protocol/messages/ClientGSMessages.h"

#include "framework/net/WireReader.h"
#include "framework/net/WireWriter.h"
#include "tests/framework/net/NetTestSupport.h"
#include "tests/protocol/GameServer2Samples.h"
#include "tests/protocol/MessageTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace CorvaFramework;
using namespace NetworkProtocol;
using CatalogSamples::Encode;
using NetTest::B;
using NetTest::Bytes;
using NetTest::Concat;
using namespace MessageTest;

namespace
{

// Decodes the bytes, checks the decoded object, and encodes it back to the same bytes.
template <class M> void RoundTrip(const Bytes& wire, const std::function<void(const M&)>& check)
{
    // Puts the message's name into each failure below, since one test runs many types through this
    // helper.
    SCOPED_TRACE(M::protoname);
    auto decoded = DecodeWhole<M>(wire);
    ASSERT_NE(decoded, nullptr);
    // An ASSERT inside check leaves only the check, so the comparison below still runs after it
    // fails. The check is needed beside that comparison: two fields swapped alike in decoder and
    // encoder would still give back the same bytes, and only looking at a named field shows it.
    check(*decoded);
    EXPECT_EQ(Encode(*decoded), wire);
}

// The eight bytes of a dye record. The second number is the one the pet checks read back as
// color_plan2, so the two should differ.
Bytes Dye(uint32_t one, uint32_t two)
{
    return Concat({U32(one), U32(two)});
}

// A quest record whose every field holds a value of its own, in wire order.
Bytes QuestRecord()
{
    // With these short texts the record is 80 bytes. The six single bytes start with the task
    // state 3 and end with the track and abandon flags 1 and 0. The times 11, 12 and 13 and the
    // two different npc ids make a swap of neighbours visible.
    return Concat({U32(101),
                   U32(7),
                   Str("t"),
                   B({3, 1, 0, 1, 1, 0}),
                   U32(11),
                   U32(12),
                   U32(13),
                   Str("n"),
                   U64(0x3000000000000001ull),
                   Str("a"),
                   U64(0x3000000000000002ull),
                   Str("c"),
                   Str("{}"),
                   Str("d"),
                   Str("x"),
                   Str("q"),
                   Str("[]"),
                   B({1}),
                   U32(2),
                   U32(10)});
}

} // namespace

// Covers the stall requests and views. In both directions items come before pets, each group has
// its own one-byte count, and a group with count 0 leaves no bytes for its arrays.
TEST(GameServerStallMall, StallLayouts)
{
    // An empty name, one item and no pet: 22 bytes.
    auto stall = TradeStallReq::Create();
    // The count is a field of its own, set beside the three arrays it covers; each of them has to
    // hold that many entries. The negative price shows that prices are signed.
    stall->item_num = 1;
    stall->item_guids = {0x0501};
    stall->item_prices = {-3};
    stall->item_amounts = {4};
    const Bytes one = Concat({U16(0), B({1}), U64(0x0501), I64(-3), U16(4), B({0})});
    EXPECT_EQ(one.size(), 22u);
    EXPECT_EQ(Encode(*stall), one);

    // Each array under a count goes whole before the next, items then pets.
    stall->stall_name = "s";
    // The same object is filled again, so counts and arrays are replaced together.
    stall->item_num = 2;
    stall->item_guids = {1, 2};
    stall->item_prices = {10, 20};
    stall->item_amounts = {3, 4};
    stall->pet_num = 1;
    stall->pet_guids = {0x1000000000000009ull};
    stall->pet_prices = {99};
    stall->pet_amounts = {1};
    // The bytes here come from the encoder itself, so this shows only that the decoder mirrors it.
    // The comparison with hand-written bytes below is what fixes the layout.
    RoundTrip<TradeStallReq>(Encode(*stall),
                             [](const TradeStallReq& back)
                             {
                                 EXPECT_EQ(back.item_prices, (std::vector<int64_t>{10, 20}));
                                 EXPECT_EQ(back.pet_guids, (std::vector<uint64_t>{0x1000000000000009ull}));
                             });
    // Guids 1 and 2, then prices 10 and 20, then amounts 3 and 4, and after them the pet count
    // with its own three arrays. Pairing a guid with its price would already differ at the second
    // number.
    EXPECT_EQ(Encode(*stall), Concat({Str("s"), B({2}), U64(1), U64(2), I64(10), I64(20), U16(3), U16(4),
                                      B({1}), U64(0x1000000000000009ull), I64(99), U16(1)}));

    // An empty stall view is 17 bytes and decodes to empty arrays.
    RoundTrip<TradeStallQueryNtf>(Concat({U64(0x77), U16(0), B({0}), B({0}), B({1}), U32(30)}),
                                  [](const TradeStallQueryNtf& view)
                                  {
                                      EXPECT_EQ(view.player_guid, 0x77u);
                                      // With both counts 0, the flag and the time follow directly:
                                      // 8 + 2 + 1 + 1 + 1 + 4 = 17 bytes.
                                      EXPECT_TRUE(view.item_infos.empty());
                                      EXPECT_TRUE(view.item_prices.empty());
                                      EXPECT_TRUE(view.pet_infos.empty());
                                      EXPECT_TRUE(view.pet_amounts.empty());
                                      EXPECT_EQ(view.offline_stall, 1);
                                      EXPECT_EQ(view.offline_stall_time, 30u);
                                  });

    // A pet for sale: the short pet record (38 bytes with an empty name), then its price and amount.
    const Bytes brief = Concat({U64(0x1000000000000005ull), U16(12), U16(0), U64(0x0E00000000000001ull),
                                U16(60), U32(5000), Dye(0x11, 0x22), U32(7)});
    // 8+2+2+8+2+4+8+4 = 38. The level is 16 bits wide here and 32 bits in the detailed pet record,
    // so the two records cannot share a reader for it.
    EXPECT_EQ(brief.size(), 38u);
    EXPECT_EQ(PET_BRIEF_INFO::MinWireSize, 38u);
    // The item count 0 is followed at once by the pet count 1, then the record, its signed price
    // and its amount.
    RoundTrip<TradeStallQueryNtf>(
        Concat({U64(0x77), Str("ab"), B({0}), B({1}), brief, I64(-8), U16(2), B({0}), U32(0)}),
        [](const TradeStallQueryNtf& view)
        {
            // Stops the check before the index below when the list came back empty.
            ASSERT_EQ(view.pet_infos.size(), 1u);
            EXPECT_EQ(view.pet_infos[0]->tid, 12);
            EXPECT_EQ(view.pet_infos[0]->role, 0x0E00000000000001ull);
            EXPECT_EQ(view.pet_infos[0]->level, 60);
            EXPECT_EQ(view.pet_infos[0]->fight_value, 5000u);
            // The dye is a nested record without a count or a marker before it; its eight bytes
            // lie between the fight value and the life time.
            EXPECT_EQ(view.pet_infos[0]->dye->color_plan2, 0x22u);
            EXPECT_EQ(view.pet_infos[0]->life_time, 7u);
            EXPECT_EQ(view.pet_prices, (std::vector<int64_t>{-8}));
            EXPECT_EQ(view.pet_amounts, (std::vector<uint16_t>{2}));
        });

    // A trading record with two empty texts is 17 bytes; no records is the single byte 0.
    EXPECT_EQ(STALL_RECORD::MinWireSize, 17u);
    // One count byte, then the record: type 2, time 0, buyer "b", price -1 and text "i". The two
    // letters bring its 17 fixed bytes to 19, so the body is 20.
    RoundTrip<TradeStallQueryRecordAck>(Concat({B({1}), B({2}), U32(0), Str("b"), I64(-1), Str("i")}),
                                        [](const TradeStallQueryRecordAck& ack)
                                        {
                                            ASSERT_EQ(ack.record_info.size(), 1u);
                                            EXPECT_EQ(ack.record_info[0]->type, 2);
                                            EXPECT_EQ(ack.record_info[0]->time, 0u);
                                            EXPECT_EQ(ack.record_info[0]->buyer_name, "b");
                                            EXPECT_EQ(ack.record_info[0]->price, -1);
                                            EXPECT_EQ(ack.record_info[0]->info, "i");
                                        });
    EXPECT_EQ(Encode(*TradeStallQueryRecordAck::Create()), B({0}));
    EXPECT_TRUE(Encode(*TradeStallReadyReq::Create()).empty());
    EXPECT_TRUE(Encode(*TradeStallQueryRecordReq::Create()).empty());

    // The error code is a signed 32-bit number here.
    RoundTrip<TradeStallReadyNtf>(Concat({U64(5), I32(1625), Str("e")}),
                                  [](const TradeStallReadyNtf& ntf) { EXPECT_EQ(ntf.errcode, 1625); });
    // Four different bytes in the time show a wrong byte order or a field cut short, which a small
    // number would hide.
    RoundTrip<TradeStallNtf>(Concat({U64(5), Str("n"), B({1}), U32(0x01020304)}), [](const TradeStallNtf& ntf)
                             { EXPECT_EQ(ntf.offline_stall_time, 0x01020304u); });
    RoundTrip<TradeStallOfflineReq>(Concat({B({1}), U32(120)}), [](const TradeStallOfflineReq& req)
                                    { EXPECT_EQ(req.offline_stall_time, 120u); });
    // Two guids stand side by side; checking the second shows that they are not exchanged.
    RoundTrip<TradeStallQueryPetInfoReq>(Concat({U64(5), U64(6)}), [](const TradeStallQueryPetInfoReq& req)
                                         { EXPECT_EQ(req.pet_guid, 6u); });
    // The amount 0x0203 has two different bytes, so reading just one of them or turning them round
    // would show.
    RoundTrip<TradeStallBuyReq>(Concat({U64(5), B({1}), U64(6), U16(0x0203)}),
                                [](const TradeStallBuyReq& req) { EXPECT_EQ(req.amount, 0x0203); });
    // Guid 1 comes first and the seller's guid 2 second. The price is signed and takes the last
    // eight of the 35 bytes.
    RoundTrip<TradeStallBuyNtf>(Concat({U64(1), U64(2), B({1}), U64(3), U16(4), I64(-5)}),
                                [](const TradeStallBuyNtf& ntf)
                                {
                                    EXPECT_EQ(ntf.seller_guid, 2u);
                                    EXPECT_EQ(ntf.price, -5);
                                });
    // Closing the stall is announced with a one-byte state after the guid, and asked for below
    // with a single byte alone.
    RoundTrip<TradeStallCloseNtf>(Concat({U64(5), B({1})}),
                                  [](const TradeStallCloseNtf& ntf) { EXPECT_EQ(ntf.stall_state, 1); });
    RoundTrip<TradeStallCloseReq>(B({3}), [](const TradeStallCloseReq& req) { EXPECT_EQ(req.req, 3); });
}

// Covers talk, shop, item hand-in and quest messages. Several pairs here look alike but differ in
// the width of an id or of a text count, and the values are chosen to bring that out.
TEST(GameServerStallMall, NpcTalkAndQuestLayouts)
{
    // A fixed 32-byte check ends the talk requests, with no count before it.
    RoundTrip<NpcTalkReq>(Concat({U64(0x3000000000000001ull), Str("f"), Bytes(32, 0)}),
                          [](const NpcTalkReq& req) { EXPECT_EQ(req.check.size(), 32u); });
    // This form starts with the text, with no npc guid before it. The check is filled with 7, so
    // it can be told from an array that was merely left at zero.
    RoundTrip<NpcTalkReqEx>(Concat({Str("f"), Bytes(32, 7)}),
                            [](const NpcTalkReqEx& req) { EXPECT_EQ(req.check, Bytes(32, 7)); });
    // One byte short of the fixed 32. Having no count, the array cannot shrink, so the read has to
    // fail.
    EXPECT_THROW(DecodeWhole<NpcTalkReq>(Concat({U64(1), Str("f"), Bytes(31, 0)})), WireReadError);
    // The check of a selection is one 64-bit number, not the 32-byte array of the talk requests.
    RoundTrip<NpcSelect>(Concat({U64(0x3000000000000001ull), U64(0)}),
                         [](const NpcSelect& req) { EXPECT_EQ(req.check, 0u); });
    // The function name stands between the 64-bit number and the check, so the check's place
    // depends on the length of the name.
    RoundTrip<NpcSelectEx>(Concat({U64(2), Str("ToMap"), U64(0)}),
                           [](const NpcSelectEx& req) { EXPECT_EQ(req.func, "ToMap"); });

    // The talk answer: text bytes behind their own count, the entries, then comp and the half body.
    RoundTrip<NpcTalkAck>(Concat({U16(300), U16(200), U64(9), U16(2), B({'h', 'i'}), U16(1), Str("e"),
                                  U32(40), B({5}), B({1}), U32(8), Str("hb")}),
                          [](const NpcTalkAck& ack)
                          {
                              // Width and height are the first two 16-bit numbers; 300 and 200
                              // differ, so an exchange would show.
                              EXPECT_EQ(ack.width, 300);
                              EXPECT_EQ(ack.height, 200);
                              EXPECT_EQ(ack.func_text, (std::vector<int8_t>{'h', 'i'}));
                              // The entries are in a nested record that brings its own count. Both
                              // the record and its list are checked before the entry is touched.
                              ASSERT_NE(ack.quest_states, nullptr);
                              ASSERT_EQ(ack.quest_states->item.size(), 1u);
                              EXPECT_EQ(ack.quest_states->item[0]->template_id, 40u);
                              EXPECT_EQ(ack.quest_states->item[0]->state, 5);
                              // The byte right after the entry's state 5. It is found only if the
                              // entry's text, its 32-bit id and its state were read in full.
                              EXPECT_EQ(ack.comp, 1);
                              EXPECT_EQ(ack.half_body, 8u);
                              EXPECT_EQ(ack.half_body_name, "hb");
                          });
    // The shorter answer has no 64-bit number between the sizes and the text. The zero byte at its
    // end must be read too, or the encoded bytes would not match.
    RoundTrip<NpcTalkAckEx>(Concat({U16(1), U16(2), U16(1), B({'x'}), B({0})}),
                            [](const NpcTalkAckEx& ack) { EXPECT_EQ(ack.talk, (std::vector<int8_t>{'x'})); });

    // The quest node's text count is 32 bits wide; the option's id is 16 bits there.
    RoundTrip<NpcQuestTalkAck>(Concat({U64(9), U32(2), U32(3), U32(4), B({1, 0}), U32(2), B({'o', 'k'}),
                                       U32(101), U16(1), U16(0x0102), U16(1), B({'y'})}),
                               [](const NpcQuestTalkAck& ack)
                               {
                                   // The count 2 takes four bytes and is followed by "ok". Read as
                                   // 16 bits, it would leave two zero bytes to be taken for text,
                                   // and the task id after them would be wrong.
                                   EXPECT_EQ(ack.talk_len, 2u);
                                   EXPECT_EQ(ack.task_id, 101u);
                                   ASSERT_EQ(ack.sel_options.size(), 1u);
                                   // The option's text has a 16-bit count, unlike the 32-bit count
                                   // of the node's text above.
                                   EXPECT_EQ(ack.sel_options[0]->talk_sel_id, 0x0102);
                                   EXPECT_EQ(ack.sel_options[0]->talk_sel_text, (std::vector<int8_t>{'y'}));
                               });
    // The chosen option goes back with a 32-bit id. 0x00010002 would become 2 in a 16-bit field.
    RoundTrip<NpcQuestSelReq>(Concat({U64(9), U32(101), U32(2), U32(0x00010002)}),
                              [](const NpcQuestSelReq& req) { EXPECT_EQ(req.talk_sel_id, 0x00010002u); });
    // Guid and task id alone, the first two fields of the selection request above.
    RoundTrip<NpcQuestTalkReq>(Concat({U64(9), U32(101)}),
                               [](const NpcQuestTalkReq& req) { EXPECT_EQ(req.task_id, 101u); });
    // Shop and item are 16 bits each after the guid. A guid of 0 is carried like another value.
    RoundTrip<NpcOpenShopReq>(Concat({U64(0), U16(3), U16(4)}),
                              [](const NpcOpenShopReq& req) { EXPECT_EQ(req.item_id, 4); });

    // Two arrays under one count: all ids first, then all counts; a count of 0 carries nothing.
    RoundTrip<CommitTaskItemNtf>(Concat({U32(101), U16(1), U16(2), U16(11), U16(12), U16(1), U16(2)}),
                                 [](const CommitTaskItemNtf& ntf)
                                 {
                                     // With ids 11 and 12 and counts 1 and 2, a paired layout
                                     // would read 11 and 1 as the ids.
                                     EXPECT_EQ(ntf.item_id, (std::vector<uint16_t>{11, 12}));
                                     EXPECT_EQ(ntf.item_count, (std::vector<uint16_t>{1, 2}));
                                 });
    // The same bytes as for the hand-in message above, but decoded by another class, whose layout
    // has to be held on its own.
    RoundTrip<SelectAwardItemNtf>(Concat({U32(101), U16(1), U16(2), U16(11), U16(12), U16(1), U16(2)}),
                                  [](const SelectAwardItemNtf& ntf)
                                  {
                                      EXPECT_EQ(ntf.item_id, (std::vector<uint16_t>{11, 12}));
                                      EXPECT_EQ(ntf.item_count, (std::vector<uint16_t>{1, 2}));
                                  });
    // Nothing follows the count, so the body is 4 + 2 + 2 = 8 bytes.
    RoundTrip<CommitTaskItemNtf>(Concat({U32(101), U16(0), U16(0)}),
                                 [](const CommitTaskItemNtf& ntf) { EXPECT_TRUE(ntf.item_count.empty()); });
    RoundTrip<SelectAwardItemNtf>(Concat({U32(101), U16(0), U16(0)}),
                                  [](const SelectAwardItemNtf& ntf) { EXPECT_TRUE(ntf.item_id.empty()); });
    // The answer names the items by 64-bit guid, where the notice that asks for them uses 16-bit
    // ids.
    RoundTrip<CommitTaskItemRsp>(Concat({U32(101), U16(1), U16(1), U64(0x1000000000000003ull)}),
                                 [](const CommitTaskItemRsp& rsp) { EXPECT_EQ(rsp.item_guid.size(), 1u); });
    // The select type is the first 16-bit number after the task id, so it must come back as 2, not
    // as the 1 or the 7 behind it.
    RoundTrip<SelectAwardItemRsp>(Concat({U32(101), U16(2), U16(1), U16(7)}),
                                  [](const SelectAwardItemRsp& rsp) { EXPECT_EQ(rsp.select_type, 2); });

    // The quest record, every field in its place.
    RoundTrip<QuestAddNtf>(QuestRecord(),
                           [](const QuestAddNtf& ntf)
                           {
                               // The fields below are read through this pointer, so a missing
                               // record ends the check here.
                               ASSERT_NE(ntf.quest, nullptr);
                               const QUEST_INFO& quest = *ntf.quest;
                               EXPECT_EQ(quest.task_id, 101u);
                               EXPECT_EQ(quest.task_type, 7u);
                               EXPECT_EQ(quest.task_type_name, "t");
                               // The task state is the first of six single bytes. The third of
                               // them has no check by name and is held by the comparison of the
                               // encoded bytes.
                               EXPECT_EQ(quest.task_state, 3);
                               EXPECT_EQ(quest.display_location, 1);
                               EXPECT_EQ(quest.display_accomplish_tip, 1);
                               EXPECT_EQ(quest.task_can_track, 1);
                               // The abandon flag is 0 where the track flag just before it is 1,
                               // so an exchange of the two would fail.
                               EXPECT_EQ(quest.task_can_abandon, 0);
                               // Three 32-bit times in a row, told apart just by their values 11,
                               // 12 and 13.
                               EXPECT_EQ(quest.task_accpet_time, 11u);
                               EXPECT_EQ(quest.task_limit_time, 12u);
                               EXPECT_EQ(quest.task_changed_time, 13u);
                               EXPECT_EQ(quest.task_name, "n");
                               // Each npc id is followed by its own info text, so the second id is
                               // found only if the first text was read to its end.
                               EXPECT_EQ(quest.accept_npc, 0x3000000000000001ull);
                               EXPECT_EQ(quest.accept_npc_info, "a");
                               EXPECT_EQ(quest.commit_npc, 0x3000000000000002ull);
                               EXPECT_EQ(quest.commit_npc_info, "c");
                               // The track target and the award are carried as plain text; the
                               // braces and brackets get no treatment of their own here.
                               EXPECT_EQ(quest.track_target, "{}");
                               EXPECT_EQ(quest.track_desc, "d");
                               EXPECT_EQ(quest.cant_accept_track_desc, "x");
                               EXPECT_EQ(quest.task_desc, "q");
                               EXPECT_EQ(quest.task_award, "[]");
                               // A one-byte flag comes before the two 32-bit cycle numbers that
                               // close the record.
                               EXPECT_EQ(quest.is_display_cycle_num, 1);
                               EXPECT_EQ(quest.finish_cycle_num, 2u);
                               EXPECT_EQ(quest.total_cycle_num, 10u);
                           });
    // The count is one byte, and the second record starts where the last number of the first one
    // ends. With two records of 80 bytes the body is 161 bytes.
    RoundTrip<QuestAddListNtf>(Concat({B({2}), QuestRecord(), QuestRecord()}),
                               [](const QuestAddListNtf& ntf) { EXPECT_EQ(ntf.quest.size(), 2u); });
    // The state is one byte between two 32-bit numbers, nine bytes in all.
    RoundTrip<QuestStateNtf>(Concat({U32(101), B({8}), U32(77)}),
                             [](const QuestStateNtf& ntf) { EXPECT_EQ(ntf.changed_time, 77u); });
    // The track count is the last of three equally wide numbers; 3 differs from the 2 before it,
    // so a shift by one field would show.
    RoundTrip<QuestTrackCountNtf>(Concat({U32(101), U32(2), U32(3)}),
                                  [](const QuestTrackCountNtf& ntf) { EXPECT_EQ(ntf.track_count, 3u); });
    // The state byte stands between two 64-bit numbers, so a wider state would run past the end of
    // the body.
    RoundTrip<QuestNpcStateNtf>(Concat({U64(0x3000000000000001ull), B({2}), U64(0)}),
                                [](const QuestNpcStateNtf& ntf) { EXPECT_EQ(ntf.state, 2); });
    RoundTrip<QuestAbandonReq>(U32(101), [](const QuestAbandonReq& req) { EXPECT_EQ(req.quest_id, 101u); });
}

// Covers money, picture check and warehouse messages. Their bodies are short, so the points at
// risk are the sign and width of the amounts.
TEST(GameServerStallMall, MoneyAndWarehouseLayouts)
{
    // The exchange amount is signed; the warehouse amounts are not.
    RoundTrip<MoneyExchangeReq>(Concat({B({1, 4}), I64(-2)}),
                                [](const MoneyExchangeReq& req)
                                {
                                    // Source and target are one byte each, in that order; 1 and 4
                                    // differ so that an exchange would show.
                                    EXPECT_EQ(req.src_type, 1);
                                    EXPECT_EQ(req.dst_type, 4);
                                    EXPECT_EQ(req.amount, -2);
                                });
    // These bits would be -2 as a signed number; as an unsigned one they are close to the top of
    // the 64-bit range.
    RoundTrip<SaveMoney>(Concat({B({1}), U64(0xFFFFFFFFFFFFFFFEull)}),
                         [](const SaveMoney& req) { EXPECT_EQ(req.gold_num, 0xFFFFFFFFFFFFFFFEull); });
    // The lowest number that no longer fits a signed 64-bit field.
    RoundTrip<WareHouseInfo>(Concat({B({1}), U64(0x8000000000000000ull)}), [](const WareHouseInfo& info)
                             { EXPECT_EQ(info.gold_num, 0x8000000000000000ull); });
    // The elements are spelled as int64_t so that gold has the type I64 writes. One negative and
    // one positive amount go through the three gold messages, whose bodies are the eight bytes
    // alone.
    for (auto gold : {int64_t{-1}, int64_t{5}})
    {
        RoundTrip<GoldDeposit>(I64(gold), [gold](const GoldDeposit& m) { EXPECT_EQ(m.gold, gold); });
        RoundTrip<GoldTake>(I64(gold), [gold](const GoldTake& m) { EXPECT_EQ(m.gold, gold); });
        RoundTrip<GoldDrop>(I64(gold), [gold](const GoldDrop& m) { EXPECT_EQ(m.gold, gold); });
    }
    // The picture is raw bytes behind a 16-bit count, so a value of zero inside it would not end
    // it.
    RoundTrip<VerifyImageQuestion>(Concat({U16(3), B({1, 2, 3})}),
                                   [](const VerifyImageQuestion& q) {
                                       EXPECT_EQ(q.buffer, (Bytes{1, 2, 3}));
                                   });
    // A new question has an empty buffer, not one of some preset size.
    EXPECT_EQ(VerifyImageQuestion::Create()->buffer.size(), 0u);
    // The answer travels as text, so "42" is two characters behind a count and not a number.
    RoundTrip<VerifyImageAnswer>(Str("42"), [](const VerifyImageAnswer& a) { EXPECT_EQ(a.answer, "42"); });
    EXPECT_TRUE(Encode(*VerifyImageReset::Create()).empty());
    // The number of failures takes four bytes, unlike the one-byte results of the warehouse
    // messages below.
    RoundTrip<VerifyImageResultNtf>(U32(3),
                                    [](const VerifyImageResultNtf& n) { EXPECT_EQ(n.fail_count, 3u); });
    RoundTrip<OpenWareHouseReq>(B({1}), [](const OpenWareHouseReq& r) { EXPECT_EQ(r.req, 1); });
    RoundTrip<OpenWareHouseAck>(B({1}), [](const OpenWareHouseAck& a) { EXPECT_EQ(a.ret, 1); });
    RoundTrip<InputWareHousePswNtf>(B({2}), [](const InputWareHousePswNtf& n) { EXPECT_EQ(n.type, 2); });
}

// Covers the shop lists and purchases. The list and the charts share one entry record, while
// buying names an entry by its 32-bit index and not by the 16-bit item id.
TEST(GameServerStallMall, MallLayouts)
{
    // 4+2+2+2+2+1+4+4+4+2+4 = 31 bytes. The entry has no text, so it has the same length whatever
    // its values are.
    const Bytes entry = Concat({U32(0x01020304), U16(55), B({2, 0}), U16(10), U16(99), B({1}), U32(1000),
                                U32(80), U32(1700000000), B({1, 0}), U32(6)});
    EXPECT_EQ(entry.size(), 31u);
    EXPECT_EQ(MALL_ITEM_INFO::MinWireSize, 31u);
    RoundTrip<TradeMallListAck>(Concat({B({1}), entry}),
                                [](const TradeMallListAck& ack)
                                {
                                    ASSERT_EQ(ack.item_list.size(), 1u);
                                    const MALL_ITEM_INFO& info = *ack.item_list[0];
                                    // The index has four different bytes, so a cut or turned field
                                    // cannot pass.
                                    EXPECT_EQ(info.item_index, 0x01020304u);
                                    EXPECT_EQ(info.item_id, 55);
                                    // The bytes 02 00 are two fields of one byte each. A single
                                    // 16-bit field would also read 2 from them, so the template
                                    // type is checked as well.
                                    EXPECT_EQ(info.item_type, 2);
                                    EXPECT_EQ(info.template_type, 0);
                                    // Two 16-bit numbers side by side: 10 for this one, 99 for the
                                    // maximum.
                                    EXPECT_EQ(info.num, 10);
                                    EXPECT_EQ(info.max_num, 99);
                                    EXPECT_EQ(info.value_type, 1);
                                    // Price, discount and time are three 32-bit numbers in a row,
                                    // and the value type before them is a single byte.
                                    EXPECT_EQ(info.price, 1000u);
                                    EXPECT_EQ(info.discount, 80u);
                                    EXPECT_EQ(info.time, 1700000000u);
                                    // Again two one-byte flags, 1 and then 0, which together could
                                    // be mistaken for a 16-bit 1.
                                    EXPECT_EQ(info.is_new, 1);
                                    EXPECT_EQ(info.is_commend, 0);
                                    EXPECT_EQ(info.integral, 6u);
                                });
    // The count is one byte, so two entries make 1 + 2 * 31 = 63 bytes.
    RoundTrip<TradeMallChartsAck>(Concat({B({2}), entry, entry}),
                                  [](const TradeMallChartsAck& ack) { EXPECT_EQ(ack.item_list.size(), 2u); });
    // An empty list is the count byte alone.
    RoundTrip<TradeMallListAck>(B({0}),
                                [](const TradeMallListAck& ack) { EXPECT_TRUE(ack.item_list.empty()); });
    // Index and amount make six bytes, and the answer below repeats the same layout.
    RoundTrip<TradeMallBuy>(Concat({U32(7), U16(2)}),
                            [](const TradeMallBuy& buy) { EXPECT_EQ(buy.item_amount, 2); });
    RoundTrip<TradeMallBuyAck>(Concat({U32(7), U16(2)}),
                               [](const TradeMallBuyAck& ack) { EXPECT_EQ(ack.item_index, 7u); });
    RoundTrip<TradeMallQueryReq>(U32(7), [](const TradeMallQueryReq& req) { EXPECT_EQ(req.item_index, 7u); });
    EXPECT_TRUE(Encode(*TradeMallListReq::Create()).empty());
    EXPECT_TRUE(Encode(*TradeMallChartsReq::Create()).empty());
    EXPECT_EQ(TradeMallQueryAck::MinWireSize, 169u); // the pet details with an empty name and no lists
}

// Covers keep-alive, check and version messages. Some of the counts are signed and their widths
// differ from message to message, so each is written out with its own width.
TEST(GameServerStallMall, KeepAliveAndCheckLayouts)
{
    // Signed counts: 0 gives six bytes, a negative one on arrival is refused.
    auto ex = ClientKeepAliveEx::Create();
    // Nothing is set, so the six bytes are fixed fields alone and the list adds none.
    EXPECT_EQ(Encode(*ex).size(), 6u);
    auto check = GetClientCheckInfoAck::Create();
    EXPECT_EQ(Encode(*check).size(), 6u);
    // A 32-bit seed, a 16-bit count and two 32-bit entries, 4 + 2 + 8 = 14 bytes. Seed and entries
    // are signed, as -7 and -1 show.
    RoundTrip<GetClientCheckInfoAck>(Concat({I32(-7), I16(2), I32(1), I32(-1)}),
                                     [](const GetClientCheckInfoAck& ack)
                                     {
                                         EXPECT_EQ(ack.seed, -7);
                                         EXPECT_EQ(ack.opt, (std::vector<int32_t>{1, -1}));
                                     });
    // FF FF is -1 as a signed count and would be 65535 as an unsigned one. It has to end as a read
    // error and not reach the sizing of the list.
    EXPECT_THROW(DecodeWhole<GetClientCheckInfoAck>(Concat({I32(0), I16(-1)})), WireReadError);
    // The buffer's count is 32 bits wide here, after a 16-bit number: 2 + 4 + 2 = 8 bytes.
    RoundTrip<BehaviorNtf>(Concat({U16(3), I32(2), B({9, 8})}),
                           [](const BehaviorNtf& ntf) {
                               EXPECT_EQ(ntf.buf, (Bytes{9, 8}));
                           });

    // The check list request: 18 bytes and 32 for each entry.
    for (uint16_t n : {0, 1, 3})
    {
        // Names the number of entries in a failure, as the three passes share the lines below.
        SCOPED_TRACE(n);
        // Two 64-bit numbers and a 16-bit count, the 18 bytes that are there even without entries.
        Bytes wire = Concat({U64(1), U64(2), U16(n)});
        for (uint16_t i = 0; i < n; ++i)
        {
            // Each entry is filled with its own byte, 0x80, 0x81 and 0x82, so entries that changed
            // places would alter the encoded bytes.
            wire = Concat({wire, Bytes(32, static_cast<uint8_t>(0x80 + i))});
        }
        // For three entries this is 18 + 96 = 114 bytes.
        EXPECT_EQ(wire.size(), 18u + 32u * n);
        RoundTrip<GetMD5CheckListReq>(wire,
                                      [n](const GetMD5CheckListReq& req)
                                      {
                                          ASSERT_EQ(req.md5_list.size(), n);
                                          // Without entries there is no first element to look at.
                                          if (n > 0)
                                          {
                                              // The entry's bytes are signed, so 0x80 reads back
                                              // as -128. Only the first entry is checked by value;
                                              // the comparison of the encoded bytes holds the
                                              // others.
                                              EXPECT_EQ(req.md5_list[0]->md5_data,
                                                        std::vector<int8_t>(32, -128));
                                          }
                                      });
    }

    // The time stamp is 32 bits after two 64-bit numbers, so the body is 20 bytes; the two version
    // notices below are 24.
    RoundTrip<ClientVerReq>(Concat({U64(1), U64(2), U32(1700000000)}),
                            [](const ClientVerReq& req) { EXPECT_EQ(req.time_stamp, 1700000000u); });
    // This message and ClientVerNtf have the same three 64-bit numbers. One is checked at its
    // third field and the other at its second, and the bytes hold the rest.
    RoundTrip<ClientVerNtfEx>(Concat({U64(1), U64(2), U64(3)}),
                              [](const ClientVerNtfEx& ntf) { EXPECT_EQ(ntf.client_ver, 3u); });
    RoundTrip<ClientVerNtf>(Concat({U64(1), U64(2), U64(3)}),
                            [](const ClientVerNtf& ntf) { EXPECT_EQ(ntf.seed_2, 2u); });
    // A seed with all bits set must survive unchanged, which a narrower field could not do.
    RoundTrip<UpdateCheckCode>(Concat({U64(0xFFFFFFFFFFFFFFFFull), U64(2)}), [](const UpdateCheckCode& code)
                               { EXPECT_EQ(code.seed_1, 0xFFFFFFFFFFFFFFFFull); });
    RoundTrip<NetCheckNtf>(B({4}), [](const NetCheckNtf& ntf) { EXPECT_EQ(ntf.opt, 4); });
    // The version is text, so "1.0" is carried letter by letter behind a count.
    RoundTrip<GSVersion>(Str("1.0"), [](const GSVersion& v) { EXPECT_EQ(v.version, "1.0"); });
    // These three are told apart by their message alone, since their bodies hold no bytes.
    EXPECT_TRUE(Encode(*ClientKeepAlive::Create()).empty());
    EXPECT_TRUE(Encode(*ClientKeepAliveRet::Create()).empty());
    EXPECT_TRUE(Encode(*GetClientCheckInfoReq::Create()).empty());
}

// Covers custom data, team, campaign, apprentice and treasure messages. The custom messages nest
// either a name-value pair or a counted byte buffer, behind a different set of leading fields each
// time.
TEST(GameServerStallMall, CustomCampaignAndApprenticeLayouts)
{
    // A name-value pair of two empty texts is four zero bytes.
    EXPECT_EQ(KEY_VALUE_PAIR::MinWireSize, 4u);
    RoundTrip<CustomNtf>(Concat({B({1}), U16(0), U16(0)}),
                         [](const CustomNtf& ntf)
                         {
                             // The pair is there even when both its texts are empty; an empty pair
                             // does not decode to null.
                             ASSERT_NE(ntf.info, nullptr);
                             EXPECT_EQ(ntf.info->key, "");
                         });
    // The same pair as above, with a 64-bit number before the one-byte field, so the name starts
    // nine bytes into the body.
    RoundTrip<CustomBroadcast>(Concat({U64(5), B({2}), Str("k"), Str("v")}),
                               [](const CustomBroadcast& b)
                               {
                                   // Key first, then value; both have one letter, so only their
                                   // content tells them apart.
                                   EXPECT_EQ(b.info->key, "k");
                                   EXPECT_EQ(b.info->value, "v");
                               });
    // No guid comes before the buffer here. The nested record starts the body with its own 16-bit
    // count.
    RoundTrip<PlayerCustomAck>(Concat({U16(2), B({1, 2})}),
                               [](const PlayerCustomAck& ack) {
                                   EXPECT_EQ(ack.info->buf, (Bytes{1, 2}));
                               });
    // Two guids and an empty buffer make 18 bytes. The item's guid is the second one, so it must
    // come back as 2 and not 1.
    RoundTrip<ItemCustomNtf>(Concat({U64(1), U64(2), U16(0)}),
                             [](const ItemCustomNtf& ntf) { EXPECT_EQ(ntf.item_guid, 2u); });
    // A single guid before the buffer, one fewer than in the item message, although both end in
    // the same kind of buffer.
    RoundTrip<ObjCustomNtf>(Concat({U64(3), U16(1), B({9})}),
                            [](const ObjCustomNtf& ntf) { EXPECT_EQ(ntf.obj_guid, 3u); });
    EXPECT_TRUE(Encode(*PlayerCustomReq::Create()).empty());
    EXPECT_TRUE(Encode(*GetAroundTeamReq::Create()).empty());
    // No teams is a single zero byte, so the count of this list is one byte wide.
    RoundTrip<GetAroundTeamAck>(B({0}),
                                [](const GetAroundTeamAck& ack) { EXPECT_TRUE(ack.list_data.empty()); });
    // The campaign id takes four bytes, and four different ones show that it is read whole and low
    // byte first.
    RoundTrip<CampaignJoinReq>(U32(0x01020304),
                               [](const CampaignJoinReq& req) { EXPECT_EQ(req.id, 0x01020304u); });
    RoundTrip<CampaignRunNtf>(U32(4), [](const CampaignRunNtf& ntf) { EXPECT_EQ(ntf.id, 4u); });
    // The master's name comes after a 64-bit number and closes the body.
    RoundTrip<ApprenticeNtf>(Concat({U64(7), Str("m")}),
                             [](const ApprenticeNtf& ntf) { EXPECT_EQ(ntf.master_name, "m"); });
    RoundTrip<ApprenticeRsp>(B({1}), [](const ApprenticeRsp& rsp) { EXPECT_EQ(rsp.accepted, 1); });
    // Notice and answer carry the same eight bytes, the item's guid, so the guid can be sent back
    // as it came. Its high and low ends are both set, which a 32-bit field would not keep.
    RoundTrip<DigTreasureNtf>(U64(0x5000000000000001ull), [](const DigTreasureNtf& ntf)
                              { EXPECT_EQ(ntf.item_guid, 0x5000000000000001ull); });
    RoundTrip<DigTreasureRsp>(U64(0x5000000000000001ull), [](const DigTreasureRsp& rsp)
                              { EXPECT_EQ(rsp.item_guid, 0x5000000000000001ull); });
}
