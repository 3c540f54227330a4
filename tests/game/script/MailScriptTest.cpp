// The mail faces of "LD" in real LuaJIT over the mail manager on a client connected to the loopback game
// server: headers, the body and base records read by field name, the mailbox queries, and the base-record
// query the server reads.

#include "tests/game/mail/MailTestSupport.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

#include "protocol/messages/MailRules.h"

#include <gtest/gtest.h>

namespace MailTest
{
namespace
{

using Strings = std::vector<std::string>;

constexpr uint32_t Unread = MailRules::StatusUnread;
constexpr uint32_t Attached = MailRules::StatusAttachment;

MailOpenAck::Ptr Opened(uint64_t id)
{
    auto ack = MailOpenAck::Create();
    ack->mail_id = id;
    ack->mail = MAIL_BODY_INFO::Create();
    ack->mail->text = "正文";
    ack->mail->gold = 12;
    ack->mail->yuanbao = 3;
    auto item = ITEM_INFO::Create();
    item->guid = 900;
    item->id = 10;
    ack->mail->items.push_back(std::move(item));
    ack->mail->count = 1;
    auto attr = ITEM_ATTR_EXT::Create();
    attr->attr_name = 4;
    attr->attr_value = -9;
    ack->mail->attrs.push_back(std::move(attr));
    ack->mail->attrs_count = 1;
    return ack;
}

class MailScriptTest : public CorvaTest::ScriptFaceFixture<MailFixture>
{
};

TEST_F(MailScriptTest, HeadersAndTheBodyAreReadByFieldNameAndTheMailboxQueriesAnswerByKind)
{
    Receive(
        *List({{1, 500, 0}, {2, 100, Unread}, {3, 300, Attached}, {4, 800, Unread, 1, "甲", 4294967300ull}}),
        *Opened(1));
    ExpectValues(R"lua(local h = LD.GetMailHeaderInfo("4")
local ids = LD.GetMailGUIDs(2))lua",
                 {{"h.mail_id", "4"},
                  {"h.send_time", "800"},
                  {"h.sender", "甲"},
                  {"h.senderGuid", "4294967300"},
                  {"h.subject", "主题4"},
                  {"h.type", "1"},
                  {"h.status", std::to_string(Unread)},
                  {"LD.GetMailHeaderInfo('x')", "nil"},
                  {"LD.GetMailHeaderInfo(4).subject", "主题4"},
                  {"LD.GetMailHeaderInfo(LD.GetLastestUnreadMailId()).subject", "主题4"},
                  {"LD.GetMailHeaderInfo(9)", "nil"},
                  {"#ids", "4"},
                  {"ids[1]", "4"},
                  {"ids[4]", "1"},
                  {"LD.GetMailCount(0)", "3"},
                  {"LD.GetMailCount(1)", "1"},
                  {"LD.GetMailRedPointCount()", "3"},
                  {"LD.GetLastestUnreadMailId()", "4"},
                  {"LD.IsExistUnreadMail(0)", "true"},
                  {"LD.IsExistUnreadMail(1)", "true"},
                  {"LD.IsExistUnreadMail(2)", "true"},
                  {"LD.IsExistAttachment('3')", "true"},
                  {"LD.IsExistAttachment('2')", "false"},
                  {"LD.IsUnreadMail('2')", "true"},
                  {"LD.IsUnreadMail('1')", "false"}});

    EXPECT_EQ(Lua(R"lua(local b = LD.GetMailBodyInfo()
return Show(b.text, b.gold, b.yuanbao, b.count, #b.items, b.items[1].guid, b.attrs_count, b.attr_name[1],
  b.attr_value[1], LD.GetReadingMailId(), LD.GetMailItemAttrByAttachIndex(5)))lua"),
              "正文 12 3 1 1 900 1 4 -9 1 nil");
    // The mail being read follows the texts that parse; scripts write the records' fields on the
    // manager's own, but not the body's item list, whose records the body gives back to their pool.
    EXPECT_EQ(Lua(R"lua(LD.SetReadingMailId("3")
LD.SetReadingMailId("three")
local ok = pcall(function() LD.GetMailHeaderInfo("3").subject = "x" end)
LD.GetMailHeaderInfo("2").status = 0
LD.GetMailBodyInfo().text = "改"
local itemsOk = pcall(function() LD.GetMailBodyInfo().items = {} end)
return Show(LD.GetReadingMailId(), ok, LD.GetMailHeaderInfo("3").subject, LD.IsUnreadMail("2"),
  LD.GetMailBodyInfo().text, itemsOk, #LD.GetMailBodyInfo().items))lua"),
              "3 true x false 改 false 1");
}

// A bad attachment index reads nil, never the script's error: before any body, negative, or past the end.
TEST_F(MailScriptTest, ABadAttachmentIndexReadsNil)
{
    EXPECT_EQ(Lua(R"lua(local ok, none = pcall(LD.GetMailItemAttrByAttachIndex, 0)
local okNegative, negative = pcall(LD.GetMailItemAttrByAttachIndex, -1)
return Show(ok, none, okNegative, negative))lua"),
              "true nil true nil");
    Receive(*List({{1, 500, 0}}), *Opened(1));
    EXPECT_EQ(
        Lua(R"lua(return Show(LD.GetMailItemAttrByAttachIndex(-1), LD.GetMailItemAttrByAttachIndex(1)))lua"),
        "nil nil");
}

TEST_F(MailScriptTest, BaseRecordsAreFoundByNameAndGuidAndAQueryReachesTheServer)
{
    Receive(*BaseInfo(11, "乙", 7));
    EXPECT_EQ(Lua(R"lua(local r = LD.GetPlayerBaseInfoByName("乙")
return Show(r.name, r.player_guid, r.sn, r.level, LD.GetPlayerBaseInfoByGUID("11") == r,
  LD.GetPlayerBaseInfoByGUID("eleven"), LD.GetPlayerBaseInfoByName("丙"), "[" .. LD.GetSearchContent() .. "]"))lua"),
              "乙 11 7 40 true nil nil []");
    EXPECT_EQ(Lua(R"lua(LD.GetPlayerBaseInfoByName("乙").level = 41 return Show(LD.GetPlayerBaseInfoByGUID("11").level))lua"),
              "41");
    EXPECT_EQ(Lua(R"lua(LD.ReqPlayerBaseInfoByGUID("22") return "")lua"), "");
    EXPECT_EQ(Sent(), Strings{"query [] 0 22"});
}

} // namespace
} // namespace MailTest
