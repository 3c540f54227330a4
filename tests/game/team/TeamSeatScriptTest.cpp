// The seat faces of "CL" against real LuaJIT: a window script reads a formation by field name, copies
// one, and keeps reading a record it holds after the catalogue was cleared and built anew.

#include <memory>
#include <string>

#include "game/item/ItemData.h"
#include "game/item/ItemDataManager.h"
#include "game/item/ItemPools.h"
#include "game/script/GameBindings.h"
#include "game/team/TeamDataManager.h"
#include "game/team/TeamHooks.h"
#include "game/team/TeamSeatScriptAPI.h"
#include "platform/lua/LuaState.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/game/team/TeamSeatTestSupport.h"

namespace
{

using CorvaGame::TeamSeatData;
using CorvaGame::TeamSeatHooks;

// Every check runs a Lua chunk in one state and compares the text it returns. Globals set by one
// chunk stay visible to the next, which is how a record is held across a rebuild.
class TeamSeatScriptTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        SeatTest::ClearTables();
        TeamSeatHooks::Current() = {};
        SeatTest::LoadRows<basicDataPool>(folder, "basic.xml", {R"(Id="1" Name="Attack")"});
        // Each formation counters the other: 250 puts Snake in Crane's 2% advantage group, and
        // -120 puts Crane among Snake's disadvantages.
        SeatTest::LoadRows<seatDataPool>(
            folder, "seat.xml",
            {R"(Id="2001" Name="Crane" Type="0" Icon="71" LineupId="20" Level="1" UpExp="100" Site1Att1="1" Site1Value1="30" Seat1="21" Rate1="250")",
             R"(Id="2002" Name="Crane" Type="0" Icon="72" LineupId="20" Level="2" UpExp="200")",
             R"(Id="2101" Name="Snake" Type="0" Icon="81" LineupId="21" Level="1" Seat1="20" Rate1="-120")"});
        // The seat data the team's registration joins to the seat faces.
        CorvaGame::RegisterTeamServices();
        // This pointer is borrowed from the hook, so the fixture must not free it.
        seats = TeamSeatHooks::Current().Seats();
        ASSERT_NE(seats, nullptr);
        // The names the chunks use, such as CL, LD and SeatInfo, have to be bound before the first
        // Run.
        CorvaGame::BindGameDescription(state);
    }
    void TearDown() override
    {
        TeamSeatHooks::Current() = {};
        CorvaGame::TeamHooks::Current() = {};
        SeatTest::ClearTables();
        CorvaTest::EngineTest::TearDown();
    }
    std::string Run(const std::string& chunk)
    {
        // A chunk that fails returns no value. The captured log is then returned in its place, so
        // the failed comparison prints the script's error.
        const auto text = state.DoStringAndReturn<std::string>(chunk, "seat window");
        return text.value_or("failed: " + log.Text());
    }

    struct Log : CorvaTest::CDebugCapture
    {
        std::string Text() const
        {
            std::string all;
            for (const std::string& line : Texts())
            {
                all += line + "\n";
            }
            return all;
        }
    } log;
    CorvaTest::TempFolder folder{"corva-seat-script"};
    TeamSeatData* seats = nullptr;
    // Declared last, so destroyed first. The state closes after TearDown, which means records
    // still held by scripts outlive the cleared tables and hooks.
    Platform::Lua::LuaState state;
};

TEST_F(TeamSeatScriptTest, AWindowReadsFormationsByFieldNameAndKeepsOneAcrossARebuild)
{
    // Level 2 with 5 experience: a script finds the 5 at Exp[2], since Lua counts from 1.
    seats->OnRecv_SeatInfoNtf(*SeatTest::SeatNtf({{2002, 2}}, 5));
    // `held` is a global on purpose, as the later chunks read it again. The third level has no row
    // and reads as nil, which table.concat refuses, hence tostring.
    EXPECT_EQ(Run(R"lua(
        local list = CL.GetSeatLst()
        held = list[1]
        local c = held
        return table.concat({#list, c.Name, c.LineupID, c.Level, c.MaxLevel, c.IDs[1], c.IDs[2], c.Icon,
                             c.Exp[2], c.MaxExp[2], c.Att1Names[1][1], c.Att1Values[1][1],
                             tostring(c.Att1Names[3]), c.AdvGroup[1][1], c.AdvGroup[1][2], c.AdvGroup[1][3],
                             #c.DisadvGroup}, ",")
    )lua"),
              "2,Crane,20,2,2,2001,2002,71,5,200,Attack,30,nil,2%,81,Snake,0");

    // A copy is a record of its own; the catalogue's keeps its values.
    EXPECT_EQ(Run(R"lua(
        local copy = SeatInfo.New()
        copy:Copy(held)
        copy.Level = 9
        copy.IDs[1] = 7
        return table.concat({copy.Level, held.Level, CL.GetSeatLst()[1].IDs[1], copy.Name}, ",")
    )lua"),
              "9,2,2001,Crane");
    // Before any lineup notification each face gives a neutral value: seat 0, a record with an
    // empty name, no guards, effect "0" and no selected seat.
    EXPECT_EQ(Run("return table.concat({CL.GetCurSeatID(), CL.GetCurSeatInfo().Name, #CL.GetTeamGuards(), "
                  "CL.GetRoleWeaponEffectID('1'), tostring(CL.GetSelectSeatInfo())}, ',')"),
              "0,,0,0,nil");

    // Cleared and rebuilt: new records, and the held one still reads.
    seats->Clear();
    // Asking for the list builds the catalogue again from the table, so new records exist before
    // the script compares them.
    ASSERT_EQ(seats->GetSeatLst().size(), 2u);
    // The forced collection shows that the script's own reference keeps the old record alive. The
    // new one is at level 0 because levels come from notifications and not from the table.
    // rawequal compares the objects themselves, past any __eq.
    EXPECT_EQ(Run(R"lua(
        collectgarbage()
        local fresh = CL.GetSeatLst()[1]
        return table.concat({held.Name, held.Level, held.Exp[2], fresh.Name, fresh.Level,
                             tostring(rawequal(fresh, held))}, ",")
    )lua"),
              "Crane,2,5,Crane,0,false");
    // With no seat data the faces answer their neutral values.
    TeamSeatHooks::Current().Seats = {};
    // The hook no longer offers the seat data, so the fixture's pointer is dropped with it.
    seats = nullptr;
    EXPECT_EQ(Run("return table.concat({#CL.GetSeatLst(), CL.GetCurSeatID(), held.Name}, ',')"), "0,0,Crane");
}

// With the lock on, a lineup index the lineups do not hold reads 0 and no seat: never the script's error.
TEST_F(TeamSeatScriptTest, TheLockOnALineupNotHeldReadsNoSeat)
{
    // Lineups 1 and 3 are held and 4 is not. Lineup 1 is current with seat 2001, so a 0 for index
    // 4 shows that there is no fallback to it.
    seats->OnRecv_LineupInfoNtf(*SeatTest::LineupNtf(1, {{1, 2001}, {3, 2101}}));
    // pcall turns a script error into a false that shows up in the text. The last value is read
    // through CL after a change made through LD, so both tables must work on the same seat data.
    EXPECT_EQ(Run(R"lua(
        LD.SetTeamDatam_otherLineupLock(true)
        LD.SetTeamDatam_OtherLineupIndex(3)
        local held = LD.GetCurSeatID()
        LD.SetTeamDatam_OtherLineupIndex(4)
        local ok, id = pcall(LD.GetCurSeatID)
        local okInfo, info = pcall(CL.GetCurSeatInfo)
        return table.concat({held, tostring(ok), id, tostring(okInfo), info.Name, CL.GetCurSeatID()}, ",")
    )lua"),
              "2101,true,0,true,,0");
}

// The seat window builds the upgrade's site and count pairs from the bag's own item records, which the
// team's registration hands out as the item manager keeps them.
TEST_F(TeamSeatScriptTest, ASeatWindowReadsTheBagsOwnItemRecordsWithTheirSiteAndAmount)
{
    using container_type = CorvaGame::Logic_define::container_type;
    // Only item 3001 is a book; 3003 of Type 1 must not appear in the window's list.
    SeatTest::LoadRows<item_materialDataPool>(
        folder, "item_material.xml", {R"(Id="3001" Type="16" Seat="2001")", R"(Id="3003" Type="1")"});
    CorvaGame::ItemPools::ResetState();
    // The item manager starts empty, so the bag holds only the two items added below, and the
    // registration then runs again after the reset.
    CorvaGame::ItemDataManager::ResetInstanceForTests();
    CorvaGame::RegisterTeamServices();
    auto& items = CorvaGame::ItemDataManager::Instance();
    // The limit lies above the sites used below, 4 and 7.
    items.AddBag(container_type::container_type_bag)->limitIndex = 20;
    // The values are guid, id, site and amount. They differ within each item, so a field read
    // under the wrong name would show in the text.
    for (const auto& [guid, id, site, amount] :
         {std::tuple{uint64_t{91}, uint16_t{3003}, uint16_t{4}, uint16_t{1}},
          std::tuple{uint64_t{93}, uint16_t{3001}, uint16_t{7}, uint16_t{12}}})
    {
        auto info = CorvaGame::m_ITEM_INFO::Create();
        info->guid = guid;
        info->id = id;
        info->site = site;
        info->amount = amount;
        info->container = static_cast<uint16_t>(container_type::container_type_bag);
        items.AddItemInfoInBag(site, CorvaGame::ItemData::Create(container_type::container_type_bag, info),
                               container_type::container_type_bag);
    }
    // The pairs have the form the upgrade operation takes: "7,12" is twelve of the item at site 7.
    // The 3001 in front shows which item was offered.
    EXPECT_EQ(Run(R"lua(
        local parts = {}
        for _, item in ipairs(CL.GetSeatUpgradeItems()) do
            parts[#parts + 1] = item.site .. "," .. item.amount
        end
        return CL.GetSeatUpgradeItems()[1].id .. ":" .. table.concat(parts, ",")
    )lua"),
              "3001:7,12");
    const auto held = CorvaGame::TeamSeatScriptAPI::GetSeatUpgradeItems();
    // The result may be empty, so it is checked before front() is used.
    ASSERT_TRUE(held && held->size() == 1);
    // The look-up is by guid, 93, and not by site. Comparing pointers proves that the script face
    // hands out no copy.
    EXPECT_EQ(held->front(), items.GetItemInfoInBag(93)->Info()) << "the item manager's own record";

    // The fixture's TearDown does not reset the item manager, its pools or the team manager, so
    // this test undoes its own changes.
    CorvaGame::ItemDataManager::ResetInstanceForTests();
    CorvaGame::ItemPools::ResetState();
    CorvaGame::TeamHooks::Current() = {};
    CorvaGame::TeamDataManager::ResetInstanceForTests();
}

} // namespace
