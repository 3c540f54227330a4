// The player-trade faces of "LD" in real LuaJIT over the trade manager on a client connected to the
// loopback game server: both sides' offers, gold, lock and confirmation, the partner's card and the
// lookups, read by field name.

#include "tests/game/role/RoleServerTestSupport.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

#include "game/chat/ChatDataManager.h"
#include "game/economy/TradeP2PDataManager.h"
#include "game/item/ItemPools.h"
#include "protocol/messages/ClientGSMessages.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace CorvaTest
