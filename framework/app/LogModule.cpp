#include "framework/app/LogModule.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "framework/base/ClassStatic.h"
#include "framework/device/DeviceUtility.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/net/NetworkUtility.h"
#include "framework/settings/DeploymentSettings.h"
#include "framework/text/LogText.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineLog.h"
#include "platform/runtime/Format.h"

namespace CorvaFramework
{

namespace
{
constexpr std::size_t kCacheCapacity = 12288;
constexpr std::size_t kHeaderCapacity = 1024;

std::string Reason(int error)
{
    return std::generic_category().message(error);
}

// A size setting; a value below `least` is refused with a warning and the default is used.
std::size_t SizeSetting(const char* key, int32_t defaultValue, int32_t least)
{
    const int32_t value = DeploymentSettings::GetInt(key, defaultValue);
    if (value < least)
    {
        CDebug::LogWarning("deployment.settings: {0} is below {1}; {2} is used", std::string(key), least,
                           defaultValue);
        return static_cast<std::size_t>(defaultValue);
    }
    return static_cast<std::size_t>(value);
}

// Drops the oldest whole lines until at most `keep` bytes are left; a line longer than that goes too.
void KeepTail(std::string& text, std::size_t keep)
{
    const std::size_t cut = text.find('\n', text.size() - keep - 1);
    text.erase(0, cut == std::string::npos ? text.size() : cut + 1);
}

struct ClientVersionSource
{
    std::function<std::string()> provider;
};

std::function<std::string()>& VersionProvider()
{
    return ClassStatic<ClientVersionSource>().provider;
}

struct WriteSeam
{
    LogFileHandle::WriteCall call;
};

LogFileHandle::WriteCall& WriteCallSlot()
{
    return ClassStatic<WriteSeam>().call;
}
} // namespace

// ---- the file -------------------------------------------------------------------------------------------

int LogFileHandle::Open(const std::string& path, bool truncate)
{
    Close();
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : O_APPEND);
    m_Fd = ::open(path.c_str(), flags, 0644);
    return m_Fd < 0 ? errno : 0;
}

void LogFileHandle::Close()
{
    if (m_Fd >= 0)
    {
        ::close(m_Fd);
        m_Fd = -1;
    }
}

uint64_t LogFileHandle::Size() const
{
    struct stat info
    {
    };
    if (m_Fd < 0 || ::fstat(m_Fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        return 0;
    }
    return static_cast<uint64_t>(info.st_size);
}

std::size_t LogFileHandle::Write(const char* data, std::size_t size, int& error)
{
    error = 0;
    std::size_t done = 0;
    const WriteCall& injected = WriteCallSlot();
    while (done < size)
    {
        errno = 0;
        const std::ptrdiff_t n =
            injected ? injected(m_Fd, data + done, size - done) : ::write(m_Fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            error = n < 0 && errno != 0 ? errno : EIO;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void LogFileHandle::SetWriteCallForTests(WriteCall call)
{
    WriteCallSlot() = std::move(call);
}

// ---- the module -----------------------------------------------------------------------------------------

std::string LogModule::LogFilePath()
{
    return Platform::Engine::Application::PersistentDataPath() + "/log_content" + LOG_FILE_EXT;
}

std::string LogModule::RotatedFilePath()
{
    return LogFilePath() + ROTATED_FILE_SUFFIX;
}

void LogModule::SetClientVersionProvider(std::function<std::string()> provider)
{
    VersionProvider() = std::move(provider);
}

std::string LogModule::ClientVersion()
{
    // The boot table's text: one line in the file and the report header, whatever the table holds.
    std::string version;
    if (VersionProvider())
    {
        AppendEscapedLine(version, VersionProvider()());
    }
    return version;
}

void LogModule::Write(const std::string& text)
{
    if (!m_Started)
    {
        return;
    }
    m_Backlog.append(text);
    Drain();
    BoundBacklog();
}

void LogModule::Drain()
{
    if (m_Backlog.empty() || (!m_LogWriter.is_open() && !Reopen()))
    {
        return;
    }
    if (m_LostInSpell > 0)
    {
        PlaceLossMark();
    }
    std::size_t offset = 0;
    while (offset < m_Backlog.size())
    {
        if (m_FileBytes >= m_FileMaxBytes)
        {
            if (!Rotate())
            {
                break;
            }
            continue;
        }
        std::size_t end = m_Backlog.size();
        if (end - offset > m_FileMaxBytes - m_FileBytes)
        {
            // The file takes whole lines up to its cap; the next line starts the new file.
            end = offset + static_cast<std::size_t>(m_FileMaxBytes - m_FileBytes);
            const std::size_t lineEnd = m_Backlog.rfind('\n', end - 1);
            if (lineEnd != std::string::npos && lineEnd >= offset)
            {
                end = lineEnd + 1;
            }
            else if (m_FileBytes > 0)
            {
                if (!Rotate())
                {
                    break;
                }
                continue;
            }
        }
        int error = 0;
        const std::size_t written = m_LogWriter.Write(m_Backlog.data() + offset, end - offset, error);
        offset += written;
        m_FileBytes += written;
        if (written > 0)
        {
            m_FileEndsLine = m_Backlog[offset - 1] == '\n';
        }
        if (error != 0)
        {
            Failed("cannot write the log file", error);
            break;
        }
    }
    m_Backlog.erase(0, offset);
    if (offset > 0)
    {
        // The mark, written at least in part, is ordinary text from now on.
        m_MarkBytes = 0;
        m_MarkLost = 0;
    }
    if (m_Failing && m_Backlog.empty())
    {
        Recovered();
    }
}

bool LogModule::Reopen()
{
    const int error = m_LogWriter.Open(LogFilePath(), false);
    if (error != 0)
    {
        Failed("cannot open the log file", error);
        return false;
    }
    m_FileBytes = m_LogWriter.Size();
    if (m_FileBytes == 0)
    {
        m_FileEndsLine = true;
    }
    return true;
}

bool LogModule::Rotate()
{
    m_LogWriter.Close();
    const std::string path = LogFilePath();
    std::error_code renamed;
    std::filesystem::rename(path, RotatedFilePath(), renamed);
    if (renamed)
    {
        // The cap holds even so: the file begins anew and its earlier lines are gone.
        Platform::Engine::EngineLog::LogError("cannot rotate the log file " + path + " to " +
                                              RotatedFilePath() + ": " + renamed.message() +
                                              "; it begins anew");
    }
    m_FileBytes = 0;
    m_FileEndsLine = true;
    const int error = m_LogWriter.Open(path, true);
    if (error != 0)
    {
        Failed("cannot create the log file", error);
        return false;
    }
    return true;
}

void LogModule::Failed(const std::string& what, int error)
{
    m_LogWriter.Close();
    if (!m_Failing)
    {
        m_Failing = true;
        // Straight to the console: a line through the leveled log would only join the lines held back.
        Platform::Engine::EngineLog::LogError(what + " " + LogFilePath() + ": " + Reason(error) +
                                              "; its newest lines are kept and written once it can be");
    }
}

void LogModule::Recovered()
{
    m_Failing = false;
    Platform::Engine::EngineLog::Log(
        Platform::Runtime::Format("the log file {0} is written again; {1} bytes of lines were lost so far",
                                  LogFilePath(), m_LostBytes));
}

// Readers of the file see where the gap is: a mark line before the lines kept, on a line of its own
// even after a torn line. A mark that is still wholly unwritten is replaced by one with the new count.
void LogModule::PlaceLossMark()
{
    if (m_MarkBytes > 0)
    {
        m_Backlog.erase(0, m_MarkBytes);
        m_LostInSpell += m_MarkLost;
    }
    const std::string mark =
        (m_FileEndsLine ? "" : "\n") +
        Platform::Runtime::Format("[the log lost {0} bytes of lines here: its file could not be written]\n",
                                  m_LostInSpell);
    m_Backlog.insert(0, mark);
    m_MarkBytes = mark.size();
    m_MarkLost = m_LostInSpell;
    m_LostInSpell = 0;
}

void LogModule::BoundBacklog()
{
    if (m_Backlog.size() <= m_CacheMaxBytes)
    {
        return;
    }
    std::size_t dropped = m_Backlog.size();
    KeepTail(m_Backlog, m_CacheMaxBytes - m_CacheMaxBytes / 4);
    dropped -= m_Backlog.size();
    if (m_MarkBytes > 0)
    {
        // The mark is the first line, so it went first; it was no log text, and its count is untold again.
        dropped -= m_MarkBytes;
        m_LostInSpell += m_MarkLost;
        m_MarkBytes = 0;
        m_MarkLost = 0;
    }
    m_LostBytes += dropped;
    m_LostInSpell += dropped;
}

void LogModule::Start()
{
    const std::string path = LogFilePath();
    m_LogWriter.Close();
    m_Started = false;
    m_Backlog.clear();
    m_Failing = false;
    m_LostBytes = 0;
    m_LostInSpell = 0;
    m_MarkBytes = 0;
    m_MarkLost = 0;
    m_FileBytes = 0;
    m_FileEndsLine = true;
    m_StartFailure.clear();
    m_CacheMaxBytes = SizeSetting(CacheMaxBytesSetting, DefaultCacheMaxBytes, 1);
    m_FileMaxBytes = SizeSetting(FileMaxBytesSetting, DefaultFileMaxBytes, MinFileMaxBytes);
    CDebug::SetLineMaxBytes(SizeSetting(LineMaxBytesSetting,
                                        static_cast<int32_t>(CDebug::DefaultLineMaxBytes),
                                        static_cast<int32_t>(CDebug::MinLineMaxBytes)));
    const int error = m_LogWriter.Open(path, true);
    if (error != 0)
    {
        m_StartFailure = "cannot create the log file " + path + ": " + Reason(error);
        throw std::runtime_error(m_StartFailure);
    }
    // The rotated file of an earlier run would read as this run's beginning.
    std::error_code ignored;
    std::filesystem::remove(RotatedFilePath(), ignored);
    m_Started = true;
    Write(Platform::Runtime::Format("\t CLIENT FRAMEWORK VERSION : {0}\n\n", FrameworkVersion) +
          DeviceUtility::GetDeviceInfo());
    m_CacheLog.emplace();
    m_CacheLog->reserve(kCacheCapacity);
}

void LogModule::SetClientVersion(const std::string& /*ver*/)
{
    // The version is the boot configuration's, through the provider the game's registration installs;
    // the caller's argument is not used.
    Write(Platform::Runtime::Format("\t CLIENT VERSION : {0}\n", ClientVersion()));
}

void LogModule::Flush()
{
    // Counts of held received-value lines whose second has passed go out with this frame's lines.
    ReceivedValueLine::TellDue();
    std::string pending;
    CDebug::Save(pending);
    if (pending.empty())
    {
        if (m_Failing)
        {
            Drain();
        }
        return;
    }
    if (m_CacheLog)
    {
        m_CacheLog->append(pending);
        // Trimmed to three quarters, so that a busy log is not moved on every flush.
        if (m_CacheLog->size() > m_CacheMaxBytes)
        {
            KeepTail(*m_CacheLog, m_CacheMaxBytes - m_CacheMaxBytes / 4);
        }
    }
    Write(pending);
}

void LogModule::Close()
{
    ReceivedValueLine::TellAll();
    Flush();
    if (m_Started)
    {
        m_LostBytes += m_Backlog.size() - m_MarkBytes;
        m_Backlog.clear();
        m_MarkBytes = 0;
        m_MarkLost = 0;
    }
    m_LogWriter.Close();
    m_Started = false;
    m_CacheLog.reset();
}

std::string LogModule::Outcome() const
{
    const uint64_t lost = LostBytes();
    if (lost == 0)
    {
        return "log written to " + LogFilePath();
    }
    return Platform::Runtime::Format("log incomplete: {0} bytes of its lines could not be written; the rest "
                                     "is in {1}",
                                     lost, LogFilePath());
}

const std::string& LogModule::CacheLog() const
{
    static const std::string none;
    return m_CacheLog ? *m_CacheLog : none;
}

std::string LogModule::GetHeader() const
{
    std::string header;
    header.reserve(kHeaderCapacity);
    header.append(Platform::Engine::Application::Identifier()).append("\n");
    header.append(Platform::Engine::Application::ProductName()).append("\n\n");
    header.append("\t CORVA FRAMEWORK VERSION : ").append(FrameworkVersion).append("\n\n");
    header.append("\t CLIENT VERSION : ").append(ClientVersion()).append("\n\n");
    header.append(DeviceUtility::GetDeviceInfo()).append("\n\n");
    header.append(NetworkUtility::GetDeviceInfo(false)).append("\n\n");
    return header;
}

void LogModule::Save()
{
    std::string pending;
    CDebug::Save(pending);
    if (pending.empty())
    {
        return;
    }
    const std::string path = LogFilePath();
    // The open writer would go on at its old offset inside the replaced file; it resumes at the new end.
    const bool writerWasOpen = m_Started;
    m_LogWriter.Close();
    std::string rest;
    try
    {
        LogFileHandle file;
        int error = file.Open(path, true);
        if (error != 0)
        {
            throw std::runtime_error("cannot write the log file " + path + ": " + Reason(error));
        }
        const std::string text = GetHeader() + pending;
        const std::size_t here = SavedHere(text);
        file.Write(text.data(), here, error);
        if (error != 0)
        {
            throw std::runtime_error("cannot write the log file " + path + ": " + Reason(error));
        }
        m_FileEndsLine = here == 0 || text[here - 1] == '\n';
        Platform::Engine::EngineLog::Log("Save log to " + path);
        rest = text.substr(here);
    }
    catch (const std::exception& error)
    {
        Platform::Engine::EngineLog::LogError(error.what());
        ReopenForAppending(writerWasOpen);
        throw;
    }
    ReopenForAppending(writerWasOpen);
    // What the cap leaves out goes on through the rotating writer, after the lines held back, if any.
    if (!rest.empty())
    {
        Write(rest);
    }
}

std::size_t LogModule::SavedHere(const std::string& text) const
{
    if (!m_Started || text.size() <= m_FileMaxBytes)
    {
        return text.size();
    }
    // Whole lines up to the cap, as a flush would write them.
    const std::size_t lineEnd = text.rfind('\n', m_FileMaxBytes - 1);
    return lineEnd == std::string::npos ? m_FileMaxBytes : lineEnd + 1;
}

void LogModule::ReopenForAppending(bool wasOpen)
{
    if (wasOpen)
    {
        Reopen();
    }
}

} // namespace CorvaFramework
