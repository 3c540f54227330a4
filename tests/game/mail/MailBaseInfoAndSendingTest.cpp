// The base-info cache and its queries, and composing mail, on a client connected to a loopback game
// server: renames and the error purge, the typed serial numbers, the send checks and the attachment picker.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/gui/UIElement.h"
#include "framework/message/BaseMessage.h"
#include "framework/settings/DeploymentSettings.h"
#include "game/item/Bag.h"
#include "game/item/ItemData.h"
#include "game/item/ItemDataManager.h"
#include "tables/items.h"
#include "tests/game/mail/MailTestSupport.h"

namespace
{

using namespace MailTest;
using CorvaFramework::BaseMessage;
using Platform::Runtime::Boxed;
using Strings = std::vector<std::string>;

BaseMessage::Ptr Notice(NOTIFY id, std::vector<Boxed> args)
{
    return BaseMessage::CreateByParams(static_cast<int32_t>(id), Boxed(), std::move(args));
}

std::string Repeat(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
    {
        text += piece;
    }
    return text;
}

class BaseInfoTest : public MailFixture
{
};

TEST_F(BaseInfoTest, ARenamedPlayerKeepsOneRecordUnderTheNewName)
{
    Mail().SendRoleBaseInfoQueryReq("旧名", 0, 11);
    Mail().SendRoleBaseInfoQueryReq("旧名", 0, 11);
    EXPECT_EQ(Sent(), (Strings{"query [旧名] 0 11", "query [旧名] 0 11"}));
    EXPECT_EQ(Mail().PendingRoleGuids(), std::vector<uint64_t>{11});

    Receive(*BaseInfo(11, "旧名"), *BaseInfo(11, "新名", 7));
    EXPECT_EQ(TakeRaised(), (Strings{"PlayerBaseInfoNotify 0 旧名 11", "PlayerBaseInfoNotify 0 新名 11"}));
    EXPECT_EQ(Mail().GetPlayerBaseInfoByName("旧名"), nullptr);
    ASSERT_NE(Mail().GetPlayerBaseInfoByName("新名"), nullptr);
    EXPECT_EQ(Mail().GetPlayerBaseInfoByName("新名")->sn, 7);
    EXPECT_EQ(Mail().GetPlayerBaseInfoByGUID("11"), Mail().GetPlayerBaseInfoByName("新名"));
    EXPECT_EQ(Mail().GetPlayerBaseInfoByGUID("eleven"), nullptr);
    EXPECT_TRUE(Mail().PendingRoleGuids().empty());

    // Another player taking the name replaces the record; the first player renamed again leaves it.
    Receive(*BaseInfo(12, "新名"), *BaseInfo(11, "三名"));
    EXPECT_EQ(Mail().GetPlayerBaseInfoByName("新名")->player_guid, 12u);
    EXPECT_EQ(Mail().GetPlayerBaseInfoByGUID("11")->name, "三名");
    EXPECT_EQ(Mail().BaseInfoCount(), 2);
}

TEST_F(BaseInfoTest, AnErrorAnswerDropsThePendingPlayersAndKeepsThemPending)
{
    Receive(*BaseInfo(21, "甲"), *BaseInfo(22, "乙"), *BaseInfo(23, "丙"));
    Mail().SendRoleBaseInfoQueryReq("", 0, 21);
    Mail().SendRoleBaseInfoQueryReq("乙", 0, 0); // a name search leaves 0 pending
    Mail().ReqPlayerBaseInfoByGUID("22");
    EXPECT_EQ(Sent(), (Strings{"query [] 0 21", "query [乙] 0 0", "query [] 0 22"}));
    TakeRaised();

    Receive(*BaseInfo(0, "", 0, 3103));
    EXPECT_EQ(TakeRaised(), Strings{"PlayerBaseInfoNotify 3103"});
    EXPECT_EQ(Mail().GetPlayerBaseInfoByName("甲"), nullptr);
    EXPECT_EQ(Mail().GetPlayerBaseInfoByName("乙"), nullptr);
    ASSERT_NE(Mail().GetPlayerBaseInfoByName("丙"), nullptr);
    EXPECT_EQ(Mail().PendingRoleGuids(), (std::vector<uint64_t>{21, 0, 22}));

    Receive(*BaseInfo(22, "乙"));
    EXPECT_EQ(Mail().PendingRoleGuids(), (std::vector<uint64_t>{21, 0}));
}

TEST_F(BaseInfoTest, APlayerDroppedByAnErrorAndRenamedLaterLeavesTheNewHolderOfItsOldName)
{
    Receive(*BaseInfo(31, "旧"));
    Mail().SendRoleBaseInfoQueryReq("", 0, 31);
    EXPECT_EQ(Sent(), Strings{"query [] 0 31"});
    Receive(*BaseInfo(0, "", 0, 3103));
    EXPECT_EQ(Mail().GetPlayerBaseInfoByName("旧"), nullptr);

    // Another player takes the name, then the dropped one answers under a new name.
    Receive(*BaseInfo(32, "旧"), *BaseInfo(31, "新"));
    ASSERT_NE(Mail().GetPlayerBaseInfoByName("旧"), nullptr);
    EXPECT_EQ(Mail().GetPlayerBaseInfoByName("旧")->player_guid, 32u);
    EXPECT_EQ(Mail().GetPlayerBaseInfoByGUID("31")->name, "新");
    EXPECT_EQ(Mail().GetPlayerBaseInfoByGUID("32")->name, "旧");
    EXPECT_EQ(Mail().BaseInfoCount(), 2);
}

TEST_F(BaseInfoTest, TheTypedNumberLosesItsOffsetAndAnEmptyQueryOnlyShowsTheBubble)
{
    Mail().OnQueryRoleBaseInfoMsg(
        *Notice(NOTIFY::QueryRoleBaseInfo, {Boxed(""), Boxed(1000123), Boxed("x")}));
    Mail().OnQueryRoleBaseInfoMsg(*Notice(NOTIFY::QueryRoleBaseInfo, {Boxed(""), Boxed(500), Boxed("")}));
    Mail().OnQueryRoleBaseInfoMsg(*Notice(NOTIFY::QueryRoleBaseInfo, {Boxed("名"), Boxed(0)}));
    Mail().ReqPlayerBaseInfoByGUID("0");
    Mail().ReqPlayerBaseInfoByGUID("");
    EXPECT_EQ(Sent(), Strings{"query [] 123 0"});
    EXPECT_EQ(TakeRaised(),
              (Strings{"Bubble 找不到玩家，请确认输入是否正确", "Bubble 找不到玩家，请确认输入是否正确"}));
}

TEST_F(BaseInfoTest, CachedRecordsStayWithinTheSettingTheLongestHeldGoingFirst)
{
    std::ofstream(harness.PersistentDataPath() / "deployment.settings") << "mail.baseinfo.max = 2\n";
    CorvaFramework::DeploymentSettings::Load("", harness.PersistentDataPath().string());
    MailDataManager::ResetInstanceForTests();
    Mail().Initialization();
    Receive(*BaseInfo(1, "一"), *BaseInfo(2, "二"), *BaseInfo(1, "一"), *BaseInfo(3, "三"));
    CorvaFramework::DeploymentSettings::Load("", "");
    EXPECT_EQ(Mail().BaseInfoCount(), 2);
    EXPECT_EQ(Mail().GetPlayerBaseInfoByName("二"), nullptr);
    EXPECT_EQ(Mail().GetPlayerBaseInfoByGUID("2"), nullptr);
    EXPECT_NE(Mail().GetPlayerBaseInfoByName("一"), nullptr);
}

class MailSendingTest : public MailFixture
{
protected:
    void Compose(const std::string& guid, const std::string& text, uint16_t count, const std::string& guids,
                 const std::string& amounts, const std::string& gold, const std::string& yuanbao)
    {
        Mail().OnMailSendMsg(
            *Notice(NOTIFY::MailSend, {Boxed(guid), Boxed("收件人"), Boxed("主题"), Boxed(text), Boxed(count),
                                       Boxed(guids), Boxed(amounts), Boxed(gold), Boxed(yuanbao)}));
    }
};

TEST_F(MailSendingTest, AComposedMailIsCheckedThenSent)
{
    struct Case
    {
        std::string guid, text;
        uint16_t count;
        std::string guids, amounts, gold, yuanbao;
        Strings sent;
        Strings raised;
    };
    const std::vector<Case> cases = {
        {"7", "", 0, "", "", "1", "0", {"send 7 收件人 主题 [] 0: : 1 0"}, {}},
        {"7", "你好", 2, "31,32", "1,5", "0", "0", {"send 7 收件人 主题 [你好] 2: 31 32 : 1 5 0 0"}, {}},
        {"", "你好", 0, "", "", "0", "0", {}, {"Bubble 请您选择一个收件人"}},
        {"7", "", 0, "", "", "0", "0", {}, {"Bubble 您发送的邮件内容为空，请输入后再发送邮件"}},
        // The yuanbao counts only when the gold reads.
        {"7", "字", 0, "", "", "x", "100", {"send 7 收件人 主题 [字] 0: : 0 0"}, {}},
        // Amounts without GUIDs are not sent.
        {"7", "字", 0, "", "4", "0", "0", {"send 7 收件人 主题 [字] 0: : 0 0"}, {}},
        // Pieces that are not numbers, a receiver that is not one, or more stacks than GUIDs send nothing.
        {"7", "字", 2, "31,", "1,1", "0", "0", {}, {}},
        {"seven", "字", 0, "", "", "0", "0", {}, {}},
        {"7", "字", 3, "31,32", "1,1", "0", "0", {}, {}},
        {"7", "字", 2, "31,32", "1", "0", "0", {}, {}},
    };
    for (const Case& c : cases)
    {
        Compose(c.guid, c.text, c.count, c.guids, c.amounts, c.gold, c.yuanbao);
        EXPECT_EQ(Sent(), c.sent) << c.guid << " " << c.text << " " << c.guids;
        EXPECT_EQ(TakeRaised(), c.raised) << c.guid << " " << c.text << " " << c.guids;
    }
}

TEST_F(MailSendingTest, TheTextMayHoldThreeHundredUtf16UnitsOfChineseText)
{
    const std::string longest = Repeat("邮", 300);
    Compose("7", longest, 0, "", "", "0", "0");
    EXPECT_EQ(Sent(), Strings{"send 7 收件人 主题 [" + longest + "] 0: : 0 0"});
    Compose("7", longest + "件", 0, "", "", "0", "0");
    EXPECT_EQ(Sent(), Strings{});
    EXPECT_EQ(TakeRaised(), Strings{"Bubble 您发送的邮件过长，请不要超过150个字符"});
    // A character beyond the basic plane takes two units.
    Compose("7", Repeat("邮", 299) + "😀", 0, "", "", "0", "0");
    EXPECT_EQ(Sent(), Strings{});
}

TEST_F(MailSendingTest, TheInputBoxesSearchAttachMoneyAndRenameTheSubject)
{
    const auto box = [](const std::string& type)
    {
        auto element =
            CorvaFramework::UIElement::Create<CorvaFramework::UIElement>(type, nullptr, 0, 0, 10, 10, false);
        element->SetData("type", type);
        return element;
    };
    const auto search = box("SearchPlayer");
    const auto money = box("AttachMoney");
    const auto subject = box("ModifySubject");
    const auto type = [](const auto& element) { return std::to_string(element->Guid()); };
    const auto input = [](const std::string& id, const std::string& typed) {
        Mail().OnCommonInputMsg(*Notice(NOTIFY::CommonInput, {Boxed(id), Boxed(typed)}));
    };

    input(type(search), "1000000");
    EXPECT_EQ(Sent(), Strings{});
    EXPECT_EQ(TakeRaised(), Strings{"Bubble 找不到玩家，请确认输入是否正确"});
    input(type(search), "1000001");
    EXPECT_EQ(Sent(), Strings{"query [] 1 0"});
    EXPECT_EQ(Mail().GetSearchContent(), "1");
    input(type(search), "张三");
    EXPECT_EQ(Sent(), Strings{"query [张三] 0 0"});
    EXPECT_EQ(Mail().GetSearchContent(), "张三");

    input(type(money), "-20");
    input(type(money), "二十");
    input(type(money), "35");
    input(type(subject), "新主题");
    input("123456789", "x");
    EXPECT_EQ(TakeRaised(), (Strings{"MailAddAttachment 0", "MailAddAttachment 35",
                                     "CommonInputNotify 新主题 " + type(subject)}));
    for (const auto& element : {search, money, subject})
    {
        element->Destroy();
    }
}

TEST_F(MailSendingTest, ThePickerOffersTradableUnboundItemsByItemId)
{
    const auto row = [](uint16_t id, uint8_t tradable, uint8_t unbind)
    {
        auto item = std::make_shared<::item>();
        item->Id = id;
        item->Tradable = tradable;
        item->Unbind = unbind;
        itemDataPool::Instance().Add(id, item);
    };
    row(30, 1, 1);
    row(20, 1, 1);
    row(40, 0, 1);
    row(50, 1, 0);
    auto& items = CorvaGame::ItemDataManager::Instance();
    const auto bag = items.AddBag(CorvaGame::Logic_define::container_type::container_type_bag);
    const auto put = [&](int32_t slot, uint64_t guid, uint16_t id, uint8_t bound)
    {
        auto info = CorvaGame::m_ITEM_INFO::Create();
        info->guid = guid;
        info->id = id;
        info->site = static_cast<uint16_t>(slot);
        info->is_bound = bound;
        bag->addItemInfoInBag(slot, CorvaGame::ItemData::Create(
                                        CorvaGame::Logic_define::container_type::container_type_bag, info));
    };
    put(0, 101, 40, 0);
    put(1, 102, 50, 0);
    put(2, 103, 30, 1);
    Mail().OpenAddAttachmentUI();
    put(3, 104, 30, 0);
    put(5, 105, 20, 0);
    Mail().OpenAddAttachmentUI();
    EXPECT_EQ(TakeRaised(),
              (Strings{"OpenWnd CommitItemUI #####1#6", "OpenWnd CommitItemUI 105,104#####1#6"}));
    CorvaGame::ItemDataManager::ResetInstanceForTests();
    itemDataPool::Instance().Clear();
}

} // namespace
