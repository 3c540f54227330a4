#pragma once
// The update orchestrator: one update pass after the player has chosen a server (the client's
// resources, then the chosen area's data, then the reload of changed tables and a fixed set of
// scripts, with exactly one end call), and between passes the resources left for on-demand fetching,
// the record of those fetched, the changed tables and preload scripts, and the update window's
// progress. Main thread, except AddUpdateConfig.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "framework/base/Singleton.h"
#include "framework/config/IDataPool.h"
#include "framework/config/PathType.h"
#include "framework/kernel/AppServices.h"
#include "platform/runtime/Boxed.h"
#include "platform/runtime/OrderedDictionary.h"
#include "update/flow/IClientUpdateDownloader.h"
#include "update/flow/IOemUpdateDownloader.h"
#include "update/pools/VerFile.h"

namespace CorvaGame
{

class UpdateManager final : public CorvaFramework::IUpdateManager,
                            public CorvaFramework::Singleton<UpdateManager>
{
public:
    using ResourceMap = Platform::Runtime::OrderedDictionary<std::string, VerFile>;

    // The staging folder (between slashes) below the persistent data folder.
    static constexpr const char* TempForder = "/TempForder/";
    // The un-updated resource file, in the "archives" folder of the persistent data folder.
    static constexpr const char* UnUpdateFileName = "747416400.png";
    // The native-library rows of the display-name table match these stems.
    static constexpr const char* MetadataStem = "global_metadata";
    static constexpr const char* NativeLibraryStem = "libgame";

    static const std::vector<std::pair<std::string, std::string>>& DISPLAYNAME();
    static const std::vector<std::string>& LuaList();
    static const std::vector<std::string>& LuaList2();

    UpdateManager();

    // ---- the launcher's interface ------------------------------------------------------------------
    void MoveTempFolderFile() override;
    void SaveHasDownloadResourceInfo(bool isClose) override;
    // The area server list download (OEMServerListDownload.Start).
    void StartOEMServerList(std::function<void(bool)> result) override;
    void Start(std::function<void()> endCall) override;
    bool HasDBUpdate() const override { return m_HasDBUpdate; }
    bool IsUnupdateResourceHas(const std::string& fileKey) override;
    bool ConfirmUnupdateResource(const std::string& fileKey) override;
    void RemoveUnupdateResource(const std::string& fileKey) override;
    // The platform's digest of the file's row in the list left for on-demand fetching; "" and "0" are none.
    std::optional<std::string> UnupdateResourceDigest(const std::string& fileKey) const;

    // ---- the pass ----------------------------------------------------------------------------------
    void SetHasDBUpdate(bool value) { m_HasDBUpdate = value; }
    // A client update unpacked the script package; its changed preload scripts are in
    // NeedReloadPreloadScript.
    bool HasScriptUpdate = false;
    // A pass is between Start and its end call.
    bool IsRunning() const { return m_IsRunning; }
    static bool CurrentHasUpdateSomething();
    // Setting it while it is false first has the client clear its in-memory resources.
    static void SetCurrentHasUpdateSomething(bool value);
    // The server file list's version, set by the client update.
    std::string VersionString;

    // The downloaders a pass drives; by default the client resource and area data updates.
    void SetDownloaders(std::unique_ptr<IClientUpdateDownloader> client,
                        std::unique_ptr<IOemUpdateDownloader> oem);
    IClientUpdateDownloader& ClientDownloader() { return *m_UpdateClient; }
    IOemUpdateDownloader& OemDownloader() { return *m_UpdateOem; }

    // ---- the update window and its progress ----------------------------------------------------------
    static constexpr const char* UpdateWindow = "UpdateUI";
    // Opens the update window on top; one that was not open shows nothing yet.
    void OpenUpdateWindow();
    bool IsUpdateWindowOpen() const { return m_UpdateWindowOpen; }
    // Calls a function of the window's script ("UpdateUI.OnTaskNameChange") with one value, only while the
    // window is open and only when the value differs from what the function shows already (a new task
    // name forgets the task's value). False when the window is closed or its script has no such function.
    // `always`: called even when the window shows that value already (a file bar's 0 after each arrival).
    bool ShowInWindow(const std::string& function, const Platform::Runtime::Boxed& value,
                      bool always = false);
    // A file's progress (its name, its percent shown as 0..99) and the current part's (stateValue shown
    // as 1..99; a negative one shows part * 100 * 0.5). A process equal to the last one shown (in the
    // window as it was opened) shows nothing; while the window is closed nothing is shown or kept.
    void SetProcessUI(const std::string& file, int process, int totalProcess, int part, int stateValue);
    // A file's percent: the engine's, or, while the server has announced no size, the bytes received of
    // the length its list gives.
    static int FileProgress(int reported, int64_t received, int64_t listedLength);
    static std::string GetDisplayName(const std::string& name);
    std::string GetDisPlayNameAppendNumber(const std::string& fileName, int totalCount, int currentCount);

    // ---- changed tables and scripts ----------------------------------------------------------------
    void GenTotalIDataPool();
    // Any thread: the work is handed to the main thread.
    void AddUpdateConfig(const std::string& fileName, const std::string& newMd5);
    void ReloadConfig();
    void CheckNeedReloadPreloadScript(const std::string& checkDir);
    // Reads the script-file tables again and loads the changed preload scripts they name; the pass
    // itself does not call it.
    void ReloadPreloadScript();
    const std::vector<CorvaFramework::IDataPool*>& NeedUpdatePools() const { return _needUpdatePools; }
    const Platform::Runtime::OrderedDictionary<std::string, CorvaFramework::PathType>&
    NeedReloadPreloadScript() const
    {
        return needReloadPreloadScript;
    }

    // ---- resources left for on-demand fetching -------------------------------------------------------
    void AddUnUpdateResource(const std::string& fileKey, const VerFile& verFile);
    bool GetUnUpdateResource(const std::string& fileKey, VerFile& verFile) const;
    ResourceMap& UnUpdateResource() { return m_UnUpdateResource; }
    void SetUnUpdateResource(ResourceMap resources) { m_UnUpdateResource = std::move(resources); }
    const ResourceMap& HasDownloadResource() const { return m_HasDownloadResource; }
    std::string UnUpdateFilePath() const;
    void SaveUnUpdateListToBinaryFile();
    void GenUnUpdateListFromBinaryFile();
    // The same from the file's bytes: the list becomes the entries read before any failure, which is
    // logged; false then.
    bool ReadUnUpdateList(std::span<const uint8_t> fileBytes);
    void GenUnUpdateResourceListFromArchiver() {}
    void SaveUnUpdateResourceListToArchiver() {}

private:
    void Excute();
    void StartDownloadClientFileList();
    void Next();
    void OnLoadNextLua();
    void OnLoadNextLua2();
    void End();
    void AddUpdateConfigOnMainThread(const std::string& fileName, const std::string& newMd5);

    bool m_HasDBUpdate = false;
    bool m_IsRunning = false;
    std::string m_LastFilename;
    std::string m_LastDisplayFilename;
    size_t _Index = 0;
    ResourceMap m_UnUpdateResource;
    ResourceMap m_HasDownloadResource;
    std::vector<CorvaFramework::IDataPool*> _totalPools;
    std::vector<CorvaFramework::IDataPool*> _needUpdatePools;
    Platform::Runtime::OrderedDictionary<std::string, CorvaFramework::PathType> needReloadPreloadScript;
    int64_t m_LastAreaID = 0;
    std::function<void()> m_EndCall;
    // Shared: the real downloaders hand themselves to the download engine.
    std::shared_ptr<IClientUpdateDownloader> m_UpdateClient;
    std::shared_ptr<IOemUpdateDownloader> m_UpdateOem;
    bool m_UpdateWindowOpen = false;
    // What each window function shows: its value's text and its call's result.
    std::map<std::string, std::pair<std::string, bool>> m_Shown;
    // The last progress value shown, by any caller, since the window opened.
    int32_t m_LastProcess = 0;
};

} // namespace CorvaGame
