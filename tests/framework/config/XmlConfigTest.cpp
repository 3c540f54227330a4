/*
 * Checks how XML text becomes lists of registered records, using small record types registered
 * with the runtime type registry. A mapping test pairs a node path with a type through SetDB,
 * feeds text in through ReadText or Read, then looks at NodeDatas for the grouping by section, or
 * at GetDB and GetDBOfType for the records of one type. Order matters: the fixture registers the
 * types before a lookup needs them, and SetDB comes before the read it should affect. Further
 * tests cover assigned roots, failed reads, file and memory sources, release, node listing and
 * generated class text, and the last one the error text of DataParser and DataSaver.
 */
#include "framework/config/XmlConfig.h"

#include "framework/config/DataParser.h"
#include "framework/config/DataSaver.h"
#include "framework/config/XmlEleMark.h"
#include "framework/text/TextEncoding.h"
#include "platform/runtime/TypeRegistryBuilder.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/framework/config/TableFixtures.h"

#include <gtest/gtest.h>

#include <mutex>

namespace CorvaTest
{

// The explicit numbers matter because a document may give a member by number: Key="2" must arrive
// as Blue.
enum class TestColour : int32_t
{
    Red = 0,
    Green = 1,
    Blue = 2,
};

class TestEntry
{
public:
    TestColour Key = TestColour::Red;
    std::string Value;
    // Not zero, so a field left alone can be told from one converted to zero: an element with
    // Count="" must still hold 7.
    int32_t Count = 7;
};

// A subtype with one field of its own, used to show that inherited fields are filled too and that
// a lookup by TestEntry does not return it.
class TestEntryEx : public TestEntry
{
public:
    std::string Extra;
};

// Fields read from attributes of other names.
class TestMarked
{
public:
    int32_t Count = 7;
    std::string Value;
    // Registered without a mark, so it is the control: its attribute is still called Key.
    TestColour Key = TestColour::Red;
};

} // namespace CorvaTest

namespace
{
using namespace CorvaFramework;
using CorvaTest::TestColour;
using CorvaTest::TestEntry;
using CorvaTest::TestEntryEx;
using CorvaTest::TestMarked;

// Wraps one XmlEleMark in the options of a field; the mark carries the attribute name that is read
// in place of the field's own name.
Platform::Runtime::FieldInfo::Options Marked(const char* attribute)
{
    Platform::Runtime::FieldInfo::Options options;
    options.attributes.push_back(std::make_shared<XmlEleMark>(attribute));
    return options;
}

// Called before every test of the fixture, so the once flag is needed to keep the types from being
// registered again in the same process.
void RegisterRecords()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       using namespace Platform::Runtime;
                       // These member names are the spellings a document may use: "Green"
                       // converts, while "Purple" is no member and makes the read throw.
                       DefineEnum<TestColour>("CorvaTest.TestColour")
                           .Member("Red", TestColour::Red)
                           .Member("Green", TestColour::Green)
                           .Member("Blue", TestColour::Blue)
                           .Register();
                       DefineClass<TestEntry>("CorvaTest.TestEntry")
                           .Field("Key", &TestEntry::Key)
                           .Field("Value", &TestEntry::Value)
                           .Field("Count", &TestEntry::Count)
                           .Register();
                       // Lists Extra alone; Key, Value and Count are reached through the base
                       // link.
                       DefineClass<TestEntryEx>("CorvaTest.TestEntryEx")
                           .Base<TestEntry>()
                           .Field("Extra", &TestEntryEx::Extra)
                           .Register();
                       DefineClass<TestMarked>("CorvaTest.TestMarked")
                           .Field("Count", &TestMarked::Count, Marked("n"))
                           .Field("Value", &TestMarked::Value, Marked("text"))
                           .Field("Key", &TestMarked::Key)
                           .Register();
                   });
}

// Counts the OnRead calls, which shows that a read got as far as the callback even when it mapped
// nothing.
class TestConfig : public XmlConfig<TestConfig>
{
public:
    void OnRead() override { ++reads; }
    int reads = 0;
};

// The three Key elements cover a member given by name, a member given by number with inner text,
// and blank attributes. No test registers a path below Other, and Path carries the additional
// field of the derived record.
constexpr const char* kDocument = R"(<?xml version="1.0"?>
<conf>
  <!-- base parameters -->
  <Base>
    <Key Key="Green" Value="g" Count="3"/>
    <Key Key="2">inner text</Key>
    <Key Key="" Value="" Count=""/>
  </Base>
  <Other><Leaf a="1"/></Other>
  <Paths>
    <Path Key="Blue" Value="p" Extra="x"/>
  </Paths>
</conf>)";

class XmlConfigTest : public ::testing::Test
{
protected:
    void SetUp() override { RegisterRecords(); }

    const Platform::Runtime::TypeInfo& Entry() { return Platform::Runtime::TypeOf<TestEntry>(); }
    const Platform::Runtime::TypeInfo& EntryEx() { return Platform::Runtime::TypeOf<TestEntryEx>(); }
};

// Reads one document with two registered paths and checks both views of the result: NodeDatas,
// indexed by section in document order, and the lists by record type.
TEST_F(XmlConfigTest, MapsOneRecordListPerSection)
{
    TestConfig config;
    config.SetDB("conf/Base/Key", Entry());
    config.SetDB("conf/Paths/Path", EntryEx());
    ASSERT_TRUE(config.ReadText(kDocument));
    // One call for the whole document, not one for each section or record.
    EXPECT_EQ(config.reads, 1);

    // Base, Other (nothing registered below it) and Paths.
    ASSERT_EQ(config.NodeDatas().size(), 3u);
    EXPECT_EQ(config.NodeDatas()[0].size(), 3u);
    EXPECT_TRUE(config.NodeDatas()[1].empty());
    EXPECT_EQ(config.NodeDatas()[2].size(), 1u);

    const auto entries = config.GetDBOfType<std::shared_ptr<TestEntry>>();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]->Key, TestColour::Green);
    EXPECT_EQ(entries[0]->Value, "g");
    EXPECT_EQ(entries[0]->Count, 3);
    // A number names the member; a text field without its attribute takes the inner text.
    EXPECT_EQ(entries[1]->Key, TestColour::Blue);
    EXPECT_EQ(entries[1]->Value, "inner text");
    EXPECT_EQ(entries[1]->Count, 7);
    // Empty attributes leave the defaults.
    EXPECT_EQ(entries[2]->Key, TestColour::Red);
    EXPECT_EQ(entries[2]->Value, "");
    EXPECT_EQ(entries[2]->Count, 7);

    // Exactly the registered type, not its subtypes.
    EXPECT_EQ(config.GetDB(Entry()).size(), 3u);
    const auto paths = config.GetDBOfType<std::shared_ptr<TestEntryEx>>();
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0]->Key, TestColour::Blue);
    EXPECT_EQ(paths[0]->Extra, "x");
}

// The first element has both the marked names and the field names with different values, n="3"
// against Count="9", so the result tells which attribute was read. The second has the field names
// alone, so its Count stays 7.
TEST_F(XmlConfigTest, MarkedFieldsReadTheAttributeTheMarkNames)
{
    TestConfig config;
    config.SetDB("conf/Base/Key", Platform::Runtime::TypeOf<TestMarked>());
    ASSERT_TRUE(config.ReadText("<conf><Base>"
                                "<Key n=\"3\" text=\"t\" Key=\"Blue\" Count=\"9\" Value=\"v\"/>"
                                "<Key Count=\"9\" Value=\"v\">inner</Key>"
                                "</Base></conf>"));
    const auto records = config.GetDBOfType<std::shared_ptr<TestMarked>>();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->Count, 3);
    EXPECT_EQ(records[0]->Value, "t");
    EXPECT_EQ(records[0]->Key, TestColour::Blue); // an unmarked field keeps its own name
    // The field's own name is no longer read; a text field without its attribute takes the inner text.
    EXPECT_EQ(records[1]->Count, 7);
    EXPECT_EQ(records[1]->Value, "inner");
}

TEST_F(XmlConfigTest, AssignedRootsRestrictTheMapping)
{
    TestConfig config;
    config.SetDB("conf/Base/Key", Entry());
    config.AddAssignRootNodePath("conf");
    // The repeat must not change the outcome: the later read of kDocument gives three records, not
    // six.
    config.AddAssignRootNodePath("conf");
    config.ReadText("<settings><Base><Key Key=\"Green\"/></Base></settings>");
    // Not even an empty list for Base is expected, whereas a section without a registered path
    // under an accepted root still gets one.
    EXPECT_TRUE(config.NodeDatas().empty());
    config.ReadText(kDocument);
    EXPECT_EQ(config.GetDB(Entry()).size(), 3u);

    // Without a SetDB call there are no section lists at all, yet OnRead still runs.
    TestConfig nothingRegistered;
    nothingRegistered.ReadText(kDocument);
    EXPECT_TRUE(nothingRegistered.NodeDatas().empty());
    EXPECT_EQ(nothingRegistered.reads, 1);
}

// A good read fills the lists first, so their later emptiness is the effect of the failed read and
// not the state of a new object.
TEST_F(XmlConfigTest, FailedConversionLosesTheRecords)
{
    TestConfig config;
    config.SetDB("conf/Base/Key", Entry());
    config.ReadText(kDocument);
    ASSERT_FALSE(config.NodeDatas().empty());
    // The first element is valid and the second is not. Neither that valid record nor the three of
    // the earlier read may remain.
    EXPECT_ANY_THROW(config.ReadText("<conf><Base><Key Key=\"Green\"/><Key Key=\"Purple\"/></Base></conf>"));
    EXPECT_TRUE(config.NodeDatas().empty());
    EXPECT_THROW(config.ReadText("<conf><Base>"), XmlException);
    // Each element is fine by itself, but a well-formed document has a single top-level element.
    EXPECT_THROW(config.ReadText("<conf/><conf><Base><Key Key=\"Green\"/></Base></conf>"), XmlException);
}

// Takes one object through its sources in turn: a missing file, an existing file, memory beside
// that file, and memory with no name or directory set.
TEST_F(XmlConfigTest, ReadsTheFileOrMemory)
{
    CorvaTest::TempFolder folder;
    TestConfig config;
    config.SetDB("conf/Base/Key", Entry());
    // A name exists before any setter runs; only its last four characters are compared, so the
    // rest of the default is left open.
    EXPECT_EQ(config.GetFileName().substr(config.GetFileName().size() - 4), ".xml");

    config.SetFileDirectory(folder.Path().string() + "\\sub");
    // The backslash has become a slash and a closing one has been added.
    EXPECT_EQ(config.GetFileDirectory(), folder.Path().string() + "/sub/");
    config.SetFileName("conf.xml");
    // The path is the directory, one more slash and the name, hence the double slash after sub,
    // which the file system reads as a single one.
    EXPECT_EQ(config.GetFilePath(), folder.Path().string() + "/sub//conf.xml");
    EXPECT_TRUE(config.Read()); // missing file: an empty document, nothing mapped
    EXPECT_TRUE(config.NodeDatas().empty());

    CorvaTest::WriteFile(folder.Path() / "sub" / "conf.xml", kDocument);
    EXPECT_TRUE(config.Read());
    EXPECT_EQ(config.GetDB(Entry()).size(), 3u);

    // Memory wins over the file and is GB2312 text.
    config.SetMemory(
        TextEncoding::GB2312().GetBytes("<conf><Base><Key Value=\"\xE4\xB8\xAD\"/></Base></conf>"));
    EXPECT_TRUE(config.Read());
    const auto entries = config.GetDBOfType<std::shared_ptr<TestEntry>>();
    // The file with its three records is still there, so a count of one proves that memory was
    // used.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->Value, "\xE4\xB8\xAD");

    config.SetFileName("");
    config.SetFileDirectory("");
    EXPECT_TRUE(config.Read()); // Memory is still there
    // The document, the memory text and the child types all go, so SetDB has to be called again
    // before records can be mapped.
    config.Release();
    EXPECT_EQ(config.Xml(), nullptr);
    EXPECT_FALSE(config.Memory());
    EXPECT_TRUE(config.NodeChildTypes().empty());
}

// Read answers false when it has neither memory nor a path. That differs from a path whose file is
// missing, where it answers true with an empty document.
TEST_F(XmlConfigTest, ReadWithoutPathOrMemoryIsFalse)
{
    TestConfig config;
    // The directory never becomes empty ("/" is added), so only a path made empty by hand counts.
    struct NoPath : XmlConfig<NoPath>
    {
        std::string GetFilePath() const override { return ""; }
    } noPath;
    EXPECT_FALSE(noPath.Read());
    EXPECT_EQ(noPath.Xml(), nullptr);
    EXPECT_TRUE(config.Load());
    EXPECT_TRUE(config.Save());
}

// Release must forget the assigned root and the registered paths as well as the records.
TEST_F(XmlConfigTest, ReleaseEmptiesAndAllowsANewRead)
{
    TestConfig config;
    config.SetDB("conf/Base/Key", Entry());
    config.AddAssignRootNodePath("settings");
    // Maps nothing, as the root is conf and not settings. If the assigned root survived Release,
    // the second read would map nothing either.
    config.ReadText(kDocument);
    config.Release();
    EXPECT_TRUE(config.NodeDatas().empty());
    config.SetDB("conf/Paths/Path", EntryEx());
    config.ReadText(kDocument);
    EXPECT_EQ(config.GetDB(EntryEx()).size(), 1u);
    EXPECT_TRUE(config.GetDB(Entry()).empty());
}

// No SetDB call is made: paths, node lists and class text come from the document itself, not from
// the mappings.
TEST_F(XmlConfigTest, NodePathsAndGeneratedClasses)
{
    TestConfig config;
    config.ReadText(
        "<conf><Paths><Path Key=\"1\" Value=\"a\"/><Path Key=\"x\" On=\"True\" F=\"1.5\"/></Paths>"
        "<!-- c --><Base/></conf>");
    // The root, the comment and the second Path, whose path is already listed, add no entry.
    EXPECT_EQ(config.GetAllNodePaths(false, false),
              (std::vector<std::string>{"conf/Paths", "conf/Paths/Path", "conf/Base"}));
    std::vector<pugi::xml_node> leaves;
    // Paths is left out because it has children, while a comment counts as a leaf.
    config.GetAllNodes(leaves, true, false);
    EXPECT_EQ(leaves.size(), 4u); // two Path elements, the comment, Base

    // The filter keeps the top-level nodes with attributes; the declaration has none.
    TestConfig declared;
    declared.ReadText("<?xml version=\"1.0\"?><!-- c --><conf a=\"1\"><Base/></conf>");
    std::vector<pugi::xml_node> filtered;
    declared.GetAllNodes(filtered, false, true);
    ASSERT_EQ(filtered.size(), 2u);
    EXPECT_STREQ(filtered[0].name(), "conf");
    EXPECT_STREQ(filtered[1].name(), "Base"); // below the top level the filter is off
    EXPECT_EQ(declared.GetAllNodePaths(false, true), (std::vector<std::string>{"conf/Base"}));
    // Unlike the paths given to SetDB, this one starts below the root element, so conf is not part
    // of it.
    EXPECT_EQ(config.GetAllNodes("Paths/Path").size(), 2u);
    EXPECT_EQ(XmlConfigMapping::GetClassName("conf/Paths/Path"), "Conf_Paths_Path");
    // The first letter of each part upper-cased by the full rule, not A to Z only.
    EXPECT_EQ(XmlConfigMapping::GetClassName("élan/ǆem/ßa//1b"), "Élan_Ǆem_ßa__1b");
    EXPECT_EQ(XmlConfigMapping::GetNodePath(config.GetAllNodes("Paths/Path")[0].node()), "conf/Paths/Path");

    // The argument is a prefix to cut from the class names: Conf_Paths_Path is written as
    // Paths_Path.
    const std::string text = config.CreateClass("Conf_");
    EXPECT_NE(text.find("\n\t \"conf/Paths\",\n\t \"conf/Paths/Path\",\n\t \"conf/Base\"\n\t};"),
              std::string::npos);
    EXPECT_NE(text.find("\n\t typeof(Paths_Path)"), std::string::npos);
    // Both Path elements feed one class. Key is expected twice because its values suggest
    // different types, int32 for "1" and string for "x"; "True" gives boolean and "1.5" gives
    // single.
    EXPECT_NE(
        text.find(
            "public class  Paths_Path\n{\n\tpublic  int32   Key = null; \n\tpublic  string   Value = null; "
            "\n\tpublic  string   Key = null; \n\tpublic  boolean   On = null; "
            "\n\tpublic  single   F = null; \n}\n"),
        std::string::npos)
        << text;
    EXPECT_THROW(config.CreateClass(""), std::invalid_argument);
}

// Shows where the two differ: Begin clears the errors collected by a parser but keeps those of a
// saver.
TEST(DataParserTest, ErrorsCollectOneALine)
{
    DataParser<int> parser;
    parser.PushError("a");
    parser.PushError("{0}-{1}", 1, "b");
    EXPECT_EQ(parser.Error(), "a\n1-b");
    EXPECT_TRUE(parser.Begin("x", TextEncoding::UTF8()));
    EXPECT_EQ(parser.Error(), "");
    int value = 5;
    // The unspecialised Next reports 0 and also resets its argument, so the 5 does not survive.
    EXPECT_EQ(parser.Next(value), 0);
    EXPECT_EQ(value, 0);

    DataSaver<int> saver;
    saver.PushError("kept");
    EXPECT_TRUE(saver.Begin("x", TextEncoding::UTF8()));
    EXPECT_EQ(saver.Error(), "kept");
}

} // namespace
