#pragma once
// A whole-file download, or an upload of one file, on a background thread, polled from the main thread:
// the stand-in for the engine's asynchronous web request. Disposing (or destroying) it cancels the
// transfer and joins the thread.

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

// The one file part of an upload. The names and the type are written into the part's head, so none may
// hold a quote, a line break or a NUL.
struct WWWFilePart
{
    std::string fieldName = "file";
    std::string fileName;
    std::string contentType = "application/octet-stream";
    std::vector<uint8_t> bytes;
};

class WWWRequest
{
public:
    // Starts the download; `crc`, when given, must match the body's CRC-32. An address that
    // HttpTransfer::AdmitsAddress refuses is done at once with an error, nothing fetched.
    WWWRequest(std::string url, std::optional<uint32_t> crc);
    // Starts a POST of the file as the one part of a multipart/form-data body, under a boundary drawn
    // from the engine's GUID source that the file's bytes do not hold. Done at once with an error,
    // nothing sent, for an address AdmitsAddress refuses, a body above "download.max.bytes" or a name
    // that cannot go into the part's head. The answer's body is kept as a download's is.
    WWWRequest(std::string url, WWWFilePart file);
    ~WWWRequest();
    WWWRequest(const WWWRequest&) = delete;
    WWWRequest& operator=(const WWWRequest&) = delete;

    bool IsDone() const { return m_Done.load(std::memory_order_acquire); }
    // Blocks until done or the time-out passes (tests, shut-down); true when done.
    bool WaitDone(std::chrono::milliseconds timeout);
    // Once done: the error text (empty on success) and the body.
    const std::string& Error() const { return m_Error; }
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }
    // Ends a running transfer within a poll slice (error "cancelled"); nothing more is sent.
    void Cancel() { m_Cancel.store(true, std::memory_order_release); }

    // A multipart boundary: text drawn from the GUID source, drawn again while `content` holds it.
    static std::string Boundary(const std::vector<uint8_t>& content);

private:
    void Run();

    std::string m_Url;
    std::optional<uint32_t> m_Crc;
    // Set for an upload: its body and content type.
    std::optional<std::string> m_Body;
    std::string m_ContentType;
    std::atomic<bool> m_Cancel{false};
    std::atomic<bool> m_Done{false};
    std::string m_Error;
    std::vector<uint8_t> m_Bytes;
    std::mutex m_DoneLock;
    std::condition_variable m_DoneChanged;
    std::thread m_Thread;
};

} // namespace CorvaFramework
