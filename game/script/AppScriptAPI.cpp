/*
 * Carries out application and phone requests for window scripts, fetching the managers, modules
 * and server list anew on each call. For a voice message a script first asks CanStartRecord, the
 * one function here that checks for a microphone and the permission. It then hands the address
 * from GetUploadUri to StartRecord, or the one from GetDownloadUri to PlayRecord, and both compare
 * it with the server list again before the record module sees it. A missing manager, module or
 * list value turns a call into no action or none. Standard exceptions from a screenshot or the
 * permission question are caught and logged here.
 */
#include "game/script/AppScriptAPI.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "framework/android/AndroidToolkit.h"
#include "framework/kernel/Framework.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/record/RecordModule.h"
#include "game/app/Managers.h"
#include "game/channel/SDKPluginsManager.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/report/BugReporter.h"
#include "game/world/SceneTool.h"
#include "platform/android/MainActivity.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/ImageConversion.h"
#include "platform/engine/Microphone.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Texture2D.h"
#include "tables/members/OEMServerList.h"

namespace CorvaGame::AppScriptAPI
{

using CorvaFramework::CDebug;

namespace
{

constexpr const char* NoMicrophone = "未检测到录音设备";
constexpr const char* NoPermission = "请在手机的应用管理中找到本游戏，打开通话及本地录音权限";

// None covers both a missing list and a missing key. The text is copied out, so the result does
// not depend on the list staying loaded.
std::optional<std::string> ListValue(OEMServerList::BaseKey key)
{
    const auto oem = OEMServerListDataPool::Instance().Oem();
    const std::string* value = oem != nullptr ? oem->Value(key) : nullptr;
    return value != nullptr ? std::optional<std::string>(*value) : std::nullopt;
}

// Only the list's own address, and only over https, reaches the record module.
bool IsVoiceAddress(const std::string& uri, OEMServerList::BaseKey key)
{
    const std::optional<std::string> listed = ListValue(key);
    if (listed.has_value() && *listed == uri && uri.starts_with("https://"))
    {
        return true;
    }
    // The message leaves out the address itself.
    CDebug::LogError("Voice address refused: it is not the area server list's https address");
    return false;
}

CorvaFramework::RecordModule* Record()
{
    return CorvaFramework::Modules::Record();
}

// Written beside and renamed, so a failed write never leaves half a picture under the name.
void WriteReplacing(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    // The suffix goes after the whole name, as in Screenshot5.jpg.tmp. The temporary file thus
    // lies in the same folder as the target, and the rename stays within one directory.
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing writes out what is still buffered, so the test has to come after it: a failed
        // open, write or close all show up in the stream's state.
        out.close();
        if (!out)
        {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw std::runtime_error("the picture could not be written");
        }
    }
    std::error_code error;
    // The overload with an error code does not throw, which leaves room to remove the temporary
    // file first. A failure of that removal is ignored so that the rename's own error is the one
    // reported.
    std::filesystem::rename(temporary, path, error);
    if (error)
    {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw std::runtime_error("the picture could not be renamed: " + error.message());
    }
}

} // namespace

void SdkQuit()
{
    SDKPluginsManager* sdk = Managers::ChannelSDK();
    if (sdk != nullptr && sdk->ChannelPlatform() != 0)
    {
        sdk->RequestExit();
    }
}

void SaveScreenShoot()
{
    try
    {
        const std::string name = "Screenshot" + std::to_string(SceneTool::GetTickCountM()) + ".jpg";
        // Joined with a separator: the folder path has no trailing one, so a bare concatenation would
        // write beside the persistent folder instead of in it.
        const std::filesystem::path path =
            std::filesystem::path(Platform::Engine::Application::PersistentDataPath()) / name;
        const int width = Platform::Engine::Screen::Width();
        const int height = Platform::Engine::Screen::Height();
        // The texture has exactly the screen's size, because the rectangle read into it below
        // starts at 0, 0 and covers the full width and height.
        Platform::Engine::Texture2D shot(width, height, Platform::Engine::TextureFormat::RGB24, false);
        shot.ReadScreenPixels(
            Platform::Engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
        shot.Apply();
        const std::vector<uint8_t> bytes = Platform::Engine::ImageConversion::EncodeToJPG(shot);
        // An empty result counts as a failed encoding and is thrown, so the catch below logs it
        // like any other failure and no empty picture is written.
        if (bytes.empty())
        {
            throw std::runtime_error("the screen could not be encoded");
        }
        WriteReplacing(path, bytes);
        const std::string text = path.generic_string();
        // The album gets the path only after the rename has succeeded, so it is not pointed at an
        // unfinished picture.
        Platform::Android::MainActivity::CallExternalMethod_SavePhoto(
            CorvaFramework::AndroidUtility::AndroidToolkit::javaClass(), text);
        Platform::Engine::EngineLog::Log("截图已保存，并转存到相册: " + text);
    }
    catch (const std::exception& error)
    {
        CDebug::LogError("SaveScreenShoot failed: {0}", error.what());
    }
}

void SendUserFeedback()
{
    BugReporter::Instance().Handle(false);
}

std::optional<std::string> GetUploadUri()
{
    return ListValue(OEMServerList::BaseKey::config_voiceuploadurl);
}

std::optional<std::string> GetDownloadUri()
{
    return ListValue(OEMServerList::BaseKey::config_voicedownloadurl);
}

// Checks for a device first and for the permission second. Each refusal is shown in its own way, a
// bubble for a missing microphone and a message box for a missing permission, and the returned
// text is the one shown.
std::optional<std::string> CanStartRecord()
{
    const std::vector<std::string> devices = Platform::Engine::Microphone::Devices();
    if (devices.empty())
    {
        GameGeneralScriptUtility::SendNotify(NOTIFY::ShowMessageBubble,
                                             {Platform::Runtime::Boxed::From(std::string(NoMicrophone))});
        return NoMicrophone;
    }
    for (const std::string& device : devices)
    {
        CDebug::Log("录音设备名称：" + device);
    }
    const auto activity = Platform::Android::MainActivity::mainActivity(
        CorvaFramework::AndroidUtility::AndroidToolkit::javaClass());
    // Stays false when there is no activity or when the question throws, so both cases end in the
    // same message box as a plain refusal.
    bool permitted = false;
    try
    {
        permitted = activity != nullptr && activity->HasRecordPermission();
    }
    catch (const std::exception& error)
    {
        // A refused question is no permission.
        CDebug::LogError("HasRecordPermission failed: {0}", error.what());
    }
    if (permitted)
    {
        CDebug::Test("有录音权限------------------------");
        return std::nullopt;
    }
    GameGeneralScriptUtility::MessageBox(MessageBoxType::DonotNeedSure, "test", NoPermission, "", "", "",
                                         MessageBoxStyle::Basic, "", "", "", 130, 46, "178,92,30,255", 0, "",
                                         MessageBoxTimeDownPosition::TopLeft);
    return NoPermission;
}

void StartRecord(const std::optional<std::string>& uri)
{
    // The empty tests come first, so a call without an address returns quietly, and only a
    // non-empty address that does not match reaches the log line in IsVoiceAddress.
    if (!uri.has_value() || uri->empty() ||
        !IsVoiceAddress(*uri, OEMServerList::BaseKey::config_voiceuploadurl))
    {
        return;
    }
    if (CorvaFramework::RecordModule* record = Record())
    {
        record->StartRecord(*uri);
    }
}

void EndRecord()
{
    // Without the record module there is nothing to end, and the call returns quietly;
    // CancelRecord does the same.
    if (CorvaFramework::RecordModule* record = Record())
    {
        record->EndRecord();
    }
}

void CancelRecord()
{
    if (CorvaFramework::RecordModule* record = Record())
    {
        record->CancelRecord();
    }
}

void PlayRecord(const std::optional<std::string>& uri, const std::optional<std::string>& fileName)
{
    // Playback is checked against the download address, so the upload address is accepted here
    // only if the list gives the same text for both.
    if (!uri.has_value() || uri->empty() || !fileName.has_value() || fileName->empty() ||
        !IsVoiceAddress(*uri, OEMServerList::BaseKey::config_voicedownloadurl))
    {
        return;
    }
    if (CorvaFramework::RecordModule* record = Record())
    {
        record->DownLoadRecord(*uri, *fileName);
    }
}

} // namespace CorvaGame::AppScriptAPI
