// The player-trade faces of "LD" in real LuaJIT over the trade manager on a client connected to the
// loopback game server: both sides' offers, gold, lock and confirmation, the partner's card and the
// lookups, read by field name; and the stall's lists as a stall window keeps them.

#include "tests/game/economy/StallTestSupport.h"
#include "tests/game/role/RoleServerTestSupport.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

#include "framework/net/WireReader.h"
#include "game/chat/ChatDataManager.h"
#include "game/economy/TradeP2PDataManager.h"
#include "game/item/ItemData.h"
#include "game/item/ItemPools.h"
#include "game/item/m_ITEM_INFO.h"
#include "protocol/messages/ClientGSMessages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using namespace NetworkProtocol;
using CorvaGame::GM;
using CorvaGame::NOTIFY;
using CorvaGame::StallDataManager;
using CorvaGame::TradeP2PDataManager;
using NetManagerSupport::Id;

// Both ids lie above 2^32, by 5 and by 6, so a guid cut to 32 bits anywhere on the way to a script
// would read as 5 or 6 and fail the comparison.
constexpr uint64_t SelfId = 4294967301;
constexpr uint64_t PartnerId = 4294967302;

// Fills the item part and the pet part with the same guid, and the type decides which one counts:
// 0 offers the item, 1 the pet. The amount goes into the item only. The pet's name comes from the
// guid, so guid 6 reads "pet6".
TradeP2PArrangeNtf::Ptr Arrange(uint64_t side, uint8_t type, uint64_t guid, uint16_t amount = 1)
{
    auto notice = TradeP2PArrangeNtf::Create();
    notice->player_guid = side;
    notice->type = type;
    notice->item_info = ITEM_INFO::Create();
    notice->item_info->guid = guid;
    notice->item_info->id = 1001;
    notice->item_info->amount = amount;
    notice->pet_info = PET_DETAIL_INFO::Create();
    notice->pet_info->guid = guid;
    notice->pet_info->tid = 7;
    notice->pet_info->name = "pet" + std::to_string(guid);
    notice->pet_info->dye = DYE_INFO::Create();
    return notice;
}

// Gives each test fresh trade, chat and item state on a connected client whose own player is
// SelfId.
class TradeFixture : public RoleServerFixture
{
protected:
    void SetUp() override
    {
        RoleServerFixture::SetUp();
        // The resets come before the registration and the initialization, so that what gets wired
        // up is the new trade manager and not one from an earlier test.
        CorvaGame::ItemPools::ResetState();
        TradeP2PDataManager::ResetInstanceForTests();
        CorvaGame::ChatDataManager::ResetInstanceForTests();
        CorvaGame::RegisterTradeServices();
        Trade().Initialization();
        // The manager tells the two sides apart by the player's own guid, so the map with that
        // player must stand before the first notice. Without it the test ends here.
        ASSERT_NE(OpenMapWithSelf(SelfId), nullptr);
        Step();
    }
    // Drops the managers while the client underneath still exists, and only then lets the base
    // fixture take that down.
    void TearDown() override
    {
        TradeP2PDataManager::ResetInstanceForTests();
        CorvaGame::ChatDataManager::ResetInstanceForTests();
        CorvaGame::ItemPools::ResetState();
        RoleServerFixture::TearDown();
    }
    // Asks for the instance on each call, because a reset replaces it and a kept reference would
    // dangle.
    static TradeP2PDataManager& Trade() { return TradeP2PDataManager::Instance(); }
};

class TradeScriptTest : public ScriptFaceFixture<TradeFixture>
{
};

// The notices go straight to the manager's handlers without the network, so their effects can be
// read at once.
TEST_F(TradeScriptTest, BothSidesOffersAndStatesAreReadByFieldNameAndTheListsFollowTheTrade)
{
    // Before a trade the readers answer with zero, an empty list, nil or false, and none of them
    // raises an error.
    EXPECT_EQ(
        Lua(R"lua(return Show(LD.GetAnotherGuidInTradeP2P(), #LD.GetMyItemInfosInTrading(), LD.GetAnotherInfoInTradeP2P(),
  LD.GetQueryItemInfo(), LD.GetQueryPetInfo(), LD.GetMyGoldInTrading(), LD.GetMyLockStateInTrading()))lua"),
        "0 0 nil nil nil 0 false");

    auto open = TradeP2POpenNtf::Create();
    // The own player is the inviter here, so the readers for the other side must pick the joiner's
    // guid and name.
    open->inviter = SelfId;
    open->joiner = PartnerId;
    open->inviter_name = "Me";
    open->joiner_name = "Partner";
    Trade().OnRev_TradeP2POpenNtf(*open);
    // Three offers, told apart by guid and amount: the partner's item 5 (two of it), the partner's
    // pet 6 and the own item 8 (three of it). Each must land in the list of its side and type.
    Trade().OnRev_TradeP2PArrangeNtf(*Arrange(PartnerId, 0, 5, 2));
    Trade().OnRev_TradeP2PArrangeNtf(*Arrange(PartnerId, 1, 6));
    Trade().OnRev_TradeP2PArrangeNtf(*Arrange(SelfId, 0, 8, 3));
    auto gold = TradeP2PGoldNtf::Create();
    // Only the partner offers gold, so the own amount still reads 0 below.
    gold->player_guid = PartnerId;
    gold->gold = 900;
    Trade().OnRev_TradeP2PGoldNtf(*gold);
    auto lock = TradeP2PLockNtf::Create();
    // The lock is set for the own side and the confirmation for the partner. With the states
    // crossed like this, a reader that mixes up the sides gives the wrong answer in either pair.
    lock->player_guid = SelfId;
    lock->locked = 1;
    Trade().OnRev_TradeP2PLockNtf(*lock);
    auto confirm = TradeP2PConfirmeNtf::Create();
    confirm->player_guid = PartnerId;
    confirm->confirmed = 1;
    Trade().OnRev_TradeP2PConfirmeNtf(*confirm);
    // The partner's card comes as a separate player query answer, not with the opening of the
    // trade.
    PlayerQueryNtf card;
    card.player_guid = PartnerId;
    card.name = "Partner";
    card.level = 30;
    Trade().OnRecv_PlayerQueryNtf(card);

    // The first text is run before the listed expressions, which can use its locals. Each pair is
    // an expression and the text it must show.
    ExpectValues(R"lua(local theirs = LD.GetAnotherItemInfosInTrading()
local pets = LD.GetAnotherPetInfosInTrading()
local mine = LD.GetMyItemInfosInTrading()
local card = LD.GetAnotherInfoInTradeP2P())lua",
                 {{"LD.GetAnotherGuidInTradeP2P()", "4294967302"},
                  {"LD.GetAnotherNameInTradeP2P()", "Partner"},
                  {"#theirs", "1"},
                  {"theirs[1].guid", "5"},
                  {"theirs[1].amount", "2"},
                  {"#pets", "1"},
                  {"pets[1].name", "pet6"},
                  {"pets[1].tid", "7"},
                  {"#mine", "1"},
                  {"mine[1].amount", "3"},
                  {"#LD.GetMyPetInfosInTrading()", "0"},
                  {"card.name", "Partner"},
                  {"card.level", "30"},
                  {"LD.GetMyGoldInTrading()", "0"},
                  {"LD.GetAnotherGoldInTrading()", "900"},
                  {"LD.GetMyLockStateInTrading()", "true"},
                  {"LD.GetAnotherLockStateInTrading()", "false"},
                  {"LD.GetMyConfrimedStateInTrading()", "false"},
                  {"LD.GetAnotherConfrimedStateInTrading()", "true"}});

    // The answers to a query are kept apart from the offers. Guids 31 and 42 are in no offer, so
    // they can only come from these two notices.
    ItemQueryNtf item;
    item.info = ITEM_INFO::Create();
    item.info->guid = 31;
    item.info->amount = 4;
    Trade().OnRev_TradeP2PQueryItemNtf(item);
    PetQueryNtf pet;
    pet.info = PET_DETAIL_INFO::Create();
    pet.info->guid = 42;
    pet.info->dye = DYE_INFO::Create();
    Trade().OnRev_TradeP2PQueryPetNtf(pet);
    EXPECT_EQ(
        Lua(R"lua(return Show(LD.GetQueryItemInfo().guid, LD.GetQueryItemInfo().amount, LD.GetQueryPetInfo().guid))lua"),
        "31 4 42");
}

// A window keeps the offer lists it read: they are the manager's own, so later offers, a take-off and
// the trade's end show in them, the same objects come back, and after the end they read empty.
TEST_F(TradeScriptTest, KeptOfferListsFollowTheTradeAndReadEmptyAfterItEnds)
{
    // The names are left out, as only the lists matter in this test.
    auto open = TradeP2POpenNtf::Create();
    open->inviter = SelfId;
    open->joiner = PartnerId;
    Trade().OnRev_TradeP2POpenNtf(*open);
    Trade().OnRev_TradeP2PArrangeNtf(*Arrange(PartnerId, 0, 5, 2));
    // The lists are kept in globals, because locals would end with this chunk, and the later
    // chunks must look at these same objects without fetching them again.
    ASSERT_EQ(Lua(R"lua(keptTheirs = LD.GetAnotherItemInfosInTrading()
keptTheirPets = LD.GetAnotherPetInfosInTrading()
keptMine = LD.GetMyItemInfosInTrading()
keptMyPets = LD.GetMyPetInfosInTrading()
return Show(#keptTheirs, #keptTheirPets, #keptMine, #keptMyPets))lua"),
              "1 0 0 0");

    // From here on each of the four kept lists gets an entry that was not there when the script
    // read it.
    Trade().OnRev_TradeP2PArrangeNtf(*Arrange(PartnerId, 0, 9, 4));
    Trade().OnRev_TradeP2PArrangeNtf(*Arrange(PartnerId, 1, 6));
    Trade().OnRev_TradeP2PArrangeNtf(*Arrange(SelfId, 0, 8, 3));
    Trade().OnRev_TradeP2PArrangeNtf(*Arrange(SelfId, 1, 12));
    // A take-off is the same notice with its remove mark set. It matches by guid: this one carries
    // the default amount of 1, although two of item 5 were offered.
    auto takeOff = Arrange(PartnerId, 0, 5);
    takeOff->remove = 1;
    Trade().OnRev_TradeP2PArrangeNtf(*takeOff);
    // Item 9 moves up to index 1 once item 5 is gone. The rawequal rows show that reading again
    // gives the same Lua object and not an equal copy, and the last row that a script cannot write
    // into the list: the assignment raises an error, so pcall gives false.
    ExpectValues("", {{"#keptTheirs", "1"},
                      {"keptTheirs[1].guid", "9"},
                      {"keptTheirs[1].amount", "4"},
                      {"keptTheirs[2]", "nil"},
                      {"keptTheirPets[1].name", "pet6"},
                      {"keptMine[1].amount", "3"},
                      {"keptMyPets[1].guid", "12"},
                      {"rawequal(keptTheirs, LD.GetAnotherItemInfosInTrading())", "true"},
                      {"rawequal(keptMyPets, LD.GetMyPetInfosInTrading())", "true"},
                      {"(pcall(function() keptMine[1] = false end))", "false"}});

    // The close names the partner, yet it empties the lists of both sides.
    auto close = TradeP2PCloseNtf::Create();
    close->player_guid = PartnerId;
    Trade().OnRev_TradeP2PCloseNtf(*close);
    // The collection runs first, so the kept lists are also shown to survive it. An index past the
    // end of an emptied list gives nil and no error.
    EXPECT_EQ(Lua(R"lua(collectgarbage()
return Show(#keptTheirs, keptTheirs[1], #keptTheirPets, #keptMine, keptMine[1], #keptMyPets, keptMyPets[1]))lua"),
              "0 nil 0 0 nil 0 nil");
}

// What the trade window sends on the bus: a GUID text that is no number is logged and asked for as 0,
// and the server takes the request.
TEST_F(TradeScriptTest, AGuidTextThatIsNoNumberGoesOutAsZeroWithOneLine)
{
    // Frames from before this point belong to the setup and are passed over.
    size_t seen = server.Frames().size();
    // The ids of NOTIFY.TradeP2PReq, NOTIFY.TradeP2PArrange and NOTIFY.QueryByGuid.
    ASSERT_EQ(Lua(R"lua(local Send = GameGeneralScriptUtility.SendNotify
Send(10000390, "12ab")
Send(10000393, 0, 1, "pet-6", 2)
Send(10000394, "")
Send(10000394, "31")
return "")lua"),
              "");
    // The capture starts after the Send calls and still has to see their log lines. So the
    // handlers run later, while the loop below waits for frames, and not inside Send.
    CDebugCapture log;
    std::vector<std::string> sent;
    // Counts only the three kinds of request looked at below. Other frames of the same channel are
    // read and skipped, so they do not disturb the order.
    while (sent.size() < 4)
    {
        const std::optional<ClientFrame> frame = NextFrameOf(3, seen);
        // Fatal on purpose: if a request is missing, the test ends here with what came so far
        // instead of going round the loop again.
        ASSERT_TRUE(frame.has_value()) << ::testing::PrintToString(sent);
        CorvaFramework::WireReader reader(frame->body);
        switch (frame->protocolId)
        {
        case TradeP2PReq::protocolid:
            sent.push_back("req " + std::to_string(TradeP2PReq::FromStream(reader)->joiner));
            break;
        case TradeP2PArrange::protocolid:
        {
            // Type, guid and number are joined into one text, so a value that slipped into a
            // neighbouring field shows in the comparison.
            const auto r = TradeP2PArrange::FromStream(reader);
            sent.push_back("arrange " + std::to_string(r->type) + " " + std::to_string(r->guid) + " " +
                           std::to_string(r->num));
            break;
        }
        case GUIDQuery::protocolid:
            sent.push_back("query " + std::to_string(GUIDQuery::FromStream(reader)->guid));
            break;
        default:
            break;
        }
    }
    // The order is that of the Send calls. In "arrange 1 0 2" the type 1 and the number 2 pass
    // unharmed around the guid that became 0. The proper text "31" shows that a good guid goes
    // through after the bad ones.
    EXPECT_EQ(sent, (std::vector<std::string>{"req 0", "arrange 1 0 2", "query 0", "query 31"}));
    // The parameter numbers in these lines count from 0, so "pet-6", the third value after the
    // notice id, is parameter 2.
    for (const char* line : {"OnTradeP2PReq: parameter 0 \"12ab\" is not a GUID; read as 0",
                             "OnTradeP2PArrange: parameter 2 \"pet-6\" is not a GUID; read as 0",
                             "OnQueryByGuid: parameter 0 \"\" is not a GUID; read as 0"})
    {
        EXPECT_TRUE(log.Contains(line)) << line << "\n" << ::testing::PrintToString(log.Texts());
    }
}

// Sets the script helpers on the stall fixture and adds builders for the two server answers that
// change a stall window's lists.
class StallListScriptTest : public ScriptFaceFixture<StallTest::StallFixture>
{
protected:
    // The server's copy of the own stall: each good priced ten times (a pet a hundred times) its guid.
    static TradeStallQueryNtf::Ptr OwnStall(const std::vector<uint64_t>& items,
                                            const std::vector<uint64_t>& pets)
    {
        // The infos, prices and amounts are parallel lists: one index describes one good, so each
        // loop adds to all three. The counts are single bytes, which limits a notice to 255 items
        // and 255 pets.
        auto notice = TradeStallQueryNtf::Create();
        notice->player_guid = StallTest::SelfGuid;
        notice->stall_name = "Fine goods";
        notice->item_num = static_cast<uint8_t>(items.size());
        for (const uint64_t guid : items)
        {
            auto item = ITEM_INFO::Create();
            item->guid = guid;
            item->id = 1001;
            notice->item_infos.push_back(std::move(item));
            // The price follows from the guid, so a price paired with the wrong good is noticed:
            // item 22 must cost 220, and pet 32 further down 3200.
            notice->item_prices.push_back(static_cast<int64_t>(guid * 10));
            notice->item_amounts.push_back(1);
        }
        notice->pet_num = static_cast<uint8_t>(pets.size());
        for (const uint64_t guid : pets)
        {
            auto pet = PET_BRIEF_INFO::Create();
            pet->guid = guid;
            pet->dye = DYE_INFO::Create();
            notice->pet_infos.push_back(std::move(pet));
            notice->pet_prices.push_back(static_cast<int64_t>(guid * 100));
            notice->pet_amounts.push_back(1);
        }
        return notice;
    }
    static TradeStallQueryRecordAck::Ptr Records(const std::vector<std::string>& buyers)
    {
        // One record for each buyer name, in the given order. An empty list makes a valid answer
        // with a count of 0.
        auto answer = TradeStallQueryRecordAck::Create();
        answer->record_num = static_cast<uint8_t>(buyers.size());
        int64_t price = 0;
        for (const std::string& buyer : buyers)
        {
            auto record = STALL_RECORD::Create();
            record->type = 1;
            record->buyer_name = buyer;
            // The running price drops by 5 before it is stored, so the first record has -5 and the
            // second -10. That tells the records apart and shows that a negative price reaches the
            // script with its sign.
            record->price = price -= 5;
            record->info = "a sword";
            answer->record_info.push_back(std::move(record));
        }
        return answer;
    }
    // Hands the answer over and waits for the record window it opens.
    void ReceiveRecords(const TradeStallQueryRecordAck& answer)
    {
        // Clears what was raised earlier. An OpenWnd left from the previous answer would satisfy
        // the wait below before the new records have arrived.
        TakeRaised();
        Receive(answer, [&] { return RaisedCount(Id(NOTIFY::OpenWnd)) > 0; });
    }
};

// A stall window keeps the goods lists and an entry it read: the lists are the manager's own, so the
// window's edits, the pruning of goods that left the bag, the server's copy of the stall and its reset
// show in them, and the entry is the listed record itself, readable after it left the list.
TEST_F(StallListScriptTest, KeptGoodsListsFollowTheStallAndReadEmptyAfterItCloses)
{
    ASSERT_NE(OpenMapWithSelf(StallTest::SelfGuid), nullptr);
    // The bag must exist with room for the slots used before items are put into it.
    CorvaGame::ItemDataManager::Instance()
        .AddBag(CorvaGame::Logic_define::container_type::container_type_bag)
        ->limitIndex = 50;
    // 11 and 14 are in the bag, and 12, used further down, is left out on purpose.
    StallTest::AddBagItem(11, 0);
    StallTest::AddBagItem(14, 1);
    // The arguments are guid, price and amount. A guid that is already on the stall is changed in
    // place, which is why the kept entry for 11 later shows amount 2. GetPutAwayItemInfoByIndex
    // counts from 0, while the list itself counts from 1 as Lua tables do.
    ASSERT_EQ(Lua(R"lua(LD.ModifyPutAwayItemInfo(11, 5, 1)
keptItems = LD.GetPutAwayItemInfos()
keptPets = LD.GetPutAwayPetInfos()
keptEleven = LD.GetPutAwayItemInfoByIndex(0)
return Show(#keptItems, #keptPets, keptEleven.guid))lua"),
              "1 0 11");

    // 12 is in no bag: the next read drops it.
    ExpectValues(R"lua(LD.ModifyPutAwayItemInfo(12, 7, 1)
LD.ModifyPutAwayItemInfo(14, 70, 3)
LD.ModifyPutAwayItemInfo(11, 9, 2)
pruned = LD.GetPutAwayItemInfos())lua",
                 {{"#keptItems", "2"},
                  {"keptItems[1].price", "9"},
                  {"keptItems[2].guid", "14"},
                  {"keptItems[2].amount", "3"},
                  {"keptItems[3]", "nil"},
                  {"keptEleven.amount", "2"},
                  {"rawequal(keptItems, pruned)", "true"},
                  {"(pcall(function() keptItems[1] = false end))", "false"}});

    // Index 0 is item 11, so 14 moves up to the first place. The kept entry is off the list but
    // still reads with its last price, 9.
    ExpectValues("LD.RemovePutAwayItemInfoByIndex(0)", {{"#keptItems", "1"},
                                                        {"keptItems[1].guid", "14"},
                                                        {"keptEleven.guid", "11"},
                                                        {"keptEleven.price", "9"}});

    // The server's copy replaces the window's own goods: 14 is gone and 21 and 22 take its place.
    // The wait asks for pet 32, which comes last in the notice.
    Receive(*OwnStall({21, 22}, {31, 32}), [] { return Stall().CheckPetIsPutAway(32); });
    // Removing the first pet takes 31 away and leaves 32 with its own price, so infos and prices
    // stay paired.
    ExpectValues("LD.RemovePutAwayPetInfoByIndex(0)",
                 {{"#keptItems", "2"},
                  {"keptItems[1].guid", "21"},
                  {"keptItems[2].price", "220"},
                  {"#keptPets", "1"},
                  {"keptPets[1].guid", "32"},
                  {"keptPets[1].price", "3200"},
                  {"rawequal(keptPets, LD.GetPutAwayPetInfos())", "true"}});

    auto closed = TradeStallCloseNtf::Create();
    closed->player_guid = StallTest::SelfGuid;
    closed->stall_state = 0;
    // Waits for the notice the close raises, since the lists may be checked only once the stall
    // has been reset.
    Receive(*closed, [&] { return RaisedCount(Id(GM::StallCloseNtf)) > 0; });
    // The lists are empty, but the kept entry for 11 still reads, since the script's hold on it
    // does not depend on the list or on a collection in between.
    ExpectValues("collectgarbage()", {{"#keptItems", "0"},
                                      {"keptItems[1]", "nil"},
                                      {"#keptPets", "0"},
                                      {"keptPets[1]", "nil"},
                                      {"keptEleven.guid", "11"},
                                      {"LD.GetPutAwayItemInfoByIndex(0)", "nil"}});
}

// The record window keeps the records it read: each answer of the server replaces them in the same list,
// an empty answer and leaving the game empty it, and a kept record stays readable, even once the manager
// itself is gone.
TEST_F(StallListScriptTest, KeptTradingRecordsFollowEachAnswerAndReadEmptyAfterAClear)
{
    // Taken before any answer has come, so that all later content must reach the script through
    // this one empty list.
    ASSERT_EQ(Lua("keptRecords = LD.GetTradingRecordInfos() return Show(#keptRecords)"), "0");
    ReceiveRecords(*Records({"Ann", "Bo"}));
    // Keeps the first record in a global of its own, to be read again after the list has moved on.
    ASSERT_EQ(Lua(R"lua(firstRecord = keptRecords[1]
return Show(#keptRecords, firstRecord.buyer_name, keptRecords[2].buyer_name, keptRecords[2].price))lua"),
              "2 Ann Bo -10");

    ReceiveRecords(*Records({"Cy"}));
    // The second answer replaces the records and is not added to them: only Cy is listed. Ann's
    // record is off the list, yet the script can still read it.
    ExpectValues("", {{"#keptRecords", "1"},
                      {"keptRecords[1].buyer_name", "Cy"},
                      {"keptRecords[1].info", "a sword"},
                      {"keptRecords[2]", "nil"},
                      {"firstRecord.buyer_name", "Ann"},
                      {"rawequal(keptRecords, LD.GetTradingRecordInfos())", "true"},
                      {"(pcall(function() keptRecords[1] = false end))", "false"}});

    // An answer without records opens the window too, which is what ends the wait inside
    // ReceiveRecords.
    ReceiveRecords(*Records({}));
    ExpectValues("", {{"#keptRecords", "0"}, {"keptRecords[1]", "nil"}});

    // Filling the list again after it was empty shows that the kept object is still the one the
    // manager uses.
    ReceiveRecords(*Records({"Di"}));
    ASSERT_EQ(Lua("return Show(#keptRecords, keptRecords[1].buyer_name)"), "1 Di");
    // Clear empties the list without any answer from the server, while Ann's record keeps its
    // price of -5.
    Stall().Clear();
    ExpectValues("collectgarbage()", {{"#keptRecords", "0"}, {"firstRecord.price", "-5"}});
    // Takes the manager away while the script still holds its list and a record. Neither may
    // depend on the old manager's lifetime, and the last row shows that a new read gives an empty
    // list.
    StallDataManager::ResetInstanceForTests();
    ExpectValues("collectgarbage()", {{"#keptRecords", "0"},
                                      {"keptRecords[1]", "nil"},
                                      {"firstRecord.buyer_name", "Ann"},
                                      {"#LD.GetTradingRecordInfos()", "0"}});
}

} // namespace
} // namespace CorvaTest
