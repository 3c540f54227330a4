// An item token of a sent chat line becomes an item link only for an item of the own bag, as the
// game's registration joins the chat to the item manager: the item arrives from the loopback game
// server, and the line the server receives carries the link.

#include <optional>
#include <string>

#include "framework/net/WireReader.h"
#include "game/GameServices.h"
#include "game/chat/ChatDataManager.h"
#include "game/chat/ChatHooks.h"
#include "game/growth/SkillDataManager.h"
#include "protocol/messages/ClientCSMessages.h"
#include "tests/game/item/ItemServerTestSupport.h"

namespace ItemServerTest
{
namespace
{

using CorvaGame::ChatDataManager;

constexpr uint64_t PotionGuid = 500;
constexpr uint64_t NeverArrivedGuid = 501;
const std::string PotionToken = "【金疮药】";
const std::string SwordToken = "【铁剑12】";

class ChatItemLinkJoinTest : public ItemServerFixture
{
protected:
    void RegisterManagers() override { CorvaGame::RegisterGameServices(); }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ItemServerFixture::SetUp());
        ChatDataManager::Instance().Initialization();
        Step();
        seen = server.Frames().size();
    }
    void TearDown() override
    {
        ChatDataManager::ResetInstanceForTests();
        // The registration fills these class-wide hooks, which no harness reset puts back.
        CorvaGame::ChatHooks::Current() = {};
        CorvaGame::SkillHooks::Current() = {};
        ItemServerFixture::TearDown();
    }

    static ChatDataManager& Chat() { return ChatDataManager::Instance(); }

    // The potion as the server hands it to the own bag, named as its chat token.
    void PotionArrives()
    {
        auto info = ITEM_INFO::Create();
        info->guid = PotionGuid;
        info->id = Potion;
        info->name = "金疮药";
        info->amount = 1;
        info->site = 0;
        info->container = static_cast<uint16_t>(container_type::container_type_bag);
        auto notice = ItemAddNtf::Create();
        notice->update = 0; // a new item
        notice->info = std::move(info);
        Deliver(*notice);
        ASSERT_TRUE(PumpNetwork([] { return Items().GetItemInfoInBag(PotionGuid) != nullptr; }));
    }

    // Registers the tokens as the chat window does for a picked item, types the line on the world
    // channel and answers the text of the chat request the server takes.
    std::string SendLine(const std::string& line)
    {
        const std::string self = std::to_string(SelfId);
        Chat().AddSendItemInfo(PotionToken, "金疮药", self, std::to_string(PotionGuid), "2");
        Chat().AddSendItemInfo(SwordToken, "铁剑12", self, std::to_string(NeverArrivedGuid), "3");
        Bus().Send(NOTIFY::SendChatMsg, std::string("10"), line);
        Step();
        const std::optional<CorvaTest::Bytes> body = NextBodyOf(2, RelationChatReq::protocolid, seen);
        if (!body)
        {
            return "no chat request";
        }
        CorvaFramework::WireReader reader(*body);
        const auto request = RelationChatReq::FromStream(reader);
        return request ? std::to_string(request->type) + " " + request->message : "unreadable";
    }
};

TEST_F(ChatItemLinkJoinTest, ATokenOfAnOwnBagItemIsSentAsItsLinkAndAnyOtherTokenAsTyped)
{
    const std::string line = "卖 " + PotionToken + " 换 " + SwordToken;
    // Before the potion is in the bag, both tokens go out as typed.
    EXPECT_EQ(SendLine(line), "10 " + line);

    ASSERT_NO_FATAL_FAILURE(PotionArrives());
    EXPECT_EQ(SendLine(line), "10 卖 #ITEMLINK<STR:【金疮药】,OWERGUID:" + std::to_string(SelfId) +
                                  ",ITEMGUID:500,ITEMGRADE:2># 换 " + SwordToken);

    // Once the server destroys it, its token is plain text again.
    auto destroyed = ItemDestroyNtf::Create();
    destroyed->item_guid = PotionGuid;
    Deliver(*destroyed);
    ASSERT_TRUE(PumpNetwork([] { return Items().GetItemInfoInBag(PotionGuid) == nullptr; }));
    EXPECT_EQ(SendLine(line), "10 " + line);
}

} // namespace
} // namespace ItemServerTest
