#pragma once
// The older second reader of the area server list document, beside OEMServerList::FromXml: the client's
// download links, the web-site values of the "config" section, the address book and the server groups,
// written into the server-list and web-site tables and their stored binary files. Offered for tools;
// nothing in the client starts it. Main thread.
//
// The document is outside input: one larger than the live reader's cap or nested past its bounds, or a
// group or server whose numbers do not read, drops the whole document with one logged error, and the
// tables stay as they were.

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>

#include "framework/base/Singleton.h"

namespace CorvaGame
{

class OemServerListConfig : public CorvaFramework::Singleton<OemServerListConfig>
{
public:
    // Positions in websiteKey.
    enum class WebSiteConfig
    {
        officialupinfo = 0,
        officialupinfo2,
        updateserver,
        miniclient,
        miniclient2,
        wndregister,
        introurl,
        mainurl,
        paymoney,
        contactus,
        register_,
        changepasswd,
        findpasswd,
        downloadurl,
        wndpaymoney,
        wndcontactus,
        wndchangepasswd,
        wndfindpasswd,
        bbsurl,
        chongzhitip,
        guanwangtip,
        luntantip,
        bangzhutip,
        resourcedir,
        oemid,
        lognurl,
        groupid,
        agentid,
        leftnavurl,
        leftnavurlparam,
        miniclientzip,
        runcountlimit,
        helpurl,
        needidno,
        usewndregister,
        userresourceid,
        showrecent,
        complainturl,
        screensize,
        availablescreensize,
        recordupdownloadurl,
        wxappid,
    };
    static constexpr std::array<const char*, 42> websiteKey{"officialupinfo",
                                                            "officialupinfo2",
                                                            "updateserver",
                                                            "miniclient",
                                                            "miniclient2",
                                                            "wndregister",
                                                            "introurl",
                                                            "mainurl",
                                                            "paymoney",
                                                            "contactus",
                                                            "register",
                                                            "changepasswd",
                                                            "findpasswd",
                                                            "downloadurl",
                                                            "wndpaymoney",
                                                            "wndcontactus",
                                                            "wndchangepasswd",
                                                            "wndfindpasswd",
                                                            "bbsurl",
                                                            "chongzhitip",
                                                            "guanwangtip",
                                                            "luntantip",
                                                            "bangzhutip",
                                                            "resourcedir",
                                                            "oemid",
                                                            "lognurl",
                                                            "groupid",
                                                            "agentid",
                                                            "leftnavurl",
                                                            "leftnavurlparam",
                                                            "miniclientzip",
                                                            "runcountlimit",
                                                            "helpurl",
                                                            "needidno",
                                                            "usewndregister",
                                                            "userresourceid",
                                                            "showrecent",
                                                            "complainturl",
                                                            "screensize",
                                                            "availablescreensize",
                                                            "recordupdownloadurl",
                                                            "wxappid"};

    const std::string& AndroidMD5() const { return m_AndroidMD5; }
    const std::string& AndroidURL() const { return m_AndroidURL; }
    const std::string& IosMD5() const { return m_IosMD5; }
    const std::string& IosURL() const { return m_IosURL; }
    const std::map<WebSiteConfig, std::string>& WebSites() const { return m_WebSites; }
    // Host and port by address id.
    const std::map<int32_t, std::pair<std::string, int32_t>>& IPs() const { return m_IPs; }
    std::string miniclient() const { return WebSite(WebSiteConfig::miniclient); }
    std::string miniclient2() const { return WebSite(WebSiteConfig::miniclient2); }

    // Reads the document (UTF-8, its gb2312 declaration taken as UTF-8), fills the server-list and
    // web-site tables and writes both to their stored binary files; false after a logged error.
    bool Load(std::span<const uint8_t> bytes);

private:
    std::string WebSite(WebSiteConfig key) const;

    std::string m_AndroidMD5;
    std::string m_AndroidURL;
    std::string m_IosMD5;
    std::string m_IosURL;
    std::map<WebSiteConfig, std::string> m_WebSites;
    std::map<int32_t, std::pair<std::string, int32_t>> m_IPs;
};

} // namespace CorvaGame
