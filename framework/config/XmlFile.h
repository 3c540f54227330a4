#pragma once
// One XML document with its root element and the file it came from, queried by XPath. XPath
// expressions are evaluated from the root element unless said otherwise. The document is parsed
// without DTDs or external entities. One user at a time.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace CorvaFramework
{

class TextEncoding;

// A document that is not well-formed, or a query that needs a node (or attribute) that is not there.
class XmlException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class XmlFile
{
public:
    XmlFile();
    ~XmlFile();
    XmlFile(const XmlFile&) = delete;
    XmlFile& operator=(const XmlFile&) = delete;

    // Null before reading and after Release.
    pugi::xml_document* Doc() const { return m_Doc.get(); }
    // Null when the document has no root element.
    pugi::xml_node Element() const { return m_Element; }
    const std::string& Path() const { return m_Path; }

    // A new document declaring version "1.0" and encoding "GB2312"; a root element unless root is empty.
    void OpenForWrite(std::string_view xmlFilePath, std::string_view root);
    // Comments are dropped; the file's declared encoding applies. A missing file leaves an empty document.
    void Read(std::string_view xmlFilePath);
    // Bytes decoded with the encoding (GB2312 when none; a byte-order mark wins); comments dropped.
    void Read(std::span<const uint8_t> stream, const TextEncoding* encoding = nullptr);
    // Comments kept.
    void ReadXml(std::string_view text);
    // Drops the document and the root element; the path stays.
    void Release();

    // The matches as XPath nodes (an element, text or other node, or an attribute that the XPath
    // selects), in document order; none or empty when nothing matches.
    pugi::xpath_node GetNode(std::string_view xPath) const;
    std::vector<pugi::xpath_node> GetNodes(std::string_view xPath) const;
    // Inner text of the first match; XmlException when nothing matches.
    std::string GetValue(std::string_view xPath) const;
    std::vector<std::string> GetValues(std::string_view xPath) const;
    // XmlException when the node or the attribute is missing.
    std::string GetAttributeValue(std::string_view xPath, std::string_view attributeName) const;
    std::vector<std::string> GetAttributeValues(std::string_view xPath, std::string_view attributeName) const;

    // A deep copy of the node (from any document) as the root element's last child.
    void AppendNode(pugi::xml_node node);
    // The first node that the XPath selects from the document node; it must be a child of the root.
    void RemoveNode(std::string_view xPath);
    // Writes the document to Path in the encoding its declaration names, through a temporary file.
    void Save();

    // Nodes owned by this object but not yet in the document; AppendNode puts a copy in place.
    pugi::xml_node CreateElement(std::string_view name);
    pugi::xml_node CreateNode(pugi::xml_node_type type, std::string_view prefix, std::string_view name,
                              std::string_view namespaceURI);

    // Parse the whole file into a fresh document (comments kept) and answer as the member forms do.
    // A missing file is an XmlException.
    static std::string GetValue(std::string_view xmlFilePath, std::string_view xPath);
    static std::string GetAttributeValue(std::string_view xmlFilePath, std::string_view xPath,
                                         std::string_view attributeName);

    // The concatenated text of a node and its descendants (an attribute's value for attributes).
    static std::string InnerText(const pugi::xpath_node& node);

    // Parses UTF-8 text into the document when it is well-formed: one root element, no text outside it
    // and no character reference to NUL (which would cut the value holding it). No document type is
    // read and no entity is expanded. Answers the failure's description, or none; `failureOffset`, when
    // given, receives the byte offset the description names.
    static std::optional<std::string> ParseDocument(pugi::xml_document& doc, std::string_view utf8,
                                                    unsigned options, int64_t* failureOffset = nullptr);

private:
    static pugi::xml_node CreateRootElement(pugi::xml_document& doc, std::string_view xmlFilePath);
    void NewDocument();
    void Parse(std::string_view utf8, bool keepComments);
    pugi::xpath_node_set Select(std::string_view xPath) const;
    pugi::xml_node Detached();

    std::string m_Path;
    std::unique_ptr<pugi::xml_document> m_Doc;
    pugi::xml_node m_Element;
    std::unique_ptr<pugi::xml_document> m_Created;
};

} // namespace CorvaFramework
