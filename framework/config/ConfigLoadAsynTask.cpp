/*
 * Starts one read per table pool and counts the answers until the batch is complete. RequestAsyn
 * registers a pool under its class and its source path before asking for the bytes; OnLoad gets
 * the path back, finds the pool through it and passes the bytes to ConfigFileManager::ReadConfig.
 * EndIfAnswered then compares the answer count with the registered pools. The state is unlocked
 * and reset by each request, so a batch has to end before the same object starts another.
 */
#include "framework/config/ConfigLoadAsynTask.h"

#include <exception>

#include "framework/config/ConfigFileManager.h"
#include "framework/fileio/FileIOUtility.h"
#include "framework/loading/LoadingServices.h"
#include "framework/log/CDebug.h"

namespace CorvaFramework
{

void ConfigLoadAsynTask::Reset()
{
    m_ConfigLoadCount = 0;
    m_ConfigScessedLoadCount = 0;
    m_Refused = false;
    m_Configs.clear();
    m_ConfigPaths.clear();
    m_ProcessCall = nullptr;
    m_EndCall = nullptr;
}

bool ConfigLoadAsynTask::Register(IDataPool& pool, const std::string& path)
{
    // This is the pool's dynamic class, so two instances of one table class collide even when
    // their paths differ.
    const std::type_index type = typeid(pool);
    if (m_Configs.contains(type) || m_ConfigPaths.contains(path))
    {
        // Left out, so that the batch still ends; it then reports that not every table was read.
        CDebug::LogError("{0} ({1}) is in the config batch twice", pool.ClassName(), path);
        m_Refused = true;
        return false;
    }
    m_Configs.emplace(type, &pool);
    m_ConfigPaths.emplace(path, type);
    return true;
}

void ConfigLoadAsynTask::RequestAsyn(const std::vector<IDataPool*>& configs, EndCall call,
                                     ProcessCall processCall)
{
    Reset();
    m_ProcessCall = std::move(processCall);
    m_EndCall = std::move(call);
    ConfigFileManager* manager = ConfigFileManager::Instance();
    if (manager == nullptr)
    {
        return;
    }
    // An answer that comes inside a request must not end the batch before every pool is in it.
    m_Requesting = true;
    for (IDataPool* pool : configs)
    {
        const std::string path = manager->GetOutsidePath(pool->Path(), pool->HashName());
        // Captures this, so the task has to stay alive until its last read has answered.
        auto answer = [this](const std::string& url, const std::optional<std::vector<uint8_t>>& bytes,
                             const std::string& error) { OnLoad(url, bytes, error); };
        if (path.empty())
        {
            const std::string url = manager->GetConfigPath({}, pool->HashName(), pool->CfgPathType());
            if (Register(*pool, url))
            {
                LoadingServices::Current().RequestBytes(url, answer);
            }
        }
        else
        {
            if (Register(*pool, path))
            {
                FileIOUtility::Read(path, answer, false);
            }
        }
    }
    m_Requesting = false;
    EndIfAnswered();
}

void ConfigLoadAsynTask::EndIfAnswered()
{
    // Refused pools are not in m_Configs and are not waited for: of 3 pools with one duplicate, 2
    // answers end the batch, with false. An empty batch makes no end call.
    if (!m_Requesting && !m_Configs.empty() && m_ConfigLoadCount >= m_Configs.size() && m_EndCall)
    {
        m_EndCall(!m_Refused && m_ConfigLoadCount == m_ConfigScessedLoadCount);
    }
}

void ConfigLoadAsynTask::OnLoad(const std::string& urlpath, const std::optional<std::vector<uint8_t>>& bytes,
                                const std::string& error)
{
    m_ConfigLoadCount += 1;
    if (m_ProcessCall)
    {
        m_ProcessCall(m_ConfigLoadCount, urlpath);
    }
    if (error.empty())
    {
        // Counts reads that came back, not tables that loaded: a table whose content ReadConfig
        // refuses is still included.
        m_ConfigScessedLoadCount += 1;
        const auto type = m_ConfigPaths.find(urlpath);
        const auto pool = type == m_ConfigPaths.end() ? m_Configs.end() : m_Configs.find(type->second);
        ConfigFileManager* manager = ConfigFileManager::Instance();
        if (pool != m_Configs.end() && manager != nullptr)
        {
            // An exception must not escape here, or EndIfAnswered would be skipped and the batch
            // might not end.
            try
            {
                manager->ReadConfig(*pool->second, bytes, ConfigFileManager::FormBinary, false);
            }
            catch (const std::exception& e)
            {
                CDebug::LogException(urlpath, e);
            }
        }
    }
    else
    {
        CDebug::Log("load config error  : {0} at {1}", error, urlpath);
    }
    EndIfAnswered();
}

} // namespace CorvaFramework
