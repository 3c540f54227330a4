#pragma once
// Waiting on the account web service client and reading what the loopback peer's account service was
// sent, for the tests that drive the client against it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/MainThreadHandOver.h"
#include "game/login/LoginManager.h"
#include "tables/members/OEMServerList.h"
#include "tables/settings_framework.h"
#include "tests/fixtures/PollUntil.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/fixtures/httppeer/HttpPeer.h"
#include "tests/framework/download/DownloadTestSupport.h"

#include <gtest/gtest.h>

namespace AccountServiceSupport
{

// Steps frames until the pending request and the queue are done (each reply is handed to the main thread
// by the web request module), then once more for the bus to deliver the reports.
inline void Settle(const std::function<void()>& step)
{
    using CorvaGame::LoginManager;
    LoginManager& web = LoginManager::Instance();
    for (int i = 0; i < 40 && web.CurOperation() != LoginManager::Operation::None; ++i)
    {
        const uint64_t seen = CorvaFramework::MainThreadHandOver::Count();
        step();
        if (web.CurOperation() == LoginManager::Operation::None)
        {
            break;
        }
        CorvaFramework::MainThreadHandOver::WaitBeyond(seen, CorvaTest::kSoon);
    }
    ASSERT_EQ(web.CurOperation(), LoginManager::Operation::None);
    step();
}

// The peer's verification code, which every phone it is asked for gets.
constexpr const char* kPeerCode = "246810";

// The loopback HTTPS peer with its account service, trusted by the deployment settings.
struct AccountPeer
{
    DownloadTest::Settings settings{"download.ca.file = " + CorvaTest::HttpPeer::CertificateFile() + "\n"};
    CorvaTest::TempFolder folder;
    CorvaTest::HttpPeer peer{folder.Path().string()};

    // The client's web-service rows as a build names the service: its address and the actions the login
    // roads take. The framework settings table is registered and empty.
    void AddServiceRows() const
    {
        const auto add = [](const std::string& id, const std::string& value)
        {
            auto row = std::make_shared<FrameworkGlobalConfig>();
            row->ID = id;
            row->Value = value;
            FrameworkGlobalConfigDataPool::Instance().Add(id, row);
        };
        const std::string service = peer.HttpsBase() + "account?";
        for (const char* entry : {"WebParam0", "WebParam8", "WebParam12"})
        {
            add(entry, service);
        }
        add("WebParam1", "act=register");
        add("WebParam2", "act=vericode");
        add("WebParam5", "act=phonelogin");
        add("WebParam6", "act=logintoken");
        add("WebParam7", "act=checkbind");
        add("WebParam9", "act=vericode3rd");
        add("WebParam10", "act=bindphone3rd");
        add("WebParam13", "act=suggest");
    }
};

// A phone login as the mobile login state makes it, then the login token the service issues for it.
inline std::string IssueLoginToken(const std::string& phone, const std::function<void()>& step)
{
    CorvaGame::LoginManager& web = CorvaGame::LoginManager::Instance();
    EXPECT_TRUE(web.RequestVeriCode("", phone, 1));
    Settle(step);
    EXPECT_TRUE(web.RequestLoginWithPhone(phone, kPeerCode));
    Settle(step);
    EXPECT_TRUE(web.RequestGetLoginToken());
    Settle(step);
    return web.LoginToken();
}

// An operator's server list with the operator id and one group, server and server list.
inline void AddOemWithAgent(const std::string& agentId)
{
    auto oem = std::make_shared<OEMServerList>();
    oem->NormalValues[OEMServerList::BaseKey::config_agentid] = agentId;
    oem->GroupsData.emplace_back();
    oem->IPData.emplace_back();
    oem->ServerListData["1"] = {OEMServerList::OemServerListData()};
    OEMServerListDataPool::Instance().Add(oem);
}

// The bodies the peer was sent for one action, oldest first.
inline std::vector<std::string> Requests(const CorvaTest::HttpPeer& peer, const std::string& act)
{
    std::vector<std::string> found;
    for (const std::string& line : peer.BodyLog())
    {
        if (line.find("act=" + act + "&") != std::string::npos)
        {
            found.push_back(line);
        }
    }
    return found;
}

} // namespace AccountServiceSupport
