/*
 * Loads one XML document through pugixml, answers XPath queries on it, edits it and writes it
 * back. File and stream bytes are first turned into UTF-8, then ParseDocument checks the text and
 * builds the tree. Queries start from m_Element, which is only a handle into m_Doc, so it and the
 * nodes handed out by queries end when that document is replaced or released. New nodes live apart
 * in m_Created until AppendNode copies them under the root. Save serializes to UTF-8 and then
 * converts to the encoding that the declaration names.
 */
#include "framework/config/XmlFile.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "framework/config/ConfigText.h"
#include "framework/serialization/ObjectBytesFile.h"
#include "framework/serialization/XmlIOUtility.h"
#include "framework/text/TextEncoding.h"
#include "framework/utility/PathUtility.h"
#include "platform/runtime/Format.h"

namespace CorvaFramework
{

namespace
{

// parse_default drops the XML declaration; without the extra flag Save would find no encoding name
// after a load and would write UTF-8.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_declaration;

// Covers the marks of UTF-8, UTF-16 in both byte orders and big-endian UTF-32; the little-endian
// UTF-32 mark starts with FF FE and so passes the two-byte test. Each size test comes before its
// indexing, so short and empty input is simply unmarked.
bool HasByteOrderMark(std::span<const uint8_t> bytes)
{
    return (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) ||
           (bytes.size() >= 2 &&
            ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) ||
           (bytes.size() >= 4 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0xFE && bytes[3] == 0xFF);
}

// The encoding a declaration names: code page 936 or Big5 by their usual names, else UTF-8 (the only
// other one the client has).
const TextEncoding& DeclaredTextEncoding(std::string_view name)
{
    // Lowering makes the comparison ignore case, so the "GB2312" that OpenForWrite declares
    // matches. An empty name falls through to UTF-8.
    const std::string lower = ConfigText::LowerAscii(std::string(name));
    if (lower == "gb2312" || lower == "gbk" || lower == "gb18030" || lower == "cp936" || lower == "x-gbk")
    {
        return TextEncoding::GB2312();
    }
    if (lower == "big5" || lower == "cp950" || lower == "big5-hkscs")
    {
        return TextEncoding::Big5();
    }
    return TextEncoding::UTF8();
}

// The encoding named by the declaration at the start of the bytes, or the empty text.
std::string DeclaredEncoding(std::span<const uint8_t> bytes)
{
    // Only the first 256 bytes are looked at, and they are read as plain ASCII before any
    // decoding.
    const std::string_view head(reinterpret_cast<const char*>(bytes.data()),
                                std::min<size_t>(bytes.size(), 256));
    if (!head.starts_with("<?xml"))
    {
        return {};
    }
    const size_t end = head.find("?>");
    // When "?>" is not within those bytes, end is npos and the whole head is searched.
    const std::string_view declaration = head.substr(0, end);
    const size_t key = declaration.find("encoding");
    if (key == std::string_view::npos)
    {
        return {};
    }
    // Searching from key skips the quotes of the version attribute before it.
    const size_t quote = declaration.find_first_of("\"'", key);
    if (quote == std::string_view::npos)
    {
        return {};
    }
    // The value ends at the same kind of quote that opened it. In <?xml version="1.0"
    // encoding="gbk"?> the quotes stand at 29 and 33, so three characters from 30 are taken: gbk.
    const size_t close = declaration.find(declaration[quote], quote + 1);
    if (close == std::string_view::npos)
    {
        return {};
    }
    return std::string(declaration.substr(quote + 1, close - quote - 1));
}

// Document bytes as UTF-8 text: a byte-order mark wins, then the given encoding.
std::string Decode(std::span<const uint8_t> bytes, const TextEncoding& encoding)
{
    // A mark overrides both the caller's encoding and the declared one.
    if (HasByteOrderMark(bytes))
    {
        return ObjectBytes::FileText(bytes);
    }
    return encoding.GetString(bytes);
}

std::string DecodeAsDeclared(std::span<const uint8_t> bytes)
{
    return Decode(bytes, DeclaredTextEncoding(DeclaredEncoding(bytes)));
}

bool IsDigit(char c, bool hex)
{
    return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}

// Where a character reference at `at` ("&#" ...) names NUL: digits that are all zeros, then ";".
bool IsNulReference(std::string_view text, size_t at)
{
    // Skips "&#", then an optional x for hexadecimal. For "&#x00;" at 0 the digits start at 3 and
    // stop at the ";" at 5, which gives true; "&#10;" fails on the 1, and "&#;" fails for having
    // no digits.
    size_t i = at + 2;
    const bool hex = i < text.size() && text[i] == 'x';
    i += hex ? 1 : 0;
    const size_t digits = i;
    bool zero = true;
    for (; i < text.size() && IsDigit(text[i], hex); ++i)
    {
        zero = zero && text[i] == '0';
    }
    return i > digits && zero && i < text.size() && text[i] == ';';
}

// The offset of the first reference to NUL outside comments, CDATA sections and processing
// instructions, where "&#0;" is plain text.
std::optional<size_t> NulReferenceOutsideLiterals(std::string_view text)
{
    // An attribute value is not in this list, so a reference inside one counts as found.
    static constexpr std::pair<std::string_view, std::string_view> kLiteral[] = {
        {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
    for (size_t at = text.find_first_of("&<"); at != std::string_view::npos;
         at = text.find_first_of("&<", at + 1))
    {
        if (text[at] == '&')
        {
            if (text.substr(at, 2) == "&#" && IsNulReference(text, at))
            {
                return at;
            }
            continue;
        }
        for (const auto& [open, close] : kLiteral)
        {
            if (text.substr(at, open.size()) == open)
            {
                // Moves to the closing marker, which holds neither "&" nor "<", so the outer
                // search can go on from its second character.
                at = text.find(close, at + open.size());
                if (at == std::string_view::npos)
                {
                    // Leaving here also keeps npos + 1 from wrapping to 0 and starting the scan
                    // again.
                    return std::nullopt; // unclosed: the parser refuses it
                }
                break;
            }
        }
    }
    return std::nullopt;
}

// Documents rarely hold a reference to NUL at all, so only one that does is walked markup by markup.
std::optional<size_t> NulReference(std::string_view text)
{
    for (size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1))
    {
        if (text.substr(at, 2) == "&#" && IsNulReference(text, at))
        {
            // The reference found may sit in a comment or the like, so the slower walk decides,
            // and it may still answer none.
            return NulReferenceOutsideLiterals(text);
        }
    }
    return std::nullopt;
}

} // namespace

// The text is copied by load_buffer, so utf8 need not outlive the call. After a failure the
// content of doc is not to be relied on: the NUL check returns before doc is touched, while other
// failures come after loading.
std::optional<std::string> XmlFile::ParseDocument(pugi::xml_document& doc, std::string_view utf8,
                                                  unsigned options, int64_t* failureOffset)
{
    using Platform::Runtime::Format;
    // Stores the offset for the caller and returns it for the message, so the two agree.
    const auto at = [&](int64_t offset)
    {
        if (failureOffset != nullptr)
        {
            *failureOffset = offset;
        }
        return offset;
    };
    // Must come before parsing, because pugixml would turn the reference into a zero byte inside a
    // zero-terminated value.
    if (const auto nul = NulReference(utf8))
    {
        return Format("Reference to the character NUL at offset {0}",
                      static_cast<uint64_t>(at(static_cast<int64_t>(*nul))));
    }
    // As a fragment the parser keeps what stands beside the root element, so it can be refused here;
    // without parse_doctype the document type is skipped and pugixml never loads external entities.
    const pugi::xml_parse_result result =
        doc.load_buffer(utf8.data(), utf8.size(), options | pugi::parse_fragment, pugi::encoding_utf8);
    if (!result)
    {
        return Format("{0} at offset {1}", result.description(), at(static_cast<int64_t>(result.offset)));
    }
    std::optional<std::string> failure;
    size_t roots = 0;
    for (pugi::xml_node node : doc.children())
    {
        const pugi::xml_node_type type = node.type();
        // With kParseOptions, text made only of white space is not kept as a node, so line breaks
        // around the root do not count as text here.
        if (type == pugi::node_pcdata || type == pugi::node_cdata)
        {
            failure = Format("Text outside the root element at offset {0}",
                             at(static_cast<int64_t>(node.offset_debug())));
            break;
        }
        // Declarations, comments and processing instructions beside the root are allowed; in
        // "<a/><b/>" the second element raises the count to 2 and is refused.
        if (type == pugi::node_element && ++roots > 1)
        {
            failure =
                Format("Multiple root elements at offset {0}", at(static_cast<int64_t>(node.offset_debug())));
            break;
        }
    }
    // Reset waits until the loop has ended and the offset is in the message, since both use nodes
    // of this document.
    if (failure)
    {
        doc.reset();
        return failure;
    }
    // Parsing as a fragment accepts input without any element, such as empty text or a lone
    // declaration, so that case is caught here. The reported offset is the length of the text.
    if (roots == 0)
    {
        return Format("No document element found at offset {0}",
                      static_cast<uint64_t>(at(static_cast<int64_t>(utf8.size()))));
    }
    return std::nullopt;
}

XmlFile::XmlFile() = default;
XmlFile::~XmlFile() = default;

// The old root handle must go together with the document it points into. m_Created is left alone,
// so nodes made earlier stay usable.
void XmlFile::NewDocument()
{
    m_Doc = std::make_unique<pugi::xml_document>();
    m_Element = pugi::xml_node();
}

void XmlFile::Parse(std::string_view utf8, bool keepComments)
{
    // The previous document is given up before parsing; after a failure the object holds an empty
    // document and a null root, not the old content.
    NewDocument();
    const unsigned options = kParseOptions | (keepComments ? pugi::parse_comments : 0u);
    if (const auto failure = ParseDocument(*m_Doc, utf8, options))
    {
        // A failed load can leave the part of the tree that was built before the error.
        m_Doc->reset();
        throw XmlException(*failure);
    }
    m_Element = m_Doc->document_element();
}

void XmlFile::OpenForWrite(std::string_view xmlFilePath, std::string_view root)
{
    // Nothing is written to the path until Save.
    m_Path = PathUtility::GetFullPath(xmlFilePath, false);
    NewDocument();
    pugi::xml_node declaration = m_Doc->append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    // Save reads this attribute back to choose the output encoding.
    declaration.append_attribute("encoding") = "GB2312";
    if (!root.empty())
    {
        // Goes through std::string because pugixml needs a terminated name and a string_view need
        // not have one. With an empty root m_Element stays null: queries find nothing and
        // AppendNode throws.
        m_Element = m_Doc->append_child(std::string(root).c_str());
    }
}

void XmlFile::Read(std::string_view xmlFilePath)
{
    m_Path = PathUtility::GetFullPath(xmlFilePath, false);
    // Done before the file is read, so a missing file leaves an empty document instead of the one
    // loaded earlier.
    NewDocument();
    const std::optional<std::vector<uint8_t>> bytes = ObjectBytes::ReadWholeFile(m_Path);
    if (bytes)
    {
        // The tree holds no comments after this, so a later Save writes the file without them.
        Parse(DecodeAsDeclared(*bytes), false);
    }
}

void XmlFile::Read(std::span<const uint8_t> stream, const TextEncoding* encoding)
{
    // An encoding declared inside the stream is not consulted, and m_Path keeps its value, so Save
    // would write to the path set earlier.
    Parse(Decode(stream, encoding != nullptr ? *encoding : TextEncoding::GB2312()), false);
}

void XmlFile::ReadXml(std::string_view text)
{
    Parse(text, true);
}

void XmlFile::Release()
{
    m_Doc.reset();
    m_Element = pugi::xml_node();
    // Nodes from CreateElement and CreateNode end here too, unless they were copied in by
    // AppendNode.
    m_Created.reset();
}

// Every instance query goes through here. With the root conf, "Paths/Path" finds its
// grandchildren, "conf/Paths" finds nothing unless conf holds another conf, and "/conf/Paths"
// starts from the document.
pugi::xpath_node_set XmlFile::Select(std::string_view xPath) const
{
    if (!m_Element)
    {
        return {};
    }
    // Reverse axes and unions come back in evaluation order; callers get document order.
    pugi::xpath_node_set nodes = m_Element.select_nodes(std::string(xPath).c_str());
    nodes.sort();
    return nodes;
}

pugi::xpath_node XmlFile::GetNode(std::string_view xPath) const
{
    for (const pugi::xpath_node& node : Select(xPath))
    {
        return node;
    }
    return {};
}

std::vector<pugi::xpath_node> XmlFile::GetNodes(std::string_view xPath) const
{
    // The set is named so that begin and end come from the same evaluation.
    const pugi::xpath_node_set selected = Select(xPath);
    return std::vector<pugi::xpath_node>(selected.begin(), selected.end());
}

std::string XmlFile::InnerText(const pugi::xpath_node& node)
{
    // Tested first, because node() is null for an attribute match. A match that is neither
    // attribute, element nor document, such as text, gives its own value, and an empty match gives
    // empty text.
    if (node.attribute())
    {
        return node.attribute().value();
    }
    if (node.node().type() == pugi::node_element || node.node().type() == pugi::node_document)
    {
        return XmlIOUtility::InnerText(node.node());
    }
    return node.node().value();
}

std::string XmlFile::GetValue(std::string_view xPath) const
{
    const pugi::xpath_node_set nodes = Select(xPath);
    // Only the single-value form throws on no match; GetValues returns an empty list.
    if (nodes.empty())
    {
        throw XmlException("no node at " + std::string(xPath));
    }
    return InnerText(nodes.first());
}

std::vector<std::string> XmlFile::GetValues(std::string_view xPath) const
{
    std::vector<std::string> values;
    for (const pugi::xpath_node& node : Select(xPath))
    {
        values.push_back(InnerText(node));
    }
    return values;
}

namespace
{

std::string RequiredAttribute(pugi::xml_node node, std::string_view xPath, std::string_view attributeName)
{
    const pugi::xml_attribute attribute = node.attribute(std::string(attributeName).c_str());
    // Tells a missing attribute from an empty one: id="" returns empty text and does not throw.
    if (!attribute)
    {
        throw XmlException("no attribute " + std::string(attributeName) + " at " + std::string(xPath));
    }
    return attribute.value();
}

} // namespace

// The XPath must pick the element, with the attribute named separately: "Paths/Path" and "id".
// "Paths/Path/@id" matches an attribute, whose node is null, and so throws.
std::string XmlFile::GetAttributeValue(std::string_view xPath, std::string_view attributeName) const
{
    const pugi::xml_node node = GetNode(xPath).node(); // a selected attribute has no attributes
    if (!node)
    {
        throw XmlException("no node at " + std::string(xPath));
    }
    return RequiredAttribute(node, xPath, attributeName);
}

std::vector<std::string> XmlFile::GetAttributeValues(std::string_view xPath,
                                                     std::string_view attributeName) const
{
    std::vector<std::string> values;
    for (const pugi::xpath_node& found : GetNodes(xPath))
    {
        // Attribute matches are skipped, but one matched node without the attribute fails the
        // whole call.
        if (found.node())
        {
            values.push_back(RequiredAttribute(found.node(), xPath, attributeName));
        }
    }
    return values;
}

void XmlFile::AppendNode(pugi::xml_node node)
{
    if (!m_Element || !node)
    {
        throw XmlException("no root element or no node to append");
    }
    // The copy is independent: the source stays where it is, and later changes to it do not reach
    // the document.
    m_Element.append_copy(node);
}

void XmlFile::RemoveNode(std::string_view xPath)
{
    pugi::xml_node node;
    if (m_Doc)
    {
        // Evaluated from the document, unlike the queries, so the path begins with the root's
        // name: "conf/Path", not "Path".
        node = m_Doc->select_node(std::string(xPath).c_str()).node();
    }
    // Refuses the root itself, deeper descendants and attribute matches, so that remove_child
    // below works on a direct child.
    if (!node || !m_Element || node.parent() != m_Element)
    {
        throw XmlException("the node at " + std::string(xPath) + " is not a child of the root element");
    }
    m_Element.remove_child(node);
}

void XmlFile::Save()
{
    if (!m_Doc || m_Path.empty())
    {
        throw XmlException("no document or no path to save");
    }
    std::ostringstream out;
    // Always UTF-8 at this point, as pugixml has no GB2312 or Big5 output; the conversion follows
    // on the finished text.
    m_Doc->save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    const std::string text = out.str();
    std::string encoding;
    for (pugi::xml_node node : m_Doc->children())
    {
        if (node.type() == pugi::node_declaration)
        {
            encoding = node.attribute("encoding").value();
        }
    }
    // Without a declaration the name is empty, which selects UTF-8.
    const TextEncoding& declared = DeclaredTextEncoding(encoding);
    if (declared.GetKind() != TextEncoding::Kind::Utf8)
    {
        ObjectBytes::ReplaceFile(m_Path, declared.GetBytes(text));
    }
    else
    {
        ObjectBytes::ReplaceFile(
            m_Path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }
}

// A pugixml node has to belong to a document, so loose nodes get a holding document, made on first
// use. They gather there until Release or destruction.
pugi::xml_node XmlFile::Detached()
{
    if (!m_Created)
    {
        m_Created = std::make_unique<pugi::xml_document>();
    }
    return *m_Created;
}

pugi::xml_node XmlFile::CreateElement(std::string_view name)
{
    return Detached().append_child(std::string(name).c_str());
}

pugi::xml_node XmlFile::CreateNode(pugi::xml_node_type type, std::string_view prefix, std::string_view name,
                                   std::string_view namespaceURI)
{
    pugi::xml_node node = Detached().append_child(type);
    // Other node types have no use for prefix and name, which are then ignored.
    if (type == pugi::node_element || type == pugi::node_pi)
    {
        // Prefix "a" and name "b" give "a:b".
        const std::string qualified =
            prefix.empty() ? std::string(name) : std::string(prefix) + ":" + std::string(name);
        node.set_name(qualified.c_str());
    }
    if (type == pugi::node_element && !namespaceURI.empty())
    {
        // pugixml does not handle namespaces, so the declaration is an ordinary attribute: xmlns:a
        // with prefix "a", plain xmlns without one.
        const std::string attribute = prefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefix);
        node.append_attribute(attribute.c_str()) = std::string(namespaceURI).c_str();
    }
    return node;
}

// The caller supplies the document because the returned node is a handle into it; doc must outlive
// every use of that node.
pugi::xml_node XmlFile::CreateRootElement(pugi::xml_document& doc, std::string_view xmlFilePath)
{
    const std::string path = PathUtility::GetFullPath(xmlFilePath, false);
    const std::optional<std::vector<uint8_t>> bytes = ObjectBytes::ReadWholeFile(path);
    if (!bytes)
    {
        throw XmlException("file not found: " + path);
    }
    const std::string text = DecodeAsDeclared(*bytes);
    if (const auto failure = ParseDocument(doc, text, kParseOptions | pugi::parse_comments))
    {
        throw XmlException(*failure + " in " + path);
    }
    return doc.document_element();
}

std::string XmlFile::GetValue(std::string_view xmlFilePath, std::string_view xPath)
{
    pugi::xml_document doc;
    const pugi::xml_node root = CreateRootElement(doc, xmlFilePath);
    const pugi::xpath_node node = root ? root.select_node(std::string(xPath).c_str()) : pugi::xpath_node();
    if (!node)
    {
        throw XmlException("no node at " + std::string(xPath));
    }
    return InnerText(node);
}

std::string XmlFile::GetAttributeValue(std::string_view xmlFilePath, std::string_view xPath,
                                       std::string_view attributeName)
{
    // Lives only for this call, so the value is returned as a string of its own and no node leaves
    // the function.
    pugi::xml_document doc;
    const pugi::xml_node root = CreateRootElement(doc, xmlFilePath);
    const pugi::xml_node node = root ? root.select_node(std::string(xPath).c_str()).node() : pugi::xml_node();
    if (!node)
    {
        throw XmlException("no node at " + std::string(xPath));
    }
    return RequiredAttribute(node, xPath, attributeName);
}

} // namespace CorvaFramework
