// The guard notices through a loopback game server and the manager's own handlers: records made by
// attribute notices, the dismissal and lineup bubbles, the stored lineups and the plain queries.

#include "platform/runtime/FormatException.h"
#include "tables/settings_game.h"
#include "tests/game/growth/GuardTestSupport.h"

namespace
{

using namespace GuardTest;

class GuardNoticesTest : public GuardFixture
{
protected:
    void SetUp() override
    {
        GuardFixture::SetUp();
        // Guards 1 and 2 have their rows at the default level, while guard 3 has one at level 200
        // only. The tests use 3 to tell lookups that fall back to level 200 from those that do
        // not.
        AddGuardRow({.id = 1, .type = 0});
        AddGuardRow({.id = 2, .type = 1});
        AddGuardRow({.id = 3, .type = 2, .level = 200});
    }
    // Calls the manager's handler directly, without the server, so its effects are complete when
    // this returns and no Receive is needed.
    static void Guard(const GuardSpec& spec) { Guards().OnRecv_GuardInfoNtf(*GuardNotice(spec)); }
    // Names and values are parallel lists, value i belonging to name i. The count is taken from
    // the names, so both must have the same length.
    static RoleAttrNtf::Ptr Attributes(uint64_t guid, std::vector<uint16_t> names,
                                       std::vector<int32_t> values)
    {
        auto notice = RoleAttrNtf::Create();
        notice->role_guid = guid;
        notice->num = static_cast<uint16_t>(names.size());
        notice->attr_name = std::move(names);
        notice->attr_value = std::move(values);
        return notice;
    }
};

TEST_F(GuardNoticesTest, StartingTellsTheWindowsOnceAndClearKeepsTheCurrentIndex)
{
    // The fixture's manager has already started, so a fresh one is needed to see what its start
    // raises.
    GuardDataManager::ResetInstanceForTests();
    Guards().Initialization();
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{{Id(GM::GuardAttrUpdate), {}}}));

    Guard({.templateId = 1, .guid = GuardGuid(1), .active = 1});
    Guards().OnRecvLineupInfo(*LineupNotice(2, {LineupSpec{2, "Two", {GuardGuid(1), 0, 0, 0}}}));
    // Clear drops guards, attributes and lineups, but the current index of 2 survives, although no
    // lineup 2 is stored any more.
    Guards().Clear();
    EXPECT_EQ(Guards().GetGuardInfo_ById(1), nullptr);
    EXPECT_EQ(Guards().GetGuardAttribute_ByGuid(std::to_string(GuardGuid(1))), nullptr);
    EXPECT_EQ(Guards().GetLineIndex(), std::nullopt);
    EXPECT_TRUE(Guards().LineInfo().empty());
    EXPECT_EQ(Guards().GetCurrentLineIndex(), 2);
}

TEST_F(GuardNoticesTest, AnAttributeNoticeBeforeTheGuardNoticeMakesTheRecordThatTheGuardNoticeKeeps)
{
    const uint64_t guid = GuardGuid(7);
    // id keeps its low 16 bits; 2 (role_sex) is no guard attribute.
    const auto notice = Attributes(guid, {0, 1, 51, 89, 215, 2}, {45, 0x10001, 900, 1234, 3, 1});
    Receive(RoleAttrNtf::protocolid, NetManagerSupport::Body(*notice));
    // The record is found by GUID before any guard notice has named that guard, so attributes that
    // arrive early are not lost.
    const auto record = Guards().GetGuardAttribute_ByGuid(std::to_string(guid));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->level, 45u);
    // 0x10001 is 65537, and its low 16 bits are 1.
    EXPECT_EQ(record->id, 1);
    EXPECT_EQ(record->role_hp, 900);
    EXPECT_EQ(record->role_fight_value, 1234u);
    EXPECT_EQ(record->role_fight_status, 3);
    // The GUID is only the key under which the record is stored; an attribute notice does not
    // write it into the record.
    EXPECT_EQ(record->guid, 0u);
    const auto updates = TakeRaised();
    ASSERT_FALSE(updates.empty());
    // Only the first message is checked, as the update may be followed by others.
    EXPECT_EQ(updates.front(), (Raised{Id(GM::GuardAttrUpdate), {std::to_string(guid)}}));

    // Sent after the attributes on purpose: a guard notice that made a new record would set the
    // level of 45 back to 0.
    Receive(GuardInfoNtf::protocolid, NetManagerSupport::Body(*GuardNotice({.templateId = 1, .guid = guid})));
    ASSERT_NE(Guards().GetGuardInfo_ById(1), nullptr);
    EXPECT_EQ(Guards().GetGuardAttribute_ByGuid(std::to_string(guid))->level, 45u)
        << "the guard notice keeps the attributes that came first";
    EXPECT_EQ(Guards().GetGuardInfo_ById(1)->custom->buf, (std::vector<uint8_t>{7, 9}));

    // A role that is no guard gets no attribute record.
    Receive(RoleAttrNtf::protocolid, NetManagerSupport::Body(*Attributes(SelfId + 5, {0}, {3})));
    // Attribute notices come for other roles too, and without this check on the GUID each of them
    // would leave a guard record behind.
    EXPECT_EQ(Guards().GetGuardAttribute_ByGuid(std::to_string(SelfId + 5)), nullptr);
}

TEST_F(GuardNoticesTest, AGuardNoticeNeedsARowAtLevelOneOrTwoHundred)
{
    // There is no level 1 row for template 3, so the notice is accepted through the second lookup.
    Guard({.templateId = 3, .guid = GuardGuid(3)});
    EXPECT_NE(Guards().GetGuardInfo_ById(3), nullptr) << "the level 200 row serves";
    EXPECT_NE(Guards().GetGuardAttribute_ByGuid(std::to_string(GuardGuid(3))), nullptr);
    // The argument is the template id, not the GUID that the attribute update carries.
    EXPECT_EQ(TakeRaised().back(), (Raised{Id(GM::GuardInfoUpdate), {"3"}}));

    // Template 9 has no row at either level. The notice is dropped whole: neither the guard nor
    // its attributes are stored, and nothing is raised.
    Guard({.templateId = 9, .guid = GuardGuid(9)});
    EXPECT_EQ(Guards().GetGuardInfo_ById(9), nullptr);
    EXPECT_EQ(Guards().GetGuardAttribute_ByGuid(std::to_string(GuardGuid(9))), nullptr);
    EXPECT_EQ(log.Count("侍从Id不存在：9"), 1u);
    EXPECT_TRUE(TakeRaised().empty());
}

TEST_F(GuardNoticesTest, DismissingAGuardWhileTheGuardWindowIsOpenShowsItsName)
{
    struct Case
    {
        bool window;
        uint8_t before;
        uint8_t after;
        std::vector<std::string> bubbles;
    };
    // The bubble needs all three: the window open, a stored state of 1 and a new state of 0. Each
    // of the other cases changes one part of that and stays silent.
    const std::vector<Case> cases = {
        {true, 1, 0, {"您遣散了侍从：G1"}},
        {false, 1, 0, {}},
        {true, 0, 1, {}},
        {true, 1, 1, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.window) + " " + std::to_string(c.before) + "->" +
                     std::to_string(c.after));
        // Without this the guard of the previous case would still be stored, and the first notice
        // below could itself count as a dismissal.
        Guards().Clear();
        if (c.window)
        {
            OpenWnd(GuardDataManager::GuardWnd);
        }
        else
        {
            CloseWnd(GuardDataManager::GuardWnd);
        }
        Guard({.templateId = 1, .guid = GuardGuid(1), .active = c.before});
        // Drops what the preparing notice raised, so that only the second notice is judged.
        TakeRaised();
        Guard({.templateId = 1, .guid = GuardGuid(1), .active = c.after});
        EXPECT_EQ(Bubbles(), c.bubbles);
        // The new state is stored whether or not a bubble was shown.
        EXPECT_EQ(Guards().GetGuardInfo_ById(1)->is_actived, c.after);
    }
}

TEST_F(GuardNoticesTest, ALineupNoticeShowsAtMostOneBubbleWhileTheGuardWindowIsOpen)
{
    const uint64_t a = GuardGuid(1), b = GuardGuid(2), c = GuardGuid(3);
    // Several cases change two things at once to fix which bubble wins. A new current index wins
    // over exchanged seats, and a new name wins over an emptied seat. Seats {a, b} becoming {b, a}
    // count as an exchange, not as two replacements.
    struct Case
    {
        std::string what;
        uint8_t current;
        std::vector<LineupSpec> lineups;
        // In {a, b, 0, 0} to {c, b, a, 0} seat 0 is replaced and seat 2 is filled, and the filled
        // seat is what gets reported. A lineup without changes does not end the search, so the
        // second lineup's change from c to b still shows. Lineup 5 has no stored state to compare
        // with and gives no bubble.
        std::vector<std::string> bubbles;
    };
    // Stored before each case: lineup 1 "One" {a, b, 0, 0} is current, lineup 2 "Two" {c, 0, 0, 0}.
    const std::vector<Case> cases = {
        {"current index changes", 2, {LineupSpec{1, "One", {b, a, 0, 0}}}, {"设置当前阵容成功"}},
        {"renamed", 1, {LineupSpec{1, "Uno", {0, b, 0, 0}}}, {"阵容改名成功"}},
        {"seats exchanged", 1, {LineupSpec{1, "One", {b, a, 0, 0}}}, {"阵容中的侍从交换站位成功"}},
        {"one seat replaced", 1, {LineupSpec{1, "One", {c, b, 0, 0}}}, {"阵容中的侍从替换成功"}},
        {"into an empty seat after a change", 1, {LineupSpec{1, "One", {c, b, a, 0}}}, {"侍从上阵成功"}},
        {"out of a seat", 1, {LineupSpec{1, "One", {a, 0, 0, 0}}}, {"侍从下阵成功"}},
        {"first lineup unchanged, second changed",
         1,
         {LineupSpec{1, "One", {a, b, 0, 0}}, LineupSpec{2, "Two", {b, 0, 0, 0}}},
         {"阵容中的侍从替换成功"}},
        {"a lineup not stored yet", 1, {LineupSpec{5, "Five", {a, 0, 0, 0}}}, {}},
        {"nothing changed", 1, {LineupSpec{1, "One", {a, b, 0, 0}}}, {}},
    };
    OpenWnd(GuardDataManager::GuardWnd);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        Guards().Clear();
        Guards().OnRecvLineupInfo(
            *LineupNotice(1, {LineupSpec{1, "One", {a, b, 0, 0}}, LineupSpec{2, "Two", {c, 0, 0, 0}}}));
        // Clear keeps the current index, which is 2 after the first case, so storing the starting
        // lineups can change it back to 1. Whatever that raised is dropped here.
        TakeRaised();
        Guards().OnRecvLineupInfo(*LineupNotice(test.current, test.lineups));
        EXPECT_EQ(Bubbles(), test.bubbles);
    }

    CloseWnd(GuardDataManager::GuardWnd);
    // Changes both the current index and a name, either of which would show a bubble with the
    // window open. The seat update is still raised, so other listeners keep up.
    Guards().OnRecvLineupInfo(*LineupNotice(3, {LineupSpec{1, "Other", {0, 0, 0, 0}}}));
    const auto closed = TakeRaised();
    EXPECT_EQ(closed, (std::vector<Raised>{{Id(GM::GuardSeatInfoUpdate), {}}}))
        << "no bubble with the window closed";
}

TEST_F(GuardNoticesTest, TheLineupNoticeStoresLineupsByIndexAndTheCurrentSeats)
{
    // Before the first notice there is no index at all, and the list queries answer with no value
    // rather than an empty list.
    EXPECT_EQ(Guards().GetCurrentLineIndex(), GuardDataManager::InvalidLineupIndex);
    EXPECT_EQ(Guards().GetLineIndex(), std::nullopt);
    EXPECT_EQ(Guards().GetLineupGuids(1), std::nullopt);

    const uint64_t a = GuardGuid(1), b = GuardGuid(2);
    Guards().OnRecvLineupInfo(
        *LineupNotice(2, {LineupSpec{2, "Two", {a, 0, b, 0}}, LineupSpec{1, "One", {b, 0, 0, 0}},
                          LineupSpec{4, "Empty", {}}}));
    EXPECT_EQ(Guards().GetCurrentLineIndex(), 2);
    // Empty seats stay in the list as 0, so a guard's position in it is its seat: b is in the
    // third seat.
    EXPECT_EQ(Guards().LineInfo(), (std::vector<uint64_t>{a, 0, b, 0}));
    // The indexes come in the order of the notice, 2 before 1, and are not sorted.
    EXPECT_EQ(Guards().GetLineIndex(), (std::vector<uint8_t>{2, 1}))
        << "a lineup without seats is not stored";
    EXPECT_EQ(Guards().GetLineupGuids(1), (std::vector<uint64_t>{b, 0, 0, 0}));
    EXPECT_EQ(Guards().GetLineUpInfoByIndex(2)->lineup_name, "Two");

    // A later notice replaces what it names and keeps what it omits; a current index without a lineup
    // leaves no current seats.
    Guards().OnRecvLineupInfo(*LineupNotice(7, {LineupSpec{1, "Uno", {a, b, 0, 0}}}));
    EXPECT_EQ(Guards().GetLineUpInfoByIndex(1)->lineup_name, "Uno");
    EXPECT_EQ(Guards().GetLineUpInfoByIndex(2)->lineup_name, "Two");
    // The notice made 7 the current index, and the seats of lineup 2 are not kept as a stand-by.
    EXPECT_TRUE(Guards().LineInfo().empty());
}

TEST_F(GuardNoticesTest, QueriesAnswerCopiesAndNothingForBadGuidTexts)
{
    EXPECT_EQ(Guards().GetGuardGuid_Active(), std::nullopt);
    Guard({.templateId = 1, .guid = GuardGuid(1), .active = 1});
    Guard({.templateId = 2, .guid = GuardGuid(2), .active = 0});
    Guard({.templateId = 3, .guid = GuardGuid(3), .active = 1});
    EXPECT_EQ(Guards().GetGuardGuid_Active(), (std::vector<uint64_t>{GuardGuid(1), GuardGuid(3)}));
    // Only active guards count as owned: three are stored, and guard 2 is inactive.
    EXPECT_EQ(Guards().GuardCount_Have(), 2);
    EXPECT_EQ(Guards().GuardCount_HaveByType(0), 1);
    // Guard 3 is active and of type 2, but its only row is at level 200, so the count misses it,
    // while GetGuardConfig below finds that row.
    EXPECT_EQ(Guards().GuardCount_HaveByType(2), 0) << "only the level 1 row is read here";
    // Unlike the counts, the lookup by GUID also finds an inactive guard.
    EXPECT_EQ(Guards().GteInfoBy_Guid(std::to_string(GuardGuid(2)))->template_id, 2);
    EXPECT_EQ(Guards().GetGuardConfig(3)->Level, 200u);

    auto copy = Guards().GetGuardAttribute_ByGuid(std::to_string(GuardGuid(1)));
    ASSERT_NE(copy, nullptr);
    // Writing to the answer must not reach the manager's record, whose level is still 0 in the
    // next check.
    copy->level = 99;
    EXPECT_EQ(Guards().GetGuardAttribute_ByGuid(std::to_string(GuardGuid(1)))->level, 0u);

    // A bad text: GteInfoBy_Guid answers null with a warning, GetGuardAttribute_ByGuid throws the
    // runtime's parse error; a null text is null for both.
    log.Clear();
    EXPECT_EQ(Guards().GteInfoBy_Guid(std::nullopt), nullptr);
    EXPECT_EQ(Guards().GetGuardAttribute_ByGuid(std::nullopt), nullptr);
    // The three ways to be no GUID: no digits, a trailing letter, and 2^64, which is one past the
    // largest uint64_t.
    for (const std::string text : {"", "12x", "18446744073709551616"})
    {
        EXPECT_EQ(Guards().GteInfoBy_Guid(text), nullptr) << text;
        EXPECT_THROW(Guards().GetGuardAttribute_ByGuid(text), std::runtime_error) << text;
    }
    // The loop above accepts any runtime_error; these two tell a malformed text from one that is
    // too large.
    EXPECT_THROW(Guards().GetGuardAttribute_ByGuid(std::string("12x")), Platform::Runtime::FormatException);
    EXPECT_THROW(Guards().GetGuardAttribute_ByGuid(std::string("18446744073709551616")),
                 Platform::Runtime::OverflowException);
    // The two warnings come from "12x" and 2^64. GetGuardAttribute_ByGuid throws without adding
    // one.
    EXPECT_EQ(log.Count("is not a GUID"), 2u) << log.Text(); // the empty text is null without one
}

TEST_F(GuardNoticesTest, TheGuardsEffectNodeIsThePelvisNodeOfItsModel)
{
    auto row = std::make_shared<ModelBoneConfig>();
    row->MathModelID = 40;
    // Head comes first, so a lookup that took the first bone instead of matching the type would
    // answer "H".
    for (const auto& [type, path] :
         {std::pair{eModelBoneType::Head, "H"}, std::pair{eModelBoneType::Pelvis, "P"}})
    {
        auto bone = std::make_shared<ModelBone>();
        bone->BoneType = type;
        bone->NodePath = path;
        row->BoneData.push_back(bone);
    }
    ModelBoneConfigDataPool::Instance().Add(40, row);
    EXPECT_EQ(CorvaGame::RoleCustomHooks::Current().GuardEffectNodePath(40), "P");
    // A model without a row gives an empty path rather than an error.
    EXPECT_EQ(CorvaGame::RoleCustomHooks::Current().GuardEffectNodePath(41), "");
    // The pool is shared by the process, so the row is removed again. The checks above are
    // EXPECTs, which let the test reach this line even when they fail.
    ModelBoneConfigDataPool::Instance().Clear();
}

} // namespace
