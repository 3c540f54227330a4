#include "framework/config/XmlConfig.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "framework/config/ConfigText.h"
#include "framework/config/XmlEleMark.h"
#include "framework/serialization/ConvertUtility.h"
#include "framework/serialization/XmlIOUtility.h"
#include "framework/text/TextCase.h"
#include "framework/text/TextEncoding.h"
#include "framework/utility/PathUtility.h"

namespace CorvaFramework
{

using Platform::Runtime::Boxed;
using Platform::Runtime::TypeInfo;

namespace
{

// Text, CDATA, comment and document nodes are not elements of a mapping.
bool IsSkipped(pugi::xml_node node)
{
    switch (node.type())
    {
    case pugi::node_pcdata:
    case pugi::node_cdata:
    case pugi::node_comment:
    case pugi::node_document:
        return true;
    default:
        return false;
    }
}

} // namespace

void XmlConfigMapping::SetDB(const std::string& childPath, const TypeInfo& type)
{
    m_NodeChildTypes[childPath] = &type;
}

void XmlConfigMapping::AddAssignRootNodePath(const std::string& nodeName)
{
    if (std::find(m_AssignRootNodePaths.begin(), m_AssignRootNodePaths.end(), nodeName) ==
        m_AssignRootNodePaths.end())
    {
        m_AssignRootNodePaths.push_back(nodeName);
    }
}

bool XmlConfigMapping::ReadFrom(const std::string& filePath)
{
    if (filePath.empty() && !Memory())
    {
        return false;
    }
    m_XmlIO = std::make_unique<XmlFile>();
    if (Memory())
    {
        m_XmlIO->Read(*Memory(), &TextEncoding::GB2312());
    }
    else
    {
        m_XmlIO->Read(filePath);
    }
    OnReadDB();
    OnRead();
    return true;
}

bool XmlConfigMapping::ReadText(std::string_view txt)
{
    m_XmlIO = std::make_unique<XmlFile>();
    m_XmlIO->ReadXml(txt);
    OnReadDB();
    OnRead();
    return true;
}

void XmlConfigMapping::ReleaseMapping()
{
    m_NodeChildTypes.clear();
    m_NodeDatas.clear();
    m_AssignRootNodePaths.clear();
    if (m_XmlIO)
    {
        m_XmlIO->Release();
        m_XmlIO.reset();
    }
    m_Memory.reset();
}

std::string XmlConfigMapping::GetNodePath(pugi::xml_node node)
{
    std::string path = node.name();
    for (pugi::xml_node parent = node.parent();
         parent && parent.type() != pugi::node_comment && parent.type() != pugi::node_document;
         parent = parent.parent())
    {
        path = std::string(parent.name()) + "/" + path;
    }
    return path;
}

void XmlConfigMapping::OnReadSignNode(pugi::xml_node node, XmlDBNodeList& list)
{
    for (pugi::xml_node child : node.children())
    {
        if (IsSkipped(child))
        {
            continue;
        }
        list.emplace_back(GetNodePath(child), child);
        OnReadSignNode(child, list);
    }
}

void XmlConfigMapping::OnReadNode(pugi::xml_node top, std::vector<XmlDBNodeList>& lists)
{
    for (pugi::xml_node section : top.children())
    {
        if (IsSkipped(section))
        {
            continue;
        }
        XmlDBNodeList list;
        list.emplace_back(GetNodePath(section), section);
        OnReadSignNode(section, list);
        lists.push_back(std::move(list));
    }
}

void XmlConfigMapping::OnReadDB()
{
    if (!m_XmlIO || m_XmlIO->Doc() == nullptr || m_NodeChildTypes.empty())
    {
        return;
    }
    std::vector<XmlDBNodeList> lists;
    for (pugi::xml_node top : m_XmlIO->Doc()->children())
    {
        const std::string path = GetNodePath(top);
        if (m_AssignRootNodePaths.empty() ||
            std::find(m_AssignRootNodePaths.begin(), m_AssignRootNodePaths.end(), path) !=
                m_AssignRootNodePaths.end())
        {
            OnReadNode(top, lists);
        }
    }
    // A failed conversion loses every record of this read.
    m_NodeDatas.clear();
    std::vector<XmlDBList> datas;
    for (const XmlDBNodeList& list : lists)
    {
        XmlDBList records;
        for (const XmlDBNode& node : list)
        {
            const auto registered = m_NodeChildTypes.find(node.Key);
            if (registered != m_NodeChildTypes.end())
            {
                records.emplace_back(registered->second, ReadNode(node.Value, *registered->second));
            }
        }
        datas.push_back(std::move(records));
    }
    m_NodeDatas = std::move(datas);
}

Boxed XmlConfigMapping::ReadNode(pugi::xml_node node, const TypeInfo& type)
{
    Boxed record = type.Kind() == Platform::Runtime::TypeKind::ValueRecord ? type.CreateDefault()
                                                                           : type.CreateInstance();
    for (const Platform::Runtime::FieldInfo* field : type.Fields())
    {
        if (!field->IsPublic() || field->IsProperty())
        {
            continue;
        }
        const XmlEleMark* mark = field->GetAttribute<XmlEleMark>();
        const std::string& name = mark != nullptr ? mark->Name : field->Name();
        const pugi::xml_attribute attribute = node.attribute(name.c_str());
        if (attribute)
        {
            if (*attribute.value() != '\0')
            {
                field->SetValue(record, XmlIOUtility::Read(field->FieldType(), node, name));
            }
        }
        else if (field->FieldType().IsString())
        {
            // A text field may be written as the element's text.
            const std::string text = XmlIOUtility::InnerText(node);
            if (!text.empty())
            {
                field->SetValue(record, Boxed(text));
            }
        }
    }
    return record;
}

std::vector<XmlDB> XmlConfigMapping::GetDB(const TypeInfo& type) const
{
    std::vector<XmlDB> records;
    for (const XmlDBList& list : m_NodeDatas)
    {
        for (const XmlDB& record : list)
        {
            if (record.Key == &type)
            {
                records.push_back(record);
            }
        }
    }
    return records;
}

std::vector<pugi::xpath_node> XmlConfigMapping::GetAllNodes(std::string_view nodePath) const
{
    return m_XmlIO ? m_XmlIO->GetNodes(nodePath) : std::vector<pugi::xpath_node>();
}

void XmlConfigMapping::GetAllNodes(std::vector<pugi::xml_node>& lst, pugi::xml_node first, bool bOnlyChild,
                                   bool bFilterNullAtt)
{
    for (pugi::xml_node node = first; node; node = node.next_sibling())
    {
        if (bOnlyChild)
        {
            if (!node.first_child())
            {
                lst.push_back(node);
            }
        }
        // Only elements have attributes; the declaration's version and encoding do not count.
        else if (!bFilterNullAtt || (node.type() == pugi::node_element && node.first_attribute()))
        {
            lst.push_back(node);
        }
        // Below the top level every node is taken, whatever the filter.
        GetAllNodes(lst, node.first_child(), bOnlyChild, false);
    }
}

void XmlConfigMapping::GetAllNodes(std::vector<pugi::xml_node>& lst, bool bOnlyChild,
                                   bool bFilterNullAtt) const
{
    if (m_XmlIO && m_XmlIO->Doc() != nullptr)
    {
        GetAllNodes(lst, m_XmlIO->Doc()->first_child(), bOnlyChild, bFilterNullAtt);
    }
}

std::vector<std::string> XmlConfigMapping::GetAllNodePaths(bool bOnlyChild, bool bFilterNullAtt) const
{
    std::vector<pugi::xml_node> nodes;
    GetAllNodes(nodes, bOnlyChild, bFilterNullAtt);
    std::vector<std::string> paths;
    for (pugi::xml_node node : nodes)
    {
        const pugi::xml_node_type type = node.type();
        if (type == pugi::node_pcdata || type == pugi::node_cdata || type == pugi::node_comment ||
            node.parent().type() == pugi::node_document)
        {
            continue;
        }
        std::string path = GetNodePath(node);
        if (!path.empty() && std::find(paths.begin(), paths.end(), path) == paths.end())
        {
            paths.push_back(std::move(path));
        }
    }
    return paths;
}

std::string XmlConfigMapping::GetClassName(std::string_view path)
{
    std::string name;
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
        {
            end = path.size();
        }
        std::string part(path.substr(start, end - start));
        if (!part.empty())
        {
            part = TextCase::UpperFirst(part);
        }
        name += (start == 0 ? "" : "_") + part;
        start = end + 1;
    }
    return name;
}

std::string XmlConfigMapping::CreateClass(const std::string& removeName, const std::string& fileName) const
{
    if (removeName.empty())
    {
        throw std::invalid_argument("removeName");
    }
    const std::vector<std::string> paths = GetAllNodePaths(false, false);
    const auto className = [&](const std::string& path)
    { return ConfigText::RemoveAll(GetClassName(path), removeName); };

    std::string text = "public class  " + PathUtility::GetFileNameWithoutExtension(fileName) + "\n{" +
                       "\n\tstatic public  string[] Nodes = { \n\t ";
    for (size_t i = 0; i < paths.size(); ++i)
    {
        text += (i == 0 ? "" : ",") + std::string("\n\t \"") + paths[i] + "\"";
    }
    text += "\n\t};\n\n\n\tstatic public  System.Type[] NodeTypes = { \n\t ";
    for (size_t i = 0; i < paths.size(); ++i)
    {
        text += (i == 0 ? "" : ",") + std::string("\n\t typeof(") + className(paths[i]) + ")";
    }
    text += "\n};\n\t}\n\n";
    for (const std::string& path : paths)
    {
        std::string block = "public class  " + className(path) + "\n{";
        if (m_XmlIO && m_XmlIO->Doc() != nullptr)
        {
            for (const pugi::xpath_node& selected : m_XmlIO->Doc()->select_nodes(path.c_str()))
            {
                for (pugi::xml_attribute attribute : selected.node().attributes())
                {
                    block += "\n\tpublic  " +
                             ConfigText::LowerAscii(
                                 ConvertUtility::GetStringConvertType(attribute.value()).Name()) +
                             "   " + attribute.name() + " = null; ";
                }
            }
        }
        text += block + "\n}\n" + "\n\n\n";
    }
    return text;
}

} // namespace CorvaFramework
