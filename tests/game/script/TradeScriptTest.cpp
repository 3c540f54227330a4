// The player-trade faces of "LD" in real LuaJIT over the trade manager on a client connected to the
// loopback game server: both sides' offers, gold, lock and confirmation, the partner's card and the
// lookups, read by field name.

#include "tests/game/role/RoleServerTestSupport.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

#include "framework/net/WireReader.h"
#include "game/chat/ChatDataManager.h"
#include "game/economy/TradeP2PDataManager.h"
#include "game/item/ItemPools.h"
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
using CorvaGame::TradeP2PDataManager;

constexpr uint64_t SelfId = 4294967301;
constexpr uint64_t PartnerId = 4294967302;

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

class TradeFixture : public RoleServerFixture
{
protected:
    void SetUp() override
    {
        RoleServerFixture::SetUp();
        CorvaGame::ItemPools::ResetState();
        TradeP2PDataManager::ResetInstanceForTests();
        CorvaGame::ChatDataManager::ResetInstanceForTests();
        CorvaGame::RegisterTradeServices();
        Trade().Initialization();
        ASSERT_NE(OpenMapWithSelf(SelfId), nullptr);
        Step();
    }
    void TearDown() override
    {
        TradeP2PDataManager::ResetInstanceForTests();
        CorvaGame::ChatDataManager::ResetInstanceForTests();
        CorvaGame::ItemPools::ResetState();
        RoleServerFixture::TearDown();
    }
    static TradeP2PDataManager& Trade() { return TradeP2PDataManager::Instance(); }
};

class TradeScriptTest : public ScriptFaceFixture<TradeFixture>
{
};

TEST_F(TradeScriptTest, BothSidesOffersAndStatesAreReadByFieldNameAndTheListsFollowTheTrade)
{
    EXPECT_EQ(
        Lua(R"lua(return Show(LD.GetAnotherGuidInTradeP2P(), #LD.GetMyItemInfosInTrading(), LD.GetAnotherInfoInTradeP2P(),
  LD.GetQueryItemInfo(), LD.GetQueryPetInfo(), LD.GetMyGoldInTrading(), LD.GetMyLockStateInTrading()))lua"),
        "0 0 nil nil nil 0 false");

    auto open = TradeP2POpenNtf::Create();
    open->inviter = SelfId;
    open->joiner = PartnerId;
    open->inviter_name = "Me";
    open->joiner_name = "Partner";
    Trade().OnRev_TradeP2POpenNtf(*open);
    Trade().OnRev_TradeP2PArrangeNtf(*Arrange(PartnerId, 0, 5, 2));
    Trade().OnRev_TradeP2PArrangeNtf(*Arrange(PartnerId, 1, 6));
    Trade().OnRev_TradeP2PArrangeNtf(*Arrange(SelfId, 0, 8, 3));
    auto gold = TradeP2PGoldNtf::Create();
    gold->player_guid = PartnerId;
    gold->gold = 900;
    Trade().OnRev_TradeP2PGoldNtf(*gold);
    auto lock = TradeP2PLockNtf::Create();
    lock->player_guid = SelfId;
    lock->locked = 1;
    Trade().OnRev_TradeP2PLockNtf(*lock);
    auto confirm = TradeP2PConfirmeNtf::Create();
    confirm->player_guid = PartnerId;
    confirm->confirmed = 1;
    Trade().OnRev_TradeP2PConfirmeNtf(*confirm);
    PlayerQueryNtf card;
    card.player_guid = PartnerId;
    card.name = "Partner";
    card.level = 30;
    Trade().OnRecv_PlayerQueryNtf(card);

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
    auto open = TradeP2POpenNtf::Create();
    open->inviter = SelfId;
    open->joiner = PartnerId;
    Trade().OnRev_TradeP2POpenNtf(*open);
    Trade().OnRev_TradeP2PArrangeNtf(*Arrange(PartnerId, 0, 5, 2));
    ASSERT_EQ(Lua(R"lua(keptTheirs = LD.GetAnotherItemInfosInTrading()
keptTheirPets = LD.GetAnotherPetInfosInTrading()
keptMine = LD.GetMyItemInfosInTrading()
keptMyPets = LD.GetMyPetInfosInTrading()
return Show(#keptTheirs, #keptTheirPets, #keptMine, #keptMyPets))lua"),
              "1 0 0 0");

    Trade().OnRev_TradeP2PArrangeNtf(*Arrange(PartnerId, 0, 9, 4));
    Trade().OnRev_TradeP2PArrangeNtf(*Arrange(PartnerId, 1, 6));
    Trade().OnRev_TradeP2PArrangeNtf(*Arrange(SelfId, 0, 8, 3));
    Trade().OnRev_TradeP2PArrangeNtf(*Arrange(SelfId, 1, 12));
    auto takeOff = Arrange(PartnerId, 0, 5);
    takeOff->remove = 1;
    Trade().OnRev_TradeP2PArrangeNtf(*takeOff);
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

    auto close = TradeP2PCloseNtf::Create();
    close->player_guid = PartnerId;
    Trade().OnRev_TradeP2PCloseNtf(*close);
    EXPECT_EQ(Lua(R"lua(collectgarbage()
return Show(#keptTheirs, keptTheirs[1], #keptTheirPets, #keptMine, keptMine[1], #keptMyPets, keptMyPets[1]))lua"),
              "0 nil 0 0 nil 0 nil");
}

// What the trade window sends on the bus: a GUID text that is no number is logged and asked for as 0,
// and the server takes the request.
TEST_F(TradeScriptTest, AGuidTextThatIsNoNumberGoesOutAsZeroWithOneLine)
{
    size_t seen = server.Frames().size();
    // The ids of NOTIFY.TradeP2PReq, NOTIFY.TradeP2PArrange and NOTIFY.QueryByGuid.
    ASSERT_EQ(Lua(R"lua(local Send = GameGeneralScriptUtility.SendNotify
Send(10000390, "12ab")
Send(10000393, 0, 1, "pet-6", 2)
Send(10000394, "")
Send(10000394, "31")
return "")lua"),
              "");
    CDebugCapture log;
    std::vector<std::string> sent;
    while (sent.size() < 4)
    {
        const std::optional<ClientFrame> frame = NextFrameOf(3, seen);
        ASSERT_TRUE(frame.has_value()) << ::testing::PrintToString(sent);
        CorvaFramework::WireReader reader(frame->body);
        switch (frame->protocolId)
        {
        case TradeP2PReq::protocolid:
            sent.push_back("req " + std::to_string(TradeP2PReq::FromStream(reader)->joiner));
            break;
        case TradeP2PArrange::protocolid:
        {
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
    EXPECT_EQ(sent, (std::vector<std::string>{"req 0", "arrange 1 0 2", "query 0", "query 31"}));
    for (const char* line : {"OnTradeP2PReq: parameter 0 \"12ab\" is not a GUID; read as 0",
                             "OnTradeP2PArrange: parameter 2 \"pet-6\" is not a GUID; read as 0",
                             "OnQueryByGuid: parameter 0 \"\" is not a GUID; read as 0"})
    {
        EXPECT_TRUE(log.Contains(line)) << line << "\n" << ::testing::PrintToString(log.Texts());
    }
}

} // namespace
} // namespace CorvaTest
