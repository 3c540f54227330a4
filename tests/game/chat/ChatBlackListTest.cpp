// The chat black list from the server's form and the windows' edits, and the player-query cache.

#include <string>
#include <vector>

#include "game/guild/FactionDataManager.h"
#include "game/script/ScriptServices.h"
#include "game/world/SceneTool.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/game/chat/ChatTestSupport.h"

namespace
{

using namespace ChatTest;
using namespace NetworkProtocol;
using CorvaGame::GM;

class ChatBlackListTest : public ChatFixture
{
protected:
    void TearDown() override
    {
        CorvaGame::FactionDataManager::Instance().m_timeInternal = 0;
        ChatFixture::TearDown();
    }
    static std::vector<std::string> Names(const CorvaGame::ChatDataManager::BlackList& list)
    {
        std::vector<std::string> names;
        for (const auto& entry : list)
        {
            names.push_back(entry[1].value_or("-"));
        }
        return names;
    }
    static std::vector<std::string> Names(const CorvaGame::ChatDataManager::BlackListView& list)
    {
        return Names(list.Keys());
    }
};

TEST_F(ChatBlackListTest, TheFormGivesOneEntryPerSixPiecesAndDropsAnIncompleteLastGroup)
{
    Chat().SetBlackListStr("1,Ann,a,b,c,t1,2,Bo,a,b,c,t2");
    EXPECT_EQ(Names(Chat().GetBlackListData()), (std::vector<std::string>{"Ann", "Bo"}));
    Chat().SetBlackListStr("1,Ann,a,b,c,t1,2,Bo,a,b,c,t2,3");
    EXPECT_EQ(Names(Chat().GetBlackListData()), (std::vector<std::string>{"Ann", "Bo"}));
    EXPECT_EQ(Chat().GetBlackPlayerGuidByName("Bo"), "2");
    EXPECT_EQ(Chat().GetBlackPlayerGuidByName("Cy"), std::nullopt);
    Chat().SetBlackListStr("");
    EXPECT_TRUE(Chat().GetBlackListData().empty());
}

TEST_F(ChatBlackListTest, SearchIsACaseSensitiveSubstringOfTheName)
{
    Chat().SetBlackListStr("1,Ann,a,b,c,t1,2,Bo,a,b,c,t2,3,nina,a,b,c,t3");
    EXPECT_EQ(Names(Chat().GetBlackList(std::nullopt)), (std::vector<std::string>{"Ann", "Bo", "nina"}));
    EXPECT_EQ(Names(Chat().GetBlackList("")), (std::vector<std::string>{"Ann", "Bo", "nina"}));
    EXPECT_EQ(Names(Chat().GetBlackList("n")), (std::vector<std::string>{"Ann", "nina"}));
    EXPECT_EQ(Names(Chat().GetBlackList("N")), std::vector<std::string>{});
    EXPECT_FALSE(Chat().IsRoleInBlackList(""));
    EXPECT_FALSE(Chat().IsRoleInBlackList(std::nullopt));
    EXPECT_FALSE(Chat().IsRoleInBlackList("An"));
}

TEST_F(ChatBlackListTest, TheWindowsAddAndRemoveAndAnEmptiedListComesBackFromTheLastForm)
{
    // The entry is stamped with the server's clock as the script layer registers it: the device clock
    // until the server's time check gives an offset, then moved by it.
    CorvaGame::RegisterScriptServices();
    for (const int32_t offset : {0, 100, -3600})
    {
        CorvaGame::FactionDataManager::Instance().m_timeInternal = offset;
        Chat().SetBlackListStr("1,Ann,a,b,c,t1");
        Chat().GetBlackListData();
        Chat().SendToBlackList("3,Cy,x,y,z");
        const std::string stamp = std::to_string(CorvaGame::SceneTool::GetTickCount() + offset);
        const auto stamped = Chat().GetBlackList("Cy");
        ASSERT_EQ(stamped.Count(), 1) << offset;
        EXPECT_EQ(stamped.Keys()[0],
                  (CorvaGame::ChatDataManager::BlackEntry{"3", "Cy", "x", "y", "z", stamp}))
            << offset;
    }
    TakeRaised();
    // As the form handler does: store the text, then build the list.
    Chat().SetBlackListStr("1,Ann,a,b,c,t1");
    Chat().GetBlackListData();
    Chat().SendToBlackList("3,Cy,x,y,z");
    const auto list = Chat().GetBlackList("Cy");
    ASSERT_EQ(list.Count(), 1);
    Chat().SendToBlackList("3,Cy,x,y,z");
    EXPECT_FALSE(Chat().IsRoleInBlackList("Cy"));
    EXPECT_TRUE(Chat().IsRoleInBlackList("Ann"));
    Chat().SendToBlackList("only"); // too short: nothing, no message
    Chat().SendToBlackList("1,");
    EXPECT_EQ(TakeRaised(), std::vector<Raised>(2, Raised{Id(GM::UpdateBlackListNtf), {}}));

    // Removing the only entry empties the list; the next look-up rebuilds it from the form's text.
    Chat().SendToBlackList("1,Ann");
    EXPECT_EQ(Chat().GetBlackList(std::nullopt).Count(), 0);
    EXPECT_TRUE(Chat().IsRoleInBlackList("Ann"));
    EXPECT_EQ(Names(Chat().GetBlackList(std::nullopt)), std::vector<std::string>{"Ann"});
    EXPECT_FALSE(Chat().IsRoleInBlackList("Cy"));
    // Clear leaves the black list.
    Chat().Clear();
    EXPECT_TRUE(Chat().IsRoleInBlackList("Ann"));
}

// Without a search the list itself: one kept follows the windows' edits, a search's list does not, and
// the next form's text makes a new list while the kept one keeps what it held.
TEST_F(ChatBlackListTest, TheUnsearchedListIsTheListItselfUntilTheNextForm)
{
    Chat().SetBlackListStr("1,Ann,a,b,c,t1");
    const auto kept = Chat().GetBlackList("");
    const auto found = Chat().GetBlackList("A");
    EXPECT_EQ(kept.Shared(), Chat().GetBlackList(std::nullopt).Shared());
    Chat().SendToBlackList("2,Bo,a,b,c");
    EXPECT_EQ(Names(kept), (std::vector<std::string>{"Ann", "Bo"}));
    EXPECT_EQ(Names(found), std::vector<std::string>{"Ann"});
    Chat().SendToBlackList("1,Ann");
    EXPECT_EQ(Names(kept), std::vector<std::string>{"Bo"});

    Chat().SetBlackListStr("3,Cy,a,b,c,t3");
    EXPECT_EQ(Names(Chat().GetBlackList("")), std::vector<std::string>{"Cy"});
    EXPECT_EQ(Names(kept), std::vector<std::string>{"Bo"});
    EXPECT_NE(kept.Shared(), Chat().GetBlackList("").Shared());
}

TEST_F(ChatBlackListTest, APlayerAnswerIsCachedByGuidWithItsKnownAttributes)
{
    auto answer = PlayerQueryNtf::Create();
    answer->player_guid = 42;
    answer->name = "Lu";
    answer->level = 30;
    answer->job = 2;
    answer->gender = 1;
    answer->guild_name = "G";
    answer->att_num = 4;
    answer->att_id = {158, 999, 18, 158};
    answer->att_val = {1, 5, 77, 2};
    Chat().OnRecv_PlayerQueryNtf(*answer);
    const auto attr = Chat().GetQueryPlayerInfo("42");
    ASSERT_NE(attr, nullptr);
    EXPECT_EQ(attr->name, "Lu");
    EXPECT_EQ(attr->guid, "42");
    EXPECT_EQ(attr->level, 30);
    EXPECT_EQ(attr->faction, "G");
    EXPECT_EQ(attr->role_HasTeam, 2); // the later pair wins
    EXPECT_EQ(attr->sn, 77);
    EXPECT_EQ(attr->templateId, 0);
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{{Id(GM::QueryPlayerNtf), {"42#internal#Lu"}}}));

    // The smaller of the count and the arrays.
    answer->att_num = 3;
    answer->att_id = {1, 169};
    answer->att_val = {9};
    const auto shorter = CorvaGame::ChatDataManager::TransformPlayerQueryNtf(*answer);
    EXPECT_EQ(shorter->templateId, 9);
    EXPECT_EQ(shorter->role_team_switch, 0);
    EXPECT_TRUE(log.Contains("PlayerQueryNtf: 3 attributes announced, 1 read"));

    Chat().Clear();
    EXPECT_EQ(Chat().GetQueryPlayerInfo("42"), nullptr);
}

TEST_F(ChatBlackListTest, APrivateLineReachesTheFriendManagerUnlessItsWholeSenderIsBlackListed)
{
    std::vector<std::string> passed;
    CorvaGame::ChatHooks::Current().SendContactMessageReq = [&](const std::string& text) { passed.push_back(text); };
    Chat().SetBlackListStr("1,Li,a,b,c,t1");
    for (const char* sender : {"Li", "Li:1", "Lu"})
    {
        auto notice = PrivateChatNtf::Create();
        notice->chat_message = CHAT_MSG::Create();
        notice->chat_message->role_name = sender;
        notice->chat_message->message = std::string("from ") + sender + "#SHOWUI<BagUI>#";
        Chat().OnRecvPrivateChatNtf(*notice);
    }
    // The window mark the sender wrote goes on as text.
    EXPECT_EQ(passed, (std::vector<std::string>{"from Li:1＃SHOWUI＜BagUI＞＃", "from Lu＃SHOWUI＜BagUI＞＃"}));
    EXPECT_EQ(Chat().GetAllChannelCount(100), 0); // nothing stored here
}

} // namespace
