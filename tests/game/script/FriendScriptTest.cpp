// The friend face of "LD" in real LuaJIT over the friend manager on a client of the loopback game
// server: the groups and contact records read by field name, the contact messages as the manager's own
// records, and the id-text forms as a table of cases, where text that is no decimal id changes nothing.

#include "game/app/Managers.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/FriendChatRecordArchiver.h"
#include "tests/game/friend/FriendTestSupport.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace FriendTest
{
namespace
{

// Drives the friend calls of "LD" against a live manager and compares their rendered answers with
// fixed text. Setup fills three groups and four contacts through received notices, so scripts read
// what the manager itself stored. Tests add chat through From and then read or write from Lua,
// from C++ or from both, to show whether the two sides share a record. The last test also checks
// that calls given unusable id text leave messages and the chat target as they were.
class FriendScriptTest : public CorvaTest::ScriptFaceFixture<FriendFixture>
{
protected:
    void SetUp() override
    {
        CorvaTest::ScriptFaceFixture<FriendFixture>::SetUp();
        // The group number decides the relation tested below: 31 in group 1 is a stranger, 21 and
        // 22 in group 2 are friends, and 41 in group 3 is blacklisted.
        ReceiveGroup(1, {31});
        ReceiveGroup(2, {21, 22});
        ReceiveGroup(3, {41});
        // Al and Cy carry the pair 100, 50 while Bo and Di leave it out. That makes 22 read as
        // offline with a last_logout_time of 100, and 21 as online.
        ReceiveDetails({{21, "Bo"}, {22, "Al", 100, 50}, {31, "Cy", 100, 50}, {41, "Di"}});
    }
    void From(uint64_t sender, const std::string& text)
    {
        Receive({On(2, *MessageNtf(Message(sender, SelfId, text)))});
    }
};

TEST_F(FriendScriptTest, GroupsAndContactRecordsAreReadByFieldName)
{
    From(21, "hi");
    // The second argument of GetGroupGuids filters by name: "" keeps both members, "A" keeps Al
    // alone. A group that was never received gives nil, not an empty list.
    ExpectValues(R"lua(local friends = LD.GetGroupGuids(2, "")
local detail = LD.GetContactDeatilInfoByGuid("22")
local online = LD.GetOnlineFriends(2)
local messages = LD.GetMsgDataByGuid("21")
local last = messages[#messages]
local config = LD.GetFriendChatSystemConfig())lua",
                 {{"#friends", "2"},
                  {"friends[1]", "21"},
                  {"friends[2]", "22"},
                  {"#LD.GetGroupGuids(2, 'A')", "1"},
                  {"LD.GetGroupGuids(9, '')", "nil"},
                  {"detail.brief.name", "Al"},
                  {"detail.brief.last_logout_time", "100"},
                  {"detail.attribute.contact_type", "2"},
                  {"#online", "1"},
                  {"online[1].brief.name", "Bo"},
                  {"last.send_message", "hi"},
                  {"last.sender_guid", "21"},
                  {"LD.GetContactRoleInfoByGuid('21')", "nil"},
                  {"#config", "5"},
                  {"config[1]", "false"},
                  {"LD.IsGroupHasRedPoint(2)", "true"},
                  {"LD.GetFriendReddotState('21')", "true"},
                  {"LD.IsNewMessageRemind()", "false"}});
}

// The contact records are the manager's own, and scripts write their fields by name.
TEST_F(FriendScriptTest, AScriptWritesTheContactRecordsFieldsOnTheManagersOwn)
{
    // The expectations fetch the record again, so they see these writes only if the script changed
    // the manager's copy. Online state follows the logout time: setting 100 to 0 turns 22 online.
    ExpectValues(R"lua(local detail = LD.GetContactDeatilInfoByGuid("22")
detail.brief.name = "Ed"
detail.brief.last_logout_time = 0
detail.attribute.friendship = 9)lua",
                 {{"LD.GetContactDeatilInfoByGuid('22').brief.name", "Ed"},
                  {"LD.GetContactDeatilInfoByGuid('22').attribute.friendship", "9"},
                  {"LD.IsRoleOnline('22')", "true"}});
}

// The merged list is new each time, but its entries are the records the archive, the store and the
// current messages hold: a kept entry sees a later write, and a script's write is the manager's.
TEST_F(FriendScriptTest, AKeptMessageIsTheManagersOwnRecordBothWays)
{
    // The test keeps its own pointer to the archived record so that it can look for the script's
    // write to auto_reply later.
    auto archived = std::make_shared<CorvaGame::ClientContactMsg>();
    archived->sender_guid = 21;
    archived->send_message = "archived";
    CorvaGame::Managers::Archiver()->Get<CorvaGame::FriendChatRecordArchiver>()->AddChatRecord(21, archived);
    From(21, "hi");
    // Kept is a global because later Lua calls must still reach this same list; a local would end
    // with its chunk.
    Lua(R"lua(Kept = LD.GetMsgDataByGuid("21") return "")lua");
    EXPECT_EQ(Lua("return Show(#Kept, Kept[1].send_message, Kept[#Kept].send_message)"), "4 archived hi");

    const CorvaGame::ContactMsgPtr current = Friends().MsgData().Find(21)->get()->back();
    // This write comes from C++ after Kept was fetched, so a list of copies would still answer
    // "hi".
    current->send_message = "changed";
    EXPECT_EQ(Lua("return Show(Kept[#Kept].send_message)"), "changed");

    // These writes go through a second list, yet both the C++ pointers and the older Kept must
    // show them.
    Lua(R"lua(local fresh = LD.GetMsgDataByGuid("21")
fresh[#fresh].send_message = "edited"
fresh[#fresh].is_show = true
fresh[1].auto_reply = 1
return "")lua");
    EXPECT_EQ(current->send_message, "edited");
    EXPECT_TRUE(current->is_show);
    EXPECT_EQ(archived->auto_reply, 1);
    EXPECT_EQ(Lua("return Show(Kept[#Kept].send_message, Kept[#Kept].is_show, Kept[1].auto_reply)"),
              "edited true 1");
}

TEST_F(FriendScriptTest, IdTextFormsAnswerForTheirContactAndTextThatIsNoIdChangesNothing)
{
    struct Case
    {
        std::string call;
        std::string result;
    };
    for (const Case& c : std::vector<Case>{
             {"LD.IsMyFriend('21')", "true"},
             {"LD.IsMyFriend('31')", "false"},
             {"LD.IsMyFriend('x21')", "false"},
             {"LD.IsStranger('31')", "true"},
             {"LD.IsStranger('')", "false"},
             {"LD.IsInBlackList('41')", "true"},
             {"LD.IsInBlackList('21')", "false"},
             {"LD.IsRoleOnline('21')", "true"},
             {"LD.IsRoleOnline('22')", "false"},
             {"LD.IsRoleOnline('-')", "false"},
             {"LD.GetContactDeatilInfoByGuid('x')", "nil"},
             {"#LD.GetMsgDataByGuid('x')", "0"},
         })
    {
        EXPECT_EQ(Lua("return Show(" + c.call + ")"), c.result) << c.call;
    }

    // Both friends get a message, so clearing 21 can be seen to leave 22 alone.
    From(21, "one");
    From(22, "two");
    const auto messages = []
    { return Friends().GetMsgDataByGuid(21).size() + Friends().GetMsgDataByGuid(22).size(); };
    const size_t held = messages();
    // With nothing held, an unchanged count would prove nothing.
    ASSERT_GT(held, 0u);
    EXPECT_EQ(Lua(R"lua(LD.ClearChatContent("x") LD.ClearChatContent("") return "")lua"), "");
    EXPECT_EQ(messages(), held) << "an id text that does not parse clears nothing";
    EXPECT_EQ(
        Lua(R"lua(LD.ClearChatContent("21") return Show(#LD.GetMsgDataByGuid("21"), #LD.GetMsgDataByGuid("22") > 0))lua"),
        "0 true");

    const uint64_t open = Friends().CurrentTargetId();
    EXPECT_EQ(Lua(R"lua(LD.SetChattingTargetId("x22") return "")lua"), "");
    EXPECT_EQ(Friends().CurrentTargetId(), open);
    // Unlike "x22" above, "31" parses and becomes the target. The "x" call in between must not
    // stop the chunk, or the three answers would not come back.
    EXPECT_EQ(Lua(R"lua(LD.SetChattingTargetId("31")
LD.SetFriendReddotState("31", 1)
LD.SetFriendReddotState("x", 1)
LD.SaveFriendChatRecord()
return Show(LD.GetFriendReddotState("31"), LD.GetFriendReddotState("x"), LD.IsGroupHasRedPoint(1)))lua"),
              "false false false");
    EXPECT_EQ(Friends().CurrentTargetId(), 31u);
}

} // namespace
} // namespace FriendTest
