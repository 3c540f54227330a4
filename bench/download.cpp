// A 64 MiB download over HTTPS through the download module from the local HTTP peer (progress
// callbacks, temporary file renamed into place) against libcurl's easy interface fetching the same file
// from the same peer with the same certificate checks and the module's receive buffer size and sink
// (pieces gathered in memory, then written to a temporary file renamed into place), in the same run.
#include "framework/download/DownloadModule.h"
#include "framework/settings/DeploymentSettings.h"
#include "tests/fixtures/httppeer/HttpPeer.h"

#include <benchmark/benchmark.h>

#include <curl/curl.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{

using namespace CorvaFramework;
namespace fs = std::filesystem;

constexpr int64_t kFileBytes = 64ll * 1024 * 1024;

// The served folder, the save folder and the peer, made once for the run.
struct Stage
{
    // Members are initialised in declaration order, so root must stay ahead of the two folders
    // built from it. The process id keeps simultaneous runs in separate folders.
    fs::path root = fs::temp_directory_path() / ("corva-bench-download-" + std::to_string(::getpid()));
    fs::path served = root / "served";
    fs::path saved = root / "saved";
    std::unique_ptr<CorvaTest::HttpPeer> peer;

    Stage()
    {
        fs::create_directories(served);
        fs::create_directories(saved);
        std::vector<char> bytes(static_cast<size_t>(kFileBytes));
        for (size_t i = 0; i < bytes.size(); ++i)
        {
            // The first term repeats every 256 bytes; the second adds one per 4096-byte block, so
            // neighbouring blocks differ. Byte 0 is 0, byte 1 is 31 and byte 4096 is 1.
            bytes[i] = static_cast<char>(i * 31 + (i >> 12));
        }
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the peer starts.
        std::ofstream(served / "big.bin", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        peer = std::make_unique<CorvaTest::HttpPeer>(served.string());
        // The module trusts the peer's certificate as a deployment does: through its settings file.
        std::ofstream(root / std::string(CorvaFramework::DeploymentSettings::FileName), std::ios::binary)
            << "download.ca.file = " << CorvaTest::HttpPeer::CertificateFile() << "\n";
        CorvaFramework::DeploymentSettings::Load(root.string(), "");
    }
    ~Stage()
    {
        // The peer goes first, so it is no longer serving the folder when that is removed. Removal
        // errors are ignored through the error code instead of being thrown.
        peer.reset();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

// Built on the first call and destroyed at program exit. Both benchmarks call it before their
// loops, so writing the 64 MiB file is not timed.
Stage& TheStage()
{
    static Stage stage;
    return stage;
}

// Turns the download's callbacks into a blocking wait. m_Ended is never reset, so one object
// serves a single download.
class Waiter final : public IDownloadEventHandler
{
public:
    void OnDownloadProcess(int64_t, const std::string&, int, int) override {}
    void OnDownloadSucessed(int64_t, const std::string&, const std::vector<uint8_t>& data) override { End(data.size()); }
    // A failure is reported as 0 bytes, which can never match the expected size.
    void OnDownloadFailed(int64_t, const std::string&) override { End(0); }
    size_t Wait()
    {
        std::unique_lock<std::mutex> guard(m_Lock);
        // The predicate covers a download that ended before the wait began, as well as spurious
        // wake-ups.
        m_Changed.wait(guard, [this] { return m_Ended; });
        return m_Bytes;
    }

private:
    void End(size_t bytes)
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        // Flag and size change under the same lock, so a woken Wait never sees the end without its
        // size.
        m_Ended = true;
        m_Bytes = bytes;
        m_Changed.notify_all();
    }
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    bool m_Ended = false;
    size_t m_Bytes = 0;
};

void BM_Download(benchmark::State& state)
{
    Stage& stage = TheStage();
    DownloadModule::StartUp();
    const std::string folder = (stage.saved / "module").string() + "/";
    for (auto _ : state)
    {
        auto waiter = std::make_shared<Waiter>();
        DownloadModule::Download(1, "big.bin", kFileBytes, {stage.peer->HttpsBase()}, waiter, nullptr, folder, 1, -1, 0,
                                 false);
        if (waiter->Wait() != static_cast<size_t>(kFileBytes))
        {
            // The loop must be left after SkipWithError; the break still reaches
            // DownloadModule::End below.
            state.SkipWithError("the download failed");
            break;
        }
    }
    DownloadModule::End();
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
// Real time is measured because this thread mostly sleeps in Wait, and its CPU time would leave
// out the transfer.
BENCHMARK(BM_Download)->Unit(benchmark::kMillisecond)->UseRealTime();

// The module's receive buffer size.
constexpr long kReceiveBuffer = 256L * 1024L;

// The write callback for libcurl, which passes the CURLOPT_WRITEDATA pointer as the last argument.
// It must return the number of bytes it was given, as any other count aborts the transfer.
size_t Gather(char* data, size_t size, size_t count, void* bytes)
{
    auto& gathered = *static_cast<std::vector<uint8_t>*>(bytes);
    gathered.insert(gathered.end(), data, data + size * count);
    return size * count;
}

void BM_Download_CurlEasySameSink(benchmark::State& state)
{
    Stage& stage = TheStage();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    const std::string url = stage.peer->HttpsBase() + "big.bin";
    const std::string trust = CorvaTest::HttpPeer::CertificateFile();
    const fs::path temporary = stage.saved / "curl.bin.dfile";
    const fs::path path = stage.saved / "curl.bin";
    for (auto _ : state)
    {
        std::vector<uint8_t> bytes;
        // A new handle per pass means a new connection and TLS handshake each time, since a
        // handle's cached connections close with it.
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_CAINFO, trust.c_str());
        curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBuffer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Gather);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &bytes);
        const CURLcode code = curl_easy_perform(easy);
        curl_easy_cleanup(easy);
        // Without CURLOPT_FAILONERROR an HTTP error page still yields CURLE_OK, so the size is
        // checked too.
        if (code != CURLE_OK || bytes.size() != static_cast<size_t>(kFileBytes))
        {
            state.SkipWithError("curl failed");
            break;
        }
        {
            // The inner scope closes the stream, flushing all the data before the rename.
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        // Both paths lie in the same folder, so this is a plain rename without a copy; it replaces
        // the file left by the previous pass.
        fs::rename(temporary, path);
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_Download_CurlEasySameSink)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
