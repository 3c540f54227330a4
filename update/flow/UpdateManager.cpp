/*
 * Drives one update pass as a chain of callbacks and feeds the update window while it runs. Start
 * resets the lists of the previous pass and hands over to two downloaders, whose completion
 * callbacks lead to Next; from there each script reload calls the following one, until End makes
 * the end call and closes the window. The script steps share one index, and every link looks the
 * manager up again instead of holding a pointer to it. Progress reaches the window only between
 * OpenUpdateWindow and End, filtered by a record of what each window function already shows.
 */
#include "update/flow/UpdateManager.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <utility>

#include "framework/base/ClassStatic.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/log/CDebug.h"
#include "framework/text/Utf16.h"
#include "tables/launcher.h"
#include "tables/members/OEMServerList.h"
#include "update/flow/UpdateClientDownloader.h"
#include "update/flow/UpdateDownloadText.h"
#include "update/flow/UpdateHost.h"
#include "update/flow/UpdateOemDownloader.h"
#include "update/oem/OEMServerListDownload.h"

namespace CorvaGame
{

namespace
{

using CorvaFramework::CDebug;

struct UpdateSomething
{
    bool value = false;
};

// Returned by reference so the getter and the setter work on the same flag. It lives outside the
// manager instance, so Start does not reset it.
bool& CurrentHasUpdateSomethingValue()
{
    return CorvaFramework::ClassStatic<UpdateSomething>().value;
}

// The callbacks of a pass reach the live instance only; one dropped between them (a test's reset)
// ends the chain.
template <class F> auto OnInstance(F f)
{
    // f is copied into the callback and receives the manager as an argument when called; passing
    // lambdas that capture this would defeat the check.
    return [f]
    {
        if (UpdateManager::Exists())
        {
            f(UpdateManager::Instance());
        }
    };
}

// Each UTF-16 unit counts 1, one above 127 counts 2.
int DisplayWidth(const std::string& text)
{
    int width = 0;
    // "ab数据" gives 1 + 1 + 2 + 2 = 6. A character stored as a surrogate pair is two units and
    // counts 4.
    for (const char16_t unit : CorvaFramework::Utf16::FromUtf8(text))
    {
        width += unit > 127 ? 2 : 1;
    }
    return width;
}

// The engine's clamp: below min gives min, else above max gives max.
int Clamp(int value, int min, int max)
{
    return value < min ? min : (value > max ? max : value);
}

} // namespace

const std::vector<std::pair<std::string, std::string>>& UpdateManager::DISPLAYNAME()
{
    // Row order matters: GetDisplayName takes the first key found in the name, so "config/a.xml"
    // gets the "config" text and not the ".xml" one.
    static const std::vector<std::pair<std::string, std::string>> names{
        {"config", "数据文件"},       {"script", "功能文件"},        {".pkg", "资源文件"},
        {MetadataStem, "库数据文件"}, {NativeLibraryStem, "库文件"}, {"SoVersion", "库信息文件"},
        {".xml", "数据属性文件"},     {".mce", "数据对象"},          {".mcs", "数据对象"},
    };
    return names;
}

const std::vector<std::string>& UpdateManager::LuaList()
{
    static const std::vector<std::string> list{
        "Script/GUIScript/Extend/Tips.lua",
        "Script/GUIScript/Extend/MainSysOpen.lua",
        "Script/Script/MainMessageCenter.lua",
        "Script/GUIScript/MessageBubbleUI.lua",
        "Script/GUIScript/Extend/UILayout.lua",
        "Script/GUIScript/Extend/Const.lua",
        "Script/GUIScript/Extend/GlobalUtils.lua",
        "Script/GUIScript/Extend/ItemIconBtn.lua",
        "Script/GUIScript/Extend/ItemUse.lua",
        "Script/GUIScript/Extend/GetGuardHandler.lua",
        "Script/Script/HotFix.lua",
    };
    return list;
}

const std::vector<std::string>& UpdateManager::LuaList2()
{
    static const std::vector<std::string> list{"Script/AdditionScript/GuideSystem.lua"};
    return list;
}

UpdateManager::UpdateManager()
    : m_UpdateClient(std::make_shared<UpdateClientDownloader>()),
      m_UpdateOem(std::make_shared<UpdateOemDownloader>())
{
}

// A null argument keeps the current downloader, so the two pointers stay set and the accessors and
// the pass can dereference them unchecked.
void UpdateManager::SetDownloaders(std::unique_ptr<IClientUpdateDownloader> client,
                                   std::unique_ptr<IOemUpdateDownloader> oem)
{
    if (client)
    {
        m_UpdateClient = std::move(client);
    }
    if (oem)
    {
        m_UpdateOem = std::move(oem);
    }
}

bool UpdateManager::CurrentHasUpdateSomething()
{
    return CurrentHasUpdateSomethingValue();
}

void UpdateManager::SetCurrentHasUpdateSomething(bool value)
{
    bool& current = CurrentHasUpdateSomethingValue();
    // Only the change from false to true clears resources; a repeated true, or a false, just
    // stores the value.
    if (value && !current)
    {
        IUpdateHost::Current().ClearResInMemory();
    }
    current = value;
}

// ---- the pass ------------------------------------------------------------------------------------

void UpdateManager::StartOEMServerList(std::function<void(bool)> result)
{
    OEMServerListDownload::Instance().Start(std::move(result));
}

void UpdateManager::Start(std::function<void()> endCall)
{
    // A second start would clear the running pass's lists under its downloaders.
    if (m_IsRunning)
    {
        CDebug::LogWarning("UpdateManager.Start: an update pass is running, this start is ignored");
        return;
    }
    m_HasDBUpdate = false;
    m_UnUpdateResource.Clear();
    m_HasDownloadResource.Clear();
    // Has to precede the downloads: AddUpdateConfig looks changed files up in the pools gathered
    // here and ignores a file that matches none.
    GenTotalIDataPool();
    needReloadPreloadScript.Clear();
    m_EndCall = std::move(endCall);
    // Without this data there is no pass: the end call is still made once, here, while m_IsRunning
    // is false, so it may call Start itself.
    if (!OEMServerListDataPool::Instance().Oem())
    {
        CDebug::Log("无法获得OEM, 无法执行更新流程...");
        std::function<void()> call = std::move(m_EndCall);
        m_EndCall = nullptr;
        if (call)
        {
            call();
        }
        return;
    }
    // Raised before the downloaders run, so a Start made from one of their callbacks is already
    // turned away.
    m_IsRunning = true;
    Excute();
}

void UpdateManager::Excute()
{
    // Remembered for ReloadConfig, which compares it with the area in force by then.
    m_LastAreaID = BootConfigDataPool::Instance().GetAreaID();
    // The three calls follow each other without waiting. The callbacks join the work: the client's
    // Start callback releases the area's file download, and the area's Start callback leads to
    // Next.
    StartDownloadClientFileList();
    m_UpdateClient->StartClientDownloadFiles();
    m_UpdateOem->Start(OnInstance([](UpdateManager& self) { self.Next(); }));
}

void UpdateManager::StartDownloadClientFileList()
{
    CDebug::Log("StartDownloadClientFileList");
    m_UpdateClient->Start(OnInstance([](UpdateManager& self) { self.m_UpdateOem->StartDownLoadOemFiles(); }));
}

void UpdateManager::Next()
{
    _Index = 0;
    CorvaFramework::LoomUtility::Initialize();
    // The queue brings the script reloads to the main thread, whichever thread the area downloader
    // reports on.
    CorvaFramework::LoomUtility::QueueOnMainThread(
        OnInstance([](UpdateManager& self) { self.OnLoadNextLua(); }));
}

// Reloads one script per call and passes itself as the completion callback. With eleven entries
// the index runs from 0 to 10; the twelfth call finds 11 and moves on to the second list.
void UpdateManager::OnLoadNextLua()
{
    if (_Index < LuaList().size())
    {
        // The index advances before the host is called: a callback made from inside
        // ReRequireScript would otherwise reload the same entry again.
        const std::string& path = LuaList()[_Index++];
        // The constants are only forgotten: the scripts that use them require them again.
        const bool needRequire = path.find("Extend/Const.lua") == std::string::npos;
        IUpdateHost::Current().ReRequireScript(
            path, OnInstance([](UpdateManager& self) { self.OnLoadNextLua(); }), needRequire);
        return;
    }
    // Both lists share the index; left at 11 it would skip the single entry of the second list.
    _Index = 0;
    OnLoadNextLua2();
}

void UpdateManager::OnLoadNextLua2()
{
    if (_Index < LuaList2().size())
    {
        const std::string& path = LuaList2()[_Index++];
        IUpdateHost::Current().ReRequireScript(
            path, OnInstance([](UpdateManager& self) { self.OnLoadNextLua2(); }), false);
        return;
    }
    // Runs after both lists, so HotFix.lua, the last entry of the first list, has been reloaded by
    // then.
    IUpdateHost::Current().CallFunction("HotFix.Main", {});
    End();
}

void UpdateManager::End()
{
    CDebug::Log("Update end");
    // Lowered before the end call, so that call may start another pass.
    m_IsRunning = false;
    // Moved out and cleared first, so an end call stored by a Start inside this one is not
    // overwritten afterwards.
    std::function<void()> call = std::move(m_EndCall);
    m_EndCall = nullptr;
    if (call)
    {
        call();
    }
    m_UpdateWindowOpen = false;
    IUpdateHost::Current().CloseWnd(UpdateWindow);
}

// ---- progress --------------------------------------------------------------------------------------

void UpdateManager::OpenUpdateWindow()
{
    // Reopening an open window keeps the record and only brings it to the top again. A window that
    // was closed starts with nothing shown, and 0 as last progress means none yet.
    if (!m_UpdateWindowOpen)
    {
        m_Shown.clear();
        m_LastProcess = 0;
    }
    m_UpdateWindowOpen = true;
    IUpdateHost::Current().OpenWndInTop(UpdateWindow);
}

bool UpdateManager::ShowInWindow(const std::string& function, const Platform::Runtime::Boxed& value,
                                 bool always)
{
    // Before the window opens its script is not there to call.
    if (!m_UpdateWindowOpen)
    {
        return false;
    }
    const std::string text = value.ToString();
    const auto shown = m_Shown.find(function);
    // Values are compared by their text; a repeat returns the result of the earlier call without
    // touching the script.
    if (!always && shown != m_Shown.end() && shown->second.first == text)
    {
        return shown->second.second;
    }
    // Lets the next file show a percent equal to the one the previous file stopped at. For this to
    // work the name must be sent before the value.
    if (function == "UpdateUI.OnTaskNameChange")
    {
        m_Shown.erase("UpdateUI.OnTaskValueChange");
    }
    const bool called = IUpdateHost::Current().CallFunction(function, {value});
    // Stored even when the call failed, so the same value is not tried again unless it changes or
    // `always` is set.
    m_Shown[function] = {text, called};
    return called;
}

void UpdateManager::SetProcessUI(const std::string& file, int process, int totalProcess, int part,
                                 int stateValue)
{
    // One last value for every caller: a repeat of the last shown progress shows nothing. A report while
    // the window is closed is shown nowhere, so it is not the last shown (the native library's list comes
    // before the window opens, its packages after).
    if (!m_UpdateWindowOpen || (m_LastProcess != 0 && m_LastProcess == process))
    {
        return;
    }
    m_LastProcess = process;
    // A total below 1 becomes 1, which avoids a division by zero. The product is 64-bit and the
    // division whole: 1 of 3 gives 33, and 5 of 5 gives 100, shown as 99.
    const int64_t total = totalProcess < 1 ? 1 : totalProcess;
    const float value =
        std::clamp(static_cast<float>(static_cast<int64_t>(process) * 100 / total), 0.0f, 99.0f);
    try
    {
        ShowInWindow("UpdateUI.OnTaskNameChange", Platform::Runtime::Boxed(file));
        ShowInWindow("UpdateUI.OnTaskValueChange", Platform::Runtime::Boxed(value));
        // A negative state value stands for the part itself.
        const Platform::Runtime::Boxed state =
            stateValue < 0 ? Platform::Runtime::Boxed(static_cast<float>(part * 100 * 0.5))
                           : Platform::Runtime::Boxed(static_cast<int32_t>(Clamp(stateValue, 1, 99)));
        ShowInWindow("UpdateUI.OnStateValueChange", state);
    }
    catch (const std::exception& e)
    {
        CDebug::LogException(e);
    }
}

int UpdateManager::FileProgress(int reported, int64_t received, int64_t listedLength)
{
    // A positive report wins. With 0 reported, 512 bytes of a listed 2048 give 25; without a
    // listed length the report is passed through.
    if (reported > 0 || listedLength <= 0)
    {
        return reported;
    }
    return static_cast<int>(std::clamp<int64_t>(received * 100 / listedLength, 0, 100));
}

std::string UpdateManager::GetDisplayName(const std::string& name)
{
    if (name.empty())
    {
        return name;
    }
    const std::string lower = UpdateDownloadText::Lower(name);
    for (const auto& [key, text] : DISPLAYNAME())
    {
        if (lower.find(UpdateDownloadText::Lower(key)) == std::string::npos)
        {
            continue;
        }
        // These two kinds keep the file name: "map1.pkg" becomes "资源文件：map1.pkg". Other matches
        // show the kind alone.
        if (key == ".pkg" || key == ".mce")
        {
            return text + "：" + name;
        }
        return text;
    }
    return name;
}

std::string UpdateManager::GetDisPlayNameAppendNumber(const std::string& fileName, int totalCount,
                                                      int currentCount)
{
    // currentCount is what is still left: 10 in total with 7 left shows 3/10. With none done the
    // clamp below shows 1/10.
    const int done = totalCount - currentCount;
    if (m_LastFilename.empty() || fileName != m_LastFilename)
    {
        m_LastFilename = fileName;
        const std::string label = GetDisplayName(fileName);
        // The padding is worked out once per file name and reused, so it does not shift as the
        // count grows. "数据文件" with 3 of 10 is 8 + 1 + 2 = 11 wide, giving 2 * (32 - 11) = 42
        // blanks; from width 32 on it is 2.
        const int width = DisplayWidth(label + std::to_string(done) + std::to_string(totalCount));
        const int blanks = width < 32 ? 2 * (32 - width) : 2;
        m_LastDisplayFilename = label + std::string(static_cast<size_t>(blanks), ' ');
    }
    return m_LastDisplayFilename + std::to_string(Clamp(done, 1, totalCount)) + "/" +
           std::to_string(totalCount);
}

} // namespace CorvaGame
