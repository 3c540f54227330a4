/*
 * Runs the first launcher stage: it waits for a network, prepares logging and threading, loads the
 * packaged boot and client version files and tries to refresh the latter from a remote address.
 * OnBootHandle then merges the version row into the boot data, widens the operator address list
 * and asks for SoVersion.xml. Download answers are queued to the main thread, because the data
 * pools and the state machine are used there. Missing packaged files end in OnBootFailed and a
 * quit, whereas failed downloads only fall back to what is already loaded. The stage is left
 * through BootSucessed.
 */
#include "game/launcher/SetupState.h"

#include <algorithm>
#include <any>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/GameApp.h"
#include "framework/app/LogModule.h"
#include "framework/config/ConfigFileManager.h"
#include "framework/config/ContentFileLookup.h"
#include "framework/device/DeviceUtility.h"
#include "framework/download/DownloadModule.h"
#include "framework/download/HttpTransfer.h"
#include "framework/download/WebRequestModule.h"
#include "framework/fileio/FileIOUtility.h"
#include "framework/gui/BaseSystemMessageBox.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/kernel/ProfilerModule.h"
#include "framework/log/CDebug.h"
#include "framework/native/NativeRuntime.h"
#include "framework/net/NetworkUtility.h"
#include "framework/settings/DeploymentSettings.h"
#include "framework/text/LogText.h"
#include "framework/utility/PathUtility.h"
#include "platform/engine/Application.h"
#include "tables/launcher.h"

namespace CorvaGame
{

namespace
{

using CorvaFramework::CDebug;

void MarkUsing()
{
    CorvaFramework::ProfilerModule::Instance().MarkUsing();
}

void LogException(const std::string& message)
{
    CDebug::LogException(std::runtime_error(message));
}

// Splits at every ";", keeping empty parts, as the address lists are written.
std::vector<std::string> SplitAddresses(const std::string& text)
{
    // The result has at least one part, even for an empty text, so callers may use front().
    // "a;;b;" gives "a", "", "b" and "".
    std::vector<std::string> parts;
    size_t begin = 0;
    while (true)
    {
        const size_t end = text.find(';', begin);
        parts.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos)
        {
            return parts;
        }
        begin = end + 1;
    }
}

// The addresses of a list, without blank ones: the packed tables keep an empty text as a blank.
std::vector<std::string> NonBlankAddresses(const std::string& text)
{
    // Only whole blank parts go; blanks around a real address are kept. A text of one space gives
    // an empty list.
    std::vector<std::string> addresses = SplitAddresses(text);
    std::erase_if(addresses, [](const std::string& address)
                  { return address.find_first_not_of(" \t\r\n") == std::string::npos; });
    return addresses;
}

// The absolute path of an address ("/" when it has none); none when it has no scheme and host.
std::optional<std::string> AbsolutePath(const std::string& address)
{
    const size_t scheme = address.find("://");
    if (scheme == std::string::npos || scheme == 0 || scheme + 3 >= address.size())
    {
        return std::nullopt;
    }
    const size_t hostEnd = address.find_first_of("/?#", scheme + 3);
    if (hostEnd == scheme + 3)
    {
        return std::nullopt;
    }
    if (hostEnd == std::string::npos || address[hostEnd] != '/')
    {
        return std::string("/");
    }
    const size_t pathEnd = address.find_first_of("?#", hostEnd);
    return address.substr(hostEnd, pathEnd == std::string::npos ? std::string::npos : pathEnd - hostEnd);
}

void Quit()
{
    Platform::Engine::Application::Quit();
}

} // namespace

const std::vector<std::string>& SetupState::FallbackHostKeys()
{
    static const std::vector<std::string> keys{"launcher.fallback.host1", "launcher.fallback.host2",
                                               "launcher.fallback.host3", "launcher.fallback.host4"};
    return keys;
}

std::vector<std::string> SetupState::FallbackHosts()
{
    // Matched to FallbackHostKeys by index, so both lists must grow together; a key without a
    // default would read past the end. The hosts carry no trailing "/", as ExtendOemList appends a
    // path that starts with one.
    static const std::vector<std::string> defaults{
        "https://update1.example.com", "https://update2.example.com", "https://update3.example.com",
        "https://update4.example.com"};
    std::vector<std::string> hosts;
    for (size_t i = 0; i < FallbackHostKeys().size(); ++i)
    {
        hosts.push_back(CorvaFramework::DeploymentSettings::GetString(FallbackHostKeys()[i], defaults[i]));
    }
    return hosts;
}

std::string SetupState::ClientVersionAddress(const ClientVersion& row)
{
    // A deployment may name the remote description itself; the packaged row's address is the default.
    return CorvaFramework::DeploymentSettings::GetString(ClientVersionUrlKey, row.ClientVersionUrl);
}

void SetupState::OnInitialization()
{
    AddTransition(LauncherState::DownNewClientState, LauncherAction::DownNewClient);
    // BootSucessed leaves the state by this key, so it must be registered before the set-up can
    // finish.
    AddTransition(LauncherState::ValidationClientState, LauncherAction::ValidationClient);
    AddTransition(LauncherState::SetupGameState, LauncherAction::SetupGame);
}

void SetupState::OnEnter(LauncherAction /*lastStateID*/)
{
    CDebug::Log("启动...");
    CheckNetwork();
    MarkUsing();
}

void SetupState::CheckNetwork()
{
    if (CorvaFramework::NetworkUtility::IsNetworkOnline())
    {
        ExcuteEnter();
        return;
    }
    // The message can outlast the state, so its callback holds only a weak reference.
    std::weak_ptr<SetupState> self = weak_from_this();
    CorvaFramework::BaseSystemMessageBox::Instance().Display("没有检测到网络, 请联网后继续...",
                                                             [self](bool ok)
                                                             {
                                                                 const std::shared_ptr<SetupState> state =
                                                                     self.lock();
                                                                 // OK checks the network again, which shows the
                                                                 // message once more if there is still none; the loop
                                                                 // ends when the network is back or the player
                                                                 // declines. If the state is gone, OK does nothing.
                                                                 if (ok && state)
                                                                 {
                                                                     state->CheckNetwork();
                                                                 }
                                                                 else if (!ok)
                                                                 {
                                                                     Quit();
                                                                 }
                                                             });
}

void SetupState::ExcuteEnter()
{
    // Comes first because it sets the log level for the messages below and prepares LoomUtility,
    // which the download answers are queued through.
    OnInitEnvir();
    MarkUsing();
    CDebug::Log("加载引导文件...");
    if (!CorvaFramework::ConfigFileManager::Instance()->Load(BootConfigDataPool::Instance(), true))
    {
        LogException("无法加载启动引导文件");
        OnBootFailed();
        return;
    }
    if (!ReadClientVersionConfig())
    {
        OnBootFailed();
        return;
    }
    // True means that an answer will come and call OnBootHandle later; false means that nothing
    // was asked, so it has to be called here. Calling it in both cases would run the boot twice.
    if (!DownloadClientVersionFile())
    {
        OnBootHandle();
    }
}

void SetupState::OnInitEnvir()
{
    // Headless: never the engine's editor. The screen-sleep and background settings have no counterpart
    // without a display.
    CDebug::IsEditorUse = false;
    CDebug::IsTestState = false;
    // Release runs log errors only, until SetupGameState::OnOEMResult applies the operator's
    // level. Debug runs log everything from here on.
    CDebug::LogLv = CorvaFramework::LogLevel::OnlyError;
    if (CorvaFramework::GameApp::IsDebugMode())
    {
        CDebug::LogLv = CorvaFramework::LogLevel::All;
        CDebug::Log("[警告]=====正在以调试模式运行=====");
    }
    Platform::Engine::Application::SetTargetFrameRate(CorvaFramework::DeviceUtility::HIGH_FRAME_RATE());
    CorvaFramework::LoomUtility::Initialize();
    CorvaFramework::FileIOUtility::Initialize();
}

bool SetupState::ReadClientVersionConfig()
{
    ClientVersionDataPool& pool = ClientVersionDataPool::Instance();
    std::string path;
    // Only the file name of the pool's path is looked up; the folder comes from the path type.
    CorvaFramework::ContentFileLookup::GetRealPath(CorvaFramework::PathUtility::GetFileName(pool.Path()),
                                                   path, pool.CfgPathType());
    CorvaFramework::NativeRuntime::ByteArray data;
    if (!path.empty() && CorvaFramework::NativeRuntime::ReadAsset(path, data) && data)
    {
        // The return value tells that the file was read, not that it held rows; later code checks
        // the pool's count for that.
        pool.FromXmlBytes(data->Bytes(), false);
        CDebug::Log("读取本地ClientVersion.xml成功！");
        return true;
    }
    CDebug::Log("无法读取本地ClientVersion.xml文件！");
    return false;
}

bool SetupState::DownloadClientVersionFile()
{
    ClientVersionDataPool& pool = ClientVersionDataPool::Instance();
    // An empty pool and a row without an address are treated alike: there is nothing to ask, and
    // the boot goes on with the local data.
    const auto row = pool.Count() > 0 ? pool.Get(0) : nullptr;
    const std::string address = row ? ClientVersionAddress(*row) : std::string();
    if (address.empty())
    {
        CDebug::Log("跳过远程ClientVersion.xml文件的下载！");
        return false;
    }
    std::weak_ptr<SetupState> self = weak_from_this();
    // Hands the answer to the main thread (the empty text is a failed fetch): the state moves on only
    // from a frame, never from inside its own entry.
    auto answer = [self](const std::string& text)
    {
        CorvaFramework::LoomUtility::QueueOnMainThreadParameters(
            text,
            [self](const std::any& value)
            {
                if (const std::shared_ptr<SetupState> state = self.lock())
                {
                    // The pointer form of any_cast gives null for another type instead of
                    // throwing; that case then counts as a failed fetch.
                    const std::string* reply = std::any_cast<std::string>(&value);
                    state->OnLoadRemoteClientVersion(reply != nullptr ? *reply : std::string());
                }
            });
    };
    if (!CorvaFramework::HttpTransfer::AdmitsAddress(address))
    {
        // Nothing is asked of a refused address; it ends as a failed fetch does, the local rows kept.
        answer("");
        return true;
    }
    // The reply comes on a worker thread, which only hands it over.
    CorvaFramework::WebRequestModule::Instance().AddRequest(address, "", answer);
    return true;
}

void SetupState::OnLoadRemoteClientVersion(const std::string& text)
{
    // Both outcomes go on to OnBootHandle, so a remote description can improve the local one but
    // its absence cannot stop the start.
    if (text.empty())
    {
        CDebug::Log("无法下载远程ClientVersion信息！将使用本地信息！");
    }
    else
    {
        CDebug::Log("成功下载到远程ClientVersion信息：" + CorvaFramework::LogSafeText(text));
        // A text that does not load leaves the local rows; the pool logs why.
        ClientVersionDataPool::Instance().FromXml(text, false);
    }
    OnBootHandle();
}

bool SetupState::MergeClientVersion(BootData& boot, const ClientVersion* row)
{
    // An empty Product or one that still reads "#Product#" marks the row as not filled in, and the
    // boot data stays wholly unchanged.
    if (row == nullptr || row->Product.empty() || row->Product == "#Product#")
    {
        return false;
    }
    // The fields are taken as a set, empty ones included: a row with a Product but no SoUrl clears
    // the boot's SoUrl, and OnBootHandle then skips the SoVersion download.
    boot.Product = row->Product;
    boot.PacakgeName = row->PacakgeName;
    boot.OemUrl = row->OemUrl;
    boot.AppUrl = row->AppUrl;
    boot.SoUrl = row->SoUrl;
    return true;
}

void SetupState::OnBootHandle()
{
    const std::shared_ptr<BootData> boot = BootConfigDataPool::Instance().GetBoot(-1, false);
    ClientVersionDataPool& pool = ClientVersionDataPool::Instance();
    const auto row = pool.Count() > 0 ? pool.Get(0) : nullptr;
    if (!boot)
    {
        LogException("无法读取启动引导文件");
        OnBootFailed();
        return;
    }
    // A true result implies that the row exists, which is why the log line may use it without a
    // check.
    if (MergeClientVersion(*boot, row.get()))
    {
        CDebug::Log("写入ClientVersion数据 Product:" + CorvaFramework::LogSafeText(row->Product) +
                    ", ClientVersion: " + CorvaFramework::LogSafeText(row->ToString()));
    }
    // Must follow the merge, which replaces OemUrl and would discard the added fallback addresses.
    OnParse_VRPL_OEMLIST_ONLY_ONE_URL_CASE(*boot);
    CDebug::Log("读取引导文件...");
    CorvaFramework::LogModule::Instance().SetClientVersion(boot->Version);
    std::vector<std::string> addresses = NonBlankAddresses(boot->SoUrl);
    // With nothing to download, no callback would ever come, so the state has to move on here.
    if (addresses.empty())
    {
        CDebug::Log("SoVersion.xml地址为空，跳过下载！");
        BootSucessed();
        return;
    }
    CDebug::Log("请求下载SoVersion.xml文件 : {0}", CorvaFramework::LogSafeText(boot->SoUrl));
    // The task id 0 is the one OnDownloadSucessed accepts. The state itself receives the
    // callbacks, and the address list is moved away and must not be used afterwards.
    CorvaFramework::DownloadModule::Download(0, "SoVersion.xml", 0, std::move(addresses), shared_from_this(),
                                             nullptr, "", 3, -1, 0, false);
}

std::optional<std::string> SetupState::ExtendOemList(const std::string& oemUrl,
                                                     const std::vector<std::string>& fallbackHosts)
{
    // Only the first address supplies the path, so a list that starts with ";" is refused even if
    // a later part is valid.
    if (oemUrl.empty())
    {
        return std::nullopt;
    }
    const std::vector<std::string> parts = SplitAddresses(oemUrl);
    const std::optional<std::string> path = AbsolutePath(parts.front());
    if (!path)
    {
        return std::nullopt;
    }
    std::string list = oemUrl;
    for (const std::string& host : fallbackHosts)
    {
        const std::string address = host + *path;
        if (std::find(parts.begin(), parts.end(), address) == parts.end())
        {
            list.append(";").append(address);
        }
    }
    return list;
}

void SetupState::OnParse_VRPL_OEMLIST_ONLY_ONE_URL_CASE(BootData& boot)
{
    // Without a first absolute address there is no path to give the fallback hosts.
    std::optional<std::string> extended = ExtendOemList(boot.OemUrl, FallbackHosts());
    // The operator list stays as it was when it cannot be extended.
    if (!extended)
    {
        return;
    }
    boot.OemUrl = std::move(*extended);
    CDebug::Log("增设了新的OEM URL : {0}", CorvaFramework::LogSafeText(boot.OemUrl));
}

// Progress is not used; only the two callbacks that end the download move the boot on.
void SetupState::OnDownloadProcess(int64_t /*taskID*/, const std::string& /*file*/, int /*process*/,
                                   int /*hasDownloadLength*/)
{
}

void SetupState::OnDownloadSucessed(int64_t taskID, const std::string& /*file*/,
                                    const std::vector<uint8_t>& data)
{
    if (taskID != 0)
    {
        return;
    }
    // The version pool belongs to the main thread: it is read there, in the continuation.
    std::weak_ptr<SetupState> self = weak_from_this();
    CorvaFramework::LoomUtility::QueueOnMainThreadParameters(
        data,
        [self](const std::any& value)
        {
            const std::shared_ptr<SetupState> state = self.lock();
            const std::vector<uint8_t>* bytes = std::any_cast<std::vector<uint8_t>>(&value);
            // The answer may arrive after the state is gone, and then there is no boot left to
            // continue.
            if (!state || bytes == nullptr)
            {
                return;
            }
            SoVersionDataPool& pool = SoVersionDataPool::Instance();
            // The file arrives as raw bytes and is decoded with the pool's own encoding before it
            // is parsed.
            const std::string text = pool.Encoding().GetString(*bytes);
            CDebug::Log(CorvaFramework::LogSafeText(text));
            const CorvaFramework::LoadResult result = pool.FromXml(text, false);
            const bool read = result.Succeeded();
            if (read)
            {
                CDebug::Log("读取SoVersion.xml成功！");
            }
            // 1 stands for a list that loaded and 2 for one that did not. Both are non-zero, so
            // the boot goes on either way.
            state->m_IsDownStatus = read ? 1 : 2;
            CDebug::Log("SoVersion读取 {0}", static_cast<int>(state->m_IsDownStatus.load()));
            if (state->m_IsDownStatus != 0)
            {
                state->BootSucessed();
            }
        });
}

void SetupState::OnDownloadFailed(int64_t /*taskID*/, const std::string& file)
{
    // Takes the same way over the main thread as a success, since BootSucessed changes the state
    // machine. The launcher then carries on without a freshly loaded SoVersion list.
    std::weak_ptr<SetupState> self = weak_from_this();
    CorvaFramework::LoomUtility::QueueOnMainThreadParameters(
        file,
        [self](const std::any& value)
        {
            const std::shared_ptr<SetupState> state = self.lock();
            if (!state)
            {
                return;
            }
            const std::string* name = std::any_cast<std::string>(&value);
            CDebug::Log("{0} 无法下载 {1} , 不安全的进入游戏.", BootConfigDataPool::Instance().GetAreaID(),
                        name != nullptr ? *name : std::string());
            state->BootSucessed();
        });
}

void SetupState::OnBootFailed()
{
    // Callers return straight after this call: the state is not left, and closing the message
    // quits whatever the answer.
    LogException("启动引导失败");
    CorvaFramework::BaseSystemMessageBox::Instance().Display("启动引导失败。请重新下载安装！",
                                                             [](bool) { Quit(); });
}

void SetupState::BootSucessed()
{
    CDebug::Log("加载Launcher资源");
    // Reached after a SoVersion download that succeeded or failed, and directly when no address
    // was given.
    FSM()->Transition(LauncherState::ValidationClientState);
}

} // namespace CorvaGame
