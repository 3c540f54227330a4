#include "framework/app/LogModule.h"

#include <stdexcept>

#include "framework/base/ClassStatic.h"
#include "framework/device/DeviceUtility.h"
#include "framework/log/CDebug.h"
#include "framework/net/NetworkUtility.h"
#include "framework/settings/DeploymentSettings.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineLog.h"
#include "platform/runtime/Format.h"

namespace CorvaFramework
{

namespace
{
constexpr std::size_t kCacheCapacity = 12288;
constexpr std::size_t kHeaderCapacity = 1024;
constexpr int32_t kDefaultCacheMaxBytes = 1 << 20;

std::size_t CacheMaxBytes()
{
    const int32_t value = DeploymentSettings::GetInt("log.cache.max.bytes", kDefaultCacheMaxBytes);
    if (value < 1)
    {
        CDebug::LogWarning("deployment.settings: log.cache.max.bytes is not a positive number; {0} is used",
                           kDefaultCacheMaxBytes);
        return kDefaultCacheMaxBytes;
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
} // namespace

std::string LogModule::LogFilePath()
{
    return Platform::Engine::Application::PersistentDataPath() + "/log_content" + LOG_FILE_EXT;
}

void LogModule::SetClientVersionProvider(std::function<std::string()> provider)
{
    VersionProvider() = std::move(provider);
}

std::string LogModule::ClientVersion()
{
    return VersionProvider() ? VersionProvider()() : std::string();
}

void LogModule::Write(const std::string& text)
{
    if (m_LogWriter.is_open())
    {
        m_LogWriter.write(text.data(), static_cast<std::streamsize>(text.size()));
        m_LogWriter.flush();
    }
}

void LogModule::Start()
{
    const std::string path = LogFilePath();
    if (m_LogWriter.is_open())
    {
        m_LogWriter.close();
    }
    m_LogWriter.clear();
    m_LogWriter.open(path, std::ios::binary | std::ios::out | std::ios::trunc);
    if (!m_LogWriter.is_open())
    {
        throw std::runtime_error("cannot create the log file " + path);
    }
    Write(Platform::Runtime::Format("\t CLIENT FRAMEWORK VERSION : {0}\n\n", FrameworkVersion) +
          DeviceUtility::GetDeviceInfo());
    m_CacheLog.emplace();
    m_CacheLog->reserve(kCacheCapacity);
    m_CacheMaxBytes = CacheMaxBytes();
}

void LogModule::SetClientVersion(const std::string& ver)
{
    // The caller passes the boot record's version; a provider, once installed, has the last word.
    const std::string provided = ClientVersion();
    Write(Platform::Runtime::Format("\t CLIENT VERSION : {0}\n", provided.empty() ? ver : provided));
}

void LogModule::Flush()
{
    std::string pending;
    CDebug::Save(pending);
    if (pending.empty())
    {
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
    Flush();
    if (m_LogWriter.is_open())
    {
        m_LogWriter.flush();
        m_LogWriter.close();
    }
    m_CacheLog.reset();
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
    const bool writerWasOpen = m_LogWriter.is_open();
    m_LogWriter.close();
    try
    {
        std::ofstream file(path, std::ios::binary | std::ios::out | std::ios::trunc);
        if (!file.is_open())
        {
            throw std::runtime_error("cannot write the log file " + path);
        }
        const std::string text = GetHeader() + pending;
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        file.flush();
        if (!file)
        {
            throw std::runtime_error("cannot write the log file " + path);
        }
        Platform::Engine::EngineLog::Log("Save log to " + path);
    }
    catch (const std::exception& error)
    {
        Platform::Engine::EngineLog::LogError(error.what());
        ReopenForAppending(writerWasOpen);
        throw;
    }
    ReopenForAppending(writerWasOpen);
}

void LogModule::ReopenForAppending(bool wasOpen)
{
    if (wasOpen)
    {
        m_LogWriter.clear();
        m_LogWriter.open(LogFilePath(), std::ios::binary | std::ios::out | std::ios::app);
    }
}

} // namespace CorvaFramework
