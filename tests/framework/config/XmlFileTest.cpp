/*
 * Exercises loading, querying, changing and saving an XML document held by XmlFile. Text comes in
 * through ReadXml, through Read with a path or through Read with bytes; queries then run as XPath
 * from the root element, and OpenForWrite, AppendNode, RemoveNode and Save cover the way back to
 * disk. Several tests share the kServers text, so a change to its ids, comments or element order
 * changes their expected values. Text that cannot be parsed must raise XmlException and leave no
 * root element behind.
 */
#include "framework/config/XmlFile.h"

#include "framework/text/TextEncoding.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/framework/config/TableFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using namespace CorvaFramework;

// Two servers stand directly under the root and one inside group, so "server" finds two and
// "//server" three. One comment lies outside the root and one inside it.
constexpr const char* kServers = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- server list -->
<servers>
  <!-- first -->
  <server id="1" name="north">North <b>one</b></server>
  <server id="2">South</server>
  <group><server id="3"/></group>
</servers>)";

// Counts the node itself, then recurses into its children. Started from the document node it also
// sees comments outside the root, so kServers gives 2.
int CountComments(pugi::xml_node node)
{
    int count = node.type() == pugi::node_comment ? 1 : 0;
    for (pugi::xml_node child : node.children())
    {
        count += CountComments(child);
    }
    return count;
}

TEST(XmlFileTest, QueriesRunFromTheRootElement)
{
    XmlFile xml;
    xml.ReadXml(kServers);
    ASSERT_TRUE(xml.Element());
    EXPECT_STREQ(xml.Element().name(), "servers");
    // A relative path starts at servers, so the root's name is not part of it.
    EXPECT_EQ(xml.GetNodes("server").size(), 2u);
    EXPECT_EQ(xml.GetNodes("//server").size(), 3u);
    // The first match supplies the value, with the text of nested elements joined in: "North " and
    // the "one" inside b.
    EXPECT_EQ(xml.GetValue("server"), "North one");
    EXPECT_EQ(xml.GetValue("server/@name"), "north");
    EXPECT_EQ(xml.GetValues("server"), (std::vector<std::string>{"North one", "South"}));
    EXPECT_EQ(xml.GetAttributeValue("server[2]", "id"), "2");
    EXPECT_EQ(xml.GetAttributeValues("//server", "id"), (std::vector<std::string>{"1", "2", "3"}));
    // Node queries answer a path without matches with an empty result, while GetValue on the same
    // path raises.
    EXPECT_FALSE(xml.GetNode("missing"));
    EXPECT_TRUE(xml.GetNodes("missing").empty());

    // Unions and reverse axes answer in document order too.
    EXPECT_EQ(xml.GetAttributeValues("group/server | server", "id"),
              (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(xml.GetValues("server[2]/preceding-sibling::* | server[2]"),
              (std::vector<std::string>{"North one", "South"}));
    // The axis climbs from server 3 through group to the root; in document order the outermost
    // element comes first, so index 0 is servers.
    EXPECT_STREQ(xml.GetNodes("group/server/ancestor-or-self::*")[0].node().name(), "servers");
    EXPECT_EQ(xml.GetNode("server[2]/preceding-sibling::*").node().attribute("id").as_int(), 1);
    EXPECT_EQ(xml.GetAttributeValue("server[2] | group/server", "id"), "2");
}

// An XPath that selects attributes answers them as nodes too, as the document library's node list does.
TEST(XmlFileTest, AttributesThatAnXPathSelectsAreNodes)
{
    XmlFile xml;
    xml.ReadXml(kServers);
    const std::vector<pugi::xpath_node> ids = xml.GetNodes("//server/@id");
    ASSERT_EQ(ids.size(), 3u);
    std::vector<std::string> values;
    for (const pugi::xpath_node& id : ids)
    {
        // For an attribute match the element part is empty, so a caller has to look at attribute()
        // instead.
        EXPECT_FALSE(id.node());
        values.push_back(id.attribute().value());
    }
    EXPECT_EQ(values, (std::vector<std::string>{"1", "2", "3"}));
    const pugi::xpath_node name = xml.GetNode("server/@name");
    ASSERT_TRUE(name);
    EXPECT_STREQ(name.attribute().name(), "name");
    EXPECT_STREQ(name.attribute().value(), "north");
    EXPECT_FALSE(xml.GetNode("server/@missing"));
}

// An exception is due both when the path matches nothing and when a matched element lacks the
// attribute. In the list form a single element without it fails the whole call, even if others
// have it.
TEST(XmlFileTest, MissingNodesAndAttributesAreErrors)
{
    XmlFile xml;
    xml.ReadXml(kServers);
    EXPECT_THROW(xml.GetValue("missing"), XmlException);
    EXPECT_THROW(xml.GetAttributeValue("missing", "id"), XmlException);
    EXPECT_THROW(xml.GetAttributeValue("server", "colour"), XmlException);
    // The second server has no name.
    EXPECT_THROW(xml.GetAttributeValues("server", "name"), XmlException);
}

// The same text goes in by both routes, so the difference between 2 comments and 0 comes from the
// route alone.
TEST(XmlFileTest, ReadXmlKeepsCommentsAndReadDropsThem)
{
    CorvaTest::TempFolder folder;
    const auto path = folder.Path() / "servers.xml";
    CorvaTest::WriteFile(path, kServers);

    XmlFile kept;
    kept.ReadXml(kServers);
    EXPECT_EQ(CountComments(*kept.Doc()), 2);

    XmlFile dropped;
    dropped.Read(path.string());
    EXPECT_EQ(CountComments(*dropped.Doc()), 0);
    EXPECT_EQ(dropped.Path(), path.string());
    EXPECT_EQ(dropped.GetValue("server[2]"), "South");
}

TEST(XmlFileTest, MissingFileGivesAnEmptyDocument)
{
    CorvaTest::TempFolder folder;
    XmlFile xml;
    xml.Read((folder.Path() / "none.xml").string());
    // A missing file leaves an empty document, not the null pointer that Release leaves.
    ASSERT_NE(xml.Doc(), nullptr);
    EXPECT_FALSE(xml.Element());
    EXPECT_TRUE(xml.GetNodes("a").empty());
    EXPECT_THROW(XmlFile::GetValue((folder.Path() / "none.xml").string(), "a"), XmlException);
}

TEST(XmlFileTest, MalformedTextRaisesAndLeavesAnEmptyDocument)
{
    XmlFile xml;
    EXPECT_THROW(xml.ReadXml("<a><b></a>"), XmlException);
    ASSERT_NE(xml.Doc(), nullptr);
    EXPECT_FALSE(xml.Element());
    // Looks at the document node too, because Element alone would not reveal a leftover comment or
    // declaration.
    EXPECT_FALSE(xml.Doc()->first_child());
}

TEST(XmlFileTest, DocumentsThatAreNotWellFormedRaise)
{
    // In order: two roots, text before the root, text after it, a reference to character zero in
    // decimal and in hexadecimal, and a document without a root element.
    for (const char* text : {"<a/><b/>", "x<a/>", "<a/>x", "<a v=\"&#0;\"/>", "<a>&#x0000;</a>", "<!-- -->"})
    {
        XmlFile xml;
        EXPECT_THROW(xml.ReadXml(text), XmlException) << text;
        EXPECT_FALSE(xml.Element()) << text;
    }
    CorvaTest::TempFolder folder;
    const auto file = folder.Path() / "two.xml";
    CorvaTest::WriteFile(file, std::string_view("<a/><b/>"));
    // The static form loads from disk, so the single-root rule is checked for files as well as for
    // text in memory.
    EXPECT_THROW(XmlFile::GetValue(file.string(), "x"), XmlException);

    // A document type is skipped: its entities are not expanded.
    XmlFile xml;
    // The &#0; is harmless here because references have no meaning inside a comment; in an
    // attribute or element text it would raise, as above.
    xml.ReadXml("<!DOCTYPE a [<!ENTITY e \"boom\">]><a v=\"&e;\"><!-- &#0; --></a>");
    EXPECT_EQ(xml.GetAttributeValue(".", "v"), "&e;");
}

TEST(XmlFileTest, DeclaredEncodingsAreDecoded)
{
    CorvaTest::TempFolder folder;
    const auto path = folder.Path() / "gb.xml";
    const std::vector<uint8_t> word = TextEncoding::GB2312().GetBytes("\xE4\xB8\xAD\xE6\x96\x87"); // 中文
    // The encoding the declaration names decodes the file, for reading and for saving.
    const struct
    {
        // The name as written in the file's declaration; gbk is expected to decode exactly like
        // GB2312.
        const char* declared;
        const TextEncoding& encoding;
    } cases[] = {
        {"GB2312", TextEncoding::GB2312()}, {"gbk", TextEncoding::GB2312()}, {"Big5", TextEncoding::Big5()}};
    for (const auto& c : cases)
    {
        // The head and tail are ASCII and only the two characters in between depend on the
        // encoding, so the expected text appears only if the declaration is followed.
        const std::string head =
            std::string("<?xml version=\"1.0\" encoding=\"") + c.declared + "\"?><r v=\"";
        std::vector<uint8_t> bytes(head.begin(), head.end());
        const std::vector<uint8_t> text = c.encoding.GetBytes("\xE4\xB8\xAD\xE6\x96\x87");
        bytes.insert(bytes.end(), text.begin(), text.end());
        const std::string tail = "\"/>";
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        CorvaTest::WriteFile(path, bytes);

        XmlFile xml;
        xml.Read(path.string());
        EXPECT_EQ(xml.GetAttributeValue(".", "v"), "\xE4\xB8\xAD\xE6\x96\x87") << c.declared;
        EXPECT_EQ(XmlFile::GetAttributeValue(path.string(), ".", "v"), "\xE4\xB8\xAD\xE6\x96\x87")
            << c.declared;
        xml.Save();
        const CorvaTest::Bytes saved = CorvaTest::ReadFile(path);
        // Searches for the encoded characters alone, so the check does not depend on how Save lays
        // out the rest of the file.
        EXPECT_NE(std::search(saved.begin(), saved.end(), text.begin(), text.end()), saved.end())
            << c.declared;
    }

    // The stream form decodes GB2312 when it is given no encoding.
    const std::string body = "<r>";
    // This text has no declaration, so nothing in it names the encoding and the default has to
    // decode it.
    std::vector<uint8_t> stream(body.begin(), body.end());
    stream.insert(stream.end(), word.begin(), word.end());
    const std::string close = "</r>";
    stream.insert(stream.end(), close.begin(), close.end());
    XmlFile fromStream;
    fromStream.Read(stream);
    EXPECT_EQ(fromStream.GetValue("."), "\xE4\xB8\xAD\xE6\x96\x87");
}

TEST(XmlFileTest, WritesAppendsRemovesAndSavesInTheDeclaredEncoding)
{
    CorvaTest::TempFolder folder;
    const auto path = folder.Path() / "out.xml";

    XmlFile empty;
    // An empty root name gives a document that holds the declaration and nothing else.
    empty.OpenForWrite(path.string(), "");
    EXPECT_FALSE(empty.Element());
    ASSERT_TRUE(empty.Doc()->first_child());
    EXPECT_EQ(empty.Doc()->first_child().type(), pugi::node_declaration);
    EXPECT_FALSE(empty.Doc()->first_child().next_sibling());

    XmlFile xml;
    xml.OpenForWrite(path.string(), "root");
    pugi::xml_node item = xml.CreateElement("item");
    item.append_attribute("name") = "\xE4\xB8\xAD"; // 中
    EXPECT_TRUE(xml.GetNodes("item").empty());      // not attached yet
    xml.AppendNode(item);
    XmlFile other;
    other.ReadXml("<x><item name=\"b\"/></x>");
    // This node belongs to another document. Pugixml cannot move nodes between documents, so it
    // has to arrive as a copy, and the name "b" shows that its attributes come along.
    xml.AppendNode(other.GetNode("item").node());
    EXPECT_EQ(xml.GetAttributeValues("item", "name"), (std::vector<std::string>{"\xE4\xB8\xAD", "b"}));
    xml.Save();

    const CorvaTest::Bytes bytes = CorvaTest::ReadFile(path);
    // Holds the raw file bytes, not UTF-8, which is why the character is looked up below in its
    // GB2312 form.
    const std::string saved(bytes.begin(), bytes.end());
    EXPECT_NE(saved.find("encoding=\"GB2312\""), std::string::npos);
    const std::vector<uint8_t> gb = TextEncoding::GB2312().GetBytes("\xE4\xB8\xAD");
    EXPECT_NE(saved.find(std::string(gb.begin(), gb.end())), std::string::npos);

    XmlFile back;
    back.Read(path.string());
    EXPECT_EQ(back.GetAttributeValue("item[1]", "name"), "\xE4\xB8\xAD");
    // The path given to RemoveNode includes the root's name, unlike the queries: root/item[2]
    // here, but item in GetNodes.
    back.RemoveNode("root/item[2]");
    EXPECT_EQ(back.GetNodes("item").size(), 1u);
    back.ReadXml("<root><g><item/></g></root>");
    // The item exists but is not a direct child of the root, and removing it is expected to raise.
    EXPECT_THROW(back.RemoveNode("root/g/item"), XmlException);
}

TEST(XmlFileTest, ReleaseKeepsThePath)
{
    XmlFile xml;
    xml.OpenForWrite("relative.xml", "root");
    const std::string path = xml.Path();
    // The relative name has been turned into an absolute path, so it starts with a slash.
    EXPECT_EQ(path.front(), '/');
    xml.Release();
    EXPECT_EQ(xml.Doc(), nullptr);
    // Element has to cope with the null document and answer with an empty node.
    EXPECT_FALSE(xml.Element());
    EXPECT_EQ(xml.Path(), path);
}

} // namespace
