#pragma once
// What the downloader suites share: a host that records the window calls and keeps the local archive in
// memory, a served folder on the loopback peer, the running download engine, and builders of lists and
// zip packages.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/config/FrameworkConfig.h"
#include "framework/download/DownloadModule.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/kernel/MainThreadHandOver.h"
#include "framework/utility/FileUtility.h"
#include "framework/utility/ZipArchive.h"
#include "tables/launcher.h"
#include "tables/members/OEMServerList.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/download/DownloadTestSupport.h"
#include "update/flow/UpdateHost.h"

#include <gtest/gtest.h>

namespace UpdateTest
{

namespace fs = std::filesystem;

// Records window calls and message boxes; the archive is a locked map. A box is answered at once with
// `answer` while `answers` lasts, else held (boxes counts it).
class TestHost final : public CorvaGame::IUpdateHost
{
public:
    bool CallFunction(const std::string& name, const Args& args) override
    {
        std::lock_guard guard(lock);
        std::string line = name;
        for (const auto& arg : args)
        {
            line += " " + arg.ToString();
        }
        calls.push_back(line);
        return true;
    }
    void ReRequireScript(const std::string&, std::function<void()> done, bool) override { done(); }
    void CloseWnd(const std::string&) override {}
    void ClearResInMemory() override {}
    void ReLoadGUIDataPool() override {}
    void OpenWndInTop(const std::string& name) override
    {
        std::lock_guard guard(lock);
        calls.push_back("open " + name);
    }
    void DisplaySystemMessageBox(const std::string& text, std::function<void(bool)> result) override
    {
        boxes.push_back(text);
        if (answers > 0)
        {
            --answers;
            result(answer);
            return;
        }
        held = std::move(result);
    }
    // Answers the box that was held.
    void Answer(bool ok)
    {
        auto result = std::move(held);
        held = nullptr;
        ASSERT_TRUE(result);
        result(ok);
    }
    void Quit() override { ++quits; }
    std::string GetLocalString(const std::string& key) override
    {
        std::lock_guard guard(lock);
        const auto found = archive.find(key);
        return found == archive.end() ? std::string() : found->second;
    }
    void SetLocalString(const std::string& key, const std::string& value) override
    {
        std::lock_guard guard(lock);
        archive[key] = value;
    }
    void SaveSettingsAndArchives() override { ++saves; }

    bool Called(const std::string& line)
    {
        std::lock_guard guard(lock);
        return std::find(calls.begin(), calls.end(), line) != calls.end();
    }

    std::recursive_mutex lock;
    std::vector<std::string> calls;
    std::map<std::string, std::string> archive;
    std::vector<std::string> boxes;
    int answers = 0;
    bool answer = true;
    std::function<void(bool)> held;
    int quits = 0;
    int saves = 0;
};

inline std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

inline std::string Md5(const std::vector<uint8_t>& bytes)
{
    return CorvaFramework::FileUtility::GetMD5HashFromBytes(bytes);
}

inline std::vector<uint8_t> Zip(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::vector<CorvaFramework::ZipArchive::Entry> list;
    for (const auto& [name, text] : entries)
    {
        list.push_back({name, Bytes(text)});
    }
    return CorvaFramework::ZipArchive::Write(list);
}

inline std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The running engine and peer, a test host, the chosen area 12, and frames driven until a state holds.
class DownloaderTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        CorvaFramework::LoomUtility::Initialize();
        CorvaFramework::DownloadModule::StartUp();
        CorvaGame::IUpdateHost::Install(host);
        BootConfigDataPool::Instance().Clear();
        OEMServerListDataPool::Instance().Clear();
        BootConfigDataPool::Instance().GetBoot(-1, true)->AreaID = 12;
    }
    void TearDown() override
    {
        // Joins the engine's threads: no callback can still come.
        CorvaFramework::DownloadModule::End();
        CorvaGame::IUpdateHost::Install(nullptr);
        // Process-wide switches a client update sets.
        CorvaFramework::FrameworkConfig::IgnoreResourceDownload = false;
        CorvaFramework::FrameworkConfig::IgnoreResourceDownloadEx = false;
        CorvaFramework::FrameworkConfig::NeedCheckWhetherInZipConfig = false;
        BootConfigDataPool::Instance().Clear();
        OEMServerListDataPool::Instance().Clear();
        CorvaTest::EngineTest::TearDown();
    }
    // The area server list naming the mirror folder and the update server folder on the peer.
    void SetOem(const std::string& mirror, const std::string& updateServer)
    {
        SetOemAt(served.Https(), mirror, updateServer);
    }
    void SetOemAt(const std::string& base, const std::string& mirror, const std::string& updateServer)
    {
        auto row = std::make_shared<OEMServerList>();
        row->NormalValues[OEMServerList::BaseKey::config_loglevel] = "0";
        if (!mirror.empty())
        {
            row->NormalValues[OEMServerList::BaseKey::config_miniclient] = base + mirror;
        }
        if (!updateServer.empty())
        {
            row->NormalValues[OEMServerList::BaseKey::config_updateserver] = base + updateServer;
        }
        row->GroupsData.emplace_back();
        row->IPData.emplace_back();
        row->ServerListData["1"].emplace_back();
        OEMServerListDataPool::Instance().Add(row);
    }
    // Drives frames, waiting on the workers' hand-overs, until `done` holds.
    bool DriveUntil(const std::function<bool()>& done)
    {
        for (int frame = 0; frame < 2000 && !done(); ++frame)
        {
            const uint64_t seen = CorvaFramework::MainThreadHandOver::Count();
            Step();
            if (!done() && CorvaFramework::MainThreadHandOver::Count() == seen &&
                !CorvaFramework::MainThreadHandOver::WaitBeyond(seen, std::chrono::seconds(20)))
            {
                break; // nothing more is coming
            }
        }
        if (!done())
        {
            std::string text;
            for (const std::string& line : logs.Texts())
            {
                text += line + "\n";
            }
            ADD_FAILURE() << "the state never came; the log:\n" << text;
        }
        return done();
    }
    fs::path Data() const { return harness.PersistentDataPath(); }

    std::shared_ptr<TestHost> host = std::make_shared<TestHost>();
    CorvaTest::CDebugCapture logs;
    DownloadTest::Settings settings{DownloadTest::TrustPeer()};
    DownloadTest::Served served;
};

} // namespace UpdateTest
