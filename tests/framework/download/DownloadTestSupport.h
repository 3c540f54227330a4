#pragma once
// The download suites' peer, served folder, settings and a recording handler that tests wait on.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/download/DownloadTask.h"
#include "framework/settings/DeploymentSettings.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/fixtures/httppeer/HttpPeer.h"

namespace DownloadTest
{

// Bytes 0, 1, 2, ... 255, 0, 1, ... of the given length.
inline std::vector<uint8_t> Pattern(size_t length)
{
    std::vector<uint8_t> bytes(length);
    for (size_t i = 0; i < length; ++i)
    {
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
    }
    return bytes;
}

inline std::vector<uint8_t> ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Deployment settings from a real file, loaded at once; forgotten again at the end.
class Settings
{
public:
    explicit Settings(const std::string& text)
    {
        std::ofstream(m_Folder.Path() / "deployment.settings", std::ios::binary) << text;
        CorvaFramework::DeploymentSettings::Load(m_Folder.Path().string(), "");
    }
    ~Settings() { CorvaFramework::DeploymentSettings::Load("", ""); }

private:
    CorvaTest::TempFolder m_Folder{"corva-download-settings"};
};

// The development setting under which plain http addresses are fetched, for suites about plain http
// transfers (ranges, length queries) or to which the scheme is incidental.
inline constexpr const char* kPlainHttp = "download.allow.http = true\n";

// Transfer limits for cases that expect a transfer to finish: far beyond any pause of the peer or of a
// loaded machine, yet inside the handler's wait, so that a real stall still ends in the failure
// callback. Cases about a stall set a short limit of their own.
inline constexpr const char* kPatientLimits =
    "download.stall.timeout.ms = 30000\ndownload.answer.timeout.ms = 30000\n";
// The short limit of cases about a stalled or late server.
inline constexpr const char* kShortLimits =
    "download.stall.timeout.ms = 200\ndownload.answer.timeout.ms = 200\n";

// The settings line that trusts the peer's test certificate.
inline std::string TrustPeer()
{
    return "download.ca.file = " + CorvaTest::HttpPeer::CertificateFile() + "\n";
}

// A served folder with the peer on it.
class Served
{
public:
    Served() : m_Peer(m_Root.Path().string()) {}
    void Put(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::filesystem::create_directories((m_Root.Path() / name).parent_path());
        std::ofstream(m_Root.Path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    CorvaTest::HttpPeer& Peer() { return m_Peer; }
    const std::string& Http() const { return m_Peer.HttpBase(); }
    const std::string& Https() const { return m_Peer.HttpsBase(); }

private:
    CorvaTest::TempFolder m_Root{"corva-download-root"};
    CorvaTest::HttpPeer m_Peer;
};

class RecordingHandler : public CorvaFramework::IDownloadEventHandler
{
public:
    struct Progress
    {
        std::string file;
        int percent;
        int bytes;
    };

    void OnDownloadProcess(int64_t, const std::string& file, int process, int hasDownloadLength) override
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Progress.push_back({file, process, hasDownloadLength});
    }
    void OnDownloadSucessed(int64_t taskID, const std::string& file, const std::vector<uint8_t>& data) override
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Succeeded.push_back(taskID);
        m_File = file;
        m_Data = data;
        m_Changed.notify_all();
    }
    void OnDownloadFailed(int64_t taskID, const std::string& file) override
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Failed.push_back(taskID);
        m_File = file;
        m_Changed.notify_all();
    }

    // Waits until `count` tasks have ended either way (generous bound; tests never rely on it).
    bool WaitEnded(size_t count = 1)
    {
        std::unique_lock<std::mutex> guard(m_Lock);
        return m_Changed.wait_for(guard, std::chrono::seconds(60),
                                  [&] { return m_Succeeded.size() + m_Failed.size() >= count; });
    }
    std::vector<int64_t> Succeeded()
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        return m_Succeeded;
    }
    std::vector<int64_t> Failed()
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        return m_Failed;
    }
    std::vector<uint8_t> Data()
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        return m_Data;
    }
    std::string File()
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        return m_File;
    }
    std::vector<Progress> ProgressReports()
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        return m_Progress;
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::vector<int64_t> m_Succeeded;
    std::vector<int64_t> m_Failed;
    std::vector<Progress> m_Progress;
    std::string m_File;
    std::vector<uint8_t> m_Data;
};

// Lines of the peer's request log that contain `text`.
inline size_t CountRequests(CorvaTest::HttpPeer& peer, const std::string& text)
{
    size_t count = 0;
    for (const std::string& line : peer.RequestLog())
    {
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

} // namespace DownloadTest
