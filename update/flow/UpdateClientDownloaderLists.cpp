// The list stage of the client resource update: fetches the mirrors' file list and reference list and,
// once both have answered, hands the file list to the difference analysis.

#include "update/flow/UpdateClientDownloader.h"

#include <exception>
#include <utility>

#include "framework/download/DownloadModule.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/log/CDebug.h"
#include "framework/serialization/StringSplitUtility.h"
#include "framework/utility/FileUtility.h"
#include "framework/utility/PathUtility.h"
#include "tables/members/OEMServerList.h"
#include "tables/settings_game.h"
#include "update/flow/UpdateHost.h"
#include "update/flow/UpdateManager.h"
#include "update/pools/VerFileListDataPool.h"
#include "update/pools/VerFileRefrenceDataPool.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using CorvaFramework::PathUtility;
using Platform::Runtime::Boxed;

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
        m_RebuildSavedList = m_ListWasApplied = false;
        m_IsRunning = true;
        m_Pace.Reset();
        m_Transfer.EndWait();
        m_Progress.Clear();
        m_EndCall = std::move(endCall);
        m_FileListBytes.clear();
        m_FileListArrived = false;
        m_UpdateList.clear();
        m_UpdateFailedList.clear();
        m_Finished.clear();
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
        const std::string type = host.GetLocalString(IgnoreTypeKey());
        ApplyIgnoreType(type, false);
        manager.GenUnUpdateListFromBinaryFile();
        // The list is the one last applied, but the files or the saved list may have been damaged since.
        const auto differs = InstallDiffersFromList(bytes);
        if (!differs)
        {
            m_FileListDownloadEnd = true;
            m_UpdateList.clear();
            CDebug::LogError("MD5相同，认为不用更新 ,ignoreType: {0},", type);
            m_IsRunning = false;
            JumpToNext();
            return;
        }
        CDebug::LogError("the file list is unchanged, but " + *differs +
                         ": the installed files are compared with it again");
        manager.UnUpdateResource().Clear();
        m_ListWasApplied = true;
    }
    host.SetLocalString(ListDigestKey(), "");
    manager.OpenUpdateWindow();
    manager.ShowInWindow("UpdateUI.OnTaskTipChange", Boxed(std::string("正在对比文件差异列表")));
    manager.ShowInWindow("UpdateUI.OnTaskNameChange", Boxed(std::string()));
    manager.ShowInWindow("UpdateUI.OnTaskValueChange", Boxed(int32_t{99}));
    manager.ShowInWindow("UpdateUI.OnStateTipChange", Boxed(std::string("正在检查更新，请勿关闭客户端")));
    manager.ShowInWindow("UpdateUI.OnStateValueChange", Boxed(int32_t{100}));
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

} // namespace CorvaGame
