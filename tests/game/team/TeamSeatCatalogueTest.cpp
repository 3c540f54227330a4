// The seat catalogue from seat table files: formations of at most five level rows, counter groups by
// whole percent, the display order under the default seat, the grid cells, and the seat notification
// with its levels, experience and bubbles.

#include <string>
#include <vector>

#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/game/team/TeamSeatTestSupport.h"

namespace
{

using CorvaGame::GM;
using CorvaGame::NOTIFY;
using CorvaGame::SeatInfo;
using CorvaGame::TeamSeatData;
using SeatTest::Id;
using SeatTest::Raised;

// A seat row of formation `lineup` at `level`, with its first counter.
std::string Row(int id, const std::string& name, int lineup, int level, const std::string& extra = "")
{
    // Icon and UpExp are derived so that expected values can be worked out by hand: id 2001 at
    // level 1 gives Icon 7001 and UpExp 100. `extra` goes in last, after the trailing space, so it
    // can hold further attributes.
    return "Id=\"" + std::to_string(id) + "\" Name=\"" + name + "\" Type=\"0\" Icon=\"" +
           std::to_string(id + 5000) + "\" LineupId=\"" + std::to_string(lineup) + "\" Level=\"" +
           std::to_string(level) + "\" UpExp=\"" + std::to_string(level * 100) + "\" " + extra;
}

// The seat data here is driven by direct calls, and what it raises is read back through a recorder
// on the message module. The catalogue is built on demand, so each test loads its table rows
// before the first call that reads it.
class TeamSeatCatalogueTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        SeatTest::ClearTables();
        CorvaGame::TeamSeatHooks::Current() = {};
        // The recorder below listens on the message module, so the kernel has to be running first.
        kernel = std::make_unique<CorvaTest::StartedKernelModules>(harness);
        recorder.Listen(*CorvaFramework::Modules::Message());
        // These two rows give attribute ids 1 and 2 their names. Any other id in a seat row, such
        // as 9, has no name to resolve to.
        SeatTest::LoadRows<basicDataPool>(folder, "basic.xml",
                                          {R"(Id="1" Name="Attack")", R"(Id="2" Name="Defence")"});
    }
    void TearDown() override
    {
        // The seat data goes while the kernel still runs, and the kernel goes before the base
        // teardown because it was started on the harness.
        seats.reset();
        SeatTest::ClearTables();
        CorvaGame::TeamSeatHooks::Current() = {};
        kernel.reset();
        CorvaTest::EngineTest::TearDown();
    }
    void LoadSeats(const std::vector<std::string>& rows)
    {
        SeatTest::LoadRows<seatDataPool>(folder, "seat.xml", rows);
    }
    void SetDefaultSeat(const std::string& value)
    {
        // The value is kept as text so that a test can also write one that is no number, such as
        // "junk".
        SeatTest::LoadRows<GameGlobalConfigDataPool>(folder, "GameGlobalConfig.xml",
                                                     {"ID=\"23\" Value=\"" + value + "\""});
    }
    std::vector<Raised> TakeRaised()
    {
        // The step comes first so that raised messages have reached the recorder before it is
        // emptied.
        Step();
        std::vector<Raised> taken;
        // Swapping leaves the recorder empty, so each call returns only what was raised since the
        // last one.
        taken.swap(recorder.raisedMessages);
        return taken;
    }
    static std::vector<std::string> Names(const std::vector<TeamSeatData::SeatPtr>& list)
    {
        std::vector<std::string> names;
        for (const auto& info : list)
        {
            names.push_back(info->Name);
        }
        return names;
    }

    CorvaTest::CDebugCapture log;
    CorvaTest::TempFolder folder{"corva-seat"};
    std::unique_ptr<CorvaTest::StartedKernelModules> kernel;
    SeatTest::BusRecorder recorder;
    std::unique_ptr<TeamSeatData> seats = std::make_unique<TeamSeatData>();
};

TEST_F(TeamSeatCatalogueTest, FormationsTakeAtMostFiveLevelRowsAndSkipRowsOutsideTheLevels)
{
    std::vector<std::string> rows;
    // Six levels are offered to a formation that holds five, so row 2006 must leave no trace in
    // the lists below.
    for (int level = 1; level <= 6; ++level)
    {
        // Each value is divided by its Coef and then by the level's place in the site lists: site
        // 1 gives -7 / 2 = -3. Site 3 uses attribute 9, which has a value but no name.
        rows.push_back(
            Row(2000 + level, "Crane", 20, level,
                "Site1Att1=\"1\" Site1Value1=\"-7\" Site1Value1Coef=\"2\" Site2Att2=\"2\" "
                "Site2Value2=\"-2147483648\" Site2Value2Coef=\"-1\" Site3Att1=\"9\" Site3Value1=\"5\""));
    }
    rows.push_back(Row(2101, "Snake", 21, 1));
    // Level 9 lies outside the levels, so this row must add nothing to Snake and be reported once.
    rows.push_back(Row(2102, "Snake", 21, 9));
    // A row whose Type is not 0 brings no formation into the list.
    rows.push_back(R"(Id="2201" Name="Hidden" Type="1" LineupId="22" Level="1")");
    LoadSeats(rows);

    const auto list = seats->GetSeatLst();
    ASSERT_EQ(Names(list), (std::vector<std::string>{"Crane", "Snake"}));
    const SeatInfo& crane = *list[0];
    EXPECT_EQ(crane.MaxLevel, 5);
    EXPECT_EQ(*crane.IDs, (std::vector<int32_t>{2001, 2002, 2003, 2004, 2005}));
    EXPECT_EQ(*crane.MaxExp, (std::vector<int32_t>{100, 200, 300, 400, 500}));
    // The icon comes from the first level's row, 2001 + 5000. The fifth row would have given 7005.
    EXPECT_EQ(crane.Icon, "7001");
    // Experience has five slots whatever the table holds, all 0 until a notification fills them.
    EXPECT_EQ(*crane.Exp, (std::vector<int32_t>(5, 0)));
    // Truncation toward zero, a zero divisor taken as 1, and INT32_MIN / -1 clamped.
    EXPECT_EQ((*(*crane.Att1Values)[0]), (std::vector<int32_t>{-3, 0, 5, 0, 0}));
    // The outer index is the level and the inner one the site. The true quotient, 2147483648, is
    // one more than an int32_t can hold.
    EXPECT_EQ((*(*crane.Att2Values)[0])[1], 2147483647);
    // The third name is empty although the third value is 5: an unknown attribute loses its name,
    // not its value.
    EXPECT_EQ((*(*crane.Att1Names)[0]), (std::vector<std::string>{"Attack", "", "", "", ""}));
    EXPECT_EQ((*(*crane.Att2Names)[4])[1], "Defence");

    const SeatInfo& snake = *list[1];
    EXPECT_EQ(snake.MaxLevel, 1);
    EXPECT_EQ(*snake.IDs, (std::vector<int32_t>{2101}));
    // Levels without a row keep an empty optional, so a reader must test a slot before using it.
    // Snake has level 1 only: index 0 is filled and index 1 is not.
    EXPECT_TRUE((*snake.Att1Names)[0].has_value());
    EXPECT_FALSE((*snake.Att1Names)[1].has_value());
    int warnings = 0;
    // The lines are counted, not just searched, to show that the warning is written exactly once.
    for (const std::string& line : log.Texts())
    {
        warnings += line.find("seat row 2102 has level 9") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1);
}

TEST_F(TeamSeatCatalogueTest, CountersGroupByWholePercentWithTheZeroGroupAmongTheDisadvantages)
{
    // SeatN names a formation by its LineupId and RateN is in hundredths of a percent. 150 and 199
    // both cut to 1%, -250 to 2% among the disadvantages, and -99 and 99 both to 0%. Seat 77
    // matches no formation, so no 9% group appears.
    LoadSeats({Row(2001, "Crane", 20, 1,
                   "Seat1=\"21\" Rate1=\"150\" Seat2=\"22\" Rate2=\"199\" Seat3=\"23\" Rate3=\"-250\" "
                   "Seat4=\"21\" Rate4=\"-99\" Seat5=\"22\" Rate5=\"99\" Seat6=\"77\" Rate6=\"900\""),
               Row(2101, "Snake", 21, 1), Row(2201, "Tiger", 22, 1), Row(2301, "Bear", 23, 1)});
    const auto list = seats->GetSeatLst();
    ASSERT_FALSE(list.empty());
    using Group = std::vector<std::string>;
    // A group is a flat list: the percent text, then an icon and a name for each formation.
    // Snake's icon 7101 is 2101 + 5000.
    EXPECT_EQ(*list[0]->AdvGroup,
              (std::vector<std::optional<Group>>{Group{"1%", "7101", "Snake", "7201", "Tiger"}}));
    EXPECT_EQ(*list[0]->DisadvGroup,
              (std::vector<std::optional<Group>>{Group{"2%", "7301", "Bear"},
                                                 Group{"0%", "7101", "Snake", "7201", "Tiger"}}));
    // Counters are not mirrored: Crane's entry about Snake adds nothing to Snake's own groups,
    // which are empty lists and not empty optionals.
    EXPECT_TRUE(list[1]->AdvGroup->empty());
    EXPECT_TRUE(list[1]->DisadvGroup->empty());
}

TEST_F(TeamSeatCatalogueTest, TheDefaultSeatComesFirstThenTheLearnedThenTheRest)
{
    // Crane has two levels so that the default seat can name the second one, 2002, and still bring
    // the whole formation to the front.
    LoadSeats({Row(1001, "Zero", 0, 1), Row(2001, "Crane", 20, 1), Row(2002, "Crane", 20, 2),
               Row(2101, "Snake", 21, 1), Row(2201, "Tiger", 22, 1)});
    struct Case
    {
        std::string defaultSeat;
        std::vector<std::string> order;
    };
    // Tiger learned; a formation of LineupId 0 is left out when no formation holds the default seat.
    for (const Case& c :
         {Case{"2002", {"Crane", "Tiger", "Zero", "Snake"}},
          Case{"1001", {"Zero", "Tiger", "Crane", "Snake"}}, Case{"junk", {"Tiger", "Crane", "Snake"}},
          Case{"9999", {"Tiger", "Crane", "Snake"}}})
    {
        // The same seat data gives a different order in later rounds without a Clear, so the order
        // must not be fixed when the catalogue is first built.
        SetDefaultSeat(c.defaultSeat);
        seats->OnRecv_SeatInfoNtf(*SeatTest::SeatNtf({{2201, 1}}));
        EXPECT_EQ(Names(seats->GetSeatLst()), c.order) << c.defaultSeat;
    }
    // The list holds the catalogue's own records.
    EXPECT_EQ(seats->GetSeatLst()[0], seats->SeatInfos()[3]);
}

TEST_F(TeamSeatCatalogueTest, GridCellsComeFromTheFirstSiteListAndStopAtFive)
{
    auto lineup = std::make_shared<Lineup>();
    lineup->ID = 2001;
    auto data = std::make_shared<SiteData>();
    // Seven sites are given so that the cut at five shows.
    for (int i = 0; i < 7; ++i)
    {
        auto site = std::make_shared<Site>();
        site->Row = 2;
        site->Col = 3 + i;
        data->Sites.push_back(site);
    }
    lineup->Sites.push_back(data);
    LineupDataPool::Instance().Add(2001, lineup);
    // In row 2 a cell is its column plus 4: column 3 gives 7 and column 7 gives 11. Columns 8 and
    // 9 are dropped.
    EXPECT_EQ(seats->GetSeatRawCloInfo(2001), (std::vector<int32_t>{7, 8, 9, 10, 11}));
    // Cut to 16 bits: 67537 is 2001.
    EXPECT_EQ(seats->GetSeatRawCloInfo(67537).size(), 5u);
    // A seat id with no lineup record gives an empty list.
    EXPECT_TRUE(seats->GetSeatRawCloInfo(2002).empty());
}

TEST_F(TeamSeatCatalogueTest, NotificationsFillLevelsAndRaiseTheLearnedAndUpgradedBubbles)
{
    LoadSeats({Row(2001, "Crane", 20, 1), Row(2002, "Crane", 20, 2), Row(2003, "Crane", 20, 3),
               Row(2101, "Snake", 21, 1), Row(2102, "Snake", 21, 2), Row(2201, "Tiger", 22, 1),
               Row(5, "Tiny", 1, 1)});
    // These two messages follow every notification, with or without bubbles, so they close each
    // expected list below.
    const std::vector<Raised> updates{{Id(GM::TeamSeatInfoUpdate), {}}, {Id(GM::TeamInfoUpdate), {"2"}}};

    // The first: levels and experience, no bubble.
    seats->OnRecv_SeatInfoNtf(*SeatTest::SeatNtf({{2002, 2}, {2101, 1}}, 0x100000007));
    EXPECT_EQ(TakeRaised(), updates);
    EXPECT_TRUE(log.Contains("收到2条阵法信息，当前阵法：0"));
    // This record is held to the end of the test, to show first that later notifications change it
    // in place and then that it outlives the catalogue.
    const auto crane = seats->SeatInfos()[0];
    EXPECT_EQ(crane->Level, 2);
    // The experience 0x100000007 is cut to its low 32 bits, 7, and goes into the slot of the
    // notified level: level 2 is index 1.
    EXPECT_EQ(*crane->Exp, (std::vector<int32_t>{0, 7, 0, 0, 0}));
    // The first notification takes the flag down. While it is up, levels are filled in silently.
    EXPECT_FALSE(seats->SeatInitFlag());

    // Two formations rise: one upgrade bubble. Tiger learned at level 1: its learned bubble.
    seats->OnRecv_SeatInfoNtf(*SeatTest::SeatNtf({{2003, 3}, {2102, 2}, {2201, 1}}));
    std::vector<Raised> expected{{Id(NOTIFY::ShowMessageBubble), {"阵法成功升级"}},
                                 {Id(NOTIFY::ShowMessageBubble), {"已习得阵法【Tiger】"}}};
    // The bubbles come before the two updates, and the upgrade bubble before the learned one.
    expected.insert(expected.end(), updates.begin(), updates.end());
    EXPECT_EQ(TakeRaised(), expected);
    EXPECT_EQ(crane->Level, 3);

    // Ids below 10 have no family: no upgrade compared through them.
    seats->OnRecv_SeatInfoNtf(*SeatTest::SeatNtf({{5, 1}}));
    // Seat 5 goes from level 1 to 4 and would count as an upgrade if it had a family. Crane is
    // sent again at its present level 3, so it gives no bubble either.
    seats->OnRecv_SeatInfoNtf(*SeatTest::SeatNtf({{5, 4}, {2003, 3}}));
    for (const Raised& raised : TakeRaised())
    {
        EXPECT_NE(raised.args, std::vector<std::string>{"阵法成功升级"});
    }

    // After a team reset the levels come back without learned bubbles.
    seats->ResetSeatInitFlag();
    // Clear drops the records and the raised flag keeps the refill quiet. Without the flag, Tiger
    // at level 1 would look newly learned and raise its bubble again.
    seats->Clear();
    seats->OnRecv_SeatInfoNtf(*SeatTest::SeatNtf({{2201, 1}}));
    EXPECT_EQ(TakeRaised(), updates);
    // The old records stay readable; the rebuilt catalogue has new ones.
    EXPECT_NE(seats->SeatInfos()[0], crane);
    // Whoever holds a record shares its ownership, so Clear does not end its life.
    EXPECT_EQ(crane->Name, "Crane");
}

TEST_F(TeamSeatCatalogueTest, ACountAboveTheEntriesReadsOnlyTheEntries)
{
    LoadSeats({Row(2001, "Crane", 20, 1)});
    auto ntf = SeatTest::SeatNtf({{2001, 1}});
    // The count claims far more entries than the one present, so reading must stop at the end of
    // the list.
    ntf->num = 60000;
    seats->OnRecv_SeatInfoNtf(*ntf);
    EXPECT_EQ(seats->GetSeatLst()[0]->Level, 1);
}

TEST_F(TeamSeatCatalogueTest, ATableWithoutFormationsGivesAnEmptyList)
{
    // With its only row of Type 2 there is no formation at all, and the answer is an empty list.
    LoadSeats({R"(Id="2001" Name="Hidden" Type="2" LineupId="20" Level="1")"});
    EXPECT_TRUE(seats->GetSeatLst().empty());
}

} // namespace
