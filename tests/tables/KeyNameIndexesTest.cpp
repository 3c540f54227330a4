// The key-name lookups beside the generated pools: the item, pet, guard and map indexes that loads fill
// row by row, and the NPC walk over the rows. Each case loads hand-written XML (and where the binary
// form matters, the pool's own binary body) and asks names, so duplicate keys, duplicate names, exact
// comparison and reloads are seen through the pools as the loaders fill them.
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "framework/log/ReceivedValueLine.h"
#include "tables/items.h"
#include "tables/skills.h"
#include "tables/world.h"
#include "tests/tables/TablesTest.h"

namespace TablesTest
{
namespace
{

using Platform::Engine::LogType;

// Cases list only their rows. An empty string gives a root without rows, which loads as an empty
// table.
std::string Rows(const std::string& rows)
{
    return "<root>" + rows + "</root>";
}

// Writes the pool's rows in the binary form and reads them back in place of what it held.
template <class Pool> void ThroughBinary(Pool& pool)
{
    // The second argument false makes the read replace the rows. The name index is then filled
    // from the written rows alone, so an empty name comes back as one blank, and the name of a row
    // refused earlier would not come back at all.
    CorvaFramework::BinaryWriter writer;
    pool.ToBinary(writer);
    const std::vector<uint8_t> bytes = writer.TakeBytes();
    CorvaFramework::BinaryReader reader(bytes);
    pool.FromBinary(reader, false);
}

// An answer of 0 means that the name is not found, which is why a row with id 0 cannot be told
// from no match.
struct NameCase
{
    const char* what;
    std::vector<std::string> loads; // each loaded in turn; a leading '+' appends
    bool throughBinary;
    std::vector<std::pair<std::string, int32_t>> answers;
};

// Loads each file of the case in turn into the pool.
template <class Pool> void LoadAll(Pool& pool, const std::vector<std::string>& loads)
{
    // Clearing first keeps the rows and names of the previous case out of this one. Within a case,
    // a load without '+' replaces what the load before it left.
    pool.Clear();
    for (const std::string& load : loads)
    {
        // The '+' is only a mark for this helper and is cut off before parsing. What FromXml
        // answers is not looked at, so cases with refused duplicate rows run on to their
        // questions.
        const bool append = !load.empty() && load[0] == '+';
        pool.FromXml(Rows(append ? load.substr(1) : load), append);
    }
}

using KeyNameIndexesTest = TablesTest;

TEST_F(KeyNameIndexesTest, ItemNamesGiveTheIdOfTheLastRowThatBoreThem)
{
    // The index is written for each row read, after the attempt to store it. That is why a later
    // row takes over a name, and why the refused row "second" leads to id 5, the row that stayed.
    // Names are compared byte for byte: "Gem" is found, but "gem" and " Gem" are not.
    const std::vector<NameCase> cases = {
        {"a repeated name gives the later id",
         {R"(<content Id="100" KeyName="sword"/><content Id="200" KeyName="sword"/>)"},
         false,
         {{"sword", 200}}},
        {"a refused row still enters its name, leading to the row that stayed",
         {R"(<content Id="5" KeyName="first"/><content Id="5" KeyName="second"/>)"},
         false,
         {{"first", 5}, {"second", 5}}},
        {"lookup is exact",
         {R"(<content Id="9" KeyName="Gem"/>)"},
         false,
         {{"Gem", 9}, {"gem", 0}, {" Gem", 0}, {"Gem ", 0}, {"", 0}}},
        {"empty names share the entry of the last such row",
         {R"(<content Id="3"/><content Id="4" KeyName=""/>)"},
         false,
         {{"", 4}, {" ", 0}}},
        {"the binary form turns the empty name into one blank",
         {R"(<content Id="3"/><content Id="4" KeyName=""/>)"},
         true,
         {{" ", 4}, {"", 0}}},
        {"a reload forgets the names only the old file held",
         {R"(<content Id="1" KeyName="old"/>)", R"(<content Id="2" KeyName="new"/>)"},
         false,
         {{"old", 0}, {"new", 2}}},
        {"an appending load keeps old names unless new rows replace them",
         {R"(<content Id="1" KeyName="old"/><content Id="2" KeyName="kept"/>)",
          R"(+<content Id="3" KeyName="old"/>)"},
         false,
         {{"old", 3}, {"kept", 2}}},
        {"id 0 answers as no match does", {R"(<content Id="0" KeyName="zero"/>)"}, false, {{"zero", 0}}},
    };
    itemDataPool& pool = itemDataPool::Instance();
    for (const NameCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        LoadAll(pool, c.loads);
        if (c.throughBinary)
            ThroughBinary(pool);
        for (const auto& [name, id] : c.answers)
            EXPECT_EQ(pool.GetIdByKeyName(name), id) << '"' << name << '"';
    }
    pool.Clear();
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_EQ(pool.GetIdByKeyName("kept"), 0);
}

// The index can lead to one row per name, here 200, but it does not decide which rows are kept:
// row 100 stays reachable by its id.
TEST_F(KeyNameIndexesTest, BothItemRowsOfARepeatedNameStayInThePool)
{
    itemDataPool& pool = itemDataPool::Instance();
    LoadAll(pool, {R"(<content Id="100" KeyName="sword"/><content Id="200" KeyName="sword"/>)"});
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool.GetAllKeys(), (std::vector<uint16_t>{100, 200}));
    pool.Clear();
}

// A keyed-form row whose map lacks "KeyName" holds no key name: the index refuses it, and the pass reports
// that once and ends after the row was filed, so the rows after it are not loaded.
TEST_F(KeyNameIndexesTest, AKeyedRowWithoutItsNameEndsTheKeyedPass)
{
    itemDataPool& pool = itemDataPool::Instance();
    LoadAll(pool,
            {R"(<content Id="1" KeyName="a"/><content Id="2" KeyName="b"/><content Id="3" KeyName="c"/>)"});
    CorvaFramework::ByteBlockList blocks;
    pool.ToBinaryEx(blocks);
    ASSERT_EQ(blocks.size(), 4u); // the count, then one block per row
    CorvaFramework::BinaryExData columns;
    pool.Get(2)->ToBinaryEx(columns);
    ASSERT_TRUE(columns.Remove("KeyName"));
    // Block 0 is the count, so row 2 is at index 2. Only its "KeyName" entry is taken out; the
    // other columns stay as they were written.
    blocks[2] = CorvaFramework::BinaryExDataToBytes(columns);
    ASSERT_TRUE(blocks[2]);

    pool.FromBinaryEx(blocks, false);
    // Row 2 is present because a row is stored before its name is entered in the index. The pass
    // ends at that entry, so row 3 is never reached.
    EXPECT_EQ(pool.GetAllKeys(), (std::vector<uint16_t>{1, 2}));
    EXPECT_TRUE(pool.Get(2)->KeyName.Absent());
    EXPECT_EQ(pool.GetIdByKeyName("a"), 1);
    // An absent name is not an empty one: nothing was entered under "" for row 2.
    EXPECT_EQ(pool.GetIdByKeyName(""), 0);
    EXPECT_EQ(pool.GetIdByKeyName("b"), 0) << "the reload forgot the name the row lost";
    EXPECT_EQ(pool.GetIdByKeyName("c"), 0) << "the row after it was not loaded";
    const std::vector<std::string> errors = m_log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    // A find that gives position 0 means the line begins with the pool's name. The reason is
    // looked for anywhere in the line, so the words between are left open.
    EXPECT_EQ(errors[0].rfind("itemDataPool : ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("the row's key name is null"), std::string::npos) << errors[0];
    pool.Clear();
}

// (Id, Level) of a companion row, or (-1, -1) for none.
template <class Row> std::pair<int, int64_t> KeysOf(const Row& row)
{
    // Levels are unsigned 32-bit keys, so the wider signed type holds every level and still leaves
    // -1 free to mean no row.
    return row ? std::pair<int, int64_t>{row->Id, row->Level} : std::pair<int, int64_t>{-1, -1};
}

// The pet and guard tests share these cases. The last number of an answer is used by the pet test
// only, since the guards are asked through the map alone.
struct CompanionCase
{
    const char* what;
    std::vector<std::string> loads;
    bool throughBinary;
    // name, the keys of the row the key-name map designates, the id of the first stored bearer (pets)
    std::vector<std::tuple<std::string, std::pair<int, int64_t>, uint16_t>> answers;
};

const std::vector<CompanionCase>& CompanionCases()
{
    // The map follows the rows as read, while the walk looks at the rows as stored, so the two can
    // disagree. For the refused row, "new" leads the map to (5, 1), but the stored row still bears
    // "old", so the walk answers 0. For "moved", the map gives the appended row (2, 200) and the
    // walk the earlier id 1.
    static const std::vector<CompanionCase> cases = {
        {"levels of one id under one name: the map holds the level read last",
         {R"(<content Id="4" Level="1" KeyName="cat"/><content Id="4" Level="2" KeyName="cat"/>)"
          R"(<content Id="4" Level="3" KeyName="cat"/>)"},
         false,
         {{"cat", {4, 3}, 4}}},
        {"two ids under one name: the map holds the later, the walk finds the earlier",
         {R"(<content Id="7" Level="1" KeyName="dog"/><content Id="9" Level="1" KeyName="dog"/>)"},
         false,
         {{"dog", {9, 1}, 7}}},
        {"a refused row's new name leads to the row that stayed",
         {R"(<content Id="5" Level="1" KeyName="old"/><content Id="5" Level="1" KeyName="new"/>)"},
         false,
         {{"new", {5, 1}, 0}, {"old", {5, 1}, 5}}},
        {"names that differ in letter case are two names",
         {R"(<content Id="1" Level="1" KeyName="Fox"/><content Id="2" Level="1" KeyName="fox"/>)"},
         false,
         {{"Fox", {1, 1}, 1}, {"fox", {2, 1}, 2}, {"FOX", {-1, -1}, 0}}},
        {"an empty name after XML",
         {R"(<content Id="3" Level="1"/>)"},
         false,
         {{"", {3, 1}, 3}, {" ", {-1, -1}, 0}}},
        {"an empty name after the binary form is one blank",
         {R"(<content Id="3" Level="1"/>)"},
         true,
         {{" ", {3, 1}, 3}, {"", {-1, -1}, 0}}},
        {"a reload rebuilds the map from the new rows",
         {R"(<content Id="1" Level="1" KeyName="gone"/>)", R"(<content Id="2" Level="1" KeyName="here"/>)"},
         false,
         {{"gone", {-1, -1}, 0}, {"here", {2, 1}, 2}}},
        {"an appending load points a known name at the newly read row",
         {R"(<content Id="1" Level="1" KeyName="moved"/>)",
          R"(+<content Id="2" Level="200" KeyName="moved"/>)"},
         false,
         {{"moved", {2, 200}, 1}}},
        {"id 0 answers 0 from the walk",
         {R"(<content Id="0" Level="1" KeyName="nil"/>)"},
         false,
         {{"nil", {0, 1}, 0}}},
    };
    return cases;
}

// Loads every companion case into the pool and asks each of its names.
template <class Pool, class Ask> void RunCompanionCases(Pool& pool, Ask ask)
{
    // Each case starts from a cleared pool, but the last one leaves its rows behind, so the caller
    // has to clear the pool afterwards.
    for (const CompanionCase& c : CompanionCases())
    {
        SCOPED_TRACE(c.what);
        LoadAll(pool, c.loads);
        if (c.throughBinary)
            ThroughBinary(pool);
        for (const auto& [name, keys, firstId] : c.answers)
            ask(name, keys, firstId);
    }
}

TEST_F(KeyNameIndexesTest, PetNamesThroughTheMapAndThroughTheWalk)
{
    petDataPool& pool = petDataPool::Instance();
    RunCompanionCases(pool,
                      [&](const std::string& name, std::pair<int, int64_t> keys, uint16_t firstId)
                      {
                          // The two lookups are asked with the same name on purpose: for "dog" the
                          // map gives (9, 1), the row read last, and the walk gives 7, the id
                          // stored first.
                          EXPECT_EQ(KeysOf(pool.GetPetInfoByKeyName(name)), keys) << '"' << name << '"';
                          EXPECT_EQ(pool.GetPetIdByKeyName(name), firstId) << '"' << name << '"';
                      });
    // A missing name answers 0, just as an unknown one does.
    EXPECT_EQ(pool.GetPetIdByKeyName(std::nullopt), 0);
    pool.Clear();
    EXPECT_EQ(pool.GetPetInfoByKeyName("moved"), nullptr);
    EXPECT_EQ(pool.GetPetIdByKeyName("moved"), 0);
}

TEST_F(KeyNameIndexesTest, GuardNamesThroughTheMap)
{
    guardDataPool& pool = guardDataPool::Instance();
    RunCompanionCases(pool, [&](const std::string& name, std::pair<int, int64_t> keys, uint16_t)
                      { EXPECT_EQ(KeysOf(pool.GetGuardInfoByKeyName(name)), keys) << '"' << name << '"'; });

    // The level 1 row stays reachable by its keys while the name designates the level 200 row.
    LoadAll(pool, {R"(<content Id="8" Level="1" KeyName="g"/><content Id="8" Level="200" KeyName="g"/>)"});
    EXPECT_EQ(KeysOf(pool.GetGuardInfoByKeyName("g")), (std::pair<int, int64_t>{8, 200}));
    EXPECT_EQ(KeysOf(pool.Get(8, 1)), (std::pair<int, int64_t>{8, 1}));
    // Both rows lie under id 8 and Count() counts ids, so it is 1 while two levels are listed.
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_EQ(pool.GetAllKey2s(), (std::vector<uint32_t>{1, 200}));
    pool.Clear();
    EXPECT_EQ(pool.GetGuardInfoByKeyName("g"), nullptr);
}

// The name is optional because no name and an empty name behave differently: the first answers
// nothing and logs nothing, while the second is looked up like any other name and logs when no row
// has it.
struct MapCase
{
    const char* what;
    std::vector<std::string> loads;
    bool throughBinary;
    std::optional<std::string> name;
    int found;         // the Id of the row found, -1 for none
    size_t errorLines; // "keyName: <name>  is error" lines
};

TEST_F(KeyNameIndexesTest, MapRowsByKeyName)
{
    // Here the first row added keeps a name, the reverse of the item index: "town" on rows 1 and 2
    // gives 1. A name not yet known is still entered for a refused row, so "village" leads to row
    // 1. After a reload a name counts as new again, so "same" gives 2.
    const std::vector<MapCase> cases = {
        {"no name: no row, no line", {R"(<content Id="1" KeyName="a"/>)"}, false, std::nullopt, -1, 0},
        {"the empty name finds the first row without a name",
         {R"(<content Id="1" KeyName="a"/><content Id="2"/><content Id="3" KeyName=""/>)"},
         false,
         "",
         2,
         0},
        {"the empty name without such a row logs it", {R"(<content Id="1" KeyName="a"/>)"}, false, "", -1, 1},
        {"an unknown name logs one line", {R"(<content Id="1" KeyName="a"/>)"}, false, "b", -1, 1},
        {"letter case counts", {R"(<content Id="1" KeyName="a"/>)"}, false, "A", -1, 1},
        {"a blank counts", {R"(<content Id="1" KeyName="a"/>)"}, false, "a ", -1, 1},
        {"of two rows with one name the first added is found",
         {R"(<content Id="1" KeyName="town"/><content Id="2" KeyName="town"/>)"},
         false,
         "town",
         1,
         0},
        {"a refused row's new name leads to the row kept under its id",
         {R"(<content Id="1" KeyName="town"/><content Id="1" KeyName="village"/>)"},
         false,
         "village",
         1,
         0},
        {"after the binary form the rows without a name share one blank",
         {R"(<content Id="4"/><content Id="5"/>)"},
         true,
         " ",
         4,
         0},
        {"after the binary form the empty name is unknown", {R"(<content Id="4"/>)"}, true, "", -1, 1},
        {"a reload never answers a row of the old file",
         {R"(<content Id="1" KeyName="old"/>)", R"(<content Id="2" KeyName="new"/>)"},
         false,
         "old",
         -1,
         1},
        {"a reload that reuses a name answers its new row",
         {R"(<content Id="1" KeyName="same"/>)", R"(<content Id="2" KeyName="same"/>)"},
         false,
         "same",
         2,
         0},
    };
    mapDataPool& pool = mapDataPool::Instance();
    for (const MapCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        LoadAll(pool, c.loads);
        if (c.throughBinary)
            ThroughBinary(pool);
        // Lines written while loading must not count towards the lookup's lines, so the log is
        // cleared only after the load.
        m_log.Clear();
        // Repeated lines are held back within a tick, as the flood test below shows. Without
        // forgetting them here, the line expected from one case could be swallowed because an
        // earlier case had already written one.
        CorvaFramework::ReceivedValueLine::ForgetAll();
        const mapDataPool::Row row = pool.GetMapByKeyName(c.name);
        EXPECT_EQ(row ? row->Id : -1, c.found);
        const std::vector<std::string> errors = m_log.Errors();
        EXPECT_EQ(errors.size(), c.errorLines);
        if (c.errorLines > 0 && !errors.empty())
        {
            // The log text has two blanks between the name and "is error"; the comparison is
            // exact.
            EXPECT_EQ(errors.front(), "keyName: " + c.name.value_or("") + "  is error");
        }
    }
    pool.Clear();
}

// The unknown name comes from the server or a table file: it is logged escaped, and a flood of unknown
// names in one tick writes one line.
TEST_F(KeyNameIndexesTest, UnknownMapNamesGiveOneSafeLine)
{
    mapDataPool& pool = mapDataPool::Instance();
    LoadAll(pool, {R"(<content Id="1" KeyName="a"/>)"});
    m_log.Clear();
    CorvaFramework::ReceivedValueLine::ForgetAll();
    // The line break in the name is written as a backslash and an "n", so the name cannot begin a
    // line of its own in the log.
    EXPECT_EQ(pool.GetMapByKeyName(std::string("b\nforged line")), nullptr);
    for (int i = 0; i < 50; ++i)
    {
        // All fifty names differ, so the limit does not depend on the name: the line for the first
        // unknown name is the only one written. Each lookup still answers null.
        EXPECT_EQ(pool.GetMapByKeyName("x" + std::to_string(i)), nullptr);
    }
    EXPECT_EQ(m_log.Errors(), std::vector<std::string>{"keyName: b\\nforged line  is error"});
    pool.Clear();
}

TEST_F(KeyNameIndexesTest, MapRowsAddedByHandEnterTheirNames)
{
    mapDataPool& pool = mapDataPool::Instance();
    pool.Clear();
    auto row = std::make_shared<map>();
    row->Id = 7;
    row->KeyName = "hand";
    EXPECT_TRUE(pool.Add(7, row));
    // The id is taken, so the second row is refused and Add says so. The first row stays, as the
    // next lookup shows.
    EXPECT_FALSE(pool.Add(7, std::make_shared<map>()));
    // The comparison is of pointers: the lookup hands out the very row that was added, not a copy.
    EXPECT_EQ(pool.GetMapByKeyName("hand"), row);
    // A removed row leaves its name pointing at nothing: no row, and no line.
    pool.Remove(7);
    // Errors are watched in two places, the harness's log and m_log, so both are emptied before
    // the lookup and both are checked after it. This silence is what sets a removed row apart from
    // a name that was never known, which would log a line.
    m_harness.Logs().Clear();
    m_log.Clear();
    CorvaFramework::ReceivedValueLine::ForgetAll();
    EXPECT_EQ(pool.GetMapByKeyName("hand"), nullptr);
    EXPECT_EQ(m_harness.Logs().Count(LogType::Error), 0u);
    EXPECT_TRUE(m_log.Errors().empty());
    pool.Clear();
}

TEST_F(KeyNameIndexesTest, NpcRowsByKeyName)
{
    struct NpcCase
    {
        const char* what;
        const char* rows;
        bool throughBinary;
        std::optional<std::string> name;
        int found;
    };
    // The walk goes in the order of adding, not of ids: of rows 5 and 3 named "smith" it finds 5.
    // The empty name is turned away even though row 1 bears it, but the blank that the binary form
    // puts in its place is a name like any other and finds row 2.
    const std::vector<NpcCase> cases = {
        {"the empty name finds nothing even when a row has it", R"(<content Id="1"/>)", false, "", -1},
        {"no name finds nothing", R"(<content Id="1" KeyName="a"/>)", false, std::nullopt, -1},
        {"of two rows with one name the first added",
         R"(<content Id="5" KeyName="smith"/><content Id="3" KeyName="smith"/>)", false, "smith", 5},
        {"letter case counts", R"(<content Id="1" KeyName="Smith"/>)", false, "smith", -1},
        {"a leading blank counts", R"(<content Id="1" KeyName="smith"/>)", false, " smith", -1},
        {"a trailing blank counts", R"(<content Id="1" KeyName="smith"/>)", false, "smith ", -1},
        {"after the binary form one blank finds an unnamed row", R"(<content Id="2"/>)", true, " ", 2},
        {"after the binary form the empty name still finds nothing", R"(<content Id="2"/>)", true, "", -1},
        {"an empty pool finds nothing", "", false, "smith", -1},
    };
    npcDataPool& pool = npcDataPool::Instance();
    for (const NpcCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        LoadAll(pool, {c.rows});
        if (c.throughBinary)
            ThroughBinary(pool);
        const npcDataPool::Row row = pool.GetNpcByKeyName(c.name);
        EXPECT_EQ(row ? row->Id : -1, c.found);
    }
    // The log is not cleared between cases, so this one count covers the whole loop: the failed
    // lookups leave no error there either.
    EXPECT_EQ(m_harness.Logs().Count(LogType::Error), 0u);
    pool.Clear();
}

} // namespace
} // namespace TablesTest
