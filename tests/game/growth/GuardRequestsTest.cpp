// The windows' guard requests as the loopback game server takes them, the training bubble, the hand-in
// window and submission, and the answers of guard and lineup operations.

#include "tests/game/growth/GuardTestSupport.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

namespace
{

using namespace GuardTest;

constexpr uint16_t ExpItem = GuardDataManager::GuardExpItemId;
constexpr uint16_t OtherItem = 500;
constexpr uint16_t GuardItem = 600;

class GuardRequestsTest : public GuardFixture
{
protected:
    void SetUp() override
    {
        // Must run first: it resets the managers and adds the bags that the items below go into.
        GuardFixture::SetUp();
        AddGuardRow({.id = 1});
        auto item = std::make_shared<::item>();
        item->Id = ExpItem;
        item->Name = "经验丹";
        itemDataPool::Instance().Add(ExpItem, item);
        auto material = std::make_shared<item_material>();
        material->Id = ExpItem;
        // Each item is worth 100 experience, so the 5 used in the first training case make the 500
        // of its bubble.
        material->Exp = 100;
        item_materialDataPool::Instance().Add(ExpItem, material);
        auto consumable = std::make_shared<item_consumable>();
        consumable->Id = GuardItem;
        // This type is what puts an item in the hand-in window; the experience item has no
        // consumable row and stays out of it.
        consumable->Type = GuardDataManager::consumable_active_guard;
        item_consumableDataPool::Instance().Add(GuardItem, consumable);
        // The tests name these items by GUID: 11 and 12 are two stacks of the experience item, 13
        // is a different item.
        AddItem(container_type::container_type_bag, 11, ExpItem, 9);
        AddItem(container_type::container_type_bag, 12, ExpItem, 9);
        AddItem(container_type::container_type_bag, 13, OtherItem, 9);
        guard = GuardGuid(1);
    }
    // The guard's attribute record names template 1.
    void WithAttributes()
    {
        auto notice = RoleAttrNtf::Create();
        notice->role_guid = guard;
        notice->num = 1;
        // Names and values pair up by position and num gives their count. The value 1 is the id of
        // the row added in SetUp, whose name G1 the training bubble shows.
        notice->attr_name = {1};
        notice->attr_value = {1};
        Guards().RecvGuardAttr(*notice);
    }
    void Train(const std::string& num, const std::string& guids, const std::string& amounts)
    {
        // All parameters are texts, the lists being joined by underscores. The type is fixed at 2,
        // which is the second number in the expected "train" texts.
        Notify(NOTIFY::GuardTrainReq, {Boxed(std::to_string(guard)), Boxed(std::string("2")), Boxed(num),
                                       Boxed(guids), Boxed(amounts)});
    }

    uint64_t guard = 0;
};

TEST_F(GuardRequestsTest, GuardAndLineupOperationsPassTheirParametersThrough)
{
    // This GUID lies above the signed 64-bit range, so it survives only if read as unsigned. It is
    // one below the GUID that Sent() uses as its marker and must stay different from it.
    Notify(NOTIFY::GuardOpeReq, {Boxed(std::string("18446744073709551614")), Boxed(std::string("3"))});
    // Boxed integers are taken as well as texts.
    Notify(NOTIFY::GuardOpeReq, {Boxed(uint64_t{42}), Boxed(int64_t{1})});
    Notify(NOTIFY::GuardLineUpOperate,
           {Boxed(std::string("1")), Boxed(std::string("2")), Boxed(std::string("Mine")),
            Boxed(std::string("7")), Boxed(std::to_string(guard)), Boxed(std::string("0"))});
    EXPECT_EQ(Sent(), (std::vector<std::string>{"ope 18446744073709551614 3", "ope 42 1",
                                                "lineup 1 2 Mine 7 " + std::to_string(guard) + " 0"}));

    // A missing, unparsable or out-of-range parameter, or a GUID from a floating-point number, sends nothing.
    Notify(NOTIFY::GuardOpeReq, {Boxed(std::string("42"))});
    Notify(NOTIFY::GuardOpeReq, {Boxed(std::string("4x2")), Boxed(std::string("1"))});
    // 256 is one past what an 8-bit operation type holds; it is refused rather than wrapped to 0.
    Notify(NOTIFY::GuardOpeReq, {Boxed(std::string("42")), Boxed(std::string("256"))});
    // A double cannot hold every 64-bit GUID exactly, so even a whole 42.0 is refused.
    Notify(NOTIFY::GuardOpeReq, {Boxed(42.0), Boxed(std::string("1"))});
    Notify(NOTIFY::GuardLineUpOperate,
           {Boxed(std::string("1")), Boxed(std::string("2")), Boxed(std::string("Mine")),
            Boxed(std::string("7")), Boxed(std::to_string(guard))});
    EXPECT_TRUE(Sent().empty());
    // One line for each of the five refusals, so none of them is silent.
    EXPECT_EQ(log.Count("nothing is sent"), 5u) << log.Text();
}

TEST_F(GuardRequestsTest, TrainingSendsTheEntriesAndReportsTheExperienceItemOnly)
{
    struct Case
    {
        std::string what;
        bool attributes;
        bool fight;
        std::string num, guids, amounts;
        std::string request;
        std::vector<std::string> bubbles;
    };
    const std::string g = std::to_string(GuardGuid(1));
    // In the first case items 11 and 12 are of the experience item and 13 is not, so the bubble
    // counts 2 + 3 = 5 and 5 * 100 = 500, while the request carries all three. A fight, a missing
    // attribute record or an item not in the bag holds back the bubble but never the request.
    const std::vector<Case> cases = {
        {"two entries of the experience item",
         true,
         false,
         "3",
         "11_13_12",
         "2_4_3",
         "train " + g + " 2 3 [11,13,12] [2,4,3]",
         {"您使用了5个经验丹 ，为G1增加了500经验"}},
        {"no experience item", true, false, "1", "13", "4", "train " + g + " 2 1 [13] [4]", {}},
        {"in a fight", true, true, "1", "11", "2", "train " + g + " 2 1 [11] [2]", {}},
        {"no attribute record", false, false, "1", "11", "2", "train " + g + " 2 1 [11] [2]", {}},
        {"more pieces than num: num of them",
         true,
         false,
         "2",
         "11_12_13",
         "1_1_1",
         "train " + g + " 2 2 [11,12] [1,1]",
         {"您使用了2个经验丹 ，为G1增加了200经验"}},
        {"an item not in the bag", true, false, "1", "99", "2", "train " + g + " 2 1 [99] [2]", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Drops the attribute record of the case before, without which the case that has no record
        // would still find one.
        Guards().Clear();
        if (c.attributes)
        {
            WithAttributes();
        }
        self->Data()->SetIsFight(c.fight);
        // Delivers and forgets what the preparation raised, so that Bubbles() below sees only what
        // training causes.
        TakeRaised();
        Train(c.num, c.guids, c.amounts);
        EXPECT_EQ(Sent(), (std::vector<std::string>{c.request}));
        EXPECT_EQ(Bubbles(), c.bubbles);
    }
    self->Data()->SetIsFight(false);

    // The counts below must cover only the four refused requests that follow.
    log.Clear();
    Train("2", "11_x", "1_1");
    // 70000 is past 65535; the request is refused, as cutting it to 16 bits would turn it into
    // 4464.
    Train("1", "11", "70000");
    // Fewer GUIDs or amounts than num: nothing, rather than fewer items than the window chose.
    Train("5", "11_12", "1_1_1_1_1");
    Train("3", "11_12_13", "1_1");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(log.Count("nothing is sent"), 4u);
    EXPECT_EQ(log.Count("fewer item GUIDs or amounts than 5"), 1u);

    // Without a material row the experience is 0: a test line, and no bubble.
    item_materialDataPool::Instance().Clear();
    // Gives the record again, so that only the missing material row can hold back the bubble.
    WithAttributes();
    Train("1", "11", "2");
    // The request still goes out: the experience is needed for the bubble only.
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_TRUE(Bubbles().empty());
    EXPECT_EQ(log.Count("获取物品经验信息错误: ID == 31300"), 1u);
}

TEST_F(GuardRequestsTest, TheHandInWindowListsTheGuardItemsOfTheBagThenOfTheTokens)
{
    OpenWnd(GuardDataManager::CommitItemWnd);
    Guards().CommitExpItem();
    // The items from SetUp are no guard items, so the list part before the first ## is empty, yet
    // the window is still shown.
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{{Id(GM::ShowWnd), {"CommitItemUI", "##1##"}}}));

    AddItem(container_type::container_type_bag, 21, GuardItem, 1);
    // Lies in the warehouse and must be missing from the list, although its template is the same
    // as that of the others.
    AddItem(container_type::container_type_warehouse, 22, GuardItem, 1);
    AddItem(container_type::container_type_bag, 23, GuardItem, 1);
    AddItem(container_type::container_type_token, 24, GuardItem, 1);
    Guards().CommitExpItem();
    // Bag items come first and the token item last. The GUIDs are joined by commas, the same
    // separator that SubmitExpItem reads.
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{{Id(GM::ShowWnd), {"CommitItemUI", "21,23,24##1##"}}}));
}

TEST_F(GuardRequestsTest, ASubmissionSendsAnAmountPerItemAndRefusesTooFewAmountsOrTooManyItems)
{
    Notify(NOTIFY::SubmitExpItem, {Boxed(std::string("5")), Boxed(std::string("1"))});
    // The largest 64-bit GUID and the largest 16-bit amount must both arrive unchanged.
    Notify(NOTIFY::SubmitExpItem,
           {Boxed(std::string("5,18446744073709551615")), Boxed(std::string("1,65535"))});
    // The count is the items': amounts past it are never on the wire.
    Notify(NOTIFY::SubmitExpItem, {Boxed(std::string("5")), Boxed(std::string("1,2"))});
    EXPECT_EQ(Sent(), (std::vector<std::string>{"submit 1 [5] [1]", "submit 2 [5,18446744073709551615] [1,65535]",
                                                "submit 1 [5] [1]"}));

    // More pairs than the 16-bit count says.
    std::string many;
    std::string ones;
    // Builds 65536 pairs, one more than a 16-bit count can tell; cut to 16 bits that count would
    // be 0.
    for (int i = 0; i < 65536; ++i)
    {
        many += (i == 0 ? "" : ",") + std::to_string(i + 1);
        ones += (i == 0 ? "" : ",") + std::string("1");
    }
    log.Clear();
    Notify(NOTIFY::SubmitExpItem, {Boxed(std::string("")), Boxed(std::string("1"))});
    Notify(NOTIFY::SubmitExpItem, {Boxed(std::string("5"))});
    Notify(NOTIFY::SubmitExpItem, {Boxed(std::string("5,6")), Boxed(std::string("1"))});
    Notify(NOTIFY::SubmitExpItem, {Boxed(many), Boxed(ones)});
    Notify(NOTIFY::SubmitExpItem, {Boxed(std::string("5,a")), Boxed(std::string("1,1"))});
    // The five requests above are all refused: two are reported by lines of their own and three by
    // "nothing is sent", which the counts below add up to.
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(log.Count("OnSubmitItem guid error"), 1u);
    EXPECT_EQ(log.Count("OnSubmitItem num error"), 1u);
    EXPECT_EQ(log.Count("nothing is sent"), 3u) << log.Text();

    // 65,535 pairs are the most one submission holds; 256 are well within it.
    many = many.substr(0, many.rfind(','));
    ones = ones.substr(0, ones.rfind(','));
    Notify(NOTIFY::SubmitExpItem, {Boxed(many), Boxed(ones)});
    std::string some;
    std::string someOnes;
    // At 256 a count held in 8 bits would wrap to 0.
    for (int i = 0; i < 256; ++i)
    {
        some += (i == 0 ? "" : ",") + std::to_string(i + 1);
        someOnes += (i == 0 ? "" : ",") + std::string("1");
    }
    Notify(NOTIFY::SubmitExpItem, {Boxed(some), Boxed(someOnes)});
    // Kept in a variable because a second call to Sent() would only report what came after this
    // one.
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    // A search limited to position 0 is a prefix check, which avoids comparing the huge lists. The
    // closing space keeps a longer number from matching.
    EXPECT_EQ(sent[0].rfind("submit 65535 ", 0), 0u);
    EXPECT_EQ(sent[1].rfind("submit 256 ", 0), 0u);
}

TEST_F(GuardRequestsTest, OperationAnswersShowTheServersTextFirst)
{
    auto failed = GuardOpeAck::Create();
    failed->guid = guard;
    failed->operation_type = 5;
    failed->errcode = 3;
    failed->errmsg = "不能遣散";
    // The answer travels as a real frame, so its decoding is tested along with its handling.
    Receive(GuardOpeAck::protocolid, NetManagerSupport::Body(*failed));
    auto done = GuardOpeAck::Create();
    done->operation_type = 5;
    Receive(GuardOpeAck::protocolid, NetManagerSupport::Body(*done));
    std::vector<Raised> answers;
    for (const Raised& entry : TakeRaised())
    {
        // Receive() closes each answer with an attribute notice of its own, and the updates those
        // raise would mix with the answers compared here.
        if (entry.id != Id(GM::GuardAttrUpdate))
        {
            answers.push_back(entry);
        }
    }
    // The failed operation gives the server's text first and then its operation type. The
    // successful one raises the same message without arguments, even though its type was set to 5
    // too.
    EXPECT_EQ(answers,
              (std::vector<Raised>{
                  BubbleOf("不能遣散"), {Id(GM::RecvGuardOpeAck), {"5"}}, {Id(GM::RecvGuardOpeAck), {}}}));

    auto refused = LineupOpeAck::Create();
    refused->errcode = 1;
    refused->errmsg = "阵容已满";
    Receive(LineupOpeAck::protocolid, NetManagerSupport::Body(*refused));
    auto fine = LineupOpeAck::Create();
    Receive(LineupOpeAck::protocolid, NetManagerSupport::Body(*fine));
    // Only the refused lineup operation speaks; the accepted one adds no bubble.
    EXPECT_EQ(Bubbles(), (std::vector<std::string>{"阵容已满"}));
}

// Builds on GuardFixture rather than on GuardRequestsTest, so there are no rows or bag items here
// and the requests are judged by their texts alone.
class GuardScriptRequestsTest : public CorvaTest::ScriptFaceFixture<GuardFixture>
{
};

// The guard requests parse their texts strictly: one that is no number of its field refuses the request
// with a line, and the server takes only the requests that read.
TEST_F(GuardScriptRequestsTest, ATextThatIsNoNumberOfItsFieldSendsNothing)
{
    // The arguments are pasted into the Lua source as they are, so text values must bring their
    // own quotes. Each call ends in a line break, which lets a case chain several requests in one
    // chunk.
    const auto send = [](NOTIFY id, const std::string& arguments)
    { return "GameGeneralScriptUtility.SendNotify(" + std::to_string(Id(id)) + ", " + arguments + ")\n"; };
    struct Case
    {
        std::string chunk;
        std::vector<std::string> requests;
        std::vector<std::string> lines;
    };
    // The first case sends a refused request and then a good one, showing that a refusal does not
    // stop what follows. The other cases spoil one field each and expect no request at all.
    const std::vector<Case> cases = {
        {send(NOTIFY::GuardOpeReq, "'4x2', '1'") + send(NOTIFY::GuardOpeReq, "'42', '3'"),
         {"ope 42 3"},
         {"OnGuardOperate: parameter 0 is missing or not a number of its kind; nothing is sent"}},
        {send(NOTIFY::GuardLineUpOperate, "'1', '2', 'Mine', '7', 'g5', '0'"),
         {},
         {"OnGuardLineUpOperate: parameter 4 is missing or not a number of its kind; nothing is sent"}},
        {send(NOTIFY::GuardTrainReq, "'42', '2', '1', '11x', '1'"),
         {},
         {"OnGuardTrainReq: an item GUID or amount is not a number; nothing is sent"}},
        {send(NOTIFY::SubmitExpItem, "'5,a', '1,1'"),
         {},
         {"OnSubmitItem: an item GUID is not a number; nothing is sent"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.chunk);
        EXPECT_EQ(Lua(c.chunk + "return ''"), "");
        // After the chunk: Lua() keeps a capture of its own while it runs.
        CorvaTest::CDebugCapture lines;
        // The script's requests are handled in this frame and not while the chunk runs, which is
        // why a capture opened after the chunk still gets their lines.
        Step();
        EXPECT_EQ(Sent(), c.requests);
        std::vector<std::string> warnings;
        for (const auto& line : lines.Lines())
        {
            // Plain log lines are passed over, so the comparison holds only warnings and worse and
            // must match them exactly, order included.
            if (line.kind != CorvaFramework::LogKind::Log)
            {
                warnings.push_back(line.text);
            }
        }
        EXPECT_EQ(warnings, c.lines);
    }
}

} // namespace
