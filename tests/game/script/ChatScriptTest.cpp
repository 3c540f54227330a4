// The chat face of "LD" in real LuaJIT over the chat manager on a started kernel: the lines of a
// channel and of the all-channel list read by field name and position, the view lock, the black list
// edits, the emoji bags and the broadcast bar.

#include "protocol/messages/ClientGSMessages.h"
#include "tests/game/chat/ChatTestSupport.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

#include <gtest/gtest.h>

namespace ChatTest
{
namespace
{

class ChatScriptTest : public CorvaTest::ScriptFaceFixture<ChatFixture>
{
};

TEST_F(ChatScriptTest, ChannelLinesAreReadByFieldNameFromTheNewestAndThroughTheLock)
{
    EXPECT_EQ(Lua(R"lua(for i = 1, 15 do LD.AddSysMsg("line" .. i, "Lu", 10) end
local newest = LD.GetMsgByType_WithIndex(10, 1)
local all = LD.GetAllChannelMsgByType_WithIndex(100, 1, false)
local before = Show(LD.GetTypeCount(10), newest.role_name, newest.message, all.msg, all.type, all.count,
  LD.GetAllChannelCount(100), LD.GetMsgByType_WithIndex(10, 16), LD.GetMsgByType_WithIndex(9, 1))
LD.SetLockIndex(10)
return Show(before, LD.GetLockIndex(), LD.GetMsgByType_WithIndex(10, 1).message,
  LD.GetAllChannelMsgByType_WithIndex(100, 1, true).msg, LD.GetAllChannelMsgByType_WithIndex(100, 1, false).msg))lua"),
              "15 Lu line15 line15 10 1 15 nil nil 10 line10 line10 line15");

    EXPECT_EQ(Lua(R"lua(LD.SetLockIndex(0)
LD.OnSendChatMsg_ClientLocal("注意", false)
local notice = LD.GetMsgByType_WithIndex(101, 1)
return Show(LD.GetTypeCount(101), notice.message, LD.GetTypeCount(20) > 0))lua"),
              "1 注意 true");
}

TEST_F(ChatScriptTest, TheBlackListIsEditedAndSearchedAndTheBagsAndBroadcastReadEmpty)
{
    EXPECT_EQ(Lua(R"lua(LD.SendToBlackList("12,Bo,a,b,c,t")
LD.SendToBlackList("13,Ann,a,b,c,t")
local list = LD.GetBlackList("")
local added = Show(#list, list[1][2], list[2][1], #LD.GetBlackList("n"), LD.IsRoleInBlackList("Bo"),
  LD.GetBlackPlayerGuidByName("Ann"), LD.GetBlackPlayerGuidByName("Cy"))
LD.SendToBlackList("12,Bo,a,b,c,t")
return Show(added, LD.IsRoleInBlackList("Bo"), #LD.GetBlackList(nil)))lua"),
              "2 Bo 13 1 true 13 nil false 1");

    EXPECT_EQ(Lua(R"lua(local pos = LD.GetSystemBroadCastPos()
return Show(LD.GetEmojBagCount(), LD.GetEmojKeyByIndex(0), LD.GetEmojTime(1), LD.isHaveBroadCastNtf(),
  LD.GetCurSystemBroadMsgContext(), string.format("%.1f %.1f", pos.x, pos.y), LD.GetQueryPlayerInfo("5"),
  LD.ExchangeEmoij(nil), LD.GetMsgWithoutEmoj("hi"), LD.isShield_Channel(10, "hi")))lua"),
              "0 255 nil false nil -20.4 259.0 nil nil 0&hi false");
}

// The unsearched black list is the list itself, read only, and a window keeping it sees later edits; a
// line's count is the windows' to change, on the manager's own record.
TEST_F(ChatScriptTest, AKeptBlackListFollowsTheEditsAndALinesCountIsWritable)
{
    auto answer = NetworkProtocol::PlayerQueryNtf::Create();
    answer->player_guid = 42;
    answer->name = "Lu";
    answer->level = 30;
    Chat().OnRecv_PlayerQueryNtf(*answer);
    ExpectValues(R"lua(LD.GetQueryPlayerInfo("42").level = 31
LD.SendToBlackList("12,Bo,a,b,c,t")
kept = LD.GetBlackList("")
found = LD.GetBlackList("B")
LD.SendToBlackList("13,Ann,a,b,c,t")
LD.AddSysMsg("hi", "Lu", 10)
LD.GetAllChannelMsgByType_WithIndex(100, 1, false).count = 5)lua",
                 {{"rawequal(kept, LD.GetBlackList(''))", "true"},
                  {"rawequal(kept, LD.GetBlackList(nil))", "true"},
                  {"Show(#kept, kept[2][2], #found)", "2 Ann 1"},
                  {"(pcall(function() kept[1] = 1 end))", "false"},
                  {"LD.GetAllChannelMsgByType_WithIndex(100, 1, false).count", "5"},
                  {"LD.GetQueryPlayerInfo('42').level", "31"}});
}

// Only a grade that is no byte fails in the script; the reads answer nothing for any position, and a
// black-list line of more than six fields keeps its first six.
TEST_F(ChatScriptTest, AGradeThatIsNoByteFailsInTheScriptWhileReadsAndTheBlackListStaySoft)
{
    Lua(R"lua(for i = 1, 3 do LD.AddSysMsg("line" .. i, "Lu", 10) end)lua");
    ExpectValues("", {{"Show(pcall(LD.AddSendItemInfo, '【a】', 'a', '7', '500', 'x'))",
                       "false Input string was not in a correct format."},
                      {"Show(pcall(LD.AddSendItemInfo, '【a】', 'a', '7', '500', '256'))",
                       "false Value was either too large or too small for an unsigned byte."},
                      {"LD.GetRealSendContent('【a】')", "【a】"},
                      {"Show(pcall(LD.AddSendItemInfo, '【a】', 'a', '7', '500', '255'))", "true"},
                      {"LD.GetMsgByType_WithIndex(10, 0)", "nil"},
                      {"LD.GetMsgByType_WithIndex(10, -1)", "nil"},
                      {"LD.GetAllChannelMsgByType_WithIndex(100, 0, false)", "nil"},
                      {"LD.GetAllChannelMsgByType_WithIndex(100, -2, true)", "nil"},
                      {"LD.GetEmojKeyByIndex(-1)", "255"}});
    ExpectValues(R"lua(LD.SendToBlackList("14,Cy,a,b,c,t,extra,more")
local entry = LD.GetBlackList("Cy")[1])lua",
                 {{"entry[1]", "14"}, {"entry[2]", "Cy"}, {"entry[5]", "c"}, {"#entry", "6"}});
}

} // namespace
} // namespace ChatTest
