// The palette, word list, script manifest, global value and fight presentation rows at their edges:
// defaults of missing values, the byte forms of empty texts, text lines without items and the
// failures of the action records, and their pools loaded from table files on disk.
#include <filesystem>

#include "framework/text/TextEncoding.h"
#include "tables/presentation.h"
#include "tables/settings_framework.h"
#include "tables/settings_game.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/tables/TablesTest.h"

namespace TablesTest
{
namespace
{

using CorvaFramework::LoadResult;
using SettingRowsEdgeCasesTest = TablesTest;

// Flattens a colour into its four channels in the order of the text form, red, green, blue, alpha,
// so that one EXPECT_EQ compares them exactly and prints all of them when they differ.
std::vector<float> Parts(const Platform::Engine::Color& c)
{
    return {c.r, c.g, c.b, c.a};
}

TEST_F(SettingRowsEdgeCasesTest, PaletteColoursDefaultToWhiteAndReadMissingPartsAsZero)
{
    // White stands in only when the attribute is missing or empty. Once there is text, each part
    // is read by itself and a part that is missing or no number becomes 0, alpha included:
    // "1,0.5,0" ends with alpha 0, not 1.
    const struct
    {
        const char* xml;
        std::vector<float> colour;
    } kCases[] = {
        {"<content ID=\"4\"/>", {1, 1, 1, 1}},
        {"<content ID=\"4\" ColorValue=\"\"/>", {1, 1, 1, 1}},
        {"<content ID=\"4\" ColorValue=\"1,0.5,0\"/>", {1, 0.5f, 0, 0}},
        {"<content ID=\"4\" ColorValue=\"x,0.25,0,1\"/>", {0, 0.25f, 0, 1}},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(Parts(FromXmlText<GameColor>(c.xml).ColorValue), c.colour);
    }
    GameColor colour = FromXmlText<GameColor>("<content ID=\"4\" ColorValue=\"1,0.5,0,1\"/>");
    EXPECT_EQ(colour.ToString(), "4,(1,0.5,0,1)");
    GameColor keyed;
    keyed.FromBinaryEx(ExOf(colour));
    EXPECT_EQ(Parts(keyed.ColorValue), Parts(colour.ColorValue));
    EXPECT_EQ(Parts(FromBytes<GameColor>(BinaryOf(colour)).ColorValue), Parts(colour.ColorValue));
    // A colour behind presence byte 0 is all zero.
    EXPECT_EQ(Parts(FromBytes<GameColor>(Hex("04 00 00 00  00")).ColorValue), (std::vector<float>{0, 0, 0, 0}));
}

TEST_F(SettingRowsEdgeCasesTest, SensitiveWordsKeepAnEmptyWordAndAWordlessLineLeavesThem)
{
    const auto words = FromXmlText<SensitiveConfig>("<content><Words>坏</Words><Words/><Words>a b</Words></content>");
    ASSERT_EQ(words.Words, (std::vector<std::string>{"坏", "", "a b"}));
    EXPECT_EQ(words.ToString(), "((坏),(),(a b))");
    // The byte form writes an empty text as one blank, so the middle word returns as " ". The
    // keyed form below keeps it empty, which is why only that one can be compared with the source
    // list.
    EXPECT_EQ(FromBytes<SensitiveConfig>(BinaryOf(words)).Words, (std::vector<std::string>{"坏", " ", "a b"}));
    SensitiveConfig keyed;
    keyed.FromBinaryEx(ExOf(words));
    EXPECT_EQ(keyed.Words, words.Words);

    const SensitiveConfig none;
    EXPECT_EQ(none.ToString(), "()");
    EXPECT_EQ(XmlOf(none), "<content/>");
    SensitiveConfig kept = words;
    // The answer 1 is the column count, not the number of words read. A pair with nothing inside
    // leaves the list alone, so a row that is read into again keeps its earlier words.
    EXPECT_EQ(kept.FromString("()"), 1);
    EXPECT_EQ(kept.Words, words.Words);
    // A line that does hold words replaces the list and does not append to it: the three earlier
    // words are gone.
    EXPECT_EQ(kept.FromString("((x),(y))"), 1);
    EXPECT_EQ(kept.Words, (std::vector<std::string>{"x", "y"}));
}

TEST_F(SettingRowsEdgeCasesTest, EmptyTextsOfScriptFilesAndGlobalValuesComeBackBlank)
{
    LuaFile script;
    script.luafile = "ui/a.lua";
    script.scriptType = 3;
    EXPECT_EQ(FromBytes<LuaFile>(BinaryOf(script)).HashName, " ");
    GameGlobalConfig global;
    global.ID = "IPDelay";
    const GameGlobalConfig back = FromBytes<GameGlobalConfig>(BinaryOf(global));
    EXPECT_EQ(back.Value, " ");
    EXPECT_NE(back.Value, "0");
    // ID is a number here, so the text "x" reads as 0 and the row still loads without a throw.
    EXPECT_EQ(FromXmlText<FrameworkLang>("<content ID=\"x\" Text=\"t\"/>").ID, 0);
}

// A line of carriage returns has no items: each record resets only its plain columns and answers 0;
// any other line answers the record's column count however short it is.
TEST_F(SettingRowsEdgeCasesTest, ActionRecordLinesResetTheirPlainColumnsOnly)
{
    ActionBehavior behaviour;
    behaviour.Type = ShowActionType::eSAT_MOVE;
    behaviour.ActionParams = {std::make_shared<ActionParam>()};
    EXPECT_EQ(behaviour.FromString("\r"), 0);
    EXPECT_EQ(behaviour.Type, ShowActionType::eSAT_MOVE);
    EXPECT_EQ(behaviour.ActionParams.size(), 1u);
    // One item is enough for the full answer of 2. The list of parameters is the second column,
    // which this line does not reach.
    EXPECT_EQ(behaviour.FromString("eSAT_SOUND"), 2);
    EXPECT_EQ(behaviour.Type, ShowActionType::eSAT_SOUND);
    EXPECT_EQ(behaviour.FromString("3"), 2); // only a member's name counts in a line
    EXPECT_EQ(behaviour.Type, ShowActionType::eSAT_SOUND);

    ActionBehaviorGroup group;
    group.Name = "g";
    group.ActionBehaviors = {std::make_shared<ActionBehavior>()};
    EXPECT_EQ(group.FromString("\r"), 0);
    EXPECT_EQ(group.Name, "");
    EXPECT_EQ(group.ActionBehaviors.size(), 1u);

    ActionUnit unit;
    unit.ID = 5;
    unit.Name = "u";
    unit.BehaviorGroups = {std::make_shared<ActionBehaviorGroup>()};
    EXPECT_EQ(unit.FromString("\r"), 0);
    EXPECT_EQ(unit.ID, 0);
    EXPECT_EQ(unit.Name, "");
    EXPECT_EQ(unit.BehaviorGroups.size(), 1u);
    EXPECT_EQ(unit.FromString("x"), 3);
    EXPECT_EQ(unit.ID, 0);
    // An absent group is written as an empty pair and an empty group text reads back as none.
    unit.BehaviorGroups = {nullptr, std::make_shared<ActionBehaviorGroup>()};
    // Read from the outside in: ID 0, an empty name, then the list. Its first entry "()" is the
    // null group and its second "((),())" is a real group with an empty name and no behaviours, so
    // the text tells the two apart.
    EXPECT_EQ(unit.ToString(), "0,(),((),((),()))");
    ActionUnit read;
    EXPECT_EQ(read.FromString(unit.ToString()), 3);
    ASSERT_EQ(read.BehaviorGroups.size(), 2u);
    EXPECT_FALSE(read.BehaviorGroups[0]);
    ASSERT_TRUE(read.BehaviorGroups[1]);
    // The bytes are ID 0, a name of length 1 holding a blank, a group count of 1 and presence byte
    // 0. The absent group still takes its place in the list, so the size is 1.
    EXPECT_EQ(FromBytes<ActionUnit>(Hex("00 00 00 00  01 20  01 00 00 00  00")).BehaviorGroups.size(), 1u);

    CmdAction command;
    command.ID = 3;
    command.Type = 2;
    command.Name = "c";
    command.ActionUnit = std::vector<int32_t>{4, 9};
    EXPECT_EQ(command.ToString(), "3,2,(c),(4,9)");
    // ID, Type and Name are reset while the list 4, 9 stays, as the next line shows.
    EXPECT_EQ(command.FromString("\r"), 0);
    EXPECT_EQ(command.ToString(), "0,0,(),(4,9)");
    // An item that is no number becomes 0 and keeps its position: "(x,5)" gives 0, 5 and not just
    // 5.
    EXPECT_EQ(command.FromString("7,1,(n),(x,5)"), 4);
    EXPECT_EQ(command.ActionUnit, (std::vector<int32_t>{0, 5}));
    // Only ID is in this line. The columns after it keep what the previous line set, unlike the
    // line of a bare carriage return, which resets the plain ones.
    EXPECT_EQ(command.FromString("8"), 4);
    EXPECT_EQ(command.ToString(), "8,1,(n),(0,5)");
    EXPECT_EQ(FromXmlText<CmdAction>("<ID id=\"1\"><ActionUnit>x</ActionUnit></ID>").ActionUnit,
              (std::vector<int32_t>{0}));
    EXPECT_EQ(FromBytes<CmdAction>(BinaryOf(command)).ToString(), command.ToString());
}

TEST_F(SettingRowsEdgeCasesTest, ActionKindsByNameOrDecimalValue)
{
    // The XML form takes the decimal value of a kind, while the text line above ignored the same
    // "3" and kept the old kind.
    EXPECT_EQ(FromXmlText<ActionBehavior>("<ActionBehavior type=\"3\"/>").Type, ShowActionType::eSAT_MAGIC);
    // The number is compared as an integer because 42 is carried over as it stands.
    EXPECT_EQ(static_cast<int32_t>(FromXmlText<ActionBehavior>("<ActionBehavior type=\"42\"/>").Type), 42);
    const auto param = FromXmlText<ActionParam>("<ActionParam prop=\"19\" type=\"1\" value=\"7\"/>");
    EXPECT_EQ(param.Prop, eParameter::MagicId);
    EXPECT_EQ(param.Type, eActionParameterType::INT);
    EXPECT_ANY_THROW(FromXmlText<ActionParam>("<ActionParam prop=\"MagicId\"/>"));
    EXPECT_ANY_THROW(FromXmlText<ActionBehavior>("<ActionBehavior type=\"magic\"/>"));
    // The configured units have no keyed form.
    ActionConfig config;
    EXPECT_ANY_THROW(ExOf(config));
    EXPECT_ANY_THROW(config.FromBinaryEx(CorvaFramework::BinaryExData{}));
}

TEST_F(SettingRowsEdgeCasesTest, SkillGroupsKeepTheirOrderInEveryForm)
{
    const SkillConfig skill = FromXmlText<SkillConfig>(
        "<ID id=\"2\" BackSpeed=\"2.5\"><ActionBehaviorGroup name=\"a\"/><ActionBehaviorGroup name=\"b\"/>"
        "<ActionBehaviorGroup name=\"c\"/></ID>");
    // Folds the group order and the speed into one string, so a lost, moved or null group shows up
    // in a single comparison; a null group appears as "-". std::to_string prints six decimals,
    // hence 2.5 becomes "2.500000".
    const auto names = [](const SkillConfig& row)
    {
        std::string joined;
        for (const auto& group : row.BehaviorGroups)
            joined += group ? std::string(group->Name) : "-";
        return joined + ":" + std::to_string(row.BackSpeed);
    };
    // Values that do not parse take the column's default, not 0.
    const auto unreadable = FromXmlText<SkillConfig>("<ID id=\"1\" HitActionID=\"x\" IsBack=\"maybe\" "
                                                     "DelayBackTime=\"1.5\" BackSpeed=\"fast\" MultiTargetReuse=\"2\"/>");
    EXPECT_EQ(unreadable.HitActionID, 1);
    EXPECT_TRUE(unreadable.IsBack);
    // "1.5" is no whole number, so it is not cut to 1: the column falls back to 500.
    EXPECT_EQ(unreadable.DelayBackTime, 500);
    EXPECT_FLOAT_EQ(unreadable.BackSpeed, 1.0f);
    EXPECT_TRUE(unreadable.MultiTargetReuse);
    SkillConfig keyed;
    keyed.FromBinaryEx(ExOf(skill));
    SkillConfig line;
    EXPECT_EQ(line.FromString(skill.ToString()), 8);
    // The braces copy the rows, so keyed and line have to be filled before the loop starts.
    for (const SkillConfig& back : {FromBytes<SkillConfig>(BinaryOf(skill)), keyed, line,
                                    FromXmlText<SkillConfig>(XmlOf(skill))})
        EXPECT_EQ(names(back), "abc:2.500000");
}

// Loads rows through real files. The pools are shared instances that outlive a test, so the tests
// clear each pool when done with it; otherwise its rows would still be there for the next load.
class SettingPoolFilesTest : public SettingRowsEdgeCasesTest
{
protected:
    // Writes the table file in the pool's own encoding and loads it.
    void Load(CorvaFramework::IDataPool& pool, const std::string& name, const std::string& rows)
    {
        const std::filesystem::path path = folder.Path() / (name + ".xml");
        // The text is encoded as the pool expects it, so that names outside ASCII, such as the one
        // of skill 3, survive the trip through the file.
        CorvaTest::WriteFile(path, pool.Encoding().GetBytes("<root>" + rows + "</root>"));
        result = pool.FromFile(path.string(), false);
    }

    CorvaTest::TempFolder folder{"corva-setting-rows"};
    // Overwritten by each Load, so a test has to check it before loading the next table.
    LoadResult result = LoadResult::Success();
};

// A bad parameter fails its row only; the rows before and after it load.
TEST_F(SettingPoolFilesTest, ABadActionRowIsSkippedAndTheLoadGoesOn)
{
    SkillConfigDataPool& skills = SkillConfigDataPool::Instance();
    // In row 2 the failure sits three levels down, in the type of a parameter, and still costs the
    // whole row, not just that parameter or its group.
    Load(skills, "SkillConfig",
         "<ID id=\"1\"/>"
         "<ID id=\"2\"><ActionBehaviorGroup><ActionBehavior type=\"eSAT_MAGIC\"><ActionParam type=\"INT\"/>"
         "</ActionBehavior></ActionBehaviorGroup></ID>"
         "<ID id=\"3\" name=\"火\"/>");
    EXPECT_TRUE(result.Text().has_value());
    EXPECT_TRUE(skills.Has(1));
    EXPECT_FALSE(skills.Has(2));
    ASSERT_TRUE(skills.Has(3));
    EXPECT_EQ(skills.Get(3)->Name, "火");
    EXPECT_EQ(skills.Get(1)->DelayBackTime, 500);
    skills.Clear();

    ActionUnitDataPool& units = ActionUnitDataPool::Instance();
    // In unit 1 an empty group element and a behaviour without a type are both accepted. Unit 2
    // fails because "x" is neither the name nor the number of a kind.
    Load(units, "ActionUnit",
         "<ID id=\"1\"><ActionBehaviorGroup/><ActionBehaviorGroup name=\"b\"><ActionBehavior/>"
         "</ActionBehaviorGroup></ID><ID id=\"2\"><ActionBehaviorGroup><ActionBehavior type=\"x\"/>"
         "</ActionBehaviorGroup></ID>");
    EXPECT_TRUE(result.Text().has_value());
    ASSERT_TRUE(units.Has(1));
    EXPECT_FALSE(units.Has(2));
    ASSERT_EQ(units.Get(1)->BehaviorGroups.size(), 2u);
    // The empty element yields a real group with no behaviours, not a null one, so it can be
    // dereferenced here.
    EXPECT_TRUE(units.Get(1)->BehaviorGroups[0]->ActionBehaviors.empty());
    units.Clear();
}

TEST_F(SettingPoolFilesTest, DuplicateKeysKeepTheFirstRowAndAreReported)
{
    GameLangDataPool& lang = GameLangDataPool::Instance();
    Load(lang, "GameLang", "<content ID=\"1\" Text=\"一\"/><content ID=\"1\" Text=\"二\"/>");
    ASSERT_TRUE(result.Text().has_value());
    EXPECT_NE(result.Text()->find("Key 1 is already exist!"), std::string::npos) << result;
    EXPECT_EQ(lang.Get(1)->Text, "一");
    EXPECT_EQ(lang.Count(), 1);
    lang.Clear();

    MapBGMDataPool& music = MapBGMDataPool::Instance();
    // A row without an ID is neither refused nor reported: it is stored under the empty key and
    // can be looked up by it.
    Load(music, "MapBGM", "<content BGM=\"a\"/><content ID=\"MapBgm1001\" BGM=\"b\"/>");
    EXPECT_EQ(result, LoadResult::Success()) << result;
    ASSERT_TRUE(music.Has(""));
    EXPECT_EQ(music.Get("")->BGM, "a");
    music.Clear();
}

} // namespace
} // namespace TablesTest
