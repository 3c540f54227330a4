#include "framework/config/ConfigFileManager.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <malloc.h>
#include <pthread.h>
#include <string_view>
#include <system_error>

#include "framework/config/ConfigText.h"
#include "framework/config/ContentFileLookup.h"
#include "framework/config/DataPoolRows.h"
#include "framework/config/FrameworkConfig.h"
#include "framework/config/FrameworkSettingDataPoolsInfo.h"
#include "framework/crypto/ConfigDefine.h"
#include "framework/fileio/FileIOUtility.h"
#include "framework/fileio/FileIOUtilityNative.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/DebugMode.h"
#include "framework/kernel/Framework.h"
#include "framework/kernel/ProfilerModule.h"
#include "framework/loading/LoadingServices.h"
#include "framework/log/CDebug.h"
#include "framework/utility/DirectoryUtility.h"
#include "framework/utility/PathUtility.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

namespace
{

// The manager whose reader the current thread is (set by the reader itself).
thread_local const ConfigFileManager* t_Reader = nullptr;

bool IsFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The framework's setting tables, read through the manager's reader thread.
class FrameworkSettingSource final : public IBaseConfigSource
{
public:
    int PoolCount() const override
    {
        return static_cast<int>(FrameworkSettingDataPoolsInfo::GetDataPools().size());
    }
    void LoadAsyn(int index, std::function<void()> done) override
    {
        const std::vector<IDataPool*>& pools = FrameworkSettingDataPoolsInfo::GetDataPools();
        ConfigFileManager* manager = ConfigFileManager::Instance();
        if (manager == nullptr || index < 0 || static_cast<size_t>(index) >= pools.size())
        {
            done();
            return;
        }
        manager->LoadAsyn(*pools[static_cast<size_t>(index)], std::move(done));
    }
};

} // namespace

void ConfigFileManager::ConnectServices()
{
    Framework::SetBaseConfigSource(std::make_shared<FrameworkSettingSource>());
    LoadingServices& loading = LoadingServices::Current();
    loading.LoadConfigAsyn = [](IDataPool* pool, std::function<void()> end)
    {
        ConfigFileManager* manager = ConfigFileManager::Instance();
        if (manager == nullptr || pool == nullptr)
        {
            end();
            return;
        }
        manager->LoadAsyn(*pool, std::move(end));
    };
    loading.LoadConfig = [](IDataPool* pool)
    {
        ConfigFileManager* manager = ConfigFileManager::Instance();
        return manager != nullptr && pool != nullptr && manager->Load(*pool);
    };
    AppServices::Install(std::make_shared<FileIOService>());
}

ConfigFileManager::~ConfigFileManager()
{
    StopThread();
}

void ConfigFileManager::OnAwake()
{
    if (!m_ReadThread.joinable())
    {
        m_ThreadExit = false;
        m_ReadThread = std::thread([this] { OnThreadReadConfig(); });
    }
    SingletonBehaviour::OnAwake();
}

void ConfigFileManager::OnStart()
{
    SingletonBehaviour::OnStart();
}

void ConfigFileManager::OnInheritDestroy()
{
    Exit();
    SingletonBehaviour::OnInheritDestroy();
}

std::string ConfigFileManager::GetDebugUrl(IDataPool& pool)
{
    std::string result;
    ContentFileLookup::GetRealPath(PathUtility::GetFileName(pool.Path()), result, pool.CfgPathType());
    if (!result.empty())
    {
        CDebug::Log("Debug Read Config: {0}", result);
    }
    return result;
}

std::string ConfigFileManager::GetUrl(IDataPool& pool, int32_t& code, bool isPackage)
{
    code = FormBinary;
    if (DebugMode::IsOn())
    {
        std::string debug = GetDebugUrl(pool);
        if (!debug.empty())
        {
            code = FormXml;
            return debug;
        }
    }
    const std::string binary = pool.HashName() + std::string(ConfigDefine::CFGFILE_EXT);
    if (isPackage)
    {
        return ContentFileLookup::GetPackagePath(binary, pool.CfgPathType());
    }
    std::string result;
    const std::string text =
        PathUtility::GetFileNameWithoutExtension(pool.Path()) + std::string(ConfigDefine::CFGFILE_J_EXT);
    if (ContentFileLookup::GetRealPath(text, result, pool.CfgPathType()) ==
        ContentFileLookup::DirectoryType::UnKnow)
    {
        ContentFileLookup::GetRealPath(binary, result, pool.CfgPathType());
    }
    return result;
}

std::optional<std::vector<uint8_t>> ConfigFileManager::ReadSource(const IDataPool& pool,
                                                                  const std::string& path, int32_t code)
{
    const std::shared_ptr<FileIOUtilityNative> native = FileIOUtilityNative::Current();
    std::optional<std::vector<uint8_t>> bytes = native->ReadAsset(path);
    if (!bytes || code != FormBinary)
    {
        return bytes;
    }
    // Read and deciphered apart, so that a file that does not decipher is told from one that cannot be
    // read, with the table and the file named.
    std::optional<std::vector<uint8_t>> plain =
        native->AESDecryptData(*bytes, ConfigDefine::CFGFILE_KEY(), ConfigDefine::CFGFILE_IV());
    if (!plain)
    {
        CDebug::LogError(ConfigDefine::DecipherFailure(pool.ClassName(), path));
    }
    return plain;
}

bool ConfigFileManager::Load(IDataPool& pool, bool isPackage)
{
    int32_t code = FormBinary;
    const std::string path = GetUrl(pool, code, isPackage);
    if (PathUtility::GetExtension(path) == ConfigDefine::CFGFILE_J_EXT)
    {
        code = FormText;
    }
    const std::optional<std::vector<uint8_t>> bytes =
        path.empty() ? std::nullopt : ReadSource(pool, path, code);
    if (!bytes)
    {
        CDebug::Log("read error : {0}", path);
        return false;
    }
    // A read the table refuses is no success; the pool keeps the rows it held.
    return ReadConfig(pool, bytes, code, code == FormBinary).Succeeded();
}

LoadResult ConfigFileManager::ReadConfig(IDataPool& pool, const std::optional<std::vector<uint8_t>>& bytes,
                                         int32_t isFromType, bool isDecrypt)
{
    if (!bytes)
    {
        return LoadResult::Missing();
    }
    // Not cleared first: a read that does not append replaces the rows only when it succeeds, so a bad
    // file never empties a table that holds rows.
    CDebug::Log("{0} : {1}", pool.ClassName(), isFromType);
    LoadResult result;
    try
    {
        switch (isFromType)
        {
        case FormXml:
            result = pool.FromXmlBytes(*bytes, false);
            break;
        case FormBinary:
            result = isDecrypt ? pool.FromBytesDecrypt(*bytes, {}, false) : pool.FromBytes(*bytes, {}, false);
            break;
        case FormText:
            result = pool.FromStringFileByDatas(*bytes, false);
            break;
        default:
            break;
        }
    }
    catch (const std::exception& e)
    {
        // A table's own code refused its rows: the line gives the failure's description, its type
        // with its message.
        result = LoadResult::Failure(LoadKind::DamagedRow, DataPoolRows::Describe(e));
    }
    if (!result.Succeeded() && result.Text())
    {
        CDebug::LogError("read config error  : {0}", *result.Text());
    }
    return result;
}

void ConfigFileManager::LoadAsyn(IDataPool& pool, std::function<void()> _endCall, bool isPackage)
{
    int32_t code = FormBinary;
    const std::string path = GetUrl(pool, code, isPackage);
    if (PathUtility::GetExtension(path) == ConfigDefine::CFGFILE_J_EXT)
    {
        code = FormText;
    }
    if (path.empty())
    {
        CDebug::LogError("{0} unkonw load url.", pool.ClassName());
        if (_endCall)
        {
            _endCall();
        }
        return;
    }
    {
        std::lock_guard guard(m_QueueLock);
        m_ReadQueue.push_back(ReadRequest{&pool, path, std::move(_endCall), code});
    }
    m_ThreadEvent.notify_one();
}

void ConfigFileManager::OnThreadReadConfig()
{
    // The system holds 15 characters of a thread's name; a longer one is refused and leaves none.
    constexpr std::string_view kName = "ConfigFileManager";
    pthread_setname_np(pthread_self(), std::string(kName.substr(0, 15)).c_str());
    t_Reader = this;
    for (;;)
    {
        ReadRequest request;
        {
            std::unique_lock guard(m_QueueLock);
            m_ThreadEvent.wait(guard, [this] { return m_ThreadExit || !m_ReadQueue.empty(); });
            if (m_ThreadExit)
            {
                return;
            }
            request = std::move(m_ReadQueue.front());
            m_ReadQueue.pop_front();
        }
        // The queue's lock is not held while a request is read, its end callback runs or the thread
        // pauses (held throughout, an end callback that queues a load on this thread would deadlock on
        // the plain mutex, and LoadAsyn on the main thread would wait out a whole read and pause).
        try
        {
            const std::optional<std::vector<uint8_t>> bytes =
                ReadSource(*request.pool, request.path, request.code);
            if (bytes)
            {
                ReadConfig(*request.pool, bytes, request.code, request.code == FormBinary);
            }
        }
        catch (const std::exception& e)
        {
            CDebug::Log("{0} : {1}", request.pool->ClassName(), DataPoolRows::Describe(e));
        }
        {
            std::lock_guard guard(m_QueueLock);
            if (m_ThreadExit)
            {
                return; // abandoned by Exit: no callback
            }
        }
        if (request.endCall)
        {
            try
            {
                request.endCall();
            }
            catch (const std::exception& e)
            {
                // Caught: uncaught, it would end the reader thread and with it the process.
                CDebug::LogException(e);
            }
        }
        // The pause leaves the device to the game; Exit cuts it short.
        std::unique_lock guard(m_QueueLock);
        const std::chrono::milliseconds pause =
            m_ReadPause.value_or(std::chrono::milliseconds(ProfilerModule::FileIOInterval()));
        m_ThreadEvent.wait_for(guard, pause, [this] { return m_ThreadExit; });
    }
}

void ConfigFileManager::StopThread()
{
    {
        std::lock_guard guard(m_QueueLock);
        m_ThreadExit = true;
        m_ReadQueue.clear();
    }
    m_ThreadEvent.notify_all();
    if (t_Reader == this)
    {
        // Asked from an end callback: the thread ends when the callback returns. It stays joinable, so
        // the next Exit or the destruction waits for it and it never runs on freed state.
        return;
    }
    if (m_ReadThread.joinable())
    {
        m_ReadThread.join();
    }
}

void ConfigFileManager::SetReadPause(std::optional<std::chrono::milliseconds> pause)
{
    std::lock_guard guard(m_QueueLock);
    m_ReadPause = pause;
}

void ConfigFileManager::Exit()
{
    m_LastAreaID = -1;
    StopThread();
    CDebug::Test("关闭配置数据读取线程");
}

void ConfigFileManager::ClearCache()
{
    malloc_trim(0);
}

std::string ConfigFileManager::GetConfigPath(const std::string& /*path*/, const std::string& hashName,
                                             PathType ptype)
{
    return FrameworkConfig::Instance().GetFullPath(ptype) + hashName + std::string(ConfigDefine::CFGFILE_EXT);
}

std::string ConfigFileManager::CopyPath(const std::string& below, const std::string& Path,
                                        const std::string& HashName)
{
    // "../../Config/DB/item.xml" gives "Config/DB/": the folder stays below the persistent folder.
    const std::string fixed = PathUtility::FixedPathSeparators(Path, false);
    std::string folder = fixed.substr(0, fixed.rfind('/') + 1);
    folder = ConfigText::RemoveAll(ConfigText::RemoveAll(folder, "."), "//");
    std::string path = FrameworkConfig::persistentDataPath() + "/" + below + folder + HashName +
                       std::string(ConfigDefine::CFGFILE_EXT);
    path = PathUtility::FixedPathSeparatorsForPlatform(PathUtility::FixedPathSeparators(path, false), false);
    const std::string directory = PathUtility::GetDirectoryName(path);
    if (!DirectoryUtility::IsExists(directory))
    {
        DirectoryUtility::CreateFolder(directory);
    }
    return path;
}

std::string ConfigFileManager::GetPersistentPath(const std::string& Path, const std::string& HashName)
{
    return CopyPath("", Path, HashName);
}

std::string ConfigFileManager::GetExtraPath(const std::string& Path, const std::string& HashName)
{
    return CopyPath(std::string(FrameworkConfig::ExtraDir) + "/" +
                        Platform::Runtime::ToString(ContentFileLookup::AreaID()) + "/",
                    Path, HashName);
}

std::string ConfigFileManager::GetOutsidePath(const std::string& Path, const std::string& HashName)
{
    std::string path = GetExtraPath(Path, HashName);
    if (IsFile(path))
    {
        return path;
    }
    path = GetPersistentPath(Path, HashName);
    return IsFile(path) ? path : std::string();
}

} // namespace CorvaFramework
