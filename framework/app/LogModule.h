#pragma once
// The client's log file "log_content.log" in the persistent data folder: a header, then once a frame
// the lines the leveled log gathered; also the run's copy of the log's newest whole lines for problem
// reports, at most log.cache.max.bytes (default 1 MiB) of them.
// Main thread.

#include <cstddef>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "framework/base/Singleton.h"

namespace CorvaFramework
{

class LogModule : public Singleton<LogModule>
{
public:
    static constexpr const char* LOG_FILE_EXT = ".log";
    static constexpr const char* FrameworkVersion = "1.0.0.0";

    // Opens the log file anew (a failure to create it is thrown), writes the framework version and the
    // device block, and starts the run's copy.
    void Start();
    // Writes "\t CLIENT VERSION : ..." with the boot table's client version; the argument is unused.
    void SetClientVersion(const std::string& ignored);
    // Moves the pending lines of the leveled log into the copy and the file; nothing when none.
    void Flush();
    // Flushes, closes the file and drops the copy.
    void Close();

    // The log file is open (from a successful Start to Close).
    bool IsOpen() const { return m_LogWriter.is_open(); }
    // The newest whole lines of the run's log since Start, within the cap ("" once closed).
    const std::string& CacheLog() const;
    // The header of problem reports.
    std::string GetHeader() const;
    // Replaces the log file with the header and the pending lines (when there are any); later flushes
    // append after them.
    void Save();

    static std::string LogFilePath();
    // Where the client version comes from (the boot table installs it). Default: "".
    static void SetClientVersionProvider(std::function<std::string()> provider);

private:
    static std::string ClientVersion();
    void Write(const std::string& text);
    void ReopenForAppending(bool wasOpen);

    std::ofstream m_LogWriter;
    std::optional<std::string> m_CacheLog;
    std::size_t m_CacheMaxBytes = 0;
};

} // namespace CorvaFramework
