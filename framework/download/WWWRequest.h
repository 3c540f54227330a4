#pragma once
// A whole-file download on a background thread, polled from the main thread: the stand-in for the
// engine's asynchronous download request. Disposing (or destroying) it cancels the transfer and joins
// the thread.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace CorvaFramework
{

class WWWRequest
{
public:
    // Starts the download; `crc`, when given, must match the body's CRC-32. An address that
    // HttpTransfer::AdmitsAddress refuses is done at once with an error, nothing fetched.
    WWWRequest(std::string url, std::optional<uint32_t> crc);
    ~WWWRequest();
    WWWRequest(const WWWRequest&) = delete;
    WWWRequest& operator=(const WWWRequest&) = delete;

    bool IsDone() const { return m_Done.load(std::memory_order_acquire); }
    // Blocks until done or the time-out passes (tests, shut-down); true when done.
    bool WaitDone(std::chrono::milliseconds timeout);
    // Once done: the error text (empty on success) and the body.
    const std::string& Error() const { return m_Error; }
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

private:
    void Run();

    std::string m_Url;
    std::optional<uint32_t> m_Crc;
    std::atomic<bool> m_Cancel{false};
    std::atomic<bool> m_Done{false};
    std::string m_Error;
    std::vector<uint8_t> m_Bytes;
    std::mutex m_DoneLock;
    std::condition_variable m_DoneChanged;
    std::thread m_Thread;
};

} // namespace CorvaFramework
