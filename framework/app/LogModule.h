#pragma once
// The client's log file "log_content.log" in the persistent data folder: a header, then once a frame
// the lines the leveled log gathered; also the run's copy of the log's newest whole lines for problem
// reports, at most log.cache.max.bytes (default 1 MiB) of them.
// At log.file.max.bytes the file becomes "log_content.log.1" (replacing the older one) and a new file
// begins. A write that fails (a full disk) keeps the unwritten lines, the newest within the same cap as
// the copy, and they are written at a later flush, with the file reopened; one console line tells of
// the failure, and the exit tells whether lines were lost.
// Main thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "framework/base/Singleton.h"

namespace CorvaFramework
{

// The log's file descriptor; closed when the object goes.
class LogFileHandle
{
public:
    LogFileHandle() = default;
    LogFileHandle(const LogFileHandle&) = delete;
    LogFileHandle& operator=(const LogFileHandle&) = delete;
    ~LogFileHandle() { Close(); }

    // 0 or the errno of the failed open.
    int Open(const std::string& path, bool truncate);
    void Close();
    bool is_open() const { return m_Fd >= 0; }
    // The file's size when it is a regular file, else 0.
    uint64_t Size() const;
    // Writes what it can; answers the bytes written and sets `error` to the errno when not all went.
    std::size_t Write(const char* data, std::size_t size, int& error);

    // Where the bytes go (the system's write by default); tests inject a failing one.
    using WriteCall = std::function<std::ptrdiff_t(int fd, const void* data, std::size_t size)>;
    static void SetWriteCallForTests(WriteCall call);

private:
    int m_Fd = -1;
};

class LogModule : public Singleton<LogModule>
{
public:
    static constexpr const char* LOG_FILE_EXT = ".log";
    static constexpr const char* FrameworkVersion = "1.0.0.0";
    static constexpr const char* ROTATED_FILE_SUFFIX = ".1";

    static constexpr const char* CacheMaxBytesSetting = "log.cache.max.bytes";
    static constexpr const char* FileMaxBytesSetting = "log.file.max.bytes";
    static constexpr const char* LineMaxBytesSetting = "log.line.max.bytes";
    static constexpr int32_t DefaultCacheMaxBytes = 1 << 20;
    static constexpr int32_t DefaultFileMaxBytes = 16 << 20;
    // Below this a file would rotate on nearly every line.
    static constexpr int32_t MinFileMaxBytes = 4096;

    // Opens the log file anew (a failure to create it is thrown with the system's reason), writes the
    // framework version and the device block, and starts the run's copy.
    void Start();
    // Writes "\t CLIENT VERSION : ..." with the boot table's client version; the argument is unused.
    void SetClientVersion(const std::string& ignored);
    // Moves the pending lines of the leveled log into the copy and the file (with lines held back by
    // an earlier failed write first); nothing when there are none.
    void Flush();
    // Flushes, closes the file and drops the copy; lines that still cannot be written count as lost.
    void Close();

    // The log is running (from a successful Start to Close), even while its file cannot be written.
    bool IsOpen() const { return m_Started; }
    // The newest whole lines of the run's log since Start, within the cap ("" once closed).
    const std::string& CacheLog() const;
    // The header of problem reports.
    std::string GetHeader() const;
    // Replaces the log file with the header and the pending lines (when there are any); later flushes
    // append after them. Past log.file.max.bytes the rest rotates as a flush would.
    void Save();

    // Bytes of log text of this run that never reached the file: dropped while it could not be
    // written, or still held at Close.
    uint64_t LostBytes() const { return m_LostBytes + (m_Started ? m_Backlog.size() - m_MarkBytes : 0); }
    // The exit's account of the log: "log written to PATH", or how much is missing.
    std::string Outcome() const;
    // Why the last Start could not create the file ("" after a successful one).
    const std::string& StartFailure() const { return m_StartFailure; }

    static std::string LogFilePath();
    static std::string RotatedFilePath();
    // Where the client version comes from (the game's registration installs the boot configuration's).
    // Default: "".
    static void SetClientVersionProvider(std::function<std::string()> provider);
    // The provider's version, on one line; "" without a provider.
    static std::string ClientVersion();

private:
    // Queues the text behind what is held back and writes as much as the file takes.
    void Write(const std::string& text);
    void Drain();
    bool Reopen();
    bool Rotate();
    void Failed(const std::string& what, int error);
    void Recovered();
    void BoundBacklog();
    void PlaceLossMark();
    void ReopenForAppending(bool wasOpen);
    // How much of a saved text the replaced file takes within the cap.
    std::size_t SavedHere(const std::string& text) const;

    LogFileHandle m_LogWriter;
    bool m_Started = false;
    std::optional<std::string> m_CacheLog;
    std::size_t m_CacheMaxBytes = 0;
    std::size_t m_FileMaxBytes = 0;
    uint64_t m_FileBytes = 0;
    // The file's last byte ends a line (or it is empty): a write cut short leaves a torn line.
    bool m_FileEndsLine = true;
    // Text not yet in the file, oldest first.
    std::string m_Backlog;
    // A write failed and the backlog waits for the file.
    bool m_Failing = false;
    uint64_t m_LostBytes = 0;
    // Lost bytes that no mark in the file tells of yet.
    uint64_t m_LostInSpell = 0;
    // A mark at the front of the backlog, not written yet, and the lost bytes it tells of.
    std::size_t m_MarkBytes = 0;
    uint64_t m_MarkLost = 0;
    std::string m_StartFailure;
};

} // namespace CorvaFramework
