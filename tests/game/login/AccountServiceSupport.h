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
#include "tests/fixtures/PollUntil.h"
#include "tables/members/OEMServerList.h"
#include "tests/fixtures/httppeer/HttpPeer.h"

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
