#pragma once
// A config that maps an XML document onto typed records. The config registers a record type for each
// element path it cares about ("conf/Paths/Path"); reading the document yields one record list per
// section element of each accepted root, each record built from an element's attributes by field name,
// or by the name an XmlEleMark on the field gives (a text field without its attribute takes the
// element's inner text). Record types are registered
// in the type registry with their public fields. One user at a time.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "framework/config/CConfig.h"
#include "framework/config/XmlFile.h"
#include "framework/utility/Pair.h"
#include "platform/runtime/Boxed.h"
#include "platform/runtime/TypeRegistry.h"

namespace CorvaFramework
{

using XmlRecordType = const Platform::Runtime::TypeInfo*;

// A mapped record: Key the registered type, Value the record built from one element.
class XmlDB : public Pair<XmlRecordType, Platform::Runtime::Boxed>
{
public:
    XmlDB(XmlRecordType type, Platform::Runtime::Boxed record) : Pair(type, std::move(record)) {}
};
using XmlDBList = std::vector<XmlDB>;

// An element with its path.
class XmlDBNode : public Pair<std::string, pugi::xml_node>
{
public:
    XmlDBNode(std::string path, pugi::xml_node node) : Pair(std::move(path), node) {}
};
using XmlDBNodeList = std::vector<XmlDBNode>;

// The document side of XmlConfig, the same for every config type.
class XmlConfigMapping
{
public:
    virtual ~XmlConfigMapping() = default;

    // When set, Read parses these bytes (GB2312 text) instead of the file.
    virtual const std::optional<std::vector<uint8_t>>& Memory() const { return m_Memory; }
    virtual void SetMemory(std::optional<std::vector<uint8_t>> memory) { m_Memory = std::move(memory); }
    // Run after every mapping; empty here.
    virtual void OnRead() {}

    XmlFile* Xml() const { return m_XmlIO.get(); }
    const std::vector<XmlDBList>& NodeDatas() const { return m_NodeDatas; }
    const std::map<std::string, XmlRecordType>& NodeChildTypes() const { return m_NodeChildTypes; }

    // A second registration of the same path replaces the type.
    void SetDB(const std::string& childPath, const Platform::Runtime::TypeInfo& type);
    // Restricts reading to the named root elements (none listed: every root).
    void AddAssignRootNodePath(const std::string& nodeName);
    // Parses the text (comments kept), maps it and runs OnRead. Malformed XML and failed conversions
    // are raised to the caller.
    bool ReadText(std::string_view txt);

    // Every mapped record of exactly that type, across the sections in document order.
    std::vector<XmlDB> GetDB(const Platform::Runtime::TypeInfo& type) const;
    // The records of R (for a class record, R is its shared_ptr), in the same order.
    template <class R> std::vector<R> GetDBOfType() const
    {
        std::vector<R> records;
        for (const XmlDB& record : GetDB(Platform::Runtime::TypeOf<R>()))
        {
            records.push_back(Platform::Runtime::BoxTraits<R>::FromBoxed(record.Value));
        }
        return records;
    }

    // XPath from the root element.
    std::vector<pugi::xpath_node> GetAllNodes(std::string_view nodePath) const;
    // Appends nodes of the whole document: with bOnlyChild the leaves, else (with bFilterNullAtt only
    // those of the top level that carry attributes) every node.
    void GetAllNodes(std::vector<pugi::xml_node>& lst, bool bOnlyChild, bool bFilterNullAtt) const;
    // Each element path of the document once, in first-seen order (roots left out).
    std::vector<std::string> GetAllNodePaths(bool bOnlyChild, bool bFilterNullAtt) const;
    // Source text of record classes for the document's element paths; std::invalid_argument for an
    // empty removeName.
    std::string CreateClass(const std::string& removeName, const std::string& fileName) const;

    static std::string GetNodePath(pugi::xml_node node);
    // "conf/Paths/Path" gives "Conf_Paths_Path".
    static std::string GetClassName(std::string_view path);

protected:
    // Reads Memory when set, else the file.
    bool ReadFrom(const std::string& filePath);
    void ReleaseMapping();
    void OnReadDB();

private:
    static void OnReadNode(pugi::xml_node top, std::vector<XmlDBNodeList>& lists);
    static void OnReadSignNode(pugi::xml_node node, XmlDBNodeList& list);
    static Platform::Runtime::Boxed ReadNode(pugi::xml_node node, const Platform::Runtime::TypeInfo& type);
    static void GetAllNodes(std::vector<pugi::xml_node>& lst, pugi::xml_node first, bool bOnlyChild,
                            bool bFilterNullAtt);

    std::optional<std::vector<uint8_t>> m_Memory;
    std::unique_ptr<XmlFile> m_XmlIO;
    std::map<std::string, XmlRecordType> m_NodeChildTypes;
    std::vector<XmlDBList> m_NodeDatas;
    std::vector<std::string> m_AssignRootNodePaths;
};

template <class T> class XmlConfig : public CConfig<XmlConfig<T>>, public XmlConfigMapping
{
public:
    // False when there is neither a file path nor Memory. A missing file maps nothing and is true.
    bool Read() { return ReadFrom(this->GetFilePath()); }
    // Clears the registrations, records, root names, the document and Memory.
    void Release() override { ReleaseMapping(); }
    std::string CreateClass(const std::string& removeName) const
    {
        return XmlConfigMapping::CreateClass(removeName, this->GetFileName());
    }
};

} // namespace CorvaFramework
