/*
 * Turns one operator document into rows of the server list table. The pool's entry points bound
 * the size, decode and load; the row's FromXml then checks the tree, fills the settings, groups,
 * address book and servers in that order, and rebuilds the table only when none of the four is
 * empty. Servers name their group and their address entry by id text, and the rebuild joins the
 * three lists on those texts. Errors inside a row are raised as exceptions.
 */
#include "tables/members/OEMServerList.h"

#include <stdexcept>

#include "framework/kernel/DebugMode.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/serialization/ConvertUtility.h"
#include "framework/serialization/DataSerializeUtility.h"
#include "framework/serialization/StringSplitUtility.h"
#include "framework/serialization/XmlIOUtility.h"
#include "framework/text/LogText.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/NumberText.h"
#include "tables/engine/Columns.h"
#include "tables/launcher.h"

namespace
{

using Platform::Runtime::Format;
using Split = CorvaFramework::StringSplitUtility;

// A missing attribute stays apart from an empty one: id="" gives an empty text, no id at all gives
// none. Required later refuses only the second.
std::optional<std::string> Attribute(pugi::xml_node element, const char* name)
{
    if (const pugi::xml_attribute attribute = element.attribute(name))
        return std::string(attribute.value());
    return std::nullopt;
}

// A text node's own text, else the text of every text node below the element.
std::string InnerText(pugi::xml_node node)
{
    // Text nodes are answered here because the group name is read from a group's first child,
    // which may be bare text or an element.
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
        return node.value();
    return CorvaFramework::XmlIOUtility::InnerText(node);
}

// Calls visit(element) for every "entry" child of every "section" child of the root, in document order.
template <class Visit> void ForEach(pugi::xml_node root, const char* section, const char* entry, Visit&& visit)
{
    for (pugi::xml_node part = root.child(section); part; part = part.next_sibling(section))
        for (pugi::xml_node element = part.child(entry); element; element = element.next_sibling(entry))
            visit(element);
}

pugi::xml_node First(pugi::xml_node root, const char* section, const char* entry)
{
    pugi::xml_node found;
    ForEach(root, section, entry,
            [&](pugi::xml_node element)
            {
                // The walk cannot be stopped early, so later matches are visited too and passed
                // over; the first in document order wins.
                if (!found)
                    found = element;
            });
    return found;
}

// Host and port of one "host:port" piece; none without both.
std::optional<std::pair<std::string, std::string>> HostPort(std::string_view piece)
{
    const auto parts = Split::SplitArray(piece, ":");
    // Parts after the second are ignored: "host:7000:x" gives host and 7000, while "host" alone
    // gives none. The port stays text here and is parsed only in the rebuild.
    if (!parts || parts->size() < 2)
        return std::nullopt;
    return std::pair((*parts)[0], (*parts)[1]);
}

// Returns a reference into the optional passed in, so that optional must outlive the use. An empty
// text passes; only an absent one throws, with a message such as "a group's id is missing".
const std::string& Required(const std::optional<std::string>& value, const char* what)
{
    if (!value)
        throw std::invalid_argument(Format("{0} is missing", what));
    return *value;
}

} // namespace

void OEMServerList::CheckBounds(const pugi::xml_node& root)
{
    size_t depth = 0, elements = 0;
    for (pugi::xml_node at = root; at;)
    {
        // The root counts as an element, and text nodes do not. The throw comes at the first
        // element past the limit, before the rest of the tree is walked.
        if (at.type() == pugi::node_element && ++elements > kMaxElements)
            throw std::length_error(Format("more than {0} elements", kMaxElements));
        if (at.first_child())
        {
            // Counts steps below the root, which is at 0. Text nodes count here: the text in root,
            // ips, ip is at depth 3.
            if (++depth > kMaxDepth)
                throw std::length_error(Format("elements nested deeper than {0}", kMaxDepth));
            at = at.first_child();
            continue;
        }
        // Climbs from a finished branch to the nearest ancestor with a sibling left, undoing one
        // depth step per level. Stopping at the root keeps the walk off the root's own siblings
        // and ends it there.
        while (at != root && !at.next_sibling())
        {
            at = at.parent();
            --depth;
        }
        at = at == root ? pugi::xml_node() : at.next_sibling();
    }
}

void OEMServerList::CheckCount(size_t count, size_t most, const char* what)
{
    // Called before an entry is added, hence >= : with 1000 groups held and a limit of 1000, the
    // next one is refused.
    if (count >= most)
        throw std::length_error(Format("more than {0} {1}", most, what));
}

bool OEMServerList::Invalid() const
{
    return NormalValues.empty() || GroupsData.empty() || IPData.empty() || ServerListData.empty();
}

const std::string* OEMServerList::Value(BaseKey key) const
{
    const auto found = NormalValues.find(key);
    return found == NormalValues.end() ? nullptr : &found->second;
}

void OEMServerList::FromXml(pugi::xml_node root)
{
    // Cleared before the bounds check, so a tree that is refused leaves these four empty and the
    // row Invalid.
    NormalValues.clear();
    GroupsData.clear();
    IPData.clear();
    ServerListData.clear();
    CheckBounds(root);

    for (size_t i = 0; i < BaseKeyCount; ++i)
    {
        // The index serves as both name position and enum value, so BaseKeyNames must keep the
        // order of BaseKey. "config_helpurl" is cut into section "config" and entry "helpurl". A
        // setting whose element is missing gets no entry, so Value answers null; an empty element
        // can still get one.
        const std::string_view name = BaseKeyNames[i];
        const size_t cut = name.find('_');
        const std::string section(name.substr(0, cut)), entry(name.substr(cut + 1));
        if (const pugi::xml_node element = First(root, section.c_str(), entry.c_str()))
            NormalValues.emplace(static_cast<BaseKey>(i), InnerText(element));
    }

    ForEach(root, "groups", "group",
            [&](pugi::xml_node element)
            {
                CheckCount(GroupsData.size(), kMaxGroups, "groups");
                OemGroupData& group = GroupsData.emplace_back();
                group.id = Attribute(element, "id");
                group.expand = Attribute(element, "expand");
                group.fcolor = Attribute(element, "fcolor");
                group.hcolor = Attribute(element, "hcolor");
                // Only the first child gives the name; a group with no child keeps it absent, and
                // the rebuild then leaves GroupName unset.
                if (const pugi::xml_node first = element.first_child())
                    group.name = InnerText(first);
            });

    ForEach(root, "ips", "ip",
            [&](pugi::xml_node element)
            {
                CheckCount(IPData.size(), kMaxIps, "address book entries");
                OemIpData& entry = IPData.emplace_back();
                entry.id = Attribute(element, "id");
                const std::string text = InnerText(element);
                const auto pieces = Split::SplitArray(text, ";");
                const auto add = [&](std::string_view piece)
                {
                    // A piece without both host and port is dropped without an error, so
                    // "a:1;b;c:3" yields two pairs. It does not count towards the limit either.
                    if (auto pair = HostPort(piece))
                    {
                        CheckCount(entry.ip_ports.size(), kMaxPairsPerIp, "addresses in one entry");
                        entry.ip_ports.push_back(std::move(*pair));
                    }
                };
                // When the split yields no pieces, the whole text is tried as a single pair.
                if (pieces && !pieces->empty())
                    for (const std::string& piece : *pieces)
                        add(piece);
                else
                    add(text);
            });

    if (const pugi::xml_node info = First(root, "serverlistfortest", "officialupinfo"))
        ServerListTestOfficialUpdateInfo = InnerText(info);

    ReadServers(root, "serverlistv2", false);
    if (CorvaFramework::DebugMode::IsOn())
        ReadServers(root, "serverlistfortest", true);

    // Returning before the rebuild keeps an incomplete document from clearing the server list
    // table.
    if (Invalid())
        return;
    CorvaFramework::CDebug::Log("Gen serverlist.");
    RebuildServerList();
}

void OEMServerList::ReadServers(pugi::xml_node root, const char* section, bool istest)
{
    // Starts from the servers already held, so the normal and the test section share one
    // kMaxServers limit instead of getting one each.
    size_t servers = 0;
    for (const auto& [group, list] : ServerListData)
        servers += list.size();
    ForEach(root, section, "server",
            [&](pugi::xml_node element)
            {
                if (++servers > kMaxServers)
                    throw std::length_error(Format("more than {0} servers", kMaxServers));
                OemServerListData server;
                server.id = Attribute(element, "id");
                server.realareaid = Attribute(element, "realareaid");
                server.ip = Attribute(element, "ip");
                server.flag = Attribute(element, "flag");
                server.groupid = Attribute(element, "groupid");
                server.clientname = Attribute(element, "clientname");
                server.res = Attribute(element, "res");
                // Any text other than "0" sets the mode, an empty one included; without the
                // attribute it stays false.
                if (const auto version = Attribute(element, "clientverno"))
                    server.testMode = *version != "0";
                server.text = InnerText(element);
                server.istest = istest;
                // Copied out first, because the server that owns the text is moved into the list
                // on the next line.
                const std::string group = Required(server.groupid, "a server's groupid");
                ServerListData[group].push_back(std::move(server));
            });
}

void OEMServerList::RebuildServerList() const
{
    using Platform::Runtime::Parse;
    ServerListDataPool& pool = ServerListDataPool::Instance();
    pool.Clear();
    for (const OemGroupData& group : GroupsData)
    {
        auto row = std::make_shared<ServerList>();
        row->GroupID = Parse<int32_t>(Required(group.id, "a group's id"));
        // The rebuild takes the document's texts as they are: one it leaves out stays absent (nil to
        // scripts), not the empty text a table file's read gives.
        if (group.name)
            row->GroupName = *group.name;
        row->Expand = Parse<bool>(Required(group.expand, "a group's expand"));
        row->ExpandColor = CorvaFramework::ConvertUtility::HexToColor(Required(group.hcolor, "a group's hcolor"));
        row->FoldColor = CorvaFramework::ConvertUtility::HexToColor(Required(group.fcolor, "a group's fcolor"));
        const std::string groupText = std::to_string(row->GroupID);
        // The id is present here, as Required has already thrown for a group without one. A group
        // with no servers skips this block and still gets its row.
        if (const auto list = ServerListData.find(*group.id); list != ServerListData.end())
        {
            for (const OemServerListData& record : list->second)
            {
                // The list was found by the id as written; this also asks that it equal the parsed
                // number written back. An id "07" read as 7 becomes "7", so servers under "07" are
                // passed over.
                if (record.groupid != groupText)
                    continue;
                auto server = std::make_shared<ServerData>();
                server->GroupID = row->GroupID;
                if (record.clientname)
                    server->ServerName = *record.clientname;
                server->AreaID = Parse<int32_t>(Required(record.id, "a server's id"));
                server->TestMode = record.testMode;
                server->Flag = record.flag.value_or(std::string());
                const std::string& ip = Required(record.ip, "a server's ip");
                for (const OemIpData& entry : IPData)
                {
                    // Takes the first entry of that id that has an address; an entry of the same
                    // id with none is passed over. A server that matches no such entry is left out
                    // of the row.
                    if (entry.id == ip && !entry.ip_ports.empty())
                    {
                        server->ServerIP = entry.ip_ports.front().first;
                        server->ServerPort = Parse<int32_t>(entry.ip_ports.front().second);
                        row->ServerInfo.push_back(std::move(server));
                        // The server has been moved away, so the search must end here; another
                        // match would write through an empty pointer.
                        break;
                    }
                }
            }
        }
        pool.Add(row->GroupID, row); // a second group of the same id is not added
    }
}

void OEMServerList::ToBinaryEx(CorvaFramework::BinaryExData&) const
{
    CorvaFramework::Columns::ThrowNoKeyedForm("OEMServerList");
}

void OEMServerList::FromBinaryEx(const CorvaFramework::BinaryExData&)
{
    CorvaFramework::Columns::ThrowNoKeyedForm("OEMServerList");
}

// Sets no field from the text and answers 0.
int32_t OEMServerList::FromString(std::string_view text)
{
    (void)CorvaFramework::DataSerializeUtil::Split(text);
    return 0;
}

OEMServerListDataPool& OEMServerListDataPool::Instance()
{
    static OEMServerListDataPool pool;
    return pool;
}

namespace
{

// The refusal of an over-large document; the pool is emptied, as a document without row leaves it.
std::optional<CorvaFramework::LoadResult> Oversized(OEMServerListDataPool& pool, size_t size)
{
    if (size <= OEMServerListDataPool::kMaxDocumentBytes)
        return std::nullopt;
    pool.Clear();
    const std::string error = Format("OEMServerList: a document of {0} bytes is larger than {1}",
                                     static_cast<uint64_t>(size), OEMServerListDataPool::kMaxDocumentBytes);
    CorvaFramework::CDebug::LogError(error);
    return CorvaFramework::LoadResult::Failure(
        CorvaFramework::LoadKind::TooLarge, error, std::nullopt,
        static_cast<int64_t>(OEMServerListDataPool::kMaxDocumentBytes));
}

} // namespace

CorvaFramework::LoadResult OEMServerListDataPool::FromDocumentBytes(std::span<const uint8_t> bytes)
{
    // Checked on the raw bytes, before any decoding work. FromDocument checks again because
    // decoding can enlarge the text: a two-byte GB2312 character becomes three bytes in UTF-8, so
    // 3 MiB of them grow to 4.5 MiB, past the 4 MiB limit.
    if (auto error = Oversized(*this, bytes.size()))
        return *error;
    return FromDocument(Encoding().GetString(bytes));
}

CorvaFramework::LoadResult OEMServerListDataPool::FromDocument(std::string_view xml)
{
    if (auto error = Oversized(*this, xml.size()))
        return *error;
    CorvaFramework::LoadResult result = FromXml(xml, false);
    // The error text quotes the operator's document: one escaped, bounded line.
    if (!result.Succeeded() && result.Text())
    {
        static CorvaFramework::ReceivedValueLine s_refused;
        s_refused.Error("OEMServerList: {0}", CorvaFramework::LogSafeText(*result.Text()));
    }
    return result;
}

bool OEMServerListDataPool::Invalid() const
{
    // The count is asked first, so row 0 is fetched only when there is one.
    const Row first = Count() > 0 ? Get(0) : nullptr;
    return !first || first->Invalid();
}

OEMServerListDataPool::Row OEMServerListDataPool::Oem() const
{
    return Invalid() ? nullptr : Get(0);
}
