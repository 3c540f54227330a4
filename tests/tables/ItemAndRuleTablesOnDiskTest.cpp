// The item master, task, surprise and enhancement tables and the global and character rule tables,
// loaded from table files on disk the way the loader reads them (the designers' GB2312 XML, then the
// binary and compressed text files the pools write), with the edge values of their columns.
#include <string>
#include <vector>

#include "tables/items.h"
#include "tables/world.h"
#include "tests/tables/TableFilesOnDisk.h"
#include "tests/tables/TablesTest.h"

namespace TablesTest
{
namespace
{

using CorvaFramework::LoadResult;

// The pools these tests fill are reached through Instance(), so a load stays in place until
// something clears or replaces it. Each test therefore ends its work on a pool with Clear(), and a
// new test that loads a pool has to do the same or its rows are still there for the next user of
// that pool.
class ItemAndRuleTablesOnDiskTest : public TablesTest
{
protected:
    // Writes the rows as the designers' file: GB2312, rows at root/content.
    std::string WriteXml(const std::string& name, const std::string& rows) const
    {
        return m_files.WriteXml(name + ".xml", "<root>" + rows + "</root>", true);
    }
    // The check gets the name of the form it is looking at. It has to accept every form the pool
    // writes, and branch on the name where forms differ, as the item test does for "binary".
    template <class Pool, class Check> void ThroughItsFiles(Pool& pool, const std::string& name, Check check)
    {
        m_files.ThroughItsFiles(pool, name, check);
    }

    TableFilesOnDisk m_files{"corva-item-tables"};
};

TEST_F(ItemAndRuleTablesOnDiskTest, ItemNamesFromTheDesignersFileAndThePoolsOwnFiles)
{
    itemDataPool& pool = itemDataPool::Instance();
    const LoadResult answer = pool.FromFile(
        WriteXml("item", R"(<content Id="100" Name="长剑" KeyName="sword" Type="1"/>)"
                         R"(<content Id="200" Name="短剑" KeyName="sword" Type="1"/>)"
                         R"(<content Id="100" Name="重复" KeyName="again"/>)"
                         R"(<content Id="300" KeyName=""/>)"),
        false);
    // A load that refuses a row still has text to report, and it does not stop there: row 300
    // stands after the refused row in the file and is among the keys below.
    ASSERT_TRUE(answer.Text());
    // The message quotes the refused row in its own text form, so the expected text is built from
    // the same XML instead of being spelled out.
    const item refused = FromXmlText<item>(R"(<content Id="100" Name="重复" KeyName="again"/>)");
    EXPECT_EQ(*answer.Text(), "Key 100 is already exist! by " + refused.ToString() + "\n../../Config/DB/item.xml");
    EXPECT_EQ(pool.Get(100)->Name, "长剑");
    EXPECT_EQ(pool.GetAllKeys(), (std::vector<uint16_t>{100, 200, 300}));
    // The last bearer of a name wins; the refused row's name leads to the row that stayed.
    EXPECT_EQ(pool.GetIdByKeyName("sword"), 200);
    EXPECT_EQ(pool.GetIdByKeyName("again"), 100);
    EXPECT_EQ(pool.GetIdByKeyName(""), 300);

    ThroughItsFiles(pool, "item",
                    [&](const std::string& form)
                    {
                        SCOPED_TRACE(form);
                        EXPECT_EQ(pool.Get(200)->Name, "短剑");
                        EXPECT_EQ(pool.GetIdByKeyName("sword"), 200);
                        // The refused row was never stored, so it is not in the files the pool
                        // writes. Its name, which led to 100 after the XML load, is gone once the
                        // index is filled from those files.
                        EXPECT_EQ(pool.GetIdByKeyName("again"), 0) << "only the file's rows are entered";
                        // The binary form stores the empty name as one blank, the text form as "()".
                        EXPECT_EQ(pool.GetIdByKeyName(form == "binary" ? " " : ""), 300);
                        EXPECT_EQ(pool.GetIdByKeyName(form == "binary" ? "" : " "), 0);
                    });
    pool.Clear();
    EXPECT_EQ(pool.GetIdByKeyName("sword"), 0);
}

TEST_F(ItemAndRuleTablesOnDiskTest, TaskAndSurpriseColumnsKeepTheirEdgeValues)
{
    // Values out of their column's range read 0 from the file; a final "l" names no column.
    item_taskDataPool& tasks = item_taskDataPool::Instance();
    // 256 is one past a byte, 65536 one past 16 bits and 2147483648 one past INT32_MAX, so each
    // reads 0, as does -1 in the unsigned Skill. The unknown attribute TalentSchool is passed
    // over. None of this makes the load report anything: it still answers Success.
    ASSERT_EQ(tasks.FromFile(WriteXml("item_task", R"(<content Id="1" Type="256" Map="65536" )"
                                                   R"(Att1Max="2147483648" Att1Min="-50" TalentSchoo="7"/>)"
                                                   R"(<content Id="2" TalentSchool="9" Skill="-1"/>)"),
                             false),
              LoadResult::Success());
    // One check serves the XML load and the pool's own files, so a value that became 0 at the XML
    // must stay 0, and -50 must keep its sign, in every form.
    const auto check = [&](const std::string& form)
    {
        SCOPED_TRACE(form);
        const auto first = tasks.Get(1);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->Type, 0);
        EXPECT_EQ(first->Map, 0);
        EXPECT_EQ(first->Att1Max, 0);
        EXPECT_EQ(first->Att1Min, -50);
        EXPECT_EQ(first->TalentSchoo, 7);
        EXPECT_EQ(tasks.Get(2)->TalentSchoo, 0);
        EXPECT_EQ(tasks.Get(2)->Skill, 0);
    };
    check("xml");
    ThroughItsFiles(tasks, "item_task", check);
    tasks.Clear();

    item_task task;
    task.Att1Min = -50;
    // An empty text is stored as a blank and takes two bytes here, which gives the 4 beside the 60
    // bytes of numbers.
    EXPECT_EQ(BinaryOf(task).size(), 60u + 4u); // the number columns and two blank texts
    // -50 is 0xFFFFFFCE in 32 bits, and the low byte comes first.
    EXPECT_EQ(ExOf(task).At("Att1Min"), Hex("CE FF FF FF"));
    item_task keyed;
    keyed.TalentSchoo = 4;
    CorvaFramework::BinaryExData misnamed;
    // The keyed form matches columns by exact name. The key with the final "l" meets no column, so
    // TalentSchoo keeps its 4 and does not become 9.
    misnamed.Set("TalentSchool", Hex("09 00"));
    keyed.FromBinaryEx(misnamed);
    EXPECT_EQ(keyed.TalentSchoo, 4);
    // Text items: a negative number in an unsigned column and numbers past their width read 0.
    const struct
    {
        const char* line;
        int32_t result;
        uint16_t skill;
        uint8_t type;
        int32_t att1Max;
    } lines[] = {
        {"1,(a),(b),256,0,0,0,2147483648,0,0,0,-1", 29, 0, 0, 0},
        {"1,(a),(b),3,0,0,0,-2147483648,0,0,0,8,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,2,3,4,5,6,7,8,9,10,11", 29,
         8, 3, INT32_MIN},
    };
    // Type is the 4th item, Att1Max the 8th and Skill the 12th. The first line has only 12 items
    // and the second more than 29, yet both answer 29: the result is the number of columns, not of
    // items read. INT32_MIN still fits its column, while 2147483648 does not.
    for (const auto& c : lines)
    {
        SCOPED_TRACE(c.line);
        item_task row;
        // Start values other than 0 show that an unreadable item is written as 0 and does not
        // leave the field as it was.
        row.Skill = 5;
        row.Type = 9;
        row.Att1Max = 9;
        EXPECT_EQ(row.FromString(c.line), c.result);
        EXPECT_EQ(row.Skill, c.skill);
        EXPECT_EQ(row.Type, c.type);
        EXPECT_EQ(row.Att1Max, c.att1Max);
    }

    item_surprise box;
    box.Id = 12;
    box.Name = "";
    box.KeyName = "box";
    box.Type = 2;
    EXPECT_EQ(box.ToString(), "12,(),(box),2,0");
    // The empty name differs by form: "()" in text, one blank after the binary form, and an empty
    // block in the keyed form.
    EXPECT_EQ(FromBytes<item_surprise>(BinaryOf(box)).Name, " ");
    EXPECT_TRUE(ExOf(box).At("Name").empty());
    item_surprise kept;
    kept.Type = 6;
    kept.SubType = 7;
    // Three items are given but the result is 5, the number of columns. Columns the line does not
    // reach keep their values, here 6 and 7.
    EXPECT_EQ(kept.FromString("3,(n),(k)"), 5);
    EXPECT_EQ(kept.KeyName, "k");
    EXPECT_EQ(kept.Type, 6);
    EXPECT_EQ(kept.SubType, 7);
}

TEST_F(ItemAndRuleTablesOnDiskTest, EnhancementLevelsUnderOneIdAndTheFirstOfARepeatedPair)
{
    item_enhance_extraDataPool& extras = item_enhance_extraDataPool::Instance();
    const LoadResult answer =
        extras.FromFile(WriteXml("item_enhance_extra", R"(<content Id="1" Level="2" Att1ValveAdd="5"/>)"
                                                       R"(<content Id="1" Level="3" Att2ValveAdd="-6"/>)"
                                                       R"(<content Id="4" Level="2"/>)"
                                                       R"(<content Id="1" Level="2" Att1ValveAdd="9"/>)"),
                        false);
    ASSERT_TRUE(answer.Text());
    // The path stands twice: once before the duplicate's own line and once closing the whole text.
    // The single-key item pool puts no path before its line. The quoted row shows the refused 9,
    // not the 5 that stayed.
    EXPECT_EQ(*answer.Text(), "../../Config/DB/item_enhance_extra.xml  :  Key 1 2 is already exist! by "
                              "1,(),(),2,9,0\n../../Config/DB/item_enhance_extra.xml");
    const auto check = [&](const std::string& form)
    {
        SCOPED_TRACE(form);
        // Count() counts first keys, not rows: three rows lie under the two ids 1 and 4.
        // GetAllKey2s() gives one level per row, so level 2 appears twice, once under each id.
        EXPECT_EQ(extras.Count(), 2);
        EXPECT_EQ(extras.GetAllKey1s(), (std::vector<uint16_t>{1, 4}));
        EXPECT_EQ(extras.GetAllKey2s(), (std::vector<uint16_t>{2, 3, 2}));
        EXPECT_EQ(extras.Get(1, 2)->Att1ValveAdd, 5);
        EXPECT_EQ(extras.Get(1, 3)->Att2ValveAdd, -6);
        // With only the id given, the answer for id 1 is its level 2 row, the first one read.
        EXPECT_EQ(extras.GetOnce(1)->Level, 2);
    };
    check("xml");
    ThroughItsFiles(extras, "item_enhance_extra", check);
    extras.Clear();

    // The text read counts the table's columns whenever the line gives an item.
    EXPECT_EQ(item_enhance{}.FromString("1"), 23);
    EXPECT_EQ(item_enhance_extra{}.FromString("1"), 6);
    EXPECT_EQ(item_add_att{}.FromString("1"), 8);
    EXPECT_EQ(item_add_rate{}.FromString("1"), 3);
    EXPECT_EQ(item_enhance{}.FromString(""), 0);
}

TEST_F(ItemAndRuleTablesOnDiskTest, GlobalAndCharacterRuleRowsFromTheirFiles)
{
    globalDataPool& globals = globalDataPool::Instance();
    // Row ids of this table may be negative, and the second value is UINT64_MAX, the largest the
    // column can hold, so it must come through without being cut.
    ASSERT_EQ(globals.FromFile(WriteXml("global", R"(<content Id="2" MaxMoveDistance="11" OfflineMap="城"/>)"
                                                  R"(<content Id="-3" OfflineStallTimeMax="18446744073709551615"/>)"),
                               false),
              LoadResult::Success());
    const auto checkGlobals = [&](const std::string& form)
    {
        SCOPED_TRACE(form);
        EXPECT_EQ(globals.Get(1), nullptr) << "a table without row 1 loads, and row 1 is none";
        EXPECT_EQ(globals.Get(2)->MaxMoveDistance, 11);
        EXPECT_EQ(globals.Get(2)->OfflineMap, "城");
        EXPECT_EQ(globals.Get(-3)->OfflineStallTimeMax, UINT64_MAX);
    };
    checkGlobals("xml");
    ThroughItsFiles(globals, "global", checkGlobals);
    globals.Clear();

    auto_healDataPool& heals = auto_healDataPool::Instance();
    // 255 is the largest value a byte holds and is kept, 256 is one past it and reads 0, and the
    // text "x" reads 0 too. The load still succeeds.
    ASSERT_EQ(heals.FromFile(WriteXml("auto_heal", R"(<content Id="1" Item="9" RoleHP="255" RoleMP="256" PetCP="x"/>)"),
                             false),
              LoadResult::Success());
    const auto checkHeals = [&](const std::string& form)
    {
        SCOPED_TRACE(form);
        const auto heal = heals.Get(1);
        ASSERT_TRUE(heal);
        EXPECT_EQ(heal->Item, 9);
        EXPECT_EQ(heal->RoleHP, 255);
        EXPECT_EQ(heal->RoleMP, 0);
        EXPECT_EQ(heal->PetCP, 0);
    };
    checkHeals("xml");
    ThroughItsFiles(heals, "auto_heal", checkHeals);
    heals.Clear();

    pointDataPool& points = pointDataPool::Instance();
    powerDataPool& powers = powerDataPool::Instance();
    ASSERT_EQ(points.FromFile(WriteXml("point", R"(<content Id="3" Str="1" Int="2" Vit="3" End="4" Agi="5"/>)"),
                              false),
              LoadResult::Success());
    ASSERT_EQ(powers.FromFile(WriteXml("power", R"(<content Id="7" Coef="15"/>)"), false), LoadResult::Success());
    EXPECT_EQ(points.Get(3)->ToString(), "3,(),(),1,2,3,4,5");
    EXPECT_EQ(powers.Get(7)->Coef, 15);
    // A first item that is no number does not end the read: the answer is 2, not 0.
    EXPECT_EQ(power{}.FromString("x,3"), 2);
    points.Clear();
    powers.Clear();
}

} // namespace
} // namespace TablesTest
