// The marriage manager on a client connected to a loopback game server: the windows' operations, the
// confirmation boxes of the checked operations, the wedding steps and the wedding start.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/log/CDebug.h"
#include "tables/world.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/game/marriage/MarriageTestSupport.h"

namespace
{

using namespace MarriageTest;
using Platform::Runtime::Boxed;
using Strings = std::vector<std::string>;

// The marriage manager is driven from two sides: window notices go over the bus, and check
// answers, steps and wedding starts arrive as server frames. A check leads to a confirmation or
// error box or to nothing, a valid step can play a script, and a wedding start turns on story mode
// and requests step 1. Checks depend on the own role and its team, so tests set those up before
// the answer arrives. Results are read from Boxes, Sent, the fixture's movie and story mode
// records, and the captured log.
constexpr uint16_t ManTemplate = 3;

// Counts log texts, not occurrences: a text that holds the fragment twice still counts once.
size_t Logged(const CorvaTest::CDebugCapture& log, const std::string& fragment)
{
    const std::vector<std::string> texts = log.Texts();
    return static_cast<size_t>(std::count_if(texts.begin(), texts.end(),
                                             [&](const std::string& text)
                                             { return text.find(fragment) != std::string::npos; }));
}

// Builds the one-line form in which Boxes gives a marriage question. Only the text and the two
// button callbacks vary; the rest is the same for every question here.
std::string Box(const std::string& text, const std::string& ok, const std::string& cancel)
{
    return "NeedSure|结婚|" + text + "|MainUI|" + ok + "|" + cancel +
           "|NoCoverClose|确定|取消|提示|130|46|178,92,30,255|0||0";
}

class MarryDataManagerTest : public MarriageFixture
{
protected:
    // The role table is shared by the whole process, so the template a test adds must be gone
    // before the next test runs.
    void TearDown() override
    {
        roleDataPool::Instance().Clear();
        MarriageFixture::TearDown();
    }
    // The amount matters only for the question that quotes it; an error code other than 0 makes
    // the check a failed one.
    void Check(uint8_t type, int32_t errcode = 0, uint64_t gold = 0)
    {
        auto ack = CoupleCheckAck::Create();
        ack->type = type;
        ack->errcode = errcode;
        ack->bind_gold = gold;
        ReceiveGS({Frame(*ack)});
    }
    void StepNotice(uint8_t step)
    {
        auto notice = MarryStepNtf::Create();
        notice->step = step;
        ReceiveGS({Frame(*notice)});
    }
    // This attribute of the own role is separate from the member list that ReceiveTeam fills, and
    // the marriage check needs both.
    void InTeam(bool hasTeam)
    {
        SetAttr(self, CorvaGame::Logic_define::role_attr::role_has_team, hasTeam ? 1 : 0);
    }
    // Sex 1 makes a role with this template a man, so his spouse is addressed as 娘子.
    static void MakeMan(uint16_t id)
    {
        auto man = std::make_shared<role>();
        man->Id = id;
        man->Level = 1;
        man->Sex = 1;
        roleDataPool::Instance().Add(id, 1, man);
    }
};

TEST_F(MarryDataManagerTest, TheWindowIndexPicksTheOperationAndOnlyFlagOneSaysYes)
{
    // Index 0, 1 and 2 give operation 1, 2 and 3, but 3 gives 5 and 4 gives 4. Indexes 5 and -1
    // send nothing. Flags 2 and -1 count as no, so {2, 2} is sent as "couple 3 0".
    const std::vector<std::pair<int32_t, int32_t>> notices = {{0, 1}, {1, 0}, {2, 2}, {3, -1},
                                                              {4, 1}, {5, 1}, {-1, 1}};
    for (const auto& [index, flag] : notices)
    {
        Bus().Send(Id(NOTIFY::MarryOpeUpdate), {Boxed(index), Boxed(flag)});
    }
    // Without the flag the answer is no; without the index nothing is asked.
    Bus().Send(Id(NOTIFY::MarryOpeUpdate), {Boxed(1)});
    Bus().Send(Id(NOTIFY::MarryOpeUpdate), std::vector<Boxed>{});
    Step();
    EXPECT_EQ(Sent(),
              (Strings{"couple 1 1", "couple 2 0", "couple 3 0", "couple 5 0", "couple 4 1", "couple 2 0"}));
}

TEST_F(MarryDataManagerTest, TheDivorceChecksAskWithTheSpouseAndTheWordForTheSex)
{
    self->Data()->SetSpouseName("<b>阿#");
    // Angle brackets and the hash sign of the stored name appear full-width in the questions, so a
    // player's name cannot act as markup.
    const std::string spouse = "＜b＞阿＃";
    Check(2, 0, 5000);
    Check(3);
    Check(4);
    Check(5);
    Check(1); // the marriage itself and the types past the suit ask nothing
    Check(6);
    Check(7);
    // No template has been set up for the own role yet, and the spouse is then called 夫君.
    EXPECT_EQ(Boxes(),
              (Strings{Box("离婚需要各自交纳5000银币的离婚费用，您是否确定与" + spouse + "离婚？",
                           "OnMarryIsDivorceYes", "OnMarryIsDivorceNo"),
                       Box("您是否要发起对您的夫君" + spouse + "的离婚起诉？", "OnMarryIsDivorce2Yes",
                           "OnMarryIsDivorce2No"),
                       Box("您是否要消耗“休书”，与" + spouse + "直接离婚？", "OnMarryUseXiushuYes",
                           "OnMarryUseXiushuNo"),
                       Box("离婚需要交纳$XXXXXX$银币的离婚费用，您是否确认与您的夫君" + spouse + "离婚？",
                           "OnMarryUseMoneyAnswerYes", "OnMarryUseMoneyAnswerNo")}))
        << "shown first, then queued in order";

    MakeMan(ManTemplate);
    self->SetTemplateID(ManTemplate);
    Check(3);
    // Same check and same spouse as before; only the own role's template changed, and with it the
    // word for the spouse.
    EXPECT_EQ(Boxes().back(), Box("您是否要发起对您的娘子" + spouse + "的离婚起诉？", "OnMarryIsDivorce2Yes",
                                  "OnMarryIsDivorce2No"));
}

TEST_F(MarryDataManagerTest, TheMarriageCheckAsksOnlyInATeamOfTwoNamingThePartner)
{
    InTeam(true);
    ReceiveTeam({{SelfId, "Me"}, {OtherId, "Ot<i>her"}, {ThirdId, "Third"}});
    Check(0);
    EXPECT_TRUE(Boxes().empty()) << "a team of three";

    ReceiveTeam({{SelfId, "Me"}, {OtherId, "Ot<i>her"}});
    InTeam(false);
    Check(0);
    EXPECT_TRUE(Boxes().empty()) << "the own role has no team";

    // The team of two received above still stands, so the attribute alone makes the difference.
    // The question names the other member, not the own role.
    InTeam(true);
    Check(0);
    EXPECT_EQ(Boxes(),
              Strings{Box("您是否确定与Ot＜i＞her结婚？", "OnMarryIsPromisedYes", "OnMarryIsPromisedNo")});
}

TEST_F(MarryDataManagerTest, AFailedCheckShowsOnlyItsErrorWhateverItsType)
{
    InTeam(true);
    // Together with the attribute this meets every condition of the marriage question, so its
    // absence below is due to the error code.
    ReceiveTeam({{SelfId, "Me"}, {OtherId, "Other"}});
    CorvaTest::CDebugCapture log;
    Check(0, 987654); // no code of the table
    const Strings boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    // A search that may match only at position 0 tests how the text begins. The error text in the
    // middle is left out of the comparison.
    EXPECT_EQ(boxes[0].rfind("DonotNeedSure||", 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find("||||Basic|确定|取消|提示|130|46|178,92,30,255|0||0"), std::string::npos)
        << boxes[0];
    EXPECT_EQ(Logged(log, ", Error Code : 987654"), 1u);
}

TEST_F(MarryDataManagerTest, ValidStepsPlayTheConfiguredScriptAndOthersAreLoggedAndIgnored)
{
    StepNotice(2);
    // The step is stored even when there is no script to play.
    EXPECT_EQ(Marry().GetMarryStep(), 2);
    EXPECT_TRUE(movies.empty()) << "no setting, no script";

    SetGlobal(MarryDataManager::MarryFunctionSetting, "WeddingMovie");
    StepNotice(3);
    CorvaTest::CDebugCapture log;
    StepNotice(0);
    StepNotice(7);
    EXPECT_EQ(Logged(log, "Marry步骤参数异常！"), 2u);
    // Steps 0 and 7 lie just outside the accepted values; they neither replace step 3 nor play
    // anything.
    EXPECT_EQ(Marry().GetMarryStep(), 3);
    StepNotice(6);
    EXPECT_EQ(Logged(log, "进入结婚流程，当前步骤：6"), 1u);
    // One script each for steps 3 and 6, none for step 2, which came before the setting, and none
    // for the refused ones.
    EXPECT_EQ(movies, (Strings{"WeddingMovie", "WeddingMovie"}));

    Marry().Clear(); // a reset of the game data keeps the step
    EXPECT_EQ(Marry().GetMarryStep(), 6);
    CorvaFramework::CDebug::IsTestState = true;
    Marry().OnRequestNextMarryStep();
    Marry().OnReqMarryStepSet(257); // the low 8 bits go
    EXPECT_EQ(Logged(log, "------>请求结婚步骤：257"), 1u);
    // The next step is the stored one plus one, 6 + 1 = 7; the request goes out although a
    // received 7 is refused. 257 is 256 + 1, so its low 8 bits leave 1, while the log shows the
    // full number.
    EXPECT_EQ(Sent(), (Strings{"step 7", "step 1"}));
}

TEST_F(MarryDataManagerTest, TheWeddingStartsOnlyForTheOwnRoleNamedAsEitherPartner)
{
    struct Case
    {
        std::string role1;
        std::string role2;
        bool starts;
    };
    // The last row differs from the own name only in case, so the comparison must be exact.
    const std::vector<Case> cases = {
        {"Me", "Other", true}, {"Other", "Me", true}, {"Other", "Third", false}, {"me", "ME", false}};
    for (const Case& c : cases)
    {
        auto notice = MarryInfoNtf::Create();
        notice->role1_name = c.role1;
        notice->role2_name = c.role2;
        ReceiveGS({Frame(*notice)});
        EXPECT_EQ(storyModes, c.starts ? std::vector<bool>{true} : std::vector<bool>{})
            << c.role1 << " " << c.role2;
        EXPECT_EQ(Sent(), c.starts ? Strings{"step 1"} : Strings{}) << c.role1 << " " << c.role2;
        // The hook keeps adding to this record, so without clearing it the next row would also see
        // this one's start.
        storyModes.clear();
    }

    // Without a movie manager the story mode is only logged, and the step still goes.
    MarriageHooks::Current().SetStoryMode = nullptr;
    CorvaTest::CDebugCapture log;
    auto notice = MarryInfoNtf::Create();
    // The second name is not set: one matching partner is enough.
    notice->role1_name = "Me";
    ReceiveGS({Frame(*notice)});
    EXPECT_EQ(Logged(log, "no movie manager"), 1u);
    EXPECT_EQ(Sent(), Strings{"step 1"});
}

TEST_F(MarryDataManagerTest, WithoutTheOwnRoleChecksAndTheWeddingStartAreIgnored)
{
    InTeam(true);
    ReceiveTeam({{SelfId, "Me"}, {OtherId, "Other"}});
    // The team attribute is written through the own role, so it has to be set before the roles are
    // deleted.
    Roles().DeleteAllRole(false);
    ASSERT_EQ(Roles().Self(), nullptr);
    Check(0);
    // With an own role this failed check would show its error box; here even that stays away.
    Check(3, 987654);
    auto notice = MarryInfoNtf::Create();
    notice->role1_name = "Me";
    ReceiveGS({Frame(*notice)});
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(storyModes.empty());
    EXPECT_EQ(Sent(), Strings{});
}

} // namespace
