#include "update/oem/OemServerListConfig.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "framework/config/XmlFile.h"
#include "framework/kernel/FrameworkText.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/net/NetworkUtility.h"
#include "framework/serialization/ConvertUtility.h"
#include "framework/serialization/StringSplitUtility.h"
#include "framework/serialization/XmlIOUtility.h"
#include "framework/text/LogText.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/NumberText.h"
#include "tables/launcher.h"
#include "tables/members/OEMServerList.h"
#include "tables/settings_game.h"
#include "update/oem/GameOvr.h"

namespace CorvaGame
{

namespace
{

using Platform::Runtime::Format;
using Platform::Runtime::Parse;

std::optional<std::string> Attribute(pugi::xml_node element, const char* name)
{
    if (const pugi::xml_attribute attribute = element.attribute(name))
    {
        return std::string(attribute.value());
    }
    return std::nullopt;
}

const std::string& Required(const std::optional<std::string>& value, const char* what)
{
    if (!value)
    {
        throw std::invalid_argument(Format("{0} is missing", what));
    }
    return *value;
}

// The inner text of the first node at the path below the root; empty when there is none.
std::string Value(const CorvaFramework::XmlFile& xml, const std::string& path)
{
    const pugi::xml_node node = xml.GetNode(path).node();
    return node ? CorvaFramework::XmlIOUtility::InnerText(node) : std::string();
}

// One address book entry, or none (told once per call site) for an element the book cannot take.
std::optional<std::pair<int32_t, std::pair<std::string, int32_t>>> Address(pugi::xml_node element)
{
    const std::string text = CorvaFramework::XmlIOUtility::InnerText(element);
    const auto id = Attribute(element, "id");
    int32_t key = 0;
    int32_t port = 0;
    if (CorvaFramework::NetworkUtility::IsIPMatch(text) && id && Platform::Runtime::TryParse(*id, key))
    {
        const auto parts = CorvaFramework::StringSplitUtility::SplitArray(text, ":");
        if (parts && parts->size() == 2 && Platform::Runtime::TryParse((*parts)[1], port))
        {
            return std::pair(key, std::pair((*parts)[0], port));
        }
    }
    static CorvaFramework::ReceivedValueLine s_badAddress;
    s_badAddress.Warning("{0}", CorvaFramework::FrameworkText::String(1000006));
    return std::nullopt;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    {
        text.replace(at, from.size(), to);
    }
}

} // namespace

std::string OemServerListConfig::WebSite(WebSiteConfig key) const
{
    const auto found = m_WebSites.find(key);
    return found != m_WebSites.end() ? found->second : std::string();
}

bool OemServerListConfig::Load(std::span<const uint8_t> bytes)
{
    using CorvaFramework::CDebug;
    CDebug::Test("Load OemServerListConfig");
    static CorvaFramework::ReceivedValueLine s_dropped;
    if (bytes.size() > OEMServerListDataPool::kMaxDocumentBytes)
    {
        s_dropped.Error("OemServerListConfig: a document of {0} bytes is larger than {1}",
                        static_cast<uint64_t>(bytes.size()), OEMServerListDataPool::kMaxDocumentBytes);
        return false;
    }
    std::string text(bytes.begin(), bytes.end());
    ReplaceAll(text, "=\"gb2312\"", "=\"UTF-8\"");

    // Everything is read before anything is kept, so a dropped document changes nothing.
    std::string androidMD5, androidURL, iosMD5, iosURL;
    std::map<WebSiteConfig, std::string> webSites;
    std::map<int32_t, std::pair<std::string, int32_t>> ips;
    std::vector<std::shared_ptr<ServerList>> groups;
    try
    {
        CorvaFramework::XmlFile xml;
        xml.ReadXml(text);
        OEMServerList::CheckBounds(xml.Element());
        androidMD5 = Value(xml, "autopatch/androidmd5");
        androidURL = Value(xml, "autopatch/androidurl");
        iosMD5 = Value(xml, "autopatch/iosmd5");
        iosURL = Value(xml, "autopatch/iosurl");
        for (size_t i = 0; i < websiteKey.size(); ++i)
        {
            webSites[static_cast<WebSiteConfig>(i)] = Value(xml, std::string("config/") + websiteKey[i]);
        }
        for (const pugi::xpath_node found : xml.GetNodes("ips/ip"))
        {
            const pugi::xml_node element = found.node();
            OEMServerList::CheckCount(ips.size(), OEMServerList::kMaxIps, "address book entries");
            if (auto entry = Address(element))
            {
                ips.insert(std::move(*entry)); // a repeated id keeps the first entry
            }
        }
        for (const pugi::xpath_node found : xml.GetNodes("groups/group"))
        {
            const pugi::xml_node element = found.node();
            OEMServerList::CheckCount(groups.size(), OEMServerList::kMaxGroups, "groups");
            auto group = std::make_shared<ServerList>();
            group->GroupID = Parse<int32_t>(Required(Attribute(element, "id"), "a group's id"));
            group->Expand = Parse<bool>(Required(Attribute(element, "expand"), "a group's expand"));
            group->FoldColor = CorvaFramework::ConvertUtility::HexToColor(
                Required(Attribute(element, "fcolor"), "a group's fcolor"));
            group->ExpandColor = CorvaFramework::ConvertUtility::HexToColor(
                Required(Attribute(element, "hcolor"), "a group's hcolor"));
            if (const pugi::xml_node first = element.first_child())
            {
                group->GroupName = first.type() == pugi::node_element
                                       ? CorvaFramework::XmlIOUtility::InnerText(first)
                                       : std::string(first.value());
            }
            groups.push_back(std::move(group));
        }
        size_t servers = 0;
        for (const pugi::xpath_node found : xml.GetNodes("serverlistv2/server"))
        {
            const pugi::xml_node element = found.node();
            if (++servers > OEMServerList::kMaxServers)
            {
                throw std::length_error(Format("more than {0} servers", OEMServerList::kMaxServers));
            }
            const auto groupText = Attribute(element, "groupid");
            const int32_t groupId = groupText ? Parse<int32_t>(*groupText) : -1;
            std::shared_ptr<ServerList> group;
            for (const auto& candidate : groups)
            {
                if (candidate->GroupID == groupId)
                {
                    group = candidate;
                    break;
                }
            }
            if (!group)
            {
                continue;
            }
            auto server = std::make_shared<ServerData>();
            server->GroupID = groupId;
            server->ServerName = CorvaFramework::XmlIOUtility::InnerText(element);
            static CorvaFramework::ReceivedValueLine s_server;
            s_server.Test("{0}", CorvaFramework::LogSafeText(server->ServerName));
            server->AreaID =
                Parse<int32_t>(Required(Attribute(element, "realareaid"), "a server's realareaid"));
            server->TestMode = Attribute(element, "clientverno").value_or(std::string()) != "0";
            // A server without "ip", or naming no entry of the book, is left out.
            const auto ip = Attribute(element, "ip");
            int32_t ipId = 0;
            const auto address = ip && Platform::Runtime::TryParse(*ip, ipId) ? ips.find(ipId) : ips.end();
            if (address == ips.end())
            {
                continue;
            }
            server->ServerIP = address->second.first;
            server->ServerPort = address->second.second;
            group->ServerInfo.push_back(std::move(server));
        }
    }
    catch (const std::exception& error)
    {
        s_dropped.Error("OemServerListConfig: the document is dropped: {0}",
                        CorvaFramework::LogSafeText(error.what()));
        return false;
    }

    m_AndroidMD5 = std::move(androidMD5);
    m_AndroidURL = std::move(androidURL);
    m_IosMD5 = std::move(iosMD5);
    m_IosURL = std::move(iosURL);
    m_WebSites = std::move(webSites);
    m_IPs = std::move(ips);

    ServerListDataPool& serverList = ServerListDataPool::Instance();
    serverList.Clear();
    for (auto& group : groups)
    {
        const int32_t key = group->GroupID;
        serverList.Add(key, std::move(group)); // a second group of the same id is not added
    }
    serverList.ToPersistentBinaryFile();

    const auto& infos = GameOvr::Instance().OemInfos();
    const auto listUrl = infos.find(GameOvr::OemInfoType::m_strOemSvrlstUrl);
    auto website = std::make_shared<Website>();
    website->SrcServerList = listUrl != infos.end() ? listUrl->second : std::string();
    website->MiniClientUrl = WebSite(WebSiteConfig::miniclient);
    website->MiniClientUrl2 = WebSite(WebSiteConfig::miniclient2);
    website->PayMoneyUrl = WebSite(WebSiteConfig::paymoney);
    website->RegisterUrl = WebSite(WebSiteConfig::register_);
    WebsiteDataPool& websites = WebsiteDataPool::Instance();
    websites.Clear();
    websites.Add(std::move(website));
    websites.ToPersistentBinaryFile();
    return true;
}

} // namespace CorvaGame
