#pragma once
// The operator's server-list document (downloaded by the update flow, never shipped): its base
// settings, server groups, address book and servers, read by hand from one "root" element. A complete
// document also rebuilds the server list table from its groups. This is the one reader of the format.
//
// The document is hostile: FromDocument refuses one larger than kMaxDocumentBytes, the row refuses a
// tree deeper than kMaxDepth or with more than kMaxElements elements, and each list is capped; a refused
// document is logged, leaves no row (so the pool is Invalid) and leaves the server list table as it was.
// No document type is read (the pool base's parser skips it and loads no entity).
// The read-only properties (Invalid, Oem) are const member functions.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/config/ListDataPool.h"
#include "framework/serialization/IData.h"

namespace pugi
{
class xml_node;
}

class OEMServerList : public CorvaFramework::IData
{
public:
    // The base settings; each names the element "<section>/<entry>" of its name split at the first "_".
    enum class BaseKey : uint32_t
    {
        autopatch_ver = 0,
        autopatch_md5 = 1,
        autopatch_url = 2,
        autopatch_androidver = 3,
        autopatch_iosver = 4,
        autopatch_androidmd5 = 5,
        autopatch_iosmd5 = 6,
        autopatch_androidurl = 7,
        autopatch_iosurl = 8,
        autopatch_count = 9,
        config_officialupinfo = 10,
        config_officialupinfo2 = 11,
        config_updateserver = 12,
        config_miniclient = 13,
        config_miniclient2 = 14,
        config_wndregister = 15,
        config_introurl = 16,
        config_mainurl = 17,
        config_paymoney = 18,
        config_contactus = 19,
        config_register = 20,
        config_changepasswd = 21,
        config_findpasswd = 22,
        config_downloadurl = 23,
        config_wndpaymoney = 24,
        config_wndcontactus = 25,
        config_wndchangepasswd = 26,
        config_wndfindpasswd = 27,
        config_bbsurl = 28,
        config_chongzhitip = 29,
        config_guanwangtip = 30,
        config_luntantip = 31,
        config_bangzhutip = 32,
        config_resourcedir = 33,
        config_oemid = 34,
        config_lognurl = 35,
        config_groupid = 36,
        config_agentid = 37,
        config_leftnavurl = 38,
        config_leftnavurlparam = 39,
        config_miniclientzip = 40,
        config_runcountlimit = 41,
        config_helpurl = 42,
        config_needidno = 43,
        config_usewndregister = 44,
        config_userresourceid = 45,
        config_showrecent = 46,
        config_complainturl = 47,
        config_screensize = 48,
        config_availablescreensize = 49,
        config_recordupdownloadurl = 50,
        config_wxappid = 51,
        config_loglevel = 52,
        config_voicedownloadurl = 53,
        config_voiceuploadurl = 54,
        config_notice = 55,
        config_soversion = 56,
        config_count = 57,
    };
    static constexpr size_t BaseKeyCount = 58;
    static constexpr std::array<const char*, BaseKeyCount> BaseKeyNames = {
        "autopatch_ver",
        "autopatch_md5",
        "autopatch_url",
        "autopatch_androidver",
        "autopatch_iosver",
        "autopatch_androidmd5",
        "autopatch_iosmd5",
        "autopatch_androidurl",
        "autopatch_iosurl",
        "autopatch_count",
        "config_officialupinfo",
        "config_officialupinfo2",
        "config_updateserver",
        "config_miniclient",
        "config_miniclient2",
        "config_wndregister",
        "config_introurl",
        "config_mainurl",
        "config_paymoney",
        "config_contactus",
        "config_register",
        "config_changepasswd",
        "config_findpasswd",
        "config_downloadurl",
        "config_wndpaymoney",
        "config_wndcontactus",
        "config_wndchangepasswd",
        "config_wndfindpasswd",
        "config_bbsurl",
        "config_chongzhitip",
        "config_guanwangtip",
        "config_luntantip",
        "config_bangzhutip",
        "config_resourcedir",
        "config_oemid",
        "config_lognurl",
        "config_groupid",
        "config_agentid",
        "config_leftnavurl",
        "config_leftnavurlparam",
        "config_miniclientzip",
        "config_runcountlimit",
        "config_helpurl",
        "config_needidno",
        "config_usewndregister",
        "config_userresourceid",
        "config_showrecent",
        "config_complainturl",
        "config_screensize",
        "config_availablescreensize",
        "config_recordupdownloadurl",
        "config_wxappid",
        "config_loglevel",
        "config_voicedownloadurl",
        "config_voiceuploadurl",
        "config_notice",
        "config_soversion",
        "config_count"};

    struct OemGroupData
    {
        std::optional<std::string> id, expand, fcolor, hcolor, name;
    };
    struct OemIpData
    {
        std::optional<std::string> id;
        // Host, then port; the first pair is the server's address, the others alternatives.
        std::vector<std::pair<std::string, std::string>> ip_ports;
    };
    struct OemServerListData
    {
        std::optional<std::string> id, realareaid, ip, flag, groupid, clientname, res, text;
        bool testMode = false;
        bool istest = false; // read from the test list (debug mode only)
    };

    static constexpr size_t kMaxDepth = 16;
    static constexpr size_t kMaxElements = 50000;
    static constexpr size_t kMaxGroups = 1000;
    static constexpr size_t kMaxIps = 5000;
    static constexpr size_t kMaxServers = 20000;
    static constexpr size_t kMaxPairsPerIp = 64;

    // Raise std::length_error for a tree past kMaxDepth or kMaxElements (walked without recursion), and
    // for a list that already holds `most` entries; the other reader of the document shares them.
    static void CheckBounds(const pugi::xml_node& root);
    static void CheckCount(size_t count, size_t most, const char* what);

    std::map<BaseKey, std::string> NormalValues;
    std::string ServerListTestOfficialUpdateInfo;
    std::vector<OemGroupData> GroupsData;
    std::vector<OemIpData> IPData;
    // The servers by their "groupid" text exactly as written, walked in the order the document first
    // names each group (the problem report lists them so), each list in document order.
    class ServerLists
    {
    public:
        using List = std::vector<OemServerListData>;
        using Entry = std::pair<std::string, List>;
        using iterator = std::vector<Entry>::iterator;
        using const_iterator = std::vector<Entry>::const_iterator;

        // The list of the group, added empty at the end when there is none.
        List& operator[](std::string_view group)
        {
            const auto [at, added] = m_index.try_emplace(std::string(group), m_entries.size());
            if (added)
                m_entries.emplace_back(at->first, List());
            return m_entries[at->second].second;
        }
        iterator find(std::string_view group)
        {
            const auto at = m_index.find(group);
            return at == m_index.end() ? m_entries.end()
                                       : m_entries.begin() + static_cast<ptrdiff_t>(at->second);
        }
        const_iterator find(std::string_view group) const
        {
            const auto at = m_index.find(group);
            return at == m_index.end() ? m_entries.end()
                                       : m_entries.begin() + static_cast<ptrdiff_t>(at->second);
        }
        // Raises std::out_of_range for a group that is no key.
        const List& at(std::string_view group) const
        {
            const auto found = find(group);
            if (found == end())
                throw std::out_of_range("no server list of that group");
            return found->second;
        }
        iterator begin() { return m_entries.begin(); }
        iterator end() { return m_entries.end(); }
        const_iterator begin() const { return m_entries.begin(); }
        const_iterator end() const { return m_entries.end(); }
        size_t size() const { return m_entries.size(); }
        bool empty() const { return m_entries.empty(); }
        void clear()
        {
            m_entries.clear();
            m_index.clear();
        }

    private:
        std::vector<Entry> m_entries;
        std::map<std::string, size_t, std::less<>> m_index;
    };
    ServerLists ServerListData;

    // Any of the four parts is empty.
    bool Invalid() const;
    // The base setting, or none.
    const std::string* Value(BaseKey key) const;

    // Reads one "root" element; when the result is complete, logs "Gen serverlist." and rebuilds the
    // server list table. Throws for an over-large tree, a server without "groupid" and, in the rebuild,
    // a group or server whose fields do not read (the rows added before the error stay).
    void FromXml(pugi::xml_node xml) override;
    // The document exists only as XML: these keep nothing.
    std::string ToString() const override { return {}; }
    void ToXml(pugi::xml_node) const override {}
    void ToBinary(CorvaFramework::BinaryWriter&) const override {}
    void FromBinary(CorvaFramework::BinaryReader&) override {}
    void ToBinaryEx(CorvaFramework::BinaryExData& datas) const override;
    void FromBinaryEx(const CorvaFramework::BinaryExData& datas) override;
    int32_t FromString(std::string_view text) override;

private:
    void ReadServers(pugi::xml_node root, const char* path, bool istest);
    void RebuildServerList() const;
};

class OEMServerListDataPool : public CorvaFramework::ListDataPool<OEMServerList>
{
public:
    static constexpr size_t kMaxDocumentBytes = 4 * 1024 * 1024;

    static OEMServerListDataPool& Instance();

    std::string Path() const override { return "../../Config/GameSetting/OEMServerList.xml"; }
    std::string HashName() const override { return "1820438235"; }
    const CorvaFramework::TextEncoding& Encoding() const override { return CorvaFramework::TextEncoding::GB2312(); }
    std::string ItemName() const override { return "root"; }
    CorvaFramework::PathType CfgPathType() const override { return CorvaFramework::PathType::GameSetting; }

    // Reads a downloaded document (already decoded to UTF-8 text) in place of the rows held. Refuses,
    // with a logged error, one larger than kMaxDocumentBytes. Answers the load's error text ("" when the
    // row was read).
    CorvaFramework::LoadResult FromDocument(std::string_view xml);
    // The downloaded bytes, decoded as the pool's encoding (GB2312) once they are within the bound.
    CorvaFramework::LoadResult FromDocumentBytes(std::span<const uint8_t> bytes);

    // No row, or the first row is Invalid.
    bool Invalid() const;
    // The first row when it is not Invalid, else null.
    Row Oem() const;
};
