// The disciple manager and the master and apprentice notices on a client connected to a loopback game
// server: the declaration, the candidate lists, the two requests, the offer box and the mentor lists.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "framework/log/ReceivedValueLine.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/game/marriage/MarriageTestSupport.h"

namespace
{

using namespace MarriageTest;
using Strings = std::vector<std::string>;

// Notices reach the disciple manager as frames through ReceiveGS or by a direct call of a handler,
// and the tests compare what is stored, raised and sent. Candidates end up in the manager and are
// read through Names, while the mentor lists end up in the own role's data. A notice carries its
// counts apart from its lists, and the two kinds treat a disagreement differently: a candidate
// count beyond the list reads what is there, while a mentor count beyond its list drops the whole
// notice.
PLAYER_VOET_INFO::Ptr Candidate(uint64_t guid, const std::string& name, uint32_t votes)
{
    auto info = PLAYER_VOET_INFO::Create();
    info->guid = guid;
    info->name = name;
    info->votes = votes;
    info->words = name + "的宣言";
    info->join_time = 1700000000;
    return info;
}

// The candidates (guid, name, votes) in that order.
DeclarationInfoNtf::Ptr Candidates(const std::vector<std::tuple<uint64_t, std::string, uint32_t>>& specs)
{
    auto notice = DeclarationInfoNtf::Create();
    // Taken from the list so that the two agree; a test of a wrong count overwrites it afterwards.
    notice->cnt = static_cast<uint16_t>(specs.size());
    for (const auto& [guid, name, votes] : specs)
    {
        notice->player_infos.push_back(Candidate(guid, name, votes));
    }
    return notice;
}

// Only GUID and name differ between briefs, so the tests tell stored entries apart by name.
MENTOR_BRIEF::Ptr Brief(uint64_t guid, const std::string& name)
{
    auto brief = MENTOR_BRIEF::Create();
    brief->guid = guid;
    brief->sn = 7;
    brief->name = name;
    brief->level = 40;
    brief->fight_value = 900;
    return brief;
}

class DiscipleDataManagerTest : public MarriageFixture
{
protected:
    // Name and votes are joined in the stored order, for example "乙:3", so a single comparison
    // covers the order, the number of candidates and their votes.
    static Strings Names()
    {
        Strings names;
        for (const auto& info : Disciples().GetDisciplePlayers())
        {
            names.push_back(info->name + ":" + std::to_string(info->votes));
        }
        return names;
    }
};

TEST_F(DiscipleDataManagerTest, TheDeclarationAndTheCandidatesFollowTheServerAndSurviveAReset)
{
    auto declaration = MyDeclarationNtf::Create();
    declaration->words = "收徒";
    ReceiveGS({Frame(*declaration), Frame(*Candidates({{9, "乙", 3}, {4, "甲", 8}}))});
    EXPECT_EQ(Disciples().GetMyDeclaration(), "收徒");
    EXPECT_EQ(Names(), (Strings{"乙:3", "甲:8"})) << "the server's order, unsorted";
    // This refers to the entry the manager holds, so it is read before the empty notice further
    // down replaces the list.
    const auto& first = *Disciples().GetDisciplePlayers()[0];
    EXPECT_EQ(first.guid, 9u);
    EXPECT_EQ(first.words, "乙的宣言");
    EXPECT_EQ(first.join_time, 1700000000u);
    // Both frames came in one call, and the messages follow the order of the frames.
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{{Id(GM::DiscipleDeclarationUpdate), {}},
                                                 {Id(GM::DiscipleVoteUpdate), {}}}));

    // Requests change nothing locally.
    Disciples().SendUpdateDeclaration("新宣言");
    Disciples().SendDiscipleVote(4);
    EXPECT_EQ(Sent(), (Strings{"declare 新宣言", "vote 4"}));
    EXPECT_EQ(Disciples().GetMyDeclaration(), "收徒");
    // The vote for 4 is on its way, yet 甲 stays at 8: votes change only with the next candidate
    // notice.
    EXPECT_EQ(Names(), (Strings{"乙:3", "甲:8"}));

    // Nothing of the game data's reset reaches the disciple manager.
    MarryDataManager::Instance().Clear();
    EXPECT_EQ(Names(), (Strings{"乙:3", "甲:8"}));

    // An empty notice is a valid one: it replaces the list with nothing and still raises the
    // update.
    ReceiveGS({Frame(*Candidates({}))});
    EXPECT_TRUE(Disciples().GetDisciplePlayers().empty());
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{{Id(GM::DiscipleVoteUpdate), {}}}));
}

TEST_F(DiscipleDataManagerTest, ACountBeyondTheCarriedCandidatesReadsTheCarriedOnes)
{
    auto notice = Candidates({{1, "甲", 1}, {2, "乙", 2}});
    notice->cnt = 5;
    // Calling the handler directly keeps the count of 5 beside two entries; both are read and
    // nothing beyond them.
    Disciples().OnRecv_DeclarationInfoNtf(*notice);
    EXPECT_EQ(Names(), (Strings{"甲:1", "乙:2"}));
    // A count below the list limits it too, and the new result replaces the two stored before.
    notice->cnt = 1;
    Disciples().OnRecv_DeclarationInfoNtf(*notice);
    EXPECT_EQ(Names(), Strings{"甲:1"});
}

TEST_F(DiscipleDataManagerTest, AnOfferedMasterIsAskedAboutWithTheNameMadeInert)
{
    auto offer = ApprenticeNtf::Create();
    offer->master_guid = OtherId;
    // The name carries markup of its own. In the box its angle brackets become full-width ones and
    // show as plain text, while the colour tag that the box puts around the name stays real
    // markup.
    offer->master_name = "师<color=red>父";
    ReceiveGS({Frame(*offer)});
    EXPECT_EQ(Boxes(),
              Strings{"DonotNeedSure|Regist|是否拜<color=#37A0F8>师＜color=red＞父</color>为师呢？|MainUI|"
                      "OnSureBeApprentice|OnRejectBeApprentice|NoCoverClose|确定|取消|提示|130|46|"
                      "178,92,30,255|0||0"});
}

TEST_F(DiscipleDataManagerTest, TheMentorNoticesReachTheWindowsAndTheOwnRole)
{
    auto release = ReliverNtf::Create();
    release->reliver_type = 2;
    release->target_guid = OtherId;
    release->target_name = "徒弟";
    // Negative on purpose: the message must carry it as the signed text "-5".
    release->need_bind_gold = -5;
    auto confirm = MentorRegisterConfirmNtf::Create();
    confirm->type = 1;
    auto info = MentorRegisterInfoNtf::Create();
    info->master_num = 1;
    info->master_info.push_back(Brief(OtherId, "师父"));
    info->apprentice_num = 2;
    info->apprentice_info.push_back(Brief(ThirdId, "大徒"));
    info->apprentice_info.push_back(Brief(ThirdId + 1, "二徒"));
    ReceiveGS({Frame(*release), Frame(*confirm), Frame(*info)});
    // The release notice passes on type, gold and name in that order, all as texts; the target's
    // GUID is not among them.
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{{Id(GM::ReliverMentorOrApprentice), {"2", "-5", "徒弟"}},
                                                 {Id(GM::RegisterMentorOrApprentice), {"1"}},
                                                 {Id(GM::MentorRegisterInfoNtf), {}}}));
    const auto& masters = self->Data()->MasterInfo();
    // Stops the test before the entry is read from a list that may be empty.
    ASSERT_EQ(masters.size(), 1u);
    EXPECT_EQ(masters[0].name, "师父");
    EXPECT_EQ(masters[0].fight_value, 900u);
    ASSERT_EQ(self->Data()->ApprenticeInfo().size(), 2u);
    EXPECT_EQ(self->Data()->ApprenticeInfo()[1].name, "二徒");

    // A count below its list reads that many; both counts 0 empty both lists.
    info->apprentice_num = 1;
    // With the count at 1 only the first apprentice is read, so 二徒 disappears and 大徒 stays. The
    // lists are replaced, not added to, which is why there is still one master.
    DiscipleDataManager::OnRecv_MentorRegisterInfoNtf(*info);
    EXPECT_EQ(self->Data()->MasterInfo().size(), 1u);
    ASSERT_EQ(self->Data()->ApprenticeInfo().size(), 1u);
    EXPECT_EQ(self->Data()->ApprenticeInfo()[0].name, "大徒");
    auto none = MentorRegisterInfoNtf::Create();
    ReceiveGS({Frame(*none)});
    EXPECT_TRUE(self->Data()->MasterInfo().empty());
    EXPECT_TRUE(self->Data()->ApprenticeInfo().empty());
    // One message comes from the direct call and one from the received empty notice.
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{{Id(GM::MentorRegisterInfoNtf), {}},
                                                 {Id(GM::MentorRegisterInfoNtf), {}}}));
}

TEST_F(DiscipleDataManagerTest, AMentorCountAboveItsListDropsTheWholeNoticeWithOneLine)
{
    auto stored = MentorRegisterInfoNtf::Create();
    stored->master_num = 1;
    stored->master_info.push_back(Brief(OtherId, "师父"));
    stored->apprentice_num = 1;
    stored->apprentice_info.push_back(Brief(ThirdId, "大徒"));
    // Stores a valid pair of lists first, so that each faulty notice has something it could
    // wrongly overwrite. The message it raises is dropped, leaving the check in the loop to see
    // only what the faulty notices raise.
    ReceiveGS({Frame(*stored)});
    TakeRaised();
    struct Case
    {
        uint8_t masters;
        uint8_t apprentices;
        std::string line;
    };
    for (const Case& c : std::vector<Case>{
             {3, 1, "MentorRegisterInfoNtf: counts 3 and 1 but 1 masters and 1 apprentices carried; dropped"},
             // The masters would be read whole, yet they stay the old ones too.
             {1, 200,
              "MentorRegisterInfoNtf: counts 1 and 200 but 1 masters and 1 apprentices carried; dropped"},
         })
    {
        CorvaFramework::ReceivedValueLine::ForgetAll();
        // The capture lives for one round of the loop, so the line compared below belongs to this
        // case alone.
        CorvaTest::CDebugCapture log;
        auto faulty = MentorRegisterInfoNtf::Create();
        faulty->master_num = c.masters;
        // Names and GUIDs differ from the stored ones, so even a half-applied notice would be
        // seen.
        faulty->master_info.push_back(Brief(OtherId + 10, "新师父"));
        faulty->apprentice_num = c.apprentices;
        faulty->apprentice_info.push_back(Brief(ThirdId + 10, "新徒"));
        DiscipleDataManager::OnRecv_MentorRegisterInfoNtf(*faulty);
        // The complete list of errors is compared, so a second line would fail as well as a
        // missing one.
        EXPECT_EQ(log.Errors(), Strings{c.line});
        ASSERT_EQ(self->Data()->MasterInfo().size(), 1u);
        EXPECT_EQ(self->Data()->MasterInfo()[0].name, "师父");
        ASSERT_EQ(self->Data()->ApprenticeInfo().size(), 1u);
        EXPECT_EQ(self->Data()->ApprenticeInfo()[0].name, "大徒");
        // Nothing changed, so the windows are not told to refresh.
        EXPECT_TRUE(TakeRaised().empty());
    }
}

} // namespace
