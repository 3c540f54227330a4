// The chat's mark-up: the six item-token shapes, emoji shortcuts, item links with the registry emptied
// after use, and the copied player name.

#include <memory>
#include <string>
#include <vector>

#include "game/GameServices.h"
#include "game/chat/ChatMarkup.h"
#include "game/item/ItemData.h"
#include "game/item/ItemDataManager.h"
#include "game/item/ItemPools.h"
#include "game/pet/PetDataManager.h"
#include "platform/runtime/FormatException.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/activities.h"
#include "tests/game/chat/ChatTestSupport.h"
#include "tests/game/item/ItemTestSupport.h"

namespace
{

using namespace ChatTest;
using CorvaGame::ChatMarkup::FindItemTokens;
using CorvaGame::ChatMarkup::IsItemTokenBody;
using CorvaGame::Logic_define::pet_container_type;

// Checks how a typed chat line is rewritten before it is sent: first the token scanner on plain
// strings, then the chat manager's emoji and item-link replacement against the real item and pet
// managers. The fixture fills the emoji table and gives the player one bag item and one pet. Tests
// register tokens with AddSendItemInfo and read the result from GetRealSendContent, which consumes
// the registration, so a token has to be registered again before each send. The managers are
// singletons shared between tests, hence the resets in TearDown.
TEST(ChatMarkupTokens, EachOfTheSixShapesAndNoOtherIsAToken)
{
    struct Case
    {
        const char* body;
        bool token;
    };
    // Accepted are a name alone, with digits before or after it, behind a double slash, or joined
    // by one middle dot with or without leading digits. The refused bodies lie close to these:
    // digits on both sides of a dotted name, a doubled or dangling dot, full-width digits, or the
    // byte 0xff, which never occurs in UTF-8.
    for (const Case& c : {Case{"铁剑12", true}, Case{"12铁剑", true}, Case{"铁剑", true}, Case{"//铁剑", true},
                          Case{"铁·剑", true}, Case{"3铁·剑", true}, Case{"", false}, Case{"12", false},
                          Case{"Sword", false}, Case{"铁 剑", false}, Case{"铁剑12铁", false},
                          Case{"/铁剑", false}, Case{"铁··剑", false}, Case{"·剑", false}, Case{"铁剑·", false},
                          Case{"3铁·剑4", false}, Case{"１２铁", false}, Case{"\xff铁", false}})
    {
        EXPECT_EQ(IsItemTokenBody(c.body), c.token) << c.body;
    }
}

TEST(ChatMarkupTokens, TokensAreFoundInTextOrderFromTheirOwnBracket)
{
    // 【Sword】 is skipped for its Latin body. In 【【宝石】 the match has to begin at the second
    // bracket, since starting at the first would put a bracket inside the body.
    const std::string text = "a【铁剑12】b【Sword】【【宝石】c【//书】";
    const auto matches = FindItemTokens(text);
    std::vector<std::string> found;
    for (const auto& match : matches)
    {
        // Start and length count bytes of the UTF-8 string, not characters, because they go
        // straight into substr.
        found.push_back(text.substr(match.start, match.length));
    }
    EXPECT_EQ(found, (std::vector<std::string>{"【铁剑12】", "【宝石】", "【//书】"}));
    EXPECT_TRUE(FindItemTokens("【铁剑").empty());
}

class ChatMarkupTest : public ChatFixture
{
protected:
    void SetUp() override
    {
        ChatFixture::SetUp();
        // Rows 1 and 3 share the shortcut /wx but differ in bag and icon, so the result shows
        // which row was taken.
        for (auto [id, bag, icon, shortcut] :
             std::vector<std::tuple<uint16_t, uint16_t, uint64_t, std::string>>{
                 {1, 2, 30, "/wx"}, {2, 2, 31, "/ku"}, {3, 4, 40, "/wx"}, {4, 4, 41, ""}})
        {
            auto row = std::make_shared<emoji>();
            row->Id = id;
            row->EmojiBag = bag;
            row->Icon = icon;
            row->Shortcut2 = shortcut;
            emojiDataPool::Instance().Add(id, row);
        }
        // Has to follow the loop above: the chat takes its shortcuts from the rows present at this
        // call and keeps them itself.
        Chat().SaveEmojShortCut();
        // Owned items and pets as the game's registration asks for them: the item and pet managers.
        CorvaGame::RegisterGameServices();
        using container_type = CorvaGame::Logic_define::container_type;
        CorvaGame::ItemDataManager::Instance().AddBag(container_type::container_type_bag)->limitIndex = 10;
        auto info = ItemTest::Info(BagItem, ItemTest::ConsumableId, 0);
        info->container = static_cast<uint16_t>(container_type::container_type_bag);
        // The link tests depend on this item being owned, so a refused insert stops the set-up
        // here.
        ASSERT_TRUE(CorvaGame::ItemDataManager::Instance().AddItemInfoInBag(
            0, CorvaGame::ItemData::Create(container_type::container_type_bag, info),
            container_type::container_type_bag));
        PetTo(pet_container_type::pet_panel);
    }
    void TearDown() override
    {
        // Left filled, the table and the managers would hand these emojis, item 500 and pet 900 to
        // whichever test runs next in the process.
        emojiDataPool::Instance().Clear();
        CorvaGame::ItemDataManager::ResetInstanceForTests();
        CorvaGame::PetDataManager::ResetInstanceForTests();
        CorvaGame::ItemPools::ResetState();
        ChatFixture::TearDown();
    }
    // The own pet as the server places it.
    static void PetTo(pet_container_type container)
    {
        auto notice = NetworkProtocol::PetInfoNtf::Create();
        notice->info = NetworkProtocol::PET_INFO::Create();
        notice->info->guid = OwnPet;
        notice->info->name = "宝宝";
        notice->info->container_type = static_cast<uint8_t>(container);
        notice->info->custom = NetworkProtocol::CUSTOM_INFO::Create();
        // Goes to the handler directly, without a server. Repeating the notice with the same guid
        // and another container moves the pet, as the warehouse case does.
        CorvaGame::PetDataManager::Instance().OnRecv_PetInfoNtf(*notice);
    }

    // The tests below also spell these guids as text, "500" and "900".
    static constexpr uint64_t BagItem = 500;
    static constexpr uint64_t OwnPet = 900;
};

TEST_F(ChatMarkupTest, ShortcutsBecomeEmojiCodesTheFirstRowWinning)
{
    // X is the row's bag and Y its icon, so /wx gives 2 and 30 from row 1 and never 4 and 40 from
    // row 3. Shortcuts standing back to back, as in /ku/wx, are both replaced.
    EXPECT_EQ(Chat().ExchangeEmoij("hi/wx and /ku/wx"),
              "hi#FACE<X:2,Y:30># and #FACE<X:2,Y:31>##FACE<X:2,Y:30>#");
    EXPECT_EQ(Chat().ExchangeEmoij(std::nullopt), std::nullopt);
    // The answer is the number of shortcuts taken out, an ampersand, and the remaining text with
    // its spaces kept.
    EXPECT_EQ(Chat().GetMsgWithoutEmoj("/wx a /wx"), "2& a ");
    EXPECT_EQ(Chat().GetMsgWithoutEmoj("plain"), "0&plain");
    // The table still holds its rows here; only the chat's own shortcut list is dropped, so /wx
    // stays as typed.
    Chat().Clear();
    EXPECT_EQ(Chat().ExchangeEmoij("/wx"), "/wx");
}

TEST_F(ChatMarkupTest, RegisteredTokensOfOwnedItemsBecomeLinksOnceAndTheRegistryEmpties)
{
    Chat().AddSendItemInfo("【铁剑12】", "铁剑12", "7", "500", "3");
    // A pet is registered like an item, and its guid goes out in the same ITEMGUID field.
    Chat().AddSendItemInfo("【宝宝】", "宝宝", "7", "900", "1");
    const std::string text = "buy 【铁剑12】 or 【宝宝】 /wx";
    EXPECT_EQ(Chat().GetRealSendContent(text),
              "buy #ITEMLINK<STR:【铁剑12】,OWERGUID:7,ITEMGUID:500,ITEMGRADE:3># or "
              "#ITEMLINK<STR:【宝宝】,OWERGUID:7,ITEMGUID:900,ITEMGRADE:1># #FACE<X:2,Y:30>#");
    // Emptied after use: the same text again keeps its tokens.
    EXPECT_EQ(Chat().GetRealSendContent(text), "buy 【铁剑12】 or 【宝宝】 #FACE<X:2,Y:30>#");

    struct Case
    {
        const char* token;
        const char* itemGuid;
        const char* grade;
    };
    // An item that left the bag, a guid that is no number, a Latin name.
    for (const Case& c :
         {Case{"【铁剑12】", "501", "3"}, Case{"【铁剑12】", "x", "3"}, Case{"【Sword】", "500", "3"}})
    {
        Chat().AddSendItemInfo(c.token, "n", "7", c.itemGuid, c.grade);
        const std::string typed = std::string("a ") + c.token;
        // Guid 500 is owned, so in the last case only the shape of 【Sword】 prevents the link.
        EXPECT_EQ(Chat().GetRealSendContent(typed), typed) << c.token << " " << c.itemGuid << " " << c.grade;
    }
    // A grade that is no byte throws the runtime's parse error and registers nothing.
    for (const char* grade : {"256", "-1", "x", "", "3.0"})
    {
        // A byte ends at 255, so 256 is refused although it is a number. Either exception type
        // passes; leaving the call without one is the failure.
        try
        {
            Chat().AddSendItemInfo("【铁剑12】", "n", "7", "500", grade);
            ADD_FAILURE() << grade << " registered";
        }
        catch (const Platform::Runtime::FormatException&)
        {
        }
        catch (const Platform::Runtime::OverflowException&)
        {
        }
        // Guid 500 is in the bag, so a token registered before the throw would show up here as a
        // link.
        EXPECT_EQ(Chat().GetRealSendContent("a 【铁剑12】"), "a 【铁剑12】") << grade;
    }
    EXPECT_EQ(Chat().GetRealSendContent(""), "");
    EXPECT_EQ(Chat().GetRealSendContent(std::nullopt), "");
}

// The owner's answer changes with the managers' state: a pet kept in the warehouse is still the
// player's; a destroyed pet and an item that left the bag are not.
TEST_F(ChatMarkupTest, ATokenIsALinkWhileTheItemOrPetIsThePlayersOwn)
{
    const auto linked = [](const char* token, uint64_t guid)
    {
        // Registers on each call because the previous send emptied the registry. The text holds no
        // emoji shortcut, so a changed result can only mean a link.
        Chat().AddSendItemInfo(token, "n", "7", std::to_string(guid), "1");
        return Chat().GetRealSendContent(std::string("a ") + token) != std::string("a ") + token;
    };
    EXPECT_TRUE(linked("【铁剑12】", BagItem));
    EXPECT_TRUE(linked("【宝宝】", OwnPet));
    PetTo(pet_container_type::pet_warehouse);
    EXPECT_TRUE(linked("【宝宝】", OwnPet));
    auto destroyed = NetworkProtocol::PetDestroyNtf::Create();
    destroyed->pet_guid = OwnPet;
    CorvaGame::PetDataManager::Instance().OnRecv_PetDestroyNtf(*destroyed);
    EXPECT_FALSE(linked("【宝宝】", OwnPet));
    ASSERT_TRUE(CorvaGame::ItemDataManager::Instance().RemoveItemInfoInBag(BagItem));
    EXPECT_FALSE(linked("【铁剑12】", BagItem));
}

} // namespace
