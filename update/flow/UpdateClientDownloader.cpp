#include "update/flow/UpdateClientDownloader.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <utility>

#include "framework/config/ContentFileLookup.h"
#include "framework/config/FrameworkConfig.h"
#include "framework/download/DownloadModule.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/log/CDebug.h"
#include "framework/native/NativeRuntime.h"
#include "framework/serialization/StringSplitUtility.h"
#include "framework/utility/DirectoryUtility.h"
#include "framework/utility/FileUtility.h"
#include "framework/utility/PathConfinement.h"
#include "framework/utility/PathUtility.h"
#include "platform/engine/Time.h"
#include "platform/runtime/NumberText.h"
#include "tables/launcher.h"
#include "tables/members/OEMServerList.h"
#include "tables/settings_framework.h"
#include "tables/settings_game.h"
#include "update/flow/MainThreadWork.h"
#include "update/flow/UpdateFileGuard.h"
#include "update/flow/UpdateHost.h"
#include "update/flow/UpdateManager.h"
#include "update/flow/UpdateTableTransfer.h"
#include "update/pools/VerFileListDataPool.h"
#include "update/pools/VerFileRefrenceDataPool.h"

namespace CorvaGame
{

namespace
{

using CorvaFramework::CDebug;
using CorvaFramework::FrameworkConfig;
using CorvaFramework::PathUtility;
using Platform::Runtime::Boxed;

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return text;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string CleanPath(const std::string& path)
{
    return ReplaceAll(ReplaceAll(ReplaceAll(path, "//", "/"), "\\\\", "/"), "\\", "/");
}

// A listed path relative to a base address or folder: a leading "/" is only the separator.
std::string Relative(const std::string& path)
{
    return path.starts_with("/") ? path.substr(1) : path;
}

std::string Persistent()
{
    return PathUtility::FixedPathSeparators(FrameworkConfig::persistentDataPath(), false);
}

bool IsStagedPackage(const std::string& lowerName)
{
    return lowerName == "config.zip" || lowerName == "script.zip" || lowerName == "scene.zip";
}

std::string Counter(int32_t done, int32_t total)
{
    return std::to_string(done) + "/" + std::to_string(total);
}

std::optional<std::vector<std::string>> Lines(const std::vector<uint8_t>& bytes)
{
    return CorvaFramework::StringSplitUtility::SplitArray(std::string(bytes.begin(), bytes.end()), "\n");
}

} // namespace

std::string UpdateClientDownloader::ListDigestKey()
{
    return "client_package_file_1206864263";
}

std::string UpdateClientDownloader::IgnoreTypeKey()
{
    return "client_package_file_IgnoreResourceType";
}

std::string UpdateClientDownloader::PackageDigestKey(const std::string& fullPath)
{
    return "client_package_file_" + fullPath + "_";
}

UpdateClientDownloader::UpdateClientDownloader() = default;

bool UpdateClientDownloader::IsRunning() const
{
    std::lock_guard guard(m_Locker);
    return m_IsRunning;
}

std::vector<VerFile> UpdateClientDownloader::UpdateList() const
{
    std::lock_guard guard(m_Locker);
    return m_UpdateList;
}

void UpdateClientDownloader::QueueOnMain(std::function<void(UpdateClientDownloader&)> work)
{
    QueueOnMainWhileAlive(weak_from_this(), std::move(work));
}

void UpdateClientDownloader::SetStateTips(const std::string& tips)
{
    UpdateManager::Instance().ShowInWindow("UpdateUI.OnStateTipChange", Boxed(tips));
}

void UpdateClientDownloader::ApplyIgnoreType(const std::string& type, bool othersClear)
{
    const bool known = type == "1" || type == "2" || type == "3";
    if (!known && !othersClear && !type.empty() && type != "0")
    {
        return;
    }
    FrameworkConfig::IgnoreResourceDownload = type == "1";
    FrameworkConfig::IgnoreResourceDownloadEx = type == "2";
    FrameworkConfig::NeedCheckWhetherInZipConfig = type == "3";
}

// ---- the list phase ---------------------------------------------------------------------------------

void UpdateClientDownloader::Start(std::function<void()> endCall)
{
    // The hand-overs of the download threads need the main-thread queue.
    CorvaFramework::LoomUtility::Initialize();
    {
        std::lock_guard guard(m_Locker);
        if (m_IsRunning)
        {
            return;
        }
        logCount = 300;
        m_FileListDownloadEnd = m_CanStartClientDownload = m_FileListDownloadFailed = false;
        m_FetchStarted = false;
        m_IsRunning = true;
        m_TransConfigIn = false;
        m_TotalNeedDownloadLength = m_TotalHasDownloadLength = 0;
        m_EndCall = std::move(endCall);
        m_FileListBytes.clear();
        m_FileListArrived = false;
        m_UpdateList.clear();
        m_UpdateFailedList.clear();
        m_Finished.clear();
        m_Received.clear();
        m_UpdateUrls.clear();
    }
    UpdateManager::SetCurrentHasUpdateSomething(false);
    bool looked = false;
    if (const auto oem = OEMServerListDataPool::Instance().Oem())
    {
        looked = true;
        for (const auto key :
             {OEMServerList::BaseKey::config_miniclient, OEMServerList::BaseKey::config_miniclient2})
        {
            const auto found = oem->NormalValues.find(key);
            if (found == oem->NormalValues.end() || found->second.empty())
            {
                continue;
            }
            for (const std::string& piece : CorvaFramework::StringSplitUtility::SplitArray(found->second, ";")
                                                .value_or(std::vector<std::string>{}))
            {
                if (!piece.empty())
                {
                    m_UpdateUrls.push_back(PathUtility::FixedPathSeparators(piece, false));
                }
            }
        }
    }
    for (size_t i = 0; i < m_UpdateUrls.size(); ++i)
    {
        CDebug::Log("下载路径为：路径_{0}:{1}", static_cast<int32_t>(i), m_UpdateUrls[i]);
    }
    if (!m_UpdateUrls.empty())
    {
        std::vector<std::string> bases;
        for (const std::string& url : m_UpdateUrls)
        {
            bases.push_back(url + "/");
        }
        {
            std::lock_guard guard(m_Locker);
            m_FileListDownloadRemainCount = 2;
        }
        if (CorvaFramework::DownloadModule::Process(0) == nullptr)
        {
            // The engine would drop the tasks without an answer.
            OnDownloadFailed(-1, VerFileListDataPool::Instance().HashName() + ".png");
            OnDownloadFailed(-2, VerFileRefrenceDataPool::Instance().HashName() + ".png");
            return;
        }
        CorvaFramework::DownloadModule::Download(-1, VerFileListDataPool::Instance().HashName() + ".png", 0,
                                                 bases, shared_from_this(), nullptr, "", 3, -1, 0, false);
        CorvaFramework::DownloadModule::Download(-2, VerFileRefrenceDataPool::Instance().HashName() + ".png",
                                                 0, bases, shared_from_this(), nullptr, "", 3, -1, 0, false);
        return;
    }
    if (looked)
    {
        CDebug::LogError("miniClient 更新地址为空！");
    }
    // Nothing to fetch from: the list phase is over, so the pass never waits on this run.
    bool canStart = false;
    {
        std::lock_guard guard(m_Locker);
        m_FileListDownloadEnd = m_FileListDownloadFailed = true;
        m_IsRunning = false;
        canStart = m_CanStartClientDownload;
    }
    if (canStart)
    {
        JumpToNext();
    }
}

void UpdateClientDownloader::FileListArrived(const std::vector<uint8_t>& bytes)
{
    std::lock_guard guard(m_Locker);
    IUpdateHost& host = IUpdateHost::Current();
    const std::string old = host.GetLocalString(ListDigestKey());
    m_CurrentServerFileListMd5 = CorvaFramework::FileUtility::GetMD5HashFromBytes(bytes);
    CDebug::LogError("下载到更新列表，开始对比 ：oldMd5:{0},newMd5 :{1}", old, m_CurrentServerFileListMd5);
    UpdateManager& manager = UpdateManager::Instance();
    manager.UnUpdateResource().Clear();
    if (!old.empty() && old == m_CurrentServerFileListMd5)
    {
        m_FileListDownloadEnd = true;
        m_UpdateList.clear();
        const std::string type = host.GetLocalString(IgnoreTypeKey());
        ApplyIgnoreType(type, false);
        CDebug::LogError("MD5相同，认为不用更新 ,ignoreType: {0},", type);
        m_IsRunning = false;
        manager.GenUnUpdateListFromBinaryFile();
        JumpToNext();
        return;
    }
    host.SetLocalString(ListDigestKey(), "");
    manager.OpenUpdateWindow();
    manager.ShowInWindow("UpdateUI.OnTaskTipChange", Boxed(std::string("正在对比文件差异列表")));
    manager.ShowInWindow("UpdateUI.OnTaskNameChange", Boxed(std::string()));
    manager.ShowInWindow("UpdateUI.OnStateTipChange", Boxed(std::string("正在检查更新，请勿关闭客户端")));
    // Nothing is fetched yet: the pass's progress starts from nothing.
    manager.ShowPassProgress(1, 0);
    manager.ShowInWindow("UpdateUI.OnTaskNumberChange", Boxed(std::string()));
    m_FileListBytes = bytes;
    m_FileListArrived = true;
    if (m_FileListDownloadRemainCount == 0)
    {
        WaitToAnalysisUpdate(4);
    }
}

void UpdateClientDownloader::ReferenceListArrived(const std::vector<uint8_t>& bytes)
{
    std::lock_guard guard(m_Locker);
    CDebug::Log("下载到压缩文件列表,MD5:" + CorvaFramework::FileUtility::GetMD5HashFromBytes(bytes));
    const auto lines = Lines(bytes);
    if (lines && !lines->empty())
    {
        CDebug::Log("下载到压缩文件列表 行数为： " + std::to_string(lines->size()));
        VerFileRefrenceDataPool& refs = VerFileRefrenceDataPool::Instance();
        try
        {
            refs.Data = refs.Read(lines);
        }
        catch (const std::exception& e)
        {
            CDebug::LogError(std::string("压缩文件列表: ") + e.what());
            refs.Data = std::make_shared<VerFileRefrenceDataPool::Rows>();
        }
        if (refs.Data && !refs.Data->empty())
        {
            const auto& first = refs.Data->front();
            CDebug::Log("{0},{1},{2}", first->FileName, first->AndroidMd5, first->AndroidZipName);
        }
        else
        {
            CDebug::Log("压缩文件读取失败，line[0]:{0}", lines->front());
        }
    }
    else
    {
        CDebug::Log("压缩文件列表 SplitArray 失败");
    }
    if (m_IsRunning && m_FileListDownloadRemainCount == 0 && m_FileListArrived)
    {
        WaitToAnalysisUpdate(4);
    }
}

void UpdateClientDownloader::WaitToAnalysisUpdate(int frames)
{
    // Each hand-over runs in the next frame, so the window shows the comparing texts first.
    if (frames > 0)
    {
        QueueOnMain([frames](UpdateClientDownloader& self) { self.WaitToAnalysisUpdate(frames - 1); });
        return;
    }
    std::vector<uint8_t> bytes;
    {
        std::lock_guard guard(m_Locker);
        bytes = m_FileListBytes;
    }
    AnalysisUpdate(bytes);
}

void UpdateClientDownloader::OnDownloadProcess(int64_t taskID, const std::string& file, int process,
                                               int hasDownloadLength)
{
    if (taskID <= 0)
    {
        return;
    }
    {
        std::lock_guard guard(m_Locker);
        m_LastTaskID = taskID;
    }
    QueueOnMain(
        [taskID, file, process, hasDownloadLength](UpdateClientDownloader& self)
        {
            std::lock_guard guard(self.m_Locker);
            self.m_TotalHasDownloadLength += hasDownloadLength;
            int percent = process;
            const auto index = static_cast<size_t>(taskID - 1);
            if (index < self.m_Received.size() && index < self.m_UpdateList.size())
            {
                self.m_Received[index] += hasDownloadLength;
                percent = UpdateManager::FileProgress(process, self.m_Received[index],
                                                      self.m_UpdateList[index].AndroidLen);
            }
            UpdateManager& manager = UpdateManager::Instance();
            const std::string label = self.m_HasDownloadNumberShowText
                                          ? UpdateManager::GetDisplayName(file)
                                          : manager.GetDisPlayNameAppendNumber(
                                                file, self.m_TotalCountForDisplay, self.m_TotalCount);
            // A total of 0 (no lengths listed) counts as 1.
            manager.SetProcessUI(label, percent, 100, 1,
                                 static_cast<int>(self.m_TotalHasDownloadLength * 100 /
                                                  std::max<int64_t>(self.m_TotalNeedDownloadLength, 1)));
        });
}

void UpdateClientDownloader::OnDownloadSucessed(int64_t taskID, const std::string& file,
                                                const std::vector<uint8_t>& data)
{
    if (taskID == -1 || taskID == -2)
    {
        QueueOnMain(
            [taskID, data](UpdateClientDownloader& self)
            {
                {
                    std::lock_guard guard(self.m_Locker);
                    --self.m_FileListDownloadRemainCount;
                    if (!self.m_IsRunning)
                    {
                        return;
                    }
                }
                if (taskID == -1)
                {
                    self.FileListArrived(data);
                }
                else
                {
                    self.ReferenceListArrived(data);
                }
            });
        return;
    }
    VerFile row;
    {
        std::lock_guard guard(m_Locker);
        if (taskID < 1 || static_cast<size_t>(taskID) > m_UpdateList.size())
        {
            CDebug::LogError("OnDownloadSucessed: task {0} ({1}) is not queued", taskID, file);
            return;
        }
        row = m_UpdateList[static_cast<size_t>(taskID - 1)];
    }
    const bool fetched = TakeFile(row, file, data);
    QueueOnMain([taskID, fetched](UpdateClientDownloader& self) { self.FileFinished(taskID, fetched); });
}

void UpdateClientDownloader::OnDownloadFailed(int64_t taskID, const std::string& file)
{
    if (taskID == -1 || taskID == -2)
    {
        std::lock_guard guard(m_Locker);
        CDebug::LogError("OnDownloadFailed，taskID ：{0}，file：{1}", taskID, file);
        const int remaining = m_FileListDownloadRemainCount--;
        if (taskID == -1)
        {
            m_FileListDownloadEnd = m_FileListDownloadFailed = true;
            m_IsRunning = false;
            QueueOnMain([](UpdateClientDownloader& self) { self.JumpToNext(); });
        }
        else if (remaining == 1 && m_IsRunning && m_FileListArrived)
        {
            QueueOnMain([](UpdateClientDownloader& self) { self.WaitToAnalysisUpdate(4); });
        }
        return;
    }
    CDebug::LogError("OnDownloadFailed，taskID ：{0}，file：{1}", taskID, file);
    QueueOnMain([taskID](UpdateClientDownloader& self) { self.FileFinished(taskID, false); });
}

// ---- the difference analysis --------------------------------------------------------------------------

void UpdateClientDownloader::AnalysisUpdate(const std::vector<uint8_t>& bytes)
{
    std::lock_guard guard(m_Locker);
    m_UpdateList.clear();
    m_UpdateFiles.clear();
    m_UpdateFailedList.clear();
    zipFileDictionary.Clear();
    UpdateManager& manager = UpdateManager::Instance();
    IUpdateHost& host = IUpdateHost::Current();
    const auto lines = Lines(bytes);
    m_UpdateData.reset();
    if (lines && !lines->empty())
    {
        try
        {
            m_UpdateData = VerFileListDataPool::Instance().Read(lines);
        }
        catch (const std::exception& e)
        {
            // A list that does not read is dropped whole: nothing is fetched or recorded from it.
            CDebug::LogError(std::string("the server file list does not read: ") + e.what());
        }
    }
    if (m_UpdateData)
    {
        const std::string& header = lines->front();
        CDebug::LogError("header : " + header);
        const auto pieces =
            CorvaFramework::StringSplitUtility::SplitArray(header, "#").value_or(std::vector<std::string>{});
        if (pieces.size() >= 3)
        {
            manager.VersionString = pieces[0];
            if (!pieces[2].empty())
            {
                ApplyIgnoreType(pieces[2], true);
                host.SetLocalString(IgnoreTypeKey(), pieces[2]);
            }
        }
        else
        {
            FrameworkConfig::IgnoreResourceDownload = false;
            FrameworkConfig::IgnoreResourceDownloadEx = false;
            host.SetLocalString(IgnoreTypeKey(), "0");
        }
        const auto boot = BootConfigDataPool::Instance().GetBoot(-1, false);
        const bool superMini = boot && boot->AppType == ApplicationType::SuperMini;
        std::vector<int32_t> baseResources;
        if (superMini)
        {
            for (const auto& [id, row] : BaseResConfigDataPool::Instance().GetBaseResConfigDictionary())
            {
                baseResources.push_back(id);
            }
        }
        const auto isBase = [&](const VerFile& row)
        {
            int32_t id = 0;
            return superMini &&
                   Platform::Runtime::TryParse(PathUtility::GetFileNameWithoutExtension(row.Name), id) &&
                   std::find(baseResources.begin(), baseResources.end(), id) != baseResources.end();
        };
        const std::string saved = VerFileListDataPool::Instance().ReadPersistentBinaryFile();
        if (!saved.empty())
        {
            CDebug::Log("ReadPersistentBinaryFile error : " + saved);
            GenFileList();
        }
        GenFileDictionarys();
        std::vector<VerFile> refused;
        for (const VerFile& listed : *m_UpdateData->Files)
        {
            VerFile row = listed;
            if (row.AndroidMd5.empty() || row.AndroidMd5 == "0" || row.Path.empty())
            {
                continue;
            }
            if (row.Type == resourcePathType)
            {
                row.Path = ReplaceAll(row.Path, "/iOS/", "/Android/");
            }
            // A path that leaves the data folder or names the client's own state is never fetched.
            std::string why;
            if (!UpdateFileGuard::TargetPath(Persistent(), Relative(CleanPath(row.Path)), &why))
            {
                CDebug::LogError("the listed path \"" + row.Path.substr(0, 96) + "\" is refused: " + why);
                refused.push_back(listed);
                continue;
            }
            if (FrameworkConfig::IgnoreResourceDownloadEx &&
                (row.Type == resourcePathType || row.Type == scenePathType))
            {
                if (!isBase(row))
                {
                    manager.AddUnUpdateResource(row.Name, row);
                    continue;
                }
            }
            // One row's trail: kept across rows it would grow with the list and every logged line with it.
            sb.clear();
            VerFile old;
            if (ConfirmNeedSame(row, old, true))
            {
                continue;
            }
            if (row.Type == scenePathType && FrameworkConfig::NeedCheckWhetherInZipConfig &&
                !FindInZipConfig(row))
            {
                manager.AddUnUpdateResource(row.Name, row);
                continue;
            }
            if (row.Type == resourcePathType && FrameworkConfig::IgnoreResourceDownload)
            {
                manager.AddUnUpdateResource(row.Name, row);
                continue;
            }
            if (superMini && (row.Type == resourcePathType || row.Type == scenePathType) && !isBase(row))
            {
                continue;
            }
            if (logCount-- >= 1)
            {
                CDebug::Log(sb);
            }
            if (FrameworkConfig::NeedCheckWhetherInZipConfig && row.Type != zipPathType)
            {
                FindInZipConfig(row);
            }
            const bool queued = std::any_of(m_UpdateList.begin(), m_UpdateList.end(),
                                            [&row](const VerFile& q) { return q.Name == row.Name; });
            if (!queued)
            {
                m_UpdateList.push_back(row);
            }
        }
        // Refused rows are not recorded as current either.
        for (const VerFile& row : refused)
        {
            std::erase(*m_UpdateData->Files, row);
        }
    }
    m_FileListDownloadEnd = true;
    if (m_CanStartClientDownload)
    {
        StartClientDownloadFiles();
    }
}

void UpdateClientDownloader::GenFileList()
{
    auto list = std::make_shared<VerFileList>();
    list->Version = ReplaceAll(BootConfigDataPool::Instance().GetClientVersion(), ".", "_");
    // The local time: the stamp the packaging side writes is local too.
    list->CheckTime = std::to_string(Platform::Engine::Time::LocalNowTicks());
    for (const auto& [key, script] : LuaFileDataPool::Instance().Data())
    {
        VerFile row;
        row.Name = script->HashName + ".png";
        row.AndroidMd5 = row.IOSMd5 = script->MD5;
        row.Path = script->luafile;
        row.Type = 19;
        list->Files->push_back(std::move(row));
    }
    VerFileListDataPool::Instance().Data = list;
    try
    {
        VerFileListDataPool::Instance().SavePersistentBinaryFile();
    }
    catch (const std::exception& e)
    {
        CDebug::LogException(e);
    }
}

void UpdateClientDownloader::GenFileDictionarys()
{
    tempFileDictionary.clear();
    tempBundleInfoDictionary.clear();
    tempScenesInfoDictionary.clear();
    tempVerFileRefrenceDictionary.clear();
    const auto& data = VerFileListDataPool::Instance().Data;
    if (data && data->Files && BootConfigDataPool::Instance().GetVersionDay(true) >= 218)
    {
        for (const VerFile& row : *data->Files)
        {
            tempFileDictionary[row.Name] = row;
        }
    }
    for (const auto& [key, bundle] : BundleInfoDataPool::Instance().Data())
    {
        VerFile row;
        row.Name = std::to_string(bundle->Key) + bundlePostfix;
        row.AndroidMd5 = bundle->MD5;
        row.Type = resourcePathType;
        tempBundleInfoDictionary[row.Name] = row;
    }
    for (const auto& [key, scene] : SceneTerrainPicConfigDataPool::Instance().Data())
    {
        for (const auto& pic : scene->TerrainPicData)
        {
            VerFile row;
            if (!pic)
            {
                continue;
            }
            row.Name = pic->ResKey + ".jpg";
            row.Type = scenePathType;
            tempScenesInfoDictionary[row.Name] = row;
        }
    }
    for (const auto& [key, scene] : SceneShelterPicConfigDataPool::Instance().Data())
    {
        for (const auto& pic : scene->TerrainPicData)
        {
            VerFile row;
            if (!pic)
            {
                continue;
            }
            row.Name = pic->ResKey + ".png";
            row.Type = scenePathType;
            tempScenesInfoDictionary[row.Name] = row;
        }
    }
    CDebug::Log(std::string("FrameworkConfig.NeedCheckWhetherInZipConfig:") +
                (FrameworkConfig::NeedCheckWhetherInZipConfig ? "True" : "False"));
    if (FrameworkConfig::NeedCheckWhetherInZipConfig)
    {
        const auto& refs = VerFileRefrenceDataPool::Instance().Data;
        if (!refs || refs->empty())
        {
            CDebug::Log("verFileRefrenceData is null");
        }
        else
        {
            for (const auto& ref : *refs)
            {
                if (ref)
                {
                    tempVerFileRefrenceDictionary[ref->FileName] = *ref;
                }
            }
            CDebug::Log("压缩文件列表中的文件数量为：" + std::to_string(refs->size()));
        }
    }
}

bool UpdateClientDownloader::ConfirmNeedSame(const VerFile& row, bool deleteOutside)
{
    std::lock_guard guard(m_Locker);
    VerFile old;
    return ConfirmNeedSame(row, old, deleteOutside);
}

bool UpdateClientDownloader::ConfirmNeedSame(const VerFile& row, VerFile& old, bool deleteOutside)
{
    const std::string newMd5 = Lower(row.AndroidMd5);
    if (row.ForceUpdate)
    {
        sb.clear();
        if (FindInPackageFile(row))
        {
            return true;
        }
        const auto file = UpdateFileGuard::TargetPath(Persistent(), Relative(CleanPath(row.Path)));
        std::error_code error;
        if (!file || !std::filesystem::is_regular_file(*file, error))
        {
            return false;
        }
        const std::string md5 = Lower(CorvaFramework::NativeRuntime::GetMD5(*file));
        sb += " ; filePath :" + *file + " ; oldMd5 : " + md5 + " ; newMd5 : " + newMd5;
        return !md5.empty() && md5 == newMd5;
    }
    if (FindInFilelist(row, old))
    {
        return true;
    }
    const auto& dictionary = row.Type == scenePathType ? tempScenesInfoDictionary : tempBundleInfoDictionary;
    if (row.Type == resourcePathType || row.Type == scenePathType)
    {
        const auto found = dictionary.find(row.Name);
        if (found != dictionary.end() && !found->second.Name.empty() &&
            newMd5 == Lower(found->second.AndroidMd5))
        {
            old = found->second;
            if (deleteOutside)
            {
                DeleteOutsideFile(row.Path.starts_with("/") ? row.Path : "/" + row.Path, newMd5);
            }
            return true;
        }
    }
    return FindInPackageFile(row);
}

bool UpdateClientDownloader::FindInFilelist(const VerFile& row, VerFile& old)
{
    sb += " ; FindInFilelist : " + row.Name;
    old = VerFile{};
    const auto found = tempFileDictionary.find(row.Name);
    if (found == tempFileDictionary.end())
    {
        return false;
    }
    old = found->second;
    sb += " ; FindInFilelist 本地文件中有 : " + row.Name;
    if (old.Name != row.Name)
    {
        return false;
    }
    sb += " ;FindInFilelist 本地文件中有名字相同  : " + row.Name + " ;NewMD5 " + Lower(row.AndroidMd5) +
          " ;oldMD5 " + Lower(old.AndroidMd5);
    return Lower(row.AndroidMd5) == Lower(old.AndroidMd5);
}

bool UpdateClientDownloader::FindInPackageFile(const VerFile& row)
{
    sb += " ; FindInPackageFile : " + row.Name;
    const std::string streaming = FrameworkConfig::streamingAssetsPath();
    const std::string relative = Relative(CleanPath(row.Path));
    if (streaming.empty() || !CorvaFramework::PathConfinement::RelativeName(relative))
    {
        return false;
    }
    const std::string file = PathUtility::Combine(streaming, relative, false);
    if (!CorvaFramework::NativeRuntime::Exists(file))
    {
        return false;
    }
    IUpdateHost& host = IUpdateHost::Current();
    std::string md5 = host.GetLocalString(PackageDigestKey(file));
    if (md5.empty())
    {
        md5 = CorvaFramework::NativeRuntime::GetMD5(file);
        if (!md5.empty())
        {
            host.SetLocalString(PackageDigestKey(file), md5);
        }
    }
    sb += " ; 包内文件存在：" + row.Name + " ，MD5为 : " + md5;
    if (md5.empty() || Lower(row.AndroidMd5) != Lower(md5))
    {
        return false;
    }
    DeleteOutsideFile(row.Path.starts_with("/") ? row.Path : "/" + row.Path, Lower(row.AndroidMd5));
    return true;
}

void UpdateClientDownloader::DeleteOutsideFile(const std::string& fileName, const std::string& newMd5)
{
    // Only copies inside the data folders: a listed name never reaches a file elsewhere.
    const std::string relative = Relative(CleanPath(fileName));
    const std::string extra =
        PathUtility::Combine(PathUtility::Combine(Persistent(), "extra", true),
                             std::to_string(BootConfigDataPool::Instance().GetAreaID()), false);
    for (const std::string& root : {extra, Persistent()})
    {
        const auto path = UpdateFileGuard::TargetPath(root, relative);
        std::error_code error;
        if (!path || !std::filesystem::is_regular_file(*path, error))
        {
            continue;
        }
        const std::string md5 = Lower(CorvaFramework::NativeRuntime::GetMD5(*path));
        if (!md5.empty() && md5 == Lower(newMd5))
        {
            continue;
        }
        CorvaFramework::NativeRuntime::DeleteFile(*path);
    }
}

bool UpdateClientDownloader::FindInZipConfig(VerFile& row)
{
    const auto found = tempVerFileRefrenceDictionary.find(row.Name);
    if (found == tempVerFileRefrenceDictionary.end() || found->second.AndroidZipName.empty() ||
        found->second.AndroidZipName == "0")
    {
        return false;
    }
    const VerFileRefrence& ref = found->second;
    std::vector<VerFile>* members = zipFileDictionary.Find(ref.AndroidZipName);
    if (members == nullptr)
    {
        zipFileDictionary.Set(ref.AndroidZipName, {});
        members = zipFileDictionary.Find(ref.AndroidZipName);
    }
    if (std::find(members->begin(), members->end(), row) == members->end())
    {
        members->push_back(row);
    }
    row.Name = row.Path = ref.AndroidZipName;
    row.AndroidMd5 = ref.AndroidMd5;
    row.AndroidLen = ref.AndroidZipLength;
    row.Type = zipPathType;
    row.ForceUpdate = false;
    return true;
}

// ---- fetching -----------------------------------------------------------------------------------------

void UpdateClientDownloader::StartClientDownloadFiles()
{
    CDebug::Log("StartClientDownloadFiles");
    std::vector<VerFile> queue;
    {
        std::lock_guard guard(m_Locker);
        m_CanStartClientDownload = true;
        if (!m_FileListDownloadEnd || m_FetchStarted)
        {
            return;
        }
        if (m_FileListDownloadFailed)
        {
            CDebug::Log("下载失败，没有下载到 filelist，跳过更新");
            m_FetchStarted = true;
            QueueOnMain([](UpdateClientDownloader& self) { self.JumpToNext(); });
            return;
        }
        m_FetchStarted = true;
        CDebug::Log("下载总数为： " + std::to_string(m_UpdateList.size()));
        m_TotalNeedDownloadLength = 0;
        queue = m_UpdateList;
        if (queue.empty())
        {
            CDebug::Log("没有能够解析到更新列表...");
            UpdateManager::SetCurrentHasUpdateSomething(false);
            Next();
            return;
        }
        m_TotalCount = m_TotalCountForDisplay = static_cast<int32_t>(queue.size());
        m_Finished.assign(queue.size(), false);
        m_Received.assign(queue.size(), 0);
    }
    UpdateManager& manager = UpdateManager::Instance();
    manager.OpenUpdateWindow();
    const std::string total = "1/" + std::to_string(queue.size());
    bool showNumber = manager.ShowInWindow("UpdateUI.OnTaskNumberChange", Boxed(total));
    std::vector<int64_t> unqueued;
    for (size_t i = 0; i < queue.size(); ++i)
    {
        const std::string path = Relative(CleanPath(queue[i].Path));
        {
            std::lock_guard guard(m_Locker);
            m_TotalNeedDownloadLength += std::max<int64_t>(queue[i].AndroidLen, 0);
        }
        const std::string name = PathUtility::GetFileName(path);
        std::vector<std::string> folders;
        for (const std::string& base : m_UpdateUrls)
        {
            const std::string full = base + "/" + path;
            m_UpdateFiles.push_back(full);
            folders.push_back(ReplaceAll(full, name, ""));
        }
        const std::string lowerName = Lower(name);
        if (lowerName != "config.zip" && lowerName != "script.zip")
        {
            UpdateManager::SetCurrentHasUpdateSomething(true);
        }
        if (CorvaFramework::DownloadModule::Process(0) == nullptr)
        {
            unqueued.push_back(static_cast<int64_t>(i + 1));
            continue;
        }
        try
        {
            // Into memory: a file reaches its place only once it has been checked.
            CorvaFramework::DownloadModule::Download(static_cast<int64_t>(i + 1), name, 0, folders,
                                                     shared_from_this(), nullptr, "", 1, -1, 0, false);
        }
        catch (const std::exception& e)
        {
            CDebug::LogError(std::string(e.what()) + " : " + path);
            unqueued.push_back(static_cast<int64_t>(i + 1));
        }
    }
    manager.ShowInWindow("UpdateUI.SetDecompressionTipVisible", Boxed(false));
    showNumber = manager.ShowInWindow("UpdateUI.OnTaskNumberChange", Boxed(total)) && showNumber;
    {
        std::lock_guard guard(m_Locker);
        m_HasDownloadNumberShowText = showNumber;
    }
    manager.ShowInWindow("UpdateUI.OnTaskTipChange", Boxed(std::string("正在根据差异列表下载文件")));
    SetStateTips("正在合并游戏资源，请勿关闭客户端");
    for (const int64_t task : unqueued)
    {
        FileFinished(task, false);
    }
}

bool UpdateClientDownloader::TakeFile(const VerFile& row, const std::string& file,
                                      const std::vector<uint8_t>& data)
{
    if (row.Name != file)
    {
        CDebug::LogError("文件 ：{0} arrived for the row {1} and is not taken", file, row.Name);
        return false;
    }
    std::string digest;
    std::string why;
    if (!UpdateFileGuard::CheckBytes(data, row.AndroidMd5, row.AndroidLen, digest, why))
    {
        CDebug::LogError("文件 ：{0}  MD5 校验不通过 。文件实际MD5 ：{1}，文件列表中的MD5 :{2} ", file,
                         digest, row.AndroidMd5);
        return false;
    }
    if (Lower(PathUtility::GetExtension(file)) == ".zip")
    {
        return DeCompression(data, file, Persistent());
    }
    const auto target = UpdateFileGuard::TargetPath(Persistent(), Relative(CleanPath(row.Path)), &why);
    if (!target || !UpdateFileGuard::WriteFile(*target, data, why))
    {
        CDebug::LogError("文件 ：" + file + " is not put in place: " + why);
        return false;
    }
    return true;
}

bool UpdateClientDownloader::DeCompression(const std::vector<uint8_t>& data, const std::string& file,
                                           const std::string& saveDir)
{
    const std::string dir = saveDir.empty() ? Persistent() : saveDir;
    const std::string lowerName = Lower(PathUtility::GetFileName(file));
    std::string target = dir;
    std::string finalTarget;
    if (IsStagedPackage(lowerName))
    {
        finalTarget = PathUtility::Combine(dir, PathUtility::GetFileNameWithoutExtension(lowerName), true);
        target = PathUtility::FixedPathSeparators(dir, false) + UpdateManager::TempForder +
                 PathUtility::GetFileNameWithoutExtension(lowerName);
        // A fresh staging folder: files left by a run cut short are not taken for this package's.
        if (CorvaFramework::DirectoryUtility::IsExists(target))
        {
            CorvaFramework::DirectoryUtility::DeleteFolder(target, true);
        }
    }
    target = PathUtility::FixedPathSeparators(target, true);
    CDebug::Log("{0} 解压到 {1}", file, target);
    std::string why;
    if (!UpdateFileGuard::Unpack(data, target, why, finalTarget))
    {
        CDebug::LogError("解压失败： " + why);
        return false;
    }
    if (lowerName == "config.zip")
    {
        {
            std::lock_guard guard(m_Locker);
            m_TransConfigIn = true;
        }
        QueueOnMain(
            [target, dir](UpdateClientDownloader& self)
            {
                std::weak_ptr<UpdateClientDownloader> weak = self.weak_from_this();
                const bool started = StartUpdateTableTransfer(
                    target, dir, false,
                    [weak](int32_t cur, int32_t total, int32_t per, const std::string& name)
                    {
                        if (const auto alive = weak.lock())
                        {
                            alive->TranslationPersent(cur, total, per, name);
                        }
                    });
                if (!started)
                {
                    {
                        std::lock_guard guard(self.m_Locker);
                        self.m_TransConfigIn = false;
                    }
                    self.EndWhenDone();
                }
            });
    }
    else if (lowerName == "script.zip")
    {
        QueueOnMain([target](UpdateClientDownloader&)
                    { UpdateManager::Instance().CheckNeedReloadPreloadScript(target); });
    }
    return true;
}

void UpdateClientDownloader::TranslationPersent(int32_t curCont, int32_t totalCount, int32_t,
                                                const std::string&)
{
    if (curCont < totalCount)
    {
        return;
    }
    {
        std::lock_guard guard(m_Locker);
        m_TransConfigIn = false;
    }
    QueueOnMain(
        [](UpdateClientDownloader& self)
        {
            {
                std::lock_guard guard(self.m_Locker);
                if (self.m_TotalCount >= 1 || self.m_TransConfigIn)
                {
                    return;
                }
            }
            CDebug::Log("TranslationPersent END");
            self.OnDownLoadEnd();
        });
}

void UpdateClientDownloader::FileFinished(int64_t taskID, bool fetched)
{
    bool showNumber = false;
    int32_t done = 0;
    int32_t total = 0;
    {
        std::lock_guard guard(m_Locker);
        if (!m_IsRunning || taskID < 1 || static_cast<size_t>(taskID) > m_Finished.size() ||
            m_Finished[static_cast<size_t>(taskID - 1)])
        {
            return;
        }
        m_Finished[static_cast<size_t>(taskID - 1)] = true;
        const VerFile& row = m_UpdateList[static_cast<size_t>(taskID - 1)];
        if (!fetched &&
            std::find(m_UpdateFailedList.begin(), m_UpdateFailedList.end(), row) == m_UpdateFailedList.end())
        {
            m_UpdateFailedList.push_back(row);
        }
        --m_TotalCount;
        showNumber = m_HasDownloadNumberShowText || !fetched;
        done = m_TotalCountForDisplay - m_TotalCount;
        total = m_TotalCountForDisplay;
    }
    // The file's own progress stays as it ended; the counter moves on.
    if (showNumber &&
        !UpdateManager::Instance().ShowInWindow("UpdateUI.OnTaskNumberChange", Boxed(Counter(done, total))) &&
        fetched)
    {
        std::lock_guard guard(m_Locker);
        m_HasDownloadNumberShowText = false;
    }
    EndWhenDone();
}

void UpdateClientDownloader::EndWhenDone()
{
    {
        std::lock_guard guard(m_Locker);
        if (m_TotalCount >= 1 || m_TransConfigIn)
        {
            return;
        }
    }
    OnDownLoadEnd();
}

void UpdateClientDownloader::OnDownLoadEnd()
{
    CDebug::Log("OnDownLoadEnd");
    {
        std::lock_guard guard(m_Locker);
        if (!m_IsRunning)
        {
            return;
        }
        m_IsRunning = false;
        if (m_UpdateData && m_UpdateData->Files)
        {
            const auto& deferred = UpdateManager::Instance().UnUpdateResource();
            std::erase_if(*m_UpdateData->Files,
                          [&deferred](const VerFile& row)
                          {
                              const VerFile* entry = deferred.Find(row.Name);
                              return entry != nullptr && *entry == row;
                          });
        }
    }
    JudgeWhetherRetryDownload();
}

int UpdateClientDownloader::RetryKind(const std::vector<VerFile>& failed)
{
    if (failed.empty())
    {
        return 0;
    }
    for (const VerFile& row : failed)
    {
        const std::string name = Lower(row.Name);
        const std::string path = Lower(row.Path);
        if (name == "script.zip" || name == "config.zip" || name.ends_with(".logic") ||
            name.ends_with(".map") || path.starts_with("script/") || path.starts_with("config/"))
        {
            return 1;
        }
    }
    return 2;
}

void UpdateClientDownloader::RemoveUpdateFailedFile(const VerFile& row)
{
    if (m_UpdateData && m_UpdateData->Files)
    {
        std::erase(*m_UpdateData->Files, row);
    }
    UpdateManager& manager = UpdateManager::Instance();
    if (!manager.UnUpdateResource().ContainsKey(row.Name))
    {
        manager.AddUnUpdateResource(row.Name, row);
    }
}

void UpdateClientDownloader::JudgeWhetherRetryDownload()
{
    int kind = 0;
    {
        std::lock_guard guard(m_Locker);
        kind = RetryKind(m_UpdateFailedList);
        for (const VerFile& row : m_UpdateFailedList)
        {
            const std::vector<VerFile>* members =
                FrameworkConfig::NeedCheckWhetherInZipConfig ? zipFileDictionary.Find(row.Name) : nullptr;
            if (members != nullptr)
            {
                for (const VerFile& member : *members)
                {
                    RemoveUpdateFailedFile(member);
                }
            }
            else
            {
                RemoveUpdateFailedFile(row);
            }
        }
        CDebug::Log("m_UpdateFailedList count : {0},haveToRetryType : {1} ",
                    static_cast<int32_t>(m_UpdateFailedList.size()), kind);
    }
    if (kind == 0)
    {
        SaveFileList();
        return;
    }
    std::weak_ptr<UpdateClientDownloader> weak = weak_from_this();
    if (kind == 1)
    {
        IUpdateHost::Current().DisplaySystemMessageBox("客户端有重要文件更新失败，需重试下载。请重试",
                                                       [weak](bool ok)
                                                       {
                                                           const auto self = weak.lock();
                                                           if (!self)
                                                           {
                                                               return;
                                                           }
                                                           if (ok)
                                                           {
                                                               self->StartRetry();
                                                               return;
                                                           }
                                                           // Never matches, so the next start analyses again.
                                                           IUpdateHost::Current().SetLocalString(
                                                               ListDigestKey(), "1");
                                                           IUpdateHost::Current().Quit();
                                                       });
        return;
    }
    IUpdateHost::Current().DisplaySystemMessageBox("客户端有资源文件更新失败，是否重试下载？",
                                                   [weak](bool ok)
                                                   {
                                                       const auto self = weak.lock();
                                                       if (!self)
                                                       {
                                                           return;
                                                       }
                                                       if (ok)
                                                       {
                                                           CDebug::Log("重试下载！");
                                                           self->StartRetry();
                                                           return;
                                                       }
                                                       CDebug::LogError("跳过重试下载！");
                                                       {
                                                           std::lock_guard guard(self->m_Locker);
                                                           self->m_CurrentServerFileListMd5 = "1";
                                                       }
                                                       self->SaveFileList();
                                                   });
}

void UpdateClientDownloader::StartRetry()
{
    std::vector<VerFile> rows;
    std::vector<std::string> bases;
    {
        std::lock_guard guard(m_Locker);
        rows = m_UpdateFailedList;
        for (VerFile& row : rows)
        {
            row.Path = Relative(CleanPath(row.Path));
        }
        for (const std::string& url : m_UpdateUrls)
        {
            bases.push_back(url + "/");
        }
    }
    m_Retry = std::make_shared<RetryDownLoad>(RetryDownLoad::Rules::Client);
    std::weak_ptr<UpdateClientDownloader> weak = weak_from_this();
    m_Retry->StartDownload(std::move(rows), std::move(bases), Persistent(), 1,
                           [weak](const std::vector<VerFile>& success, const std::vector<VerFile>& failed)
                           {
                               CorvaFramework::LoomUtility::QueueOnMainThread(
                                   [weak, success, failed]
                                   {
                                       if (const auto self = weak.lock())
                                       {
                                           self->RetryDownloadEnd(success, failed);
                                       }
                                   });
                           });
}

void UpdateClientDownloader::AddToCurrentFileList(const VerFile& row)
{
    if (std::find(m_UpdateData->Files->begin(), m_UpdateData->Files->end(), row) ==
        m_UpdateData->Files->end())
    {
        m_UpdateData->Files->push_back(row);
    }
    UpdateManager::Instance().RemoveUnupdateResource(row.Name);
}

void UpdateClientDownloader::RetryDownloadEnd(const std::vector<VerFile>& successList,
                                              const std::vector<VerFile>& failedList)
{
    m_Retry.reset();
    {
        std::lock_guard guard(m_Locker);
        if (!successList.empty())
        {
            if (m_UpdateData && m_UpdateData->Files)
            {
                for (const VerFile& fetched : successList)
                {
                    // The queued row, with its path as the list gives it.
                    VerFile row = fetched;
                    for (const VerFile& failed : m_UpdateFailedList)
                    {
                        if (failed.Name == fetched.Name && Relative(CleanPath(failed.Path)) == fetched.Path)
                        {
                            row = failed;
                        }
                    }
                    const std::vector<VerFile>* members = FrameworkConfig::NeedCheckWhetherInZipConfig
                                                              ? zipFileDictionary.Find(row.Name)
                                                              : nullptr;
                    if (members != nullptr)
                    {
                        for (const VerFile& member : *members)
                        {
                            AddToCurrentFileList(member);
                        }
                    }
                    else
                    {
                        AddToCurrentFileList(row);
                    }
                }
            }
            else
            {
                CDebug::Log("重试下载结束，但是m_UpdateData  null 了");
            }
        }
        if (!failedList.empty())
        {
            std::vector<VerFile> still;
            for (const VerFile& failed : m_UpdateFailedList)
            {
                const bool again =
                    std::any_of(failedList.begin(), failedList.end(),
                                [&failed](const VerFile& row) { return row.Name == failed.Name; });
                if (again)
                {
                    still.push_back(failed);
                }
            }
            m_UpdateFailedList = still;
        }
    }
    if (failedList.empty())
    {
        SaveFileList();
        return;
    }
    JudgeWhetherRetryDownload();
}

void UpdateClientDownloader::SaveFileList()
{
    CDebug::Log("官方更新结束，存最新的filelist");
    {
        std::lock_guard guard(m_Locker);
        if (m_UpdateData)
        {
            VerFileListDataPool& list = VerFileListDataPool::Instance();
            list.Data = m_UpdateData;
            try
            {
                list.SavePersistentBinaryFile();
            }
            catch (const std::exception& e)
            {
                // The digest is not recorded, so the next start compares the list again.
                CDebug::LogError(std::string("the file list is not saved: ") + e.what());
                m_CurrentServerFileListMd5.clear();
            }
            m_UpdateList.clear();
            m_UpdateData->Files->clear();
        }
    }
    Next();
}

void UpdateClientDownloader::Next()
{
    IUpdateHost& host = IUpdateHost::Current();
    UpdateManager& manager = UpdateManager::Instance();
    {
        std::lock_guard guard(m_Locker);
        m_IsRunning = false;
        if (!m_CurrentServerFileListMd5.empty())
        {
            host.SetLocalString(ListDigestKey(), m_CurrentServerFileListMd5);
            m_CurrentServerFileListMd5.clear();
            if (!FrameworkConfig::IgnoreResourceDownloadEx && manager.UnUpdateResource().Count() != 0)
            {
                CDebug::Log("FrameworkConfig.IgnoreResourceDownload = true;");
                FrameworkConfig::IgnoreResourceDownload = true;
            }
        }
    }
    CDebug::Log("update client end");
    manager.MoveTempFolderFile();
    manager.SaveUnUpdateListToBinaryFile();
    manager.EndProcessUI(1);
    manager.ShowInWindow("UpdateUI.OnTaskNumberChange", Boxed(std::string()));
    JumpToNext();
}

void UpdateClientDownloader::JumpToNext()
{
    std::function<void()> call;
    {
        std::lock_guard guard(m_Locker);
        m_IsRunning = false;
        call = std::move(m_EndCall);
        m_EndCall = nullptr;
    }
    if (call)
    {
        call();
    }
}

} // namespace CorvaGame
